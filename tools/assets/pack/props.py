"""Things of the bedroom and the garden drawn in the pack's style (drawing.py): toys, tools,
dirt, furniture and decorations, each a painter `f(c, w, h, ...)` that fills a w x h box of
canvas `c` (origin top left, y down), so one painter serves a thing, its thumbnail and its
ghost on the spot where it goes. No painter writes a word."""

import math

from . import art, drawing, room, things
from .drawing import darker, lighter

INK = art.INK
SKIN = "#f6c9a4"
WATER = "#7fc4ef"
WATER_DARK = "#3b7fb0"
DUST = "#8d8172"
DUST_DARK = "#5e5347"
MUD = "#8a6240"
SOIL = "#7a5234"
SOIL_DARK = "#4a2f1a"
GLASS = "#d8eef7"
LEAF = "#a6d64a"
LEAF_DARK = "#3f5a12"
SILVER = "#c9d2d9"


# --- declaring pictures


def boxed(fn, *args):
    """A painter of things.py (which fills a box x, y, w, h of the canvas) as one of the whole
    picture, so a room here shows the same ball, mop or basket as the other rooms."""
    def paint(c, w, h):
        fn(c, 0, 0, w, h, *args)
    return paint


def pic(name, w, h, fn, *args):
    """A picture of `fn` filling the whole w x h."""
    def paint(c):
        fn(c, w, h, *args)
    return drawing.picture(name, w, h, paint)


def _fit(c, fn, w, h, args, box, alpha=1.0):
    """`fn`'s w x h drawing scaled into box (x, y, bw, bh), centred, kept in proportion."""
    x, y, bw, bh = box
    s = min(bw / w, bh / h)
    ctx = c.ctx
    if alpha < 1:
        ctx.push_group()
    old = c.lw
    with c.at(x + (bw - w * s) / 2, y + (bh - h * s) / 2, scale=s):
        c.lw = drawing.line_width(w, h)
        fn(c, w, h, *args)
    c.lw = old
    if alpha < 1:
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(alpha)


def icon(name, w, h, fn, fw, fh, *args, fill=None):
    """A button face: the thing drawn over a coloured round box (or alone)."""
    def paint(c):
        if fill:
            c.rect(2, 2, w - 4, h - 4, fill, r=12, width=3)
        _fit(c, fn, fw, fh, args, (6, 5, w - 12, h - 10))
    return drawing.picture(name, w, h, paint)


def spot(name, w, h, colour, fn=None, fw=0, fh=0, *args, inset=3, ghost=0.28):
    """Where a thing goes: a dashed outline in its colour round a faint ghost of it, so the
    child sees what belongs there."""
    def paint(c):
        c.dashed_rect(inset, inset, w - 2 * inset, h - 2 * inset, colour, r=min(12, min(w, h) * 0.2),
                      width=3 if min(w, h) < 70 else 4, wash="#ffffff50")
        if fn:
            _fit(c, fn, fw, fh, args, (inset + 6, inset + 6, w - 2 * inset - 12, h - 2 * inset - 12), alpha=ghost)
    return drawing.picture(name, w, h, paint)


def variant(fn, coloured_only=False):
    """A painter here as a decoration painter of decor.py's kind, `draw(c, x, y, w, h, n)`:
    variant n of six wears the n-th decoration colour (and, unless `coloured_only`, the n-th
    pattern)."""
    def draw(c, x, y, w, h, n):
        fill = room.DECO_FILLS[(n - 1) % len(room.DECO_FILLS)]
        with c.at(x, y):
            if coloured_only:
                fn(c, w, h, fill)
            else:
                fn(c, w, h, fill, n - 1)
    return draw


def ghost_spot(name, w, h, draw, alpha=0.3):
    """A decoration spot 10 larger on each side than its w x h pictures: a faint picture of what
    goes there, exactly where a placed picture lies, so the placed picture hides it whole (even
    through the gaps of a bench or a bird house, where an outline would show)."""
    def paint(c):
        c.ctx.push_group()
        with c.at(10, 10):
            draw(c, 0, 0, w, h, 1)
        c.ctx.pop_group_to_source()
        c.ctx.paint_with_alpha(alpha)
    return drawing.picture(name, w + 20, h + 20, paint)


# --- small helpers


