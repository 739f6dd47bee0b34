#pragma once
// Desktop sound through SDL2_mixer, loaded and opened at the first need rather than at
// start-up. Sounds are synthesized once each, never before they are needed or asked for: the first
// play of a sound makes it if prepare() has not made it yet, and prepare() makes the rest on a
// worker thread, so start-up does not wait for them. Without a usable device the object stays
// silent but keeps answering like a working one, so the game runs the same on a machine with no
// sound card.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/audio.h"

struct Mix_Chunk;

namespace plat {

class SdlAudio : public Audio {
  public:
    // Never null. The device opens when first needed (prepare, a play, opened()); it says
    // on stderr (one line) when it had to fall back to silence.
    static std::unique_ptr<Audio> create();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int play(const std::string& name, int loops) override;
    void stopAll() override;
    bool has(const std::string& name) const override;

    // Starts synthesizing every sound not yet made on a worker, effects first.
    void prepare();

    // False when running silent. Opens the device if that was not tried yet.
    bool opened() { return ensureOpen(); }
    // Mixer channels sounding right now; 0 when silent.
    int playingCount() const;
    // Length of the sound as the device will play it (made now if need be); 0 when it
    // cannot be loaded.
    double loadedSeconds(const std::string& name);

  private:
    SdlAudio();
    bool open();
    bool ensureOpen();
    void close();
    // The mixer's copy of a sound, made now if need be; null when it cannot be loaded.
    Mix_Chunk* chunk(const std::string& name);
    // The sound as a WAV image, synthesized here unless the worker has it or is making it.
    std::vector<uint8_t> takeWav(const std::string& name);
    void work();

    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };

    std::set<std::string> names_;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
    std::set<std::string> failed_;  // could not be loaded; not tried again

    // Shared with the worker, under mutex_.
    enum class Making { NotYet, InProgress, Done };
    struct Pending {
        Making state = Making::NotYet;
        std::vector<uint8_t> wav;
    };
    std::mutex mutex_;
    std::condition_variable made_;
    std::map<std::string, Pending> pending_;
    bool stopping_ = false;
    std::thread worker_;

    std::set<std::string> warned_;
    bool tried_ = false;  // the device was opened, or found missing
    bool subsystemUp_ = false;
    bool mixerOpen_ = false;
    int rate_ = 0;
    int channels_ = 0;
    int bytesPerSample_ = 0;
    int nextId_ = 1;
};

}  // namespace plat
