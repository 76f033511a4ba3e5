/*
 * Renders two looping music tracks in code, note by note. A track builder lays out notes in beats,
 * PlayNotes or a direct Place call turns them into voices, and Loop sums those voices into one
 * buffer whose end wraps onto its start. Finish then takes the buffer, centres and normalises it,
 * and GenerateMusic passes the result to the writer. A voice is a stateful function of time: it
 * has to be called sample by sample from its start, and it serves a single placement. Layers are
 * summed, so the order in which they are placed does not shape the music.
 */
#include "Music.h"

#include "AssetWriter.h"
#include "Rng.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace mg::assetgen {

using namespace synth;

namespace {

constexpr double TARGET_RMS = 0.1995;  // -14 dBFS
constexpr double CEILING = 0.93;

using Voice = std::function<double(double)>;  // sample at t seconds after the note starts

// The loop buffer: everything placed into it wraps around its end, so the loop is seamless.
class Loop {
  public:
    // Four beats make a bar, so 12 bars at 96 bpm give 48 beats of 0.625 s, a 30 s buffer. `bars`
    // must be positive, because Place takes its indices modulo the buffer length.
    Loop(double bpm, int bars)
        : _beat(60.0 / bpm), _buf(static_cast<size_t>(Samples(bars * 4 * 60.0 / bpm))) {}

    double Beat() const { return _beat; }
    // Adds `voice` from `beat` for `seconds`.
    void Place(double beat, double seconds, const Voice& voice, double gain) {
        // `beat` must not be negative, as the index is cast to unsigned before the modulo. Example
        // of the wrap: the last piano note of the menu loop ends at beat 47.86, or 29.91 s. Its
        // 0.5 s tail runs to 30.41 s, so the final 0.41 s is added to the start of the first bar.
        const int s0 = Samples(beat * _beat), n = Samples(seconds);
        const int fade = std::min(n, Samples(0.005));  // a voice cut off mid-ring would tick
        const size_t len = _buf.size();
        for (int i = 0; i < n; ++i) {
            // The gain is still 1 at i = n - fade and falls to 1/fade on the last sample. When n
            // is 0 the loop body does not run, so the division by a zero fade is not reached.
            const double f = i >= n - fade ? static_cast<double>(n - i) / fade : 1.0;
            _buf[static_cast<size_t>(s0 + i) % len] += static_cast<float>(gain * f * voice(i / SR));
        }
    }
    // Finish moves the buffer out through this reference, so nothing may be placed in the loop
    // afterwards.
    Buffer& Data() { return _buf; }

  private:
    double _beat;
    Buffer _buf;
};

struct Note {
    double Beat;   // start, in beats from the loop start
    double Beats;  // length
    int Midi;
};

// Parses "E5/2 r/1 Bb4/3 ..." (lengths in eighth notes) starting at `beat`.
std::vector<Note> Melody(const std::string& text, double beat = 0) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        // Bar lines are for the reader and are not checked. The lengths between two of them must
        // add up to 8 eighths, or all later notes drift against the chords and drums.
        if (tok == "|")
            continue;
        const auto slash = tok.find('/');
        // E5/2 gives 2 * 0.5 = 1 beat. Any token other than a bar line needs the slash and a
        // number, rests included.
        const double len = std::stod(tok.substr(slash + 1)) * 0.5;
        const std::string n = tok.substr(0, slash);
        if (n != "r") {
            // Semitones above C, because the octave number changes at C and not at A. Bb4 is 11 -
            // 1 = 10, then 12 * (4 + 1) + 10 = 70. Letters must be capital A to G, with at most
            // one accidental and a one-digit octave.
            static const int BASE[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
            int semis = BASE[n[0] - 'A'];
            size_t i = 1;
            if (n[i] == '#')
                ++semis, ++i;
            else if (n[i] == 'b')
                --semis, ++i;
            const int octave = n[i] - '0';
            notes.push_back({beat, len, 12 * (octave + 1) + semis});
        }
        // Rests advance the time too; they just add no note.
        beat += len;
    }
    return notes;
}

