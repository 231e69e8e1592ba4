/*
 * Keeps the state of the device's blocks: parameter definitions by effect type, current values by
 * effect id, modifiers, scene states and modifier dumps. Definitions arrive one parameter at a
 * time or whole from a cache file per model, and can be written back there directly or in the
 * background. Labels and the CSV export combine values, modifiers and the firmware version.
 * Lookups return pointers to objects the manager owns; those to definitions die when a firmware
 * change or a cache load replaces the list.
 */
#include "device/model/effects/EffectManager.h"
#include "device/model/prompts/UserPrompt.h"

namespace
{
    // Firmware major, minor and the format number, 10 bytes in all; the definition count after
    // them is checked separately.
    constexpr juce::int64 kCacheHeaderBytes = 4 + 4 + 2;
    constexpr juce::int64 kSmallestDefinitionBytes = 4 + 4;
    // Far above the definitions of every block of the device.
    constexpr juce::int64 kMaxCacheBytes = 16 * 1024 * 1024;

    // The type selector of a delay block is read from parameter 1.
    constexpr juce::uint16 kDelayTypeSelector = 1;

    // The cache path is made by joining folder and file name as plain text, so the separator has
    // to be there.
    juce::String WithTrailingSeparator (const juce::String& folder)
    {
        return folder.endsWith (juce::File::getSeparatorString()) ? folder : folder + juce::File::getSeparatorString();
    }

    // A field of comma-separated text, quoted when it holds a separator, a quote or a line break.
    juce::String CsvField (const juce::String& text)
    {
        if (! text.containsAnyOf (",\"\r\n"))
            return text;

        // Quotes inside the field are doubled: a "b" c becomes "a ""b"" c".
        return "\"" + text.replace ("\"", "\"\"") + "\"";
    }
} // namespace

EffectManager::EffectManager()
{
    // The modifiers are a fixed pool made once. The one at index i has id firstModifierId + i, and
    // GetModifierById relies on that order. Freeing one resets it and never removes it.
    for (int i = 0; i < modifierCount; ++i)
        modifiers.add (new ModifierValues ((juce::uint16) (firstModifierId + i)));
}

EffectManager::~EffectManager() = default;

void EffectManager::ReportWarning (const juce::String& title, const juce::String& text) const
{
    UserPrompt::get().ShowAlert (UserPrompt::Icon::warning, title, text, "OK");
}

//==============================================================================
void EffectManager::SetFirmwareVersion (unsigned major, unsigned minor)
{
    // Definitions hold for one firmware version only, so a change in either number drops them all,
    // along with any pointers to them that callers still hold.
    if (major != firmwareMajor || minor != firmwareMinor)
        definitions.clear();

    firmwareMajor = major;
    firmwareMinor = minor;
}

EffectDefinition* EffectManager::GetEffectDefinition (XJ5::EFFECT_TYPE type) const
{
    for (auto* definition : definitions)
        if (definition->GetEffectType() == (juce::int32) type)
            return definition;

    return nullptr;
}

ParameterDefinition* EffectManager::GetParameterDefinition (juce::uint16 effectId, juce::uint16 paramId) const
{
    if (effectId == 0)
        return nullptr;

    const auto type = XJ5::GetEffectType (effectId);
    if ((int) type == 0 || (int) type == 1)
        return nullptr;

    auto* definition = GetEffectDefinition (type);
    return definition != nullptr ? definition->GetParamDefinition (paramId) : nullptr;
}

// Definitions are kept by type, not by block, so two blocks of the same type share one, and a
// change made through either id shows for both.
EffectDefinition* EffectManager::GetOrAddEffectDefinition (juce::uint16 effectId)
{
    const auto type = XJ5::GetEffectType (effectId);
    if ((int) type == 0)
        return nullptr;

    if (auto* existing = GetEffectDefinition (type))
        return existing;

    return definitions.add (new EffectDefinition ((juce::int32) type));
}

