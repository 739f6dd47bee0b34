"""Library: plum walls lined with books, a dark wood floor, a globe and a boarded door."""
from svg import Pic, OUT, shade, mix, save, spot_pic
from common import *

WALL = "#6e5a82"
FLOOR = "#3e3038"
WOOD = "#5a3a26"
BRASS = "#c9a24a"
BOOKS = ["#7a2a2a", "#2a4a6a", "#3a5a32", "#8a6a2a", "#5a3a6a", "#2a5a5a", "#6a3a2a"]


def book_row(p, x0, x1, y, hh, seed):
    x, j = x0, seed
    while x < x1 - 6:
        bw = min(7 + (j * 5) % 7, x1 - x)
        bh = hh - (j * 7) % 8
        p.rect(x, y + hh - bh, bw, bh, mix(shade(BOOKS[j % len(BOOKS)], 0.7), WALL, 0.35))
        x += bw + 1
        j += 1


def room():
    p = Pic(720, 480)
    room_shell(p, WALL, FLOOR, skirting="#2a1e22")
    # built-in shelves along the back wall, flatter and darker than what can be touched
    for x0, x1 in ((0, 70), (190, 250), (410, 450), (570, 585), (670, 720)):
        p.rect(x0, 40, x1 - x0, 264, shade(WOOD, 0.55))
        for r in range(5):
            y = 50 + r * 50
            p.rect(x0 + 4, y, x1 - x0 - 8, 40, "#1a1014")
            book_row(p, x0 + 5, x1 - 5, y + 4, 36, r * 3 + x0)
            p.rect(x0, y + 40, x1 - x0, 6, shade(WOOD, 0.7))
    p.rect(0, 30, 720, 12, shade(WOOD, 0.8))
    floor_boards(p, FLOOR, 12)
    p.ellipse(360, 410, 300, 50, "#5a2a3a", op=0.5)
    title_band(p)
    save("f5/room", p)


def boarded_door(stage, w=160, h=90):
    """The low door: 0 boarded up, 1 the boards broken (the way through lies in it)."""
    p = Pic(w, h)
    p.shadow(w / 2, h - 3, w / 2, 4)
    p.path("M6 %s L6 26 Q%s -6 %s 26 L%s %s Z" % (h, w / 2, w - 6, w - 6, h), p.lit("#7a7468"), OUT, 2)
    p.path("M18 %s L18 30 Q%s 6 %s 30 L%s %s Z" % (h, w / 2, w - 18, w - 18, h), "#0c080a", OUT, 1.5)
    if stage == 0:
        for y, a in ((34, 6), (54, -5), (74, 4)):
            p.poly([(8, y), (w - 8, y + a), (w - 8, y + a + 14), (8, y + 14)], p.lit("#9a7040"), OUT, 2)
            nail(p, 16, y + 7, 3)
            nail(p, w - 16, y + a + 7, 3)
    else:
        for x, y, a in ((10, 76, -20), (w - 50, 80, 16)):
            p.poly([(x, y), (x + 40, y + a * 0.2), (x + 40, y + a * 0.2 + 10), (x, y + 10)], p.lit("#9a7040"), OUT, 1.5)
    save("f5/boarded-door" + ("", "-broken")[stage], p)


def boarded_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL, FLOOR, 300)
    for r in range(7):
        for c in range(0, 660, 80):
            p.rect(c - (40 if r % 2 else 0) + 1, r * 44 + 1, 78, 42, p.lit("#7a7468"), shade("#7a7468", 0.6), 1.5)
    closeup_frame_end(p)
    save("f5/boarded-door-closeup", p)


def boards(stage):
    """0 nailed over the dark doorway, 1 the axe raised, 2 the boards split, 3 the way open."""
    p = spot_pic()
    p.path("M40 200 L40 50 Q150 -10 260 50 L260 200 Z", "#0a0608", OUT, 2.5)
    if stage < 3:
        for i, (y, a) in enumerate(((50, 10), (96, -8), (142, 6))):
            if stage == 2 and i == 1:
                p.poly([(20, y), (130, y + 4), (118, y + 26), (20, y + 26)], p.lit("#9a7040"), OUT, 2)
                p.poly([(170, y + 6), (280, y - 2), (280, y + 22), (182, y + 30)], p.lit("#9a7040"), OUT, 2)
                for dx, dy in ((-16, -20), (10, -26), (24, 10)):
                    p.line(150, y + 14, 150 + dx, y + 14 + dy, "#d8b070", 3)
                continue
            p.poly([(20, y), (280, y + a), (280, y + a + 28), (20, y + 28)], p.lit("#9a7040"), OUT, 2)
            p.line(30, y + 14, 270, y + a + 14, shade("#9a7040", 0.7), 1.5)
            nail(p, 34, y + 14, 5)
            nail(p, 266, y + a + 14, 5)
        if stage == 1:
            p.begin(220, 10, 1.0)
            p.body.append('<g transform="rotate(35)">')
            p.obj(-5, -10, 10, 90, p.lit("#8a5a30"), rx=4)
            p.path("M-6 -14 L-40 -30 Q-48 -8 -40 14 L-6 0 Z", p.lin([(0, "#e8eef2"), (100, "#6a747c")], 0, 0, 100, 100), OUT, 2)
            p.body.append("</g>")
            p.end()
    else:
        glow(p, 150, 150, 90, "#8090c0", 0.25)
        for x, y, a in ((30, 178, -10), (190, 182, 8)):
            p.poly([(x, y), (x + 90, y + a), (x + 90, y + a + 14), (x, y + 14)], p.lit("#9a7040"), OUT, 2)
    save("f5/boards-" + ("nailed", "axe-raised", "split", "broken")[stage], p)


