"""The girl who walks through every screen: a head, a dress, a waving arm and a mouth, and
the small animations her files share (wave, tilt, talk, breathe). Her files animate only her
parts, never her root, so the screen that holds her may move her."""

from . import art, drawing
from .layout import node, sprite

WIDTH, HEIGHT = 160, 300
SKIN = "#ffd9b3"
SKIN_DARK = "#c9966a"
HAIR = "#6b3e1f"

DRESSES = {"red": (art.RED, art.RED_DARK), "blue": (art.BLUE, art.BLUE_DARK),
           "green": (art.GREEN, art.GREEN_DARK), "purple": (art.PURPLE, art.PURPLE_DARK),
           "pink": (art.PINK, art.PINK_DARK)}


def _paint_head(c):
    c.circle(55, 52, 48, HAIR, "#3e2210", width=3)
    c.circle(55, 62, 36, SKIN, SKIN_DARK, width=2.5, gloss=True)
    # A fringe over the forehead and two bunches at the sides.
    c.path(lambda ctx: (ctx.move_to(20, 52), ctx.curve_to(22, 14, 88, 14, 90, 52), ctx.curve_to(70, 36, 40, 36, 20, 52),
                        ctx.close_path()), HAIR, "#3e2210", width=2, shade=False)
    for x in (10, 100):
        c.circle(x, 58, 12, HAIR, "#3e2210", width=2.5)
        c.circle(x + (8 if x < 50 else -8), 48, 5, art.RED, art.RED_DARK, width=1.5, shade=False)
    for x in (40, 70):
        c.ellipse(x, 62, 5, 6.5, art.INK, "none", shade=False)
        c.circle(x + 1.5, 60, 1.8, art.WHITE, "none", shade=False)
    for x in (30, 80):
        c.ellipse(x, 76, 7, 4.5, "#f7a8b8", "none", shade=False)


def _head():
    return drawing.picture("ui/girl/head.png", 110, 110, _paint_head)


def _dress(colour):
    fill, edge = DRESSES[colour]

    def paint(c):
        c.rect(14, 14, 14, 86, SKIN, SKIN_DARK, r=7, width=2)
        c.rect(38, 124, 16, 52, SKIN, SKIN_DARK, r=5, width=2)
        c.rect(66, 124, 16, 52, SKIN, SKIN_DARK, r=5, width=2)
        c.ellipse(44, 180, 13, 8, art.INK, "none", gloss=True)
        c.ellipse(76, 180, 13, 8, art.INK, "none", gloss=True)
        c.poly([(34, 3), (86, 3), (114, 132), (6, 132)], fill, edge, round=12, width=3)
        c.line([(14, 118), (106, 118)], art.WHITE, width=4)
        c.circle(60, 30, 6, art.WHITE, edge, width=1.5, shade=False)
    return drawing.picture(f"ui/girl/dress_{colour}.png", 120, 190, paint)


def _paint_arm(c):
    c.rect(5, 2, 14, 78, SKIN, SKIN_DARK, r=7, width=2)
    c.circle(12, 81, 9, SKIN, SKIN_DARK, width=2)


def _arm():
    return drawing.picture("ui/girl/arm.png", 24, 92, _paint_arm)


def _paint_mouth(c):
    # A smile: the talk animation squeezes it, so it also reads as speaking.
    c.path(lambda ctx: (ctx.move_to(3, 3), ctx.curve_to(6, 15, 20, 15, 23, 3), ctx.close_path()), art.RED_DARK,
           "none", shade=False)


def _mouth():
    return drawing.picture("ui/girl/mouth.png", 26, 14, _paint_mouth)


def parts(colour):
    """Her root node (size WIDTH x HEIGHT, anchor at her feet) with its four parts."""
    return node("", size=(WIDTH, HEIGHT), anchor=(0.5, 0), children=[
        sprite("body", _dress(colour), (80, 0), anchor=(0.5, 0)),
        sprite("arm", _arm(), (99, 184), anchor=(0.5, 0.95)),
        sprite("head", _head(), (80, 196), anchor=(0.5, 0.1),
               children=[sprite("mouth", _mouth(), (55, 22))]),
    ])


def wave(t, start, end):
    """Raises the arm, waves it three times and lowers it."""
    r = t.rot("arm")
    r.hold(start)
    r.key(start, 0)
    r.key(start + 15, -150)
    step = (end - start - 30) / 6
    for i in range(6):
        r.key(round(start + 15 + (i + 1) * step), -125 if i % 2 == 0 else -160)
    r.key(end, 0)


def tilt(t, start, end, degrees=9):
    h = t.rot("head")
    h.hold(start)
    h.key(start, 0)
    h.key(round(start + (end - start) * 0.3), degrees)
    h.key(round(start + (end - start) * 0.7), -degrees)
    h.key(end, 0)


def talk(t, start, end, every=8):
    m = t.scale("head/mouth")
    m.hold(start)
    m.key(start, [1, 1])
    f, open_ = start + every, False
    while f < end:
        m.key(f, [1, 1] if open_ else [1.1, 0.3])
        open_ = not open_
        f += every
    m.key(end, [1, 1])


def breathe(t, start, end):
    b = t.scale("body")
    b.hold(start)
    b.key(start, [1, 1])
    b.key(round((start + end) / 2), [1.03, 0.97])
    b.key(end, [1, 1])
    h = t.pos("head")
    h.hold(start)
    h.key(start, [80, 196])
    h.key(round((start + end) / 2), [80, 192])
    h.key(end, [80, 196])
