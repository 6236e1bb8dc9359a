"""Level 1, the living room: its scene file "level1.csb" (the room, the dirt, every tool,
item and target, the four close-ups and the decoration screen, and one timeline that lays
the level's animations out in stage order), the girl's file and the speech bubble.

What the code drives itself is left without tracks: the dirt's opacity and visibility (rubbed
away), the progress bar, "mixer" and "mixer1" visibility, the picker, the carried picture,
the tick, the hint pointers and the decoration pictures. A held frame is the state of its
stage with the held thing at home, so jumping there never disturbs the room."""

from . import art, girl, room
from .layout import Layout, Timeline, nested, node, particles, sprite

SCREEN, OFF_LEFT, OFF_RIGHT = room.SCREEN, room.OFF_LEFT, room.OFF_RIGHT
HOLDER_OFF = -420  # a holder this far left keeps its tool off the screen


class Level1(room.Room):
    def __init__(self, contract):
        super().__init__(contract, "level1")

    # ------------------------------------------------------------------ pictures

    def draw(self):
        p = self.pics
        box = art.box
        p["room"] = art.drawing("level1/room/room.png", 960, 640, [
            (art.WALL, None, 0, "rectangle 0,0 959,440"),
            ("#e8c9a2", None, 0, "rectangle 0,400 959,440"),
            (art.WOOD, None, 0, "rectangle 0,440 959,639"),
            ("none", art.WOOD_DARK, 2, "line 0,520 959,520"),
            ("none", art.WOOD_DARK, 2, "line 0,590 959,590"),
            (art.SKY, art.WOOD_DARK, 6, "rectangle 380,70 560,190"),
            ("none", art.WOOD_DARK, 4, "line 470,70 470,190"),
        ])
        p["shelf"] = box("level1/room/shelf.png", 600, 16, "", fill=art.WOOD, border=art.WOOD_DARK, shape="rect", bw=2)
        for state, label in (("broken", "stairs\n(broken)"), ("fixed", "stairs")):
            p["stairs_" + state] = art.drawing(f"level1/room/stairs_{state}.png", 190, 400, [
                (art.WOOD, art.WOOD_DARK, 3, "polygon 2,398 188,398 188,2 140,2 140,80 94,80 94,160 48,160 "
                                             "48,240 2,240"),
            ] + ([(art.INK, None, 0, "polygon 60,245 80,262 70,270 100,290 75,285")] if state == "broken" else []),
                label=label, text=art.WOOD_DARK, pad=0.3)
        p["table"] = box("level1/room/table.png", 240, 130, "table", fill=art.WOOD, border=art.WOOD_DARK, shape="rect",
                         text=art.WOOD_DARK, pad=0.35)
        p["chair_broken"] = box("level1/room/chair_broken.png", 110, 150, "chair\n(broken)", fill="#d8b48a",
                                border=art.WOOD_DARK, text=art.WOOD_DARK, pad=0.2)
        p["chair_fixed"] = box("level1/room/chair_fixed.png", 110, 150, "chair", fill=art.WOOD, border=art.WOOD_DARK,
                               text=art.WOOD_DARK, pad=0.25)
        p["vase_dry"] = box("level1/room/vase_dry.png", 70, 100, "dry\nplant", fill="#b88a5c", border=art.WOOD_DARK,
                            text=art.WHITE)
        p["vase_bloom"] = box("level1/room/vase_bloom.png", 70, 100, "plant", fill=art.GREEN, border=art.GREEN_DARK)
        p["lamp_broken"] = box("level1/room/lamp_broken.png", 80, 140, "lamp\n(off)", fill=art.GREY,
                               border=art.GREY_DARK)
        p["lamp_lit"] = box("level1/room/lamp_lit.png", 80, 140, "lamp", fill=art.YELLOW, border=art.YELLOW_DARK,
                            text=art.INK)
        # Dirt.
        p["dust"] = box("level1/dirt/dust.png", 170, 70, "dusty floor", fill="#8d8172", border="#5e5347",
                        shape="ellipse", pad=0.18)
        p["water"] = box("level1/dirt/water.png", 180, 60, "water", fill="#7fc4ef", border="#3b7fb0", shape="ellipse")
        p["spider"] = room.spider("level1/dirt/spider.png", 130, 120)
        p["tableDirt"] = box("level1/dirt/table.png", 170, 40, "dirty", fill="#8d8172", border="#5e5347",
                             shape="ellipse")
        # Things for the basket, the basket, the dust piles and their bins.
        p["basket"] = box("level1/basket.png", 170, 110, "basket", fill="#d9a45b", border=art.WOOD_DARK)
        p["item1"] = box("level1/items/ball.png", 60, 60, "ball", fill=art.RED, border=art.RED_DARK, shape="ellipse")
        p["item2"] = box("level1/items/book.png", 80, 50, "book", fill=art.BLUE, border=art.BLUE_DARK, shape="rect")
        p["item3"] = box("level1/items/teddy.png", 70, 80, "teddy", fill="#b07a4a", border=art.WOOD_DARK)
        p["item4"] = box("level1/items/shoe.png", 80, 40, "shoe", fill=art.PURPLE, border=art.PURPLE_DARK)
        for k, (colour, edge, shape) in enumerate(art.MARKS, start=1):
            p[f"pile{k}"] = art.drawing(f"level1/items/dustpile{k}.png", 90, 54, [
                ("#6e6255", "#3f362c", 3, "ellipse 45,52 43,46 180,360"),
                ("#8d8172", None, 0, "circle 22,40 26,40"), ("#8d8172", None, 0, "circle 66,44 70,44"),
                art.mark(shape, 45, 33, 14, colour, art.WHITE)])
            p[f"bin{k}"] = art.drawing(f"level1/items/bin{k}.png", 70, 60, [
                (colour, edge, 3, "polygon 6,6 64,6 56,58 14,58"), (edge, None, 0, "rectangle 3,3 67,11"),
                art.mark(shape, 35, 34, 15, art.WHITE, edge)])
        # Cleaning tools.
        p["brushDust"] = box("level1/tools/brush.png", 120, 60, "brush", fill=art.YELLOW, border=art.YELLOW_DARK,
                             text=art.INK)
        p["wiper"] = box("level1/tools/wiper.png", 80, 140, "wiper", fill=art.BLUE, border=art.BLUE_DARK)
        p["brushSpider"] = box("level1/tools/duster.png", 60, 94, "duster", fill=art.PINK, border=art.PINK_DARK)
        p["towel"] = box("level1/tools/towel.png", 100, 70, "towel", fill=art.GREEN, border=art.GREEN_DARK)
        # The stairs close-up.
        p["stairsZoom"] = art.drawing("level1/zoom/stairs.png", 960, 640, [
            (art.WALL, None, 0, "rectangle 0,0 959,639"),
            (art.WOOD, art.WOOD_DARK, 4, "polygon 0,639 959,639 959,120 720,120 720,260 300,260 300,400 0,400"),
            (art.WOOD_DARK, None, 0, "rectangle 0,400 959,410")], label="")
        p["crack"] = box("level1/zoom/crack.png", 200, 40, "crack", fill=art.INK, border=art.GREY_DARK)
        p["crackFill"] = box("level1/zoom/crack_fill.png", 200, 40, "", fill="#c9c2b5", border="#a39a8a")
        p["bowl"] = art.drawing("level1/zoom/bowl.png", 180, 100, [
            (art.GREY, art.GREY_DARK, 4, "ellipse 90,30 86,68 0,180"),
            ("#6f787f", art.GREY_DARK, 4, "ellipse 90,30 86,24 0,360")], label="bowl", text=art.WHITE, pad=0.3,
            gravity="south")
        for state, colour in (("powder", "#e6e1d6"), ("wet", "#a9b4bd"), ("paste", "#7d7468")):
            p["bowl_" + state] = box(f"level1/zoom/bowl_{state}.png", 150, 36, "", fill=colour, border=art.GREY_DARK,
                                     shape="ellipse")
        p["cement"] = box("level1/tools/cement.png", 90, 110, "cement", fill="#d9d4c7", border=art.GREY_DARK,
                          text=art.INK)
        p["jug"] = box("level1/tools/jug.png", 80, 100, "water", fill="#7fc4ef", border="#3b7fb0")
        p["mixer"] = box("level1/tools/trowel.png", 60, 150, "mix", fill=art.RED, border=art.RED_DARK)
        # The chair close-up.
        p["chairZoom"] = art.drawing("level1/zoom/chair_room.png", 960, 640, [
            (art.WALL, None, 0, "rectangle 0,0 959,639"), (art.WOOD, None, 0, "rectangle 0,470 959,639")])
        p["chair"] = art.drawing("level1/zoom/chair_broken.png", 220, 240, [
            (art.WOOD, art.WOOD_DARK, 3, "rectangle 40,10 180,50"),
            (art.WOOD, art.WOOD_DARK, 3, "rectangle 40,50 58,238"), (art.WOOD, art.WOOD_DARK, 3, "rectangle 162,50 180,238"),
            # Where each piece goes, dashed in the piece's own colour.
            ("none", art.PINK_DARK, 3, "stroke-dasharray 8 6 roundrectangle 35,54 185,104 10,10"),
            ("none", art.BLUE_DARK, 3, "stroke-dasharray 8 6 rectangle 15,106 205,142"),
            ("none", art.WOOD_DARK, 3, "stroke-dasharray 8 6 rectangle 52,140 82,240")])
        p["chair_done"] = art.drawing("level1/zoom/chair_fixed.png", 220, 240, [
            (art.WOOD, art.WOOD_DARK, 3, "rectangle 40,10 180,50"), (art.WOOD, art.WOOD_DARK, 3, "rectangle 40,50 58,238"),
            (art.WOOD, art.WOOD_DARK, 3, "rectangle 162,50 180,238"), (art.BLUE, art.BLUE_DARK, 3, "rectangle 15,106 205,142"),
            (art.WOOD, art.WOOD_DARK, 3, "rectangle 52,140 82,238"),
            (art.PINK, art.PINK_DARK, 3, "roundrectangle 35,54 185,104 10,10")], label="")
        p["itemChair1"] = box("level1/pieces/leg.png", 30, 110, "leg", fill=art.WOOD, border=art.WOOD_DARK)
        p["itemChair2"] = box("level1/pieces/seat.png", 190, 36, "seat", fill=art.BLUE, border=art.BLUE_DARK)
        p["itemChair3"] = box("level1/pieces/cushion.png", 150, 50, "cushion", fill=art.PINK, border=art.PINK_DARK)
        # The lamp close-up.
        p["bulbZoom"] = art.drawing("level1/zoom/ceiling.png", 960, 640, [
            ("#d9e2ea", None, 0, "rectangle 0,0 959,639"), (art.WALL, None, 0, "rectangle 0,0 959,120"),
            ("none", art.GREY_DARK, 6, "line 470,0 470,150")])
        p["bulb"] = art.drawing("level1/zoom/lamp_broken.png", 140, 180, [
            (art.GREY, art.GREY_DARK, 3, "rectangle 40,0 100,50"),
            ("none", art.GREY_DARK, 3, "stroke-dasharray 8 6 circle 70,110 70,62")])
        p["bulb_lit"] = art.drawing("level1/zoom/lamp_lit.png", 140, 180, [
            (art.GREY, art.GREY_DARK, 3, "rectangle 40,0 100,50"),
            (art.YELLOW, art.YELLOW_DARK, 3, "circle 70,110 70,62")], label="")
        p["itemB1"] = box("level1/pieces/glass.png", 100, 100, "glass", fill="#fff7cc", border=art.YELLOW_DARK,
                          shape="ellipse", text=art.INK)
        p["itemB2"] = box("level1/pieces/coil.png", 44, 44, "coil", fill=art.YELLOW, border=art.YELLOW_DARK,
                          text=art.INK)
        p["itemB3"] = box("level1/pieces/cap.png", 64, 40, "cap", fill=art.GREY, border=art.GREY_DARK)
        # The vase close-up.
        p["vaseZoom"] = art.drawing("level1/zoom/vase_room.png", 960, 640, [
            (art.WALL, None, 0, "rectangle 0,0 959,639"), (art.WOOD, art.WOOD_DARK, 4, "rectangle 200,470 760,540")])
        p["pot"] = box("level1/zoom/pot_dry.png", 150, 190, "dry plant", fill="#b88a5c", border=art.WOOD_DARK, pad=0.2)
        p["pot_bloom"] = box("level1/zoom/pot_bloom.png", 150, 190, "flowers!", fill=art.GREEN, border=art.GREEN_DARK)
        p["water_drops"] = art.drawing("level1/zoom/drops.png", 120, 80, [
            ("#7fc4ef", "#3b7fb0", 2, f"ellipse {x},{y} 6,10 0,360")
            for x, y in ((20, 15), (50, 40), (80, 20), (100, 55), (35, 62), (70, 68))])
        p["shower"] = box("level1/tools/watering_can.png", 110, 90, "watering\ncan", fill=art.BLUE,
                          border=art.BLUE_DARK)
        # The decoration screen.
        names = ["carpet", "picture", "plant", "flowers"]
        sizes = self.SPOT_SIZES
        colours = [art.RED, art.BLUE, art.GREEN, art.PINK, art.YELLOW, art.PURPLE]
        edges = [art.RED_DARK, art.BLUE_DARK, art.GREEN_DARK, art.PINK_DARK, art.YELLOW_DARK, art.PURPLE_DARK]
        for k, (what, (w, h)) in enumerate(zip(names, sizes)):
            for n in range(1, 7):
                text = art.INK if colours[n - 1] == art.YELLOW else art.WHITE
                p[f"deco{k}_{n}"] = box(f"level1/item_{k}/{n}.png", w, h, f"{what} {n}", fill=colours[n - 1],
                                        border=edges[n - 1], text=text)
                p[f"small{k}_{n}"] = box(f"level1/item_{k}/small/{n}.png", 90, 90, f"{what}\n{n}",
                                         fill=colours[n - 1], border=edges[n - 1], text=text)
            p[f"btn{k}"] = box(f"level1/deco/button{k + 1}.png", 110, 80, what, fill=art.YELLOW,
                               border=art.YELLOW_DARK, text=art.INK)
        # A spot is exactly as large as its pictures, so a placed one covers the spot's label.
        p["rects"] = [art.dashed(f"level1/deco/spot{k + 1}.png", w, h, f"{names[k]}\nhere", inset=12)
                      for k, (w, h) in enumerate(sizes)]
        p["rectsOff"] = [art.flat(f"level1/deco/spot{k + 1}_off.png", w, h, (0, 0, 0, 0))
                         for k, (w, h) in enumerate(sizes)]
        p["glow"] = art.glow("level1/glow.png")
        p["gridBg"] = box("level1/deco/picker.png", 156, 460, "", fill="#ffffffc0", border=art.YELLOW_DARK)
        p["up"] = box("level1/deco/up.png", 90, 46, "up", fill=art.BLUE, border=art.BLUE_DARK)
        p["down"] = box("level1/deco/down.png", 90, 40, "down", fill=art.BLUE, border=art.BLUE_DARK)
        p["tick"] = box("level1/deco/tick.png", 100, 80, "done!", fill=art.GREEN, border=art.GREEN_DARK)
        p["barFrame"] = box("level1/bar_frame.png", 320, 40, "", fill=art.WHITE, border=art.INK, bw=3)
        p["barFill"] = box("level1/bar_fill.png", 300, 24, "", fill=art.GREEN, border=art.GREEN_DARK, bw=2)
        p["hand"] = art.Picture("misc/hand-XS.png", 64, 64)
        for panel, text in (("stairZoom", "Mend the crack in the stairs"), ("chairZoom", "Put the chair together"),
                            ("bulbZoom", "Put the bulb together"), ("vaseZoom", "Water the plant")):
            p[panel + "Title"] = box(f"level1/zoom/{panel}_title.png", 420, 56, text, fill=art.WHITE,
                                     border=art.BLUE_DARK, text=art.BLUE_DARK)
        p["bubble"] = art.drawing("level1/bubble.png", 320, 150, [
            (art.WHITE, art.INK, 4, "roundrectangle 20,4 316,120 30,30"),
            (art.WHITE, art.INK, 4, "polygon 40,110 10,146 90,116")], label="Let's tidy up\nthis room!")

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
