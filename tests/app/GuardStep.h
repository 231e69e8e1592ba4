#pragma once

#include "support/Opcodes.h"

#include <rapidcheck.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// One step of a generated session of the program with the XJ5: something the user does, something the device
// does on its own, a fault of its next answer to one kind of request, or time passing.
struct GuardStep
{
    enum class Kind
    {
        // The user's actions (refused by the paused layer while communication is paused, except the resume)
        click,        // the strip's click on `preset`
        turn,         // a knob turned
        type,         // a value typed into a parameter's field
        importPreset, // Import Preset of one preset into the edit buffer
        audition,     // a preset of a file auditioned in the picker: a paste that waits for its confirmation
        bundleImport, // a preset with one cabinet imported into the edit buffer
        manageSave,   // Brek-Manage's save of a file's preset into slot `preset` under a new name; the bank
                      // manager covers the views until the save has ended, and on closing recalls the preset chosen
                      // in its list, `second` (-1: none chosen, the preset shown)
        stripSave,    // the strip's Save into the slot of the preset the program shows; with a bundle pending, the
                      // bundle's dialog saves it there
        bundleSave,   // the bundle's dialog saves the bundle pending into slot `preset` and then recalls that preset
        resume,       // a click on the paused layer

        // The device's own doing
        panel,      // the panel selects `preset` (-1: the preset the device holds, which it reloads)
        twoNotices, // the panel selects `preset`, then `second`, both read in one tick

        // Faults of the device's answer to the next request of `opcode` (0: the next request, whatever it is)
        lateAnswer, // held `ms` before it is sent
        lateNotice, // only its last message, the preset notice of a recall or of a paste's end, is held `ms`
        slowRecall, // the device carries out a recall (loads the preset, and answers) only `ms` later, and answers
                    // what it hears meanwhile at once
        lostAnswer,
        garbledAnswer,
        refusedAnswer,
        cutAnswer,      // the reply stops one message short: a recall's OK, or a paste's end, comes without the notice
                        // of the preset that follows it
        unheardRequest, // the request never reaches the device

        // Time
        heartbeatBusy, // the engine runs, the message thread is held for `ms`
        wait,          // `ms` of the program's heartbeat

        count
    };

    Kind kind = Kind::wait;
    int preset = 0;
    int second = 0;
    juce::uint8 opcode = 0;
    int ms = 0;

    bool isUserAction() const { return kind <= Kind::resume; }
    bool isFault() const { return kind >= Kind::lateAnswer && kind <= Kind::unheardRequest; }
    bool isDeviceEvent() const { return kind >= Kind::panel && kind <= Kind::heartbeatBusy; }
};

const char* KindName (GuardStep::Kind kind);
const char* OpcodeName (juce::uint8 opcode);
void showValue (const GuardStep& step, std::ostream& os);

// Sequences of steps. A preset is one of a few, so that clicks, the panel and Brek-Manage meet on the same ones;
// the faults strike the requests the actions and the guard's reading of the device send.
rc::Gen<GuardStep> GenGuardStep();
rc::Gen<std::vector<GuardStep>> GenGuardSteps();

// A sequence as showValue prints it, e.g. "[click(5), lostAnswer(next), wait(3100 ms)]"; nothing if it does not read.
std::optional<std::vector<GuardStep>> ParseGuardSteps (const std::string& text);