// Overwrites the numeric fields and leaves the value texts alone, while SetParamStrings does the
// reverse. Each adds the parameter when it is missing, so the two may come in either order.
bool EffectManager::SetParamInfo (juce::uint16 effectId,
                                  juce::uint16 paramId,
                                  juce::uint32 info,
                                  float minimum,
                                  float maximum,
                                  float multiplier,
                                  float fourthValue)
{
    auto* definition = GetOrAddEffectDefinition (effectId);
    if (definition == nullptr)
        return false;

    auto* parameter = definition->GetOrAddParamDefinition (paramId);
    parameter->info = info;
    parameter->minimum = minimum;
    parameter->maximum = maximum;
    parameter->multiplier = multiplier;
    parameter->fourthValue = fourthValue;
    return true;
}

bool EffectManager::SetParamStrings (juce::uint16 effectId, juce::uint16 paramId, const juce::StringArray& texts)
{
    auto* definition = GetOrAddEffectDefinition (effectId);
    if (definition == nullptr)
        return false;

    definition->GetOrAddParamDefinition (paramId)->valueTexts = texts;
    return true;
}

// Returns the index of the largest numeric text that is not above x, or -1 when there is none.
// With the texts "10", "20", "30", an x of 25 gives index 1 and an x of 5 gives -1. The texts need
// not be sorted.
int EffectManager::FindClosestStringTableEntry (juce::uint16 effectId, juce::uint16 paramId, float x) const
{
    auto* parameter = GetParameterDefinition (effectId, paramId);
    if (parameter == nullptr)
        return -1;

    int best = -1;
    float bestValue = 0.0f;

    for (int i = 0; i < parameter->valueTexts.size(); ++i)
    {
        const auto& text = parameter->valueTexts[i];
        // Texts that are not numbers must be skipped, because getFloatValue would turn a word into
        // 0 and let it compete.
        if (! stringOnlyContainsNumeric (text, true, true))
            continue;

        const auto value = text.getFloatValue();
        // With >= the later of two equal values wins. The test of best lets the first candidate
        // through even when it is negative and so below the initial bestValue.
        if (value <= x && (best < 0 || value >= bestValue))
        {
            best = i;
            bestValue = value;
        }
    }

    return best;
}

//==============================================================================
void EffectManager::GetEffectDefintionFileName (juce::uint8 model, juce::String& name)
{
    // The model is written as at least two hexadecimal digits: model 6 gives
    // "effectDefinitions_06.cache".
    name = "effectDefinitions" + juce::String::formatted ("_%.2x", (unsigned) model) + ".cache";
}

bool EffectManager::WriteEffectDefinition (const juce::String& folder, juce::uint8 model)
{
    // Lets an earlier background write finish first, so that two writes do not meet on the same
    // file and older content does not land last.
    cacheWriter.Wait();
    const auto file = EncodeEffectDefinition (folder, model);
    return file && WriteMemoryBlock (file->first, file->second).wasOk();
}

bool EffectManager::WriteEffectDefinitionInBackground (const juce::String& folder, juce::uint8 model)
{
    // The encoding runs on the calling thread and the writer gets finished bytes, so the
    // definitions may change as soon as this returns.
    auto file = EncodeEffectDefinition (folder, model);
    if (! file)
        return false;

    cacheWriter.Write (file->first, std::move (file->second));
    // From here on true means that the bytes were handed over, not that they have reached the
    // disk.
    return true;
}

std::optional<std::pair<juce::String, juce::MemoryBlock>>
EffectManager::EncodeEffectDefinition (const juce::String& folder, juce::uint8 model)
{
    const auto path = WithTrailingSeparator (folder);
    // The path is tested before a juce::File is built from it, since that class expects an
    // absolute path. createDirectory also succeeds when the folder already exists.
    auto created = juce::File::isAbsolutePath (path) ? juce::File (path).createDirectory()
                                                     : juce::Result::fail ("Not an absolute path");

    if (created.failed())
    {
        ReportWarning ("Effect Definitions",
                       "Unable to create default directory: " + path + "\n" + created.getErrorMessage());
        return std::nullopt;
    }

    juce::String name;
    GetEffectDefintionFileName (model, name);

    // Built in memory and then written through a temporary file, so a failed write keeps the old cache.
    juce::MemoryOutputStream out;
    // ReadEffectDefinition expects this same order: major, minor, 16-bit format, count, then the
    // definitions. The first write that fails skips the rest.
    bool ok = out.writeInt ((int) firmwareMajor) && out.writeInt ((int) firmwareMinor)
              && out.writeShort ((short) definitionsFormat) && out.writeInt (definitions.size());

    for (auto* definition : definitions)
        ok = ok && definition->Write (&out);

    if (! ok)
        return std::nullopt;
    return std::make_pair (path + name, out.getMemoryBlock());
}

