#pragma once

#include <juce_graphics/juce_graphics.h>

// The pictures and descriptions of the embedded resources, written from code.

// The picture shown where the skin names an image the archive lacks.
juce::MemoryBlock DrawMissingImage();

// The skin description: the root with the engine version and archive name; sections come with their readers.
juce::MemoryBlock WriteSkinDescription();

// The effect-page layout description: the application, its version and the supported device.
juce::MemoryBlock WriteLayoutDescription();
