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

// The loudness targets the clips are matched to (RMS of the loudest 50 ms, dBFS); the test over
// content/sounds checks the written files against the same figures.
constexpr double kEffectLoudnessDb = -13.0;
constexpr double kEffectPeakCeilingDb = -1.0;
constexpr double kLoudnessWindowSeconds = 0.05;
constexpr double kMusicLoudnessDb = -24.0;  // RMS of the whole loop
constexpr double kMusicPeakCeilingDb = -4.0;

}  // namespace SoundGen
