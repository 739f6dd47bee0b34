"""Entrance hall: warm amber wood and a deep red wallpaper."""
from svg import Pic, OUT, shade, mix, save, spot_pic
from common import *

WALL = "#8a5a44"
FLOOR = "#6b4a33"
WOOD = "#8b5a2b"
GILT = "#c9a24a"


def room():
    p = Pic(720, 480)
    room_shell(p, WALL, FLOOR)
    # wallpaper stripes
    for i in range(0, 720, 40):
        p.rect(i, 0, 16, FLOOR_Y - 110, shade(WALL, 0.88), op=0.5)
    # wainscot
    p.rect(0, FLOOR_Y - 112, 720, 100, p.vert(shade(WOOD, 0.8), shade(WOOD, 0.6)))
    p.rect(0, FLOOR_Y - 116, 720, 8, shade(WOOD, 1.2))
    for x in range(14, 720, 118):
        p.rect(x, FLOOR_Y - 96, 96, 72, None, shade(WOOD, 0.55), 2)
        p.rect(x + 2, FLOOR_Y - 94, 96, 72, None, shade(WOOD, 1.15), 1, op=0.6)
    # chandelier glow and a high window on the left: where the light comes from
    p.rect(20, 60, 50, 110, p.vert("#f7e6b5", "#c9a86a"), None)
    p.rect(20, 60, 50, 110, None, shade(WOOD, 0.5), 5)
    p.line(45, 60, 45, 170, shade(WOOD, 0.5), 3)
    p.line(20, 115, 70, 115, shade(WOOD, 0.5), 3)
    p.line(200, 0, 200, 30, "#3a2a1a", 2)
    p.ellipse(200, 40, 30, 10, GILT, OUT, 1.5)
    for dx in (-24, -8, 8, 24):
        p.rect(200 + dx - 2, 26, 4, 10, "#f4ead0")
        glow(p, 200 + dx, 24, 10, "#ffe9a0", 0.8)
    # checker marble floor in perspective
    vy = 120
    rows = [FLOOR_Y + 4, 342, 374, 414, 480]
    cols = 12
    for r in range(len(rows) - 1):
        y0, y1 = rows[r], rows[r + 1]
        t0 = (y0 - vy) / (480 - vy)
        t1 = (y1 - vy) / (480 - vy)
        for c in range(-4, cols + 4):
            x0 = c * 90 - 180
            xa0, xb0 = 360 + (x0 - 360) * t0, 360 + (x0 + 90 - 360) * t0
            xa1, xb1 = 360 + (x0 - 360) * t1, 360 + (x0 + 90 - 360) * t1
            if (r + c) % 2 == 0:
                p.poly([(xa0, y0), (xb0, y0), (xb1, y1), (xa1, y1)], "#2a1d17", op=0.35)
    title_band(p)
    save("main/room", p)


def cupboard(open_=False, w=120, h=170):
    p = Pic(w, h)
    p.shadow(w / 2, h - 5, w / 2 - 4, 6)
    body = "#5e2f1a"
    p.obj(10, 22, w - 20, h - 34, p.lit(body))
    p.obj(4, 10, w - 8, 14, p.lit(shade(body, 1.1)))  # cornice
    p.obj(14, h - 14, 10, 10, shade(body, 0.6))
    p.obj(w - 24, h - 14, 10, 10, shade(body, 0.6))
    if not open_:
        p.obj(16, 30, w / 2 - 18, h - 50, p.lit(shade(body, 1.05)))
        p.obj(w / 2 + 2, 30, w / 2 - 18, h - 50, p.lit(shade(body, 0.95)))
        for x in (22, w / 2 + 8):
            p.rect(x, 40, w / 2 - 30, 44, None, shade(body, 0.6), 1.5)
            p.rect(x, 94, w / 2 - 30, 44, None, shade(body, 0.6), 1.5)
        # the combination plate where the doors meet
        p.obj(w / 2 - 14, 76, 28, 30, p.lit("#9aa0a8"), rx=3)
        for i in range(3):
            p.circle(w / 2 - 7 + i * 7, 91, 2.5, "#2a2e33")
        p.circle(w / 2 - 8, 62, 3, GILT, OUT, 1)
        p.circle(w / 2 + 8, 62, 3, GILT, OUT, 1)
    else:
        p.obj(16, 30, w - 32, h - 50, p.vert("#1d130c", "#3a2818"))
        p.rect(16, 80, w - 32, 4, shade(body, 0.9))
        p.rect(16, 118, w - 32, 4, shade(body, 0.9))
        glow(p, w / 2, 100, 34, "#ffe6a0", 0.25)
        # doors swung out toward the viewer
        p.poly([(16, 30), (0, 22), (0, h - 10), (16, h - 20)], p.lit(shade(body, 1.1)), OUT, 2)
        p.poly([(w - 16, 30), (w, 22), (w, h - 10), (w - 16, h - 20)], p.lit(shade(body, 0.85)), OUT, 2)
    save("main/cupboard-open" if open_ else "main/cupboard", p)


