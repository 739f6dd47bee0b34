"""Garden gate: dusk sky, a high hedge and an old stone wall, grass and gravel."""
from svg import Pic, OUT, shade, mix, save, spot_pic
from common import *

GRASS = "#4e8a48"
HEDGE = "#2e5a34"
STONE = "#9a9488"
WOOD = "#7a5434"
IRON = "#2e3436"
RED = "#d0402c"


def room():
    p = Pic(720, 480)
    p.rect(0, 0, 720, 200, p.lin([(0, "#3a4a7a"), (60, "#d88a6a"), (100, "#f0c080")], 0, 0, 0, 100))
    p.rect(0, 0, 720, 200, p.rad([(0, "#fff0c0", 0.5), (100, "#fff0c0", 0)], 8, 20, 50))
    # far trees
    for i in range(9):
        x = i * 90 + 20
        p.ellipse(x, 170, 60, 50, shade(HEDGE, 0.8 + 0.05 * (i % 3)))
    # the high hedge and the stone wall in front of it
    p.rect(0, 150, 720, 166, p.vert(shade(HEDGE, 1.2), shade(HEDGE, 0.8)))
    for i in range(24):
        p.circle(i * 32 + 10, 152, 20, shade(HEDGE, 1.1 + 0.08 * (i % 3)))
    p.rect(0, 250, 720, 66, p.lit(STONE))
    for r in range(3):
        for c in range(0, 760, 48):
            p.rect(c - (24 if r % 2 else 0), 250 + r * 22, 46, 20, None, shade(STONE, 0.7), 1.5)
    p.rect(0, 246, 720, 8, shade(STONE, 1.2))
    # grass and a gravel path to the gate
    p.rect(0, FLOOR_Y, 720, 164, p.vert(shade(GRASS, 1.1), shade(GRASS, 0.6)))
    p.poly([(260, FLOOR_Y), (380, FLOOR_Y), (470, 480), (170, 480)], p.vert("#b8aa88", "#7a6e58"))
    for i in range(30):
        x = 40 + (i * 137) % 680
        y = FLOOR_Y + 20 + (i * 53) % 140
        p.path("M%s %s l3 -10 l3 10" % (x, y), None, shade(GRASS, 1.4), 1.5)
    title_band(p)
    save("f3/room", p)


def well(w=130, h=110):
    # Long out of use: capped with a mortared stone slab, ivy over it, no winch, no rope.
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2 - 2, 6)
    p.path("M8 56 L8 %s Q%s %s %s %s L%s 56 Q%s 72 8 56 Z" % (h - 10, w / 2, h + 2, w - 8, h - 10, w - 8, w / 2),
           p.lit(STONE), OUT, 2)
    for y in (72, 88):
        p.path("M10 %s Q%s %s %s %s" % (y, w / 2, y + 10, w - 10, y), None, shade(STONE, 0.65), 1.5)
    # the cap: a thick slab over the whole mouth, mortar round its rim, a crack across it
    p.ellipse(w / 2, 56, w / 2 - 2, 14, shade(STONE, 0.8), OUT, 2)
    p.ellipse(w / 2, 50, w / 2 - 4, 13, p.lit(shade(STONE, 1.1)), OUT, 2)
    p.path("M30 46 l14 5 l10 -4 l16 7", None, shade(STONE, 0.55), 1.5)
    for x, y, r in ((24, 52, 7), (96, 47, 6), (62, 58, 5)):
        p.ellipse(x, y, r + 3, r * 0.6, "#5a7a3a", op=0.85)  # moss
    # ivy climbing over the rim
    for i, (x, y) in enumerate(((14, 60), (20, 72), (12, 84), (108, 62), (116, 76), (104, 90))):
        p.ellipse(x, y, 6, 4, shade(HEDGE, 1.2 + 0.1 * (i % 2)), OUT, 1)
    p.path("M14 58 Q22 74 12 88", None, shade(HEDGE, 0.8), 1.5)
    p.path("M110 60 Q118 78 104 92", None, shade(HEDGE, 0.8), 1.5)
    save("f3/well", p)


