"""Grand corridor: wine-red silk walls, pilasters, a long runner and the exit up its steps."""
from svg import Pic, OUT, shade, mix, save, spot_pic
from common import *

WALL = "#8a4a56"
FLOOR = "#4e3034"
WOOD = "#5a3420"
GILT = "#c9a24a"
STEEL = "#9aa2aa"


def room():
    p = Pic(720, 480)
    room_shell(p, WALL, FLOOR, skirting="#3a2024")
    for x in range(0, 720, 20):
        p.rect(x, 0, 8, FLOOR_Y - 12, shade(WALL, 0.9), op=0.5)
    for x in (20, 250, 450):
        p.rect(x, 0, 24, FLOOR_Y - 12, p.lit("#c8b8a0"))
        p.rect(x - 4, 60, 32, 8, "#d8c8b0")
    p.rect(0, 0, 720, 20, p.vert("#d8c8b0", "#a89880"))
    # sconces
    for x in (32, 262, 462):
        p.obj(x - 6, 90, 12, 20, GILT)
        glow(p, x, 80, 30, "#ffe0a0", 0.7)
        p.rect(x - 2, 74, 4, 14, "#f4ead0")
    # the steps up to the exit, right, behind the chest
    for i, y in enumerate((230, 258, 286)):
        p.poly([(540 - i * 8, y), (690 + i * 8, y), (690 + i * 8, y + 28), (540 - i * 8, y + 28)],
               p.vert(shade("#8a8478", 1.1 - i * 0.1), shade("#8a8478", 0.8 - i * 0.1)), OUT, 1.5)
    p.rect(540, 60, 150, 172, p.vert(shade(WALL, 0.6), shade(WALL, 0.5)))
    p.path("M540 90 Q615 20 690 90 L690 60 L540 60 Z", shade(WALL, 0.9))
    # the long runner
    p.poly([(300, FLOOR_Y + 4), (420, FLOOR_Y + 4), (520, 480), (200, 480)], p.vert("#7a1e28", "#4a0e14"))
    p.poly([(312, FLOOR_Y + 8), (408, FLOOR_Y + 8), (498, 480), (222, 480)], None, GILT, 3)
    floor_boards(p, FLOOR, 10)
    title_band(p)
    save("f4/room", p)


def tall_cabinet(open_=False, w=140, h=240):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2, 6)
    p.obj(4, 4, w - 8, 18, p.lit(shade(WOOD, 1.2)))
    p.obj(10, 22, w - 20, h - 36, p.lit(WOOD))
    p.obj(14, h - 14, 12, 10, shade(WOOD, 0.6))
    p.obj(w - 26, h - 14, 12, 10, shade(WOOD, 0.6))
    p.rect(18, 30, w - 36, h - 54, p.vert("#2a1a14", "#140c08"))
    # glass doors, shelves of china behind
    for y in (80, 130, 180):
        p.rect(18, y, w - 36, 4, shade(WOOD, 1.2))
        for i in range(4):
            p.ellipse(32 + i * 26, y - 10, 9, 10, "#e8e4dc", OUT, 1)
    if not open_:
        p.rect(18, 30, (w - 36) / 2, h - 54, "#a8c8d8", op=0.22)
        p.rect((w) / 2, 30, (w - 36) / 2, h - 54, "#a8c8d8", op=0.16)
        p.line(w / 2, 30, w / 2, h - 24, WOOD, 6)
        p.obj(w / 2 - 12, 104, 24, 24, p.lit(STEEL), rx=12)  # a dial lock across the doors
        p.line(w / 2, 116, w / 2, 107, OUT, 2)
        p.line(24, 40, 44, 70, "#ffffff", 3, op=0.4)
    else:
        p.poly([(18, 30), (2, 24), (2, h - 18), (18, h - 24)], p.lit(WOOD), OUT, 2)
        p.poly([(w - 18, 30), (w - 2, 24), (w - 2, h - 18), (w - 18, h - 24)], p.lit(WOOD), OUT, 2)
        glow(p, w / 2, 150, 50, "#ffe6a0", 0.3)
    save("f4/tall-cabinet-open" if open_ else "f4/tall-cabinet", p)


