"""Level 1, the living room: its scene file "level1.csb" (the room, the dirt, every tool,
item and target, the four close-ups and the decoration screen, and one timeline that lays
the level's animations out in stage order), the girl's file and the speech bubble.

What the code drives itself is left without tracks: the dirt's opacity and visibility (rubbed
away), the progress bar, "mixer" and "mixer1" visibility, the picker, the carried picture,
the tick, the hint pointers and the decoration pictures. A held frame is the state of its
stage with the held thing at home, so jumping there never disturbs the room."""

import math

from . import art, decor, drawing, girl, room, things
from .layout import Layout, Timeline, nested, node, particles, sprite

SCREEN, OFF_LEFT, OFF_RIGHT = room.SCREEN, room.OFF_LEFT, room.OFF_RIGHT
HOLDER_OFF = -420  # a holder this far left keeps its tool off the screen


class Level1(room.Room):
    def __init__(self, contract):
        super().__init__(contract, "level1")

    # ------------------------------------------------------------------ pictures

    def draw(self):
        p = self.pics
        P = things.picture
        p["room"] = P("level1/room/room.png", 960, 640, _room)
        p["shelf"] = P("level1/room/shelf.png", 600, 16, lambda c: c.rect(1, 1, 598, 14, art.WOOD, r=4, width=2))
        for state in ("broken", "fixed"):
            p["stairs_" + state] = P(f"level1/room/stairs_{state}.png", 190, 400,
                                     lambda c, b=state == "broken": _stairs(c, b))
        p["table"] = P("level1/room/table.png", 240, 130, lambda c: things.table(c, 4, 4, 232, 122))
        p["chair_broken"] = P("level1/room/chair_broken.png", 110, 150,
                              lambda c: things.chair(c, 4, 4, 102, 142, seat=art.BLUE, broken=True))
        p["chair_fixed"] = P("level1/room/chair_fixed.png", 110, 150,
                             lambda c: things.chair(c, 4, 4, 102, 142, seat=art.BLUE))
        p["vase_dry"] = P("level1/room/vase_dry.png", 70, 100, lambda c: things.plant(c, 2, 2, 66, 96, dry=True))
        p["vase_bloom"] = P("level1/room/vase_bloom.png", 70, 100,
                            lambda c: things.plant(c, 2, 2, 66, 96, flowers=True))
        p["lamp_broken"] = P("level1/room/lamp_broken.png", 80, 140, lambda c: things.lamp(c, 3, 3, 74, 134))
        p["lamp_lit"] = P("level1/room/lamp_lit.png", 80, 140, lambda c: things.lamp(c, 3, 3, 74, 134, lit=True))
        # Dirt.
        room.dirt_pictures(p, "level1")
        # Things for the basket, the basket, the dust piles and their bins.
        p["basket"] = P("level1/basket.png", 170, 110, lambda c: things.basket(c, 3, 3, 164, 104))
        p["item1"] = P("level1/items/ball.png", 60, 60, lambda c: things.ball(c, 1, 1, 58, 58))
        p["item2"] = P("level1/items/book.png", 80, 50, lambda c: things.book(c, 3, 3, 74, 44))
        p["item3"] = P("level1/items/teddy.png", 70, 80, lambda c: things.teddy(c, 1, 1, 68, 78))
        p["item4"] = P("level1/items/shoe.png", 80, 40, lambda c: things.shoe(c, 2, 2, 76, 36))
        for k, (colour, edge, shape) in enumerate(art.MARKS, start=1):
            p[f"pile{k}"] = P(f"level1/items/dustpile{k}.png", 90, 54, lambda c, m=(colour, shape): _pile(c, *m))
            p[f"bin{k}"] = P(f"level1/items/bin{k}.png", 70, 60, lambda c, m=(colour, edge, shape): _bin(c, *m))
        # Cleaning tools.
        p["brushDust"] = P("level1/tools/brush.png", 120, 60, lambda c: things.brush(c, 2, 4, 116, 54))
        p["wiper"] = P("level1/tools/wiper.png", 80, 140, lambda c: things.mop(c, 2, 2, 76, 136))
        p["brushSpider"] = P("level1/tools/duster.png", 60, 94, lambda c: things.duster(c, 2, 2, 56, 90))
        p["towel"] = P("level1/tools/towel.png", 100, 70, lambda c: things.towel(c, 2, 2, 96, 66))
        # The stairs close-up.
        p["stairsZoom"] = P("level1/zoom/stairs.png", 960, 640, _stairs_zoom)
        p["crack"] = P("level1/zoom/crack.png", 200, 40, _crack)
        p["crackFill"] = P("level1/zoom/crack_fill.png", 200, 40,
                           lambda c: c.rect(3, 6, 194, 28, "#c9c2b5", "#a39a8a", r=12, width=2))
        p["bowl"] = P("level1/zoom/bowl.png", 180, 100, _bowl)
        for state, colour in (("powder", "#e6e1d6"), ("wet", "#a9b4bd"), ("paste", "#7d7468")):
            p["bowl_" + state] = P(f"level1/zoom/bowl_{state}.png", 150, 36,
                                   lambda c, col=colour: c.ellipse(75, 18, 72, 15, col, art.GREY_DARK, width=2))
        p["cement"] = P("level1/tools/cement.png", 90, 110, lambda c: things.cement_bag(c, 2, 2, 86, 106))
        p["jug"] = P("level1/tools/jug.png", 80, 100, lambda c: things.jug(c, 2, 2, 76, 96))
        p["mixer"] = P("level1/tools/trowel.png", 60, 150, lambda c: things.trowel(c, 2, 2, 56, 146))
        # The chair close-up: where each piece goes is dashed in the piece's own colour.
        p["chairZoom"] = P("level1/zoom/chair_room.png", 960, 640, lambda c: _plain_room(c, 470))
        p["chair"] = P("level1/zoom/chair_broken.png", 220, 240, lambda c: _big_chair(c, False))
        p["chair_done"] = P("level1/zoom/chair_fixed.png", 220, 240, lambda c: _big_chair(c, True))
        p["itemChair1"] = P("level1/pieces/leg.png", 30, 110, lambda c: c.rect(4, 3, 22, 104, art.WOOD, r=8))
        p["itemChair2"] = P("level1/pieces/seat.png", 190, 36, lambda c: c.rect(3, 3, 184, 30, art.BLUE, r=10))
        p["itemChair3"] = P("level1/pieces/cushion.png", 150, 50, _cushion)
        # The lamp close-up.
        p["bulbZoom"] = P("level1/zoom/ceiling.png", 960, 640, _ceiling)
        p["bulb"] = P("level1/zoom/lamp_broken.png", 140, 180, lambda c: _socket(c, False))
        p["bulb_lit"] = P("level1/zoom/lamp_lit.png", 140, 180, lambda c: _socket(c, True))
        p["itemB1"] = P("level1/pieces/glass.png", 100, 100, _glass)
        p["itemB2"] = P("level1/pieces/coil.png", 44, 44, _coil)
        p["itemB3"] = P("level1/pieces/cap.png", 64, 40, _cap)
        # The vase close-up.
        p["vaseZoom"] = P("level1/zoom/vase_room.png", 960, 640, _vase_room)
        p["pot"] = P("level1/zoom/pot_dry.png", 150, 190, lambda c: things.plant(c, 4, 4, 142, 182, dry=True))
        p["pot_bloom"] = P("level1/zoom/pot_bloom.png", 150, 190,
                           lambda c: things.plant(c, 4, 4, 142, 182, flowers=True))
        p["water_drops"] = P("level1/zoom/drops.png", 120, 80, _drops)
        p["shower"] = P("level1/tools/watering_can.png", 110, 90, lambda c: things.watering_can(c, 2, 2, 106, 86))
        # The decoration screen.
        room.decoration_pictures(p, "level1", ["carpet", "picture", "plant", "flowers"], self.SPOT_SIZES,
                                 [decor.carpet, decor.wall_picture, decor.pot_plant, decor.vase], spot=decor.spot)
        p["rectsOff"] = [art.flat(f"level1/deco/spot{k + 1}_off.png", w, h, (0, 0, 0, 0))
                         for k, (w, h) in enumerate(self.SPOT_SIZES)]
        p["glow"] = art.glow("level1/glow.png")
        room.progress_bar(p, "level1")
        p["hand"] = art.Picture("misc/hand-XS.png", 64, 64)
        for panel, text in (("stairZoom", "Mend the crack in the stairs"), ("chairZoom", "Put the chair together"),
                            ("bulbZoom", "Put the bulb together"), ("vaseZoom", "Water the plant")):
            p[panel + "Title"] = room.banner(f"level1/zoom/{panel}_title.png", text)
        p["bubble"] = P("level1/bubble.png", 320, 150, _bubble)

    # ------------------------------------------------------------------ the tree

    # The room as it stands, in design coordinates. The web hangs high enough that the short
    # duster, held up where the top band takes it (y 560), still lies over it.
    DIRT = {"dustFloor": (150, 95), "waterFloor": (390, 65), "spider": (575, 460), "dustTable": (545, 225)}
    PARTICLES = {"dustParticle": "dustFloor", "waterBubbles": "waterFloor", "spiderParticle": "spider",
                 "bubblesTable": "dustTable"}
    SHELF_TOP = 403
    SHADOWS = {"shadow1": (540, 415), "shadow2": (650, 415), "shadow3": (200, 415), "shadow4": (390, 415)}
    BASKET = (215, 185)
    # The things and the dust piles wait above the bottom 64 units (a banner's place) and apart:
    # the ball under the basket, the shoe before the chair, the book, two piles along the floor.
    ITEMS = {"item1": (268, 97), "item2": (560, 92), "item3": (300, 443), "item4": (384, 125)}
    PILES = {"itemP1": (650, 94), "itemP2": (470, 130), "itemP3": (815, 94), "itemP4": (655, 250)}
    # Close-ups (their panels fill the screen, so their space is design space).
    CRACK = (420, 280)
    BOWL = (470, 150)
    MIXER1_IN_BOWL = (100, 105)       # mixer1 in the bowl's own space
    CHAIR = (480, 250)
    CHAIR_PIECES = {"itemChair1": ((200, 170), (437, 180)), "itemChair2": ((770, 170), (480, 246)),
                    "itemChair3": ((780, 430), (480, 291))}
    BULB = (470, 300)
    BULB_PIECES = {"itemB1": ((200, 180), (470, 280)), "itemB2": ((760, 180), (470, 280)),
                   "itemB3": ((770, 430), (470, 335))}
    POT = (460, 250)
    # Where each close-up zooms from: the thing in the room.
    ZOOMS = {"stairZoom": (865, 300), "chairZoom": (410, 160), "bulbZoom": (250, 570), "vaseZoom": (720, 120)}
    # The decoration screen.
    # Spots on the floor, the wall, the shelf and the table, clear of the button column, the
    # picker and the bottom 64 units (a banner's place); each as large as its pictures.
    RECTS = [(235, 112), (200, 300), (540, 451), (520, 266)]
    SPOT_SIZES = [(220, 80), (140, 110), (90, 120), (90, 120)]
    # The plant and the flowers stand on their spot's floor (anchor 0.5, 0.2), in the spot's space.
    STANDING = (45, 24)
    BUTTON_Y, BUTTON_OFF_Y = 595, 720
    BUTTON_X = (380, 500, 620, 740)
    GRID, GRID_OFF = (707, 40), (OFF_RIGHT, 40)
    TICK = (890, 590)
    GIRL_TALK, GIRL_IDLE, GIRL_DECO, GIRL_END = (400, 40), (900, 20), (640, 20), (480, 30)

    def tree(self):
        p = self.pics
        rub = room.rub_particles("level1")
        dust, bubbles, sparkle = rub["dust"], rub["bubbles"], rub["sparkle"]
        files = {"dustParticle": dust, "waterBubbles": bubbles, "spiderParticle": sparkle, "bubblesTable": bubbles}

        furniture = [
            sprite("room", p["room"], (480, 320)),
            sprite("roomShelf", p["shelf"], (425, self.SHELF_TOP - 8)),
            sprite("roomStairs", p["stairs_broken"], (865, 300)),
            sprite("roomTable", p["table"], (560, 165)),
            sprite("roomChair", p["chair_broken"], self.ZOOMS["chairZoom"]),
            sprite("roomVase", p["vase_dry"], (720, 120)),
            sprite("roomLamp", p["lamp_broken"], (250, 570)),
        ]
        dirt = [sprite(n, p[{"dustFloor": "dust", "waterFloor": "water", "spider": "spider",
                              "dustTable": "tableDirt"}[n]], at) for n, at in self.DIRT.items()]
        dirt += [particles(n, files[n], self.DIRT[d]) for n, d in self.PARTICLES.items()]
        # The spots of the decoration screen, each holding the node its pictures are shown in, so
        # a placed picture is drawn over its own spot's label. "shadow1", the first dust pile's
        # bin, is also the plant's node.
        bins = {n: sprite(n, p[f"bin{k}"], at, anchor=(0.5, 0.2), opacity=0)
                for k, (n, at) in enumerate(self.SHADOWS.items(), start=1)}
        sx, sy = self.RECTS[2][0] - self.SPOT_SIZES[2][0] / 2, self.RECTS[2][1] - self.SPOT_SIZES[2][1] / 2
        bins["shadow1"] = sprite("shadow1", p["bin1"], (self.SHADOWS["shadow1"][0] - sx, self.SHADOWS["shadow1"][1] - sy),
                                 anchor=(0.5, 0.2), opacity=0)
        assert (self.SHADOWS["shadow1"][0] - sx, self.SHADOWS["shadow1"][1] - sy) == self.STANDING
        placed = [sprite("carpet", p["deco0_1"], self._centre(0), visible=False),
                  sprite("deco2", p["deco1_1"], self._centre(1), visible=False),
                  bins.pop("shadow1"),
                  sprite(" flowerDeco", p["deco3_1"], self.STANDING, anchor=(0.5, 0.2), visible=False)]
        spots = [sprite(f"rect{k + 1}", p["rectsOff"][k], at, children=[placed[k]])
                 for k, at in enumerate(self.RECTS)]
        bins = list(bins.values())
        piles = [self.glowing(n, p[f"pile{k}"], at) for k, (n, at) in enumerate(self.PILES.items(), start=1)]
        basket = [sprite("basket", p["basket"], (OFF_LEFT, self.BASKET[1]))]
        basket += [self.glowing(n, p[n], at) for n, at in self.ITEMS.items()]
        people = [nested("char", "level1_girl.csb", (OFF_LEFT, self.GIRL_TALK[1])),
                  nested("popUp", "popUp.csb", (640, 420))]
        # A rub tool rides in a holder that slides in and out: the tool's own position belongs to
        # the code (home after a release, the guard position after the top band), so no track may
        # set it while its attention pulse loops.
        rub_tools = [room.holder(n, p[n], self.tools[n]["home"], off=(HOLDER_OFF, 0), children=[self.glow(n)])
                     for n in ("brushDust", "wiper", "brushSpider", "towel")]

        bowl = sprite("bowl", p["bowl"], self.BOWL, children=[
            sprite("bowlFill", p["bowl_powder"], (90, 62), opacity=0),
            self.glowing("mixer1", p["mixer"], self.MIXER1_IN_BOWL)])
        panels = [
            self._panel("stairZoom", p["stairsZoom"], [
                sprite("dummyCrack", p["crack"], self.CRACK), sprite("crackFill", p["crackFill"], self.CRACK, opacity=0),
                bowl]),
            self._panel("chairZoom", p["chairZoom"], [sprite("chair", p["chair"], self.CHAIR)]),
            self._panel("bulbZoom", p["bulbZoom"], [sprite("bulb", p["bulb"], self.BULB)]),
            self._panel("vaseZoom", p["vaseZoom"], [
                sprite("pot", p["pot"], self.POT), sprite("water", p["water_drops"], (480, 370), opacity=0)]),
        ]
        close_up_things = [self.glowing(n, p[n], (OFF_RIGHT, self.tools[n]["home"][1])) for n in ("cement", "jug")]
        # Dragged in place of "mixer1"; shown only while held and while it works on the crack.
        close_up_things.append(self.glowing("mixer", p["mixer"], self.tools["mixer"]["home"], visible=False))
        for pieces in (self.CHAIR_PIECES, self.BULB_PIECES):
            close_up_things += [self.glowing(n, p[n], start, scale=0) for n, (start, _) in pieces.items()]
        close_up_things.append(self.glowing("shower", p["shower"], (OFF_RIGHT, self.tools["shower"]["home"][1])))

        deco = [sprite(f"handP{k + 1}", p["hand"], (x + 38, y + 38)) for k, (x, y) in enumerate(self.RECTS)]
        deco += [sprite(f"btn{k + 1}", p[f"btn{k}"], (x, self.BUTTON_OFF_Y)) for k, x in enumerate(self.BUTTON_X)]
        deco.append(node("grid", self.GRID_OFF, size=(156, 460), children=[
            sprite("gridBg", p["gridBg"], (78, 225)),
            sprite("up", p["up"], (78, 410)),
            sprite("down", p["down"], (78, 30))]))
        deco.append(sprite("selecItem", p["small0_1"], (785, 282)))
        deco.append(sprite("tickBtn", p["tick"], self.TICK))
        bar = [sprite("bar", p["barFrame"], (480, 600), children=[
            sprite("bar1", p["barFill"], (10, 20), anchor=(0, 0.5))])]

        children = (furniture + dirt + spots + bins + piles + basket + people + rub_tools + panels + close_up_things + deco
                    + bar)
        return node("", size=SCREEN, children=children)

    def _centre(self, k):
        w, h = self.SPOT_SIZES[k]
        return (w / 2, h / 2)

    @staticmethod
    def _bin(name):
        """Where a bin lives in the tree: the first one stands in the plant's spot."""
        return "rect3/shadow1" if name == "shadow1" else name

    def _panel(self, name, picture, children):
        return room.panel(name, self.ZOOMS[name], picture, self.pics[name + "Title"], children)

    # ------------------------------------------------------------------ the timeline, in stage order

    def timeline(self):
        self.intro()
        self.basket_stage()
        for tool in ("brushDust", "wiper", "brushSpider", "towel"):
            self.rub_stage(tool)
        self.pile_stage()
        self.stairs_stage()
        self.chair_stage()
        self.bulb_stage()
        self.vase_stage()
        self.decoration()
        return self.t

    def intro(self):
        t = self.t
        t.anim("girlCome", 0, 59)
        t.pos("char").key(0, (OFF_LEFT, self.GIRL_TALK[1])).key(59, self.GIRL_TALK)
        t.scale("char").key(0, 1)
        t.anim("girlGo", 60, 119)
        t.pos("char").key(60, self.GIRL_TALK).key(119, self.GIRL_IDLE)
        t.scale("char").key(60, 1).key(119, 0.65)
        t.anim("basketCome", 140, 199)
        t.pos("basket").key(140, (OFF_LEFT, self.BASKET[1])).key(199, self.BASKET)

    def _family(self, prefix, item, number, held, target_at, into):
        """An item's attention loop around its held frame, then its move: it appears above its
        target and drops into it."""
        return room.family_item(self.t, prefix, item, number, held, into, glows=True,
                                drop_from=(target_at[0], target_at[1] + 60))

    def basket_stage(self):
        t = self.t
        fam = self.families["item"]
        inside = (self.BASKET[0], self.BASKET[1] + 10)
        for i, (item, held) in enumerate(zip(fam["items"], fam["frames"]), start=1):
            t.pos(item).key(0, self.ITEMS[item])
            t.visible(item).key(0, True)
            move = self._family("item", item, i, held, self.BASKET, inside)
            t.scale(item).tween(move[0], move[1], 0.4)
            t.visible(item).key(move[1], False)
        t.anim("basketGo", 600, 659)
        t.pos("basket").tween(600, 659, (OFF_LEFT - 40, self.BASKET[1]))

    def rub_stage(self, tool):
        """Slides in to its home, pulses there (held in the middle), slides out from the dirt."""
        t = self.t
        held = self.tools[tool]["frame"]
        t.pos(tool + "Holder").key(0, (HOLDER_OFF, 0))
        room.rub_tool(t, tool, held, {"towel": "towelAni"}.get(tool, tool + "Blink"), glows=True)
        go = (held + 30, held + 69)
        if tool == "towel":
            # The bins come out while the towel leaves: the dust piles are next.
            for n in self.SHADOWS:
                t.opacity(self._bin(n)).key(0, 0).tween(*go, 255)

    def pile_stage(self):
        t = self.t
        fam = self.families["itemP"]
        for i, (item, target, held) in enumerate(zip(fam["items"], fam["targets"], fam["frames"]), start=1):
            at = self.SHADOWS[target]
            t.pos(item).key(0, self.PILES[item])
            move = self._family("itemP", item, i, held, at, (at[0], at[1] + 10))
            t.scale(item).tween(move[0], move[1], 0)

    def _zoom_in(self, panel, start, end, leaving=None):
        room.zoom_in(self.t, panel, self.ZOOMS[panel], start, end)
        if leaving:
            self.t.visible(leaving).key(end, False)

    def _drop_tool_in(self, tool, start, end):
        room.slide_in(self.t, tool, self.tools[tool]["home"], start, end)

    def stairs_stage(self):
        t = self.t
        zoom = t.anim("stairZoomInCome", 1650, 1699)
        self._zoom_in("stairZoom", *zoom)
        self._drop_tool_in("cement", *zoom)
        t.attention("cement", *t.anim("cementAni", 1700, 1759), glow="cement/cementGlow")
        # The bag tips over the bowl, pours, and is gone.
        pour = t.anim("cementMove", 1760, 1859)
        above = (self.BOWL[0] + 20, self.BOWL[1] + 115)
        t.pos("cement").jump(pour[0], above).hold(1830).key(1859, (above[0] + 30, above[1] + 60))
        t.rot("cement").key(0, 0).tween(pour[0], pour[0] + 25, -100)
        t.opacity("cement").key(0, 255).tween(1830, 1859, 0)
        t.opacity("stairZoom/bowl/bowlFill").key(0, 0).tween(1780, 1830, 255)

        self._drop_tool_in("jug", *t.anim("jugCome", 1860, 1919))
        t.attention("jug", *t.anim("jugAni", 1920, 1979), glow="jug/jugGlow")
        pour = t.anim("jugMove", 1980, 2099)
        above = (self.BOWL[0] + 35, self.BOWL[1] + 120)
        t.pos("jug").jump(pour[0], above)
        t.rot("jug").key(0, 0).tween(pour[0], pour[0] + 25, -75).hold(2075).key(2099, 0)
        t.image("stairZoom/bowl/bowlFill").key(0, self.pics["bowl_powder"].name).key(2030, self.pics["bowl_wet"].name)
        go = t.anim("jugGo", 2100, 2139)
        t.pos("jug").tween(*go, (OFF_RIGHT, 300))

        mix = t.anim("mix", 2140, 2279)
        t.wiggle("stairZoom/bowl/mixer1", *mix, degrees=25, beats=4)
        t.image("stairZoom/bowl/bowlFill").key(2210, self.pics["bowl_paste"].name)
        # The bowl moves so the mixer in it stands where the dragged mixer flies home to.
        home = self.tools["mixer"]["home"]
        moved = (home[0] - self.MIXER1_IN_BOWL[0] + 90, home[1] - self.MIXER1_IN_BOWL[1] + 50)
        move = t.anim("bowlMove", 2280, 2339)
        t.pos("stairZoom/bowl").key(0, self.BOWL).tween(*move, moved)
        t.attention("stairZoom/bowl/mixer1", *t.anim("mixerAni", 2340, 2399), glow="stairZoom/bowl/mixer1/mixer1Glow")

        on_crack = (self.CRACK[0], self.CRACK[1] + 20)
        fill = t.anim("mixerMove", 2400, 2459)
        t.pos("mixer").key(0, home).jump(fill[0], (on_crack[0] + 20, on_crack[1] + 60)).key(fill[0] + 30, on_crack)
        t.opacity("stairZoom/crackFill").key(0, 0).tween(fill[0] + 20, fill[1], 255)
        t.attention("mixer", *t.anim("mixerAni2", 2460, 2519), glow="mixer/mixerGlow")
        smooth = t.anim("mixerMove2", 2520, 2639)
        t.pos("mixer").hold(smooth[0]).key(2550, (on_crack[0] - 80, on_crack[1])) \
            .key(2590, (on_crack[0] + 80, on_crack[1])).key(smooth[1], on_crack)
        t.opacity("stairZoom/dummyCrack").key(0, 255).tween(*smooth, 0)
        done = t.anim("stairsDone", 2640, 2689)
        t.pulse("stairZoom/crackFill", done[0], done[0] + 30, peak=1.2, beats=1)
        t.pos("stairZoom/bowl").tween(*done, (OFF_RIGHT + 100, moved[1]))
        t.image("roomStairs").key(0, self.pics["stairs_broken"].name).key(done[0], self.pics["stairs_fixed"].name)

    def _pieces(self, prefix, pieces, target, zoom):
        """Pieces pop up round the close-up, call one by one and drop in from above its thing."""
        room.pieces(self.t, prefix, self.families[prefix], pieces, zoom, glows=True,
                    drop_from=(target[0], target[1] + 60))

    def chair_stage(self):
        t = self.t
        zoom = t.anim("zoomInChairCome", 2690, 2729)
        self._zoom_in("chairZoom", *zoom, leaving="stairZoom")
        self._pieces("itemC", self.CHAIR_PIECES, self.CHAIR, zoom)
        done = t.anim("chairDone", 3030, 3069)
        for item in self.CHAIR_PIECES:
            t.visible(item).key(done[0], False)
        t.image("chairZoom/chair").key(0, self.pics["chair"].name).key(done[0], self.pics["chair_done"].name)
        t.pulse("chairZoom/chair", *done, peak=1.1, beats=1)
        t.image("roomChair").key(0, self.pics["chair_broken"].name).key(done[0], self.pics["chair_fixed"].name)

    def bulb_stage(self):
        t = self.t
        zoom = t.anim("bulbZoomInScreenCome", 3070, 3129)
        self._zoom_in("bulbZoom", *zoom, leaving="chairZoom")
        self._pieces("itemB", self.BULB_PIECES, self.BULB, zoom)
        done = t.anim("bulBDOne", 3430, 3469)
        for item in self.BULB_PIECES:
            t.visible(item).key(done[0], False)
        t.image("bulbZoom/bulb").key(0, self.pics["bulb"].name).key(done[0], self.pics["bulb_lit"].name)
        t.pulse("bulbZoom/bulb", *done, peak=1.1, beats=1)
        t.image("roomLamp").key(0, self.pics["lamp_broken"].name).key(done[0], self.pics["lamp_lit"].name)

    def vase_stage(self):
        t = self.t
        zoom = t.anim("vaseZooMiNCme", 3470, 3529)
        self._zoom_in("vaseZoom", *zoom, leaving="bulbZoom")
        self._drop_tool_in("shower", *zoom)
        t.attention("shower", *t.anim("showerAni", 3530, 3589), glow="shower/showerGlow")
        water = t.anim("showerMove", 3590, 3739)
        above = (self.POT[0] + 110, self.POT[1] + 150)
        t.pos("shower").jump(water[0], above).hold(3715).key(water[1], (OFF_RIGHT, above[1]))
        t.rot("shower").key(0, 0).tween(water[0], water[0] + 20, -35).hold(3705).key(3720, 0)
        drops = t.opacity("vaseZoom/water").key(0, 0)
        for f, v in ((3600, 0), (3615, 255), (3640, 120), (3665, 255), (3690, 120), (3705, 255), (3715, 0)):
            drops.key(f, v)
        done = t.anim("vaseDone", 3740, 3789)
        t.image("vaseZoom/pot").key(0, self.pics["pot"].name).key(done[0], self.pics["pot_bloom"].name)
        t.pulse("vaseZoom/pot", *done, peak=1.12, beats=1)
        t.image("roomVase").key(0, self.pics["vase_dry"].name).key(done[0], self.pics["vase_bloom"].name)

    def decoration(self):
        t = self.t
        come = t.anim("dressUpScreenCome", 3790, 3849)
        # The vase close-up shrinks back into the room, now repaired.
        room.zoom_out(t, "vaseZoom", self.ZOOMS["vaseZoom"], *come)
        for n in ("shadow2", "shadow3", "shadow4"):
            t.opacity(n).tween(come[0], come[0] + 30, 0)
        # The first bin is the plant's node: it leaves with the others and is shown again by the
        # code when a plant is placed (and by the finished room, where every spot has its picture).
        t.visible(self._bin("shadow1")).key(0, True).key(come[0] + 30, False)
        t.pos("char").hold(come[0]).key(come[0] + 40, self.GIRL_DECO)
        for k, x in enumerate(self.BUTTON_X):
            b = f"btn{k + 1}"
            t.pos(b).key(0, (x, self.BUTTON_OFF_Y)).tween(come[0] + 8 * k, come[0] + 8 * k + 24, (x, self.BUTTON_Y))
        t.pos("grid").key(0, self.GRID_OFF).tween(come[0] + 20, come[1], self.GRID)
        # The spots show their labels only on this screen; their pictures are left alone.
        for k in range(4):
            t.image(f"rect{k + 1}").key(0, self.pics["rectsOff"][k].name).key(come[0] + 30, self.pics["rects"][k].name)
        # The finished room, where the tick jumps to: the picker and the spots put away.
        go = t.anim("dressUpScreenGo", 3850, 3910)
        for k, x in enumerate(self.BUTTON_X):
            t.pos(f"btn{k + 1}").tween(go[0], go[0] + 30, (x, self.BUTTON_OFF_Y))
        t.pos("grid").tween(go[0], go[0] + 30, self.GRID_OFF)
        for k in range(4):
            t.image(f"rect{k + 1}").key(go[0], self.pics["rectsOff"][k].name)
        t.visible(self._bin("shadow1")).key(go[0], True)
        t.pos("char").tween(go[0], go[1], self.GIRL_END)
        t.scale("char").hold(go[0]).key(go[1], 0.9)


