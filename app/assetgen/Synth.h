#pragma once
#include <cmath>
#include <vector>

namespace mg::assetgen::synth {

using Buffer = std::vector<float>;
inline constexpr double SR = 44100.0;

inline double MidiHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
inline int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * SR));
}

// Band-limited-ish oscillator with its own phase (cycles). Advance by calling once per sample.
class Osc {
  public:
    double Sine(double hz);
    double Tri(double hz);
    double Saw(double hz);                 // PolyBLEP
    double Pulse(double hz, double duty);  // PolyBLEP, duty 0..1
    double Phase() const { return _phase; }

  private:
    double Advance(double hz);
    double _phase = 0;
};

// One-pole low-pass / high-pass, cutoff in Hz (may change every sample).
class OnePole {
  public:
    double Lp(double x, double hz);
    double Hp(double x, double hz);

  private:
    double _z = 0;
};

// RBJ biquad band-pass (constant peak gain) and low-pass; coefficients recomputed on Set.
class Biquad {
  public:
    void SetBandPass(double hz, double q);
    void SetLowPass(double hz, double q);
    void SetHighPass(double hz, double q);
    double Run(double x);

  private:
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Linear attack then exponential decay with time constant tau (seconds); t in seconds.
inline double Hit(double t, double attack, double tau) {
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / tau);
}

double Peak(const Buffer& b);
double Rms(const Buffer& b);
void Scale(Buffer& b, double k);
// Short linear fades at both ends so a clip never starts or stops with a click.
void FadeEdges(Buffer& b, double inSeconds, double outSeconds);
// Soft knee limiter: unchanged below `knee`, smoothly approaches `ceiling` above it.
void SoftLimit(Buffer& b, double knee, double ceiling);
// Scales to the target RMS (linear amplitude), limiting peaks; two passes so the limiter's loss is
// made up.
void NormalizeRms(Buffer& b, double targetRms, double ceiling);

}  // namespace mg::assetgen::synth
