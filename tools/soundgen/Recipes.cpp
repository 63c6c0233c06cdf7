#include "Recipes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "Rng.h"
#include "Voices.h"

namespace SoundGen {

namespace {

// Edges of every one-shot: a soft start that keeps the transient, a longer tail fade.
constexpr double kFadeIn = 0.0015;
constexpr double kFadeOut = 0.02;

std::string Numbered(const char* stem, int n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%02d", stem, n);
    return name;
}

Clip Finish(std::string name, Buffer samples) {
    HighPass(samples, 35.0);  // no DC or sub rumble a phone speaker cannot play anyway
    // Into a known range first, so the saturation only rounds the very peaks.
    Normalise(samples, 0.0, -2.0, kLoudnessWindowSeconds);
    SoftClip(samples, 0.6);
    FadeEdges(samples, kFadeIn, kFadeOut);
    Normalise(samples, kEffectLoudnessDb, kEffectPeakCeilingDb, kLoudnessWindowSeconds);
    return {std::move(name), std::move(samples), false};
}

// ---- pops: soft, round, silicone ----

// Families of pops: the default set and two level sets, each a range that every variant draws from.
struct PopFamily {
    double startLo, startHi, endLo, endHi, ampTauLo, ampTauHi, seconds;
};
constexpr PopFamily kSoftPops{700, 880, 260, 320, 0.028, 0.038, 0.2};
constexpr PopFamily kBubblyPops{1000, 1200, 380, 450, 0.022, 0.030, 0.18};
constexpr PopFamily kDeepPops{500, 620, 175, 215, 0.036, 0.048, 0.24};

Buffer Pop(const PopFamily& family, std::uint32_t seed) {
    Rng rng(seed);
    ThumpParams p;
    p.seconds = family.seconds;
    p.startHz = rng.Uniform(family.startLo, family.startHi);
    p.endHz = rng.Uniform(family.endLo, family.endHi);
    p.pitchTau = rng.Uniform(0.007, 0.011);
    p.ampTau = rng.Uniform(family.ampTauLo, family.ampTauHi);
    p.overtoneLevel = rng.Uniform(0.16, 0.26);
    p.noiseLevel = rng.Uniform(0.22, 0.32);
    p.noiseHz = rng.Uniform(1800, 2600);
    p.cavityLevel = rng.Uniform(0.05, 0.09);
    p.cavityHz = p.endHz * rng.Uniform(3.0, 3.6);
    return Thump(p, rng);
}

// ---- merges: squishy thumps ----

Buffer Merge(double pitch, std::uint32_t seed) {
    Rng rng(seed);
    ThumpParams p;
    p.seconds = 0.42;
    p.startHz = 300 * pitch;
    p.endHz = 112 * pitch;
    p.pitchTau = 0.03;
    p.attack = 0.003;
    p.ampTau = 0.09;
    // The octave gives the thump a body a phone speaker can play.
    p.overtoneLevel = 0.5;
    p.overtoneTau = 0.065;
    p.noiseLevel = 0.1;
    p.noiseHz = 1500;
    p.squishLevel = rng.Uniform(0.25, 0.32);
    p.squishFromHz = 2400 * pitch;
    p.squishToHz = 350 * pitch;
    p.squishTau = rng.Uniform(0.06, 0.08);
    p.wobbleHz = rng.Uniform(16, 20);
    p.wobbleDepth = 0.3;
    p.wobbleTau = 0.1;
    return Thump(p, rng);
}

// The last piece lands: a bigger squish, then a rising sparkle.
Buffer MergeFinal(double pitch, const std::vector<double>& sparkle, std::uint32_t seed) {
    Rng rng(seed);
    ThumpParams p;
    p.seconds = 0.6;
    p.startHz = 340 * pitch;
    p.endHz = 100 * pitch;
    p.pitchTau = 0.04;
    p.attack = 0.003;
    p.ampTau = 0.14;
    p.overtoneLevel = 0.5;
    p.overtoneTau = 0.09;
    p.noiseLevel = 0.12;
    p.noiseHz = 1400;
    p.squishLevel = 0.32;
    p.squishFromHz = 2800 * pitch;
    p.squishToHz = 320 * pitch;
    p.squishTau = 0.09;
    p.wobbleHz = 14;
    p.wobbleDepth = 0.32;
    p.wobbleTau = 0.14;
    Buffer out = Thump(p, rng);
    for (std::size_t i = 0; i < sparkle.size(); ++i) {
        Mix(out, Bell(NoteHz(sparkle[i]), 1.25, 0.3), 0.1 + 0.07 * static_cast<double>(i), 0.28);
    }
    return out;
}

// ---- crystals: bright chimes ----

Buffer Crystal(double midi) {
    // Long enough to ring out: cut at a fifth of a second the chime would stop mid-ring.
    Buffer out = Bell(NoteHz(midi), 1.1, 0.21);
    Mix(out, Bell(NoteHz(midi + 7), 1.0, 0.18), 0.055, 0.65);
    return out;
}

// ---- wins: short bright fanfares ----

struct FanfareNote {
    double midi, start, hold, gain;
};

Buffer Fanfare(const std::vector<FanfareNote>& notes, double sparkleMidi, double sparkleAt) {
    Buffer out;
    for (const FanfareNote& n : notes) Mix(out, Horn(NoteHz(n.midi), n.hold, 0.09), n.start, n.gain);
    Mix(out, Bell(NoteHz(sparkleMidi), 1.3, 0.33), sparkleAt, 0.25);
    Mix(out, Bell(NoteHz(sparkleMidi + 4), 1.25, 0.3), sparkleAt + 0.06, 0.18);
    out.resize(out.size() + SampleCount(0.05), 0.0);
    return out;
}

Buffer WinA() {
    return Fanfare({{72, 0.00, 0.08, 1.0},
                    {76, 0.10, 0.08, 1.0},
                    {79, 0.20, 0.08, 1.0},
                    {84, 0.30, 0.50, 1.0},
                    {76, 0.30, 0.50, 0.45},
                    {79, 0.30, 0.50, 0.45}},
                   96, 0.30);
}

Buffer WinB() {
    return Fanfare({{67, 0.00, 0.07, 1.0},
                    {72, 0.09, 0.07, 1.0},
                    {76, 0.18, 0.07, 1.0},
                    {79, 0.27, 0.12, 1.0},
                    {76, 0.41, 0.07, 0.9},
                    {84, 0.50, 0.55, 1.0},
                    {79, 0.50, 0.55, 0.45},
                    {76, 0.50, 0.55, 0.4}},
                   91, 0.50);
}

Buffer WinDeep() {
    return Fanfare({{60, 0.00, 0.10, 1.0},
                    {64, 0.12, 0.10, 1.0},
                    {67, 0.24, 0.10, 1.0},
                    {72, 0.36, 0.55, 1.0},
                    {64, 0.36, 0.55, 0.5},
                    {67, 0.36, 0.55, 0.5}},
                   84, 0.36);
}

// ---- interface sounds ----

Buffer Click() {
    Rng rng(7);
    ThumpParams p;
    p.seconds = 0.07;
    p.startHz = 1300;
    p.endHz = 820;
    p.pitchTau = 0.004;
    p.attack = 0.0006;
    p.ampTau = 0.011;
    p.overtoneLevel = 0.1;
    p.overtoneTau = 0.006;
    p.noiseLevel = 0.18;
    p.noiseHz = 3000;
    return Thump(p, rng);
}

// The single reward appears: a rising sparkle over a soft swell.
Buffer Reward() {
    Buffer out;
    Mix(out, Pad(NoteHz(72), 0.45, 0.15, 0.18), 0.0, 0.3);
    Mix(out, Pad(NoteHz(79), 0.45, 0.15, 0.18), 0.0, 0.25);
    const double notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) Mix(out, Bell(NoteHz(notes[i]), 1.25, 0.28), 0.05 + 0.07 * i, 0.5);
    return out;
}

// The shop opens: a friendly two-note ding over a light thump.
Buffer Shop() {
    Rng rng(11);
    ThumpParams p;
    p.seconds = 0.25;
    p.startHz = 420;
    p.endHz = 150;
    p.pitchTau = 0.015;
    p.ampTau = 0.05;
    p.noiseLevel = 0.08;
    Buffer out = Thump(p, rng);
    for (double& s : out) s *= 0.5;
    Mix(out, Bell(NoteHz(79), 1.3, 0.28), 0.0, 0.8);
    Mix(out, Bell(NoteHz(84), 1.5, 0.32), 0.13, 0.8);
    return out;
}

// The bonus level is offered: a playful whoop up, then a chime pair.
Buffer Bonus() {
    Buffer out = Glide(260, 780, 0.28, 0.5);
    for (double& s : out) s *= 0.8;
    Mix(out, Bell(NoteHz(88), 1.3, 0.28), 0.30, 0.55);
    Mix(out, Bell(NoteHz(95), 1.2, 0.25), 0.38, 0.45);
    return out;
}

// A purchase: the classic two-step coin, rounded off.
Buffer Buy() {
    Buffer out = Hollow(NoteHz(83), 0.08, 0.002, 0.2, 0.0);
    FadeEdges(out, 0.0, 0.006);
    Mix(out, Hollow(NoteHz(88), 0.62, 0.002, 0.12, 0.0), 0.075, 1.0);
    return out;
}

// A refusal: two soft, falling "bup"s, never a buzzer.
Buffer Error() {
    // Each bup rings out under the next rather than stopping where it starts.
    Buffer out = Hollow(NoteHz(63), 0.3, 0.008, 0.06, -0.03);
    Mix(out, Hollow(NoteHz(59), 0.42, 0.008, 0.08, -0.04), 0.16, 1.0);
    LowPass(out, 2200);
    return out;
}

// A piece leaves the table: a short, airy lift that rises, soft as a breath.
Buffer Lift() {
    Rng rng(13);
    ThumpParams p;
    p.seconds = 0.16;
    p.startHz = 330;
    p.endHz = 520;  // rising: the piece goes up
    p.pitchTau = 0.03;
    p.attack = 0.006;
    p.ampTau = 0.04;
    p.overtoneLevel = 0.08;
    p.noiseLevel = 0.12;
    p.noiseHz = 1500;
    p.noiseTau = 0.012;
    Buffer out = Thump(p, rng);
    LowPass(out, 2500);
    return out;
}

// A piece dropped away from its place: one short, soft, falling "boop", kind rather than wrong.
Buffer Boop() {
    Buffer out = Hollow(NoteHz(62), 0.26, 0.01, 0.07, -0.06);
    LowPass(out, 1800);
    return out;
}

// ---- music: a quiet, warm loop of six four-bar phrases, about 64 s ----

Clip Music() {
    constexpr double kBeat = 60.0 / 90.0;  // 90 BPM; a beat is a whole number of samples (14700)
    constexpr double kBar = 4 * kBeat;

    // A phrase is four chords; each section plays one phrase with its own melody and voices, so
    // the loop is long enough that a level never hears it come round.
    struct Chord {
        double tones[3];
        double bass;
    };
    static constexpr Chord kC{{60, 64, 67}, 48}, kAm{{57, 60, 64}, 45}, kF{{53, 57, 60}, 41},
        kG{{55, 59, 62}, 43}, kDm{{50, 53, 57}, 38}, kEm{{52, 55, 59}, 40};
    struct Section {
        Chord chords[4];
        double melody[4][8];  // eighths; negative is a rest
        bool pulse;           // the soft heartbeat
        bool bells;           // a high answering chime on the off-bars
    };
    static const Section kSections[] = {
        {{kC, kAm, kF, kG},
         {{76, -1, 79, 84, -1, 79, 76, -1},
          {76, -1, 81, 84, -1, 81, 76, 72},
          {72, -1, 77, 81, -1, 77, 72, -1},
          {74, -1, 79, 83, -1, 79, 74, 71}},
         true,
         false},
        {{kC, kAm, kF, kG},
         {{79, -1, 76, -1, 72, -1, 76, 79},
          {81, -1, 76, -1, 72, -1, 76, -1},
          {77, -1, 81, -1, 84, -1, 81, 77},
          {79, -1, -1, 74, -1, 71, 74, -1}},
         true,
         true},
        {{kF, kG, kEm, kAm},
         {{72, -1, -1, -1, 74, -1, 76, -1},
          {74, -1, -1, -1, 76, -1, 79, -1},
          {76, -1, -1, 79, -1, 76, 74, -1},
          {72, -1, -1, -1, -1, -1, -1, -1}},
         false,
         false},
        {{kDm, kG, kC, kAm},
         {{74, 77, 81, -1, 77, -1, 74, -1},
          {74, 79, 83, -1, 79, -1, 74, -1},
          {76, 79, 84, -1, 79, -1, 76, -1},
          {76, 81, 84, -1, 81, -1, 76, -1}},
         true,
         true},
        {{kF, kC, kDm, kG},
         {{81, -1, 79, -1, 77, -1, 76, -1},
          {76, -1, -1, -1, 79, -1, -1, -1},
          {77, -1, 76, -1, 74, -1, 72, -1},
          {74, -1, -1, -1, 71, -1, -1, -1}},
         false,
         true},
        {{kC, kAm, kF, kG},
         {{76, -1, 79, 84, -1, 79, 76, -1},
          {76, -1, 81, 84, -1, 81, 76, 72},
          {72, -1, 77, 81, -1, 77, 72, 74},
          {74, -1, 71, -1, 67, -1, -1, -1}},
         true,
         false},
    };
    constexpr int kSectionCount = static_cast<int>(sizeof kSections / sizeof kSections[0]);
    const std::size_t loopLength = static_cast<std::size_t>(kSectionCount * 4 * 4) * SampleCount(kBeat);

    Buffer pad, bass, mallet, pulse, bells;
    Rng rng(2024);
    for (int sec = 0; sec < kSectionCount; ++sec) {
        const Section& section = kSections[sec];
        for (int b = 0; b < 4; ++b) {
            const Chord& chord = section.chords[b];
            const double at = (sec * 4 + b) * kBar;
            for (double note : chord.tones) {
                Mix(pad, Pad(NoteHz(note), kBar - 0.1, 0.4, 0.45), at, 0.16);
                // A quiet octave above keeps the chords audible on a small speaker.
                Mix(pad, Pad(NoteHz(note + 12), kBar - 0.1, 0.4, 0.45), at, 0.06);
            }
            Mix(bass, Bass(NoteHz(chord.bass), 1.3), at, 0.35);
            Mix(bass, Bass(NoteHz(chord.bass), 1.3), at + 2 * kBeat, 0.28);
            for (int e = 0; e < 8; ++e) {
                const double note = section.melody[b][e];
                if (note < 0) continue;
                const double accent = (e % 2 == 0) ? 1.0 : 0.8;
                Mix(mallet, Mallet(NoteHz(note), 1.2), at + e * kBeat / 2, 0.2 * accent);
            }
            if (section.bells && b % 2 == 1)
                Mix(bells, Bell(NoteHz(chord.tones[2] + 24), 1.6, 0.35), at + 3 * kBeat, 0.07);
            if (!section.pulse) continue;
            // A soft heartbeat on the first beat of each bar.
            ThumpParams kick;
            kick.seconds = 0.4;
            kick.startHz = 140;
            kick.endHz = 55;
            kick.pitchTau = 0.03;
            kick.attack = 0.004;
            kick.ampTau = 0.09;
            kick.overtoneLevel = 0.05;
            kick.noiseLevel = 0.02;
            Mix(pulse, Thump(kick, rng), at, 0.3);
        }
    }
    LowPass(pad, 3000);

    Buffer mix;
    Mix(mix, pad, 0.0);
    Mix(mix, bass, 0.0);
    Mix(mix, mallet, 0.0);
    Mix(mix, pulse, 0.0);
    Mix(mix, bells, 0.0);
    HighPass(mix, 35.0);
    WrapIntoLoop(mix, loopLength);
    RotateLoopToZeroCrossing(mix, 0.03);
    Normalise(mix, kMusicLoudnessDb, kMusicPeakCeilingDb, static_cast<double>(loopLength) / kSampleRate);
    return {"music_loop", std::move(mix), true};
}

}  // namespace

