#pragma once
// Scripted stand-in for SdlAudio in game tests: no device, just a record of what the game
// asked to hear. There is no clock here, so every sound started counts as playing until
// stopAll, one-shots included; tests that care about a short effect ending must not rely on
// it stopping by itself.
#include <set>
#include <string>
#include <vector>

#include "host/audio.h"

namespace plat {

class TestAudio : public Audio {
  public:
    struct Play {
        std::string name;
        int loops = 0;
        int id = 0;  // 0 for a name with no asset
        bool operator==(const Play&) const = default;
    };

    TestAudio();

    int play(const std::string& name, int loops) override;
    void stopAll() override;
    bool has(const std::string& name) const override;

    // Every call to play in order, unknown names included (with id 0).
    const std::vector<Play>& plays() const { return plays_; }
    // Known sounds started since the last stopAll, in start order.
    const std::vector<Play>& playing() const { return playing_; }
    bool isPlaying(const std::string& name) const;
    int stopAllCount() const { return stopAllCount_; }
    // Names that drew the unknown-sound warning, each once, in order.
    const std::vector<std::string>& warnings() const { return warnings_; }

  private:
    std::set<std::string> names_;
    std::vector<Play> plays_;
    std::vector<Play> playing_;
    std::vector<std::string> warnings_;
    int stopAllCount_ = 0;
    int nextId_ = 1;
};

}  // namespace plat