def _blob(c, pts_r, fill, outline=None, width=None, shade=True):
    """A soft lumpy shape: the union of circles [(x, y, r), ...] outlined as one."""
    ctx = c.ctx
    lw = c.lw if width is None else width
    ctx.push_group()
    for x, y, r in pts_r:
        ctx.new_sub_path()
        ctx.arc(x, y, r + lw / 2, 0, 2 * math.pi)
    ctx.set_source_rgba(*drawing.rgba(outline or drawing.edge(fill)))
    ctx.fill()
    for x, y, r in pts_r:
        ctx.new_sub_path()
        ctx.arc(x, y, r - lw / 2, 0, 2 * math.pi)
    ext = ctx.path_extents()
    if shade:
        import cairo
        g = cairo.LinearGradient(0, ext[1], 0, ext[3])
        g.add_color_stop_rgba(0, *drawing.rgba(lighter(fill, 0.25)))
        g.add_color_stop_rgba(0.45, *drawing.rgba(fill))
        g.add_color_stop_rgba(1, *drawing.rgba(darker(fill, 0.08)))
        ctx.set_source(g)
    else:
        ctx.set_source_rgba(*drawing.rgba(fill))
    ctx.fill()
    ctx.pop_group_to_source()
    ctx.paint()


def _sparkle(c, x, y, r, colour=art.WHITE):
    c.poly([(x, y - r), (x + r * 0.25, y - r * 0.25), (x + r, y), (x + r * 0.25, y + r * 0.25), (x, y + r),
            (x - r * 0.25, y + r * 0.25), (x - r, y), (x - r * 0.25, y - r * 0.25)], colour, "none", round=1,
           shade=False)


def _flower_head(c, x, y, r, petal, centre=art.YELLOW, n=5):
    for i in range(n):
        a = -math.pi / 2 + i * 2 * math.pi / n
        c.circle(x + r * 0.6 * math.cos(a), y + r * 0.6 * math.sin(a), r * 0.45, petal, width=max(1.5, r * 0.12))
    c.circle(x, y, r * 0.36, centre, width=max(1.5, r * 0.1))


# --- toys and things




def sock(c, w, h, fill=art.BLUE):
    lw = c.lw
    c.shadow(w * 0.54, h * 0.93, w * 0.42, h * 0.06)
    pts = [(w * 0.12, h * 0.06), (w * 0.5, h * 0.06), (w * 0.5, h * 0.5), (w * 0.84, h * 0.5), (w * 0.96, h * 0.7),
           (w * 0.88, h * 0.92), (w * 0.2, h * 0.92), (w * 0.1, h * 0.72)]
    c.poly(pts, fill, round=h * 0.16)
    c.rect(w * 0.12 - lw / 2, h * 0.06, w * 0.38 + lw, h * 0.18, art.WHITE, r=3, shade=False)
    c.line([(w * 0.14, h * 0.36), (w * 0.48, h * 0.36)], art.WHITE, width=lw * 1.3)
    c.ellipse(w * 0.86, h * 0.72, w * 0.08, h * 0.17, darker(fill, 0.2), "none", shade=False)
    c.ellipse(w * 0.18, h * 0.78, w * 0.07, h * 0.12, darker(fill, 0.2), "none", shade=False)


def doll(c, w, h, fill=art.PURPLE):
    cx = w / 2
    c.shadow(cx, h - 3, w * 0.3, 3)
    for sx in (-1, 1):  # legs and arms
        c.rect(cx + sx * w * 0.12 - w * 0.06, h * 0.72, w * 0.12, h * 0.22, SKIN, r=3)
        c.line([(cx + sx * w * 0.18, h * 0.44), (cx + sx * w * 0.38, h * 0.62)], darker(SKIN, 0.35), width=w * 0.14)
        c.line([(cx + sx * w * 0.18, h * 0.44), (cx + sx * w * 0.38, h * 0.62)], SKIN, width=w * 0.09)
    c.poly([(cx - w * 0.16, h * 0.38), (cx + w * 0.16, h * 0.38), (cx + w * 0.36, h * 0.8), (cx - w * 0.36, h * 0.8)],
           fill, round=4)
    c.circle(cx, h * 0.22, w * 0.2, SKIN)
    c.path(lambda x: (x.arc(cx, h * 0.2, w * 0.22, math.pi, 2 * math.pi), x.close_path()), "#8a4a12", width=2)
    c.circle(cx - w * 0.07, h * 0.23, 1.6, INK, "none", shade=False)
    c.circle(cx + w * 0.07, h * 0.23, 1.6, INK, "none", shade=False)
    c.arc(cx, h * 0.26, w * 0.06, 20, 160, INK, width=1.5)