def cupboard_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, shade(WOOD, 0.95))
    # two doors seen close, the lock plate in the middle between them
    plank(p, 30, 20, 262, 320, shade(WOOD, 1.05), grain=False)
    plank(p, 308, 20, 262, 320, shade(WOOD, 0.95), grain=False)
    for x in (50, 328):
        p.rect(x, 40, 222, 120, None, shade(WOOD, 0.6), 3)
        p.rect(x, 180, 222, 140, None, shade(WOOD, 0.6), 3)
    p.obj(60, 24, 480, 300, p.lit("#8e949c"), rx=14)  # steel lock plate
    p.rect(72, 36, 456, 276, None, "#c8ccd2", 1.5, rx=10)
    for x, y in ((80, 44), (520, 44), (80, 304), (520, 304)):
        nail(p, x, y, 6)
    closeup_frame_end(p)
    save("main/cupboard-closeup", p)


def rug(w=170, h=60):
    p = Pic(w, h)
    p.shadow(w / 2, h / 2 + 4, w / 2, h / 2 - 4, 0.25)
    p.poly([(22, 2), (w - 22, 2), (w - 2, h - 4), (2, h - 4)], p.lit("#8c2f2a"), OUT, 2)
    p.poly([(32, 8), (w - 32, 8), (w - 16, h - 10), (16, h - 10)], None, "#d9a84e", 2.5)
    p.poly([(w / 2, 14), (w / 2 + 30, h / 2 - 3), (w / 2, h - 16), (w / 2 - 30, h / 2 - 3)], "#2e4a6b", "#d9a84e", 1.5)
    for i in range(9):
        x = 4 + i * (w - 8) / 8
        p.line(x, h - 4, x - 1, h, "#e8d7b0", 1.5)
    # the far right corner curls up a little
    p.poly([(w - 22, 2), (w - 40, 2), (w - 26, 14)], shade("#8c2f2a", 0.6), OUT, 1.5)
    save("main/rug", p)


def rug_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, "#5a3e2c")
    for r in range(3):
        for c in range(5):
            if (r + c) % 2 == 0:
                p.rect(c * 130 - 20, r * 130 - 20, 130, 130, "#2a1d17", op=0.45)
    p.shadow(300, 190, 270, 130, 0.3)
    p.poly([(70, 40), (530, 40), (575, 320), (25, 320)], p.lit("#8c2f2a"), OUT, 2.5)
    p.poly([(95, 62), (505, 62), (540, 298), (60, 298)], None, "#d9a84e", 5)
    p.poly([(300, 90), (430, 180), (300, 270), (170, 180)], "#2e4a6b", "#d9a84e", 3)
    p.poly([(300, 130), (370, 180), (300, 230), (230, 180)], "#8c2f2a", "#d9a84e", 2)
    for i in range(25):
        x = 30 + i * 22.5
        p.line(x, 320, x - 2, 338, "#e8d7b0", 3)
    # a corner that does not lie flat: something is under it
    p.poly([(530, 40), (470, 40), (520, 92)], shade("#8c2f2a", 0.55), OUT, 2)
    p.poly([(470, 40), (520, 92), (530, 40)], None, OUT, 2)
    closeup_frame_end(p)
    save("main/rug-closeup", p)


