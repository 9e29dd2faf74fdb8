"""What the script/check-* programs and the benchmarks share: their usage line, the program and
its word list, a free display and the environment a program gets on it, a session bus, the
children they started (and only those) stopped by pid, waits with a deadline, the game's windows
found as another X client and as a screen reader find them, and a stack read with gdb.

A check imports it with
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
    import checklib
Runs under Debian's own /usr/bin/python3, which holds pyatspi and python3-xlib.
"""
import os
import shutil
import subprocess
import sys
import time

# The window's facts, as the program sets them: the main window's title, the word box's
# accessible name, the rules box's title, the rules button's name and its middle (312, 352,
# 105 x 33) in the main window's client area, and the Wayland app id.
TITLE = "Raad het woord spel"
WORD_BOX = "Raad Het Woord"
RULES_TITLE = "Information"
RULES_NAME = "Spelregels"
RULES_BUTTON = (364, 368)
APP_ID = "nl.raadhetwoord.RaadHetWoord"
# A word list of one word 25 times: every start shows the same row of dots.
WORD = "kaas"
WORD_LIST = "Lexiwoord.txt"  # the file the game reads in its working folder
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLE_WORDS = os.path.join(ROOT, "examples", WORD_LIST)


def program_in(build):
    """The game in a build folder."""
    return os.path.join(build, "window", "raadhetwoord")


PROGRAM = program_in(os.path.join(ROOT, "build"))


def error_title(program):
    """The error box's title: the program file's name up to its first dot, capitalised."""
    stem = os.path.basename(program).split(".")[0]
    return stem[:1] + stem[1:].lower()


def write_word_list(folder, word=WORD, count=25):
    """Writes WORD_LIST of word, count times, into folder; returns its path."""
    path = os.path.join(folder, WORD_LIST)
    with open(path, "w", encoding="utf-8") as words:
        words.write((word + "\n") * count)
    return path


def copy_example_words(folder):
    """Copies the sample word list of examples/ into folder; returns its path."""
    return shutil.copy(EXAMPLE_WORDS, os.path.join(folder, WORD_LIST))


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

    def within(self, timeout, condition, failure, step=0.02):
        """condition()'s first true result within timeout seconds; else fails with failure (a
        text, or a function that gives it once the wait is over)."""
        result = wait_for(condition, timeout, step)
        if not result:
            self.fail(failure() if callable(failure) else failure)
        return result

    def require(self, tools, flag):
        """Fails unless every program in tools is on PATH, naming the bootstrap flag that
        installs them."""
        missing = [tool for tool in tools if not shutil.which(tool)]
        if missing:
            self.fail(f"not installed: {', '.join(missing)} (script/bootstrap {flag})")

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
    """The processes a check started; stop() ends them, last started first, by pid alone, each
    given timeout seconds after SIGTERM."""

    def __init__(self, timeout=5):
        self.processes = []
        self.timeout = timeout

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
            stop_process(process, self.timeout)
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


def exit_code(process, within):
    """The process's exit code once it ends within that many seconds, or None."""
    try:
        return process.wait(timeout=within)
    except subprocess.TimeoutExpired:
        return None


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


def until(condition, deadline, step=0.02):
    """condition()'s first true result before the moment deadline (time.monotonic()), or None;
    condition is asked once more at the deadline."""
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            return None
        time.sleep(step)


def wait_for(condition, timeout, step=0.02):
    """condition()'s first true result within timeout seconds, or None."""
    return until(condition, time.monotonic() + timeout, step)


def quiet(pids):
    """True when no thread of these processes is running or waiting to run: on a loaded machine
    a window can keep its place for a while only because its program or the window manager has
    not had its turn yet."""
    for pid in pids:
        try:
            tasks = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue  # gone: it has nothing left to do
        for task in tasks:
            try:
                with open(f"/proc/{pid}/task/{task}/stat") as stat:
                    state = stat.read().rsplit(")", 1)[1].split()[0]
            except (OSError, IndexError):
                continue
            if state == "R":
                return False
    return True


