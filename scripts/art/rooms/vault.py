"""Hidden vault: old gold stone under a ribbed vault, torchlight, a safe, a pedestal, a statue
holding scales, a tapestry and a coffer."""
import math

from svg import Pic, OUT, shade, mix, save, spot_pic
from common import *

WALL = "#8a7444"
FLOOR = "#4e4230"
STONE = "#a89464"
GOLD = "#d8b048"
IRON = "#3a3834"
WOOD = "#6a4628"
RED = "#8a2a24"


def gear_path(cx, cy, r_out, r_in, teeth, turn=0.0):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * (i + turn) / (teeth * 4)
        r = r_out if i % 4 in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def room():
    p = Pic(720, 480)
    room_shell(p, WALL, FLOOR, skirting="#4a3a20")
    # big dressed stones, then the ribs of the vault meeting overhead
    for r in range(6):
        y = 40 + r * 46
        p.line(0, y, 720, y, shade(WALL, 0.7), 2, op=0.7)
        for c in range(0, 780, 92):
            x = c + (46 if r % 2 else 0)
            p.line(x, y, x, y + 46, shade(WALL, 0.7), 2, op=0.6)
    p.path("M0 0 L720 0 L720 40 Q360 -10 0 40 Z", shade(WALL, 0.5))
    for x0 in (0, 240, 480, 720):
        p.path("M%s 44 Q%s 0 360 -4" % (x0, (x0 + 360) / 2), None, shade(WALL, 0.45), 8)
    # a round-headed alcove behind the statue, in shadow
    p.path("M455 316 L455 140 Q515 70 575 140 L575 316 Z", shade(WALL, 0.6))
    p.path("M455 316 L455 140 Q515 70 575 140", None, shade(WALL, 1.2), 3)
    # torches in iron sconces, the only light: warm pools on the wall
    for x in (40, 680):
        glow(p, x, 150, 110, "#ffc860", 0.35)
        p.obj(x - 6, 150, 12, 34, p.lit(IRON), rx=2)
        p.obj(x - 10, 142, 20, 10, IRON, rx=2)
        p.path("M%s 142 q-10 -18 0 -34 q4 14 10 8 q2 14 -10 26 Z" % x, p.vert("#fff0a0", "#e8702a"))
    # heaps of old coins along the foot of the wall
    for cx, n in ((240, 5), (440, 4), (690, 3)):
        for i in range(n):
            p.ellipse(cx + (i - n / 2) * 9, 318 - (i % 2) * 4, 8, 4, p.vert(GOLD, shade(GOLD, 0.6)), OUT, 1)
    floor_boards(p, FLOOR, 10)
    for y in (360, 410):
        p.line(0, y, 720, y, shade(FLOOR, 0.7), 2, op=0.7)
    title_band(p)
    save("f9/room", p)


# ---- the pedestal: a goblet on top, a gear in front, then a turn opens it ----

def plinth(p, w, top=36):
    p.shadow(w / 2, 116, w / 2 - 8, 5)
    p.obj(12, 104, w - 24, 12, p.lit(shade(STONE, 0.85)), rx=2)
    p.obj(22, top + 10, w - 44, 96 - top, p.lit(STONE))
    p.obj(14, top, w - 28, 12, p.lit(shade(STONE, 1.1)), rx=2)
    p.rect(34, top + 20, w - 68, 40, None, shade(STONE, 0.7), 1.5, rx=3)


def pedestal():
    # Its look in the scene under its spot: the plain plinth.
    p = Pic(120, 110)
    p.begin(-5, -5, 1)
    plinth(p, 130)
    save("f9/pedestal", p)


