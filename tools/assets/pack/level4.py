"""Level 4, the garden and the aquarium: its scene file "level4.csb" (the garden with its dirt,
two overgrown bushes, a flower bed to dig, sow and water, the aquarium view with its net,
sponge, pipe and the pot of fish, the decoration screen, and one timeline that lays the
level's animations out in stage order), the girl's file and the two fish files.

The button column stands on the right at x = 928 in this level, so nothing the player must
reach lies there. What the code drives itself is left without tracks: the dirt's opacity and
visibility, the aquarium's "dust", the progress bar, the picker, the carried picture, the tick,
the hint pointers and the decoration pictures. Tools the code flies home ride in holders, or
keep one tracked position through their whole stage, so an attention loop never moves them."""

import math

from . import art, drawing, props, room, things
from .layout import Layout, Timeline, nested, node, particles, sprite
from .particles import emitter, textures

SCREEN, OFF_LEFT, OFF_RIGHT = room.SCREEN, room.OFF_LEFT, room.OFF_RIGHT
PANEL_OFF = (480 + 1100, 320)
SEED_FILL, SEED_EDGE = "#f39c3c", "#8a4a12"


class Level4(room.Room):
    # The garden, in design coordinates.
    # Every thing stands clear of the others and above the bottom 64 units; each target holds
    # the tip of the hand the code shows at its hint.
    DIRT = {"dustFloor": (387, 115), "waterFloor": (150, 225), "spider": (815, 330), "dustTable": (310, 400)}
    PARTICLES = {"dustParticle": "dustFloor", "waterBubbles": "waterFloor", "spiderParticle": "spider",
                 "bubblesTable": "dustTable"}
    TABLE = (310, 360)
    BASKET = (210, 120)
    ITEMS = {"item1": (600, 110), "item2": (650, 350), "item3": (520, 470), "item4": (800, 130)}
    BUSHES = {"dummyCutter1": (290, 240), "dummyCutter2": (70, 330)}
    HOLES = [(470, 250), (580, 250), (690, 250)]
    DIGGER = (800, 190)
    SEED = (790, 110)
    SHOWER = (780, 115)
    # The aquarium view (a panel that fills the screen when in, so its space is design space).
    TANK = (480, 300)
    NET = (820, 430)
    PIPE = (660, 470)
    DUMMY_SPONGE = (560, 260)
    DUMMY_POT = (480, 400)
    # The decoration screen; the picker is on the left, clear of the button column.
    RECTS = [(575, 125), (560, 470), (410, 130), (790, 135)]
    BUTTON_Y, BUTTON_OFF_Y = 595, 720
    BUTTON_X = (330, 450, 570, 690)
    GRID, GRID_OFF = (18, 20), (-300, 20)
    TICK = (820, 590)
    GIRL_IDLE, GIRL_DECO = (70, 20), (850, 300)

    def __init__(self, contract):
        super().__init__(contract, "level4")
        # The cutter has a row per use: "cutter1", "cutter2".
        self.tools = {t["node"] + t.get("use", ""): t for t in contract["level4"]["tools"]}
        self.holders = contract["level4"].get("holders", {})

    # ------------------------------------------------------------------ pictures

    def draw(self):
        p = self.pics
        pic = props.pic
        p["garden"] = pic("level4/garden/garden.png", 960, 640, paint_garden)
        p["table"] = pic("level4/garden/table.png", 220, 110, garden_table)
        p["bed"] = pic("level4/garden/bed.png", 360, 80, flower_bed)
        p["hole"] = pic("level4/garden/hole.png", 70, 40, hole)
        p["seeds"] = pic("level4/garden/seeds.png", 40, 20, seeds)
        p["sprout"] = pic("level4/garden/sprout.png", 40, 50, sprout)
        p["flower"] = pic("level4/garden/flower.png", 60, 90, flower)
        for n, (w, h) in (("dummyCutter1", (130, 110)), ("dummyCutter2", (120, 110))):
            p[n] = pic(f"level4/garden/{n}_wild.png", w, h, bush, True)
            p[n + "_trim"] = pic(f"level4/garden/{n}_trim.png", w, h, bush, False)
        # Dirt.
        p["dust"] = pic("level4/dirt/dust.png", 170, 70, props.boxed(things.dust_cloud))
        p["water"] = pic("level4/dirt/water.png", 130, 50, props.boxed(things.puddle))
        p["spider"] = room.spider("level4/dirt/spider.png", 130, 120)
        p["tableDirt"] = pic("level4/dirt/table.png", 170, 40, props.boxed(things.smear, props.MUD))
        # The basket and the things for it.
        p["basket"] = pic("level4/basket.png", 170, 110, props.boxed(things.basket))
        p["basketPart"] = pic("level4/basket_rim.png", 170, 24, props.basket_front, "#b9843b")
        p["item1"] = pic("level4/items/ball.png", 60, 60, props.boxed(things.ball))
        p["item2"] = pic("level4/items/bucket.png", 70, 70, props.bucket)
        p["item3"] = pic("level4/items/kite.png", 80, 60, props.kite)
        p["item4"] = pic("level4/items/spade.png", 70, 50, props.toy_spade)
        # Tools.
        p["brushDust"] = pic("level4/tools/broom.png", 120, 60, props.broom)
        p["wiper"] = pic("level4/tools/mop.png", 80, 140, props.boxed(things.mop))
        p["brushSpider"] = pic("level4/tools/duster.png", 60, 160, props.long_duster)
        p["towel"] = pic("level4/tools/cloth.png", 100, 70, props.boxed(things.towel))
        p["cutter"] = pic("level4/tools/shears.png", 100, 60, props.shears)
        p["digger"] = pic("level4/tools/shovel.png", 70, 150, props.shovel)
        p["seed"] = pic("level4/tools/seeds.png", 80, 90, props.seed_bag, SEED_FILL)
        p["shower"] = pic("level4/tools/watering_can.png", 110, 90, props.boxed(things.watering_can))
        # The aquarium view.
        p["aquariumBg"] = pic("level4/aquarium/room.png", 960, 640, aquarium_room)
        p["tank"] = pic("level4/aquarium/tank.png", 420, 280, tank)
        p["tankWater"] = pic("level4/aquarium/water.png", 404, 250, tank_water)
        p["tankDirt"] = pic("level4/aquarium/dirt.png", 404, 250, props.grime, "#6f7a4a")
        p["leaf"] = pic("level4/aquarium/leaf.png", 60, 34, props.leaf)
        p["net"] = pic("level4/tools/net.png", 80, 150, props.net)
        p["sponge"] = pic("level4/tools/sponge.png", 90, 60, props.boxed(things.sponge))
        p["pipe"] = pic("level4/tools/pipe.png", 140, 60, props.pipe)
        p["pot"] = pic("level4/tools/pot.png", 120, 100, props.fish_bowl)
        p["potTarget"] = props.spot("level4/aquarium/pot_here.png", 200, 100, art.BLUE_DARK)
        p["spongeTarget"] = props.spot("level4/aquarium/scrub_here.png", 200, 140, art.BLUE_DARK)
        # The decoration screen: a bench, a bird house, a gnome and a fountain.
        room.decoration_pictures(p, "level4", ["bench", "bird house", "gnome", "fountain"],
                                 [(200, 90), (110, 120), (80, 110), (130, 120)],
                                 draws=[props.variant(f, coloured_only=True)
                                        for f in (props.bench, props.bird_house, props.gnome, props.fountain)],
                                 spot=props.ghost_spot)
        room.progress_bar(p, "level4")
        p["hand"] = art.Picture("misc/hand-XS.png", 64, 64)
        p["glow"] = art.glow("level4/glow.png")
        # The hole the seed bag or the watering can goes to next wears a ring of its colour, so
        # the child sees which hole it wants before the hand shows it.
        for what, colour in (("seed", SEED_FILL), ("shower", art.BLUE)):
            p[what + "Mark"] = pic(f"level4/garden/{what}_ring.png", 96, 66, ring, colour)
        p["aquariumTitle"] = room.banner("level4/aquarium/title.png", "Clean the aquarium")

    # ------------------------------------------------------------------ the tree

    def tree(self):
        p = self.pics
        tex = textures()
        rub = room.rub_particles("level4")
        dust, bubbles, sparkle = rub["dust"], rub["bubbles"], rub["sparkle"]
        finale = emitter("particles/level4/finale.plist", tex["star"], "#ffd34d", max_particles=160, duration=1.5,
                         lifespan=1.6, speed=240, speed_variance=90, start_size=30, finish_size=6)
        files = {"dustParticle": dust, "waterBubbles": bubbles, "spiderParticle": sparkle, "bubblesTable": bubbles}

        garden = [sprite("garden", p["garden"], (480, 320)),
                  sprite("gardenTable", p["table"], self.TABLE),
                  sprite("bed", p["bed"], (580, 250))]
        garden += [sprite(n, p[n], at) for n, at in self.BUSHES.items()]
        for k, at in enumerate(self.HOLES, start=1):
            garden += [sprite(f"hole{k}", p["hole"], at, opacity=0),
                       sprite(f"seeds{k}", p["seeds"], at, opacity=0),
                       sprite(f"sprout{k}", p["sprout"], (at[0], at[1] + 20), scale=0),
                       sprite(f"flower{k}", p["flower"], (at[0], at[1] + 40), scale=0),
                       node(f"dummyHole{k}", at, size=(70, 40), anchor=(0.5, 0.5), children=[
                           sprite(f"seedMark{k}", p["seedMark"], (35, 20), opacity=0),
                           sprite(f"showerMark{k}", p["showerMark"], (35, 20), opacity=0)])]
        dirt = [sprite(n, p[{"dustFloor": "dust", "waterFloor": "water", "spider": "spider",
                              "dustTable": "tableDirt"}[n]], at) for n, at in self.DIRT.items()]
        dirt += [particles(n, files[n], self.DIRT[d]) for n, d in self.PARTICLES.items()]
        basket = [sprite("basket", p["basket"], (OFF_LEFT, self.BASKET[1]), children=[
            sprite("basketPart", p["basketPart"], (85, 12))])]
        basket += [self._glowing(n, at) for n, at in self.ITEMS.items()]
        people = [nested("char", "level4_girl.csb", (OFF_LEFT, self.GIRL_IDLE[1]), scale=0.6)]
        rub_tools = [room.holder(n, p[n], self.tools[n]["home"], children=[self.glow(n)])
                     for n in ("brushDust", "wiper", "towel")]
        # The duster is held low on its handle, so at home it stands up from there clear of the
        # bottom band.
        rub_tools.append(room.holder("brushSpider", p["brushSpider"], self.tools["brushSpider"]["home"],
                                     anchor=(0.5, 0.25), children=[self.glow("brushSpider")]))
        garden_tools = [self._glowing("cutter", (OFF_RIGHT, self.tools["cutter1"]["home"][1])),
                        self._glowing("digger", (OFF_RIGHT, self.DIGGER[1])),
                        self._glowing("seed", (OFF_RIGHT, self.SEED[1])),
                        self._glowing("shower", (OFF_RIGHT, self.SHOWER[1]))]

        tank = sprite("aquariu", p["tank"], self.TANK, children=[
            sprite("water", p["tankWater"], (210, 8), anchor=(0.5, 0), scale=(1, 0.3)),
            nested("fish1", "fish1.csb", (150, 150), visible=False),
            nested("fish2", "fish2.csb", (280, 110), visible=False),
            sprite("dust", p["tankDirt"], (210, 140)),
            # Over the dirty glass: the net takes them out before the glass is scrubbed.
            sprite("leaf1", p["leaf"], (130, 90)),
            sprite("leaf2", p["leaf"], (290, 70))])
        # Held a third of the way up, so at its home low in the tank it stays above the bottom band.
        pot = sprite("pot", p["pot"], self.tools["pot"]["home"], anchor=(0.5, 0.35), children=[
            self.glow("pot"), nested("fish1", "fish1.csb", (40, 55), scale=0.5),
            nested("fish2", "fish2.csb", (80, 40), scale=0.5)])
        aquarium = node("aquariumScreen", PANEL_OFF, size=SCREEN, anchor=(0.5, 0.5), children=[
            sprite("aquariumBg", p["aquariumBg"], (480, 320)),
            # Below the progress bar, which the sponge fills at the top of the screen.
            sprite("aquariumTitle", p["aquariumTitle"], (480, 540)),
            tank,
            sprite("dummySponge", p["spongeTarget"], self.DUMMY_SPONGE, opacity=0),
            particles("bubblesSponge", bubbles, self.DUMMY_SPONGE),
            sprite("dummyPot", p["potTarget"], self.DUMMY_POT, opacity=0),
            self._glowing("net", self.NET),
            self._glowing("pipe", self.PIPE),
            self._glowing("sponge", self.tools["sponge"]["home"]),
            pot])

        deco = [node("gridButtons", (480, self.BUTTON_Y))]
        deco += room.decoration_nodes(p, self.RECTS, ("deco1", "deco2", "deco3", "deco444"), self.BUTTON_X,
                                      self.BUTTON_OFF_Y, self.GRID_OFF, (96, 287), self.TICK)
        end = [particles("endParticle", finale, (480, 420))]

        children = garden + dirt + basket + people + rub_tools + garden_tools + [aquarium] + deco + end
        return node("", size=SCREEN, children=children)

    def _glowing(self, name, at, **kw):
        return self.glowing(name, self.pics[name], at, **kw)

    # ------------------------------------------------------------------ the timeline, in stage order

    def timeline(self):
        self.intro()
        self.basket_stage("item", self.ITEMS, 600, "basketGo", go_frames=60)
        for tool in ("brushDust", "wiper", "brushSpider", "towel"):
            self.rub_stage(tool)
        self.cutter_stage()
        self.digger_stage()
        self.sowing_stage()
        self.watering_stage()
        self.aquarium_stage()
        self.decoration()
        return self.t

    def intro(self):
        t = self.t
        t.anim("girlCome", 0, 59)
        t.pos("char").key(0, (OFF_LEFT, self.GIRL_IDLE[1])).key(59, self.GIRL_IDLE)
        t.anim("basketCome", 140, 199)
        t.pos("basket").key(140, (OFF_LEFT, self.BASKET[1])).key(199, self.BASKET)

    def rub_stage(self, tool):
        """As every room's rub tools; the dust brush's holder stands off its dirt."""
        room.rub_tool(self.t, tool, self.tools[tool]["frame"], {"towel": "towelAni"}.get(tool, tool + "Blink"),
                      at=tuple(self.holders.get(tool, (0, 0))), glows=True)

    def _work(self, path, start, end, at, rest, leave=None, degrees=20, beats=3):
        """A tool jumps onto its work, sways there, and goes back to where it rests (or away)."""
        t = self.t
        t.pos(path).jump(start, at).hold(end - 15).key(end, leave or rest)
        t.wiggle(path, start, end - 15, degrees=degrees, beats=beats)

    def cutter_stage(self):
        t = self.t
        home1, home2 = self.tools["cutter1"]["home"], self.tools["cutter2"]["home"]
        come = t.anim("cutterCome", 1250, 1299)
        room.slide_in(t, "cutter", home1, *come)
        room.call(t, "cutter", *t.anim("cutterAni1", 1300, 1359), glows=True)
        cut = t.anim("cutterMove1", 1360, 1479)
        b1 = self.BUSHES["dummyCutter1"]
        self._work("cutter", *cut, (b1[0] + 40, b1[1] + 30), home1, leave=home2)
        t.image("dummyCutter1").key(0, self.pics["dummyCutter1"].name) \
            .key(cut[0] + 50, self.pics["dummyCutter1_trim"].name)
        room.call(t, "cutter", *t.anim("cutterAni2", 1490, 1549), glows=True)
        cut = t.anim("cutterMove2", 1550, 1669)
        b2 = self.BUSHES["dummyCutter2"]
        self._work("cutter", *cut, (b2[0] + 40, b2[1] + 30), home2, leave=(OFF_LEFT, home2[1]))
        t.image("dummyCutter2").key(0, self.pics["dummyCutter2"].name) \
            .key(cut[0] + 50, self.pics["dummyCutter2_trim"].name)

    def digger_stage(self):
        t = self.t
        come = t.anim("diggerCome", 1670, 1709)
        room.slide_in(t, "digger", self.DIGGER, *come)
        spans = [(1710, 1769, 1770, 1889), (1890, 1949, 1950, 2069), (2070, 2129, 2130, 2249)]
        for k, (a0, a1, m0, m1) in enumerate(spans, start=1):
            room.call(t, "digger", *t.anim(f"diggerAni{k}", a0, a1), glows=True)
            t.anim(f"diggerMove{k}", m0, m1)
            hole = self.HOLES[k - 1]
            leave = (OFF_RIGHT, self.DIGGER[1]) if k == 3 else None
            self._work("digger", m0, m1, (hole[0] + 20, hole[1] + 70), self.DIGGER, leave=leave, degrees=30)
            t.opacity(f"hole{k}").key(0, 0).hold(m0 + 30).key(m0 + 90, 255)

    def _pour_family(self, node_name, prefix, come, spans, rest, on_hole):
        """One node used for every hole: comes in, then pulses, pours over hole k and comes back."""
        t = self.t
        room.slide_in(t, node_name, rest, *t.anim(prefix + "Come", *come))
        fam = self.families[prefix]
        for k, (held, (m0, m1)) in enumerate(zip(fam["frames"], spans), start=1):
            ani = t.anim(f"{prefix}Ani{k}", held - 30, held + 29)
            room.call(t, node_name, *ani, glows=True)
            t.anim(f"{prefix}Move{k}", m0, m1)
            # Its hole's ring shows from its call until it has poured there.
            t.opacity(f"dummyHole{k}/{prefix}Mark{k}").key(0, 0).jump(ani[0], 255).jump(m1, 0)
            hole = self.HOLES[k - 1]
            leave = (OFF_RIGHT, rest[1]) if k == 3 else None
            t.pos(node_name).jump(m0, (hole[0] + 45, hole[1] + 70)).hold(m1 - 15).key(m1, leave or rest)
            t.rot(node_name).hold(m0).key(m0, 0).key(m0 + 15, -40).hold(m1 - 20).key(m1 - 10, 0)
            on_hole(k, m0, m1)

    def sowing_stage(self):
        t = self.t
        self._pour_family("seed", "seed", (2250, 2299), [(2510, 2619), (2680, 2789), (2850, 2959)], self.SEED,
                          lambda k, m0, m1: t.opacity(f"seeds{k}").key(0, 0).hold(m0 + 30).key(m0 + 80, 255))
        done = t.anim("chairDone", 2960, 2979)
        for k in range(1, 4):
            t.scale(f"sprout{k}").key(0, 0).hold(done[0]).key(done[1], 1)

    def watering_stage(self):
        t = self.t
        self._pour_family("shower", "shower", (2980, 3009), [(3070, 3229), (3290, 3449), (3510, 3669)], self.SHOWER,
                          lambda k, m0, m1: None)
        done = t.anim("bulBDOne", 3670, 3719)
        for k in range(1, 4):
            t.scale(f"sprout{k}").hold(done[0]).key(done[0] + 20, 0)
            t.scale(f"flower{k}").key(0, 0).hold(done[0]).key(done[1], 1)

    def aquarium_stage(self):
        t = self.t
        panel = t.pos("aquariumScreen").key(0, PANEL_OFF)
        panel.tween(*t.anim("aquraiumScreenCome", 3720, 3779), (480, 320))
        net = "aquariumScreen/net"
        t.pos(net).key(0, self.NET)
        for k, (a0, a1, m0, m1) in enumerate([(3780, 3839, 3840, 3959), (3960, 4019, 4020, 4139)], start=1):
            room.call(t, net, *t.anim(f"netAni{k}", a0, a1), glows=True)
            t.anim(f"netMove{k}", m0, m1)
            leaf = f"aquariumScreen/aquariu/leaf{k}"
            at = (130, 90) if k == 1 else (290, 70)
            over = (self.TANK[0] - 210 + at[0] + 10, self.TANK[1] - 140 + at[1] + 80)
            t.pos(net).jump(m0, over).hold(m1 - 30).key(m1, self.NET)
            t.pos(leaf).key(0, at).hold(m0 + 40).key(m1 - 30, (at[0] + 260, at[1] + 340))
            t.visible(leaf).key(0, True).key(m1 - 30, False)
        room.call(t, "aquariumScreen/sponge", *t.anim("spongeAni", 4170, 4229), glows=True)
        go = t.anim("spongeGo", 4230, 4269)
        t.pos("aquariumScreen/sponge").key(0, self.tools["sponge"]["home"]).tween(*go, (1100, 100))
        come = t.anim("pipeCome", 4270, 4309)
        t.attention("aquariumScreen/pipe", *come, glow="aquariumScreen/pipe/pipeGlow", beats=1)
        fill = t.anim("fillWater", 4310, 4429)
        t.scale("aquariumScreen/aquariu/water").key(0, [1, 0.3]).tween(*fill, [1, 1])
        room.call(t, "aquariumScreen/pot", *t.anim("potAni", 4490, 4549), glows=True)
        move = t.anim("potMove", 4550, 4609)
        pot = "aquariumScreen/pot"
        t.pos(pot).key(0, self.tools["pot"]["home"]).jump(move[0], (self.DUMMY_POT[0], self.DUMMY_POT[1] + 20)) \
            .hold(move[1] - 10).key(move[1], (self.DUMMY_POT[0], 900))
        t.rot(pot).key(0, 0).tween(move[0], move[0] + 20, 110).hold(move[1] - 10).key(move[1], 0)
        for f in ("fish1", "fish2"):
            t.visible(f"{pot}/{f}").key(0, True).key(move[0] + 25, False)
            t.visible(f"aquariumScreen/aquariu/{f}").key(0, False).key(move[0] + 25, True)
        panel.tween(*t.anim("aquraiumScreenDone", 4610, 4669), PANEL_OFF)

    def decoration(self):
        t = self.t
        come = t.anim("dressUpScreenCome", 4670, 4729)
        t.pos("char").hold(come[0]).key(come[0] + 40, self.GIRL_DECO)
        # The finished garden, where the tick jumps to: the picker and the spots put away.
        go = t.anim("dressUpScreenGo", 4730, 4780)
        room.decoration_screen(t, come, go, self.BUTTON_X, self.BUTTON_Y, self.BUTTON_OFF_Y, self.GRID, self.GRID_OFF, 4)
        # She stays on the right, clear of the finished garden's decorations.
        t.pos("char").hold(go[1])


