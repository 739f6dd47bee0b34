"""What every room picture shares: the room shell, the close-up frame, small parts."""
from svg import Pic, OUT, shade, mix

W, H = 720, 480
FLOOR_Y = 316  # where the wall meets the floor at the back


def room_shell(p, wall, floor, skirting=None):
    # Wall: warm light from the upper left, cool shadow to the right.
    p.rect(0, 0, W, FLOOR_Y, p.lin([(0, shade(wall, 1.25)), (55, wall), (100, shade(wall, 0.7))], 0, 0, 100, 60))
    p.rect(0, 0, W, FLOOR_Y, p.rad([(0, "#fff4d8", 0.35), (100, "#fff4d8", 0)], 12, 8, 60))
    # Floor: darker band that grounds the room.
    p.rect(0, FLOOR_Y, W, H - FLOOR_Y, p.vert(shade(floor, 1.1), shade(floor, 0.6)))
    sk = skirting or shade(wall, 0.55)
    p.rect(0, FLOOR_Y - 12, W, 14, p.vert(shade(sk, 1.2), shade(sk, 0.8)))
    p.rect(0, FLOOR_Y + 2, W, 4, "#000000", op=0.25)


def title_band(p):
    # The room's title is drawn over this as text (y 12, 20 px); at the top, since the banner
    # covers the bottom strip.
    p.rect(200, 6, 260, 34, "#000000", rx=8, op=0.35)


def floor_boards(p, floor, n=13, vanish=(360, 160)):
    vx, vy = vanish
    for i in range(n + 1):
        x = -200 + i * (1120 / n)
        # from the back line to the bottom, converging toward the vanishing point
        t = (FLOOR_Y - vy) / (H - vy)
        xb = vx + (x - vx) * t
        p.line(xb, FLOOR_Y + 2, x, H, shade(floor, 0.7), 2, op=0.6)


def closeup_frame_begin(p, wall, floor=None, floor_y=250):
    """A close-up's ground: the surface seen close, lit from the upper left."""
    p.rect(0, 0, 600, 355, p.lin([(0, shade(wall, 1.2)), (100, shade(wall, 0.7))], 0, 0, 100, 100))
    if floor:
        p.rect(0, floor_y, 600, 355 - floor_y, p.vert(shade(floor, 1.05), shade(floor, 0.6)))


def closeup_frame_end(p):
    p.rect(0, 0, 600, 355, p.rad([(55, "#000000", 0), (100, "#000000", 0.45)], 40, 35, 80))
    p.rect(3, 3, 594, 349, None, "#1c130d", 6, rx=6)
    p.rect(8, 8, 584, 339, None, "#e8d3a8", 1.5, rx=4)


def plank(p, x, y, w, h, wood, grain=True):
    p.obj(x, y, w, h, p.lit(wood))
    if grain and w > 20:
        for i in range(1, 3):
            yy = y + h * i / 3
            p.line(x + 6, yy, x + w - 6, yy + 2, shade(wood, 0.7), 1.2, op=0.7)


def nail(p, x, y, r=4):
    p.circle(x, y, r, p.rad([(0, "#e6e6e6"), (100, "#555a60")], 35, 35, 70), OUT, 1)


def glow(p, cx, cy, r, c, op=0.6):
    p.circle(cx, cy, r, p.rad([(0, c, op), (100, c, 0)]))


def star_sparkle(p, cx, cy, r, c="#fff8d0"):
    p.poly([(cx, cy - r), (cx + r * 0.25, cy - r * 0.25), (cx + r, cy), (cx + r * 0.25, cy + r * 0.25),
            (cx, cy + r), (cx - r * 0.25, cy + r * 0.25), (cx - r, cy), (cx - r * 0.25, cy - r * 0.25)], c)


def keyhole(p, cx, cy, s=1.0):
    p.circle(cx, cy - 4 * s, 5 * s, "#120c08")
    p.poly([(cx - 3.5 * s, cy - 2 * s), (cx + 3.5 * s, cy - 2 * s), (cx + 5 * s, cy + 10 * s), (cx - 5 * s, cy + 10 * s)],
           "#120c08")


def orb(p, cx, cy, r, c):
    p.circle(cx, cy, r, p.rad([(0, "#ffffff"), (30, shade(c, 1.3)), (100, shade(c, 0.5))], 35, 30, 70), OUT, 2)
    p.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.18, "#ffffff", op=0.7)


def socket(p, cx, cy, r, c_hint, filled=False, glow_c=None):
    """A round cup in a stone plate: dark, with a rim tinted like the orb it wants."""
    p.circle(cx, cy, r + 10, p.lit("#8a8478"), OUT, 2)
    p.circle(cx, cy, r + 4, shade(c_hint, 0.8), OUT, 2)
    if filled:
        if glow_c:
            glow(p, cx, cy, r * 2.6, glow_c, 0.55)
        orb(p, cx, cy, r, c_hint)
    else:
        p.circle(cx, cy, r, p.rad([(0, "#050403"), (100, "#2a2420")], 40, 40, 60))
        p.path("M%s %s A%s %s 0 0 1 %s %s" % (cx - r + 3, cy, r - 3, r - 3, cx + r - 3, cy), None,
               shade(c_hint, 1.1), 2, op=0.6)
