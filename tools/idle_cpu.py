#!/usr/bin/env python3
"""CPU and memory of the idle window against its floor, measured in turns under a virtual X server.

Usage: tools/idle_cpu.py APP FLOOR [--turns N] [--span S] [--settle S]

APP is the lumora binary, FLOOR the window floor (bench/floor/WindowFloor.cpp: a 720x1280 window with
4 samples that clears and swaps at 60 frames a second). Each turn runs the floor, then the app on its
game screen (the tutorial answered beforehand in a store of its own), each for SETTLE seconds before
a span of SPAN seconds over which the CPU ticks of the process (/proc/PID/stat) are counted, so that
load from elsewhere on the machine falls on both alike. The app is then iconified (xdotool) and
measured again. Prints each figure per turn and the ratios with their spread. Starts its own Xvfb on
a free display and stops only what it started.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15; the split above starts at field 3.
    return (int(fields[11]) + int(fields[12])) / TICKS


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def free_display():
    for number in range(93, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            return number
    sys.exit("no free X display number")


def wait_for_window(pid, env, timeout=20.0):
    """The X window of `pid` once it is mapped, or None."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.2)
    return None


def measure(command, env, settle, span, iconify=False):
    """CPU use over the span (in % of one core) and the resident memory at its end; with `iconify`, also
    the same after the window is iconified."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for_window(process.pid, env)
        if window is None:
            sys.exit(f"{command[0]}: no window appeared")
        time.sleep(settle)
        result = {}
        for phase in ("shown", "hidden") if iconify else ("shown",):
            if phase == "hidden":
                subprocess.run(["xdotool", "windowminimize", window], env=env, check=False)
                subprocess.run(["xdotool", "windowunmap", window], env=env, check=False)
                time.sleep(settle)
            before, start = cpu_seconds(process.pid), time.monotonic()
            time.sleep(span)
            used, elapsed = cpu_seconds(process.pid) - before, time.monotonic() - start
            result[phase] = 100.0 * used / elapsed
            result[phase + "_rss"] = rss_mb(process.pid)
        return result
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def spread(values):
    return f"{min(values):.2f}-{max(values):.2f}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("app")
    parser.add_argument("floor")
    parser.add_argument("--turns", type=int, default=3)
    parser.add_argument("--span", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=3.0)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"idle window figures left out: {tool} is missing")
            return 0

    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x1400x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    folder = tempfile.mkdtemp()
    try:
        env = dict(os.environ, DISPLAY=f":{display}", ALSOFT_DRIVERS="null")
        end = time.monotonic() + 10
        while not os.path.exists(f"/tmp/.X11-unix/X{display}") and time.monotonic() < end:
            time.sleep(0.1)
        store = os.path.join(folder, "store.db")
        # The tutorial answered and the rate prompt settled, so that the window opens on the game screen.
        script = "pref set RateUsStatus string Rated\nframes 2\nclick TutorialOk\nwait 1\nquit\n"
        subprocess.run([args.app, "--headless", "--store", store, "--script", "-"], input=script.encode(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        floors, apps = [], []
        for turn in range(args.turns):
            floors.append(measure([args.floor], env, args.settle, args.span))
            apps.append(measure([args.app, "--store", store], env, args.settle, args.span, iconify=True))
            f, a = floors[-1], apps[-1]
            print(f"idle turn {turn + 1}: floor {f['shown']:.1f}% CPU, {f['shown_rss']:.0f} MB; app on the game "
                  f"screen {a['shown']:.1f}% CPU, {a['shown_rss']:.0f} MB; app iconified {a['hidden']:.1f}% CPU")
        cpu = [a["shown"] / f["shown"] for f, a in zip(floors, apps)]
        memory = [a["shown_rss"] / f["shown_rss"] for f, a in zip(floors, apps)]
        hidden = [a["hidden"] for a in apps]
        print(f"idle game screen: {spread(cpu)}x the floor's CPU over {args.turns} turns of {args.span:.0f} s "
              f"(goal: at most 1.5x)")
        print(f"iconified window: {spread(hidden)}% of one core (goal: at most 2%)")
        print(f"window memory: {spread(memory)}x the floor window's resident memory (goal: at most 1.5x)")
        return 0
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
