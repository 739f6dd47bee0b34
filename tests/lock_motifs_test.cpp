// What ties each lock to its clues: a look of its own, a motif name, and cards that carry both.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/content/locks.h"
#include "game/content/scenes.h"
#include "game/puzzles/lock_art.h"
#include "game/services/walkthrough.h"
#include "game_fixture.h"

using game::LockRow;

namespace {

// Checks the lock table against the clue list, the cards drawn for the clues and the README. One
// group of helpers gathers picture names: those a lock owns, those a piece of art draws and those
// a card must draw, and the tests compare these sets. The other group words one table row per lock
// and clue, and the result must equal the README's lines character for character. Both start from
// the same lock rows, so a change to a row reaches the art checks and the table together.
std::vector<std::string_view> picturesOf(const LockRow& r) {
    const game::LockLook& k = r.look;
    std::vector<std::string_view> p{k.back,   k.face, k.cover,  k.opened,
                                    k.moving, k.clue, k.inside, k.object};
    p.insert(p.end(), k.inputs.begin(), k.inputs.end());
    // A lock may lack some parts; left in, the empty names would make two such locks seem to share
    // a picture.
    std::erase(p, std::string_view{});
    return p;
}

std::multiset<std::string> picturesIn(const plat::Art& a) {
    std::multiset<std::string> out;
    for (const auto& s : a)
        if (s.kind == plat::ShapeKind::Picture) out.insert(s.text);
    return out;
}

// What a card must draw: its lock's card and object, and the inputs it shows.
std::set<std::string> cardNeeds(const LockRow& r, int dial) {
    // A set, so a button that comes twice in a sequence is asked for once.
    std::set<std::string> need{std::string(r.look.clue), std::string(r.look.object)};
    if (r.dials()) {
        // Dial 0 stands for the whole solution; otherwise dials count from 1, so dial 2 asks for
        // inputs[1] alone.
        for (size_t k = 0; k < r.solution.size(); ++k)
            if (dial == 0 || dial == static_cast<int>(k + 1))
                need.insert(std::string(r.look.inputs[k]));
    } else {
        for (const auto& p : r.sequence)
            need.insert(std::string(r.look.inputs[static_cast<size_t>(p.button - 1)]));
    }
    return need;
}

std::string lockTitle(const LockRow& r) {
    // The hotspot counts from 1 and is checked against the scene's spots before it is used as an
    // index. With no match the title is the bare puzzle number.
    for (const auto& s : game::sceneTable())
        if (s.label == r.scene && r.hotspot >= 1 && r.hotspot <= static_cast<int>(s.spots.size()))
            return std::to_string(r.puzzle) + ", " +
                   std::string(s.spots[static_cast<size_t>(r.hotspot - 1)].name) + " (" +
                   std::string(s.title) + ")";
    return std::to_string(r.puzzle);
}

std::string lookWords(const LockRow& r) {
    const std::string_view face = r.look.face;
    // Cuts the name at its last "-face", which leaves the stem the lock's pictures share; a name
    // without it is kept whole.
    const std::string stem(face.substr(0, face.rfind("-face")));
    const size_t n = r.dials() ? r.solution.size() : static_cast<size_t>(r.buttons);
    return "`" + stem + "-*`, " + std::to_string(n) + (r.dials() ? " dials" : " buttons");
}

std::string clueWords(const game::LockClue& c, const LockRow& r) {
    std::string w = "`" + std::string(r.look.clue) + "` with `" + std::string(r.look.object) + "`";
    if (c.dial) w += ", dial " + std::to_string(c.dial) + " only";
    return w;
}

std::string whereWords(const game::LockClue& c) {
    std::string w = game::placeInWords(c.at);
    if (c.at.in == game::Holder::AfterLook) w += ", seen from the room once done";
    if (c.at.in == game::Holder::SpotAnim) w += ", while it plays";
    // Independent of the holder, so this can follow either of the phrases above.
    if (c.shownBy) w += ", once shown";
    return w;
}

// The README's lock table, as the rows make it.
std::vector<std::string> tableFromRows() {
    std::vector<std::string> t{
        "| lock | its look | its clue | the motif that ties them | where the clue is |",
        "|---|---|---|---|---|"};
    // Rows follow the lock table, then the clue list, so a lock with two clues gets two
    // neighbouring rows and a change of order in either shows as a difference.
    for (const LockRow& r : game::lockTable())
        for (const auto& c : game::lockClues())
            if (c.puzzle == r.puzzle)
                t.push_back("| " + lockTitle(r) + " | " + lookWords(r) + " | " + clueWords(c, r) +
                            " | " + std::string(c.motif) + " | " + whereWords(c) + " |");
    return t;
}

std::vector<std::string> tableInReadme() {
    // A README that can't be opened gives no lines, so the comparison fails on an empty table.
    std::ifstream in(std::string(ESCAPE_SOURCE_DIR) + "/README.md");
    std::vector<std::string> t;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        // The header is tested before the end of the table, so it is kept as the first line; the
        // first line that doesn't begin with a bar ends the reading.
        if (line.starts_with("| lock | its look |")) inside = true;
        if (inside && !line.starts_with("|")) break;
        if (inside) t.push_back(line);
    }
    return t;
}

}  // namespace

