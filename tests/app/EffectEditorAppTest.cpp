// The effect editor inside the running program: block files dropped on it reach the device through the
// real grid and command target, and knobs that a device modifier drives follow the device's stream.

#include "RunningApplication.h"

#include "app/Xj5ContentComponent.h"
#include "device/model/blocks/BlockEntry.h"
#include "device/model/tables/Xj5Utilities.h"
#include "support/gui/MessagePump.h"
#include "support/gui/Screenshot.h"
#include "ui/editors/effect/EffectEditorContent.h"
#include "ui/editors/grid/GridUnitContent.h"
#include "ui/frontpanel/ControlUnitContent.h"
#include "ui/toolkit/widgets/QORLabelComponent.h"
#include "ui/toolkit/widgets/controls/QORRotaryKnob.h"

#include <gtest/gtest.h>

using namespace AppTest;

namespace
{
    constexpr juce::uint16 amp = 106, cab = 108, inputGate = 139, outputMixer = 140, controllers = 141;
    constexpr int ampCell = 4;
    const juce::String refusedGridBlock =
        ": Selected block is a Grid block and can not be imported into the Input, Output, or Controller view.";

    // The program on the simulated device with its block library in a folder of the test's own.
    struct EditorSession
    {
        EditorSession()
            : run ([this] (Xj5GlobalConfiguration& settings, Xj5OutsideWorld&)
                   { settings.blocksDefsDir = library.get().getFullPathName() + juce::File::getSeparatorString(); })
        {
        }

        Xj5ContentComponent& content() const { return *run.window().GetContentComponent(); }
        EffectEditorContent& editor() const
        {
            return *dynamic_cast<EffectEditorContent*> (content().GetEffectEditor());
        }
        GridUnitContent& grid() const { return *dynamic_cast<GridUnitContent*> (content().GetGridEditor()); }
        void screenshot (const juce::String& name) const
        {
            auto& window = run.window();
            EXPECT_TRUE (
                TestGui::WriteScreenshot (TestGui::PaintComponent (window, window.getWidth(), window.getHeight()), name)
                    .existsAsFile());
        }

        static bool idle() { return ! PresetManager::getInstance()->IsStateMachineRunning(); }

        ::testing::AssertionResult connect()
        {
            if (! TestGui::RunMessageLoopUntil ([&] { return run.connected(); },
                                                RunningApplication::connectionPatienceMs))
                return ::testing::AssertionFailure() << "never connected";
            return ::testing::AssertionSuccess();
        }

        // Selects the element in the grid, as a click does, and waits until the editor shows its page.
        ::testing::AssertionResult show (juce::uint16 effectId)
        {
            grid().SelectEffect (effectId);
            if (! TestGui::RunMessageLoopUntil ([&] { return shows (effectId); }, 20000))
                return ::testing::AssertionFailure()
                       << "the editor shows " << editor().GetShownEffect() << ", not " << effectId;
            return ::testing::AssertionSuccess();
        }

        bool shows (juce::uint16 effectId) const
        {
            return editor().GetShownEffect() == effectId && editor().IsPageShown() && idle();
        }

        // What a file manager hands over when a file is let go over the editor.
        void drop (const juce::File& file)
        {
            const juce::StringArray files (file.getFullPathName());
            ASSERT_TRUE (editor().isInterestedInFileDrag (files));
            editor().fileDragEnter (files, 10, 10);
            editor().filesDropped (files, 10, 10);
        }

        // A block file of the type whose parameter data is the device's block stream of these values.
        juce::File
        writeBlockFile (XJ5::EFFECT_TYPE type, const juce::String& name, const std::vector<juce::uint32>& values) const
        {
            BlockEntry entry (type);
            entry.SetName (name);
            entry.SetDeviceInfo (SimulatedXJ5::model, 6, 0);
            entry.SetParameterMemoryBlock (SimulatedXJ5::blockStream (XJ5::GetFirstEffectIdByType (type), values));
            const auto file = drops.get().getChildFile (name + ".blk");
            EXPECT_TRUE (entry.Write (file.getFullPathName()));
            return file;
        }

        // The library entry the editor's drop-down shows.
        juce::String libraryChoice() const
        {
            juce::String name;
            editor().GetBlocksLibraryDropDown()->GetSelectedString (name);
            return name;
        }

        static std::vector<juce::uint32> someValues (juce::uint32 seed)
        {
            std::vector<juce::uint32> values;
            for (juce::uint32 i = 0; i < 70; ++i)
                values.push_back ((seed + i * 37) % 65535);
            return values;
        }

        TempFolder library, drops;
        RunningApplication run;
    };
} // namespace

