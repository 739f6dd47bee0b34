#pragma once
// The answer to a tap that does nothing: a short effect of its own, a shake of what was tapped
// and, with an item selected, a brief flash of that item in the panel. It changes no game
// state and takes no input lock, so the player can tap on at once; all of it is bound to the
// clips it moves, so nothing is left behind when they go away mid-shake.
#include "engine/clip.h"

namespace game {

enum class Refusal {
    Wrong,   // that does not go there (a wrong item, none, a tap on nothing that reacts)
    Locked,  // it is shut (a door that no longer opens, a lock a wrong press has shut)
};

void answerTap(plat::Clip& tapped, Refusal why);

class Ads;
// A press the input lock stopped (an animation, a fade, a reveal under way): a small hourglass
// where it landed, fading out; silent, and it changes nothing.
void answerHeldPress(Ads& a, plat::Vec2 at);

}  // namespace game