def settled(read, settle, timeout, step=0.02, none_settles=True):
    """(value, True) once read() has given the same value for settle seconds, within timeout
    seconds; else (the last value, False). With none_settles False, None never settles."""
    state = {"last": None, "since": time.monotonic(), "read": False}

    def still():
        now = read()
        if not state["read"] or now != state["last"] or (now is None and not none_settles):
            state.update(last=now, since=time.monotonic(), read=True)
            return False
        return time.monotonic() - state["since"] >= settle

    done = bool(wait_for(still, timeout, step))
    return state["last"], done


# The environment a program gets on a check's own X display.

# What would put the game on another display or scale it.
ELSEWHERE = ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "WAYLAND_DISPLAY")
# What a desktop session says of itself, for checks that run without one.
SESSION = ("XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP")


def display_env(display, drop=(), **variables):
    """os.environ on display, without ELSEWHERE and the names in drop, with variables set."""
    env = dict(os.environ, DISPLAY=display)
    for name in (*ELSEWHERE, *drop):
        env.pop(name, None)
    env.update(variables)
    return env


# Windows as another X client finds them.

def xdotool(env, *arguments, timeout=10.0, check=False):
    """xdotool run on env's display; its output, split into words."""
    done = subprocess.run(["xdotool", *arguments], env=env, capture_output=True, text=True,
                          timeout=timeout, check=check)
    return done.stdout.split()


def visible_window(env, title, timeout=10.0):
    """The id (a string) of a viewable window titled exactly so on env's display, or None."""
    found = xdotool(env, "search", "--onlyvisible", "--name", f"^{title}$", timeout=timeout)
    return found[0] if found else None


def wait_for_event(x, match, timeout, otherwise=None, step=0.002):
    """The first event on python3-xlib's connection x that match(event) takes, within timeout
    seconds, or None; every other event read meanwhile goes to otherwise, when given."""
    def matched():
        while x.pending_events():
            event = x.next_event()
            if match(event):
                return event
            if otherwise:
                otherwise(event)
        return None
    return wait_for(matched, timeout, step)


def window_manager_check(x):
    """The window manager's check window (_NET_SUPPORTING_WM_CHECK) on python3-xlib's
    connection x, or None while no window manager has taken the display."""
    from Xlib import X
    try:
        found = x.screen().root.get_full_property(x.intern_atom("_NET_SUPPORTING_WM_CHECK"),
                                                  X.AnyPropertyType)
    except Exception:
        return None
    return found.value[0] if found and len(found.value) else None


def close_window(display, title):
    """Sends the viewable top-level window titled so the request a window manager sends when
    its close box is clicked (WM_DELETE_WINDOW); False when there is none."""
    from Xlib import X, display as xdisplay, protocol

    connection = xdisplay.Display(display)
    try:
        protocols = connection.intern_atom("WM_PROTOCOLS")
        delete = connection.intern_atom("WM_DELETE_WINDOW")
        for window in connection.screen().root.query_tree().children:
            if window.get_wm_name() == title and window.get_attributes().map_state == X.IsViewable:
                event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                                     data=(32, [delete, X.CurrentTime, 0, 0, 0]))
                window.send_event(event)
                # A round trip, not a flush: a request still unread when the connection closes
                # may be dropped by the server, and the program never learns of the close.
                connection.sync()
                return True
        return False
    finally:
        connection.close()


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
    a program started before it is there never joins it. Returns its launcher's process."""
    launcher = children.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

    def ready():
        owner = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                                "--object-path", "/org/a11y/bus", "--method",
                                "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
        return owner.returncode == 0 and "unix:" in owner.stdout
    if not wait_for(ready, timeout, 0.05):
        raise RuntimeError("the accessibility bus did not start")
    return launcher


def program_of(check, words, advice=""):
    """The program named in words, or the build's own, as an absolute path; fails unless it can
    run, with advice after the message."""
    program = os.path.abspath(words[0] if words else PROGRAM)
    if not os.access(program, os.X_OK):
        check.fail(f"no program {program}{advice}")
    return program