TEST (EffectEditorApp, ABlockFileDroppedOnTheEditorGoesIntoTheSelectedCellOnTheDevice)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    EditorSession session;
    ASSERT_TRUE (session.connect());
    ASSERT_TRUE (session.show (amp));
    const auto values = EditorSession::someValues (11);
    const auto file = session.writeBlockFile (XJ5::EFFECT_TYPE_DELAY, "Slapback", values);
    juce::MemoryBlock original;
    ASSERT_TRUE (file.loadFileAsData (original));

    // A Delay over the selected Amp: the cell takes a Delay block, which gets the file's data.
    session.drop (file);
    const auto delayInCell = [&]
    {
        const auto id = session.run.device.gridCell (ampCell).effectId;
        return XJ5::GetEffectType (id) == XJ5::EFFECT_TYPE_DELAY ? id : juce::uint16 (0);
    };
    ASSERT_TRUE (TestGui::RunMessageLoopUntil (
        [&] { return delayInCell() != 0 && session.run.device.blockData (delayInCell()) == values && session.idle(); },
        20000));
    EXPECT_TRUE (session.run.prompt.shown.empty());
    EXPECT_FALSE (session.editor().IsDropHighlighted());

    // The editor goes on with the new block, which came from the dropped entry.
    EXPECT_TRUE (TestGui::RunMessageLoopUntil ([&] { return session.shows (delayInCell()); }, 20000));
    EXPECT_EQ (session.libraryChoice(), "Slapback");
    session.screenshot ("app-editor-after-block-file-drop");
    for (int offset = 0; offset < SimulatedXJ5::gridCells; ++offset)
        EXPECT_NE (session.run.device.gridCell (offset).effectId, amp) << offset;

    // The user's file stays as it was, and nothing was written into the library for a drop.
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, original);
    EXPECT_TRUE (session.library.get().findChildFiles (juce::File::findFiles, true, "*.blk").isEmpty());
}

TEST (EffectEditorApp, TheStripsAmpLineFollowsAnAmpTypeChangeAsSoonAsTheDeviceTookIt)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    EditorSession session;
    ASSERT_TRUE (session.connect());
    ASSERT_TRUE (session.show (amp));
    auto* strip = dynamic_cast<ControlUnitContent*> (session.content().GetStrip());
    ASSERT_NE (strip, nullptr);
    const auto ampLine = [strip] { return strip->GetAmpLine()->getText(); };
    const auto before = ampLine();

    // What the line reads once every listener has had the end of the set, before the page's re-read that
    // the new type starts can have ended.
    struct SetEndWatch : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            // Only the first: the test waits for it, so none is left behind.
            if (! posted && PresetManager::getInstance()->getChangeCode (nullptr, nullptr) == PCC_SET_PARAM_END)
            {
                posted = true;
                juce::MessageManager::callAsync ([this] { atSetEnd.add (line()); });
            }
        }
        std::function<juce::String()> line;
        bool posted = false;
        juce::StringArray atSetEnd;
    } watch;
    watch.line = ampLine;
    auto* sequencer = PresetManager::getInstance();
    sequencer->addChangeListener (&watch);

    // The type the editor's type field sends for the user's choice.
    const auto type = (juce::uint16) (session.run.device.parameterValue (amp, 0) == 3 ? 4 : 3);
    ASSERT_TRUE (sequencer->SetParameter (amp, 0, type));
    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return ! watch.atSetEnd.isEmpty() && session.shows (amp); }, 20000));
    sequencer->removeChangeListener (&watch);

    EXPECT_EQ (session.run.device.parameterValue (amp, 0), type);
    EXPECT_NE (ampLine(), before);
    EXPECT_EQ (watch.atSetEnd[0], ampLine()) << "was " << before;
}

TEST (EffectEditorApp, AnInputOutputOrControllersFileGoesIntoItsOwnElementWhateverBlockIsShown)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    EditorSession session;
    ASSERT_TRUE (session.connect());
    ASSERT_TRUE (session.show (amp));

    // In turn, each while the one before it is shown; the Amp first.
    const struct
    {
        XJ5::EFFECT_TYPE type;
        juce::uint16 element;
        const char* name;
    } drops[] = {
        { XJ5::EFFECT_TYPE_CONTROLLERS, controllers, "Expression" },
        { XJ5::EFFECT_TYPE_OUTPUT_MIXER, outputMixer, "Stage Levels" },
        { XJ5::EFFECT_TYPE_INPUT_NOISEGATE, inputGate, "Quiet Input" },
    };
    juce::uint32 seed = 29;
    for (const auto& drop : drops)
    {
        const auto values = EditorSession::someValues (seed++);
        session.drop (session.writeBlockFile (drop.type, drop.name, values));
        ASSERT_TRUE (TestGui::RunMessageLoopUntil (
            [&] { return session.run.device.blockData (drop.element) == values && session.shows (drop.element); },
            20000))
            << drop.name << " shows " << session.editor().GetShownEffect();
        EXPECT_EQ (session.grid().IsControllerSelected(), drop.element == controllers) << drop.name;
        EXPECT_EQ (session.libraryChoice(), drop.name);
    }
    EXPECT_EQ (session.run.device.gridCell (ampCell).effectId, amp);
    EXPECT_EQ (session.run.device.blockData (amp), std::vector<juce::uint32> (70, 1000));
    EXPECT_TRUE (session.run.prompt.shown.empty());
}

