/*
 * Synthesises the game's sound effects as sample buffers. GenerateSoundEffects walks SOUND_TYPES,
 * and MakeSoundEffect picks the recipe for each name. A recipe allocates a buffer of fixed length,
 * mixes voices into it with Add, and passes it through Finish for filtering, levelling and fading.
 * Voices are functions of time that also carry oscillator, filter or noise state, so they must be
 * run sample by sample in order and built anew for each note.
 */
#include "SoundEffects.h"

#include "AssetWriter.h"
#include "Catalogue.h"
#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace mg::assetgen {

using namespace synth;

namespace {

// Adds fn(t) into b for t in [start, start + length) seconds.
void Add(Buffer& b, double start, double length, const std::function<double(double)>& fn) {
    // Time passed to fn restarts at 0 for each call, whatever the start. Voices may run past the
    // end of the buffer, where the loop just stops; start must not be negative, since the cast
    // would make the index huge and drop the whole voice.
    const int s0 = Samples(start), n = Samples(length);
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(s0 + i);
        if (k >= b.size())
            break;
        b[k] += static_cast<float>(fn(i / SR));
    }
}

// A bell-like partial stack (inharmonic upper partials die first).
std::function<double(double)> Bell(double hz, double tau, double gain) {
    // Sine is given a pitch but no time, so each oscillator has to carry its own phase. Shared
    // pointers let the const lambda advance it, and copies of the std::function keep using the
    // same one.
    auto o1 = std::make_shared<Osc>(), o2 = std::make_shared<Osc>(), o3 = std::make_shared<Osc>();
    return [=](double t) {
        // The upper partials get an extra decay on top of the common envelope. With tau = 0.09
        // their time constants are 0.0315 s and 0.018 s, so the strike starts bright and soon
        // leaves the fundamental.
        return gain * Hit(t, 0.002, tau) *
               (o1->Sine(hz) + 0.45 * std::exp(-t / (tau * 0.35)) * o2->Sine(hz * 2.76) +
                0.2 * std::exp(-t / (tau * 0.2)) * o3->Sine(hz * 5.4));
    };
}

// A pitch glide "bloop": sine from f0 to f1 (exponential glide of time constant glide).
std::function<double(double)> Bloop(double f0, double f1, double glide, double tau, double gain) {
    auto o = std::make_shared<Osc>(), h = std::make_shared<Osc>();
    return [=](double t) {
        // Starts at f0 and closes in on f1. For 520 to 150 Hz with glide 0.045, the pitch after
        // 0.045 s is 150 + 370 * 0.37, about 286 Hz.
        const double f = f1 + (f0 - f1) * std::exp(-t / glide);
        return gain * Hit(t, 0.003, tau) * (o->Sine(f) + 0.18 * h->Sine(2 * f));
    };
}

// Band-passed noise burst.
std::function<double(double)> Noise(std::uint64_t seed, double hz, double q, double attack,
                                    double tau, double gain) {
    auto rng = std::make_shared<Rng>(seed);
    auto bq = std::make_shared<Biquad>();
    bq->SetBandPass(hz, q);
    return [=](double t) { return gain * Hit(t, attack, tau) * bq->Run(rng->Signed()); };
}

// Levels: loud to the peak, but no louder than SFX_RMS on average, so sustained sounds (Lose, Win)
// do not jump out over the short clicks and cracks.
constexpr double SFX_RMS = 0.18;  // about -15 dBFS

// Filtering comes first because it changes the levels measured next. The smaller of two gains is
// used: with peak 0.8, a buffer of peak 1 and RMS 0.3 is scaled by 0.6, while one of RMS 0.1 is
// scaled by 0.8. A silent buffer skips scaling, which would divide by zero. The fades then stop
// voices cut at the buffer end from clicking.
Buffer Finish(Buffer b, double peak) {
    // Soften the top end a touch: nothing here should sound harsh on phone speakers.
    OnePole lp;
    for (float& s : b)
        s = static_cast<float>(lp.Lp(s, 11000));
    const double p = Peak(b), r = Rms(b);
    if (p > 0)
        Scale(b, std::min(peak / p, SFX_RMS / r));
    FadeEdges(b, 0.001, 0.01);
    return b;
}

