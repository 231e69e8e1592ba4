/*
 * Makes skin assets as byte blocks without touching the disk, for tests that feed them to a skin
 * engine. Pictures and a small typeface are written with JUCE's own writers, then packed as named
 * entries into a zip, which can be opened again as a ZipFile that reads straight from the block.
 * Inflate and Deflate undo and redo a typeface's compression, so a test can damage the contents
 * and still hand over a valid packed stream.
 */
#pragma once

#include "ui/toolkit/skin/SkinManager.h"

#include <juce_gui_extra/juce_gui_extra.h>

// Small skin archives and assets made in memory.
namespace SkinFixtures
{
    inline juce::MemoryBlock Text (const juce::String& text)
    {
        // The byte count leaves out the terminating zero, so an empty text gives an empty block.
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    inline juce::Image Picture (int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        image.clear (image.getBounds(), colour);
        return image;
    }

    inline juce::MemoryBlock Encode (juce::ImageFileFormat&& format, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        format.writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    inline juce::MemoryBlock Png (int width, int height, juce::Colour colour = juce::Colours::red)
    {
        return Encode (juce::PNGImageFormat(), Picture (width, height, colour));
    }

    inline juce::MemoryBlock Jpeg (int width, int height)
    {
        return Encode (juce::JPEGImageFormat(), Picture (width, height, juce::Colours::blue));
    }

    // A face of two glyphs: 'A' a square, 214 a down-pointing triangle; 'A' before 214 is kerned.
    inline juce::MemoryBlock Typeface (const juce::String& family = "Test Face")
    {
        juce::CustomTypeface face;
        face.setCharacteristics (family, 0.8f, true, false, 0);

        juce::Path square;
        square.addRectangle (0.1f, -0.7f, 0.4f, 0.4f);
        face.addGlyph ('A', square, 0.6f);

        juce::Path triangle;
        triangle.addTriangle (0.0f, -0.6f, 0.6f, -0.6f, 0.3f, 0.0f);
        face.addGlyph (214, triangle, 0.7f);
        face.addKerningPair ('A', 214, -0.05f);

        juce::MemoryOutputStream out;
        face.writeToStream (out);
        return out.getMemoryBlock();
    }

    // The inflated form of a typeface entry, and back: to make faces that JUCE's writer never would.
    inline juce::MemoryBlock Inflate (const juce::MemoryBlock& packed)
    {
        juce::MemoryInputStream in (packed, false);
        juce::GZIPDecompressorInputStream inflater (in);
        juce::MemoryOutputStream out;
        out.writeFromInputStream (inflater, -1);
        return out.getMemoryBlock();
    }

    inline juce::MemoryBlock Deflate (const juce::MemoryBlock& data)
    {
        juce::MemoryOutputStream out;
        {
            // The compressor writes its last bytes when it is destroyed, so this scope must close
            // before the block is taken from out.
            juce::GZIPCompressorOutputStream deflater (out);
            deflater.write (data.getData(), data.getSize());
        }
        return out.getMemoryBlock();
    }

    struct Entry
    {
        juce::String name;
        juce::MemoryBlock data;
    };

    // Each stream keeps its own copy of the data and belongs to the builder, so the archive does
    // not depend on entries afterwards. The fixed time keeps the bytes the same from run to run.
    inline juce::MemoryBlock Zip (const std::vector<Entry>& entries)
    {
        juce::ZipFile::Builder builder;
        for (const auto& entry : entries)
            builder.addEntry (new juce::MemoryInputStream (entry.data, true), 6, entry.name,
                              juce::Time (2024, 0, 1, 0, 0));

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    // A zip archive read from memory, with the bytes it reads.
    struct Archive
    {
        explicit Archive (const std::vector<Entry>& entries) : bytes (Zip (entries)) {}

        // The order of these members matters: the stream reads bytes in place and the zip reads
        // the stream, so each must be built after the one it uses and destroyed before it.
        juce::MemoryBlock bytes;
        juce::MemoryInputStream stream { bytes, false };
        juce::ZipFile zip { stream };
    };

    inline const char* GoodDescription()
    {
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<SKIN name="Test" skinEngineVersion="2.0" skin="resources.zip"><TunerDialog/></SKIN>)";
    }
} // namespace SkinFixtures