def pedestal_spot(stage):
    """0 a goblet-foot hollow on top, 1 the goblet in: the front shows a gear-shaped hollow,
    2 the gear in with its crank, 3 turning, 4 the front slid down (a niche inside)."""
    w = 130
    p = Pic(w, 120)
    plinth(p, w)
    cx = w / 2
    if stage == 0:
        p.ellipse(cx, 40, 16, 5, "#1a1208", OUT, 1.5)  # the round hollow of a cup's foot
        p.ellipse(cx, 40, 10, 3, None, shade(GOLD, 0.8), 1.2, op=0.8)
        p.circle(cx, 76, 12, p.lit(shade(STONE, 0.9)), OUT, 1.5)  # a plain boss in front
    else:
        # the goblet standing in its hollow
        gl = p.lin([(0, "#fff0a0"), (50, GOLD), (100, shade(GOLD, 0.6))], 0, 0, 100, 0)
        p.ellipse(cx, 38, 12, 4, gl, OUT, 1.5)
        p.rect(cx - 2, 22, 4, 16, gl, OUT, 1.2)
        p.path("M%s 4 L%s 4 Q%s 24 %s 24 Q%s 24 %s 4 Z" % (cx - 14, cx + 14, cx + 12, cx, cx - 12, cx - 14), gl, OUT,
               1.5)
        if stage >= 3:
            glow(p, cx, 14, 26, "#fff0a0", 0.6)
    if stage == 1:
        # a dark hollow with teeth: what goes here has teeth
        p.poly(gear_path(cx, 76, 17, 13, 8), "#140e06", OUT, 1.5)
        p.circle(cx, 76, 3, shade(STONE, 0.8))
    elif stage >= 2:
        steel = p.rad([(0, "#e8ecf0"), (100, "#6a7078")], 35, 35, 70)
        p.poly(gear_path(cx, 76, 17, 13, 8, 0.5 if stage >= 3 else 0), steel, OUT, 1.5)
        p.circle(cx, 76, 5, "#3a3e44")
        # the crank on its hub, waiting for a turn
        a = 0.9 if stage >= 3 else -0.5
        hx, hy = cx + 22 * math.cos(a), 76 + 22 * math.sin(a)
        p.line(cx, 76, hx, hy, "#4a4038", 4)
        p.circle(hx, hy, 4, p.lit(WOOD), OUT, 1.2)
    if stage == 4:
        # the front panel slid down: a dark niche with a glint
        p.rect(34, 56, w - 68, 40, "#120c06", OUT, 1.5)
        glow(p, cx, 78, 22, "#ffe6a0", 0.45)
        p.obj(34, 96, w - 68, 8, p.lit(STONE))
    names = ("cup-hollow", "goblet", "gear", "turning", "open")
    save("f9/pedestal-" + names[stage], p)


def pedestal_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL)
    # the plinth's face seen close: a niche opened in its front, scratches on its stone
    p.obj(40, 10, 520, 335, p.lit(STONE), rx=4)
    p.rect(56, 26, 488, 303, None, shade(STONE, 0.7), 2, rx=3)
    p.rect(140, 60, 320, 240, "#1e160c", OUT, 2, rx=6)
    glow(p, 300, 180, 150, "#ffe6a0", 0.25)
    p.obj(120, 300, 360, 16, p.lit(shade(STONE, 1.1)))
    closeup_frame_end(p)
    save("f9/pedestal-closeup", p)


# ---- the safe ----

def safe(w=120, h=130):
    p = Pic(w, h)
    p.shadow(w / 2, h - 3, w / 2 - 2, 5)
    p.obj(4, 8, w - 8, h - 16, p.lit(IRON, 1.4, 0.8), rx=6)
    p.rect(10, 14, w - 20, h - 28, None, GOLD, 2, rx=4)
    for x, y in ((16, 20), (w - 16, 20), (16, h - 22), (w - 16, h - 22)):
        p.circle(x, y, 3, GOLD)
    p.obj(14, h - 10, 16, 8, IRON)
    p.obj(w - 30, h - 10, 16, 8, IRON)
    # the door: a gold rose in its middle, the handle on the right, clear of the strip
    p.obj(20, 22, w - 40, h - 44, p.lit(shade(IRON, 1.2)), rx=4)
    for i in range(6):
        a = 2 * math.pi * i / 6
        p.ellipse(w / 2 + 9 * math.cos(a), 52 + 9 * math.sin(a), 7, 7, "#c04a5a", OUT, 1)
    p.circle(w / 2, 52, 6, GOLD, OUT, 1)
    p.obj(w - 36, 66, 10, 26, p.lit(GOLD), rx=3)
    save("f9/safe", p)


