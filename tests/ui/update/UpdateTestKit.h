/*
 * Shared pieces for tests of the update panels and the update check: a skin section, a picture
 * helper, a feed text, a settings store and doubles for the panel's presenter and the installer
 * verifier. A fixture adds the section to its TestSkin before loading it, points Settings at the
 * test server and serves a Feed at feedPath. The doubles answer at once and record their calls, so
 * no test needs a user or a signed package.
 */
#pragma once

#include "online/TestHttpsServer.h"
#include "online/update/CurlInstallerSource.h"
#include "support/ScriptedUserPrompt.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "support/gui/TestSkin.h"
#include "ui/toolkit/skin/SkinVocabulary.h"
#include "ui/update/QORAutoUpdate.h"

#include <functional>

namespace UpdateTestKit
{
    // The feed's place on the test server.
    inline const juce::String feedPath = "/rss/abcdefghijklmn/XJ5-Edit/xj5-edit.xml";

    // The update panels' skin section with the program's built-in sizes and places, and button pictures.
    inline void AddUpdateSkin (TestGui::TestSkin& skin, bool withCentrePosition, bool withToggle = false)
    {
        // The painter keeps only the caption's pointer. The callers pass string literals, so it
        // stays valid whenever the painter runs.
        const auto button = [&skin] (const char* file, const char* caption)
        {
            skin.AddImage (file, 80, 25,
                           [caption] (juce::Graphics& g)
                           {
                               g.setColour (juce::Colour (0xFF2F333A));
                               // The half pixel inset leaves an even margin: 0.5 + 79 = 79.5 of 80
                               // across and 0.5 + 24 = 24.5 of 25 down.
                               g.fillRoundedRectangle (0.5f, 0.5f, 79.0f, 24.0f, 3.0f);
                               g.setColour (juce::Colour (0xFFE6E8EB));
                               g.setFont (14.0f);
                               g.drawText (caption, 0, 0, 80, 25, juce::Justification::centred);
                           });
        };
        button ("ok.png", "OK");
        button ("cancel.png", "Cancel");

        // The skin description owns the new element; the pointer is only borrowed to fill it.
        auto* section = skin.Description().createNewChildElement ("AutoUpdateSkin");
        section->setAttribute ("progressWidth", 400);
        section->setAttribute ("progressHeight", 145);
        section->setAttribute ("infoWidth", 550);
        section->setAttribute ("infoHeight", 475);
        const auto widget =
            [section] (const char* name, std::initializer_list<std::pair<const char*, juce::String>> attributes)
        {
            auto* e = section->createNewChildElement ("Widget");
            e->setAttribute ("name", name);
            for (const auto& [attribute, value] : attributes)
                e->setAttribute (attribute, value);
        };
        const juce::String font = SkinAsset::sansFont;
        widget ("infoLabel", { { "positionX", "0" },
                               { "positionY", "15" },
                               { "width", "550" },
                               { "height", "75" },
                               { "font", font },
                               { "fontSize", "14" },
                               { "fontColor", "ff000000" },
                               { "textJustify", "36" } });
        // Leaves 10 pixels on both sides (10 + 530 = 540 of 550) and 10 above the buttons (100 +
        // 330 = 430, buttons at 440).
        widget ("infoNotes", { { "positionX", "10" },
                               { "positionY", "100" },
                               { "width", "530" },
                               { "height", "330" },
                               { "font", font },
                               { "fontSize", "13" } });
        // Beside the cancel button OK spans 192 to 272, 8 short of 280. Position 235 centres it on
        // the panel instead: 235 + 40 = 275, half of 550. Without withCentrePosition the attribute
        // is still written, but empty.
        widget ("infoOkayButton", { { "positionX", "192" },
                                    { "positionY", "440" },
                                    { "upImage", "ok.png" },
                                    { "toolTip", "OK" },
                                    { "centerPositionX", withCentrePosition ? "235" : "" } });
        widget (
            "infoCancelButton",
            { { "positionX", "280" }, { "positionY", "440" }, { "upImage", "cancel.png" }, { "toolTip", "Cancel" } });
        // The toggle ends at 10 + 170 = 180, so it fits on the button row left of OK at 192.
        if (withToggle)
            widget ("infoNoCheckOnStartupToggle", { { "text", "Do not check for updates at start" },
                                                    { "toggleRect", "10,440,170,25" },
                                                    { "buttonColor", "ff000000" },
                                                    { "focusedOutlineColor", "ff3c414a" } });
        widget ("progressDownloadLabel", { { "positionX", "0" },
                                           { "positionY", "30" },
                                           { "width", "400" },
                                           { "height", "15" },
                                           { "font", font },
                                           { "fontSize", "13" },
                                           { "fontColor", "ff000000" },
                                           { "textJustify", "36" } });
        widget ("progressBar",
                { { "bounds", "15,70,370,20" }, { "backgroundColor", "ffe4e4e4" }, { "foregroundColor", "ffdf7824" } });
        // Centred under the bar: 160 + 40 = 200, half of the 400 wide progress panel.
        widget (
            "progressCancelButton",
            { { "positionX", "160" }, { "positionY", "100" }, { "upImage", "cancel.png" }, { "toolTip", "Cancel" } });
    }

