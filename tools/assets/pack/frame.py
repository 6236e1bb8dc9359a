"""The application frame's screens: loading, main menu (with its play, more-games, title,
rate-us and girl files), the rate panel, level selection (with its level buttons and girls),
the exit dialog with its dark overlay, and the more-games page.

Every file is built by one function returning (folder, Layout): the folder under the asset
root where its name resolves."""

import math

from . import art, drawing, girl, things
from .layout import Layout, Timeline, nested, node, particles, sprite
from .particles import emitter, textures

SCREEN = (960, 640)
CENTRE = (480, 320)
SCENES = "scenes"  # a search folder: "mainMenu.csb" resolves as scenes/mainMenu.csb


P = drawing.picture


def _full(name, picture, **kw):
    return sprite(name, picture, CENTRE, **kw)


# --- loading screen

def loading():
    bg = P("promotion/loading/bg.png", 960, 640, _loading_bg)
    title = P("promotion/loading/title.png", 520, 110, lambda c: _title(c, 520, 110))
    spinner = P("promotion/loading/spinner.png", 90, 90, _spinner)
    # Three dots for "wait": no word to read.
    label = P("promotion/loading/label.png", 260, 50, _dots)
    root = node("", size=SCREEN, children=[
        _full("bg", bg), sprite("title", title, (480, 545)),
        sprite("spinner", spinner, (480, 150)), sprite("label", label, (480, 70))])
    t = Timeline()
    t.anim("loadingAni", 0, 59)
    t.rot("spinner").key(0, 0).key(59, 354)
    t.anim("Empty", 60, 75)
    t.opacity("").key(0, 255).key(60, 255).key(75, 0)
    return "", Layout("promotion/loadingSc.csb", root, t)


# --- main menu and the files nested in it

def main_menu():
    bg = P("ui/menu/bg.png", 960, 640, _menu_bg)
    cloud = P("ui/menu/cloud.png", 170, 70, lambda c: things.cloud(c, 4, 4, 162, 62))
    # For a parent: a padlock, the sign of the privacy page.
    privacy = P("ui/menu/privacy.png", 120, 50, _privacy)
    root = node("", size=SCREEN, children=[
        _full("bg", bg),
        sprite("cloud", cloud, (-100, 470)),
        nested("char1", "main_girl.csb", (170, 60), scale=1.1),
        nested("title", "Maintitle.csb", (480, 555)),
        nested("playBtn", "MainplayBtn.csb", (480, 170)),
        nested("moreGames", "MainmoreFun.csb", (860, 110)),
        nested("rateUs", "Mainrateus.csb", (860, 250)),
        # Hidden and scaled to 0 by the menu; the looping "ani" shows it again, so a parent
        # can reach the privacy page once the menu has come in.
        sprite("privacybtn", privacy, (90, 40)),
    ])
    t = Timeline()
    t.anim("ani", 0, 599)
    t.pos("cloud").key(0, (-100, 470)).key(599, (1060, 470))
    t.visible("privacybtn").key(0, True)
    t.scale("privacybtn").key(0, 1)
    t.opacity("privacybtn").key(0, 255)
    return SCENES, Layout("mainMenu.csb", root, t)


def _pop_in(t, start=0, end=30):
    """Scale 0 at the first frame (no box: not tappable yet), a small overshoot, then 1."""
    t.scale("").key(start, 0).key(round(start + (end - start) * 0.7), 1.15).key(end, 1)


def play_button():
    play = P("ui/menu/play.png", 240, 120, _play)
    root = node("", size=(240, 120), anchor=(0.5, 0.5), children=[
        sprite("play", play, (120, 60), children=[
            particles("playexp", _playexp(), (120, 60))])])
    t = Timeline()
    t.anim("inComing", 0, 30)
    _pop_in(t)
    t.anim("ani", 31, 90)
    t.pulse("", 31, 90, peak=1.08, beats=1)
    t.anim("outGoing", 91, 120)
    t.scale("").key(91, 1).key(100, 1.2).key(120, 0)
    return SCENES, Layout("MainplayBtn.csb", root, t)


