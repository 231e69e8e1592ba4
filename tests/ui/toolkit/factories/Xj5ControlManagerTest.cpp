/*
 * Checks that an Xj5ControlManager builds its controls from the widget descriptions it has read
 * out of a skin. The tests that need a skin describe a small one in memory, load it, pass its
 * engine to ReadSkinComponents and only then call the Create methods, whose results they inspect.
 * Null is the expected answer for a kind of control the skin doesn't describe, or while no skin
 * has been read. The last test looks at the properties a manager holds before any reading.
 */
#include "ui/toolkit/factories/Xj5ControlManager.h"
#include "support/gui/TestSkin.h"
#include "ui/toolkit/skin/SkinVocabulary.h"

#include <gtest/gtest.h>

namespace
{
    // A skin whose generic section holds the given widgets, each with its attributes.
    struct DeviceSkin
    {
        // Images and widget elements are put in place first and Load runs last, because the engine
        // the tests use comes from what is there at that moment.
        explicit DeviceSkin (std::initializer_list<std::pair<const char*, juce::StringPairArray>> widgets)
        {
            skin.AddImage ("knob.png", 12, 8, [] (juce::Graphics& g) { g.fillAll (juce::Colours::orange); });
            skin.AddImage ("track.png", 6, 40, [] (juce::Graphics& g) { g.fillAll (juce::Colours::grey); });
            auto* section = skin.Description().createNewChildElement (SkinSection::GenericControls);
            for (const auto& [name, attributes] : widgets)
            {
                // Each pair gets an element of its own, in list order, even when its name was used
                // before. The test on repeated names depends on this: merging them here would
                // leave the manager nothing to decide.
                auto* widget = section->createNewChildElement (SkinElement::Widget);
                widget->setAttribute (SkinAttribute::name, name);
                for (const auto& key : attributes.getAllKeys())
                    widget->setAttribute (key, attributes[key]);
            }
            // A fatal ASSERT returns from its function and can't be used in a constructor, so a
            // failed load is recorded and the test goes on.
            EXPECT_TRUE (skin.Load().wasOk());
        }

        TestGui::TestSkin skin;
    };

    juce::StringPairArray Size (int width, int height)
    {
        juce::StringPairArray a;
        a.set ("controlWidth", juce::String (width));
        a.set ("controlHeight", juce::String (height));
        return a;
    }

    // The height is fixed at 60 and only the width varies. The two image names must match those
    // DeviceSkin registers.
    juce::StringPairArray Slider (int width)
    {
        auto a = Size (width, 60);
        a.set ("knob", "knob.png");
        a.set ("background", "track.png");
        a.set ("sublabelFont", SkinAsset::sansFont);
        a.set ("sublabelTextRect", "20,0,30,12");
        a.set ("sublabelFontSize", "11");
        a.set ("sublabelOffset", "20");
        return a;
    }
} // namespace

TEST (Xj5ControlManager, TheLaterOfTwoWidgetsOfOneNameDecides)
{
    // The first and third entries share a name and differ in both dimensions, so 44 by 24 can come
    // only from the later one. The entry between them has another name and must keep its own width
    // of 50.
    DeviceSkin device ({ { SkinControlWidget::toggle, Size (30, 20) },
                         { SkinControlWidget::toggleSingleLine, Size (50, 12) },
                         { SkinControlWidget::toggle, Size (44, 24) } });
    Xj5ControlManager manager;
    manager.ReadSkinComponents (&device.skin.Engine());

    auto toggle = manager.CreateToggleButton (false, "Bypass");
    ASSERT_NE (toggle, nullptr);
    EXPECT_EQ (toggle->getWidth(), 44);
    EXPECT_EQ (toggle->getHeight(), 24);
    EXPECT_TRUE (toggle->getWantsKeyboardFocus());

    auto singleLine = manager.CreateToggleSingleLineButton (true, "Hold");
    ASSERT_NE (singleLine, nullptr);
    EXPECT_EQ (singleLine->getWidth(), 50);
    EXPECT_TRUE (singleLine->GetHasModifier());
}

