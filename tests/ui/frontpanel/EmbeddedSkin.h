#pragma once

#include "ui/toolkit/skin/SkinManager.h"

namespace FrontPanelTests
{
    // The program's own embedded skin, loaded once for the run (its pictures take a while to decode) and
    // released before the framework shuts down.
    SkinManager& EmbeddedSkin();
} // namespace FrontPanelTests