def armour(open_=False, w=90, h=210):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2, 6)
    p.obj(8, h - 26, w - 16, 22, p.lit("#6a6458"))  # plinth
    s = p.lit(STEEL)
    p.obj(w / 2 - 18, h - 70, 14, 46, s, rx=4)  # legs
    p.obj(w / 2 + 4, h - 70, 14, 46, s, rx=4)
    p.path("M%s 62 L%s 62 L%s 140 L%s 140 Z" % (w / 2 - 26, w / 2 + 26, w / 2 + 20, w / 2 - 20), s, OUT, 2)  # chest
    p.obj(w / 2 - 24, 138, 48, 14, s, rx=4)
    p.ellipse(w / 2 - 30, 70, 12, 10, s, OUT, 2)
    p.ellipse(w / 2 + 30, 70, 12, 10, s, OUT, 2)
    p.obj(w / 2 - 40, 74, 12, 56, s, rx=5)
    p.obj(w / 2 + 28, 74, 12, 56, s, rx=5)
    # helmet with its visor
    p.path("M%s 58 L%s 28 Q%s 6 %s 28 L%s 58 Z" % (w / 2 - 16, w / 2 - 16, w / 2, w / 2 + 16, w / 2 + 16), s, OUT, 2)
    p.path("M%s 18 Q%s 8 %s 18 L%s 24 L%s 24 Z" % (w / 2 - 4, w / 2, w / 2 + 4, w / 2 + 4, w / 2 - 4), "#b03040", OUT, 1)
    if not open_:
        p.rect(w / 2 - 12, 36, 24, 5, "#1a1c20")
        # two rivets on the breastplate
        for dx in (-8, 8):
            p.circle(w / 2 + dx, 96, 4.5, GILT, OUT, 1.5)
    else:
        p.rect(w / 2 - 14, 32, 28, 18, "#1a1c20")
        # the breastplate swung open on its hinge: a lit hollow inside
        p.rect(w / 2 - 16, 70, 32, 56, p.vert("#140c08", "#2a1a14"))
        glow(p, w / 2, 98, 34, "#ffe6a0", 0.55)
        p.poly([(w / 2 - 16, 70), (w / 2 - 34, 64), (w / 2 - 34, 130), (w / 2 - 16, 126)], p.lit(STEEL), OUT, 2)
    p.line(w / 2 + 34, 20, w / 2 + 34, h - 30, "#7a5a3a", 4)  # halberd
    p.path("M%s 18 L%s 30 L%s 38 L%s 28 Z" % (w / 2 + 34, w / 2 + 44, w / 2 + 34, w / 2 + 34), s, OUT, 1.5)
    save("f4/armour-open" if open_ else "f4/armour", p)


def clock(open_=False, w=80, h=150):
    p = Pic(w, h)
    p.shadow(w / 2 + 4, h - 2, w / 2 - 8, 3, 0.25)
    p.obj(6, 10, w - 12, h - 18, p.lit(WOOD), rx=6)
    p.path("M6 20 Q%s -6 %s 20 Z" % (w / 2, w - 6), p.lit(shade(WOOD, 1.2)), OUT, 2)
    p.circle(w / 2, 42, 24, p.lit("#f0e8d0"), OUT, 2)
    for i in range(12):
        import math
        a = i * math.pi / 6
        p.line(w / 2 + 19 * math.cos(a), 42 + 19 * math.sin(a), w / 2 + 22 * math.cos(a), 42 + 22 * math.sin(a), OUT, 1.5)
    p.line(w / 2, 42, w / 2 + 10, 36, OUT, 2.5)
    p.line(w / 2, 42, w / 2, 26, OUT, 2)
    # the case door below, with its square panel of tiles
    if not open_:
        p.obj(16, 74, w - 32, 56, p.lit(shade(WOOD, 1.1)))
        for r in range(2):
            for c in range(2):
                p.rect(22 + c * 18, 82 + r * 20, 16, 18, "#c8b890" if (r + c) % 2 else "#8a7a58", OUT, 1)
    else:
        p.obj(16, 74, w - 32, 56, "#140c08")
        p.line(w / 2, 74, w / 2, 116, GILT, 2)
        p.circle(w / 2, 118, 9, p.lit(GILT), OUT, 1.5)
        p.poly([(16, 74), (4, 70), (4, 134), (16, 130)], p.lit(shade(WOOD, 1.1)), OUT, 2)
    save("f4/clock-open" if open_ else "f4/clock", p)