def shoe(c, w, h, fill=art.YELLOW):
    lw = c.lw
    c.shadow(w / 2, h * 0.92, w * 0.46, h * 0.07)
    c.poly([(w * 0.06, h * 0.2), (w * 0.4, h * 0.2), (w * 0.55, h * 0.48), (w * 0.86, h * 0.56), (w * 0.96, h * 0.8),
            (w * 0.04, h * 0.8)], fill, round=h * 0.18)
    c.rect(w * 0.03, h * 0.72, w * 0.94, h * 0.2, art.WHITE, art.GREY_DARK, r=h * 0.09, shade=False)
    for k in range(3):
        x = w * (0.32 + k * 0.08)
        c.line([(x, h * 0.3 + k * 3), (x + w * 0.06, h * 0.42 + k * 3)], art.WHITE, width=lw * 0.8)


def clock(c, w, h, fill=art.YELLOW):
    cx, cy, r = w / 2, h * 0.56, min(w, h * 1.1) * 0.4
    for sx in (-1, 1):
        c.line([(cx + sx * r * 0.5, cy + r * 0.8), (cx + sx * r * 0.7, h - 2)], INK, width=3)
        c.circle(cx + sx * r * 0.74, cy - r * 0.84, r * 0.34, fill, width=1.5)
    c.circle(cx, cy, r, fill, width=1.5)
    c.circle(cx, cy, r * 0.56, art.WHITE, "none", shade=False)
    c.line([(cx, cy), (cx, cy - r * 0.5)], INK, width=2)
    c.line([(cx, cy), (cx + r * 0.38, cy + r * 0.1)], INK, width=2)


def books(c, w, h, fill=art.GREEN):
    c.shadow(w * 0.52, h * 0.93, w * 0.44, h * 0.06)
    rows = [(0.1, 0.62, 0.86), (0.18, 0.34, 0.76), (0.06, 0.06, 0.7)]
    for x0, y0, bw in rows:
        x, y, ww, hh = w * x0, h * y0, w * bw, h * 0.28
        c.rect(x, y, ww, hh, fill, r=3)
        c.rect(x + ww - w * 0.14, y + 3, w * 0.1, hh - 6, art.CREAM, "none", r=1, shade=False)
        c.line([(x + w * 0.12, y + 2), (x + w * 0.12, y + hh - 2)], art.GREEN_DARK, width=1.5)


def photo(c, w, h, fill=art.BLUE):
    lw = c.lw
    c.rect(lw, lw, w - 2 * lw, h - 2 * lw, fill, r=5, shade=False)
    x, y, iw, ih = w * 0.24, h * 0.24, w * 0.52, h * 0.52
    c.rect(x, y, iw, ih, art.CREAM, darker(fill, 0.4), r=2, width=1.5, shade=False)
    c.circle(x + iw * 0.3, y + ih * 0.32, iw * 0.13, art.RED, "none", shade=False)
    c.poly([(x + 2, y + ih - 2), (x + iw * 0.55, y + ih * 0.45), (x + iw - 2, y + ih - 2)], art.GREEN_DARK, "none",
           round=1, shade=False)


def lamp(c, w, h, fill=art.PINK):
    cx = w / 2
    c.shadow(cx, h * 0.93, w * 0.32, h * 0.05)
    c.rect(cx - w * 0.05, h * 0.5, w * 0.1, h * 0.34, art.GREY, r=2)
    c.ellipse(cx, h * 0.88, w * 0.28, h * 0.08, fill)
    c.poly([(w * 0.26, h * 0.08), (w * 0.74, h * 0.08), (w * 0.92, h * 0.56), (w * 0.08, h * 0.56)], fill, round=4)