# ---------------------------------------------------------------------- the garden's pictures


def paint_garden(c, w, h):
    c.vband(0, 0, w, 170, "#8fd0ff", art.SKY)
    things.sun(c, 880, 60, 34)
    for x, y in ((140, 24), (500, 10)):
        things.cloud(c, x, y, 100, 60)
    # The fence, plank by plank, then the lawn.
    c.band(0, 184, w, 12, "#c09262")
    c.band(0, 246, w, 12, "#c09262")
    for x in range(6, w, 40):
        c.poly([(x, 164), (x + 15, 150), (x + 30, 164), (x + 30, 292), (x, 292)], "#e3c79c", "#a67c4e", round=2,
               width=2, shade=False)
    c.vband(0, 290, w, 350, "#6cc07a", art.GREEN)
    c.band(0, 560, w, 80, "#4fa35e")
    for k in range(60):
        x, y = (k * 137) % w, 320 + (k * 53) % 230
        c.line([(x, y), (x - 4, y - 10)], art.GREEN_DARK, width=2)
        c.line([(x + 5, y), (x + 7, y - 9)], art.GREEN_DARK, width=2)


def garden_table(c, w, h):
    for x in (30, w - 46):
        c.rect(x, 24, 16, h - 26, art.WOOD_DARK, r=4)
    c.rect(w / 2 - 8, 24, 16, h - 26, art.WOOD_DARK, r=4)
    for k in range(4):
        c.rect(4 + k * (w - 8) / 4, 4, (w - 8) / 4 - 2, 26, art.WOOD, r=5, width=2.5)
    c.rect(16, 56, w - 32, 10, art.WOOD, r=4, width=2)