// --- Instruments. Each call makes the voice of one note (its own oscillators and filters). ---

// Soft electric piano: two-operator FM with a decaying index, slightly detuned pair.
Voice ElectricPiano(double hz, double len) {
    // Calling the lambda is const, yet its oscillators must advance, so they sit behind shared
    // pointers. Copies of the Voice share that state.
    auto c1 = std::make_shared<Osc>(), m1 = std::make_shared<Osc>(), c2 = std::make_shared<Osc>(),
         m2 = std::make_shared<Osc>();
    return [=](double t) {
        // The modulation index falls from 1.35 towards 0.25, so a note starts bright and mellows
        // as it rings.
        const double idx = 0.25 + 1.1 * std::exp(-t / 0.25);
        const double env = Hit(t, 0.004, 1.4) * (t < len ? 1.0 : std::exp(-(t - len) / 0.12));
        const double a = std::sin(2 * M_PI * c1->Phase() + idx * m1->Sine(hz));
        // The 1.003 ratio makes the pair beat slowly, about 1.3 times a second at 440 Hz.
        const double b = std::sin(2 * M_PI * c2->Phase() + idx * m2->Sine(hz * 1.003));
        // The results are dropped on purpose: these calls advance the carrier phases that the
        // lines above read through Phase().
        c1->Sine(hz);
        c2->Sine(hz * 1.003);
        return env * 0.5 * (a + b);
    };
}

// Round sine bass with a little second harmonic so small speakers still carry it.
Voice SoftBass(double hz, double len) {
    auto o = std::make_shared<Osc>(), h = std::make_shared<Osc>();
    auto lp = std::make_shared<OnePole>();
    return [=](double t) {
        const double env = Hit(t, 0.006, 0.9) * (t < len ? 1.0 : std::exp(-(t - len) / 0.05));
        return env * lp->Lp(o->Sine(hz) + 0.35 * h->Tri(hz * 2), 900);
    };
}

// Breathy flute-like lead: soft pulse + sine, vibrato that comes in late.
Voice FluteLead(double hz, double len) {
    auto p = std::make_shared<Osc>(), s = std::make_shared<Osc>();
    auto lp = std::make_shared<OnePole>();
    return [=](double t) {
        // Vibrato starts at 0.2 s and reaches its full 0.5 % depth at 0.5 s. An eighth note at 96
        // bpm lasts 0.31 s and so hardly wavers.
        const double vib =
            1 + 0.005 * std::min(1.0, std::max(0.0, (t - 0.2) / 0.3)) * std::sin(2 * M_PI * 5 * t);
        const double env = std::min(1.0, t / 0.03) * (0.75 + 0.25 * std::exp(-t / 0.2)) *
                           (t < len ? 1.0 : std::exp(-(t - len) / 0.1));
        return env * lp->Lp(0.45 * p->Pulse(hz * vib, 0.3) + 0.8 * s->Sine(hz * vib), 2600);
    };
}

// Chiptune square lead.
Voice SquareLead(double hz, double len) {
    auto p = std::make_shared<Osc>();
    auto lp = std::make_shared<OnePole>();
    return [=](double t) {
        const double vib =
            1 + 0.006 * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2)) * std::sin(2 * M_PI * 6 * t);
        // One part of the level decays like a struck note while 0.4 holds, so long notes keep
        // sounding until `rel` fades them after `len`.
        const double env = Hit(t, 0.003, 0.6) * 0.6 + 0.4 * std::min(1.0, t / 0.003);
        const double rel = t < len ? 1.0 : std::exp(-(t - len) / 0.04);
        return env * rel * lp->Lp(p->Pulse(hz * vib, 0.25), 5000);
    };
}

