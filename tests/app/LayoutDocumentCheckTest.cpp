/*
 * Feeds small XML layout documents to CheckLayoutDocument, together with the block library's
 * supported devices, and compares the text it returns with the reason each table row expects.
 */
#include "app/LayoutDocumentCheck.h"
#include "device/model/blocks/Xj5BlockLibraryManager.h"

#include <gtest/gtest.h>

namespace
{
    struct LayoutCase
    {
        const char* document;
        // Compared as the whole text; empty means the document is accepted.
        const char* reason;
    };

    // Rows with two faults pin the order of the checks: name "xj5-edit" with version 2 gives the
    // name's reason, and a model 8 with majorVersion 7 ahead of a model 3 gives the firmware
    // version's, as devices are judged in document order. The accepted rows pin what is ignored:
    // the root's tag, minorVersion, a missing Device, and elements other than Device.
    const LayoutCase layoutCases[] = {
        { R"(<CONFIG name="XJ5-Edit" version="1"><Device model="8" majorVersion="6" minorVersion="00"/></CONFIG>)",
          "" },
        { R"(<CONFIG name="XJ5-Edit" version="1"><Device model="8" majorVersion="6" minorVersion="99"/></CONFIG>)",
          "" },
        { R"(<CONFIG name="XJ5-Edit" version="1"/>)", "" },
        { R"(<ANY name="XJ5-Edit" version="1" revision="7"/>)", "" },
        { R"(<CONFIG name="xj5-edit" version="1"/>)", "Invalid application name." },
        { R"(<CONFIG version="1"/>)", "Invalid application name." },
        { R"(<CONFIG name="xj5-edit" version="2"/>)", "Invalid application name." },
        { R"(<CONFIG name="XJ5-Edit" version="2"/>)", "Invalid application version." },
        { R"(<CONFIG name="XJ5-Edit"/>)", "Invalid application version." },
        { R"(<CONFIG name="XJ5-Edit" version="1"><Device model="8" majorVersion="7"/></CONFIG>)",
          "Invalid firmware version." },
        { R"(<CONFIG name="XJ5-Edit" version="1"><Device model="8"/></CONFIG>)", "Invalid firmware version." },
        { R"(<CONFIG name="XJ5-Edit" version="1"><Device model="3" majorVersion="6"/></CONFIG>)",
          "Invalid firmware model." },
        { R"(<CONFIG name="XJ5-Edit" version="1"><Device model="3"/><Device model="8" majorVersion="7"/></CONFIG>)",
          "Invalid firmware model." },
        { R"(<CONFIG name="XJ5-Edit" version="1"><Device model="8" majorVersion="7"/><Device model="3"/></CONFIG>)",
          "Invalid firmware version." },
        { R"(<CONFIG name="XJ5-Edit" version="1"><Other model="3"/><Device model="8" majorVersion="6"/></CONFIG>)",
          "" },
    };
} // namespace

TEST (LayoutDocumentCheck, GivesTheReasonOfTheFirstFailureAndNothingForAnAcceptedDocument)
{
    for (const auto& c : layoutCases)
    {
        const auto root = juce::parseXML (c.document);
        // parseXML gives null for malformed XML, and root is dereferenced next, so a bad row ends
        // the whole test here; a wrong reason below still lets the later rows run.
        ASSERT_NE (root, nullptr) << c.document;
        EXPECT_EQ (CheckLayoutDocument (*root, Xj5BlockLibraryManager::supportedDevices), juce::String (c.reason))
            << c.document;
    }
}
