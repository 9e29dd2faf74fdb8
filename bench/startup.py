#!/usr/bin/env python3
"""Start-up to the first painted frame, and peak memory, of the game against a
bare Qt window with one label, each as a whole process, runs interleaved.

usage: startup.py BUILD_DIR WORK_DIR [platform ...]   (platforms: offscreen, xcb)
Prints one line per platform: name, median ms game, median ms bare, peak MiB game, bare.
"""
import os
import statistics
import subprocess
import sys
import time

RUNS = 40


def run_once(program, cwd, env):
    start = time.monotonic_ns()
    process = subprocess.Popen([program], cwd=cwd, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    painted = int(process.stdout.read().strip() or 0)
    _, status, usage = os.wait4(process.pid, 0)
    if status != 0 or painted == 0:
        raise SystemExit(f"{program} did not paint (status {status})")
    return (painted - start) / 1e6, usage.ru_maxrss / 1024.0


def measure(build, cwd, platform):
    env = dict(os.environ, QT_QPA_PLATFORM=platform)
    programs = {"game": f"{build}/bench/startup_game", "bare": f"{build}/bench/startup_bare"}
    times = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    for name, program in programs.items():  # warm the page cache first
        run_once(program, cwd, env)
    for _ in range(RUNS):
        for name, program in programs.items():
            ms, mib = run_once(program, cwd, env)
            times[name].append(ms)
            peaks[name].append(mib)
    return ({name: statistics.median(values) for name, values in times.items()},
            {name: max(values) for name, values in peaks.items()})


def main():
    build, cwd, *platforms = sys.argv[1:]
    build = os.path.abspath(build)
    for platform in platforms or ["offscreen"]:
        times, peaks = measure(build, cwd, platform)
        print(f"{platform} {times['game']:.2f} {times['bare']:.2f} "
              f"{peaks['game']:.2f} {peaks['bare']:.2f}")


if __name__ == "__main__":
    main()
