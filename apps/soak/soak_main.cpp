// escape-soak: one step of scripts/soak.sh. It checks the store that the previous process
// left behind (killed at a random instant while it saved), continues that game through the
// menu's Continue, and then saves in a loop, a slightly different game each time, printing
// "saved N" once each save has returned.
//
//   escape-soak DIR LAST      LAST: the last N the previous process printed (-1: none yet)
//   escape-soak --check DIR LAST   only the check
//
// Exit status 0 when the check holds, 3 when it does not (the reason on stderr).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "apps/platforms.h"
#include "game/content/items.h"
#include "game/game.h"
#include "game/state/my_var.h"
#include "game/state/record.h"
#include "host/store.h"

namespace {

int fail(const std::string& why) {
    std::fprintf(stderr, "escape-soak: %s\n", why.c_str());
    return 3;
}

// Game N holds N seconds of play and the first N % 23 items: records of many lengths.
int itemsOf(int n) {
    return n % 23;
}

void shape(game::Ads& a, int n) {
    a.timerunss = n;
    a.array.clear();
    for (int k = itemsOf(n); k >= 1; --k) {
        a.array.push_back(k);
        game::MyVar.*(game::itemRow(k).taken) = true;
    }
}

void toMenu(game::Game& g) {
    g.stage().advanceMs(5000);
    g.stage().advanceTicks(260);
}

}  // namespace

int main(int argc, char** argv) {
    bool checkOnly = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    if (argc != (checkOnly ? 4 : 3)) {
        std::fprintf(stderr, "usage: escape-soak [--check] DIR LAST\n");
        return 2;
    }
    const std::filesystem::path dir = argv[checkOnly ? 2 : 1];
    const int last = std::atoi(argv[checkOnly ? 3 : 2]);

    game::Game g(game::headlessPlatform(dir));
    g.start();
    toMenu(g);
    game::Ads& a = g.ads();
    plat::KeyValueStore& so = *game::MyVar.so;

    // The check: once a save has returned, the record is that one or the next, whole.
    int resumed = -1;
    if (last >= 0) {
        if (so.size() == 0) return fail("the store is empty after save " + std::to_string(last));
        if (auto bad = game::checkRecord(so)) return fail("the record is damaged: " + *bad);
        if (!a.ch("loadbtn").visible) return fail("the menu offers no Continue");
        plat::PointerEvent e;
        a.loadbtn_fun(e);
        if (a.currentFrame() != game::MyVar.lastFrame || a.currentFrame() < 4)
            return fail("Continue did not reach the saved scene");
        resumed = a.timerunss;
        if (resumed != last && resumed != last + 1)
            return fail("the record holds game " + std::to_string(resumed) + ", not " +
                        std::to_string(last) + " or " + std::to_string(last + 1));
        if (static_cast<int>(a.array.size()) != itemsOf(resumed))
            return fail("the record of game " + std::to_string(resumed) + " holds " +
                        std::to_string(a.array.size()) + " items, not " +
                        std::to_string(itemsOf(resumed)));
        g.stage().advanceMs(1000);
    } else if (a.ch("loadbtn").visible) {
        plat::PointerEvent e;
        a.loadbtn_fun(e);
        resumed = a.timerunss;
    }
    std::printf("ok %d\n", resumed);
    std::fflush(stdout);
    if (checkOnly) return 0;

    if (resumed < 0) {  // nothing saved yet: a new game
        plat::PointerEvent e;
        a.playNow1(e);
        g.stage().advanceMs(1000);
        a.nxtpage(e);
        g.stage().advanceMs(1000);
        resumed = 0;
    }
    for (int n = resumed + 1;; ++n) {
        shape(a, n);
        a.saveFun();
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}
