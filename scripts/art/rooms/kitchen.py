"""Kitchen: ochre plaster, a tiled band, stone flags, a black iron range."""
from svg import Pic, OUT, shade, mix, save, spot_pic
from common import *

WALL = "#b89a52"
FLOOR = "#6e6048"
IRON = "#34343a"
WOOD = "#8a5a30"
TILE = "#e8e0c8"
GREEN = "#4caa50"


def room():
    p = Pic(720, 480)
    room_shell(p, WALL, FLOOR, skirting="#5a4a30")
    # tiled band at worktop height
    for r in range(4):
        for c in range(0, 720, 30):
            p.rect(c + 1, 196 + r * 26 + 1, 28, 24, shade(TILE, 0.95 + 0.05 * ((c // 30 + r) % 2)), op=0.9)
    p.rect(0, 194, 720, 4, shade(WALL, 0.6))
    # a shelf of pots and hanging ladles
    p.rect(40, 90, 180, 8, shade(WOOD, 1.1))
    for i, c in enumerate(("#a8502a", "#5a6a7a", "#a8502a")):
        p.ellipse(70 + i * 50, 80, 18, 12, c, OUT, 1.5)
    for x in (620, 650, 680):
        p.line(x, 40, x, 120, "#5a5a62", 3)
        p.ellipse(x, 126, 8, 6, "#7a7a82", OUT, 1)
    # flagstones
    for r, y in enumerate((FLOOR_Y + 4, 352, 400, 480)):
        pass
    for y in (352, 400):
        p.line(0, y, 720, y, shade(FLOOR, 0.65), 2, op=0.8)
    for i in range(12):
        x = i * 70 + (35 if i % 2 else 0)
        p.line(x, FLOOR_Y + 4, x - 20, 352, shade(FLOOR, 0.65), 2, op=0.8)
        p.line(x + 20, 352, x - 10, 400, shade(FLOOR, 0.65), 2, op=0.8)
        p.line(x - 20, 400, x - 60, 480, shade(FLOOR, 0.65), 2, op=0.8)
    glow(p, 80, 40, 140, "#fff0c0", 0.25)
    title_band(p)
    save("f2/room", p)


def stove(lit=False, w=150, h=140):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2 - 2, 6)
    p.obj(6, 40, w - 12, h - 48, p.lit(IRON))
    p.obj(2, 30, w - 4, 14, p.lit(shade(IRON, 1.3)))
    p.obj(w / 2 - 14, 0, 28, 32, p.lit(shade(IRON, 1.1)))  # flue
    for x in (40, 100):
        p.ellipse(x, 30, 18, 4, "#1a1a1e", OUT, 1)
    # the fire box: a dark niche behind a grille
    p.obj(16, 54, 56, 44, "#0c0a0a" if not lit else p.rad([(0, "#ffe070"), (60, "#ff8020"), (100, "#6a1a0a")]))
    for i in range(4):
        p.line(24 + i * 13, 56, 24 + i * 13, 96, "#55555c", 3)
    p.obj(82, 54, 52, 70, p.lit(shade(IRON, 1.15)))
    p.obj(92, 84, 32, 6, "#c9a24a", rx=3)
    p.obj(16, 104, 56, 20, p.lit(shade(IRON, 1.1)))
    if lit:
        glow(p, 44, 76, 50, "#ffb040", 0.4)
    save("f2/stove-lit" if lit else "f2/stove", p)


def stove_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, TILE)
    for r in range(6):
        for c in range(10):
            p.rect(c * 60 + 2, r * 60 + 2, 56, 56, shade(TILE, 0.92 + 0.06 * ((c + r) % 2)), "#b8a888", 1)
    p.obj(20, 30, 560, 310, p.lit(IRON), rx=8)
    p.rect(40, 50, 520, 270, None, shade(IRON, 1.5), 2, rx=6)
    for x, y in ((50, 60), (550, 60), (50, 310), (550, 310)):
        nail(p, x, y, 6)
    closeup_frame_end(p)
    save("f2/stove-closeup", p)


def niche(stage, w=300, h=200):
    """The stove's dark fire box: 0 dark, 1 a flame coming, 2 lit (the stone shows)."""
    p = spot_pic()
    p.obj(30, 16, w - 60, h - 26, "#0a0808", rx=12)
    if stage >= 1:
        k = 0.5 if stage == 1 else 1
        p.obj(30, 16, w - 60, h - 26, p.rad([(0, "#ffd070", 0.9 * k), (55, "#c05010", 0.6 * k), (100, "#2a0a04", 0.2)], 50, 70, 70), rx=12)
    for i in range(6):
        x = 60 + i * 36
        p.line(x, 22, x, h - 16, "#55555c", 6)
        p.line(x - 2, 22, x - 2, h - 16, "#8a8a92", 1.5)
    p.obj(30, h - 24, w - 60, 14, p.lit("#4a4a52"), rx=4)
    if stage == 0:
        # cold cinders; the grille's gaps are black
        p.ellipse(w / 2, h - 28, 80, 6, "#3a3a3a")
    else:
        flames = 0.6 if stage == 1 else 1
        for dx in (-60, 60):
            x = w / 2 + dx
            p.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                x - 12, h - 26, x - 10, h - 26 - 30 * flames, x, h - 26 - 50 * flames, x + 10, h - 26 - 30 * flames, x + 12, h - 26),
                "#ffb040")
    save("f2/niche-" + ("dark", "lighting", "lit")[stage], p)


