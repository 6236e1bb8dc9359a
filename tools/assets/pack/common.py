"""Pictures several screens load by name: the button column, the sound switch, the hand
pointer, the interstitial overlay, the privacy popup and the see-through cover."""

import math

from . import art, drawing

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
    # A pointing hand drawn finger up, then turned so the fingertip is the bottom-left corner.
    with c.at(7, 57, angle=-135, scale=1.05):
        c.rect(-6, 38, 30, 12, art.WHITE, art.GREY_DARK, r=4, width=2.5)
        c.rect(-7, 16, 31, 28, art.YELLOW, INK, r=10, width=3)
        c.rect(-5.5, 0, 11, 30, art.YELLOW, INK, r=5.5, width=3)
        for x in (5, 11.5, 18):
            c.rect(x, 14, 7, 12, art.YELLOW, INK, r=3.5, width=2, shade=False)
        c.ellipse(-8, 32, 5, 8, art.YELLOW, INK, width=2.5, shade=False)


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

    p["adBg"] = art.drawing("promotion/Adloading/bg.png", 960, 640, [
        (art.SKY, None, 0, "rectangle 0,0 959,639"),
        (art.GREEN, None, 0, "rectangle 0,520 959,639")], label="Just a moment...", text=art.BLUE_DARK)
    p["adStrip"] = art.box("promotion/Adloading/strip.png", 440, 44, "", fill=art.WHITE, border=art.BLUE_DARK)
    p["adBar"] = art.box("promotion/Adloading/bar.png", 420, 26, "", fill=art.GREEN, border=art.GREEN_DARK)

    p["privacyPanel"] = art.box("privecypolicy/backPenal.png", 860, 480, "", fill=art.CREAM,
                                border=art.BLUE_DARK, bw=6)
    p["privacyWhite"] = art.flat("privecypolicy/white.png", 960, 640, (255, 255, 255, 255))
    p["privacyCross"] = art.box("privecypolicy/cross.png", 90, 90, "X", fill=art.RED, border=art.RED_DARK,
                                shape="ellipse")
    return p
