#pragma once

#include <juce_core/juce_core.h>

// The effect-page layout description: the application and the supported device, then one layout per block
// type with its pages of controls, built from the model's parameter-name tables and the editor's page
// geometry; last the parameters that show a modifier indicator.
juce::MemoryBlock WriteLayoutDescription();