def bucket(c, w, h, fill=art.BLUE):
    c.shadow(w / 2, h * 0.95, w * 0.34, h * 0.04)
    c.arc(w / 2, h * 0.36, w * 0.34, 180, 360, art.GREY_DARK, width=3)
    c.poly([(w * 0.12, h * 0.34), (w * 0.88, h * 0.34), (w * 0.78, h * 0.94), (w * 0.22, h * 0.94)], fill, round=4)
    c.rect(w * 0.08, h * 0.28, w * 0.84, h * 0.12, lighter(fill, 0.25), r=4, shade=False)
    c.mark("star", w / 2, h * 0.64, h * 0.14, art.YELLOW, art.YELLOW_DARK)


def kite(c, w, h, fill=art.PURPLE):
    cx, cy = w * 0.42, h * 0.42
    pts = [(cx, h * 0.04), (cx + w * 0.3, cy), (cx, h * 0.82), (cx - w * 0.3, cy)]
    c.curve((cx, h * 0.82), (cx + w * 0.2, h * 0.95), (w * 0.7, h * 0.6), (w * 0.95, h * 0.9), INK, width=1.5)
    for k, t in enumerate((0.3, 0.6)):
        bx, by = cx + (w * 0.53 - cx) * t * 1.4, h * 0.84 + (t * 0.1) * h
        c.poly([(bx - 5, by - 4), (bx + 5, by + 4), (bx - 5, by + 4), (bx + 5, by - 4)],
               [art.RED, art.YELLOW][k], round=1, width=1.5)
    c.poly(pts, fill, round=3)
    c.line([pts[0], pts[2]], lighter(fill, 0.5), width=2)
    c.line([pts[1], pts[3]], lighter(fill, 0.5), width=2)


def toy_spade(c, w, h, fill=art.YELLOW):
    c.shadow(w / 2, h * 0.9, w * 0.44, h * 0.07)
    c.rect(w * 0.04, h * 0.38, w * 0.5, h * 0.2, art.RED, r=h * 0.1)
    c.poly([(w * 0.5, h * 0.16), (w * 0.8, h * 0.12), (w * 0.97, h * 0.48), (w * 0.8, h * 0.86), (w * 0.5, h * 0.8)],
           fill, round=6)


# --- tools




def broom(c, w, h, fill=art.YELLOW):
    """A broom lying flat: a long handle and a fan of straw."""
    c.rect(w * 0.02, h * 0.36, w * 0.62, h * 0.14, art.WOOD, r=h * 0.07)
    c.poly([(w * 0.62, h * 0.3), (w * 0.7, h * 0.22), (w * 0.98, h * 0.06), (w * 0.98, h * 0.94), (w * 0.7, h * 0.64),
            (w * 0.62, h * 0.56)], fill, round=4)
    for k in range(6):
        y = h * (0.2 + k * 0.12)
        c.line([(w * 0.74, h * 0.43 + (y - h * 0.43) * 0.4), (w * 0.95, y)], darker(fill, 0.35), width=1.5)
    c.rect(w * 0.6, h * 0.28, w * 0.08, h * 0.3, art.RED, r=3)








def long_duster(c, w, h, fill=art.PINK):
    """things.py's feather duster on a long handle, for a duster taller than it is wide (held low
    on the handle, it reaches up to a web)."""
    top = min(h, w * 1.6)
    hw = (w - 4) * 0.16
    things.duster(c, 2, 2, w - 4, top - 4, fill)
    c.rect(w / 2 - hw / 2, top * 0.58, hw, h - top * 0.58 - 2, art.WOOD, art.WOOD_DARK, r=hw / 2)


def hand_shower(c, w, h, fill=art.GREY):
    """A shower head on its handle, pointing right; its face at the right edge, halfway down."""
    cy = h * 0.44
    c.curve((w * 0.08, cy), (-w * 0.05, h * 0.7), (w * 0.2, h * 0.95), (w * 0.02, h * 0.98), art.GREY_DARK, width=5)
    c.rect(w * 0.04, cy - h * 0.11, w * 0.56, h * 0.22, fill, r=h * 0.1, gloss=True)
    c.poly([(w * 0.55, cy - h * 0.16), (w * 0.94, cy - h * 0.4), (w * 0.94, cy + h * 0.4), (w * 0.55, cy + h * 0.16)],
           fill, round=5)
    c.rect(w * 0.88, cy - h * 0.42, w * 0.1, h * 0.84, art.BLUE, r=4)
    for k in range(4):
        c.circle(w * 0.93, cy - h * 0.27 + k * h * 0.18, 2.2, art.BLUE_DARK, "none", shade=False)


