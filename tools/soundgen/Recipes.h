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

// The loudness the one-shots are matched to (RMS of their loudest 50 ms, dBFS), so a short click
// and a long fanfare sound equally loud; the music loop sits well below them.
constexpr double kEffectLoudnessDb = -13.0;
constexpr double kEffectPeakCeilingDb = -1.0;
constexpr double kLoudnessWindowSeconds = 0.05;
constexpr double kMusicLoudnessDb = -24.0;  // RMS of the whole loop
constexpr double kMusicPeakCeilingDb = -4.0;

}  // namespace SoundGen
