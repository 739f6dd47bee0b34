#pragma once
// Where a clip of a scene lies. Every row of a spot, pickup, clue, door or lock names its
// place with one of these; the library puts the clip into that holder when it builds it.
#include <string_view>

namespace game {

enum class Holder {
    Scene,      // the scene container, beside the controller (stage coordinates)
    Closeup,    // the content clip `dc` of close-up n (offsets from the close-up's centre)
    SceneLook,  // frame 1 of zoom clip n, the spot as seen in the scene (offsets from its centre)
    AfterLook,  // the "end" frame of zoom clip n (offsets from the spot's centre)
    Examine,    // the frame of the examine view `panel` that shows `item` (offsets from its centre)
    SpotEnd,    // the finished frame ("end") of the spot named `spot` (offsets from its centre)
    SpotAnim,   // the animation frames of the spot named `spot` (offsets from its centre)
    SpotWait,   // the waiting frames of the spot named `spot`, before and between its uses
};

struct Place {
    Holder in = Holder::Closeup;
    std::string_view scene;  // scene label, for every holder but Examine and SpotEnd
    int n = 0;               // close-up / zoom clip number
    int item = 0;            // Examine: the examined item
    std::string_view spot;   // SpotEnd: the holding spot's instance name
    float x = 0, y = 0;
};

constexpr Place inCloseup(std::string_view scene, int n, float x = 0, float y = 0) {
    return {.in = Holder::Closeup, .scene = scene, .n = n, .x = x, .y = y};
}
constexpr Place inSceneLook(std::string_view scene, int n, float x = 0, float y = 0) {
    return {.in = Holder::SceneLook, .scene = scene, .n = n, .x = x, .y = y};
}
constexpr Place inAfterLook(std::string_view scene, int n, float x = 0, float y = 0) {
    return {.in = Holder::AfterLook, .scene = scene, .n = n, .x = x, .y = y};
}
constexpr Place inScene(std::string_view scene, float x, float y) {
    return {.in = Holder::Scene, .scene = scene, .x = x, .y = y};
}
constexpr Place inView(int item, float x = 0, float y = 0) {
    return {.in = Holder::Examine, .item = item, .x = x, .y = y};
}
constexpr Place onSpotEnd(std::string_view spot, float x, float y) {
    return {.in = Holder::SpotEnd, .spot = spot, .x = x, .y = y};
}
constexpr Place duringSpot(std::string_view spot, float x, float y) {
    return {.in = Holder::SpotAnim, .spot = spot, .x = x, .y = y};
}
constexpr Place whileSpotWaits(std::string_view spot, float x, float y) {
    return {.in = Holder::SpotWait, .spot = spot, .x = x, .y = y};
}

}  // namespace game