def _playexp():
    return emitter("particles/playexp.plist", textures()["star"], "#fff59a",
                   max_particles=60, duration=0.4, lifespan=0.8, speed=220, speed_variance=60,
                   start_size=28, finish_size=4)


def _menu_badge(file, picture_name, sign, fill):
    """More games and rate us: a badge that pops in, then sways."""
    pic = P(picture_name, 150, 100, lambda c: _badge(c, fill, sign))
    root = node("", size=(150, 100), anchor=(0.5, 0.5), children=[sprite("badge", pic, (75, 50))])
    t = Timeline()
    t.anim("inComing", 0, 30)
    _pop_in(t)
    # The menu hides it at creation; coming in shows it again.
    t.visible("").key(0, True)
    t.opacity("").key(0, 0).key(15, 255)
    t.anim("ani", 31, 120)
    t.wiggle("badge", 31, 120, degrees=5, beats=1)
    return SCENES, Layout(file, root, t)


def more_fun():
    return _menu_badge("MainmoreFun.csb", "ui/menu/moregames.png", "games", art.RED)


def rate_us():
    return _menu_badge("Mainrateus.csb", "ui/menu/rateus.png", "stars", art.PURPLE)


def title():
    word = P("ui/menu/title.png", 560, 130, lambda c: _title(c, 560, 130))
    root = node("", size=(560, 130), anchor=(0.5, 0.5), children=[sprite("word", word, (280, 65))])
    t = Timeline()
    t.anim("inComing", 0, 30)
    _pop_in(t)
    t.anim("ani", 31, 150)
    t.wiggle("word", 31, 150, degrees=2, beats=1)
    t.anim("touchAni", 151, 190)
    t.scale("").hold(151).key(165, 1.25).key(178, 0.92).key(190, 1)
    return SCENES, Layout("Maintitle.csb", root, t)


def _girl_file(file, colour, second, second_builder):
    t = Timeline()
    t.anim("ani1", 0, 119)
    girl.wave(t, 0, 119)
    t.anim(second, 120, 199)
    second_builder(t, 120, 199)
    return SCENES, Layout(file, girl.parts(colour), t)


def main_girl():
    return _girl_file("main_girl.csb", "red", "ani2", girl.tilt)


# --- rate panel

RATE_CLOSED = 520  # how far above its open place the closed panel waits


def rate_panel():
    panel = P("ui/rate/panel.png", 480, 240, lambda c: _panel(c, "Do you like the game? Rate us!", art.PURPLE_DARK,
                                                               stars=True))
    yes = P("ui/rate/yes.png", 130, 70, lambda c: _answer(c, True))
    no = P("ui/rate/no.png", 130, 70, lambda c: _answer(c, False))
    places = {"panel": (480, 365), "yes": (400, 310), "no": (560, 310)}
    pics = {"panel": panel, "yes": yes, "no": no}
    root = node("", size=SCREEN, children=[
        sprite(n, pics[n], (x, y + RATE_CLOSED)) for n, (x, y) in places.items()])
    t = Timeline()
    t.anim("rateusShow", 0, 20)
    t.anim("rateusout", 21, 40)
    for n, (x, y) in places.items():
        t.pos(n).key(0, (x, y + RATE_CLOSED)).key(20, (x, y)).key(21, (x, y)).key(40, (x, y + RATE_CLOSED))
    return SCENES, Layout("rateusland.csb", root, t)


# --- level selection

LEVEL_X = (150, 370, 590, 810)


