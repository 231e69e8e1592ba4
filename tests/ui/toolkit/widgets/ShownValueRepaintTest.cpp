// Views hand their widgets the device's values on every sequence's end and every streamed record, mostly
// unchanged: a widget asks for a repaint only when what it shows changes.

#include "support/gui/RepaintCounter.h"
#include "ui/toolkit/ControlImages.h"
#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"
#include "ui/toolkit/widgets/displays/BrekvoxMeter.h"

#include <gtest/gtest.h>

#include <functional>

// Installs a counter as each widget's cached image, which is where JUCE reports repaint requests,
// then shows the same value again and a different one. The same value must add no request.
TEST (ShownValueRepaint, TheValueAlreadyShownAsksForNoRepaintAndAnotherDoes)
{
    const juce::Rectangle<int> pointer (11, 4, 38, 38);
    BrekvoxReadout readout (10, 10, 0, 0, "cpuField", ControlImages::Field (80, 20), nullptr, 11.0f, 0xFFE6E8EB,
                            juce::Justification::centred, {});
    readout.SetUnits ("%");
    BrekvoxMeter meter (10, 10, "cpuMeter", "CPU",
                        ControlImages::SegmentedBar (100, 12, ControlImages::Grow::rightwards, true, 20),
                        ControlImages::SegmentedBar (100, 12, ControlImages::Grow::rightwards, false, 20));
    meter.SetDecayFactor (0.0);
    QORRotaryKnob knob (juce::Rectangle<int> (10, 10, 60, 86), ControlImages::KnobBase (38), pointer,
                        ControlImages::KnobPointer (38), pointer);

    // Wraps each widget's own setter behind one function taking a whole number. The two readout
    // rows share a component and check that the number and its text with units both count as the
    // value already shown.
    struct Case
    {
        const char* widget;
        juce::Component& component;
        std::function<void (int)> show;
    } const cases[] = {
        { "readout with units", readout, [&] (int v) { readout.setValue ((float) v); } },
        { "readout by text", readout, [&] (int v) { readout.setValue (juce::String (v) + " %"); } },
        { "meter", meter, [&] (int v) { meter.setValue (v / 100.0, false); } },
        { "knob", knob, [&] (int v) { knob.UpdateControl (0, (juce::uint16) v, {}); } },
    };

    for (const auto& c : cases)
    {
        // JUCE drops repaint requests of an invisible component, so the counter would stay at 0
        // for any value.
        c.component.setVisible (true);
        auto* counter = new TestGui::RepaintCounter(); // owned by the component
        c.show (40);
        c.component.setCachedComponentImage (counter);
        // Installing a cached image itself asks for a repaint, which must not be counted.
        counter->paints = 0;

        c.show (40);
        EXPECT_EQ (counter->paints, 0) << c.widget;
        c.show (41);
        // One change may ask for several repaints, so any number above 0 will do.
        EXPECT_GT (counter->paints, 0) << c.widget;
        // Deletes the counter, so it must come after the last read, and leaves the component clean
        // for the next row.
        c.component.setCachedComponentImage (nullptr);
    }
}
