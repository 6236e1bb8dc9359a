"""Reads the written pack back the way the engine does: a layout file's tree with nested files
built in place, its timeline applied at a frame, and world boxes of nodes. Used by the
generator's checks and by the preview tool."""

import json
import math
import os
import struct

SEARCH = ["Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"]


class Pack:
    def __init__(self, root):
        self.root = root
        self._docs = {}
        self._sizes = {}

    def resolve(self, name):
        for folder in [""] + SEARCH:
            path = os.path.join(self.root, folder, name)
            if os.path.isfile(path):
                return path
        return None

    def doc(self, file):
        if file not in self._docs:
            path = self.resolve(file)
            if not path:
                raise FileNotFoundError(file)
            with open(path, encoding="utf-8") as f:
                self._docs[file] = json.load(f)
        return self._docs[file]

    def image_size(self, name):
        if name not in self._sizes:
            path = self.resolve(name)
            size = None
            if path:
                with open(path, "rb") as f:
                    head = f.read(24)
                if head[:8] == b"\x89PNG\r\n\x1a\n":
                    size = struct.unpack(">II", head[16:24])
            self._sizes[name] = size
        return self._sizes[name]

    def build(self, file):
        return self._node(self.doc(file)["root"], stack=(file,))

    def _node(self, obj, stack):
        kind = obj.get("kind", "node")
        if kind == "layout":
            nested = obj["file"]
            if nested in stack:
                raise ValueError(f"{nested} nests itself")
            n = self._node(self.doc(nested)["root"], stack + (nested,))
            n.source = nested
        else:
            n = Node(kind)
            if kind == "sprite" and obj.get("image"):
                n.image = obj["image"]
                size = self.image_size(n.image)
                if size:
                    n.size = size
                    n.sized = True
        n.apply(obj)
        for c in obj.get("children", []):
            child = self._node(c, stack)
            child.parent = n
            n.children.append(child)
        n.children.sort(key=lambda c: c.z)
        return n

    def timeline(self, file):
        return self.doc(file).get("timeline", {})


class Node:
    def __init__(self, kind):
        self.kind = kind
        self.name = ""
        self.image = None
        self.sized = False
        self.source = None
        self.position = (0.0, 0.0)
        self.anchor = (0.5, 0.5) if kind in ("sprite", "particles") else (0.0, 0.0)
        self.size = (0.0, 0.0)
        self.scale = (1.0, 1.0)
        self.rotation = 0.0
        self.opacity = 255
        self.visible = True
        self.z = 0
        self.children = []
        self.parent = None

    def apply(self, s):
        if "name" in s:
            self.name = s["name"]
        if "position" in s:
            self.position = tuple(s["position"])
        if "anchor" in s:
            self.anchor = tuple(s["anchor"])
        if "size" in s and not self.sized:
            self.size = tuple(s["size"])
        if "scale" in s:
            v = s["scale"]
            self.scale = (v, v) if isinstance(v, (int, float)) else tuple(v)
        if "rotation" in s:
            self.rotation = s["rotation"]
        if "opacity" in s:
            self.opacity = s["opacity"]
        if "visible" in s:
            self.visible = s["visible"]
        if "z" in s:
            self.z = s["z"]

    def child(self, name):
        for c in self.children:
            if c.name == name:
                return c
        return None

    def find(self, path):
        """"a/b" from here; "" is this node."""
        n = self
        for part in [p for p in path.split("/") if p != ""] if path else []:
            n = n.child(part) if n else None
        return n

    def descendants(self):
        for c in self.children:
            yield c
            yield from c.descendants()

    # Local-to-parent affine: parent = M * (p - anchor * size) + position, M = rotate * scale.
    def local(self):
        sx, sy = self.scale
        r = -math.radians(self.rotation)  # clockwise degrees
        cos, sin = math.cos(r), math.sin(r)
        a, b, c, d = cos * sx, sin * sx, -sin * sy, cos * sy
        ax, ay = self.anchor[0] * self.size[0], self.anchor[1] * self.size[1]
        tx = self.position[0] - (a * ax + c * ay)
        ty = self.position[1] - (b * ax + d * ay)
        return (a, b, c, d, tx, ty)

    def world(self):
        m = self.local()
        p = self.parent
        while p is not None:
            m = _compose(p.local(), m)
            p = p.parent
        return m

    def world_box(self):
        """(x0, y0, x1, y1) of the content box in the root's parent space."""
        a, b, c, d, tx, ty = self.world()
        w, h = self.size
        xs, ys = [], []
        for u, v in ((0, 0), (w, 0), (0, h), (w, h)):
            xs.append(a * u + c * v + tx)
            ys.append(b * u + d * v + ty)
        return (min(xs), min(ys), max(xs), max(ys))

    def shown(self):
        n = self
        while n is not None:
            if not n.visible or n.scale[0] == 0 or n.scale[1] == 0:
                return False
            n = n.parent
        return True


