#include "GuardStep.h"

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace
{
    using Kind = GuardStep::Kind;

    // The presets clicks, the panel and Brek-Manage choose from; the device starts on preset 0.
    const std::vector<int> presets { 0, 5, 7 };
    const std::vector<int> panelPresets { -1, 0, 5, 7 };

    // The request a fault strikes (0: the next request the device answers, whatever it is), weighted towards those
    // the guard turns on: recalls (every ordering of the guard begins with one), the end of a paste (its
    // confirmation), writes and stores.
    rc::Gen<juce::uint8> FaultedRequest()
    {
        return rc::gen::weightedElement<juce::uint8> ({ { 3, 0 },
                                                        { 5, Op::recallPatch },
                                                        { 2, Op::patchEnd },
                                                        { 2, Op::paramSet },
                                                        { 1, Op::setParamDirect },
                                                        { 2, Op::savePatch },
                                                        { 1, Op::patchNum },
                                                        { 1, Op::getGrid },
                                                        { 1, Op::patchStart },
                                                        { 1, Op::patchData },
                                                        { 1, Op::setName },
                                                        { 1, Op::cabirEnd } });
    }

    rc::Gen<GuardStep> FaultStep (Kind kind)
    {
        return rc::gen::map (FaultedRequest(),
                             [kind] (juce::uint8 opcode) {
                                 return GuardStep { kind, 0, 0, opcode, 0 };
                             });
    }
} // namespace

const char* KindName (GuardStep::Kind kind)
{
    switch (kind)
    {
        case Kind::click: return "click";
        case Kind::turn: return "turn";
        case Kind::type: return "type";
        case Kind::importPreset: return "importPreset";
        case Kind::audition: return "audition";
        case Kind::bundleImport: return "bundleImport";
        case Kind::manageSave: return "manageSave";
        case Kind::stripSave: return "stripSave";
        case Kind::bundleSave: return "bundleSave";
        case Kind::resume: return "resume";
        case Kind::panel: return "panel";
        case Kind::twoNotices: return "twoNotices";
        case Kind::lateAnswer: return "lateAnswer";
        case Kind::lateNotice: return "lateNotice";
        case Kind::slowRecall: return "slowRecall";
        case Kind::lostAnswer: return "lostAnswer";
        case Kind::garbledAnswer: return "garbledAnswer";
        case Kind::refusedAnswer: return "refusedAnswer";
        case Kind::cutAnswer: return "cutAnswer";
        case Kind::unheardRequest: return "unheardRequest";
        case Kind::heartbeatBusy: return "heartbeatBusy";
        case Kind::wait: return "wait";
        case Kind::count: break;
    }
    return "?";
}

const char* OpcodeName (juce::uint8 opcode)
{
    switch (opcode)
    {
        case Op::recallPatch: return "recall";
        case Op::paramSet: return "paramSet";
        case Op::setParamDirect: return "paramSetDirect";
        case Op::patchStart: return "patchStart";
        case Op::patchData: return "patchData";
        case Op::patchEnd: return "patchEnd";
        case Op::savePatch: return "store";
        case Op::setName: return "setName";
        case Op::getGrid: return "gridRead";
        case Op::patchNum: return "presetQuery";
        case Op::cabirEnd: return "cabinetEnd";
        case 0: return "next";
        default: return "?";
    }
}

void showValue (const GuardStep& step, std::ostream& os)
{
    const auto preset = [] (int p) { return p < 0 ? std::string ("held") : std::to_string (p); };
    os << KindName (step.kind);
    if (step.kind == Kind::manageSave && step.second >= 0)
        os << "(" << step.preset << ", " << step.second << ")";
    else if (step.kind == Kind::click || step.kind == Kind::manageSave || step.kind == Kind::bundleSave
             || step.kind == Kind::panel)
        os << "(" << preset (step.preset) << ")";
    else if (step.kind == Kind::twoNotices)
        os << "(" << preset (step.preset) << ", " << preset (step.second) << ")";
    else if (step.kind == Kind::lateAnswer || step.kind == Kind::lateNotice || step.kind == Kind::slowRecall)
        os << "(" << OpcodeName (step.opcode) << ", " << step.ms << " ms)";
    else if (step.isFault())
        os << "(" << OpcodeName (step.opcode) << ")";
    else if (step.kind == Kind::heartbeatBusy || step.kind == Kind::wait)
        os << "(" << step.ms << " ms)";
}

