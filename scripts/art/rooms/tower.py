"""Tower room: night-blue stone under a beamed roof, windows on a starry sky, a brass telescope."""
import math

from svg import Pic, OUT, shade, mix, save, spot_pic
from common import *

WALL = "#4a5a82"
FLOOR = "#3a3444"
WOOD = "#6a4a32"
BRASS = "#c9a24a"
NIGHT = "#101a3a"
BLUE = "#3a70d0"


def tube(p, x1, y1, x2, y2, r1, r2, fill, sw=2):
    """A tapering tube from (x1, y1) (radius r1) to (x2, y2) (radius r2)."""
    a = math.atan2(y2 - y1, x2 - x1) + math.pi / 2
    c, s = math.cos(a), math.sin(a)
    p.poly([(x1 + c * r1, y1 + s * r1), (x2 + c * r2, y2 + s * r2), (x2 - c * r2, y2 - s * r2),
            (x1 - c * r1, y1 - s * r1)], fill, OUT, sw)


def stars(p, x, y, w, h, k, seed=0):
    for i in range(k):
        sx = x + (i * 97 + seed * 31) % max(1, int(w))
        sy = y + (i * 59 + seed * 17) % max(1, int(h))
        if i % 5 == 0:
            star_sparkle(p, sx, sy, 4)
        else:
            p.circle(sx, sy, 1.2 + (i % 3) * 0.4, "#f4f0d8", op=0.9)


def night_sky(p, x, y, w, h):
    p.rect(x, y, w, h, p.vert("#0a1230", "#24386a"))


def room():
    p = Pic(720, 480)
    room_shell(p, WALL, FLOOR, skirting="#262c44")
    # stone courses of the round tower, flatter than what can be touched
    for r in range(9):
        y = 28 + r * 32
        p.line(0, y, 720, y, shade(WALL, 0.72), 1.5, op=0.7)
        for c in range(0, 760, 64):
            x = c + (32 if r % 2 else 0)
            p.line(x, y, x, y + 32, shade(WALL, 0.72), 1.5, op=0.6)
    # the tall arched window the telescope looks out of (below the clock and the counter)
    p.path("M22 188 L22 118 Q62 62 102 118 L102 188 Z", shade(WALL, 0.55), OUT, 2)
    p.path("M30 182 L30 122 Q62 74 94 122 L94 182 Z", p.vert("#0a1230", "#2a4276"), OUT, 1.5)
    stars(p, 34, 98, 56, 80, 10, 1)
    p.path("M76 104 a10 10 0 1 0 7 17 a8 8 0 1 1 -7 -17 Z", "#f6eec0")  # the crescent moon
    p.line(62, 86, 62, 182, shade(WALL, 0.45), 3)
    p.line(30, 140, 94, 140, shade(WALL, 0.45), 3)
    p.rect(16, 184, 92, 9, p.lit(shade(WALL, 1.1)), OUT, 1.5)
    # a round window high on the right, moonlight falling from it
    p.circle(640, 104, 50, shade(WALL, 0.55), OUT, 2)
    p.circle(640, 104, 42, p.vert("#0a1230", "#2a4276"), OUT, 1.5)
    stars(p, 606, 72, 68, 64, 9, 3)
    p.line(598, 104, 682, 104, shade(WALL, 0.45), 3)
    p.line(640, 62, 640, 146, shade(WALL, 0.45), 3)
    p.poly([(600, 140), (680, 140), (720, 316), (520, 316)], "#c8d8ff", op=0.08)
    # the roof's beams and the ring beam under them
    p.rect(0, 0, 720, 22, p.vert(shade(WOOD, 0.6), shade(WOOD, 0.9)))
    for x in range(0, 720, 90):
        p.poly([(x + 30, 0), (x + 60, 0), (x + 52, 22), (x + 38, 22)], shade(WOOD, 0.5))
    floor_boards(p, FLOOR, 12)
    p.ellipse(330, 420, 250, 40, "#283a6a", op=0.45)  # a worn round rug
    p.ellipse(330, 420, 200, 28, None, "#c9a24a", 2, op=0.35)
    title_band(p)
    save("f8/room", p)


