"""Things drawn in the pack's style (drawing.py), each into a box of the canvas: `thing(c, x,
y, w, h, ...)` fills the box x..x+w, y..y+h (y downwards). Rooms, menus and dialogs build
their pictures from them, so a ball or a house looks the same wherever it shows."""

import math

from . import art, drawing

INK = art.INK
W = art.WHITE
STEEL = "#cfd8dc"
STEEL_DARK = "#607d8b"
SKIN = "#ffd9b3"
SKIN_DARK = "#c9966a"
DUST = "#a3968a"
DUST_DARK = "#6e6255"
WATER = "#7fc4ef"
WATER_DARK = "#3b7fb0"
LEAF = "#6cc46e"
SOIL = "#8a5a33"


def picture(name, w, h, paint):
    return drawing.picture(name, w, h, paint)


# --- scenery

def sky(c, x, y, w, h):
    c.vband(x, y, w, h, "#9fd6ff", "#dff3ff")


def sun(c, cx, cy, r):
    c.halo(cx, cy, r * 1.7, "#fff3a0c0", solid=0.4)
    c.circle(cx, cy, r, art.YELLOW, art.YELLOW_DARK)


def cloud(c, x, y, w, h):
    e = "#b9d6ea"
    for cx, cy, r in ((0.28, 0.62, 0.3), (0.5, 0.45, 0.38), (0.74, 0.6, 0.28)):
        c.circle(x + w * cx, y + h * cy, h * r * 1.15, W, e, shade=False)
    for cx, cy, r in ((0.28, 0.62, 0.3), (0.5, 0.45, 0.38), (0.74, 0.6, 0.28)):
        c.circle(x + w * cx, y + h * cy, h * r * 1.15 - c.lw / 2, W, "none", shade=False)
    c.band(x + w * 0.2, y + h * 0.6, w * 0.6, h * 0.3, W)


def hill(c, cx, cy, rx, ry, fill=art.GREEN):
    c.ellipse(cx, cy, rx, ry, fill, art.GREEN_DARK, width=3)


def house(c, x, y, w, h, wall=art.WALL, roof=art.RED):
    """A house front: a roof, two windows and a door."""
    lw = max(3, w * 0.025)
    c.rect(x + w * 0.1, y + h * 0.42, w * 0.8, h * 0.58, wall, art.WOOD_DARK, r=w * 0.03, width=lw)
    c.poly([(x, y + h * 0.46), (x + w / 2, y), (x + w, y + h * 0.46)], roof, art.RED_DARK, round=w * 0.04, width=lw)
    c.rect(x + w * 0.72, y + h * 0.06, w * 0.09, h * 0.22, art.RED_DARK, "none", r=2, shade=False)
    for wx in (0.2, 0.6):
        window(c, x + w * wx, y + h * 0.52, w * 0.2, h * 0.18, lw * 0.7)
    c.rect(x + w * 0.42, y + h * 0.7, w * 0.16, h * 0.3, art.WOOD, art.WOOD_DARK, r=w * 0.04, width=lw)
    c.circle(x + w * 0.54, y + h * 0.86, max(2, w * 0.012), art.YELLOW, "none", shade=False)


def window(c, x, y, w, h, width=None, sky_colour=art.SKY, frame=art.WOOD_DARK):
    c.rect(x, y, w, h, sky_colour, frame, r=min(w, h) * 0.08, width=width)
    c.line([(x + w / 2, y), (x + w / 2, y + h)], frame, width=(width or c.lw) * 0.8)
    c.line([(x, y + h / 2), (x + w, y + h / 2)], frame, width=(width or c.lw) * 0.8)
    c.line([(x + w * 0.12, y + h * 0.35), (x + w * 0.3, y + h * 0.12)], "#ffffffc0", width=(width or c.lw) * 0.8)


def floor_boards(c, y, h, w=960, fill=art.WOOD, line=art.WOOD_DARK, rows=3):
    c.band(0, y, w, h, fill)
    c.band(0, y, w, 6, drawing.darker(fill, 0.15))
    for i in range(1, rows):
        yy = y + h * i / rows
        c.line([(0, yy), (w, yy)], drawing.mix(fill, line, 0.5), width=2)
        for k in range(6):
            xx = (k * 190 + (i % 2) * 95) % w + 40
            c.line([(xx, yy), (xx, yy + h / rows)], drawing.mix(fill, line, 0.4), width=2)