def girl_file():
    """Her wave and tilt, and "ani3": she talks while the room is introduced."""
    t = Timeline()
    t.anim("ani1", 0, 119)
    girl.wave(t, 0, 119)
    t.anim("ani2", 120, 199)
    girl.tilt(t, 120, 199)
    t.anim("ani3", 200, 379)
    girl.talk(t, 200, 379)
    return "scenes", Layout("level1_girl.csb", girl.parts("pink"), t)


def speech_bubble(bubble):
    root = node("", size=(bubble.w, bubble.h), anchor=(0.5, 0.5), children=[
        sprite("bubble", bubble, (bubble.w / 2, bubble.h / 2))])
    t = Timeline()
    t.anim("in", 0, 20)
    t.scale("").key(0, 0).key(14, 1.1).key(20, 1)
    t.anim("out", 21, 40)
    t.scale("").key(21, 1).key(27, 1.1).key(40, 0)
    return "scenes", Layout("popUp.csb", root, t)


def layouts(contract):
    lv = Level1(contract)
    return [("scenes", Layout("level1.csb", lv.tree(), lv.timeline())), girl_file(),
            speech_bubble(lv.pics["bubble"])]


# --- the living room's own pictures


def _room(c):
    things.wallpaper(c, 0, 0, 960, 440, art.WALL, "#ecc9a0")
    c.band(0, 400, 960, 40, "#e8c9a2")
    c.line([(0, 400), (960, 400)], art.WOOD_DARK, width=3)
    things.floor_boards(c, 440, 200)
    things.window(c, 380, 70, 180, 120, width=6)
    for x in (372, 568):
        c.rect(x - 18, 58, 30, 150, art.RED, r=8, width=3)


