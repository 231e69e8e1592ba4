#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Decodes an image entry of the skin archive in the format its content was recognised as. PNG and JPEG go
// through their libraries with errors caught (the framework's readers of JUCE 7 carry on after a library
// error and crash on a damaged file); a picture wider or taller than the engine accepts is refused. GIF is
// recognised but not decoded: the framework's reader reads out of bounds on a damaged file, and the skin
// uses PNG. An invalid image when the data does not decode.
juce::Image DecodeSkinImage (juce::ImageFileFormat& format, const juce::MemoryBlock& data);

// The number of pixels a PNG entry declares, read from its header alone; 0 for another format, a header that
// does not read or a size the engine refuses.
juce::int64 SkinPngPixelCount (juce::ImageFileFormat& format, const juce::MemoryBlock& data);

// True when the PNG in `data` decodes whole, as DecodeSkinImage would decode it; the pixels go to `scratch`,
// which is kept by the caller so that checking many pictures reuses one buffer.
bool SkinPngDecodes (const juce::MemoryBlock& data, std::vector<juce::uint8>& scratch);
