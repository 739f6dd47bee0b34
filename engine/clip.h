#pragma once
// Clips: the nodes of the display tree. A clip has numbered frames (from 1), labels, a
// script per frame and named children placed on frame ranges of its parent.
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/canvas.h"

namespace plat {

class Clip;
class Stage;

// A weak handle: an index into the stage's registry plus a generation, so a clip created
// later in a reused slot never passes for a discarded one.
struct ClipRef {
    uint32_t index = 0;
    uint32_t gen = 0;
    bool operator==(const ClipRef&) const = default;
};

using FrameScript = std::function<void(Clip&)>;

// Tells the clip's stage that what the clip shows may have changed.
void lookChanged(Clip& c);

// A display property of a clip. Setting it to a different value notes the change with the
// stage at once, so a frame finds what to redraw without looking at every clip. Reads go
// through the conversion to the value.
template <class T>
class Watched {
  public:
    Watched(Clip* owner, T v) : v_(std::move(v)), owner_(owner) {}
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched& o) { return *this = o.v_; }
    Watched& operator=(const T& v) {
        if constexpr (std::equality_comparable<T>)
            if (v_ == v) return *this;
        v_ = v;
        lookChanged(*owner_);
        return *this;
    }
    operator const T&() const { return v_; }
    const T& get() const { return v_; }
    template <class U>
    requires(!std::same_as<U, Watched> && std::equality_comparable_with<T, U>) friend bool
    operator==(const Watched& a, const U& b) {
        if constexpr (std::is_arithmetic_v<T> && std::is_arithmetic_v<U>)
            return a.v_ == static_cast<T>(b);  // as written against a float, 5 means 5.0f
        else
            return a.v_ == b;
    }

    Watched& operator+=(const T& d) requires std::is_arithmetic_v<T> { return *this = v_ + d; }
    Watched& operator-=(const T& d) requires std::is_arithmetic_v<T> { return *this = v_ - d; }
    Watched& operator*=(const T& d) requires std::is_arithmetic_v<T> { return *this = v_ * d; }

    // For an optional value (the glow).
    bool has_value() const requires requires(const T& t) { t.has_value(); }
    { return v_.has_value(); }
    explicit operator bool() const requires requires(const T& t) { t.has_value(); }
    { return v_.has_value(); }
    void reset() requires requires(T& t) { t.reset(); }
    { *this = T{}; }
    auto operator->() const requires requires(const T& t) { t.operator->(); }
    { return v_.operator->(); }
    const auto& operator*() const requires requires(const T& t) { *t; }
    { return *v_; }

    // For text.
    bool empty() const requires requires(const T& t) { t.empty(); }
    { return v_.empty(); }
    size_t size() const requires requires(const T& t) { t.size(); }
    { return v_.size(); }
    auto data() const requires requires(const T& t) { t.data(); }
    { return v_.data(); }
    auto c_str() const requires requires(const T& t) { t.c_str(); }
    { return v_.c_str(); }

  private:
    T v_;
    Clip* owner_;
};

struct Placement {
    std::string name;
    std::string def;  // library definition to build the child from
    int from = 1, to = 1;
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
};

struct ArtRange {
    int from = 1, to = 1;
    Art art;
};

struct ClipDef {
    std::string name;
    int frames = 1;
    std::map<std::string, int> labels;
    std::map<int, FrameScript> scripts;
    std::vector<Placement> placements;
    std::vector<ArtRange> art;
    // A text field: its style and box; the clip's `text` is what it shows.
    std::optional<Shape> textField;
    // Children are drawn and hit only inside this rectangle of the clip's own space.
    std::optional<Bounds> mask;
    // Drawn only: neither it nor its children take a tap, for themselves or for the clip
    // they lie in (a caption beside a button must not widen the button).
    bool decoration = false;
    // Builds the clip object; empty = a plain Clip. Families of clips with state of their
    // own (controllers, the game controller) are subclasses.
    std::function<std::unique_ptr<Clip>()> make;
};

class Library {
  public:
    // A name already taken is refused: live clips point at the definition they were built
    // from, so it is never replaced. The refused one comes back (for the caller's edits, which
    // then reach nothing) with one line on stderr.
    ClipDef& add(ClipDef def);
    const ClipDef* find(const std::string& name) const;
    // Every definition, in name order.
    std::vector<const ClipDef*> all() const;
    size_t size() const { return defs_.size(); }
    size_t refused() const { return refused_.size(); }

  private:
    std::unordered_map<std::string, std::unique_ptr<ClipDef>> defs_;
    std::vector<std::unique_ptr<ClipDef>> refused_;
};

// The kind of a clip class with state of its own; `Clip::as` and `Clip::enclosing` compare
// kinds instead of casting.
struct ClipKind {
    const char* name;
};

// Instance names with a number: numbered("md", 3) is "md3".
std::string numbered(const char* prefix, int n);

struct PointerEvent {
    Clip* target = nullptr;         // the clip hit
    Clip* currentTarget = nullptr;  // the clip whose handler runs
    Vec2 stagePos;
};
using Handler = std::function<void(PointerEvent&)>;

class Clip {
  public:
    Clip() = default;
    virtual ~Clip() = default;
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // Identity and tree.
    const std::string& name() const { return name_; }
    const ClipDef& def() const { return *def_; }
    ClipRef ref() const { return ref_; }
    Stage& stage() const { return *stage_; }
    Clip* parent() const { return parent_; }
    Clip& root() const;
    bool discarded() const { return discarded_; }
    bool isNull() const { return isNull_; }

