"""Pictures several screens load by name: the button column, the sound switch, the hand
pointer, the interstitial overlay, the privacy popup and the see-through cover."""

from . import art

BUTTON = 48  # the button column and the sound switch sit 50 apart: they must not overlap


def _icon(name, fill, edge, primitives, label):
    return art.icon(name, BUTTON, fill, edge, primitives, label)


W = art.WHITE


def pictures():
    p = {}
    p["home"] = _icon("misc/home.png", art.GREEN, art.GREEN_DARK, [
        (W, None, 0, "polygon 24,8 38,20 10,20"), (W, None, 0, "rectangle 14,20 34,32")], "home")
    p["next"] = _icon("misc/next.png", art.BLUE, art.BLUE_DARK, [
        (W, None, 0, "polygon 14,10 36,20 14,30")], "next")
    p["camera"] = _icon("misc/camera.png", art.PURPLE, art.PURPLE_DARK, [
        (W, None, 0, "roundrectangle 11,13 37,31 3,3"), (art.PURPLE, None, 0, "circle 24,22 24,16"),
        (W, None, 0, "rectangle 18,10 26,13")], "photo")
    p["moreGames"] = _icon("misc/moreGames.png", art.RED, art.RED_DARK, [
        (W, None, 0, "rectangle 13,9 22,18"), (W, None, 0, "rectangle 26,9 35,18"),
        (W, None, 0, "rectangle 13,22 22,31"), (W, None, 0, "rectangle 26,22 35,31")], "more")
    speaker = [(W, None, 0, "polygon 10,16 16,16 24,9 24,31 16,24 10,24")]
    p["soundOn"] = _icon("misc/soundOn.png", art.YELLOW, art.YELLOW_DARK, speaker + [
        ("none", W, 2, "arc 20,12 32,28 -60,60"), ("none", W, 2, "arc 22,8 38,32 -60,60")], "sound")
    p["soundOff"] = _icon("misc/soundOff.png", art.GREY, art.GREY_DARK, speaker + [
        ("none", art.RED, 3, "line 28,13 37,27"), ("none", art.RED, 3, "line 37,13 28,27")], "off")
    # Points down and to the left: its tip, at (4, 60) of 64 x 64, is 28 left and 28 below
    # its centre, so a hint position up and to the right of a target points into it.
    p["hand"] = art.drawing("misc/hand-XS.png", 64, 64, [
        (art.YELLOW, art.INK, 3, "polygon 4,60 4,28 15,38 44,9 55,20 26,49 36,60")])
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
