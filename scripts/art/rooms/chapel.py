"""Chapel: pale limestone under pointed arches, a red runner to the altar, coloured light."""
from svg import Pic, OUT, shade, mix, save, spot_pic
from common import *

WALL = "#a49c8e"
FLOOR = "#5e564c"
STONE = "#b8b0a0"
WOOD = "#6a4428"
CLOTH = "#ece6d6"
GILT = "#c9a24a"
IRON = "#34363c"
RED = "#8a2228"
GLASS = ["#b83040", "#3a5ab8", "#d8a830", "#3a9a5a", "#7a3a9a"]
TILE = "#6a4aa8"  # the star tile's violet


def room():
    p = Pic(720, 480)
    room_shell(p, WALL, FLOOR, skirting="#6a6256")
    # a blind arcade of pointed arches along the back wall, set back and flat
    for i in range(6):
        x = 10 + i * 120
        p.path("M%s %s L%s 120 Q%s 40 %s 20 Q%s 40 %s 120 L%s %s Z" % (
            x + 14, FLOOR_Y - 14, x + 14, x + 16, x + 60, x + 104, x + 106, x + 106, FLOOR_Y - 14),
            shade(WALL, 0.86))
        p.path("M%s %s L%s 120 Q%s 40 %s 20 Q%s 40 %s 120 L%s %s" % (
            x + 14, FLOOR_Y - 14, x + 14, x + 16, x + 60, x + 104, x + 106, x + 106, FLOOR_Y - 14),
            None, shade(WALL, 1.15), 3, op=0.6)
    for x in (0, 120, 240, 360, 480, 600, 720):
        p.rect(x + 2, 0, 16, FLOOR_Y - 12, p.lin([(0, shade(STONE, 1.1)), (100, shade(STONE, 0.75))], 0, 0, 100, 0))
    # the reredos behind the altar: a tall arch, and the two candlesticks on either side
    p.path("M270 230 L270 120 Q360 40 450 120 L450 230 Z", p.vert(shade(RED, 0.9), shade(RED, 0.55)))
    p.path("M270 230 L270 120 Q360 40 450 120 L450 230", None, GILT, 3)
    for x in (256, 464):
        p.obj(x - 10, 216, 20, 14, p.lit(GILT), rx=3)
        p.obj(x - 3, 172, 6, 46, p.lit(GILT))
        p.obj(x - 6, 150, 12, 24, p.lit("#f4ecd8"), rx=2)
        glow(p, x, 140, 26, "#ffe0a0", 0.7)
        p.path("M%s 150 Q%s 140 %s 132 Q%s 140 %s 150 Z" % (x - 3, x - 4, x, x + 4, x + 3), "#ffd060")
    # coloured light from the window lying on the floor
    for i, c in enumerate(GLASS[:4]):
        p.poly([(330 + i * 16, FLOOR_Y + 10), (346 + i * 16, FLOOR_Y + 10), (380 + i * 26, 470), (354 + i * 26, 470)],
               c, op=0.10)
    # stone floor and the red runner up the aisle
    for y in (356, 410):
        p.line(0, y, 720, y, shade(FLOOR, 0.7), 2, op=0.7)
    p.poly([(320, FLOOR_Y + 4), (400, FLOOR_Y + 4), (470, 480), (250, 480)], p.vert(shade(RED, 0.9), shade(RED, 0.6)))
    p.poly([(328, FLOOR_Y + 8), (392, FLOOR_Y + 8), (456, 480), (264, 480)], None, GILT, 2, op=0.8)
    title_band(p)
    save("f7/room", p)


