"""Level 3, the bedroom: its scene file "level3.csb" (the room with a torn bed cover, a broken
mirror and vase, a window whose curtains move, the dirt, every tool, item and target, the
shower, bed, mirror and vase close-ups and the decoration screen, on one timeline in stage
order), the girl's file and the curtains' file.

A held frame is the state of its stage with the held thing at home, so jumping there never
disturbs the room."""

import math

from . import art, drawing, props, room, things
from .drawing import lighter
from .layout import Layout, Timeline, nested, node, particles, sprite
from .particles import emitter, textures
from .props import INK
from .room import OFF_LEFT, OFF_RIGHT

TITLE_AT = (480, 540)  # a close-up's banner, under the progress bar at (480, 600)
PIECE_STARTS = [(200, 190), (760, 190), (770, 430)]  # round a close-up, clear of its target


class Level3(room.Room):
    # The room, in design coordinates.
    DIRT = {"dustFloor": (640, 188), "waterFloor": (470, 176), "spider": (520, 470), "dustTable": (405, 392)}
    PARTICLES = {"dustParticle": "dustFloor", "waterBubbles": "waterFloor", "spiderParticle": "spider",
                 "bubblesTable": "dustTable"}
    DESK = (410, 305)
    SHELF = (295, 423)
    SHADOWS = {"shadow1": (492, 425), "shadow2": (300, 455), "shadow3": (365, 458), "shadow4": (432, 425)}
    BASKET = (480, 107)  # above the bottom band, under the puddle, round the hand at its hint
    # The things wait on the floor above the bottom 64 units, clear of each other.
    ITEMS = {"item1": (250, 110), "item2": (760, 200), "item3": (890, 215), "item4": (265, 190)}
    PIECES = {"itemP1": (345, 105), "itemP2": (660, 110), "itemP3": (900, 110), "itemP4": (830, 210)}
    BED = (830, 150)
    CURTAINS = (700, 420)
    MIRROR = (880, 420)
    VASE = (600, 100)
    DOOR = (130, 320)
    GIRL = (130, 30)
    GIRL_END = (210, 30)
    # Close-ups fill the screen: their space is design space.
    GLASS = (540, 320)
    COVER = (480, 280)
    TEAR = ((380, 300), (580, 300))
    NEEDLE = (720, 340)
    MIRROR_FRAME = (480, 310)
    MIRROR_PIECES = {"itemMirror1": (PIECE_STARTS[0], (430, 400)), "itemMirror2": (PIECE_STARTS[1], (540, 300)),
                     "itemMirror3": (PIECE_STARTS[2], (440, 200))}
    VASE_BIG = (480, 250)
    VASE_PIECES = {"itemV1": (PIECE_STARTS[0], (480, 330)), "itemV2": (PIECE_STARTS[1], (430, 240)),
                   "itemV3": (PIECE_STARTS[2], (530, 240))}
    # The decoration screen.
    DECO = {"deco1": (430, 125), "itemP3": SHADOWS["shadow3"], "deco3": (890, 200)}
    BUTTON_Y, BUTTON_OFF_Y = 595, 720
    BUTTON_X = (380, 500, 620)
    GRID, GRID_OFF = (707, 40), (OFF_RIGHT, 40)
    TICK = (890, 590)

    def __init__(self, contract):
        super().__init__(contract, "level3")

    # ------------------------------------------------------------------ pictures

    def draw(self):
        p = self.pics
        pic = props.pic
        p["room"] = pic("level3/room/room.png", 960, 640, paint_room)
        p["door"] = pic("level3/room/door.png", 120, 240, shower_door)
        p["shelf"] = pic("level3/room/shelf.png", 200, 14, shelf)
        p["desk"] = pic("level3/room/desk.png", 220, 190, desk)
        p["bed_torn"] = pic("level3/room/bed_torn.png", 240, 160, bed, True)
        p["bed_mended"] = pic("level3/room/bed_mended.png", 240, 160, bed, False)
        p["mirror_broken"] = pic("level3/room/mirror_broken.png", 80, 130, small_mirror, True)
        p["mirror_whole"] = pic("level3/room/mirror_whole.png", 80, 130, small_mirror, False)
        p["vase_broken"] = pic("level3/room/vase_broken.png", 60, 80, small_vase, True)
        p["vase_whole"] = pic("level3/room/vase_whole.png", 60, 80, small_vase, False)
        # Dirt.
        p["dust"] = pic("level3/dirt/dust.png", 130, 60, props.boxed(things.dust_cloud))
        p["water"] = pic("level3/dirt/water.png", 170, 52, props.boxed(things.puddle))
        p["spider"] = room.spider("level3/dirt/spider.png", 120, 100)
        p["tableDirt"] = pic("level3/dirt/desk.png", 130, 36, props.boxed(things.smear))
        # Things for the basket, and the things that go back onto the shelf and the desk.
        p["basket"] = pic("level3/basket.png", 170, 84, props.boxed(things.basket))
        p["basketPart"] = pic("level3/basket_front.png", 170, 30, props.basket_front)
        p["item1"] = pic("level3/items/ball.png", 60, 60, props.boxed(things.ball))
        p["item2"] = pic("level3/items/sock.png", 70, 50, props.sock)
        p["item3"] = pic("level3/items/doll.png", 60, 80, props.doll)
        p["item4"] = pic("level3/items/shoe.png", 80, 40, props.shoe)
        shelf_things = {"itemP1": ("clock", 50, 46, art.YELLOW, props.clock), "itemP2": ("books", 54, 46, art.GREEN, props.books),
                  "itemP3": ("photo", 54, 52, art.BLUE, props.photo), "itemP4": ("lamp", 50, 46, art.PINK, props.lamp)}
        for n, (what, w, h, fill, fn) in shelf_things.items():
            p[n] = pic(f"level3/things/{what}.png", w, h, fn, fill)
            # Its spot's outline takes its colour round a ghost of it: which thing goes where is
            # seen, not read.
            p[n + "Spot"] = props.spot(f"level3/things/{what}_spot.png", w + 6, h + 4, fill, fn, w, h, fill)
        # Cleaning tools.
        p["brushDust"] = pic("level3/tools/brush.png", 110, 50, props.boxed(things.brush))
        p["wiper"] = pic("level3/tools/mop.png", 70, 74, props.boxed(things.mop))
        p["brushSpider"] = pic("level3/tools/duster.png", 50, 150, props.long_duster)
        p["towel"] = pic("level3/tools/towel.png", 100, 70, props.boxed(things.towel))
        p["shower"] = pic("level3/tools/shower.png", 110, 90, props.hand_shower)
        # The shower close-up.
        p["showerBg"] = pic("level3/zoom/shower_room.png", 960, 640, shower_room)
        p["glass"] = pic("level3/zoom/glass.png", 260, 300, shower_glass)
        p["glassDirt"] = pic("level3/zoom/glass_dirt.png", 240, 280, props.grime)
        p["shine"] = pic("level3/zoom/shine.png", 240, 280, shine)
        # The bed close-up.
        p["bedBg"] = pic("level3/zoom/bed_room.png", 960, 640, plain_room, 520)
        p["cover_torn"] = pic("level3/zoom/cover_torn.png", 600, 300, cover)
        p["cover_mended"] = pic("level3/zoom/cover_mended.png", 600, 300, cover, True)
        p["tear"] = pic("level3/zoom/tear.png", 220, 40, tear)
        p["stitches"] = pic("level3/zoom/stitches.png", 220, 40, stitches)
        p["needle"] = pic("level3/tools/needle.png", 110, 70, props.needle)
        # The mirror close-up: each piece has its own shape, colour and mark, and so does the
        # gap it fills.
        p["mirrorBg"] = pic("level3/zoom/mirror_room.png", 960, 640, plain_room, 0)
        p["mirrorFrame"] = pic("level3/zoom/mirror_frame.png", 260, 360, big_mirror, True)
        p["mirrorWhole"] = pic("level3/zoom/mirror_whole.png", 260, 360, big_mirror, False)
        p["crack"] = pic("level3/zoom/mirror_crack.png", 220, 320, mirror_crack)
        for k, (n, label) in enumerate((("itemMirror1", "top"), ("itemMirror2", "middle"), ("itemMirror3", "bottom"))):
            w, h = MIRROR_SHARDS[k][1]
            p[n] = pic(f"level3/pieces/mirror_{label}.png", w, h, mirror_shard, k)
        # The vase close-up, the same way.
        p["vaseBg"] = pic("level3/zoom/vase_room.png", 960, 640, vase_room)
        p["vaseBase"] = pic("level3/zoom/vase_broken.png", 160, 220, big_vase, True)
        p["vaseWhole"] = pic("level3/zoom/vase_whole.png", 160, 220, big_vase, False)
        for k, (n, label) in enumerate((("itemV1", "neck"), ("itemV2", "left"), ("itemV3", "right"))):
            w, h = VASE_SHARDS[k][1]
            p[n] = pic(f"level3/pieces/vase_{label}.png", w, h, vase_shard, k)
        # The decoration screen: a rug, the photo on the shelf and a pillow on the bed.
        kinds = [(props.variant(props.rug), (260, 80)), (props.variant(props.framed_picture), (54, 52)),
                 (props.variant(props.pillow), (80, 46))]
        for k, (draw, (w, h)) in enumerate(kinds):
            for n in range(1, 7):
                p[f"deco{k}_{n}"] = drawing.picture(f"level3/item_{k}/{n}.png", w, h,
                                                    lambda c, d=draw, n=n, w=w, h=h: d(c, 0, 0, w, h, n))
                p[f"small{k}_{n}"] = room.thumbnail(f"level3/item_{k}/small/{n}.png", draw, n, w, h)
            p[f"btn{k}"] = pic(f"level3/deco/button{k + 1}.png", 110, 80, props.button, art.YELLOW)
            p[f"btnIcon{k}"] = props.icon(f"level3/deco/icon{k + 1}.png", 90, 56, draw_at(draw, k + 1), w, h,
                                          fill=room.DECO_FILLS[k])
        p["rects"] = [props.ghost_spot(f"level3/deco/spot{k + 1}.png", w, h, draw)
                      for k, (draw, (w, h)) in enumerate(kinds)]
        p["gridButtons"] = pic("level3/deco/buttons.png", 380, 100, props.panel, "#ffffffa0")
        room.decoration_controls(p, "level3")
        room.progress_bar(p, "level3")
        p["hand"] = art.Picture("misc/hand-XS.png", 64, 64)
        p["glow"] = art.glow("level3/glow.png")
        for name, text in (("shower", "Wash the shower glass"), ("bed", "Sew up the bed cover"),
                           ("mirror", "Mend the mirror"), ("vase", "Mend the vase")):
            p[name + "Title"] = room.banner(f"level3/zoom/{name}_title.png", text)

    # ------------------------------------------------------------------ the tree

    def tree(self):
        p = self.pics
        tex = textures()
        rub = room.rub_particles("level3")
        dust, bubbles, sparkle = rub["dust"], rub["bubbles"], rub["sparkle"]
        spray = emitter("particles/level3/spray.plist", tex["spark"], "#9fd8ff", max_particles=40, lifespan=0.6,
                        speed=160, speed_variance=40, angle=0, angle_variance=20, start_size=14, finish_size=6)
        files = {"dustParticle": dust, "waterBubbles": bubbles, "spiderParticle": sparkle, "bubblesTable": bubbles}

        # A drop spot lies under its picture, so a placed picture covers the spot's label.
        spot = {n: sprite(f"rect{k + 1}", p["rects"][k], at, opacity=0)
                for k, (n, at) in enumerate(self.DECO.items())}
        furniture = [
            sprite("room", p["room"], (480, 320)),
            spot["deco1"],
            sprite("deco1", p["deco0_1"], self.DECO["deco1"], visible=False),
            sprite("roomDoor", p["door"], self.DOOR),
            nested("curtains", "level3_curtains.csb", self.CURTAINS),
            sprite("mirror1", p["mirror_broken"], self.MIRROR),
            sprite("roomShelf", p["shelf"], self.SHELF),
            sprite("roomDesk", p["desk"], self.DESK),
            sprite("roomBed", p["bed_torn"], self.BED),
            spot["deco3"],
            sprite("deco3", p["deco2_1"], self.DECO["deco3"], visible=False),
            sprite("roomVase", p["vase_broken"], self.VASE),
        ]
        dirt = [sprite(n, p[{"dustFloor": "dust", "waterFloor": "water", "spider": "spider",
                              "dustTable": "tableDirt"}[n]], at) for n, at in self.DIRT.items()]
        dirt += [particles(n, files[n], self.DIRT[d]) for n, d in self.PARTICLES.items()]
        spots = [sprite(n, p[f"itemP{n[-1]}Spot"], at, opacity=0) for n, at in self.SHADOWS.items()]
        things = [spot["itemP3"]] + [self.glowing(n, p[n], at) for n, at in self.PIECES.items()]
        basket = [sprite("basket", p["basket"], (OFF_LEFT, self.BASKET[1]), children=[
            sprite("basketPart", p["basketPart"], (85, 15))])]
        basket += [self.glowing(n, p[n], at) for n, at in self.ITEMS.items()]
        people = [nested("char", "level3_girl.csb", (OFF_LEFT, self.GIRL[1]), scale=0.8)]
        rub_tools = [room.holder(n, p[n], self.tools[n]["home"], children=[self.glow(n)])
                     for n in ("brushDust", "towel")]
        # The duster is held near its foot, so at home, low on the floor, it stands up from there
        # clear of the bottom band.
        rub_tools.append(room.holder("brushSpider", p["brushSpider"], self.tools["brushSpider"]["home"],
                                     anchor=(0.5, 0.2), children=[self.glow("brushSpider")]))
        # The mop hangs from where the finger holds it, so at home it stays under the puddle,
        # short enough to stay above the bottom band.
        rub_tools.append(room.holder("wiper", p["wiper"], self.tools["wiper"]["home"], anchor=(0.5, 1),
                                     children=[self.glow("wiper")]))

        panels = [
            room.panel("showerScreen", self.DOOR, p["showerBg"], p["showerTitle"], title_at=TITLE_AT, children=[
                sprite("glass", p["glass"], self.GLASS),
                sprite("dustMirror", p["glassDirt"], self.GLASS),
                sprite("shine", p["shine"], self.GLASS, opacity=0),
                node("dumyShower", self.GLASS, size=(220, 260), anchor=(0.5, 0.5)),
            ]),
            room.panel("bedZoom", self.BED, p["bedBg"], p["bedTitle"], title_at=TITLE_AT, children=[
                sprite("cover", p["cover_torn"], self.COVER),
                sprite("tear", p["tear"], (480, 300)),
                sprite("stitches", p["stitches"], (480, 300), opacity=0),
            ]),
            room.panel("mirrorZoom", self.MIRROR, p["mirrorBg"], p["mirrorTitle"], title_at=TITLE_AT, children=[
                sprite("mirrorBig", p["mirrorFrame"], self.MIRROR_FRAME),
                sprite("dummyCrack", p["crack"], self.MIRROR_FRAME),
                node("dumyMirror", self.MIRROR_FRAME, size=(240, 340), anchor=(0.5, 0.5)),
            ]),
            room.panel("vaseZoom", self.VASE, p["vaseBg"], p["vaseTitle"], title_at=TITLE_AT, children=[
                sprite("vaseeee", p["vaseBase"], self.VASE_BIG),
            ]),
        ]
        # Above the close-ups: the shower (sprays from its head), the needle, the pieces.
        close_up_things = [room.holder("shower", p["shower"], self.tools["shower"]["home"], children=[
            self.glow("shower"), particles("showerParticle", spray, (104, 50))])]
        close_up_things.append(self.glowing("needle", p["needle"], (OFF_RIGHT, self.NEEDLE[1])))
        for pieces in (self.MIRROR_PIECES, self.VASE_PIECES):
            close_up_things += [self.glowing(n, p[n], start, scale=0) for n, (start, _) in pieces.items()]

        deco = [sprite(f"handP{k + 1}", p["hand"], (x + 38, y + 38)) for k, (x, y) in enumerate(self.DECO.values())]
        deco.append(sprite("gridButtons", p["gridButtons"], (500, self.BUTTON_OFF_Y)))
        deco += [sprite(f"btn{k + 1}", p[f"btn{k}"], (x, self.BUTTON_OFF_Y), children=[
            sprite("item", p[f"btnIcon{k}"], (55, 40))]) for k, x in enumerate(self.BUTTON_X)]
        deco.append(node("grid", self.GRID_OFF, size=(156, 460), children=[
            sprite("gridBg", p["gridBg"], (78, 225)),
            sprite("up", p["up"], (78, 410)),
            sprite("down", p["down"], (78, 30))]))
        deco.append(sprite("selecItem", p["small0_1"], (785, 282)))
        deco.append(sprite("tickBtn", p["tick"], self.TICK))
        bar = [sprite("bar", p["barFrame"], (480, 600), children=[
            sprite("bar1", p["barFill"], (10, 20), anchor=(0, 0.5))])]

        children = furniture + dirt + spots + things + basket + people + rub_tools + panels + close_up_things + deco + bar
        return node("", size=room.SCREEN, children=children)

    # ------------------------------------------------------------------ the timeline, in stage order

    def timeline(self):
        t = self.t
        t.anim("girlCome", 0, 59)
        t.pos("char").key(0, (OFF_LEFT, self.GIRL[1])).key(59, self.GIRL)
        t.anim("basketCome", 140, 199)
        t.pos("basket").key(0, (OFF_LEFT, self.BASKET[1])).tween(140, 199, self.BASKET)
        self.basket_stage("item", self.ITEMS, 600, "basketGo", go_frames=60)
        for tool, attention in (("brushDust", "brushDustBlink"), ("wiper", "wiperBlink"),
                                ("brushSpider", "brushSpiderBlink"), ("towel", "towelAni")):
            room.rub_tool(t, tool, self.tools[tool]["frame"], attention, glows=True)
        # The spots on the shelf and the desk show while the towel leaves ("towelGo"): the
        # things are next.
        towel = self.tools["towel"]["frame"]
        for n in self.SHADOWS:
            t.opacity(n).key(0, 0).tween(towel + 30, towel + 69, 255)
        self.things_stage()
        self.shower_stage()
        self.bed_stage()
        self.mirror_stage()
        self.vase_stage()
        self.decoration_stage()
        return t

    def things_stage(self):
        """Each thing goes back onto its own spot and stays there."""
        fam = self.families["itemP"]
        for i, (item, target, held) in enumerate(zip(fam["items"], fam["targets"], fam["frames"]), start=1):
            self.t.pos(item).key(0, self.PIECES[item])
            room.family_item(self.t, "itemP", item, i, held, self.SHADOWS[target], glows=True)

    def shower_stage(self):
        t = self.t
        # "showerCome" zooms into the shower room while the shower slides in.
        held = self.tools["shower"]["frame"]
        room.rub_tool(t, "shower", held, "showerAni", go_name="sowerGo", glows=True)
        room.zoom_in(t, "showerScreen", self.DOOR, held - 70, held - 31)
        done = t.anim("showerDone", 1800, 1849)
        t.opacity("showerScreen/shine").key(0, 0).tween(done[0], done[0] + 20, 255)
        t.pulse("showerScreen/glass", *done, peak=1.05, beats=1)

    def bed_stage(self):
        t = self.t
        zoom = t.anim("bedZoomInCome", 1850, 1899)
        room.zoom_in(t, "bedZoom", self.BED, *zoom)
        t.visible("showerScreen").key(zoom[1], False)
        t.pos("needle").key(0, (OFF_RIGHT, self.NEEDLE[1])).tween(*zoom, self.NEEDLE)
        room.call(t, "needle", *t.anim("needleAni", 1900, 1959), glows=True)
        # Along the tear, in and out of the cover, leaving stitches behind it.
        sew = t.anim("needleMove1", 1960, 2219)
        (x0, y0), (x1, _) = self.TEAR
        needle = t.pos("needle").jump(sew[0], (x0, y0 + 20))
        steps = 10
        for s in range(1, steps + 1):
            needle.key(sew[0] + s * 25, (x0 + (x1 - x0) * s / steps, y0 + (20 if s % 2 == 0 else -10)))
        t.opacity("bedZoom/stitches").key(0, 0).tween(sew[0] + 10, sew[1], 255)
        done = t.anim("needleDone", 2230, 2289)
        t.pos("needle").tween(done[0], done[0] + 30, (OFF_RIGHT, self.NEEDLE[1]))
        t.visible("bedZoom/tear").key(0, True).key(done[0], False)
        t.image("bedZoom/cover").key(0, self.pics["cover_torn"].name).key(done[0], self.pics["cover_mended"].name)
        t.pulse("bedZoom/cover", *done, peak=1.05, beats=1)
        t.image("roomBed").key(0, self.pics["bed_torn"].name).key(done[0], self.pics["bed_mended"].name)

    def mirror_stage(self):
        t = self.t
        zoom = t.anim("zoomInMirrorCome", 2670, 2719)
        room.zoom_in(t, "mirrorZoom", self.MIRROR, *zoom)
        t.visible("bedZoom").key(zoom[1], False)
        room.pieces(t, "itemC", self.families["itemC"], self.MIRROR_PIECES, zoom, glows=True)
        done = t.anim("mirrorDone", 3030, 3069)
        for item in self.MIRROR_PIECES:
            t.visible(item).key(done[0], False)
        t.visible("mirrorZoom/dummyCrack").key(0, True).key(done[0], False)
        t.image("mirrorZoom/mirrorBig").key(0, self.pics["mirrorFrame"].name) \
            .key(done[0], self.pics["mirrorWhole"].name)
        t.pulse("mirrorZoom/mirrorBig", *done, peak=1.08, beats=1)
        t.image("mirror1").key(0, self.pics["mirror_broken"].name).key(done[0], self.pics["mirror_whole"].name)

    def vase_stage(self):
        t = self.t
        zoom = t.anim("vaseZoomInCome", 3070, 3119)
        room.zoom_in(t, "vaseZoom", self.VASE, *zoom)
        t.visible("mirrorZoom").key(zoom[1], False)
        room.pieces(t, "itemB", self.families["itemB"], self.VASE_PIECES, zoom, glows=True)
        done = t.anim("vaseDone", 3430, 3469)
        for item in self.VASE_PIECES:
            t.visible(item).key(done[0], False)
        t.image("vaseZoom/vaseeee").key(0, self.pics["vaseBase"].name).key(done[0], self.pics["vaseWhole"].name)
        t.pulse("vaseZoom/vaseeee", *done, peak=1.1, beats=1)
        t.image("roomVase").key(0, self.pics["vase_broken"].name).key(done[0], self.pics["vase_whole"].name)

    def decoration_stage(self):
        t = self.t
        come = t.anim("dressUpScreenCome", 3790, 3849)
        # The vase close-up shrinks back into the room, now put right.
        room.zoom_out(t, "vaseZoom", self.VASE, *come)
        for n in self.SHADOWS:
            t.opacity(n).tween(come[0], come[0] + 30, 0)
        t.pos("gridButtons").key(0, (500, self.BUTTON_OFF_Y)).tween(come[0], come[0] + 24, (500, self.BUTTON_Y)) \
            .tween(3850, 3880, (500, self.BUTTON_OFF_Y))
        # The finished room, where the tick jumps to: the picker and the spots put away.
        go = t.anim("dressUpScreenGo", 3850, 3910)
        room.decoration_screen(t, come, go, self.BUTTON_X, self.BUTTON_Y, self.BUTTON_OFF_Y, self.GRID, self.GRID_OFF, 3)
        t.pos("char").tween(*go, self.GIRL_END)