def wallpaper(c, x, y, w, h, fill, dots):
    c.band(x, y, w, h, fill)
    for i, yy in enumerate(range(int(y) + 30, int(y + h), 60)):
        for xx in range(int(x) + 30 + (i % 2) * 40, int(x + w), 80):
            c.circle(xx, yy, 4, dots, "none", shade=False)


# --- toys and things

def ball(c, x, y, w, h, fill=art.RED, stripe=art.WHITE):
    r = min(w, h) / 2 - c.lw
    cx, cy = x + w / 2, y + h / 2
    c.circle(cx, cy, r, fill, gloss=True)
    c.ctx.save()
    c.ctx.arc(cx, cy, r, 0, 2 * math.pi)
    c.ctx.clip()
    c.line([(cx - r, cy + r * 0.1), (cx + r, cy - r * 0.25)], stripe, width=r * 0.28)
    c.ctx.restore()
    c.circle(cx, cy, r, "none", drawing.edge(fill))


def star(c, cx, cy, r, fill=art.YELLOW, outline=None, width=None):
    c.poly(drawing.star_points(cx, cy, r), fill, outline, round=r * 0.12, width=width, gloss=True)


def book(c, x, y, w, h, fill=art.BLUE):
    c.rect(x + w * 0.06, y + h * 0.12, w * 0.9, h * 0.8, W, art.GREY_DARK, r=4)
    c.rect(x, y, w * 0.92, h * 0.82, fill, r=5)
    c.line([(x + w * 0.14, y + h * 0.08), (x + w * 0.14, y + h * 0.75)], drawing.edge(fill), width=c.lw * 0.8)
    star(c, x + w * 0.52, y + h * 0.42, min(w, h) * 0.2, art.YELLOW, art.YELLOW_DARK, width=1.5)


def teddy(c, x, y, w, h, fill="#b07a4a"):
    e = art.WOOD_DARK
    cx = x + w / 2
    s = min(w / 70, h / 80)
    for ex in (-20, 20):
        c.circle(cx + ex * s, y + 11 * s, 9 * s, fill, e)
    c.ellipse(cx, y + 56 * s, 22 * s, 20 * s, fill, e)
    for ex in (-18, 18):
        c.ellipse(cx + ex * s, y + 68 * s, 9 * s, 8 * s, fill, e)
    c.circle(cx, y + 28 * s, 20 * s, fill, e, gloss=True)
    c.ellipse(cx, y + 35 * s, 9 * s, 7 * s, "#e7c29a", e, width=1.5, shade=False)
    c.circle(cx, y + 32 * s, 3 * s, INK, "none", shade=False)
    for ex in (-8, 8):
        c.circle(cx + ex * s, y + 23 * s, 2.6 * s, INK, "none", shade=False)
    c.ellipse(cx, y + 56 * s, 11 * s, 10 * s, "#e7c29a", "none", shade=False)


def shoe(c, x, y, w, h, fill=art.PURPLE):
    e = drawing.edge(fill)

    def build(ctx):
        ctx.move_to(x + w * 0.06, y + h * 0.2)
        ctx.line_to(x + w * 0.42, y + h * 0.2)
        ctx.curve_to(x + w * 0.55, y + h * 0.45, x + w * 0.9, y + h * 0.4, x + w * 0.96, y + h * 0.7)
        ctx.line_to(x + w * 0.96, y + h * 0.82)
        ctx.line_to(x + w * 0.04, y + h * 0.82)
        ctx.close_path()

    c.path(build, fill, e, gloss=True)
    c.rect(x + w * 0.03, y + h * 0.74, w * 0.94, h * 0.2, W, e, r=h * 0.08, shade=False)
    for k in range(3):
        c.line([(x + w * (0.44 + k * 0.1), y + h * (0.33 + k * 0.05)),
                (x + w * (0.5 + k * 0.1), y + h * (0.27 + k * 0.05))], W, width=2)


