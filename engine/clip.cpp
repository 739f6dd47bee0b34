/*
 * Implements a tree of clips driven by numbered frames, plus the store of definitions they are
 * built from. Each frame change funnels into moveTo, which updates the frame, lets syncChildren
 * drop and build placed children, runs the frame's script, then initialises the children still
 * waiting. The stage builds clips and takes over removed ones, while a parent owns its children in
 * stacking order and keeps a name index that must follow each insertion and removal. Geometry is
 * computed on demand by walking the parent chain, and changes of look are reported to the stage.
 */
#include "engine/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/stage.h"

namespace plat {

std::string numbered(const char* prefix, int n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

ClipDef& Library::add(ClipDef def) {
    auto p = std::make_unique<ClipDef>(std::move(def));
    ClipDef& ref = *p;
    // try_emplace leaves p untouched when the name is taken, so the refused definition can still
    // be moved into refused_ below. Either way ref stays valid, because the object sits on the
    // heap and only its pointer moves.
    if (defs_.try_emplace(ref.name, std::move(p)).second) return ref;
    logLine("escape: a clip definition named '" + ref.name +
            "' exists already; the new one is refused");
    refused_.push_back(std::move(p));
    return ref;
}

std::vector<const ClipDef*> Library::all() const {
    std::vector<const ClipDef*> out;
    out.reserve(defs_.size());
    for (const auto& [name, d] : defs_) out.push_back(d.get());
    // The map has no order of its own, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end(),
              [](const ClipDef* a, const ClipDef* b) { return a->name < b->name; });
    return out;
}

const ClipDef* Library::find(const std::string& name) const {
    auto it = defs_.find(name);
    return it == defs_.end() ? nullptr : it->second.get();
}

void lookChanged(Clip& c) {
    if (c.stage_) c.stage_->noteChanged(c);
}

Clip& Clip::root() const {
    return stage_->root();
}

Clip* Clip::findChild(const std::string& n) const {
    auto it = byName_.find(n);
    return it == byName_.end() ? nullptr : it->second;
}

void Clip::indexName(Clip& c) {
    // An existing entry stays, so of several children with one name the one indexed first is
    // found.
    byName_.try_emplace(c.name_, &c);
}

void Clip::unindexName(Clip& c) {
    auto it = byName_.find(c.name_);
    // A later duplicate isn't the one indexed, so its removal must leave the entry alone.
    if (it == byName_.end() || it->second != &c) return;
    byName_.erase(it);
    for (const auto& o : children_)  // another child of the same name takes over
        if (o.get() != &c && o->name_ == c.name_) {
            byName_[c.name_] = o.get();
            break;
        }
}

Clip& Clip::ch(const std::string& n) {
    if (isNull_) return *this;
    if (Clip* c = findChild(n)) return *c;
    stage_->warnOnce("missing clip '" + stage_->pathOf(*this) +
                     (stage_->pathOf(*this).empty() ? "" : ".") + n + "'");
    return stage_->nullClip();
}

Clip& Clip::ch(const char* n) {
    return ch(std::string(n));
}
Clip* Clip::findChild(const char* n) const {
    return findChild(std::string(n));
}

int Clip::childIndex(const Clip& c) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &c) return static_cast<int>(i);
    return -1;
}

void Clip::setChildIndex(Clip& c, int index) {
    int cur = childIndex(c);
    if (cur < 0) return;
    int last = static_cast<int>(children_.size()) - 1;
    // Out-of-range indexes go to the nearest end. The index means the final position: moving A to
    // 2 in [A, B, C] first leaves [B, C], then gives [B, C, A].
    index = std::clamp(index, 0, last);
    if (index == cur) return;
    auto p = std::move(children_[cur]);
    children_.erase(children_.begin() + cur);
    children_.insert(children_.begin() + index, std::move(p));
    kidsMoved_ = true;
    stage_->noteChanged(c);
}

Clip& Clip::addChild(const std::string& defName, const std::string& instanceName) {
    if (isNull_ || discarded_) return stage_->nullClip();
    Stage::Scope scope(*stage_);
    auto c = stage_->build(defName, instanceName);
    c->parent_ = this;
    // -1 keeps syncChildren from removing this child when the parent changes frame.
    c->placementIndex_ = -1;
    Clip& ref = *c;
    children_.push_back(std::move(c));
    kidsMoved_ = true;
    indexName(ref);
    stage_->noteChanged(ref);
    // Initialised last, once the child has its parent, its place in the stack and its name entry,
    // so code run from here can find it in the tree.
    stage_->runInit(ref);
    return ref;
}

void Clip::removeChild(Clip& c) {
    int i = childIndex(c);
    if (i < 0) return;
    auto p = std::move(children_[i]);
    children_.erase(children_.begin() + i);
    kidsMoved_ = true;
    // Done after the erase, so the search for a successor of the same name sees only the remaining
    // children; p keeps the clip alive meanwhile.
    unindexName(*p);
    stage_->discard(std::move(p));
}