// No two locks share a picture or a motif name, and every lock has both.
TEST(LockMotifs, EveryLockLooksLikeNoOther) {
    std::map<std::string_view, int> owner;
    std::map<std::string_view, int> motif;
    for (const LockRow& r : game::lockTable()) {
        SCOPED_TRACE("lock " + std::to_string(r.puzzle));
        EXPECT_FALSE(r.look.motif.empty());
        EXPECT_FALSE(r.look.object.empty());
        // emplace leaves an existing entry alone, so on a clash m still points at the lock that
        // had the motif first.
        auto [m, fresh] = motif.emplace(r.look.motif, r.puzzle);
        EXPECT_TRUE(fresh) << "motif '" << r.look.motif << "' also on lock " << m->second;
        for (std::string_view p : picturesOf(r)) {
            auto [o, unused] = owner.emplace(p, r.puzzle);
            // Compares owners instead of asking whether the name was new, because one lock may use
            // the same picture for two of its parts.
            EXPECT_EQ(o->second, r.puzzle) << p << " is also lock " << o->second << "'s";
        }
    }
}

// Every lock's code lies somewhere, and every place that shows it carries the lock's motif:
// the row names it, and the card drawn there has the lock's card, object and inputs.
TEST_F(GameFixture, EveryLockHasAClueCarryingItsMotif) {
    std::map<int, int> clues;
    int n = 0;
    for (const game::LockClue& c : game::lockClues()) {
        // Cards are numbered from 1 in the order of the clue list, so n must go up once per clue.
        ++n;
        const LockRow* r = game::lockRow(c.puzzle);
        ASSERT_NE(r, nullptr) << "a clue of puzzle " << c.puzzle;
        SCOPED_TRACE("clue " + std::to_string(n) + " of lock " + std::to_string(c.puzzle));
        ++clues[c.puzzle];
        EXPECT_EQ(c.motif, r->look.motif);
        const plat::ClipDef* d = st().library().find(plat::numbered("LockClue_", n));
        ASSERT_NE(d, nullptr);
        plat::Art drawn;
        // Joins the art of the card's frames, so a picture counts whichever frame draws it.
        for (const auto& fr : d->art) drawn.insert(drawn.end(), fr.art.begin(), fr.art.end());
        const auto got = picturesIn(drawn);
        for (const std::string& p : cardNeeds(*r, c.dial)) EXPECT_GE(got.count(p), 1u) << p;
        // The reverse check: a card that also drew another lock's picture would point the player
        // to the wrong lock.
        const auto own = picturesOf(*r);
        for (const std::string& p : got)
            EXPECT_NE(std::find(own.begin(), own.end(), p), own.end()) << p << " is another's";
    }
    // A lock without a clue gets a count of 0 from the lookup and fails here.
    for (const LockRow& r : game::lockTable()) EXPECT_GE(clues[r.puzzle], 1) << "lock " << r.puzzle;
}

// The README's table is the rows': a row added, moved or renamed shows here.
TEST(LockMotifs, ReadmeTableIsTheRows) {
    const auto want = tableFromRows(), got = tableInReadme();
    std::string all;
    // Joined for the failure message, so the expected table can be pasted into the README.
    for (const auto& l : want) all += l + "\n";
    EXPECT_EQ(got, want) << "the table for the README's \"A lock\" section:\n" << all;
}
