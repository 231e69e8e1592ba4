#pragma once

#include "app/GenericDlgPresenter.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

#include <memory>
#include <vector>

// Records every message box instead of showing it, as if the user closed it at once; installs itself for its life.
struct RecordingDlgPresenter : GenericDlgPresenter
{
    RecordingDlgPresenter() : previous (GenericDlgPresenter::install (this)) {}
    ~RecordingDlgPresenter() override { GenericDlgPresenter::install (previous); }

    void Show (const REQUEST& request, std::unique_ptr<GenericDialogContent> box, juce::Component*) override
    {
        requests.push_back (request);
        boxes.push_back (std::move (box));
    }

    juce::String ButtonText (size_t index) const
    {
        juce::String text;
        boxes[index]->GetCloseButton()->GetLabelText (text);
        return text;
    }

    bool LinkShown (size_t index) const
    {
        auto* link = boxes[index]->GetHyperlink();
        return link != nullptr && link->isVisible();
    }

    GenericDlgPresenter* previous;
    std::vector<REQUEST> requests;
    std::vector<std::unique_ptr<GenericDialogContent>> boxes;
};
