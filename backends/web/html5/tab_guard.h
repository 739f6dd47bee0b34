#pragma once
// One game across the page's tabs and windows: one tab has the game, any other shows the
// notice "The game is open in another tab" with a button that takes the game over, and the
// tab that lost it shows the same notice. The Web Locks API decides where the browser has it;
// elsewhere the tabs tell each other through a BroadcastChannel, or through storage events
// where even that is missing.
#include <string>

namespace plat::web {

class TabListener {
  public:
    enum class State { Owner, Waiting, Lost };
    virtual ~TabListener() = default;
    // Owner: play. Waiting: this tab has not had the game yet; hold it until it has.
    // Lost: another tab took the game; hold it and write nothing more.
    virtual void tabState(State s) = 0;
    // Whether this tab's game has state of its own that the store may no longer match (a game
    // started or continued): such a tab reloads to take the game over.
    virtual bool tabGameUnderWay() = 0;
};

// Starts the guard under a name (the store's). Once per page.
void startTabGuard(TabListener& listener, const std::string& name);
// The store found that another tab wrote the game meanwhile: this tab gives it up, later
// (never from inside the store's own call).
void loseGameToOtherTab();

}  // namespace plat::web