def flower_bed(c, w, h):
    c.rect(3, 3, w - 6, h - 6, "#b9a08a", "#6e5a48", r=20)
    c.rect(14, 12, w - 28, h - 24, props.SOIL, props.SOIL_DARK, r=14, shade=False)
    for k in range(26):
        x, y = 24 + (k * 61) % (w - 48), 20 + (k * 17) % (h - 40)
        c.circle(x, y, 2, props.SOIL_DARK, "none", shade=False)


def hole(c, w, h):
    c.ellipse(w / 2, h / 2 + 2, w / 2 - 3, h / 2 - 4, "#3a2412", "#20140a")
    props._blob(c, [(10, h - 8, 7), (w - 10, h - 8, 7), (w / 2, h - 5, 6)], props.SOIL, props.SOIL_DARK, width=2)


def seeds(c, w, h):
    for x in (8, 20, 32):
        c.ellipse(x, h / 2 + (x % 3), 5, 3.5, "#e8d08a", "#8a6a12", width=1.5)


def sprout(c, w, h):
    c.line([(w / 2, h - 2), (w / 2, h * 0.35)], art.GREEN_DARK, width=4)
    for sgn in (-1, 1):
        c.path(lambda x, s=sgn: (x.move_to(w / 2, h * 0.4), x.curve_to(w / 2 + s * w * 0.2, h * 0.05, w / 2 + s * w * 0.48,
                                                                      h * 0.2, w / 2 + s * w * 0.46, h * 0.3),
                                 x.curve_to(w / 2 + s * w * 0.36, h * 0.5, w / 2 + s * w * 0.1, h * 0.5, w / 2, h * 0.4)),
               art.GREEN, width=2)