    // A panel on the dialog's light grey, as the user sees it.
    inline juce::Image PictureOf (juce::Component& panel)
    {
        struct Backdrop : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::lightgrey); }
        } backdrop;
        // Both have to be read before the panel joins the backdrop, since that takes it away from
        // its parent and the picture needs it at the origin.
        auto* previousParent = panel.getParentComponent();
        const auto previousBounds = panel.getBounds();
        backdrop.setSize (panel.getWidth(), panel.getHeight());
        backdrop.addAndMakeVisible (panel);
        panel.setTopLeftPosition (0, 0);
        auto image = TestGui::PaintComponent (backdrop, panel.getWidth(), panel.getHeight());
        // Takes the panel off the backdrop, a local that is about to be destroyed, and then hands
        // it back to its old parent if it had one.
        backdrop.removeChildComponent (&panel);
        if (previousParent != nullptr)
            previousParent->addChildComponent (panel);
        // Comes last, because bounds are relative to the parent and the panel was moved to 0, 0
        // for the picture.
        panel.setBounds (previousBounds);
        return image;
    }

    // Answers the information panel from a script and keeps what it showed.
    struct PresenterDouble : UpdatePanelPresenter
    {
        // Returns at once instead of running a modal loop. The answer is read after onShow, so the
        // hook can inspect the panel and still change the answer.
        int RunModal (juce::Component& panel, const juce::String& title, juce::Component*) override
        {
            titles.add (title);
            if (onShow)
                onShow (panel);
            return answer;
        }

        // 1 accepts the update and 0 declines it.
        int answer = 1;
        juce::StringArray titles;
        std::function<void (juce::Component&)> onShow;
    };

    // Accepts any non-empty installer.
    struct VerifierDouble : InstallerVerifier
    {
        bool Verify (const juce::File& installer) override
        {
            // Counted before the size is looked at, so refused files count too.
            ++calls;
            return installer.getSize() > 0;
        }
        // Atomic, so a worker thread may count while the test thread reads.
        std::atomic<int> calls { 0 };
    };

    // A feed document.
    inline juce::String Feed (const juce::String& version, const juce::String& extra, const juce::String& url)
    {
        // The version goes in as ready-made attributes and the URL as a ready-made element.
        // {notes} stays in both notes links for the caller to replace with an address.
        return "<?xml version=\"1.0\"?><UPDATE><VERSION " + version + " " + extra + ">" + url
               + "</VERSION><RELEASENOTES url=\"{notes}\"/><EOLNOTES url=\"{notes}\"/></UPDATE>";
    }

    // The settings file of one test, with the feed pointed at the server.
    struct Settings
    {
        explicit Settings (const TestHttpsServer& server)
        {
            file = std::make_unique<SettingsStore> (folder.get().getChildFile ("settings.xml"));
            file->setValue ("AUTO_UPDATE_FEED_HOST", server.base());
            // Must match the second segment of feedPath, or the program asks for a path the tests
            // do not serve.
            file->setValue ("AUTO_UPDATE_FEED_PATH", "abcdefghijklmn");
            file->setValue ("AUTO_UPDATE_DIR", folder.get().getFullPathName());
        }

        // Declared before the store, so the folder exists when the file is opened and is removed
        // only after the store is gone.
        TempFolder folder;
        std::unique_ptr<SettingsStore> file;
    };
} // namespace UpdateTestKit
