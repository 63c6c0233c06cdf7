#pragma once

#include "Rng.h"
#include "Signal.h"

namespace SoundGen {

// A pitched thump: a sine whose pitch drops fast from startHz towards endHz, an overtone, a short
// filtered-noise transient and, for squishy sounds, a swept noise "squish" and a jelly wobble.
struct ThumpParams {
    double seconds = 0.2;
    double startHz = 640;
    double endHz = 190;
    double pitchTau = 0.009;
    double attack = 0.0012;
    double ampTau = 0.035;
    double overtoneRatio = 2.0;
    double overtoneLevel = 0.2;
    double overtoneTau = 0.015;
    double noiseLevel = 0.3;
    double noiseHz = 2200;
    double noiseQ = 0.9;
    double noiseTau = 0.003;
    // A ringing band of noise: the hollow of the dome.
    double cavityLevel = 0.0;
    double cavityHz = 900;
    double cavityTau = 0.02;
    double squishLevel = 0.0;
    double squishFromHz = 2400;
    double squishToHz = 350;
    double squishTau = 0.07;
    double wobbleHz = 0.0;
    double wobbleDepth = 0.0;
    double wobbleTau = 0.1;
};
Buffer Thump(const ThumpParams& p, Rng& rng);

// A clean chime: near-harmonic partials that die away, the higher ones faster, with a slightly
// detuned twin of the fundamental for shimmer.
Buffer Bell(double hz, double seconds, double decay);

// A soft brass-like note for fanfares: band-limited sawtooth partials under an ADSR envelope with
// a late, gentle vibrato.
Buffer Horn(double hz, double holdSeconds, double releaseSeconds);

// A rounded, hollow note (odd partials) for the coin and error sounds, with a slight pitch bend.
Buffer Hollow(double hz, double seconds, double attack, double tau, double bend);

// A rising whistle-like glide with vibrato.
Buffer Glide(double fromHz, double toHz, double glideSeconds, double seconds);

// Music voices.
Buffer Pad(double hz, double holdSeconds, double attack, double releaseTau);
Buffer Mallet(double hz, double seconds);
Buffer Bass(double hz, double seconds);

}  // namespace SoundGen
