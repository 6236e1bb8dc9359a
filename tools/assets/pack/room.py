"""Pieces every room's scene file is built from: full-screen close-ups that zoom out of a spot
of the room, rub tools riding in holders, family items that pulse and move into their target,
things sliding in from the side, and the decoration screen coming in and going away.

They write tracks of one `Timeline`; a room module lays its stages out with them in the order
it plays them, each around its held frames."""

from . import art, decor, drawing, girl, things
from .layout import Layout, Timeline, glow_behind, node, sprite
from .particles import emitter, textures

SCREEN = (960, 640)
OFF_LEFT = -160
OFF_RIGHT = 1120
HOLDER_OFF = -1100  # a holder this far left keeps its tool off the screen


class Room:
    """A room's scene file in the making: its tables (the game's own, merged into the contract's
    section for the room), its pictures (drawn by the subclass's `draw`) and its timeline."""

    def __init__(self, contract, level):
        data = contract[level]
        self.tools = {t["node"]: t for t in data["tools"]}
        self.families = {f["prefix"]: f for f in data["families"]}
        self.t = Timeline()
        self.pics = {}
        self.draw()

    def glow(self, name, picture=None):
        """The halo behind a thing the room offers (its picture "glow"); its attention loop
        lights it."""
        picture = picture or self.pics[name]
        return glow_behind(name, self.pics["glow"], (picture.w, picture.h))

    def glowing(self, name, picture, at, **kw):
        """A thing the room offers, with its halo behind it."""
        return sprite(name, picture, at, children=[self.glow(name, picture)], **kw)

    def basket_stage(self, prefix, starts, go, go_name, go_frames=40):
        """The family's things, each offered in turn and moved into the basket, which then
        leaves to the left."""
        t = self.t
        fam = self.families[prefix]
        inside = (self.BASKET[0], self.BASKET[1] + 10)
        for i, (item, held) in enumerate(zip(fam["items"], fam["frames"]), start=1):
            t.pos(item).key(0, starts[item])
            t.visible(item).key(0, True)
            move = family_item(t, prefix, item, i, held, inside, glows=True)
            t.scale(item).tween(move[0], move[1], 0.4)
            t.visible(item).key(move[1], False)
        t.pos("basket").tween(*t.anim(go_name, go, go + go_frames - 1), (OFF_LEFT - 40, self.BASKET[1]))


def panel(name, at, background, title, children, title_at=(480, 590)):
    """A close-up: small and hidden at `at` until zoomed in; zoomed in it fills the screen, so its
    children sit in design space. A room whose progress bar shows in a close-up lowers the
    title banner (`title_at`) out from under the bar at (480, 600)."""
    return node(name, at, size=SCREEN, anchor=(0.5, 0.5), scale=0.15, visible=False,
                children=[sprite(name + "Bg", background, (480, 320)),
                          sprite(name + "Title", title, title_at)] + children)


def zoom_in(t, name, at, start, end):
    t.visible(name).key(0, False).key(start, True)
    t.pos(name).key(0, at).tween(start, end, (480, 320))
    t.scale(name).key(0, 0.15).tween(start, end, 1)


def zoom_out(t, name, at, start, end):
    t.pos(name).tween(start, end, at)
    t.scale(name).tween(start, end, 0.15)
    t.visible(name).key(end, False)


def holder(tool, picture, home, off=(HOLDER_OFF, 0), **kw):
    """A rub tool in its holder, waiting at `off`: the code owns the tool's own position (home
    after a return, or wherever a stage sends it), so tracks only ever move the holder. `kw` go
    to the tool."""
    return node(tool + "Holder", off, children=[sprite(tool, picture, home, **kw)])


def slide_holder(t, tool, come=None, go=None, away=(HOLDER_OFF, 60), at=(0, 0)):
    """`at`: where the holder stands while its tool is in the room (its tool's home is then
    `at` + home on the screen)."""
    track = t.pos(tool + "Holder")
    if not track.keys:
        track.key(0, (HOLDER_OFF, 0))
    if come:
        track.tween(*come, at)
    if go:
        track.tween(*go, away)


