/*
 * Boils touch and mouse events down to single presses through one shared state, held_. A start is
 * taken only while nothing is held, and an end or a cancel counts only when it comes from the
 * holder, so each Down is closed by one Up or Cancel before the next Down. Two free functions
 * stand apart from that state: one stretches canvas positions to the stage, the other translates
 * key names.
 */
#include "backends/web/pointer_stream.h"

#include <utility>

namespace plat {

std::optional<Press> PointerStream::touchStart(long id, Vec2 view) {
    if (held_ != Held::Nothing) return std::nullopt;
    held_ = Held::Touch;
    touch_ = id;
    last_ = view;
    return Press{Press::Down, view};
}

std::optional<Press> PointerStream::touchMove(long id, Vec2 view) {
    // Only remembered, not reported: touchCancel and reset get no position of their own and send
    // this one.
    if (held_ == Held::Touch && id == touch_) last_ = view;
    return std::nullopt;
}

std::optional<Press> PointerStream::touchEnd(long id, Vec2 view) {
    if (held_ != Held::Touch || id != touch_) return std::nullopt;
    held_ = Held::Nothing;
    return Press{Press::Up, view};
}

std::optional<Press> PointerStream::touchCancel(long id) {
    if (held_ != Held::Touch || id != touch_) return std::nullopt;
    held_ = Held::Nothing;
    return Press{Press::Cancel, last_};
}

std::optional<Press> PointerStream::mouseDown(int button, Vec2 view) {
    if (button != 0 || held_ != Held::Nothing) return std::nullopt;
    held_ = Held::Mouse;
    // Mouse moves do not come in here, so a reset in mid-press reports where the button went down.
    last_ = view;
    return Press{Press::Down, view};
}

std::optional<Press> PointerStream::mouseUp(int button, Vec2 view) {
    if (button != 0 || held_ != Held::Mouse) return std::nullopt;
    held_ = Held::Nothing;
    return Press{Press::Up, view};
}

std::optional<Press> PointerStream::reset() {
    if (held_ == Held::Nothing) return std::nullopt;
    held_ = Held::Nothing;
    return Press{Press::Cancel, last_};
}

Vec2 viewToStage(Vec2 view, float viewW, float viewH, int stageW, int stageH) {
    // A canvas without a size would mean dividing by zero; (-1, -1) lies off the stage.
    if (viewW <= 0 || viewH <= 0) return {-1, -1};
    return {view.x * static_cast<float>(stageW) / viewW,
            view.y * static_cast<float>(stageH) / viewH};
}

std::string webKeyName(const std::string& k) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"BrowserBack", "Back"}, {"GoBack", "Back"},    {"Enter", "Return"},
        {" ", "Space"},          {"ArrowLeft", "Left"}, {"ArrowRight", "Right"},
        {"ArrowUp", "Up"},       {"ArrowDown", "Down"}, {"Esc", "Escape"},
        {"Del", "Delete"},       {"Spacebar", "Space"},
    };
    for (const auto& [dom, name] : kNames)
        if (k == dom) return name;
    static const char* const kIgnored[] = {"Shift", "Control",      "Alt",
                                           "Meta",  "AltGraph",     "CapsLock",
                                           "Dead",  "Unidentified", "Process"};
    for (const char* ig : kIgnored)
        if (k == ig) return "";
    // The size is in bytes: a letter beyond ASCII takes several in UTF-8 and passes through
    // unchanged below.
    if (k.size() == 1) {
        char c = k[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return std::string(1, c);
    }
    return k;  // "Escape", "Backspace", "Tab", "F1" ... read the same on both
}

}  // namespace plat
