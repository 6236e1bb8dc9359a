"""Level 2, the kitchen: its scene file "level2.csb" (the room with the fridge, the counter and
its sink, the wall cabinet and the crack in the wall; the dirt, every tool, item and target; the
fridge, cabinet and sink close-ups and the decoration screen, on one timeline in stage order),
the girl's file, and the plates and stains the sink stage swaps in.

What the code drives itself is left without tracks: the dirt's opacity, "wall" (painted in),
the plate's "soap", "foam" and "dirt" opacities and its pictures, the soap bottle's turn, the
progress bar, the picker, the carried picture, the tick, the hint pointers and the decoration
pictures. A held frame is the state of its stage with the held thing at home."""

import math

from . import art, decor, drawing, room, things
from .layout import Layout, glow_behind, nested, node, particles, sprite
from .particles import emitter, textures
from .room import OFF_LEFT, OFF_RIGHT

TILE = "#dff1ee"
TILE_LINE = "#b9d8d3"
STEEL = "#cfd8dc"
STEEL_DARK = "#607d8b"
SOAP = "#7fd6c2"
STAIN = "#8a6a45"
PLATES = [(art.WHITE, art.BLUE_DARK), (art.YELLOW, art.YELLOW_DARK), ("#bfe6ff", art.BLUE), (art.PINK, art.PINK_DARK)]


