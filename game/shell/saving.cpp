// Writing the game to the store and reading it back, and the life-cycle handlers.
#include "game/shell/ads.h"
#include "game/shell/clips.h"
#include "game/state/record.h"
#include "game/state/schema.h"
#include "host/store.h"

namespace game {

using plat::Clip;

void Ads::saveFun() {
    if (!once || !MyVar.so) return;
    plat::KeyValueStore& so = *MyVar.so;
    // The scene entry may have put lastFrame into a record that has no file yet; start such a
    // record afresh so the first save is laid out in its own order (a rewrite keeps its place).
    if (so.size() == 0) so.clear();
    StateRefs v = state();
    plat::Clip* last = st().resolve(anothermov);
    v.ans = last ? itemNumber(*last) : int32_t{0};
    writeRecord(v, so);
    if (!so.flush()) saveFailed(so.lastFailure());
}

namespace {
constexpr double kSaveNoticeMs = 4000;

std::string saveNoticeText(plat::SaveFailure why) {
    const std::string lead = "Could not save the game: ";
    switch (why) {
        case plat::SaveFailure::DiskFull:
            return lead + "the disk is full";
        case plat::SaveFailure::FolderUnwritable:
            return lead + "the save folder cannot be written";
        case plat::SaveFailure::StorageRefused:
            return lead + "the browser refused to store it";
        case plat::SaveFailure::None:
        case plat::SaveFailure::TakenOver:
        case plat::SaveFailure::DiskError:
            break;
    }
    return lead + "the disk reported an error";
}
}  // namespace

void Ads::saveFailed(plat::SaveFailure why) {
    // Another tab has the game: its takeover notice has said so already.
    if (why == plat::SaveFailure::TakenOver) return;
    // The old record stays whole; the next save tries again.
    saveNoticeDue = why == plat::SaveFailure::None ? plat::SaveFailure::DiskError : why;
    if (!inBackground) showSaveNotice();
}

void Ads::showSaveNotice() {
    if (saveNoticeDue == plat::SaveFailure::None) return;
    Clip& notice = ch("saveNotice");
    notice.ch("msg").text = saveNoticeText(saveNoticeDue);
    saveNoticeDue = plat::SaveFailure::None;
    notice.visible = true;
    // On top of whatever the screens added since.
    setChildIndex(notice, static_cast<int>(numChildren()) - 1);
    st().cancel(saveNoticeHide);
    saveNoticeHide = st().delay(notice, kSaveNoticeMs, [](Clip& n) { n.visible = false; });
}

bool Ads::loadFun() {
    if (!MyVar.so) return false;
    plat::KeyValueStore& so = *MyVar.so;
    if (auto bad = checkRecord(so)) {
        so.setAside(*bad);
        return false;
    }
    // Sounds, timers and clips were written empty: the first scene entry makes new music and
    // a new clock, and the live handles stay.
    StateRefs v = state();
    readRecord(v, so);
    fitCloseUpToScene(v);
    return true;
}

void Ads::handleDeactivate() {
    inBackground = true;
    sound.stopAllSounds();
    clearNudge();
    Clip& nmc = ch("nMc");
    if (nmc.currentLabel() == "adv") {
        Clip& ins = nmc.ch("ins");
        if (ins.currentFrame() >= 2 && ins.currentFrame() <= 88) {
            adStatus = true;
            ins.stop();
        }
    }
    if (gametimeStart) timedeactive = true;
    if (once) saveFun();
}

void Ads::handleKeys(const std::string&) {
    saveFun();
}

void Ads::onResume() {
    inBackground = false;
    showSaveNotice();
    // A change notice missed while in the background must not leave the notice up (or the
    // game running offline): look again first.
    isConnectionOn();
    Clip& nmc = ch("nMc");
    if (nmc.currentLabel() == "adv" && adStatus) {
        adStatus = false;
        nmc.ch("ins").play();
    }
    timedeactive = false;
    soundFun_new();
    banner_new();
}

}  // namespace game
