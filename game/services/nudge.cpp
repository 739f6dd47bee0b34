// The next useful tap: every thing the rows say can be taken, used, opened or solved, kept
// while the state says it can be done now (or once its room is reached), nearest first; then
// the one tap toward it from where the player stands, checked against the live clips so that
// it never names something that takes no tap.
#include "game/services/nudge.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/content/art.h"
#include "game/content/items.h"
#include "game/content/locks.h"
#include "game/content/puzzles.h"
#include "game/content/scene_map.h"
#include "game/content/scenes.h"
#include "game/content/spots.h"
#include "game/puzzles/flower_game.h"
#include "game/puzzles/grid_piece.h"
#include "game/puzzles/lock.h"
#include "game/puzzles/rotation_grid.h"
#include "game/puzzles/swap_grid.h"
#include "game/services/grid_search.h"
#include "game/shell/ads.h"
#include "game/shell/clips.h"

namespace game {

using plat::Clip;

namespace {

constexpr double kGlowMs = 3000;
constexpr float kPad = 6, kEdge = 4;
constexpr float kRoomNameW = 270, kRoomNameH = 26;
constexpr float kPage = 380;  // the inventory content moves this far per page
constexpr int kSlotsPerPage = 6;
// Layouts a grid's search may hold (the start layouts need about half of it); beyond, the
// tiles are laid out afresh by leaving the close-up.
constexpr size_t kSearchLimit = 1'000'000;

// Where the player stands or a thing lies: a room with no close-up open, a close-up of a
// room, or the examine view of an item.
struct View {
    enum Kind { None, Scene, Closeup, Examine } kind = None;
    std::string_view scene;
    int n = 0;
    int item = 0;
};

enum class Kind { Tap, Lock, Rotation, Swap, Flower, Clue };

struct Goal {
    View view;
    std::string_view holder;  // instance name of the clip in the view
    std::string target;       // its child to tap (Tap)
    int item = 0;             // selected first
    Kind kind = Kind::Tap;
    const void* row = nullptr;
};

bool all(const auto& flags) {
    for (Flag f : flags)
        if (f && !(MyVar.*f)) return false;
    return true;
}

const SceneLink* linkOf(std::string_view label) {
    for (const auto& s : kSceneMap)
        if (s.label == label) return &s;
    return nullptr;
}

class Planner {
  public:
    explicit Planner(Ads& a) : ctl(a), st(a.stage()) {}

    Clip* next() {
        here = current();
        if (here.kind == View::None) return nullptr;
        // Nothing takes a tap until the animation or the room's fade under way has ended.
        if (st.inputLocked || ctl.sceneChangeRunning()) return nullptr;
        distances();
        std::vector<Goal> goals = collect();
        std::vector<std::pair<int, size_t>> order;
        for (size_t i = 0; i < goals.size(); ++i) {
            const int c = cost(goals[i]);
            if (c >= 0) order.push_back({c, i});
        }
        // Cheapest first, equal costs in goal order: the pairs' own order, as the indices differ.
        // Taken one at a time, the least left each time: usually the first one leads somewhere,
        // and a whole sort would be much more code for a few dozen goals.
        while (!order.empty()) {
            const auto least = std::min_element(order.begin(), order.end());
            const size_t i = least->second;
            order.erase(least);
            if (Clip* t = toward(goals[i])) {
                const View& v = goals[i].view;
                if (v.kind != View::Examine && v.scene != here.scene) goalRoom = v.scene;
                return t;
            }
        }
        return nullptr;
    }

    // Where the goal lies when the tap only starts the way there: "" when it is here.
    std::string_view goalRoom;

  private:
    Ads& ctl;
    plat::Stage& st;
    View here;
    std::map<std::string_view, int> dist;
    // The first step from here toward each reachable room: an arrow's clip name or a door row.
    std::map<std::string_view, std::pair<std::string_view, const Door*>> first;

