/*
 * Plays the game from text commands. Driver::run reads the script, line passes each line to exec
 * and then applies the inventory guard, and exec acts on the game's stage, its clips and its
 * platform. Commands made of several steps, such as item, send further tap lines back through
 * exec. They all share the one game in game_, which restart replaces, while the driver's own
 * settings outlive it. A Result with status 0 lets the script go on; 1 means the game was not in
 * the expected state, 2 that the line could not be carried out.
 */
#include "apps/drive/driver.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

#include "apps/lookup.h"
#include "apps/platforms.h"
#include "backends/fake/test_audio.h"
#include "backends/fake/test_services.h"
#include "backends/sdl/file_store.h"
#include "backends/sdl/sdl_canvas.h"
#include "backends/sim/sim_ads.h"
#include "backends/sim/sim_rating.h"
#include "backends/sim/sim_video.h"
#include "engine/stage.h"
#include "game/content/items.h"
#include "game/game.h"
#include "game/state/my_var.h"
#include "host/lifecycle.h"

namespace drive {

using plat::Value;

namespace {

// Any whitespace separates words, so the carriage return of a Windows line end disappears here
// too.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// A finite number from lo to hi (a whole one when asked); anything else is a malformed
// line, so a later conversion to an integer can never be out of range.
bool toNumber(const std::string& s, double& out, double lo, double hi, bool whole = false) {
    double v;
    try {
        size_t used = 0;
        // stod stops at the first character it cannot use, so "12ab" gives 12 with used at 2;
        // comparing that with the length refuses the line.
        v = std::stod(s, &used);
        if (used != s.size()) return false;
    } catch (...) {
        // stod throws for text without a number and for one too large for a double; both count as
        // malformed.
        return false;
    }
    // stod also reads "nan" and "inf". A NaN would pass both range comparisons, since each is
    // false for it, hence the separate test. The result is written only after every check, so a
    // failed call leaves it as it was.
    if (!std::isfinite(v) || v < lo || v > hi || (whole && v != std::floor(v))) return false;
    out = v;
    return true;
}

// One day of virtual time at most in one line: longer waits are typing slips.
constexpr double kMaxWaitMs = 24.0 * 3600 * 1000;
// The same day as 86400 seconds' worth of ticks; the ticks command casts its count to int after
// this limit was applied.
constexpr double kMaxTicks = 24.0 * 3600 * plat::Stage::kTicksPerSecond;

Value ints(const std::vector<int32_t>& v) {
    plat::List l;
    for (int32_t n : v) l.emplace_back(n);
    return l;
}

// What the simulated clients and the browser show: Sim.FIELD.
bool readSim(game::Platform& p, const std::string& f, Value& out) {
    // Each cast gives null when the platform carries another kind of client. The fields that need
    // it then fall through to the final false, and the script line is reported as using an unknown
    // name.
    auto* ads = dynamic_cast<plat::SimAdClient*>(p.adClient.get());
    auto* video = dynamic_cast<plat::SimVideoAdClient*>(p.videoAds.get());
    auto* rating = dynamic_cast<plat::SimRating*>(p.rating.get());
    auto* browser = dynamic_cast<plat::TestBrowser*>(p.browser.get());
    auto* audio = dynamic_cast<plat::TestAudio*>(p.audio.get());
    if (f == "sounds" && audio) {
        // Effects play once; the music loops. A name with no asset started nothing.
        plat::List l;
        for (const auto& play : audio->plays())
            if (play.loops == 0 && play.id != 0) l.emplace_back(play.name);
        out = Value(std::move(l));
    } else if (f == "opened" && browser) {
        plat::List l;
        for (const auto& u : browser->opened()) l.emplace_back(u);
        out = Value(std::move(l));
    } else if (f == "banner" && ads) {
        out = Value(ads->bannerShowing());
    } else if (f == "interstitial" && ads) {
        out = Value(ads->interstitialOnScreen());
    } else if (f == "interstitialReady" && ads) {
        out = Value(ads->interstitialReady());
    } else if (f == "bannerShows" && ads) {
        // The braces reject a narrowing conversion at compile time, so a counter of a wider type
        // would not slip through unnoticed.
        out = Value(int32_t{ads->bannerShows()});
    } else if (f == "interstitialLoads" && ads) {
        out = Value(int32_t{ads->interstitialLoads()});
    } else if (f == "videoRequests" && video) {
        out = Value(int32_t{video->requests()});
    } else if (f == "heldBanners" && ads) {
        out = Value(static_cast<int32_t>(ads->heldBannerAnswers()));
    } else if (f == "video" && video) {
        out = Value(video->videoOnScreen());
    } else if (f == "rating" && rating) {
        out = Value(rating->promptOnScreen());
    } else if (f == "launches" && rating) {
        out = Value(int32_t{rating->launches()});
    } else {
        return false;
    }
    return true;
}

// Writes one line per clip and then its children in index order, each level two spaces further in:
// a clip at depth 3 starts after six spaces. Hidden clips are listed too, with their children.
void printTree(std::ostream& out, const plat::Clip& c, int depth) {
    out << std::string(static_cast<size_t>(depth * 2), ' ')
        << (c.name().empty() ? "(unnamed)" : c.name()) << " [" << c.def().name << "] frame "
        << c.currentFrame() << "/" << c.totalFrames();
    std::string label = c.currentLabel();
    if (!label.empty()) out << " \"" << label << "\"";
    if (!c.visible) out << " hidden";
    // A clip of a single frame has nowhere to play to, so it is not marked even if it counts as
    // playing.
    if (c.isPlaying() && c.totalFrames() > 1) out << " playing";
    if (!c.text.empty()) out << " text \"" << c.text.get() << "\"";
    out << "\n";
    for (size_t i = 0; i < c.numChildren(); ++i) printTree(out, *c.childAt(i), depth + 1);
}

}  // namespace

// The stream is held by reference and must outlive the driver. The game has already started when
// the constructor returns, so the first script line meets a running game.
Driver::Driver(std::filesystem::path storeDir, std::ostream& out)
    : storeDir_(std::move(storeDir)), out_(out) {
    boot();
}

// game_ is a unique_ptr and needs the complete Game type to delete it, which game.h provides in
// this file.
Driver::~Driver() = default;

void Driver::boot() {
    // The old game must be gone before the next one opens the same store folder. Assigning the new
    // one directly would build it while the old one was still alive.
    game_.reset();
    game_ = std::make_unique<game::Game>(game::headlessPlatform(storeDir_));
    // A scripted store fault outlives a restart, as a full disk would.
    if (auto* fs = dynamic_cast<plat::FileStore*>(game_->platform().store.get()))
        fs->failFlushesWith(storeFault_);
    // Starting comes after the fault is set, so whatever the game writes while starting already
    // meets it.
    game_->start();
}

// Stops at the first line with a non-zero status and leaves the rest of the stream unread. A game
// that quits also ends the run early, but as a success. Lines are counted from 1 in each call.
Result Driver::run(std::istream& script) {
    std::string text;
    int lineNo = 0;
    while (std::getline(script, text)) {
        ++lineNo;
        Result r = line(text, lineNo);
        if (r.status != 0) return r;
        // The game ended the application: the run ends with it, and says so.
        if (game_->platform().lifecycle->quitRequested()) {
            out_ << "quit: the game ended the application at line " << lineNo << "\n";
            return {};
        }
    }
    return {};
}

// Once the guard is on, the inventory is checked after every line that succeeded, even a blank
// one, and after the guard line itself. Taps sent through exec by tapItem or dismissAds are not
// checked singly, only the state they leave.
Result Driver::line(const std::string& raw, int lineNo) {
    Result r = exec(raw, lineNo);
    if (r.status != 0 || !guardInventory_) return r;
    const auto& held = game_->ads().array;
    // Sorting a copy brings equal items together for adjacent_find, as 3, 7, 3 becomes 3, 3, 7.
    // The real list must keep its order, because an item's position in it decides its page.
    std::vector<int32_t> sorted(held);
    std::sort(sorted.begin(), sorted.end());
    const bool twice = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    if (held.size() > 22 || twice)
        return {1, "line " + std::to_string(lineNo) + ": the inventory holds " +
                       plat::toDisplay(ints(held)) +
                       (twice ? " (an item twice)" : " (more than 22 items)")};
    return r;
}

Result Driver::dismissAds(int lineNo) {
    plat::Stage& st = game_->stage();
    // Waits while nMc stands at "adv", for at most 200 steps of 100 ms, which is 20 seconds of
    // virtual time. Running out of steps is not an error; the script simply goes on.
    for (int i = 0; i < 200 && game_->ads().ch("nMc").currentLabel() == "adv"; ++i)
        st.advanceMs(100);
    // The clip may be on the stage but hidden, so being found is not enough for there to be
    // something to close.
    plat::Clip* ad = st.find("sim.interstitial");
    if (ad && ad->visible && st.find("sim.interstitial.close"))
        return exec("tap sim.interstitial.close", lineNo);
    return {};
}

// Selects the item as a player would: pages the inventory to its slot and taps it there.
Result Driver::tapItem(int item, int lineNo) {
    game::Ads& a = game_->ads();
    const auto it = std::find(a.array.begin(), a.array.end(), item);
    // The position counts from 0 and one equal to Ntotal still passes: if Ntotal were 5, the first
    // six entries could be tapped. A lenient driver passes over an item that is not there.
    if (it == a.array.end() || it - a.array.begin() > game::MyVar.Ntotal) {
        if (lenient) return {};
        return {1, "line " + std::to_string(lineNo) + ": item " + std::to_string(item) +
                       " is not on a slot"};
    }
    // Already selected (with its view open, if it has one): a second tap would deselect it.
    if (a.inventory.item(item).currentFrame() == 2) {
        // An item without a view is finished once selected. One whose view is not the panel's
        // current frame goes on to be tapped.
        const game::ExamineView* v = game::examineView(item);
        if (!v || a.ch("panel").currentFrame() == v->frame) return {};
    }
    constexpr int kPerPage = 6;
    constexpr float kPageHeight = 380;
    // Six items share a page, so the item at position 13 is on page 2, counting from 0.
    const int page = static_cast<int>(it - a.array.begin()) / kPerPage;
    plat::Stage& st = game_->stage();
    // Each round turns one page towards the target. The limit of eight keeps a list that does not
    // move from looping forever; the item is tapped after it in any case.
    for (int guard = 0; guard < 8; ++guard) {
        // The content moves up by 380 for each page, so a y of -760 means page 2. Rounding absorbs
        // small errors in the float position.
        const int shown = static_cast<int>(std::lround(-a.inventory.content().y / kPageHeight));
        if (shown == page) break;
        // Going through exec gives these taps the same treatment as scripted ones, including the
        // closing of advertisements when that is switched on.
        Result r = exec(shown < page ? "tap pannals.mov_up1" : "tap pannals.mov_dwn", lineNo);
        if (r.status) return r;
        st.advanceMs(1900);  // the page slides for 1.8 s under the input lock
    }
    return exec("tap pannals.content." + plat::numbered("md", item), lineNo);
}

Result Driver::exec(const std::string& raw, int lineNo) {
    // Everything from the first # is a comment, so a value given to expect cannot contain one.
    std::string text = raw.substr(0, raw.find('#'));
    auto w = words(text);
    if (w.empty()) return {};
    // Faults in the line itself give status 2, and the message repeats the raw line with its
    // comment.
    auto bad = [&](const std::string& why) {
        return Result{2, "line " + std::to_string(lineNo) + ": " + why + ": " + raw};
    };
    // This reference dies with the game: after boot() nothing below may use it, which is why
    // restart returns straight away.
    plat::Stage& st = game_->stage();
    const std::string& cmd = w[0];
    auto need = [&](size_t n) { return w.size() == n + 1; };
    const std::string stagePoint = "expected X Y on the stage (X 0 to " +
                                   std::to_string(st.width()) + ", Y 0 to " +
                                   std::to_string(st.height()) + ")";
    // The word root stands for the empty path. The hit command prints the same word for the root
    // clip, so its answer can be used as a path again.
    auto clipAt = [&](const std::string& path) { return st.find(path == "root" ? "" : path); };
    // Reads two words starting at i without checking that they exist, so callers test the word
    // count first. Both edges of the stage are accepted.
    auto point = [&](size_t i, plat::Vec2& p) {
        double x, y;
        if (!toNumber(w[i], x, 0, st.width()) || !toNumber(w[i + 1], y, 0, st.height()))
            return false;
        p = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    };

    if (dismissAds_ && !dismissing_ && (cmd == "tap" || cmd == "item")) {
        // dismissAds closes the advertisement with a tap through exec, which would come back to
        // this block; the flag stops it from calling itself without end.
        dismissing_ = true;
        Result r = dismissAds(lineNo);
        dismissing_ = false;
        if (r.status) return r;
    }
    if (cmd == "tap" || cmd == "down" || cmd == "up") {
        plat::Vec2 p;
        if (w.size() == 3) {
            if (!point(1, p)) return bad(stagePoint);
        } else if (cmd == "tap" && need(1)) {
            plat::Clip* c = clipAt(w[1]);
            if (!c && lenient) return {};
            if (!c) return bad("no clip at path '" + w[1] + "'");
            plat::Bounds b = c->stageBounds();
            if (b.empty && lenient) return {};
            if (b.empty) return bad("clip '" + w[1] + "' has nothing to tap");
            // A path is tapped at the middle of its bounds: a clip from 100 to 180 across and 40
            // to 60 down is tapped at 140, 50. Unless the driver is lenient, the tap goes there
            // even if another clip covers the spot.
            p = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
            if (lenient) {
                bool reaches = false;
                // Climbs from the clip that would be hit through its parents, so a hit on a child
                // counts as reaching the clip. If something else is in the way, the lenient driver
                // skips the tap.
                for (plat::Clip* h = st.hitTest(p); h && !reaches; h = h->parent())
                    reaches = h == c;
                if (!reaches) return {};
            }
        } else {
            return bad("usage: " + cmd + (cmd == "tap" ? " PATH | tap X Y" : " X Y"));
        }
        // A tap is both halves at the same point with no time between them, while down and up send
        // one half each, so a script can wait in between.
        if (cmd != "up") st.pointerDown(p);
        if (cmd != "down") st.pointerUp(p);
        return {};
    }
    if (cmd == "wait" || cmd == "ticks") {
        double n;
        const bool wait = cmd == "wait";
        // The word count is tested first because w[1] may not exist. Only ticks must be whole;
        // wait accepts 12.5 milliseconds.
        if (!need(1) || !toNumber(w[1], n, 0, wait ? kMaxWaitMs : kMaxTicks, !wait))
            return bad(wait ? "expected milliseconds from 0 to " + plat::formatNumber(kMaxWaitMs)
                            : "expected a whole number of ticks from 0 to " +
                                  plat::formatNumber(kMaxTicks));
        if (wait)
            st.advanceMs(n);
        else
            st.advanceTicks(static_cast<int>(n));
        return {};
    }
    if (cmd == "print" || cmd == "expect") {
        if (w.size() < 2 || (cmd == "print" && w.size() != 2))
            return bad("usage: print NAME | expect NAME VALUE");
        const std::string& name = w[1];
        Value v;
        std::string error;
        // Sim.FIELD is the driver's own (its simulated clients); the rest is read as the
        // page's hook reads it.
        if (name.rfind("Sim.", 0) == 0 && name.find('.', 4) == std::string::npos) {
            if (!readSim(game_->platform(), name.substr(4), v))
                return bad("unknown name '" + name + "'");
        } else if (!apps::readName(*game_, name, v, error)) {
            return bad(error);
        }
        std::string shown = plat::toDisplay(v);
        if (cmd == "print") {
            out_ << shown << "\n";
            return {};
        }
        // The expected value is the rest of the line, as printed.
        std::string rest = text.substr(text.find(name) + name.size());
        auto s = rest.find_first_not_of(" \t");
        // Only the ends are trimmed, including a carriage return. Spaces inside the value stay and
        // must match the printed form exactly.
        auto e = rest.find_last_not_of(" \t\r");
        std::string want = s == std::string::npos ? "" : rest.substr(s, e - s + 1);
        // A missing value is treated as a slip in the line, so a name that displays as nothing
        // cannot be checked with expect.
        if (want.empty()) return bad("expect needs a value");
        if (want != shown)
            return {1, "line " + std::to_string(lineNo) + ": expected " + name + " " + want +
                           ", got " + shown};
        return {};
    }
    if (cmd == "hit") {
        plat::Vec2 p;
        if (w.size() != 3) return bad("usage: hit X Y");
        if (!point(1, p)) return bad(stagePoint);
        // What a tap would reach: under the input lock, nothing.
        if (st.inputLocked) {
            out_ << "nothing (input locked)\n";
            return {};
        }
        plat::Clip* c = st.hitTest(p);
        out_ << (c ? (c == &st.root() ? "root" : st.pathOf(*c)) : "nothing") << "\n";
        return {};
    }
    if (cmd == "tree") {
        if (w.size() > 2) return bad("usage: tree [PATH]");
        plat::Clip* c = clipAt(w.size() == 2 ? w[1] : "");
        if (!c) return bad("no clip at path '" + w[1] + "'");
        printTree(out_, *c, 0);
        return {};
    }
    if (cmd == "screenshot") {
        if (!need(1)) return bad("usage: screenshot FILE.png");
        // The target has the stage's own size, so one stage unit becomes one pixel whatever size a
        // window would have.
        plat::OffscreenTarget target(st.width(), st.height());
        st.render(target.canvas());
        if (!target.savePng(w[1])) return bad("could not write '" + w[1] + "'");
        return {};
    }
    // After restart the new game reads the same store folder. The guard, the closing of
    // advertisements and the store fault stay as they were, since the driver holds them and not
    // the game.
    if (cmd == "background" || cmd == "foreground" || cmd == "restart") {
        if (!need(0)) return bad("takes no arguments");
        auto& life = *game_->platform().lifecycle;
        if (cmd == "background")
            life.emitDeactivate();
        else if (cmd == "foreground")
            life.emitActivate();
        else
            boot();
        return {};
    }
    if (cmd == "store") {
        static const std::pair<const char*, int> faults[] = {
            {"full", ENOSPC}, {"unwritable", EROFS}, {"off", 0}};
        // The word count and the word fail are tested inside the search, so any mistake finds no
        // entry and leads to the usage message. The entry off carries 0, which clears the fault.
        const auto* f = std::find_if(std::begin(faults), std::end(faults), [&](const auto& x) {
            return w.size() == 3 && w[1] == "fail" && w[2] == x.first;
        });
        if (f == std::end(faults)) return bad("usage: store fail full|unwritable|off");
        auto* fs = dynamic_cast<plat::FileStore*>(game_->platform().store.get());
        if (!fs) return bad("the store is not a file here");
        // Remembered as well as applied, because boot() has to give it to the next game's store.
        storeFault_ = f->second;
        fs->failFlushesWith(storeFault_);
        return {};
    }
    if (cmd == "key") {
        if (!need(1)) return bad("usage: key NAME");
        game_->platform().lifecycle->emitKey(w[1]);
        return {};
    }
    if (cmd == "invoke") {
        if (!need(0)) return bad("takes no arguments");
        game_->platform().lifecycle->emitInvoke("");
        return {};
    }
    if (cmd == "network") {
        auto* net = dynamic_cast<plat::TestNetwork*>(game_->platform().network.get());
        if (!net) return bad("the network is not scripted here");
        if (!need(1) || (w[1] != "on" && w[1] != "off" && w[1] != "none"))
            return bad("usage: network on|off|none");
        // With none the interfaces are replaced first and the change announced after, so whoever
        // reacts to it finds the new state.
        if (w[1] == "none") {
            net->setInterfaces(std::nullopt);
            net->fireChange();
        } else {
            net->setOnline(w[1] == "on");
        }
        return {};
    }
    if (cmd == "banner" || cmd == "interstitial" || cmd == "video") {
        game::Platform& p = game_->platform();
        auto* ads = dynamic_cast<plat::SimAdClient*>(p.adClient.get());
        auto* video = dynamic_cast<plat::SimVideoAdClient*>(p.videoAds.get());
        // Only the client this command needs has to be simulated; a missing video client does not
        // stop the banner commands.
        if (cmd == "video" ? !video : !ads) return bad("no simulated client for '" + cmd + "'");
        const std::string arg = w.size() > 1 ? w[1] : "";
        const std::string val = w.size() > 2 ? w[2] : "";
        if (arg == "next" && w.size() == 3) {
            // Video requests are scripted with fill and nofill, the other two with succeed and
            // fail. A word from the wrong pair is refused instead of being taken as a failure.
            const bool good = cmd == "video" ? val == "fill" : val == "succeed";
            const bool failing = cmd == "video" ? val == "nofill" : val == "fail";
            if (!good && !failing)
                return bad(cmd == "video" ? "usage: video next fill|nofill"
                                          : "usage: " + cmd + " next succeed|fail");
            if (cmd == "banner")
                ads->nextBanner(good);
            else if (cmd == "interstitial")
                ads->nextInterstitial(good);
            else
                video->nextRequest(good);
            return {};
        }
        if (cmd == "banner" && arg == "hold" && w.size() == 3 && (val == "on" || val == "off")) {
            ads->holdBannerAnswers(val == "on");
            return {};
        }
        if (cmd == "banner" && arg == "release" && w.size() == 2) {
            bool released = false;
            // The result comes back through a captured local and is read on the next line, so this
            // relies on fromOutside running the function before it returns.
            st.fromOutside([&] { released = ads->releaseBannerAnswer(); });
            if (!released) return bad("no banner answer is held");
            return {};
        }
        if (cmd != "banner" && arg == "close" && w.size() == 2) {
            // Nothing on screen: nothing to do (scripts close the splash advertisement
            // whether or not it arrived).
            st.fromOutside([&] {
                if (cmd == "video")
                    video->closeVideo();
                else
                    ads->closeInterstitial();
            });
            return {};
        }
        return bad(
            "usage: banner next succeed|fail, banner hold on|off, banner release, "
            "interstitial next succeed|fail, interstitial close, video next fill|nofill, "
            "video close");
    }
    if (cmd == "goto") {
        if (!need(1)) return bad("usage: goto LABEL");
        // Frame 0 means that the label does not exist, so a misspelt one is reported before
        // anything moves.
        if (game_->ads().frameOf(w[1]) == 0) return bad("no frame labelled '" + w[1] + "'");
        game_->ads().gotoAndStop(w[1]);
        return {};
    }
    if (cmd == "item") {
        double n;
        const int items = game::itemCount();
        if (!need(1) || !toNumber(w[1], n, 1, items, true))
            return bad("usage: item N (1 to " + std::to_string(items) + ")");
        return tapItem(static_cast<int>(n), lineNo);
    }
    if (cmd == "guard") {
        if (!need(1) || w[1] != "inventory") return bad("usage: guard inventory");
        // No command switches this off again; it lasts for the rest of the driver's life.
        guardInventory_ = true;
        return {};
    }
    if (cmd == "dismiss") {
        if (!need(1) || w[1] != "ads") return bad("usage: dismiss ads");
        dismissAds_ = true;
        return {};
    }
    if (cmd == "check") {
        if (!need(1) || w[1] != "score") return bad("usage: check score");
        game::Ads& a = game_->ads();
        const std::string shown = a.ch("total_txt").text;
        // The end screen shows the score, and the score is what the counted seconds earned.
        if (a.currentLabel() != "finalpages" || a.timerunss <= 0 ||
            shown != std::to_string(a.score) || a.score != 7 * a.timerunss)
            return {1, "line " + std::to_string(lineNo) + ": the end screen shows \"" + shown +
                           "\" for " + std::to_string(a.timerunss) + " counted seconds (score " +
                           std::to_string(a.score) + ")"};
        return {};
    }
    if (cmd == "give") {
        double n;
        const int items = game::itemCount();
        if (!need(1) || !toNumber(w[1], n, 1, items, true))
            return bad("usage: give N (1 to " + std::to_string(items) + ")");
        apps::giveItem(*game_, static_cast<int>(n));
        return {};
    }
    return bad("unknown command '" + cmd + "'");
}

}  // namespace drive
