// Hint offer, rating and the links to outside pages.

#include "engine/log.h"
#include "game/services/hint_offer.h"
#include "game/services/nudge.h"
#include "game/services/rating.h"
#include "game/services/settings.h"
#include "game/shell/ads.h"
#include "game/shell/clips.h"
#include "host/ad_clients.h"
#include "host/browser.h"
#include "host/lifecycle.h"

namespace game {

using plat::Clip;
using plat::PointerEvent;
using plat::VideoEvent;

// With no browser service, or an address isWebUrl rejects, the call only leaves a log line and
// nothing opens, so callers must not count on the page having appeared.
void Rating::openOutside(const std::string& url) {
    if (!ctl.sv.browser || !plat::isWebUrl(url)) {
        plat::logLine("escape: no browser for an outside address, or not a web one");
        return;
    }
    ctl.sv.browser->open(url);
}

// ---- hint offer ----

void HintOffer::walk_fun(PointerEvent&) {
    ctl.ch("watch_vid").visible = true;
    // Stays set while the offer is up; a filled request plays, and an unfilled one opens the
    // walkthrough, only while it is true.
    MyVar.Hint_clicked = true;
    ctl.sound.stopAllSounds();
    ctl.destroyAd();
}

// Reached from a "yes" once screenDismiss is set, from the end of the video and from a request
// that found none. The offer is hidden and its flags cleared before the browser is asked for
// anything.
void HintOffer::openWalkthrough() {
    MyVar.no_Clicked = false;
    ctl.ch("watch_vid").visible = false;
    MyVar.Hint_clicked = false;
    // Music and banner come back when the game returns to the front from the browser.
    // No address set at build time: the game's own walkthrough page.
    if (*settings::kWalkthroughUrl)
        ctl.rating->openOutside(settings::kWalkthroughUrl);
    else if (ctl.sv.browser)
        ctl.sv.browser->openWalkthroughPage();
}

// The buttons raise yes_Clicked or no_Clicked and then call this, which lowers the flag it acts
// on, so one press is answered once. If both are up, yes wins and no waits for the next call.
void HintOffer::playVideo() {
    plat::VideoAdClient* v = ctl.sv.videoAds;
    const bool videos = v && v->isAvailable();
    if (MyVar.yes_Clicked) {
        MyVar.yes_Clicked = false;
        if (videos && !MyVar.screenDismiss) {
            // Offline, or a request already out: nothing; the offer stays open.
            if (!MyVar.monVal && !videoRequested) {
                // Set before the request goes out, so an answer delivered from inside requestAd
                // already counts as expected.
                videoRequested = true;
                v->requestAd(android_video_zone);
            }
        } else if (MyVar.screenDismiss) {
            // A video has been closed before: the walkthrough opens at once, without another
            // request.
            openWalkthrough();
        }
    } else if (MyVar.no_Clicked) {
        MyVar.no_Clicked = false;
        decline();
    }
}

void HintOffer::decline() {
    ctl.ch("watch_vid").visible = false;
    MyVar.Hint_clicked = false;
    videoRequested = false;  // a fill that arrives now plays nothing
    ctl.banner_new();
    ctl.soundFun_new();
}

void HintOffer::justANudge() {
    // Closed first: the offer covers the stage, and the nudge looks for what a tap reaches.
    decline();
    ctl.nudge->show();
}

// A full run: "yes" sets videoRequested, RequestFilled shows the video and leaves the flag up,
// Closed lowers it, sets screenDismiss and opens the walkthrough. The advertisement is stored
// ahead of the switch because RequestFilled plays the stored one.
void HintOffer::handleInterstitialEvent(const VideoEvent& e) {
    if (e.ad && e.ad->zoneId == android_video_zone) interstitialVideoAd = e.ad;
    // Only the answers to a request still out act: late ones meet an offer that is gone.
    switch (e.kind) {
        case VideoEvent::RequestFilled: {
            Clip* offer = ctl.findChild("watch_vid");
            // The clip may be absent by the time the answer comes, hence findChild and the null
            // test; both the flag and the visible clip are needed to play.
            const bool open = MyVar.Hint_clicked && offer && offer->visible;
            if (videoRequested && open && interstitialVideoAd && ctl.sv.videoAds)
                ctl.sv.videoAds->showAd(*interstitialVideoAd);
            break;
        }
        case VideoEvent::Closed:
            if (!videoRequested) break;
            videoRequested = false;
            if (!MyVar.screenDismiss) {
                MyVar.screenDismiss = true;
                openWalkthrough();
            }
            break;
        case VideoEvent::RequestNotFilled:
            if (!videoRequested) break;
            videoRequested = false;
            // No video to be had: the player gets the walkthrough anyway. screenDismiss stays as
            // it was, so this alone does not spare a later "yes" its request.
            if (MyVar.Hint_clicked) openWalkthrough();
            break;
        default:
            break;
    }
}

void hintOfferFrame1(Clip& offer) {
    offer.stop();
    Clip& yes = offer.ch("vid_Btn");
    Clip& no = offer.ch("vidNo_Btn");
    Clip& nudge = offer.ch("nudge_Btn");
    yes.buttonMode = true;
    no.buttonMode = true;
    nudge.buttonMode = true;
    nudge.onClick("nudge_Btn", [](PointerEvent& e) { ads(*e.currentTarget).hint->justANudge(); });
    yes.onClick("vid_Btn", [](PointerEvent& e) {
        MyVar.yes_Clicked = true;
        ads(*e.currentTarget).playVideo();
    });
    no.onClick("vidNo_Btn", [](PointerEvent& e) {
        MyVar.no_Clicked = true;
        ads(*e.currentTarget).playVideo();
    });
}

// ---- rating ----

void Rating::ratingSetup() {
    plat::RatingComponent* r = ctl.sv.rating;
    if (!r || !r->isAvailable()) return;
    r->create({settings::kRatingAppId,
               "Rate This App",
               "If you like this app, please rate it!",
               "Rate Now",
               "Ask Me Later",
               "Don't ask again",
               {0, 3, 0}});
    // The callback holds this object, which must therefore outlive the subscription. It reads the
    // rating service afresh at each notice instead of keeping r.
    if (ctl.sv.lifecycle)
        ctl.sv.lifecycle->subscribe(plat::Notice::Invoke, "ratingLaunch", [this] {
            if (ctl.sv.rating) ctl.sv.rating->launchNotice();
        });
    // The game does nothing on the component's events.
    r->subscribe([](plat::RatingEvent) {});
}

void Rating::showRatingsPageNow() {
    plat::RatingComponent* r = ctl.sv.rating;
    if (r && r->isAvailable()) r->showRatingsPageNow();
}

void Rating::rateFun(PointerEvent&) {
    showRatingsPageNow();
}

// ---- more-games panel and links ----

void moreGamesFrame1(Clip& panel) {
    panel.stop();
    panel.ch("rateBtn").onPress("rateFun",
                                [](PointerEvent& e) { ads(*e.currentTarget).rateFun(e); });
    for (const char* name : {"yes", "rateBtn", "no"}) {
        Clip& b = panel.ch(name);
        // The resting scale is taken once, here, and not at the press: a button resting at 1.0
        // drops to 0.7 and returns to 1.0, and a second press during the tween starts from 0.7
        // again instead of shrinking further.
        const float sx = b.scaleX, sy = b.scaleY;
        b.glow.reset();
        b.onPress("feedback", [sx, sy](PointerEvent& e) {
            Clip& c = *e.currentTarget;
            c.scaleX = sx - 0.3f;
            c.scaleY = sy - 0.3f;
            c.stage().tween(c, 0.2, {{plat::Prop::ScaleX, sx}, {plat::Prop::ScaleY, sy}}, {},
                            plat::Ease::BackOut);
        });
    }
}

// A null pressable makes the whole clip the button; url must not be null, as a string is built
// from it.
void linkFrame1(Clip& link, const char* pressable, const char* url) {
    link.stop();
    Clip& target = pressable ? link.ch(pressable) : link;
    target.buttonMode = true;
    // The handler owns a copy, so the caller's text need not last until the press.
    std::string address = url;
    target.onPress("openLink", [address](PointerEvent& e) {
        ads(*e.currentTarget).rating->openOutside(address);
    });
}

// Both constructors only keep the reference, so the controller must outlive them; clients are
// first touched in the later calls.
HintOffer::HintOffer(Ads& controller) : ctl(controller) {}
Rating::Rating(Ads& controller) : ctl(controller) {}

}  // namespace game