def telescope(w=100, h=180):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2 - 4, 5)
    # tripod
    for x2 in (8, 50, 92):
        p.line(50, 112, x2, h - 6, shade(WOOD, 0.6), 7)
        p.line(50, 112, x2, h - 6, WOOD, 4)
    p.obj(40, 104, 20, 14, p.lit(BRASS), rx=4)
    # the tube, pointing up and left toward the arched window
    tube(p, 86, 96, 14, 20, 11, 8, p.lit(BRASS, 1.3, 0.7))
    for t in (0.25, 0.7):
        x, y = 86 + (14 - 86) * t, 96 + (20 - 96) * t
        tube(p, x + 3, y + 3, x - 3, y - 3, 12 - 3 * t, 12 - 3 * t, p.lit(shade(BRASS, 0.8)), 1.5)
    p.ellipse(13, 19, 8, 9, "#1a2440", OUT, 2)  # the objective, dark glass
    p.ellipse(11, 16, 3, 3, "#a0c0ff", op=0.7)
    tube(p, 86, 96, 96, 106, 4, 3, p.lit(BRASS))  # the eyepiece
    save("f8/telescope", p)


def telescope_closeup():
    p = Pic(600, 355)
    # the floorboards at the tripod's feet, seen from above
    p.rect(0, 0, 600, 355, p.vert(shade(FLOOR, 1.35), shade(FLOOR, 0.8)))
    for i in range(9):
        x = i * 75
        p.line(x, 0, x - 40, 355, shade(FLOOR, 0.7), 2.5)
    for i, y in enumerate((60, 190, 300)):
        x = 40 + (i * 170) % 600
        p.line(x, y - 30, x + 10, y + 30, shade(FLOOR, 0.7), 2)
        nail(p, x + 30, y, 3)
    # the tripod's three feet coming down from above, brass shoes on the boards
    for x1, x2 in ((300, 120), (300, 300), (300, 480)):
        p.shadow(x2 + 10, 120, 26, 8, 0.35)
        tube(p, x1 + (x2 - 300) * 0.1, -10, x2, 110, 10, 12, p.lit(WOOD), 2.5)
        p.obj(x2 - 14, 100, 28, 18, p.lit(BRASS), rx=5)
    # dust and a faint moonlit patch where something lies
    p.ellipse(300, 210, 170, 70, "#c8d8ff", op=0.12)
    closeup_frame_end(p)
    save("f8/telescope-closeup", p)


def star_chart(open_=False, w=150, h=110):
    p = Pic(w, h)
    p.shadow(w / 2 + 4, h - 2, w / 2 - 8, 3, 0.25)
    p.obj(2, 2, w - 4, h - 6, p.lin([(0, "#d8b860"), (100, "#7a5a24")], 0, 0, 100, 100))
    if not open_:
        p.obj(12, 12, w - 24, h - 26, p.vert("#1a2a5a", "#0e1838"))
        # a constellation: stars joined by fine gold lines
        pts = [(30, 30), (52, 24), (70, 40), (96, 32), (118, 46), (84, 62), (56, 58)]
        for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
            p.line(x1, y1, x2, y2, "#d8c070", 1, op=0.8)
        for x, y in pts:
            star_sparkle(p, x, y, 5, "#fff4c0")
        p.path("M24 70 A50 50 0 0 1 126 70", None, "#d8c070", 1, op=0.6)
        # the brass dial plate at its foot, below the chart
        p.obj(w / 2 - 24, h - 24, 48, 16, p.lit(BRASS), rx=4)
        for i in range(3):
            p.circle(w / 2 - 14 + i * 14, h - 16, 4, "#3a2a10")
    else:
        # the chart swung up on its hinge: a dark recess behind, lit from inside
        p.rect(12, 12, w - 24, h - 26, "#0a0a14")
        glow(p, w / 2, 56, 46, "#ffe6a0", 0.45)
        p.poly([(12, 12), (w - 12, 12), (w - 22, 30), (22, 30)], p.vert("#1a2a5a", "#2a3a6a"), OUT, 1.5)
        star_sparkle(p, 50, 20, 4, "#fff4c0")
        star_sparkle(p, 96, 22, 4, "#fff4c0")
    save("f8/star-chart" + ("-open" if open_ else ""), p)


def star_chart_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL)
    p.obj(30, 10, 540, 335, p.lin([(0, "#d8b860"), (100, "#7a5a24")], 0, 0, 100, 100), rx=6)
    p.obj(52, 30, 496, 295, p.vert("#1a2a5a", "#0e1838"))
    stars(p, 60, 40, 480, 280, 40, 5)
    closeup_frame_end(p)
    save("f8/star-chart-closeup", p)


