"""The level-complete dialog: a card with the message, a reward that pops in, heart and star
bursts, and the home, replay, next and more-games buttons along the bottom."""

from . import art
from .layout import Layout, Timeline, node, particles, sprite
from .particles import emitter, textures

SCREEN = (960, 640)
BUTTONS = {"home": (330, 120), "replay": (480, 120), "next": (630, 120), "moreGames": (850, 120)}


def level_up():
    tex = textures()
    hearts = emitter("particles/levelup/hearts.plist", tex["heart"], "#ff6f91", max_particles=40,
                     duration=0.5, lifespan=1.2, speed=180, speed_variance=60, start_size=30, finish_size=10)
    stars = emitter("particles/levelup/stars.plist", tex["star"], "#ffd34d", max_particles=80,
                    duration=0.6, lifespan=1.3, speed=240, speed_variance=80, start_size=34, finish_size=6)
    shade = art.flat("ui/levelup/shade.png", 960, 640, (20, 20, 40, 150))
    card = art.box("ui/levelup/card.png", 560, 300, "", fill=art.CREAM, border=art.YELLOW_DARK, bw=8)
    reward = art.drawing("ui/levelup/reward.png", 120, 120, [
        (art.YELLOW, art.YELLOW_DARK, 4, "polygon 60,4 74,44 116,44 82,70 95,112 60,86 25,112 38,70 4,44 46,44")])
    text = art.box("ui/levelup/text.png", 460, 80, "Well done! The room is tidy!", fill=art.GREEN,
                   border=art.GREEN_DARK)
    text1 = art.box("ui/levelup/text1.png", 460, 80, "Every room is tidy! Thank you!", fill=art.PURPLE,
                    border=art.PURPLE_DARK)
    pics = {
        "home": art.box("ui/levelup/home.png", 110, 90, "home", fill=art.GREEN, border=art.GREEN_DARK),
        "replay": art.box("ui/levelup/replay.png", 110, 90, "again", fill=art.YELLOW, border=art.YELLOW_DARK,
                          text=art.INK),
        "next": art.box("ui/levelup/next.png", 110, 90, "next", fill=art.BLUE, border=art.BLUE_DARK),
        "moreGames": art.box("ui/levelup/moregames.png", 130, 90, "more games", fill=art.RED, border=art.RED_DARK),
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