def needle(c, w, h, fill=art.GREY):
    """A needle lying up to the right, its red thread running from the eye."""
    pts = [(w * 0.03, h * 0.96), (w * 0.8, h * 0.04), (w * 0.98, h * 0.24)]
    c.poly(pts, SILVER, art.GREY_DARK, round=5, width=2.5)
    c.line([(w * 0.2, h * 0.78), (w * 0.78, h * 0.14)], art.WHITE, width=2)
    c.ellipse(w * 0.86, h * 0.17, w * 0.05, h * 0.045, art.WHITE, art.GREY_DARK, width=1.5, shade=False)
    thread = ((w * 0.86, h * 0.17), (w * 0.78, h * -0.04), (w * 0.42, h * 0.06), (w * 0.08, h * 0.36))
    c.curve(*thread, art.RED_DARK, width=5)
    c.curve(*thread, art.RED, width=3)


def shears(c, w, h, fill=art.GREY):
    """Garden shears lying flat, open, blades to the right."""
    for sgn in (-1, 1):
        c.poly([(w * 0.46, h * 0.5), (w * 0.98, h * 0.5 + sgn * h * 0.28), (w * 0.94, h * 0.5 + sgn * h * 0.4),
                (w * 0.46, h * 0.5 + sgn * h * 0.14)], SILVER, art.GREY_DARK, round=3)
        c.rect(w * 0.02, h * 0.5 + (sgn - 1) * h * 0.14 + sgn * h * 0.1, w * 0.48, h * 0.2, art.RED, r=h * 0.1)
    c.circle(w * 0.48, h * 0.5, h * 0.08, art.YELLOW, art.YELLOW_DARK, width=2)


def shovel(c, w, h, fill=art.GREY):
    """A spade standing blade down, its grip at the top."""
    cx = w / 2
    c.rect(cx - w * 0.26, 2, w * 0.52, h * 0.1, art.WOOD, r=h * 0.05)
    c.rect(cx - w * 0.07, h * 0.08, w * 0.14, h * 0.5, art.WOOD, r=3)
    c.poly([(cx - w * 0.36, h * 0.56), (cx + w * 0.36, h * 0.56), (cx + w * 0.36, h * 0.82), (cx, h * 0.98),
            (cx - w * 0.36, h * 0.82)], SILVER, art.GREY_DARK, round=6)
    c.line([(cx - w * 0.2, h * 0.62), (cx - w * 0.2, h * 0.8)], art.WHITE, width=3)


def seed_bag(c, w, h, fill="#f39c3c"):
    c.poly([(w * 0.12, h * 0.14), (w * 0.88, h * 0.14), (w * 0.94, h * 0.95), (w * 0.06, h * 0.95)], fill, round=5)
    c.poly([(w * 0.12, h * 0.14), (w * 0.22, h * 0.04), (w * 0.34, h * 0.14), (w * 0.46, h * 0.04), (w * 0.58, h * 0.14),
            (w * 0.7, h * 0.04), (w * 0.88, h * 0.14)], lighter(fill, 0.3), round=2, shade=False)
    c.circle(w * 0.5, h * 0.55, w * 0.26, art.CREAM, "none", shade=False)
    c.line([(w * 0.5, h * 0.6), (w * 0.5, h * 0.78)], art.GREEN_DARK, width=3)
    _flower_head(c, w * 0.5, h * 0.5, w * 0.14, art.PINK)
    for x, y in ((0.24, 0.86), (0.36, 0.9), (0.7, 0.88)):
        c.ellipse(w * x, h * y, 3, 2, "#e8d08a", "#8a6a12", width=1)




def net(c, w, h, fill=art.WHITE):
    """A fishing net standing hoop down, its handle at the top."""
    cx, cy, r = w / 2, h * 0.74, w * 0.4
    c.rect(cx - w * 0.06, 2, w * 0.12, h * 0.56, art.WOOD, r=3)
    ctx = c.ctx
    ctx.save()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.clip()
    c.ellipse(cx, cy, r, r, "#ffffffa0", "none", shade=False)
    for k in range(-4, 5):
        c.line([(cx + k * r * 0.25 - r, cy - r), (cx + k * r * 0.25 + r, cy + r)], art.GREY_DARK, width=1.2)
        c.line([(cx + k * r * 0.25 + r, cy - r), (cx + k * r * 0.25 - r, cy + r)], art.GREY_DARK, width=1.2)
    ctx.restore()
    c.circle(cx, cy, r, "none", art.GREEN_DARK, width=5)
    c.circle(cx, cy, r, "none", art.GREEN, width=3)