def cup(c, x, y, w, h, fill=art.RED):
    e = drawing.edge(fill)
    c.arc(x + w * 0.78, y + h * 0.5, h * 0.2, -90, 90, e, width=c.lw * 2.6)
    c.arc(x + w * 0.78, y + h * 0.5, h * 0.2, -90, 90, fill, width=c.lw * 1.1)
    c.poly([(x + w * 0.06, y + h * 0.18), (x + w * 0.8, y + h * 0.18), (x + w * 0.72, y + h * 0.92),
            (x + w * 0.14, y + h * 0.92)], fill, e, round=h * 0.1, gloss=True)
    c.ellipse(x + w * 0.43, y + h * 0.18, w * 0.37, h * 0.07, drawing.darker(fill, 0.25), e, shade=False)
    c.circle(x + w * 0.43, y + h * 0.55, h * 0.12, W, "none", shade=False)


def spoon(c, x, y, w, h):
    c.line([(x + w * 0.1, y + h * 0.55), (x + w * 0.62, y + h * 0.5)], STEEL_DARK, width=h * 0.32)
    c.line([(x + w * 0.1, y + h * 0.55), (x + w * 0.62, y + h * 0.5)], STEEL, width=h * 0.18)
    c.ellipse(x + w * 0.78, y + h * 0.5, w * 0.18, h * 0.36, STEEL, STEEL_DARK, gloss=True)


def pan(c, x, y, w, h, fill=art.GREY_DARK):
    c.rect(x + w * 0.6, y + h * 0.42, w * 0.4, h * 0.16, art.WOOD, art.WOOD_DARK, r=h * 0.08)
    c.ellipse(x + w * 0.32, y + h * 0.5, w * 0.3, h * 0.44, fill, INK)
    c.ellipse(x + w * 0.32, y + h * 0.5, w * 0.22, h * 0.33, drawing.lighter(fill, 0.2), "none", shade=False)
    c.ellipse(x + w * 0.26, y + h * 0.38, w * 0.08, h * 0.08, "#ffffff60", "none", shade=False)


def parcel(c, x, y, w, h, fill=art.YELLOW, ribbon=art.RED):
    e = drawing.edge(fill)
    c.rect(x + w * 0.05, y + h * 0.3, w * 0.9, h * 0.64, fill, e, r=4)
    c.rect(x, y + h * 0.18, w, h * 0.2, fill, e, r=4)
    c.band(x + w * 0.43, y + h * 0.2, w * 0.14, h * 0.72, ribbon)
    c.ellipse(x + w * 0.36, y + h * 0.12, w * 0.14, h * 0.1, ribbon, drawing.edge(ribbon), width=2, shade=False)
    c.ellipse(x + w * 0.64, y + h * 0.12, w * 0.14, h * 0.1, ribbon, drawing.edge(ribbon), width=2, shade=False)


def bottle(c, x, y, w, h, fill=art.GREEN):
    e = drawing.edge(fill)
    c.rect(x + w * 0.35, y + h * 0.02, w * 0.3, h * 0.12, art.RED, art.RED_DARK, r=2)
    c.poly([(x + w * 0.36, y + h * 0.12), (x + w * 0.64, y + h * 0.12), (x + w * 0.64, y + h * 0.26),
            (x + w * 0.94, y + h * 0.42), (x + w * 0.94, y + h * 0.96), (x + w * 0.06, y + h * 0.96),
            (x + w * 0.06, y + h * 0.42), (x + w * 0.36, y + h * 0.26)], fill, e, round=w * 0.18, gloss=True)
    c.rect(x + w * 0.14, y + h * 0.55, w * 0.72, h * 0.22, W, "none", r=3, shade=False)


def basket(c, x, y, w, h, fill="#d9a45b"):
    e = art.WOOD_DARK
    c.arc(x + w / 2, y + h * 0.45, w * 0.3, 180, 360, e, width=c.lw * 2.6)
    c.arc(x + w / 2, y + h * 0.45, w * 0.3, 180, 360, fill, width=c.lw * 1.2)
    c.poly([(x + w * 0.02, y + h * 0.4), (x + w * 0.98, y + h * 0.4), (x + w * 0.86, y + h * 0.97),
            (x + w * 0.14, y + h * 0.97)], fill, e, round=h * 0.08)
    for k in range(1, 3):
        yy = y + h * (0.4 + 0.19 * k)
        c.line([(x + w * (0.05 + 0.04 * k), yy), (x + w * (0.95 - 0.04 * k), yy)], e, width=2)
    for k in range(1, 6):
        xx = x + w * k / 6
        c.line([(xx, y + h * 0.42), (x + w / 2 + (xx - x - w / 2) * 0.8, y + h * 0.95)], e, width=2)
    c.rect(x, y + h * 0.34, w, h * 0.13, drawing.lighter(fill, 0.1), e, r=h * 0.06)


