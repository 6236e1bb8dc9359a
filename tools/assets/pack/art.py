"""The pack's palette and its register of pictures. Every picture is declared once by name;
`render_all` draws them: painted ones with cairo (drawing.py, the pack's style), a few simple
ones with ImageMagick's `convert`, flat ones written directly."""

import math
import os
import shutil
import struct
import subprocess
import zlib
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field

FONT = "DejaVu-Sans-Bold"

# A small palette, so screens look like one game.
SKY = "#bfe6ff"
CREAM = "#fff4d6"
WOOD = "#c8935a"
WOOD_DARK = "#7a4f24"
WALL = "#f4d9b8"
GREEN = "#58b368"
GREEN_DARK = "#2f6b3a"
BLUE = "#4a90d9"
BLUE_DARK = "#1d3b5c"
RED = "#e0605a"
RED_DARK = "#7a2420"
YELLOW = "#f7c948"
YELLOW_DARK = "#8a6a12"
PURPLE = "#9b6bd3"
PURPLE_DARK = "#4b2a73"
PINK = "#f49ac1"
PINK_DARK = "#8a3460"
GREY = "#9aa3ab"
GREY_DARK = "#4a5258"
WHITE = "#ffffff"
INK = "#26313a"

# A thing and the place it goes share a colour and a mark (a dust pile and its bin, a nut and its
# hole), so a child can tell which is whose without reading.
MARKS = [(RED, RED_DARK, "star"), (BLUE, BLUE_DARK, "circle"),
         (GREEN, GREEN_DARK, "triangle"), (PURPLE, PURPLE_DARK, "square")]


def mark(shape, cx, cy, r, fill, stroke):
    """A simple shape a child can name, centred at (cx, cy) with radius r."""
    if shape == "star":
        pts = []
        for i in range(10):
            a = math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append(f"{cx + rr * math.cos(a):.1f},{cy - rr * math.sin(a):.1f}")
        draw = "polygon " + " ".join(pts)
    elif shape == "circle":
        draw = f"circle {cx},{cy} {cx + r},{cy}"
    elif shape == "triangle":
        draw = f"polygon {cx},{cy - r} {cx + r * 0.95:.1f},{cy + r * 0.75:.1f} {cx - r * 0.95:.1f},{cy + r * 0.75:.1f}"
    else:
        draw = f"rectangle {cx - r * 0.8:.1f},{cy - r * 0.8:.1f} {cx + r * 0.8:.1f},{cy + r * 0.8:.1f}"
    return (fill, stroke, 2, draw)


@dataclass(frozen=True)
class Picture:
    name: str
    w: int
    h: int


@dataclass
class _Recipe:
    picture: Picture
    args: list = field(default_factory=list)  # convert arguments after the canvas, or None
    flat: tuple = None                          # (r, g, b, a) for a picture written directly
    paint: object = None                        # paint(canvas) for a picture drawn by drawing.py


_pictures = {}


def _same_painter(f, g):
    """The same drawing: one function body over equal captured values."""
    if f is None or g is None:
        return f is g
    if f.__code__ is not g.__code__ or f.__defaults__ != g.__defaults__:
        return False
    cells = [[c.cell_contents for c in (h.__closure__ or ())] for h in (f, g)]
    return cells[0] == cells[1]


def _declare(name, w, h, args=None, flat=None, paint=None):
    pic = Picture(name, int(w), int(h))
    old = _pictures.get(name)
    if old and (old.picture != pic or old.args != (args or []) or old.flat != flat
                or not _same_painter(old.paint, paint)):
        raise ValueError(f"picture {name!r} declared twice, differently")
    _pictures[name] = _Recipe(pic, args or [], flat, paint)
    return pic


def painted(name, w, h, paint):
    """A picture drawn by `paint(canvas)` in the pack's style (see drawing.py)."""
    return _declare(name, w, h, paint=paint)


def declared():
    return {name: recipe.picture for name, recipe in _pictures.items()}


# --- drawing vocabulary (convert -draw primitives on a transparent canvas)

def _label(text, w, h, colour, pad=0.12, gravity="center", label_h=None):
    """The text fitted into a w x h box, less `pad` of each side (or `label_h` high), placed by
    `gravity`."""
    if not text:
        return []
    tw, th = max(8, int(w * (1 - 2 * pad))), max(8, int(label_h or h * (1 - 2 * pad)))
    return ["(", "-size", f"{tw}x{th}", "-background", "none", "-fill", colour, "-font", FONT,
            "-gravity", "center", f"caption:{text}", ")", "-gravity", gravity, "-composite"]