def vase_stand(open_=False, w=80, h=100):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2 - 4, 5)
    p.obj(10, 24, w - 20, h - 30, p.lit("#d8d0c0"))
    p.obj(4, 18, w - 8, 10, p.lit("#e8e0d0"))
    p.obj(6, h - 10, w - 12, 8, "#b8b0a0")
    if not open_:
        p.obj(20, 38, w - 40, 40, p.lit("#c8c0b0"))
        p.obj(w / 2 - 9, 48, 18, 18, p.lit(STEEL), rx=9)  # its dial
        p.line(w / 2, 57, w / 2 + 5, 51, OUT, 2)
    else:
        p.obj(20, 38, w - 40, 40, "#1a140e")
        p.poly([(20, 38), (8, 34), (8, 82), (20, 78)], p.lit("#c8c0b0"), OUT, 2)
    # an empty ring on top where a vase once stood
    p.ellipse(w / 2, 18, 16, 5, "#8a8478", OUT, 1.5)
    p.ellipse(w / 2, 18, 10, 3, "#4a4438")
    save("f4/vase-stand-open" if open_ else "f4/vase-stand", p)


def chest(open_=False, w=110, h=70):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2, 5)
    p.obj(6, 28, w - 12, h - 34, p.lit(WOOD))
    for x in (16, w - 22):
        p.obj(x, 28, 6, h - 34, GILT, sw=1.5)
    if not open_:
        p.path("M4 30 L4 16 Q%s 0 %s 16 L%s 30 Z" % (w / 2, w - 4, w - 4), p.lit(shade(WOOD, 1.15)), OUT, 2)
        # a piece-shaped hollow in its front, low enough to stay clear of the arrow's room name
        p.path("M%s 42 h6 a3 3 0 1 1 6 0 h6 v5 a3 3 0 1 1 0 6 v5 h-6 a3 3 0 1 0 -6 0 h-6 v-5 a3 3 0 1 1 0 -6 Z"
               % (w / 2 - 9), "#14100c", OUT, 1)
    else:
        p.rect(10, 28, w - 20, 10, "#1a100a")
        p.path("M4 28 L8 2 L%s 2 L%s 28 Z" % (w - 8, w - 4), p.lit(shade(WOOD, 1.0)), OUT, 2)
        glow(p, w / 2, 30, 30, "#ffe6a0", 0.5)
    save("f4/chest-open" if open_ else "f4/chest", p)


