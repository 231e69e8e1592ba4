#pragma once

#include <juce_core/juce_core.h>

// The shared progress bar as the command sequencer sees it; the toolkit's bar implements it, so the
// sequencer stays below the toolkit.
class SequencerProgressBar
{
public:
    virtual ~SequencerProgressBar() = default;

    // Fills the bar to `progress` (0.0 to 1.0), shows `text` on it and makes it visible.
    virtual void ShowSequencerProgress (double progress, const juce::String& text) = 0;
    virtual void HideSequencerProgress() = 0;
};