def _stairs(c, broken):
    # The staircase seen from the side: four steps climbing to the right, each tread lit.
    profile = [(2, 398), (2, 240), (48, 240), (48, 160), (94, 160), (94, 80), (140, 80), (140, 2), (188, 2),
               (188, 398)]
    c.poly(profile, art.WOOD, art.WOOD_DARK, round=4, width=3, shade=False)
    for k, (x, y) in enumerate(((2, 240), (48, 160), (94, 80), (140, 2))):
        c.rect(x + 1.5, y + 1.5, 188 - x - 3, 14, drawing.lighter(art.WOOD, 0.25), "none", r=5, shade=False)
        c.line([(x + 2, y + 16), (186, y + 16)], art.WOOD_DARK, width=2)
        c.line([(x + 1.5, y + 16), (x + 1.5, 396)], drawing.darker(art.WOOD, 0.12), width=3)
    if broken:
        c.poly([(54, 246), (80, 262), (70, 272), (100, 292), (74, 286), (58, 270)], art.INK, "none", round=1,
               shade=False)
        c.poly([(104, 168), (124, 182), (114, 188), (136, 204), (110, 194)], art.INK, "none", round=1, shade=False)


def _pile(c, colour, shape):
    # Each pile is heaped in its own shape, with its bin's mark on it.
    d, e = things.DUST, things.DUST_DARK
    if shape == "star":
        c.mark(shape, 45, 28, 27, d, e, width=3)
    elif shape == "circle":
        c.ellipse(45, 28, 25, 24, d, e, width=3, shade=False)
    elif shape == "triangle":
        c.poly([(45, 3), (88, 51), (2, 51)], d, e, round=5, width=3, shade=False)
    else:
        c.rect(3, 12, 84, 40, d, e, r=6, width=3, shade=False)
    for dx, dy in ((-12, -2), (10, 8), (14, -8), (-8, 12)):
        c.circle(45 + dx, 28 + dy, 2.5, things.DUST_DARK, "none", shade=False)
    c.mark(shape, 45, 30, 13, colour, art.WHITE)