def note_sliding(k):
    # A folded note sliding out from under the rug's edge (frames of the rope's pull).
    p = Pic(160, 90)
    x = 20 + 40 * k
    p.shadow(x + 50, 62, 52, 10, 0.3)
    p.poly([(x, 30), (x + 96, 22), (x + 104, 60), (x + 6, 68)], p.lit("#efe4c4"), OUT, 2)
    p.line(x + 50, 26, x + 55, 64, "#b8a680", 1.5)
    for i in range(3):
        p.line(x + 14, 38 + i * 8, x + 44, 36 + i * 8, "#7a6a50", 1.5, op=0.6)
    # the rug's edge still over its end at first
    if k < 1:
        p.rect(0, 0, 40 + 20 * (1 - k), 90, "#8c2f2a", OUT, 2)
        p.line(30 + 20 * (1 - k), 4, 30 + 20 * (1 - k), 86, "#d9a84e", 3)
    save("main/note-slides-%d" % (1 if k < 1 else 2), p)


def portrait(w=110, h=130):
    p = Pic(w, h)
    p.shadow(w / 2 + 4, h - 2, w / 2 - 6, 3, 0.25)
    p.obj(2, 2, w - 4, h - 6, p.lin([(0, "#f0d488"), (50, GILT), (100, "#7a5a20")], 0, 0, 100, 100))
    p.obj(12, 12, w - 24, h - 26, p.vert("#3d4a3a", "#1f271e"))
    # a lady in a high-collared dress
    cx = w / 2
    p.path("M%s %s Q%s %s %s %s L%s %s L%s %s Q%s %s %s %s Z" % (
        cx - 26, h - 14, cx - 24, 70, cx, 62, cx, 62, cx + 0, 62, cx + 24, 70, cx + 26, h - 14),
        p.lit("#7b3f7a"), OUT, 1.5)
    p.ellipse(cx, 46, 12, 15, p.lit("#e8c4a0"), OUT, 1.5)
    p.path("M%s 40 Q%s 22 %s 40 Q%s 30 %s 40" % (cx - 13, cx, cx + 13, cx, cx - 13), "#4a2a18", OUT, 1)
    p.rect(cx - 4, 60, 8, 6, "#e8c4a0")
    save("main/portrait", p)


def portrait_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL)
    for i in range(0, 600, 60):
        p.rect(i, 0, 26, 355, shade(WALL, 0.88), op=0.5)
    # the portrait swung aside on its hinge: a niche behind it
    p.obj(130, 30, 340, 300, p.vert("#2a1c15", "#4a3020"), rx=6)
    p.rect(140, 300, 320, 30, p.vert(shade(WOOD, 0.9), shade(WOOD, 0.6)))
    glow(p, 300, 120, 160, "#ffe6b0", 0.18)
    p.poly([(40, 20), (126, 36), (126, 324), (40, 340)], p.lin([(0, "#f0d488"), (100, "#7a5a20")], 0, 0, 100, 100), OUT, 2.5)
    p.poly([(54, 40), (114, 50), (114, 310), (54, 320)], p.vert("#3d4a3a", "#1f271e"), OUT, 1.5)
    for y in (60, 300):
        p.obj(122, y, 14, 22, "#9a8a70", rx=3)
    closeup_frame_end(p)
    save("main/portrait-closeup", p)