def altar(w=160, h=110):
    """The stone altar under a white cloth; its front panel is the use spot lying over it."""
    p = Pic(w, h)
    p.shadow(w / 2, h - 3, w / 2, 5)
    p.obj(4, 16, w - 8, h - 22, p.lit(STONE))
    p.obj(0, h - 12, w, 10, p.lit(shade(STONE, 0.9)))
    p.path("M0 4 L%s 4 L%s 30 Q%s 36 %s 30 Q%s 24 %s 30 L0 30 Z" % (w, w, w * 0.75, w / 2, w * 0.25, w * 0.25 - 40),
           p.vert(CLOTH, shade(CLOTH, 0.85)), OUT, 2)
    p.line(2, 26, w - 2, 26, GILT, 3)
    p.obj(0, 0, w, 8, p.lit(shade(STONE, 1.1)))
    save("f7/altar", p)


def altar_panel(stage, w=150, h=100):
    """Over the altar's front (the spot's box, transparent elsewhere): 0 a carved panel held
    by four bolts, 1 the bolts coming out, 2 the panel set aside: a little cabinet behind."""
    p = Pic(w, h)
    px, py, pw, ph = 22, 32, 106, 60
    bolts = [(px + 10, py + 9), (px + pw - 10, py + 9), (px + 10, py + ph - 9), (px + pw - 10, py + ph - 9)]
    if stage < 2:
        ox = 4 if stage == 1 else 0
        p.obj(px + ox, py, pw, ph, p.lit(WOOD), rx=3)
        p.rect(px + ox + 16, py + 12, pw - 32, ph - 24, None, shade(WOOD, 1.4), 2, rx=8)
        p.circle(px + ox + pw / 2, py + ph / 2, 8, None, GILT, 2)
        for bx, by in bolts:
            bx += ox
            if stage == 1 and by > py + ph / 2:
                p.circle(bx, by, 3, "#140c08")
                continue
            p.poly([(bx - 5, by - 3), (bx, by - 6), (bx + 5, by - 3), (bx + 5, by + 3), (bx, by + 6), (bx - 5, by + 3)],
                   p.lit("#9aa0a8"), OUT, 1.5)
            p.line(bx - 3, by, bx + 3, by, OUT, 1.5)
        if stage == 1:
            for bx in (40, 112):
                p.rect(bx, h - 6, 10, 4, "#9aa0a8", OUT, 1)
    else:
        # the cabinet set into the stone: two small doors and a brass latch
        p.rect(px, py, pw, ph, "#1a1410", OUT, 2)
        p.obj(px + 8, py + 6, pw / 2 - 9, ph - 12, p.lit(shade(WOOD, 1.1)))
        p.obj(px + pw / 2 + 1, py + 6, pw / 2 - 9, ph - 12, p.lit(shade(WOOD, 1.1)))
        p.circle(px + pw / 2, py + ph / 2, 4, p.lit(GILT), OUT, 1)
        # the panel leant against the altar's foot, its bolts beside it
        p.poly([(w - 18, h - 2), (w - 4, h - 2), (w - 2, py + 10), (w - 14, py + 6)], p.lit(WOOD), OUT, 1.5)
        for bx in (8, 16):
            p.rect(bx, h - 6, 6, 4, "#9aa0a8", OUT, 1)
    save("f7/altar-panel-" + ("bolted", "unbolting", "off")[stage], p)


def altar_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, STONE)
    p.rect(0, 0, 600, 40, p.vert(CLOTH, shade(CLOTH, 0.8)))
    p.line(0, 40, 600, 40, GILT, 4)
    for x in range(0, 600, 100):
        p.rect(x + 4, 50, 92, 300, None, shade(STONE, 0.8), 2)
    closeup_frame_end(p)
    save("f7/altar-closeup", p)


