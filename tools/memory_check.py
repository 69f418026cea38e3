#!/usr/bin/env python3
"""Peak resident memory of scripted sessions: 30 answers against 600 headless, and a window session.

Usage: tools/memory_check.py APP [--window-answers N]
Prints the peaks in MB and whether the long run stays within 15% of the short one and the window
under 200 MB. Needs GNU time (/usr/bin/time) and, for the window, xvfb-run.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def session(answers):
    """`answers` answers, with a trip through the settings and the shop after every fifth. The rate
    prompt is stored as answered, so that it never stands in the way of the trips."""
    lines = ["pref set RateUsStatus string Rated", "frames 2", "click TutorialOk", "wait 0.6"]
    for i in range(answers):
        lines += ["tap", "wait 5.4"]
        if i % 5 == 4:
            lines += ["click SettingsButton", "wait 0.4", "click CloseSettings", "wait 0.5",
                      "click ShopButton", "wait 0.4", "scroll 0.5", "wait 0.5", "click CloseShop", "wait 0.5"]
    lines.append("quit")
    return "\n".join(lines) + "\n"


def peak_mb(prefix, app_args, answers):
    with tempfile.TemporaryDirectory() as folder:
        command = prefix + ["/usr/bin/time", "-f", "peak-kb %M"] + app_args + [
            "--store", os.path.join(folder, "store.db"), "--script", "-"]
        env = dict(os.environ, ALSOFT_DRIVERS="null")
        result = subprocess.run(command, input=session(answers).encode(), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, env=env)
    text = result.stdout.decode(errors="replace")
    found = re.findall(r"peak-kb (\d+)", text)
    shown = len(re.findall(r"^state |event enter GameplayMain", text, re.M))
    if result.returncode != 0 or not found or shown == 0:
        sys.exit("session failed:\n" + text[-2000:])
    return int(found[-1]) / 1024.0


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    app = os.path.abspath(sys.argv[1])
    window_answers = 30
    if "--window-answers" in sys.argv:
        window_answers = int(sys.argv[sys.argv.index("--window-answers") + 1])
    short = peak_mb([], [app, "--headless"], 30)
    long = peak_mb([], [app, "--headless"], 600)
    flat = long <= short * 1.15
    print("headless peak: %.1f MB after 30 answers, %.1f MB after 600 (%s)" % (short, long, "flat" if flat else "GROWS"))
    ok = flat
    if shutil.which("xvfb-run"):
        window = peak_mb(["xvfb-run", "-a", "-s", "-screen 0 1280x1400x24"], [app], window_answers)
        under = window < 200.0
        ok = ok and under
        print("window peak after %d answers: %.1f MB (%s 200 MB)" % (window_answers, window, "under" if under else "OVER"))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
