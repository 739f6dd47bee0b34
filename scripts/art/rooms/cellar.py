"""Cellar: grey-blue stone under a brick vault, wet flagstones, barrels, a wine rack, a grate."""
from svg import Pic, OUT, shade, mix, save, spot_pic
from common import *

WALL = "#5c6878"
FLOOR = "#363c46"
STONE = "#667284"
BRICK = "#6a5a5a"
WOOD = "#7a5230"
HOOP = "#4a4e56"
IRON = "#3a3e46"
BRASS = "#c9a24a"
WATER = "#4a86b8"
BOTTLES = ["#2a4a2a", "#4a1a22", "#2a3a4a", "#3a2a1a"]


def stone_wall(p, x0, y0, x1, y1, c, rows=30, cols=60):
    # Blocks set back and flat: only their joints and a faint tone change show.
    for r, y in enumerate(range(y0, y1, rows)):
        off = (cols // 2) if r % 2 else 0
        for x in range(x0 - off, x1, cols):
            k = 0.92 + 0.08 * (((x // cols) * 7 + r * 3) % 3) / 2
            p.rect(max(x, x0) + 1, y + 1, min(x + cols, x1) - max(x, x0) - 2, min(rows, y1 - y) - 2,
                   shade(c, k), op=0.55)


def room():
    p = Pic(720, 480)
    room_shell(p, WALL, FLOOR, skirting="#2e343c")
    stone_wall(p, 0, 40, 720, FLOOR_Y - 12, STONE)
    # the brick vault: two low arches on a middle pier
    for cx in (180, 540):
        p.path("M%s 0 L%s 110 Q%s 10 %s 110 L%s 0 Z" % (cx - 180, cx - 180, cx, cx + 180, cx + 180),
               p.vert(shade(BRICK, 0.8), shade(BRICK, 0.55)))
        p.path("M%s 110 Q%s 10 %s 110" % (cx - 180, cx, cx + 180), None, shade(BRICK, 1.2), 6, op=0.7)
        for i in range(1, 9):
            t = i / 9
            x = cx - 180 + 360 * t
            y = 110 - 200 * t * (1 - t)
            p.line(x, y, x + (x - cx) * 0.08, y - 14, shade(BRICK, 0.45), 1.5, op=0.7)
    p.rect(344, 0, 32, FLOOR_Y - 12, p.lin([(0, shade(STONE, 1.1)), (100, shade(STONE, 0.7))], 0, 0, 100, 0))
    # a small barred window high up on the left, its light falling across the floor
    p.rect(150, 60, 60, 34, "#a8b8c8")
    for x in (162, 174, 186, 198):
        p.line(x, 60, x, 94, IRON, 3)
    p.rect(150, 60, 60, 34, None, shade(STONE, 0.5), 3)
    p.poly([(150, 94), (210, 94), (330, FLOOR_Y + 60), (200, FLOOR_Y + 60)], "#c8d8e8", op=0.10)
    # the stone shelf the bucket stands on
    p.rect(512, 228, 96, 12, p.lit(shade(STONE, 1.2)), OUT, 2)
    p.poly([(520, 240), (600, 240), (590, 256), (530, 256)], shade(STONE, 0.75), OUT, 1.5)
    # a damp patch and a drip line
    p.ellipse(640, 140, 40, 70, "#1e2430", op=0.25)
    # flagstones
    for y in (352, 404):
        p.line(0, y, 720, y, shade(FLOOR, 0.6), 2, op=0.8)
    for i in range(12):
        x = i * 72 + (36 if i % 2 else 0)
        p.line(x, FLOOR_Y + 4, x - 16, 352, shade(FLOOR, 0.6), 2, op=0.8)
        p.line(x + 24, 352, x, 404, shade(FLOOR, 0.6), 2, op=0.8)
        p.line(x - 12, 404, x - 48, 480, shade(FLOOR, 0.6), 2, op=0.8)
    p.ellipse(470, 420, 70, 10, "#8aa0b8", op=0.18)  # a puddle
    title_band(p)
    save("f6/room", p)


def standing_barrel(p, x, y, w, h, inside):
    """A barrel standing upright, its top open: inside 'dry', 'filling' or 'full'."""
    ry = w * 0.14
    p.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        x, y + ry, x - w * 0.06, y + h / 2, x, y + h - ry, x + w / 2, y + h + ry * 0.9, x + w, y + h - ry,
        x + w * 1.06, y + h / 2, x + w, y + ry),
        p.lin([(0, shade(WOOD, 0.7)), (30, shade(WOOD, 1.2)), (100, shade(WOOD, 0.6))], 0, 0, 100, 0), OUT, 2)
    for i in range(1, 6):
        sx = x + w * i / 6
        p.line(sx, y + ry * 1.6, sx, y + h - ry * 0.4, shade(WOOD, 0.55), 1.2, op=0.7)
    for t in (0.22, 0.78):
        yy = y + ry + (h - 2 * ry) * t
        p.path("M%s %s Q%s %s %s %s" % (x - w * 0.03, yy, x + w / 2, yy + ry * 0.8, x + w * 1.03, yy), None, HOOP, 5)
    # the open top
    p.ellipse(x + w / 2, y + ry, w / 2, ry, shade(WOOD, 0.9), OUT, 2)
    if inside == "dry":
        p.ellipse(x + w / 2, y + ry + 2, w / 2 - 5, ry - 4, "#140e0a")
        p.path("M%s %s l%s %s" % (x + w * 0.3, y + ry, w * 0.12, ry * 0.5), None, "#3a2a1a", 1.5)
    else:
        full = inside == "full"
        p.ellipse(x + w / 2, y + ry + (1 if full else 3), w / 2 - 5, ry - (4 if full else 6),
                  p.rad([(0, "#a8d0f0"), (100, shade(WATER, 0.8))], 40, 40, 70))
        if full:
            p.path("M%s %s q%s -4 %s 0" % (x + w * 0.3, y + ry, w * 0.1, w * 0.2), None, "#e8f4ff", 1.5, op=0.8)


def lying_barrel(p, cx, cy, r, depth):
    p.rect(cx - depth, cy - r, depth, 2 * r, p.vert(shade(WOOD, 1.1), shade(WOOD, 0.55)), OUT, 2)
    for t in (0.2, 0.8):
        p.line(cx - depth * t, cy - r, cx - depth * t, cy + r, HOOP, 5)
    p.circle(cx, cy, r, p.rad([(0, shade(WOOD, 1.25)), (100, shade(WOOD, 0.7))], 35, 35, 70), OUT, 2)
    p.circle(cx, cy, r * 0.82, None, shade(WOOD, 0.6), 1.5)
    p.circle(cx, cy, r * 0.12, shade(WOOD, 0.4), OUT, 1)


def barrels(full=False, w=160, h=120):
    p = Pic(w, h)
    p.shadow(w / 2, h - 5, w / 2, 6)
    # two on a low rack at the back left, one standing open at the front right
    p.obj(2, 86, 96, 10, p.lit(shade(WOOD, 0.8)))
    lying_barrel(p, 54, 62, 24, 40)
    lying_barrel(p, 92, 70, 22, 30)
    standing_barrel(p, 86, 26, 66, 90, "full" if full else "dry")
    save("f6/barrels" + ("-full" if full else ""), p)


def barrels_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL, FLOOR, 280)
    stone_wall(p, 0, 0, 600, 280, STONE, 40, 80)
    for cx, cy in ((70, 200), (530, 200)):
        lying_barrel(p, cx, cy, 60, 40)
    p.rect(0, 0, 600, 280, "#10141c", op=0.35)
    closeup_frame_end(p)
    save("f6/barrels-closeup", p)


def dry_barrel(stage):
    """0 dry and cracked (a tide mark high up), 1 water pouring in, 2 full to the brim."""
    p = spot_pic()
    p.shadow(150, 192, 110, 8, 0.35)
    # the open top's middle is the spot's middle, where the hook comes to rest
    standing_barrel(p, 70, 78, 160, 118, ("dry", "filling", "full")[stage])
    if stage == 0:
        # gaps between dry staves and the tide mark of water that once stood there
        for x in (104, 150, 196):
            p.line(x, 126, x + 2, 186, "#1a120c", 2.5)
        p.path("M72 136 Q150 152 228 136", None, "#c8c0a8", 2, op=0.55)
        p.circle(150, 104, 3, "#ddd8c0", op=0.6)
    elif stage == 1:
        p.path("M140 0 Q134 50 146 102 L156 102 Q150 50 160 0 Z", p.vert("#c8e4ff", WATER), None, op=0.85)
        for dx, dy in ((-30, 96), (26, 100), (-14, 90), (38, 92)):
            p.circle(150 + dx, dy, 3, "#c8e4ff", op=0.8)
    else:
        for dx in (-60, 60):
            p.path("M%s 100 q6 -3 12 0" % (150 + dx), None, "#e8f4ff", 1.5, op=0.7)
        glow(p, 150, 100, 50, "#d8ecff", 0.3)
    save("f6/dry-barrel-" + ("dry", "pouring", "full")[stage], p)


def bottle_ends(p, x, y, cell):
    p.circle(x, y, cell * 0.32, p.rad([(0, "#5a6a5a"), (100, BOTTLES[int(x + y) % len(BOTTLES)])], 35, 35, 70),
             OUT, 1)
    p.circle(x, y, cell * 0.1, "#0a0a0a")


def lantern(p, cx, base_y, s, lit, burner):
    """A glass lantern on a brass foot: its burner cup empty (a dark socket) or holding a flame."""
    h = 70 * s
    top = base_y - h
    if lit:
        glow(p, cx, top + h * 0.5, 60 * s, "#ffd890", 0.65)
    p.obj(cx - 20 * s, base_y - 10 * s, 40 * s, 10 * s, p.lit(BRASS), rx=3 * s)
    # the glass chimney
    p.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        cx - 10 * s, top + 14 * s, cx - 24 * s, top + 36 * s, cx - 16 * s, base_y - 10 * s,
        cx + 16 * s, base_y - 10 * s, cx + 24 * s, top + 36 * s, cx + 10 * s, top + 14 * s),
        "#fff0c0" if lit else "#8a9aa8", OUT, 2, op=0.9 if lit else 0.45)
    p.path("M%s %s Q%s %s %s %s" % (cx - 12 * s, top + 22 * s, cx - 18 * s, top + 36 * s, cx - 12 * s, base_y - 18 * s),
           None, "#ffffff", 2, op=0.6)
    p.obj(cx - 12 * s, top + 6 * s, 24 * s, 9 * s, p.lit(BRASS), rx=2 * s)
    p.path("M%s %s Q%s %s %s %s" % (cx - 8 * s, top + 6 * s, cx, top - 8 * s, cx + 8 * s, top + 6 * s), None, BRASS, 3)
    if burner:
        p.obj(cx - 9 * s, base_y - 22 * s, 18 * s, 12 * s, p.lit(BRASS), rx=3 * s)
        if lit:
            p.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                cx - 5 * s, base_y - 22 * s, cx - 6 * s, base_y - 32 * s, cx, base_y - 44 * s,
                cx + 6 * s, base_y - 32 * s, cx + 5 * s, base_y - 22 * s), p.vert("#fff8c0", "#ff9a30"))
    else:
        # an empty brass ring where the burner sits: round, a wick hole at its middle
        p.ellipse(cx, base_y - 12 * s, 11 * s, 4 * s, "#120c08", BRASS, 2)
        p.circle(cx, base_y - 13 * s, 1.6 * s, "#3a2a10")