Buffer Tap() {
    Buffer b(static_cast<size_t>(Samples(0.07)));
    auto o = std::make_shared<Osc>();
    Add(b, 0, 0.07, [=](double t) {
        // Falls from 1600 Hz towards 700 Hz within a few milliseconds, which is heard as a click
        // more than a note.
        const double f = 700 + 900 * std::exp(-t / 0.006);
        return Hit(t, 0.0008, 0.012) * o->Sine(f);
    });
    Add(b, 0, 0.02, Noise(31, 3500, 0.9, 0.0005, 0.002, 0.6));
    return Finish(b, 0.6);
}

Buffer Drop() {
    Buffer b(static_cast<size_t>(Samples(0.3)));
    Add(b, 0, 0.3, Bloop(520, 150, 0.045, 0.075, 1.0));
    auto rng = std::make_shared<Rng>(7);
    auto bq = std::make_shared<Biquad>();
    Add(b, 0, 0.2, [=](double t) {
        // The filter is retuned for every sample, sweeping its centre from 2700 Hz down towards
        // 500 Hz so the noise falls along with the bloop.
        bq->SetBandPass(2200 * std::exp(-t / 0.08) + 500, 1.4);
        return 0.35 * Hit(t, 0.03, 0.05) * bq->Run(rng->Signed());
    });
    return Finish(b, 0.75);
}

Buffer Up() {
    Buffer b(static_cast<size_t>(Samples(0.38)));
    Add(b, 0, 0.2, Bloop(380, 1150, 0.035, 0.06, 1.0));
    Add(b, 0.055, 0.32, Bell(MidiHz(91), 0.09, 0.22));  // G6
    // Ends at 0.1 + 0.28 = 0.38 s, exactly the buffer's length.
    Add(b, 0.1, 0.28, Bell(MidiHz(96), 0.08, 0.16));    // C7
    return Finish(b, 0.78);
}

Buffer Up2() {
    Buffer b(static_cast<size_t>(Samples(0.34)));
    Add(b, 0, 0.12, Bloop(560, 980, 0.02, 0.03, 0.9));
    // Starts before the first bloop's 0.12 s are over, so the two run together as one double hop.
    Add(b, 0.065, 0.16, Bloop(760, 1480, 0.02, 0.035, 0.9));
    Add(b, 0.11, 0.23, Bell(MidiHz(88), 0.08, 0.2));  // E6
    return Finish(b, 0.78);
}

Buffer Buy() {
    Buffer b(static_cast<size_t>(Samples(0.5)));
    Add(b, 0, 0.3, Bell(MidiHz(83), 0.07, 0.6));       // B5
    Add(b, 0.075, 0.42, Bell(MidiHz(88), 0.16, 0.8));  // E6
    // A short high shimmer placed on the second note, the one that rings longer.
    Add(b, 0.075, 0.2, Noise(44, 7000, 1.5, 0.002, 0.03, 0.25));
    return Finish(b, 0.8);
}

// A chiptune-ish voice: pulse plus triangle, low-passed.
std::function<double(double)> Chip(double hz, double duty, double len, double gain,
                                   double vibrato = 0) {
    auto p = std::make_shared<Osc>(), t2 = std::make_shared<Osc>();
    auto lp = std::make_shared<OnePole>();
    return [=](double t) {
        // Vibrato waits for 0.08 s so that the attack stays in tune. The 6 Hz sine is close to a
        // zero crossing there, so the pitch does not jump audibly.
        const double v = vibrato > 0 && t > 0.08 ? 1 + vibrato * std::sin(2 * M_PI * 6 * t) : 1;
        // The note holds until len and then dies with a time constant of 0.04 s. Callers must
        // therefore add more than len seconds to hear the release; Win adds 0.2 s, five time
        // constants.
        const double env = Hit(t, 0.004, 0.5) * (t < len ? 1.0 : std::exp(-(t - len) / 0.04));
        return gain * env * lp->Lp(0.55 * p->Pulse(hz * v, duty) + 0.6 * t2->Tri(hz * v), 4500);
    };
}

