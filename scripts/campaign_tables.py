#!/usr/bin/env python3
"""Writes docs/campaign.md: the campaign's levels with the autopilot's results, and the boats on sale
with what they do on the water, all read from the content and measured through the executable.

  scripts/campaign_tables.py --exe build/release/app/seawick [--seeds 10] [-j 8]

The levels are played as scripts/campaign_check.py plays them. Each boat is timed on a calm copy
of the free-mode sea (no enemies): top speed after 40-50 s of full throttle, and the turn rate and
circle from three points of a full-rudder turn.
"""
import argparse
import collections
import concurrent.futures
import json
import math
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import campaign_check as check

BOATS = "boats/player_boats.json"
WEAPONS = "weapons/weapons.json"
PLACED_PROPS = {"SeaMine", "Coins", "ReachPoint"}


def calm_sea(content, directory):
    """A copy of the content whose free-mode sea holds nothing but the player's boat."""
    copy = Path(directory) / "content"
    shutil.copytree(content, copy)
    path = copy / "levels/free_mode.json"
    scene = json.loads(path.read_text())
    scene["levelPrefeb"] = [[]]
    level = scene["levels"][0]
    level.update({"maxEnemy": 0, "totalEnemyGen": 0, "EnemeyPos": [], "Enemey": "", "islands": []})
    path.write_text(json.dumps(scene))
    return copy


def boat_position(exe, content, boat, seconds, rudder):
    with tempfile.TemporaryDirectory(prefix="seawick_trial_") as directory:
        events = [{"at": 0.5, "click": "btnNextObjective"}, {"at": 1.0, "axis": "Vertical", "value": 1}]
        if rudder:
            events.append({"at": 1.0, "axis": "Horizontal", "value": 1})
        script = Path(directory) / "trial.json"
        script.write_text(json.dumps(events))
        dump = Path(directory) / "dump.json"
        subprocess.run([exe, "--headless", "--content", str(content), "--data-dir", directory, "--scene", "FreeMode",
                        "--boat", str(boat), "--sim-seconds", str(seconds), "--script", str(script),
                        "--dump-state", str(dump)], capture_output=True, check=True)
        for o in json.loads(dump.read_text())["objects"]:
            if o["tag"] == "Player":
                return o["position"][0], o["position"][2]
    raise RuntimeError(f"boat {boat}: no player boat in the dump")


def circle_radius(a, b, c):
    (ax, ay), (bx, by), (cx, cy) = a, b, c
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    return math.hypot(ax - ux, ay - uy)


def sea_trial(exe, content, boat):
    straight = [boat_position(exe, content, boat, t, False) for t in (40, 50)]
    top = math.dist(*straight) / 10.0
    turning = [boat_position(exe, content, boat, t, True) for t in (30, 31, 32)]
    radius = circle_radius(*turning)
    speed = math.dist(turning[0], turning[2]) / 2.0
    return {"top_speed": top, "turn_rate": math.degrees(speed / radius), "circle": radius}


def objectives_text(level):
    return "; ".join(f"{o['objective']} ({o['targetType']} × {o['targetKill']})" for o in level["targetKillData"])


def enemies_text(level, placements):
    counts = collections.Counter(p["template"] for p in placements if p["template"] not in PLACED_PROPS)
    if level["Enemey"]:
        counts[level["Enemey"]] += len(level["EnemeyPos"])
    fixed = ", ".join(f"{name} × {n}" for name, n in counts.items())
    traffic = f"boats {level['maxEnemy']} at a time, {level['totalEnemyGen']} in all"
    return f"{fixed}; {traffic}" if fixed else traffic


def campaign_table(content, results):
    lines = ["| level | type | objectives | time | enemies | islands | autopilot wins | median win |",
             "|---|---|---|---|---|---|---|---|"]
    for scene, file in check.MODES.items():
        scene_file = json.loads((Path(content) / file).read_text())
        for index, level in enumerate(scene_file["levels"]):
            r = results[scene][index]["autopilot"]
            time = f"{level['levelTime']:.0f} s" if level["levelType"] in check.TIMED else "none"
            median = f"{r['median_win']:.0f} s" if r["median_win"] is not None else "-"
            lines.append(f"| {scene} {index} | {level['levelType']} | {objectives_text(level)} | {time} | "
                         f"{enemies_text(level, scene_file['levelPrefeb'][index])} | {len(level.get('islands', []))} | "
                         f"{r['wins']}/{r['runs']} | {median} |")
    return lines


ARMOUR_SHARE_PER_POINT = 0.04  # as the boat templates read a boat's armour


def boats_table(content, trials):
    boats = json.loads((Path(content) / BOATS).read_text())["boats"]
    weapons = {w["name"]: w for w in json.loads((Path(content) / WEAPONS).read_text())["weapons"]}
    lines = ["| boat | price | rating (hp / speed / turn) | top speed | turn | hit points | armour | guns | missiles |",
             "|---|---|---|---|---|---|---|---|---|"]
    for i, b in enumerate(boats):
        r, t = b["rating"], trials[i]
        gun, rack = weapons[b["guns"]], weapons[b["missiles"]]
        lines.append(f"| {i} {b['title']} | {b['price']} | {r['hp']} / {r['speed']} / {r['turn']} | "
                     f"{t['top_speed']:.1f} m/s | {t['turn_rate']:.1f}°/s ({t['circle']:.0f} m circle) | {b['hp']} | "
                     f"{b['armour']} ({ARMOUR_SHARE_PER_POINT * b['armour']:.0%} of each hit turned aside) | "
                     f"{gun['name']}: {gun['damage']} every {gun['fire_interval']} s | "
                     f"{rack.get('salvo', 1)} a launch, {rack['damage']} each |")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", default=str(check.ROOT / "build/release/app/seawick"))
    parser.add_argument("--content", default=str(check.ROOT / "content"))
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("-j", "--jobs", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--out", default=str(check.ROOT / "docs/campaign.md"))
    options = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="seawick_tables_") as directory:
        results_file = Path(directory) / "results.json"
        subprocess.run([os.sys.executable, str(Path(__file__).with_name("campaign_check.py")), "--exe", options.exe,
                        "--content", options.content, "--seeds", str(options.seeds), "-j", str(options.jobs),
                        "--no-idle", "--no-arenas", "--json", str(results_file)], check=False)
        results = json.loads(results_file.read_text())["levels"]
        calm = calm_sea(options.content, directory)
        count = len(json.loads((Path(options.content) / BOATS).read_text())["boats"])
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(options.jobs, 8))) as pool:
            trials = list(pool.map(lambda b: sea_trial(options.exe, calm, b), range(count)))

    text = ["# The campaign and the boats", "",
            "Made by `scripts/campaign_tables.py` from the content and from headless runs of the executable.", "",
            f"## Levels (the autopilot in boat 0, {options.seeds} seeds each)", "",
            "An untimed level's winning time is measured against a budget of "
            f"{check.UNTIMED_BUDGET:.0f} s. `scripts/campaign_check.py` also plays each level with an idle player.", ""]
    text += campaign_table(options.content, results)
    text += ["", "## Boats", "",
             "Speed and turn are measured on a calm sea: top speed at full throttle, and the turn at full rudder.", ""]
    text += boats_table(options.content, trials)
    Path(options.out).write_text("\n".join(text) + "\n")
    print("wrote", options.out)


if __name__ == "__main__":
    main()
