/*
 * Decodes skin pictures with libpng and libjpeg directly, and checks PNG data without decoding it.
 * A PNG is read in two steps, BeginPng for the header and FinishPng for the rows, and a reading
 * that was begun must be finished or freed. A JPEG is first decoded into a plain RGB buffer,
 * because libjpeg reports errors by a long jump, and is then copied into an image. In both formats
 * the declared size is tested before memory for the picture is allocated.
 */
#include "ui/toolkit/skin/SkinImage.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{
    // Far above any picture of a 1024 by 647 window at twice its size.
    constexpr juce::uint32 kMaxSide = 8192;

    // Accepts sides from 1 to 8192. The largest ARGB picture therefore takes 8192 * 8192 * 4
    // bytes, which is 256 MiB.
    bool SizeAccepted (juce::uint32 width, juce::uint32 height)
    {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
    }

    // The libpng layout of the framework's ARGB pixel, so rows are decoded straight into the image.
    constexpr juce::uint32 kNativePngFormat = juce::PixelARGB::indexA == 0
                                                  ? (juce::PixelARGB::indexR == 1 ? PNG_FORMAT_ARGB : PNG_FORMAT_ABGR)
                                                  : (juce::PixelARGB::indexR == 0 ? PNG_FORMAT_RGBA : PNG_FORMAT_BGRA);

    // Reads the header of a PNG and asks for the framework's layout; false (and nothing to free) when the
    // header does not read or its size is refused.
    bool BeginPng (const juce::MemoryBlock& data, png_image& png)
    {
        // libpng requires a zeroed structure with the version set before the reading begins.
        std::memset (&png, 0, sizeof (png));
        png.version = PNG_IMAGE_VERSION;

        if (! png_image_begin_read_from_memory (&png, data.getData(), data.getSize()))
            return false;

        // Beginning the read stores the file's own format here, so the wanted one has to be set
        // afterwards; libpng then converts while it decodes.
        png.format = kNativePngFormat;
        if (SizeAccepted (png.width, png.height))
            return true;

        // The header was read successfully, so libpng holds memory that a refusal must release.
        png_image_free (&png);
        return false;
    }

    // Decodes the rows of a begun PNG `stride` bytes apart into `pixels`, in the framework's layout but not
    // yet premultiplied. Ends the reading either way.
    bool FinishPng (png_image& png, void* pixels, int stride)
    {
        // The stride counts components, which are one byte each in this format, so a stride in
        // bytes can be passed as it is. A successful call releases libpng's memory itself.
        if (png_image_finish_read (&png, nullptr, pixels, stride, nullptr))
            return true;

        png_image_free (&png);
        return false;
    }

    juce::Image DecodePng (const juce::MemoryBlock& data)
    {
        png_image png;
        if (! BeginPng (data, png))
            return {};

        const auto width = (int) png.width, height = (int) png.height;
        // Left uncleared, since a successful decoding writes each pixel.
        juce::Image image (juce::Image::ARGB, width, height, false);
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

        // libpng writes pixels of four bytes without gaps, so an image laid out in any other way
        // cannot be its target.
        if (bitmap.pixelStride != (int) sizeof (juce::PixelARGB))
        {
            png_image_free (&png);
            return {};
        }

        if (! FinishPng (png, bitmap.data, bitmap.lineStride))
            return {};

        // The framework keeps its pixels premultiplied.
        for (int y = 0; y < height; ++y)
        {
            // Scales each colour by its alpha: red 200 at alpha 128 becomes 100, and an opaque
            // pixel stays as it is.
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (bitmap.getLinePointer (y));
            for (int x = 0; x < width; ++x)
                pixel[x].premultiply();
        }
        return image;
    }

    // The manager must stay the first member: libjpeg hands back a pointer to it, which JpegFailed
    // casts to the whole structure to reach the jump point.
    struct JpegErrors
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    // libjpeg does not expect this handler to return, and its default one ends the process. The
    // jump goes back to the setjmp in DecodeJpegRows, which then returns false.
    void JpegFailed (j_common_ptr info)
    {
        std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
    }

    // Warnings are dropped as well, so data that libjpeg can recover from still counts as decoded.
    void JpegMessage (j_common_ptr, int) {}
    void JpegOutput (j_common_ptr) {}

    // Plain C data only between the jump point and the library calls, so a jump skips no destructor.
    bool DecodeJpegRows (const juce::MemoryBlock& data, std::vector<juce::uint8>& rgb, int& width, int& height)
    {
        jpeg_decompress_struct info;
        JpegErrors errors;
        std::memset (&info, 0, sizeof (info));
        // The handlers have to be in place before the decompressor is created, because creating it
        // can already report an error.
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = JpegFailed;
        errors.manager.emit_message = JpegMessage;
        errors.manager.output_message = JpegOutput;

        // Zero on the direct call; 1 when JpegFailed jumps here from one of the library calls
        // below. The buffer belongs to the caller, so it is released normally in that case too.
        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        jpeg_create_decompress (&info);
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data.getData()), (unsigned long) data.getSize());

        if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK
            || ! SizeAccepted ((juce::uint32) info.image_width, (juce::uint32) info.image_height))
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        // Fixes the output at three bytes per pixel, which the buffer size and the row offsets
        // below rely on.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress (&info);
        width = (int) info.output_width;
        height = (int) info.output_height;
        rgb.resize ((size_t) width * (size_t) height * 3);

        // libjpeg advances output_scanline with each row it delivers. At a width of 100, row 2
        // starts at byte 2 * 100 * 3 = 600.
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = rgb.data() + (size_t) info.output_scanline * (size_t) width * 3;
            jpeg_read_scanlines (&info, &row, 1);
        }

        jpeg_finish_decompress (&info);
        jpeg_destroy_decompress (&info);
        return true;
    }

    // The CRC-32 of PNG chunks (polynomial 0xEDB88320).
    juce::uint32 ChunkChecksum (const juce::uint8* bytes, size_t length)
    {
        // Built once, on the first call. Entry n is the effect of eight shift steps on n: 128 is
        // shifted down to 1 in seven steps, and the eighth gives 0xEDB88320.
        static const auto table = []
        {
            std::array<juce::uint32, 256> entries {};
            for (juce::uint32 n = 0; n < 256; ++n)
            {
                auto c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                entries[n] = c;
            }
            return entries;
        }();

        juce::uint32 crc = 0xFFFFFFFFu;
        for (size_t i = 0; i < length; ++i)
            crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
        return crc ^ 0xFFFFFFFFu;
    }

    juce::Image DecodeJpeg (const juce::MemoryBlock& data)
    {
        std::vector<juce::uint8> rgb;
        int width = 0, height = 0;
        if (! DecodeJpegRows (data, rgb, width, height) || width <= 0 || height <= 0)
            return {};

        juce::Image image (juce::Image::RGB, width, height, false);
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
        {
            auto* source = rgb.data() + (size_t) y * (size_t) width * 3;
            for (int x = 0; x < width; ++x, source += 3)
                bitmap.setPixelColour (x, y, juce::Colour (source[0], source[1], source[2]));
        }
        return image;
    }
} // namespace

