"""Builders for layout files: node objects, a timeline with tracks and named animations, and
the writer of the JSON text the engine reads under the ".csb" names."""

import json
import os

FPS = 60


def _num(v):
    """Whole numbers stay whole in the JSON; other numbers keep two decimals."""
    v = round(float(v), 2)
    return int(v) if v == int(v) else v


def _pair(p):
    return [_num(p[0]), _num(p[1])]


def _fields(obj, position=None, anchor=None, size=None, scale=None, rotation=None,
            opacity=None, visible=None, z=None, tag=None, color=None, children=None):
    if position is not None:
        obj["position"] = _pair(position)
    if anchor is not None:
        obj["anchor"] = _pair(anchor)
    if size is not None:
        obj["size"] = _pair(size)
    if scale is not None:
        obj["scale"] = _num(scale) if isinstance(scale, (int, float)) else _pair(scale)
    if rotation is not None:
        obj["rotation"] = _num(rotation)
    if opacity is not None:
        obj["opacity"] = int(opacity)
    if visible is not None:
        obj["visible"] = bool(visible)
    if z is not None:
        obj["z"] = int(z)
    if tag is not None:
        obj["tag"] = int(tag)
    if color is not None:
        obj["color"] = [int(c) for c in color]
    if children:
        obj["children"] = list(children)
    return obj


def node(name, position=(0, 0), size=None, anchor=None, **kw):
    """A plain node. One that code hit-tests needs a size, or its box has no area."""
    return _fields({"name": name}, position=position, size=size, anchor=anchor, **kw)


def sprite(name, picture, position=(0, 0), **kw):
    """A sprite; its content size is the picture's."""
    return _fields({"name": name, "kind": "sprite", "image": picture.name}, position=position, **kw)


def glow_behind(owner, picture, size, margin=1.9):
    """A halo drawn behind a sprite of `size` (child at z -1, centred, unseen until an
    `attention` track lights it), named after its owner: "item1" gets "item1Glow"."""
    w, h = size
    return sprite(owner + "Glow", picture, (w / 2, h / 2), z=-1, opacity=0,
                  scale=(w * margin / picture.w, h * margin / picture.h))


def nested(name, file, position=(0, 0), **kw):
    """Another layout file built in place; its own root gives the size and anchor."""
    return _fields({"name": name, "kind": "layout", "file": file}, position=position, **kw)


def particles(name, file, position=(0, 0), **kw):
    return _fields({"name": name, "kind": "particles", "file": file}, position=position, **kw)


class Track:
    """Keys of one property of one node, added in frame order.

    Numbers interpolate between consecutive keys, so a value that must stay put until a
    given frame is held with an explicit key there (`hold`, `tween`, `jump` add it)."""

    def __init__(self, path, prop):
        self.path = path
        self.prop = prop
        self.keys = []

    def _value(self, v):
        if self.prop in ("position",):
            return _pair(v)
        if self.prop == "scale":
            return _num(v) if isinstance(v, (int, float)) else _pair(v)
        if self.prop in ("rotation", "opacity"):
            return _num(v)
        return v

    @property
    def last(self):
        return self.keys[-1][1] if self.keys else None

    def key(self, frame, value):
        if self.keys and frame < self.keys[-1][0]:
            raise ValueError(f"track {self.path!r} {self.prop}: key at {frame} after {self.keys[-1][0]}")
        if self.keys and frame == self.keys[-1][0]:
            self.keys[-1] = (frame, self._value(value))
        else:
            self.keys.append((frame, self._value(value)))
        return self

    def hold(self, frame):
        """Keeps the last value up to `frame`."""
        if self.keys and self.keys[-1][0] < frame:
            self.keys.append((frame, self.keys[-1][1]))
        return self

    def jump(self, frame, value):
        """The value from `frame` on; the previous one holds until the frame before."""
        if self.keys and self.keys[-1][0] < frame - 1:
            self.hold(frame - 1)
        return self.key(frame, value)

    def tween(self, f0, f1, to, start=None):
        """From `start` (default: the value held so far) at f0 to `to` at f1."""
        if start is None:
            self.hold(f0)
        else:
            self.jump(f0, start)
        return self.key(f1, to)

    def to_json(self):
        return {"node": self.path, "property": self.prop,
                "keys": [{"frame": f, "value": v} for f, v in self.keys]}


