// The walkthrough page, written from the rows: every room, every thing in it, what it needs,
// what it gives and where its code is shown. Nothing here is written by hand per room.
#include "game/services/walkthrough.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "game/content/items.h"
#include "game/content/locks.h"
#include "game/content/puzzles.h"
#include "game/content/scene_map.h"
#include "game/content/scenes.h"
#include "game/content/spots.h"

namespace game {

namespace {

// Works byte by byte. The four characters it replaces are plain ASCII, so the bytes of longer
// UTF-8 characters pass through untouched. Text stays raw until section() writes it; calling this
// any earlier would escape it twice.
std::string esc(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string item(int n) {
    return "the " + std::string(itemRow(n).name);
}

// An unknown label is shown as it stands, so a missing scene row still leaves a readable sentence.
std::string room(std::string_view label) {
    const SceneRow* s = sceneRow(label);
    return s ? std::string(s->title) : std::string(label);
}

// Here n counts from 1, as in Where, so n = 3 reads spots[2]. Zero, a number past the last spot or
// an unknown scene gives the general wording instead of an index outside the list.
std::string hotspot(std::string_view label, int n) {
    const SceneRow* s = sceneRow(label);
    if (!s || n < 1 || n > static_cast<int>(s->spots.size())) return "a close look";
    return std::string(s->spots[static_cast<size_t>(n - 1)].name);
}

// Where a thing lies: a room's close-up (n > 0), the room itself (n == 0), or the closer look
// of an item (item > 0).
struct Where {
    // A view, not a copy: the text it points at must outlive every Where and Entry made from it. A
    // Where with all three fields at their defaults means the place could not be worked out.
    std::string_view scene;
    int n = 0;
    int item = 0;
    bool operator==(const Where&) const = default;
};

// Declared ahead because placeOf and namedPlace call each other: a thing may lie on a spot that
// itself lies on another.
Where placeOf(const Place& p, int depth = 0);

// A spot or pickup by its instance name ("roap_taken.tt" names a child of the pickup).
Where namedPlace(std::string_view name, int depth) {
    // Without a dot, find gives npos and the whole name is kept.
    name = name.substr(0, name.find('.'));
    // Ends the search if rows name each other in a ring. Depth starts at 0 and grows by one per
    // name followed, so five names are followed and a sixth gives the empty Where.
    if (depth > 4) return {};
    for (const auto& s : useSpots())
        if (s.name == name) return placeOf(s.at, depth + 1);
    for (const auto& p : pickups())
        if (p.name == name) return placeOf(p.at, depth + 1);
    if (fireCloseup().name == name) return placeOf(fireCloseup().at, depth + 1);
    return {};
}

// Scene, close-up and item places are answered straight from the row. The three spot holders carry
// only a name, so they go through namedPlace with the depth passed on unchanged; namedPlace adds
// the one.
Where placeOf(const Place& p, int depth) {
    switch (p.in) {
        case Holder::Scene:
            return {p.scene, 0, 0};
        case Holder::Closeup:
        case Holder::SceneLook:
        case Holder::AfterLook:
            return {p.scene, p.n, 0};
        case Holder::Examine:
            return {{}, 0, p.item};
        case Holder::SpotEnd:
        case Holder::SpotAnim:
        case Holder::SpotWait:
            return namedPlace(p.spot, depth);
    }
    return {};
}

// The item is tested first because a closer look has an empty scene too, and would otherwise read
// "somewhere".
std::string words(const Where& w) {
    if (w.item) return "the closer look of " + item(w.item) + " (tap it in the inventory)";
    if (w.scene.empty()) return "somewhere";
    if (w.n == 0) return "the " + room(w.scene);
    return "the " + hotspot(w.scene, w.n) + " in the " + room(w.scene);
}

// What sets a flag, in words: the conditions of the locks are told by the deeds that meet them.
struct Deed {
    Flag flag;
    // A verb phrase with no subject and no full stop, as it is set after "It opens only after
    // you".
    std::string text;
};

// The order of the groups matters when two rows set the same flag, since deedOf takes the first
// match: spot steps come before pickups, then clues, then the fire and the two grids.
std::vector<Deed> deeds() {
    std::vector<Deed> d;
    for (const auto& s : useSpots())
        for (const auto& st : s.steps)
            if (st.flag)
                d.push_back({st.flag, (st.item ? "use " + item(st.item) + " on " : "open ") +
                                          words(placeOf(s.at))});
    for (const auto& p : pickups()) {
        d.push_back({p.taken, "take " + item(p.item)});
        if (p.clueSeen)
            d.push_back({p.clueSeen, "watch what comes with " + item(p.item) + " to its end"});
    }
    for (const auto& c : clues()) {
        std::string what(c.text);
        // The clue's text lands mid-sentence here, so an ASCII capital at its start is lowered:
        // 'R' (82) becomes 82 - 65 + 97 = 114, 'r'. The empty test must come before what[0] is
        // read.
        if (!what.empty() && what[0] >= 'A' && what[0] <= 'Z')
            what[0] = static_cast<char>(what[0] - 'A' + 'a');
        d.push_back({c.seen, "find the " + what + " in " + words(placeOf(c.at))});
    }
    // One deed per entry, all at the place passed in. The fire has a list of use stages, the grids
    // a single one each.
    auto uses = [&d](const UseStageRow& u, const Place& at) {
        for (const auto& x : u.entries)
            d.push_back({x.flag, "use " + item(x.item) + " on " + words(placeOf(at))});
    };
    for (const auto& u : fireCloseup().uses) uses(u, fireCloseup().at);
    uses(iconPuzzle().slots, iconPuzzle().at);
    uses(tinPuzzle().slots, tinPuzzle().at);
    return d;
}

std::string deedOf(const std::vector<Deed>& all, Flag f) {
    for (const auto& d : all)
        if (d.flag == f) return d.text;
    return "something elsewhere";
}

std::string ordinal(int n) {
    // The empty first name lets n index the table directly. Numbers outside 1 to 9 never reach it
    // and are written in digits, as 12 gives "12th".
    static const char* names[] = {"",      "first", "second",  "third",  "fourth",
                                  "fifth", "sixth", "seventh", "eighth", "ninth"};
    return n >= 1 && n <= 9 ? names[n] : std::to_string(n) + "th";
}

std::string times(int n) {
    if (n == 1) return "once";
    if (n == 2) return "twice";
    return std::to_string(n) + " times";
}

// One thing a player does something with, and its steps.
struct Entry {
    Where at;
    std::string title;
    std::vector<std::string> steps;
};

// Takes any list whose elements have an item number, so spots, locks and grids share it. A reward
// with item 0 adds no step.
void addRewards(Entry& e, const auto& rewards) {
    for (const auto& r : rewards)
        if (r.item) e.steps.push_back("Take " + item(r.item) + " that it gives.");
}

// Entries at the same place appear on the page in the order they are added here, because
// walkthroughPage only filters this list and does not sort it.
std::vector<Entry> entries() {
    const auto all = deeds();
    std::vector<Entry> out;
    for (const auto& s : useSpots()) {
        Entry e{placeOf(s.at), std::string(s.label), {}};
        for (const auto& st : s.steps) {
            // The slot is tested before the item because a slot step names an item as well; the
            // other way round, it would get the inventory wording.
            if (st.slot)
                e.steps.push_back("Place " + item(st.item) + " in its slot.");
            else if (st.item)
                e.steps.push_back("Select " + item(st.item) + " in the inventory, then tap here.");
            else
                e.steps.push_back("Tap it to open it.");
        }
        addRewards(e, s.rewards);
        out.push_back(std::move(e));
    }
    for (const auto& p : pickups()) {
        Entry e{placeOf(p.at),
                std::string(itemRow(p.item).name),
                {"Tap to take " + item(p.item) + "."}};
        if (p.clue) e.steps.push_back("Watch the note that comes with it: it shows a code.");
        out.push_back(std::move(e));
    }
    for (const auto& c : clues())
        out.push_back({placeOf(c.at), std::string(c.text), {"Look at it: it shows a code."}});
    for (const auto& l : lockTable()) {
        Entry e{{l.scene, l.hotspot, 0}, "Lock", {}};
        std::string needs;
        // Two conditions read "It opens only after you X, and Y." A lock without conditions leaves
        // needs empty and gets no such line.
        for (Flag f : l.condition) needs += (needs.empty() ? "" : ", and ") + deedOf(all, f);
        if (!needs.empty()) e.steps.push_back("It opens only after you " + needs + ".");
        e.steps.push_back("Tap the cover away.");
        if (l.dials()) {
            std::string code;
            // A solution of 3, 1, 4 is written "3 - 1 - 4".
            for (int d : l.solution) code += (code.empty() ? "" : " - ") + std::to_string(d);
            e.steps.push_back("Turn the dials, left to right, to " + code + ".");
        } else {
            std::string seq;
            // Button 2 pressed once and then button 1 three times reads "the second button once,
            // then the first button 3 times".
            for (const auto& p : l.sequence)
                seq += (seq.empty() ? "" : ", then ") + std::string("the ") + ordinal(p.button) +
                       " button " + times(p.count);
            e.steps.push_back("Press " + seq + ".");
        }
        for (const auto& c : lockClues()) {
            // One line per place: a card the view keeps lies where its demonstration shows it.
            const std::string step = "The code is shown in " + words(placeOf(c.at)) + ".";
            // The finished sentences are compared, so different clue rows whose places read alike
            // still give one line.
            if (c.puzzle == l.puzzle &&
                std::find(e.steps.begin(), e.steps.end(), step) == e.steps.end())
                e.steps.push_back(step);
        }
        addRewards(e, l.rewards);
        out.push_back(std::move(e));
    }
    // Both grids: the items they take, how they are solved, what they give.
    auto grid = [&out](const auto& g, const char* title, const char* how) {
        // Both puzzle rows fit this generic lambda as long as they have at, slots.entries and
        // rewards.
        Entry e{placeOf(g.at), title, {}};
        for (const auto& u : g.slots.entries) e.steps.push_back("Place " + item(u.item) + ".");
        e.steps.push_back(how);
        addRewards(e, g.rewards);
        out.push_back(std::move(e));
    };
    grid(iconPuzzle(), "Tile picture",
         "Tap the cover away, then turn the groups of four tiles until each column shows the "
         "picture marked above it.");
    grid(tinPuzzle(), "Tin tiles",
         "Swap tiles along the drawn links until each band holds the tiles of its own picture.");
    {
        const auto& f = fireCloseup();
        Entry e{placeOf(f.at), "Fire", {}};
        // Items of one stage are joined into a single step, while each further stage becomes a
        // step of its own, in row order.
        for (const auto& u : f.uses) {
            std::string what;
            for (const auto& x : u.entries) what += (what.empty() ? "" : " and ") + item(x.item);
            e.steps.push_back("Use " + what + " here.");
        }
        e.steps.push_back("Take " + item(f.pickup.item) + " when it burns.");
        out.push_back(std::move(e));
    }
    {
        const auto& f = flowerGame();
        out.push_back(
            {placeOf(f.at),
             "Flowers",
             {"Tap each flower in the meadow.",
              "You are taken back to the " + room(f.returnTo) + " with " + item(f.reward) + "."}});
    }
    for (const auto& d : doors()) {
        Entry e{placeOf(d.at), "Door", {}};
        e.steps.push_back(std::string(d.kind == DoorKind::After ? "Once it is open, it" : "It") +
                          " leads to the " + room(d.to) + ".");
        out.push_back(std::move(e));
    }
    return out;
}

// The entries are borrowed and must stay alive during the call. All escaping of titles, names and
// steps happens here.
void section(std::string& html, const std::string& title, const std::vector<const Entry*>& es) {
    html += "<details><summary>" + esc(title) + "</summary>\n";
    for (const Entry* e : es) {
        std::string name = e->title;
        if (e->at.n > 0) {
            std::string where = hotspot(e->at.scene, e->at.n);
            // A lock on the Rug is headed "Rug: Lock". When the entry's title is already the
            // spot's name it is not doubled, and an entry of the room itself keeps its bare title.
            if (where != name) name = where + ": " + name;
        }
        html += "<details class=\"step\"><summary>" + esc(name) + "</summary><ol>";
        // Views into the entry's own steps, which do not change during the loop. A sentence that
        // repeats, such as "Tap it to open it." for two steps, is printed only the first time.
        std::vector<std::string_view> said;
        for (const auto& s : e->steps) {
            if (std::find(said.begin(), said.end(), s) != said.end()) continue;
            said.push_back(s);
            html += "<li>" + esc(s) + "</li>";
        }
        html += "</ol></details>\n";
    }
    html += "</details>\n";
}

}  // namespace

std::string placeInWords(const Place& at) {
    return words(placeOf(at));
}

std::string walkthroughPage() {
    // The lists below hold pointers into this vector, so it must not grow, shrink or go away
    // before the last section is written.
    const auto all = entries();
    std::string html =
        "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Walkthrough</title>\n<style>\n"
        "body{font:18px/1.5 sans-serif;background:#241a14;color:#f4e6c4;margin:0 auto;"
        "max-width:760px;padding:16px}\n"
        "h1{font-size:26px}summary{cursor:pointer;padding:10px 4px;font-weight:bold}\n"
        "details{border-bottom:1px solid #5a4432}details.step{margin-left:18px;border:0}\n"
        "details.step summary{font-weight:normal}li{margin:4px 0}\n"
        "</style></head><body>\n<h1>Walkthrough</h1>\n"
        "<p>Open only the room and the thing you are stuck on: each step is folded away.</p>\n";
    for (const auto& sc : sceneTable()) {
        std::vector<const Entry*> in;
        // The room itself first, then its close-ups in order.
        const int last = static_cast<int>(sc.spots.size());
        // Going through n outermost gives the order; within one n the entries keep the order of
        // entries(). An n beyond the scene's spots is not listed, and closer looks of items are
        // held back for the last section.
        for (int n = 0; n <= last; ++n)
            for (const auto& e : all)
                if (e.at.scene == sc.label && e.at.n == n && !e.at.item) in.push_back(&e);
        // Declared outside the if so that the entry outlives it: section() reads it through a
        // pointer.
        std::vector<Entry> ways;
        if (const SceneLink* link = sceneLink(sc.frame)) {
            Entry w{{sc.label, 0, 0}, "Ways out", {}};
            if (!link->left.empty())
                w.steps.push_back("Left leads to the " + room(link->left) + ".");
            if (!link->right.empty())
                w.steps.push_back("Right leads to the " + room(link->right) + ".");
            if (!w.steps.empty()) ways.push_back(std::move(w));
        }
        // Pointers are taken only once ways is complete, since a push_back could move its
        // elements.
        for (const auto& w : ways) in.push_back(&w);
        // A room with no entries and no ways out gets no section.
        if (!in.empty()) section(html, std::string(sc.title), in);
    }
    // Gathered in the order of the item table. This relies on no item being numbered 0, the value
    // that marks an entry as not belonging to an item.
    std::vector<const Entry*> views;
    for (const auto& r : itemTable())
        for (const auto& e : all)
            if (e.at.item == r.number) views.push_back(&e);
    if (!views.empty()) section(html, "Items to look at closely", views);
    html += "</body></html>\n";
    return html;
}

}  // namespace game
