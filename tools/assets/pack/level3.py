"""Level 3, the bedroom: its scene file "level3.csb" (the room with a torn bed cover, a broken
mirror and vase, a window whose curtains move, the dirt, every tool, item and target, the
shower, bed, mirror and vase close-ups and the decoration screen, on one timeline in stage
order), the girl's file and the curtains' file.

A held frame is the state of its stage with the held thing at home, so jumping there never
disturbs the room."""

from . import art, room
from .layout import Layout, Timeline, nested, node, particles, sprite
from .particles import emitter, textures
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
        box = art.box
        p["room"] = art.drawing("level3/room/room.png", 960, 640, [
            ("#dcd3f2", None, 0, "rectangle 0,0 959,440"),
            ("#c9bde8", None, 0, "rectangle 0,400 959,440"),
            (art.WOOD, None, 0, "rectangle 0,440 959,639"),
            ("none", art.WOOD_DARK, 2, "line 0,520 959,520"),
            ("none", art.WOOD_DARK, 2, "line 0,590 959,590"),
        ])
        p["door"] = box("level3/room/door.png", 120, 240, "shower\nroom", fill="#b6d7e8", border=art.BLUE_DARK,
                        text=art.BLUE_DARK, shape="rect", pad=0.2)
        p["shelf"] = box("level3/room/shelf.png", 200, 14, "", fill=art.WOOD, border=art.WOOD_DARK, shape="rect",
                         bw=2)
        p["desk"] = box("level3/room/desk.png", 220, 190, "desk", fill=art.WOOD, border=art.WOOD_DARK, shape="rect",
                        text=art.WOOD_DARK, pad=0.35)
        for state, label, fill in (("torn", "bed\n(torn)", "#e9a3b8"), ("mended", "bed", art.PINK)):
            p["bed_" + state] = art.drawing(f"level3/room/bed_{state}.png", 240, 160, [
                (art.WOOD, art.WOOD_DARK, 3, "rectangle 200,2 236,158"),
                (art.WHITE, art.GREY, 2, "roundrectangle 140,30 200,70 10,10"),
                (fill, art.PINK_DARK, 3, "roundrectangle 4,60 210,150 12,12"),
            ] + ([(art.INK, None, 0, "polygon 60,90 110,84 70,100 120,104 64,112")] if state == "torn" else []),
                label=label, text=art.PINK_DARK, pad=0.3)
        for state, label in (("broken", "mirror\n(broken)"), ("whole", "mirror")):
            p["mirror_" + state] = art.drawing(f"level3/room/mirror_{state}.png", 80, 130, [
                (art.WOOD, art.WOOD_DARK, 3, "roundrectangle 2,2 77,127 20,20"),
                ("#d8eef7", art.GREY, 2, "roundrectangle 10,10 69,119 16,16"),
            ] + ([("none", art.INK, 2, "polyline 20,30 40,60 30,80 55,110")] if state == "broken" else []),
                label=label, text=art.BLUE_DARK, pad=0.15)
        p["vase_broken"] = box("level3/room/vase_broken.png", 60, 80, "vase\n(broken)", fill="#8fb3d9",
                               border=art.BLUE_DARK, pad=0.1)
        p["vase_whole"] = box("level3/room/vase_whole.png", 60, 80, "vase", fill=art.BLUE, border=art.BLUE_DARK)
        # Dirt.
        p["dust"] = box("level3/dirt/dust.png", 130, 60, "dusty floor", fill="#8d8172", border="#5e5347",
                        shape="ellipse", pad=0.18)
        p["water"] = box("level3/dirt/water.png", 170, 52, "water", fill="#7fc4ef", border="#3b7fb0",
                         shape="ellipse")
        p["spider"] = room.spider("level3/dirt/spider.png", 120, 100)
        p["tableDirt"] = box("level3/dirt/desk.png", 130, 36, "dirty", fill="#8d8172", border="#5e5347",
                             shape="ellipse")
        # Things for the basket, and the things that go back onto the shelf and the desk.
        p["basket"] = box("level3/basket.png", 170, 84, "basket", fill="#d9a45b", border=art.WOOD_DARK)
        p["basketPart"] = box("level3/basket_front.png", 170, 30, "", fill="#c48c45", border=art.WOOD_DARK,
                              shape="rect")
        p["item1"] = box("level3/items/ball.png", 60, 60, "ball", fill=art.RED, border=art.RED_DARK, shape="ellipse")
        p["item2"] = box("level3/items/sock.png", 70, 50, "sock", fill=art.BLUE, border=art.BLUE_DARK)
        p["item3"] = box("level3/items/doll.png", 60, 80, "doll", fill=art.PURPLE, border=art.PURPLE_DARK)
        p["item4"] = box("level3/items/shoe.png", 80, 40, "shoe", fill=art.YELLOW, border=art.YELLOW_DARK,
                         text=art.INK)
        things = {"itemP1": ("clock", 50, 46, art.YELLOW, art.YELLOW_DARK), "itemP2": ("books", 54, 46, art.GREEN,
                                                                                     art.GREEN_DARK),
                  "itemP3": ("photo", 54, 52, art.BLUE, art.BLUE_DARK), "itemP4": ("lamp", 50, 46, art.PINK,
                                                                                   art.PINK_DARK)}
        for n, (what, w, h, fill, edge) in things.items():
            text = art.INK if fill == art.YELLOW else art.WHITE
            p[n] = box(f"level3/things/{what}.png", w, h, what, fill=fill, border=edge, text=text)
            # Its spot's outline takes its colour: which thing goes where is seen, not read.
            p[n + "Spot"] = art.dashed(f"level3/things/{what}_spot.png", w + 6, h + 4, "", colour=fill)
        # Cleaning tools.
        p["brushDust"] = box("level3/tools/brush.png", 110, 50, "brush", fill=art.YELLOW, border=art.YELLOW_DARK,
                             text=art.INK)
        p["wiper"] = box("level3/tools/mop.png", 70, 74, "mop", fill=art.BLUE, border=art.BLUE_DARK)
        p["brushSpider"] = box("level3/tools/duster.png", 50, 150, "duster", fill=art.PINK, border=art.PINK_DARK)
        p["towel"] = box("level3/tools/towel.png", 100, 70, "towel", fill=art.GREEN, border=art.GREEN_DARK)
        p["shower"] = art.drawing("level3/tools/shower.png", 110, 90, [
            (art.GREY, art.GREY_DARK, 3, "roundrectangle 4,30 60,50 8,8"),
            (art.GREY, art.GREY_DARK, 3, "polygon 106,8 60,26 60,54 106,72"),
            (art.BLUE, None, 0, "circle 98,20 98,17"), (art.BLUE, None, 0, "circle 98,40 98,37"),
            (art.BLUE, None, 0, "circle 98,60 98,57")], label="shower", text=art.INK, pad=0.0, gravity="north")
        # The shower close-up.
        p["showerBg"] = art.drawing("level3/zoom/shower_room.png", 960, 640, [
            ("#e4f2f7", None, 0, "rectangle 0,0 959,639"),
            ("none", "#b6d7e8", 2, "line 0,160 959,160"), ("none", "#b6d7e8", 2, "line 0,320 959,320"),
            ("none", "#b6d7e8", 2, "line 0,480 959,480"), ("none", "#b6d7e8", 2, "line 240,0 240,639"),
            ("none", "#b6d7e8", 2, "line 720,0 720,639")])
        p["glass"] = art.drawing("level3/zoom/glass.png", 260, 300, [
            ("#cfeefc90", art.GREY_DARK, 6, "rectangle 3,3 256,296"),
            ("none", art.WHITE, 4, "line 40,40 90,10"), ("none", art.WHITE, 4, "line 40,90 150,20")])
        p["glassDirt"] = art.drawing("level3/zoom/glass_dirt.png", 240, 280, [
            ("#8d8172c0", None, 0, f"ellipse {x},{y} {rx},{ry} 0,360")
            for x, y, rx, ry in ((60, 60, 50, 40), (170, 80, 60, 45), (90, 170, 70, 50), (180, 220, 55, 45),
                                 (60, 240, 45, 30))], label="dirty\nglass", text=art.WHITE)
        p["shine"] = art.drawing("level3/zoom/shine.png", 240, 280, [
            ("none", art.WHITE, 6, "line 30,250 200,30"), ("none", art.WHITE, 3, "line 70,260 220,70")],
            label="clean!", text=art.BLUE_DARK)
        # The bed close-up.
        p["bedBg"] = art.drawing("level3/zoom/bed_room.png", 960, 640, [
            ("#dcd3f2", None, 0, "rectangle 0,0 959,639"), (art.WOOD, None, 0, "rectangle 0,520 959,639")])
        for state, label in (("torn", ""), ("mended", "mended!")):
            p["cover_" + state] = art.drawing(f"level3/zoom/cover_{state}.png", 600, 300, [
                (art.PINK, art.PINK_DARK, 5, "roundrectangle 4,4 596,296 30,30"),
                ("none", art.WHITE, 3, "stroke-dasharray 10 8 roundrectangle 30,30 570,270 20,20"),
            ], label=label, text=art.PINK_DARK, pad=0.3, gravity="south")
        p["tear"] = art.drawing("level3/zoom/tear.png", 220, 40, [
            (art.INK, None, 0, "polygon 0,20 30,8 60,30 90,6 120,28 150,8 180,30 220,18 180,22 150,14 120,34 "
                               "90,12 60,36 30,14")])
        p["stitches"] = art.drawing("level3/zoom/stitches.png", 220, 40, [
            ("none", art.WHITE, 4, f"line {x},8 {x + 14},32") for x in range(4, 210, 22)])
        p["needle"] = art.drawing("level3/tools/needle.png", 110, 70, [
            (art.GREY, art.GREY_DARK, 2, "polygon 4,60 96,12 102,18 10,66"),
            ("none", art.RED, 3, "bezier 98,14 80,40 60,10 40,50")], label="needle", text=art.INK, pad=0.0,
            gravity="south")
        # The mirror close-up.
        p["mirrorBg"] = art.drawing("level3/zoom/mirror_room.png", 960, 640, [
            ("#dcd3f2", None, 0, "rectangle 0,0 959,639")])
        p["mirrorFrame"] = art.drawing("level3/zoom/mirror_frame.png", 260, 360, [
            (art.WOOD, art.WOOD_DARK, 4, "roundrectangle 2,2 257,357 50,50"),
            ("#8aa6b5", art.GREY_DARK, 2, "roundrectangle 20,20 239,339 40,40"),
            ("none", art.WHITE, 3, "stroke-dasharray 8 6 polygon 60,40 200,40 200,110 60,140"),
            ("none", art.WHITE, 3, "stroke-dasharray 8 6 polygon 60,150 200,120 200,250 60,230"),
            ("none", art.WHITE, 3, "stroke-dasharray 8 6 polygon 60,240 200,260 200,320 60,320")])
        p["mirrorWhole"] = art.drawing("level3/zoom/mirror_whole.png", 260, 360, [
            (art.WOOD, art.WOOD_DARK, 4, "roundrectangle 2,2 257,357 50,50"),
            ("#d8eef7", art.GREY_DARK, 2, "roundrectangle 20,20 239,339 40,40"),
            ("none", art.WHITE, 6, "line 60,300 200,80")], label="shiny!", text=art.BLUE_DARK)
        p["crack"] = art.drawing("level3/zoom/mirror_crack.png", 220, 320, [
            ("none", art.INK, 3, "polyline 30,110 110,90 180,70"), ("none", art.INK, 3, "polyline 30,200 120,190 "
                                                                                       "190,220")])
        for n, label, (w, h) in (("itemMirror1", "top", (130, 80)), ("itemMirror2", "middle", (130, 100)),
                                 ("itemMirror3", "bottom", (130, 70))):
            p[n] = box(f"level3/pieces/mirror_{label}.png", w, h, f"mirror\n{label}", fill="#d8eef7",
                       border=art.GREY_DARK, text=art.BLUE_DARK, shape="rect")
        # The vase close-up.
        p["vaseBg"] = art.drawing("level3/zoom/vase_room.png", 960, 640, [
            ("#dcd3f2", None, 0, "rectangle 0,0 959,639"), (art.WOOD, art.WOOD_DARK, 4, "rectangle 200,500 760,560")])
        p["vaseBase"] = art.drawing("level3/zoom/vase_broken.png", 160, 220, [
            (art.BLUE, art.BLUE_DARK, 4, "polygon 30,120 130,120 150,180 120,218 40,218 10,180"),
            ("none", art.BLUE_DARK, 3, "stroke-dasharray 8 6 polygon 50,4 110,4 100,60 130,120 30,120 60,60")],
            label="vase", text=art.WHITE, pad=0.3, gravity="south")
        p["vaseWhole"] = art.drawing("level3/zoom/vase_whole.png", 160, 220, [
            (art.BLUE, art.BLUE_DARK, 4, "polygon 50,4 110,4 100,60 150,180 120,218 40,218 10,180 60,60"),
            (art.PINK, art.PINK_DARK, 2, "circle 80,10 80,0")], label="vase", text=art.WHITE, pad=0.3)
        for n, label, (w, h) in (("itemV1", "neck", (70, 70)), ("itemV2", "left", (60, 60)),
                                 ("itemV3", "right", (60, 60))):
            p[n] = box(f"level3/pieces/vase_{label}.png", w, h, label, fill=art.BLUE, border=art.BLUE_DARK)
        # The decoration screen: a rug, the photo on the shelf and a pillow on the bed.
        names = ["rug", "photo", "pillow"]
        sizes = [(260, 80), (54, 52), (80, 46)]
        colours = [art.RED, art.BLUE, art.GREEN, art.PINK, art.YELLOW, art.PURPLE]
        edges = [art.RED_DARK, art.BLUE_DARK, art.GREEN_DARK, art.PINK_DARK, art.YELLOW_DARK, art.PURPLE_DARK]
        for k, (what, (w, h)) in enumerate(zip(names, sizes)):
            for n in range(1, 7):
                text = art.INK if colours[n - 1] == art.YELLOW else art.WHITE
                p[f"deco{k}_{n}"] = box(f"level3/item_{k}/{n}.png", w, h, f"{what} {n}" if w > 60 else str(n),
                                        fill=colours[n - 1], border=edges[n - 1], text=text)
                p[f"small{k}_{n}"] = box(f"level3/item_{k}/small/{n}.png", 90, 90, f"{what}\n{n}",
                                         fill=colours[n - 1], border=edges[n - 1], text=text)
            p[f"btn{k}"] = box(f"level3/deco/button{k + 1}.png", 110, 80, "", fill=art.YELLOW, border=art.YELLOW_DARK)
            p[f"btnIcon{k}"] = box(f"level3/deco/icon{k + 1}.png", 90, 56, what, fill=colours[k], border=edges[k])
        p["rects"] = [room.drop_spot(f"level3/deco/spot{k + 1}.png", w, h, f"{names[k]}\nhere" if w > 60 else "")
                      for k, (w, h) in enumerate(sizes)]
        p["gridButtons"] = box("level3/deco/buttons.png", 380, 100, "", fill="#ffffffa0", border=art.YELLOW_DARK)
        p["gridBg"] = box("level3/deco/picker.png", 156, 460, "", fill="#ffffffc0", border=art.YELLOW_DARK)
        p["up"] = box("level3/deco/up.png", 90, 46, "up", fill=art.BLUE, border=art.BLUE_DARK)
        p["down"] = box("level3/deco/down.png", 90, 40, "down", fill=art.BLUE, border=art.BLUE_DARK)
        p["tick"] = box("level3/deco/tick.png", 100, 80, "done!", fill=art.GREEN, border=art.GREEN_DARK)
        p["barFrame"] = box("level3/bar_frame.png", 320, 40, "", fill=art.WHITE, border=art.INK, bw=3)
        p["barFill"] = box("level3/bar_fill.png", 300, 24, "", fill=art.GREEN, border=art.GREEN_DARK, bw=2)
        p["hand"] = art.Picture("misc/hand-XS.png", 64, 64)
        p["glow"] = art.glow("level3/glow.png")
        for panel, text in (("shower", "Wash the shower glass"), ("bed", "Sew up the bed cover"),
                            ("mirror", "Mend the mirror"), ("vase", "Mend the vase")):
            p[panel + "Title"] = box(f"level3/zoom/{panel}_title.png", 420, 56, text, fill=art.WHITE,
                                     border=art.BLUE_DARK, text=art.BLUE_DARK)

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


def curtains_file():
    """A window with a curtain each side, swaying in a breeze."""
    window = art.drawing("level3/room/window.png", 180, 170, [
        (art.SKY, art.WOOD_DARK, 6, "rectangle 3,3 176,166"),
        ("none", art.WOOD_DARK, 4, "line 90,3 90,166"), ("none", art.WOOD_DARK, 4, "line 3,85 176,85"),
        (art.WHITE, None, 0, "ellipse 130,40 24,10 0,360")])
    rod = art.box("level3/room/curtain_rod.png", 250, 12, "", fill=art.WOOD_DARK, border=art.INK, shape="rect", bw=2)
    curtain = art.drawing("level3/room/curtain.png", 70, 190, [
        (art.PINK, art.PINK_DARK, 3, "polygon 3,3 66,3 56,186 14,186"),
        ("none", art.PINK_DARK, 2, "line 24,8 22,180"), ("none", art.PINK_DARK, 2, "line 44,8 46,180")])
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
