#pragma once

#include "device/sequencing/SequencerProgressBar.h"
#include "ui/toolkit/widgets/QORResizableComponent.h"

// Holds the value before the framework's bar is built around a reference to it (its constructor reads it).
struct QORProgressValue
{
    double progress = 0.0;
};

// The framework's progress bar made scalable; the owner writes `progress` (0 to 1 fills the bar, other
// values show a busy bar) and sets its text with setTextToDisplay. The bar takes a new value on its own
// timer while it is visible. It is also the command sequencer's shared bar.
class QORProgressBar : public QORProgressValue,
                       public juce::ProgressBar,
                       public QORResizableComponent,
                       public SequencerProgressBar
{
public:
    QORProgressBar();

    // The framework bar keeps a private reference of the same name.
    using QORProgressValue::progress;

    void ScalingFactorChanged (bool applyTransform) override;

    void ShowSequencerProgress (double value, const juce::String& text) override;
    void HideSequencerProgress() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QORProgressBar)
};