def trunk(open_=False, w=150, h=70):
    p = Pic(w, h)
    p.shadow(w / 2, h - 3, w / 2 - 2, 4)
    body = p.lit("#7a4a2a")
    if not open_:
        p.path("M6 30 Q6 4 %s 4 Q%s 4 %s 30 Z" % (w / 2, w - 6, w - 6), body, OUT, 2)  # domed lid
    else:
        p.path("M10 28 L18 2 L%s 2 L%s 28 Z" % (w - 18, w - 10), shade("#7a4a2a", 0.6), OUT, 2)  # lid up
        p.rect(14, 6, w - 28, 20, "#1a1008")
    p.obj(6, 28, w - 12, h - 34, body)
    if open_:
        p.rect(12, 26, w - 24, 8, "#1a1008")
        glow(p, w / 2, 30, 40, "#ffe6a0", 0.5)
    for x in (22, w - 30):  # brass bands over lid and body
        p.obj(x, 28 if open_ else 8, 8, h - (34 if open_ else 14), p.vert(BRASS, shade(BRASS, 0.7)), sw=1.5)
    p.obj(w / 2 - 12, 32, 24, 20, p.lit(BRASS), rx=3)  # the lock plate
    for i in range(3):
        p.circle(w / 2 - 6 + i * 6, 40, 2, "#3a2a10")
    save("f8/trunk" + ("-open" if open_ else ""), p)


def mirror(dressed=False, w=90, h=170):
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2 - 4, 5)
    # the cheval frame: two posts on splayed feet, the oval glass between
    for x in (10, w - 18):
        p.obj(x, 20, 8, h - 30, p.lit(WOOD))
    p.obj(2, h - 12, 34, 7, shade(WOOD, 0.8), rx=3)
    p.obj(w - 36, h - 12, 34, 7, shade(WOOD, 0.8), rx=3)
    p.ellipse(w / 2, 70, 30, 52, p.lit(WOOD), OUT, 2)
    p.ellipse(w / 2, 70, 24, 45, p.lin([(0, "#c8d4f0"), (55, "#6a7aa8"), (100, "#2a3660")], 0, 0, 100, 100), OUT, 1.5)
    p.line(w / 2 - 12, 40, w / 2 - 4, 30, "#ffffff", 2, op=0.7)
    # the peg on its crest with a hanger
    p.obj(w / 2 - 3, 6, 6, 14, p.lit(BRASS))
    p.path("M%s 12 q0 -8 6 -6" % (w / 2), None, "#2a2a2a", 2)
    p.path("M%s 20 L%s 28 L%s 28 Z" % (w / 2, w / 2 - 20, w / 2 + 20), None, "#2a2a2a", 2)
    if dressed:
        # the dress hangs over the glass
        p.path("M%s 26 L%s 26 L%s 60 L%s 116 L%s 116 L%s 60 Z" % (w / 2 - 12, w / 2 + 12, w / 2 + 10, w / 2 + 28,
                                                                   w / 2 - 28, w / 2 - 10),
               p.vert("#b07ae0", "#4a2075"), OUT, 2)
        p.path("M%s 60 L%s 60" % (w / 2 - 10, w / 2 + 10), None, "#e8d0ff", 2)
    save("f8/mirror" + ("-dressed" if dressed else ""), p)


def floor_closeup(name):
    # A spot's close-up: the tower's wall and floor close behind it.
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL, FLOOR, 270)
    for r in range(4):
        y = 20 + r * 62
        p.line(0, y, 600, y, shade(WALL, 0.72), 2, op=0.6)
        for c in range(0, 640, 110):
            x = c + (55 if r % 2 else 0)
            p.line(x, y, x, y + 62, shade(WALL, 0.72), 2, op=0.5)
    p.rect(0, 262, 600, 10, shade(WALL, 0.55))
    for i in range(8):
        p.line(i * 90, 272, i * 90 - 60, 355, shade(FLOOR, 0.7), 2)
    closeup_frame_end(p)
    save(name, p)


def mirror_stand(stage):
    """0 the cheval mirror with an empty hanger on its arm, 1 a dress being hung, 2 dressed:
    the glass clear in the middle, where its clue shows."""
    p = spot_pic()
    p.shadow(170, 192, 110, 8, 0.35)
    # the mirror in the middle
    for x in (100, 232):
        p.obj(x, 40, 10, 150, p.lit(WOOD))
    p.obj(86, 184, 40, 10, shade(WOOD, 0.8), rx=4)
    p.obj(216, 184, 40, 10, shade(WOOD, 0.8), rx=4)
    p.ellipse(171, 96, 62, 88, p.lit(WOOD), OUT, 2.5)
    p.ellipse(171, 96, 52, 78, p.lin([(0, "#d0dcf4"), (55, "#6a7aa8"), (100, "#2a3660")], 0, 0, 100, 100), OUT, 2)
    p.line(142, 50, 160, 30, "#ffffff", 3, op=0.6)
    # the arm on the left post with its hanger
    p.obj(30, 36, 74, 8, p.lit(WOOD), rx=3)
    p.obj(34, 30, 8, 14, p.lit(BRASS), rx=2)
    p.path("M50 44 q0 -10 8 -8 q6 2 2 10 L50 58", None, "#2a2a2a", 2.5)
    p.path("M50 58 L18 74 L82 74 Z", None, "#2a2a2a", 3)
    if stage >= 1:
        op = 0.55 if stage == 1 else 1
        dy = 14 if stage == 1 else 0
        p.path("M38 %s L62 %s L60 %s L86 %s L14 %s L40 %s Z" % (72 + dy, 72 + dy, 100 + dy, 180, 180, 100 + dy),
               p.vert("#b07ae0", "#4a2075"), OUT, 2, op=op)
        if stage == 2:
            p.line(40, 100, 60, 100, "#e8d0ff", 3)
            for i in range(4):
                p.line(24 + i * 16, 176, 28 + i * 16, 140, shade("#9a5ad0", 0.7), 1.5, op=0.7)
            # the glass shows more than the room now: a pale glow where its clue comes up
            glow(p, 171, 96, 60, "#e8f0ff", 0.5)
    save("f8/mirror-stand-" + ("bare", "dressing", "dressed")[stage], p)