def pipe(c, w, h, fill=art.GREY):
    """A water pipe lying left to right, a tap on it and a drop at its mouth."""
    cy = h * 0.46
    c.rect(w * 0.02, cy - h * 0.16, w * 0.8, h * 0.32, fill, r=h * 0.14, gloss=True)
    c.rect(w * 0.76, cy - h * 0.24, w * 0.12, h * 0.48, darker(fill, 0.1), r=4)
    c.rect(w * 0.3, cy - h * 0.42, w * 0.08, h * 0.26, art.GREY_DARK, r=2)
    c.rect(w * 0.22, cy - h * 0.52, w * 0.24, h * 0.12, art.RED, r=4)
    c.path(lambda x: (x.move_to(w * 0.94, cy - h * 0.1), x.curve_to(w * 1.02, cy + h * 0.16, w * 0.98, cy + h * 0.3,
                                                                     w * 0.94, cy + h * 0.3),
                      x.curve_to(w * 0.9, cy + h * 0.3, w * 0.86, cy + h * 0.16, w * 0.94, cy - h * 0.1)),
           WATER, WATER_DARK, width=2)


def fish_bowl(c, w, h, fill=GLASS):
    """A round glass bowl of water (its fish are drawn by their own files over it)."""
    cx, cy, r = w / 2, h * 0.54, min(w * 0.46, h * 0.46)
    ctx = c.ctx
    c.circle(cx, cy, r, "#e6f6ffc0", art.BLUE_DARK)
    ctx.save()
    ctx.arc(cx, cy, r - 2, 0, 2 * math.pi)
    ctx.clip()
    c.band(0, cy - r * 0.45, w, h, "#7fc4efb0")
    c.line([(0, cy - r * 0.45), (w, cy - r * 0.45)], WATER_DARK, width=2)
    ctx.restore()
    c.rect(cx - r * 0.62, cy - r - 4, r * 1.24, 10, "#e6f6ff", art.BLUE_DARK, r=5, shade=False)
    c.arc(cx - r * 0.1, cy - r * 0.05, r * 0.75, 200, 250, art.WHITE, width=4)


def leaf(c, w, h, fill=LEAF):
    c.path(lambda x: (x.move_to(w * 0.04, h * 0.5), x.curve_to(w * 0.3, -h * 0.1, w * 0.8, h * 0.05, w * 0.96, h * 0.5),
                      x.curve_to(w * 0.8, h * 0.95, w * 0.3, h * 1.1, w * 0.04, h * 0.5)), fill, LEAF_DARK, width=2)
    c.line([(w * 0.06, h * 0.5), (w * 0.9, h * 0.5)], LEAF_DARK, width=1.5)
    for t in (0.3, 0.5, 0.7):
        c.line([(w * t, h * 0.5), (w * (t + 0.1), h * 0.28)], LEAF_DARK, width=1.2)
        c.line([(w * t, h * 0.5), (w * (t + 0.1), h * 0.72)], LEAF_DARK, width=1.2)




def basket_front(c, w, h, fill="#c48c45"):
    c.rect(w * 0.06, 2, w * 0.88, h - 4, fill, r=h * 0.3)
    for k in range(1, 12):
        x = w * (0.06 + 0.88 * k / 12)
        c.line([(x - 3, 5), (x + 3, h - 5)], darker(fill, 0.25), width=1.5)


# --- dirt








def grime(c, w, h, fill="#8d8172"):
    """Smears of dirt over a pane of glass (see-through, so the glass shows behind)."""
    for x, y, rx, ry in ((0.25, 0.22, 0.21, 0.15), (0.7, 0.28, 0.25, 0.16), (0.36, 0.6, 0.28, 0.18),
                         (0.74, 0.78, 0.22, 0.16), (0.24, 0.86, 0.18, 0.1), (0.6, 0.48, 0.14, 0.1)):
        c.ellipse(w * x, h * y, w * rx, h * ry, fill + "c8", "none", shade=False)
    for x, y in ((0.14, 0.4), (0.5, 0.14), (0.86, 0.56), (0.5, 0.9), (0.3, 0.72)):
        c.circle(w * x, h * y, 5, DUST_DARK + "c0", "none", shade=False)