    // ---- the state as it is ----

    bool held(int item) const {
        return std::find(ctl.array.begin(), ctl.array.end(), item) != ctl.array.end();
    }

    int selected() {
        for (int32_t n : ctl.array)
            if (ctl.inventory.item(n).currentFrame() == 2) return n;
        return 0;
    }

    Clip* scene() { return ctl.findChild("scene"); }

    Clip* zoom(int n) {
        Clip* s = scene();
        Clip* dor = s ? s->findChild("dor") : nullptr;
        return dor ? dor->findChild(plat::numbered("m", n)) : nullptr;
    }

    View current() {
        const int f = ctl.currentFrame();
        const SceneLink* link = sceneLink(f);
        if (!link) return {};
        if (Clip* panel = ctl.findChild("panel"); panel && panel->currentFrame() > 1)
            for (const auto& r : itemTable())
                if (const ExamineView* v = examineView(r.number);
                    v && v->frame == panel->currentFrame())
                    return {View::Examine, link->label, 0, r.number};
        if (const SceneRow* row = sceneRow(link->label))
            for (int k = 1; k <= row->controller.pairs; ++k)
                if (Clip* m = zoom(k); m && m->currentFrame() == 2)
                    return {View::Closeup, link->label, k, 0};
        return {View::Scene, link->label, 0, 0};
    }

    bool listed(std::string_view label, int n) const {
        const SceneRow* row = sceneRow(label);
        if (!row || row->controller.pairs == 0) return false;
        for (const auto& v : MyVar.marr(row->controller.list))
            if (v.isInt() && v.asInt() == n) return true;
        return false;
    }

    // The zoom clip shows its after-look in the room.
    static bool afterShown(std::string_view label, int n) {
        if (const LockRow* l = lockAt(label, n)) return MyVar.*l->solved;
        for (const auto& v : stateViews())
            if (v.scene == label && v.n == n) {
                for (const auto& t : v.tests)
                    if (t.to == "end" && all(t.all)) return true;
                return false;
            }
        return false;
    }

    static const UseSpot* spotNamed(std::string_view name) {
        for (const auto& s : useSpots())
            if (s.name == name) return &s;
        return nullptr;
    }

    static bool spotDone(const UseSpot& s) {
        for (const auto& step : s.steps)
            if (step.flag && !(MyVar.*step.flag)) return false;
        return true;
    }

    // The view a place is seen in, and whether what lies there can be seen now.
    View viewOf(const Place& p, bool& open, int depth = 0) {
        switch (p.in) {
            case Holder::Scene:
                return {View::Scene, p.scene, 0, 0};
            case Holder::Closeup:
                if (!(here.kind == View::Closeup && here.scene == p.scene && here.n == p.n) &&
                    !listed(p.scene, p.n))
                    open = false;
                return {View::Closeup, p.scene, p.n, 0};
            case Holder::SceneLook:
                if (afterShown(p.scene, p.n)) open = false;
                return {View::Scene, p.scene, 0, 0};
            case Holder::AfterLook:
                if (!afterShown(p.scene, p.n)) open = false;
                return {View::Scene, p.scene, 0, 0};
            case Holder::Examine:
                if (!held(p.item)) open = false;
                return {View::Examine, {}, 0, p.item};
            case Holder::SpotEnd:
            case Holder::SpotAnim:
            case Holder::SpotWait: {
                // An end look shows once the spot is done, a waiting one until then.
                const UseSpot* s = depth < 4 ? spotNamed(p.spot) : nullptr;
                if (!s) {
                    open = false;
                    return {};
                }
                const bool shown = p.in == Holder::SpotWait  ? !spotDone(*s)
                                   : p.in == Holder::SpotEnd ? spotDone(*s)
                                                             : false;
                if (!shown) open = false;
                return viewOf(s->at, open, depth + 1);
            }
        }
        return {};
    }