// With labels at frames 1 and 5, frame 7 gives the one at 5. If two labels share a frame, the
// alphabetically first wins, as the map is walked in name order and only a greater frame replaces
// it. Before the first label the result is empty.
std::string Clip::currentLabel() const {
    int best = 0;
    std::string out;
    for (const auto& [label, f] : def_->labels)
        if (f <= frame_ && f > best) {
            best = f;
            out = label;
        }
    return out;
}

int Clip::frameOf(const std::string& label) const {
    auto it = def_->labels.find(label);
    return it == def_->labels.end() ? 0 : it->second;
}

void Clip::gotoAndStop(int f) {
    moveTo(f, false);
}
void Clip::gotoAndPlay(int f) {
    moveTo(f, true);
}
void Clip::gotoAndStop(const std::string& label) {
    // An unknown label gives 0, which leaves both the frame and the play state as they were.
    if (int f = frameOf(label)) moveTo(f, false);
}
void Clip::gotoAndPlay(const std::string& label) {
    if (int f = frameOf(label)) moveTo(f, true);
}

int Clip::frameOf(const char* label) const {
    return frameOf(std::string(label));
}
void Clip::gotoAndStop(const char* label) {
    gotoAndStop(std::string(label));
}
void Clip::gotoAndPlay(const char* label) {
    gotoAndPlay(std::string(label));
}

void Clip::nextFrame() {
    // A clip with a single frame steps from 1 to 1, which moveTo treats as no move, so its script
    // isn't run again.
    moveTo(frame_ >= def_->frames ? 1 : frame_ + 1, true);
}

void Clip::moveTo(int f, bool play) {
    if (isNull_ || discarded_) return;
    // An invalid frame is ignored entirely, before the play state is touched.
    if (f < 1 || f > def_->frames) return;
    Stage::Scope scope(*stage_);
    playing_ = play;
    // Going to the current frame changes only whether the clip plays; neither children nor script
    // are touched.
    if (f == frame_) return;
    int old = frame_;
    // Frames that share all their art look the same: only a change of art is noted.
    bool sameArt = true;
    for (const auto& a : def_->art)
        sameArt = sameArt && (old >= a.from && old <= a.to) == (f >= a.from && f <= a.to);
    // Set before the children and script are handled, since the script may read the frame or jump
    // again through a nested moveTo.
    frame_ = f;
    needsInit_ = false;
    stage_->dirty = true;
    if (!sameArt) stage_->noteChanged(*this);
    syncChildren(old, f);
    stage_->runScript(*this, f);
    if (discarded_) return;
    // Weak handles are gathered first because initialising one child can remove its siblings or
    // add others, which would upset a direct walk over children_. A child discarded meanwhile no
    // longer resolves and is skipped.
    std::vector<ClipRef> pending;
    for (const auto& c : children_)
        if (c->needsInit_) pending.push_back(c->ref_);
    for (ClipRef r : pending)
        if (Clip* c = stage_->resolve(r)) stage_->runInit(*c);
}

// A child lives as long as its placement covers the frame. With a range of 3 to 6, going from 4 to
// 5 keeps the same object and its state, 6 to 7 discards it, and a return to 4 builds a new one.
void Clip::syncChildren(int /*oldFrame*/, int newFrame) {
    const auto& pl = def_->placements;
    // Leave first, so a name placed again on the new range is built fresh.
    for (size_t i = 0; i < children_.size();) {
        Clip* c = children_[i].get();
        if (c->placementIndex_ >= 0) {
            const Placement& p = pl[static_cast<size_t>(c->placementIndex_)];
            if (newFrame < p.from || newFrame > p.to) {
                auto gone = std::move(children_[i]);
                children_.erase(children_.begin() + static_cast<long>(i));
                kidsMoved_ = true;
                unindexName(*gone);
                stage_->discard(std::move(gone));
                continue;
            }
        }
        ++i;
    }
    for (size_t i = 0; i < pl.size(); ++i) {
        const Placement& p = pl[i];
        if (newFrame < p.from || newFrame > p.to) continue;
        bool exists = false;
        // Matched by placement index rather than name, since two placements may share a name.
        for (const auto& c : children_)
            if (c->placementIndex_ == static_cast<int>(i)) exists = true;
        if (exists) continue;
        auto c = stage_->build(p.def, p.name);
        c->placementIndex_ = static_cast<int>(i);
        c->x = p.x;
        c->y = p.y;
        c->scaleX = p.scaleX;
        c->scaleY = p.scaleY;
        c->rotation = p.rotation;
        c->alpha = p.alpha;
        c->visible = p.visible;
        c->parent_ = this;
        insertPlaced(std::move(c));
    }
}

void Clip::insertPlaced(std::unique_ptr<Clip> c) {
    // Placed children stay in placement order beneath those added by code: with indexes 0, 2, -1
    // present, a new 1 goes in before the 2.
    auto pos = std::find_if(children_.begin(), children_.end(), [&](const auto& o) {
        return o->placementIndex_ < 0 || o->placementIndex_ > c->placementIndex_;
    });
    Clip& ref = *c;
    children_.insert(pos, std::move(c));
    kidsMoved_ = true;
    indexName(ref);
    stage_->noteChanged(ref);
}