def well_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, STONE)
    p.ellipse(300, 190, 270, 150, p.lit(STONE), OUT, 3)
    for r in (240, 200):
        p.ellipse(300, 190, r, r * 0.55, None, shade(STONE, 0.7), 2)
    p.ellipse(300, 190, 170, 90, p.rad([(0, "#1a2a3a"), (70, "#06080c"), (100, "#000000")]), OUT, 3)
    p.ellipse(270, 200, 40, 10, "#6a8aaa", op=0.5)  # a glint of water far down
    closeup_frame_end(p)
    save("f3/well-closeup", p)


def gate(orb_=False, w=140, h=220):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2, 6)
    p.obj(0, 30, 22, h - 34, p.lit(STONE))
    p.obj(w - 22, 30, 22, h - 34, p.lit(STONE))
    p.path("M0 32 Q%s -10 %s 32 L%s 44 Q%s 8 22 44 Z" % (w / 2, w, w - 22, w / 2), p.lit(STONE), OUT, 2)
    p.rect(22, 44, w - 44, h - 48, p.vert("#3a5a3a", "#1a2a1a"))
    for i in range(7):
        x = 28 + i * (w - 56) / 6
        p.line(x, 50, x, h - 6, IRON, 4)
        p.poly([(x - 4, 54), (x, 44), (x + 4, 54)], IRON)
    for y in (90, h - 40):
        p.line(24, y, w - 24, y, IRON, 5)
    p.circle(w / 2, (90 + h - 40) / 2, 20, None, IRON, 4)
    # the socket on the pillar wants a red orb
    if orb_:
        glow(p, w - 12, 106, 34, "#ff9080", 0.6)
    p.obj(w - 24, 88, 24, 36, p.lit("#8a8478"), rx=5)
    socket(p, w - 12, 106, 6, RED, filled=orb_, glow_c="#ff9080")
    save("f3/gate-orb" if orb_ else "f3/gate", p)


def gate_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, STONE)
    for r in range(8):
        for c in range(0, 660, 80):
            p.rect(c - (40 if r % 2 else 0) + 1, r * 46 + 1, 78, 44, p.lit(STONE), shade(STONE, 0.6), 1.5)
    p.obj(110, 10, 380, 335, p.lit("#6a6458"), rx=10)
    closeup_frame_end(p)
    save("f3/gate-closeup", p)


def gate_gem(lit):
    # The pillar's small lamp under the open close-up: dark until the orb is in.
    p = Pic(80, 30)
    p.obj(2, 4, 76, 22, p.lit("#5a5448"), rx=11)
    if lit:
        glow(p, 40, 15, 30, "#ff9080", 0.7)
    p.circle(40, 15, 7, p.rad([(0, "#ffd0c0"), (100, RED)]) if lit else "#2a1a18", OUT, 1.5)
    for x in (16, 64):
        p.circle(x, 15, 3, RED if lit else "#3a2a28", OUT, 1)
    save("f3/gate-lamp-" + ("lit" if lit else "dark"), p)


def red_socket(stage, w=300, h=200):
    p = spot_pic()
    p.obj(70, 6, w - 140, h - 16, p.lit(STONE), rx=16)
    if stage == 1:
        glow(p, w / 2, h / 2, 110, "#ff9080", 0.35)
    socket(p, w / 2, h / 2, 34, RED, filled=stage >= 1, glow_c="#ff9080" if stage == 2 else None)
    # flame marks around the cup: this plate is for something red and fiery
    for a in (-1, 1):
        x = w / 2 + a * 58
        p.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            x - 9, h / 2 + 12, x - 12, h / 2 - 4, x, h / 2 - 22, x + 4, h / 2 - 8, x + 9, h / 2 - 12,
            x + 12, h / 2 + 4, x - 9, h / 2 + 12), shade(RED, 0.9), OUT, 1.5)
    save("f3/red-socket-" + ("empty", "glowing", "filled")[stage], p)


