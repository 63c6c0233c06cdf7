/*
 * Renders single notes and hits, each into a new buffer that the caller can mix, by summing sine
 * partials (plus filtered noise in Thump) under an envelope. Voices whose pitch moves add up a
 * running phase, while those with a fixed pitch compute the phase straight from the time. Each one
 * passes its result through Ended as the last step. Levels are not normalised here, so summed
 * partials can go beyond 1. Thump is the one voice that uses random numbers, and it advances the
 * caller's generator.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace SoundGen {

namespace {

constexpr double kTwoPi = 2.0 * kPi;
// Partials above this are left out, so nothing folds back below the Nyquist frequency.
constexpr double kHighestPartialHz = kSampleRate * 0.42;

// Linear attack-sustain-release of a held note, with a raised-cosine attack.
double HeldEnvelope(double t, double attack, double hold, double releaseTau) {
    // hold is counted from the start of the note, not from the end of the attack: with an attack
    // of 0.012 s and a hold of 0.2 s, full level lasts 0.188 s. hold should not be shorter than
    // attack, or the level steps down where the attack ends.
    if (t < 0) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    if (t < hold) return 1.0;
    return std::exp(-(t - hold) / releaseTau);
}

// Every voice ends in a short fade: a note cut while it still rings ticks.
constexpr double kEndFadeSeconds = 0.008;

// Takes the voice by value so callers can move it in without a copy. The fade-in is zero because
// the start is left to each voice's own envelope.
Buffer Ended(Buffer voice) {
    FadeEdges(voice, 0.0, kEndFadeSeconds);
    return voice;
}

}  // namespace

Buffer Thump(const ThumpParams& p, Rng& rng) {
    Buffer out(SampleCount(p.seconds), 0.0);
    BandPass noiseBand;
    noiseBand.Tune(p.noiseHz, p.noiseQ);
    BandPass cavity;
    cavity.Tune(p.cavityHz, 8.0);
    BandPass squish;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // With the default values the pitch starts at 640 Hz and is down to about 356 Hz after one
        // pitchTau (9 ms), on its way to 190.
        const double hz = p.endHz + (p.startHz - p.endHz) * std::exp(-t / p.pitchTau);
        // The phase is summed step by step because the pitch changes. Multiplying the current
        // pitch by t would apply each change to all the time already past and bend the sweep.
        phase += kTwoPi * hz / kSampleRate;

        double s = std::sin(phase) * AttackDecay(t, p.attack, p.ampTau);
        // Tested per sample, since the overtone follows the falling pitch.
        if (hz * p.overtoneRatio < kHighestPartialHz) {
            s +=
                p.overtoneLevel * std::sin(phase * p.overtoneRatio) * AttackDecay(t, p.attack, p.overtoneTau);
        }
        // Drawn once per sample and shared by all the noise layers. Turning the cavity or squish
        // on or off therefore leaves the random sequence, and so the other layers, unchanged.
        const double noise = rng.Noise();
        // Band-passed noise loses most of its level; the factor gives the knob a usable range.
        s += p.noiseLevel * 3.0 * noiseBand.Process(noise) * AttackDecay(t, 0.0004, p.noiseTau);
        if (p.cavityLevel > 0) {
            s += p.cavityLevel * 6.0 * cavity.Process(noise) * AttackDecay(t, 0.001, p.cavityTau);
        }
        if (p.squishLevel > 0) {
            // squishTau sets both how fast the band sweeps and how fast it dies away. The filter
            // keeps its history through the retuning, so the sweep is smooth.
            squish.Tune(p.squishToHz + (p.squishFromHz - p.squishToHz) * std::exp(-t / p.squishTau), 5.0);
            s += p.squishLevel * 4.0 * squish.Process(noise) * AttackDecay(t, 0.006, p.squishTau);
        }
        if (p.wobbleDepth > 0) {
            // Scales the whole sum, noise included, and fades out with wobbleTau so that the end
            // of the sound is steady.
            s *= 1.0 + p.wobbleDepth * std::sin(kTwoPi * p.wobbleHz * t) * std::exp(-t / p.wobbleTau);
        }
        out[i] = s;
    }
    return Ended(std::move(out));
}

Buffer Bell(double hz, double seconds, double decay) {
    struct Partial {
        double ratio, level, tauScale;
    };
    // The second entry beats against the first: at 1000 Hz they are 1.9 Hz apart, a slow swell
    // about twice a second.
    static constexpr Partial kPartials[] = {
        {1.0, 1.0, 1.0}, {1.0019, 0.35, 0.9}, {2.0, 0.32, 0.5}, {3.01, 0.12, 0.3}, {4.2, 0.05, 0.18}};
    Buffer out(SampleCount(seconds), 0.0);
    for (const Partial& partial : kPartials) {
        const double f = hz * partial.ratio;
        // For a 3000 Hz bell the 3.01 partial (9030 Hz) stays and the 4.2 partial (12600 Hz) is
        // dropped, the limit being 9261 Hz.
        if (f > kHighestPartialHz) continue;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = TimeOf(i);
            out[i] +=
                partial.level * std::sin(kTwoPi * f * t) * AttackDecay(t, 0.002, decay * partial.tauScale);
        }
    }
    return Ended(std::move(out));
}

Buffer Horn(double hz, double holdSeconds, double releaseSeconds) {
    // Four release time constants bring the level down to about 2 %; the end fade takes care of
    // the rest.
    Buffer out(SampleCount(holdSeconds + releaseSeconds * 4), 0.0);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // No vibrato for the first 0.15 s, then it grows to its full 0.4 % at 0.35 s.
        const double vibrato =
            1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        phase += kTwoPi * hz * vibrato / kSampleRate;
        // Bright at the attack, mellower as the note is held.
        const double brightness = 0.55 + 0.45 * std::exp(-t / 0.12);
        double s = 0;
        for (int n = 1; n <= 12; ++n) {
            // Harmonics rise with n, so once one is too high the rest are as well.
            if (hz * n > kHighestPartialHz) break;
            // The power of n - 1 leaves the fundamental alone and dulls higher harmonics more.
            // Once brightness has settled at 0.55, the fourth is down to about 17 % of its level
            // at the attack.
            s += std::sin(phase * n) * std::pow(static_cast<double>(n), -1.25) * std::pow(brightness, n - 1);
        }
        const double decayToSustain = 0.7 + 0.3 * std::exp(-t / 0.08);
        out[i] = 0.6 * s * decayToSustain * HeldEnvelope(t, 0.012, holdSeconds, releaseSeconds);
    }
    return Ended(std::move(out));
}

Buffer Hollow(double hz, double seconds, double attack, double tau, double bend) {
    Buffer out(SampleCount(seconds), 0.0);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // bend is a fraction of the pitch, reached gradually: 0.02 takes a 440 Hz note up to 448.8
        // Hz, and a negative value bends it down.
        phase += kTwoPi * hz * (1.0 + bend * (1.0 - std::exp(-t / 0.05))) / kSampleRate;
        double s = 0;
        for (int n = 1; n <= 7; n += 2) {
            if (hz * n > kHighestPartialHz) break;
            s += std::sin(phase * n) / std::pow(static_cast<double>(n), 1.6);
        }
        out[i] = s * AttackDecay(t, attack, tau);
    }
    return Ended(std::move(out));
}

Buffer Glide(double fromHz, double toHz, double glideSeconds, double seconds) {
    Buffer out(SampleCount(seconds), 0.0);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // glideSeconds must be above zero. Past the glide x stays at 1, which holds the pitch at
        // toHz.
        const double x = std::clamp(t / glideSeconds, 0.0, 1.0);
        // Eases out: fast at first, settling onto the top note.
        const double hz = fromHz * std::pow(toHz / fromHz, 1.0 - (1.0 - x) * (1.0 - x));
        const double vibrato = 1.0 + 0.025 * std::sin(kTwoPi * 8.0 * t);
        // Interpolating by ratio makes the glide even in musical steps: from 400 to 800 Hz, half
        // the time gives an exponent of 0.75 and about 673 Hz. Both ends must be positive.
        phase += kTwoPi * hz * vibrato / kSampleRate;
        const double s = std::sin(phase) + 0.2 * std::sin(2.0 * phase) + 0.06 * std::sin(3.0 * phase);
        // The release starts just as the glide arrives, so the top note is heard while dying away.
        out[i] = s * HeldEnvelope(t, 0.02, glideSeconds, 0.09);
    }
    return Ended(std::move(out));
}

Buffer Pad(double hz, double holdSeconds, double attack, double releaseTau) {
    // Six time constants leave about 0.25 % of the level before the end fade.
    Buffer out(SampleCount(holdSeconds + releaseTau * 6), 0.0);
    // The pair lies 0.3 % apart, so a 200 Hz note swells about 0.6 times a second. The factor 0.5
    // below keeps both together at the level of one.
    const double detune[] = {0.9985, 1.0015};
    for (double d : detune) {
        const double f = hz * d;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = TimeOf(i);
            const double w = kTwoPi * f * t;
            const double s = std::sin(w) + 0.18 * std::sin(2.0 * w) + 0.08 * std::sin(3.0 * w);
            out[i] += 0.5 * s * HeldEnvelope(t, attack, holdSeconds, releaseTau);
        }
    }
    return Ended(std::move(out));
}

Buffer Mallet(double hz, double seconds) {
    Buffer out(SampleCount(seconds), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double w = kTwoPi * hz * t;
        double s = std::sin(w) * AttackDecay(t, 0.003, 0.45);
        // A short knock two octaves up. It decays nine times faster than the fundamental, so it
        // colours only the strike.
        if (hz * 4.0 < kHighestPartialHz) s += 0.1 * std::sin(4.0 * w) * AttackDecay(t, 0.002, 0.05);
        out[i] = s;
    }
    return Ended(std::move(out));
}

// The upper harmonics carry the bass line on a speaker that cannot play its fundamental.
Buffer Bass(double hz, double seconds) {
    // For a 110 Hz note the third and fourth harmonics, 330 and 440 Hz, lie above
    // kLoudnessWeightingHz, so they count for more in the measured loudness than the fundamental
    // does.
    Buffer out(SampleCount(seconds), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double w = kTwoPi * hz * t;
        out[i] =
            (std::sin(w) + 0.55 * std::sin(2.0 * w) + 0.3 * std::sin(3.0 * w) + 0.1 * std::sin(4.0 * w)) *
            AttackDecay(t, 0.012, 0.4);
    }
    return Ended(std::move(out));
}

}  // namespace SoundGen