    // ---- rooms: the scene map's arrows and the doors, breadth first from here ----

    void distances() {
        dist.clear();
        first.clear();
        std::deque<std::string_view> queue{here.scene};
        dist[here.scene] = 0;
        while (!queue.empty()) {
            const std::string_view at = queue.front();
            queue.pop_front();
            auto reach = [&](std::string_view to, std::string_view arrow, const Door* door) {
                if (to.empty() || dist.count(to)) return;
                dist[to] = dist[at] + 1;
                first[to] = at == here.scene ? std::pair{arrow, door} : first[at];
                queue.push_back(to);
            };
            if (const SceneLink* l = linkOf(at); l && !l->entry.side) {
                reach(l->left, "Left_btn", nullptr);
                reach(l->right, "Right_btn", nullptr);
            }
            for (const auto& d : doors()) {
                bool open = true;
                const View v = viewOf(d.at, open);
                if (v.scene != at || !open) continue;
                if (!d.whileNot.empty()) {
                    bool acts = false;
                    for (Flag f : d.whileNot) acts = acts || !(MyVar.*f);
                    if (!acts) continue;
                }
                reach(d.to, {}, &d);
            }
        }
    }

    // ---- what the rows offer now ----

    void add(std::vector<Goal>& out, const Place& at, Goal g) {
        bool open = true;
        g.view = viewOf(at, open);
        if (open && g.view.kind != View::None) out.push_back(std::move(g));
    }

    void addUses(std::vector<Goal>& out, const Place& at, std::string_view holder,
                 const UseStageRow& u) {
        for (const auto& e : u.entries)
            if (!(MyVar.*e.flag) && held(e.item))
                add(out, at, {{}, holder, std::string(u.target), e.item});
    }

    static bool usesDone(const UseStageRow& u) {
        for (const auto& e : u.entries)
            if (!(MyVar.*e.flag)) return false;
        return true;
    }

    void addRewards(std::vector<Goal>& out, const Place& at, std::string_view holder,
                    const Rewards& rewards) {
        for (const auto& r : rewards)
            if (!(MyVar.*r.taken)) add(out, at, {{}, holder, std::string(r.clip)});
    }

    std::vector<Goal> collect() {
        std::vector<Goal> out;
        for (const auto& p : pickups())
            if (!(MyVar.*p.taken)) add(out, p.at, {{}, p.name, "pt1"});
        for (const auto& c : clues())
            if (!(MyVar.*c.seen)) add(out, c.at, {{}, c.name, {}, 0, Kind::Clue});
        for (const auto& s : useSpots()) {
            bool earlierSet = true;
            for (const auto& step : s.steps) {
                const bool set = step.flag && MyVar.*step.flag;
                // Slot steps wait together on frame 1; the others one after another.
                if (!set && (step.slot || earlierSet) && (!step.item || held(step.item)))
                    add(out, s.at, {{}, s.name, std::string(step.target), step.item});
                if (!step.slot) earlierSet = earlierSet && set;
            }
            if (spotDone(s))
                for (const auto& r : s.rewards)
                    if (!(MyVar.*r.taken)) add(out, s.at, {{}, s.name, std::string(r.target)});
        }
        for (const LockRow& l : lockTable()) {
            const std::string name = plat::numbered("puzzle", l.puzzle);
            const Place at = inCloseup(l.scene, l.hotspot);
            if (!(MyVar.*l.solved)) {
                if (all(l.condition)) add(out, at, {{}, {}, name, 0, Kind::Lock, &l});
                continue;
            }
            for (size_t k = 0; k < l.rewards.size(); ++k)
                if (!(MyVar.*l.rewards[k].taken)) add(out, at, {{}, {}, name, 0, Kind::Lock, &l});
        }
        auto grid = [&](const auto& g, Kind kind) {
            if (!(MyVar.*g.solved)) {
                if (!(MyVar.*g.opened)) {
                    add(out, g.at, {{}, g.name, "mc"});
                    return;
                }
                addUses(out, g.at, g.name, g.slots);
                if (usesDone(g.slots)) add(out, g.at, {{}, g.name, {}, 0, kind, &g});
                return;
            }
            addRewards(out, g.at, g.name, g.rewards);
        };
        grid(iconPuzzle(), Kind::Rotation);
        grid(tinPuzzle(), Kind::Swap);
        {
            // Its uses and its pickup come in the order of their frames, each once the
            // earlier ones are done.
            const FireRow& f = fireCloseup();
            bool earlier = true;
            bool picked = false;
            for (const auto& u : f.uses) {
                if (!picked && f.pickupFrame < u.frame) {
                    picked = true;
                    if (earlier && !(MyVar.*f.pickup.taken))
                        add(out, f.at, {{}, f.name, std::string(f.pickup.clip)});
                    earlier = earlier && MyVar.*f.pickup.taken;
                }
                if (earlier) addUses(out, f.at, f.name, u);
                earlier = earlier && usesDone(u);
            }
            if (!picked && earlier && !(MyVar.*f.pickup.taken))
                add(out, f.at, {{}, f.name, std::string(f.pickup.clip)});
        }
        const FlowerRow& fl = flowerGame();
        if (!(MyVar.*fl.done)) add(out, fl.at, {{}, fl.name, {}, 0, Kind::Flower, &fl});
        return out;
    }

