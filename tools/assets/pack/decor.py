"""The decorations a child picks and places, six of each kind: `kind(c, x, y, w, h, n)` draws
variant n (1..6) into the box. Variants differ in colour and pattern, never in a word. Also
the spot a kind goes on: a faint picture of what belongs there."""

import math

from . import art, drawing, things

FILLS = [art.RED, art.BLUE, art.GREEN, art.PINK, art.YELLOW, art.PURPLE]
W = art.WHITE
INK = art.INK


def _fill(n):
    return FILLS[(n - 1) % 6]


def carpet(c, x, y, w, h, n):
    fill = _fill(n)
    e = drawing.edge(fill)
    for k in range(int(w / 10)):
        xx = x + 8 + k * (w - 16) / max(1, int(w / 10) - 1)
        c.line([(xx, y + 2), (xx, y + h - 2)], art.WOOD_DARK, width=2)
    c.rect(x + 6, y + h * 0.1, w - 12, h * 0.8, fill, e, r=h * 0.2)
    inner = drawing.lighter(fill, 0.45)
    c.rect(x + 16, y + h * 0.24, w - 32, h * 0.52, "none", inner, r=h * 0.14, width=max(2, h * 0.05))
    cx, cy = x + w / 2, y + h / 2
    s = h * 0.18
    pattern = (n - 1) % 3
    for k in (-2, -1, 0, 1, 2):
        px = cx + k * w * 0.16
        if pattern == 0:
            c.poly([(px, cy - s), (px + s, cy), (px, cy + s), (px - s, cy)], inner, "none", round=2, shade=False)
        elif pattern == 1:
            c.circle(px, cy, s * 0.7, inner, "none", shade=False)
        else:
            things.star(c, px, cy, s, inner, "none")


_SCENES = ["sun", "flower", "fish", "boat", "heart", "tree"]


def wall_picture(c, x, y, w, h, n):
    frame = [art.WOOD, art.YELLOW, art.BLUE, art.PINK, art.GREEN, art.PURPLE][(n - 1) % 6]
    c.rect(x + 2, y + 2, w - 4, h - 4, frame, r=8)
    ix, iy, iw, ih = x + w * 0.14, y + h * 0.16, w * 0.72, h * 0.68
    c.rect(ix, iy, iw, ih, "#e8f6ff", drawing.edge(frame), r=4, width=2, shade=False)
    c.ctx.save()
    c.ctx.rectangle(ix + 1, iy + 1, iw - 2, ih - 2)
    c.ctx.clip()
    scene = _SCENES[(n - 1) % 6]
    cx, cy, s = ix + iw / 2, iy + ih / 2, min(iw, ih)
    if scene in ("sun", "tree", "flower"):
        c.band(ix, iy + ih * 0.7, iw, ih * 0.3, things.LEAF)
    if scene == "sun":
        things.sun(c, cx, cy - s * 0.1, s * 0.22)
    elif scene == "flower":
        c.line([(cx, cy), (cx, iy + ih)], art.GREEN_DARK, width=3)
        things.flower(c, cx, cy - s * 0.05, s * 0.26, art.PINK)
    elif scene == "fish":
        c.band(ix, iy, iw, ih, "#7fc4ef")
        c.ellipse(cx - s * 0.05, cy, s * 0.3, s * 0.2, art.YELLOW, art.YELLOW_DARK, width=2)
        c.poly([(cx + s * 0.2, cy), (cx + s * 0.42, cy - s * 0.18), (cx + s * 0.42, cy + s * 0.18)], art.YELLOW,
               art.YELLOW_DARK, round=2, width=2)
        c.circle(cx - s * 0.2, cy - s * 0.04, s * 0.05, INK, "none", shade=False)
    elif scene == "boat":
        c.band(ix, iy + ih * 0.65, iw, ih * 0.35, "#4a90d9")
        c.poly([(cx - s * 0.4, cy + s * 0.12), (cx + s * 0.4, cy + s * 0.12), (cx + s * 0.28, cy + s * 0.3),
                (cx - s * 0.28, cy + s * 0.3)], art.RED, art.RED_DARK, round=2, width=2)
        c.poly([(cx, cy - s * 0.36), (cx + s * 0.3, cy + s * 0.06), (cx, cy + s * 0.06)], W, art.GREY_DARK, round=2,
               width=2)
    elif scene == "heart":
        drawing.heart(c, cx, cy, s * 0.6, art.RED, art.RED_DARK)
    else:
        c.rect(cx - s * 0.06, cy, s * 0.12, s * 0.4, art.WOOD, art.WOOD_DARK, r=2, width=2)
        c.circle(cx, cy - s * 0.08, s * 0.3, art.GREEN, art.GREEN_DARK, width=2)
    c.ctx.restore()


