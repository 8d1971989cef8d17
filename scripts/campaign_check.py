#!/usr/bin/env python3
"""Plays every career and time-attack level headless and says whether the campaign is fair.

Two checks, both through the real executable and its battle log ("Battle won/lost after X s"):

  autopilot  the bot plays each level with several seeds: a level passes when at least 80 % of
             the seeds win and the median winning time stays under 70 % of the level's time
             (the timer of a timed level; the run budget below for an untimed one).
  idle       the player reads the briefing and then does nothing: level 0 must leave such a
             player afloat for 60 s, every later level must defeat them, and a level with a
             ship to protect must have lost that ship by the end.

The open arenas (free and cash mode) are played for ten minutes by the bot and reported.

  scripts/campaign_check.py --exe build/release/app/seawick            # 10 seeds, every level
  scripts/campaign_check.py --exe ... --seeds 2 --mode CareerMode --level 3
  scripts/campaign_check.py --exe ... --json results.json              # for scripts/campaign_tables.py

Exit status 0 when every checked level passes, 1 otherwise.
"""
import argparse
import concurrent.futures
import json
import os
import re
import sqlite3
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MODES = {"CareerMode": "levels/career_mode.json", "TimeAttack": "levels/time_attack.json"}
ARENAS = {"FreeMode": "levels/free_mode.json", "CashMode": "levels/cash_mode.json"}
ARENA_MODE = {"FreeMode": 2, "CashMode": 3}
TIMED = {"TimeBase", "Both", "CashMode"}
UNTIMED_BUDGET = 300.0   # seconds an untimed level is given, and what its winning time is measured against
BRIEFING_SECONDS = 0.5   # the idle player taps through one briefing line each half second
WIN_SHARE = 0.8
TIME_SHARE = 0.7
IDLE_SURVIVAL = 60.0
ARENA_SECONDS = 600.0
OUTCOME = re.compile(r"Battle (won|lost) after ([0-9.]+) s")


def load_levels(content, file):
    with open(Path(content) / file) as f:
        return json.load(f)["levels"]


def budget(level):
    return float(level["levelTime"]) if level["levelType"] in TIMED else UNTIMED_BUDGET


def briefing_script(level, directory):
    """Taps "next" once per briefing line, half a second apart, then nothing more."""
    lines = len(level["StartObjective"])
    events = [{"at": BRIEFING_SECONDS * (i + 1), "click": "btnNextObjective"} for i in range(lines)]
    path = Path(directory) / "idle.json"
    path.write_text(json.dumps(events))
    return path, BRIEFING_SECONDS * (lines + 1)


def run(exe, content, scene, level_index, seed, seconds, extra, prefs_mode=None, bought_kits=0):
    """One headless battle; returns (outcome, seconds fought) or (None, None) when undecided."""
    with tempfile.TemporaryDirectory(prefix="seawick_campaign_") as directory:
        args = [exe, "--headless", "--content", str(content), "--data-dir", directory, "--scene", scene,
                "--seed", str(seed), "--sim-seconds", f"{seconds:.1f}"]
        if level_index is not None:
            args += ["--level", str(level_index)]
        dump = Path(directory) / "dump.json"
        args += ["--dump-state", str(dump)]
        if prefs_mode is not None:
            write_pref(directory, "Mode", prefs_mode)
        if bought_kits:
            write_pref(directory, "healthKit", bought_kits)
        args += extra(directory)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        done = subprocess.run(args, capture_output=True, text=True, env=env)
        state = json.loads(dump.read_text()) if dump.exists() else {}
    match = OUTCOME.search(done.stderr)
    if done.returncode != 0:
        return "error", None, state
    if not match:
        return None, None, state
    return match.group(1), float(match.group(2)), state


def write_pref(directory, key, value):
    """Writes an integer into the preference store (made fresh when missing), as the menu would."""
    con = sqlite3.connect(Path(directory) / "prefs.sqlite3")
    con.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, is_float INTEGER NOT NULL, "
                "value NOT NULL) WITHOUT ROWID")
    con.execute("INSERT OR REPLACE INTO prefs(key, is_float, value) VALUES(?, 0, ?)", (key, value))
    con.commit()
    con.close()


def autopilot_runs(exe, content, scene, index, level, seeds):
    seconds = budget(level) + 2.0 * len(level["StartObjective"]) + 10.0
    # One bought repair kit beside the battle's own: the equipment the levels were tuned with.
    return [(seed, run(exe, content, scene, index, seed, seconds, lambda d: ["--autopilot"], bought_kits=1))
            for seed in seeds]


def idle_run(exe, content, scene, index, level):
    def extra(directory):
        path, _ = briefing_script(level, directory)
        return ["--script", str(path)]
    _, briefing_end = briefing_script(level, tempfile.gettempdir())
    seconds = briefing_end + (IDLE_SURVIVAL + 1.0 if index == 0 else budget(level) + 10.0)
    return run(exe, content, scene, index, 1, seconds, extra)


