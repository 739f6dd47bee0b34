#pragma once
// Where the Left and Right arrows of each scene frame lead.
#include <array>
#include <string_view>

namespace game {

struct SceneLink {
    int frame;
    std::string_view label;
    std::string_view left;  // "" = not set
    std::string_view right;
};

inline constexpr std::array<SceneLink, 11> kSceneMap{{
    {4, "main", "f1", "f4"},
    {5, "f1", "main", "f2"},
    {6, "f2", "f1", "f3"},
    {7, "f3", "f2", "f7"},
    {8, "f4", "main", "f5"},
    {9, "f5", "f4", "f8"},
    {10, "f6", "f7", "f7"},
    {11, "f7", "f8", "f6"},
    {12, "f8", "f5", "f7"},
    {13, "f9", "f5", "f8"},
    {14, "f10", "", ""},
}};

inline const SceneLink* sceneLink(int frame) {
    for (const auto& s : kSceneMap)
        if (s.frame == frame) return &s;
    return nullptr;
}

}  // namespace game