def meadow_door(open_=True, w=100, h=140):
    # A wicket in the hedge: ajar onto a bright meadow while it can be walked through.
    p = Pic(w, h)
    p.path("M4 %s L4 40 Q%s -4 %s 40 L%s %s Z" % (h, w / 2, w - 4, w - 4, h), p.vert(shade(HEDGE, 0.7), shade(HEDGE, 0.5)),
           OUT, 2)
    p.path("M14 %s L14 44 Q%s 8 %s 44 L%s %s Z" % (h - 2, w / 2, w - 14, w - 14, h - 2),
           p.vert("#a8d8f0", "#8ac860") if open_ else p.vert("#1a2a1a", "#0e160e"), OUT, 1.5)
    if open_:
        for i, c in enumerate(("#f0e040", "#f070a0", "#ffffff", "#f0e040")):
            p.circle(24 + i * 17, h - 14 - (i % 2) * 6, 4, c, OUT, 1)
        p.poly([(14, 44), (30, 52), (30, h - 8), (14, h - 2)], p.lit(WOOD), OUT, 2)  # door swung in
    else:
        p.path("M16 %s L16 46 Q%s 12 %s 46 L%s %s Z" % (h - 4, w / 2, w - 16, w - 16, h - 4), p.lit(WOOD), OUT, 2)
        for x in range(30, w - 16, 14):
            p.line(x, 40, x, h - 6, shade(WOOD, 0.7), 1.5)
        p.circle(w - 26, 96, 4, IRON)
    save("f3/meadow-door" if open_ else "f3/meadow-door-shut", p)


def flower_bed(open_=False, w=160, h=60):
    p = Pic(w, h)
    p.ellipse(w / 2, h / 2 + 6, w / 2 - 2, h / 2 - 6, p.vert("#5a3a22", "#3a2414"), OUT, 2)
    # the gold box, half in the soil
    bx = w / 2 - 18
    if not open_:
        p.obj(bx, 20, 36, 22, p.lit("#d8b040"), rx=2)
        p.rect(bx, 26, 36, 3, "#8a6a10")
        keyhole(p, w / 2, 33, 0.6)
    else:
        p.obj(bx, 26, 36, 16, p.lit("#d8b040"), rx=2)
        p.rect(bx + 3, 26, 30, 5, "#2a1a08")
        p.poly([(bx, 26), (bx + 36, 26), (bx + 40, 10), (bx + 4, 12)], p.lit("#e8c050"), OUT, 1.5)
        glow(p, w / 2, 24, 30, "#fff0a0", 0.6)
        star_sparkle(p, bx + 44, 12, 6)
    for i, c in enumerate(("#e04050", "#f0d040", "#f080b0", "#ffffff", "#e04050", "#f0d040", "#9070d0")):
        x = 14 + i * 22 + (10 if i > 2 else 0)
        if abs(x - w / 2) < 24:
            continue
        y = 22 + (i % 2) * 10
        p.line(x, y + 4, x, y + 16, "#2e6a2a", 2)
        p.circle(x, y, 6, c, OUT, 1.2)
        p.circle(x, y, 2, "#f0a020")
    save("f3/flower-bed-open" if open_ else "f3/flower-bed", p)