def wall_closeup(name, obj):
    # A close-up against the vault's wall, the object's face filling it.
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL)
    for r in range(5):
        p.line(0, 30 + r * 74, 600, 30 + r * 74, shade(WALL, 0.7), 2, op=0.6)
    p.obj(30, 12, 540, 331, p.lit(obj, 1.4, 0.8), rx=10)
    p.rect(46, 28, 508, 299, None, GOLD, 2.5, rx=8)
    for x, y in ((60, 42), (540, 42), (60, 313), (540, 313)):
        nail(p, x, y, 6)
    closeup_frame_end(p)
    save(name, p)


# ---- the statue: a golden figure holding scales, on a plinth ----

def statue(w=90, h=220):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2 - 2, 5)
    gold = p.lin([(0, "#fff0b0"), (45, GOLD), (100, shade(GOLD, 0.55))], 0, 0, 100, 0)
    # the plinth (its face is the spot over it)
    p.obj(6, 136, w - 12, h - 142, p.lit(STONE))
    p.obj(2, 130, w - 4, 10, p.lit(shade(STONE, 1.1)), rx=2)
    # a robed figure, arms out under a balance beam
    p.path("M%s 130 L%s 60 Q%s 46 %s 60 L%s 130 Z" % (w / 2 - 22, w / 2 - 12, w / 2, w / 2 + 12, w / 2 + 22), gold, OUT, 2)
    p.circle(w / 2, 40, 11, gold, OUT, 2)
    p.path("M%s 66 L10 40 M%s 66 L%s 40" % (w / 2 - 10, w / 2 + 10, w - 10), None, shade(GOLD, 0.7), 5, cap=True)
    p.line(6, 36, w - 6, 36, shade(GOLD, 0.6), 3)
    for x, y in ((8, 50), (w - 8, 44)):
        p.line(x, 36, x - 6, y, "#5a4a20", 1)
        p.line(x, 36, x + 6, y, "#5a4a20", 1)
        p.path("M%s %s Q%s %s %s %s Z" % (x - 9, y, x, y + 8, x + 9, y), gold, OUT, 1.5)
    save("f9/statue", p)


def statue_base(stage):
    """The statue's plinth as its spot: 0 a square tile-shaped hollow in its face, 1 the tile
    going in, 2 the tile set, lines of light running from it."""
    p = Pic(110, 110)
    # the plinth's face in spot coordinates (the statue's box starts 10 px in, 95 px up)
    x0, y0 = 16, 45
    p.obj(x0, y0, 78, 56, p.lit(STONE))
    p.rect(x0 + 6, y0 + 6, 66, 44, None, shade(STONE, 0.7), 1.5, rx=2)
    hollow = [(55, y0 + 10), (78, y0 + 28), (55, y0 + 46), (32, y0 + 28)]
    if stage == 0:
        p.poly(hollow, "#140e06", OUT, 1.5)
        p.poly([(55, y0 + 16), (70, y0 + 28), (55, y0 + 40), (40, y0 + 28)], None, "#5a8a8a", 1.2, op=0.7)
    else:
        tile = p.lit("#3aa8a0")
        if stage == 1:
            p.poly(hollow, "#140e06", OUT, 1.5)
            p.poly([(x, y - 8) for x, y in hollow], tile, OUT, 1.5, op=0.85)
        else:
            p.poly(hollow, tile, OUT, 1.5)
            p.poly([(55, y0 + 18), (68, y0 + 28), (55, y0 + 38), (42, y0 + 28)], None, "#e8fff8", 1.5, op=0.8)
            for dx in (-1, 1):
                p.line(55 + dx * 24, y0 + 28, 55 + dx * 36, y0 + 28, "#fff0a0", 2.5, op=0.8)
            glow(p, 55, y0 + 28, 34, "#c8fff0", 0.45)
    save("f9/statue-base-" + ("hollow", "fitting", "tiled")[stage], p)