    // Taps away: rooms count most, then a close-up to change, then an item to select.
    int cost(const Goal& g) {
        int c = 0;
        if (g.view.kind != View::Examine) {
            auto d = dist.find(g.view.scene);
            if (d == dist.end()) return -1;
            c += 4 * d->second;
            if (g.view.kind != here.kind || g.view.n != here.n) c += 2;
        } else if (here.kind != View::Examine || here.item != g.view.item) {
            c += 2;
        }
        if (g.item && selected() != g.item) c += 1;
        return c;
    }

    // ---- the live clips ----

    // It takes a tap now: shown, with a handler, and the first thing a tap at its centre meets.
    bool tappable(Clip* c) {
        if (!c || !c->hasHandlers()) return false;
        for (Clip* p = c; p; p = p->parent())
            if (!p->visible || p->def().decoration) return false;
        const plat::Bounds b = c->stageBounds();
        if (b.empty) return false;
        Clip* hit = st.hitTest({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2});
        for (Clip* p = hit; p; p = p->parent())
            if (p == c) return true;
        return false;
    }

    Clip* tapOk(Clip* c) { return tappable(c) ? c : nullptr; }

    static Clip* named(Clip* in, std::string_view name) {
        if (!in) return nullptr;
        std::deque<Clip*> queue{in};
        while (!queue.empty()) {
            Clip* c = queue.front();
            queue.pop_front();
            if (c != in && c->name() == name) return c;
            for (size_t i = 0; i < c->numChildren(); ++i) queue.push_back(c->childAt(i));
        }
        return nullptr;
    }

    Clip* viewRoot() {
        switch (here.kind) {
            case View::Scene:
                return scene();
            case View::Closeup: {
                Clip* m = zoom(here.n);
                return m ? m->findChild("dc") : nullptr;
            }
            case View::Examine:
                return ctl.findChild("panel");
            default:
                return nullptr;
        }
    }

    Clip* back() {
        Clip* s = scene();
        return tapOk(s ? s->findChild("Down_btn") : nullptr);
    }

