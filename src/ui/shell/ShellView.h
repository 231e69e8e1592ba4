#pragma once

#include "ui/toolkit/widgets/QORResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What every view in the content component is to the shell: a component it scales, a broadcaster others
// listen to and a listener of others. A view that places itself in the window when shown gives its place
// with GetContentPosition.
class ShellView : public juce::Component,
                  public QORResizableComponent,
                  public virtual juce::ChangeBroadcaster,
                  public juce::ChangeListener
{
public:
    // Where the content places the view (design coordinates) before it is first shown.
    virtual juce::Rectangle<int> GetContentPosition() const = 0;
};