def scale_spot(stage):
    """The statue's balance seen close: 0 one pan raised and empty (a bar-shaped dip in it), the
    other weighed down, 1 a bar laid in, tipping, 2 level: a drawer in the plinth sprung open."""
    p = spot_pic()
    tilt = (-16, -6, 0)[stage]
    gold = p.lin([(0, "#fff0b0"), (45, GOLD), (100, shade(GOLD, 0.55))], 0, 0, 100, 0)
    # the figure's body and the post of the beam
    p.shadow(150, 194, 70, 6, 0.35)
    p.obj(96, 176, 108, 18, p.lit(STONE), rx=3)
    p.path("M104 178 L132 60 Q150 48 168 60 L196 178 Z", gold, OUT, 2.5)
    for x in (130, 150, 170):
        p.line(x, 80, x + (x - 150) * 0.6, 172, shade(GOLD, 0.65), 2, op=0.8)
    p.circle(150, 44, 16, gold, OUT, 2)
    # arms raised, holding the beam up
    p.path("M136 68 L118 24 M164 68 L182 24", None, shade(GOLD, 0.75), 8, cap=True)
    cx, cy = 150, 22
    lx, ly = cx - 110, cy + tilt
    rx_, ry = cx + 110, cy - tilt
    p.line(lx, ly, rx_, ry, shade(GOLD, 0.6), 6)
    p.circle(cx, cy, 6, shade(GOLD, 0.8), OUT, 1.5)
    for x, y, full in ((lx, ly, stage >= 1), (rx_, ry, True)):
        p.line(x, y, x - 24, y + 50, "#5a4a20", 1.5)
        p.line(x, y, x + 24, y + 50, "#5a4a20", 1.5)
        p.path("M%s %s Q%s %s %s %s Z" % (x - 34, y + 50, x, y + 72, x + 34, y + 50), gold, OUT, 2)
        if x == rx_:
            p.obj(x - 14, y + 36, 28, 16, p.lit("#6a6a70"), rx=3)  # the counterweight
    if stage == 0:
        p.rect(lx - 16, ly + 50, 32, 8, "#5a4418", rx=2)  # a dip the shape of a bar
    else:
        p.poly([(lx - 18, ly + 50), (lx + 18, ly + 50), (lx + 12, ly + 38), (lx - 12, ly + 38)],
               p.lit("#f0c848"), OUT, 1.5)
    if stage == 2:
        # level now: a drawer in the figure's robe slid out, lit
        p.rect(118, 84, 64, 36, "#1a1208", OUT, 2)
        glow(p, 150, 102, 50, "#ffe6a0", 0.5)
        p.obj(112, 120, 76, 10, gold)
    save("f9/scale-" + ("uneven", "tipping", "level")[stage], p)


# ---- the tapestry and its hidden niche ----

def tapestry(w=130, h=100):
    p = Pic(w, h)
    p.obj(2, 2, w - 4, 8, p.lit(WOOD), rx=3)
    cloth = p.vert("#a83a30", "#5a1a18")
    p.path("M8 10 L%s 10 L%s %s L%s %s L%s %s L8 %s Z" % (w - 8, w - 8, h - 8, w * 0.75, h - 2, w / 2, h - 8, h - 2),
           cloth, OUT, 2)
    p.rect(16, 16, w - 32, h - 32, None, GOLD, 2)
    # a golden sun in its middle
    for i in range(12):
        a = 2 * math.pi * i / 12
        p.line(w / 2 + 12 * math.cos(a), 48 + 12 * math.sin(a), w / 2 + 20 * math.cos(a), 48 + 20 * math.sin(a),
               GOLD, 2)
    p.circle(w / 2, 48, 10, p.lit(GOLD), OUT, 1.5)
    for x in range(14, w - 10, 8):
        p.line(x, h - 8, x, h - 2, GOLD, 1.5)
    save("f9/tapestry", p)


