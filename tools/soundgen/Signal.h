#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SoundGen {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Mono samples, nominally in [-1, 1].
using Buffer = std::vector<double>;

std::size_t SampleCount(double seconds);
double TimeOf(std::size_t index);
// Equal temperament, A4 (69) = 440 Hz.
double NoteHz(double midi);

// 0 before the start, a raised-cosine rise over attack, then exponential decay with time constant tau.
double AttackDecay(double t, double attack, double tau);

// Adds src into dst starting at the given time, growing dst as needed.
void Mix(Buffer& dst, const Buffer& src, double atSeconds, double gain = 1.0);

// Two-pole band-pass (constant peak gain), retunable per sample for sweeps.
struct BandPass {
    void Tune(double centreHz, double q);
    double Process(double x);

    double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// One-pole filters, in place.
void LowPass(Buffer& buffer, double cutoffHz);
void HighPass(Buffer& buffer, double cutoffHz);

// tanh saturation that keeps small signals at unit gain: rounds peaks instead of clipping them.
void SoftClip(Buffer& buffer, double drive);

// Raised-cosine fades at both ends, so a clip starts and ends at exact silence.
void FadeEdges(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds);

// What loudness is measured on: a 2nd-order high-pass, as a phone speaker plays little under it. Unweighted,
// a bass-heavy thump would read as loud as a chime while sounding far quieter.
constexpr double kLoudnessWeightingHz = 300.0;
Buffer Weighted(const Buffer& buffer);

// Loudness as the RMS of the loudest window (short clips: the whole clip) of the weighted signal, in dBFS.
double LoudnessDb(const Buffer& buffer, double windowSeconds);
double PeakDb(const Buffer& buffer);
// Scales to the target loudness, then down again if the peak would pass the ceiling.
void Normalise(Buffer& buffer, double targetLoudnessDb, double peakCeilingDb, double windowSeconds);

// Folds everything past loopLength back onto the start, so the tails of the last notes sound
// under the first ones when the clip loops; the buffer ends up exactly loopLength long.
void WrapIntoLoop(Buffer& buffer, std::size_t loopLength);
// Rotates a loop to start at its quietest zero crossing near the start, so both of its ends sit
// at silence and the seam stays where it was musically.
void RotateLoopToZeroCrossing(Buffer& buffer, double searchSeconds);

std::vector<std::int16_t> ToPcm16(const Buffer& buffer);

}  // namespace SoundGen