def chest_lid(stage, w=300, h=200):
    """0 the hollow waiting for its piece, 1 the piece fitted and glowing, 2 the lid up."""
    p = spot_pic()
    p.shadow(w / 2, h - 8, 130, 10, 0.35)
    if stage < 2:
        p.path("M20 %s L20 60 Q%s 0 %s 60 L%s %s Z" % (h - 16, w / 2, w - 20, w - 20, h - 16), p.lit(shade(WOOD, 1.15)),
               OUT, 2.5)
        for x in (60, w - 66):
            p.obj(x, 36, 10, h - 52, GILT)
        # the piece's own outline: knobs up, left and right, a notch below
        x0, y0 = w / 2 - 36, 66
        piece = ("M%s %s h24 a12 12 0 1 1 24 0 h24 v24 a12 12 0 1 1 0 24 v24 h-24 a12 12 0 1 0 -24 0 h-24 "
                 "v-24 a12 12 0 1 1 0 -24 Z") % (x0, y0)
        p.path(piece, "#14100c", OUT, 2)
        if stage == 1:
            glow(p, w / 2, 100, 90, "#ffb0d0", 0.5)
            p.path(piece, p.lit("#e080b0"), OUT, 2)
    else:
        p.obj(20, 100, w - 40, h - 116, p.lit(WOOD))
        p.rect(28, 100, w - 56, 30, "#1a100a")
        p.path("M20 100 L34 20 L%s 20 L%s 100 Z" % (w - 34, w - 20), p.lit(WOOD), OUT, 2.5)
        glow(p, w / 2, 110, 100, "#ffe6a0", 0.45)
    save("f4/chest-lid-" + ("hollow", "fitted", "open")[stage], p)


def chest_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL, FLOOR, 220)
    for x in range(0, 600, 40):
        p.rect(x, 0, 16, 220, shade(WALL, 0.9), op=0.5)
    closeup_frame_end(p)
    save("f4/chest-closeup", p)


def exit_door(open_=False, w=100, h=140):
    p = Pic(w, h)
    p.path("M2 %s L2 30 Q%s -4 %s 30 L%s %s Z" % (h, w / 2, w - 2, w - 2, h), p.lit("#6a6458"), OUT, 2)
    inner = "M10 %s L10 34 Q%s 6 %s 34 L%s %s Z" % (h, w / 2, w - 10, w - 10, h)
    if not open_:
        p.path(inner, p.lit("#4a2a18"), OUT, 2)
        p.line(w / 2, 14, w / 2, h, OUT, 2)
        for y in (50, 100):
            p.line(12, y, w - 12, y, "#2a2a2e", 5)
        p.obj(w / 2 - 8, 70, 16, 22, p.lit(GILT), rx=3)
        keyhole(p, w / 2, 80, 0.7)
    else:
        p.path(inner, p.vert("#fff8e0", "#ffe0a0"))
        glow(p, w / 2, h - 20, 60, "#fff0c0", 0.8)
        p.poly([(10, 34), (-4, 28), (-4, h), (10, h)], p.lit("#4a2a18"), OUT, 2)
        p.poly([(w - 10, 34), (w + 4, 28), (w + 4, h), (w - 10, h)], p.lit("#4a2a18"), OUT, 2)
    save("f4/exit-door-open" if open_ else "f4/exit-door", p)


def exit_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, "#4a2a18")
    plank(p, 40, 0, 256, 355, "#4a2a18", grain=False)
    plank(p, 304, 0, 256, 355, "#4a2a18", grain=False)
    for y in (60, 300):
        p.rect(40, y - 10, 520, 20, p.vert("#4a4a50", "#2a2a2e"))
        for x in range(60, 560, 60):
            nail(p, x, y, 5)
    closeup_frame_end(p)
    save("f4/exit-door-closeup", p)


def exit_lock(stage, w=300, h=200):
    """0 the big keyhole, 1 a key turning in it, 2 the bolt drawn."""
    p = spot_pic()
    p.obj(80, 10, w - 160, h - 20, p.lit(GILT), rx=20)
    p.obj(94, 24, w - 188, h - 48, p.lit(shade(GILT, 0.85)), rx=14)
    if stage == 0:
        keyhole(p, w / 2, 90, 3.0)
    else:
        keyhole(p, w / 2, 90, 3.0)
        p.obj(w / 2 - 8, 70, 16, 60, p.lit("#5aa070"))
        p.circle(w / 2, 150, 20, None, "#5aa070", 8)
        star_sparkle(p, w / 2 + 60, 40, 14)
    p.obj(20 if stage < 2 else -10, 90, 60, 20, p.lit(STEEL))  # bolt
    if stage == 2:
        star_sparkle(p, w / 2 - 50, 160, 10)
    save("f4/exit-lock-" + ("keyhole", "turning", "open")[stage], p)