def _shape(shape, w, h, fill, border, bw):
    inset = bw / 2 + 1
    x0, y0, x1, y1 = inset, inset, w - 1 - inset, h - 1 - inset
    draw = {
        "round": f"roundrectangle {x0},{y0} {x1},{y1} {min(w, h) * 0.18:.0f},{min(w, h) * 0.18:.0f}",
        "rect": f"rectangle {x0},{y0} {x1},{y1}",
        "ellipse": f"ellipse {w / 2:.1f},{h / 2:.1f} {w / 2 - inset:.1f},{h / 2 - inset:.1f} 0,360",
    }[shape]
    return ["-fill", fill, "-stroke", border, "-strokewidth", str(bw), "-draw", draw, "-stroke", "none"]


def box(name, w, h, label="", fill=BLUE, border=BLUE_DARK, text=WHITE, shape="round", bw=None, pad=0.12):
    """A button, tool or thing: a filled shape with a border and a label (a larger `pad`
    gives smaller text, for furniture that should not shout)."""
    bw = bw if bw is not None else max(2, round(min(w, h) * 0.06))
    return _declare(name, w, h, _shape(shape, w, h, fill, border, bw) + _label(label, w, h, text, pad))


def dashed(name, w, h, label="", colour=BLUE_DARK, inset=4, pad=0.2):
    """An outline showing where something goes, `inset` from the picture's edges (a picture
    placed over it hides it whole, rounded corners included)."""
    args = ["-fill", "#ffffff70", "-stroke", colour, "-strokewidth", "4",
            "-draw", f"stroke-dasharray 14 10 roundrectangle {inset},{inset} {w - 1 - inset},{h - 1 - inset} 14,14",
            "-stroke", "none"]
    return _declare(name, w, h, args + _label(label, w, h, colour, pad=pad))


def drawing(name, w, h, primitives, label="", text=INK, pad=0.12, gravity="center", label_h=None):
    """A picture made of convert -draw primitives: [(fill, stroke, strokewidth, draw), ...]."""
    args = []
    for fill, stroke, sw, draw in primitives:
        args += ["-fill", fill, "-stroke", stroke or "none", "-strokewidth", str(sw), "-draw", draw]
    args += ["-stroke", "none"]
    return _declare(name, w, h, args + _label(label, w, h, text, pad, gravity, label_h))


def icon(name, size, fill, border, primitives, label):
    """A round button with a white icon drawn from primitives and a small label under it."""
    r = size / 2 - 0.5
    args = ["-fill", fill, "-stroke", border, "-strokewidth", "3", "-draw", f"circle {r},{r} {r},2"]
    for f, stroke, sw, draw in primitives:
        args += ["-fill", f, "-stroke", stroke or "none", "-strokewidth", str(sw), "-draw", draw]
    args += ["-stroke", "none", "-fill", WHITE, "-font", FONT, "-pointsize", str(round(size * 0.21)),
             "-gravity", "south", "-annotate", f"+0+{round(size * 0.1)}", label]
    return _declare(name, size, size, args)


def flat(name, w, h, rgba):
    """One colour over the whole picture (alpha 0 gives a fully transparent one)."""
    return _declare(name, w, h, flat=tuple(rgba))


def glow(name, size=128, colour="#ffe25a"):
    """A soft halo, solid out to 0.38 of its size and fading to its edge, to set behind a
    thing that wants to be taken (drawn larger than the thing, so a ring of it shows)."""
    r = size / 2
    args = ["-fill", colour, "-draw", f"circle {r - 0.5},{r - 0.5} {r - 0.5},{r - size * 0.38:.1f}", "-channel", "A",
            "-blur", f"0x{size / 14:.1f}", "+channel"]
    return _declare(name, size, size, args)


def dot(name, size, colour=WHITE):
    """A soft round spot for particles."""
    r = size / 2
    args = ["-fill", colour, "-draw", f"circle {r - 0.5},{r - 0.5} {r - 0.5},1", "-channel", "A",
            "-blur", f"0x{size / 8:.1f}", "+channel"]
    return _declare(name, size, size, args)


# --- output

def _png(path, w, h, rgba):
    row = b"\x00" + bytes(rgba) * w
    raw = row * h

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def _render(recipe, root):
    pic = recipe.picture
    path = os.path.join(root, pic.name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if recipe.flat is not None:
        _png(path, pic.w, pic.h, recipe.flat)
        return
    if recipe.paint is not None:
        from . import drawing
        png = drawing.render(pic.w, pic.h, recipe.paint)
        with open(path, "wb") as f:
            f.write(png)
        return
    cmd = ["convert", "-size", f"{pic.w}x{pic.h}", "xc:none"] + recipe.args + [
        "-strip", "-define", "png:exclude-chunks=date,time", "-depth", "8", f"PNG32:{path}"]
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"convert failed for {pic.name}: {done.stderr.strip()}")


def render_all(root, jobs=8):
    if any(s.flat is None and s.paint is None for s in _pictures.values()) and not shutil.which("convert"):
        raise SystemExit("ImageMagick's convert is needed to draw the labelled pictures")
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for f in [pool.submit(_render, recipe, root) for recipe in _pictures.values()]:
            f.result()
    return len(_pictures)
