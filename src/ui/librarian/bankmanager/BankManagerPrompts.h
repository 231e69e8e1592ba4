#pragma once

#include <juce_core/juce_core.h>

// The window's prompts, by identifier.
enum BKM_PROMPT : int
{
    BKM_PROMPT_TITLE = 51,
    BKM_PROMPT_INITIAL_WARNING = 52,
    BKM_PROMPT_WARN_CLOSE = 54,
    BKM_PROMPT_TOO_FEW_TARGETS = 55,
    BKM_PROMPT_CLIPBOARD_TOO_FEW_TARGETS = 60,
    BKM_PROMPT_PASTE_SEL_COUNT = 61,
    BKM_PROMPT_PASTE_ONE_TO_MANY = 62,
    BKM_PROMPT_CAB_RENAME = 63,
    BKM_PROMPT_UNDO_ALL = 66,
    BKM_PROMPT_STOP_SAVE = 67,
    BKM_PROMPT_STOP_QUERY = 68,
    BKM_PROMPT_RESYNC = 69,
};

// The prompt's text from the language file, or its built-in text.
juce::String BankManagerPrompt (int id);
