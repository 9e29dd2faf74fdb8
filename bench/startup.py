#!/usr/bin/env python3
"""Start-up of the game against a bare Qt window, each as a whole process, runs
interleaved.

Two measures:
- frames(): exec -> first complete frame on an X display (Xvfb), the first
  moment that drawing, seen through the DAMAGE extension, has covered the whole
  window (bench/FirstFrame.cpp); the bare window has the game's client size, so
  both fill the same backing store. Also exec -> mapped and peak memory, and a
  check that the first frame is the window a second later, pixel for pixel.
  The programs run as a desktop starts them: on one session bus (session_bus())
  with the accessibility bus off unless a row asks for it, on their own or
  under openbox (openbox()), each with the environment its row gives.
- measure(): exec -> first paint flushed, on a platform without a display
  (offscreen); information only.

usage: startup.py BUILD_DIR WORK_DIR     prints both measures
Needs what script/bootstrap --bench installs.
"""
import atexit
import contextlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "script", "lib"))
import checklib  # noqa: E402

RUNS = 40
# RAAD_BENCH_ROUNDS sets fewer for a quick look at the table.
FRAME_ROUNDS = int(os.environ.get("RAAD_BENCH_ROUNDS", "41"))


def run_once(program, cwd, env):
    """One run of a program with the paint probe: (ms to first paint, peak MiB)."""
    with checklib.Children() as children:
        start = time.monotonic_ns()
        process = children.start([program], cwd=cwd, env=env, stdout=subprocess.PIPE)
        painted = int(process.stdout.read().strip() or 0)
        # wait4, not wait: its peak memory is the figure.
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
    with checklib.Children() as children:
        try:
            display = checklib.start_display(children, 1280, 800, prefix=pinned(cpus))
        except RuntimeError as error:
            raise SystemExit(str(error))
        with environment(DISPLAY=display):
            yield


@contextlib.contextmanager
def environment(**variables):
    """os.environ with these variables set (None: removed) for the block."""
    saved = {name: os.environ.get(name) for name in variables}
    for name, value in variables.items():
        if value is None:
            os.environ.pop(name, None)
        else:
            os.environ[name] = value
    try:
        yield
    finally:
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value


@contextlib.contextmanager
def session_bus(launcher=False, screen_reader=False):
    """One dbus-daemon --session for every program of the block, with a private
    home and runtime folder. With launcher, the AT-SPI bus launcher runs, as on
    GNOME, but switched off; with screen_reader it is switched on, as when a
    screen reader runs. Without them, nothing starts the launcher but a program
    that asks the bus for it."""
    home = tempfile.mkdtemp(prefix="raad-bench-")
    os.chmod(home, 0o700)
    children = checklib.Children()
    try:
        try:
            address = checklib.start_session_bus(children)
        except RuntimeError as error:
            raise SystemExit(str(error))
        with environment(DBUS_SESSION_BUS_ADDRESS=address, HOME=home, XDG_RUNTIME_DIR=home,
                         XDG_CONFIG_HOME=f"{home}/.config", XDG_CURRENT_DESKTOP=None,
                         QT_LINUX_ACCESSIBILITY_ALWAYS_ON=None, QT_QPA_PLATFORMTHEME=None):
            if launcher or screen_reader:
                try:
                    checklib.start_accessibility_bus(children)
                except RuntimeError as error:
                    raise SystemExit(str(error))
            if screen_reader:
                subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                                "string:org.a11y.Status", "string:ScreenReaderEnabled",
                                "variant:boolean:true"], check=True, capture_output=True)
            yield
    finally:
        children.stop()
        shutil.rmtree(home, ignore_errors=True)


@contextlib.contextmanager
def openbox(cpus=None):
    """openbox on the current DISPLAY, ready to manage windows, for the block."""
    folder = tempfile.mkdtemp(prefix="raad-openbox-")
    ready = os.path.join(folder, "ready")
    children = checklib.Children()
    try:
        children.start(pinned(cpus) + ["openbox", "--sm-disable", "--startup", f"touch {ready}"])
        if not checklib.wait_for(lambda: os.path.exists(ready), 10):
            raise SystemExit("openbox did not take the display")
        yield
    finally:
        children.stop()
        shutil.rmtree(folder, ignore_errors=True)


