/*
 * Works on mono buffers of doubles at kSampleRate: turns times into sample positions, shapes and
 * mixes sound, filters it, measures and sets its level, and at last rounds it to 16-bit values.
 * The free functions keep no state between calls; BandPass alone carries its history from sample
 * to sample. Normalise relies on LoudnessDb, which measures the output of Weighted, and on PeakDb,
 * which reads the plain signal. For a loop, WrapIntoLoop has to run before
 * RotateLoopToZeroCrossing, because the search treats the last and first samples as neighbours.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

// Rounds to the nearest sample, so 0.05 s (1102.5 samples) becomes 1103. Negative times count as
// zero, which keeps the cast to an unsigned type valid.
std::size_t SampleCount(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * kSampleRate));
}

double TimeOf(std::size_t index) {
    return static_cast<double>(index) / kSampleRate;
}

// Twelve steps double the frequency, so 81 gives 880 Hz. Fractions of a step work too.
double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Both branches equal 1 at t == attack, so the curve has no jump there. An attack of 0 is allowed:
// the rise is skipped before its division is reached.
double AttackDecay(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    return std::exp(-(t - attack) / tau);
}

// A negative start time mixes at the very beginning. src must be a different buffer from dst, as
// growing dst would change src too.
void Mix(Buffer& dst, const Buffer& src, double atSeconds, double gain) {
    const std::size_t at = SampleCount(atSeconds);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0);
    for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += gain * src[i];
}

void BandPass::Tune(double centreHz, double q) {
    // The centre is held between 20 Hz and 9922.5 Hz, short of the 11025 Hz Nyquist limit, so a
    // sweep can't push the filter out of its working range.
    const double w = 2.0 * kPi * std::clamp(centreHz, 20.0, kSampleRate * 0.45) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    // Only the coefficients change here. The history stays, so retuning in mid-sound carries on
    // from the last output instead of restarting. The middle input coefficient of this filter is
    // zero, hence no b1.
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0 * std::cos(w) / a0;
    a2 = (1.0 - alpha) / a0;
}

double BandPass::Process(double x) {
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void LowPass(Buffer& buffer, double cutoffHz) {
    // The closer a is to 1, the more of the previous output is kept and the lower the cutoff. The
    // two weights add up to 1, so a constant signal settles at its own level.
    const double a = std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
    double y = 0;
    for (double& s : buffer) {
        y = (1.0 - a) * s + a * y;
        s = y;
    }
}

void HighPass(Buffer& buffer, double cutoffHz) {
    const double a = std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
    double low = 0;
    for (double& s : buffer) {
        // Tracks the low part as LowPass does, then takes it away from the sample; what is left is
        // the high part.
        low = (1.0 - a) * s + a * low;
        s -= low;
    }
}

void SoftClip(Buffer& buffer, double drive) {
    // Output stays within 1 / drive: with a drive of 2, an input of 1 comes out near 0.48. drive
    // must not be zero.
    for (double& s : buffer) s = std::tanh(drive * s) / drive;
}

void FadeEdges(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = buffer.size();
    const std::size_t in = std::min(n, SampleCount(fadeInSeconds));
    const std::size_t out = std::min(n, SampleCount(fadeOutSeconds));
    // The first and last samples land on exactly zero.
    for (std::size_t i = 0; i < in; ++i) buffer[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in);
    // Counts back from the last sample, which gets factor 0. In a clip shorter than both fades
    // together they overlap, and the shared samples are scaled twice.
    for (std::size_t i = 0; i < out; ++i) {
        buffer[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out);
    }
}

Buffer Weighted(const Buffer& buffer) {
    // Butterworth (Q = 1/sqrt 2), bilinear transform.
    const double w = 2.0 * kPi * kLoudnessWeightingHz / kSampleRate;
    // This is sin(w) / (2Q) with the Q above put in.
    const double alpha = std::sin(w) / std::sqrt(2.0);
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 + std::cos(w)) / 2.0 / a0, b1 = -2.0 * b0, b2 = b0;
    const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    Buffer out(buffer.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double x = buffer[i];
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out[i] = y;
    }
    return out;
}

double LoudnessDb(const Buffer& unweighted, double windowSeconds) {
    // Matches the floor at the end: 1e-6 is -120 dB, so empty and silent buffers read the same and
    // log10 never sees zero.
    if (unweighted.empty()) return -120.0;
    const Buffer buffer = Weighted(unweighted);
    const std::size_t window = std::clamp<std::size_t>(SampleCount(windowSeconds), 1, buffer.size());
    double sum = 0;
    for (std::size_t i = 0; i < window; ++i) sum += buffer[i] * buffer[i];
    double best = sum;
    for (std::size_t i = window; i < buffer.size(); ++i) {
        // Slides the window by one sample, adding the new square and dropping the oldest, so the
        // cost doesn't grow with the window length. Rounding can leave the sum slightly below
        // zero, which is why it is floored before the square root.
        sum += buffer[i] * buffer[i] - buffer[i - window] * buffer[i - window];
        best = std::max(best, sum);
    }
    const double rms = std::sqrt(std::max(best, 0.0) / static_cast<double>(window));
    return 20.0 * std::log10(std::max(rms, 1e-6));
}

double PeakDb(const Buffer& buffer) {
    double peak = 0;
    for (double s : buffer) peak = std::max(peak, std::abs(s));
    return 20.0 * std::log10(std::max(peak, 1e-6));
}

void Normalise(Buffer& buffer, double targetLoudnessDb, double peakCeilingDb, double windowSeconds) {
    double gainDb = targetLoudnessDb - LoudnessDb(buffer, windowSeconds);
    // The smaller gain wins. A clip at -25 dB loudness and -4 dB peak, with a target of -19 and a
    // ceiling of -1, wants +6 dB but gets +3, and ends at -22 dB loudness.
    gainDb = std::min(gainDb, peakCeilingDb - PeakDb(buffer));
    const double gain = std::pow(10.0, gainDb / 20.0);
    for (double& s : buffer) s *= gain;
}

void WrapIntoLoop(Buffer& buffer, std::size_t loopLength) {
    if (loopLength == 0) return;
    // The modulo lets a tail longer than the loop wrap several times: with a loop of 10, sample 23
    // lands on 3. Targets lie below loopLength, so no sample still to be read is changed.
    for (std::size_t i = loopLength; i < buffer.size(); ++i) buffer[i % loopLength] += buffer[i];
    buffer.resize(loopLength, 0.0);
}

void RotateLoopToZeroCrossing(Buffer& buffer, double searchSeconds) {
    const std::size_t n = buffer.size();
    if (n < 2) return;
    const std::size_t search = std::min(n, SampleCount(searchSeconds));
    std::size_t best = 0;
    double bestCost = 1e9;
    for (std::size_t k = 0; k < search; ++k) {
        // For k = 0 this is the last sample, the one heard just before the loop starts again.
        const double before = buffer[(k + n - 1) % n];
        const double after = buffer[k];
        // A crossing (or touching zero) between the new last and the new first sample.
        if (before * after > 0) continue;
        // Judged by the louder side of the seam. If no crossing is found, best stays 0 and the
        // rotation changes nothing.
        const double cost = std::max(std::abs(before), std::abs(after));
        if (cost < bestCost) {
            bestCost = cost;
            best = k;
        }
    }
    std::rotate(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(best), buffer.end());
}

std::vector<std::int16_t> ToPcm16(const Buffer& buffer) {
    std::vector<std::int16_t> out(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Clamping first keeps the cast in range. Full scale is symmetric: 1.0 becomes 32767 and
        // -1.0 becomes -32767.
        const double s = std::clamp(buffer[i], -1.0, 1.0) * 32767.0;
        out[i] = static_cast<std::int16_t>(std::lround(s));
    }
    return out;
}

}  // namespace SoundGen