bool EffectManager::ReadEffectDefinition (const juce::String& folder, juce::uint8 model)
{
    const auto path = WithTrailingSeparator (folder);
    if (! juce::File::isAbsolutePath (path))
        return false;

    // A background write may still be under way; waiting makes this read see its result.
    cacheWriter.Wait();
    juce::String name;
    GetEffectDefintionFileName (model, name);

    // Read whole first: the format is a long run of small fields, and a file stream asks the system for each.
    const juce::File file (path + name);
    juce::MemoryBlock content;
    if (file.getSize() > kMaxCacheBytes || ! file.loadFileAsData (content))
        return false;

    // The stream reads straight from content without copying it, so content has to outlive the
    // stream.
    juce::MemoryInputStream in (content, false);
    if (in.getNumBytesRemaining() < kCacheHeaderBytes)
        return false;

    // Nothing of the file is kept before its format is known and its whole body has been read, so a
    // bad or cut-short file leaves the manager as it was and the definitions are fetched again.
    const auto major = (juce::uint32) in.readInt();
    const auto minor = (juce::uint32) in.readInt();
    const auto format = (juce::uint16) in.readShort();

    if (format != cacheFormat || in.getNumBytesRemaining() < 4)
        return false;

    const auto count = in.readInt();
    // Each definition takes at least 8 bytes, so a count of 100 with fewer than 800 bytes left is
    // refused before the loop.
    if (count < 0 || (juce::int64) count * kSmallestDefinitionBytes > in.getNumBytesRemaining())
        return false;

    juce::OwnedArray<EffectDefinition> loaded;

    for (int i = 0; i < count; ++i)
    {
        auto definition = std::make_unique<EffectDefinition>();
        if (! definition->Read (&in))
            return false;

        loaded.add (definition.release());
    }

    firmwareMajor = major;
    firmwareMinor = minor;
    definitionsFormat = format;
    // The swap leaves the previous definitions in loaded, which deletes them on return; pointers
    // to them fetched earlier are then invalid.
    definitions.swapWith (loaded);
    return true;
}

//==============================================================================
EffectValues* EffectManager::GetEffectValues (juce::uint16 effectId) const
{
    for (auto* values : effectValues)
        if (values->GetEffectId() == effectId)
            return values;

    return nullptr;
}

EffectValues* EffectManager::GetOrAddEffectValues (juce::uint16 effectId)
{
    if (auto* existing = GetEffectValues (effectId))
        return existing;

    return effectValues.add (new EffectValues (effectId));
}

bool EffectManager::SetParamValue (XJ5::XY_STATE state, const PARAM_VALUE_RECORD& record)
{
    // Id 0 and shunts carry no parameters, so no value entry is created for them.
    if (record.effectId == 0 || XJ5::IsEffectShunt (record.effectId))
        return false;

    GetOrAddEffectValues (record.effectId)->SetValue (state, record);
    return true;
}

bool EffectManager::GetCurrentValue (juce::uint16 effectId,
                                     juce::uint16 paramId,
                                     XJ5::XY_STATE state,
                                     PARAM_VALUE_RECORD& record) const
{
    auto* values = GetEffectValues (effectId);
    return values != nullptr && values->GetValueByParamId (paramId, state, record);
}

void EffectManager::MarkEffectValueForResync()
{
    // The values are kept but marked out of date for both the X and Y states, while the global
    // block data is cleared outright. The CSV export reads these marks to leave old values out.
    for (auto* values : effectValues)
    {
        values->SetNeedsResync (true, XJ5::XY_STATE_X);
        values->SetNeedsResync (true, XJ5::XY_STATE_Y);
        values->ClearGlobalBlockPatch();
        values->ClearGlobalBlockStates();
    }
}

bool EffectManager::SetMemBlockAllParams (juce::uint16 effectId, const juce::MemoryBlock& block)
{
    // Creates the entry when the block is not known yet, unlike the two global block setters
    // below, which refuse such a block.
    GetOrAddEffectValues (effectId)->SetAllParamsMemBlock (block);
    return true;
}