def flower(c, w, h):
    c.line([(w / 2, h - 2), (w / 2, h * 0.36)], art.GREEN_DARK, width=5)
    for sgn, y in ((-1, 0.66), (1, 0.54)):
        c.ellipse(w / 2 + sgn * w * 0.18, h * y, w * 0.16, h * 0.06, art.GREEN, width=2)
    props._flower_head(c, w / 2, h * 0.3, w * 0.36, art.PINK)


def bush(c, w, h, wild):
    """Overgrown: shaggy, with twigs and leaves sticking out all round; trimmed: a neat dome."""
    c.shadow(w / 2, h - 6, w * 0.42, 6)
    if wild:
        cx, cy = w / 2, h * 0.56
        for k in range(14):
            a = math.radians(190 + k * 160 / 13)
            r0, r1 = h * 0.3, h * (0.5 if k % 2 else 0.44)
            x0, y0 = cx + r0 * math.cos(a) * w / h, cy + r0 * math.sin(a)
            x1, y1 = cx + r1 * math.cos(a) * w / h * 0.95, cy + r1 * math.sin(a)
            x1, y1 = min(w - 6, max(6, x1)), max(6, y1)
            c.line([(x0, y0), (x1, y1)], art.WOOD_DARK, width=2.5)
            c.ellipse(x1, y1, 6, 4, "#58a05c", art.GREEN_DARK, width=1.5)
        parts = [(w * 0.22, h * 0.62, h * 0.24), (w * 0.38, h * 0.44, h * 0.27), (w * 0.6, h * 0.42, h * 0.28),
                 (w * 0.79, h * 0.6, h * 0.23), (w * 0.5, h * 0.66, h * 0.26), (w * 0.3, h * 0.3, h * 0.13),
                 (w * 0.7, h * 0.28, h * 0.14), (w * 0.5, h * 0.26, h * 0.12), (w * 0.12, h * 0.5, h * 0.12),
                 (w * 0.88, h * 0.46, h * 0.12)]
        props._blob(c, parts, "#3f8f4c", art.GREEN_DARK)
        for x, y in ((0.3, 0.5), (0.5, 0.38), (0.66, 0.56), (0.46, 0.7), (0.2, 0.66), (0.78, 0.7)):
            c.line([(w * x - 5, h * y + 3), (w * x, h * y - 4), (w * x + 5, h * y + 3)], art.GREEN_DARK, width=2)
    else:
        parts = [(w * 0.5, h * 0.52, h * 0.38), (w * 0.3, h * 0.62, h * 0.26), (w * 0.7, h * 0.62, h * 0.26)]
        props._blob(c, parts, art.GREEN, art.GREEN_DARK)
        for x, y in ((0.34, 0.5), (0.56, 0.36), (0.66, 0.6)):
            c.arc(w * x, h * y, 6, 200, 340, art.GREEN_DARK, width=2)


