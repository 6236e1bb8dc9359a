"""The girl who walks through every screen: a head, a dress, a waving arm and a mouth, and
the small animations her files share (wave, tilt, talk, breathe). Her files animate only her
parts, never her root, so the screen that holds her may move her."""

from . import art
from .layout import node, sprite

WIDTH, HEIGHT = 160, 300
SKIN = "#ffd9b3"
HAIR = "#6b3e1f"

DRESSES = {"red": (art.RED, art.RED_DARK), "blue": (art.BLUE, art.BLUE_DARK),
           "green": (art.GREEN, art.GREEN_DARK), "purple": (art.PURPLE, art.PURPLE_DARK),
           "pink": (art.PINK, art.PINK_DARK)}


def _head():
    return art.drawing("ui/girl/head.png", 110, 110, [
        (HAIR, None, 0, "circle 55,52 55,3"),
        (SKIN, "#c9966a", 2, "circle 55,62 55,20"),
        (HAIR, None, 0, "ellipse 55,30 40,14 180,360"),
        (art.INK, None, 0, "circle 40,62 40,68"),
        (art.INK, None, 0, "circle 70,62 70,68"),
        (art.PINK, None, 0, "circle 30,76 30,81"),
        (art.PINK, None, 0, "circle 80,76 80,81"),
    ])


def _dress(colour):
    fill, edge = DRESSES[colour]
    return art.drawing(f"ui/girl/dress_{colour}.png", 120, 190, [
        (SKIN, "#c9966a", 2, "roundrectangle 14,14 28,100 6,6"),
        (SKIN, "#c9966a", 2, "rectangle 38,126 54,176"),
        (SKIN, "#c9966a", 2, "rectangle 66,126 82,176"),
        (art.INK, None, 0, "ellipse 44,180 13,8 0,360"),
        (art.INK, None, 0, "ellipse 76,180 13,8 0,360"),
        (fill, edge, 3, "polygon 34,2 86,2 114,132 6,132"),
        (art.WHITE, None, 0, "circle 60,30 60,36"),
    ])


def _arm():
    return art.drawing("ui/girl/arm.png", 24, 92, [
        (SKIN, "#c9966a", 2, "roundrectangle 5,2 19,78 6,6"),
        (SKIN, "#c9966a", 2, "circle 12,80 12,90"),
    ])


def _mouth():
    return art.drawing("ui/girl/mouth.png", 26, 14, [(art.RED_DARK, None, 0, "ellipse 13,7 12,6 0,360")])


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