def passage():
    # The way through the broken boards, in the after-look: dark steps going down.
    p = Pic(110, 80)
    p.path("M8 80 L8 24 Q55 -4 102 24 L102 80 Z", "#06040a", OUT, 1.5)
    for i in range(4):
        y = 46 + i * 9
        p.rect(24 + i * 4, y, 62 - i * 8, 5, shade("#5a5450", 1 - i * 0.18))
    glow(p, 55, 40, 40, "#9080c0", 0.3)
    save("f5/vault-passage", p)


def globe_scene(open_=False, w=100, h=100):
    p = Pic(w, h)
    p.shadow(w / 2, h - 3, w / 2 - 10, 4)
    p.obj(w / 2 - 22, h - 10, 44, 8, shade(WOOD, 0.8), rx=3)
    p.obj(w / 2 - 4, 66, 8, h - 74, WOOD)
    p.path("M%s 12 A38 38 0 0 1 %s 80" % (w / 2 - 8, w / 2 - 6), None, BRASS, 4)
    if not open_:
        p.circle(w / 2, 44, 32, p.rad([(0, "#b8d0e0"), (100, "#2a5a8a")], 35, 30, 70), OUT, 2)
        p.path("M%s 30 q10 -6 18 2 q-2 10 -12 8 z M%s 52 q14 -4 16 8 q-8 8 -14 2 z" % (w / 2 - 18, w / 2 + 2),
               "#6a9a5a", OUT, 1)
        p.line(w / 2 - 32, 44, w / 2 + 32, 44, "#1a2a3a", 1.5)
    else:
        # the top half lifted on its hinge behind, the box inside open and lit
        sea = p.rad([(0, "#b8d0e0"), (100, "#2a5a8a")], 35, 30, 70)
        p.path("M%s 34 A32 32 0 0 1 %s 34 Z" % (w / 2 - 32, w / 2 + 32), sea, OUT, 2)
        p.path("M%s 44 A32 32 0 0 0 %s 44 Z" % (w / 2 - 32, w / 2 + 32), sea, OUT, 2)
        p.ellipse(w / 2, 44, 32, 8, "#1a1014", OUT, 1.5)
        p.obj(w / 2 - 14, 34, 28, 12, p.lit("#8a5a30"), rx=2)
        p.rect(w / 2 - 11, 36, 22, 6, "#2a1a10")
        glow(p, w / 2, 40, 24, "#ffe6a0", 0.6)
    save("f5/globe" + ("-open" if open_ else ""), p)


def globe_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL, FLOOR, 280)
    for x in range(0, 600, 120):
        p.rect(x + 10, 20, 100, 250, shade(WOOD, 0.6))
        for r in range(4):
            book_row(p, x + 14, x + 106, 30 + r * 60, 50, r + x)
    p.rect(0, 0, 600, 280, "#1a1020", op=0.45)  # set back in shadow behind the globe
    closeup_frame_end(p)
    save("f5/globe-closeup", p)


