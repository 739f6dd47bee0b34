#pragma once
// Desktop sound through SDL2_mixer. Every asset is synthesized once when the device opens.
// Without a usable device the object stays silent but keeps answering like a working one,
// so the game runs the same on a machine with no sound card.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "host/audio.h"

struct Mix_Chunk;

namespace plat {

class SdlAudio : public Audio {
  public:
    // Never null. Says on stderr (one line) when it had to fall back to silence.
    static std::unique_ptr<Audio> create();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int play(const std::string& name, int loops) override;
    void stopAll() override;
    bool has(const std::string& name) const override;

    // False when running silent.
    bool opened() const { return mixerOpen_; }
    // Mixer channels sounding right now; 0 when silent.
    int playingCount() const;
    // Length of the loaded sound as the device will play it; 0 when it is not loaded.
    double loadedSeconds(const std::string& name) const;

  private:
    SdlAudio();
    bool open();
    void loadAssets();
    void close();

    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };

    std::set<std::string> names_;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
    std::set<std::string> warned_;
    bool subsystemUp_ = false;
    bool mixerOpen_ = false;
    int rate_ = 0;
    int channels_ = 0;
    int bytesPerSample_ = 0;
    int nextId_ = 1;
};

}  // namespace plat
