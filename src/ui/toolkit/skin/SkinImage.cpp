#include "ui/toolkit/skin/SkinImage.h"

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

    bool SizeAccepted (juce::uint32 width, juce::uint32 height)
    {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
    }

    juce::Image DecodePng (const juce::MemoryBlock& data)
    {
        png_image png;
        std::memset (&png, 0, sizeof (png));
        png.version = PNG_IMAGE_VERSION;

        if (! png_image_begin_read_from_memory (&png, data.getData(), data.getSize()))
            return {};

        if (! SizeAccepted (png.width, png.height))
        {
            png_image_free (&png);
            return {};
        }

        png.format = PNG_FORMAT_RGBA;
        std::vector<juce::uint8> pixels (PNG_IMAGE_SIZE (png));
        if (! png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr))
        {
            png_image_free (&png);
            return {};
        }

        const auto width = (int) png.width, height = (int) png.height;
        juce::Image image (juce::Image::ARGB, width, height, false);
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
        {
            auto* source = pixels.data() + (size_t) y * (size_t) width * 4;
            for (int x = 0; x < width; ++x, source += 4)
                bitmap.setPixelColour (x, y, juce::Colour (source[0], source[1], source[2], source[3]));
        }
        return image;
    }

    struct JpegErrors
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    void JpegFailed (j_common_ptr info)
    {
        std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
    }

    void JpegMessage (j_common_ptr, int) {}
    void JpegOutput (j_common_ptr) {}

    // Plain C data only between the jump point and the library calls, so a jump skips no destructor.
    bool DecodeJpegRows (const juce::MemoryBlock& data, std::vector<juce::uint8>& rgb, int& width, int& height)
    {
        jpeg_decompress_struct info;
        JpegErrors errors;
        std::memset (&info, 0, sizeof (info));
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = JpegFailed;
        errors.manager.emit_message = JpegMessage;
        errors.manager.output_message = JpegOutput;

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

        info.out_color_space = JCS_RGB;
        jpeg_start_decompress (&info);
        width = (int) info.output_width;
        height = (int) info.output_height;
        rgb.resize ((size_t) width * (size_t) height * 3);

        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = rgb.data() + (size_t) info.output_scanline * (size_t) width * 3;
            jpeg_read_scanlines (&info, &row, 1);
        }

        jpeg_finish_decompress (&info);
        jpeg_destroy_decompress (&info);
        return true;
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
    if (dynamic_cast<juce::PNGImageFormat*> (&format) != nullptr)
        return DecodePng (data);

    if (dynamic_cast<juce::JPEGImageFormat*> (&format) != nullptr)
        return DecodeJpeg (data);

    // Left: the framework's GIF reader, which reads past its tables on damaged data.
    return {};
}