def _compose(m, n):
    a1, b1, c1, d1, tx1, ty1 = m
    a2, b2, c2, d2, tx2, ty2 = n
    return (a1 * a2 + c1 * b2, b1 * a2 + d1 * b2, a1 * c2 + c1 * d2, b1 * c2 + d1 * d2,
            a1 * tx2 + c1 * ty2 + tx1, b1 * tx2 + d1 * ty2 + ty1)


def place(root, how):
    """Places a layout's root as the code does: at the origin, or centred on the screen."""
    if how == "centre":
        root.position, root.anchor = (480.0, 320.0), (0.5, 0.5)


def _interpolate(keys, frame):
    if frame <= keys[0]["frame"]:
        return keys[0]["value"]
    for k0, k1 in zip(keys, keys[1:]):
        if k0["frame"] <= frame < k1["frame"]:
            t = (frame - k0["frame"]) / (k1["frame"] - k0["frame"])
            v0, v1 = k0["value"], k1["value"]
            if isinstance(v0, list) or isinstance(v1, list):
                v0 = v0 if isinstance(v0, list) else [v0, v0]
                v1 = v1 if isinstance(v1, list) else [v1, v1]
                return [x + (y - x) * t for x, y in zip(v0, v1)]
            return v0 + (v1 - v0) * t
    return keys[-1]["value"]


def _held(keys, frame):
    value = keys[0]["value"]
    for k in keys:
        if k["frame"] <= frame:
            value = k["value"]
    return value


def apply_frame(pack, root, timeline, frame):
    for track in timeline.get("tracks", []):
        n = root.find(track.get("node", ""))
        keys = sorted(track["keys"], key=lambda k: k["frame"])
        if n is None or not keys:
            continue
        prop = track["property"]
        if prop in ("visible", "image"):
            v = _held(keys, frame)
            if prop == "visible":
                n.visible = v
            elif n.image != v:
                n.image = v
                size = pack.image_size(v)
                if size:
                    n.size = size
            continue
        v = _interpolate(keys, frame)
        if prop == "position":
            n.position = tuple(v)
        elif prop == "scale":
            n.scale = tuple(v) if isinstance(v, list) else (v, v)
        elif prop == "rotation":
            n.rotation = v
        elif prop == "opacity":
            n.opacity = max(0, min(255, round(v)))


def animation(timeline, name):
    for a in timeline.get("animations", []):
        if a["name"] == name:
            return a["from"], a["to"]
    return None


def last_frame(timeline):
    frames = [a["to"] for a in timeline.get("animations", [])]
    frames += [k["frame"] for t in timeline.get("tracks", []) for k in t["keys"]]
    return max(frames, default=0)


def at(pack, file, frame, how="origin"):
    """The file's tree with its own timeline applied at `frame` (a number or an animation's name:
    that animation's last frame, as it stands once played)."""
    root = pack.build(file)
    place(root, how)
    tl = pack.timeline(file)
    if isinstance(frame, str):
        frame = animation(tl, frame)[1]
    apply_frame(pack, root, tl, frame)
    return root


def draw_order(root):
    """Nodes in drawing order, each with its cascaded opacity."""
    out = []

    def walk(n, opacity):
        if not n.visible:
            return
        o = opacity * n.opacity / 255
        # As the engine draws: children by z (stable), those below zero behind their parent.
        children = sorted(n.children, key=lambda c: c.z)
        for c in children:
            if c.z < 0:
                walk(c, o)
        out.append((n, o))
        for c in children:
            if c.z >= 0:
                walk(c, o)

    walk(root, 1.0)
    return out