def aquarium_room(c, w, h):
    c.band(0, 0, w, h, art.WALL)
    for x in range(0, w, 60):
        c.band(x, 0, 26, 480, "#f0d2ae")
    c.rect(200, 480, 560, 60, art.WOOD, r=8, width=4)
    c.rect(220, 540, 520, 100, art.WOOD_DARK, r=6, width=3)
    for x in (360, 600):
        c.circle(x, 590, 7, art.YELLOW, art.YELLOW_DARK, width=2)


def tank(c, w, h):
    c.rect(3, 3, w - 6, h - 6, "#e6f6ff", art.BLUE_DARK, r=10, width=6, shade=False)
    # Sand, stones and weed at the bottom, behind the water the pipe fills.
    c.rect(10, h - 48, w - 20, 38, "#f2dc9b", "#c8a25a", r=8, width=2, shade=False)
    for x, r, col in ((80, 14, art.GREY), (110, 10, "#b7a6c9"), (320, 16, art.GREY), (350, 9, art.PINK)):
        c.ellipse(x, h - 40, r, r * 0.7, col)
    for x in (40, 180, 260, 380):
        c.curve((x, h - 40), (x - 14, h - 90), (x + 14, h - 120), (x, h - 160), art.GREEN_DARK, width=6)
        c.curve((x, h - 40), (x - 14, h - 90), (x + 14, h - 120), (x, h - 160), art.GREEN, width=3)
    c.rect(0, 0, w, 14, art.BLUE_DARK, r=4, shade=False)


