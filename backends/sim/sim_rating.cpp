/*
 * Counts launch notices, decides when to ask for a rating, and acts on the button pressed. create
 * must come first, since it stores the settings and loads the kept counts; until then launchNotice
 * does nothing. A notice is counted and saved, and if a prompt is due, it is posted through the
 * layer's delay. Button presses and direct calls both go through choose, which updates the state,
 * hides the prompt, saves and posts the event.
 */
#include "backends/sim/sim_rating.h"

#include "engine/log.h"
#include "host/browser.h"
#include "host/store.h"

namespace plat {

namespace {
constexpr double kDay = 24 * 60 * 60;

// Store ids are letters, digits, dots and underscores; anything else could change the
// address the id is appended to.
bool plainId(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_'))
            return false;
    return true;
}
}  // namespace

SimRating::SimRating(SimLayer& layer, Browser* browser, std::string pagePrefix,
                     std::unique_ptr<KeyValueStore> memory, std::function<bool()> online,
                     std::function<double()> nowSeconds)
    : layer_(layer),
      browser_(browser),
      pagePrefix_(std::move(pagePrefix)),
      memory_(std::move(memory)),
      online_(std::move(online)),
      now_(std::move(nowSeconds)) {}

SimRating::~SimRating() = default;

void SimRating::create(const RatingSetup& s) {
    setup_ = s;
    created_ = true;
    if (!memory_) return;
    // A missing or non-numeric entry takes the fallback, so a first run starts with no launches
    // and -1 for both times, which the other methods read as "has not happened".
    auto num = [&](const char* key, double fallback) {
        auto v = memory_->read(key);
        return v && (v->isInt() || v->isNumber()) ? v->asNumber() : fallback;
    };
    launches_ = static_cast<int>(num("launches", 0));
    firstLaunch_ = num("firstLaunch", -1);
    laterAt_ = num("laterAt", -1);
    auto d = memory_->read("done");
    done_ = d && d->asBool();
}

void SimRating::save() {
    if (!memory_) return;
    memory_->write("launches", Value(launches_));
    memory_->write("firstLaunch", Value(firstLaunch_));
    memory_->write("laterAt", Value(laterAt_));
    memory_->write("done", Value(done_));
    if (!memory_->flush()) logLine("rating: could not keep the launch count");
}

bool SimRating::due() const {
    if (done_ || promptOnScreen()) return false;
    const double now = now_ ? now_() : 0;
    const auto& c = setup_.conditions;
    if (launches_ < c[1]) return false;
    // Days are measured as elapsed seconds, not calendar dates: a condition of 2 needs 172800
    // seconds, so a notice after 172799 is still too early.
    if (now - firstLaunch_ < c[0] * kDay) return false;
    if (laterAt_ >= 0 && now - laterAt_ < c[2] * kDay) return false;
    return true;
}

void SimRating::launchNotice() {
    if (!created_) return;
    if (firstLaunch_ < 0) firstLaunch_ = now_ ? now_() : 0;
    ++launches_;
    save();
    if (!due()) return;
    layer_.after(0, life_.guard([this] {
        // Asked again because the state can change before the delayed call runs: two notices in a
        // row may both post one, and the second must find the first one's prompt and stop.
        if (!due()) return;
        if (online_ && !online_()) {
            // The counts stay as they are, so launches_ remains at or above its threshold for the
            // next notice.
            emit(RatingEvent::NotShownNoNetwork);
            return;
        }
        showPrompt();
        emit(RatingEvent::PromptShown);
    }));
}

void SimRating::showPrompt() {
    Clip* p = layer_.show("SimRatingPrompt", "rating");
    if (!p) return;
    p->ch("title").text = setup_.title;
    p->ch("message").text = setup_.message;
    const std::pair<const char*, const std::string*> buttons[] = {
        {"rate", &setup_.rateLabel}, {"later", &setup_.laterLabel}, {"never", &setup_.neverLabel}};
    for (const auto& [name, label] : buttons) {
        Clip& b = p->ch(name);
        b.buttonMode = true;
        b.ch("label").text = *label;
        std::string which = name;
        // The clip and its click handler can outlast this component, so the handler goes through
        // the guard and holds its own copy of the button name.
        auto press = life_.guard([this, which] { choose(which); });
        b.onClick("choose", [press](PointerEvent&) { press(); });
    }
}

bool SimRating::promptOnScreen() const {
    return layer_.find("rating") != nullptr;
}

bool SimRating::choose(const std::string& button) {
    if (!promptOnScreen()) return false;
    RatingEvent e;
    if (button == "rate") {
        e = RatingEvent::RateChosen;
        done_ = true;
        showRatingsPageNow();
    } else if (button == "later") {
        e = RatingEvent::LaterChosen;
        launches_ = 0;
        laterAt_ = now_ ? now_() : 0;
    } else if (button == "never") {
        e = RatingEvent::NeverChosen;
        done_ = true;
    } else {
        // An unknown name leaves the prompt up and the state unsaved.
        return false;
    }
    layer_.hide("rating");
    save();
    // Posted rather than emitted here, so listeners run after the prompt is hidden and the new
    // state saved.
    layer_.after(0, life_.guard([this, e] { emit(e); }));
    return true;
}

std::string SimRating::pageUrl() const {
    // An id such as "a/b" fails on the slash. The joined address is tested as well, because the
    // prefix may itself not form a web address.
    if (!plainId(setup_.appId)) return "";
    std::string url = pagePrefix_ + setup_.appId;
    return isWebUrl(url) ? url : "";
}

void SimRating::showRatingsPageNow() {
    if (!created_) return;
    const std::string url = pageUrl();
    if (url.empty()) {
        logLine("rating: no rating page address to open");
        return;
    }
    if (browser_) browser_->open(url);
}

}  // namespace plat
