#pragma once
// A continued game whose record was written during a use animation, before its input-on
// frame, has the use flag set without the hotspot changes of that frame: make them now, so
// the lists are those the animation would have left. Run right after the load, before any
// scene is entered. It reads only rows and state, so the controller runs it without knowing
// the use-spot mechanism.
namespace game {

void completeInputOnCalls();

}  // namespace game