def sink(orb_=False, w=140, h=90):
    p = Pic(w, h)
    p.shadow(w / 2, h - 3, w / 2 - 4, 4)
    # splash-back plate with the round socket
    if orb_:  # the orb lights the basin below it
        glow(p, w / 2, 30, 60, "#a0ff90", 0.45)
    p.obj(w / 2 - 22, 0, 44, 36, p.lit("#8a8478"), rx=6)
    socket(p, w / 2, 18, 9, GREEN, filled=orb_, glow_c="#a0ff90")
    p.obj(w / 2 - 4, 36, 8, 10, "#8a8a92")
    p.obj(w / 2 - 4, 42, 20, 6, "#8a8a92", rx=3)
    p.obj(4, 46, w - 8, 14, p.lit("#d8d0c0"), rx=3)  # stone basin rim
    p.obj(10, 56, w - 20, h - 60, p.lit("#bab2a2"))
    p.rect(22, 50, w - 44, 6, "#4a4a50", rx=3)
    p.obj(18, h - 6, 10, 4, shade(WOOD, 0.8))
    p.obj(w - 28, h - 6, 10, 4, shade(WOOD, 0.8))
    save("f2/sink-orb" if orb_ else "f2/sink", p)


def sink_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, TILE)
    for r in range(5):
        for c in range(10):
            p.rect(c * 60 + 2, r * 60 + 2, 56, 56, shade(TILE, 0.92 + 0.06 * ((c + r) % 2)), "#b8a888", 1)
    p.obj(0, 290, 600, 20, p.lit("#d8d0c0"))
    p.obj(20, 306, 560, 49, p.lit("#bab2a2"))
    p.obj(276, 250, 48, 46, "#8a8a92", rx=6)  # tap
    closeup_frame_end(p)
    save("f2/sink-closeup", p)


def green_socket(stage, w=300, h=200):
    p = spot_pic()
    p.obj(40, 10, w - 80, h - 30, p.lit("#8a8478"), rx=20)
    for x, y in ((60, 30), (w - 60, 30), (60, h - 40), (w - 60, h - 40)):
        nail(p, x, y, 5)
    if stage == 1:
        glow(p, w / 2, h / 2 - 10, 110, "#a0ff90", 0.35)
    socket(p, w / 2, h / 2 - 10, 34, GREEN, filled=stage >= 1, glow_c="#a0ff90" if stage == 2 else None)
    # leaf marks around the cup: this plate is for something green
    for a in (-1, 1):
        p.path("M%s %s q%s -20 %s -6 q%s 14 %s 6 Z" % (w / 2 + a * 56, h / 2 - 10, a * 16, a * 34, a * -14, a * -34),
               shade(GREEN, 0.9), OUT, 1.5)
    save("f2/green-socket-" + ("empty", "glowing", "filled")[stage], p)


