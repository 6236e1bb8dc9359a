"""Pictures of what stands between a child and the world outside the game: the parents' gate
(a big button to hold, its fill bar, nine number tiles, a close cross), the leave check's big
tick and cross, the stars of finished rooms and the confetti of the end of the game."""

from . import art, drawing, particles

W = art.WHITE


def _round_button(name, size, fill, sign):
    def paint(c):
        drawing.button_face(c, fill)
        sign(c)
    return drawing.picture(name, size, size, paint)


def _star(name, size, fill, outline):
    def paint(c):
        r = size / 2 - c.lw
        c.poly(drawing.star_points(size / 2, size / 2 + size * 0.04, r), fill, outline, round=size * 0.04,
               gloss=fill != "none")
    return drawing.picture(name, size, size, paint)


def _words(name, w, h, text, colour):
    return drawing.picture(name, w, h, lambda c: c.text(text, 0, 0, w, h, colour))


def pictures():
    p = {}
    # Dims the screen under a question so the child sees the game is waiting.
    p["backdrop"] = art.flat("family/backdrop.png", 960, 640, (20, 30, 40, 170))
    p["panel"] = drawing.picture("family/panel.png", 680, 470,
                                 lambda c: c.rect(4, 4, 672, 462, art.CREAM, art.BLUE_DARK, r=48, width=8))
    p["gateTitle"] = _words("family/gateTitle.png", 520, 70, "For grown-ups", art.BLUE_DARK)
    p["gateHint"] = _words("family/gateHint.png", 560, 40, "Hold the button, then tap the number you hear",
                           art.INK)

    def finger(c):  # a finger pressing the button
        c.rect(84, 46, 32, 84, W, art.BLUE_DARK, r=16, width=4, shade=False)
        c.rect(64, 100, 72, 62, W, art.BLUE_DARK, r=26, width=4, shade=False)
        c.rect(87, 49, 26, 40, W, "none", r=13, shade=False)
    p["hold"] = _round_button("family/hold.png", 200, art.BLUE, finger)
    p["barFrame"] = drawing.picture("family/barFrame.png", 380, 36,
                                    lambda c: c.rect(2, 2, 376, 32, W, art.BLUE_DARK, r=16, width=4, shade=False))
    p["barFill"] = drawing.picture("family/barFill.png", 368, 24,
                                   lambda c: c.rect(0, 0, 368, 24, art.GREEN, "none", r=12))
    p["close"] = _round_button("family/close.png", 80, art.GREY,
                               lambda c: drawing.cross(c, 40, 40, 44, W, outline=art.GREY_DARK))
    for n in range(1, 10):
        def tile(c, n=n):
            c.rect(5, 5, 120, 120, art.YELLOW, r=22)
            c.text(str(n), 20, 18, 90, 94, art.INK)
        p[f"number{n}"] = drawing.picture(f"family/number{n}.png", 130, 130, tile)

    # The leave check: nothing to read, a door and two answers big enough for any finger.
    def door(c):
        c.rect(22, 10, 116, 184, art.WOOD, r=12)
        c.rect(40, 28, 80, 60, art.WOOD, r=8, width=3, shade=False)
        c.rect(40, 108, 80, 66, art.WOOD, r=8, width=3, shade=False)
        c.circle(118, 104, 9, art.YELLOW, gloss=True)
    p["leaveDoor"] = drawing.picture("family/leaveDoor.png", 160, 204, door)
    p["tick"] = _round_button("family/tick.png", 190, art.GREEN,
                              lambda c: drawing.tick(c, 95, 98, 110, W, outline=art.GREEN_DARK))
    p["cross"] = _round_button("family/cross.png", 190, art.RED,
                               lambda c: drawing.cross(c, 95, 95, 100, W, outline=art.RED_DARK))
    # A finished room's star on the level selection, and the end of the game's four.
    p["star"] = _star("family/star.png", 72, art.YELLOW, art.YELLOW_DARK)
    p["starBig"] = _star("family/starBig.png", 120, art.YELLOW, art.YELLOW_DARK)
    p["starEmpty"] = _star("family/starEmpty.png", 120, "#ffffff60", art.GREY_DARK)
    confetti = drawing.picture("particles/confetti.png", 24, 24,
                               lambda c: c.rect(3, 8, 18, 8, W, "none", r=2, shade=False))
    particles.emitter("particles/confetti.plist", confetti, "#ff7ab8", max_particles=160, duration=6.0,
                      lifespan=3.0, speed=220, speed_variance=90, angle=270, angle_variance=50,
                      start_size=22, finish_size=14)
    return p