rc::Gen<GuardStep> GenGuardStep()
{
    using namespace rc;
    const auto simple = [] (Kind kind) { return gen::just (GuardStep { kind, 0, 0, 0, 0 }); };
    const auto timed = [] (Kind kind, std::vector<int> ms) {
        return gen::map (gen::elementOf (std::move (ms)), [kind] (int t) { return GuardStep { kind, 0, 0, 0, t }; });
    };

    return gen::weightedOneOf<GuardStep> ({
        { 3, gen::map (gen::elementOf (presets),
                       [] (int p) {
                           return GuardStep { Kind::click, p, 0, 0, 0 };
                       }) },
        { 3, simple (Kind::turn) },
        { 2, simple (Kind::type) },
        { 1, simple (Kind::importPreset) },
        { 1, simple (Kind::audition) },
        { 1, simple (Kind::bundleImport) },
        { 1, gen::apply (
                 [] (int slot, int chosen) {
                     return GuardStep { Kind::manageSave, slot, chosen, 0, 0 };
                 },
                 gen::elementOf (std::vector<int> { 5, 20 }),
                 gen::weightedElement<int> ({ { 3, -1 }, { 1, 0 }, { 1, 7 } })) },
        { 2, simple (Kind::stripSave) },
        { 1, gen::map (gen::elementOf (std::vector<int> { 0, 5, 20 }),
                       [] (int p) {
                           return GuardStep { Kind::bundleSave, p, 0, 0, 0 };
                       }) },
        { 3, simple (Kind::resume) },
        { 3, gen::map (gen::elementOf (panelPresets),
                       [] (int p) {
                           return GuardStep { Kind::panel, p, 0, 0, 0 };
                       }) },
        { 1, gen::map (gen::pair (gen::elementOf (panelPresets), gen::elementOf (panelPresets)),
                       [] (std::pair<int, int> p) {
                           return GuardStep { Kind::twoNotices, p.first, p.second, 0, 0 };
                       }) },
        { 3, gen::map (
                 gen::pair (FaultedRequest(), gen::elementOf (std::vector<int> { 0, 10, 50, 100, 1000, 2900, 3100 })),
                 [] (std::pair<juce::uint8, int> f) {
                     return GuardStep { Kind::lateAnswer, 0, 0, f.first, f.second };
                 }) },
        { 2, gen::map (gen::pair (gen::elementOf (std::vector<juce::uint8> { Op::recallPatch, Op::patchEnd }),
                                  gen::elementOf (std::vector<int> { 0, 10, 100, 1000, 2100, 3100 })),
                       [] (std::pair<juce::uint8, int> f) {
                           return GuardStep { Kind::lateNotice, 0, 0, f.first, f.second };
                       }) },
        { 1, gen::map (gen::elementOf (std::vector<int> { 3100, 4000, 5000 }),
                       [] (int ms) {
                           return GuardStep { Kind::slowRecall, 0, 0, Op::recallPatch, ms };
                       }) },
        { 2, FaultStep (Kind::lostAnswer) },
        { 2, FaultStep (Kind::garbledAnswer) },
        { 1, FaultStep (Kind::refusedAnswer) },
        // Cut short by its last message: of a recall (the notice of the preset after its OK), of a paste's end (its
        // confirmation), or of whatever comes next (a reply of one message is then lost).
        { 2, gen::map (gen::weightedElement<juce::uint8> ({ { 4, Op::recallPatch }, { 1, Op::patchEnd }, { 1, 0 } }),
                       [] (juce::uint8 opcode) {
                           return GuardStep { Kind::cutAnswer, 0, 0, opcode, 0 };
                       }) },
        { 1, FaultStep (Kind::unheardRequest) },
        { 2, timed (Kind::heartbeatBusy, { 10, 50, 100, 1000, 3000 }) },
        { 6, timed (Kind::wait, { 10, 30, 100, 500, 1000, 2000, 3100 }) },
    });
}

namespace
{
    GuardStep Step (Kind kind, int preset = 0, juce::uint8 opcode = 0, int ms = 0)
    {
        return GuardStep { kind, preset, kind == Kind::manageSave ? -1 : 0, opcode, ms };
    }