def dress_form(stage, w=300, h=200):
    """stage 0 bare, 1 the dress half on, 2 dressed."""
    p = spot_pic()
    cx = w / 2
    p.shadow(cx, h - 8, 60, 8, 0.35)
    p.obj(cx - 40, h - 14, 80, 8, shade(WOOD, 0.7), rx=3)
    p.obj(cx - 4, 120, 8, h - 132, "#5a4030")
    # torso
    p.path("M%s 30 Q%s 26 %s 40 L%s 80 Q%s 100 %s 124 L%s 124 Q%s 100 %s 80 L%s 40 Q%s 26 %s 30 Z" % (
        cx - 20, cx - 40, cx - 44, cx - 34, cx - 40, cx - 42, cx + 42, cx + 40, cx + 34, cx + 44, cx + 40, cx + 20),
        p.lit("#d8c8a8"), OUT, 2)
    p.obj(cx - 8, 16, 16, 16, "#8a7a60", rx=4)
    p.circle(cx, 14, 6, GILT, OUT, 1.5)
    for y in (56, 76, 96):
        p.line(cx - 30, y, cx + 30, y, "#b8a888", 1, op=0.7)
    if stage >= 1:
        top = 110 - (110 - 40) * (1 if stage == 2 else 0.45)
        p.path("M%s %s L%s %s L%s %s Q%s %s %s %s Z" % (
            cx - 40, top, cx + 40, top, cx + 70, 170, cx, 184, cx - 70, 170),
            p.lit("#c0508a"), OUT, 2)
        p.path("M%s %s Q%s %s %s %s" % (cx - 48, 150, cx, 164, cx + 48, 150), None, "#f0a0c8", 2)
        if stage == 2:
            p.path("M%s 40 Q%s 30 %s 40" % (cx - 40, cx, cx + 40), None, "#f0a0c8", 3)
        else:
            star_sparkle(p, cx + 60, 60, 12)
            star_sparkle(p, cx - 66, 100, 8)
    save("main/dress-form-" + ("bare", "dressing", "dressed")[stage], p)


def side_table(split=False, w=120, h=110):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2 - 8, 5)
    p.obj(18, 58, 8, h - 62, shade(WOOD, 0.7))
    p.obj(w - 26, 58, 8, h - 62, shade(WOOD, 0.7))
    p.obj(6, 50, w - 12, 12, p.lit(WOOD), rx=3)
    p.obj(14, 62, w - 28, 14, shade(WOOD, 0.8))
    p.circle(w / 2, 69, 3, GILT, OUT, 1)
    # the crate on top
    cw, ch, x0 = 64, 36, (w - 64) / 2
    if not split:
        p.obj(x0, 50 - ch, cw, ch, p.lit("#b08850"))
        p.line(x0, 50 - ch + 12, x0 + cw, 50 - ch + 12, shade("#b08850", 0.6), 1.5)
        p.line(x0, 50 - ch + 24, x0 + cw, 50 - ch + 24, shade("#b08850", 0.6), 1.5)
        p.obj(x0 - 3, 50 - ch - 6, cw + 6, 8, p.lit("#9a7040"))
        p.poly([(x0 + 4, 50 - ch - 4), (x0 + cw - 4, 50 - 4), (x0 + cw - 12, 50 - 4), (x0 + 4, 50 - ch + 4)],
               "#7a5028", OUT, 1)
        for x in (x0 + 4, x0 + cw - 6):
            nail(p, x, 50 - ch - 2, 2.2)
    else:
        p.obj(x0, 50 - ch, cw, ch, p.lit("#b08850"))
        p.rect(x0 + 4, 50 - ch + 3, cw - 8, 10, "#2a1c10")
        p.line(x0, 50 - ch + 24, x0 + cw, 50 - ch + 24, shade("#b08850", 0.6), 1.5)
        p.poly([(x0 - 14, 50 - ch - 2), (x0 + 26, 50 - ch - 14), (x0 + 30, 50 - ch - 7), (x0 - 10, 50 - ch + 5)],
               "#9a7040", OUT, 1.5)
        p.poly([(x0 + 38, 50 - ch - 12), (x0 + cw + 16, 50 - ch - 2), (x0 + cw + 12, 50 - ch + 5), (x0 + 36, 50 - ch - 5)],
               "#9a7040", OUT, 1.5)
    save("main/side-table-split" if split else "main/side-table", p)


def side_table_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL)
    for i in range(0, 600, 60):
        p.rect(i, 0, 26, 200, shade(WALL, 0.88), op=0.5)
    p.rect(0, 190, 600, 60, p.vert(shade(WOOD, 0.95), shade(WOOD, 0.7)))
    # the table top seen from above, in perspective
    p.poly([(60, 230), (540, 230), (600, 355), (0, 355)], p.lit(WOOD), OUT, 2.5)
    for i in range(1, 5):
        p.line(60 + i * 96 - 10, 232, i * 150 - 20, 355, shade(WOOD, 0.75), 1.5, op=0.7)
    p.rect(0, 226, 600, 6, shade(WOOD, 1.25))
    closeup_frame_end(p)
    save("main/side-table-closeup", p)