# --- decorations of the garden


def bench(c, w, h, fill=art.RED):
    for x in (0.14, 0.8):
        c.rect(w * x, h * 0.52, w * 0.06, h * 0.44, art.GREY_DARK, r=2, shade=False)
    for k in range(2):
        c.rect(w * 0.06, h * (0.08 + k * 0.18), w * 0.88, h * 0.13, fill, r=4)
    c.rect(w * 0.02, h * 0.5, w * 0.96, h * 0.14, fill, r=4)
    c.rect(w * 0.08, h * 0.64, w * 0.84, h * 0.08, darker(fill, 0.2), r=3, shade=False)


def bird_house(c, w, h, fill=art.BLUE):
    cx = w / 2
    c.rect(cx - w * 0.05, h * 0.7, w * 0.1, h * 0.28, art.WOOD, r=2)
    c.rect(w * 0.18, h * 0.34, w * 0.64, h * 0.44, fill, r=5)
    c.poly([(w * 0.06, h * 0.4), (cx, h * 0.04), (w * 0.94, h * 0.4)], art.RED if fill != art.RED else art.YELLOW,
           round=5)
    c.circle(cx, h * 0.52, w * 0.11, INK, "none", shade=False)
    c.rect(cx - w * 0.14, h * 0.66, w * 0.28, h * 0.04, art.WOOD_DARK, "none", r=1, shade=False)


def gnome(c, w, h, fill=art.RED):
    cx = w / 2
    c.shadow(cx, h - 4, w * 0.36, 3)
    c.ellipse(cx - w * 0.16, h * 0.92, w * 0.14, h * 0.05, art.WOOD_DARK)
    c.ellipse(cx + w * 0.16, h * 0.92, w * 0.14, h * 0.05, art.WOOD_DARK)
    c.poly([(cx - w * 0.32, h * 0.9), (cx - w * 0.24, h * 0.5), (cx + w * 0.24, h * 0.5), (cx + w * 0.32, h * 0.9)],
           art.BLUE if fill != art.BLUE else art.GREEN, round=5)
    c.circle(cx, h * 0.45, w * 0.2, SKIN)
    c.path(lambda x: (x.move_to(cx - w * 0.24, h * 0.48), x.curve_to(cx - w * 0.2, h * 0.8, cx + w * 0.2, h * 0.8,
                                                                      cx + w * 0.24, h * 0.48),
                      x.close_path()), art.WHITE, art.GREY_DARK, width=2)
    c.circle(cx, h * 0.48, w * 0.07, "#f08a7a", width=1.5)
    c.poly([(cx - w * 0.28, h * 0.4), (cx + w * 0.05, h * 0.02), (cx + w * 0.28, h * 0.4)], fill, round=4)
    c.circle(cx - w * 0.08, h * 0.42, 1.8, INK, "none", shade=False)
    c.circle(cx + w * 0.08, h * 0.42, 1.8, INK, "none", shade=False)


def fountain(c, w, h, fill=art.BLUE):
    cx = w / 2
    stone = art.GREY if fill != art.GREY else art.WHITE
    c.ellipse(cx, h * 0.86, w * 0.46, h * 0.1, stone)
    c.rect(w * 0.06, h * 0.66, w * 0.88, h * 0.2, stone, r=8)
    c.ellipse(cx, h * 0.66, w * 0.42, h * 0.06, WATER, WATER_DARK, width=2, shade=False)
    c.rect(cx - w * 0.06, h * 0.34, w * 0.12, h * 0.32, stone, r=3)
    c.ellipse(cx, h * 0.36, w * 0.24, h * 0.06, fill)
    for sx in (-1, 1):
        c.curve((cx, h * 0.14), (cx + sx * w * 0.2, h * 0.02), (cx + sx * w * 0.3, h * 0.2), (cx + sx * w * 0.34, h * 0.6),
                WATER_DARK, width=4)
        c.curve((cx, h * 0.14), (cx + sx * w * 0.2, h * 0.02), (cx + sx * w * 0.3, h * 0.2), (cx + sx * w * 0.34, h * 0.6),
                WATER, width=2)
    c.line([(cx, h * 0.34), (cx, h * 0.12)], WATER, width=4)


