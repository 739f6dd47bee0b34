#pragma once
// The fields of the game controller `Ads`, grouped by the part of it that owns them. Their
// initialisers are their start values; the record schema (game/state/schema.h) says which
// are stored, reset and printed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/stage.h"
#include "engine/value.h"
#include "game/state/bounds.h"
#include "host/ad_clients.h"

namespace game {

// The play clock and the advertising countdown.
struct ClockFields {
    bool gametimeStart = false;
    bool gameStatus = false;
    int32_t timerunss = 0;
    std::string min = "0", sec = "0";
    int32_t score = 0;
    double timeCnt = 0;
    bool gametimePause = false;
    bool timedeactive = false;
    plat::TimerId gid = 0, tInt = 0;
};

// The inventory panel.
struct InventoryFields {
    std::vector<int32_t> array;             // held items, newest first: array[k] lies in slot nn k
    int32_t total = contentBounds().items;  // item numbers run from 1 to this
    plat::ClipRef anothermov;               // the item clip pressed last
    plat::Glow blow;
};

// Music, effects and the settings panel.
struct SoundFields {
    bool mutStart = false;
    bool bg_mut = false;
    bool ef_mut = false;
    int bgSndObj = 0;   // the music, once created (a playing instance of bgSound)
    int bgChannel = 0;  // its playing instance
    int subSoundObj = 0;
};

// Advertising: the break, the banner and the full-screen advertisements.
struct AdBreakFields {
    bool adStatus = false;  // the break was paused by going to the background
    // Identifiers from the build-time settings.
    std::string bta, ita;
    bool smartVis1 = false;
    bool smartVis2 = false;
    // The standard banner was asked for since the last smart-banner request.
    bool fallbackAsked = false;
    // Inside our own call to load a full-screen advertisement.
    bool inInterstitialLoad = false;
};

// The hint offer and its video advertisement.
struct HintFields {
    // Identifiers from the build-time settings.
    std::string android_app_id, android_video_zone;
    std::string cur_app_id, cur_video_zone;
    std::optional<plat::VideoAd> interstitialVideoAd;
    // A video asked for by Accept and not yet answered by not filled or closed (nor given up
    // by Decline): fills and closes act only then.
    bool videoRequested = false;
};

// The connectivity watch.
struct ConnectivityFields {
    bool hasWifi = false;
    // The one pending offline delay, if any.
    plat::TimerId offlineDelay = 0;
};

// Screens and navigation.
struct ScreenFields {
    bool once = false;  // the first scene entry of this game has run
    std::string Tstr, Rstr, lstr;
};

// Stored with the record but never given a value by the game.
struct KeptFields {
    plat::List arr, dummyarry, backArray, puzzlearry, clueArr{plat::Value("")};
    plat::ClipRef unusedClipA, unusedClipB;
    int32_t ksk = 0, objectTaken = 0, gesec = 0, sub = 0, mm = 0;
    std::string pFrame;
};

}  // namespace game