def wine_rack(lit=False, w=140, h=220):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2, 6)
    p.obj(4, 4, w - 8, h - 10, p.lit(WOOD))
    p.rect(12, 12, w - 24, h - 26, "#140e0c")
    cell = 29
    for r in range(7):
        for c in range(4):
            x, y = 12 + cell / 2 + c * cell, 12 + cell / 2 + r * cell
            if r in (3, 4) and c in (1, 2):
                continue
            bottle_ends(p, x, y, cell)
    for i in range(1, 4):
        p.line(12 + i * cell, 12, 12 + i * cell, h - 14, shade(WOOD, 0.9), 3)
    for i in range(1, 7):
        p.line(12, 12 + i * cell, w - 12, 12 + i * cell, shade(WOOD, 0.9), 3)
    # the middle niche, two cells by two, holds the lantern
    p.rect(12 + cell, 12 + 3 * cell, 2 * cell, 2 * cell, "#1a1410" if not lit else "#5a4020", OUT, 2)
    lantern(p, w / 2, 12 + 5 * cell - 2, 0.72, lit, lit)
    save("f6/wine-rack" + ("-lit" if lit else ""), p)


def wine_rack_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WOOD)
    p.rect(20, 10, 560, 335, "#140e0c")
    for r in range(6):
        for c in range(10):
            bottle_ends(p, 48 + c * 56, 36 + r * 56, 56)
    for c in range(11):
        p.line(20 + c * 56, 10, 20 + c * 56, 345, shade(WOOD, 0.95), 6)
    p.rect(0, 0, 600, 355, "#0a0a10", op=0.35)
    closeup_frame_end(p)
    save("f6/wine-rack-closeup", p)