class Timeline:
    def __init__(self, fps=FPS):
        self.fps = fps
        self.animations = []
        self.tracks = {}

    def anim(self, name, start, end):
        if any(a[0] == name for a in self.animations):
            raise ValueError(f"animation {name!r} twice")
        if end < start:
            raise ValueError(f"animation {name!r}: {end} < {start}")
        self.animations.append((name, start, end))
        return start, end

    def track(self, path, prop):
        key = (path, prop)
        if key not in self.tracks:
            self.tracks[key] = Track(path, prop)
        return self.tracks[key]

    # Small vocabulary for the common moves.
    def pos(self, path):
        return self.track(path, "position")

    def scale(self, path):
        return self.track(path, "scale")

    def rot(self, path):
        return self.track(path, "rotation")

    def opacity(self, path):
        return self.track(path, "opacity")

    def visible(self, path):
        return self.track(path, "visible")

    def image(self, path):
        return self.track(path, "image")

    def pulse(self, path, start, end, peak=1.12, beats=2):
        """A looping pulse: scale 1 at both ends and at every beat's middle."""
        t = self.scale(path)
        t.hold(start)
        t.key(start, 1)
        step = (end - start) / (2 * beats)
        for b in range(beats):
            t.key(round(start + (2 * b + 1) * step), peak)
            t.key(round(start + (2 * b + 2) * step) if b < beats - 1 else end, 1)
        return t

    def attention(self, path, start, end, glow=None, peak=1.3, beats=2):
        """A looping call to be taken, plain from across a room: each beat the thing bounces up
        to `peak` and settles with a small overshoot, while its `glow` (a halo behind it, see
        `glow_behind`) flares and fades. Scale 1 and no glow at both ends and at every beat's
        middle, where a held frame may sit."""
        t = self.scale(path)
        t.hold(start)
        t.key(start, 1)
        halo = self.opacity(glow) if glow else None
        if halo:
            if not halo.keys:
                halo.key(0, 0)
            halo.hold(start)
            halo.key(start, 0)
        step = (end - start) / beats
        for b in range(beats):
            at = start + b * step
            last = end if b == beats - 1 else round(at + step)
            for frac, s in ((0.22, peak), (0.45, 0.94), (0.62, 1.04)):
                t.key(round(at + frac * step), s)
            t.key(last, 1)
            if halo:
                halo.key(round(at + 0.25 * step), 255)
                halo.key(last, 0)
        return t

    def wiggle(self, path, start, end, degrees=6, beats=2):
        """A looping sway of the rotation, level at both ends."""
        t = self.rot(path)
        t.hold(start)
        t.key(start, 0)
        step = (end - start) / (4 * beats)
        for b in range(beats):
            base = start + 4 * b * step
            t.key(round(base + step), -degrees)
            t.key(round(base + 3 * step), degrees)
            t.key(round(base + 4 * step) if b < beats - 1 else end, 0)
        return t

    def to_json(self):
        return {"fps": self.fps,
                "animations": [{"name": n, "from": a, "to": b} for n, a, b in self.animations],
                "tracks": [t.to_json() for t in self.tracks.values() if t.keys]}


class Layout:
    """One layout file: a root node and its timeline."""

    def __init__(self, file, root, timeline=None):
        self.file = file
        self.root = root
        self.timeline = timeline or Timeline()

    def to_json(self):
        return {"format": "brightkeep-layout", "version": 1,
                "root": self.root, "timeline": self.timeline.to_json()}




def write(layout, asset_root, folder):
    """Writes the layout under `folder` (relative to the asset root) so its name resolves."""
    path = os.path.join(asset_root, folder, layout.file) if folder else os.path.join(asset_root, layout.file)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(layout.to_json(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    return path
