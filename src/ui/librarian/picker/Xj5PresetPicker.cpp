/*
 * Shows a preset or cabinet bank at once when its names are at hand, and otherwise starts a fetch
 * and returns with nothing drawn. The button pressed is kept in m_requestedButton; when the
 * sequencer reports the end of the fetch, changeListenerCallback has the names copied into the
 * list records and draws that bank. This works only while the picker is registered with the
 * sequencer, which lasts from DisplayPickerList to HidePickerList or destruction.
 */
#include "Xj5PresetPicker.h"

#include "device/model/settings/GlobalConfiguration.h"
#include "device/protocol/QORUtilities.h"
#include "device/sequencing/PresetChangeCodes.h"
#include "device/sequencing/PresetManager.h"
#include "ui/toolkit/factories/SkinReading.h"
#include "ui/toolkit/skin/SkinManager.h"
#include "ui/toolkit/skin/vocabulary/ShellVocabulary.h"

namespace
{
    // A marker for the whole preset range, not a bank number; DisplayBank_Presets tests for it
    // before doing any bank arithmetic.
    constexpr juce::uint8 allPresets = 127;
    constexpr int presetsPerBank = 128;
    // Compared for equality, not tested as a bit, so a format of 33 would not give italics.
    constexpr juce::uint8 italicCabFormat = 32;

    // Leaves colour untouched when the skin, the section or the attribute is missing, so
    // m_stripeColour keeps its light grey default or the colour read before. That is why both
    // callers can ignore the result.
    bool ReadStripeColour (SkinManager* skin, juce::uint32& colour)
    {
        const auto* section =
            Skin_FindSection (skin != nullptr ? skin->getSkinXML() : nullptr, SkinSection::PresetList);
        if (section == nullptr || ! SkinReading::Has (*section, SkinShellAttribute::stripeColor))
            return false;
        colour = SkinReading::Colour (*section, SkinShellAttribute::stripeColor);
        return true;
    }
} // namespace

Xj5PresetPicker::Xj5PresetPicker (SkinManager* skin,
                                  ControlManager* controls,
                                  GlobalConfiguration* settings,
                                  ImageDepot* images,
                                  PresetManager* sequencer,
                                  const QORMillisecondClock& clock)
    : PresetListContent (skin, controls, settings, images, clock)
    , m_sequencer (sequencer)
{
    // The base constructor built the widgets; only the picker's own attribute is left to read.
    ReadStripeColour (skin, m_stripeColour);
}

Xj5PresetPicker::~Xj5PresetPicker()
{
    // A picker destroyed while still shown must leave the sequencer's listener list, or the
    // sequencer would call a dead object. The sequencer therefore has to outlive a picker that is
    // listening.
    Listen (false);
}

void Xj5PresetPicker::InitializeSkinComponents()
{
    ReadStripeColour (GetSkin(), m_stripeColour);
    PresetListContent::InitializeSkinComponents();
}

void Xj5PresetPicker::Listen (bool listen)
{
    // The m_listening check keeps registration balanced: showing the list twice registers once,
    // and hiding a list that was never shown does nothing.
    if (m_sequencer == nullptr || listen == m_listening)
        return;

    m_listening = listen;
    if (listen)
        m_sequencer->addChangeListener (this);
    else
        m_sequencer->removeChangeListener (this);
}

juce::uint8 Xj5PresetPicker::BankOfSelector (SELECTOR_BTN button)
{
    // Indexed by the button's value: 0 gives 127, 1 gives bank 0 and 6 gives bank 5. A value
    // outside the table gives bank 0.
    static constexpr juce::uint8 banks[selectorCount] = { allPresets, 0, 1, 2, 3, 4, 5 };
    return juce::isPositiveAndBelow ((int) button, selectorCount) ? banks[button] : 0;
}

