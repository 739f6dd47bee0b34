#pragma once
// Where the Left and Right arrows of each scene frame lead, and how entering it differs.
#include <array>
#include <string_view>

namespace game {

// What a scene's entry does beyond the common one.
struct SceneEntry {
    bool first = false;       // the game starts here: set up the game, wire the hint button
    bool side = false;        // a game of its own: no panel, arrows or close-ups
    bool leftAlways = false;  // its Left arrow shows even with a close-up open
};

struct SceneLink {
    int frame;
    std::string_view label;
    std::string_view left;  // "" = not set
    std::string_view right;
    SceneEntry entry{};
};

inline constexpr auto kSceneMap = std::to_array<SceneLink>({
    {4, "main", "f1", "f4", {.first = true}},
    {5, "f1", "main", "f2"},
    {6, "f2", "f1", "f3"},
    {7, "f3", "f2", "f7"},
    {8, "f4", "main", "f5"},
    {9, "f5", "f4", "f8"},
    {10, "f6", "f7", "f7"},
    {11, "f7", "f8", "f6", {.leftAlways = true}},
    {12, "f8", "f5", "f7"},
    {13, "f9", "f5", "f8"},
    {14, "f10", "", "", {.side = true}},
});

// The scenes are root frames one after another in the map's order; the end screen follows.
inline constexpr int kFirstSceneFrame = kSceneMap.front().frame;
inline constexpr int kLastSceneFrame = kSceneMap.back().frame;
inline constexpr int kEndFrame = kLastSceneFrame + 1;
constexpr bool framesInOrder() {
    for (size_t i = 0; i < kSceneMap.size(); ++i)
        if (kSceneMap[i].frame != kFirstSceneFrame + static_cast<int>(i)) return false;
    return true;
}
static_assert(framesInOrder(), "scene frames follow one another in the map's order");

// The scene a new game starts in.
inline const SceneLink& firstScene() {
    for (const auto& s : kSceneMap)
        if (s.entry.first) return s;
    return kSceneMap.front();
}

inline const SceneLink* sceneLink(int frame) {
    for (const auto& s : kSceneMap)
        if (s.frame == frame) return &s;
    return nullptr;
}

}  // namespace game