def cage(orb_=False, w=80, h=120):
    p = Pic(w, h)
    p.shadow(w / 2, h - 3, w / 2 - 10, 4)
    # the stand: a foot and a stem under the room-name strip
    p.obj(w / 2 - 20, h - 10, 40, 8, p.lit(BRASS), rx=3)
    p.obj(w / 2 - 3, 80, 6, h - 88, p.lit(BRASS))
    if orb_:
        glow(p, w / 2, 46, 44, "#a0c0ff", 0.6)  # the orb's light fills the whole cage
    # a domed brass cage with a socket plate inside
    p.obj(8, 74, w - 16, 8, p.lit(BRASS), rx=3)
    socket(p, w / 2, 54, 8, BLUE, filled=orb_, glow_c="#a0c0ff")
    p.path("M10 76 L10 34 Q%s -6 %s 34 L%s 76" % (w / 2, w - 10, w - 10), None, BRASS, 2.5)
    for x in range(18, w - 10, 10):
        top = 34 - 24 * math.sin(math.pi * (x - 10) / (w - 20))
        p.line(x, top + 6, x, 76, shade(BRASS, 0.85), 1.5)
    p.circle(w / 2, 6, 5, None, BRASS, 2.5)
    save("f8/cage" + ("-orb" if orb_ else ""), p)


def star_ring(p, cx, cy, r, n=8, c="#c8d8ff"):
    for i in range(n):
        a = 2 * math.pi * i / n
        star_sparkle(p, cx + r * math.cos(a), cy + r * math.sin(a), 6, c)


def blue_socket(stage, w=300, h=200):
    """The cage's socket, ringed with stars: 0 empty, 1 the orb glowing in, 2 in place."""
    p = spot_pic()
    # bars of the cage behind
    p.obj(40, 170, 220, 14, p.lit(BRASS), rx=4)
    p.path("M44 172 L44 70 Q150 -20 256 70 L256 172", None, BRASS, 4)
    for x in range(64, 250, 24):
        top = 70 - 76 * math.sin(math.pi * (x - 44) / 212)
        p.line(x, max(10, top + 14), x, 172, shade(BRASS, 0.8), 3)
    p.obj(90, 66, 120, 100, p.lit("#5a5e70"), rx=10)
    star_ring(p, 150, 112, 56, 10, "#e0e8ff" if stage == 2 else "#a8b8e0")
    socket(p, 150, 112, 30, BLUE, filled=stage >= 1, glow_c="#a0c0ff" if stage == 2 else None)
    if stage == 1:
        glow(p, 150, 112, 90, "#b0c8ff", 0.45)
    save("f8/blue-socket-" + ("empty", "glowing", "filled")[stage], p)


def trunk_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL, FLOOR, 300)
    p.obj(30, 16, 540, 330, p.lit("#7a4a2a"), rx=6)
    for y in (90, 180, 270):
        p.line(40, y, 560, y, shade("#7a4a2a", 0.7), 2)
    for x in (70, 510):
        p.obj(x, 16, 20, 330, p.vert(BRASS, shade(BRASS, 0.7)))
        for y in (40, 170, 300):
            nail(p, x + 10, y, 5)
    closeup_frame_end(p)
    save("f8/trunk-closeup", p)


def build():
    room()
    telescope()
    telescope_closeup()
    star_chart(False)
    star_chart(True)
    star_chart_closeup()
    trunk(False)
    trunk(True)
    trunk_closeup()
    mirror(False)
    mirror(True)
    floor_closeup("f8/mirror-closeup")
    for s in range(3):
        mirror_stand(s)
    cage(False)
    cage(True)
    floor_closeup("f8/cage-closeup")
    for s in range(3):
        blue_socket(s)