    rc::Gen<int> OtherPreset()
    {
        return rc::gen::elementOf (std::vector<int> { 5, 7 });
    }

    rc::Gen<GuardStep> Write()
    {
        return rc::gen::map (rc::gen::elementOf (std::vector<Kind> { Kind::turn, Kind::type, Kind::importPreset,
                                                                     Kind::audition, Kind::bundleImport }),
                             [] (Kind kind) { return Step (kind); });
    }

    // Orderings that single steps seldom make, so that each decision of the guard is met in a short run:
    rc::Gen<std::vector<GuardStep>> Scene()
    {
        using namespace rc;
        using Steps = std::vector<GuardStep>;
        return gen::weightedOneOf<Steps> ({
            // a recall answered late, after its send again, or answered OK with its notice cut, with a write asked
            // for behind it;
            { 2, gen::apply (
                     [] (GuardStep fault, int preset, GuardStep write) {
                         return Steps { fault, Step (Kind::click, preset), write };
                     },
                     gen::elementOf (std::vector<GuardStep> { Step (Kind::lateAnswer, 0, Op::recallPatch, 3100),
                                                              Step (Kind::lateNotice, 0, Op::recallPatch, 2100),
                                                              Step (Kind::lateNotice, 0, Op::recallPatch, 3100),
                                                              Step (Kind::slowRecall, 0, Op::recallPatch, 4000),
                                                              Step (Kind::slowRecall, 0, Op::recallPatch, 5000),
                                                              Step (Kind::cutAnswer, 0, Op::recallPatch) }),
                     OtherPreset(),
                     Write()) },
            // a paste whose confirmation comes after it ended;
            { 2, gen::apply ([] (GuardStep fault, Kind paste) { return Steps { fault, Step (paste) }; },
                             gen::elementOf (std::vector<GuardStep> { Step (Kind::lateNotice, 0, Op::patchEnd, 2100),
                                                                      Step (Kind::lateAnswer, 0, Op::patchEnd, 2900),
                                                                      Step (Kind::lateNotice, 0, Op::patchEnd, 3100) }),
                             gen::elementOf (std::vector<Kind> { Kind::importPreset, Kind::audition,
                                                                 Kind::bundleImport })) },
            // the device left on another preset than the program shows, and the strip's Save;
            { 1, gen::map (OtherPreset(),
                           [] (int preset) {
                               return Steps { Step (Kind::click, preset), Step (Kind::lostAnswer),
                                              Step (Kind::refusedAnswer, 0, Op::recallPatch),
                                              Step (Kind::wait, 0, 0, 3100), Step (Kind::stripSave) };
                           }) },
            { 1, gen::map (gen::elementOf (std::vector<int> { 5, 20 }),
                           [] (int preset) {
                               return Steps { Step (Kind::wait, 0, 0, 3100), Step (Kind::manageSave, preset),
                                              Step (Kind::wait, 0, 0, 100),
                                              Step (Kind::refusedAnswer, 0, Op::recallPatch),
                                              Step (Kind::wait, 0, 0, 3100), Step (Kind::stripSave) };
                           }) },
            // a recall taken with its notice cut, Brek-Manage's save behind it, whose recall is taken with its notice
            // cut too once the device moved on its own, and the device going to the first recall's preset;
            { 1, gen::apply (
                     [] (int preset, int slot, int between) {
                         return Steps { Step (Kind::cutAnswer, 0, Op::recallPatch),
                                        Step (Kind::cutAnswer, 0, Op::recallPatch),
                                        Step (Kind::click, preset),
                                        Step (Kind::wait, 0, 0, 100),
                                        Step (Kind::manageSave, slot),
                                        Step (Kind::wait, 0, 0, 1500),
                                        Step (Kind::panel, between),
                                        Step (Kind::wait, 0, 0, 100),
                                        Step (Kind::panel, preset) };
                     },
                     OtherPreset(),
                     gen::elementOf (std::vector<int> { 5, 20 }),
                     gen::elementOf (std::vector<int> { 0, 20 })) },
            // a recall sent again (its first send lost) that the device takes with its notice cut, and the panel
            // re-selecting its preset about the tick the wait for that notice ends and the program reads the preset;
            { 2, gen::apply (
                     [] (int preset, int ticks) {
                         return Steps { Step (Kind::lostAnswer, 0, Op::recallPatch),
                                        Step (Kind::cutAnswer, 0, Op::recallPatch), Step (Kind::click, preset),
                                        Step (Kind::wait, 0, 0, 5000 + 10 * ticks), Step (Kind::panel, -1) };
                     },
                     OtherPreset(),
                     gen::inRange (6, 10)) },
            // the device moving as Brek-Manage's save goes (the automatic pause then holds the bank manager's closing
            // recall until the resume), that recall taken with its notice cut, and the strip's Save asked for as the
            // program's read of the preset after the resume ends, with the panel re-selecting the preset;
            { 1, gen::apply (
                     [] (int slot, int panel, int ticks) {
                         return Steps { Step (Kind::manageSave, slot),
                                        Step (Kind::wait, 0, 0, 100),
                                        Step (Kind::panel, panel),
                                        Step (Kind::wait, 0, 0, 1500),
                                        Step (Kind::cutAnswer, 0, Op::recallPatch),
                                        Step (Kind::resume),
                                        Step (Kind::wait, 0, 0, 10 * ticks),
                                        Step (Kind::stripSave),
                                        Step (Kind::panel, -1) };
                     },
                     gen::elementOf (std::vector<int> { 5, 20 }),
                     OtherPreset(),
                     gen::inRange (12, 19)) },
            // Brek-Manage's save leaving the device on its slot, the program showing the preset before, the bank
            // manager's closing recall of that preset taken with its notice cut, and the strip's click of the slot with
            // the strip's Save behind it (the click's notice read before its status, held a moment, or its status
            // garbled);
            { 1, gen::apply (
                     [] (int slot, std::optional<GuardStep> clickFault, int wait) {
                         Steps steps { Step (Kind::manageSave, slot), Step (Kind::wait, 0, 0, 100),
                                       Step (Kind::cutAnswer, 0, Op::recallPatch) };
                         if (clickFault)
                             steps.push_back (*clickFault);
                         steps.insert (steps.end(), { Step (Kind::wait, 0, 0, wait), Step (Kind::click, slot),
                                                      Step (Kind::stripSave) });
                         return steps;
                     },
                     gen::elementOf (std::vector<int> { 5, 20 }),
                     gen::elementOf (std::vector<std::optional<GuardStep>> {
                         std::nullopt, Step (Kind::lateNotice, 0, Op::recallPatch, 1000),
                         Step (Kind::garbledAnswer, 0, Op::recallPatch) }),
                     gen::elementOf (std::vector<int> { 2000, 3100 })) },
            // a paste into preset 5 whose confirmation is cut off its end's answer, a recall of another preset taken
            // with its notice cut while that confirmation may still come, a run asked for in the wait for the recall's
            // notice, and the panel selecting preset 5;
            { 1, gen::apply (
                     [] (Kind paste, int wait, int other, Kind run) {
                         return Steps { Step (Kind::click, 5),
                                        Step (Kind::wait, 0, 0, 3100),
                                        Step (Kind::cutAnswer, 0, Op::patchEnd),
                                        Step (paste),
                                        Step (Kind::wait, 0, 0, wait),
                                        Step (Kind::cutAnswer, 0, Op::recallPatch),
                                        Step (Kind::click, other),
                                        Step (Kind::wait, 0, 0, 100),
                                        Step (run),
                                        Step (Kind::panel, 5) };
                     },
                     gen::elementOf (std::vector<Kind> { Kind::importPreset, Kind::audition, Kind::bundleImport }),
                     gen::map (gen::inRange (50, 250), [] (int tens) { return 10 * tens; }),
                     gen::elementOf (std::vector<int> { 0, 7 }),
                     gen::elementOf (std::vector<Kind> { Kind::stripSave, Kind::turn })) },
            // a click taken with its notice cut, Brek-Manage's save behind it and a run asked for in its wait, the
            // save's recall taken with its notice cut as the panel moves, the click again, a run, and the panel back on
            // the click's preset;
            { 1, gen::apply (
                     [] (int preset, Kind first, int panel, Kind second) {
                         return Steps { Step (Kind::click, preset),
                                        Step (Kind::cutAnswer, 0, Op::recallPatch),
                                        Step (Kind::manageSave, 20),
                                        Step (Kind::wait, 0, 0, 1500),
                                        Step (first),
                                        Step (Kind::cutAnswer, 0, Op::recallPatch),
                                        Step (Kind::panel, panel),
                                        Step (Kind::click, preset),
                                        Step (second),
                                        Step (Kind::panel, preset) };
                     },
                     gen::elementOf (std::vector<int> { 0, 7 }),
                     gen::elementOf (std::vector<Kind> { Kind::stripSave, Kind::turn }),
                     OtherPreset(),
                     gen::elementOf (std::vector<Kind> { Kind::turn, Kind::type, Kind::stripSave })) },
            // Brek-Manage's paste confirmation a moment late, the strip's Save asked for as the save goes, the bank
            // manager's closing recall refused, and the panel re-selecting the preset the device holds, then moving;
            { 1, gen::apply (
                     [] (int slot, int panel) {
                         return Steps { Step (Kind::lateNotice, 0, Op::patchEnd, 100),
                                        Step (Kind::manageSave, slot),
                                        Step (Kind::wait, 0, 0, 1500),
                                        Step (Kind::stripSave),
                                        Step (Kind::refusedAnswer, 0, Op::recallPatch),
                                        Step (Kind::panel, -1),
                                        Step (Kind::panel, panel) };
                     },
                     gen::elementOf (std::vector<int> { 5, 20 }),
                     OtherPreset()) },
            // an import whose confirmation is cut off its end's answer, another stream into the edit buffer once it
            // has ended, and the panel re-selecting the preset a tick or two into that stream;
            { 1, gen::apply (
                     [] (Kind second, int ticks) {
                         return Steps { Step (Kind::cutAnswer, 0, Op::patchEnd), Step (Kind::importPreset),
                                        Step (Kind::wait, 0, 0, 2000),           Step (second),
                                        Step (Kind::wait, 0, 0, 10 * ticks),     Step (Kind::panel, -1) };
                     },
                     gen::elementOf (std::vector<Kind> { Kind::importPreset, Kind::audition, Kind::bundleImport }),
                     gen::inRange (1, 3)) },
            // Brek-Manage's recall answered with a garbled status, the device moving, the recall sent again and taken
            // with its notice cut, its paste's confirmation a moment late, and the panel re-selecting the slot about
            // the time that confirmation comes;
            { 1, gen::apply (
                     [] (int slot, int tens) {
                         return Steps { Step (Kind::garbledAnswer, 0, Op::recallPatch),
                                        Step (Kind::cutAnswer, 0, Op::recallPatch),
                                        Step (Kind::lateNotice, 0, Op::patchEnd, 100),
                                        Step (Kind::manageSave, slot),
                                        Step (Kind::wait, 0, 0, 1500),
                                        Step (Kind::panel, 7),
                                        Step (Kind::wait, 0, 0, 2900 + 10 * tens),
                                        Step (Kind::panel, -1) };
                     },
                     gen::elementOf (std::vector<int> { 5, 20 }),
                     gen::inRange (0, 16)) },
            // the bank manager's closing recall of the preset shown asked for while a click asked before it is still
            // to be carried out (Brek-Manage's save stopped where the device's preset could not be read, or behind the
            // automatic pause), and a run made on the clicked preset once its notice came;
            { 1, gen::apply (
                     [] (Steps before, Kind run) {
                         before.push_back (Step (run));
                         return before;
                     },
                     gen::elementOf (std::vector<Steps> {
                         { Step (Kind::turn), Step (Kind::manageSave, 5), Step (Kind::wait, 0, 0, 100),
                           Step (Kind::panel, 5), Step (Kind::wait, 0, 0, 1500),
                           Step (Kind::cutAnswer, 0, Op::recallPatch), Step (Kind::wait, 0, 0, 3100),
                           Step (Kind::bundleImport), Step (Kind::wait, 0, 0, 500), Step (Kind::click, 0),
                           Step (Kind::panel, 5), Step (Kind::manageSave, 20),
                           Step (Kind::refusedAnswer, 0, Op::patchNum), Step (Kind::wait, 0, 0, 100),
                           Step (Kind::panel, 0), Step (Kind::resume) },
                         { Step (Kind::click, 5), Step (Kind::wait, 0, 0, 3100), Step (Kind::importPreset),
                           Step (Kind::cutAnswer, 0, Op::recallPatch), Step (Kind::click, 0),
                           Step (Kind::refusedAnswer, 0, Op::patchNum),
                           Step (Kind::lateNotice, 0, Op::recallPatch, 1000), Step (Kind::manageSave, 5),
                           Step (Kind::panel, 5), Step (Kind::cutAnswer, 0, Op::recallPatch), Step (Kind::resume),
                           Step (Kind::wait, 0, 0, 120), Step (Kind::stripSave), Step (Kind::panel, -1),
                           Step (Kind::wait, 0, 0, 10) } }),
                     gen::elementOf (std::vector<Kind> { Kind::turn, Kind::type })) },
            // Brek-Manage's recall answered a moment late and its paste's confirmation later than its wait, the bank
            // manager's closing recall and the strip's click of the slot taken with their notices cut, the strip's Save
            // behind the click, and a run made on the preset shown while the click's notice is awaited;
            { 1, gen::apply (
                     [] (int slot, Kind run) {
                         return Steps { Step (Kind::lateNotice, 0, Op::recallPatch, 10),
                                        Step (Kind::lateNotice, 0, Op::patchEnd, 3100),
                                        Step (Kind::importPreset),
                                        Step (Kind::cutAnswer, 0, Op::recallPatch),
                                        Step (Kind::manageSave, slot),
                                        Step (Kind::wait, 0, 0, 100),
                                        Step (Kind::cutAnswer, 0, Op::recallPatch),
                                        Step (Kind::wait, 0, 0, 3100),
                                        Step (Kind::click, slot),
                                        Step (Kind::stripSave),
                                        Step (Kind::wait, 0, 0, 3100),
                                        Step (run) };
                     },
                     gen::elementOf (std::vector<int> { 5, 20 }),
                     gen::elementOf (std::vector<Kind> { Kind::turn, Kind::type })) },
            // the bank manager closing on the slot of Brek-Manage's save, shown, with another preset chosen in its
            // list, its recall taken with its notice cut or answered late; the strip's click, of the slot or of another
            // preset, asked for as that recall goes out and refused, and a run behind the click;
            { 1, gen::apply (
                     [] (int slot, int chosen, GuardStep closingFault, int tens, bool reselect, GuardStep run) {
                         return Steps { Step (Kind::click, slot),
                                        Step (Kind::wait, 0, 0, 3100),
                                        GuardStep { Kind::manageSave, slot, chosen, 0, 0 },
                                        Step (Kind::wait, 0, 0, 100),
                                        closingFault,
                                        Step (Kind::refusedAnswer, 0, Op::recallPatch),
                                        Step (Kind::wait, 0, 0, 10 * tens),
                                        Step (Kind::click, reselect ? slot : 7 - chosen),
                                        run };
                     },
                     gen::elementOf (std::vector<int> { 5, 20 }),
                     gen::elementOf (std::vector<int> { 0, 7 }),
                     gen::elementOf (std::vector<GuardStep> { Step (Kind::cutAnswer, 0, Op::recallPatch),
                                                              Step (Kind::lateAnswer, 0, Op::recallPatch, 1000) }),
                     gen::inRange (140, 151),
                     gen::arbitrary<bool>(),
                     Write()) },
            // the panel selecting the slot of Brek-Manage's save as the save begins, before its recall goes out;
            { 1, gen::map (gen::elementOf (std::vector<int> { 5, 20 }),
                           [] (int slot) {
                               return Steps { Step (Kind::manageSave, slot), Step (Kind::panel, slot) };
                           }) },
            // a run asked for as Brek-Manage's save ends, its closing recall of the preset shown on its way;
            { 1, gen::apply (
                     [] (int slot, Kind run) {
                         return Steps { Step (Kind::manageSave, slot), Step (Kind::wait, 0, 0, 1500), Step (run) };
                     },
                     gen::elementOf (std::vector<int> { 5, 20 }),
                     gen::elementOf (std::vector<Kind> { Kind::stripSave, Kind::turn, Kind::importPreset })) },
            // the device moving on its own while a recall of the program's waits for its answer;
            { 1, gen::apply (
                     [] (GuardStep fault, GuardStep recall, int panel) {
                         return Steps { fault, recall, Step (Kind::panel, panel) };
                     },
                     gen::elementOf (std::vector<GuardStep> { Step (Kind::lateAnswer, 0, Op::recallPatch, 1000),
                                                              Step (Kind::lateNotice, 0, Op::recallPatch, 1000) }),
                     gen::elementOf (std::vector<GuardStep> { Step (Kind::click, 5), Step (Kind::click, 7),
                                                              Step (Kind::manageSave, 5),
                                                              Step (Kind::manageSave, 20) }),
                     gen::elementOf (panelPresets)) },
            // a write going out as the device moves;
            { 1, gen::apply (
                     [] (Kind write, int panel) {
                         return Steps { Step (Kind::wait, 0, 0, 3100), Step (write), Step (Kind::panel, panel) };
                     },
                     gen::elementOf (std::vector<Kind> { Kind::turn, Kind::type, Kind::stripSave }),
                     OtherPreset()) },
            // a stream stopped by the device's reload while its first message waits for an answer that will not
            // come (lost or garbled), the strip's Save or a second stream asked for then, its request queued behind
            // that message, and the device moving before it goes out;
            { 1, gen::apply (
                     [] (GuardStep fault, Kind first, Kind second, int wait, int panel) {
                         return Steps { fault,
                                        Step (first),
                                        Step (Kind::wait, 0, 0, 10),
                                        Step (Kind::panel, -1),
                                        Step (Kind::wait, 0, 0, 10),
                                        Step (second),
                                        Step (Kind::wait, 0, 0, wait),
                                        Step (Kind::panel, panel) };
                     },
                     gen::elementOf (std::vector<GuardStep> { Step (Kind::lostAnswer, 0, Op::patchStart),
                                                              Step (Kind::garbledAnswer, 0, Op::patchStart) }),
                     gen::elementOf (std::vector<Kind> { Kind::importPreset, Kind::audition, Kind::bundleImport }),
                     gen::elementOf (std::vector<Kind> { Kind::stripSave, Kind::importPreset, Kind::audition,
                                                         Kind::bundleImport }),
                     gen::elementOf (std::vector<int> { 10, 30 }),
                     OtherPreset()) },
            // a value written, then a garbled answer to the next write of the same parameter, then quiet;
            { 1, gen::apply (
                     [] (std::pair<Kind, juce::uint8> write, int wait) {
                         return Steps { Step (write.first), Step (Kind::wait, 0, 0, wait),
                                        Step (Kind::garbledAnswer, 0, write.second), Step (write.first) };
                     },
                     gen::elementOf (std::vector<std::pair<Kind, juce::uint8>> { { Kind::turn, Op::paramSet },
                                                                                 { Kind::type, Op::setParamDirect } }),
                     gen::elementOf (std::vector<int> { 500, 2000 })) },
            // a bundle imported and saved, perhaps with the device moving between (on its own, or by a re-select of
            // the preset whose answer was lost and whose send again was refused), perhaps with the confirmation of
            // its paste cut off the end's answer (the panel's re-select after the import's wait then looks like it),
            // perhaps once the import has ended, perhaps with another import asked for at once behind the save.
            { 2, gen::apply (
                     [] (bool cut, int wait, Steps between, GuardStep save, bool importAgain) {
                         Steps steps { Step (Kind::bundleImport), Step (Kind::wait, 0, 0, wait) };
                         if (cut)
                             steps.insert (steps.begin(), Step (Kind::cutAnswer, 0, Op::patchEnd));
                         steps.insert (steps.end(), between.begin(), between.end());
                         steps.push_back (save);
                         if (importAgain)
                             steps.push_back (Step (Kind::bundleImport));
                         return steps;
                     },
                     gen::arbitrary<bool>(),
                     gen::elementOf (std::vector<int> { 2000, 3100 }),
                     gen::elementOf (std::vector<Steps> { {},
                                                          { Step (Kind::panel, -1) },
                                                          { Step (Kind::wait, 0, 0, 1500), Step (Kind::panel, -1) },
                                                          { Step (Kind::panel, 5) },
                                                          { Step (Kind::click, 7), Step (Kind::wait, 0, 0, 1000) },
                                                          { Step (Kind::lostAnswer, 0, Op::recallPatch),
                                                            Step (Kind::refusedAnswer, 0, Op::recallPatch),
                                                            Step (Kind::click, 0), Step (Kind::wait, 0, 0, 3100) } }),
                     gen::elementOf (std::vector<GuardStep> { Step (Kind::stripSave), Step (Kind::bundleSave, 5),
                                                              Step (Kind::bundleSave, 20) }),
                     gen::arbitrary<bool>()) },
        });
    }
} // namespace

