#pragma once

#include <juce_core/juce_core.h>

// Unwraps a wrapped installer: format version 1, a header of length L with a checksum, the header an RSA-
// wrapped number, the installer bytes after it (numbers big-endian). Unwrapping proves nothing about where
// the installer came from; the package signature check still decides. The program never switches it on.
class QORAutoUpdateEncryption
{
public:
    // The text shown when unwrapping fails.
    static constexpr const char* failureText = "An error was encountered while processing the installer.";

    // `key` is "exponent,modulus" in hexadecimal, as the framework's RSA keys write themselves. On success
    // the data becomes the unwrapped header followed by the rest (unchanged when the header unwraps to
    // nothing). False for a wrong version, a header past the end, a checksum mismatch or an unusable key;
    // the data is then untouched. Shows nothing and never logs the key.
    bool decrypt (const juce::String& key, juce::MemoryBlock& data);
};