def axe(p, x, y, ang):
    p.begin(x, y, 1.0)
    p.body.append('<g transform="rotate(%d)">' % ang)
    p.obj(-5, -10, 10, 90, p.lit("#8a5a30"), rx=4)
    p.path("M-6 -14 L-40 -30 Q-48 -8 -40 14 L-6 0 Z", p.lin([(0, "#e8eef2"), (100, "#6a747c")], 0, 0, 100, 100), OUT, 2)
    p.body.append("</g>")
    p.end()


def crate(stage, w=300, h=200):
    """0 nailed shut, 1 the axe raised, 2 the axe bites, 3 split open."""
    p = spot_pic()
    cw, chh, x0, y0 = 190, 110, (w - 190) / 2, 70
    p.shadow(w / 2, y0 + chh + 2, cw / 2 + 12, 10, 0.35)
    wood = "#b08850"
    p.obj(x0, y0, cw, chh, p.lit(wood))
    for i in (1, 2):
        p.line(x0 + 2, y0 + chh * i / 3, x0 + cw - 2, y0 + chh * i / 3, shade(wood, 0.6), 2)
    p.obj(x0 - 6, y0 + 6, 14, chh - 6, shade(wood, 0.8))
    p.obj(x0 + cw - 8, y0 + 6, 14, chh - 6, shade(wood, 0.8))
    if stage < 3:
        # the lid, with boards nailed across it
        p.obj(x0 - 8, y0 - 22, cw + 16, 26, p.lit("#9a7040"))
        p.poly([(x0 + 10, y0 - 30), (x0 + 40, y0 - 34), (x0 + cw - 10, y0 + 2), (x0 + cw - 40, y0 + 6)],
               p.lit("#7a5028"), OUT, 2)
        p.poly([(x0 + cw - 10, y0 - 30), (x0 + cw - 40, y0 - 34), (x0 + 10, y0 + 2), (x0 + 40, y0 + 6)],
               p.lit("#7a5028"), OUT, 2)
        for x, y in ((x0 + 24, y0 - 28), (x0 + cw - 24, y0 - 28), (x0 + 24, y0 + 1), (x0 + cw - 24, y0 + 1),
                     (x0 + 4, y0 - 9), (x0 + cw - 4, y0 - 9), (x0 + cw / 2, y0 - 15)):
            nail(p, x, y, 4.5)
        if stage == 1:
            axe(p, w / 2 + 70, 20, 40)
        if stage == 2:
            axe(p, w / 2 + 6, y0 - 10, 70)
            for dx, dy in ((-30, -30), (24, -40), (40, -16)):
                p.line(w / 2 + dx * 0.3, y0 - 16, w / 2 + dx, y0 - 16 + dy, "#d8b070", 3)
    else:
        p.rect(x0 + 6, y0 + 4, cw - 12, 40, p.vert("#1c120a", "#3a2816"))
        for i in range(9):
            p.line(x0 + 14 + i * 20, y0 + 34, x0 + 24 + i * 20, y0 + 10, "#d8c070", 2, op=0.8)
        p.poly([(x0 - 40, y0 + chh - 10), (x0 + 40, y0 + chh - 30), (x0 + 48, y0 + chh - 20), (x0 - 30, y0 + chh + 2)],
               p.lit("#9a7040"), OUT, 2)
        p.poly([(x0 + cw - 30, y0 + chh - 30), (x0 + cw + 44, y0 + chh - 8), (x0 + cw + 36, y0 + chh + 2), (x0 + cw - 36, y0 + chh - 20)],
               p.lit("#9a7040"), OUT, 2)
        nail(p, x0 + cw + 30, y0 + chh - 4, 3.5)
        nail(p, x0 - 26, y0 + chh - 6, 3.5)
    save("main/crate-" + ("nailed", "axe-raised", "axe-bites", "split")[stage], p)


def build():
    room()
    cupboard(False)
    cupboard(True)
    cupboard_closeup()
    rug()
    rug_closeup()
    note_sliding(0.4)
    note_sliding(1)
    portrait()
    portrait_closeup()
    for s in range(3):
        dress_form(s)
    side_table(False)
    side_table(True)
    side_table_closeup()
    for s in (0, 2, 3):
        crate(s)