class Level2(room.Room):
    def __init__(self, contract):
        super().__init__(contract, "level2")

    # ------------------------------------------------------------------ pictures

    def draw(self):
        p = self.pics
        P = things.picture
        p["room"] = P("level2/room/kitchen.png", 960, 640, _kitchen)
        p["fridge"] = P("level2/room/fridge.png", 180, 370, _fridge)
        p["fridgeDirt"] = P("level2/room/fridge_dirt.png", 150, 200, lambda c: _stains(c, 150, 200, 0.42))
        p["cabinet_broken"] = P("level2/room/cabinet_broken.png", 220, 110, lambda c: _cabinet(c, True))
        p["cabinet_fixed"] = P("level2/room/cabinet_fixed.png", 220, 110, lambda c: _cabinet(c, False))
        p["counter"] = P("level2/room/counter.png", 460, 130, _counter)
        p["sink"] = P("level2/room/sink.png", 130, 40,
                      lambda c: c.rect(2, 2, 126, 36, STEEL_DARK, art.INK, r=12, width=2, shade=False))
        p["tap"] = P("level2/room/tap.png", 60, 60, _small_tap)
        p["crack"] = P("level2/room/crack.png", 170, 60, _wall_crack)
        p["paint"] = P("level2/room/fresh_paint.png", 180, 70,
                       lambda c: c.rect(2, 2, 176, 66, TILE, TILE_LINE, r=14, width=2, shade=False))
        # Dirt.
        room.dirt_pictures(p, "level2")
        # Things for the basket, the basket and the bottles.
        p["basket"] = P("level2/basket.png", 150, 90, lambda c: things.basket(c, 3, 3, 144, 84))
        p["item1"] = P("level2/items/cup.png", 56, 56, lambda c: things.cup(c, 1, 2, 54, 52, art.RED))
        p["item2"] = P("level2/items/spoon.png", 90, 36, lambda c: things.spoon(c, 2, 2, 86, 32))
        p["item3"] = P("level2/items/pan.png", 80, 60, lambda c: things.pan(c, 2, 4, 76, 52))
        p["item4"] = P("level2/items/box.png", 64, 60, lambda c: things.parcel(c, 3, 3, 58, 54, art.YELLOW, art.RED))
        for n, fill in enumerate((art.GREEN, art.BLUE, art.PURPLE, art.PINK), start=1):
            p[f"itemP{n}"] = P(f"level2/items/bottle{n}.png", 40, 90, lambda c, f=fill: things.bottle(c, 2, 2, 36, 86, f))
        # Tools.
        p["brushDust"] = P("level2/tools/broom.png", 120, 60, lambda c: things.brush(c, 2, 4, 116, 54))
        p["wiper"] = P("level2/tools/mop.png", 80, 140, lambda c: things.mop(c, 2, 2, 76, 136))
        p["brushSpider"] = P("level2/tools/duster.png", 60, 94, lambda c: things.duster(c, 2, 2, 56, 90))
        p["towel"] = P("level2/tools/cloth.png", 100, 70, lambda c: things.towel(c, 2, 2, 96, 66, art.GREEN))
        p["sponge_0"] = P("level2/tools/sponge.png", 80, 60, lambda c: things.sponge(c, 2, 2, 76, 56))
        # The duster and the paint brush are short enough that their homes keep them above the
        # bottom 64 units.
        p["brushPaint"] = P("level2/tools/paint_brush.png", 60, 130, _paint_brush)
        p["saw"] = P("level2/tools/saw.png", 150, 60, _saw)
        # Each nut and its hole share a colour and a shape, so a child sees which hole is whose;
        # flat, so that colour reads plainly.
        for k, (colour, edge, shape) in enumerate(art.MARKS, start=1):
            p[f"nut{k}"] = P(f"level2/tools/nut{k}.png", 52, 52, lambda c, m=(colour, edge, shape): _nut(c, *m))
            p[f"hole{k}"] = P(f"level2/tools/hole{k}.png", 64, 64, lambda c, m=(colour, shape): _hole(c, *m))
        # The hammer's head takes the colour and the mark of the nut it is to strike next.
        for k, (colour, edge, shape) in enumerate(art.MARKS, start=1):
            p[f"hammer{k}"] = P(f"level2/tools/hammer{k}.png", 80, 130,
                                lambda c, m=(colour, edge, shape): _hammer(c, *m))
        p["hammer"] = p["hammer1"]
        p["cleaner"] = P("level2/tools/soap_bottle.png", 70, 120, lambda c: things.soap_bottle(c, 2, 2, 66, 116, SOAP))
        p["sponge2"] = P("level2/tools/dish_sponge.png", 100, 70,
                         lambda c: things.sponge(c, 2, 2, 96, 66, art.YELLOW, art.BLUE))
        p["glue"] = P("level2/tools/glue.png", 60, 110, _glue)
        # The fridge close-up.
        p["fridgeZoom"] = P("level2/zoom/fridge.png", 960, 640, _fridge_zoom)
        p["fridgeDirtBig"] = P("level2/zoom/fridge_dirt.png", 360, 280, lambda c: _stains(c, 360, 280, 1.0))
        p["fridgeSpot"] = art.dashed("level2/zoom/fridge_spot.png", 360, 280, "")
        # The cabinet close-up.
        p["cabinetZoom"] = P("level2/zoom/cabinet.png", 960, 640, _cabinet_zoom)
        p["door_broken"] = P("level2/zoom/door_broken.png", 520, 340, _door_broken)
        p["door_cut"] = P("level2/zoom/door_cut.png", 520, 340, _door_cut)
        p["cutH"] = art.dashed("level2/zoom/cut_h.png", 440, 16, "")
        p["cutV"] = art.dashed("level2/zoom/cut_v.png", 16, 280, "")
        p["cutHDone"] = P("level2/zoom/cut_h_done.png", 440, 16,
                          lambda c: c.rect(1, 3, 438, 10, art.WOOD_DARK, art.INK, r=5, width=2, shade=False))
        p["cutVDone"] = P("level2/zoom/cut_v_done.png", 16, 280,
                          lambda c: c.rect(3, 1, 10, 278, art.WOOD_DARK, art.INK, r=5, width=2, shade=False))
        p["tray"] = P("level2/zoom/tray.png", 360, 70, lambda c: c.rect(3, 3, 354, 64, things.STEEL, r=20, width=4))
        # The sink close-up, the plates and what lies on them.
        p["sinkZoom"] = P("level2/zoom/sink.png", 960, 640, _sink_zoom)
        # A tall tap standing on the sink's rim: its arm reaches left over the plate, the crack
        # is on the arm, the handle on top is what the hand points at. Only the handle's tip
        # reaches up where the progress bar shows while a plate is rubbed.
        p["tap_broken"] = P("level2/zoom/tap_broken.png", 160, 146, lambda c: _big_tap(c, True))
        p["tap_fixed"] = P("level2/zoom/tap_fixed.png", 160, 146, lambda c: _big_tap(c, False))
        p["tapWater"] = P("level2/zoom/tap_water.png", 30, 150,
                          lambda c: c.rect(4, 0, 22, 150, "#7fc4efc0", things.WATER_DARK, r=10, width=2, shade=False))
        # Four plates, each its own colour and pattern.
        for n, (fill, edge) in enumerate(PLATES, start=1):
            p[f"plate{n}"] = P(f"plates/{n}.png", 260, 260, lambda c, m=(n, fill, edge): _plate(c, *m))
        spots = [((80, 90), (170, 150), (110, 190)), ((90, 160), (170, 80), (190, 180)),
                 ((120, 80), (80, 170), (180, 140)), ((70, 120), (150, 70), (150, 190))]
        for n, where in enumerate(spots, start=1):
            p[f"dirt{n}"] = P(f"dirt/{n}.png", 260, 260, lambda c, w=where: _plate_dirt(c, w))
        p["soap"] = P("level2/sink/soap.png", 260, 260,
                      lambda c: c.ellipse(130, 130, 96, 80, SOAP + "b0", "none", shade=False))
        p["foam"] = P("level2/sink/foam.png", 260, 260, _foam)
        p["cleanPlates"] = P("level2/zoom/clean_plates.png", 160, 90, _clean_plates)
        # The decoration screen.
        room.decoration_pictures(p, "level2", ["rack", "magnet", "doors"], [(150, 70), (100, 80), (200, 100)],
                                 [decor.rack, decor.magnet, decor.doors])
        room.progress_bar(p, "level2")
        p["hand"] = art.Picture("misc/hand-XS.png", 64, 64)
        p["glow"] = art.glow("level2/glow.png")
        for panel, text in (("fridgeZoomin", "Clean the fridge"), ("cabinetZoom", "Mend the cabinet"),
                            ("sinkZoom", "Wash the plates")):
            p[panel + "Title"] = room.banner(f"level2/zoom/{panel}_title.png", text)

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


