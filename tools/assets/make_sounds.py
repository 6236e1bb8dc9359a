#!/usr/bin/env python3
"""Generates every sound of the bundled pack under assets/sounds/ from the table in
pack/sounds.py, one file for each name in contract.json's "sounds", and removes sound files no
name asks for any more.

    python3 tools/assets/make_sounds.py [--out DIR] [--only REGEX] [--list]

Needs festival (its festvox-us-slt-hts voice), sox and lame (scripts/dev.sh sounds installs them). --list prints what each
name is made from without writing anything."""

import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from pack import sounds  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets"))
    parser.add_argument("--only", help="regenerate only the names this pattern finds")
    parser.add_argument("--list", action="store_true", help="print each name's recipe and stop")
    args = parser.parse_args()
    out = os.path.normpath(args.out)
    with open(os.path.join(HERE, "contract.json"), encoding="utf-8") as f:
        names = json.load(f)["sounds"]

    for extra in sorted(set(sounds.SOUNDS) - set(names)):
        print(f"SOUNDS: {extra!r} has a table entry but is not in contract.json: not made", file=sys.stderr)
    if args.list:
        for n in names:
            rec, listed = sounds.recipe(n)
            print(f"{n}: {'' if listed else '(by name) '}{rec}")
        return 0
    missing = sounds.missing_tools()
    if missing:
        print(f"SOUNDS: {', '.join(missing)} not found (scripts/dev.sh sounds installs them)", file=sys.stderr)
        return 1

    chosen = [n for n in names if not args.only or re.search(args.only, n)]
    for n in chosen:
        if not sounds.recipe(n)[1]:
            print(f"SOUNDS: {n!r} has no table entry: made from its name ({sounds.recipe(n)[0]})",
                  file=sys.stderr)
    written = sounds.render_all(chosen, out, jobs=os.cpu_count() or 4)

    wanted = {os.path.normpath(os.path.join(out, sounds.path_of(n))) for n in names}
    folder = os.path.join(out, "sounds")
    for dirpath, _, files in os.walk(folder):
        for f in files:
            path = os.path.normpath(os.path.join(dirpath, f))
            if path not in wanted:
                os.remove(path)
    for dirpath, _, _ in os.walk(folder, topdown=False):
        if dirpath != folder and not os.listdir(dirpath):
            os.rmdir(dirpath)
    total = sum(os.path.getsize(p) for p in wanted if os.path.exists(p))
    print(f"{len(written)} files written to {folder} ({len(wanted)} in all, {total // 1024} KiB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