def tapestry_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL)
    for r in range(5):
        p.line(0, 30 + r * 74, 600, 30 + r * 74, shade(WALL, 0.7), 2, op=0.6)
    # the niche behind the tapestry, in the middle where the find lies
    p.rect(200, 90, 200, 180, p.vert("#2a1e10", "#0e0a06"), OUT, 2, rx=8)
    p.path("M200 100 Q300 40 400 100", None, shade(STONE, 0.9), 8)
    p.rect(190, 266, 220, 14, p.lit(STONE), OUT, 2)
    glow(p, 300, 190, 110, "#ffe6a0", 0.25)
    # the tapestry itself, swept aside to the left and hooked back
    p.path("M20 14 L170 14 Q200 140 150 340 L20 340 Z", p.vert("#a83a30", "#5a1a18"), OUT, 2.5)
    p.path("M36 24 L150 24 Q176 140 134 330", None, GOLD, 2.5)
    p.obj(10, 8, 580, 12, p.lit(WOOD), rx=4)
    p.path("M164 180 q20 -4 30 6", None, GOLD, 3, cap=True)
    closeup_frame_end(p)
    save("f9/tapestry-closeup", p)


# ---- the coffer ----

def coffer(w=90, h=70):
    p = Pic(w, h)
    p.shadow(w / 2, h - 3, w / 2 - 2, 4)
    p.path("M6 30 Q6 10 %s 10 Q%s 10 %s 30 Z" % (w / 2, w - 6, w - 6), p.lit(RED), OUT, 2)
    p.obj(6, 28, w - 12, h - 34, p.lit(RED))
    for x in (14, w - 20):
        p.obj(x, 12, 6, h - 18, p.vert(GOLD, shade(GOLD, 0.6)), sw=1.2)
    p.obj(w / 2 - 8, 30, 16, 14, p.lit(GOLD), rx=3)
    p.obj(w / 2 - 3, 36, 6, 4, "#3a2a10")
    save("f9/coffer", p)


def coffer_spot(open_):
    """The coffer close: shut with its clasp, or its lid thrown back on dark velvet."""
    p = spot_pic()
    p.shadow(150, 190, 130, 8, 0.35)
    body = p.lit(RED)
    if not open_:
        p.path("M30 90 Q30 30 150 30 Q270 30 270 90 Z", body, OUT, 2.5)
        p.obj(30, 86, 240, 100, body)
        for x in (60, 226):
            p.obj(x, 34, 14, 152, p.vert(GOLD, shade(GOLD, 0.6)))
        p.obj(130, 80, 40, 34, p.lit(GOLD), rx=5)  # the clasp, shut, no keyhole: it lifts
        p.obj(138, 70, 24, 16, p.lit(shade(GOLD, 0.9)), rx=4)
    else:
        p.path("M36 60 L52 6 L248 6 L264 60 Z", shade(RED, 0.6), OUT, 2.5)  # the lid thrown back
        p.rect(56, 12, 188, 42, "#2a0a10")
        p.obj(30, 60, 240, 126, body)
        p.rect(44, 66, 212, 56, p.vert("#3a1020", "#1a0408"), OUT, 1.5)  # velvet inside
        for x in (60, 226):
            p.obj(x, 60, 14, 126, p.vert(GOLD, shade(GOLD, 0.6)))
        glow(p, 150, 94, 90, "#ffe6a0", 0.3)
        p.obj(130, 124, 40, 20, p.lit(GOLD), rx=4)
    save("f9/coffer-" + ("open" if open_ else "shut"), p)


def floor_closeup(name):
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL, FLOOR, 260)
    for r in range(4):
        y = 20 + r * 60
        p.line(0, y, 600, y, shade(WALL, 0.7), 2, op=0.6)
        for c in range(0, 660, 120):
            x = c + (60 if r % 2 else 0)
            p.line(x, y, x, y + 60, shade(WALL, 0.7), 2, op=0.5)
    p.rect(0, 252, 600, 10, shade(WALL, 0.5))
    glow(p, 80, 40, 200, "#ffc860", 0.25)
    closeup_frame_end(p)
    save(name, p)


def build():
    room()
    pedestal()
    for s in range(5):
        pedestal_spot(s)
    pedestal_closeup()
    safe()
    wall_closeup("f9/safe-closeup", IRON)
    statue()
    for s in range(3):
        statue_base(s)
    floor_closeup("f9/statue-closeup")
    for s in range(3):
        scale_spot(s)
    tapestry()
    tapestry_closeup()
    coffer()
    floor_closeup("f9/coffer-closeup")
    coffer_spot(False)
    coffer_spot(True)
