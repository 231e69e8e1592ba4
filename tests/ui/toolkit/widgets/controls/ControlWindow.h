#pragma once

#include "support/gui/MessagePump.h"
#include "support/gui/SyntheticInput.h"
#include "support/gui/TestWindow.h"
#include "ui/toolkit/widgets/ParamChangeRecorder.h"

#include <gtest/gtest.h>

// A window with one control, as a page holds it, and the codes the control publishes.
template <typename Control>
class ControlWindow : public ::testing::Test
{
protected:
    ControlWindow (std::unique_ptr<Control> c, int width, int height)
        : window (width, height)
        , control (std::move (c))
        , recorder (*control)
    {
        window.addAndMakeVisible (*control);
    }

    // The codes published since the last call. Codes that a control passes on from its readout take a
    // second round of messages.
    std::vector<PARAM_CHANGE_CODE> Received()
    {
        TestGui::DispatchPendingMessages();
        TestGui::DispatchPendingMessages();
        auto codes = recorder.codes;
        recorder.codes.clear();
        return codes;
    }

    // Focus given by the program publishes nothing, so a click afterwards shows only its own codes.
    void Focus()
    {
        ASSERT_TRUE (TestGui::GiveFocus (*control));
        Received();
    }

    TestGui::TestWindow window;
    std::unique_ptr<Control> control;
    ParamChangeRecorder recorder;
};
