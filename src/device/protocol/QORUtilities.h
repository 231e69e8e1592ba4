#pragma once

#include <juce_core/juce_core.h>

// Shared value tables, checksums and small helpers used by every area. Stateless; safe on any thread.

// A row of a value-to-text table; a table ends with the row { -1, "" }.
struct STRING_VALUE_LIST
{
    juce::int32 value;
    const char* text;
};

// A row of a type-to-identifier table; a table ends with a row whose type is -1.
struct TYPE_ID_LIST
{
    juce::int32 type;
    juce::int32 id;
};

// Minimum firmware per device model; a table ends with a row whose model is -1.
struct DEVICE_DATA
{
    juce::int32 model;
    juce::int32 major;
    juce::int32 minor;
};

// Upper-case tokens that ReformatString keeps as they are.
extern const char* const g_exclusionList[82];

//==============================================================================
// Value tables
juce::String GetStringByValue (const STRING_VALUE_LIST* table, int value);
int GetValueByString (const STRING_VALUE_LIST* table, const juce::String& text);
void GetSortedStringValueList (const STRING_VALUE_LIST* table, juce::StringArray& out);
int GetTypeById (const TYPE_ID_LIST* table, int id);
int GetIdByType (const TYPE_ID_LIST* table, int type);
bool GetDeviceVersion (const DEVICE_DATA* table, int model, int& major, int& minor);

//==============================================================================
// Checksums
juce::uint8 CalculateChecksum (const juce::uint8* data, unsigned long count);
juce::uint16 CalculateChecksumWord (const juce::uint16* data, unsigned long count);
juce::uint32 CalculateChecksumDWord (const juce::uint32* data, unsigned long count);

//==============================================================================
// Tempo
juce::uint16 convertMillisecondsToBpm (double milliseconds);
double convertBpmToMilliseconds (juce::uint16 bpm);

//==============================================================================
// Texts
bool stringOnlyContainsNumeric (const juce::String& text, bool allowSign, bool allowDecimalPoint);
bool convertJuceStringToBrekvoxString (const juce::String& text, char* buffer, int width);
void TokenizeString (const juce::String& text, juce::StringArray& out);
bool MatchesStringExclusionList (const juce::String& token);
void ReformatString (juce::String& name);
void CreateFormattedNumberArray (
    int first, int count, const juce::String& prefix, const juce::String& suffix, bool zeroPad, juce::StringArray& out);

//==============================================================================
// Files and identifiers
juce::String getDocumentPath();

// Replaces the file at `path` with the block's bytes through a temporary file in the same folder,
// so a failed write leaves any old file as it was. Every step is checked (write, sync, size, rename):
// a full disk fails the call, with the system's reason when it gave one.
juce::Result WriteMemoryBlock (const juce::String& path, const juce::MemoryBlock& data);

bool CreateUniqueFileName (const juce::String& folder,
                           const juce::String& name,
                           const juce::String& extension,
                           bool timeStamp,
                           juce::String& out);
void ClearUuid (juce::Uuid& uuid);

// A name from a device, a file or the user made fit to be one folder or file name: no separators, no
// control characters, not made of dots alone, legal on every platform and short enough to take a suffix;
// empty when nothing is left.
juce::String MakeSafeFileName (const juce::String& name);