def selection():
    bg = P("ui/selection/bg.png", 960, 640, _selection_bg)
    # For a parent (the rooms are told apart by their pictures).
    heading = P("ui/selection/heading.png", 560, 70, lambda c: _heading(c, "Which room shall we tidy?"))
    duck = P("ui/selection/duck.png", 80, 64, _duck)
    more = P("ui/selection/moregames.png", 130, 70, lambda c: _games_button(c))
    children = [_full("bg", bg), sprite("heading", heading, (480, 585)), sprite("duck", duck, (-60, 40))]
    for n, x in enumerate(LEVEL_X, start=1):
        children.append(nested(f"char{n}", f"selection_girl{n}.csb", (x, 250), scale=0.72))
    for n, x in enumerate(LEVEL_X, start=1):
        children.append(nested(f"select{n}", f"Select{n}.csb", (x, 165)))
    # Scaled to 0 and hidden by the screen; the looping "duck" shows it again once the level
    # buttons are live.
    children.append(sprite("apppromotionbtn", more, (880, 585)))
    t = Timeline()
    t.anim("duck", 0, 719)
    t.pos("duck").key(0, (-60, 40)).key(719, (1020, 40))
    t.visible("apppromotionbtn").key(0, True)
    t.scale("apppromotionbtn").key(0, 1)
    t.wiggle("duck", 0, 719, degrees=6, beats=12)
    return SCENES, Layout("Selection.csb", node("", size=SCREEN, children=children), t)


LEVEL_COLOURS = [(art.GREEN, art.GREEN_DARK), (art.BLUE, art.BLUE_DARK), (art.PURPLE, art.PURPLE_DARK),
                 (art.RED, art.RED_DARK)]
GIRL_DRESSES = ["pink", "blue", "green", "purple"]


def level_button(n):
    fill = LEVEL_COLOURS[n - 1][0]
    card = P(f"ui/selection/level{n}.png", 190, 140, lambda c: _room_card(c, n, fill))
    root = node("", size=(190, 140), anchor=(0.5, 0.5), children=[sprite("card", card, (95, 70))])
    t = Timeline()
    t.anim("blink", 0, 59)
    t.pulse("", 0, 59, peak=1.07, beats=1)
    return SCENES, Layout(f"Select{n}.csb", root, t)


def selection_girl(n):
    return _girl_file(f"selection_girl{n}.csb", GIRL_DRESSES[n - 1], "breathing", girl.breathe)


# --- exit dialog and its overlay

EXIT_CLOSED = 620


def exit_dialog():
    panel = P("ui/exit/panel.png", 460, 250, lambda c: _panel(c, "Do you want to leave the game?", art.BLUE_DARK,
                                                              door=True))
    yes = P("ui/exit/yes.png", 130, 70, lambda c: _answer(c, True))
    no = P("ui/exit/no.png", 130, 70, lambda c: _answer(c, False))
    # "yes" and "no" sit in the panel's space, so they travel with it.
    text = sprite("text", panel, (480, 370 + EXIT_CLOSED), children=[
        sprite("yes", yes, (110, 75)), sprite("no", no, (350, 75))])
    t = Timeline()
    t.anim("exitIn", 0, 20)
    t.anim("exitOut", 21, 40)
    t.pos("text").key(0, (480, 370 + EXIT_CLOSED)).key(20, (480, 370)).key(21, (480, 370)) \
        .key(40, (480, 370 + EXIT_CLOSED))
    return SCENES, Layout("exitMenu.csb", node("", size=SCREEN, children=[text]), t)


def dark_overlay():
    dim = art.flat("ui/common/dim.png", 960, 640, (0, 0, 0, 150))
    return "", Layout("Armatures/black.csb", node("", size=SCREEN, children=[_full("dim", dim)]))


# --- more games page

PAGE1 = [(250, 420), (480, 420), (710, 420), (250, 240), (480, 240), (710, 240)]
PAGE2 = [(250, 420), (480, 420), (710, 420), (365, 240), (595, 240)]