def generic_closeup(name, wall, obj_col):
    p = Pic(600, 355)
    closeup_frame_begin(p, wall)
    p.obj(30, 10, 540, 335, p.lit(obj_col), rx=8)
    p.rect(50, 30, 500, 295, None, shade(obj_col, 1.4), 2, rx=6)
    closeup_frame_end(p)
    save(name, p)


def final_frame(k):
    """The exit door swinging open over the whole room, k from 0 to 1."""
    p = Pic(720, 480)
    p.rect(0, 0, 720, 480, p.vert("#2a141a", "#140a0c"))
    x0, y0, dw, dh = 210, 40, 300, 400
    # the doorway: light floods in as it opens
    p.path("M%s %s L%s %s Q%s %s %s %s L%s %s Z" % (x0, y0 + dh, x0, y0 + 90, x0 + dw / 2, y0 - 20, x0 + dw, y0 + 90,
                                                   x0 + dw, y0 + dh), p.vert("#fffbe8", "#ffe6a0"))
    glow(p, 360, 300, 260 + 200 * k, "#fff4d0", 0.35 + 0.5 * k)
    # garden beyond
    p.rect(x0, y0 + dh - 80, dw, 80, p.vert("#8ac860", "#5a9a40"), op=0.4 + 0.6 * k)
    # two leaves swinging toward the viewer, banded and with the gold lock plate, as in the room
    leaf = dw / 2 * (1 - k) + 10
    for side, wood in ((1, "#4a2a18"), (-1, "#3a2010")):
        xh = x0 if side == 1 else x0 + dw
        xe = xh + side * leaf
        top_e = y0 + 60 + 40 * k
        bot_e = y0 + dh + 10 * k
        p.poly([(xh, y0 + 90), (xe, top_e), (xe, bot_e), (xh, y0 + dh)], p.lit(wood), OUT, 3)
        for t in (0.3, 0.75):
            p.line(xh, y0 + 90 + (dh - 90) * t, xe, top_e + (bot_e - top_e) * t, "#2a2a2e", 10)
        if side == -1 and leaf > 30:
            px = xe + 14
            p.obj(px - 2, y0 + 220, 28 * leaf / (dw / 2 + 10), 50, p.lit(GILT), rx=4)
    p.path("M%s %s L%s %s Q%s %s %s %s L%s %s L%s %s Z" % (
        x0 - 30, y0 + dh, x0 - 30, y0 + 90, x0 + dw / 2, y0 - 60, x0 + dw + 30, y0 + 90, x0 + dw + 30, y0 + dh,
        x0 + dw, y0 + dh), None, "#6a6458", 24)
    if k >= 0.99:
        for i in range(6):
            star_sparkle(p, 260 + i * 40, 120 + (i % 2) * 50, 10)
    save("f4/exit-opens-%d" % round(k * 5 + 1), p)


def build():
    room()
    tall_cabinet(False)
    tall_cabinet(True)
    generic_closeup("f4/tall-cabinet-closeup", WALL, WOOD)
    armour(False)
    armour(True)
    generic_closeup("f4/armour-closeup", WALL, STEEL)
    clock(False)
    clock(True)
    generic_closeup("f4/clock-closeup", WALL, shade(WOOD, 1.2))
    vase_stand(False)
    vase_stand(True)
    generic_closeup("f4/vase-stand-closeup", WALL, "#d8d0c0")
    chest(False)
    chest(True)
    chest_closeup()
    for s in range(3):
        chest_lid(s)
    exit_door(False)
    exit_door(True)
    exit_closeup()
    for s in range(3):
        exit_lock(s)
    for i in range(6):
        final_frame(i / 5)