def casket(p, stage):
    """The little casket inside: 1 shut, 2 its lid rising, 3 open on red velvet."""
    x, y, w, h = 78, 96, 144, 70
    if stage == 1:
        p.obj(x, y, w, h, p.lit(shade(WOOD, 1.3)), rx=4)
        p.obj(x - 4, y - 12, w + 8, 16, p.lit(shade(WOOD, 1.45)), rx=4)
        p.obj(x + w / 2 - 8, y - 2, 16, 18, p.lit(GILT), rx=3)
        return
    p.obj(x, y, w, h, p.lit(shade(WOOD, 1.3)), rx=4)
    p.rect(x + 6, y + 2, w - 12, 20, p.vert("#c03040", "#6a1018"))
    lift = 28 if stage == 2 else 60
    p.poly([(x - 4, y), (x + w + 4, y), (x + w, y - lift), (x, y - lift)], p.lit(shade(WOOD, 1.2)), OUT, 2)
    if stage == 3:
        p.rect(x + 6, y - lift + 6, w - 12, lift - 10, p.vert("#9a2030", "#c03040"))
    glow(p, x + w / 2, y + 4, 70, "#ffe6a0", 0.35 if stage == 2 else 0.45)


def altar_cabinet(stage):
    """0 the two little doors shut on their latch, 1 the doors open on a casket, 2 the lid
    rising, 3 open."""
    p = spot_pic()
    p.obj(20, 10, 260, 186, p.lit(STONE))
    p.rect(34, 22, 232, 164, "#140e0a", OUT, 2)
    if stage == 0:
        p.obj(38, 26, 111, 156, p.lit(WOOD))
        p.obj(151, 26, 111, 156, p.lit(WOOD))
        for x in (50, 163):
            p.rect(x, 40, 87, 128, None, shade(WOOD, 1.4), 2, rx=10)
        p.obj(140, 90, 20, 28, p.lit(GILT), rx=4)  # the turn latch across both doors
        p.line(150, 96, 150, 112, OUT, 2.5)
    else:
        p.poly([(34, 22), (4, 8), (4, 200), (34, 186)], p.lit(WOOD), OUT, 2)
        p.poly([(266, 22), (296, 8), (296, 200), (266, 186)], p.lit(WOOD), OUT, 2)
        p.rect(34, 166, 232, 20, shade(WOOD, 0.7))
        casket(p, stage)
    save("f7/altar-cabinet-" + ("shut", "doors-open", "lid-rising", "open")[stage], p)


def leaded_glass(p, x, y, w, h, seed=0, lit=1.0):
    """Coloured panes between lead cames inside a pointed arch."""
    arch = "M%s %s L%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Z" % (
        x, y + h, x, y + h * 0.35, x, y + h * 0.05, x + w / 2, y, x + w, y + h * 0.05, x + w, y + h * 0.35, x + w, y + h)
    p.path(arch, "#20242c")
    rows, cols = 5, 3
    for r in range(rows):
        for c in range(cols):
            cx = x + (c + 0.5) * w / cols
            cy = y + h * 0.3 + (r + 0.5) * (h * 0.7) / rows
            col = GLASS[(r * 2 + c + seed) % len(GLASS)]
            p.poly([(cx, cy - h * 0.07), (cx + w / cols / 2 - 2, cy), (cx, cy + h * 0.07), (cx - w / cols / 2 + 2, cy)],
                   shade(col, lit), op=0.9)
    p.circle(x + w / 2, y + h * 0.2, w * 0.16, shade(GLASS[2], lit), IRON, 2)
    for i in range(1, cols):
        p.line(x + i * w / cols, y + h * 0.3, x + i * w / cols, y + h, IRON, 2)
    p.path(arch, None, IRON, 3)


