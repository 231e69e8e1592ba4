#pragma once

#include "support/gui/TestSkin.h"

// A skin made in memory with every generic control of the effect pages, drawn in the program's palette:
// knob, slider, toggles, push button, drop-down, meter, label, sequencer slider and readout, and the two- and
// three-position switch sliders.
class PageSkin
{
public:
    PageSkin();

    SkinManager& Engine() { return m_skin.Engine(); }

private:
    TestGui::TestSkin m_skin;
};
