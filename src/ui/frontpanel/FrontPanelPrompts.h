#pragma once

#include <juce_core/juce_core.h>

// A prompt's text from the language file, or its built-in text while there is no language file manager.
juce::String FrontPanelPrompt (int id);