def empty_lamp(stage):
    """0 the lantern's burner ring empty, a little door beside it sealed with wax; 1 the
    burner in and lit, the wax running; 2 the seal melted and the door fallen open."""
    p = spot_pic()
    # a shelf of the rack: dark wood, the niche behind
    p.obj(0, 170, 300, 22, p.lit(WOOD))
    p.rect(0, 0, 300, 170, "#140e0c")
    p.line(0, 8, 300, 8, shade(WOOD, 0.9), 8)
    lantern(p, 58, 172, 1.35, stage >= 1, stage >= 1)
    # the little door in the back of the niche, hinged at its foot
    dx, dy, dw, dh = 110, 56, 84, 92
    if stage < 2:
        p.obj(dx, dy, dw, dh, p.lit(shade(WOOD, 1.15)), rx=4)
        p.rect(dx + 8, dy + 8, dw - 16, dh - 16, None, shade(WOOD, 0.7), 2, rx=3)
        # the wax seal over its catch, facing the lantern
        p.path("M%s %s q-10 -14 0 -22 q14 -6 18 8 q2 14 -10 18 z" % (dx + 4, dy + 50), "#a82a22", OUT, 1.5)
        if stage == 1:
            glow(p, dx + 10, dy + 40, 40, "#ffb060", 0.5)
            for k, yy in enumerate((dy + 62, dy + 74)):
                p.path("M%s %s q-2 6 0 %s" % (dx + 2 + k * 5, yy - 10, 10 + k * 6), None, "#a82a22", 3, cap=True)
    else:
        p.rect(dx, dy, dw, dh, "#060404", OUT, 2)
        glow(p, dx + dw / 2, dy + dh / 2, 50, "#ffd890", 0.35)
        p.poly([(dx, dy + dh), (dx + dw, dy + dh), (dx + dw + 10, dy + dh + 16), (dx - 10, dy + dh + 16)],
               p.lit(shade(WOOD, 1.15)), OUT, 2)
        p.path("M%s %s q-4 8 2 14" % (dx + 2, dy + 52), None, "#a82a22", 3, cap=True)
    save("f6/empty-lamp-" + ("empty", "lighting", "lit")[stage], p)