def pot_plant(c, x, y, w, h, n):
    """A potted plant (the plant stands on the bottom of its box)."""
    pot = _fill(n)
    cx = x + w / 2
    kind = (n - 1) % 3
    if kind == 0:  # a cactus
        c.rect(cx - w * 0.14, y + h * 0.12, w * 0.28, h * 0.56, things.LEAF, art.GREEN_DARK, r=w * 0.14)
        c.rect(cx - w * 0.38, y + h * 0.3, w * 0.18, h * 0.24, things.LEAF, art.GREEN_DARK, r=w * 0.09)
        c.rect(cx + w * 0.2, y + h * 0.22, w * 0.18, h * 0.24, things.LEAF, art.GREEN_DARK, r=w * 0.09)
        things.flower(c, cx, y + h * 0.12, w * 0.1, art.PINK)
    elif kind == 1:  # a round bush
        for dx, dy, r in ((-0.18, 0.42, 0.24), (0.18, 0.42, 0.24), (0, 0.28, 0.28)):
            c.circle(cx + w * dx, y + h * dy, w * r, things.LEAF, art.GREEN_DARK)
    else:  # tall leaves
        for a in (-28, -10, 10, 28):
            with c.at(cx, y + h * 0.62, angle=a):
                c.ellipse(0, -h * 0.26, w * 0.1, h * 0.26, things.LEAF, art.GREEN_DARK, width=2)
    c.poly([(x + w * 0.16, y + h * 0.62), (x + w * 0.84, y + h * 0.62), (x + w * 0.74, y + h * 0.98),
            (x + w * 0.26, y + h * 0.98)], pot, round=w * 0.06)
    c.rect(x + w * 0.12, y + h * 0.6, w * 0.76, h * 0.08, drawing.lighter(pot, 0.2), drawing.edge(pot), r=3)


def vase(c, x, y, w, h, n):
    """A vase of flowers."""
    body = _fill(n)
    petals = FILLS[n % 6]
    cx = x + w / 2
    for dx, top in ((-0.24, 0.2), (0, 0.1), (0.24, 0.2)):
        c.line([(cx, y + h * 0.6), (cx + w * dx, y + h * top)], art.GREEN_DARK, width=3)
    for dx, top in ((-0.24, 0.2), (0, 0.1), (0.24, 0.2)):
        things.flower(c, cx + w * dx, y + h * top, w * 0.13, petals, art.YELLOW)

    def build(ctx):
        ctx.move_to(cx - w * 0.16, y + h * 0.52)
        ctx.line_to(cx + w * 0.16, y + h * 0.52)
        ctx.curve_to(cx + w * 0.42, y + h * 0.7, cx + w * 0.36, y + h * 0.96, cx + w * 0.2, y + h * 0.98)
        ctx.line_to(cx - w * 0.2, y + h * 0.98)
        ctx.curve_to(cx - w * 0.36, y + h * 0.96, cx - w * 0.42, y + h * 0.7, cx - w * 0.16, y + h * 0.52)
        ctx.close_path()

    c.path(build, body, gloss=True)


def rack(c, x, y, w, h, n):
    """A wall rack with cups and jars."""
    wood = [art.WOOD, art.RED, art.BLUE, art.GREEN, art.YELLOW, art.PURPLE][(n - 1) % 6]
    c.rect(x + 2, y + h * 0.7, w - 4, h * 0.16, wood, r=4)
    for k in range(2):
        c.rect(x + w * (0.08 + 0.78 * k), y + h * 0.5, w * 0.06, h * 0.48, wood, r=3)
    things.cup(c, x + w * 0.1, y + h * 0.28, w * 0.26, h * 0.44, FILLS[n % 6])
    c.rect(x + w * 0.42, y + h * 0.12, w * 0.18, h * 0.58, "#e8f6ffe0", art.GREY_DARK, r=4)
    c.rect(x + w * 0.44, y + h * 0.36, w * 0.14, h * 0.32, FILLS[(n + 2) % 6], "none", r=3)
    c.rect(x + w * 0.4, y + h * 0.06, w * 0.22, h * 0.1, art.WOOD, art.WOOD_DARK, r=3)
    things.cup(c, x + w * 0.64, y + h * 0.28, w * 0.26, h * 0.44, FILLS[(n + 4) % 6])