def globe_box(stage):
    """0 the globe shut, 1 its top half lifted (a box inside), 2 the box's lid off: a dot-shaped
    hollow to punch through, 3 punching, 4 the box open."""
    p = spot_pic()
    cx, cy = 150, 104
    p.shadow(cx, 192, 90, 8, 0.35)
    p.obj(cx - 6, 160, 12, 30, WOOD)
    p.obj(cx - 50, 186, 100, 10, shade(WOOD, 0.8), rx=4)
    sea = p.rad([(0, "#c8e0f0"), (100, "#2a5a8a")], 35, 30, 70)
    if stage == 0:
        p.circle(cx, cy, 80, sea, OUT, 2.5)
        p.path("M%s %s q30 -20 50 4 q-6 28 -34 20 z M%s %s q34 -10 40 20 q-20 22 -36 6 z" % (cx - 50, cy - 40, cx + 6, cy + 10),
               "#6a9a5a", OUT, 1.5)
        p.line(cx - 80, cy, cx + 80, cy, BRASS, 4)
        p.obj(cx + 70, cy - 8, 16, 16, p.lit(BRASS), rx=4)  # the clasp
        return save("f5/globe-box-shut", p)
    if stage == 1:  # the top half lifted on its hinge, behind
        p.path("M%s %s A80 80 0 0 1 %s %s Z" % (cx - 80, cy - 24, cx + 80, cy - 24), sea, OUT, 2.5)
        p.line(cx - 80, cy - 24, cx + 80, cy - 24, BRASS, 4)
    # the lower half, cut open
    p.path("M%s %s A80 80 0 0 0 %s %s Z" % (cx - 80, cy, cx + 80, cy), sea, OUT, 2.5)
    p.ellipse(cx, cy, 80, 18, "#1a1014", OUT, 2)
    p.obj(cx - 40, cy - 36, 80, 44, p.lit("#8a5a30"), rx=4)  # the little box inside
    if stage == 1:
        p.obj(cx - 44, cy - 44, 88, 12, p.lit("#9a6a38"), rx=3)
        p.obj(cx - 6, cy - 36, 12, 10, BRASS)
    elif stage in (2, 3):
        p.rect(cx - 34, cy - 32, 68, 34, "#2a1a10")
        # a sheet of brass over its inside, marked where it must be punched
        p.rect(cx - 30, cy - 28, 60, 26, p.lit(BRASS))
        p.circle(cx, cy - 15, 6, "#3a2a10")
        if stage == 3:
            star_sparkle(p, cx + 24, cy - 44, 12)
            p.obj(cx - 4, cy - 80, 8, 46, p.lit("#c86a3a"), rx=3)
    else:
        p.rect(cx - 34, cy - 32, 68, 34, "#2a1a10")
        glow(p, cx, cy - 16, 40, "#ffe6a0", 0.5)
    save("f5/globe-box-" + ("", "lifted", "sealed", "punching", "open")[stage], p)


def tall_shelf(open_=False, w=100, h=240):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2, 5)
    p.obj(4, 4, w - 8, h - 10, p.lit("#9a6a3e"))
    for i, y in enumerate((14, 58, 102)):
        p.rect(12, y, w - 24, 38, "#1a1014")
        x = 14
        for j in range(8):
            bw = 6 + (i + j * 3) % 5
            if x + bw > w - 14:
                break
            p.obj(x, y + 6 + (j % 3), bw, 32 - (j % 3), BOOKS[(i * 3 + j) % len(BOOKS)], sw=1)
            x += bw + 1
        p.rect(10, y + 38, w - 20, 5, shade(WOOD, 1.3))
    # the drawer at the foot
    if not open_:
        p.obj(12, 156, w - 24, 34, p.lit(shade(WOOD, 1.15)))
        p.obj(w / 2 - 10, 168, 20, 8, BRASS, rx=3)
    else:
        # pulled right out toward the viewer, lit from inside
        p.rect(12, 156, w - 24, 34, "#1a1014")
        glow(p, w / 2, 176, 40, "#ffe6a0", 0.55)
        p.poly([(12, 170), (w - 12, 170), (w, 206), (0, 206)], p.lit(shade(WOOD, 1.2)), OUT, 2)
        p.rect(8, 172, w - 16, 10, "#1a1014")
        p.obj(w / 2 - 10, 190, 20, 8, BRASS, rx=3)
    if not open_:
        p.obj(12, 196, w - 24, 30, p.lit(shade(WOOD, 0.9)))
    else:
        p.obj(12, 208, w - 24, 18, p.lit(shade(WOOD, 0.9)))
    save("f5/tall-shelf" + ("-open" if open_ else ""), p)


def tall_shelf_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WOOD)
    for y in (10, 80):
        p.rect(30, y, 540, 60, "#1a1014")
        book_row(p, 34, 566, y + 6, 54, y)
        p.rect(20, y + 60, 560, 8, shade(WOOD, 1.3))
    closeup_frame_end(p)
    save("f5/tall-shelf-closeup", p)