// Holds a flat level until `len`, then fades with a 20 ms time constant. The 0.1 s tail given by
// the game track covers five of these, leaving under 1 % when the note is cut.
Voice TriBass(double hz, double len) {
    auto o = std::make_shared<Osc>();
    return [=](double t) {
        const double env = std::min(1.0, t / 0.003) * (t < len ? 1.0 : std::exp(-(t - len) / 0.02));
        return env * o->Tri(hz);
    };
}

// Rings by its own short decay whatever the note length; `len` is there to fit the instrument
// signature PlayNotes expects. The filter setting slides from 4100 down to 600, dulling the note
// as it fades.
Voice Pluck(double hz, double len) {
    auto p = std::make_shared<Osc>();
    auto lp = std::make_shared<OnePole>();
    return [=](double t) {
        return Hit(t, 0.002, 0.09) * lp->Lp(p->Pulse(hz, 0.125), 3500 * std::exp(-t / 0.1) + 600);
    };
}

// The pitch drops from 138 Hz towards 48 Hz with a 30 ms time constant, which gives the thump. A
// larger `punch` drives tanh harder and flattens the wave without letting it pass 1.
Voice Kick(double punch) {
    auto o = std::make_shared<Osc>();
    return [=](double t) {
        const double f = 48 + 90 * std::exp(-t / 0.03);
        return Hit(t, 0.002, 0.13) * std::tanh(punch * o->Sine(f));
    };
}

// Filtered noise for the rattle plus a faster-fading 190 Hz sine for the body, weighted by `tone`.
Voice Snare(std::uint64_t seed, double tone) {
    auto rng = std::make_shared<Rng>(seed);
    auto bq = std::make_shared<Biquad>();
    bq->SetBandPass(2000, 0.8);
    auto o = std::make_shared<Osc>();
    return [=](double t) {
        return Hit(t, 0.0015, 0.07) * bq->Run(rng->Signed()) * 1.6 +
               tone * Hit(t, 0.0015, 0.04) * o->Sine(190);
    };
}

Voice Hat(std::uint64_t seed, double tau) {
    auto rng = std::make_shared<Rng>(seed);
    auto bq = std::make_shared<Biquad>();
    bq->SetHighPass(7000, 0.7);
    return [=](double t) { return Hit(t, 0.001, tau) * bq->Run(rng->Signed()); };
}

// `len` tells the instrument when to release, and `tail` is the extra time in seconds for that
// release to sound. A tail too short for the instrument's fade would cut it off early.
void PlayNotes(Loop& loop, const std::vector<Note>& notes, Voice (*inst)(double, double),
               double gain, double tail) {
    for (const auto& n : notes) {
        const double len = n.Beats * loop.Beat();
        loop.Place(n.Beat, len + tail, inst(MidiHz(n.Midi), len), gain);
    }
}

// Empties `loop`. The offset is removed before normalising because it would otherwise count
// towards the measured RMS.
MusicLoop Finish(const char* name, double bpm, int bars, Loop& loop) {
    Buffer b = std::move(loop.Data());
    // Remove any DC the voices left, keeping the loop seamless (a constant offset shifts every
    // sample alike).
    double mean = 0;
    for (float s : b)
        mean += s;
    mean /= static_cast<double>(b.size());
    for (float& s : b)
        s = static_cast<float>(s - mean);
    NormalizeRms(b, TARGET_RMS, CEILING);
    return {name, bpm, bars, std::move(b)};
}

}  // namespace

