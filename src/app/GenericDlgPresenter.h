#pragma once

#include "ui/toolkit/dialogs/GenericDialogContent.h"

#include <memory>

// The skinned message box is shown through the presenter in force, so that tests can see what would show
// and close it without a modal loop. The default shows it modally, centred on the owner. Message thread only.
class GenericDlgPresenter
{
public:
    // What the box was asked to show.
    struct REQUEST
    {
        juce::String title, text;
        DLG_ICON icon = DLG_ICON_NONE;
        juce::String hyperlinkText, hyperlinkAddress;
        bool showLogo = false;
        juce::String buttonText;
    };

    virtual ~GenericDlgPresenter() = default;

    // Shows `box`, built from `request`, and returns when it is closed.
    virtual void Show (const REQUEST& request, std::unique_ptr<GenericDialogContent> box, juce::Component* owner);

    // The presenter in force; never null.
    static GenericDlgPresenter& get();
    // Installs `presenter` (not owned; null restores the default) and returns the previous one.
    static GenericDlgPresenter* install (GenericDlgPresenter* presenter);
};
