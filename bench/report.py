#!/usr/bin/env python3
"""Runs every benchmark and prints one table; each figure is read against a
floor measured in the same run. usage: report.py BUILD_DIR"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import startup  # noqa: E402

rows = []


def row(what, figure, floor, ratio, goal):
    rows.append((what, figure, floor, ratio, goal))


def gbench(binary, *args):
    out = subprocess.run([binary, "--benchmark_format=json", *args], check=True,
                         capture_output=True, text=True).stdout
    return {b["name"]: b for b in json.loads(out)["benchmarks"]}


def with_xvfb(action):
    if not shutil.which("Xvfb"):
        return None
    display = f":{200 + os.getpid() % 500}"
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        os.environ["DISPLAY"] = display
        return action()
    finally:
        server.terminate()
        server.wait()


def startup_rows(build):
    examples = os.path.join(ROOT, "examples")
    results = [("offscreen", startup.measure(build, examples, "offscreen"))]
    xcb = with_xvfb(lambda: startup.measure(build, examples, "xcb"))
    if xcb:
        results.append(("xcb under Xvfb", xcb))
    for name, (times, peaks) in results:
        row(f"start-up to first paint, {name}", f"{times['game']:.1f} ms",
            f"{times['bare']:.1f} ms bare window", f"{times['game'] / times['bare']:.2f}x", "<= 1.25x")
        row(f"peak memory, {name}", f"{peaks['game']:.1f} MiB", f"{peaks['bare']:.1f} MiB bare",
            f"+{peaks['game'] - peaks['bare']:.1f} MiB", "<= +5 MiB")
    if shutil.which("valgrind"):
        counts = {}
        for name in ("game", "bare"):
            err = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                  f"{build}/bench/startup_{name}"], cwd=examples,
                                 env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
                                 capture_output=True, text=True).stderr
            counts[name] = int(next(l for l in err.splitlines() if "refs:" in l)
                               .split("refs:")[1].replace(",", ""))
        row("start-up instructions, offscreen (callgrind)", f"{counts['game'] / 1e6:.1f} M",
            f"{counts['bare'] / 1e6:.1f} M bare", f"{counts['game'] / counts['bare']:.2f}x", "-")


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
    for name, label in (("GuessThroughTheWordBox", "GuessLetter"),
                        ("ShowMaskThroughTheWordBox", "ShowMask")):
        sizes = [10, 100, 1000, 10000]
        times = [b[f"{name}/{n}"]["real_time"] for n in sizes]  # ns per call
        per_char = [t / n for t, n in zip(times, sizes)]
        growth = math.log(times[-1] / times[-2]) / math.log(10)
        figures = ", ".join(f"{n}: {p:,.0f}" for n, p in zip(sizes, per_char))
        kind = "linear" if growth < 1.3 else f"n^{growth:.1f}"
        row(f"{label} through the word box, ns per character", figures, "-",
            f"grows {kind}", "-")


def longest_word_within_a_second(build):
    """Start-up builds the mask one dot at a time through the box: quadratic."""
    def startup_seconds(length):
        folder = tempfile.mkdtemp()
        with open(os.path.join(folder, "Lexiwoord.txt"), "w") as f:
            f.write(("a" * length + "\n") * 25)
        ms, _ = startup.run_once(f"{build}/bench/startup_game", folder,
                                 dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        shutil.rmtree(folder)
        return ms / 1000
    low, high = 1000, 2000
    while startup_seconds(high) < 1:
        low, high = high, high * 2
    for _ in range(5):
        mid = (low + high) // 2
        low, high = (mid, high) if startup_seconds(mid) < 1 else (low, mid)
    row("known limit: word length at which start-up passes 1 s", f"~{low:,} characters",
        "-", "-", "-")


def main():
    build = os.path.abspath(sys.argv[1])
    startup_rows(build)
    decode_rows(build)
    wordlist_rows(build)
    guess_rows(build)
    longest_word_within_a_second(build)
    print("| figure | measured | floor | ratio | goal |")
    print("|---|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()