bool EffectManager::SetGlobalBlockPatch (juce::uint16 effectId, juce::uint8 number)
{
    auto* values = GetEffectValues (effectId);
    if (values == nullptr)
        return false;

    values->SetGlobalBlockPatch (number);
    return true;
}

bool EffectManager::SetGlobalPatchState (juce::uint16 effectId, juce::uint8 slot, bool used)
{
    auto* values = GetEffectValues (effectId);
    if (values == nullptr)
        return false;

    values->SetGlobalPatchState (slot, used);
    return true;
}

void EffectManager::GetEffectParameterTypeString (juce::uint16 effectId, XJ5::XY_STATE state, juce::String& text) const
{
    // Clearing the text first makes each early return below mean "no type text".
    text = {};

    if (effectId == 0)
        return;

    const auto type = (int) XJ5::GetEffectType (effectId);
    if (type == 0 || type == 1)
        return;

    // The type text is the value text of the parameter that selects the type. Delay blocks use a
    // fixed parameter, the others ask the table, and a negative answer means the block has no such
    // parameter.
    const int selector = type == XJ5::EFFECT_TYPE_DELAY ? kDelayTypeSelector : XJ5::GetEffectTypeParameter (effectId);
    if (selector < 0)
        return;

    PARAM_VALUE_RECORD record;
    if (GetCurrentValue (effectId, (juce::uint16) selector, state, record))
        text = record.text;
}

//==============================================================================
void EffectManager::SetSceneStates (unsigned scene, const std::vector<juce::uint32>& states)
{
    // An entry with the same scene number is replaced, so the list holds each scene at most once
    // and GetSceneStates can stop at the first match.
    for (auto& stored : scenes)
    {
        if (stored.scene == scene)
        {
            stored.states = states;
            return;
        }
    }

    scenes.push_back ({ scene, states });
}

bool EffectManager::GetSceneStates (unsigned scene, std::vector<juce::uint32>& states) const
{
    for (auto& stored : scenes)
    {
        if (stored.scene == scene)
        {
            states = stored.states;
            return true;
        }
    }

    return false;
}

//==============================================================================
ModifierValues* EffectManager::GetModifierById (juce::uint16 modifierId) const
{
    // The valid ids run from firstModifierId to firstModifierId + modifierCount - 1, which maps
    // them to the indexes 0 to modifierCount - 1.
    if (modifierId < firstModifierId || modifierId >= firstModifierId + modifierCount)
        return nullptr;

    return modifiers[modifierId - firstModifierId];
}

ModifierValues* EffectManager::FindModifierByEffect (juce::uint16 effectId, juce::uint16 paramId) const
{
    // Effect id 0 is what an unassigned modifier points at; it names no parameter.
    if (effectId == 0)
        return nullptr;

    // A modifier on the bypass mode is stored under the marker bypassModeParam instead of the
    // block's own parameter id. Without this translation a search by the real id would miss it.
    const auto target =
        XJ5::IsEffectParameterBypassMode (effectId, paramId) ? ModifierValues::bypassModeParam : paramId;

    for (auto* modifier : modifiers)
        if (modifier->GetTargetEffectId() == effectId && modifier->GetTargetParamId() == target)
            return modifier;

    return nullptr;
}

ModifierValues* EffectManager::GetNextUnusedModifier() const
{
    // The modifier found is not reserved: until the caller gives it a target, the next call
    // returns the same one. When all are taken the result is null.
    for (auto* modifier : modifiers)
        if (modifier->GetTargetEffectId() == 0)
            return modifier;

    return nullptr;
}

void EffectManager::GetAllModifiersForEffectId (juce::uint16 effectId, juce::Array<ModifierValues*>& found) const
{
    // Matches are appended, and whatever found already holds stays. Effect id 0 would collect the
    // unassigned modifiers.
    for (auto* modifier : modifiers)
        if (modifier->GetTargetEffectId() == effectId)
            found.add (modifier);
}

void EffectManager::ClearAllModifiersForEffectId (juce::uint16 effectId)
{
    for (auto* modifier : modifiers)
        if (modifier->GetTargetEffectId() == effectId)
            modifier->Reset();
}

void EffectManager::ClearModifiersTable()
{
    for (auto* modifier : modifiers)
        modifier->Reset();
}