def judge_autopilot(level, runs):
    wins = [fought for _, (outcome, fought, _) in runs if outcome == "won"]
    limit = budget(level)
    median = statistics.median(wins) if wins else None
    ok = len(wins) >= WIN_SHARE * len(runs) and median is not None and median < TIME_SHARE * limit
    return {"wins": len(wins), "runs": len(runs), "median_win": median, "limit": limit, "ok": ok}


def escort_afloat(state):
    """Whether the dump still shows a ship to protect (a lost one loses its tag, then its object)."""
    return any(o.get("tag") == "Protected" for o in state.get("objects", []))


def judge_idle(index, level, outcome, fought, state):
    if index == 0:
        ok = not (outcome == "lost" and fought < IDLE_SURVIVAL)
    else:
        ok = outcome == "lost"
    result = {"outcome": outcome or "undecided", "after": fought, "ok": ok}
    if level["isProtectedLevel"]:
        # The enemies must really sink the ship an idle player leaves alone, before any clock runs out.
        result["escort_lost"] = not escort_afloat(state)
        result["ok"] = ok and result["escort_lost"]
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", default=str(ROOT / "build/release/app/seawick"))
    parser.add_argument("--content", default=str(ROOT / "content"))
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--mode", choices=list(MODES), action="append", help="only these modes (repeatable)")
    parser.add_argument("--level", type=int, action="append", help="only these level indices (repeatable)")
    parser.add_argument("--no-idle", action="store_true", help="skip the idle-player check")
    parser.add_argument("--no-arenas", action="store_true", help="skip the ten-minute open-arena runs")
    parser.add_argument("-j", "--jobs", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--json", help="write every result to this file")
    options = parser.parse_args()

    seeds = list(range(1, options.seeds + 1))
    plan = []
    for scene in options.mode or list(MODES):
        for index, level in enumerate(load_levels(options.content, MODES[scene])):
            if options.level is None or index in options.level:
                plan.append((scene, index, level))

    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(options.jobs, 8))) as pool:
        bot = {(s, i): pool.submit(autopilot_runs, options.exe, options.content, s, i, l, seeds) for s, i, l in plan}
        idle = {} if options.no_idle else {(s, i): pool.submit(idle_run, options.exe, options.content, s, i, l)
                                           for s, i, l in plan}
        arenas = {} if options.no_arenas or options.mode or options.level else {
            scene: pool.submit(arena_run, options.exe, options.content, scene) for scene in ARENAS}
        for scene, index, level in plan:
            entry = {"scene": scene, "level": index, "type": level["levelType"],
                     "autopilot": judge_autopilot(level, bot[(scene, index)].result())}
            if (scene, index) in idle:
                outcome, fought, state = idle[(scene, index)].result()
                entry["idle"] = judge_idle(index, level, outcome, fought, state)
            results.setdefault(scene, []).append(entry)
        arena_results = {scene: future.result() for scene, future in arenas.items()}

    failed = 0
    for scene, entries in results.items():
        for e in entries:
            a = e["autopilot"]
            median = f"{a['median_win']:.0f} s" if a["median_win"] is not None else "-"
            idle_text = ""
            if "idle" in e:
                i = e["idle"]
                after = f" after {i['after']:.0f} s" if i["after"] is not None else ""
                escort = {True: ", ship lost", False: ", ship afloat"}.get(i.get("escort_lost"), "")
                idle_text = f"  idle: {i['outcome']}{after}{escort} {'ok' if i['ok'] else 'FAIL'}"
            ok = a["ok"] and e.get("idle", {"ok": True})["ok"]
            failed += not ok
            print(f"{scene} {e['level']:2d} {e['type']:8s} won {a['wins']}/{a['runs']} median {median} "
                  f"of {a['limit']:.0f} s {'ok' if a['ok'] else 'FAIL'}{idle_text}")
    for scene, report in arena_results.items():
        print(f"{scene}: {report['minutes']:.0f} min with the autopilot: {report['kills']} kills, "
              f"{'sunk after ' + format(report['after'], '.0f') + ' s' if report['outcome'] == 'lost' else 'afloat'}")
    if options.json:
        Path(options.json).write_text(json.dumps({"levels": results, "arenas": arena_results}, indent=1))
    print("campaign check:", "every level passes" if failed == 0 else f"{failed} level(s) fail")
    return 0 if failed == 0 else 1


def arena_run(exe, content, scene):
    level = load_levels(content, ARENAS[scene])[0]
    seconds = (float(level["levelTime"]) if scene == "CashMode" else ARENA_SECONDS) + 10.0
    outcome, fought, state = run(exe, content, scene, None, 1, seconds, lambda d: ["--autopilot"],
                                 prefs_mode=ARENA_MODE[scene])
    kills = state.get("global", {}).get("TotalKill", 0)
    return {"minutes": (seconds - 10.0) / 60.0, "kills": kills, "outcome": outcome, "after": fought}


if __name__ == "__main__":
    sys.exit(main())
