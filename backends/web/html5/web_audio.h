#pragma once
// Sound through the page's Web Audio context, from the same synthesized sounds as the
// desktop. Each sound is computed the first time it is asked for, or earlier in an idle
// moment (warmUp), so nothing is synthesized before the first frame. Mobile browsers start
// the context suspended: resume() must run inside a tap, and again after every return to
// the front.
#include <set>
#include <string>

#include "host/audio.h"

namespace plat::web {

class WebAudio : public Audio {
  public:
    WebAudio();
    int play(const std::string& name, int loops) override;
    void stopAll() override;
    bool has(const std::string& name) const override;

    void resume();
    void suspend();
    // Synthesizes one sound not yet made; false when all are ready (or there is no sound).
    bool warmUp();
    // False when the browser gave no audio context: the game plays on in silence.
    bool available() const { return rate_ > 0; }

  private:
    void ensure(const std::string& name);

    std::set<std::string> names_;
    std::set<std::string> made_;
    std::set<std::string> warned_;
    int rate_ = 0;
    int nextId_ = 1;
};

}  // namespace plat::web