# --- dirt

def dust_cloud(c, x, y, w, h, fill=DUST):
    e = DUST_DARK
    for cx, cy, rx, ry in ((0.25, 0.6, 0.22, 0.32), (0.5, 0.45, 0.28, 0.4), (0.75, 0.6, 0.22, 0.3),
                           (0.5, 0.72, 0.4, 0.2)):
        c.ellipse(x + w * cx, y + h * cy, w * rx, h * ry, fill + "e0", e, width=2.5, shade=False)
    for cx, cy, rx, ry in ((0.25, 0.6, 0.22, 0.32), (0.5, 0.45, 0.28, 0.4), (0.75, 0.6, 0.22, 0.3),
                           (0.5, 0.72, 0.4, 0.2)):
        c.ellipse(x + w * cx, y + h * cy, w * rx - 2, h * ry - 2, fill, "none", shade=False)
    for dx, dy in ((0.2, 0.5), (0.42, 0.36), (0.6, 0.62), (0.78, 0.5), (0.35, 0.7)):
        c.circle(x + w * dx, y + h * dy, min(w, h) * 0.05, DUST_DARK, "none", shade=False)


def puddle(c, x, y, w, h, fill=WATER):
    def build(ctx):
        pts = [(0.05, 0.55), (0.2, 0.15), (0.45, 0.22), (0.7, 0.08), (0.95, 0.4), (0.85, 0.85), (0.55, 0.78),
               (0.3, 0.95)]
        c._poly_path([(x + w * px, y + h * py) for px, py in pts], min(w, h) * 0.35)

    c.path(build, fill + "e0", WATER_DARK, gloss=True)
    c.ellipse(x + w * 0.35, y + h * 0.45, w * 0.1, h * 0.08, "#ffffffb0", "none", shade=False)
    c.ellipse(x + w * 0.68, y + h * 0.5, w * 0.06, h * 0.06, "#ffffffb0", "none", shade=False)


def smear(c, x, y, w, h, fill="#8d7a5f"):
    for cx, cy, rx, ry in ((0.3, 0.5, 0.26, 0.38), (0.6, 0.45, 0.3, 0.42), (0.82, 0.55, 0.14, 0.3)):
        c.ellipse(x + w * cx, y + h * cy, w * rx, h * ry, fill + "d0", "none", shade=False)
    for dx in (0.2, 0.45, 0.7):
        c.circle(x + w * dx, y + h * 0.5, min(w, h) * 0.1, "#5e5347c0", "none", shade=False)


def spider_web(c, x, y, w, h):
    cx, cy = x + w / 2, y + h / 2
    spokes = 8
    g = art.GREY_DARK
    for k in range(spokes):
        a = k * 2 * math.pi / spokes
        c.line([(cx, cy), (cx + w / 2 * math.cos(a), cy + h / 2 * math.sin(a))], g, width=1.5)
    for ring in (0.3, 0.6, 0.92):
        pts = [(cx + w / 2 * ring * math.cos(k * 2 * math.pi / spokes), cy + h / 2 * ring * math.sin(k * 2 * math.pi / spokes))
               for k in range(spokes + 1)]
        c.line(pts, g, width=1.5)


def spider(c, cx, cy, r):
    for side in (-1, 1):
        for k, a in enumerate((-40, -10, 20, 50)):
            rad = math.radians(a)
            knee = (cx + side * r * 1.3 * math.cos(rad), cy - r * 0.6 + r * 1.0 * math.sin(rad))
            foot = (cx + side * r * 2.0 * math.cos(rad), cy + r * 0.3 + r * 1.0 * math.sin(rad))
            c.line([(cx, cy), knee, foot], INK, width=max(2, r * 0.18))
    c.ellipse(cx, cy + r * 0.35, r * 0.95, r * 0.85, "#3a3f4a", INK, gloss=True)
    c.circle(cx, cy - r * 0.55, r * 0.6, "#3a3f4a", INK)
    for ex in (-0.25, 0.25):
        c.circle(cx + ex * r, cy - r * 0.62, r * 0.2, W, "none", shade=False)
        c.circle(cx + ex * r, cy - r * 0.58, r * 0.1, INK, "none", shade=False)
    c.arc(cx, cy - r * 0.45, r * 0.22, 30, 150, W, width=max(1.5, r * 0.08))


