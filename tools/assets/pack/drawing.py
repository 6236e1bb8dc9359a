"""The pack's drawn pictures, painted with cairo (Debian's python3-cairo): vector shapes,
antialiased, soft shading and dark outlines, written as deterministic PNGs.

The style every picture keeps, so the screens look like one friendly game:

- Colours come from art.py's palette. A shape's outline is the dark partner of its fill
  (`edge`: WOOD -> WOOD_DARK, RED -> RED_DARK, ...; a colour without one gets a darker shade
  of itself); tiny details and faces use INK.
- Outline width follows the picture's size: `line_width(w, h)` is 3.5% of the shorter side,
  2 to 6 units. Details inside a shape use about half of it.
- Shading is soft and top-lit: a fill runs from a lighter tint at the top of its shape to the
  plain colour from its middle down, with a little darkening at the foot; a white gloss sits
  on round things. The plain colour stays the biggest area, so a thing and the place it goes
  read as the same colour.
- Corners are rounded: boxes by `corner(w, h)` (16% of the shorter side), polygons by
  `poly(..., round=...)`, line ends and joins always round.
- A thing on offer (a tool, a toy, a piece) is a whole object on a transparent ground, drawn
  large inside its picture, with a thick outline and a small soft shadow at its foot; no word
  is written on it. Pieces that go to different places differ in shape and colour. Places
  where something goes are dashed outlines in the colour of what goes there.
- Backgrounds (rooms, close-ups) are flat, calmer colours with thin outlines, so the things
  on them stand out.

A picture is declared with `picture(name, w, h, paint)`: `paint(c)` draws on a `Canvas`
`c` whose origin is the top-left corner, y downwards."""

import math

from . import art

try:
    import cairo
except ImportError:  # the generator tells how to get it; importing stays possible for the checks
    cairo = None

FONT = "DejaVu Sans"

# The dark partner of each palette colour, for outlines.
_EDGES = {art.WOOD: art.WOOD_DARK, art.GREEN: art.GREEN_DARK, art.BLUE: art.BLUE_DARK, art.RED: art.RED_DARK,
          art.YELLOW: art.YELLOW_DARK, art.PURPLE: art.PURPLE_DARK, art.PINK: art.PINK_DARK,
          art.GREY: art.GREY_DARK, art.WHITE: art.GREY_DARK, art.CREAM: art.WOOD_DARK, art.WALL: art.WOOD_DARK,
          art.SKY: art.BLUE_DARK}


def rgba(colour):
    """'#rrggbb' or '#rrggbbaa' as cairo's four 0..1 numbers."""
    c = colour.lstrip("#")
    vals = [int(c[i:i + 2], 16) / 255.0 for i in range(0, len(c), 2)]
    return tuple(vals + [1.0] * (4 - len(vals)))


def hexcolour(r, g, b, a=1.0):
    out = "#" + "".join(f"{round(max(0.0, min(1.0, v)) * 255):02x}" for v in (r, g, b))
    return out if a >= 1.0 else out + f"{round(a * 255):02x}"


def mix(colour, other, t):
    """`colour` moved `t` of the way towards `other`."""
    a, b = rgba(colour), rgba(other)
    return hexcolour(*[x + (y - x) * t for x, y in zip(a, b)])


def lighter(colour, t=0.3):
    return mix(colour, art.WHITE, t)


def darker(colour, t=0.3):
    return mix(colour, "#000000", t)


def edge(colour):
    """The outline colour of a fill."""
    return _EDGES.get(colour[:7].lower(), darker(colour[:7], 0.45))


def line_width(w, h):
    return max(2.0, min(6.0, round(min(w, h) * 0.035 * 2) / 2))


def corner(w, h):
    return min(w, h) * 0.16


