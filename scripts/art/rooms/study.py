"""Study: cool blue-grey panelling, dark wood, a stone fireplace."""
from svg import Pic, OUT, shade, mix, save, spot_pic
from common import *

WALL = "#56707f"
FLOOR = "#4a3a30"
WOOD = "#6a4026"
STONE = "#8c8478"
FIRE = "#ffb040"


def room():
    p = Pic(720, 480)
    room_shell(p, WALL, FLOOR, skirting="#2e2620")
    for x in range(0, 720, 90):
        p.rect(x + 8, 30, 74, 150, None, shade(WALL, 0.75), 2)
        p.rect(x + 10, 32, 74, 150, None, shade(WALL, 1.2), 1, op=0.5)
        p.rect(x + 8, 200, 74, 90, None, shade(WALL, 0.75), 2)
    p.rect(0, 188, 720, 6, shade(WALL, 0.6))
    floor_boards(p, FLOOR, 14)
    # a reading lamp's pool of light on the left
    glow(p, 40, 120, 120, "#ffe2a0", 0.25)
    p.rect(30, 60, 4, 80, "#2e2620")
    p.poly([(14, 60), (50, 60), (42, 40), (22, 40)], "#c9a24a", OUT, 1.5)
    title_band(p)
    save("f1/room", p)


def desk(open_=False, w=160, h=150):
    p = Pic(w, h)
    p.shadow(w / 2, h - 5, w / 2 - 4, 6)
    p.obj(4, 50, w - 8, 14, p.lit(shade(WOOD, 1.2)), rx=2)  # top
    p.obj(10, 64, 54, h - 72, p.lit(WOOD))
    p.obj(w - 64, 64, 54, h - 72, p.lit(WOOD))
    p.obj(64, 64, w - 128, 20, p.lit(shade(WOOD, 0.9)))
    for i in range(3):
        p.obj(14, 70 + i * 24, 46, 20, p.lit(shade(WOOD, 1.05)))
        p.circle(37, 80 + i * 24, 2.5, "#c9a24a", OUT, 1)
    if not open_:
        p.obj(w - 60, 70, 46, 68, p.lit(shade(WOOD, 1.05)))
        p.obj(w - 48, 92, 22, 22, p.lit("#9aa0a8"), rx=11)  # a dial on the locked door
        p.line(w - 37, 103, w - 37, 95, OUT, 2)
    else:
        p.obj(w - 60, 70, 46, 68, "#1c120a")
        p.poly([(w - 60, 70), (w - 84, 62), (w - 84, 146), (w - 60, 138)], p.lit(shade(WOOD, 1.1)), OUT, 2)
        glow(p, w - 37, 104, 24, "#ffe6a0", 0.3)
    # papers, an inkwell and a candle on top
    p.poly([(30, 48), (70, 44), (74, 50), (32, 52)], "#efe4c4", OUT, 1)
    p.obj(90, 36, 14, 14, "#1e2a3a", rx=3)
    p.line(100, 36, 110, 18, "#efe4c4", 2)
    p.obj(124, 30, 8, 20, "#f0ead8")
    glow(p, 128, 24, 14, "#ffd080", 0.8)
    save("f1/desk-open" if open_ else "f1/desk", p)


def desk_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL)
    p.poly([(0, 20), (600, 20), (600, 70), (0, 70)], p.lit(shade(WOOD, 1.2)), OUT, 2.5)
    plank(p, 40, 70, 520, 280, WOOD, grain=False)
    p.rect(70, 90, 460, 240, None, shade(WOOD, 0.6), 3)
    p.rect(74, 94, 460, 240, None, shade(WOOD, 1.2), 1.5, op=0.5)
    closeup_frame_end(p)
    save("f1/desk-closeup", p)


def fire(p, cx, by, s, k=1.0):
    """Flames standing on a base line by, scale s, k how far they have grown."""
    glow(p, cx, by - 20 * s, 70 * s * k, "#ff9a30", 0.5)
    for dx, hh, c in ((-18, 46, "#e0401a"), (16, 40, "#e0401a"), (0, 62, FIRE), (-8, 34, "#ffe070"), (8, 30, "#ffe070")):
        hh *= k
        x = cx + dx * s
        p.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            x - 12 * s, by, x - 14 * s, by - hh * 0.5 * s, x, by - hh * s, x + 14 * s, by - hh * 0.5 * s, x + 12 * s, by),
            c)