# --- tools

def brush(c, x, y, w, h, fill=art.YELLOW, bristle="#8a6a3a"):
    """A floor brush lying sideways: a block with bristles below and a handle to the right."""
    c.rect(x + w * 0.55, y + h * 0.18, w * 0.44, h * 0.18, art.WOOD, art.WOOD_DARK, r=h * 0.09)
    for k in range(9):
        xx = x + w * (0.06 + k * 0.055)
        c.line([(xx, y + h * 0.6), (xx - w * 0.01, y + h * 0.95)], bristle, width=3)
    c.rect(x + w * 0.02, y + h * 0.1, w * 0.56, h * 0.52, fill, r=h * 0.16, gloss=True)


def mop(c, x, y, w, h, fill=art.BLUE, head=W):
    c.rect(x + w * 0.44, y, w * 0.12, h * 0.7, art.WOOD, art.WOOD_DARK, r=w * 0.06)
    c.rect(x + w * 0.15, y + h * 0.64, w * 0.7, h * 0.1, fill, r=3)
    for k in range(7):
        xx = x + w * (0.18 + k * 0.107)
        c.line([(xx, y + h * 0.72), (xx + (k - 3) * 2, y + h * 0.96)], drawing.edge(head), width=w * 0.11)
        c.line([(xx, y + h * 0.72), (xx + (k - 3) * 2, y + h * 0.96)], head, width=w * 0.07)


def duster(c, x, y, w, h, fill=art.PINK):
    """A feather duster: a handle and a fan of soft feathers at the top."""
    c.rect(x + w * 0.42, y + h * 0.5, w * 0.16, h * 0.48, art.WOOD, art.WOOD_DARK, r=w * 0.08)
    colours = [fill, drawing.lighter(fill, 0.25), art.PURPLE, fill, drawing.lighter(fill, 0.25)]
    for k, col in enumerate(colours):
        a = math.radians(-90 + (k - 2) * 22)
        ex, ey = x + w / 2 + math.cos(a) * h * 0.32, y + h * 0.52 + math.sin(a) * h * 0.34
        with c.at(ex, ey, angle=math.degrees(a) + 90):
            c.ellipse(0, 0, w * 0.17, h * 0.2, col)
    c.rect(x + w * 0.34, y + h * 0.48, w * 0.32, h * 0.08, art.YELLOW, art.YELLOW_DARK, r=3)


def towel(c, x, y, w, h, fill=art.GREEN, stripe=W):
    e = drawing.edge(fill)
    c.rect(x + w * 0.04, y + h * 0.06, w * 0.92, h * 0.88, fill, e, r=min(w, h) * 0.12)
    for yy in (0.7, 0.8):
        c.line([(x + w * 0.08, y + h * yy), (x + w * 0.92, y + h * yy)], stripe, width=max(2, h * 0.05))
    c.line([(x + w * 0.5, y + h * 0.08), (x + w * 0.5, y + h * 0.6)], drawing.darker(fill, 0.12), width=2)


def sponge(c, x, y, w, h, fill=art.YELLOW, back=art.GREEN):
    c.rect(x + w * 0.04, y + h * 0.5, w * 0.92, h * 0.42, back, r=h * 0.1)
    c.rect(x + w * 0.04, y + h * 0.1, w * 0.92, h * 0.46, fill, r=h * 0.12)
    for px, py in ((0.2, 0.28), (0.42, 0.38), (0.62, 0.24), (0.8, 0.36), (0.3, 0.44)):
        c.circle(x + w * px, y + h * py, min(w, h) * 0.05, drawing.darker(fill, 0.2), "none", shade=False)


def soap_bottle(c, x, y, w, h, fill="#7fd6c2"):
    e = drawing.edge(fill)
    c.rect(x + w * 0.4, y + h * 0.04, w * 0.42, h * 0.07, W, art.GREY_DARK, r=3)
    c.rect(x + w * 0.42, y + h * 0.06, w * 0.14, h * 0.16, W, art.GREY_DARK, r=2)
    c.rect(x + w * 0.32, y + h * 0.18, w * 0.36, h * 0.1, W, art.GREY_DARK, r=3)
    c.rect(x + w * 0.1, y + h * 0.26, w * 0.8, h * 0.7, fill, e, r=w * 0.22, gloss=True)
    for bx, by, br in ((0.38, 0.62, 0.12), (0.6, 0.72, 0.08), (0.58, 0.52, 0.07)):
        c.circle(x + w * bx, y + h * by, w * br, "#ffffffd0", drawing.edge(fill), width=1.5, shade=False)


