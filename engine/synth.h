#pragma once
// Every sound in the game is computed here; no sound files ship. Same name and rate always
// give the same samples, so the game sounds alike everywhere and tests can pin it down.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct Pcm {
    int rate = 0;
    std::vector<int16_t> samples;  // mono
};

// "bgSound" (looping tune), "Button" (wooden thunk), "button" (two-note chime),
// "object" (rising arpeggio), "click" (dial tick), "Wrong" (a tap that does nothing),
// "Locked" (a try of something shut). Names are case-sensitive.
std::vector<std::string> assetNames();

// An unknown name or a rate <= 0 gives no samples.
Pcm synthesize(const std::string& name, int rate);

// The rate to make a sound at for an output running at outputRate, which resamples what it
// is given: the output's own, except for the tune, which holds nothing above 3.2 kHz and
// is made at half an output rate of 32 kHz or more: its 12 s are the largest thing the page
// holds in memory while they are made.
int synthRate(const std::string& name, int outputRate);

// A complete mono 16-bit PCM WAV file image of `pcm`.
std::vector<uint8_t> toWav(const Pcm& pcm);

}  // namespace plat