def _bin(c, colour, edge, shape):
    # Flat, so the bin shows its pile's colour plainly.
    c.poly([(7, 8), (63, 8), (56, 57), (14, 57)], colour, edge, round=5, width=3, shade=False)
    c.rect(3, 3, 64, 9, colour, edge, r=4, width=2.5, shade=False)
    c.mark(shape, 35, 34, 15, art.WHITE, edge)


def _stairs_zoom(c):
    things.wallpaper(c, 0, 0, 960, 640, art.WALL, "#ecc9a0")
    c.poly([(0, 640), (960, 640), (960, 120), (720, 120), (720, 260), (300, 260), (300, 400), (0, 400)], art.WOOD,
           art.WOOD_DARK, round=0, width=4, shade=False)
    for pts in (((0, 400), (300, 400)), ((300, 260), (720, 260)), ((720, 120), (960, 120))):
        c.band(pts[0][0], pts[0][1], pts[1][0] - pts[0][0], 14, art.WOOD_DARK)


def _crack(c):
    pts = [(4, 22), (30, 12), (52, 26), (80, 8), (108, 24), (136, 10), (162, 26), (196, 16), (194, 24), (162, 34),
           (136, 20), (108, 34), (80, 18), (52, 36), (30, 22), (6, 30)]
    c.poly(pts, art.INK, "#151b20", round=2, width=2, shade=False)