def watering_can(c, x, y, w, h, fill=art.BLUE):
    e = drawing.edge(fill)
    c.poly([(x + w * 0.6, y + h * 0.62), (x + w * 0.92, y + h * 0.2), (x + w * 0.99, y + h * 0.26),
            (x + w * 0.68, y + h * 0.74)], fill, e, round=3)
    c.ellipse(x + w * 0.94, y + h * 0.2, w * 0.06, h * 0.08, drawing.lighter(fill, 0.2), e, width=2)
    c.arc(x + w * 0.36, y + h * 0.36, h * 0.26, 180, 360, e, width=c.lw * 2.5)
    c.arc(x + w * 0.36, y + h * 0.36, h * 0.26, 180, 360, fill, width=c.lw * 1.1)
    c.rect(x + w * 0.06, y + h * 0.36, w * 0.6, h * 0.6, fill, e, r=h * 0.12, gloss=True)


def trowel(c, x, y, w, h, fill=art.RED, blade=STEEL):
    """A mixing trowel standing up: a handle at the top, the blade below."""
    c.rect(x + w * 0.35, y + h * 0.02, w * 0.3, h * 0.34, fill, r=w * 0.14, gloss=True)
    c.rect(x + w * 0.45, y + h * 0.34, w * 0.1, h * 0.16, STEEL_DARK, INK, r=2, width=2)
    c.poly([(x + w * 0.12, y + h * 0.5), (x + w * 0.88, y + h * 0.5), (x + w * 0.5, y + h * 0.98)], blade,
           STEEL_DARK, round=w * 0.1)


def cement_bag(c, x, y, w, h, fill="#d9d4c7"):
    e = art.GREY_DARK
    c.poly([(x + w * 0.12, y + h * 0.12), (x + w * 0.88, y + h * 0.12), (x + w * 0.95, y + h * 0.95),
            (x + w * 0.05, y + h * 0.95)], fill, e, round=w * 0.12)
    c.line([(x + w * 0.14, y + h * 0.14), (x + w * 0.3, y + h * 0.04), (x + w * 0.5, y + h * 0.12),
            (x + w * 0.7, y + h * 0.04), (x + w * 0.86, y + h * 0.14)], e, width=c.lw)
    # A pile of powder on the bag shows what is inside.
    c.ellipse(x + w * 0.5, y + h * 0.66, w * 0.3, h * 0.14, "#f2eee4", e, width=2, shade=False)
    c.ellipse(x + w * 0.5, y + h * 0.6, w * 0.18, h * 0.12, "#f2eee4", "none", shade=False)


def jug(c, x, y, w, h, fill=WATER):
    e = WATER_DARK
    c.arc(x + w * 0.8, y + h * 0.46, h * 0.17, -80, 80, e, width=c.lw * 2.6)
    c.arc(x + w * 0.8, y + h * 0.46, h * 0.17, -80, 80, W, width=c.lw * 1.1)
    c.poly([(x + w * 0.02, y + h * 0.1), (x + w * 0.86, y + h * 0.16), (x + w * 0.82, y + h * 0.96),
            (x + w * 0.14, y + h * 0.96), (x + w * 0.12, y + h * 0.3)], "#e8f6ffe0", e, round=h * 0.06)
    c.poly([(x + w * 0.16, y + h * 0.42), (x + w * 0.82, y + h * 0.42), (x + w * 0.82, y + h * 0.93),
            (x + w * 0.17, y + h * 0.93)], fill, "none", round=h * 0.05)
    c.ellipse(x + w * 0.34, y + h * 0.62, w * 0.06, h * 0.1, "#ffffffb0", "none", shade=False)