bool EffectManager::HasModifierAttachedToBypassMode() const
{
    // Being enabled is not enough: the modifier must also point at a block, and at the bypass
    // marker rather than an ordinary parameter.
    for (auto* modifier : modifiers)
        if (modifier->IsModifierEnabled() && modifier->GetTargetEffectId() != 0
            && modifier->GetTargetParamId() == ModifierValues::bypassModeParam)
            return true;

    return false;
}

bool EffectManager::IsModifierEnabled (juce::uint16 effectId, juce::uint16 paramId) const
{
    auto* modifier = FindModifierByEffect (effectId, paramId);
    return modifier != nullptr && modifier->IsModifierEnabled();
}

// The table must end with a row whose value is -1, as the loop has no other end. The texts are
// copied into strings, and a null table keeps the names already set.
void EffectManager::SetModifierStringList (const STRING_VALUE_LIST* table)
{
    if (table == nullptr)
        return;

    sourceNames.clear();

    for (auto* row = table; row->value != -1; ++row)
        sourceNames.push_back ({ row->value, juce::String (row->text) });
}

// Builds a line such as "03 : source : effect (label)", or "03 : Not Used" when setting 0, the
// source, is 0. It fails only for an id outside the modifier range.
bool EffectManager::GetFormattedModifierString (juce::uint16 modifierId,
                                                const EffectParameterLabels* labels,
                                                juce::String& text) const
{
    auto* modifier = GetModifierById (modifierId);
    if (modifier == nullptr)
        return false;

    juce::uint16 source = 0;
    modifier->GetValueByParamId (0, source);

    // Numbers shown to the user start at 1, so the modifier with id firstModifierId reads "01".
    text = juce::String::formatted ("%0.2d", (int) (modifierId - firstModifierId + 1)) + " : ";

    if (source == 0)
    {
        text << "Not Used";
        return true;
    }

    // A source that is not in the name list adds no text, and the rest of the line still follows.
    for (auto& name : sourceNames)
    {
        if (name.value == (juce::int32) source)
        {
            text << name.name;
            break;
        }
    }

    juce::String effectName, label;
    XJ5::GetEffectName (modifier->GetTargetEffectId(), effectName);
    // The result is ignored on purpose of the format: without a label the line is still built and
    // only the part in brackets suffers.
    GetEffectParameterLabel (modifier->GetTargetEffectId(), modifier->GetTargetParamId(), labels, label);
    text << " : " << effectName << " (" << label << ")";
    return true;
}

bool EffectManager::GetEffectParameterLabel (juce::uint16 effectId,
                                             juce::uint16 paramId,
                                             const EffectParameterLabels* labels,
                                             juce::String& label) const
{
    if (labels == nullptr)
        return false;

    juce::String variant;
    // A label can depend on the type chosen in the block, so the type text goes into the search.
    // It is taken from the X state whichever state the caller is showing.
    GetEffectParameterTypeString (effectId, XJ5::XY_STATE_X, variant);

    if (! labels->FindParameterLabel (effectId, variant, firmwareMajor, firmwareMinor, paramId, label))
        return false;

    // Labels may span two lines on screen; here they must fit on one.
    label = label.replace ("\n", " ");
    return true;
}

//==============================================================================
bool EffectManager::AddModifierDump (const MODIFIER_RECORD& record)
{
    // A count above the record's capacity is refused here, before the record is stored for later
    // readers.
    if (record.count > (juce::uint32) MODIFIER_RECORD::maxValues)
        return false;

    modifierDump.push_back (record);
    return true;
}

bool EffectManager::GetModifierDumpByEffectId (juce::uint16 effectId, std::vector<MODIFIER_RECORD>& records) const
{
    bool any = false;

    for (auto& record : modifierDump)
    {
        // Only the low 16 bits of the stored id are compared, so 0x0001006A matches effect id
        // 0x006A. Matches are added to records without clearing it.
        if ((record.effectId & 0xFFFF) == effectId)
        {
            records.push_back (record);
            any = true;
        }
    }

    return any;
}