# --- decorations of the bedroom


def rug(c, w, h, fill=art.RED, pattern=0):
    c.rect(w * 0.04, h * 0.1, w * 0.92, h * 0.8, fill, r=h * 0.2)
    c.rect(w * 0.1, h * 0.24, w * 0.8, h * 0.52, "none", lighter(fill, 0.5), r=h * 0.14, width=3)
    pale = lighter(fill, 0.55)
    for k in range(5):
        x = w * (0.22 + k * 0.14)
        if pattern % 3 == 0:
            c.circle(x, h / 2, h * 0.09, pale, "none", shade=False)
        elif pattern % 3 == 1:
            c.poly(drawing.star_points(x, h / 2, h * 0.13), pale, "none", round=1, shade=False)
        else:
            c.poly([(x, h * 0.36), (x + h * 0.12, h / 2), (x, h * 0.64), (x - h * 0.12, h / 2)], pale, "none", round=1,
                   shade=False)
    for k in range(12):
        for x in (w * 0.02, w * 0.98):
            y = h * (0.16 + k * 0.062)
            c.line([(x - 4 if x < w / 2 else x, y), (x if x < w / 2 else x + 4, y)], darker(fill, 0.3), width=1.5)


def framed_picture(c, w, h, fill=art.BLUE, motif=0):
    lw = c.lw
    c.rect(lw, lw, w - 2 * lw, h - 2 * lw, fill, r=4, shade=False)
    x, y, iw, ih = w * 0.2, h * 0.2, w * 0.6, h * 0.6
    c.rect(x, y, iw, ih, art.CREAM, darker(fill, 0.4), r=2, width=1.5, shade=False)
    mx, my, r = x + iw / 2, y + ih / 2, min(iw, ih) * 0.34
    m = motif % 6
    if m == 0:
        c.circle(mx, my, r * 0.7, art.YELLOW, art.YELLOW_DARK, width=1.5)
    elif m == 1:
        drawing.heart(c, mx, my, r * 1.6, art.RED, art.RED_DARK)
    elif m == 2:
        c.poly(drawing.star_points(mx, my, r), art.YELLOW, art.YELLOW_DARK, round=1, width=1.5)
    elif m == 3:
        c.rect(mx - r * 0.7, my - r * 0.1, r * 1.4, r * 0.9, art.RED, width=1.5)
        c.poly([(mx - r, my - r * 0.05), (mx, my - r), (mx + r, my - r * 0.05)], art.WOOD_DARK, round=1, width=1.5)
    elif m == 4:
        _flower_head(c, mx, my, r, art.PINK)
    else:
        c.circle(mx, my - r * 0.3, r * 0.6, art.GREEN, width=1.5)
        c.line([(mx, my), (mx, my + r)], art.WOOD_DARK, width=3)


def pillow(c, w, h, fill=art.GREEN, pattern=0):
    c.path(lambda x: (x.move_to(w * 0.06, h * 0.14), x.curve_to(w * 0.5, h * 0.24, w * 0.5, h * 0.24, w * 0.94, h * 0.14),
                      x.curve_to(w * 0.86, h * 0.5, w * 0.86, h * 0.5, w * 0.94, h * 0.86),
                      x.curve_to(w * 0.5, h * 0.76, w * 0.5, h * 0.76, w * 0.06, h * 0.86),
                      x.curve_to(w * 0.14, h * 0.5, w * 0.14, h * 0.5, w * 0.06, h * 0.14)), fill)
    pale = lighter(fill, 0.55)
    if pattern % 2 == 0:
        drawing.heart(c, w / 2, h / 2, h * 0.36, pale, "none")
    else:
        for k in range(3):
            c.circle(w * (0.32 + k * 0.18), h / 2, h * 0.07, pale, "none", shade=False)


# --- the bedroom's decoration screen, laid out by the room itself


def button(c, w, h, fill=art.YELLOW):
    c.rect(3, 3, w - 6, h - 6, fill, r=16, width=4, gloss=True)


def panel(c, w, h, fill="#ffffffc0"):
    c.rect(3, 3, w - 6, h - 6, fill, art.YELLOW_DARK, r=20, width=4, shade=False)