    // Child by instance name; a missing child is a content fault: one line on stderr and an
    // inert stand-in that absorbs every call, so the game goes on.
    Clip& ch(const std::string& name);
    Clip* findChild(const std::string& name) const;
    // Literal names: their strings are made here rather than at every call, which the page's
    // download feels. The same for labels and handler keys below.
    Clip& ch(const char* name);
    Clip* findChild(const char* name) const;
    size_t numChildren() const { return children_.size(); }
    Clip* childAt(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int childIndex(const Clip& c) const;
    void setChildIndex(Clip& c, int index);
    // Children added by code (library clips such as sparkles) stay until removed.
    Clip& addChild(const std::string& defName, const std::string& instanceName = "");
    void removeChild(Clip& c);

    // Timeline.
    int currentFrame() const { return frame_; }
    std::string currentLabel() const;  // label of the nearest labelled frame at or before
    int totalFrames() const { return def_->frames; }
    bool isPlaying() const { return playing_; }
    int frameOf(const std::string& label) const;  // 0 when no frame carries it
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    int frameOf(const char* label) const;
    void gotoAndStop(const char* label);
    void gotoAndPlay(const char* label);
    void stop() { playing_ = false; }
    void play() { playing_ = true; }
    void nextFrame();  // the tick's step: on, or back to 1 after the last

    // Geometry.
    Affine localMatrix() const;
    Affine stageMatrix() const;
    Vec2 localToGlobal(Vec2 p) const;
    Vec2 globalToLocal(Vec2 p) const;
    const Art* frameArt(std::vector<const Art*>& out) const;  // all art ranges of the frame
    bool ownArtContains(Vec2 local) const;
    Bounds ownBounds() const;
    // Own art and visible descendants, in stage coordinates: where a tap on it lands.
    // Decorations are left out, as they take no taps.
    Bounds stageBounds() const;

    // Display properties: setting one notes the clip as changed (see Watched).
    Watched<float> x{this, 0}, y{this, 0}, scaleX{this, 1}, scaleY{this, 1}, rotation{this, 0},
        alpha{this, 1};
    Watched<bool> visible{this, true};
    Watched<std::optional<Glow>> glow{this, std::nullopt};
    bool buttonMode = false;              // look only
    bool mouseEnabled = true;             // input for itself
    bool mouseChildren = true;            // input for its children
    Watched<std::string> text{this, {}};  // text fields

    // Input handlers, keyed: attaching a key again changes nothing.
    void onPress(const std::string& key, Handler h);
    void onClick(const std::string& key, Handler h);
    void offPress(const std::string& key);
    void offClick(const std::string& key);
    void onPress(const char* key, Handler h);
    void onClick(const char* key, Handler h);
    void offPress(const char* key);
    void offClick(const char* key);
    bool hasPress(const std::string& key) const;
    bool hasClick(const std::string& key) const;
    bool hasHandlers() const { return !press_.empty() || !click_.empty(); }

    // Typed lookups: this clip, or its nearest ancestor, when it is of class T (a class with
    // `static constexpr ClipKind kKind` that passes it to the constructor below).
    template <class T>
    T* as() {
        return kind_ == &T::kKind ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    const T* as() const {
        return kind_ == &T::kKind ? static_cast<const T*>(this) : nullptr;
    }
    template <class T>
    T* enclosing() {
        for (Clip* p = parent_; p; p = p->parent_)
            if (T* t = p->template as<T>()) return t;
        return nullptr;
    }
    const ClipKind* kind() const { return kind_; }

  protected:
    explicit Clip(const ClipKind& kind) : kind_(&kind) {}

  private:
    friend class Stage;
    friend void lookChanged(Clip& c);
    void moveTo(int frame, bool play);
    void syncChildren(int oldFrame, int newFrame);
    void insertPlaced(std::unique_ptr<Clip> c);
    void dispatch(bool click, PointerEvent& e);

    std::string name_;
    const ClipDef* def_ = nullptr;
    Stage* stage_ = nullptr;
    Clip* parent_ = nullptr;
    ClipRef ref_;
    int frame_ = 0;
    bool playing_ = false;
    bool discarded_ = false;
    bool needsInit_ = false;
    bool isNull_ = false;
    // What the last frame on the stage's kept picture drew, for redrawing only what changed.
    bool noted_ = false;  // changed since: waits in the stage's list
    Bounds ownBox_;       // the clip's own art, in stage coordinates
    Bounds treeBox_;      // its own art and every descendant's (may be larger than needed)
    // The children's treeBox_ side by side in stacking order, so a frame that redraws a
    // small part passes over thousands of children without visiting each.
    std::vector<Bounds> kidBoxes_;
    bool kidsMoved_ = true;    // children added, removed or restacked since kidBoxes_ was made
    size_t slot_ = 0;          // this clip's place in its parent's kidBoxes_
    int placementIndex_ = -1;  // -1: added by code
    const ClipKind* kind_ = nullptr;
    void indexName(Clip& c);
    void unindexName(Clip& c);
    std::vector<std::unique_ptr<Clip>> children_;    // stacking order, bottom first
    std::unordered_map<std::string, Clip*> byName_;  // first child of each name
    std::vector<std::pair<std::string, Handler>> press_, click_;
};

}  // namespace plat