def _bowl(c):
    def build(ctx):
        ctx.move_to(4, 30)
        ctx.curve_to(10, 100, 170, 100, 176, 30)
        ctx.close_path()

    c.path(build, art.GREY, art.GREY_DARK, width=4, gloss=True)
    c.ellipse(90, 30, 86, 22, "#6f787f", art.GREY_DARK, width=4, shade=False)


def _plain_room(c, floor):
    things.wallpaper(c, 0, 0, 960, floor, art.WALL, "#ecc9a0")
    things.floor_boards(c, floor, 640 - floor)


def _big_chair(c, done):
    e = art.WOOD_DARK
    c.rect(40, 10, 140, 40, art.WOOD, e, r=12, width=3)
    c.rect(40, 40, 18, 198, art.WOOD, e, r=6, width=3)
    c.rect(162, 40, 18, 198, art.WOOD, e, r=6, width=3)
    if done:
        c.rect(15, 106, 190, 36, art.BLUE, r=10, width=3)
        c.rect(52, 136, 30, 102, art.WOOD, e, r=8, width=3)
        _cushion_at(c, 35, 54, 150, 50)
    else:
        c.dashed_rect(35, 54, 150, 50, art.PINK_DARK, r=12, width=3, wash="#f49ac140")
        c.dashed_rect(15, 106, 190, 36, art.BLUE_DARK, r=10, width=3, wash="#4a90d940")
        c.dashed_rect(52, 140, 30, 100, art.WOOD_DARK, r=8, width=3, wash="#c8935a40")