class Canvas:
    """A picture being painted: shapes filled with soft shading and outlined."""

    def __init__(self, ctx, w, h):
        self.ctx, self.w, self.h = ctx, w, h
        self.lw = line_width(w, h)

    # --- paths (each starts a new path)

    def _rrect_path(self, x, y, w, h, r):
        c = self.ctx
        r = max(0.0, min(r, w / 2, h / 2))
        c.new_sub_path()
        c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
        c.close_path()

    def _ellipse_path(self, cx, cy, rx, ry):
        c = self.ctx
        c.save()
        c.translate(cx, cy)
        c.scale(max(rx, 0.01), max(ry, 0.01))
        c.new_sub_path()
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.close_path()

    def _poly_path(self, pts, r=0.0):
        c = self.ctx
        n = len(pts)
        if r <= 0:
            c.move_to(*pts[0])
            for p in pts[1:]:
                c.line_to(*p)
            c.close_path()
            return
        # Each corner cut back by up to r along both sides and joined by a curve through it.
        for i in range(n):
            p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
            d0, d1 = math.dist(p0, p1), math.dist(p1, p2)
            k0, k1 = min(r, d0 / 2) / max(d0, 1e-6), min(r, d1 / 2) / max(d1, 1e-6)
            a = (p1[0] + (p0[0] - p1[0]) * k0, p1[1] + (p0[1] - p1[1]) * k0)
            b = (p1[0] + (p2[0] - p1[0]) * k1, p1[1] + (p2[1] - p1[1]) * k1)
            if i == 0:
                c.move_to(*a)
            else:
                c.line_to(*a)
            c.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
        c.close_path()

    # --- filling and outlining the current path

    def _finish(self, fill, outline, width, shade, gloss=False):
        c = self.ctx
        x0, y0, x1, y1 = c.path_extents()
        if fill and fill != "none":
            if shade:
                g = cairo.LinearGradient(0, y0, 0, y1)
                g.add_color_stop_rgba(0.0, *rgba(lighter(fill[:7], 0.28) + fill[7:]))
                g.add_color_stop_rgba(0.42, *rgba(fill))
                g.add_color_stop_rgba(0.82, *rgba(fill))
                g.add_color_stop_rgba(1.0, *rgba(darker(fill[:7], 0.1) + fill[7:]))
                c.set_source(g)
            else:
                c.set_source_rgba(*rgba(fill))
            c.fill_preserve()
            if gloss:
                shape = c.copy_path()
                c.save()
                c.clip()
                w, h = x1 - x0, y1 - y0
                self._ellipse_path(x0 + w * 0.36, y0 + h * 0.26, w * 0.2, h * 0.11)
                c.set_source_rgba(1, 1, 1, 0.5)
                c.fill()
                c.restore()
                c.append_path(shape)
        if outline != "none":
            c.set_source_rgba(*rgba(outline or edge(fill)))
            c.set_line_width(width if width is not None else self.lw)
            c.set_line_join(cairo.LINE_JOIN_ROUND)
            c.set_line_cap(cairo.LINE_CAP_ROUND)
            c.stroke()
        c.new_path()

    def rect(self, x, y, w, h, fill, outline=None, r=None, width=None, shade=True, gloss=False):
        """A box with rounded corners (`r`, default `corner`)."""
        self._rrect_path(x, y, w, h, corner(w, h) if r is None else r)
        self._finish(fill, outline, width, shade, gloss)

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=None, shade=True, gloss=False):
        self._ellipse_path(cx, cy, rx, ry)
        self._finish(fill, outline, width, shade, gloss)

    def circle(self, cx, cy, r, fill, outline=None, width=None, shade=True, gloss=False):
        self.ellipse(cx, cy, r, r, fill, outline, width, shade, gloss)

    def poly(self, pts, fill, outline=None, round=3.0, width=None, shade=True, gloss=False):
        self._poly_path(pts, round)
        self._finish(fill, outline, width, shade, gloss)

    def path(self, build, fill, outline=None, width=None, shade=True, gloss=False):
        """A free shape: `build(ctx)` adds its path."""
        build(self.ctx)
        self._finish(fill, outline, width, shade, gloss)

    def line(self, pts, colour, width=None, dash=None):
        """An open stroke through the points, round at its ends."""
        c = self.ctx
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        self._stroke(colour, width, dash)

    def curve(self, p0, p1, p2, p3, colour, width=None):
        c = self.ctx
        c.move_to(*p0)
        c.curve_to(*p1, *p2, *p3)
        self._stroke(colour, width)

    def arc(self, cx, cy, r, a0, a1, colour, width=None):
        """An arc from `a0` to `a1` degrees (clockwise on screen, 0 pointing right)."""
        c = self.ctx
        c.new_sub_path()
        c.arc(cx, cy, r, math.radians(a0), math.radians(a1))
        self._stroke(colour, width)

    def _stroke(self, colour, width=None, dash=None):
        c = self.ctx
        c.set_source_rgba(*rgba(colour))
        c.set_line_width(width if width is not None else self.lw)
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.set_dash(dash or [])
        c.stroke()
        c.set_dash([])

    def dashed_rect(self, x, y, w, h, colour, r=14, width=4, wash="#ffffff70"):
        """Where something goes: a pale wash inside a dashed outline."""
        self._rrect_path(x, y, w, h, r)
        c = self.ctx
        c.set_source_rgba(*rgba(wash))
        c.fill_preserve()
        self._stroke(colour, width, [14, 10])

    def shadow(self, cx, cy, rx, ry, alpha=0.22):
        """The soft shadow a thing casts at its foot."""
        c = self.ctx
        c.save()
        c.translate(cx, cy)
        c.scale(max(rx, 0.01), max(ry, 0.01))
        g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
        g.add_color_stop_rgba(0, 0.1, 0.12, 0.15, alpha)
        g.add_color_stop_rgba(0.6, 0.1, 0.12, 0.15, alpha * 0.7)
        g.add_color_stop_rgba(1, 0.1, 0.12, 0.15, 0)
        c.set_source(g)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.fill()
        c.restore()

    def halo(self, cx, cy, r, colour, solid=0.0):
        """A soft round light: full colour out to `solid` of r, fading to nothing at r."""
        c = self.ctx
        g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
        cr, cg, cb, ca = rgba(colour)
        g.add_color_stop_rgba(0, cr, cg, cb, ca)
        if solid > 0:
            g.add_color_stop_rgba(solid, cr, cg, cb, ca)
        g.add_color_stop_rgba(1, cr, cg, cb, 0)
        c.set_source(g)
        c.arc(cx, cy, r, 0, 2 * math.pi)
        c.fill()

    def fill_all(self, colour):
        self.ctx.set_source_rgba(*rgba(colour))
        self.ctx.paint()

    def band(self, x, y, w, h, colour):
        """A flat, unoutlined rectangle (walls, floors)."""
        self.ctx.rectangle(x, y, w, h)
        self.ctx.set_source_rgba(*rgba(colour))
        self.ctx.fill()

    def vband(self, x, y, w, h, top, bottom):
        """A flat rectangle shaded from `top` to `bottom` (sky, walls)."""
        g = cairo.LinearGradient(0, y, 0, y + h)
        g.add_color_stop_rgba(0, *rgba(top))
        g.add_color_stop_rgba(1, *rgba(bottom))
        self.ctx.rectangle(x, y, w, h)
        self.ctx.set_source(g)
        self.ctx.fill()

    def mark(self, shape, cx, cy, r, fill, outline, width=None):
        """A shape a child can name (star, circle, triangle, square), flat so its colour reads
        plainly; the marks of art.MARKS tell a thing and its place apart from the others."""
        w = width or max(2.0, r * 0.16)
        if shape == "star":
            pts = [(cx + (r if i % 2 == 0 else r * 0.45) * math.cos(-math.pi / 2 + i * math.pi / 5),
                    cy + (r if i % 2 == 0 else r * 0.45) * math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10)]
            self.poly(pts, fill, outline, round=r * 0.08, width=w, shade=False)
        elif shape == "circle":
            self.circle(cx, cy, r * 0.85, fill, outline, width=w, shade=False)
        elif shape == "triangle":
            self.poly([(cx, cy - r), (cx + r * 0.95, cy + r * 0.72), (cx - r * 0.95, cy + r * 0.72)], fill, outline,
                      round=r * 0.18, width=w, shade=False)
        else:
            self.rect(cx - r * 0.75, cy - r * 0.75, r * 1.5, r * 1.5, fill, outline, r=r * 0.15, width=w,
                      shade=False)

    def text(self, text, x, y, w, h, colour, size=None, outline=None):
        """Words fitted into a box, centred, line by line (banners for parents, the title)."""
        c = self.ctx
        c.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        lines = text.split("\n")
        size = size or h / len(lines) * 0.78
        c.set_font_size(size)
        widest = max(c.text_extents(s).x_advance for s in lines)
        if widest > w:
            size *= w / widest
            c.set_font_size(size)
        asc, desc = c.font_extents()[:2]
        step = (asc + desc) * 1.05
        top = y + (h - step * len(lines)) / 2
        for i, s in enumerate(lines):
            ext = c.text_extents(s)
            c.move_to(x + (w - ext.x_advance) / 2, top + i * step + asc)
            c.text_path(s)
        if outline:
            c.set_source_rgba(*rgba(outline))
            c.set_line_width(max(2.0, size * 0.14))
            c.set_line_join(cairo.LINE_JOIN_ROUND)
            c.stroke_preserve()
        c.set_source_rgba(*rgba(colour))
        c.fill()

    # --- placement helpers

    def at(self, x, y, angle=0.0, scale=1.0):
        """A context manager drawing in a space moved to (x, y), turned `angle` degrees."""
        return _Moved(self.ctx, x, y, angle, scale)