# --- the kitchen's own pictures


def _tiles(c, x0, y0, w, h):
    c.band(x0, y0, w, h, TILE)
    for y in range(int(y0) + 40, int(y0 + h), 60):
        c.line([(x0, y), (x0 + w, y)], TILE_LINE, width=2)
    for x in range(int(x0) + 60, int(x0 + w), 80):
        c.line([(x, y0), (x, y0 + h)], TILE_LINE, width=2)


def _kitchen(c):
    _tiles(c, 0, 0, 960, 440)
    things.floor_boards(c, 440, 200, fill="#e9c9a0")
    things.window(c, 500, 60, 140, 110, width=6, frame=STEEL_DARK)


def _fridge(c):
    c.rect(2, 2, 176, 366, art.WHITE, STEEL_DARK, r=18, width=4)
    c.line([(4, 120), (176, 120)], STEEL_DARK, width=3)
    c.rect(148, 40, 12, 60, STEEL, STEEL_DARK, r=6, width=2)
    c.rect(148, 150, 12, 90, STEEL, STEEL_DARK, r=6, width=2)
    c.rect(20, 350, 30, 16, STEEL_DARK, "none", r=4, shade=False)
    c.rect(130, 350, 30, 16, STEEL_DARK, "none", r=4, shade=False)


def _stains(c, w, h, s):
    for x, y, rx, ry in ((0.27, 0.2, 0.17, 0.09), (0.73, 0.45, 0.2, 0.1), (0.4, 0.75, 0.23, 0.11),
                         (0.8, 0.85, 0.12, 0.07)):
        c.ellipse(w * x, h * y, w * rx, h * ry * 1.4, STAIN + "b0", "none", shade=False)
        c.circle(w * x - w * rx * 0.3, h * y, 6 * s + 2, "#5e4630b0", "none", shade=False)


def _cabinet(c, broken):
    c.rect(2, 2, 216, 106, art.WOOD, r=10, width=4)
    c.rect(10, 8, 96, 94, drawing.lighter(art.WOOD, 0.1), art.WOOD_DARK, r=8, width=3)
    c.circle(94, 55, 5, art.YELLOW, art.YELLOW_DARK, width=2)
    if broken:
        c.poly([(114, 8), (210, 8), (200, 60), (214, 100), (114, 100), (124, 56)], "#d8b48a", art.WOOD_DARK, round=3,
               width=3, shade=False)
        c.poly([(150, 20), (170, 46), (158, 52), (180, 84), (152, 60)], art.INK, "none", round=1, shade=False)
    else:
        c.rect(114, 8, 96, 94, drawing.lighter(art.WOOD, 0.1), art.WOOD_DARK, r=8, width=3)
        c.circle(126, 55, 5, art.YELLOW, art.YELLOW_DARK, width=2)


def _counter(c):
    c.rect(2, 16, 456, 112, art.WOOD, r=6, width=4)
    for x in (12, 236):
        c.rect(x, 30, 212, 90, drawing.lighter(art.WOOD, 0.1), art.WOOD_DARK, r=8, width=3, shade=False)
    for x in (210, 250):
        c.rect(x, 44, 10, 30, art.YELLOW, art.YELLOW_DARK, r=5, width=2)
    c.rect(0, 0, 460, 20, things.STEEL, STEEL_DARK, r=6, width=3)