std::vector<Clip> MakeAllClips() {
    std::vector<Clip> clips;
    for (int i = 1; i <= 6; ++i) clips.push_back(Finish(Numbered("pop", i), Pop(kSoftPops, 100 + i)));
    for (int i = 1; i <= 3; ++i)
        clips.push_back(Finish(Numbered("pop_bubbly", i), Pop(kBubblyPops, 200 + i)));
    for (int i = 1; i <= 3; ++i) clips.push_back(Finish(Numbered("pop_deep", i), Pop(kDeepPops, 300 + i)));

    const double mergePitch[] = {0.92, 1.0, 1.1};
    for (int i = 1; i <= 3; ++i)
        clips.push_back(Finish(Numbered("merge", i), Merge(mergePitch[i - 1], 400 + i)));
    for (int i = 1; i <= 2; ++i)
        clips.push_back(Finish(Numbered("merge_bubbly", i), Merge(1.3 + 0.1 * i, 450 + i)));

    clips.push_back(Finish("merge_final_01", MergeFinal(1.0, {84, 88, 91, 96}, 501)));
    clips.push_back(Finish("merge_final_02", MergeFinal(0.9, {79, 84, 88, 91}, 502)));
    clips.push_back(Finish("merge_final_deep_01", MergeFinal(0.75, {72, 76, 79, 84}, 503)));

    const double crystalNotes[] = {88, 91, 93};  // E6, G6, A6
    for (int i = 1; i <= 3; ++i)
        clips.push_back(Finish(Numbered("crystal", i), Crystal(crystalNotes[i - 1])));

    clips.push_back(Finish("win_01", WinA()));
    clips.push_back(Finish("win_02", WinB()));
    clips.push_back(Finish("win_deep_01", WinDeep()));

    clips.push_back(Finish("click", Click()));
    clips.push_back(Finish("reward", Reward()));
    clips.push_back(Finish("shop", Shop()));
    clips.push_back(Finish("bonus", Bonus()));
    clips.push_back(Finish("buy", Buy()));
    clips.push_back(Finish("error", Error()));
    clips.push_back(Finish("lift", Lift()));
    clips.push_back(Finish("boop", Boop()));

    clips.push_back(Music());
    return clips;
}

}  // namespace SoundGen
