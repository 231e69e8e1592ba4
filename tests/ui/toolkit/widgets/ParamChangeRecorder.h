#pragma once

#include "ui/toolkit/widgets/QOREffectParam.h"

#include <vector>

// Listens to one control and keeps the code it reads back on every change message it receives.
class ParamChangeRecorder : public juce::ChangeListener
{
public:
    explicit ParamChangeRecorder (QOREffectParam& control) : m_control (control) { m_control.addChangeListener (this); }
    ~ParamChangeRecorder() override { m_control.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        if (source == &m_control)
            codes.push_back (m_control.getChangeCode());
    }

    std::vector<PARAM_CHANGE_CODE> codes;

private:
    QOREffectParam& m_control;
};