TEST (Xj5ControlManager, WithoutTheTwoPositionLookOnlyThreePositionSlidersAreBuilt)
{
    DeviceSkin device ({ { SkinControlWidget::tristate_slider, Slider (70) } });
    Xj5ControlManager manager;
    manager.ReadSkinComponents (&device.skin.Engine());

    // The skin describes neither a two-position slider nor a toggle, so both calls give null
    // although the three-position widget was read.
    EXPECT_EQ (manager.CreateBiStateSlider ("Mode", false), nullptr);
    EXPECT_EQ (manager.CreateToggleButton (false, "Bypass"), nullptr);

    auto slider = manager.CreateTriStateSlider ("Mode", true);
    ASSERT_NE (slider, nullptr);
    EXPECT_EQ (slider->GetDetentCount(), 3);
    // Sub-labels count from 0, so index 2 is the third label, one for each of the three detents.
    EXPECT_NE (slider->GetSubLabel (2), nullptr);
}

TEST (Xj5ControlManager, TwoPositionSlidersHaveTwoDetentsAndTwoSubLabels)
{
    DeviceSkin device ({ { SkinControlWidget::bistate_slider, Slider (60) } });
    Xj5ControlManager manager;
    manager.ReadSkinComponents (&device.skin.Engine());

    auto slider = manager.CreateBiStateSlider ("Mode", false);
    ASSERT_NE (slider, nullptr);
    EXPECT_EQ (slider->GetDetentCount(), 2);
    EXPECT_NE (slider->GetSubLabel (1), nullptr);
    // With two detents the last valid index is 1; asking for index 2 gives null.
    EXPECT_EQ (slider->GetSubLabel (2), nullptr);
}

TEST (Xj5ControlManager, TheLargeListNeedsTheSkinAndIsSetUpInOrder)
{
    // No skin has been read yet, so the same call that succeeds further down has to return null
    // here.
    Xj5ControlManager manager;
    EXPECT_EQ (manager.CreateDropDownLargeList (DROPDOWN_SIZE_LARGE, EXTENDED_BUTTONS_MODIFIER, DROPDOWN_LABEL_ABOVE,
                                                PRESETLIST_TYPE_CABINETS, "Cab"),
               nullptr);

    // A widget with zero width and height is enough: the list depends on the entry being in the
    // skin, not on a usable size.
    DeviceSkin device ({ { SkinControlWidget::DropDownMenu, Size (0, 0) } });
    manager.ReadSkinComponents (&device.skin.Engine());
    auto list = manager.CreateDropDownLargeList (DROPDOWN_SIZE_LARGE, EXTENDED_BUTTONS_MODIFIER, DROPDOWN_LABEL_ABOVE,
                                                 PRESETLIST_TYPE_CABINETS, "Cab");
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->GetPickerTitle(), "Cab : Select an entry from the list");
    EXPECT_EQ (list->GetListingType(), PRESETLIST_TYPE_CABINETS);
}

TEST (Xj5ControlManager, ToggleLabelsStartBlackAtTwelvePoints)
{
    Xj5ControlManager manager;
    // Taking the addresses of the results works because the getters return references, so the loop
    // checks the manager's own properties for both toggle kinds.
    for (const auto* props : { &manager.GetToggleProps(), &manager.GetToggleSingleLineProps() })
    {
        EXPECT_FALSE (props->present);
        for (const auto* label : { &props->primary, &props->secondary, &props->onLabel, &props->offLabel })
        {
            EXPECT_EQ (label->size, 12.0f);
            EXPECT_EQ (label->normal, 0xFF000000u);
            EXPECT_EQ (label->active, 0xFF000000u);
        }
    }
    EXPECT_FALSE (manager.GetTriStateSliderProps().read);
    // Before a skin is read the track position is -1, a value distinct from a position of 0.
    EXPECT_EQ (manager.GetBiStateSliderProps().trackMinPosition, -1);
}
