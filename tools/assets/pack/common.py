"""Pictures several screens load by name: the button column, the sound switch, the hand
pointer, the interstitial overlay, the privacy popup and the see-through cover."""

import math

from . import art, drawing, things

BUTTON = 48  # the button column and the sound switch sit 50 apart: they must not overlap


def _icon(name, fill, draw):
    """A round button of the column: a shaded disc with a white sign on it, no word."""
    def paint(c):
        drawing.button_face(c, fill)
        draw(c)
    return drawing.picture(name, BUTTON, BUTTON, paint)


W = art.WHITE
INK = art.INK


def _house(c):
    c.poly([(24, 9), (38, 22), (34, 22), (34, 36), (14, 36), (14, 22), (10, 22)], W, art.GREEN_DARK, round=2,
           width=2, shade=False)
    c.rect(21, 27, 6, 9, art.GREEN_DARK, "none", r=1.5, shade=False)


def _next(c):
    drawing.arrow(c, 25, 24, 26, W, outline=art.BLUE_DARK)


def _camera(c):
    c.rect(11, 16, 26, 18, W, art.PURPLE_DARK, r=4, width=2, shade=False)
    c.rect(18, 12, 10, 6, W, art.PURPLE_DARK, r=2, width=2, shade=False)
    c.circle(24, 25, 6, art.PURPLE, art.PURPLE_DARK, width=2, shade=False)
    c.circle(24, 25, 2.5, art.PURPLE_DARK, "none", shade=False)


def _grid(c):
    for x, y, col in ((13, 13, art.YELLOW), (25, 13, W), (13, 25, W), (25, 25, art.YELLOW)):
        c.rect(x, y, 10, 10, col, art.RED_DARK, r=2.5, width=1.5, shade=False)


def _speaker(c):
    c.poly([(10, 19), (16, 19), (24, 12), (24, 36), (16, 29), (10, 29)], W, art.YELLOW_DARK, round=1.5, width=2,
           shade=False)


def _sound_on(c):
    _speaker(c)
    c.arc(25, 24, 6, -50, 50, W, width=3)
    c.arc(25, 24, 11, -50, 50, W, width=3)


def _sound_off(c):
    _speaker(c)
    drawing.cross(c, 33, 24, 13, art.RED, outline=W)


def _hand(c):
    # A pointing hand drawn finger up, then turned so the fingertip is the bottom-left corner;
    # a white rim under its outline keeps it plain over any room.
    with c.at(7, 57, angle=-135, scale=1.08):
        for rim in (True, False):
            edge, w = (art.WHITE, 8) if rim else (INK, None)
            c.rect(-6, 38, 30, 12, art.WHITE, edge if rim else art.GREY_DARK, r=4, width=w or 2.5)
            c.rect(-7, 16, 31, 28, art.YELLOW, edge, r=10, width=w or 3)
            c.rect(-5.5, 0, 11, 30, art.YELLOW, edge, r=5.5, width=w or 3)
            for x in (5, 11.5, 18):
                c.rect(x, 14, 7, 12, art.YELLOW, edge, r=3.5, width=w or 2, shade=False)
            c.ellipse(-8, 32, 5, 8, art.YELLOW, edge, width=w or 2.5, shade=False)


def pictures():
    p = {}
    p["home"] = _icon("misc/home.png", art.GREEN, _house)
    p["next"] = _icon("misc/next.png", art.BLUE, _next)
    p["camera"] = _icon("misc/camera.png", art.PURPLE, _camera)
    p["moreGames"] = _icon("misc/moreGames.png", art.RED, _grid)
    p["soundOn"] = _icon("misc/soundOn.png", art.YELLOW, _sound_on)
    p["soundOff"] = _icon("misc/soundOff.png", art.GREY, _sound_off)
    # Points down and to the left: its tip, at (4, 60) of 64 x 64, is 28 left and 28 below
    # its centre, so a hint position up and to the right of a target points into it.
    p["hand"] = drawing.picture("misc/hand-XS.png", 64, 64, _hand)
    # Laid over every screen at z-order 30: it must hide nothing.
    p["black"] = art.flat("misc/black.png", 960, 640, (0, 0, 0, 0))

    # An hourglass says "wait" without a word.
    p["adBg"] = drawing.picture("promotion/Adloading/bg.png", 960, 640, _ad_bg)
    p["adStrip"] = drawing.picture("promotion/Adloading/strip.png", 440, 44,
                                   lambda c: c.rect(2, 2, 436, 40, W, art.BLUE_DARK, r=20, width=3, shade=False))
    p["adBar"] = drawing.picture("promotion/Adloading/bar.png", 420, 26,
                                 lambda c: c.rect(1, 1, 418, 24, art.GREEN, r=12, width=2, gloss=True))

    p["privacyPanel"] = drawing.picture("privecypolicy/backPenal.png", 860, 480,
                                        lambda c: c.rect(4, 4, 852, 472, art.CREAM, art.BLUE_DARK, r=40, width=6,
                                                         shade=False))
    p["privacyWhite"] = art.flat("privecypolicy/white.png", 960, 640, (255, 255, 255, 255))
    p["privacyCross"] = drawing.picture("privecypolicy/cross.png", 90, 90, _close)
    return p


def _ad_bg(c):
    things.sky(c, 0, 0, 960, 520)
    things.hill(c, 240, 660, 440, 160)
    things.hill(c, 760, 680, 440, 180)
    things.cloud(c, 120, 90, 200, 80)
    things.cloud(c, 680, 140, 170, 66)
    cx, cy = 480, 300
    c.rect(cx - 90, cy - 140, 180, 26, art.WOOD, r=10, width=4)
    c.rect(cx - 90, cy + 114, 180, 26, art.WOOD, r=10, width=4)
    glass = [(cx - 70, cy - 114), (cx + 70, cy - 114), (cx + 10, cy), (cx + 70, cy + 114), (cx - 70, cy + 114),
             (cx - 10, cy)]
    c.poly(glass, "#e8f6ffd0", art.BLUE_DARK, round=14, width=5, shade=False)
    c.poly([(cx - 40, cy - 80), (cx + 40, cy - 80), (cx, cy - 20)], art.YELLOW, art.YELLOW_DARK, round=8, width=2,
           shade=False)
    c.poly([(cx, cy + 50), (cx + 56, cy + 108), (cx - 56, cy + 108)], art.YELLOW, art.YELLOW_DARK, round=10,
           width=2, shade=False)
    c.line([(cx, cy - 20), (cx, cy + 50)], art.YELLOW_DARK, width=4, dash=[6, 8])


def _close(c):
    c.circle(45, 45, 40, art.RED, width=4, gloss=True)
    drawing.cross(c, 45, 45, 44, W, art.RED_DARK)
