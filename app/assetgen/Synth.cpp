/*
 * Builds sound one sample at a time and then finishes whole clips in place. Oscillators and
 * filters keep their state in the object, so each voice needs objects of its own, called once per
 * sample with their results fed onward. The buffer functions afterwards fade, limit and level the
 * finished samples. Filter cutoffs are held at 0.45 of SR, just under half the sample rate.
 */
#include "Synth.h"

#include <algorithm>

namespace mg::assetgen::synth {

namespace {

// Correction around the phase wrap, nonzero only within one step dt on either side. At t = 0 it
// gives -1 and just below 1 nearly +1, so a saw leaping from 1 to -1 is drawn to 0 from both
// sides.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Osc::Advance(double hz) {
    // Returning the phase from before the step makes the first sample start at phase 0.
    const double p = _phase;
    _phase += hz / SR;
    _phase -= std::floor(_phase);
    return p;
}

double Osc::Sine(double hz) {
    return std::sin(2 * M_PI * Advance(hz));
}

double Osc::Tri(double hz) {
    const double p = Advance(hz);
    return 4.0 * std::abs(p - 0.5) - 1.0;
}

double Osc::Saw(double hz) {
    const double dt = hz / SR;
    const double p = Advance(hz);
    return 2.0 * p - 1.0 - PolyBlep(p, dt);
}

double Osc::Pulse(double hz, double duty) {
    const double dt = hz / SR;
    const double p = Advance(hz);
    double v = p < duty ? 1.0 : -1.0;
    v += PolyBlep(p, dt);
    // The falling edge sits at phase duty. Shifting and wrapping moves it to 0, where PolyBlep
    // expects a jump.
    double q = p - duty;
    if (q < 0)
        q += 1.0;
    v -= PolyBlep(q, dt);
    // Remove the DC of an asymmetric pulse.
    return v - (2.0 * duty - 1.0);
}

double OnePole::Lp(double x, double hz) {
    const double a = 1.0 - std::exp(-2 * M_PI * std::min(hz, SR * 0.45) / SR);
    _z += a * (x - _z);
    return _z;
}

// Uses the same _z as Lp, so one object should serve as either low-pass or high-pass, not both.
double OnePole::Hp(double x, double hz) {
    return x - Lp(x, hz);
}

void Biquad::SetBandPass(double hz, double q) {
    const double w = 2 * M_PI * std::min(hz, SR * 0.45) / SR, alpha = std::sin(w) / (2 * q),
                 a0 = 1 + alpha;
    _b0 = alpha / a0;
    _b1 = 0;
    _b2 = -alpha / a0;
    _a1 = -2 * std::cos(w) / a0;
    _a2 = (1 - alpha) / a0;
}

void Biquad::SetLowPass(double hz, double q) {
    const double w = 2 * M_PI * std::min(hz, SR * 0.45) / SR, alpha = std::sin(w) / (2 * q),
                 c = std::cos(w), a0 = 1 + alpha;
    _b0 = (1 - c) / 2 / a0;
    _b1 = (1 - c) / a0;
    _b2 = (1 - c) / 2 / a0;
    _a1 = -2 * c / a0;
    _a2 = (1 - alpha) / a0;
}

void Biquad::SetHighPass(double hz, double q) {
    const double w = 2 * M_PI * std::min(hz, SR * 0.45) / SR, alpha = std::sin(w) / (2 * q),
                 c = std::cos(w), a0 = 1 + alpha;
    _b0 = (1 + c) / 2 / a0;
    _b1 = -(1 + c) / a0;
    _b2 = (1 + c) / 2 / a0;
    _a1 = -2 * c / a0;
    _a2 = (1 - alpha) / a0;
}

double Biquad::Run(double x) {
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // Older values move first; storing x earlier would overwrite the sample _x2 still needs.
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
}

double Peak(const Buffer& b) {
    double p = 0;
    for (float s : b)
        p = std::max(p, static_cast<double>(std::abs(s)));
    return p;
}

double Rms(const Buffer& b) {
    if (b.empty())
        return 0;
    double sum = 0;
    for (float s : b)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(b.size()));
}

void Scale(Buffer& b, double k) {
    for (float& s : b)
        s = static_cast<float>(s * k);
}

void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const int n = static_cast<int>(b.size());
    // Capping at n keeps indices valid in short clips; where the two fades overlap, their gains
    // multiply.
    const int fi = std::min(n, Samples(inSeconds)), fo = std::min(n, Samples(outSeconds));
    for (int i = 0; i < fi; ++i)
        b[static_cast<size_t>(i)] *= static_cast<float>(static_cast<double>(i) / fi);
    for (int i = 0; i < fo; ++i)
        b[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(static_cast<double>(i) / fo);
}

// The ceiling must exceed the knee, since their difference is a divisor. With knee 0.8 and ceiling
// 1, a sample of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95.
void SoftLimit(Buffer& b, double knee, double ceiling) {
    const double range = ceiling - knee;
    for (float& s : b) {
        const double a = std::abs(s);
        if (a <= knee)
            continue;
        const double y = knee + range * std::tanh((a - knee) / range);
        s = static_cast<float>(s < 0 ? -y : y);
    }
}

void NormalizeRms(Buffer& b, double targetRms, double ceiling) {
    // Limiting lowers the RMS, so each pass measures and scales again. Silence leaves at once,
    // before the division.
    for (int pass = 0; pass < 3; ++pass) {
        const double r = Rms(b);
        if (r <= 0)
            return;
        Scale(b, targetRms / r);
        SoftLimit(b, ceiling * 0.8, ceiling);
    }
}

}  // namespace mg::assetgen::synth
