"""The level-complete dialog: a card with the message, a reward that pops in, heart and star
bursts, and the home, replay, next and more-games buttons along the bottom."""

import math

from . import art, drawing, things
from .layout import Layout, Timeline, node, particles, sprite
from .particles import emitter, textures

SCREEN = (960, 640)
P = drawing.picture
W = art.WHITE
BUTTONS = {"home": (330, 120), "replay": (480, 120), "next": (630, 120), "moreGames": (850, 120)}


def level_up():
    tex = textures()
    hearts = emitter("particles/levelup/hearts.plist", tex["heart"], "#ff6f91", max_particles=40,
                     duration=0.5, lifespan=1.2, speed=180, speed_variance=60, start_size=30, finish_size=10)
    stars = emitter("particles/levelup/stars.plist", tex["star"], "#ffd34d", max_particles=80,
                    duration=0.6, lifespan=1.3, speed=240, speed_variance=80, start_size=34, finish_size=6)
    shade = art.flat("ui/levelup/shade.png", 960, 640, (20, 20, 40, 150))
    card = P("ui/levelup/card.png", 560, 300,
             lambda c: c.rect(5, 5, 550, 290, art.CREAM, art.YELLOW_DARK, r=40, width=8, shade=False))
    reward = P("ui/levelup/reward.png", 120, 120, lambda c: things.star(c, 60, 63, 56, art.YELLOW, width=4))
    # Words for a parent; the star, the hearts and the voice tell the child.
    text = P("ui/levelup/text.png", 460, 80, lambda c: _message(c, "Well done! The room is tidy!", art.GREEN))
    text1 = P("ui/levelup/text1.png", 460, 80, lambda c: _message(c, "Every room is tidy! Thank you!", art.PURPLE))
    pics = {
        "home": P("ui/levelup/home.png", 110, 90, lambda c: _button(c, art.GREEN, _home)),
        "replay": P("ui/levelup/replay.png", 110, 90, lambda c: _button(c, art.YELLOW, _again)),
        "next": P("ui/levelup/next.png", 110, 90, lambda c: _button(c, art.BLUE, _next)),
        "moreGames": P("ui/levelup/moregames.png", 130, 90, lambda c: _button(c, art.RED, _games)),
    }
    popup = node("popup", (480, 370), size=(560, 300), anchor=(0.5, 0.5), children=[
        sprite("card", card, (280, 150)),
        sprite("reward", reward, (280, 215)),
        sprite("Text", text, (280, 80)),
        # The last level's message, shown in place of "Text".
        sprite("Text1", text1, (280, 80), visible=False),
    ])
    children = [sprite("shade", shade, (480, 320)), popup]
    # The dialog offers its more-games button when the level hands it over.
    children += [sprite(n, pics[n], p, visible=n != "moreGames") for n, p in BUTTONS.items()]
    children += [particles("heart0", hearts, (300, 430)), particles("heart1", hearts, (660, 430)),
                 particles("star", stars, (480, 470))]

    t = Timeline()
    t.anim("ToyRewardGiven", 0, 80)
    t.scale("popup").key(0, 0).key(25, 1.1).key(35, 1)
    t.opacity("shade").key(0, 0).key(20, 255)
    t.scale("popup/reward").key(0, 0).key(30, 0).key(50, 1.3).key(60, 1)
    t.wiggle("popup/reward", 60, 80, degrees=10, beats=1)
    for i, n in enumerate(BUTTONS):
        start = 40 + 6 * i
        t.scale(n).key(0, 0).key(start, 0).key(start + 12, 1.15).key(start + 18, 1)
    t.anim("TextAni", 90, 149)
    # Both messages pulse, so whichever the dialog shows is alive.
    for n in ("popup/Text", "popup/Text1"):
        t.pulse(n, 90, 149, peak=1.08, beats=1)
    return "scenes", Layout("levelUpMenu.csb", node("", size=SCREEN, children=children), t)


def layouts():
    return [level_up()]


def _message(c, words, fill):
    c.rect(4, 4, c.w - 8, c.h - 8, fill, r=30, width=4, gloss=True)
    for x in (34, c.w - 34):
        things.star(c, x, c.h / 2, 16, art.YELLOW, art.YELLOW_DARK, width=2)
    c.text(words, 60, 14, c.w - 120, c.h - 28, W, size=26, outline=drawing.edge(fill))


def _button(c, fill, sign):
    c.rect(5, 5, c.w - 10, c.h - 10, fill, r=30, width=4, gloss=True)
    sign(c, c.w / 2, c.h / 2, drawing.edge(fill))


def _home(c, cx, cy, e):
    c.poly([(cx, cy - 24), (cx + 24, cy - 2), (cx + 17, cy - 2), (cx + 17, cy + 22), (cx - 17, cy + 22),
            (cx - 17, cy - 2), (cx - 24, cy - 2)], W, e, round=3, width=3, shade=False)
    c.rect(cx - 6, cy + 6, 12, 16, e, "none", r=2, shade=False)


def _again(c, cx, cy, e):
    c.arc(cx, cy, 19, -60, 220, e, width=13)
    c.arc(cx, cy, 19, -60, 220, W, width=7)
    a = math.radians(-60)
    tip = (cx + 19 * math.cos(a), cy + 19 * math.sin(a))
    c.poly([(tip[0] - 12, tip[1] - 6), (tip[0] + 10, tip[1] - 12), (tip[0] + 6, tip[1] + 12)], W, e, round=2,
           width=2.5, shade=False)


def _next(c, cx, cy, e):
    drawing.arrow(c, cx + 2, cy, 50, W, outline=e)


def _games(c, cx, cy, e):
    for dx, dy, col in ((-14, -14, art.YELLOW), (14, -14, W), (-14, 14, W), (14, 14, art.YELLOW)):
        c.rect(cx + dx - 12, cy + dy - 12, 24, 24, col, e, r=6, width=2.5, shade=False)