TEST (EffectEditorApp, FilesThatCannotGoInAreRefusedWithAMessageAndTheDeviceIsLeftAlone)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    EditorSession session;
    ASSERT_TRUE (session.connect());
    auto& device = session.run.device;
    auto& shown = session.run.prompt.shown;
    const auto ampFile = session.writeBlockFile (XJ5::EFFECT_TYPE_AMP, "Lead", EditorSession::someValues (3));
    const auto uploads = device.receivedCount (Op::effectStart);

    // A block that lives in the grid has no place in the Output Mixer, the input or the Controllers.
    for (const auto element : { outputMixer, inputGate, controllers })
    {
        ASSERT_TRUE (session.show (element));
        shown.clear();
        session.drop (ampFile);
        ASSERT_EQ (shown.size(), 1u) << element;
        EXPECT_EQ (shown[0].title, "Block Libary Insert");
        EXPECT_EQ (shown[0].text, ampFile.getFullPathName() + refusedGridBlock);
        EXPECT_EQ (session.editor().GetShownEffect(), element);
    }

    // A file whose bytes were damaged on the way: the library's own message.
    const auto broken = session.writeBlockFile (XJ5::EFFECT_TYPE_AMP, "Damaged", EditorSession::someValues (5));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (broken.loadFileAsData (bytes));
    static_cast<char*> (bytes.getData())[bytes.getSize() / 2] ^= 0x10;
    ASSERT_TRUE (broken.replaceWithData (bytes.getData(), bytes.getSize()));
    ASSERT_TRUE (session.show (amp));
    shown.clear();
    session.drop (broken);
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Block Libary Insert");
    EXPECT_EQ (shown[0].text, broken.getFullPathName() + ": Not a valid block file (bad checksum)");

    TestGui::RunMessageLoopUntil ([] { return false; }, 300);
    EXPECT_EQ (device.receivedCount (Op::effectStart), uploads);
    EXPECT_EQ (device.gridCell (ampCell).effectId, amp);
    EXPECT_FALSE (session.editor().IsDropHighlighted());
    EXPECT_EQ (shown.size(), 1u);
}

TEST (EffectEditorApp, AKnobThatADeviceModifierDrivesIsStreamedFollowsTheDeviceAndAnotherBlockStopsTheStream)
{
    if (applicationRan)
        GTEST_SKIP() << "needs a process of its own";

    EditorSession session;
    auto& device = session.run.device;
    // Only the amp's Master (parameter 5) is driven, from controller source 4.
    constexpr juce::uint16 master = 5;
    device.setModifier (100, {});
    SimulatedXJ5::Modifier modifier;
    modifier.effectId = amp;
    modifier.paramId = master;
    modifier.settings[0] = 4;
    device.setModifier (103, modifier);

    ASSERT_TRUE (session.connect());
    ASSERT_TRUE (session.show (amp));
    auto* knob = dynamic_cast<QORRotaryKnob*> (session.editor().GetParamControlByParamId (amp, master));
    ASSERT_NE (knob, nullptr);
    EXPECT_TRUE (knob->GetModifierState());
    EXPECT_TRUE (knob->GetHasModifier()) << "the knob draws no sign of its modifier";
    for (auto* widget : session.editor().GetParamControls())
        EXPECT_EQ (widget->GetModifierState(), widget == knob) << widget->GetParameterId();

    ASSERT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return device.knobBroadcastList() == std::vector<int> { master }; }));
    EXPECT_TRUE (session.editor().BroadcastKnob_IsEnabled());

    // Each streamed position turns the knob.
    for (const int position : { 100, 20 })
    {
        device.sendKnobPositions ({ { master, position } });
        EXPECT_TRUE (TestGui::RunMessageLoopUntil (
            [&] { return std::abs (knob->GetKnobPositionPercent() - (float) position / 127.0f) < 0.01f; }))
            << position << ": " << knob->GetKnobPositionPercent();
    }
    session.screenshot ("app-editor-knob-from-device-stream");

    const auto lists = device.receivedCount (Op::broadcastKnob);
    ASSERT_TRUE (session.show (cab)); // the amp's widgets go
    knob = nullptr;
    EXPECT_TRUE (TestGui::RunMessageLoopUntil (
        [&] { return device.receivedCount (Op::broadcastKnob) > lists && device.knobBroadcastList().empty(); }));
    EXPECT_FALSE (session.editor().BroadcastKnob_IsEnabled());

    // A record that still comes is answered with the empty list again.
    const auto afterOff = device.receivedCount (Op::broadcastKnob);
    device.sendKnobPositions ({ { master, 90 } });
    EXPECT_TRUE (
        TestGui::RunMessageLoopUntil ([&] { return device.receivedCount (Op::broadcastKnob) == afterOff + 1; }));
    EXPECT_TRUE (device.knobBroadcastList().empty());
    EXPECT_TRUE (session.run.prompt.shown.empty());
}
