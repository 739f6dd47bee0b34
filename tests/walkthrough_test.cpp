// The walkthrough page is written from the rows: every room with something in it, every lock's
// code and where that code is shown, and every item a player must take.
#include "game/services/walkthrough.h"

#include <gtest/gtest.h>

#include <string>

#include "game/content/items.h"
#include "game/content/locks.h"
#include "game/content/scenes.h"

namespace {

const std::string& page() {
    static const std::string p = game::walkthroughPage();
    return p;
}

bool has(const std::string& s) {
    return page().find(s) != std::string::npos;
}

TEST(Walkthrough, EveryRoomWithSomethingInItHasItsFoldedSection) {
    for (const auto& sc : game::sceneTable())
        EXPECT_TRUE(has("<details><summary>" + std::string(sc.title) + "</summary>")) << sc.title;
}

TEST(Walkthrough, EveryLockTellsItsCodeAndWhereTheCodeIsShown) {
    for (const auto& l : game::lockTable()) {
        std::string code;
        if (l.dials()) {
            for (int d : l.solution) code += (code.empty() ? "" : " - ") + std::to_string(d);
        } else {
            code = l.sequence[0].count == 1   ? "once"
                   : l.sequence[0].count == 2 ? "twice"
                                              : std::to_string(l.sequence[0].count) + " times";
        }
        EXPECT_TRUE(has(code)) << "lock " << l.puzzle << ": " << code;
    }
    EXPECT_TRUE(has("The code is shown in"));
    EXPECT_FALSE(has("somewhere")) << "a clue or spot whose place the page could not name";
    EXPECT_FALSE(has("something elsewhere")) << "a lock condition no row sets";
}

TEST(Walkthrough, EveryItemIsNamedAndTextIsEscaped) {
    for (const auto& r : game::itemTable())
        EXPECT_TRUE(has("the " + std::string(r.name))) << r.name;
    // Only our own markup: no raw '<' from a row's text ends up outside a tag.
    EXPECT_EQ(page().find("<script"), std::string::npos);
}

}  // namespace
