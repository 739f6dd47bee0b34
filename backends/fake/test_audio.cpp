/*
 * Sorts each play request by whether its name is a known asset: a known one gets a fresh id and
 * counts as playing until stopAll, an unknown one is only logged.
 */
#include "backends/fake/test_audio.h"

#include <algorithm>
#include <iostream>

#include "engine/synth.h"

namespace plat {

TestAudio::TestAudio() {
    for (const std::string& n : assetNames()) names_.insert(n);
}

int TestAudio::play(const std::string& name, int loops) {
    if (!has(name)) {
        // The search limits the stderr line to one per name; plays_ below still gets every
        // attempt.
        if (std::find(warnings_.begin(), warnings_.end(), name) == warnings_.end()) {
            warnings_.push_back(name);
            std::cerr << "audio: no sound named \"" << name << "\"\n";
        }
        plays_.push_back({name, loops, 0});
        return 0;
    }
    const Play p{name, loops, nextId_++};
    plays_.push_back(p);
    playing_.push_back(p);
    return p.id;
}

void TestAudio::stopAll() {
    // plays_ and nextId_ are kept, so ids are not reused after a stop.
    playing_.clear();
    ++stopAllCount_;
}

bool TestAudio::has(const std::string& name) const {
    return names_.count(name) != 0;
}

bool TestAudio::isPlaying(const std::string& name) const {
    return std::any_of(playing_.begin(), playing_.end(),
                       [&](const Play& p) { return p.name == name; });
}

}  // namespace plat