def stained_window(open_=False, w=120, h=130):
    p = Pic(w, h)
    p.path("M4 %s L4 40 Q4 6 %s 2 Q%s 6 %s 40 L%s %s Z" % (h - 14, w / 2, w - 4, w - 4, w - 4, h - 14),
           p.lit(STONE), OUT, 2)
    if open_:
        glow(p, w / 2, h / 2, 70, "#fff0c0", 0.5)
    leaded_glass(p, 16, 12, w - 32, h - 30, 0, 1.25 if open_ else 1.0)
    if open_:
        # the middle panes swung in on their hinge: a niche in the sill behind them
        p.rect(w / 2 - 22, h / 2 - 6, 44, 34, "#2a2018", OUT, 2)
        glow(p, w / 2, h / 2 + 10, 30, "#ffe6a0", 0.6)
        p.poly([(w / 2 - 22, h / 2 - 6), (w / 2 - 34, h / 2 - 12), (w / 2 - 34, h / 2 + 34), (w / 2 - 22, h / 2 + 28)],
               GLASS[1], IRON, 1.5)
    p.obj(0, h - 18, w, 14, p.lit(shade(STONE, 1.1)))  # the sill
    p.obj(w / 2 - 8, h - 26, 16, 10, p.lit("#5a5c64"), rx=2)  # the latch on it
    save("f7/stained-window" + ("-open" if open_ else ""), p)


def stained_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, STONE)
    leaded_glass(p, 40, 0, 520, 300, 1, 0.75)
    p.rect(0, 300, 600, 55, p.lit(shade(STONE, 1.1)))
    closeup_frame_end(p)
    save("f7/stained-window-closeup", p)


def window_latch(stage):
    """0 an iron latch down over the middle pane, 1 the latch up, the pane open on a diamond
    hollow marked with a star, 2 the tile in it glowing, 3 the niche open."""
    p = spot_pic()
    p.obj(0, 150, 300, 40, p.lit(shade(STONE, 1.1)))  # the sill
    p.obj(40, 0, 220, 152, "#20242c")
    for i, c in enumerate(GLASS):
        for j in range(2):
            x = 50 + j * 150 + (i % 2) * 30
            p.poly([(x + 20, 10 + i * 28), (x + 40, 24 + i * 28), (x + 20, 38 + i * 28), (x, 24 + i * 28)], c, IRON, 2,
                   op=0.85)
    if stage == 0:
        p.obj(100, 20, 100, 130, p.lin([(0, GLASS[1]), (100, shade(GLASS[1], 0.6))], 0, 0, 0, 100))
        p.rect(100, 20, 100, 130, None, IRON, 4)
        p.obj(140, 96, 20, 48, p.lit("#6a6c74"), rx=3)  # the latch down over the pane's foot
        p.circle(150, 100, 6, p.lit("#8a8c94"), OUT, 1.5)
        return save("f7/window-latch-shut", p)
    if stage < 3:
        p.obj(100, 20, 100, 130, "#3a3228")
        # the pane swung open to the left on its hinge
        p.poly([(100, 20), (74, 10), (74, 160), (100, 150)], p.lin([(0, GLASS[1]), (100, shade(GLASS[1], 0.6))]), IRON, 2)
        # the latch swung up out of the way, against the lead above the pane
        p.obj(178, 22, 48, 14, p.lit("#6a6c74"), rx=3)
        p.circle(182, 29, 5, p.lit("#8a8c94"), OUT, 1.5)
        # a hollow the tile's diamond shape, a star cut in its floor
        cx, cy, r = 150, 103, 36
        p.poly([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], "#120c08", shade(TILE, 1.2), 3)
        if stage == 1:
            star(p, cx, cy, 14, None, shade(GILT, 0.8))
        else:
            glow(p, cx, cy, 80, "#e0c8ff", 0.5)
            p.poly([(cx, cy - r + 4), (cx + r - 4, cy), (cx, cy + r - 4), (cx - r + 4, cy)], p.lit(TILE), OUT, 2)
            star(p, cx, cy, 14, GILT, OUT)
        save("f7/window-" + ("", "hollow", "tile-set")[stage], p)
        return
    # the niche behind the middle pane, opened by the tile
    p.obj(100, 20, 100, 130, "#2a2018")
    glow(p, 150, 100, 60, "#ffe6a0", 0.6)
    p.poly([(100, 20), (74, 10), (74, 160), (100, 150)], p.lin([(0, GLASS[1]), (100, shade(GLASS[1], 0.6))]), IRON, 2)
    p.rect(104, 128, 92, 20, shade(STONE, 0.8))
    save("f7/window-niche-open", p)