def logs(p, cx, by, s):
    p.obj(cx - 40 * s, by - 10 * s, 80 * s, 12 * s, p.lit("#6a4026"), rx=6 * s)
    p.poly([(cx - 30 * s, by - 4 * s), (cx + 34 * s, by - 20 * s), (cx + 38 * s, by - 10 * s), (cx - 26 * s, by + 4 * s)],
           p.lit("#7a4a2a"), OUT, 2)


def fireplace(lit=False, w=170, h=100):
    p = Pic(w, h)
    p.shadow(w / 2, h - 3, w / 2, 5)
    p.obj(4, 6, w - 8, 14, p.lit(shade(STONE, 1.1)))  # mantel
    p.obj(10, 20, 26, h - 26, p.lit(STONE))
    p.obj(w - 36, 20, 26, h - 26, p.lit(STONE))
    p.obj(36, 20, w - 72, 16, p.lit(shade(STONE, 0.95)))
    p.rect(36, 36, w - 72, h - 42, p.vert("#0c0806", "#2a1e16"))
    p.rect(36, 36, w - 72, h - 42, None, OUT, 2)
    logs(p, w / 2, h - 10, 0.6)
    if lit:
        fire(p, w / 2, h - 14, 0.55)
    else:
        p.ellipse(w / 2, h - 8, 30, 4, "#5a5550", op=0.7)
    # candlesticks on the mantel
    for x in (24, w - 24):
        p.obj(x - 3, -2, 6, 8, "#c9a24a")
    save("f1/fireplace-burning" if lit else "f1/fireplace", p)


def fireplace_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL)
    for r in range(6):
        for c in range(8):
            x = c * 80 - (40 if r % 2 else 0)
            p.rect(x + 2, r * 60 + 2, 76, 56, p.lit(shade(STONE, 0.95 + 0.1 * ((r * 3 + c) % 3) / 2)), OUT, 1.5)
    closeup_frame_end(p)
    save("f1/fireplace-closeup", p)


def bookshelf(stage, w=110, h=230):
    """0 the cold hearth in its niche, 1 a beam laid in it, 2 burning."""
    p = Pic(w, h)
    p.shadow(w / 2, h - 4, w / 2 - 2, 5)
    p.obj(4, 6, w - 8, h - 12, p.lit(WOOD))
    cols = ["#7a2a2a", "#2a4a6a", "#3a5a32", "#8a6a2a", "#5a3a6a", "#2a5a5a"]
    for i, y in enumerate((16, 58, 164)):
        p.rect(12, y, w - 24, 36, "#1e140c")
        x = 14
        j = i
        while x < w - 20:
            bw = 7 + (j * 5) % 6
            bh = 26 + (j * 7) % 9
            p.obj(x, y + 36 - bh, bw, bh, cols[j % len(cols)], sw=1)
            x += bw + 1
            j += 1
        p.rect(10, y + 36, w - 20, 5, shade(WOOD, 1.3))
    # the niche with its little hearth
    p.rect(12, 100, w - 24, 60, p.vert("#0c0806", "#2a1e16"))
    p.obj(24, 140, w - 48, 14, p.lit("#6a6a70"), rx=3)
    if stage >= 1:
        p.obj(30, 130, w - 60, 12, p.lit("#8a5a30"), rx=5)
    if stage == 2:
        fire(p, w / 2, 138, 0.4)
    p.rect(10, 160, w - 20, 5, shade(WOOD, 1.3))
    save("f1/bookshelf-" + ("cold", "beam", "burning")[stage], p)


def bookshelf_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WOOD)
    cols = ["#7a2a2a", "#2a4a6a", "#3a5a32", "#8a6a2a", "#5a3a6a", "#2a5a5a"]
    for y in (10, 300):
        p.rect(0, y, 600, 45, "#1e140c")
        x, j = 4, y // 10
        while x < 600:
            bw = 20 + (j * 7) % 14
            bh = 36 + (j * 11) % 9
            p.obj(x, y + 45 - bh, bw, bh, cols[j % len(cols)])
            p.line(x + 4, y + 45 - bh + 8, x + bw - 4, y + 45 - bh + 8, "#e8d3a8", 1.5, op=0.6)
            x += bw + 2
            j += 1
    p.rect(0, 55, 600, 10, shade(WOOD, 1.3))
    p.rect(60, 65, 480, 235, p.vert("#140e0a", "#2e2218"))
    p.rect(60, 65, 480, 235, None, OUT, 2)
    p.rect(0, 296, 600, 10, shade(WOOD, 1.3))
    closeup_frame_end(p)
    save("f1/bookshelf-closeup", p)