def _small_tap(c):
    c.rect(24, 20, 12, 38, STEEL, STEEL_DARK, r=4, width=3)
    c.rect(4, 6, 52, 16, STEEL, STEEL_DARK, r=8, width=3)
    c.circle(30, 8, 6, art.RED, art.RED_DARK, width=2)


def _wall_crack(c):
    c.poly([(4, 30), (40, 18), (70, 36), (100, 12), (130, 34), (166, 22), (168, 30), (130, 44), (100, 24), (70, 46),
            (40, 28), (6, 38)], art.INK, "#151b20", round=2, width=2, shade=False)


def _paint_brush(c):
    c.rect(22, 52, 16, 76, art.WOOD, r=8, width=3)
    c.rect(14, 36, 32, 20, things.STEEL, STEEL_DARK, r=4, width=3)
    c.path(lambda ctx: (ctx.move_to(12, 38), ctx.curve_to(8, 14, 20, 4, 30, 2), ctx.curve_to(40, 4, 52, 14, 48, 38),
                        ctx.close_path()), TILE, TILE_LINE, width=3)
    c.ellipse(30, 6, 8, 5, "#b9d8d3", "none", shade=False)


def _saw(c):
    teeth = [(2, 50)] + [(6 + 8 * k, 58 if k % 2 == 0 else 50) for k in range(13)] + [(110, 50), (110, 20), (2, 24)]
    c.poly(teeth, things.STEEL, STEEL_DARK, round=1.5, width=3)
    c.circle(98, 32, 3, STEEL_DARK, "none", shade=False)
    c.path(lambda ctx: (ctx.move_to(104, 6), ctx.line_to(146, 6), ctx.curve_to(150, 30, 150, 40, 146, 56),
                        ctx.line_to(104, 56), ctx.close_path()), art.RED, width=3, gloss=True)
    c.rect(118, 20, 18, 22, art.WHITE, art.RED_DARK, r=8, width=2, shade=False)


def _nut(c, colour, edge, shape):
    # Shaped like its hole, as in a shape sorter: a star, a round, a triangle, a square. An ink
    # outline leaves the colour the nut's plainest.
    c.mark(shape, 26, 28 if shape == "triangle" else 26, 25, colour, art.INK, width=2.5)
    c.circle(26, 27, 5, art.WHITE, edge, width=2, shade=False)


def _hole(c, colour, shape):
    c.mark(shape, 32, 33 if shape == "triangle" else 32, 29, art.INK, colour, width=7)
    c.mark(shape, 32, 33, 9, colour, colour)


def _hammer(c, colour, edge, shape):
    c.rect(32, 42, 16, 86, art.WOOD, r=7, width=3)
    c.rect(2, 2, 76, 42, colour, edge, r=10, width=3, shade=False)
    c.mark(shape, 40, 23, 14, art.WHITE, edge)


def _glue(c):
    c.poly([(26, 4), (34, 4), (36, 26), (24, 26)], art.RED, round=2, width=2.5)
    c.rect(16, 22, 28, 14, art.RED, r=4, width=2.5)
    c.rect(6, 32, 48, 76, art.WHITE, art.RED_DARK, r=12, width=3, gloss=True)
    c.path(lambda ctx: (ctx.move_to(14, 60), ctx.curve_to(20, 48, 40, 48, 46, 60), ctx.line_to(46, 88),
                        ctx.curve_to(40, 96, 20, 96, 14, 88), ctx.close_path()), art.YELLOW, art.YELLOW_DARK,
           width=2, shade=False)
    c.circle(30, 72, 7, art.RED, art.RED_DARK, width=2, shade=False)


def _fridge_zoom(c):
    _tiles(c, 0, 0, 960, 640)
    c.rect(300, 20, 600, 600, art.WHITE, STEEL_DARK, r=30, width=6)
    c.rect(838, 200, 22, 220, STEEL, STEEL_DARK, r=10, width=3)


def _cabinet_zoom(c):
    _tiles(c, 0, 0, 960, 640)
    c.rect(150, 80, 660, 500, art.WOOD_DARK, art.INK, r=16, width=4, shade=False)
    c.rect(170, 100, 620, 460, "#5e3c1a", "none", r=10, shade=False)


