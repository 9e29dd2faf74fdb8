#!/usr/bin/env python3
"""Start-up of the game against a bare Qt window, each as a whole process, runs
interleaved.

Two measures:
- frames(): exec -> first complete frame on an X display (Xvfb), the first
  moment that drawing, seen through the DAMAGE extension, has covered the whole
  window (bench/FirstFrame.cpp); the bare window has the game's client size, so
  both fill the same backing store. Also exec -> mapped and peak memory, and a
  check that the first frame is the window a second later, pixel for pixel.
- measure(): exec -> first paint flushed, on a platform without a display
  (offscreen); information only.

usage: startup.py BUILD_DIR WORK_DIR     prints both measures
"""
import contextlib
import os
import statistics
import subprocess
import sys
import time

RUNS = 40
FRAME_ROUNDS = 41


def run_once(program, cwd, env):
    """One run of a program with the paint probe: (ms to first paint, peak MiB)."""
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


def pinned(cpus):
    return ["taskset", "-c", cpus] if cpus else []


@contextlib.contextmanager
def xvfb(cpus=None):
    """A fresh Xvfb, pinned to cpus ("0,1") when given, as DISPLAY in the environment."""
    read, write = os.pipe()
    server = subprocess.Popen(pinned(cpus) + ["Xvfb", "-displayfd", str(write), "-screen", "0",
                                              "1280x800x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as ready:
        number = ready.readline().strip()  # written once the server accepts clients
    if not number:
        server.kill()
        raise SystemExit("Xvfb did not start")
    saved = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = f":{number}"
    try:
        yield
    finally:
        if saved is None:
            del os.environ["DISPLAY"]
        else:
            os.environ["DISPLAY"] = saved
        server.terminate()
        server.wait()


def frame_once(build, program, cwd, cpus=None, check=False):
    """exec -> first complete frame: (frame ms, mapped ms, peak MiB, pixel check)."""
    command = pinned(cpus) + [f"{build}/bench/first_frame"] + (["--check"] if check else [])
    out = subprocess.run(command + [program], cwd=cwd, check=True, capture_output=True,
                         text=True, env=dict(os.environ, QT_QPA_PLATFORM="xcb")).stdout.split()
    return float(out[0]), float(out[1]), float(out[2]), out[3]


def frames(build, cwd, cpus=None, rounds=FRAME_ROUNDS):
    """Medians of the game against the bare window, interleaved, on the current DISPLAY."""
    programs = {"game": f"{build}/window/raadhetwoord", "bare": f"{build}/bench/bare_window"}
    runs = {name: [] for name in programs}
    for program in programs.values():  # warm the page cache first
        frame_once(build, program, cwd, cpus)
    for _ in range(rounds):
        for name, program in programs.items():
            runs[name].append(frame_once(build, program, cwd, cpus))
    checks = {name: frame_once(build, program, cwd, cpus, check=True)[3]
              for name, program in programs.items()}
    return {name: {"frame": statistics.median(r[0] for r in values),
                   "mapped": statistics.median(r[1] for r in values),
                   "peak": max(r[2] for r in values),
                   "check": checks[name],
                   "rounds": len(values)}
            for name, values in runs.items()}


def main():
    build, cwd = (os.path.abspath(a) for a in sys.argv[1:3])
    times, peaks = measure(build, cwd, "offscreen")
    print(f"offscreen first paint: game {times['game']:.2f} ms, bare {times['bare']:.2f} ms; "
          f"peak {peaks['game']:.2f} / {peaks['bare']:.2f} MiB")
    for cpus in (None, "0,1"):
        with xvfb(cpus):
            result = frames(build, cwd, cpus)
        game, bare = result["game"], result["bare"]
        print(f"xcb first complete frame ({cpus or f'{os.cpu_count()} cores'}): "
              f"game {game['frame']:.2f} ms, bare {bare['frame']:.2f} ms "
              f"({game['frame'] / bare['frame']:.2f}x); mapped {game['mapped']:.2f} / "
              f"{bare['mapped']:.2f} ms; peak {game['peak']:.2f} / {bare['peak']:.2f} MiB; "
              f"pixels {game['check']} / {bare['check']}")


if __name__ == "__main__":
    main()
