#!/usr/bin/env python3
"""Peak memory to the first complete frame with words far longer than any word box shows.
usage: word_box_memory.py BUILD_DIR
Needs what script/bootstrap --bench installs."""
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup  # noqa: E402
from startup import checklib  # noqa: E402

MiB = 1 << 20
MARGIN = 64  # MiB above the bare window and the words' own bytes
ROUNDS = 3


def word_list(count, length):
    folder = tempfile.mkdtemp()
    piece = b"a" * MiB
    with open(os.path.join(folder, checklib.WORD_LIST), "wb") as out:
        for _ in range(count):
            for written in range(0, length, MiB):
                out.write(piece[:min(MiB, length - written)])
            out.write(b"\n")
    return folder


def report(row, label, runs, words, bare_peak):
    peak = max(r[2] for r in runs)
    row(f"peak memory to the first complete frame, {label}, xcb, {len(runs)} runs",
        f"{peak:.0f} MiB", f"{bare_peak:.0f} MiB bare + {words:.0f} MiB of words",
        f"+{peak - bare_peak - words:.0f} MiB", f"<= +{MARGIN} MiB")
    row(f"exec -> first complete frame, {label}, xcb, median of {len(runs)}",
        f"{statistics.median(r[0] for r in runs):.0f} ms", "-", "-", "<= 3000 ms")


def rows(build, row):
    bare_folder = tempfile.mkdtemp()
    programs = startup.programs_of(build)
    with startup.xvfb():
        bare = [startup.frame_once(build, programs["bare"], bare_folder) for _ in range(ROUNDS)]
        bare_peak = max(r[2] for r in bare)
        folder = word_list(25, 10 * MiB)
        runs = [startup.frame_once(build, programs["game"], folder) for _ in range(ROUNDS)]
        shutil.rmtree(folder)
        report(row, "25 words of 10 MiB", runs, 250, bare_peak)
        # The reader's budget is 256 MiB of words: one word of 256 MiB less its line's end,
        # and 24 empty lines. The game picks one of the 25 by the clock: run until it has
        # picked the long one (its mask is then built, and as long), up to 75 runs.
        length = 256 * MiB - 1
        folder = word_list(1, length)
        picked, passed = [], []
        while len(picked) < ROUNDS and len(picked) + len(passed) < 75:
            run = startup.frame_once(build, programs["game"], folder)
            (picked if run[2] > bare_peak + 256 + 128 else passed).append(run)
        shutil.rmtree(folder)
        if picked:
            report(row, "one word of the budget's size (256 MiB) when it is picked", picked, 256,
                   bare_peak)
        if passed:
            report(row, "one word of 256 MiB in the list, an empty one picked", passed, 256,
                   bare_peak)
    shutil.rmtree(bare_folder)


def main():
    table = []
    rows(os.path.abspath(sys.argv[1]), lambda *r: table.append(r))
    print("| figure | measured | floor | ratio | goal |")
    print("|---|---|---|---|---|")
    for r in table:
        print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()