def more_games():
    shade = art.flat("promotion/moregames/shade.png", 960, 640, (20, 30, 60, 200))
    panel = P("promotion/moregames/panel.png", 880, 560,
              lambda c: c.rect(4, 4, 872, 552, art.SKY, art.BLUE_DARK, r=40, width=6, shade=False))
    heading = P("promotion/moregames/heading.png", 360, 60, _games_heading)
    # Until the feed brings real cards: a wrapped present, a game still to come.
    slot = P("promotion/moregames/slot.png", 200, 130, _slot)
    cross = P("promotion/moregames/cross.png", 80, 80, _close)
    nxt = P("promotion/moregames/next.png", 70, 110, lambda c: _page_arrow(c, 1))
    back = P("promotion/moregames/back.png", 70, 110, lambda c: _page_arrow(c, -1))
    slots = [(f"exitAd_{i}", PAGE1[i], 0) for i in range(6)] + [(f"exitAd_{6 + i}", PAGE2[i], 960) for i in range(5)]
    children = [_full("shade", shade), _full("panel", panel), sprite("heading", heading, (480, 555))]
    children += [sprite(name, slot, (x + off, y), visible=off == 0) for name, (x, y), off in slots]
    children += [sprite("backbtn", back, (80, 330), visible=False), sprite("nextbtn", nxt, (880, 330)),
                 sprite("crossbtn", cross, (880, 560))]

    t = Timeline()
    t.anim("showScreen", 0, 20)
    t.anim("nextScreen", 21, 45)
    t.anim("Empty", 46, 60)
    for part in ("shade", "panel", "heading"):
        t.opacity(part).key(0, 0).key(10, 255).key(46, 255).key(60, 0)
        t.visible(part).key(0, True).key(60, False)
    for name, (x, y), off in slots:
        first = off == 0
        # Page 1 leaves to the left as page 2 comes in from the right; "showScreen" puts both back.
        t.pos(name).key(0, (x + off, y)).key(21, (x + off, y)).key(40, (x - 960 if first else x, y))
        t.visible(name).key(0, first).key(21, True).key(41, not first).key(46, False)
    t.visible("nextbtn").key(0, True).key(21, False)
    t.visible("backbtn").key(0, False).key(21, True).key(46, False)
    t.visible("crossbtn").key(0, True).key(46, False)
    return "", Layout("promotion/moreappPromotionland.csb", node("", size=SCREEN, children=children), t)


def layouts():
    out = [loading(), main_menu(), play_button(), more_fun(), rate_us(), title(), main_girl(), rate_panel(),
           selection(), exit_dialog(), dark_overlay(), more_games()]
    for n in range(1, 5):
        out += [level_button(n), selection_girl(n)]
    return out


# --- the frame's pictures

INK, W = art.INK, art.WHITE


def _loading_bg(c):
    things.sky(c, 0, 0, 960, 500)
    things.sun(c, 110, 110, 50)
    things.cloud(c, 640, 80, 200, 80)
    things.hill(c, 240, 640, 440, 170)
    things.hill(c, 760, 660, 440, 190)
    things.house(c, 370, 150, 220, 270)


def _menu_bg(c):
    things.sky(c, 0, 0, 960, 640)
    things.sun(c, 70, 70, 40)
    things.hill(c, 240, 640, 420, 170)
    things.hill(c, 760, 660, 420, 190)
    things.house(c, 372, 160, 216, 240)
    for x, y, col in ((90, 560, art.PINK), (150, 600, art.YELLOW), (820, 590, art.PURPLE), (880, 560, art.RED)):
        c.line([(x, y + 8), (x, y + 36)], art.GREEN_DARK, width=3)
        things.flower(c, x, y, 14, col)


def _title(c, w, h):
    c.rect(6, 6, w - 12, h - 12, art.YELLOW, r=h * 0.36, width=5, gloss=True)
    c.text("brightkeep", w * 0.12, h * 0.16, w * 0.76, h * 0.66, W, outline=art.YELLOW_DARK)
    for x, y, r in ((w * 0.07, h * 0.5, h * 0.13), (w * 0.93, h * 0.5, h * 0.13)):
        things.star(c, x, y, r, W, art.YELLOW_DARK, width=2.5)


def _spinner(c):
    for k in range(8):
        a = k * math.pi / 4
        col = drawing.mix(art.BLUE, W, k / 10)
        c.circle(45 + 30 * math.cos(a), 45 + 30 * math.sin(a), 7 + k * 0.6, col, art.BLUE_DARK, width=2)


