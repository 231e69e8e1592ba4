#include "app/GenericDlgPresenter.h"

namespace
{
    GenericDlgPresenter* installed = nullptr;
}

void GenericDlgPresenter::Show (const REQUEST& request,
                                std::unique_ptr<GenericDialogContent> box,
                                juce::Component* owner)
{
    juce::DialogWindow::showModalDialog (request.title, box.release(), owner, juce::Colours::lightgrey, true, false,
                                         false);
}

GenericDlgPresenter& GenericDlgPresenter::get()
{
    static GenericDlgPresenter fallback;
    return installed != nullptr ? *installed : fallback;
}

GenericDlgPresenter* GenericDlgPresenter::install (GenericDlgPresenter* presenter)
{
    auto* previous = installed;
    installed = presenter;
    return previous;
}
