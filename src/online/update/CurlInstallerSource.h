#pragma once

#include "online/http/CurlHttpClient.h"
#include "online/update/InstallerSource.h"

// The installer stream on libcurl, with the same rules as the program's other requests: https only (also
// on redirects, at most five), time-outs on connecting and on a stalled transfer, certificates checked
// against the system's store unless the options name a CA file.
class CurlInstallerSource : public InstallerSource
{
public:
    CurlInstallerSource() = default;
    explicit CurlInstallerSource (CurlHttpClient::Options o) : options (std::move (o)) {}

    Outcome Fetch (const juce::String& url, Sink& sink) override;

private:
    CurlHttpClient::Options options;
};
