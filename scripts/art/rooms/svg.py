"""Tiny SVG writer for the room pictures: one Pic per file, gradients numbered per file."""
import os

OUT = "#2b1d14"  # the one outline colour of objects


def hexc(c):
    return c if isinstance(c, str) else "#%02x%02x%02x" % c


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def shade(c, k):
    r = rgb(c)
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(v * k))) for v in r)


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return "#%02x%02x%02x" % tuple(int(ra[i] + (rb[i] - ra[i]) * t) for i in range(3))


def n(v):
    if isinstance(v, float):
        v = round(v, 1)
        if v == int(v):
            v = int(v)
    return str(v)


class Pic:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.gid = 0
        self.k = 1.0  # stroke multiplier (1 / the scale of the current group)

    # ---- paint ----
    # A gradient is made for the shape it fills, in that shape's own user space
    # (gradientUnits="userSpaceOnUse", absolute coordinates from its box): the browser stretches
    # box-relative radial and diagonal gradients with a shape that is not square, the desktop
    # does not, so only absolute ones draw alike on both.
    def lin(self, stops, x1=0, y1=0, x2=0, y2=100):
        return Grad("lin", stops, (x1, y1, x2, y2))

    def rad(self, stops, cx=50, cy=50, r=50, fx=None, fy=None):
        return Grad("rad", stops, (cx, cy, r, fx, fy))

    def vert(self, top, bottom):
        return self.lin([(0, top), (100, bottom)])

    def lit(self, c, k1=1.18, k2=0.78):
        """Light from the upper left: lighter at the top-left corner."""
        return self.lin([(0, shade(c, k1)), (100, shade(c, k2))], 0, 0, 100, 100)

    def _grad(self, g, box):
        x, y, w, h = box
        self.gid += 1
        gid = "g%d" % self.gid
        s = "".join('<stop offset="%s%%" stop-color="%s"%s/>' % (
            n(o), hexc(c), (' stop-opacity="%s"' % n(a)) if a < 1 else "") for o, c, a in _stops(g.stops))
        if g.kind == "lin":
            x1, y1, x2, y2 = g.at
            self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" '
                             'y2="%s">%s</linearGradient>' % (gid, n(float(x + w * x1 / 100)), n(float(y + h * y1 / 100)),
                                                             n(float(x + w * x2 / 100)), n(float(y + h * y2 / 100)), s))
        else:
            cx, cy, r, fx, fy = g.at
            f = ""
            if fx is not None:
                f = ' fx="%s" fy="%s"' % (n(float(x + w * fx / 100)), n(float(y + h * fy / 100)))
            # a circle as wide as the box's mean side
            self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"%s>%s'
                             '</radialGradient>' % (gid, n(float(x + w * cx / 100)), n(float(y + h * cy / 100)),
                                                    n(float(max(0.5, (w + h) / 2 * r / 100))), f, s))
        return "url(#%s)" % gid

    # ---- shapes ----
    def _paint(self, fill, stroke, sw, op, extra="", box=None):
        if isinstance(fill, Grad):
            fill = self._grad(fill, box)
        a = ' fill="%s"' % (hexc(fill) if fill else "none")
        if stroke:
            a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (hexc(stroke), n(sw * self.k))
        if op is not None and op < 1:
            a += ' opacity="%s"' % n(op)
        return a + extra

    def rect(self, x, y, w, h, fill, stroke=None, sw=2, rx=0, op=None):
        r = (' rx="%s"' % n(rx)) if rx else ""
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>'
                         % (n(x), n(y), n(w), n(h), r, self._paint(fill, stroke, sw, op, box=(x, y, w, h))))

    def obj(self, x, y, w, h, fill, rx=0, sw=2):
        """An object part: outlined."""
        self.rect(x, y, w, h, fill, OUT, sw, rx)

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=2, op=None):
        self.body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>'
                         % (n(cx), n(cy), n(rx), n(ry),
                            self._paint(fill, stroke, sw, op, box=(cx - rx, cy - ry, 2 * rx, 2 * ry))))

    def circle(self, cx, cy, r, fill, stroke=None, sw=2, op=None):
        self.body.append('<circle cx="%s" cy="%s" r="%s"%s/>'
                         % (n(cx), n(cy), n(r), self._paint(fill, stroke, sw, op, box=(cx - r, cy - r, 2 * r, 2 * r))))

    def poly(self, pts, fill, stroke=None, sw=2, op=None):
        self.body.append('<polygon points="%s"%s/>' % (" ".join("%s,%s" % (n(x), n(y)) for x, y in pts),
                                                       self._paint(fill, stroke, sw, op, box=_box(pts))))

    def path(self, d, fill, stroke=None, sw=2, op=None, cap=False):
        extra = ' stroke-linecap="round"' if cap else ""
        box = _box(_path_points(d)) if isinstance(fill, Grad) else None
        self.body.append('<path d="%s"%s/>' % (d, self._paint(fill, stroke, sw, op, extra, box)))

    def line(self, x1, y1, x2, y2, stroke, sw=2, op=None):
        a = ' stroke="%s" stroke-width="%s" stroke-linecap="round"' % (hexc(stroke), n(sw * self.k))
        if op is not None and op < 1:
            a += ' opacity="%s"' % n(op)
        self.body.append('<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (n(x1), n(y1), n(x2), n(y2), a))

    def shadow(self, cx, cy, rx, ry, op=0.3):
        self.ellipse(cx, cy, rx, ry, "#000000", op=op)

    # ---- groups ----
    def begin(self, tx=0, ty=0, s=1.0):
        self.body.append('<g transform="translate(%s %s) scale(%s)">' % (n(tx), n(ty), n(float(s))))
        self._ks = getattr(self, "_ks", []) + [self.k]
        self.k = self.k / s

    def end(self):
        self.body.append("</g>")
        self.k = self._ks.pop()

    def svg(self):
        while getattr(self, "_ks", []):
            self.end()
        d = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">\n%s\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, d, "\n".join(self.body)))


class Grad:
    """A gradient not yet placed: coordinates in percent of the box of the shape it fills."""

    def __init__(self, kind, stops, at):
        self.kind, self.stops, self.at = kind, stops, at


def _box(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(1, max(xs) - min(xs)), max(1, max(ys) - min(ys))


def _path_points(d):
    """The points a path passes through or is pulled toward (its end points, control points and
    an arc's extent), enough for the box a gradient spreads over."""
    import re
    toks = re.findall(r"[A-Za-z]|-?\d*\.?\d+(?:e-?\d+)?", d)
    pts, x, y, sx, sy, i, cmd = [], 0.0, 0.0, 0.0, 0.0, 0, None
    counts = {"m": 2, "l": 2, "h": 1, "v": 1, "q": 4, "t": 2, "c": 6, "s": 4, "a": 7, "z": 0}
    while i < len(toks):
        t = toks[i]
        if t.isalpha():
            cmd = t
            i += 1
            if cmd in "zZ":
                x, y = sx, sy
                continue
        k = counts[cmd.lower()]
        v = [float(a) for a in toks[i:i + k]]
        i += k
        rel = cmd.islower()
        c = cmd.lower()
        if c in "mlt":
            nx, ny = (x + v[0], y + v[1]) if rel else (v[0], v[1])
        elif c == "h":
            nx, ny = (x + v[0] if rel else v[0]), y
        elif c == "v":
            nx, ny = x, (y + v[0] if rel else v[0])
        elif c in "qcs":
            for j in range(0, k - 2, 2):
                pts.append((x + v[j], y + v[j + 1]) if rel else (v[j], v[j + 1]))
            nx, ny = (x + v[-2], y + v[-1]) if rel else (v[-2], v[-1])
        else:  # arc: its radii around both ends bound it
            nx, ny = (x + v[5], y + v[6]) if rel else (v[5], v[6])
            cxm, cym = (x + nx) / 2, (y + ny) / 2
            pts += [(cxm - v[0], cym - v[1]), (cxm + v[0], cym + v[1])]
        pts.append((x, y))
        x, y = nx, ny
        pts.append((x, y))
        if c == "m":
            sx, sy = x, y
            cmd = "l" if rel else "L"
    return pts or [(0, 0)]


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], 1
        else:
            yield s


def spot_pic():
    """An item-use spot: drawn on a 300 x 200 plan, laid out 420 x 280 in its close-up."""
    p = Pic(SPOT_W, SPOT_H)
    p.begin(0, 0, SPOT_W / 300)
    return p


SPOT_W, SPOT_H = 420, 280
ROOT = None
WRITTEN = []


def save(name, p):
    path = os.path.join(ROOT, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(p.svg())
    WRITTEN.append(name)