def _cushion_at(c, x, y, w, h):
    c.rect(x + 2, y + 2, w - 4, h - 4, art.PINK, r=h * 0.4, width=3, gloss=True)
    for k in range(1, 4):
        c.circle(x + w * k / 4, y + h / 2, 3, art.PINK_DARK, "none", shade=False)


def _cushion(c):
    _cushion_at(c, 1, 1, 148, 48)


def _ceiling(c):
    c.band(0, 0, 960, 640, "#d9e2ea")
    c.band(0, 0, 960, 120, art.WALL)
    c.line([(0, 120), (960, 120)], art.WOOD_DARK, width=4)
    c.line([(470, 0), (470, 150)], art.GREY_DARK, width=6)


def _socket(c, lit):
    if lit:
        c.halo(70, 110, 70, "#fff3a0", solid=0.5)
        c.circle(70, 110, 46, "#fff7cc", art.YELLOW_DARK, width=3, gloss=True)
        _coil_at(c, 70, 104, 16)
    else:
        c.circle(70, 110, 46, "#ffffff50", art.GREY_DARK, width=3, shade=False)
        c.ctx.set_dash([8, 6])
        c.circle(70, 110, 46, "none", art.YELLOW_DARK, width=3, shade=False)
        c.ctx.set_dash([])
    c.rect(40, 2, 60, 48, art.GREY, r=6, width=3)
    for y in (14, 26, 38):
        c.line([(44, y), (96, y)], art.GREY_DARK, width=2)


