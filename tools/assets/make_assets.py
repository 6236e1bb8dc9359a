#!/usr/bin/python3
"""Generates the bundled placeholder pack under assets/: layout files, pictures and particle
files, then checks the result against contract.json (what the game's code expects).

    /usr/bin/python3 tools/assets/make_assets.py [--out DIR] [--game BINARY]     (or: scripts/dev.sh pack)

Each room's tables (node names, held frames, hints, homes) are the game's own: they are read
from the built game (`brightkeep --print-rooms`, by default build/brightkeep, or $BK_GAME),
which scripts/dev.sh pack builds first; contract.json adds what only the pack needs of a room.

Runs with Debian's Python 3 (/usr/bin/python3), which sees Debian's python3-cairo that draws
the pictures, and needs ImageMagick's `convert`; scripts/dev.sh pack installs both. The sounds
are made by make_sounds.py; this run leaves assets/sounds/ alone."""

import argparse
import importlib
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

try:
    import cairo  # noqa: F401
except ImportError:
    sys.exit(f"make_assets.py: this Python ({sys.executable}) has no cairo module; the pictures are drawn "
             "with Debian's python3-cairo. Run `scripts/dev.sh pack`, or install python3-cairo and run "
             "/usr/bin/python3 tools/assets/make_assets.py")

from pack import art, common, family, frame, layout, levelup, particles, scene  # noqa: E402

GENERATED = (".csb", ".png", ".plist")


def load_contract(game=None):
    """contract.json with each room's tables from the game merged into its level section."""
    with open(os.path.join(HERE, "contract.json"), encoding="utf-8") as f:
        contract = json.load(f)
    game = game or os.environ.get("BK_GAME") or os.path.join(HERE, "..", "..", "build", "brightkeep")
    try:
        printed = subprocess.run([game, "--print-rooms"], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit(f"make_assets.py: cannot read the rooms' tables from {game} --print-rooms ({e}); build the "
                 "game first (scripts/dev.sh pack does), or give --game BINARY")
    tables = json.loads(printed)
    for level, room in tables.items():
        contract.setdefault(level, {}).update(room)
    contract["rooms"] = list(tables)
    return contract


def build(contract):
    common.pictures()
    family.pictures()
    particles.standard()
    # One module per room of the game's table of levels: pack/levelN.py.
    rooms = [importlib.import_module("pack." + level) for level in contract["rooms"]]
    return frame.layouts() + [lay for room in rooms for lay in room.layouts(contract)] + levelup.layouts()


def write(out, layouts):
    written = set()
    for folder, lay in layouts:
        written.add(os.path.normpath(layout.write(lay, out, folder)))
    art.render_all(out, jobs=os.cpu_count() or 4)
    particles.write_all(out)
    written |= {os.path.normpath(os.path.join(out, n)) for n in art.declared()}
    written |= {os.path.normpath(os.path.join(out, n)) for n in particles.declared()}
    # Files of an earlier run that this one no longer makes.
    for dirpath, _, files in os.walk(out):
        if os.path.relpath(dirpath, out).split(os.sep)[0] == "sounds":
            continue
        for f in files:
            path = os.path.normpath(os.path.join(dirpath, f))
            if f.endswith(GENERATED) and path not in written:
                os.remove(path)
    for dirpath, dirs, files in os.walk(out, topdown=False):
        if dirpath != out and not os.listdir(dirpath):
            os.rmdir(dirpath)
    return written


def check(out, contract):
    """The names the code looks up, against the files as written. Returns a list of problems."""
    pack = scene.Pack(out)
    problems = []
    for file, want in contract["layouts"].items():
        if not pack.resolve(file):
            problems.append(f"{file}: missing")
            continue
        root = pack.build(file)
        tl = pack.timeline(file)
        for path, kind in want["nodes"].items():
            found = find(root, path)
            if len(found) != 1:
                problems.append(f"{file}: node {path!r} found {len(found)} times")
                continue
            n = found[0]
            if kind == "hit" and not (n.size[0] > 0 and n.size[1] > 0):
                problems.append(f"{file}: node {path!r} has no area to hit")
            if kind in ("sprite", "particles") and n.kind != kind:
                problems.append(f"{file}: node {path!r} is a {n.kind}, not a {kind}")
        for name in want["animations"]:
            if scene.animation(tl, name) is None:
                problems.append(f"{file}: no animation {name!r}")
        for f in want["frames"]:
            if f > scene.last_frame(tl):
                problems.append(f"{file}: frame {f} is past the end")
    for name in contract["images"]:
        if not pack.image_size(name):
            problems.append(f"picture {name!r} missing")
    for name in contract["particles"]:
        if not pack.resolve(name):
            problems.append(f"particle file {name!r} missing")
    readme = os.path.join(out, "README.md")
    if os.path.isfile(readme):
        with open(readme, encoding="utf-8") as f:
            text = f.read()
        problems += [f"README.md does not list the sound {s!r}" for s in contract["sounds"] if f"`{s}`" not in text
                     and not _in_range(text, s)]
    for dirpath, _, files in os.walk(out):
        for f in files:
            if f.endswith(".csb"):
                problems += pictures_of(pack, os.path.relpath(os.path.join(dirpath, f), out))
    return problems


def _in_range(text, sound):
    """Numbered sounds may be listed as a range: `.../0.mp3` … `.../8.mp3`."""
    m = re.fullmatch(r"(.*/)(\d+)\.mp3", sound)
    if not m:
        return False
    for lo, hi in re.findall(rf"`{re.escape(m.group(1))}(\d+)\.mp3` … `{re.escape(m.group(1))}(\d+)\.mp3`", text):
        if int(lo) <= int(m.group(2)) <= int(hi):
            return True
    return False


def find(root, path):
    if path.startswith("*/"):
        first, _, rest = path[2:].partition("/")
        starts = [n for n in root.descendants() if n.name == first]
        return [m for m in (s.find(rest) if rest else s for s in starts) if m is not None]
    n = root.find(path)
    return [n] if n is not None else []


def pictures_of(pack, rel):
    problems = []
    doc = pack.doc(rel)

    def walk(obj):
        if obj.get("image") and not pack.image_size(obj["image"]):
            problems.append(f"{rel}: picture {obj['image']!r} missing")
        if obj.get("file") and not pack.resolve(obj["file"]):
            problems.append(f"{rel}: file {obj['file']!r} missing")
        for c in obj.get("children", []):
            walk(c)

    walk(doc["root"])
    for t in doc.get("timeline", {}).get("tracks", []):
        if t["property"] == "image":
            problems += [f"{rel}: picture {k['value']!r} missing" for k in t["keys"] if not pack.image_size(k["value"])]
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets"))
    parser.add_argument("--game", help="the built game, whose --print-rooms gives the rooms' tables")
    args = parser.parse_args()
    out = os.path.normpath(args.out)
    contract = load_contract(args.game)
    layouts = build(contract)
    written = write(out, layouts)
    problems = check(out, contract)
    for p in problems:
        print("PACK:", p, file=sys.stderr)
    print(f"{len(layouts)} layout files, {len(art.declared())} pictures, {len(particles.declared())} particle "
          f"files in {out} ({len(written)} files)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
