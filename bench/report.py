#!/usr/bin/env python3
"""Runs every benchmark and prints one table; each figure is read against a
floor measured in the same run.
usage: report.py BUILD_DIR [--rows startup,decode,wordlist,guess,long_word,word_box_memory]
Needs what script/bootstrap --bench installs (script/bench runs it first)."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import startup  # noqa: E402
import word_box_memory  # noqa: E402
from startup import checklib  # noqa: E402

rows = []


def row(what, figure, floor, ratio, goal):
    rows.append((what, figure, floor, ratio, goal))


def gbench(binary, *args):
    out = subprocess.run([binary, "--benchmark_format=json", *args], check=True,
                         capture_output=True, text=True).stdout
    return {b["name"]: b for b in json.loads(out)["benchmarks"]}


def cores():
    return len(os.sched_getaffinity(0))


def startup_rows(build):
    """The first frame as a desktop starts the program, each row against the bare
    window in the same interleaved rounds."""
    examples = os.path.dirname(checklib.EXAMPLE_WORDS)
    p = startup.programs_of(build)
    plain = {"game": (p["game"], {}), "bare": (p["bare"], {})}
    gnome = {"XDG_CURRENT_DESKTOP": "GNOME"}

    def frames(runs, cpus=None):
        return startup.frames(build, examples, cpus, runs=runs)
    few = startup.package_fonts_config()
    results = {}
    with startup.xvfb():
        with startup.session_bus():
            # The machine's fonts are Plasma's (fonts-noto); game_few sees only its package's.
            results["bus"] = frames(dict(plain, floor=(p["floor"], {}),
                                         game_few=(p["game"], {"FONTCONFIG_FILE": few})))
        with startup.session_bus(), startup.openbox():
            results["openbox"] = frames(plain)
        with startup.session_bus(screen_reader=True):
            results["a11y"] = frames(plain)
        # GNOME runs the accessibility bus launcher (switched off) for every program.
        with startup.session_bus(launcher=True):
            results["gnome"] = frames({
                "game": (p["game"], gnome), "bare": (p["bare"], {}),
                "bare_gtk3": (p["bare"], gnome),
                "game_gtk3": (p["game"], dict(gnome, QT_QPA_PLATFORMTHEME="gtk3"))})
        with startup.environment(DBUS_SESSION_BUS_ADDRESS=None):
            results["busless"] = frames(plain)
    with startup.xvfb("0,1"), startup.session_bus():
        results["pinned"] = frames(plain, "0,1")

    def ratio(game, bare, key="frame"):
        return f"{game[key] / bare[key]:.2f}x"
    whole = f"{cores()} cores"
    rounds = results["bus"]["game"]["rounds"]
    for key, what, goal in (
            ("bus", f"session bus, {whole}", "<= 1.05x"),
            ("pinned", "session bus, pinned to 2 cores (taskset)", "<= 1.25x"),
            ("openbox", f"session bus, under openbox, {whole}", "<= 1.08x"),
            ("a11y", f"session bus, accessibility bus on (a screen reader), {whole}", "<= 1.10x"),
            ("busless", f"no session bus (each start runs dbus-launch), {whole} (information)",
             "-")):
        game, bare = results[key]["game"], results[key]["bare"]
        row(f"exec -> first complete frame, xcb + DAMAGE under Xvfb, {what}, median of {rounds}",
            f"{game['frame']:.1f} ms", f"{bare['frame']:.1f} ms bare 681 x 473 window",
            ratio(game, bare), goal)
    g = results["gnome"]
    row(f"exec -> first complete frame, XDG_CURRENT_DESKTOP=GNOME (GTK 3 theme installed), "
        f"session bus, {whole}, median of {rounds}", f"{g['game']['frame']:.1f} ms",
        f"{g['bare']['frame']:.1f} ms bare window without the theme", ratio(g["game"], g["bare"]),
        "<= 1.10x")
    row("exec -> first complete frame under GNOME with the GTK 3 theme loaded (information)",
        f"game {g['game_gtk3']['frame']:.1f} ms, bare {g['bare_gtk3']['frame']:.1f} ms, peak "
        f"{g['game_gtk3']['peak']:.1f} / {g['bare_gtk3']['peak']:.1f} MiB",
        f"{g['bare']['frame']:.1f} ms bare window without the theme",
        f"{g['game_gtk3']['frame'] / g['bare']['frame']:.2f}x, bare "
        f"{g['bare_gtk3']['frame'] / g['bare']['frame']:.2f}x", "-")
    floor, bare = results["bus"]["floor"], results["bus"]["bare"]
    row("exec -> first complete frame, the machine's floor: raw xcb, libjpeg, MIT-SHM "
        "(information)", f"{floor['frame']:.1f} ms, peak {floor['peak']:.1f} MiB",
        f"{bare['frame']:.1f} ms bare window", f"{floor['frame'] / bare['frame']:.2f}x", "-")
    b = results["bus"]
    fonts = startup.font_count()
    row(f"exec -> first complete frame with Plasma's fonts ({fonts} fonts, fonts-noto), session "
        f"bus, {whole}, median of {rounds}", f"{b['game']['frame']:.1f} ms",
        f"{b['bare']['frame']:.1f} ms bare window, same fonts", ratio(b["game"], b["bare"]),
        "<= 0.60x")
    row(f"exec -> first complete frame, the game with Plasma's fonts against the game with only "
        f"its package's fonts (DejaVu, Comic Neue), session bus, {whole}",
        f"{b['game']['frame']:.1f} ms", f"{b['game_few']['frame']:.1f} ms package's fonts",
        ratio(b["game"], b["game_few"]), "<= 1.10x")
    row("peak memory to the first complete frame with Plasma's fonts, xcb, session bus",
        f"{b['game']['peak']:.1f} MiB", f"{b['bare']['peak']:.1f} MiB bare",
        f"{b['game']['peak'] - b['bare']['peak']:+.1f} MiB", "<= -4.0 MiB")
    row("peak memory to the first complete frame, the game with only its package's fonts "
        "(information)", f"{b['game_few']['peak']:.1f} MiB", f"{b['bare']['peak']:.1f} MiB bare",
        f"{b['game_few']['peak'] - b['bare']['peak']:+.1f} MiB", "-")
    for key, label in (("bus", whole), ("pinned", "pinned to 2 cores (taskset)")):
        game, bare = results[key]["game"], results[key]["bare"]
        row(f"exec -> window mapped, xcb, session bus, {label}", f"{game['mapped']:.1f} ms",
            f"{bare['mapped']:.1f} ms bare", ratio(game, bare, "mapped"), "-")
    for key, what in (("bus", f"session bus, {whole}"), ("gnome", "GNOME, session bus")):
        game, bare = results[key]["game"], results[key]["bare"]
        row(f"peak memory to the first complete frame, xcb, {what}", f"{game['peak']:.1f} MiB",
            f"{bare['peak']:.1f} MiB bare", f"{game['peak'] - bare['peak']:+.1f} MiB",
            "<= +4.5 MiB")
    checks = "; ".join(f"{key}: " + ", ".join(f"{name} {r['check']}" for name, r in result.items())
                       for key, result in results.items())
    row("first complete frame against the window 1 s later, pixel for pixel", checks, "-", "-",
        "same")

    times, peaks = startup.measure(build, examples, "offscreen")
    row("start-up to first paint, offscreen (information)", f"{times['game']:.1f} ms",
        f"{times['bare']:.1f} ms bare window", f"{times['game'] / times['bare']:.2f}x", "-")
    row("peak memory, offscreen (information)", f"{peaks['game']:.1f} MiB",
        f"{peaks['bare']:.1f} MiB bare", f"{peaks['game'] - peaks['bare']:+.1f} MiB", "-")
    if shutil.which("valgrind"):
        counts = {}
        for name in ("game", "bare"):
            err = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                  f"{build}/bench/startup_{name}"], cwd=examples,
                                 env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
                                 capture_output=True, text=True).stderr
            counts[name] = int(next(line for line in err.splitlines() if "refs:" in line)
                               .split("refs:")[1].replace(",", ""))
        row("start-up instructions, offscreen (callgrind, all threads)",
            f"{counts['game'] / 1e6:.1f} M", f"{counts['bare'] / 1e6:.1f} M bare",
            f"{counts['game'] / counts['bare']:.2f}x", "-")


def decode_rows(build):
    b = gbench(f"{build}/bench/bench_decode", "--benchmark_repetitions=5",
               "--benchmark_report_aggregates_only=true")
    ours = b["DecodeWithThePictureLoader_median"]["real_time"]
    floor = b["DecodeWithLibjpegDirectly_median"]["real_time"]
    row("background decode", f"{ours:.2f} ms", f"{floor:.2f} ms direct libjpeg",
        f"{ours / floor:.2f}x", "<= 1.05x")


def wordlist_rows(build):
    b = gbench(f"{build}/bench/bench_wordlist")
    small = b["ReadSmallFile"]["real_time"]
    sparse = b["ReadSparse4GbFile"]["real_time"]
    row("word list, 25 lines", f"{small / 1000:.1f} us", "-", "-", "-")
    row("word list, 4 GB sparse file", f"{sparse / 1000:.1f} us", f"{small / 1000:.1f} us 25 lines",
        f"{sparse / small:.2f}x", "<= 1.1x")
    line = b["ReadLongFirstLine"]["bytes_per_second"] / 2**30
    floor = b["MemchrOverTheSameBytes"]["bytes_per_second"] / 2**30
    row("word list, 100 MB first line", f"{line:.2f} GiB/s", f"{floor:.2f} GiB/s memchr",
        f"{line / floor:.2f}x", "-")
    peak = subprocess.run([f"{build}/bench/bench_wordlist", "--peak-long-line"], check=True,
                          capture_output=True, text=True).stdout.strip()
    row("word list, memory for a 100 MB line", f"{float(peak):.2f}x the line", "the line",
        f"{float(peak):.2f}x", "<= 1.2x")
    crs = b["ReadLineOf/Crs"]["real_time"]
    letters = b["ReadLineOf/Letters"]["real_time"]
    row("word list, 200 MB line of CRs", f"{crs:.1f} ms", f"{letters:.1f} ms 200 MB of letters",
        f"{crs / letters:.2f}x", "<= 1.5x")
    seconds, mib = map(float, subprocess.run(
        [f"{build}/bench/bench_wordlist", "--dev-zero"], check=True, capture_output=True,
        text=True).stdout.split())
    row("word list, symlink to /dev/zero: time to out of memory, peak memory",
        f"{seconds:.2f} s, {mib:.1f} MiB", "256 MiB budget", f"{mib / 256:.2f}x",
        "<= 2 s, <= 1.05x")


def guess_rows(build):
    b = gbench(f"{build}/bench/bench_guess")
    sizes = [10 ** k for k in range(1, 8)]
    for name, label in (("GuessThroughTheWordBox", "GuessLetter through the word box"),
                        ("ShowMaskThroughTheWordBox", "ShowMask through the word box"),
                        ("GuessThroughAPlainView", "GuessLetter through a plain view (game only)"),
                        ("ShowMaskThroughAPlainView", "ShowMask through a plain view (game only)")):
        times = [b[f"{name}/{n}"]["real_time"] for n in sizes]  # ns per call
        per_char = [t / n for t, n in zip(times, sizes)]
        figures = ", ".join(f"10^{k}: {p:,.1f}" for k, p in enumerate(per_char, 1))
        spread = max(per_char) / min(per_char)
        above = max(per_char[2:]) / min(per_char[2:])
        row(f"{label}, ns per character", figures, f"lowest {min(per_char):.1f}",
            f"{spread:.1f}x highest/lowest, {above:.1f}x from 10^3", "<= 2x")


def word_list_of(length):
    folder = tempfile.mkdtemp()
    checklib.write_word_list(folder, "a" * length)
    return folder


def long_word_rows(build):
    """Start-up with 25 long words: the mask is built one dot at a time through the box."""
    budget_letters = (256 << 20) // 25
    with startup.xvfb(), startup.session_bus():
        for length, label, goal in ((50_000, "50,000 letters", "<= 1000 ms"),
                                    (1_000_000, "1,000,000 letters", "<= 1000 ms"),
                                    (10 << 20, "10 MiB", "<= 3000 ms, <= 256 MiB budget")):
            folder = word_list_of(length)
            runs = sorted(startup.frame_once(build, checklib.program_in(build), folder)
                          for _ in range(5 if length <= 1_000_000 else 3))
            shutil.rmtree(folder)
            ms, peak = runs[len(runs) // 2][0], max(r[2] for r in runs)
            row(f"exec -> first complete frame, 25 words of {label}, xcb, median of {len(runs)}",
                f"{ms:.0f} ms, peak {peak:.0f} MiB", f"{25 * length / 2 ** 20:.0f} MiB of words",
                f"{peak / (25 * length / 2 ** 20):.1f}x the words", goal)

    def startup_seconds(length):
        folder = word_list_of(length)
        ms, _ = startup.run_once(f"{build}/bench/startup_game", folder,
                                 dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        shutil.rmtree(folder)
        return ms / 1000
    low, high = 1000, 2000
    while high < budget_letters and startup_seconds(high) < 1:
        low, high = high, min(high * 2, budget_letters)
    for _ in range(5):
        mid = (low + high) // 2
        low, high = (mid, high) if startup_seconds(mid) < 1 else (low, mid)
    row("word length at which start-up passes 1 s, offscreen", f"~{low:,} characters",
        "-", "-", ">= 50,000")


def main():
    build = os.path.abspath(sys.argv[1])
    # "--rows guess,long_word" runs only those groups.
    only = sys.argv[3].split(",") if len(sys.argv) > 3 and sys.argv[2] == "--rows" else None
    groups = {"startup": startup_rows, "decode": decode_rows, "wordlist": wordlist_rows,
              "guess": guess_rows, "long_word": long_word_rows,
              "word_box_memory": lambda build: word_box_memory.rows(build, row)}
    for name, group in groups.items():
        if only is None or name in only:
            group(build)
    print("| figure | measured | floor | ratio | goal |")
    print("|---|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()