def _glass(c):
    c.circle(50, 50, 44, "#fff7cc", art.YELLOW_DARK, width=3, gloss=True)
    c.arc(50, 50, 32, 200, 250, art.WHITE, width=4)


def _coil_at(c, cx, cy, s):
    pts = []
    for k in range(41):
        t = k / 40
        pts.append((cx - s + 2 * s * t, cy + s * 0.5 * math.sin(t * 6 * math.pi)))
    c.line(pts, art.YELLOW_DARK, width=max(3, s * 0.3))
    c.line(pts, art.YELLOW, width=max(1.5, s * 0.14))


def _coil(c):
    c.rect(3, 3, 38, 38, art.WHITE, art.YELLOW_DARK, r=10, width=2, shade=False)
    _coil_at(c, 22, 22, 14)


def _cap(c):
    c.rect(4, 4, 56, 32, art.GREY, r=6, width=3)
    for x in (16, 28, 40, 52):
        c.line([(x, 8), (x - 6, 32)], art.GREY_DARK, width=2)


def _vase_room(c):
    _plain_room(c, 470)
    things.table(c, 200, 470, 560, 90)


def _drops(c):
    for x, y in ((20, 15), (50, 40), (80, 20), (100, 55), (35, 62), (70, 68)):
        c.poly([(x, y - 12), (x + 7, y + 2), (x, y + 10), (x - 7, y + 2)], things.WATER, things.WATER_DARK, round=5,
               width=2)


def _bubble(c):
    c.rect(20, 4, 296, 116, art.WHITE, art.INK, r=30, width=4, shade=False)
    c.poly([(40, 108), (10, 146), (90, 116)], art.WHITE, "none", round=2, shade=False)
    c.line([(40, 119), (10, 146), (90, 119)], art.INK, width=4)
    # What the girl asks for: the room sparkling clean (a house, a broom and stars).
    things.house(c, 40, 20, 100, 90)
    things.brush(c, 150, 54, 90, 46)
    for x, y, r in ((262, 36, 16), (290, 70, 11), (256, 90, 9)):
        things.star(c, x, y, r, art.YELLOW, art.YELLOW_DARK, width=2)