def tank_water(c, w, h):
    c.rect(2, 2, w - 4, h - 4, "#7fc4efb0", "#3b7fb0", r=4, width=2, shade=False)
    for x, y in ((60, 40), (300, 80), (200, 140), (360, 30)):
        c.circle(x, y, 5, "#ffffff90", "none", shade=False)
        c.circle(x + 8, y + 16, 3, "#ffffff70", "none", shade=False)


def ring(c, w, h, colour):
    c.ellipse(w / 2, h / 2, w / 2 - 6, h / 2 - 6, "none", colour, width=7, shade=False)


def fish_body(c, w, h, fill):
    c.poly([(w * 0.74, h * 0.5), (w * 0.98, h * 0.14), (w * 0.98, h * 0.86)], fill, round=4, width=2.5)
    c.poly([(w * 0.38, h * 0.16), (w * 0.5, h * 0.02), (w * 0.62, h * 0.2)], fill, round=3, width=2)
    c.ellipse(w * 0.42, h * 0.5, w * 0.38, h * 0.38, fill, width=2.5, gloss=True)
    c.arc(w * 0.56, h * 0.5, h * 0.3, 120, 240, drawing.darker(fill, 0.25), width=2)
    c.circle(w * 0.22, h * 0.42, h * 0.11, art.WHITE, art.INK, width=1.5, shade=False)
    c.circle(w * 0.2, h * 0.42, h * 0.05, art.INK, "none", shade=False)
    c.arc(w * 0.12, h * 0.6, h * 0.08, 300, 420, art.INK, width=1.5)


def fish_file(n, fill, reach):
    body = props.pic(f"level4/aquarium/fish{n}.png", 80, 50, fish_body, fill)
    root = node("", size=(80, 50), anchor=(0.5, 0.5), children=[sprite("body", body, (40, 25))])
    t = Timeline()
    t.anim("fishMove1", 0, 239)
    t.pos("body").key(0, (40, 25)).key(60, (40 - reach, 30)).key(120, (40, 25)).key(180, (40 + reach, 20)) \
        .key(239, (40, 25))
    t.rot("body").key(0, 0).key(60, -8).key(120, 0).key(180, 8).key(239, 0)
    return "scenes", Layout(f"fish{n}.csb", root, t)


def layouts(contract):
    lv = Level4(contract)
    return [("scenes", Layout("level4.csb", lv.tree(), lv.timeline())), room.girl_file("level4_girl.csb", "red"),
            fish_file(1, "#f39c3c", 50), fish_file(2, art.BLUE, 70)]