juce::Image DecodeSkinImage (juce::ImageFileFormat& format, const juce::MemoryBlock& data)
{
    // The format object serves only to tell the type; its own decoder is never called.
    if (dynamic_cast<juce::PNGImageFormat*> (&format) != nullptr)
        return DecodePng (data);

    if (dynamic_cast<juce::JPEGImageFormat*> (&format) != nullptr)
        return DecodeJpeg (data);

    // Left: the framework's GIF reader, which reads past its tables on damaged data.
    return {};
}

bool SkinPngSize (const juce::MemoryBlock& data, int& width, int& height)
{
    png_image png;
    if (! BeginPng (data, png))
        return false;

    width = (int) png.width;
    height = (int) png.height;
    // No rows are read here, so the begun reading has to be released explicitly.
    png_image_free (&png);
    return true;
}

bool SkinPngChunksIntact (const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    const auto size = data.getSize();
    static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (size < sizeof (signature) || std::memcmp (bytes, signature, sizeof (signature)) != 0)
        return false;

    // Each pass handles one chunk. The position never exceeds the size, because a chunk is
    // accepted only if it fits, so the subtractions below cannot wrap. It grows by at least 12 per
    // pass, so the loop ends.
    bool sawPicture = false;
    for (size_t at = sizeof (signature), index = 0;; ++index)
    {
        // Length, type, data, checksum over type and data.
        if (size - at < 12)
            return false;
        const auto length = (size_t) juce::ByteOrder::bigEndianInt (bytes + at);
        // Written as a subtraction because adding 12 to a length near the 32-bit limit could
        // overflow where size_t has 32 bits.
        if (length > size - at - 12)
            return false;
        const auto* type = bytes + at + 4;
        // The checksum follows the data directly. For an end chunk of length 0 it covers the four
        // type bytes and is read right behind them.
        if (ChunkChecksum (type, length + 4) != juce::ByteOrder::bigEndianInt (type + 4 + length))
            return false;

        const auto is = [type] (const char* name) { return std::memcmp (type, name, 4) == 0; };
        // Refuses a first chunk that is not the header as well as a second header further on.
        if ((index == 0) != is ("IHDR"))
            return false;
        sawPicture = sawPicture || is ("IDAT");
        at += length + 12;
        // Bytes after the end chunk are not looked at.
        if (is ("IEND"))
            return sawPicture;
    }
}