def _door_broken(c):
    c.poly([(10, 20), (60, 4), (140, 16), (260, 2), (380, 14), (510, 6), (500, 90), (516, 200), (504, 330), (380, 318),
            (240, 336), (120, 322), (6, 334), (14, 220), (2, 110)], "#d8b48a", art.WOOD_DARK, round=4, width=4)
    for pts in (((80, 60), (120, 110), (100, 130), (140, 170)), ((380, 220), (420, 250), (400, 280))):
        c.line(list(pts), art.WOOD_DARK, width=4)


def _door_cut(c):
    c.rect(30, 30, 460, 280, art.WOOD, r=16, width=4)
    c.rect(60, 56, 400, 228, drawing.lighter(art.WOOD, 0.12), art.WOOD_DARK, r=12, width=3, shade=False)
    c.circle(430, 170, 10, art.YELLOW, art.YELLOW_DARK, width=3)


def _sink_zoom(c):
    _tiles(c, 0, 0, 960, 640)
    # The worktop the sink is set in, its cupboard doors below.
    c.rect(-10, 200, 980, 460, art.WOOD, art.WOOD_DARK, r=0, width=4, shade=False)
    c.rect(-10, 196, 980, 30, drawing.lighter(art.WOOD, 0.15), art.WOOD_DARK, r=8, width=4, shade=False)
    for x in (30, 240, 860):
        c.rect(x, 260, 190 if x < 800 else 120, 420, drawing.lighter(art.WOOD, 0.08), art.WOOD_DARK, r=12,
               width=3, shade=False)
    c.rect(470, 230, 360, 330, things.STEEL, STEEL_DARK, r=40, width=6)
    c.rect(500, 260, 300, 270, "#8fa3ad", "#455a64", r=60, width=4, shade=False)
    c.rect(512, 272, 276, 246, STEEL_DARK, "none", r=52, shade=False)
    c.circle(650, 500, 12, "#455a64", "#37474f", width=3, shade=False)


def _big_tap(c, broken):
    c.rect(90, 2, 14, 28, STEEL, STEEL_DARK, r=6, width=3)
    c.circle(97, 8, 7, art.RED, art.RED_DARK, width=3)
    c.rect(115, 28, 26, 104, STEEL, STEEL_DARK, r=6, width=4)
    c.rect(103, 128, 50, 16, STEEL_DARK, "none", r=5, shade=False)
    c.rect(8, 28, 133, 22, STEEL, STEEL_DARK, r=10, width=4)
    c.rect(10, 46, 30, 34, STEEL, STEEL_DARK, r=6, width=4)
    if broken:
        c.poly([(38, 28), (52, 38), (44, 42), (58, 50), (40, 44), (46, 40)], art.INK, "none", round=1, shade=False)


def _plate(c, n, fill, edge):
    c.circle(130, 130, 124, fill, edge, width=6, gloss=True)
    c.circle(130, 130, 80, "none", edge, width=3)
    # Each plate's rim has a pattern of its own: dots, stars, flowers or hearts.
    for k in range(10):
        a = k * math.pi / 5
        x, y = 130 + 102 * math.cos(a), 130 + 102 * math.sin(a)
        if n == 1:
            c.circle(x, y, 7, art.BLUE, "none", shade=False)
        elif n == 2:
            things.star(c, x, y, 10, art.WHITE, edge, width=1.5)
        elif n == 3:
            things.flower(c, x, y, 9, art.WHITE, art.YELLOW)
        else:
            drawing.heart(c, x, y, 16, art.RED, art.RED_DARK)


def _plate_dirt(c, where):
    for x, y in where:
        c.ellipse(x, y, 34, 24, STAIN, "none", shade=False)
        c.ellipse(x + 14, y - 10, 12, 8, "#5e4630", "none", shade=False)


def _foam(c):
    for x, y, r in ((70, 90, 30), (130, 70, 34), (190, 100, 28), (90, 160, 36), (160, 170, 32), (130, 120, 30),
                    (200, 170, 22), (60, 140, 20)):
        c.circle(x, y, r, art.WHITE, "#d0e8f0", width=2, shade=False)
        c.arc(x - r * 0.2, y - r * 0.2, r * 0.55, 200, 260, "#bfe6ff", width=3)


def _clean_plates(c):
    for k, (fill, edge) in enumerate(PLATES):
        c.ellipse(80, 74 - k * 14, 72, 14, fill, edge, width=3, shade=False)
    for x, y, r in ((18, 16, 9), (142, 14, 8)):
        things.star(c, x, y, r, art.YELLOW, art.YELLOW_DARK, width=1.5)