def _dots(c):
    c.rect(3, 3, 254, 44, W, art.BLUE, r=22, width=3, shade=False)
    for k, col in enumerate((art.RED, art.YELLOW, art.GREEN)):
        c.circle(90 + 40 * k, 25, 10, col)


def _privacy(c):
    c.rect(3, 3, 114, 44, art.GREY, r=20, width=3, gloss=True)
    c.arc(60, 22, 9, 180, 360, W, width=4)
    c.rect(48, 21, 24, 19, W, art.GREY_DARK, r=4, width=2, shade=False)
    c.circle(60, 29, 3, art.GREY_DARK, "none", shade=False)


def _play(c):
    c.rect(5, 5, 230, 110, art.GREEN, r=50, width=5, gloss=True)
    c.poly([(96, 28), (160, 60), (96, 92)], W, art.GREEN_DARK, round=10, width=4, shade=False)


def _badge(c, fill, sign):
    c.rect(5, 5, 140, 90, fill, r=28, width=4, gloss=True)
    if sign == "games":
        for x, y, col in ((48, 22, art.YELLOW), (78, 22, W), (48, 52, W), (78, 52, art.YELLOW)):
            c.rect(x, y, 26, 26, col, drawing.edge(fill), r=6, width=2.5, shade=False)
    else:
        for k, x in enumerate((38, 75, 112)):
            things.star(c, x, 52 - (8 if k == 1 else 0), 17 if k == 1 else 14, art.YELLOW, art.YELLOW_DARK,
                        width=2.5)


def _panel(c, words, edge, stars=False, door=False):
    w, h = c.w, c.h
    c.rect(4, 4, w - 8, h - 8, art.CREAM, edge, r=30, width=6, shade=False)
    # Words for a parent at the top; the answers below carry a tick and a cross.
    c.text(words, 30, 18, w - 60, 40, INK, size=24)
    if stars:
        for k in range(5):
            things.star(c, w / 2 + (k - 2) * 52, 90, 20, art.YELLOW, art.YELLOW_DARK, width=2.5)
    if door:
        c.rect(w / 2 - 26, 64, 52, 72, art.WOOD, r=6, width=3)
        c.circle(w / 2 + 14, 102, 4, art.YELLOW, art.YELLOW_DARK, width=1.5)
        drawing.arrow(c, w / 2 + 60, 100, 44, art.GREEN, outline=art.GREEN_DARK)


def _answer(c, yes):
    fill = art.GREEN if yes else art.RED
    c.rect(4, 4, 122, 62, fill, r=26, width=4, gloss=True)
    if yes:
        drawing.tick(c, 65, 36, 40, W, drawing.edge(fill))
    else:
        drawing.cross(c, 65, 35, 40, W, drawing.edge(fill))


def _selection_bg(c):
    things.wallpaper(c, 0, 0, 960, 520, art.WALL, "#ecc9a0")
    things.floor_boards(c, 520, 120)
    things.window(c, 60, 60, 170, 140, width=5)
    things.window(c, 730, 60, 170, 140, width=5)


def _heading(c, words):
    c.rect(4, 4, c.w - 8, c.h - 8, art.YELLOW, r=28, width=4, gloss=True)
    c.text(words, 40, 12, c.w - 80, c.h - 24, INK, size=28)


def _duck(c):
    c.ellipse(36, 44, 30, 17, art.YELLOW, width=2.5, gloss=True)
    c.ellipse(28, 40, 12, 8, drawing.darker(art.YELLOW, 0.08), art.YELLOW_DARK, width=2, shade=False)
    c.circle(57, 22, 14, art.YELLOW, width=2.5, gloss=True)
    c.poly([(68, 19), (79, 24), (68, 29)], "#f28c28", "#a0501a", round=2, width=1.5)
    c.circle(60, 19, 2.6, INK, "none", shade=False)


def _games_button(c):
    c.rect(4, 4, 122, 62, art.RED, r=24, width=4, gloss=True)
    for x, y, col in ((44, 14, art.YELLOW), (66, 14, W), (44, 36, W), (66, 36, art.YELLOW)):
        c.rect(x, y, 20, 20, col, art.RED_DARK, r=5, width=2, shade=False)


