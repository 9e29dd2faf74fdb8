"""What the script/check-* programs share: their usage line, a free display, a session bus, the
children they started (and only those) stopped by pid, and the game's window found as a screen
reader finds it.

A check imports it with
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
    import checklib
Runs under Debian's own /usr/bin/python3, which holds pyatspi and python3-xlib.
"""
import os
import subprocess
import sys
import time

# The window's facts, as the program sets them: the main window's title, the word box's
# accessible name, the rules box's title, the middle of the rules button ("Spelregels", 312, 352,
# 105 x 33) in the main window's client area, and the Wayland app id.
TITLE = "Raad het woord spel"
WORD_BOX = "Raad Het Woord"
RULES_TITLE = "Information"
RULES_BUTTON = (364, 368)
APP_ID = "nl.raadhetwoord.RaadHetWoord"
# A word list of one word 25 times: every start shows the same row of dots.
WORD = "kaas"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAM = os.path.join(ROOT, "build", "window", "raadhetwoord")


def error_title(program):
    """The error box's title: the program file's name up to its first dot, capitalised."""
    stem = os.path.basename(program).split(".")[0]
    return stem[:1] + stem[1:].lower()


def write_word_list(folder):
    """Writes Lexiwoord.txt of WORD 25 times into folder; returns its path."""
    path = os.path.join(folder, "Lexiwoord.txt")
    with open(path, "w", encoding="utf-8") as words:
        words.write((WORD + "\n") * 25)
    return path


def stack_of(pid, command="thread apply all bt 40", timeout=60):
    """A running process's stack as gdb prints it (frames and thread lines only)."""
    result = subprocess.run(["gdb", "-batch", "-p", str(pid), "-ex", command],
                            capture_output=True, text=True, timeout=timeout)
    lines = [line for line in result.stdout.splitlines() if line.startswith(("#", "Thread"))]
    return "\n".join(lines) or result.stdout + result.stderr


class Check:
    """One check's name, usage and failure; fail() prints 'NAME: message' and exits 1."""

    def __init__(self, name, usage, doc=""):
        self.name = name
        self.usage = f"usage: {usage}"
        self.doc = doc

    def say(self, message):
        print(f"{self.name}: {message}", flush=True)

    def fail(self, message):
        print(f"{self.name}: {message}", file=sys.stderr, flush=True)
        sys.exit(1)

    def arguments(self, argv, most, least=0, options=()):
        """The positional arguments; --help prints the usage and exits 0, an unknown option or
        a wrong count prints it and exits 2. options: the flags the check takes itself."""
        flags = [a for a in argv if a.startswith("-")]
        if "--help" in flags or "-h" in flags:
            print(self.usage)
            if self.doc:
                print(self.doc.strip())
            sys.exit(0)
        unknown = [a for a in flags if a not in options]
        words = [a for a in argv if not a.startswith("-")]
        if unknown or not least <= len(words) <= most:
            print(self.usage, file=sys.stderr)
            sys.exit(2)
        return words, [a for a in flags if a in options]


class Children:
    """The processes a check started; stop() ends them, last started first, by pid alone."""

    def __init__(self):
        self.processes = []

    def start(self, command, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(command, **kwargs)
        self.processes.append(process)
        return process

    def add(self, process):
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            stop_process(process)
        self.processes.clear()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()


def stop_process(process, timeout=5):
    """Ends one process a check started: SIGTERM, then SIGKILL after timeout seconds."""
    if process.poll() is None:
        process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_display(children, width=1280, height=1024, extra=(), prefix=()):
    """An Xvfb on a display number that Xvfb picks itself; returns its name, such as ':3'.
    prefix: a command that runs Xvfb, such as taskset's."""
    read_end, write_end = os.pipe()
    children.start([*prefix, "Xvfb", "-displayfd", str(write_end), "-screen", "0",
                    f"{width}x{height}x24", "-nolisten", "tcp", *extra], pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return f":{number}"


def start_session_bus(children):
    """A private session bus; returns its address."""
    bus = children.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise RuntimeError("dbus-daemon did not start")
    return address


def wait_for(condition, timeout, step=0.02):
    """condition()'s first true result within timeout seconds, or None."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            return None
        time.sleep(step)


# The accessibility tree, as a screen reader reads it (pyatspi passed in, imported once the
# bus address is set).

def descendants(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        yield from descendants(node.getChildAtIndex(i), depth + 1)


def application_of(pyatspi, pid):
    """The program's accessible application, found by its process id, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def windows_of(app):
    """The top-level windows the program has open: frames, dialogs and alerts."""
    return [w for w in (app.getChildAtIndex(i) for i in range(app.childCount)) if w is not None]


def main_window(pyatspi, pid):
    """The program's window titled TITLE, or None."""
    app = application_of(pyatspi, pid)
    if app is None:
        return None
    return next((w for w in windows_of(app) if w.name == TITLE), None)


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return node.name


def start_accessibility_bus(children, timeout=10.0):
    """The accessibility bus of the session bus in DBUS_SESSION_BUS_ADDRESS, started and ready:
    a program started before it is there never joins it."""
    children.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

    def ready():
        owner = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                                "--object-path", "/org/a11y/bus", "--method",
                                "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
        return owner.returncode == 0 and "unix:" in owner.stdout
    if not wait_for(ready, timeout, 0.05):
        raise RuntimeError("the accessibility bus did not start")


def program_of(check, words, advice=""):
    """The program named in words, or the build's own, as an absolute path; fails unless it can
    run, with advice after the message."""
    program = os.path.abspath(words[0] if words else PROGRAM)
    if not os.access(program, os.X_OK):
        check.fail(f"no program {program}{advice}")
    return program
