"""The application frame's screens: loading, main menu (with its play, more-games, title,
rate-us and girl files), the rate panel, level selection (with its level buttons and girls),
the exit dialog with its dark overlay, and the more-games page.

Every file is built by one function returning (folder, Layout): the folder under the asset
root where its name resolves."""

from . import art, girl
from .layout import Layout, Timeline, nested, node, particles, sprite
from .particles import emitter, textures

SCREEN = (960, 640)
CENTRE = (480, 320)
SCENES = "scenes"  # a search folder: "mainMenu.csb" resolves as scenes/mainMenu.csb


def _full(name, picture, **kw):
    return sprite(name, picture, CENTRE, **kw)


# --- loading screen

def loading():
    bg = art.drawing("promotion/loading/bg.png", 960, 640, [
        (art.SKY, None, 0, "rectangle 0,0 959,639"),
        (art.GREEN, None, 0, "rectangle 0,500 959,639"),
        (art.WALL, art.WOOD_DARK, 4, "rectangle 380,250 580,420"),
        (art.RED, art.RED_DARK, 4, "polygon 360,252 480,150 600,252"),
        (art.SKY, art.WOOD_DARK, 3, "rectangle 405,290 455,340"),
        (art.WOOD, art.WOOD_DARK, 3, "rectangle 490,320 540,420"),
    ])
    title = art.box("promotion/loading/title.png", 520, 110, "brightkeep", fill=art.YELLOW,
                    border=art.YELLOW_DARK, text=art.INK)
    spinner = art.drawing("promotion/loading/spinner.png", 90, 90, [
        ("none", art.BLUE, 10, "stroke-dasharray 28 14 circle 45,45 45,10"),
        (art.BLUE_DARK, None, 0, "circle 45,10 45,3")])
    label = art.box("promotion/loading/label.png", 260, 50, "loading...", fill=art.WHITE,
                    border=art.BLUE, text=art.BLUE_DARK)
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
    bg = art.drawing("ui/menu/bg.png", 960, 640, [
        (art.SKY, None, 0, "rectangle 0,0 959,639"),
        (art.GREEN, art.GREEN_DARK, 3, "ellipse 240,640 420,170 180,360"),
        (art.GREEN, art.GREEN_DARK, 3, "ellipse 760,660 420,190 180,360"),
        (art.WALL, art.WOOD_DARK, 5, "rectangle 400,240 560,400"),
        (art.RED, art.RED_DARK, 5, "polygon 372,242 480,170 588,242"),
        (art.SKY, art.WOOD_DARK, 4, "rectangle 420,270 465,315"),
        (art.SKY, art.WOOD_DARK, 4, "rectangle 495,270 540,315"),
        (art.YELLOW, art.YELLOW_DARK, 3, "circle 70,70 70,30"),
    ])
    cloud = art.box("ui/menu/cloud.png", 170, 70, "", fill=art.WHITE, border="#d7e9f5", shape="ellipse")
    privacy = art.box("ui/menu/privacy.png", 120, 50, "privacy", fill=art.GREY, border=art.GREY_DARK)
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
    play = art.box("ui/menu/play.png", 240, 120, "PLAY", fill=art.GREEN, border=art.GREEN_DARK)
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


def _menu_badge(file, picture_name, label, fill, edge):
    """More games and rate us: a badge that pops in, then sways."""
    pic = art.box(picture_name, 150, 100, label, fill=fill, border=edge)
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
    return _menu_badge("MainmoreFun.csb", "ui/menu/moregames.png", "more games", art.RED, art.RED_DARK)


def rate_us():
    return _menu_badge("Mainrateus.csb", "ui/menu/rateus.png", "rate us", art.PURPLE, art.PURPLE_DARK)


def title():
    word = art.box("ui/menu/title.png", 560, 130, "brightkeep", fill=art.YELLOW, border=art.YELLOW_DARK,
                   text=art.INK)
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
    panel = art.box("ui/rate/panel.png", 480, 240, "Do you like the game? Rate us!\n\n\n", fill=art.CREAM,
                    border=art.PURPLE_DARK, text=art.INK)
    yes = art.box("ui/rate/yes.png", 130, 70, "yes", fill=art.GREEN, border=art.GREEN_DARK)
    no = art.box("ui/rate/no.png", 130, 70, "no", fill=art.RED, border=art.RED_DARK)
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
    bg = art.drawing("ui/selection/bg.png", 960, 640, [
        (art.WALL, None, 0, "rectangle 0,0 959,639"),
        (art.WOOD, art.WOOD_DARK, 3, "rectangle 0,520 959,639"),
        (art.SKY, art.WOOD_DARK, 5, "rectangle 60,60 230,200"),
        (art.SKY, art.WOOD_DARK, 5, "rectangle 730,60 900,200"),
    ])
    heading = art.box("ui/selection/heading.png", 560, 70, "Which room shall we tidy?", fill=art.YELLOW,
                      border=art.YELLOW_DARK, text=art.INK)
    duck = art.drawing("ui/selection/duck.png", 80, 64, [
        (art.YELLOW, art.YELLOW_DARK, 2, "ellipse 36,44 30,18 0,360"),
        (art.YELLOW, art.YELLOW_DARK, 2, "circle 58,22 58,8"),
        ("#f28c28", None, 0, "polygon 70,20 79,24 70,28"),
        (art.INK, None, 0, "circle 61,19 61,16")])
    more = art.box("ui/selection/moregames.png", 130, 70, "more games", fill=art.RED, border=art.RED_DARK)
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
    fill, edge = LEVEL_COLOURS[n - 1]
    card = art.box(f"ui/selection/level{n}.png", 190, 140, f"ROOM {n}", fill=fill, border=edge)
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
    panel = art.box("ui/exit/panel.png", 460, 250, "Do you want to leave the game?\n\n\n", fill=art.CREAM,
                    border=art.BLUE_DARK, text=art.INK)
    yes = art.box("ui/exit/yes.png", 130, 70, "yes", fill=art.RED, border=art.RED_DARK)
    no = art.box("ui/exit/no.png", 130, 70, "no", fill=art.GREEN, border=art.GREEN_DARK)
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
    panel = art.box("promotion/moregames/panel.png", 880, 560, "", fill=art.SKY, border=art.BLUE_DARK, bw=6)
    heading = art.box("promotion/moregames/heading.png", 360, 60, "more games", fill=art.YELLOW,
                      border=art.YELLOW_DARK, text=art.INK)
    slot = art.box("promotion/moregames/slot.png", 200, 130, "a game\n(coming soon)", fill=art.WHITE,
                   border=art.BLUE, text=art.BLUE_DARK)
    cross = art.box("promotion/moregames/cross.png", 80, 80, "X", fill=art.RED, border=art.RED_DARK, shape="ellipse")
    nxt = art.box("promotion/moregames/next.png", 70, 110, ">", fill=art.BLUE, border=art.BLUE_DARK)
    back = art.box("promotion/moregames/back.png", 70, 110, "<", fill=art.BLUE, border=art.BLUE_DARK)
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