class _Moved:
    def __init__(self, ctx, x, y, angle, scale):
        self.ctx, self.args = ctx, (x, y, angle, scale)

    def __enter__(self):
        x, y, angle, scale = self.args
        self.ctx.save()
        self.ctx.translate(x, y)
        self.ctx.rotate(math.radians(angle))
        self.ctx.scale(scale, scale)

    def __exit__(self, *exc):
        self.ctx.restore()


def render(w, h, paint):
    """The PNG bytes of a picture `paint` draws, deterministic for the same drawing."""
    if cairo is None:
        raise SystemExit("the pack's pictures need Debian's python3-cairo: run scripts/dev.sh pack "
                         "(the generator runs with /usr/bin/python3)")
    import io
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(fo)
    paint(Canvas(ctx, w, h))
    surface.flush()
    out = io.BytesIO()
    surface.write_to_png(out)
    return out.getvalue()


def picture(name, w, h, paint):
    """Declares a picture painted by `paint(canvas)`."""
    return art.painted(name, w, h, paint)


# --- pictures many screens share


def button_face(c, fill, r=None):
    """A round button's body: a shaded disc with its dark rim and a gloss."""
    s = min(c.w, c.h)
    r = r or s / 2 - c.lw / 2 - 1
    c.circle(c.w / 2, c.h / 2, r, fill, gloss=True)