def flower_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, "#5a3a22")
    p.rect(0, 0, 600, 355, p.vert("#6a4a2e", "#3a2414"))
    for i in range(40):
        x = (i * 97) % 600
        y = (i * 61) % 355
        p.circle(x, y, 4, "#2a180c", op=0.5)
    for i, c in enumerate(("#e04050", "#f0d040", "#f080b0", "#9070d0", "#ffffff", "#e04050")):
        for side in (0, 1):
            x = 40 + side * 440 + (i % 3) * 36
            y = 40 + (i // 3) * 150 + side * 30
            p.line(x, y + 10, x, y + 60, "#2e6a2a", 4)
            p.ellipse(x + 10, y + 40, 12, 5, "#3e8a3a", OUT, 1)
            for a in range(5):
                import math
                dx, dy = 11 * math.cos(a * 1.256), 11 * math.sin(a * 1.256)
                p.circle(x + dx, y + dy, 8, c, OUT, 1)
            p.circle(x, y, 5, "#f0a020", OUT, 1)
    closeup_frame_end(p)
    save("f3/flower-bed-closeup", p)


def gold_lock(stage, w=300, h=200):
    """0 shut, 1 the key turning, 2 the lid up."""
    p = spot_pic()
    p.ellipse(w / 2, h - 30, 140, 30, "#3a2414")
    gold = "#d8b040"
    p.obj(60, 70, 180, 100, p.lit(gold), rx=6)
    p.rect(60, 96, 180, 6, shade(gold, 0.6))
    for x in (72, 228):
        p.obj(x - 6, 70, 12, 100, shade(gold, 0.85))
    if stage < 2:
        p.obj(60, 50, 180, 26, p.lit(shade(gold, 1.1)), rx=6)
        p.obj(128, 92, 44, 50, p.lit("#a88a20"), rx=6)
        keyhole(p, 150, 114, 1.6)
        if stage == 1:
            p.obj(146, 112, 8, 30, "#e8c050")
            p.circle(150, 150, 12, None, "#e8c050", 5)
            star_sparkle(p, 190, 90, 12)
    else:
        p.rect(66, 72, 168, 30, "#2a1a08")
        p.poly([(60, 72), (240, 72), (250, 24), (70, 30)], p.lit(shade(gold, 1.15)), OUT, 2)
        star_sparkle(p, 90, 60, 10)
        star_sparkle(p, 220, 50, 12)
    save("f3/gold-box-" + ("locked", "turning", "open")[stage], p)


def shed_door(open_=False, w=100, h=200, sun=False, moon=False):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2, 5)
    p.obj(0, 0, w, h - 4, p.lit("#6a5a4a"))
    if not open_:
        p.obj(8, 8, w - 16, h - 16, p.lit(WOOD))
        for x in range(20, w - 8, 14):
            p.line(x, 10, x, h - 10, shade(WOOD, 0.7), 1.5)
        p.line(10, 40, w - 10, 40, shade(WOOD, 0.6), 6)
        p.line(10, h - 40, w - 10, h - 40, shade(WOOD, 0.6), 6)
        p.line(10, h - 40, w - 10, 40, shade(WOOD, 0.6), 6)
        # two token-shaped hollows in a metal plate: a round one and a six-sided one
        p.obj(w / 2 - 30, 84, 60, 28, p.lit("#8a8a92"), rx=4)
        p.circle(w / 2 - 14, 98, 9, "#14161a")
        p.poly(hexagon(w / 2 + 14, 98, 10), "#14161a")
        # a token already set in its hollow shows from the room
        if sun:
            p.circle(w / 2 - 14, 98, 9, p.lit("#e0a830"), OUT, 1.5)
            p.circle(w / 2 - 14, 98, 4, "#fff0a0")
        if moon:
            p.poly(hexagon(w / 2 + 14, 98, 10), p.lit("#3a6ab0"), OUT, 1.5)
            p.path("M%s 92 A6 6 0 1 0 %s 104 A4.5 4.5 0 1 1 %s 92 Z" % (w / 2 + 16, w / 2 + 16, w / 2 + 16),
                   "#e8eef8")
    else:
        p.rect(8, 8, w - 16, h - 16, p.vert("#1a140e", "#3a2a1a"))
        glow(p, w / 2, h - 60, 40, "#ffd080", 0.3)
        p.poly([(8, 8), (-6, 0), (-6, h - 4), (8, h - 8)], p.lit(WOOD), OUT, 2)
    name = "f3/shed-door-open" if open_ else "f3/shed-door"
    if sun or moon:
        name += "-sun" if sun else "-moon"
    save(name, p)