def shelf_drawer(stage):
    """0 shut, 1 pulled out: a brass eyepiece with its glass missing, 2 the lens in, lit, 3 a
    hidden tray sprung open."""
    p = spot_pic()
    p.obj(10, 20, 280, 60, p.lit(WOOD))
    if stage == 0:
        p.obj(30, 80, 240, 90, p.lit(shade(WOOD, 1.2)))
        p.obj(120, 116, 60, 16, p.lit(BRASS), rx=6)
        p.shadow(150, 178, 120, 6, 0.3)
        return save("f5/shelf-drawer-shut", p)
    p.poly([(30, 80), (270, 80), (290, 170), (10, 170)], p.lit(shade(WOOD, 1.2)), OUT, 2)
    p.poly([(44, 86), (256, 86), (270, 150), (30, 150)], "#1a1014", OUT, 1.5)
    p.obj(10, 150, 280, 34, p.lit(shade(WOOD, 1.25)))
    p.obj(126, 160, 48, 12, BRASS, rx=5)
    # the eyepiece: a brass ring on a stem, its glass gone
    p.obj(146, 112, 8, 34, p.lit(BRASS))
    if stage == 1:
        p.circle(150, 104, 22, "#0a0608", BRASS, 6)
    else:
        p.circle(150, 104, 22, p.rad([(0, "#ffffff"), (50, "#a0c8f0"), (100, "#3a6aa0")], 35, 30, 70), BRASS, 6)
        glow(p, 150, 104, 60 if stage == 2 else 40, "#d0e8ff", 0.5)
        if stage == 3:
            p.poly([(60, 90), (120, 90), (110, 140), (50, 140)], "#2a1a10", OUT, 1.5)
            p.poly([(60, 90), (120, 90), (126, 60), (66, 60)], p.lit(WOOD), OUT, 1.5)
    save("f5/shelf-drawer-" + ("", "eyepiece", "lens", "tray")[stage], p)


def map_frame(open_=False, w=150, h=110):
    p = Pic(w, h)
    p.shadow(w / 2 + 4, h - 2, w / 2 - 8, 3, 0.25)
    p.obj(2, 2, w - 4, h - 6, p.lin([(0, "#8a5a30"), (100, "#4a2a14")], 0, 0, 100, 100))
    if not open_:
        p.obj(12, 12, w - 24, h - 26, p.lit("#e0c890"))
        p.path("M24 30 q20 -10 34 6 q10 20 -8 30 q-20 4 -26 -12 z", "#a8b870", OUT, 1)
        p.path("M80 50 q24 -14 34 6 q2 16 -16 18 q-18 -2 -18 -24 z", "#a8b870", OUT, 1)
        p.path("M40 70 Q70 40 100 60", None, "#a03020", 1.5)
        p.circle(100, 60, 4, None, "#a03020", 2)
        # a brass dial plate at its foot
        p.obj(w / 2 - 20, h - 22, 40, 14, p.lit("#9aa0a8"), rx=3)
    else:
        p.rect(12, 12, w - 24, h - 26, "#1a1014")
        p.poly([(12, 12), (w - 12, 12), (w - 20, 30), (20, 30)], p.lit("#e0c890"), OUT, 1.5)
        glow(p, w / 2, 60, 40, "#ffe6a0", 0.35)
    save("f5/map" + ("-open" if open_ else ""), p)


def lamp(lit=False, w=70, h=140):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2 - 8, 4)
    p.obj(w / 2 - 18, h - 12, 36, 8, p.lit(BRASS), rx=3)
    p.obj(w / 2 - 3, 50, 6, h - 60, p.lit(BRASS))
    p.obj(w / 2 - 12, 58, 24, 12, p.lit("#9aa0a8"), rx=3)  # the lock's little box, above the room name
    shade_c = p.vert("#f0d890", "#c8a050") if lit else p.vert("#8a7a5a", "#5a4a30")
    if lit:
        glow(p, w / 2, 36, 60, "#ffe6a0", 0.6)
    p.poly([(w / 2 - 16, 12), (w / 2 + 16, 12), (w / 2 + 30, 50), (w / 2 - 30, 50)], shade_c, OUT, 2)
    save("f5/lamp" + ("-lit" if lit else ""), p)


def wall_closeup(name, obj, rx=8):
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL)
    p.obj(30, 10, 540, 335, p.lit(obj), rx=rx)
    p.rect(50, 30, 500, 295, None, shade(obj, 1.4), 2, rx=6)
    closeup_frame_end(p)
    save(name, p)


def build():
    room()
    boarded_door(0)
    boarded_door(1)
    boarded_closeup()
    for s in (0, 2, 3):
        boards(s)
    passage()
    globe_scene(False)
    globe_scene(True)
    globe_closeup()
    for s in range(5):
        globe_box(s)
    tall_shelf(False)
    tall_shelf(True)
    tall_shelf_closeup()
    for s in range(4):
        shelf_drawer(s)
    map_frame(False)
    map_frame(True)
    wall_closeup("f5/map-closeup", "#8a5a30")
    lamp(False)
    lamp(True)
    wall_closeup("f5/lamp-closeup", "#5a4a30")
