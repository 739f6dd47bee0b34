"""Flower meadow: open sky, far hills, a bright meadow, an arbour for the wreath of flowers and
the wicket back into the garden's hedge."""
from svg import Pic, OUT, shade, mix, save
from common import *

SKY = "#7ab8e8"
HILL = "#7aa860"
GRASS = "#6aa84a"
HEDGE = "#2e5a34"
WOOD = "#8a6038"
HORIZON = 150  # where the meadow meets the hills


def tuft(p, x, y, c, s=1.0):
    p.path("M%s %s l%s %s l%s %s l%s %s l%s %s" % (x - 6 * s, y, 2 * s, -10 * s, 3 * s, 8 * s, 3 * s, -12 * s,
                                                  2 * s, 14 * s), None, c, 1.5, op=0.8)


def room():
    p = Pic(720, 480)
    p.rect(0, 0, 720, HORIZON + 10, p.lin([(0, shade(SKY, 0.85)), (70, SKY), (100, "#d8eef8")], 0, 0, 0, 100))
    glow(p, 70, 40, 150, "#fff8d8", 0.55)  # the sun low on the left, where the light comes from
    p.circle(70, 40, 22, "#fff6d0", op=0.9)
    for cx, cy, s in ((250, 40, 1.0), (560, 70, 0.8), (420, 24, 0.6)):
        for dx, dy, r in ((-30, 6, 20), (0, 0, 28), (30, 6, 22), (10, 12, 20)):
            p.circle(cx + dx * s, cy + dy * s, r * s, "#ffffff", op=0.75)
    # far hills, cooler and paler with distance
    p.path("M0 %s Q120 100 260 130 Q400 90 540 125 Q640 105 720 120 L720 %s L0 %s Z"
           % (HORIZON - 10, HORIZON + 10, HORIZON + 10), mix(HILL, SKY, 0.45))
    p.path("M0 %s Q160 118 330 142 Q500 120 720 140 L720 %s L0 %s Z" % (HORIZON, HORIZON + 20, HORIZON + 20),
           mix(HILL, SKY, 0.2))
    # the meadow, lighter at the back, darker in front
    p.rect(0, HORIZON, 720, 480 - HORIZON, p.vert(shade(GRASS, 1.15), shade(GRASS, 0.62)))
    p.rect(0, HORIZON, 720, 330, p.rad([(0, "#fff6c0", 0.3), (100, "#fff6c0", 0)], 10, 0, 70))
    # a worn path from the wicket across the grass
    p.path("M640 370 Q520 380 420 420 Q330 460 300 480 L380 480 Q420 450 500 420 Q590 392 660 380 Z",
           p.vert("#b8b078", "#8a8454"), op=0.7)
    # grass tufts and tiny far flowers (dots only: the five to gather are large)
    for i in range(46):
        x = 14 + (i * 157) % 700
        y = HORIZON + 30 + (i * 71) % 300
        s = 0.6 + (y - HORIZON) / 300
        tuft(p, x, y, shade(GRASS, 1.45 if i % 2 else 0.8), s)
    for i in range(40):
        x = 10 + (i * 113) % 700
        y = HORIZON + 8 + (i * 37) % 60
        p.circle(x, y, 1.6, ("#fff4f8", "#f8e070", "#f0a0c0")[i % 3], op=0.8)
    # the hedge of the garden on the right, with the wicket set in it
    p.rect(548, 178, 172, 200, p.vert(shade(HEDGE, 1.25), shade(HEDGE, 0.8)), rx=14)
    for i in range(7):
        p.circle(560 + i * 26, 184, 18, shade(HEDGE, 1.1 + 0.07 * (i % 3)))
    for i in range(10):
        x, y = 560 + (i * 47) % 150, 210 + (i * 61) % 150
        p.ellipse(x, y, 8, 5, shade(HEDGE, 1.45), op=0.6)
    p.shadow(634, 376, 92, 8, 0.3)
    arbour(p)
    title_band(p)
    save("f10/room", p)


def arbour(p):
    # A rustic arbour the wreath hangs from: the five flowers' rings hang under its beam.
    for x in (148, 572):
        p.shadow(x + 6, 236, 22, 5, 0.3)
        p.obj(x - 8, 30, 16, 206, p.lit(WOOD))
        p.line(x - 2, 44, x - 2, 226, shade(WOOD, 0.7), 1.5, op=0.7)
    p.obj(130, 22, 460, 16, p.lit(shade(WOOD, 1.1)), rx=4)
    p.line(140, 32, 580, 32, shade(WOOD, 0.7), 1.5, op=0.7)
    # climbing leaves along the posts and the beam
    for i in range(14):
        x = 150 + i * 32
        p.ellipse(x, 40 + (i % 2) * 4, 9, 5, "#3e7a30", OUT, 1)
    for x in (148, 572):
        for j in range(6):
            p.ellipse(x + (8 if j % 2 else -8), 70 + j * 28, 8, 5, "#3e7a30", OUT, 1)
    # a cord from the beam to each ring (the rings lie at x 200 .. 520, top at y 58)
    for x in (200, 280, 360, 440, 520):
        p.line(x, 38, x, 60, "#5a4028", 2)


def garden_door(w=110, h=130):
    # The wicket back into the garden, set in the hedge: planks, an iron ring, the garden's
    # warm dusk light in the gap.
    p = Pic(w, h)
    p.path("M6 %s L6 34 Q%s -4 %s 34 L%s %s Z" % (h, w / 2, w - 6, w - 6, h), p.vert(shade(HEDGE, 0.7), shade(HEDGE, 0.45)),
           OUT, 2)
    p.path("M16 %s L16 38 Q%s 6 %s 38 L%s %s Z" % (h - 2, w / 2, w - 16, w - 16, h - 2), p.vert("#f0b078", "#6a5a40"),
           OUT, 1.5)
    # the door itself, swung a little toward the meadow
    p.path("M20 %s L20 42 Q%s 14 %s 40 L%s %s Z" % (h - 4, w / 2 - 4, w - 26, w - 26, h - 2), p.lit(WOOD), OUT, 2)
    for x in range(34, w - 26, 14):
        p.line(x, 30 if abs(x - w / 2) < 20 else 40, x, h - 6, shade(WOOD, 0.7), 1.5)
    p.obj(20, 62, w - 46, 8, shade(WOOD, 0.8))
    p.obj(20, h - 30, w - 46, 8, shade(WOOD, 0.8))
    p.circle(w - 38, 84, 7, None, "#2e3436", 3)
    p.circle(w - 38, 77, 3, "#2e3436")
    # a gap of warm light down the open side
    p.poly([(w - 26, 40), (w - 16, 38), (w - 16, h - 2), (w - 26, h - 2)], "#ffd8a0", op=0.8)
    save("f10/garden-door", p)


def build():
    room()
    garden_door()