def pantry(down=False, w=110, h=220):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2 - 2, 5)
    p.obj(6, 30, w - 12, h - 36, p.lit(WOOD))
    p.rect(14, 40, w - 28, h - 54, "#2a1a0e")
    for y in (90, 140, 190):
        p.rect(12, y, w - 24, 6, shade(WOOD, 1.25))
    # jars and a loaf
    for i, c in enumerate(("#c86a3a", "#8aa050", "#d8b060")):
        p.obj(20 + i * 26, 68, 18, 22, c, rx=4, sw=1.5)
    p.ellipse(40, 134, 18, 8, "#c89050", OUT, 1.5)
    p.obj(64, 118, 22, 22, "#7a8a9a", rx=3, sw=1.5)
    if not down:
        # the high shelf up on top, with a plank's end sticking out, far out of reach
        p.obj(0, 2, w, 10, p.lit(shade(WOOD, 1.2)))
        p.obj(10, -6 + 12, 70, 8, "#c89a5a", sw=1.5)
        p.obj(w - 30, 12, 8, 18, shade(WOOD, 0.7))
        p.circle(w - 20, 6, 4, "#c9c9d0", OUT, 1.5)  # a ring to hook
    else:
        # the high shelf hangs down the side from its last hinge; the ring dangles
        p.obj(w - 30, 12, 8, 18, shade(WOOD, 0.7))
        p.poly([(w - 6, 4), (w + 0, 12), (20, 88), (12, 80)], p.lit(shade(WOOD, 1.2)), OUT, 2)
        p.circle(16, 92, 4, None, "#c9c9d0", 2)
    save("f2/pantry-shelf-down" if down else "f2/pantry", p)


def pantry_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL)
    p.obj(60, 0, 480, 355, p.lit(WOOD))
    p.rect(80, 0, 440, 355, "#2a1a0e")
    for y in (250, 330):
        p.rect(70, y, 460, 12, shade(WOOD, 1.25))
    closeup_frame_end(p)
    save("f2/pantry-closeup", p)


def high_shelf(stage, w=300, h=200):
    """0 the shelf high up with its ring, 1 a hook caught in the ring, 2 pulled down."""
    p = spot_pic()
    if stage < 2:
        p.obj(30, 20, w - 60, 16, p.lit(shade(WOOD, 1.2)))
        p.obj(60, 4, 150, 16, p.lit("#c89a5a"))
        p.obj(w - 70, 36, 10, 30, shade(WOOD, 0.7))
        p.circle(w - 65, 74, 12, None, OUT, 7)
        p.circle(w - 65, 74, 12, None, "#d9d9e0", 4)
        # far above the floor: a measure of the reach
        
        if stage == 1:
            p.path("M%s 200 L%s 96" % (w - 84, w - 84), None, OUT, 8, cap=True)
            p.path("M%s 200 L%s 96" % (w - 84, w - 84), None, "#c8a060", 5, cap=True)
            p.path("M%s 96 L%s 70 Q%s 56 %s 74" % (w - 84, w - 84, w - 70, w - 62), None, OUT, 8, cap=True)
            p.path("M%s 96 L%s 70 Q%s 56 %s 74" % (w - 84, w - 84, w - 70, w - 62), None, "#b8c0c8", 5, cap=True)
    else:
        p.poly([(30, 120), (w - 30, 100), (w - 26, 116), (34, 136)], p.lit(shade(WOOD, 1.2)), OUT, 2)
        p.obj(w - 90, 96, 10, 30, shade(WOOD, 0.7))
        p.shadow(w / 2, 150, 120, 10, 0.3)
        for dx, dy in ((-90, -30), (80, -50), (110, 10)):
            p.circle(w / 2 + dx, 110 + dy, 3, "#e8d0a0", op=0.7)
    save("f2/high-shelf-" + ("up", "hooked", "down")[stage], p)


def build():
    room()
    stove(False)
    stove(True)
    stove_closeup()
    for s in range(3):
        niche(s)
    sink(False)
    sink(True)
    sink_closeup()
    for s in range(3):
        green_socket(s)
    pantry(False)
    pantry(True)
    pantry_closeup()
    for s in range(3):
        high_shelf(s)
