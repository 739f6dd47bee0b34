/*
 * Registers the clip definitions the simulated clients show and keeps one layer clip under the
 * stage root to hold them. attach only remembers the stage; the layer clip is made by the first
 * show or after that finds a root, and is looked up again through its reference on each use, so a
 * layer that no longer resolves is rebuilt. Shown clips are addressed by instance name: show
 * replaces, hide removes and find looks up. Delayed calls run through the same layer clip, so they
 * need a started stage too.
 */
#include "backends/sim/sim_layer.h"

#include "engine/log.h"
#include "engine/stage.h"

namespace plat {

namespace {

constexpr Color kAdFace{250, 246, 232, 255}, kAdInk{40, 40, 52, 255}, kAdEdge{200, 170, 60, 255},
    kDark{12, 12, 20, 250}, kWhiteInk{245, 245, 245, 255}, kButtonFace{60, 90, 150, 255},
    kButtonEdge{190, 210, 240, 255};

Shape box(float x, float y, float w, float h, Color fill, Color stroke = {0, 0, 0, 0},
          float strokeW = 0) {
    Shape s;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.fill = fill;
    s.stroke = stroke;
    s.strokeW = strokeW;
    return s;
}

// Text is centred within w, so callers pass the x and width of the box behind it to centre a label
// on that box. The height follows from the font size: size 16 gives a text box 20 high.
Shape words(float x, float y, float w, const std::string& t, float size, Color c,
            bool bold = false) {
    Shape s;
    s.kind = ShapeKind::Text;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = size * 1.25f;
    s.text = t;
    s.size = size;
    s.fill = c;
    s.align = TextAlign::Center;
    s.bold = bold;
    return s;
}

// Empty art gives a definition that draws nothing, as for the bare layer and the text fields.
// Callers complete the returned entry with placements or a text field before they add the next
// definition, so none relies on the reference staying valid across another add.
ClipDef& add(Library& lib, const std::string& name, Art art = {}) {
    ClipDef d;
    d.name = name;
    if (!art.empty()) d.art.push_back({1, 1, std::move(art)});
    return lib.add(std::move(d));
}

Placement at(const std::string& name, const std::string& def, float x, float y) {
    Placement p;
    p.name = name;
    p.def = def;
    p.x = x;
    p.y = y;
    return p;
}

// A text field def: its text is set by the client.
void addField(Library& lib, const std::string& name, float w, float size, Color c, bool bold) {
    ClipDef& d = add(lib, name);
    d.textField = words(0, 0, w, "", size, c, bold);
}

}  // namespace

void SimLayer::defineClips(Library& lib) {
    constexpr float kSmartW = kSmartBannerW, kSmartH = kSmartBannerH;
    // Full-screen art is laid out from the stage size given at construction, not from the attached
    // stage. On a stage 800 wide, the 520 wide panel runs from 800 / 2 - 260 = 140 to 660, leaving
    // 140 on both sides.
    const auto W = static_cast<float>(w_), H = static_cast<float>(h_);
    add(lib, "SimLayer");

    // Banners, drawn from their top-left corner; the client places them. Both keep to the
    // 320 wide strip that the game's bottom buttons leave free at the centre: a banner
    // across the width would hide them.
    add(lib, "SimBannerSmart",
        {box(0, 0, kSmartW, kSmartH, kAdFace, kAdEdge, 2),
         words(0, 10, kSmartW, "Advertisement  \u00b7  smart banner", 16, kAdInk, true)});
    add(lib, "SimBannerStandard",
        {box(0, 0, kStandardBannerW, kStandardBannerH, kAdFace, kAdEdge, 2),
         words(0, 14, 320, "Advertisement  \u00b7  banner", 16, kAdInk, true)});

    add(lib, "SimClose",
        {box(0, 0, 56, 56, Color{30, 30, 40, 255}, kWhiteInk, 2),
         words(0, 10, 56, "\u2715", 28, kWhiteInk, true)});
    add(lib, "SimVisit",
        {box(0, 0, 220, 56, kButtonFace, kButtonEdge, 2),
         words(0, 14, 220, "Learn more", 22, kWhiteInk, true)});

    // Full-screen advertisement: covers the stage and takes every press.
    ClipDef& inter =
        add(lib, "SimInterstitial",
            {box(0, 0, W, H, kDark), box(W / 2 - 260, 90, 520, 240, kAdFace, kAdEdge, 3),
             words(W / 2 - 260, 130, 520, "Advertisement", 36, kAdInk, true),
             words(W / 2 - 260, 200, 520, "A full-screen advertisement", 22, kAdInk)});
    // SimClose is 56 wide, so starting at W - 72 leaves 16 to the right edge, the same as above
    // it.
    inter.placements.push_back(at("close", "SimClose", W - 72, 16));
    inter.placements.push_back(at("visit", "SimVisit", W / 2 - 110, 360));

    // Video placeholder with its countdown.
    addField(lib, "SimCountdown", 400, 26, kWhiteInk, true);
    ClipDef& video =
        add(lib, "SimVideo",
            {box(0, 0, W, H, Color{0, 0, 0, 255}),
             box(W / 2 - 300, 80, 600, 300, Color{30, 40, 70, 255}, kButtonEdge, 2),
             words(W / 2 - 300, 150, 600, "\u25b6  Video advertisement", 34, kWhiteInk, true)});
    video.placements.push_back(at("countdown", "SimCountdown", W / 2 - 200, 250));
    video.placements.push_back(at("close", "SimClose", W - 72, 16));

    // Rating prompt: title, message and three buttons whose labels the component is given.
    addField(lib, "SimPromptTitle", 440, 28, kAdInk, true);
    addField(lib, "SimPromptMessage", 440, 18, kAdInk, false);
    addField(lib, "SimButtonLabel", 400, 20, kWhiteInk, true);
    ClipDef& button =
        add(lib, "SimPromptButton", {box(0, 0, 400, 56, kButtonFace, kButtonEdge, 2)});
    // The label's text box is 25 high (20 * 1.25), so starting at 15 centres it in the 56 high
    // button to within a pixel.
    button.placements.push_back(at("label", "SimButtonLabel", 0, 15));
    ClipDef& prompt = add(lib, "SimRatingPrompt",
                          {box(0, 0, W, H, Color{0, 0, 0, 150}),
                           box(W / 2 - 240, 50, 480, 380, kAdFace, kAdEdge, 3)});
    prompt.placements.push_back(at("title", "SimPromptTitle", W / 2 - 220, 70));
    prompt.placements.push_back(at("message", "SimPromptMessage", W / 2 - 220, 130));
    // These three instance names are a contract with SimRating: showPrompt looks the buttons up by
    // them and choose takes them as its argument. A pitch of 70 leaves 14 between buttons, and the
    // last ends at 386, inside the panel that ends at 430.
    prompt.placements.push_back(at("rate", "SimPromptButton", W / 2 - 200, 190));
    prompt.placements.push_back(at("later", "SimPromptButton", W / 2 - 200, 260));
    prompt.placements.push_back(at("never", "SimPromptButton", W / 2 - 200, 330));
}

void SimLayer::attach(Stage& stage) {
    stage_ = &stage;
    // Dropping the old reference makes the next use build a layer on this stage instead of
    // resolving one taken from an earlier stage.
    layer_ = {};
}

Clip* SimLayer::layer() {
    if (!stage_) return nullptr;
    if (Clip* l = stage_->resolve(layer_)) return l;
    Clip* root = stage_->find("");
    if (!root) return nullptr;  // the stage has not started
    Clip& l = root->addChild("SimLayer", kName);
    // The layer itself takes no press: only what it shows does (or lets them through).
    l.mouseEnabled = false;
    layer_ = l.ref();
    return &l;
}

Clip* SimLayer::show(const std::string& def, const std::string& name) {
    Clip* l = layer();
    if (!l) return nullptr;
    // Removing first keeps one clip per name, so find and hide cannot meet an older one. A pointer
    // from an earlier show under this name must not be used after this.
    hide(name);
    Clip* root = l->parent();
    // Clips the game adds to its root later (sparkles) would otherwise cover the layer.
    root->setChildIndex(*l, static_cast<int>(root->numChildren()) - 1);
    return &l->addChild(def, name);
}

void SimLayer::hide(const std::string& name) {
    // Resolves the reference directly instead of calling layer(), so hiding something never
    // creates the layer. find does the same.
    Clip* l = stage_ ? stage_->resolve(layer_) : nullptr;
    if (!l) return;
    if (Clip* c = l->findChild(name)) l->removeChild(*c);
}

Clip* SimLayer::find(const std::string& name) const {
    Clip* l = stage_ ? stage_->resolve(layer_) : nullptr;
    return l ? l->findChild(name) : nullptr;
}

void SimLayer::after(double ms, std::function<void()> fn) {
    // Creates the layer if needed, so a client can post an answer before it has shown anything.
    Clip* l = layer();
    if (!l) {
        logLine("sim: an answer was dropped: the stage is not running");
        return;
    }
    // The delay is bound to the layer and not to a shown clip, so hiding that clip leaves the
    // answer pending: SimRating::choose hides its prompt first and posts its event afterwards.
    stage_->delay(*l, ms, [f = std::move(fn)](Clip&) { f(); });
}

}  // namespace plat