void Xj5PresetPicker::DisplayPickerList (juce::ChangeListener* listener,
                                         const juce::Array<SLC_ITEM*>& items,
                                         juce::uint16 selection,
                                         PRESETLIST_OPERATION operation,
                                         PRESETLIST_TYPE type,
                                         bool showBankButtons,
                                         const juce::Array<juce::uint16>& bankSizes)
{
    // Registered before the base class fills the list, so that the end of a fetch started from
    // here on is heard.
    Listen (true);
    // Hiding the picker in the middle of a fetch means its end code is never heard, which can
    // leave the controls disabled; a new display starts with them enabled.
    EnableControls (true);
    PresetListContent::DisplayPickerList (listener, items, selection, operation, type, showBankButtons, bankSizes);
}

void Xj5PresetPicker::HidePickerList()
{
    Listen (false);
    PresetListContent::HidePickerList();
}

void Xj5PresetPicker::DisplayBank (SELECTOR_BTN button)
{
    if (GetListType() == PRESETLIST_TYPE_PRESETS)
        DisplayBank_Presets (button);
    else if (GetListType() == PRESETLIST_TYPE_CABINETS)
        DisplayBank_Cabinets (button);
    else
        PresetListContent::DisplayBank (button);
}

void Xj5PresetPicker::DisplayBank_Presets (SELECTOR_BTN button)
{
    // Stored before the choice below because a fetch ends later, in a callback that does not know
    // the button. If another button is pressed meanwhile, the latest one is shown.
    m_requestedButton = button;
    const auto bank = BankOfSelector (button);
    // Banks above 3 are held to bank 3. Bank 2 checks 128 names from 256, bank 5 checks 128 from
    // 384, and the marker for all presets checks 512 from 0.
    const int first = bank == allPresets ? 0 : presetsPerBank * juce::jmin (3, (int) bank);
    const int count = bank == allPresets ? 4 * presetsPerBank : presetsPerBank;

    // Choosing a file skips the check on the device's names. When a fetch is started instead,
    // nothing is drawn here; HandleRefreshPresetNames does it at the end code.
    if (m_sequencer == nullptr || GetOperation() == PRESETLIST_OPERATION_CHOOSE_FILE
        || m_sequencer->HavePresetNamesBeenFetched (first, count))
        PresetListContent::DisplayBank (button);
    else
        m_sequencer->RefreshPresetNames (bank == allPresets ? allPresets : (juce::uint8) juce::jmin (3, (int) bank),
                                         allPresets);
}

void Xj5PresetPicker::DisplayBank_Cabinets (SELECTOR_BTN button)
{
    m_requestedButton = button;
    if (m_sequencer == nullptr)
    {
        PresetListContent::DisplayBank (button);
        return;
    }

    bool factory = false, user = false, scratch = false;
    // The three flags are filled in by reference and decide below which groups are requested.
    m_sequencer->HaveCabNamesBeenFetched (factory, user, scratch);
    switch (button)
    {
        // Both fetching branches ask for just the missing groups: with factory names present and
        // the other two absent, the call is (false, true, true). The bank is drawn at once only if
        // all three are in.
        case SELECTOR_BTN_ALL:
            if (! factory)
                m_sequencer->RefreshCabNames (true, ! user, ! scratch);
            else if (! user || ! scratch)
                m_sequencer->RefreshCabNames (false, ! user, ! scratch);
            else
                PresetListContent::DisplayBank (button);
            return;
        case SELECTOR_BTN_1:
            if (! factory)
                m_sequencer->RefreshCabNames (true, false, false);
            else
                PresetListContent::DisplayBank (button);
            return;
        case SELECTOR_BTN_2:
            if (! user)
                m_sequencer->RefreshCabNames (false, true, false);
            else
                PresetListContent::DisplayBank (button);
            return;
        case SELECTOR_BTN_3:
            if (! scratch)
                m_sequencer->RefreshCabNames (false, false, true);
            else
                PresetListContent::DisplayBank (button);
            return;
        // These buttons match no single cabinet group, so all three are requested whatever the
        // flags say, and drawing waits for the end code.
        case SELECTOR_BTN_4:
        case SELECTOR_BTN_5:
        case SELECTOR_BTN_6:
        default: m_sequencer->RefreshCabNames (true, true, true); return;
    }
}