def arrow(c, cx, cy, size, colour, direction=1, outline=None):
    """A fat arrow pointing right (direction 1) or left (-1)."""
    d = direction
    s = size / 2
    pts = [(cx - s * d, cy - s * 0.32), (cx + s * 0.1 * d, cy - s * 0.32), (cx + s * 0.1 * d, cy - s * 0.8),
           (cx + s * d, cy), (cx + s * 0.1 * d, cy + s * 0.8), (cx + s * 0.1 * d, cy + s * 0.32),
           (cx - s * d, cy + s * 0.32)]
    c.poly(pts, colour, outline or "none", round=s * 0.12, shade=False)


def tick(c, cx, cy, size, colour, outline=None):
    s = size / 2
    c.line([(cx - s * 0.7, cy), (cx - s * 0.2, cy + s * 0.55), (cx + s * 0.75, cy - s * 0.6)], outline or art.INK,
           width=size * 0.3)
    c.line([(cx - s * 0.7, cy), (cx - s * 0.2, cy + s * 0.55), (cx + s * 0.75, cy - s * 0.6)], colour,
           width=size * 0.18)


def cross(c, cx, cy, size, colour, outline=None):
    s = size * 0.36
    for a, b in (((cx - s, cy - s), (cx + s, cy + s)), ((cx + s, cy - s), (cx - s, cy + s))):
        if outline:
            c.line([a, b], outline, width=size * 0.3)
    for a, b in (((cx - s, cy - s), (cx + s, cy + s)), ((cx + s, cy - s), (cx - s, cy + s))):
        c.line([a, b], colour, width=size * 0.18)


def star_points(cx, cy, r, inner=0.48, n=5):
    return [(cx + (r if i % 2 == 0 else r * inner) * math.cos(-math.pi / 2 + i * math.pi / n),
             cy + (r if i % 2 == 0 else r * inner) * math.sin(-math.pi / 2 + i * math.pi / n)) for i in range(2 * n)]


def heart(c, cx, cy, size, fill, outline=None):
    s = size / 2

    def build(ctx):
        ctx.move_to(cx, cy + s * 0.9)
        ctx.curve_to(cx - s * 1.3, cy + s * 0.05, cx - s * 0.75, cy - s * 1.0, cx, cy - s * 0.4)
        ctx.curve_to(cx + s * 0.75, cy - s * 1.0, cx + s * 1.3, cy + s * 0.05, cx, cy + s * 0.9)
        ctx.close_path()

    c.path(build, fill, outline, gloss=True)