def shed_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, "#6a5a4a")
    p.obj(40, 0, 520, 355, p.lit(WOOD))
    for x in range(70, 560, 40):
        p.line(x, 0, x, 355, shade(WOOD, 0.7), 2)
    p.line(40, 40, 560, 40, shade(WOOD, 0.55), 16)
    p.line(40, 320, 560, 320, shade(WOOD, 0.55), 16)
    closeup_frame_end(p)
    save("f3/shed-door-closeup", p)


def token_plate(stage, w=300, h=200):
    """The shed door's lock plate: 0 two empty hollows (the slot clips lie over them), 1 turning, 2 open."""
    p = spot_pic()
    if stage < 2:
        p.obj(40, 6, w - 80, h - 16, p.lit("#8a8a92"), rx=14)
        for x, y in ((58, 24), (w - 58, 24), (58, h - 28), (w - 58, h - 28)):
            nail(p, x, y, 6)
    if stage < 2:
        # the band the two slot clips lie on (their centres at 150 -+ 40, 100)
        p.obj(w / 2 - 86, 62, 172, 76, p.vert("#5a5a62", "#7a7a82"), rx=10)
        p.obj(w / 2 - 30, 150, 60, 24, p.lit("#6a6a72"), rx=6)
    if stage == 0:
        p.rect(w / 2 - 22, 158, 44, 8, "#1a1c20", rx=4)
    elif stage == 1:
        glow(p, w / 2, 160, 60, "#ffe6a0", 0.45)
        p.rect(w / 2 - 4, 152, 8, 20, "#1a1c20", rx=4)
    if stage == 2:
        # the plate swung aside on its hinge: a lit hollow in the door behind it
        p.obj(70, 30, w - 140, h - 60, p.vert("#1a120c", "#3a2a1a"), rx=8)
        glow(p, w / 2, h / 2, 80, "#ffe6a0", 0.45)
        p.poly([(40, 6), (66, 24), (66, h - 28), (40, h - 10)], p.lit("#8a8a92"), OUT, 2)
    save("f3/token-plate-" + ("waiting", "turning", "open")[stage], p)


def hexagon(cx, cy, r):
    import math
    return [(cx + r * math.cos(math.pi / 6 + i * math.pi / 3), cy + r * math.sin(math.pi / 6 + i * math.pi / 3))
            for i in range(6)]


def token_slot(kind):
    # An empty hollow the shape of its token: a round one with a sun cut in its floor, a
    # six-sided one with a crescent.
    p = Pic(84, 84)
    p.begin(0, 0, 1.4)
    p.obj(2, 2, 56, 56, p.lit("#6a6a72"), rx=8)
    hollow = p.rad([(0, "#050608"), (100, "#2a2c30")])
    if kind == "sun":
        p.circle(30, 30, 23, hollow, OUT, 2)
        p.circle(30, 30, 6, None, "#5a5a62", 1.5)
        for i in range(8):
            import math
            a = i * math.pi / 4
            p.line(30 + 9 * math.cos(a), 30 + 9 * math.sin(a), 30 + 14 * math.cos(a), 30 + 14 * math.sin(a), "#5a5a62", 1.5)
    else:
        p.poly(hexagon(30, 30, 24), hollow, OUT, 2)
        p.path("M34 19 A12 12 0 1 0 34 41 A9 9 0 1 1 34 19 Z", None, "#5a5a62", 1.5)
    save("f3/token-slot-" + kind, p)


def build():
    room()
    well()
    well_closeup()
    gate(False)
    gate(True)
    gate_closeup()
    gate_gem(False)
    gate_gem(True)
    for s in range(3):
        red_socket(s)
    meadow_door(True)
    meadow_door(False)
    flower_bed(False)
    flower_bed(True)
    flower_closeup()
    for s in range(3):
        gold_lock(s)
    shed_door(False)
    shed_door(False, sun=True)
    shed_door(False, moon=True)
    shed_door(True)
    shed_closeup()
    for s in range(3):
        token_plate(s)
    token_slot("sun")
    token_slot("moon")
