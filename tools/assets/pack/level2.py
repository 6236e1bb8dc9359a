"""Level 2, the kitchen: its scene file "level2.csb" (the room with the fridge, the counter and
its sink, the wall cabinet and the crack in the wall; the dirt, every tool, item and target; the
fridge, cabinet and sink close-ups and the decoration screen, on one timeline in stage order),
the girl's file, and the plates and stains the sink stage swaps in.

What the code drives itself is left without tracks: the dirt's opacity, "wall" (painted in),
the plate's "soap", "foam" and "dirt" opacities and its pictures, the soap bottle's turn, the
progress bar, the picker, the carried picture, the tick, the hint pointers and the decoration
pictures. A held frame is the state of its stage with the held thing at home."""

from . import art, room
from .layout import Layout, glow_behind, nested, node, particles, sprite
from .particles import emitter, textures
from .room import OFF_LEFT, OFF_RIGHT

TILE = "#dff1ee"
TILE_LINE = "#b9d8d3"
STEEL = "#cfd8dc"
STEEL_DARK = "#607d8b"
SOAP = "#7fd6c2"
STAIN = "#8a6a45"


class Level2(room.Room):
    def __init__(self, contract):
        super().__init__(contract, "level2")

    # ------------------------------------------------------------------ pictures

    def draw(self):
        p = self.pics
        box = art.box
        tiles = [("none", TILE_LINE, 2, f"line 0,{y} 959,{y}") for y in range(40, 440, 60)]
        tiles += [("none", TILE_LINE, 2, f"line {x},0 {x},440") for x in range(60, 960, 80)]
        p["room"] = art.drawing("level2/room/kitchen.png", 960, 640, [
            (TILE, None, 0, "rectangle 0,0 959,440")] + tiles + [
            ("#e9c9a0", None, 0, "rectangle 0,440 959,639"),
            ("none", art.WOOD_DARK, 2, "line 0,520 959,520"), ("none", art.WOOD_DARK, 2, "line 0,590 959,590"),
            (art.SKY, STEEL_DARK, 6, "rectangle 500,60 640,170"), ("none", STEEL_DARK, 4, "line 570,60 570,170")])
        p["fridge"] = art.drawing("level2/room/fridge.png", 180, 370, [
            (art.WHITE, STEEL_DARK, 4, "roundrectangle 2,2 177,367 16,16"),
            ("none", STEEL_DARK, 3, "line 4,120 176,120"),
            (STEEL_DARK, None, 0, "rectangle 150,40 160,100"), (STEEL_DARK, None, 0, "rectangle 150,150 160,240")],
            label="fridge", text=STEEL_DARK, pad=0.3, gravity="south")
        p["fridgeDirt"] = art.drawing("level2/room/fridge_dirt.png", 150, 200, [
            (STAIN + "b0", None, 0, f"ellipse {x},{y} {rx},{ry} 0,360")
            for x, y, rx, ry in ((40, 40, 26, 18), (110, 90, 30, 20), (60, 150, 34, 22), (120, 170, 18, 14))])
        p["cabinet_broken"] = art.drawing("level2/room/cabinet_broken.png", 220, 110, [
            (art.WOOD, art.WOOD_DARK, 4, "rectangle 2,2 217,107"),
            ("#d8b48a", art.WOOD_DARK, 3, "polygon 112,8 210,8 200,60 214,100 112,100 124,56"),
            (art.INK, None, 0, "polygon 150,20 170,46 158,52 180,84 152,60")],
            label="cabinet\n(broken)", text=art.WOOD_DARK, pad=0.22)
        p["cabinet_fixed"] = art.drawing("level2/room/cabinet_fixed.png", 220, 110, [
            (art.WOOD, art.WOOD_DARK, 4, "rectangle 2,2 217,107"), ("none", art.WOOD_DARK, 3, "line 110,4 110,106")],
            label="cabinet", text=art.WOOD_DARK, pad=0.25)
        p["counter"] = art.drawing("level2/room/counter.png", 460, 130, [
            (art.WOOD, art.WOOD_DARK, 4, "rectangle 2,16 457,127"),
            (STEEL, STEEL_DARK, 3, "rectangle 0,0 459,18"),
            ("none", art.WOOD_DARK, 3, "line 230,20 230,126")])
        p["sink"] = art.drawing("level2/room/sink.png", 130, 40, [
            (STEEL_DARK, None, 0, "roundrectangle 2,2 127,37 10,10")], label="sink", text=art.WHITE)
        p["tap"] = art.drawing("level2/room/tap.png", 60, 60, [
            (STEEL, STEEL_DARK, 3, "rectangle 24,20 36,58"), (STEEL, STEEL_DARK, 3, "roundrectangle 4,6 56,22 6,6")])
        p["crack"] = art.drawing("level2/room/crack.png", 170, 60, [
            (art.INK, None, 0, "polygon 4,30 40,18 70,36 100,12 130,34 166,22 168,30 130,44 100,24 70,46 40,28 6,38")],
            label="")
        p["paint"] = box("level2/room/fresh_paint.png", 180, 70, "", fill=TILE, border=TILE_LINE, shape="round", bw=2)
        # Dirt.
        room.dirt_pictures(p, "level2", "dusty floor", "water", "dirty")
        # Things for the basket, the basket and the bottles.
        p["basket"] = box("level2/basket.png", 150, 90, "basket", fill="#d9a45b", border=art.WOOD_DARK)
        p["item1"] = box("level2/items/cup.png", 56, 56, "cup", fill=art.RED, border=art.RED_DARK)
        p["item2"] = box("level2/items/spoon.png", 90, 36, "spoon", fill=STEEL, border=STEEL_DARK, text=art.INK)
        p["item3"] = box("level2/items/pan.png", 80, 60, "pan", fill=art.GREY_DARK, border=art.INK, shape="ellipse")
        p["item4"] = box("level2/items/box.png", 64, 60, "box", fill=art.YELLOW, border=art.YELLOW_DARK, text=art.INK)
        for n, (fill, edge) in enumerate(((art.GREEN, art.GREEN_DARK), (art.BLUE, art.BLUE_DARK),
                                          (art.PURPLE, art.PURPLE_DARK), (art.PINK, art.PINK_DARK)), start=1):
            p[f"itemP{n}"] = box(f"level2/items/bottle{n}.png", 40, 90, "bottle", fill=fill, border=edge, pad=0.05)
        # Tools.
        p["brushDust"] = box("level2/tools/broom.png", 120, 60, "brush", fill=art.YELLOW, border=art.YELLOW_DARK,
                             text=art.INK)
        p["wiper"] = box("level2/tools/mop.png", 80, 140, "mop", fill=art.BLUE, border=art.BLUE_DARK)
        p["brushSpider"] = box("level2/tools/duster.png", 60, 94, "duster", fill=art.PINK, border=art.PINK_DARK)
        p["towel"] = box("level2/tools/cloth.png", 100, 70, "cloth", fill=art.GREEN, border=art.GREEN_DARK)
        p["sponge_0"] = box("level2/tools/sponge.png", 80, 60, "sponge", fill=art.YELLOW, border=art.GREEN_DARK,
                            text=art.INK)
        # The duster and the paint brush are short enough that their homes keep them above the
        # bottom 64 units.
        p["brushPaint"] = art.drawing("level2/tools/paint_brush.png", 60, 130, [
            (art.WOOD, art.WOOD_DARK, 3, "rectangle 22,52 38,128"), (STEEL, STEEL_DARK, 3, "rectangle 14,34 46,54"),
            (TILE, TILE_LINE, 3, "roundrectangle 10,2 50,36 8,8")])
        p["saw"] = art.drawing("level2/tools/saw.png", 150, 60, [
            (STEEL, STEEL_DARK, 3, "polygon 2,20 110,20 110,50 2,50"),
            (STEEL_DARK, None, 0, "polygon 2,50 10,58 18,50 26,58 34,50 42,58 50,50 58,58 66,50 74,58 82,50 90,58 98,50"),
            (art.RED, art.RED_DARK, 3, "roundrectangle 106,4 148,56 10,10")], label="saw", text=art.INK, pad=0.3)
        # Each nut and its hole share a colour and a mark, so a child sees which hole is whose.
        hexagon = "polygon 26,2 47,14 47,38 26,50 5,38 5,14"
        for k, (colour, edge, shape) in enumerate(art.MARKS, start=1):
            p[f"nut{k}"] = art.drawing(f"level2/tools/nut{k}.png", 52, 52, [
                (colour, edge, 3, hexagon), art.mark(shape, 26, 26, 12, art.WHITE, edge)])
            p[f"hole{k}"] = art.drawing(f"level2/tools/hole{k}.png", 64, 64, [
                (art.INK, colour, 9, "circle 32,32 32,6"), art.mark(shape, 32, 32, 12, colour, colour)])
        # The hammer's head takes the colour and the mark of the nut it is to strike next.
        for k, (colour, edge, shape) in enumerate(art.MARKS, start=1):
            p[f"hammer{k}"] = art.drawing(f"level2/tools/hammer{k}.png", 80, 130, [
                (art.WOOD, art.WOOD_DARK, 3, "rectangle 32,42 48,128"), (colour, edge, 3, "rectangle 2,2 77,44"),
                art.mark(shape, 40, 23, 14, art.WHITE, edge)])
        p["hammer"] = p["hammer1"]
        p["cleaner"] = box("level2/tools/soap_bottle.png", 70, 120, "soap", fill=SOAP, border=art.GREEN_DARK,
                           text=art.INK)
        p["sponge2"] = box("level2/tools/dish_sponge.png", 100, 70, "sponge", fill=art.YELLOW, border=art.BLUE_DARK,
                           text=art.INK)
        p["glue"] = box("level2/tools/glue.png", 60, 110, "glue", fill=art.WHITE, border=art.RED_DARK, text=art.RED_DARK)
        # The fridge close-up.
        p["fridgeZoom"] = art.drawing("level2/zoom/fridge.png", 960, 640, [
            (TILE, None, 0, "rectangle 0,0 959,639"),
            (art.WHITE, STEEL_DARK, 6, "roundrectangle 300,20 900,620 30,30"),
            (STEEL_DARK, None, 0, "rectangle 840,200 858,420")])
        p["fridgeDirtBig"] = art.drawing("level2/zoom/fridge_dirt.png", 360, 280, [
            (STAIN + "c0", None, 0, f"ellipse {x},{y} {rx},{ry} 0,360")
            for x, y, rx, ry in ((70, 60, 60, 40), (250, 80, 80, 50), (140, 190, 90, 55), (290, 220, 50, 35))])
        p["fridgeSpot"] = art.dashed("level2/zoom/fridge_spot.png", 360, 280, "")
        # The cabinet close-up.
        p["cabinetZoom"] = art.drawing("level2/zoom/cabinet.png", 960, 640, [
            (TILE, None, 0, "rectangle 0,0 959,639"), (art.WOOD_DARK, None, 0, "rectangle 150,80 810,580")])
        p["door_broken"] = art.drawing("level2/zoom/door_broken.png", 520, 340, [
            ("#d8b48a", art.WOOD_DARK, 4, "polygon 10,20 60,4 140,16 260,2 380,14 510,6 500,90 516,200 504,330 "
                                          "380,318 240,336 120,322 6,334 14,220 2,110")],
            label="broken door", text=art.WOOD_DARK, pad=0.3)
        p["door_cut"] = art.drawing("level2/zoom/door_cut.png", 520, 340, [
            (art.WOOD, art.WOOD_DARK, 4, "rectangle 30,30 490,310")], label="door", text=art.WOOD_DARK, pad=0.3)
        p["cutH"] = art.dashed("level2/zoom/cut_h.png", 440, 16, "")
        p["cutV"] = art.dashed("level2/zoom/cut_v.png", 16, 280, "")
        p["cutHDone"] = box("level2/zoom/cut_h_done.png", 440, 16, "", fill=art.WOOD_DARK, border=art.INK, bw=2)
        p["cutVDone"] = box("level2/zoom/cut_v_done.png", 16, 280, "", fill=art.WOOD_DARK, border=art.INK, bw=2)
        p["tray"] = box("level2/zoom/tray.png", 360, 70, "", fill=STEEL, border=STEEL_DARK)
        # The sink close-up, the plates and what lies on them.
        p["sinkZoom"] = art.drawing("level2/zoom/sink.png", 960, 640, [
            (TILE, None, 0, "rectangle 0,0 959,639"), (art.WOOD, art.WOOD_DARK, 4, "rectangle 0,440 959,639"),
            (STEEL, STEEL_DARK, 6, "roundrectangle 470,230 830,560 40,40"),
            (STEEL_DARK, None, 0, "ellipse 650,395 150,135 0,360")])
        # A tall tap standing on the sink's rim: its arm reaches left over the plate, the crack
        # is on the arm, the handle on top is what the hand points at. Only the handle's tip
        # reaches up where the progress bar shows while a plate is rubbed.
        tap = [(STEEL, STEEL_DARK, 4, "roundrectangle 90,2 104,30 6,6"), (art.RED, art.RED_DARK, 3, "circle 97,8 97,2"),
               (STEEL, STEEL_DARK, 4, "rectangle 115,28 141,132"), (STEEL_DARK, None, 0, "rectangle 103,128 153,144"),
               (STEEL, STEEL_DARK, 4, "roundrectangle 8,28 141,50 8,8"), (STEEL, STEEL_DARK, 4, "rectangle 10,46 40,80")]
        p["tap_broken"] = art.drawing("level2/zoom/tap_broken.png", 160, 146, tap + [
            (art.INK, None, 0, "polygon 38,28 52,38 44,42 58,50 40,44 46,40")])
        p["tap_fixed"] = art.drawing("level2/zoom/tap_fixed.png", 160, 146, tap)
        p["tapWater"] = art.drawing("level2/zoom/tap_water.png", 30, 150, [
            ("#7fc4efc0", "#3b7fb0", 2, "roundrectangle 4,0 26,149 10,10")])
        colours = [(art.WHITE, art.BLUE_DARK), (art.YELLOW, art.YELLOW_DARK), ("#bfe6ff", art.BLUE), (art.PINK,
                                                                                                    art.PINK_DARK)]
        for n, (fill, edge) in enumerate(colours, start=1):
            p[f"plate{n}"] = art.drawing(f"plates/{n}.png", 260, 260, [
                (fill, edge, 6, "circle 130,130 130,6"), ("none", edge, 3, "circle 130,130 130,50")],
                label=f"plate {n}", text=edge, pad=0.3)
        spots = [((80, 90), (170, 150), (110, 190)), ((90, 160), (170, 80), (190, 180)),
                 ((120, 80), (80, 170), (180, 140)), ((70, 120), (150, 70), (150, 190))]
        for n, where in enumerate(spots, start=1):
            p[f"dirt{n}"] = art.drawing(f"dirt/{n}.png", 260, 260, [
                (STAIN, None, 0, f"ellipse {x},{y} 34,24 0,360") for x, y in where])
        p["soap"] = art.drawing("level2/sink/soap.png", 260, 260, [
            (SOAP + "b0", None, 0, "ellipse 130,130 96,80 0,360")])
        p["foam"] = art.drawing("level2/sink/foam.png", 260, 260, [
            (art.WHITE, "#d0e8f0", 2, f"circle {x},{y} {x + r},{y}")
            for x, y, r in ((70, 90, 30), (130, 70, 34), (190, 100, 28), (90, 160, 36), (160, 170, 32),
                            (130, 120, 30), (200, 170, 22), (60, 140, 20))])
        p["cleanPlates"] = box("level2/zoom/clean_plates.png", 160, 90, "clean\nplates", fill=art.WHITE,
                               border=art.BLUE_DARK, text=art.BLUE_DARK)
        # The decoration screen.
        room.decoration_pictures(p, "level2", ["rack", "magnet", "doors"], [(150, 70), (100, 80), (200, 100)])
        p["barFrame"] = box("level2/bar_frame.png", 320, 40, "", fill=art.WHITE, border=art.INK, bw=3)
        p["barFill"] = box("level2/bar_fill.png", 300, 24, "", fill=art.GREEN, border=art.GREEN_DARK, bw=2)
        p["hand"] = art.Picture("misc/hand-XS.png", 64, 64)
        p["glow"] = art.glow("level2/glow.png")
        for panel, text in (("fridgeZoomin", "Clean the fridge"), ("cabinetZoom", "Mend the cabinet"),
                            ("sinkZoom", "Wash the plates")):
            p[panel + "Title"] = box(f"level2/zoom/{panel}_title.png", 420, 56, text, fill=art.WHITE,
                                     border=art.BLUE_DARK, text=art.BLUE_DARK)

    # ------------------------------------------------------------------ the tree

    # The kitchen as it stands, in design coordinates.
    FRIDGE = (130, 335)
    CABINET = (790, 555)
    COUNTER = (710, 260)
    SINK = (860, 330)
    CRACK = (352, 440)
    DIRT = {"dustFloor": (560, 90), "waterFloor": (455, 165), "spider": (805, 420), "dustTable": (705, 308)}
    PARTICLES = {"dustParticle": "dustFloor", "waterBubbles": "waterFloor", "spiderParticle": "spider",
                 "bubblesTable": "dustTable", "paintParticle": "wall"}
    BASKET = (710, 148)
    # Nothing offered waits in the bottom 64 units, where a banner may lie over the screen.
    ITEMS = {"item1": (260, 110), "item2": (410, 105), "item3": (830, 110), "item4": (560, 355)}
    BOTTLES = {"itemP1": (500, 370), "itemP2": (340, 125), "itemP3": (140, 125), "itemP4": (210, 125)}
    # The close-ups (their panels fill the screen, so their space is design space).
    FRIDGE_DIRT = (600, 300)
    DOOR = (480, 330)
    CUTS = [((480, 495), "H"), ((735, 330), "V"), ((480, 165), "H"), ((225, 330), "V")]
    SAW_AT = [((480, 525), 0), ((765, 330), 90), ((480, 135), 0), ((195, 330), 90)]
    HOLES = [(300, 440), (660, 440), (660, 220), (300, 220)]
    NUTS = [(380, 112), (460, 112), (540, 112), (620, 112)]
    TRAY = (500, 112)
    HAMMER = (870, 200)
    PLATE = (650, 250)
    TAP = (700, 417)  # its nozzle (645, 410) over the plate, its handle's tip at (717, 488)
    NOZZLE = (645, 410)
    CRACKED_ARM = (668, 451)
    # The close-ups' title banners, below the progress bar wherever the code shows it (the top
    # of the screen, and (652, 495) from the paint brush on).
    TITLE = (480, 545)
    ZOOMS = {"fridgeZoomin": FRIDGE, "cabinetZoom": CABINET, "sinkZoom": SINK}
    # The decoration screen.
    RECTS = [(420, 530), (130, 400), (590, 250)]
    BUTTON_Y, BUTTON_OFF_Y = 595, 720
    BUTTON_X = (560, 670, 780)
    GRID, GRID_OFF = (707, 40), (OFF_RIGHT, 40)
    TICK = (905, 560)
    GIRL = (905, 10)

    def tree(self):
        p = self.pics
        tex = textures()
        rub = room.rub_particles("level2")
        dust, bubbles, sparkle = rub["dust"], rub["bubbles"], rub["sparkle"]
        paint = emitter("particles/level2/paint.plist", tex["spark"], TILE, max_particles=30, lifespan=0.6,
                        speed=60, start_size=24, finish_size=10)
        soap = emitter("particles/level2/soap.plist", tex["bubble"], SOAP, max_particles=20, lifespan=0.8,
                       speed=80, angle=270, angle_variance=20, start_size=18, finish_size=8)
        files = {"dustParticle": dust, "waterBubbles": bubbles, "spiderParticle": sparkle, "bubblesTable": bubbles,
                 "paintParticle": paint}

        fridge = sprite("roomFridge", p["fridge"], self.FRIDGE, children=[
            sprite("dustFridge", p["fridgeDirt"], (90, 170))])
        room_ = [
            sprite("room", p["room"], (480, 320)),
            fridge,
            sprite("roomCabinet", p["cabinet_broken"], self.CABINET),
            sprite("roomCounter", p["counter"], self.COUNTER),
            sprite("roomSink", p["sink"], self.SINK),
            sprite("roomTap", p["tap"], (self.SINK[0] + 20, self.SINK[1] + 40)),
            sprite("dummyCrack", p["crack"], self.CRACK),
            sprite("wall", p["paint"], self.CRACK),
        ]
        dirt = [sprite(n, p[{"dustFloor": "dust", "waterFloor": "water", "spider": "spider",
                              "dustTable": "tableDirt"}[n]], at) for n, at in self.DIRT.items()]
        where = dict(self.DIRT, wall=self.CRACK)
        dirt += [particles(n, files[n], where[d]) for n, d in self.PARTICLES.items()]
        things = [self._glowing(n, p[n], at) for n, at in self.ITEMS.items()]
        things += [self._glowing(n, p[n], at) for n, at in self.BOTTLES.items()]
        things.append(sprite("basket", p["basket"], (OFF_LEFT, self.BASKET[1])))
        people = [nested("char", "level2_girl.csb", (OFF_LEFT, self.GIRL[1]), scale=0.6)]
        rub_tools = [room.holder(n, p[n], self.tools[n]["home"], children=[self._glow(n)])
                     for n in ("brushDust", "wiper", "brushSpider", "towel")]

        fridge_zoom = room.panel("fridgeZoomin", self.FRIDGE, p["fridgeZoom"], p["fridgeZoominTitle"],
                                 title_at=self.TITLE, children=[
            sprite("dummyFridge", p["fridgeSpot"], self.FRIDGE_DIRT, opacity=0),
            sprite("dustFridge", p["fridgeDirtBig"], self.FRIDGE_DIRT),
            particles("bubblesFridge", bubbles, self.FRIDGE_DIRT)])
        cabinet = [sprite("cabinetDoor", p["door_broken"], self.DOOR)]
        cabinet += [sprite(f"cut{k + 1}", p["cut" + d], at) for k, (at, d) in enumerate(self.CUTS)]
        cabinet += [sprite("tray", p["tray"], self.TRAY, scale=0)]
        cabinet += [sprite(f"dummyNut{k + 1}", p[f"hole{k + 1}"], at, opacity=0) for k, at in enumerate(self.HOLES)]
        cabinet += [self._glowing(f"nut{k + 1}", p[f"nut{k + 1}"], at, scale=0) for k, at in enumerate(self.NUTS)]
        cabinet += [self._glowing("hammer", p["hammer"], (OFF_RIGHT, self.HAMMER[1])),
                    self._glowing("saw", p["saw"], (OFF_RIGHT, self.SAW_AT[0][0][1]))]
        cabinet_zoom = room.panel("cabinetZoom", self.CABINET, p["cabinetZoom"], p["cabinetZoomTitle"], cabinet)
        plate = sprite("plate", p["plate1"], (OFF_LEFT, self.PLATE[1]), children=[
            sprite("dirt", p["dirt1"], (130, 130)), sprite("soap", p["soap"], (130, 130), opacity=0),
            sprite("foam", p["foam"], (130, 130))])
        cleaner = sprite("cleaner", p["cleaner"], self.tools["cleaner"]["home"], children=[
            self._glow("cleaner"), particles("drop", soap, (35, 118))])
        sink_zoom = room.panel("sinkZoom", self.SINK, p["sinkZoom"], p["sinkZoomTitle"], title_at=self.TITLE,
                               children=[
            sprite("dummyTab", p["tap_broken"], self.TAP),
            plate,
            # Drawn over the plate it pours onto.
            sprite("tapWater", p["tapWater"], (self.NOZZLE[0], self.NOZZLE[1] - 75), opacity=0),
            particles("bubblesSponge", bubbles, self.PLATE),
            sprite("cleanPlates", p["cleanPlates"], (860, 100), scale=0),
            node("cleanerHolder", (room.HOLDER_OFF, 0), children=[cleaner]),
            room.holder("sponge2", p["sponge2"], self.tools["sponge2"]["home"], children=[self._glow("sponge2")]),
            self._glowing("glue", p["glue"], (OFF_LEFT, self.tools["glue"]["home"][1]))])
        panels = [fridge_zoom, cabinet_zoom, sink_zoom]
        close_up_tools = [room.holder(n, p[n], self.tools[n]["home"], children=[self._glow(n)])
                          for n in ("sponge_0", "brushPaint")]

        deco = room.decoration_nodes(p, self.RECTS, ("rack", "fridgeSmall", "cabnetsDown1"), self.BUTTON_X,
                                     self.BUTTON_OFF_Y, self.GRID_OFF, (785, 282), self.TICK)

        children = room_ + dirt + things + people + rub_tools + panels + close_up_tools + deco
        return node("", size=room.SCREEN, children=children)

    def _glow(self, name):
        """The halo behind a thing the level offers; its attention loop lights it."""
        picture = self.pics[name]
        return glow_behind(name, self.pics["glow"], (picture.w, picture.h))

    def _glowing(self, name, picture, at, **kw):
        return sprite(name, picture, at, children=[glow_behind(name, self.pics["glow"], (picture.w, picture.h))],
                      **kw)

    # ------------------------------------------------------------------ the timeline, in stage order

    def timeline(self):
        self.intro()
        self.basket_stage("item", self.ITEMS, 600, "basketGo")
        for tool, attention in (("brushDust", "brushDustBlink"), ("wiper", "wiperBlink"),
                                ("brushSpider", "brushSpiderBlink")):
            room.rub_tool(self.t, tool, self.tools[tool]["frame"], attention, glows=True)
        # The towel leaves by the code's own move, not by an animation.
        room.rub_tool(self.t, "towel", self.tools["towel"]["frame"], "towelAni", go=False, glows=True)
        self.t.pos("basket").tween(*self.t.anim("basketCome2", 1210, 1249), self.BASKET)
        self.basket_stage("itemP", self.BOTTLES, 1650, "basketGo2")
        self.fridge_stage()
        self.paint_stage()
        self.saw_stage()
        self.nut_stage()
        self.hammer_stage()
        self.sink_stage()
        self.glue_stage()
        room.decoration_screen(self.t, self.t.anim("dressUpScreenCome", 5000, 5059),
                               self.t.anim("dressUpScreenGo", 5070, 5130), self.BUTTON_X, self.BUTTON_Y,
                               self.BUTTON_OFF_Y, self.GRID, self.GRID_OFF, len(self.RECTS))
        return self.t

    def intro(self):
        t = self.t
        t.anim("girlCome", 0, 59)
        t.pos("char").key(0, (OFF_LEFT, self.GIRL[1])).key(59, self.GIRL)
        t.anim("basketCome", 140, 199)
        t.pos("basket").key(0, (OFF_LEFT, self.BASKET[1])).tween(140, 199, self.BASKET)

    def fridge_stage(self):
        t = self.t
        come = t.anim("spongeCome", 1700, 1749)
        room.zoom_in(t, "fridgeZoomin", self.FRIDGE, come[0], come[0] + 40)
        room.slide_holder(t, "sponge_0", come=(come[0] + 10, come[1]))
        room.call(t, "sponge_0Holder/sponge_0", *t.anim("spongeBlnk", 1750, 1809), glows=True)
        room.slide_holder(t, "sponge_0", go=t.anim("spongeGo", 1810, 1849))
        done = t.anim("fridgeDone", 1850, 1889)
        room.zoom_out(t, "fridgeZoomin", self.FRIDGE, *done)
        t.opacity("roomFridge/dustFridge").key(0, 255).tween(*done, 0)

    def paint_stage(self):
        room.rub_tool(self.t, "brushPaint", self.tools["brushPaint"]["frame"], "brushPaintAni",
                      go_name="brsuhPaintGo", glows=True)

    def saw_stage(self):
        """The saw is tapped four times: at each cut it pulses, saws along it, the cut is done,
        and the next screen brings it to the next cut; the fifth brings the nuts in."""
        t = self.t
        saw = "cabinetZoom/saw"
        come = t.anim("cabnetScreenCome1", 2050, 2099)
        room.zoom_in(t, "cabinetZoom", self.CABINET, come[0], come[0] + 40)
        pos, rot = t.pos(saw), t.rot(saw)
        pos.key(0, (OFF_RIGHT, self.SAW_AT[0][0][1]))
        rot.key(0, 0)
        pos.tween(come[0] + 10, come[1], self.SAW_AT[0][0])
        f = 2100
        for n in range(1, 5):
            (x, y), turn = self.SAW_AT[n - 1]
            room.call(t, saw, *t.anim(f"sawAni{n}", f, f + 59), glows=True)
            move = t.anim(f"sawMove{n}", f + 60, f + 159)
            along = (lambda d: (x + d, y)) if turn == 0 else (lambda d: (x, y + d))
            pos.hold(move[0])
            for i, d in enumerate((-90, 90, -90, 90, 0), start=1):
                pos.key(move[0] + 20 * i - 1 if i == 5 else move[0] + 20 * i, along(d))
            done = t.anim(f"sawDone{n}", f + 160, f + 199)
            kind = self.CUTS[n - 1][1]
            t.image(f"cabinetZoom/cut{n}").key(0, self.pics["cut" + kind].name).key(
                done[0], self.pics[f"cut{kind}Done"].name)
            nxt = t.anim(f"cabnetScreenCome{n + 1}", f + 200, f + 239 if n < 4 else f + 249)
            if n < 4:
                to, turn_to = self.SAW_AT[n]
                pos.tween(nxt[0], nxt[1], to)
                rot.tween(nxt[0], nxt[0] + 20, turn_to)
            else:
                # The saw goes, the door is square, the holes and the nuts come in.
                pos.tween(nxt[0], nxt[0] + 30, (OFF_RIGHT, y))
                t.image("cabinetZoom/cabinetDoor").key(0, self.pics["door_broken"].name).key(
                    nxt[0], self.pics["door_cut"].name)
                for k in range(4):
                    t.visible(f"cabinetZoom/cut{k + 1}").key(0, True).key(nxt[0], False)
                    t.opacity(f"cabinetZoom/dummyNut{k + 1}").key(0, 0).tween(nxt[0], nxt[0] + 30, 255)
                    t.scale(f"cabinetZoom/nut{k + 1}").key(0, 0).tween(nxt[0] + 10 + 5 * k, nxt[0] + 30 + 5 * k, 1)
                t.scale("cabinetZoom/tray").key(0, 0).tween(nxt[0], nxt[0] + 20, 1)
            f += 240

    def nut_stage(self):
        t = self.t
        fam = self.families["nut"]
        for i, (item, held, start, hole) in enumerate(zip(fam["items"], fam["frames"], self.NUTS, self.HOLES),
                                                      start=1):
            t.pos(f"cabinetZoom/{item}").key(0, start)
            room.family_item(t, "nut", f"cabinetZoom/{item}", i, held, hole, above=50, glows=True)

    def hammer_stage(self):
        """One hammer for the four nuts: each move strikes its nut and brings the hammer back to
        where it waits, since every hammer item returns to the same place."""
        t = self.t
        hammer = "cabinetZoom/hammer"
        room.slide_in(t, hammer, self.HAMMER, *t.anim("hammerCome", 3580, 3619))
        rot = t.rot(hammer).key(0, 0)
        looks = t.image(hammer).key(0, self.pics["hammer1"].name)
        for n, held in enumerate(self.families["hammer"]["frames"], start=1):
            looks.key(held - 30, self.pics[f"hammer{n}"].name)
            room.call(t, hammer, *t.anim(f"hammerAni{n}", held - 30, held + 29), glows=True)
            move = t.anim(f"hammeMove{n}", held + 30, held + 119)
            x, y = self.HOLES[n - 1]
            t.pos(hammer).jump(move[0], (x + 40, y + 60)).hold(move[0] + 70).key(move[1], self.HAMMER)
            rot.hold(move[0])
            for k, angle in enumerate((-40, 20, -40, 20, 0)):
                rot.key(move[0] + 12 * (k + 1), angle)
            t.scale(f"cabinetZoom/nut{n}").hold(move[0] + 24).key(move[0] + 30, 0.8)
        done = t.anim("cabnetDone", 4230, 4269)
        room.zoom_out(t, "cabinetZoom", self.CABINET, *done)
        t.image("roomCabinet").key(0, self.pics["cabinet_broken"].name).key(done[0], self.pics["cabinet_fixed"].name)

    def sink_stage(self):
        t = self.t
        come = t.anim("sinkZoomInCome", 4270, 4319)
        room.zoom_in(t, "sinkZoom", self.SINK, *come)
        room.slide_holder(t, "sinkZoom/cleaner", come=come)
        room.slide_holder(t, "sinkZoom/sponge2", come=come)
        plate = t.pos("sinkZoom/plate").key(0, (OFF_LEFT, self.PLATE[1]))
        plate.tween(*t.anim("plateCome", 4320, 4359), self.PLATE)
        room.call(t, "sinkZoom/cleanerHolder/cleaner", *t.anim("clenaerAni", 4380, 4439), glows=True)
        room.call(t, "sinkZoom/sponge2Holder/sponge2", *t.anim("spongeAni", 4440, 4480), glows=True)
        room.call(t, "sinkZoom/cleanerHolder/cleaner", *t.anim("cleanerAni", 4500, 4559), glows=True)
        water = t.opacity("sinkZoom/tapWater").key(0, 0)
        on = t.anim("nullOn", 4560, 4659)
        water.tween(on[0], on[0] + 10, 255)
        go = t.anim("platGo", 4660, 4699)
        water.jump(go[0], 0)
        plate.tween(*go, (OFF_RIGHT + 60, self.PLATE[1]))
        done = t.anim("platesDone", 4700, 4739)
        t.scale("sinkZoom/cleanPlates").key(0, 0).tween(done[0], done[0] + 20, 1)
        for tool in ("cleaner", "sponge2"):
            t.pos(f"sinkZoom/{tool}Holder").tween(*done, (room.HOLDER_OFF, 0))

    def glue_stage(self):
        t = self.t
        glue = "sinkZoom/glue"
        home = self.tools["glue"]["home"]
        room.slide_in(t, glue, home, *t.anim("glueCome", 4740, 4779), side=OFF_LEFT)
        room.call(t, glue, *t.anim("glueAni", 4800, 4859), glows=True)
        move = t.anim("glueMove", 4860, 4959)
        # Lying over to its right, its nozzle (55 along it) on the crack in the tap's arm.
        x, y = self.CRACKED_ARM
        t.pos(glue).jump(move[0], (x - 48, y + 28)).hold(move[1] - 20).key(move[1], (OFF_LEFT, home[1]))
        t.rot(glue).key(0, 0).tween(move[0], move[0] + 15, 120).hold(move[1] - 20).key(move[1], 0)
        done = t.anim("glueDone", 4960, 4999)
        t.image("sinkZoom/dummyTab").key(0, self.pics["tap_broken"].name).key(done[0], self.pics["tap_fixed"].name)
        t.pulse("sinkZoom/dummyTab", *done, peak=1.15, beats=1)
        # The decoration screen comes in over the room.
        room.zoom_out(t, "sinkZoom", self.SINK, 5000, 5040)


def layouts(contract):
    lv = Level2(contract)
    return [("scenes", Layout("level2.csb", lv.tree(), lv.timeline())), room.girl_file("level2_girl.csb", "blue")]