def lamp(c, x, y, w, h, lit=False):
    shade_col = art.YELLOW if lit else art.GREY
    if lit:
        c.halo(x + w / 2, y + h * 0.3, w * 0.7, "#fff3a0c0", solid=0.2)
    c.rect(x + w * 0.2, y + h * 0.9, w * 0.6, h * 0.08, art.WOOD, art.WOOD_DARK, r=3)
    c.rect(x + w * 0.44, y + h * 0.42, w * 0.12, h * 0.5, art.WOOD, art.WOOD_DARK, r=3)
    c.poly([(x + w * 0.28, y + h * 0.04), (x + w * 0.72, y + h * 0.04), (x + w * 0.95, y + h * 0.46),
            (x + w * 0.05, y + h * 0.46)], shade_col, round=w * 0.06, gloss=lit)
    if not lit:
        c.line([(x + w * 0.4, y + h * 0.12), (x + w * 0.5, y + h * 0.24), (x + w * 0.44, y + h * 0.3),
                (x + w * 0.56, y + h * 0.42)], INK, width=2)


def plant(c, x, y, w, h, dry=False, flowers=False):
    pot = "#c96f4a"
    leaf = "#b89a5c" if dry else LEAF
    leaf_e = "#7a6330" if dry else art.GREEN_DARK
    cx = x + w / 2
    if dry:
        stems = [(-0.2, 0.35, -30), (0.05, 0.25, 10), (0.25, 0.38, 40)]
        for dx, top, a in stems:
            c.line([(cx, y + h * 0.6), (cx + w * dx, y + h * top)], "#8a6a3a", width=3)
            with c.at(cx + w * dx, y + h * top, angle=a + 160):
                c.ellipse(0, 0, w * 0.08, w * 0.16, leaf, leaf_e, width=2)
    else:
        for dx, top, a in ((-0.26, 0.3, -35), (0.0, 0.16, 0), (0.26, 0.3, 35), (-0.14, 0.42, -60), (0.14, 0.42, 60)):
            with c.at(cx + w * dx * 0.7, y + h * (top + 0.2), angle=a):
                c.ellipse(0, -h * 0.08, w * 0.12, h * 0.16, leaf, leaf_e, width=2)
        if flowers:
            for fx, fy, col in ((-0.24, 0.14, art.PINK), (0.0, 0.06, art.YELLOW), (0.24, 0.14, art.RED)):
                flower(c, cx + w * fx, y + h * fy + h * 0.08, w * 0.13, col)
    c.poly([(x + w * 0.12, y + h * 0.58), (x + w * 0.88, y + h * 0.58), (x + w * 0.76, y + h * 0.98),
            (x + w * 0.24, y + h * 0.98)], pot, "#7a3a20", round=w * 0.06)
    c.rect(x + w * 0.08, y + h * 0.55, w * 0.84, h * 0.1, drawing.lighter(pot, 0.15), "#7a3a20", r=3)


def flower(c, cx, cy, r, petal=art.PINK, middle=art.YELLOW):
    for k in range(5):
        a = k * 2 * math.pi / 5
        c.circle(cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a), r * 0.5, petal, drawing.edge(petal),
                 width=1.5, shade=False)
    c.circle(cx, cy, r * 0.42, middle, drawing.edge(middle), width=1.5, shade=False)


def chair(c, x, y, w, h, fill=art.WOOD, seat=art.BLUE, broken=False):
    e = art.WOOD_DARK
    c.rect(x + w * 0.14, y + h * 0.02, w * 0.72, h * 0.2, fill, e, r=6)
    c.rect(x + w * 0.14, y + h * 0.1, w * 0.12, h * 0.5, fill, e, r=3)
    c.rect(x + w * 0.74, y + h * 0.1, w * 0.12, h * 0.5, fill, e, r=3)
    c.rect(x + w * 0.05, y + h * 0.5, w * 0.9, h * 0.13, seat, r=5)
    c.rect(x + w * 0.74, y + h * 0.6, w * 0.12, h * 0.38, fill, e, r=3)
    if broken:
        with c.at(x + w * 0.2, y + h * 0.86, angle=60):
            c.rect(-w * 0.06, -h * 0.12, w * 0.12, h * 0.24, fill, e, r=3)
    else:
        c.rect(x + w * 0.14, y + h * 0.6, w * 0.12, h * 0.38, fill, e, r=3)


def table(c, x, y, w, h, fill=art.WOOD):
    e = art.WOOD_DARK
    for lx in (0.08, 0.84):
        c.rect(x + w * lx, y + h * 0.2, w * 0.08, h * 0.78, fill, e, r=4)
    c.rect(x, y + h * 0.02, w, h * 0.22, fill, e, r=8)
    c.line([(x + w * 0.04, y + h * 0.2), (x + w * 0.96, y + h * 0.2)], drawing.darker(fill, 0.15), width=2)
