// Writes the game's sound clips (22050 Hz, mono, 16-bit WAV) into a folder:
//   soundgen content/sounds
// Every clip is synthesised from a fixed seed, so a run reproduces the committed files.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Recipes.h"
#include "Signal.h"
#include "Wav.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }

    int failures = 0;
    for (const SoundGen::Clip& clip : SoundGen::MakeAllClips()) {
        const std::filesystem::path path = folder / (clip.name + ".wav");
        if (!SoundGen::WriteWav(path, SoundGen::ToPcm16(clip.samples), SoundGen::kSampleRate)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-22s %6.3f s  peak %6.1f dBFS  loudness %6.1f dBFS%s\n", clip.name.c_str(),
                    static_cast<double>(clip.samples.size()) / SoundGen::kSampleRate,
                    SoundGen::PeakDb(clip.samples),
                    SoundGen::LoudnessDb(clip.samples, SoundGen::kLoudnessWindowSeconds),
                    clip.loop ? "  (loop)" : "");
    }
    return failures == 0 ? 0 : 1;
}
