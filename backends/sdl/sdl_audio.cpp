#include "backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <iostream>

#include "backends/sdl/run_time_libs.h"
#include "engine/synth.h"

namespace plat {

namespace {

// SDL_mixer is opened when the first sound is wanted, not at start-up: it brings some forty
// libraries of codecs with it, and loading them would hold up the first frame.
struct Mixer {
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_CloseAudio) CloseAudio;
};

// Null (with the reason on stderr, once) when the library or one of its calls is missing.
const Mixer* mixer() {
    static const Mixer* loaded =
        openCalls<Mixer>("libSDL2_mixer-2.0.so.0", "audio", "SDL_mixer", "playing silently",
                         [](void* lib, Mixer& m) {
                             return bindCall(lib, "Mix_OpenAudio", m.OpenAudio) &&
                                    bindCall(lib, "Mix_QuerySpec", m.QuerySpec) &&
                                    bindCall(lib, "Mix_AllocateChannels", m.AllocateChannels) &&
                                    bindCall(lib, "Mix_LoadWAV_RW", m.LoadWAV_RW) &&
                                    bindCall(lib, "Mix_PlayChannel", m.PlayChannel) &&
                                    bindCall(lib, "Mix_HaltChannel", m.HaltChannel) &&
                                    bindCall(lib, "Mix_Playing", m.Playing) &&
                                    bindCall(lib, "Mix_FreeChunk", m.FreeChunk) &&
                                    bindCall(lib, "Mix_CloseAudio", m.CloseAudio);
                         });
    return loaded;
}

// Every sound is made mono, and none holds anything worth hearing above 11 kHz (the
// synthesizer leaves out partials past half the rate): at this rate and layout the mixer
// keeps each sound as it is made, 44 KB a second, where 44.1 kHz stereo took 176 KB.
constexpr int kRate = 22050;
constexpr int kOutputChannels = 1;
constexpr int kChunkFrames = 1024;
// Music, a few overlapping effects and headroom for fast clicking on a dial.
constexpr int kMixChannels = 16;
}  // namespace

void SdlAudio::ChunkFree::operator()(Mix_Chunk* c) const {
    mixer()->FreeChunk(c);
}

SdlAudio::SdlAudio() {
    for (const std::string& n : assetNames()) {
        names_.insert(n);
        pending_[n];
    }
}

SdlAudio::~SdlAudio() {
    close();
}

std::unique_ptr<Audio> SdlAudio::create() {
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

bool SdlAudio::ensureOpen() {
    if (!tried_) {
        tried_ = true;
        if (!open()) close();
    }
    return mixerOpen_;
}

bool SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "audio: no sound device (" << SDL_GetError() << "), playing silently\n";
        return false;
    }
    subsystemUp_ = true;
    if (!mixer()) return false;
    if (mixer()->OpenAudio(kRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) {
        std::cerr << "audio: cannot open the mixer (" << Mix_GetError() << "), playing silently\n";
        return false;
    }
    mixerOpen_ = true;
    Uint16 format = 0;
    if (mixer()->QuerySpec(&rate_, &format, &channels_) == 0) {
        std::cerr << "audio: mixer gave no format (" << Mix_GetError() << "), playing silently\n";
        return false;
    }
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    mixer()->AllocateChannels(kMixChannels);
    return true;
}

void SdlAudio::prepare() {
    if (!ensureOpen() || worker_.joinable()) return;
    worker_ = std::thread([this] { work(); });
}

void SdlAudio::work() {
    // The short effects can be asked for at the first tap; the tune only at the first scene.
    std::vector<std::string> order(names_.begin(), names_.end());
    std::stable_partition(order.begin(), order.end(),
                          [](const std::string& n) { return n != "bgSound"; });
    for (const std::string& name : order) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            Pending& p = pending_[name];
            if (p.state != Making::NotYet) continue;
            p.state = Making::InProgress;
        }
        std::vector<uint8_t> wav = toWav(synthesize(name, rate_));
        std::lock_guard<std::mutex> lock(mutex_);
        Pending& p = pending_[name];
        p.wav = std::move(wav);
        p.state = Making::Done;
        made_.notify_all();
    }
}

std::vector<uint8_t> SdlAudio::takeWav(const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex_);
    Pending& p = pending_[name];
    if (p.state == Making::NotYet) {
        p.state = Making::InProgress;
        lock.unlock();
        // Synthesized at the device rate so the mixer only has to widen mono to its layout.
        std::vector<uint8_t> wav = toWav(synthesize(name, rate_));
        lock.lock();
        p.state = Making::Done;
        made_.notify_all();
        return wav;
    }
    made_.wait(lock, [&] { return p.state == Making::Done; });
    return std::move(p.wav);
}

Mix_Chunk* SdlAudio::chunk(const std::string& name) {
    if (!has(name) || failed_.count(name) || !ensureOpen()) return nullptr;
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second.get();
    const std::vector<uint8_t> wav = takeWav(name);
    // The mixer converts into a buffer of its own, so `wav` may go when this returns.
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* c = rw ? mixer()->LoadWAV_RW(rw, 1) : nullptr;
    if (!c) {
        std::cerr << "audio: cannot load sound \"" << name << "\" (" << Mix_GetError() << ")\n";
        failed_.insert(name);
        return nullptr;
    }
    chunks_.emplace(name, std::unique_ptr<Mix_Chunk, ChunkFree>(c));
    return c;
}

void SdlAudio::close() {
    if (worker_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        worker_.join();
    }
    if (mixerOpen_) {
        mixer()->HaltChannel(-1);
        // Chunks must go before the device they were converted for.
        chunks_.clear();
        mixer()->CloseAudio();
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
    Mix_Chunk* c = chunk(name);
    if (!c) return id;
    // Only the endless mark loops forever; SDL would also read any negative count that way.
    const int sdlLoops = loops >= kLoopForever ? -1 : (loops < 0 ? 0 : loops);
    if (mixer()->PlayChannel(-1, c, sdlLoops) < 0) {
        std::cerr << "audio: \"" << name << "\" not played (" << Mix_GetError() << ")\n";
    }
    return id;
}

void SdlAudio::stopAll() {
    if (mixerOpen_) mixer()->HaltChannel(-1);
}

bool SdlAudio::has(const std::string& name) const {
    return names_.count(name) != 0;
}

int SdlAudio::playingCount() const {
    return mixerOpen_ ? mixer()->Playing(-1) : 0;
}

double SdlAudio::loadedSeconds(const std::string& name) {
    Mix_Chunk* c = chunk(name);
    if (!c || rate_ <= 0 || channels_ <= 0 || bytesPerSample_ <= 0) return 0.0;
    const double frames = static_cast<double>(c->alen) / (channels_ * bytesPerSample_);
    return frames / rate_;
}

}  // namespace plat