def magnet(c, x, y, w, h, n):
    """A round fridge magnet with a sign on it: a star, a heart, an apple, a flower, a fish or a
    sun."""
    fill = _fill(n)
    cx, cy, s = x + w / 2, y + h / 2, min(w, h)
    c.circle(cx, cy, s / 2 - 3, fill, gloss=True)
    s *= 0.62
    kind = (n - 1) % 6
    e = drawing.edge(fill)
    if kind == 0:
        things.star(c, cx, cy, s * 0.46, W, e, width=2)
    elif kind == 1:
        drawing.heart(c, cx, cy, s * 0.86, W, e)
    elif kind == 2:
        c.line([(cx, cy - s * 0.3), (cx + s * 0.06, cy - s * 0.46)], art.WOOD_DARK, width=3)
        c.ellipse(cx + s * 0.16, cy - s * 0.38, s * 0.12, s * 0.06, things.LEAF, art.GREEN_DARK, width=1.5)
        c.circle(cx, cy + s * 0.06, s * 0.36, W, e, width=2)
    elif kind == 3:
        things.flower(c, cx, cy, s * 0.42, W, art.YELLOW)
    elif kind == 4:
        c.poly([(cx + s * 0.2, cy), (cx + s * 0.46, cy - s * 0.24), (cx + s * 0.46, cy + s * 0.24)], W, e, round=3,
               width=2)
        c.ellipse(cx - s * 0.06, cy, s * 0.34, s * 0.26, W, e, width=2)
        c.circle(cx - s * 0.22, cy - s * 0.04, s * 0.05, INK, "none", shade=False)
    else:
        for k in range(8):
            a = k * math.pi / 4
            c.line([(cx + s * 0.3 * math.cos(a), cy + s * 0.3 * math.sin(a)),
                    (cx + s * 0.46 * math.cos(a), cy + s * 0.46 * math.sin(a))], W, width=3)
        c.circle(cx, cy, s * 0.28, W, e, width=2)


def doors(c, x, y, w, h, n):
    """A pair of cabinet doors with knobs."""
    fill = _fill(n)
    for k in range(2):
        dx = x + 3 + k * (w - 6) / 2
        c.rect(dx + 2, y + 3, (w - 6) / 2 - 4, h - 6, fill, r=8)
        c.rect(dx + 12, y + 14, (w - 6) / 2 - 24, h - 28, "none", drawing.lighter(fill, 0.4), r=6, width=3)
        kx = dx + ((w - 6) / 2 - 16 if k == 0 else 14)
        c.circle(kx, y + h / 2, 6, art.YELLOW, art.YELLOW_DARK, width=2)


def fitted(draw, n, w, h, box_w, box_h):
    """Draws a w x h picture of `draw` scaled to fit the box, centred (for thumbnails and
    buttons)."""
    def paint(c, x, y, bw, bh):
        s = min(bw / w, bh / h)
        with c.at(x + (bw - w * s) / 2, y + (bh - h * s) / 2, scale=s):
            draw(c, 0, 0, w, h, n)
    return paint


def _pot_only(c, x, y, w, h, n):
    """What every potted plant has in the same place: its pot."""
    c.poly([(x + w * 0.16, y + h * 0.62), (x + w * 0.84, y + h * 0.62), (x + w * 0.74, y + h * 0.98),
            (x + w * 0.26, y + h * 0.98)], art.GREY, round=w * 0.06)
    c.rect(x + w * 0.12, y + h * 0.6, w * 0.76, h * 0.08, art.GREY, art.GREY_DARK, r=3)


# The faint picture on a spot: a part every variant covers, so a placed one hides it whole.
GHOSTS = {"pot_plant": _pot_only}


def spot(name, w, h, draw, size=None, alpha=0.3):
    """Where a decoration goes: a faint picture of what belongs there, exactly where a placed
    picture (`size`, centred; default the spot's own) lies, so the placed one hides it whole."""
    pw, ph = size or (w, h)
    ghost = GHOSTS.get(draw.__name__, draw)

    def paint(c):
        c.ctx.push_group()
        ghost(c, (w - pw) / 2, (h - ph) / 2, pw, ph, 1)
        c.ctx.pop_group_to_source()
        c.ctx.paint_with_alpha(alpha)
    return drawing.picture(name, w, h, paint)
