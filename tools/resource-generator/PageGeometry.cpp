/*
 * Works out, from the words in a page-layout name, how much of the block editor's width its
 * controls get. Make reserves space from the right edge inwards, first for a monitor, then for a
 * mixer, and counts the knob columns that fit in the rest. MakeAll runs it over the layout-name
 * table and overrides two pages. The list is built on first use and then shared, so lookups can
 * return pointers into it.
 */
#include "PageGeometry.h"

#include "device/model/tables/Xj5LayoutNames.h"

namespace
{
    constexpr int left = 120; // right of the page buttons
    constexpr int top = 34;   // under the block's header
    constexpr int right = EditorArea::width - 8;
    constexpr int rowStep = 80; // a knob with its label and readout
    constexpr int sliderStep = 56;
    constexpr int monitorWidth = 200;
    constexpr int monitorHeight = 160;

    PageGeometry Make (const juce::String& name)
    {
        PageGeometry page;
        page.name = name;
        // SUPERTIGHT also contains TIGHT, so it must be tested first.
        const int columnStep = name.contains ("SUPERTIGHT") ? 64 : name.contains ("TIGHT") ? 68 : 72;
        page.parameters = { left, top };
        page.spacing = { columnStep, rowStep };
        page.rows = 3;

        int edge = right;
        // Pages that show the block's response draw it in a monitor at the right.
        page.monitor = name.contains ("MONITOR") || name.contains ("EQ") || name.contains ("SLG")
                       || name.contains ("RESO") || name.contains ("VOCODER_WIDE");
        if (page.monitor)
        {
            page.monitorBounds = { edge - monitorWidth, top + 4, monitorWidth, monitorHeight };
            // Relative to the monitor's corner, with 8 pixels free on each side.
            page.graph = { 8, 8, monitorWidth - 16, monitorHeight - 16 };
            page.bipolar = name.contains ("EQ");
            edge -= monitorWidth + 12;
        }

        page.mixer = name.contains ("MIXER");
        if (page.mixer)
        {
            edge -= EditorArea::mixerSliders * sliderStep;
            page.mixerOrigin = { edge + 8, top };
        }

        // The last column needs 64 pixels, not a full step: a plain page gets (1016 - 120 - 64) /
        // 72 + 1 = 12 columns, one with a monitor 9.
        page.columns = juce::jmax (1, (edge - left - 64) / columnStep + 1);
        return page;
    }

    std::vector<PageGeometry> MakeAll()
    {
        std::vector<PageGeometry> pages;
        for (const auto* row = g_skinPageLayoutString; row->value != -1; ++row)
        {
            auto page = Make (row->text);

            // The pages with a fixed arrangement of their own.
            if (page.name == "MODIFIER_DIALOG")
            {
                // Set after Make, so the column count stays that of a page without a monitor.
                page.monitor = true;
                page.monitorBounds = { 612, 189, 186, 177 };
                page.graph = { 4, 22, 178, 151 };
                page.bipolar = false;
            }
            else if (page.name == "CONTROLLERS_MODIFIERS_LAYOUT")
            {
                page.parameters = { 249, 24 };
                page.spacing = { 380, 18 };
                page.columns = 2;
                page.rows = 8;
            }
            pages.push_back (page);
        }
        return pages;
    }
} // namespace

const std::vector<PageGeometry>& PageGeometries()
{
    static const auto pages = MakeAll();
    return pages;
}

const PageGeometry* FindPageGeometry (const juce::String& name)
{
    // Names must match exactly, case included; an unknown one gives null.
    for (const auto& page : PageGeometries())
        if (page.name == name)
            return &page;
    return nullptr;
}