void Xj5PresetPicker::HandleRefreshPresetNames()
{
    if (m_sequencer != nullptr)
    {
        juce::StringArray names;
        m_sequencer->GetAllPresetNames (names);
        auto& items = GetItems();
        // Names and records pair up by index, and the shorter list ends the loop; records beyond
        // it keep their old names.
        for (int i = 0; i < juce::jmin (items.size(), names.size()); ++i)
            items.getUnchecked (i)->name = names[i].trim();
    }
    // Calls the base version by name to bypass the fetch check. Going through this class's
    // DisplayBank could start another fetch if names were still missing, and repeat that at each
    // end code.
    PresetListContent::DisplayBank (m_requestedButton);
}

void Xj5PresetPicker::HandleRefreshCabinetNames()
{
    if (m_sequencer != nullptr)
    {
        juce::StringArray cabNames, scratchNames;
        juce::Array<juce::uint16> cabIndexes, scratchIndexes;
        juce::Array<juce::uint8> cabFormats, scratchFormats;
        m_sequencer->GetCabNames (cabNames, cabIndexes, false);
        m_sequencer->GetCabFormat (cabFormats, false);
        m_sequencer->GetScratchPadCabs (scratchNames, scratchIndexes, scratchFormats);
        const int userStart = m_sequencer->GetUserCabStartIndex();

        juce::StringArray names;
        juce::Array<juce::uint8> formats;
        for (int i = 0; i < cabNames.size(); ++i)
        {
            auto name = cabNames[i].trim();
            // Only entries before the first user cab go through ReformatString; user names are
            // just trimmed.
            if (i < userStart)
                ReformatString (name);
            names.add (name);
            // Each name gets one format so the two lists stay parallel for the loop below. A
            // juce::Array returns 0 for an index past its end, so a cab without a format entry is
            // not italic.
            formats.add (cabFormats[i]);
        }
        // Scratch pad cabs follow the others, so the list records must be in that order too.
        for (int i = 0; i < scratchNames.size(); ++i)
        {
            const auto name = scratchNames[i].trim();
            names.add (name.isEmpty() ? juce::String ("EMPTY") : name);
            formats.add (scratchFormats[i]);
        }

        auto* settings = GetSettings();
        // Counts names used, not records visited: a null record is skipped without using up a
        // name, so with records A, null, B the first two names go to A and B.
        int next = 0;
        for (auto* item : GetItems())
        {
            if (next >= names.size())
                break;
            if (item == nullptr)
                continue;
            item->name = names[next];
            item->italic = formats[next] == italicCabFormat;
            const bool tagged = IsColorFilteringOn() && settings != nullptr;
            // Written in both cases, so a colour tag from an earlier pass is cleared once
            // filtering is off. The colour is looked up by name, hence after the name is set.
            item->hasNumberBackground = tagged;
            item->numberBackgroundColour =
                tagged ? settings->GetColorAssignment().GetAssignedColor (GetFilterType(), item->name) : 0;
            ++next;
        }
    }
    PresetListContent::DisplayBank (m_requestedButton);
}

void Xj5PresetPicker::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (m_sequencer != nullptr && source == m_sequencer)
    {
        // The completion flag is not asked for, so an end code draws the bank with whatever names
        // the sequencer holds.
        switch (m_sequencer->getChangeCode (nullptr, nullptr))
        {
            case PCC_REFRESH_PRESET_NAMES_BEGIN:
            case PCC_REFRESH_CAB_NAMES_BEGIN:
            case PCC_CHANGE_PRESET_BEGIN:
            case PCC_PASTE_PRESET_BEGIN: EnableControls (false); break;
            case PCC_REFRESH_PRESET_NAMES_END:
                EnableControls (true);
                HandleRefreshPresetNames();
                break;
            case PCC_REFRESH_CAB_NAMES_END:
                EnableControls (true);
                HandleRefreshCabinetNames();
                break;
            case PCC_CHANGE_PRESET_END:
            case PCC_PASTE_PRESET_END: EnableControls (true); break;
            default: break;
        }
        // Sequencer messages stop here; the base class sees those of other sources only.
        return;
    }

    PresetListContent::changeListenerCallback (source);
}