def call(t, path, start, end, glows=False, peak=1.15):
    """A thing's looping attention: it bounces while the halo behind it flares when it `glows`
    (its child named after it + "Glow", see layout.glow_behind), else a plain pulse."""
    if glows:
        t.attention(path, start, end, glow=f"{path}/{path.split('/')[-1]}Glow")
    else:
        t.pulse(path, start, end, peak=peak)


def rub_tool(t, tool, held, attention, come=True, go=True, go_name=None, at=(0, 0), glows=False):
    """Slides in to its home, pulses there (held in the middle of the pulse), slides out."""
    slide_holder(t, tool, come=t.anim(tool + "Come", held - 70, held - 31) if come else None, at=at)
    call(t, f"{tool}Holder/{tool}", *t.anim(attention, held - 30, held + 29), glows=glows, peak=1.12)
    if go:
        slide_holder(t, tool, go=t.anim(go_name or tool + "Go", held + 30, held + 69))


def family_item(t, prefix, item, number, held, into, above=60, move_frames=40, move_name=None,
                ani_name=None, glows=False, drop_from=None):
    """An item's attention pulse around its held frame, then its move: it appears `above` the
    place it goes into (or at `drop_from`) and drops in. Returns the move's (start, end)."""
    ani = t.anim(ani_name or f"{prefix}Ani{number}", held - 30, held + 29)
    call(t, item, *ani, glows=glows)
    move = t.anim(move_name or f"{prefix}Move{number}", held + 30, held + 29 + move_frames)
    t.pos(item).tween(move[0], move[0] + 30, into, start=drop_from or (into[0], into[1] + above))
    return move


def pieces(t, prefix, family, places, zoom, glows=False, drop_from=None):
    """A close-up's pieces pop up round it as it zooms in, then pulse one by one and click into
    their places. `places`: item -> (start, place); `drop_from`: where each appears for its
    move (default: above its place)."""
    for i, (item, held) in enumerate(zip(family["items"], family["frames"]), start=1):
        start, place = places[item]
        t.pos(item).key(0, start)
        t.scale(item).key(0, 0).tween(zoom[0] + 10, zoom[1], 1)
        t.visible(item).key(0, True)
        family_item(t, prefix, item, i, held, place, glows=glows, drop_from=drop_from)


def slide_in(t, path, home, start, end, side=OFF_RIGHT):
    """A thing that comes in from the side to its home (its track starts there at frame 0)."""
    t.pos(path).key(0, (side, home[1])).tween(start, end, home)


def decoration_screen(t, come, go, buttons, button_y, button_off_y, grid, grid_off, rects):
    """The category buttons drop in, the picker slides in and the drop spots fade in; `go` puts
    them away again for the finished room."""
    for k, x in enumerate(buttons):
        b = f"btn{k + 1}"
        t.pos(b).key(0, (x, button_off_y)).tween(come[0] + 8 * k, come[0] + 8 * k + 24, (x, button_y))
    t.pos("grid").key(0, grid_off).tween(come[0] + 20, come[1], grid)
    for k in range(rects):
        t.opacity(f"rect{k + 1}").key(0, 0).tween(come[0] + 30, come[1], 255)
    for k, x in enumerate(buttons):
        t.pos(f"btn{k + 1}").tween(go[0], go[0] + 30, (x, button_off_y))
    t.pos("grid").tween(go[0], go[0] + 30, grid_off)
    for k in range(rects):
        t.opacity(f"rect{k + 1}").tween(go[0], go[0] + 20, 0)


DECO_FILLS = [art.RED, art.BLUE, art.GREEN, art.PINK, art.YELLOW, art.PURPLE]


def drop_spot(name, w, h, draw):
    """A decoration spot 10 larger on each side than its w x h pictures, for an easy drop: a
    faint picture of what goes there, inside where a placed picture goes, so once decorated the
    spot is hidden whole under its picture."""
    return decor.spot(name, w + 20, h + 20, draw, size=(w, h))