def frame_once(build, program, cwd, cpus=None, check=False, env=None):
    """exec -> first complete frame: (frame ms, mapped ms, peak MiB, pixel check)."""
    command = pinned(cpus) + [f"{build}/bench/first_frame"] + (["--check"] if check else [])
    for _ in range(3):  # a shared machine's X server now and then refuses a connection
        done = subprocess.run(command + [program], cwd=cwd, capture_output=True, text=True,
                              env=dict(os.environ, QT_QPA_PLATFORM="xcb", **(env or {})))
        if done.returncode == 0:
            out = done.stdout.split()
            return float(out[0]), float(out[1]), float(out[2]), out[3]
    raise SystemExit(f"{' '.join(command + [program])}: {done.stderr.strip()}")


# The fonts the game's package depends on, with the system's rules and caches.
PACKAGE_FONT_DIRS = ("/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/comic-neue")


def package_fonts_config():
    """A fontconfig file that lists only the package's fonts: the game as on a machine that
    has no others. It lives as long as the process; fontconfig reads the system's caches."""
    folder = tempfile.mkdtemp(prefix="raad-fonts-")
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    path = os.path.join(folder, "fonts.conf")
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                "<fontconfig>\n" + "".join(f"<dir>{d}</dir>\n" for d in PACKAGE_FONT_DIRS) +
                "<cachedir>/var/cache/fontconfig</cachedir>\n"
                '<include ignore_missing="yes">/etc/fonts/conf.d</include>\n</fontconfig>\n')
    return path


def font_count():
    return len(subprocess.run(["fc-list"], capture_output=True, text=True).stdout.splitlines())


def programs_of(build):
    return {"game": checklib.program_in(build), "bare": f"{build}/bench/bare_window",
            "floor": f"{build}/bench/xcb_floor"}


def frames(build, cwd, cpus=None, rounds=FRAME_ROUNDS, runs=None):
    """Medians of each run (name -> (program, extra environment)), interleaved
    round by round, on the current DISPLAY and session bus."""
    if runs is None:
        runs = {"game": (programs_of(build)["game"], {}), "bare": (programs_of(build)["bare"], {})}
    results = {name: [] for name in runs}
    for program, env in runs.values():  # warm the page cache first
        frame_once(build, program, cwd, cpus, env=env)
    for _ in range(rounds):
        for name, (program, env) in runs.items():
            results[name].append(frame_once(build, program, cwd, cpus, env=env))
    checks = {name: frame_once(build, program, cwd, cpus, check=True, env=env)[3]
              for name, (program, env) in runs.items()}
    return {name: {"frame": statistics.median(r[0] for r in values),
                   "mapped": statistics.median(r[1] for r in values),
                   "peak": max(r[2] for r in values),
                   "check": checks[name],
                   "rounds": len(values)}
            for name, values in results.items()}


def main():
    build, cwd = (os.path.abspath(a) for a in sys.argv[1:3])
    times, peaks = measure(build, cwd, "offscreen")
    print(f"offscreen first paint: game {times['game']:.2f} ms, bare {times['bare']:.2f} ms; "
          f"peak {peaks['game']:.2f} / {peaks['bare']:.2f} MiB")
    for cpus in (None, "0,1"):
        with xvfb(cpus), session_bus():
            result = frames(build, cwd, cpus)
        game, bare = result["game"], result["bare"]
        print(f"xcb first complete frame ({cpus or f'{os.cpu_count()} cores'}): "
              f"game {game['frame']:.2f} ms, bare {bare['frame']:.2f} ms "
              f"({game['frame'] / bare['frame']:.2f}x); mapped {game['mapped']:.2f} / "
              f"{bare['mapped']:.2f} ms; peak {game['peak']:.2f} / {bare['peak']:.2f} MiB; "
              f"pixels {game['check']} / {bare['check']}")


if __name__ == "__main__":
    main()
