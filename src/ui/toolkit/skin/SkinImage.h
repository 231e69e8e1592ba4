#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Decodes an image entry of the skin archive in the format its content was recognised as. PNG and JPEG go
// through their libraries with errors caught (the framework's readers of JUCE 7 carry on after a library
// error and crash on a damaged file); a picture wider or taller than the engine accepts is refused. GIF is
// recognised but not decoded: the framework's reader reads out of bounds on a damaged file, and the skin
// uses PNG. An invalid image when the data does not decode.
juce::Image DecodeSkinImage (juce::ImageFileFormat& format, const juce::MemoryBlock& data);

// The size a PNG declares, read from its header alone; false for a header that does not read or a size the
// engine refuses.
bool SkinPngSize (const juce::MemoryBlock& data, int& width, int& height);

// True when the PNG in `data` is whole: the signature, then chunks that each fit and match their checksum,
// from the header to the end chunk with picture data between. Far cheaper than decoding, and it finds a file
// cut short or damaged anywhere.
bool SkinPngChunksIntact (const juce::MemoryBlock& data);
