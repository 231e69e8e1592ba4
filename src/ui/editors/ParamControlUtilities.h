#pragma once

#include "device/model/effects/EffectManager.h"
#include "device/model/layouts/EditorControl.h"
#include "device/model/layouts/PageLayout.h"
#include "ui/editors/ParamChoiceLists.h"
#include "ui/toolkit/widgets/QOREffectParam.h"
#include "ui/toolkit/widgets/dropdowns/DropDownLargeList.h"

#include <memory>

class DeviceManager;
class EffectLayoutManager;
class GlobalConfiguration;
class LanguageFileMgr;
class Xj5ControlManager;

// Turns one control of an effect-page layout into a live parameter widget: the kind its layout asks for,
// built by the control manager from the skin, placed on the page, bound to its effect, parameter and modifier,
// ranged by the parameter's definition and, for drop-downs and switch sliders, filled with the parameter's
// choices. The base of the views that show parameter widgets; those override GetDropDownMenuFromParamId for
// their own parameters and fall back to this one. It changes nothing it reads. Message thread only.
class ParamControlUtilities
{
public:
    // What it reads. The program's are its singletons; the settings, the sequencer and the prompts may be
    // missing (their set-up steps are then skipped).
    struct SOURCES
    {
        EffectManager* effects = nullptr;
        EffectLayoutManager* layouts = nullptr;
        Xj5ControlManager* controls = nullptr;
        GlobalConfiguration* settings = nullptr;
        DeviceManager* sequencer = nullptr;
        const LanguageFileMgr* prompts = nullptr;

        // The program's singletons; only the sequencer is made when it was never made (the program makes it
        // at start-up, long before a view asks).
        static SOURCES Program();
    };

    ParamControlUtilities();
    explicit ParamControlUtilities (const SOURCES& sources);
    virtual ~ParamControlUtilities();

    // The new widget of the control, owned by the caller (every widget is also a juce::Component); none for
    // no control, a missing effect model, layout reader or control manager, a kind that makes no widget
    // (spacer, 0, above 18) or a look the skin lacks. `mixerRow` places it by the layout's mixer grid.
    std::unique_ptr<QOREffectParam> CreateQOREffectParamCtrl (juce::uint16 effectId,
                                                              const EditorControl* control,
                                                              const PageLayout* layout,
                                                              bool mixerRow);

    // Appends the choices of a parameter; true when a list was built (a special list may be empty), false
    // without the effect model, the sequencer or a definition.
    virtual bool GetDropDownMenuFromParamId (juce::uint16 effectId,
                                             juce::uint16 paramId,
                                             juce::StringArray& numbers,
                                             juce::StringArray& names,
                                             juce::Array<juce::uint16>& values,
                                             juce::Array<bool>& flags);

    // The amp's high-cut label while its type parameter 24 reads 0 in the block's current X/Y set.
    bool CheckForSpecialCaseLabel (juce::uint16 effectId, juce::uint16 paramId, juce::String& label);
    // The output parameter of the current scene for the scene placeholder of loop and output blocks.
    bool CheckForSpecialCaseParamId (juce::uint16 effectId, juce::uint16 paramId, juce::uint16& realParamId);
    // The cabinet selections' numbering, bank buttons, bank sizes and colour filtering.
    void SpecialCaseDropDownLargeList (XJ5::EFFECT_TYPE type, juce::uint16 paramId, DropDownLargeList* list);

    // The page position of a control: its exact place, else its cell of the layout's parameter or mixer grid.
    static juce::Point<int> ControlPosition (const EditorControl& control, const PageLayout* layout, bool mixerRow);

    static constexpr juce::uint16 outputSceneParameter = 65534;

protected:
    const SOURCES& GetSources() const { return m_sources; }

private:
    // The block's current X/Y set as the sequencer mirrors it; X when unknown.
    XJ5::XY_STATE CurrentXyState (juce::uint16 effectId) const;
    // The choices through the virtual look-up, into one set of lists.
    bool GetChoices (juce::uint16 effectId, juce::uint16 paramId, PARAM_CHOICES& choices);

    SOURCES m_sources;

    JUCE_DECLARE_NON_COPYABLE (ParamControlUtilities)
};