def star(p, cx, cy, r, fill, stroke):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    p.poly(pts, fill, stroke, 2)


def pew(open_=False, w=150, h=70):
    """A pew seen from the front; its seat box's lock sits at the right, clear of the arrow's
    room name over the left end."""
    p = Pic(w, h)
    p.shadow(w / 2, h - 3, w / 2, 4)
    p.obj(4, 0, w - 8, 20, p.lit(WOOD), rx=3)  # the back's top rail
    if not open_:
        p.obj(8, 18, w - 16, 18, p.lit(shade(WOOD, 0.9)))
        p.obj(2, 34, w - 4, 10, p.lit(shade(WOOD, 1.2)))  # the seat
    else:
        # the seat lifted up against the back: the box under it open and lit
        p.obj(8, 18, w - 16, 18, p.lit(shade(WOOD, 0.9)))
        p.obj(2, 4, w - 4, 14, p.lit(shade(WOOD, 1.25)))
        p.rect(8, 34, w - 16, 12, "#140c08", OUT, 1.5)
        glow(p, w / 2 + 30, 40, 36, "#ffe6a0", 0.6)
    p.obj(8, 44, w - 16, 18, p.lit(shade(WOOD, 0.8)))  # the seat box
    for x in (20, 60, 100):
        p.rect(x, 47, 30, 12, None, shade(WOOD, 1.3), 1.5, rx=2)
    p.obj(2, 10, 10, h - 12, p.lit(shade(WOOD, 1.1)), rx=3)
    p.obj(w - 12, 10, 10, h - 12, p.lit(shade(WOOD, 1.1)), rx=3)
    if not open_:
        # the violet cloth with its gold cross that hangs over the box's lock
        p.path("M104 40 L140 40 L140 60 L134 56 L128 62 L122 56 L116 62 L110 56 L104 60 Z", "#5a2a7a", OUT, 1.5)
        p.line(122, 43, 122, 55, GILT, 2.5)
        p.line(117, 47, 127, 47, GILT, 2.5)
    else:
        p.path("M128 64 L146 64 L146 70 L126 70 Z", "#5a2a7a", OUT, 1)  # the cloth slipped off
    save("f7/pew" + ("-open" if open_ else ""), p)


def pew_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WOOD)
    for y in range(0, 355, 40):
        p.line(0, y, 600, y + 4, shade(WOOD, 0.7), 2, op=0.7)
    p.rect(20, 20, 560, 315, None, shade(WOOD, 1.4), 3, rx=12)
    closeup_frame_end(p)
    save("f7/pew-closeup", p)


def doorway(p, w, h, dark="#08080c"):
    p.path("M0 %s L0 30 Q%s -10 %s 30 L%s %s Z" % (h, w / 2, w, w, h), p.lit(STONE), OUT, 2)
    p.path("M10 %s L10 34 Q%s 2 %s 34 L%s %s Z" % (h, w / 2, w - 10, w - 10, h), dark, OUT, 1.5)


def grille_door(open_=False, w=100, h=120):
    """An iron grille in a stone doorway, steps down behind; its lock box on the left, clear of
    the arrow's room name over the right side."""
    p = Pic(w, h)
    doorway(p, w, h)
    if not open_:
        for i in range(6):
            x = 18 + i * 13
            p.rect(x - 2, 26, 4, h - 30, p.lin([(0, "#6a707a"), (100, "#22262c")], 0, 0, 100, 0))
            p.poly([(x - 4, 28), (x, 18), (x + 4, 28)], IRON)
        for y in (40, h - 14):
            p.rect(12, y, w - 24, 5, IRON, OUT, 1)
        p.obj(16, 52, 24, 22, p.lit("#5a5c64"), rx=3)
        keyhole(p, 28, 61, 0.6)
    else:
        # swung back against the left jamb
        for i in range(3):
            p.rect(10 + i * 5, 26, 3, h - 30, "#4a4e56")
        p.rect(8, 40, 18, 5, IRON, OUT, 1)
    save("f7/grille-door" + ("-open" if open_ else ""), p)