    // The item in the panel, or the page button that brings its slot into view.
    Clip* itemTap(int item) {
        const auto it = std::find(ctl.array.begin(), ctl.array.end(), item);
        if (it == ctl.array.end()) return nullptr;
        const int slot = static_cast<int>(it - ctl.array.begin());
        if (slot > MyVar.Ntotal) return nullptr;
        Clip& content = ctl.inventory.content();
        const int page = static_cast<int>(std::round(-content.y / kPage));
        const int want = slot / kSlotsPerPage;
        Clip* pannals = ctl.findChild("pannals");
        if (!pannals) return nullptr;
        if (want > page) return tapOk(pannals->findChild("mov_up1"));
        if (want < page) return tapOk(pannals->findChild("mov_dwn"));
        return tapOk(&ctl.inventory.item(item));
    }

    Clip* toward(const Goal& g) {
        if (here.kind == View::Examine &&
            !(g.view.kind == View::Examine && g.view.item == here.item)) {
            Clip* panel = ctl.findChild("panel");
            return tapOk(panel ? panel->findChild("close_btn") : nullptr);
        }
        if (g.view.kind == View::Examine) {
            if (here.kind != View::Examine) return itemTap(g.view.item);
        } else if (g.view.scene != here.scene) {
            if (here.kind == View::Closeup) return back();
            const auto step = first.find(g.view.scene);
            if (step == first.end()) return nullptr;
            if (!step->second.second) return tapOk(ctl.findChild(std::string(step->second.first)));
            return door(*step->second.second);
        } else if (g.view.kind == View::Closeup) {
            if (here.kind == View::Closeup && here.n != g.view.n) return back();
            if (here.kind == View::Scene) {
                Clip* s = scene();
                Clip* dor = s ? s->findChild("dor") : nullptr;
                return tapOk(dor ? dor->findChild(plat::numbered("d", g.view.n)) : nullptr);
            }
        } else if (here.kind == View::Closeup) {
            return back();
        }
        // In its view: the item first, then the thing itself.
        if (g.kind == Kind::Clue) return nullptr;  // seen as soon as it shows
        if (g.item && selected() != g.item) return itemTap(g.item);
        Clip* root = viewRoot();
        switch (g.kind) {
            case Kind::Tap: {
                Clip* h = named(root, g.holder);
                return tapOk(h ? h->findChild(g.target) : nullptr);
            }
            case Kind::Lock:
                return lock(named(root, g.target));
            case Kind::Rotation:
                return rotation(named(root, g.holder));
            case Kind::Swap:
                return swap(named(root, g.holder));
            case Kind::Flower:
                return flower(named(root, g.holder));
            case Kind::Clue:
                return nullptr;
        }
        return nullptr;
    }

    Clip* door(const Door& d) {
        Clip* c = named(scene(), d.name);
        if (c && !d.child.empty()) c = c->findChild(std::string(d.child));
        return tapOk(c);
    }

    // The next press toward a lock's code: its cover, a dial short of its number or the next
    // button; a dial past its number or a wrong press is undone only by closing the close-up.
    Clip* lock(Clip* c) {
        Lock* l = c ? c->as<Lock>() : nullptr;
        if (!l) return nullptr;
        const LockRow& r = l->row;
        if (l->currentFrame() == 1) return tapOk(l->findChild("mc"));
        if (l->currentFrame() == l->frameOf("end")) {
            for (size_t k = 0; k < r.rewards.size(); ++k)
                if (!(MyVar.*r.rewards[k].taken))
                    if (Clip* pt =
                            tapOk(l->findChild(plat::numbered("pt", static_cast<int>(k + 1)))))
                        return pt;
            return nullptr;
        }
        if (l->currentFrame() != 2) return nullptr;
        if (r.dials()) {
            for (size_t k = 0; k < r.solution.size(); ++k) {
                Clip* d = l->findChild(plat::numbered("d", static_cast<int>(k + 1)));
                if (!d) return nullptr;
                if (d->currentFrame() < r.solution[k]) return tapOk(d);
                if (d->currentFrame() > r.solution[k]) return back();
            }
            return nullptr;
        }
        std::string pressed;
        for (const Presses& p : r.sequence)
            for (int k = 0; k < p.count; ++k) {
                if (pressed == l->str) return tapOk(l->findChild(plat::numbered("m", p.button)));
                pressed += plat::numbered("m", p.button);
            }
        return back();
    }