Affine Clip::localMatrix() const {
    float r = rotation * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    // Scales first, then rotates, then moves. At rotation 90 with scaleX 2, the local point (1, 0)
    // lands at about (x, y + 2).
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Affine Clip::stageMatrix() const {
    Affine m = localMatrix();
    // Each ancestor is multiplied on the left so that it applies after the matrices nearer the
    // clip.
    for (const Clip* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec2 Clip::localToGlobal(Vec2 p) const {
    return stageMatrix().apply(p);
}
Vec2 Clip::globalToLocal(Vec2 p) const {
    // A clip scaled to zero has no inverse; Affine::inverse then returns all zeros, so every point
    // maps to (0, 0).
    return stageMatrix().inverse().apply(p);
}

// Fills out with pointers into the definition's art, valid only while that art list is unchanged,
// and returns the first, or null when the frame has none.
const Art* Clip::frameArt(std::vector<const Art*>& out) const {
    out.clear();
    for (const auto& a : def_->art)
        if (frame_ >= a.from && frame_ <= a.to) out.push_back(&a.art);
    return out.empty() ? nullptr : out.front();
}

bool Clip::ownArtContains(Vec2 local) const {
    for (const auto& a : def_->art) {
        if (frame_ < a.from || frame_ > a.to) continue;
        for (const auto& s : a.art)
            if (shapeContains(s, local)) return true;
    }
    // The text field belongs to the whole clip, so it counts on every frame.
    if (def_->textField && shapeContains(*def_->textField, local)) return true;
    return false;
}

Bounds Clip::ownBounds() const {
    Bounds b;
    for (const auto& a : def_->art) {
        if (frame_ < a.from || frame_ > a.to) continue;
        for (const auto& s : a.art) b.add(shapeBounds(s));
    }
    if (def_->textField) b.add(shapeBounds(*def_->textField));
    return b;
}

Bounds Clip::stageBounds() const {
    Bounds out;
    Bounds own = ownBounds();
    if (!own.empty) {
        Affine m = stageMatrix();
        // All four corners are needed because rotation can make any of them the extreme one. A 10
        // by 10 box turned 45 degrees gets bounds about 14.1 wide.
        out.add(m.apply({own.x0, own.y0}));
        out.add(m.apply({own.x1, own.y0}));
        out.add(m.apply({own.x0, own.y1}));
        out.add(m.apply({own.x1, own.y1}));
    }
    for (const auto& c : children_)
        if (c->visible && !c->def().decoration) out.add(c->stageBounds());
    return out;
}

namespace {
void attach(std::vector<std::pair<std::string, Handler>>& v, const std::string& key, Handler h) {
    for (const auto& [k, _] : v)
        if (k == key) return;
    v.emplace_back(key, std::move(h));
}
void detach(std::vector<std::pair<std::string, Handler>>& v, const std::string& key) {
    std::erase_if(v, [&](const auto& p) { return p.first == key; });
}
bool has(const std::vector<std::pair<std::string, Handler>>& v, const std::string& key) {
    return std::any_of(v.begin(), v.end(), [&](const auto& p) { return p.first == key; });
}
}  // namespace

void Clip::onPress(const std::string& key, Handler h) {
    if (!isNull_) attach(press_, key, std::move(h));
}
void Clip::onClick(const std::string& key, Handler h) {
    if (!isNull_) attach(click_, key, std::move(h));
}
void Clip::offPress(const std::string& key) {
    detach(press_, key);
}
void Clip::offClick(const std::string& key) {
    detach(click_, key);
}
void Clip::onPress(const char* key, Handler h) {
    onPress(std::string(key), std::move(h));
}
void Clip::onClick(const char* key, Handler h) {
    onClick(std::string(key), std::move(h));
}
void Clip::offPress(const char* key) {
    offPress(std::string(key));
}
void Clip::offClick(const char* key) {
    offClick(std::string(key));
}
bool Clip::hasPress(const std::string& key) const {
    return has(press_, key);
}
bool Clip::hasClick(const std::string& key) const {
    return has(click_, key);
}

void Clip::dispatch(bool click, PointerEvent& e) {
    auto& list = click ? click_ : press_;
    // Handlers may attach or detach while this runs, so the walk goes over a copy of the keys. One
    // attached under a new key during the dispatch waits for the next event.
    std::vector<std::string> keys;
    for (const auto& [k, _] : list) keys.push_back(k);
    ClipRef self = ref_;
    for (const auto& k : keys) {
        // An earlier handler may have discarded this clip, so the handle is checked before any
        // member is read again.
        if (!stage_->resolve(self)) return;
        auto& cur = click ? click_ : press_;
        auto it = std::find_if(cur.begin(), cur.end(), [&](const auto& p) { return p.first == k; });
        if (it == cur.end()) continue;  // detached by an earlier handler
        // Copied so that a handler which detaches itself doesn't destroy the function being run.
        Handler h = it->second;
        e.currentTarget = this;
        h(e);
    }
}

}  // namespace plat
