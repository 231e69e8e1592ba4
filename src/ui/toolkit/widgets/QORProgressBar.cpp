/*
 * Shows the bar for a running sequence and hides it again, setting value and text before the bar
 * becomes visible.
 */
#include "ui/toolkit/widgets/QORProgressBar.h"

QORProgressBar::QORProgressBar() : juce::ProgressBar (progress) {}

void QORProgressBar::ScalingFactorChanged (bool applyTransform)
{
    ScaleComponent (*this, applyTransform);
}

void QORProgressBar::ShowSequencerProgress (double value, const juce::String& text)
{
    progress = value;
    setTextToDisplay (text);
    setVisible (true);
}

void QORProgressBar::HideSequencerProgress()
{
    setVisible (false);
}
