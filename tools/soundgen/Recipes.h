#pragma once

#include <string>
#include <vector>

#include "Signal.h"

namespace SoundGen {

struct Clip {
    std::string name;  // file name without ".wav"
    Buffer samples;    // finished: faded (or looped), normalised
    bool loop = false;
};

// Every clip of the game, finished and ready to write.
std::vector<Clip> MakeAllClips();

// The loudness the one-shots are matched to (weighted RMS of their loudest 50 ms, dBFS), so a short
// click and a long fanfare sound equally loud; the music loop sits well below them. It leaves headroom
// for a fast swipe: a pop peaks about 9 dB over its loudness, and several can start in one frame.
constexpr double kEffectLoudnessDb = -19.0;
constexpr double kEffectPeakCeilingDb = -1.0;
constexpr double kLoudnessWindowSeconds = 0.05;
constexpr double kMusicLoudnessDb = -33.0;  // weighted RMS of the whole loop
constexpr double kMusicPeakCeilingDb = -4.0;

}  // namespace SoundGen
