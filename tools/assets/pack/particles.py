"""Particle files: Apple plist dictionaries with the keys the engine's emitter reads."""

import os

from . import art, drawing

_files = {}


def emitter(name, texture, colour, max_particles=30, duration=-1.0, lifespan=0.8, speed=120.0,
            speed_variance=40.0, angle=90.0, angle_variance=180.0, start_size=24.0, finish_size=4.0):
    """Declares one particle file; `duration` -1 emits until the code stops it."""
    r, g, b = (int(colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
    _files[name] = [
        ("maxParticles", "integer", max_particles),
        ("duration", "real", duration),
        ("particleLifespan", "real", lifespan),
        ("speed", "real", speed),
        ("speedVariance", "real", speed_variance),
        ("angle", "real", angle),
        ("angleVariance", "real", angle_variance),
        ("startParticleSize", "real", start_size),
        ("finishParticleSize", "real", finish_size),
        ("startColorRed", "real", r),
        ("startColorGreen", "real", g),
        ("startColorBlue", "real", b),
        ("textureFileName", "string", texture.name),
    ]
    return name


def declared():
    return dict(_files)


def write_all(root):
    for name, entries in _files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                 '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
                 '<plist version="1.0">', "<dict>"]
        for key, kind, value in entries:
            text = f"{value:g}" if kind == "real" else str(value)
            lines.append(f"    <key>{key}</key>")
            lines.append(f"    <{kind}>{text}</{kind}>")
        lines += ["</dict>", "</plist>", ""]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
    return len(_files)


def textures():
    """The spot pictures particles are drawn with (white: the file's colour tints them)."""
    return {
        "spark": art.dot("particles/spark.png", 32),
        "star": drawing.picture("particles/star.png", 32, 32,
                                lambda c: c.poly(drawing.star_points(16, 17, 15), art.WHITE, "none", round=1.5,
                                                 shade=False)),
        "heart": drawing.picture("particles/heart.png", 32, 32,
                                 lambda c: c.path(_heart_path, art.WHITE, "none", shade=False)),
        "bubble": drawing.picture("particles/bubble.png", 32, 32,
                                  lambda c: (c.circle(16, 16, 13, "#ffffff40", art.WHITE, width=2, shade=False),
                                             c.arc(16, 16, 8, 200, 260, art.WHITE, width=2.5))),
    }


def standard():
    """The finger trail and the success burst every screen shares."""
    tex = textures()
    emitter("particles/moveParticle.plist", tex["spark"], "#fff3a0", max_particles=24, lifespan=0.5,
            speed=40, speed_variance=20, start_size=20, finish_size=2)
    emitter("particles/explosion.plist", tex["star"], "#ffd34d", max_particles=120, duration=0.3,
            lifespan=0.9, speed=260, speed_variance=80, start_size=30, finish_size=6)


def _heart_path(ctx):
    ctx.move_to(16, 29)
    ctx.curve_to(-2, 17, 5, 1, 16, 9)
    ctx.curve_to(27, 1, 34, 17, 16, 29)
    ctx.close_path()
