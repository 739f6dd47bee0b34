#pragma once
// What the game asks of sound: fire a named effect or tune, and silence everything on the
// way out of a scene. Nothing here can fail loudly; a machine without sound still plays.
#include <string>

namespace plat {

// Loop count at or above this means the sound repeats until stopAll.
constexpr int kLoopForever = 1000000;

class Audio {
  public:
    virtual ~Audio() = default;
    // Play asset `name` from its start. loops = extra repetitions (0 = once); loops >= 1000000
    // means endless. Returns an instance id > 0, or 0 when no asset has that name (then one
    // warning line on stderr, once per name).
    virtual int play(const std::string& name, int loops) = 0;
    // Stops every playing sound, music and effects alike.
    virtual void stopAll() = 0;
    virtual bool has(const std::string& name) const = 0;
};

}  // namespace plat