std::optional<std::vector<GuardStep>> ParseGuardSteps (const std::string& text)
{
    std::vector<GuardStep> steps;
    std::string rest = text;
    for (auto& c : rest)
        if (c == '[' || c == ']' || c == ',' || c == '(' || c == ')')
            c = ' ';
    std::istringstream words (rest);
    std::vector<std::string> tokens;
    for (std::istream_iterator<std::string> word (words), end; word != end; ++word)
        if (*word != "ms")
            tokens.push_back (*word);
    const auto kindOf = [] (const std::string& name) -> std::optional<Kind>
    {
        for (int k = 0; k < (int) Kind::count; ++k)
            if (name == KindName ((Kind) k))
                return (Kind) k;
        return std::nullopt;
    };
    const auto presetOf = [] (const std::string& word) { return word == "held" ? -1 : std::stoi (word); };
    const auto opcodeOf = [] (const std::string& name) -> std::optional<juce::uint8>
    {
        for (int op = 0; op < 256; ++op)
            if (name == OpcodeName ((juce::uint8) op))
                return (juce::uint8) op;
        return std::nullopt;
    };

    for (size_t i = 0; i < tokens.size();)
    {
        const auto kind = kindOf (tokens[i++]);
        if (! kind)
            return std::nullopt;
        GuardStep step { *kind, 0, 0, 0, 0 };
        const auto next = [&] { return i < tokens.size() ? tokens[i++] : std::string(); };
        try
        {
            if (step.kind == Kind::click || step.kind == Kind::bundleSave || step.kind == Kind::panel)
                step.preset = presetOf (next());
            else if (step.kind == Kind::manageSave)
            {
                step.preset = presetOf (next());
                step.second =
                    i < tokens.size() && std::isdigit ((unsigned char) tokens[i][0]) ? std::stoi (next()) : -1;
            }
            else if (step.kind == Kind::twoNotices)
            {
                step.preset = presetOf (next());
                step.second = presetOf (next());
            }
            else if (step.kind == Kind::lateAnswer || step.kind == Kind::lateNotice || step.kind == Kind::slowRecall)
            {
                const auto opcode = opcodeOf (next());
                if (! opcode)
                    return std::nullopt;
                step.opcode = *opcode;
                step.ms = std::stoi (next());
            }
            else if (step.isFault())
            {
                const auto opcode = opcodeOf (next());
                if (! opcode)
                    return std::nullopt;
                step.opcode = *opcode;
            }
            else if (step.kind == Kind::heartbeatBusy || step.kind == Kind::wait)
            {
                step.ms = std::stoi (next());
            }
        }
        catch (const std::exception&)
        {
            return std::nullopt;
        }
        steps.push_back (step);
    }
    return steps;
}

rc::Gen<std::vector<GuardStep>> GenGuardSteps()
{
    using namespace rc;
    using Steps = std::vector<GuardStep>;
    // A sequence as the property prints it, given in GUARD_STEPS, is tried alone (with max_success=1).
    if (const char* given = std::getenv ("GUARD_STEPS"); given != nullptr)
    {
        const auto parsed = ParseGuardSteps (given);
        if (! parsed)
            throw std::invalid_argument ("GUARD_STEPS does not read as a sequence of steps");
        return gen::just (*parsed);
    }
    // Single steps, and now and then one of the scenes.
    const auto piece = gen::weightedOneOf<Steps> (
        { { 4, gen::map (GenGuardStep(), [] (GuardStep step) { return Steps { step }; }) }, { 1, Scene() } });

    // Up to 25 pieces at RapidCheck's largest size: long enough for a recall, its retry and what comes between.
    return gen::map (gen::scale (0.25, gen::container<std::vector<Steps>> (piece)),
                     [] (const std::vector<Steps>& pieces)
                     {
                         Steps steps;
                         for (const auto& part : pieces)
                             steps.insert (steps.end(), part.begin(), part.end());
                         return steps;
                     });
}