def _room_card(c, n, fill):
    """A level's button: a small picture of its room, and n dots for its number."""
    c.rect(4, 4, 182, 132, fill, r=24, width=5, gloss=True)
    c.rect(16, 14, 158, 96, art.WALL, drawing.edge(fill), r=14, width=3, shade=False)
    c.ctx.save()
    c.ctx.rectangle(18, 16, 154, 92)
    c.ctx.clip()
    if n == 1:    # the living room: stairs, a lamp and a plant
        c.band(18, 84, 154, 26, art.WOOD)
        for k in range(3):
            c.rect(118 + k * 18, 84 - (k + 1) * 20, 60, 120, art.WOOD, r=3, width=2)
        things.lamp(c, 28, 30, 30, 56, lit=True)
        things.plant(c, 66, 54, 36, 48, flowers=True)
    elif n == 2:  # the kitchen: a fridge and a pan on the counter
        c.band(18, 16, 154, 94, "#dff1ee")
        c.rect(26, 24, 44, 84, W, things.STEEL_DARK, r=6, width=2)
        c.line([(28, 52), (68, 52)], things.STEEL_DARK, width=2)
        c.rect(78, 74, 94, 36, art.WOOD, r=3, width=2)
        things.pan(c, 88, 52, 56, 26)
        things.cup(c, 144, 54, 24, 22, art.RED)
    elif n == 3:  # the bedroom: a bed with a pillow
        c.band(18, 16, 154, 94, "#dcd3f2")
        things.window(c, 110, 24, 48, 36, width=2)
        c.rect(30, 50, 14, 58, art.WOOD, r=3, width=2)
        c.rect(34, 70, 130, 30, art.PINK, r=8, width=2.5)
        c.rect(46, 58, 38, 18, W, art.GREY_DARK, r=8, width=2)
    else:         # the garden: a tree, flowers and a pond
        things.sky(c, 18, 16, 154, 70)
        c.band(18, 80, 154, 30, things.LEAF)
        c.rect(46, 50, 12, 40, art.WOOD, r=3, width=2)
        c.circle(52, 44, 22, art.GREEN, art.GREEN_DARK, width=2.5)
        c.ellipse(128, 94, 32, 9, things.WATER, things.WATER_DARK, width=2)
        for x, col in ((92, art.PINK), (160, art.YELLOW)):
            things.flower(c, x, 80, 8, col)
    c.ctx.restore()
    for k in range(n):
        c.circle(95 + (k - (n - 1) / 2) * 24, 122, 8, W, drawing.edge(fill), width=2.5, shade=False)


def _games_heading(c):
    c.rect(4, 4, 352, 52, art.YELLOW, r=24, width=4, gloss=True)
    for x, y, col in ((156, 12, art.RED), (182, 12, art.BLUE), (156, 32, art.GREEN), (182, 32, art.PURPLE)):
        c.rect(x, y, 22, 18, col, r=5, width=2, shade=False)
    for x in (90, 270):
        things.star(c, x, 30, 16, W, art.YELLOW_DARK, width=2)


def _slot(c):
    c.rect(4, 4, 192, 122, W, art.BLUE, r=20, width=4, shade=False)
    things.parcel(c, 62, 22, 76, 80, art.YELLOW, art.RED)
    for x, y, r in ((36, 34, 10), (166, 40, 8), (160, 96, 11), (40, 98, 7)):
        things.star(c, x, y, r, art.YELLOW, art.YELLOW_DARK, width=1.5)


def _close(c):
    c.circle(40, 40, 35, art.RED, width=4, gloss=True)
    drawing.cross(c, 40, 40, 38, W, art.RED_DARK)


def _page_arrow(c, direction):
    c.rect(4, 4, 62, 102, art.BLUE, r=24, width=4, gloss=True)
    c.poly([(35 - 12 * direction, 32), (35 + 14 * direction, 55), (35 - 12 * direction, 78)], W, art.BLUE_DARK,
           round=5, width=3, shade=False)
