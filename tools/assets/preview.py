#!/usr/bin/env python3
"""Draws a layout file of the pack as the screen shows it at one frame, to look at by eye.

    python3 tools/assets/preview.py level1.csb 730 /tmp/level1-730.png [--centre] [--boxes]

The frame is a number or an animation's name (its last frame). --centre places the root at
the middle of the screen as the dialogs do; --boxes outlines every node with a size; --hide
names nodes the screen's code hides (comma-separated); --nested gives the frame nested files
show (default 0)."""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pack import scene  # noqa: E402


def render(pack, root, out, boxes=False):
    cmd = ["convert", "-size", "960x640", "xc:#303030"]
    for n, opacity in scene.draw_order(root):
        if n.kind == "sprite" and n.image and pack.resolve(n.image) and n.shown() and opacity > 0:
            a, b, c, d, tx, ty = n.world()
            h = n.size[1]
            affine = f"{a},{-b},{-c},{d},{c * h + tx},{640 - d * h - ty}"
            cmd += ["(", pack.resolve(n.image), "-alpha", "set", "-channel", "A", "-evaluate", "multiply",
                    f"{opacity:.3f}", "+channel", "-virtual-pixel", "transparent", "-define",
                    "distort:viewport=960x640+0+0", "-distort", "AffineProjection", affine, ")",
                    "-compose", "over", "-composite"]
        if boxes and n.size[0] > 0 and n.shown():
            x0, y0, x1, y1 = n.world_box()
            cmd += ["-fill", "none", "-stroke", "#ff00ff", "-strokewidth", "1",
                    "-draw", f"rectangle {x0:.0f},{640 - y1:.0f} {x1:.0f},{640 - y0:.0f}"]
    cmd.append(out)
    subprocess.run(cmd, check=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("file")
    p.add_argument("frame")
    p.add_argument("out")
    p.add_argument("--centre", action="store_true")
    p.add_argument("--boxes", action="store_true")
    p.add_argument("--hide", default="")
    p.add_argument("--nested", type=int, default=0)
    p.add_argument("--assets", default=os.path.join(HERE, "..", "..", "assets"))
    a = p.parse_args()
    pack = scene.Pack(os.path.normpath(a.assets))
    frame = int(a.frame) if a.frame.isdigit() else a.frame
    root = scene.at(pack, a.file, frame, "centre" if a.centre else "origin")
    for n in list(root.descendants()):
        if n.source:
            scene.apply_frame(pack, n, pack.timeline(n.source), a.nested)
        if n.name in a.hide.split(","):
            n.visible = False
    render(pack, root, a.out, a.boxes)


if __name__ == "__main__":
    main()