def cellar_stairs(w=90, h=110):
    """The way down once the grille is open: worn steps into the grey-blue of the cellar."""
    p = Pic(w, h)
    glow(p, w / 2, h * 0.7, 50, "#7a8aa8", 0.45)
    for i in range(6):
        y = 40 + i * 12
        inset = 28 - i * 4
        p.rect(inset, y, w - 2 * inset, 10, p.vert(shade("#6e7a8a", 0.5 + i * 0.1), shade("#6e7a8a", 0.35 + i * 0.1)),
               OUT, 1)
    save("f7/cellar-stairs", p)


def grille_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, STONE, FLOOR, 300)
    for r in range(8):
        for c in range(0, 660, 100):
            p.rect(c - (50 if r % 2 else 0) + 1, r * 40 + 1, 98, 38, shade(STONE, 0.9 + 0.06 * ((r + c // 100) % 2)),
                   shade(STONE, 0.7), 1.5)
    closeup_frame_end(p)
    save("f7/grille-door-closeup", p)


def grille_lock(stage):
    """0 the lock box on the bars, a small keyhole, 1 the key's bow turning in it, 2 the bolt
    drawn back and the grille ajar."""
    p = spot_pic()
    p.rect(10, 0, 280, 200, "#08080c")
    if stage == 2:
        glow(p, 230, 110, 90, "#8a9ab8", 0.5)  # the cellar's grey-blue beyond
    for i in range(9):
        x = 26 + i * 31
        if i >= 5 and stage == 2:
            x = 232 + (i - 5) * 16  # the right leaf swung back, seen edge-on
        p.rect(x - 4, 0, 8, 200, p.lin([(0, "#7a808a"), (100, "#22262c")], 0, 0, 100, 0), OUT, 1.5)
    for y in (24, 176):
        p.rect(10, y, 136, 10, IRON, OUT, 1.5)
        if stage == 2:
            p.rect(226, y, 64, 10, IRON, OUT, 1.5)
        else:
            p.rect(150, y, 140, 10, IRON, OUT, 1.5)
    # the lock box across the meeting bars
    bx = 112
    if stage == 2:
        bx = 62  # the lock box rides on the left leaf; its bolt is drawn in
    p.obj(bx, 66, 76, 76, p.lit("#5a5c64"), rx=6)
    for x, y in ((bx + 8, 74), (bx + 68, 74), (bx + 8, 134), (bx + 68, 134)):
        nail(p, x, y, 3)
    if stage < 2:
        p.rect(bx + 76, 96, 14, 14, p.lit("#9aa0a8"), OUT, 1.5)
    keyhole(p, bx + 38, 100, 1.6)
    if stage == 1:
        p.body.append('<g transform="translate(150 98) rotate(60)">')
        p.rect(-3, -4, 6, 16, "#c8ccd2", OUT, 1)
        p.circle(0, -12, 9, "#c8ccd2", OUT, 1.5)
        p.circle(0, -12, 4, "#08080c")
        p.body.append("</g>")
    save("f7/grille-lock-" + ("keyhole", "turning", "open")[stage], p)


def build():
    room()
    altar()
    for s in range(3):
        altar_panel(s)
    altar_closeup()
    for s in range(4):
        altar_cabinet(s)
    stained_window(False)
    stained_window(True)
    stained_closeup()
    for s in range(4):
        window_latch(s)
    pew(False)
    pew(True)
    pew_closeup()
    grille_door(False)
    grille_door(True)
    cellar_stairs()
    grille_closeup()
    for s in range(3):
        grille_lock(s)
