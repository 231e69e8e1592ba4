/*
 * Passes a prompt id straight to GetPromptText, keeping that header out of callers.
 */
#include "FrontPanelPrompts.h"

#include "ui/toolkit/prompts/PromptStrings.h"

juce::String FrontPanelPrompt (int id)
{
    return GetPromptText (id);
}
