#pragma once
// MyVar: the process-wide game state that every clip reads and writes by name.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/value.h"

namespace plat {
class KeyValueStore;
}

namespace game {

// The one-way progress flags, in their stored order.
#define ESCAPE_TAKEN_FLAGS(X)                                                                      \
    X(roap_taken)                                                                                  \
    X(key1_taken)                                                                                  \
    X(bucket_taken)                                                                                \
    X(bucket1_taken)                                                                               \
    X(ook_taken)                                                                                   \
    X(ookroap_taken) X(wood_taken) X(won_taken) X(kits_taken) X(icon1_taken) X(icon2_taken)        \
        X(clue1_taken) X(axe_taken) X(punch_taken) X(punch1_taken) X(rts_taken) X(pipe_taken)      \
            X(dts1_taken) X(dts2_taken) X(gold_taken) X(less_taken) X(dress_taken) X(dress1_taken) \
                X(srs_taken) X(p1_taken) X(p2_taken) X(p3_taken) X(bruss_taken) X(o1_taken)        \
                    X(o2_taken) X(o3_taken) X(rose_taken) X(rose2_taken) X(rose3_taken)            \
                        X(b1_taken) X(b2_taken) X(cl1_taken) X(like_taken) X(stone_taken)          \
                            X(fire_taken) X(boam_taken) X(goldkey_taken) X(goad_taken)             \
                                X(gxr_taken) X(vsr_taken) X(vgolade_taken) X(sakra1_taken)         \
                                    X(sakra2_taken) X(bourn_taken) X(piece_taken) X(win_taken)

#define ESCAPE_USE_FLAGS(X)                                                                        \
    X(key1_hitted)                                                                                 \
    X(key2_hitted)                                                                                 \
    X(roap1_hitted)                                                                                \
    X(roap2_hitted)                                                                                \
    X(roap3_hitted)                                                                                \
    X(bucket1_hitted) X(ookroap_hitted) X(won_hitted) X(wont_hitted) X(axe1_hitted) X(axe2_hitted) \
        X(punch_hitted) X(punch2_hitted) X(t1_hitted) X(t2_hitted) X(icon1_hitted) X(icon2_hitted) \
            X(grt_hitted) X(gold_hitted) X(less_hitted) X(dress_hitted) X(dress1_hitted)           \
                X(tedt_hitted) X(p1_hitted) X(p2_hitted) X(p3_hitted) X(bruss_hitted)              \
                    X(bruss2_hitted) X(bruss3_hitted) X(o1_hitted) X(o2_hitted) X(o3_hitted)       \
                        X(tin1_hitted) X(tin2_hitted) X(tin3_hitted) X(cl1_hitted) X(like_hitted)  \
                            X(boam_hitted) X(fire_hitted) X(gkey_hitted) X(z1_hitted) X(z2_hitted) \
                                X(tx1_hitted) X(sk1_hitted) X(sk2_hitted) X(bourn_hitted)          \
                                    X(piece_hitted) X(win_hitted)

#define ESCAPE_PUZZLE_FLAGS(X)                                                            \
    X(puzzlesolved1)                                                                      \
    X(puzzlesolved2)                                                                      \
    X(puzzlesolved3)                                                                      \
    X(puzzlesolved4)                                                                      \
    X(puzzlesolved5)                                                                      \
    X(puzzlesolved6) X(puzzlesolved7) X(puzzlesolved8) X(puzzlesolved9) X(puzzlesolved10) \
        X(puzzlesolved11) X(puzzlesolved12) X(puzzlesolved13) X(puzzlesolved14)

#define ESCAPE_OPEN_FLAGS(X)                                                                      \
    X(open1)                                                                                      \
    X(open2)                                                                                      \
    X(open3)                                                                                      \
    X(open4)                                                                                      \
    X(open5)                                                                                      \
    X(open6) X(open7) X(open8) X(open9) X(open10) X(open11) X(open12) X(open13) X(open14)         \
        X(open15) X(open16) X(open17) X(open18) X(open19) X(open20) X(open21) X(open22) X(open23) \
            X(open24) X(open25) X(open26)

#define ESCAPE_SEEN_FLAGS(X) X(seen_1) X(seen_2) X(seen_3)

#define ESCAPE_FLAG_FIELD(n) bool n = false;

struct MyVarT {
    // Navigation and the open close-up.
    int32_t lastFrame = 0;
    int32_t TopCount = 0;
    int32_t down_num = 0;
    bool HitClip = false;
    // The hotspot lists, MArr[n - 1] is list n (stored as MArr<n>): one per close-up
    // controller, as many as the scene table has. Reach them through marr(n).
    std::vector<plat::List> MArr;

    // Stored, but nothing changes them.
    std::string ZoomCount;
    int32_t NCount = 0;
    int32_t cnt = 0;
    int32_t ClueCount = 0;
    bool menu_clicked = false;
    bool EntClip = false;
    plat::ClipRef ZoomClip;

    // Progress flags.
    ESCAPE_TAKEN_FLAGS(ESCAPE_FLAG_FIELD)
    bool flower = false;
    ESCAPE_USE_FLAGS(ESCAPE_FLAG_FIELD)
    ESCAPE_OPEN_FLAGS(ESCAPE_FLAG_FIELD)
    ESCAPE_PUZZLE_FLAGS(ESCAPE_FLAG_FIELD)
    ESCAPE_SEEN_FLAGS(ESCAPE_FLAG_FIELD)

    // The running process only.
    bool monopen = false;
    bool monVal = false;
    bool Hint_clicked = false;
    bool yes_Clicked = false;
    bool no_Clicked = false;
    bool screenDismiss = false;
    int32_t bgf = 1;
    int32_t Ntotal = 21;
    plat::KeyValueStore* so = nullptr;

    MyVarT();
    void reset_fun();

    // Hotspot list n (from 1), as its scene row starts it; a number with no list reads an
    // empty one.
    plat::List& marr(int n);
    static plat::List startList(int n);
};

extern MyVarT MyVar;

// Every Boolean flag of group C by name, in the stored order: the taken flags, then
// `flower`, then the use flags (the record stores puzzle, open and seen flags first).
struct FlagField {
    const char* name;
    bool MyVarT::*field;
};
std::span<const FlagField> takenFlags();
std::span<const FlagField> useFlags();
std::span<const FlagField> puzzleFlags();
std::span<const FlagField> openFlags();
std::span<const FlagField> seenFlags();
// Any field of MyVar as a value, by name; false when there is none of that name.
bool readMyVar(const std::string& name, plat::Value& out);

// Every one of these flags of MyVar is set.
bool allSet(std::span<bool MyVarT::* const> flags);

// Removes every element equal to n from position 1 on; the element that moves into a
// freed place is not examined, and element 0 never is.
void spliceNumber(plat::List& list, int32_t n);

}  // namespace game
