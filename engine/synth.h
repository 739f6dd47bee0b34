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
// "object" (rising arpeggio), "click" (dial tick). Names are case-sensitive.
std::vector<std::string> assetNames();

// An unknown name or a rate <= 0 gives no samples.
Pcm synthesize(const std::string& name, int rate);

// A complete mono 16-bit PCM WAV file image of `pcm`.
std::vector<uint8_t> toWav(const Pcm& pcm);

}  // namespace plat