Buffer Win() {
    Buffer b(static_cast<size_t>(Samples(0.6)));
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        // Notes start 0.075 s apart and the last is held longest. It would end at 0.225 + 0.24 +
        // 0.2 = 0.665 s, so Add cuts it at 0.6 s.
        const double start = i * 0.075, len = i == 3 ? 0.24 : 0.06;
        Add(b, start, len + 0.2, Chip(MidiHz(notes[i]), 0.25, len, 0.5, i == 3 ? 0.012 : 0));
        // Each note is doubled by a quiet bell an octave higher.
        Add(b, start, 0.5, Bell(MidiHz(notes[i] + 12), 0.12, 0.12));
    }
    Add(b, 0.225, 0.35, Chip(MidiHz(79), 0.5, 0.24, 0.22));  // a harmony under the last note
    Add(b, 0.225, 0.35, Chip(MidiHz(76), 0.5, 0.24, 0.18));
    return Finish(b, 0.8);
}

Buffer Lose() {
    Buffer b(static_cast<size_t>(Samples(0.6)));
    const int notes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i) {
        const double start = i * 0.13, len = i == 2 ? 0.24 : 0.1;
        // New oscillators and a new filter for each note, so no phase or filter memory carries
        // over from the one before.
        auto p = std::make_shared<Osc>(), t2 = std::make_shared<Osc>();
        auto lp = std::make_shared<OnePole>();
        const double hz = MidiHz(notes[i]);
        const bool last = i == 2;
        Add(b, start, len + 0.12, [=](double t) {
            // The last note droops and wobbles: "waaah".
            const double bend =
                last ? std::pow(2.0, -t * 0.35) * (1 + 0.018 * std::sin(2 * M_PI * 5.5 * t)) : 1;
            const double env =
                Hit(t, 0.01, last ? 0.2 : 0.6) * (t < len ? 1.0 : std::exp(-(t - len) / 0.035));
            // The tone darkens from 3100 Hz towards 900 Hz over each note, like a mouth closing.
            const double cutoff = 900 + 2200 * std::exp(-t / 0.12);
            return 0.5 * env *
                   lp->Lp(0.6 * p->Pulse(hz * bend, 0.5) + 0.7 * t2->Tri(hz * bend), cutoff);
        });
    }
    return Finish(b, 0.72);
}

Buffer Slime() {
    Buffer b(static_cast<size_t>(Samples(0.45)));
    auto o = std::make_shared<Osc>();
    Add(b, 0, 0.3, [=](double t) {
        const double f =
            150 + 90 * std::exp(-t / 0.12) + 70 * std::sin(2 * M_PI * 16 * t) * std::exp(-t / 0.15);
        // tanh rounds off the sine's peaks, adding overtones that make the low wobble audible on
        // small speakers.
        return 0.9 * Hit(t, 0.008, 0.09) * std::tanh(1.6 * o->Sine(f));
    });
    auto rng = std::make_shared<Rng>(66);
    auto bq = std::make_shared<Biquad>();
    Add(b, 0, 0.18, [=](double t) {
        // Sweeps between 200 and 1200 Hz at the same 16 Hz as the pitch above, so noise and tone
        // wobble in step.
        bq->SetBandPass(700 + 500 * std::sin(2 * M_PI * 16 * t), 3);
        return 0.5 * Hit(t, 0.005, 0.05) * bq->Run(rng->Signed());
    });
    Add(b, 0.2, 0.25, Bloop(240, 520, 0.03, 0.05, 0.6));  // the gulp's "blup"
    return Finish(b, 0.78);
}

