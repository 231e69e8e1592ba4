#pragma once

#include "ui/toolkit/widgets/BrekvoxReadout.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/QORWindowSplitter.h"
#include "ui/toolkit/widgets/buttons/QORCheckBox.h"
#include "ui/toolkit/widgets/buttons/QORDrawableButton.h"
#include "ui/toolkit/widgets/controls/QORPaintedButton.h"
#include "ui/toolkit/widgets/controls/QORToggleButton.h"
#include "ui/toolkit/widgets/displays/BrekvoxMeter.h"
#include "ui/toolkit/widgets/displays/QORLedComponent.h"

#include <memory>

class SkinManager;

// Free functions that build one fixed control of a view from its skin `Widget` element: pictures and
// typefaces come from the skin engine, numbers from the element's attributes. The caller owns the result
// and adds it to a parent; none comes back when the element or the engine is missing. Message thread only.

// Eight stretched images (disabled falls back to down, each on image to its off image, disabled-on to
// none); a width or height of 0 takes the up picture's. A label only with `labelTextRect`. Left clicks
// always, right clicks when `allowRightClick`.
std::unique_ptr<QORDrawableButton> CreateQorDrawableButton (SkinManager* skin,
                                                            const juce::XmlElement* element,
                                                            const juce::String& name,
                                                            juce::Button::Listener* listener,
                                                            bool allowRightClick);
std::unique_ptr<QORLedComponent>
CreateSkinLED (SkinManager* skin, const juce::XmlElement* element, const juce::String& name);
// `minHorzScaling` defaults to 1.0; the overlay is set only when its picture is.
std::unique_ptr<BrekvoxReadout> CreateReadOut (SkinManager* skin,
                                               const juce::XmlElement* element,
                                               const juce::String& name,
                                               juce::ChangeListener* listener);
std::unique_ptr<BrekvoxMeter>
CreateMeter (SkinManager* skin, const juce::XmlElement* element, const juce::String& name);
// A single-line field; each colour is set only when its attribute is given, else the framework's stays.
std::unique_ptr<juce::TextEditor>
CreateTextEditor (SkinManager* skin, const juce::XmlElement* element, const juce::String& name);
// `normalTextColor` overrides `fontColor`; extended colours only when one of the six is given.
std::unique_ptr<QORLabelComponent>
CreateLabel (SkinManager* skin, const juce::XmlElement* element, const juce::String& name);
// The off picture's size at the position.
std::unique_ptr<QORToggleButton>
CreateToggleButton (SkinManager* skin, const juce::XmlElement* element, bool wantsKeyboardFocus);
// The label only with `labelFont`; a state colour left open takes the on colour.
std::unique_ptr<QORToggleButton>
CreateToggleButtonWithLabel (SkinManager* skin, const juce::XmlElement* element, bool wantsKeyboardFocus);
// The painted-button look of the control manager, plus a tool tip and a secondary typeface.
std::unique_ptr<QORPaintedButton>
CreatePaintedButton (SkinManager* skin, const juce::XmlElement* element, bool wantsKeyboardFocus);
// Placed at the top-left corner of `windowBounds` (absent: an empty rectangle at the origin) and held there.
std::unique_ptr<QORWindowSplitter> CreateWindowSplitter (const juce::XmlElement* element);
// `disabledOpacity` defaults to 0.5.
std::unique_ptr<QORCheckBox> CreateCheckBox (SkinManager* skin, const juce::XmlElement* element);
