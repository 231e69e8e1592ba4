#pragma once

#include "ui/toolkit/LockedChangeCode.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SkinManager;

// What the librarian's overlay dialogs share: a translucent colour over the whole content with a rounded
// box in its middle, widgets read from the dialog's skin section by name and placed relative to the box,
// and a change code under its own lock. A widget the skin lacks comes back as none. Message thread only,
// except the change code.
class OverlayDialogFrame
{
public:
    // Reads the section's overlay bounds, box and colours; `builtInBox` stands in for a missing box. A box
    // at 0,0 is centred in the overlay.
    void Load (SkinManager* skin, const char* sectionName, juce::Rectangle<int> builtInBox);

    juce::Rectangle<int> GetBackgroundBounds() const { return m_background; }
    juce::Rectangle<int> GetDialogBounds() const { return m_box; }

    // Each builds the named widget, moves it by the box's position (its default bounds too) and makes it a
    // visible child of `parent`; a listener hears its change messages.
    std::unique_ptr<QORLabelComponent> AddLabel (juce::Component& parent, const char* name) const;
    std::unique_ptr<QORPaintedButton>
    AddButton (juce::Component& parent, const char* name, juce::ChangeListener* listener) const;
    // A drop-down arrow over a button's end: the symbol typeface's triangle, sized to it, kept on top and
    // reporting clicks.
    std::unique_ptr<QORLabelComponent>
    AddArrow (juce::Component& parent, const char* name, juce::ChangeListener* listener) const;
    std::unique_ptr<QORToggleButton>
    AddCheckBox (juce::Component& parent, const char* name, juce::ChangeListener* listener) const;

    // The overlay colour over everything, then the box.
    void Paint (juce::Graphics& g, const juce::Component& self) const;

    void SetChangeCode (int code);
    int GetChangeCode() const;

    // The caption of a location button for a scratchpad choice: " Scratchpad n" for 0 to count - 1, else
    // " No Change".
    static juce::String ScratchpadCaption (int choice, int count);
    // The box's place in the overlay: as the skin gives it, or centred (halves to the even) at 0,0.
    static juce::Rectangle<int> PlaceBox (juce::Rectangle<int> box, juce::Rectangle<int> overlay);
    // The focus goes to the first of the components that exists and is enabled.
    static void FocusFirstEnabled (std::initializer_list<juce::Component*> candidates);

private:
    template <typename Widget>
    std::unique_ptr<Widget> Place (std::unique_ptr<Widget> widget, juce::Component& parent) const;
    const juce::XmlElement* Find (const char* name) const;

    SkinManager* m_skin = nullptr;
    const juce::XmlElement* m_section = nullptr;
    juce::Rectangle<int> m_background { 0, 0, 1024, 646 };
    juce::Rectangle<int> m_box;
    juce::uint32 m_backgroundColour = 0x7F000000, m_boxColour = 0xFFD6D5D4;

    LockedChangeCode m_changeCode;
};