    // A grid's next move, from a shortest solution found from its tiles as they are. A
    // solution once found is kept, so each later move along it is looked up, not searched.
    template <class Row>
    static std::unordered_map<Layout, int>& known(const Row& row) {
        static std::map<const void*, std::unordered_map<Layout, int>> cache;
        return cache[&row];
    }

    template <class Row>
    static int bestMove(const Row& row, Layout from, Layout goal, int moves, const auto& fwd,
                        const auto& bwd) {
        auto& memo = known(row);
        if (auto hit = memo.find(from); hit != memo.end()) return hit->second;
        const std::vector<int> path = shortestMoves(from, goal, moves, fwd, bwd, kSearchLimit);
        if (path.empty()) return -1;
        Layout s = from;
        for (int m : path) {
            memo[s] = m;
            s = fwd(s, m);
        }
        return path.front();
    }

    static Layout layout(Clip& grid, int tiles) {
        Layout s = 0;
        for (int t = 1; t <= tiles; ++t) {
            const Clip* m = grid.findChild(plat::numbered("m", t));
            const int image = m ? m->currentFrame() : 0;
            s |= static_cast<Layout>(image & 7) << (3 * (t - 1));
        }
        return s;
    }

    template <size_t N>
    static Layout packed(const std::array<int, N>& images) {
        Layout s = 0;
        for (size_t i = 0; i < N; ++i) s |= static_cast<Layout>(images[i] & 7) << (3 * i);
        return s;
    }

    Clip* rotation(Clip* c) {
        RotationGrid* g = c ? c->as<RotationGrid>() : nullptr;
        if (!g) return nullptr;
        const RotationGridRow& r = g->row;
        if (g->currentFrame() == 1) return tapOk(g->findChild("mc"));
        if (g->currentFrame() != r.gridFrame) return nullptr;
        const int m = bestMove(r, layout(*g, static_cast<int>(r.start.size())), packed(r.goal),
                               static_cast<int>(r.rotators.size()), rotationTurn(r, true),
                               rotationTurn(r, false));
        // Scrambled beyond the search: a fresh close-up lays the tiles out as they started.
        return m < 0 ? back() : tapOk(g->findChild(plat::numbered("r", m + 1)));
    }

    Clip* swap(Clip* c) {
        SwapGrid* g = c ? c->as<SwapGrid>() : nullptr;
        if (!g) return nullptr;
        const SwapGridRow& r = g->row;
        if (g->currentFrame() == 1) return tapOk(g->findChild("mc"));
        if (g->currentFrame() != g->frameOf(std::string(r.gridLabel))) return nullptr;
        // A swap under way takes no pick, and its tiles show their images once it ends.
        if (st.resolve(g->secondclip)) return nullptr;
        const auto pairs = swapPairs(r);
        auto fwd = [&pairs](Layout s, int i) {
            return swapped(s, pairs[static_cast<size_t>(i)].first,
                           pairs[static_cast<size_t>(i)].second);
        };
        const Layout now = layout(*g, static_cast<int>(r.start.size()));
        const Layout goal = packed(r.goal);
        int picked = 0;
        for (int t = 1; t <= static_cast<int>(r.start.size()); ++t)
            if (auto* p = g->tile(t); p && p->select) picked = t;
        auto& memo = known(r);
        if (auto hit = memo.find(now); hit != memo.end()) {
            const auto& [a, b] = pairs[static_cast<size_t>(hit->second)];
            if (!picked) return tapOk(g->tile(a));
            if (picked == a) return tapOk(g->tile(b));
        }
        if (picked) {
            // A first pick stands: the best second pick after it.
            int best = -1, bestLen = 0;
            for (size_t i = 0; i < pairs.size(); ++i) {
                if (pairs[i].first != picked) continue;
                const Layout after = fwd(now, static_cast<int>(i));
                const int len = after == goal
                                    ? 0
                                    : static_cast<int>(shortestMoves(after, goal,
                                                                     static_cast<int>(pairs.size()),
                                                                     fwd, fwd, kSearchLimit)
                                                           .size());
                if (after != goal && len == 0) continue;
                if (best < 0 || len < bestLen) best = static_cast<int>(i), bestLen = len;
            }
            return best < 0 ? back() : tapOk(g->tile(pairs[static_cast<size_t>(best)].second));
        }
        const int m = bestMove(r, now, goal, static_cast<int>(pairs.size()), fwd, fwd);
        return m < 0 ? back() : tapOk(g->tile(pairs[static_cast<size_t>(m)].first));
    }