def draw_at(draw, n):
    """Variant n of a decoration painter as a painter of a w x h box (for a button's icon)."""
    def paint(c, w, h):
        draw(c, 0, 0, w, h, n)
    return paint


# ---------------------------------------------------------------------- the bedroom's pictures

WALL = "#dcd3f2"
WALL_STRIPE = "#d2c7ee"
FLOOR = art.WOOD


def paint_room(c, w, h):
    c.band(0, 0, w, 440, WALL)
    for x in range(0, w, 48):
        c.band(x, 0, 20, 400, WALL_STRIPE)
    for x in range(24, w, 96):
        for y in range(40, 400, 80):
            c.circle(x + (24 if (y // 80) % 2 else 0), y, 3, "#c9bde8", "none", shade=False)
    c.band(0, 396, w, 44, "#c9bde8")
    c.band(0, 396, w, 5, "#b3a5de")
    c.vband(0, 440, w, 200, lighter(FLOOR, 0.12), FLOOR)
    for y in (500, 560, 620):
        c.line([(0, y), (w, y)], art.WOOD_DARK, width=2)
    for k, y in enumerate((440, 500, 560, 620)):
        for x in range(80 + 70 * (k % 3), w, 240):
            c.line([(x, y), (x, min(h, y + 60))], art.WOOD_DARK, width=2)


def shower_door(c, w, h):
    c.rect(3, 3, w - 6, h - 6, "#eef7fb", art.BLUE_DARK, r=6)
    c.rect(16, 16, w - 32, h * 0.58, "#b6d7e8", art.BLUE_DARK, r=8)
    # The shower behind the frosted glass, so the door says what is behind it.
    with c.at(w * 0.62, 44):
        c.line([(0, 0), (0, 20)], art.GREY_DARK, width=4)
        c.ellipse(0, 24, 16, 7, art.GREY)
    for k in range(9):
        x = w * 0.62 + (k % 3 - 1) * 10 + (k // 3) * 2
        y = 42 + 12 + (k // 3) * 22 + (k % 2) * 6
        c.ellipse(x - 2, y + 6, 2.5, 5, "#4a90d9c0", "none", shade=False)
    c.line([(26, h * 0.5), (w * 0.36, h * 0.5 - 40)], "#ffffffb0", width=5)
    c.rect(22, h * 0.68, w - 44, h * 0.26, "#dcebf2", "#9ab9cc", r=6, width=2, shade=False)
    c.rect(w - 30, h * 0.55, 10, 34, art.GREY, r=5)


def shelf(c, w, h):
    c.rect(1, 1, w - 2, h - 2, art.WOOD, r=4, width=2)


def desk(c, w, h):
    top = 14
    for x in (10, w - 32):
        c.rect(x, top, 22, h - top - 2, art.WOOD, r=4)
    c.rect(w * 0.48, top + 10, w * 0.48, 70, art.WOOD, r=6)
    c.circle(w * 0.72, top + 45, 6, art.YELLOW, art.YELLOW_DARK, width=2)
    c.rect(2, 2, w - 4, top + 10, lighter(art.WOOD, 0.1), r=6)


def bed(c, w, h, torn):
    # Frame, headboard on the right, pillow, then the cover over the mattress.
    c.rect(202, 4, 32, 152, art.WOOD, r=10)
    c.rect(6, 138, 14, 20, art.WOOD_DARK, r=3)
    c.rect(4, 96, 210, 48, art.WOOD, r=8)
    c.rect(138, 32, 64, 40, art.WHITE, art.GREY, r=14)
    c.rect(4, 62, 206, 70, art.PINK, r=16)
    for x in range(30, 200, 44):
        c.rect(x, 74, 24, 24, lighter(art.PINK, 0.35), "none", r=6, shade=False)
    c.line([(8, 118), (206, 118)], art.PINK_DARK, width=2)
    if torn:
        c.poly([(40, 92), (66, 82), (82, 96), (104, 80), (126, 94), (106, 104), (84, 110), (62, 100)], INK, "none",
               round=2, shade=False)
        for x, y in ((58, 92), (86, 98), (108, 90)):
            c.circle(x, y, 5, art.WHITE, art.GREY, width=1.5, shade=False)
    else:
        for x in range(44, 124, 10):
            c.line([(x, 86), (x + 6, 98)], art.RED, width=2)


# The mirror's three pieces: (points, picture size, where its middle lands in the frame, mark).
MIRROR_SHARDS = [
    ([(8, 6), (124, 10), (96, 56), (40, 74)], (130, 80), (80, 90), 0),
    ([(10, 40), (60, 6), (112, 14), (112, 92), (30, 86)], (130, 100), (190, 190), 1),
    ([(6, 8), (64, 28), (124, 6), (112, 62), (14, 62)], (130, 70), (90, 290), 2),
]


def _shard(c, pts, k, ox=0.0, oy=0.0, gap=False):
    fill, dark, shape = art.MARKS[k]
    moved = [(x + ox, y + oy) for x, y in pts]
    cx = sum(x for x, _ in moved) / len(moved)
    cy = sum(y for _, y in moved) / len(moved)
    if gap:
        c.poly(moved, "#6d7f8a", "none", round=3, shade=False)
        c.ctx.set_dash([10, 7])
        c.poly(moved, "none", fill, round=3, width=4, shade=False)
        c.ctx.set_dash([])
        c.ctx.push_group()
        c.mark(shape, cx, cy, 14, fill, dark)
        c.ctx.pop_group_to_source()
        c.ctx.paint_with_alpha(0.5)
    else:
        c.poly(moved, drawing.mix(props.GLASS, fill, 0.4), dark, round=3, width=3)
        c.line([(moved[0][0] + 10, moved[0][1] + 8), (cx, cy - 4)], "#ffffffc0", width=3)
        c.mark(shape, cx, cy + 2, 12, fill, dark)


def mirror_shard(c, w, h, k):
    _shard(c, MIRROR_SHARDS[k][0], MIRROR_SHARDS[k][3])


def big_mirror(c, w, h, broken):
    c.rect(2, 2, w - 4, h - 4, art.WOOD, r=50, width=5)
    c.rect(20, 20, w - 40, h - 40, props.GLASS, art.GREY_DARK, r=40, width=3)
    c.line([(60, h - 70), (w - 70, 80)], "#ffffffd0", width=8)
    c.line([(90, h - 50), (w - 50, 120)], "#ffffff90", width=4)
    if broken:
        for pts, (pw, ph), (mx, my), k in MIRROR_SHARDS:
            _shard(c, pts, k, mx - pw / 2, my - ph / 2, gap=True)


def mirror_crack(c, w, h):
    # The crack sprite lies over the frame 20 in from its corner.
    for pts in (((20, 120), (60, 150), (40, 200)), ((200, 110), (170, 80), (210, 40)), ((120, 225), (150, 240)),
                ((100, 110), (120, 130))):
        c.line(list(pts), INK, width=3)


def small_mirror(c, w, h, broken):
    props._fit(c, big_mirror, 260, 360, (broken,), (0, 0, w, h))
    if broken:
        c.line([(18, 30), (40, 60), (30, 80), (56, 110)], INK, width=2)


# The vase's three pieces: (points, picture size, where its corner lies on the vase, mark).
VASE = [(48, 4), (112, 4), (104, 16), (102, 58), (140, 96), (154, 140), (140, 186), (118, 216), (42, 216), (20, 186),
        (6, 140), (20, 96), (58, 58), (56, 16)]
VASE_SHARDS = [
    ([(3, 9), (67, 9), (59, 21), (57, 65), (13, 65), (11, 21)], (70, 70), (45, -5), 3),
    ([(20, 6), (56, 10), (50, 58), (6, 54), (8, 34)], (60, 60), (0, 90), 0),
    ([(4, 8), (40, 6), (52, 36), (54, 56), (10, 54)], (60, 60), (100, 90), 2),
]


def _vase_piece(c, pts, k, ox=0.0, oy=0.0, gap=False):
    fill, dark, shape = art.MARKS[k]
    moved = [(x + ox, y + oy) for x, y in pts]
    cx = sum(x for x, _ in moved) / len(moved)
    cy = sum(y for _, y in moved) / len(moved)
    if gap:
        ctx = c.ctx
        import cairo
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        c.poly(moved, "#000000", "none", round=2, shade=False)
        ctx.restore()
        c.poly(moved, "#ffffff50", "none", round=2, shade=False)
        ctx.set_dash([8, 6])
        c.poly(moved, "none", fill, round=2, width=3, shade=False)
        ctx.set_dash([])
        ctx.push_group()
        c.mark(shape, cx, cy, 10, fill, dark)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(0.5)
    else:
        c.poly(moved, fill, dark, round=2, width=3)
        c.mark(shape, cx, cy, 9, art.WHITE, dark)


def vase_shard(c, w, h, k):
    _vase_piece(c, VASE_SHARDS[k][0], VASE_SHARDS[k][3])


def big_vase(c, w, h, broken):
    c.poly(VASE, art.BLUE, round=10, width=4, gloss=True)
    c.line([(18, 170), (142, 170)], art.WHITE, width=5)
    for x in range(40, 130, 22):
        c.circle(x, 190, 4, art.YELLOW, "none", shade=False)
    for pts, _, (ox, oy), k in VASE_SHARDS:
        _vase_piece(c, pts, k, ox, oy, gap=broken)
    if broken:
        c.line([(70, 160), (84, 178), (76, 196)], art.BLUE_DARK, width=2.5)


def _vase_gaps(c, w, h):
    for pts, _, (ox, oy), _ in VASE_SHARDS:
        c.poly([(x + ox, y + oy) for x, y in pts], "#4b3f63", "none", round=2, shade=False)
    c.line([(60, 60), (80, 80), (74, 110), (96, 140)], INK, width=6)


def small_vase(c, w, h, broken):
    """The vase as the room shows it: broken, its gaps dark and a crack down it, so it reads so
    from across the room."""
    props._fit(c, big_vase, 160, 220, (broken,), (0, 0, w, h))
    if broken:
        props._fit(c, _vase_gaps, 160, 220, (), (0, 0, w, h))


def shower_room(c, w, h):
    c.band(0, 0, w, h, "#e4f2f7")
    for y in range(0, 520, 64):
        c.line([(0, y), (w, y)], "#b6d7e8", width=2)
    for x in range(0, w, 64):
        c.line([(x, 0), (x, 520)], "#b6d7e8", width=2)
    c.band(0, 520, w, 120, "#c8e2ee")
    c.band(0, 520, w, 6, "#9ab9cc")
    # The shower on its rail, over the glass.
    c.rect(880, 60, 14, 300, art.GREY, r=7)
    c.curve((887, 90), (860, 40), (820, 40), (800, 70), art.GREY_DARK, width=8)
    c.ellipse(800, 80, 34, 12, art.GREY)


def shower_glass(c, w, h):
    c.rect(4, 4, w - 8, h - 8, "#cfeefc90", art.GREY_DARK, r=10, width=7, shade=False)
    c.rect(w - 40, h / 2 - 40, 12, 80, art.GREY, r=6)
    c.line([(40, 60), (100, 18)], "#ffffffd0", width=5)
    c.line([(40, 110), (160, 26)], "#ffffffa0", width=4)


def shine(c, w, h):
    c.line([(30, h - 30), (w - 40, 30)], "#ffffffe0", width=7)
    c.line([(70, h - 20), (w - 20, 70)], "#ffffffb0", width=4)
    for x, y, r in ((60, 60, 16), (w - 50, h - 70, 20), (w / 2, h / 2, 12), (w - 70, 40, 10)):
        props._sparkle(c, x, y, r, art.WHITE)
        props._sparkle(c, x, y, r * 0.5, art.YELLOW)


def plain_room(c, w, h, floor):
    c.band(0, 0, w, h, WALL)
    for x in range(0, w, 48):
        c.band(x, 0, 20, floor or h, WALL_STRIPE)
    if floor:
        c.vband(0, floor, w, h - floor, lighter(FLOOR, 0.12), FLOOR)
        c.band(0, floor, w, 5, art.WOOD_DARK)


def vase_room(c, w, h):
    plain_room(c, w, h, 0)
    c.rect(200, 500, 560, 60, art.WOOD, r=8, width=4)
    c.rect(230, 560, 30, 80, art.WOOD_DARK, r=4)
    c.rect(700, 560, 30, 80, art.WOOD_DARK, r=4)


def cover(c, w, h, mended=False):
    c.rect(4, 4, w - 8, h - 8, art.PINK, r=30, width=5)
    for row in range(3):
        for col in range(6):
            if (row + col) % 2 == 0:
                c.rect(40 + col * 88, 34 + row * 82, 72, 66, lighter(art.PINK, 0.35), "none", r=12, shade=False)
    c.rect(30, 30, w - 60, h - 60, "none", art.WHITE, r=20, width=3, shade=False)
    c.ctx.set_dash([])


def tear(c, w, h):
    """A ragged rip across the cover, the white stuffing showing through it."""
    steps = 14
    xs = [4 + k * (w - 8) / steps for k in range(steps + 1)]
    half = [math.sin(math.pi * k / steps) * 13 + 1 for k in range(steps + 1)]
    top = [(x, h / 2 - r - (4 if k % 2 else 0)) for k, (x, r) in enumerate(zip(xs, half))]
    bottom = [(x, h / 2 + r + (0 if k % 2 else 4)) for k, (x, r) in enumerate(zip(xs, half))][::-1]
    c.poly(top + bottom[1:-1], "#5a2740", art.PINK_DARK, round=1.5, width=2.5, shade=False)
    props._blob(c, [(60, 20, 5), (70, 17, 5), (78, 22, 4), (118, 19, 6), (130, 22, 5), (160, 20, 4)], art.WHITE,
                art.GREY, width=1.5, shade=False)


def stitches(c, w, h):
    for x in range(4, 210, 22):
        c.line([(x, 8), (x + 14, 32)], art.RED_DARK, width=6)
        c.line([(x, 8), (x + 14, 32)], art.RED, width=3.5)


def window_picture(c, w, h):
    c.rect(3, 3, w - 6, h - 6, art.WOOD, r=8, width=4)
    c.vband(14, 14, w - 28, h - 28, "#8fd0ff", art.SKY)
    things.sun(c, w * 0.28, 44, 16)
    things.cloud(c, 110, 26, 50, 30)
    c.band(14, h - 44, w - 28, 30, "#7cc47f")
    c.line([(w / 2, 14), (w / 2, h - 14)], art.WOOD_DARK, width=6)
    c.line([(14, h / 2), (w - 14, h / 2)], art.WOOD_DARK, width=6)
    c.rect(8, h - 12, w - 16, 9, art.WOOD, r=3, width=2)


def curtain_rod(c, w, h):
    c.rect(6, 3, w - 12, h - 6, art.WOOD_DARK, art.INK, r=3, width=2)
    c.circle(6, h / 2, 5, art.YELLOW, art.YELLOW_DARK, width=1.5)
    c.circle(w - 6, h / 2, 5, art.YELLOW, art.YELLOW_DARK, width=1.5)


def curtain_picture(c, w, h):
    c.poly([(3, 3), (w - 4, 3), (w - 14, h - 4), (14, h - 4)], art.PINK, round=4)
    for x in (20, 35, 50):
        c.line([(x, 8), (x + (x - 35) * 0.3, h - 10)], drawing.darker(art.PINK, 0.18), width=3)
    for k in range(5):
        c.circle(12 + k * 12, 6, 3.5, art.PINK_DARK, "none", shade=False)
    c.rect(8, h * 0.55, w - 16, 10, art.YELLOW, r=5, width=2)


def curtains_file():
    """A window with a curtain each side, swaying in a breeze."""
    window = props.pic("level3/room/window.png", 180, 170, window_picture)
    rod = props.pic("level3/room/curtain_rod.png", 250, 12, curtain_rod)
    curtain = props.pic("level3/room/curtain.png", 70, 190, curtain_picture)
    root = node("", size=(250, 230), anchor=(0.5, 0.5), children=[
        sprite("window", window, (125, 100)),
        sprite("rod", rod, (125, 214)),
        sprite("left", curtain, (40, 210), anchor=(0.5, 1)),
        sprite("right", curtain, (210, 210), anchor=(0.5, 1)),
    ])
    t = Timeline()
    t.anim("curtainsAni", 0, 179)
    t.wiggle("left", 0, 179, degrees=5, beats=2)
    t.wiggle("right", 0, 179, degrees=-4, beats=2)
    t.scale("left").key(0, 1).key(90, [0.9, 1]).key(179, 1)
    t.scale("right").key(0, 1).key(90, [1.1, 1]).key(179, 1)
    return "scenes", Layout("level3_curtains.csb", root, t)


def layouts(contract):
    lv = Level3(contract)
    return [("scenes", Layout("level3.csb", lv.tree(), lv.timeline())), room.girl_file("level3_girl.csb", "green"),
            curtains_file()]
