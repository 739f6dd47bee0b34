#pragma once
// An operation that waits for later work says so, once per stage, instead of doing nothing
// in silence: "showSmartBanner (the banner advertisement): not built yet".
#include <string>

#include "engine/clip.h"
#include "engine/stage.h"

namespace game {

inline void notBuiltYet(plat::Clip& any, const std::string& asked) {
    any.stage().warnOnce(asked + ": not built yet");
}

}  // namespace game