MusicLoop MakeMenuMusic() {
    const double bpm = 96;
    const int bars = 12;
    Loop loop(bpm, bars);
    // Fmaj7 Em7 Dm7 Cmaj7 twice, then Bbmaj7 Am7 Gm7 C7sus4 leading back to Fmaj7.
    const std::vector<std::vector<int>> chords = {
        {53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60}, {55, 59, 60, 64},
        {53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60}, {55, 59, 60, 64},
        {53, 57, 58, 62}, {55, 57, 60, 64}, {53, 55, 58, 62}, {55, 58, 60, 65}};
    // One bass root per bar, F2 = 41 first. This list and `chords` both need `bars` entries.
    const int roots[] = {41, 40, 38, 36, 41, 40, 38, 36, 46, 45, 43, 48};
    std::vector<Note> ep, bass;
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        for (size_t i = 0; i < chords[static_cast<size_t>(bar)].size(); ++i) {
            const int m = chords[static_cast<size_t>(bar)][i];
            // Each chord note enters 0.03 beat (about 19 ms) after the previous one. The fourth
            // ends at 0.09 + 2.4 = 2.49 beats, just ahead of the re-hit at 2.5.
            ep.push_back({b0 + i * 0.03, 2.4, m});        // a gentle strum
            ep.push_back({b0 + 2.5 + i * 0.02, 1.3, m});  // the off-beat re-hit
        }
        const int r = roots[bar];
        bass.push_back({b0, 1.4, r});
        bass.push_back({b0 + 1.5, 0.4, r});
        // The fifth, then the octave as a pickup: the first bar plays 41, 41, 48, 53.
        bass.push_back({b0 + 2.0, 1.4, r + 7});
        bass.push_back({b0 + 3.5, 0.4, r + 12});
    }
    PlayNotes(loop, ep, ElectricPiano, 0.16, 0.5);
    PlayNotes(loop, bass, SoftBass, 0.42, 0.3);
    const std::string lead =
        "r/4 C5/1 F5/1 A5/2 | G5/4 r/2 E5/1 G5/1 | F5/3 E5/1 D5/2 A4/2 | E5/6 r/2 | "
        "A5/2 C6/2 E6/3 D6/1 | B5/4 G5/2 E5/2 | A5/2 F5/2 D5/2 F5/1 A5/1 | G5/6 r/2 | "
        "r/2 D5/1 F5/1 A5/4 | G5/2 E5/2 C5/4 | Bb4/2 D5/2 F5/3 G5/1 | F5/2 E5/2 C5/2 r/2";
    PlayNotes(loop, Melody(lead), FluteLead, 0.16, 0.4);
    // Lazy swung drums.
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        loop.Place(b0, 0.4, Kick(1.5), 0.55);
        loop.Place(b0 + 2.5, 0.4, Kick(1.5), 0.45);
        loop.Place(b0 + 1, 0.3, Snare(500 + static_cast<std::uint64_t>(bar), 0.4), 0.16);
        loop.Place(b0 + 3, 0.3, Snare(600 + static_cast<std::uint64_t>(bar), 0.4), 0.16);
        for (int e = 0; e < 8; ++e) {
            // Off-beat hats come 0.08 beat late, 50 ms at this tempo.
            const double swing = (e % 2) ? 0.08 : 0.0;
            loop.Place(b0 + e * 0.5 + swing, 0.12,
                       Hat(700 + static_cast<std::uint64_t>(bar * 8 + e), 0.025),
                       (e % 2) ? 0.035 : 0.055);
        }
        // An extra soft snare on the last off-beat leads back into the start of the loop.
        if (bar == bars - 1)
            loop.Place(b0 + 3.5, 0.3, Snare(999, 0.3), 0.1);
    }
    return Finish("music_menu", bpm, bars, loop);
}