//==============================================================================
bool EffectManager::ExportUserReadableParameterValues (const EffectParameterLabels* labels,
                                                       const juce::String& path) const
{
    // Writes one CSV row per labelled parameter of each block with current values: names, X and Y
    // values, then the settings of the modifier attached to it. The whole text is built in memory
    // and written in one go at the end.
    if (! juce::File::isAbsolutePath (path))
        return false;

    // Columns 5 to 17 of a row, by modifier setting number; settings 8 and 9 are not exported.
    static constexpr int kSettingColumns[] = { 0, 10, 11, 1, 2, 3, 4, 5, 6, 13, 14, 7, 12 };

    juce::String text ("Effect Name, Param Label, Param Value (X), Param Value (Y), Modifier Controller, "
                       "Auto-Engage, PC Reset, Min, Max, Start, Mid, End, Slope, Scale, Offset, Damping, Off Val\n");

    for (auto* block : effectValues)
    {
        const bool staleX = block->GetNeedsResync (XJ5::XY_STATE_X);
        const bool staleY = block->GetNeedsResync (XJ5::XY_STATE_Y);
        // A block is left out only when both states are out of date. With one of them still
        // current, the row appears and the other value stays empty.
        if (staleX && staleY)
            continue;

        const auto effectId = block->GetEffectId();
        const auto effectName = GetStringByValue (XJ5::g_effectIdStrings, effectId);
        // These ids are kept as int, so a negative "none" can never equal a 16-bit parameter id
        // below.
        const int typeParam = XJ5::GetEffectTypeParameter (effectId);
        const int bypassParam = XJ5::GetEffectBypassParameter (effectId);
        const int globalMixParam = XJ5::GetEffectGlobalMixParameter (effectId);

        // Every parameter that has a value in either set, in id order: ids need not be contiguous.
        juce::SortedSet<juce::uint16> paramIds;
        PARAM_VALUE_RECORD record;
        // The set merges both states, so a parameter with an X and a Y value still gets a single
        // row.
        for (auto state : { XJ5::XY_STATE_X, XJ5::XY_STATE_Y })
            for (int i = 0; block->GetValueByIndex (i, state, record); ++i)
                paramIds.add (record.paramId);

        for (auto paramId : paramIds)
        {
            juce::String label;
            // The common parameters get fixed names first; only the others are looked up in the
            // label table.
            if (paramId == typeParam)
                label = "Effect Type";
            else if (paramId == bypassParam)
                label = "Bypassed";
            else if (paramId == globalMixParam)
                label = "Global Mix";
            else
                GetEffectParameterLabel (effectId, paramId, labels, label);

            // A parameter without a label would give a row nobody could identify, so it is
            // skipped.
            if (label.isEmpty())
                continue;

            juce::StringArray fields;
            fields.add (effectName);
            fields.add (label);
            for (auto [state, stale] : { std::pair (XJ5::XY_STATE_X, staleX), std::pair (XJ5::XY_STATE_Y, staleY) })
                fields.add (! stale && block->GetValueByParamId (paramId, state, record) ? record.text
                                                                                         : juce::String());

            juce::StringArray settings;
            // The 13 empty settings keep each row at 4 + 13 = 17 columns, matching the heading,
            // even when no modifier is attached.
            for (int i = 0; i < (int) std::size (kSettingColumns); ++i)
                settings.add ({});

            auto* modifier = FindModifierByEffect (effectId, paramId);
            if (modifier != nullptr && modifier->GetTargetEffectId() != 0)
            {
                MODIFIER_SETTING_RECORD setting;
                for (juce::uint16 s = 0; s < ModifierValues::settingCount; ++s)
                {
                    // A setting not yet received carries no setting number of its own.
                    if (! modifier->GetValueByParamId (s, setting) || setting.effectId == 0)
                        continue;

                    // Places the text by the setting number the record carries, not by the loop
                    // index. Setting 10 is at position 1 and so lands in column 6, "Auto-Engage";
                    // settings 8 and 9 match no position.
                    for (int column = 0; column < (int) std::size (kSettingColumns); ++column)
                        if (kSettingColumns[column] == setting.setting)
                            settings.set (column, setting.text);
                }
            }

            fields.addArray (settings);

            // Quoting has to come before the join, while commas inside a field can still be told
            // from separators.
            for (auto& field : fields)
                field = CsvField (field);

            text << fields.joinIntoString (",") << "\n";
        }
    }

    // getNumBytesAsUTF8 leaves out the terminating null, so none ends up in the file.
    return WriteMemoryBlock (path, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())).wasOk();
}
