#include "backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <iostream>

#include "engine/synth.h"

namespace plat {

namespace {
constexpr int kRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;
// Music, a few overlapping effects and headroom for fast clicking on a dial.
constexpr int kMixChannels = 16;
}  // namespace

void SdlAudio::ChunkFree::operator()(Mix_Chunk* c) const {
    Mix_FreeChunk(c);
}

SdlAudio::SdlAudio() {
    for (const std::string& n : assetNames()) names_.insert(n);
}

SdlAudio::~SdlAudio() {
    close();
}

std::unique_ptr<Audio> SdlAudio::create() {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    if (audio->open()) {
        audio->loadAssets();
    } else {
        audio->close();
    }
    return audio;
}

bool SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "audio: no sound device (" << SDL_GetError() << "), playing silently\n";
        return false;
    }
    subsystemUp_ = true;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) {
        std::cerr << "audio: cannot open the mixer (" << Mix_GetError() << "), playing silently\n";
        return false;
    }
    mixerOpen_ = true;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate_, &format, &channels_) == 0) {
        std::cerr << "audio: mixer gave no format (" << Mix_GetError() << "), playing silently\n";
        return false;
    }
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kMixChannels);
    return true;
}

void SdlAudio::loadAssets() {
    for (const std::string& name : names_) {
        // Synthesized at the device rate so the mixer only has to widen mono to its layout.
        const std::vector<uint8_t> wav = toWav(synthesize(name, rate_));
        // The mixer converts into a buffer of its own, so `wav` may go when this returns.
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            std::cerr << "audio: cannot load sound \"" << name << "\" (" << Mix_GetError() << ")\n";
            continue;
        }
        chunks_.emplace(name, std::unique_ptr<Mix_Chunk, ChunkFree>(chunk));
    }
}

void SdlAudio::close() {
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
        // Chunks must go before the device they were converted for.
        chunks_.clear();
        Mix_CloseAudio();
        mixerOpen_ = false;
    }
    if (subsystemUp_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
    }
}

int SdlAudio::play(const std::string& name, int loops) {
    if (!has(name)) {
        if (warned_.insert(name).second) {
            std::cerr << "audio: no sound named \"" << name << "\"\n";
        }
        return 0;
    }
    const int id = nextId_++;
    const auto it = chunks_.find(name);
    if (it == chunks_.end()) return id;
    // Only the endless mark loops forever; SDL would also read any negative count that way.
    const int sdlLoops = loops >= kLoopForever ? -1 : (loops < 0 ? 0 : loops);
    if (Mix_PlayChannel(-1, it->second.get(), sdlLoops) < 0) {
        std::cerr << "audio: \"" << name << "\" not played (" << Mix_GetError() << ")\n";
    }
    return id;
}

void SdlAudio::stopAll() {
    if (mixerOpen_) Mix_HaltChannel(-1);
}

bool SdlAudio::has(const std::string& name) const {
    return names_.count(name) != 0;
}

int SdlAudio::playingCount() const {
    return mixerOpen_ ? Mix_Playing(-1) : 0;
}

double SdlAudio::loadedSeconds(const std::string& name) const {
    const auto it = chunks_.find(name);
    if (it == chunks_.end() || rate_ <= 0 || channels_ <= 0 || bytesPerSample_ <= 0) return 0.0;
    const double frames = static_cast<double>(it->second->alen) / (channels_ * bytesPerSample_);
    return frames / rate_;
}

}  // namespace plat