MusicLoop MakeGameMusic() {
    const double bpm = 120;
    const int bars = 16;
    Loop loop(bpm, bars);
    // C G Am F, twice; F G Em Am; F G C C.
    const char* prog = "CGAFCGAFFGEAFGCC";
    // The voicings are inversions chosen to lie close together: from C to G the notes move 60 to
    // 59, 64 to 62, 67 stays, and 72 to 71. 'A' is A minor, and any letter without a case plays E
    // minor.
    auto chordOf = [](char c) -> std::vector<int> {
        switch (c) {
            case 'C':
                return {60, 64, 67, 72};
            case 'G':
                return {59, 62, 67, 71};
            case 'A':
                return {57, 60, 64, 69};
            case 'F':
                return {57, 60, 65, 69};
            default:
                return {55, 59, 64, 67};  // E minor
        }
    };
    auto rootOf = [](char c) {
        switch (c) {
            case 'C':
                return 48;
            case 'G':
                return 43;
            case 'A':
                return 45;
            case 'F':
                return 41;
            default:
                return 40;
        }
    };
    std::vector<Note> bass, arp;
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const int r = rootOf(prog[bar]);
        const int pattern[8] = {0, 0, 12, 0, 7, 0, 12, 7};
        for (int e = 0; e < 8; ++e)
            bass.push_back({b0 + e * 0.5, 0.38, r + pattern[e]});
        // The arpeggio stays out for the first four bars, so the texture thins again each time the
        // loop restarts.
        if (bar >= 4) {
            const auto ch = chordOf(prog[bar]);
            // Indices into the four chord notes, run through twice per bar in sixteenths and
            // raised an octave. For C that is 72, 76, 79, 84, 79, 76, 79, 84.
            const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
            for (int s = 0; s < 16; ++s)
                arp.push_back({b0 + s * 0.25, 0.2, ch[static_cast<size_t>(order[s % 8])] + 12});
        }
    }
    PlayNotes(loop, bass, TriBass, 0.3, 0.1);
    PlayNotes(loop, arp, Pluck, 0.07, 0.3);
    const std::string lead =
        "G5/1 E5/1 G5/2 C6/2 B5/1 A5/1 | D6/2 B5/2 G5/4 | A5/2 C6/2 E6/2 D6/1 C6/1 | C6/2 A5/2 "
        "F5/2 G5/2 | "
        "E5/2 G5/2 C6/3 D6/1 | B5/2 G5/2 D6/4 | C6/2 B5/1 A5/1 E5/2 A5/2 | F5/2 A5/2 C6/2 B5/2 | "
        "A5/3 C6/1 F6/2 E6/2 | D6/3 B5/1 G5/4 | B5/2 G5/2 E5/2 G5/2 | A5/2 C6/2 E6/4 | "
        "F6/2 E6/2 D6/2 C6/2 | B5/2 D6/2 G5/4 | E6/3 D6/1 C6/2 G5/2 | C6/4 r/4";
    PlayNotes(loop, Melody(lead), SquareLead, 0.13, 0.2);
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        loop.Place(b0, 0.35, Kick(2.0), 0.55);
        loop.Place(b0 + 2, 0.35, Kick(2.0), 0.5);
        if (bar % 2)
            loop.Place(b0 + 2.5, 0.35, Kick(2.0), 0.4);
        loop.Place(b0 + 1, 0.3, Snare(1500 + static_cast<std::uint64_t>(bar), 0.6), 0.22);
        loop.Place(b0 + 3, 0.3, Snare(1600 + static_cast<std::uint64_t>(bar), 0.6), 0.22);
        for (int e = 0; e < 8; ++e) {
            // The last eighth of every fourth bar gets a longer, slower-fading hat to mark the end
            // of the phrase.
            const bool open = bar % 4 == 3 && e == 7;
            loop.Place(b0 + e * 0.5, open ? 0.3 : 0.1,
                       Hat(1700 + static_cast<std::uint64_t>(bar * 8 + e), open ? 0.12 : 0.02),
                       (e % 2) ? 0.05 : 0.07);
        }
    }
    return Finish("music_game", bpm, bars, loop);
}

void GenerateMusic(AssetWriter& out) {
    for (auto make : {MakeMenuMusic, MakeGameMusic}) {
        MusicLoop m = make();
        out.Music(m.Name, m.Samples, m.Bpm, m.Bars);
    }
}

}  // namespace mg::assetgen