def decoration_pictures(p, level, names, sizes, draws, spot=drop_spot):
    """The decoration step's pictures: six of each category in full size and as a thumbnail,
    a category button each, the drop spots, the picker with its arrows and the tick. Into `p`
    under "deco{k}_{n}", "small{k}_{n}", "btn{k}", "rects", "gridBg", "up", "down", "tick".
    `draws` gives each category's painter (decor.py: `draw(c, x, y, w, h, n)`; `names` name
    them for the reader); `spot(name, w, h, draw)` makes a drop spot."""
    for k, (draw, (w, h)) in enumerate(zip(draws, sizes)):
        for n in range(1, 7):
            p[f"deco{k}_{n}"] = drawing.picture(f"{level}/item_{k}/{n}.png", w, h,
                                                lambda c, d=draw, n=n, w=w, h=h: d(c, 0, 0, w, h, n))
            p[f"small{k}_{n}"] = thumbnail(f"{level}/item_{k}/small/{n}.png", draw, n, w, h)
        p[f"btn{k}"] = drawing.picture(f"{level}/deco/button{k + 1}.png", 110, 80,
                                       lambda c, d=draw, w=w, h=h: _category_button(c, d, w, h))
    p["rects"] = [spot(f"{level}/deco/spot{k + 1}.png", w, h, draws[k]) for k, (w, h) in enumerate(sizes)]
    decoration_controls(p, level)


def _thumbnail(c, draw, n, w, h):
    c.rect(3, 3, 84, 84, "#fffdf5", art.YELLOW_DARK, r=14, width=3, shade=False)
    decor.fitted(draw, n, w, h, 90, 90)(c, 10, 10, 70, 70)


def _category_button(c, draw, w, h):
    c.rect(3, 3, 104, 74, art.YELLOW, r=16, width=4, gloss=True)
    decor.fitted(draw, 1, w, h, 110, 80)(c, 14, 10, 82, 60)


def _picker(c):
    c.rect(3, 3, 150, 454, "#ffffffc0", art.YELLOW_DARK, r=20, width=4, shade=False)


def _arrow_button(c, down):
    c.rect(3, 3, c.w - 6, c.h - 6, art.BLUE, r=(c.h - 6) / 2, width=3, gloss=True)
    cx, cy, s = c.w / 2, c.h / 2, (c.h - 6) * 0.32
    c.poly([(cx - s * 1.3, cy - s * 0.6 * down), (cx + s * 1.3, cy - s * 0.6 * down), (cx, cy + s * 0.9 * down)],
           art.WHITE, art.BLUE_DARK, round=3, width=2, shade=False)


def _tick_button(c):
    c.rect(3, 3, 94, 74, art.GREEN, r=20, width=4, gloss=True)
    drawing.tick(c, 50, 40, 44, art.WHITE, art.GREEN_DARK)


def banner(name, text):
    """A close-up's title banner: words for a parent (the task is also said aloud)."""
    def paint(c):
        c.rect(3, 3, 414, 50, art.WHITE, art.BLUE_DARK, r=24, width=3, shade=False)
        c.text(text, 24, 8, 372, 40, art.BLUE_DARK, size=25)
    return drawing.picture(name, 420, 56, paint)


def progress_bar(p, level):
    """The bar frame and its fill, into `p` as "barFrame" and "barFill"."""
    p["barFrame"] = drawing.picture(f"{level}/bar_frame.png", 320, 40,
                                    lambda c: c.rect(2, 2, 316, 36, art.WHITE, art.INK, r=18, width=3, shade=False))
    p["barFill"] = drawing.picture(f"{level}/bar_fill.png", 300, 24,
                                   lambda c: c.rect(1, 1, 298, 22, art.GREEN, r=11, width=2, gloss=True))


def rub_particles(level):
    """The three particle files of the rubbing stages, in the level's folder: dust, bubbles and
    sparkles."""
    tex = textures()
    return {
        "dust": emitter(f"particles/{level}/dust.plist", tex["spark"], "#b5a48f", max_particles=30, lifespan=0.7,
                        speed=90, angle=90, angle_variance=60, start_size=26, finish_size=8),
        "bubbles": emitter(f"particles/{level}/bubbles.plist", tex["bubble"], "#e8f6ff", max_particles=30,
                           lifespan=1.0, speed=70, angle=90, angle_variance=50, start_size=22, finish_size=12),
        "sparkle": emitter(f"particles/{level}/sparkle.plist", tex["star"], "#ffffff", max_particles=24,
                           lifespan=0.6, speed=110, start_size=20, finish_size=4),
    }