Buffer BlowUp() {
    Buffer b(static_cast<size_t>(Samples(0.6)));
    auto rng = std::make_shared<Rng>(88);
    auto lp = std::make_shared<Biquad>();
    Add(b, 0, 0.6, [=](double t) {
        // The rumble opens at 4380 Hz and closes towards 180 Hz, bright at the blast and dull in
        // the tail.
        lp->SetLowPass(180 + 4200 * std::exp(-t / 0.09), 0.8);
        return 1.0 * Hit(t, 0.002, 0.16) * lp->Run(rng->Signed());
    });
    auto o = std::make_shared<Osc>();
    Add(b, 0, 0.45, [=](double t) {
        const double f = 42 + 80 * std::exp(-t / 0.05);
        return 0.9 * Hit(t, 0.002, 0.14) * o->Sine(f);
    });
    Rng crack(89);
    // Nine short cracks are scattered over the first 0.3 s, each with its own noise seed from 90
    // to 98.
    for (int i = 0; i < 9; ++i)
        Add(b, crack.Range(0.02, 0.3), 0.03,
            Noise(90 + static_cast<std::uint64_t>(i), crack.Range(1500, 4000), 2, 0.0005, 0.006,
                  0.35));
    // Squashes the summed layers below 1 so that overlapping peaks merge into one dense blast,
    // before Finish measures the level.
    for (float& s : b)
        s = static_cast<float>(std::tanh(1.4 * s));
    return Finish(b, 0.85);
}

// A brick crack: bright snap plus a woody knock. heavy = 0..2.
Buffer Brick(int heavy) {
    const double len = 0.22 + 0.1 * heavy;
    Buffer b(static_cast<size_t>(Samples(len)));
    // Seeds are 10 apart for each weight. Noise uses seed and seed + 1, the scatter below seed +
    // 2, and the crumbs seed + 3 onwards, so the weights do not share noise.
    const std::uint64_t seed = 100 + static_cast<std::uint64_t>(heavy) * 10;
    Add(b, 0, 0.06, Noise(seed, 2600 - heavy * 500, 1.1, 0.0005, 0.012 + heavy * 0.006, 1.0));
    auto o = std::make_shared<Osc>();
    // Heavier bricks knock lower: 430, 340 or 250 Hz, each starting half as high again and
    // settling within about 0.01 s.
    const double knock = 430 - heavy * 90;
    Add(b, 0, 0.15, [=](double t) {
        return 0.7 * Hit(t, 0.001, 0.035) * o->Sine(knock * (1 + 0.5 * std::exp(-t / 0.01)));
    });
    Add(b, 0.032, 0.05, Noise(seed + 1, 3200, 1.5, 0.0005, 0.008, 0.5));
    Rng rng(seed + 2);
    const int bits = heavy == 0 ? 0 : (heavy == 1 ? 4 : 9);
    for (int i = 0; i < bits; ++i) {
        // Leaves 0.08 s of room before the end, so even a shard fits whole. A medium brick of 0.32
        // s gets its crumbs between 0.05 and 0.24 s.
        const double at = rng.Range(0.05, len - 0.08);
        if (heavy == 2)
            Add(b, at, 0.08,
                Bell(rng.Range(2200, 4200), 0.02, rng.Range(0.08, 0.18)));  // shards clinking
        else
            Add(b, at, 0.05,
                Noise(seed + 3 + static_cast<std::uint64_t>(i), rng.Range(900, 1800), 1.2, 0.001,
                      0.01, rng.Range(0.2, 0.4)));
    }
    return Finish(b, 0.8);
}

}  // namespace

Buffer MakeSoundEffect(std::string_view type) {
    if (type == "Buy")
        return Buy();
    if (type == "Drop")
        return Drop();
    if (type == "Lose")
        return Lose();
    if (type == "Tap")
        return Tap();
    if (type == "Up")
        return Up();
    if (type == "Up2")
        return Up2();
    if (type == "Slime")
        return Slime();
    if (type == "Win")
        return Win();
    if (type == "BlowUp")
        return BlowUp();
    // Names count from 1 but the weight counts from 0.
    if (type == "Brick1")
        return Brick(0);
    if (type == "Brick2")
        return Brick(1);
    if (type == "Brick3")
        return Brick(2);
    // A name added to SOUND_TYPES needs a branch above, or GenerateSoundEffects passes on an empty
    // buffer for it.
    return {};
}

void GenerateSoundEffects(AssetWriter& out) {
    for (std::string_view type : SOUND_TYPES)
        out.Sound("sfx_" + std::string(type), MakeSoundEffect(type));
}

}  // namespace mg::assetgen
