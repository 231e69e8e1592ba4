#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The platform's check of an installer package's signature against the maker's signing identity. An
// installer is never started unless this passes, here after the download and again right before starting.
class InstallerVerifier
{
public:
    virtual ~InstallerVerifier() = default;

    virtual bool Verify (const juce::File& installer) = 0;

    // The check of the platform the program runs on, or none where the platform has no package signatures
    // (Linux): there an update is installed by hand and nothing is downloaded.
    static std::unique_ptr<InstallerVerifier> ForThisPlatform();
};
