#!/usr/bin/env python3
"""Retakes the README's headless screenshots of the four rooms, the menus and the dialogs:
plays tests/runner/scripts/level1.txt to level4.txt and tour.txt (and level1_hand.txt for
the hand) with `screenshot` lines put in where each screen is up, and writes the pictures to
docs/screenshots/.

    python3 scripts/room_shots.py [--build build] [--out docs/screenshots]"""

import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (script, [(the line after which, lines put in)]): a line is matched by its start, the first
# match after the previous one wins, so the shots keep the script's order.
SHOTS = {
    "tour.txt": [
        ("wait 8\n", ["screenshot {out}/main-menu.png"]),
        ("tap @moreGames", ["wait 2", "screenshot {out}/more-games.png"]),
        ("tap @rateUs", ["wait 1.5", "screenshot {out}/rate-us.png"]),
        ("key back", ["wait 1", "screenshot {out}/exit.png"]),
        ("tap @playBtn", ["wait 3", "screenshot {out}/ad-loading.png"]),
        ("wait 5\n", ["screenshot {out}/level-selection.png"]),
    ],
    "level1_hand.txt": [
        ("move 600 380", ["wait 1.1", "screenshot {out}/level-1-hand.png"]),
    ],
    "level1.txt": [
        ("# Level 1", ["screenshot {out}/loading.png"]),
        ("wait 11 ", ["screenshot {out}/level-1.png"]),
        ("drag @jug @bowl", ["wait 1", "screenshot {out}/level-1-stairs.png"]),
        ("wait 8\n", ["screenshot {out}/level-1-chair.png"]),
        ("drag @itemB1", ["wait 1", "screenshot {out}/level-1-bulb.png"]),
        ("drag @shower", ["wait 1.5", "screenshot {out}/level-1-vase.png"]),
        ("tap @btn4", ["wait 0.5", "screenshot {out}/level-1-decoration.png"]),
        ("drag 785 352 @rect4", ["wait 1", "screenshot {out}/level-1-decorated.png"]),
        ("tap @tickBtn", ["wait 3", "screenshot {out}/level-complete.png"]),
    ],
    "level2.txt": [
        ("wait 7 ", ["screenshot {out}/level-2.png"]),
        ("wait 4.5                         # the fridge", ["screenshot {out}/level-2-fridge.png"]),
        ("wait 4.5                         # the cabinet", ["screenshot {out}/level-2-cabinet.png"]),
        ("wait 3.5                         # the hammer", ["screenshot {out}/level-2-nuts.png"]),
        ("rub @cleaner @plate 120 hold", ["screenshot {out}/level-2-sink.png"]),
        ("drag 785 352 @rect2", ["screenshot {out}/level-2-decoration.png"]),
        ("dump tickBtn\n", ["screenshot {out}/level-2-decorated.png"]),
    ],
    "level3.txt": [
        ("wait 5 ", ["screenshot {out}/level-3.png"]),
        # Half way through the rub, the finger still down: the glass half washed.
        ("# == shower", ["rub @shower @dumyShower 130 hold", "screenshot {out}/level-3-shower.png",
                         "up @dumyShower", "wait 1"]),
        ("wait 5 ", ["screenshot {out}/level-3-bed.png"]),
        ("drag @itemMirror1", ["wait 1.5", "screenshot {out}/level-3-mirror.png"]),
        ("drag @itemV1", ["wait 1.5", "screenshot {out}/level-3-vase.png"]),
        ("# == dress-up", ["tap @btn1", "screenshot {out}/level-3-decoration.png"]),
        ("dump tickBtn\n", ["screenshot {out}/level-3-decorated.png"]),
    ],
    "level4.txt": [
        ("screenshot ", ["screenshot {out}/level-4.png"]),
        ("wait 8.5 ", ["screenshot {out}/level-4-aquarium.png"]),
        ("wait 7 ", ["tap @btn1", "screenshot {out}/level-4-decoration.png"]),
        ("wait 5.5\n", ["screenshot {out}/level-4-end.png"]),
    ],
}


def with_shots(lines, shots, out):
    result, todo = [], list(shots)
    for line in lines:
        result.append(line)
        if todo and line.startswith(todo[0][0].rstrip("\n")) and (
                not todo[0][0].endswith("\n") or line.rstrip() == todo[0][0].rstrip("\n")):
            result += [s.format(out=out) + "\n" for s in todo.pop(0)[1]]
    if todo:
        raise SystemExit(f"room_shots: no line starting {todo[0][0]!r} left in the script")
    return result


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    a = p.parse_args()
    out = os.path.abspath(a.out)
    os.makedirs(out, exist_ok=True)
    game = os.path.join(a.build, "brightkeep")
    for script, shots in SHOTS.items():
        with open(os.path.join(ROOT, "tests", "runner", "scripts", script), encoding="utf-8") as f:
            script_lines = f.readlines()
        with tempfile.TemporaryDirectory() as work:
            # The scripts' own pictures go to the working folder.
            lines = with_shots([s.replace("SHOTS/", work + "/") for s in script_lines], shots, out)
            play = os.path.join(work, script)
            with open(play, "w", encoding="utf-8") as f:
                f.writelines(lines)
            done = subprocess.run([game, "--headless", "--script", play, "--trace", os.path.join(work, "trace"),
                                   "--data", os.path.join(work, "data")], cwd=work)
            if done.returncode != 0:
                sys.exit(f"room_shots: {script} ended with status {done.returncode}")
        print(f"{script}: {len([s for _, ss in shots for s in ss if s.startswith('screenshot')])} pictures in {out}")


if __name__ == "__main__":
    main()
