#include "apps/drive/interrupted.h"

#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/stage.h"
#include "game/game.h"

namespace drive {

namespace {

struct Line {
    int no;
    std::string text;
};
struct Step {
    std::string name;
    std::vector<Line> lines;
};

std::string firstWord(const std::string& s) {
    std::istringstream in(s.substr(0, s.find('#')));
    std::string w;
    in >> w;
    return w;
}
bool isTap(const Line& l) {
    const std::string w = firstWord(l.text);
    return w == "tap" || w == "item";
}
bool isStepHead(const std::string& s) {
    const auto p = s.find_first_not_of(" \t");
    return p != std::string::npos && s.compare(p, 6, "# step") == 0;
}

Result fail(const Step& s, int tap, const Result& r) {
    return {r.status, "step '" + s.name + "', replay after the interruption at tap " +
                          std::to_string(tap) + ": " + r.message};
}

// Background, a new process, Continue from the menu; then back to how the step began: no
// close-up, no examine view, the step's scene.
Result interrupt(Driver& d, const std::string& scene, int lineNo) {
    for (const char* cmd : {"background", "restart"})
        if (Result r = d.line(cmd, lineNo); r.status) return r;
    for (int i = 0; i < 400 && d.game().ads().currentLabel() != "playpage"; ++i)
        d.game().stage().advanceMs(100);
    if (d.game().ads().currentLabel() != "playpage")
        return {1, "line " + std::to_string(lineNo) + ": the menu never came after a restart"};
    // The splash leaves its advertisement over the menu.
    if (Result r = d.line("interstitial close", lineNo); r.status) return r;
    // The splash leaves its advertisement over the menu.
    if (Result r = d.dismissAds(lineNo); r.status) return r;
    if (!d.game().ads().ch("loadbtn").visible)
        return {1, "line " + std::to_string(lineNo) + ": no Continue after the interruption"};
    if (Result r = d.line("tap loadbtn", lineNo); r.status) return r;
    plat::Stage& st = d.game().stage();
    st.advanceMs(1000);  // a close-up that reopens with its zoom-in, and the entry settle
    if (d.game().ads().currentLabel() == "finalpages") return {};
    if (plat::Clip* back = st.find("scene.Down_btn"); back && back->visible) {
        if (Result r = d.line("tap scene.Down_btn", lineNo); r.status) return r;
        st.advanceMs(500);
    }
    if (plat::Clip* panel = st.find("panel"); panel && panel->currentFrame() != 1) {
        if (Result r = d.line("tap panel.close_btn", lineNo); r.status) return r;
    }
    if (d.game().ads().currentLabel() != scene) {
        if (Result r = d.line("goto " + scene, lineNo); r.status) return r;
        st.advanceMs(1000);
    }
    return {};
}

}  // namespace

Result runInterrupted(Driver& d, std::istream& script, std::ostream& log) {
    std::vector<Line> preamble;
    std::vector<Step> steps;
    std::string text;
    for (int no = 1; std::getline(script, text); ++no) {
        if (isStepHead(text)) {
            std::string name = text.substr(text.find("# step") + 6);
            name.erase(0, name.find_first_not_of(" \t"));
            steps.push_back({name, {}});
            continue;
        }
        (steps.empty() ? preamble : steps.back().lines).push_back({no, text});
    }
    // Before the first step there is no game to continue: it plays through once.
    for (const Line& l : preamble)
        if (Result r = d.line(l.text, l.no); r.status) return r;

    int interruptions = 0;
    for (const Step& s : steps) {
        const std::string scene = d.game().ads().currentLabel();
        int taps = 0;
        for (const Line& l : s.lines) taps += isTap(l);
        // Interruption k comes right after the k-th tap (in the middle of whatever it
        // started); then the step plays again from its start, up to the next tap.
        for (int k = 1; k <= taps + 1; ++k) {
            d.lenient = k > 1;
            int seen = 0;
            for (const Line& l : s.lines) {
                if (Result r = d.line(l.text, l.no); r.status)
                    return k == 1 ? Result{r.status, "step '" + s.name + "': " + r.message}
                                  : fail(s, k - 1, r);
                if (isTap(l) && ++seen == k) break;
            }
            if (k > taps) break;  // the last pass ran the whole step
            ++interruptions;
            if (Result r = interrupt(d, scene, s.lines.empty() ? 0 : s.lines.front().no); r.status)
                return {r.status, "step '" + s.name + "', interruption at tap " +
                                      std::to_string(k) + ": " + r.message};
        }
        d.lenient = false;
    }
    log << "interrupted " << interruptions << " times over " << steps.size() << " steps\n";
    return {};
}

}  // namespace drive
