/*
 * Ties each icon set to the effect identifiers that show it, using a fixed table keyed by set
 * name. AssociateEffectIdsWithBlockImages walks the sets already in the depot and copies the
 * identifiers of the matching row into each, which is what the base's lookups by identifier
 * search. It must therefore run after the sets have been added; a set added later stays without
 * identifiers until the next run.
 */
#include "ui/toolkit/images/Xj5ImageDepot.h"

#include <vector>

namespace
{
    // Inclusive ranges of effect identifiers.
    struct IdRange
    {
        // Both ends count, so a single identifier is written as the same number twice, as in 135,
        // 135.
        juce::uint16 first, last;
    };

    struct Association
    {
        // Compared exactly, including case and spaces, with the name of the icon set.
        const char* setName;
        std::vector<IdRange> ids;
    };

    // Tested in this order; the first row of an equal name gives its identifiers.
    const std::vector<Association>& AssociationTable()
    {
        // Built on the first call and kept for the rest of the program, so handing out a reference
        // is fine.
        static const std::vector<Association> table = {
            { "shunt", { { 300, 335 } } },
            { "Amp", { { 106, 107 } } },
            { "Cab", { { 108, 109 } } },
            { "Chorus", { { 116, 117 } } },
            { "Compressor", { { 100, 101 } } },
            { "Crossover", { { 148, 149 } } },
            { "Delay", { { 112, 113 } } },
            { "Drive", { { 133, 134 } } },
            { "Enhancer", { { 135, 135 } } },
            { "FeedbackSend", { { 142, 142 } } },
            { "FeedbackReturn", { { 143, 143 } } },
            { "Filter", { { 131, 132 }, { 164, 165 } } },
            { "Flanger", { { 118, 119 } } },
            { "Formant", { { 126, 126 } } },
            { "GateExpander", { { 150, 151 } } },
            { "GraphicEQ", { { 102, 103 }, { 160, 161 } } },
            { "EffectsLoop", { { 136, 136 } } },
            { "MegaTap", { { 147, 147 } } },
            { "Mixer", { { 137, 138 } } },
            { "MultibandComp", { { 154, 155 } } },
            { "MultiDelay", { { 114, 115 } } },
            { "ParametricEQ", { { 104, 105 }, { 162, 163 } } },
            { "Phaser", { { 122, 123 } } },
            { "Pitch", { { 130, 130 }, { 153, 153 } } },
            { "QuadChorus", { { 156, 157 } } },
            { "Resonator", { { 158, 159 } } },
            { "Reverb", { { 110, 111 } } },
            { "RingMod", { { 152, 152 } } },
            { "Rotary", { { 120, 121 } } },
            { "Synth", { { 144, 145 } } },
            { "Vocoder", { { 146, 146 } } },
            { "VolPan", { { 127, 127 }, { 166, 168 } } },
            { "PanTrem", { { 128, 129 } } },
            { "Wah", { { 124, 125 } } },
            { "Looper", { { 169, 169 } } },
            { "Tone", { { 170, 170 } } },
            { "Noisegate", { { 139, 139 } } },
            { "Output", { { 140, 140 }, { 173, 173 } } },
            { "Midi", { { 171, 172 } } },
            { "Relay1", { { 174, 174 } } },
            { "Relay2", { { 175, 175 } } },
            { "Controllers", { { 141, 141 } } },
            { "Scene 1", { { 184, 184 } } },
            { "Scene 2", { { 185, 185 } } },
            { "Scene 3", { { 186, 186 } } },
            { "Scene 4", { { 187, 187 } } },
            { "Scene 5", { { 188, 188 } } },
            { "Scene 6", { { 189, 189 } } },
            { "Scene 7", { { 190, 190 } } },
            { "Scene 8", { { 191, 191 } } },
            { "Scene 1/2 Toggle", { { 202, 202 } } },
            { "AMP X/Y Toggle", { { 203, 203 } } },
            { "Preset 1", { { 192, 192 } } },
            { "Preset 2", { { 193, 193 } } },
            { "Preset 3", { { 194, 194 } } },
            { "Preset 4", { { 195, 195 } } },
            { "Preset 5", { { 196, 196 } } },
            { "Preset 6", { { 197, 197 } } },
            { "Preset 7", { { 198, 198 } } },
            { "Preset 8", { { 199, 199 } } },
            { "Bank Up", { { 200, 200 } } },
            { "Bank Down", { { 201, 201 } } },
            { "Looper Control", { { 176, 183 } } },
            { "Ctrl Switch 1", { { 204, 204 } } },
            { "Ctrl Switch 2", { { 205, 205 } } },
        };
        return table;
    }
} // namespace

JUCE_IMPLEMENT_SINGLETON (Xj5ImageDepot)

Xj5ImageDepot::~Xj5ImageDepot()
{
    // Keeps getInstance() from returning a pointer to the destroyed depot.
    clearSingletonInstance();
}

void Xj5ImageDepot::AssociateEffectIdsWithBlockImages()
{
    const auto& table = AssociationTable();

    for (int i = 0; i < GetBlockImageCount(); ++i)
    {
        // Never null here: the index is in range and AddBlockImage refuses null sets.
        auto* images = GetBlockImages (i);

        for (const auto& row : table)
        {
            if (images->name != row.setName)
                continue;

            // Identifiers are appended, so "Filter" receives 131, 132, 164 and 165, and a second
            // run would add them again. The counter is an int because a 16-bit one would wrap
            // round and never end a range reaching 65535.
            for (const auto& range : row.ids)
                for (int id = range.first; id <= range.last; ++id)
                    images->effectIds.add (static_cast<juce::uint16> (id));
            // Stops at the first matching row; a set that matches none receives no identifiers.
            break;
        }
    }
}
