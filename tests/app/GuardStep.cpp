#include "GuardStep.h"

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
        case Kind::resume: return "resume";
        case Kind::panel: return "panel";
        case Kind::twoNotices: return "twoNotices";
        case Kind::lateAnswer: return "lateAnswer";
        case Kind::lateNotice: return "lateNotice";
        case Kind::lostAnswer: return "lostAnswer";
        case Kind::garbledAnswer: return "garbledAnswer";
        case Kind::refusedAnswer: return "refusedAnswer";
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
    if (step.kind == Kind::click || step.kind == Kind::manageSave || step.kind == Kind::panel)
        os << "(" << preset (step.preset) << ")";
    else if (step.kind == Kind::twoNotices)
        os << "(" << preset (step.preset) << ", " << preset (step.second) << ")";
    else if (step.kind == Kind::lateAnswer || step.kind == Kind::lateNotice)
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
        { 1, gen::map (gen::elementOf (std::vector<int> { 5, 20 }),
                       [] (int p) {
                           return GuardStep { Kind::manageSave, p, 0, 0, 0 };
                       }) },
        { 2, simple (Kind::stripSave) },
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
        { 2, FaultStep (Kind::lostAnswer) },
        { 2, FaultStep (Kind::garbledAnswer) },
        { 1, FaultStep (Kind::refusedAnswer) },
        { 1, FaultStep (Kind::unheardRequest) },
        { 2, timed (Kind::heartbeatBusy, { 10, 50, 100, 1000, 3000 }) },
        { 6, timed (Kind::wait, { 10, 30, 100, 500, 1000, 2000, 3100 }) },
    });
}

rc::Gen<std::vector<GuardStep>> GenGuardSteps()
{
    // Up to 25 steps at RapidCheck's largest size: long enough for a recall, its retry and what comes between.
    return rc::gen::scale (0.25, rc::gen::container<std::vector<GuardStep>> (GenGuardStep()));
}
