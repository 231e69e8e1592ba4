#pragma once

#include "device/protocol/QORMidiPortLayer.h"

// The platform's MIDI ports through juce::MidiInput and juce::MidiOutput, opened by identifier.
class QORJuceMidiPortLayer final : public QORMidiPortLayer
{
public:
    QORJuceMidiPortLayer();

    juce::StringArray getInputDeviceNames() override;
    juce::StringArray getOutputDeviceNames() override;
    std::unique_ptr<InputPort> openInput (const juce::String& name, juce::MidiInputCallback& callback) override;
    std::unique_ptr<OutputPort> openOutput (const juce::String& name) override;

    static QORJuceMidiPortLayer& shared();
};