def grate(open_=False, w=120, h=60):
    """An iron grate low in the wall at floor level, its rusted lock plate at the left (the
    right top corner lies under the arrow's room name)."""
    p = Pic(w, h)
    p.rect(4, 4, w - 8, h - 8, "#06080a", OUT, 2)
    if not open_:
        for i in range(8):
            x = 12 + i * 14
            p.rect(x - 3, 4, 6, h - 8, p.lin([(0, "#6a707a"), (100, "#22262c")], 0, 0, 100, 0))
        p.rect(4, 6, w - 8, 6, IRON, OUT, 1.5)
        p.rect(4, h - 14, w - 8, 6, IRON, OUT, 1.5)
        p.obj(14, 20, 32, 26, p.lit("#8a5a3a"), rx=3)
        p.circle(30, 33, 5, "#1a1008")
    else:
        glow(p, w / 2, h / 2, 40, "#8090a0", 0.25)
        for i in range(3):
            p.rect(8 + i * 14, 2, 6, 18, p.lin([(0, "#6a707a"), (100, "#22262c")], 0, 0, 100, 0))
        p.rect(4, 0, 44, 6, IRON, OUT, 1.5)
        for i in range(4):
            p.line(60 + i * 10, h - 10, 66 + i * 10, h - 30, "#3a3a40", 2)
    p.rect(0, 0, w, 4, shade(STONE, 0.8))
    save("f6/grate" + ("-open" if open_ else ""), p)


def grate_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL, FLOOR, 300)
    stone_wall(p, 0, 0, 600, 300, STONE, 44, 88)
    closeup_frame_end(p)
    save("f6/grate-closeup", p)


def build():
    room()
    barrels(False)
    barrels(True)
    barrels_closeup()
    for s in range(3):
        dry_barrel(s)
    wine_rack(False)
    wine_rack(True)
    wine_rack_closeup()
    for s in range(3):
        empty_lamp(s)
    grate(False)
    grate(True)
    grate_closeup()