    Clip* flower(Clip* c) {
        FlowerGame* g = c ? c->as<FlowerGame>() : nullptr;
        if (!g) return nullptr;
        for (int k = 1; k <= g->row.pieces; ++k)
            if (Clip* d = tapOk(g->findChild(plat::numbered("d", k)))) return d;
        return nullptr;
    }

  public:
    static Layout swapped(Layout s, int a, int b) {
        const int sa = 3 * (a - 1), sb = 3 * (b - 1);
        const Layout ia = (s >> sa) & 7, ib = (s >> sb) & 7;
        s &= ~((Layout{7} << sa) | (Layout{7} << sb));
        return s | (ib << sa) | (ia << sb);
    }

    static std::vector<std::pair<int, int>> swapPairs(const SwapGridRow& r) {
        std::vector<std::pair<int, int>> p;
        for (int a = 1; a <= static_cast<int>(r.swaps.size()); ++a)
            for (int b : r.swaps[static_cast<size_t>(a - 1)]) p.push_back({a, b});
        return p;
    }

    // A turn of rotator i as the grid makes it (forward), or its undoing.
    static std::function<Layout(Layout, int)> rotationTurn(const RotationGridRow& r, bool forward) {
        return [&r, forward](Layout s, int i) {
            const auto& rot = r.rotators[static_cast<size_t>(i)];
            Layout out = s;
            for (size_t k = 0; k < 4; ++k) {
                const int to = forward ? rot.cycle[k] : rot.takeImage[k];
                const int from = forward ? rot.takeImage[k] : rot.cycle[k];
                const Layout image = (s >> (3 * (from - 1))) & 7;
                out &= ~(Layout{7} << (3 * (to - 1)));
                out |= image << (3 * (to - 1));
            }
            return out;
        };
    }
};

void removeGlow(Clip& g) {
    if (Clip* p = g.parent()) p->removeChild(g);
}

}  // namespace

Nudge::Nudge(Ads& controller) : ctl(controller) {}

Clip* Nudge::next() {
    return Planner(ctl).next();
}

namespace {
// Over the glow (an arrow's own name lies under it), or under it at the top edge; inside the
// stage.
void placeRoomName(Clip& name, const plat::Bounds& b, float stageW) {
    name.x = std::clamp((b.x0 + b.x1) / 2 - kRoomNameW / 2, 0.0f, stageW - kRoomNameW);
    name.y = b.y0 - kPad - kRoomNameH >= 0 ? b.y0 - kPad - kRoomNameH : b.y1 + kPad;
}
}  // namespace

void Nudge::clear() {
    if (Clip* g = ctl.stage().resolve(glow)) removeGlow(*g);
    glow = {};
    target = {};
    path_.clear();
}

std::string Nudge::path() const {
    return ctl.stage().resolve(glow) ? path_ : std::string();
}

void Nudge::show() {
    clear();
    Planner plan(ctl);
    Clip* t = plan.next();
    if (!t) return;
    plat::Stage& st = ctl.stage();
    target = t->ref();
    path_ = st.pathOf(*t);
    Clip& g = ctl.addChild("NudgeGlow", "nudgeGlow");
    glow = g.ref();
    // A step on the way to another room says which room, so one nudge shows where to go.
    if (!plan.goalRoom.empty()) {
        const SceneRow* room = sceneRow(plan.goalRoom);
        g.addChild("NudgeGlowRoom", "room").text =
            "Go to the " + std::string(room ? room->title : plan.goalRoom);
    }
    const int frame = ctl.currentFrame();
    // Follows its target; goes with it, with the screen, and when its time is up.
    auto follow = [this, frame](Clip& self) {
        plat::Stage& stage = ctl.stage();
        Clip* on = stage.resolve(target);
        bool shown = on && ctl.currentFrame() == frame;
        for (Clip* p = on; shown && p; p = p->parent()) shown = p->visible;
        // Covered (a close-up opened over it, a view, the offer): it no longer takes the tap.
        if (shown) {
            const plat::Bounds b = on->stageBounds();
            shown = false;
            for (Clip* p = stage.hitTest({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}); p && !shown;
                 p = p->parent())
                shown = p == on;
        }
        if (!shown) {
            removeGlow(self);
            return;
        }
        const plat::Bounds b = on->stageBounds();
        const float x = b.x0 - kPad, y = b.y0 - kPad;
        const float w = b.x1 - b.x0 + 2 * kPad, h = b.y1 - b.y0 + 2 * kPad;
        struct Bar {
            const char* name;
            float x, y, w, h;
        };
        for (const Bar& e :
             {Bar{"top", x, y, w, kEdge}, Bar{"bottom", x, y + h - kEdge, w, kEdge},
              Bar{"left", x, y, kEdge, h}, Bar{"right", x + w - kEdge, y, kEdge, h}}) {
            Clip& bar = self.ch(e.name);
            bar.x = e.x;
            bar.y = e.y;
            bar.scaleX = e.w;
            bar.scaleY = e.h;
        }
        if (Clip* name = self.findChild("room"))
            placeRoomName(*name, {x, y, x + w, y + h}, static_cast<float>(stage.width()));
    };
    follow(g);
    if (!st.resolve(glow)) return;
    st.onTick(g, "follow", follow);
    st.delay(g, kGlowMs, [](Clip& self) { removeGlow(self); });
}

void addNudgeDefs(plat::Library& lib) {
    plat::ClipDef bar;
    bar.name = "NudgeGlowBar";
    bar.art.push_back({1, 1, {art::rect(0, 0, 1, 1, plat::Color{255, 236, 140, 235})}});
    bar.decoration = true;
    lib.add(std::move(bar));
    plat::ClipDef g;
    g.name = "NudgeGlow";
    g.decoration = true;
    for (const char* side : {"top", "bottom", "left", "right"}) {
        plat::Placement p;
        p.name = side;
        p.def = "NudgeGlowBar";
        g.placements.push_back(p);
    }
    g.scripts[1] = [](Clip& c) {
        c.stop();
        c.mouseEnabled = false;
        c.mouseChildren = false;
        c.glow = plat::Glow{{255, 210, 80, 255}, 0.9f, 10, 10, 3, 2, false};
        for (size_t i = 0; i < c.numChildren(); ++i)
            c.childAt(i)->glow = plat::Glow{{255, 200, 60, 255}, 0.9f, 8, 8, 3, 2, false};
    };
    lib.add(std::move(g));
    plat::ClipDef room;
    room.name = "NudgeGlowRoom";
    room.decoration = true;
    room.art.push_back(
        {1, 1, {art::rect(0, 0, kRoomNameW, kRoomNameH, plat::Color{20, 14, 10, 210})}});
    room.textField = art::text(4, 3, kRoomNameW - 8, "", 16, plat::Color{255, 236, 140, 255},
                               plat::TextAlign::Center, true);
    lib.add(std::move(room));
}

}  // namespace game