def hearth(stage, w=300, h=200):
    """The cold hearth in the bookshelf's niche: 0 empty grate, 1 a beam on it, 2 kindling, 3 burning."""
    p = spot_pic()
    cx = w / 2
    p.obj(20, 20, w - 40, h - 30, p.vert("#1a120c", "#3a2a1e"), rx=10)
    if stage >= 2:
        glow(p, cx, 130, 150 if stage == 3 else 90, "#ffa040", 0.45)
    # the iron grate
    p.obj(cx - 90, 150, 180, 14, p.lit("#5a5a62"), rx=4)
    for i in range(7):
        p.line(cx - 78 + i * 26, 150, cx - 84 + i * 26, 128, "#3a3a42", 5)
    p.obj(cx - 96, 164, 12, 18, "#3a3a42")
    p.obj(cx + 84, 164, 12, 18, "#3a3a42")
    if stage == 0:
        p.ellipse(cx, 148, 70, 6, "#6a6560", op=0.7)
        # where the beam goes: its outline dashed on the grate, as the other places that wait
        # for an item show them, with its sawn end ringed
        p.body.append('<rect x="%s" y="128" width="148" height="22" rx="3" fill="#000000" fill-opacity="0.3" '
                      'stroke="#ffe27a" stroke-opacity="0.8" stroke-width="2" stroke-dasharray="6 5"/>' % (cx - 74))
        p.rect(cx + 62, 131, 10, 16, None, "#ffe27a", 1.5, op=0.7)
    if stage >= 1:
        # a squared beam, as it looks in the inventory
        p.obj(cx - 74, 128, 148, 22, p.lit("#8a5a30"), rx=3)
        p.rect(cx + 62, 131, 10, 16, "#c8a070", OUT, 1.5)
        p.line(cx - 60, 136, cx + 50, 136, "#5a3a1e", 1.5)
    if stage == 2:
        fire(p, cx, 132, 0.9, 0.5)
    if stage == 3:
        fire(p, cx, 132, 1.3)
    save("f1/hearth-" + ("cold", "beam", "kindling", "burning")[stage], p)


def window(open_=False, w=120, h=110):
    p = Pic(w, h)
    p.obj(4, 4, w - 8, h - 14, p.lit("#4a3020"))
    sky = p.vert("#2a3a6a", "#e89a60")
    if not open_:
        p.rect(12, 12, w - 24, h - 30, sky)
        p.circle(w - 34, 32, 8, "#f8f0d0")
        p.line(w / 2, 12, w / 2, h - 18, "#4a3020", 4)
        p.line(12, (h - 6) / 2, w - 12, (h - 6) / 2, "#4a3020", 4)
        p.obj(w / 2 - 8, (h - 6) / 2 - 8, 16, 16, p.lit("#9aa0a8"), rx=3)  # the locked latch
        p.rect(14, 14, 20, 30, "#ffffff", op=0.15)
    else:
        p.rect(12, 12, w - 24, h - 30, sky)
        p.circle(w - 34, 32, 8, "#f8f0d0")
        p.poly([(12, 12), (0, 4), (0, h - 12), (12, h - 18)], p.lit("#4a3020"), OUT, 2)
        p.poly([(w - 12, 12), (w, 4), (w, h - 12), (w - 12, h - 18)], p.lit("#4a3020"), OUT, 2)
        p.path("M12 %s Q%s %s %s %s L%s %s Z" % (h - 18, w / 2, h - 40, w - 12, h - 18, w - 12, h - 18), "#2a3a2a", op=0.6)
    p.obj(0, h - 14, w, 10, p.lit(shade(STONE, 1.1)))
    save("f1/window-open" if open_ else "f1/window", p)


def window_closeup():
    p = Pic(600, 355)
    closeup_frame_begin(p, WALL)
    p.obj(40, 10, 520, 300, p.lit("#4a3020"))
    p.rect(64, 30, 472, 270, p.vert("#2a3a6a", "#e89a60"))
    p.circle(460, 80, 26, "#f8f0d0")
    p.rect(60, 26, 480, 278, None, OUT, 2)
    p.obj(20, 300, 560, 40, p.lit(shade(STONE, 1.1)))
    closeup_frame_end(p)
    save("f1/window-closeup", p)


def build():
    room()
    desk(False)
    desk(True)
    desk_closeup()
    fireplace(False)
    fireplace(True)
    fireplace_closeup()
    for s in range(3):
        bookshelf(s)
    bookshelf_closeup()
    for s in range(4):
        hearth(s)
    window(False)
    window(True)
    window_closeup()