def spider(name, w, h):
    """A spider in its web."""
    def paint(c):
        things.spider_web(c, 4, 2, w - 8, h - 6)
        things.spider(c, w / 2, h * 0.46, min(w, h) * 0.16)
    return drawing.picture(name, w, h, paint)


def dirt_pictures(p, level, *words, water_size=(180, 60)):
    """The dirt of the four rubbing stages, into `p` as "dust", "water", "spider" and
    "tableDirt": drawn, so a room's words for its dirt (`words`) are not shown."""
    ww, wh = water_size
    p["dust"] = drawing.picture(f"{level}/dirt/dust.png", 170, 70, lambda c: things.dust_cloud(c, 3, 3, 164, 64))
    p["water"] = drawing.picture(f"{level}/dirt/water.png", ww, wh, lambda c: things.puddle(c, 3, 3, ww - 6, wh - 6))
    p["spider"] = spider(f"{level}/dirt/spider.png", 130, 120)
    p["tableDirt"] = drawing.picture(f"{level}/dirt/table.png", 170, 40, lambda c: things.smear(c, 2, 2, 166, 36))


def decoration_nodes(p, rects, targets, buttons, button_off_y, grid_off, park, tick):
    """The decoration screen's nodes, from the pictures of `decoration_pictures`: the drop
    spots (see-through until the screen comes in) with the decoration nodes above them, so a
    placed picture covers the spot's label, the hint pointers, the category buttons waiting at
    `button_off_y`, the picker, the carried picture at its park position and the tick; then
    the progress bar."""
    deco = [sprite(f"rect{k + 1}", p["rects"][k], at, opacity=0) for k, at in enumerate(rects)]
    deco += [sprite(n, p[f"deco{k}_1"], rects[k], visible=False) for k, n in enumerate(targets)]
    deco += [sprite(f"handP{k + 1}", p["hand"], (x + 38, y + 38)) for k, (x, y) in enumerate(rects)]
    deco += [sprite(f"btn{k + 1}", p[f"btn{k}"], (x, button_off_y)) for k, x in enumerate(buttons)]
    deco.append(node("grid", grid_off, size=(156, 460), children=[
        sprite("gridBg", p["gridBg"], (78, 225)), sprite("up", p["up"], (78, 410)),
        sprite("down", p["down"], (78, 30))]))
    deco.append(sprite("selecItem", p["small0_1"], park))
    deco.append(sprite("tickBtn", p["tick"], tick))
    deco.append(sprite("bar", p["barFrame"], (480, 600), children=[
        sprite("bar1", p["barFill"], (10, 20), anchor=(0, 0.5))]))
    return deco


def girl_file(file, dress):
    """The girl's file of a room: her idle loop's "ani1" (a wave) and "ani2" (a tilt)."""
    t = Timeline()
    t.anim("ani1", 0, 119)
    girl.wave(t, 0, 119)
    t.anim("ani2", 120, 199)
    girl.tilt(t, 120, 199)
    return "scenes", Layout(file, girl.parts(dress), t)


def thumbnail(name, draw, n, w, h):
    """A picker thumbnail as decoration_pictures draws them, for a room that lays its decoration
    screen out itself (`draw` as decoration_pictures takes them)."""
    return drawing.picture(name, 90, 90, lambda c: _thumbnail(c, draw, n, w, h))


def decoration_controls(p, level):
    """The picker, its arrows and the tick as decoration_pictures draws them, into `p` as
    "gridBg", "up", "down" and "tick"."""
    p["gridBg"] = drawing.picture(f"{level}/deco/picker.png", 156, 460, _picker)
    p["up"] = drawing.picture(f"{level}/deco/up.png", 90, 46, lambda c: _arrow_button(c, -1))
    p["down"] = drawing.picture(f"{level}/deco/down.png", 90, 40, lambda c: _arrow_button(c, 1))
    p["tick"] = drawing.picture(f"{level}/deco/tick.png", 100, 80, _tick_button)
