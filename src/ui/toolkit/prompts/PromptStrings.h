#pragma once

#include "device/protocol/QORUtilities.h"

// The program's prompts: one key (the name of its entry in a language file) and one built-in text per prompt
// identifier, 0 to 110. Each table ends with the row { -1, "" }. Placeholders that callers replace:
// "<number>", "<name>" and "<name2>" in prompt 5, "<QORMODEL>" in prompt 30.
extern const STRING_VALUE_LIST g_promptKeyString[112];
extern const STRING_VALUE_LIST g_promptDefaultString[112];

// The languages that have a file of their own.
extern const STRING_VALUE_LIST g_languageFileName[2];

// The text of prompt `id` from the language file, else its built-in text.
juce::String GetPromptText (int id);
