#pragma once

#include "ui/toolkit/LockedChangeCode.h"
#include "ui/toolkit/widgets/QOREffectParam.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class SkinManager;

// What the editor's two full-window dialogs share: the background, the box that a click outside closes, the
// title and its typeface, the Close button, and the change code that their listeners read back under a lock.
class DialogFrame
{
public:
    // The attribute names of the title's typeface, size and colour, which differ between the two skins.
    struct TITLE_NAMES
    {
        const char* font;
        const char* size;
        const char* colour;
    };

    // Reads the section's background (which gives the size), box, title style and Close button, whose
    // listener is `listener`; the defaults stay where the section is missing. The button is added to `owner`.
    void Read (SkinManager* skin,
               const juce::XmlElement* section,
               TITLE_NAMES names,
               juce::Component& owner,
               juce::Button::Listener* listener);

    // The background over `size`, then `title` centred in the title bar when it is not empty.
    void Paint (juce::Graphics& g, juce::Rectangle<int> size, const juce::String& title) const;

    // The widgets a dialog builds on every show and deletes on every hide.
    using WIDGETS = std::vector<std::unique_ptr<QOREffectParam>>;
    // Stops listening to them, closes any open readout editor, removes them from `owner` and deletes them.
    static void DeleteWidgets (juce::Component& owner, WIDGETS& widgets);
    // The factor, without its transform, to the Close button and the widgets.
    void ScaleChildren (double factor, const WIDGETS& widgets) const;

    void SetChangeCode (int code);
    int GetChangeCode() const;

    juce::Image background;
    juce::Point<int> position;
    juce::Rectangle<int> dialogBounds, titleBounds;
    juce::String title;
    std::unique_ptr<juce::Font> titleFont;
    float titleSize = 12.0f;
    juce::uint32 titleColour = 0xffffff00;
    std::unique_ptr<QORDrawableButton> closeButton;

private:
    LockedChangeCode m_changeCode;
};
