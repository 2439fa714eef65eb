#!/usr/bin/env python3
"""The Windows program under Wine in its own Xvfb, driven like a player would:
real X mouse clicks and key presses, the screen read back pixel by pixel.

    wine_session.py prefix        make a fresh Wine prefix (no sound device)
    wine_session.py first-start   no VORN.DAT: the error box, then exit code 0
    wine_session.py second-start  the window, its picture, no system menu,
                                  minimised and restored, a piece moved, closed
    wine_session.py linux-file    a VORN.DAT written on Linux loads here; the
                                  caption drags the window
    wine_session.py name-dialog   a game lost with a high score asks for a name
    wine_session.py high-dpi      at 192 dpi the window shows every pixel as 2 by 2
                                  and takes clicks in game pixels
    wine_session.py dpi-fit       at 192 dpi a screen too small for 700 by 840
                                  keeps the window at 350 by 420; Alt+F4 ends it
    wine_session.py read-only     started in a folder it cannot write, the game
                                  asks "Cannot write file...", then its notice
                                  names the folder and says what helps
    wine_session.py two-copies-a-then-b, two-copies-b-then-a, two-copies-together,
                    two-copies-killed
                                  two copies in one folder, each on an X display
                                  of its own, both enter the table: A saves
                                  "Anna", then B "Bert"; the other way round;
                                  both at once; B while a copy holding the lock
                                  is killed. Both results stay in VORN.DAT
    wine_session.py pad-game      with a stand-in XInput pad: Start starts a game,
                                  the d-pad moves and turns the piece as the keys
                                  do, a held direction repeats, Back pauses; the
                                  pad pulled out mid-game and plugged in again
    wine_session.py pad-error-box the first start's error box answered by the pad
    wine_session.py pad-name-dialog  a whole game by the pad alone: the name
                                  dialog's focus moved and answered by the pad,
                                  then back to the game and a new one started
    wine_session.py pad-game-over a game lost below the table: the focus of
                                  "Play again?" moved to No by the pad, and No
                                  pressed by it
    wine_session.py pad-high-dpi  at 192 dpi Start presses Go at its place on
                                  the window twice the size, and starts a game
    wine_session.py pad-none      no XInput DLL at all: the game plays by keys

Every case runs in its own scratch directory with its own X display, and
stops what it started (Xvfb, the program, the Wine server of the prefix).
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from x_session import (CAPTION_HEIGHT as CAPTION_Y, FRAME_SIDE as FRAME_X, WINDOW_HEIGHT as HEIGHT,  # noqa: E402
                       WINDOW_WIDTH as WIDTH, Failure, XSession, centred_origin, check, wait_for)
from score_tables import LOW_TABLE, expected_orders, merged, wait_for_names, write_table  # noqa: E402

SCREEN = (1024, 768)
FIELD_X, FIELD_Y, CELL, COLUMNS, ROWS = 130, 40, 20, 10, 18
GO_BUTTON = (60, 70)       # window point inside the Go button's hit box
PAUSE_BUTTON = (60, 105)   # and inside the Pause button's
GO_FACE, PAUSE_FACE = (40, 59), (40, 93)  # where the pressed faces are drawn
CLOSE_GLYPH = (333, 14)    # window point inside the painted close button
MINIMISE_GLYPH = (312, 14)  # and inside the painted minimise button
MESSAGE = "High score file corrupted or missing, please restart game."
DIALOG_CLASS = "#32770"     # the window class of dialogs and message boxes
START_TIMEOUT = 60.0       # a Wine server's first program takes some seconds
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"  # its LogPixels is the DPI Wine reports


class Session:
    """One X display, the prefix's Wine server and the programs started in it."""

    def __init__(self, args, scratch, screen=SCREEN):
        self.args = args
        self.scratch = scratch
        self.exe = args.exe
        self.windows_pid = None  # the Windows process of this session's copy, once started by start_copy
        self.x = XSession(screen)
        self.env = self.x.env
        self.env.update({
            "WINEPREFIX": args.prefix,
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=",  # no first-run installers
        })

    def close(self):
        for program in self.x.programs:
            if program.poll() is None:
                program.kill()
                program.wait()
        # The next case starts only once this wineserver has gone: one that is
        # still ending answers a new client and then loses what it was told
        # (a registry change) with itself.
        for ending in (["wineserver", "-k"], ["wineserver", "-w"]):
            subprocess.run(ending, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        self.x.close()

    def run(self, command, cwd=None, timeout=60):
        return subprocess.run(command, env=self.env, cwd=cwd or self.scratch, timeout=timeout,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def start_game(self):
        return self.x.start(["wine", self.exe], cwd=self.scratch, quiet=True)

    def start_copy(self, running=()):
        """Starts a copy of the game beside the `running` sessions' copies and
        returns it once its window shows. All copies share one Wine desktop,
        where the first copy's window already answers for the class, so this
        copy's window is the one of a process none of them has; its process
        is kept to tell this copy's windows apart."""
        program = self.start_game()
        known = {other.windows_pid for other in running}

        def new_window():
            return next((p for p in (self.probe("pids", "Quarvelle") or "").split() if p not in known), None)
        self.windows_pid = wait_for("the window of a new copy", new_window, START_TIMEOUT, pause=0.2)
        return program

    def wait_exit(self, program, timeout=20):
        try:
            return program.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def probe(self, what, name):
        result = self.run(["wine", self.args.probe, what, name], timeout=60)
        return result.stdout if result.returncode == 0 else None

    def wait_for(self, what, name, timeout=START_TIMEOUT):
        try:
            return wait_for("window %r" % name, lambda: self.probe(what, name), timeout, pause=0.2)
        except Failure:
            raise Failure("no window %r appeared" % name)

    def xdotool(self, *arguments):
        self.run(["xdotool"] + [str(a) for a in arguments], timeout=20)

    def click(self, x, y):
        self.x.click_at(x, y)

    def screenshot(self):
        """The whole X screen."""
        return self.x.screenshot()

    def frame(self):
        """The game window's left, top, width, height, client x and y, and 1 if minimised."""
        return [int(v) for v in self.wait_for("frame", "Quarvelle").split()]


def drag_caption(session, grab, corner):
    """Drags the caption from the screen point `grab` by 60 right and 30 down
    in three steps, and returns the corner the window must reach: under the
    pointer, moved by screen pixels whatever the scale."""
    session.xdotool("mousemove", grab[0], grab[1], "mousedown", "1")
    for step in (1, 2, 3):
        time.sleep(0.15)  # the steps are the hand's pace; the end is polled
        session.xdotool("mousemove", grab[0] + 20 * step, grab[1] + 10 * step)
    session.xdotool("mouseup", "1")
    target = [corner[0] + 60, corner[1] + 30]
    try:
        wait_for("the dragged window", lambda: session.frame()[:2] == target, 5, pause=0.1)
    except Failure:
        raise Failure("the caption drag moved the window to %r, not %r" % (session.frame()[:2], target))
    return target


def occupied_cells(shot, origin):
    """Field cells whose centre differs from the blank cell's colour, taken as
    the colour most cells of the field show."""
    colours = {}
    for row in range(ROWS):
        for column in range(COLUMNS):
            x = origin[0] + FIELD_X + CELL * column + CELL // 2
            y = origin[1] + FIELD_Y + CELL * row + CELL // 2
            colours[(column, row)] = shot.at(x, y)
    values = list(colours.values())
    blank = max(set(values), key=values.count)
    return sorted(cell for cell, colour in colours.items() if colour != blank)


def settled_piece(session, origin, accept=lambda cells: True, limit=10.0):
    """The cells of the falling piece that `accept` takes, read until two
    screenshots agree (a tick may be drawing the field while one is taken)."""
    seen = [None]

    def agreed():
        cells = occupied_cells(session.screenshot(), origin)
        previous, seen[0] = seen[0], cells
        return cells if len(cells) == 4 and cells == previous and accept(cells) else None
    try:
        return wait_for("a falling piece", agreed, limit)
    except Failure:
        raise Failure("no falling piece of four cells on the screen, last seen %r" % seen[0])


def processor_seconds(program):
    """User and system time of the program so far (wine runs it in its own
    process, under the pid it was started with)."""
    with open("/proc/%d/stat" % program.pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def report_idle_processor_time(program, seconds=2.0):
    """A figure, not a verdict: the idle game waits for messages, so this
    stays near zero; a loop that polls shows tens of percent."""
    start = processor_seconds(program)
    time.sleep(seconds)
    used = processor_seconds(program) - start
    print("idle game: %.0f ms of processor time in %.1f s (%.1f %%)" % (1000 * used, seconds,
                                                                       100 * used / seconds))


def vorn_lines(path):
    with open(path, "rb") as data:
        return data.read().split(b"\r\n")


def answer_error_box(session, program):
    """The first start without a table: the box, its text, OK, exit code 0."""
    texts = session.wait_for("texts", "Error")
    check(MESSAGE in texts, "the error box says %r" % texts)
    # The box has its texts before it is shown; a key sent in between would
    # reach the window under it.
    wait_for("the Error box on the screen", lambda: "Error" in session.x.windows(), 10, pause=0.1)
    session.xdotool("key", "Return")
    check(session.wait_exit(program) == 0, "the first start did not end with code 0")


def case_first_start(session):
    program = session.start_game()
    answer_error_box(session, program)
    path = os.path.join(session.scratch, "VORN.DAT")
    lines = vorn_lines(path)
    check(len(lines) == 8 and lines[7] == b"", "VORN.DAT is not seven lines ending in CR LF")
    check(all(b"\n" not in line and b"\r" not in line for line in lines), "a bare CR or LF in VORN.DAT")
    check(lines[0].startswith(b"[Do not cheat!]") and len(lines[0]) == 189 and lines[0].endswith(b"."),
          "the guard line is %r" % lines[0][:40])
    # The file written here loads in the Linux build.
    check(subprocess.run([session.args.tool, "load"], cwd=session.scratch).returncode == 0,
          "the Linux build does not load the Windows VORN.DAT")


def read_bitmap(path):
    """An uncompressed 8 or 24 bits per pixel BMP file as rows of (r, g, b)."""
    with open(path, "rb") as data:
        raw = data.read()
    offset = int.from_bytes(raw[10:14], "little")
    header = int.from_bytes(raw[14:18], "little")
    width = int.from_bytes(raw[18:22], "little", signed=True)
    height = int.from_bytes(raw[22:26], "little", signed=True)
    bits = int.from_bytes(raw[28:30], "little")
    check(int.from_bytes(raw[30:34], "little") == 0 and bits in (8, 24), "%s: unexpected format" % path)
    palette = raw[14 + header:offset]
    stride = (width * bits // 8 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        start = offset + stride * (abs(height) - 1 - y if height > 0 else y)
        line = raw[start:start + stride]
        if bits == 8:
            rows.append([tuple(palette[4 * i:4 * i + 3][::-1]) for i in line[:width]])
        else:
            rows.append([tuple(line[3 * x:3 * x + 3][::-1]) for x in range(width)])
    return rows


def first_picture_problem(shot, left, top, console):
    """What is wrong with the window's first picture: the caption strip and the
    rim of "Console" must show unchanged at their places in the window, and the
    field of a new game blank."""
    rim = [(x, y) for y in range(30) for x in range(WIDTH)]
    rim += [(x, y) for y in range(30, HEIGHT) for x in (0, 1, 2, WIDTH - 3, WIDTH - 2, WIDTH - 1)]
    rim += [(x, y) for y in range(HEIGHT - 3, HEIGHT) for x in range(WIDTH)]
    wrong = [(x, y) for x, y in rim if shot.at(left + x, top + y) != console[y][x]]
    if wrong:
        return ("%d pixels of the caption strip and rim differ from Console, first at %r "
                "(or quarvelle.exe is older than resources/)" % (len(wrong), wrong[0]))
    if occupied_cells(shot, (left, top)):
        return "the field of a new game is not blank"
    return None


def wait_for_first_picture(session, left, top, name):
    """Waits for the window at left, top to show its first picture, and
    saves the last screenshot as `name` in the scratch folder."""
    console = read_bitmap(os.path.join(session.args.bitmaps, "Console.bmp"))
    seen = [None, None]

    def shown():
        seen[0] = session.screenshot()
        seen[1] = first_picture_problem(seen[0], left, top, console)
        return seen[1] is None
    try:
        wait_for("the first picture", shown, 10, pause=0.3)
    finally:
        if seen[0] is not None:
            seen[0].save(os.path.join(session.scratch, name))
    check(seen[1] is None, seen[1])


def case_second_start(session):
    answer_error_box(session, session.start_game())
    program = session.start_game()
    left, top, width, height, client_x, client_y, _ = session.frame()
    check((width, height) == (WIDTH, HEIGHT), "the window is %dx%d" % (width, height))
    check((left, top) == centred_origin(SCREEN),
          "the window is at %d,%d, not centred" % (left, top))
    check((client_x - left, client_y - top) == (FRAME_X, CAPTION_Y),
          "the client area starts at %d,%d of the window" % (client_x - left, client_y - top))

    # The first picture follows the window's appearance.
    wait_for_first_picture(session, left, top, "started.ppm")
    report_idle_processor_time(program)

    started = session.screenshot().region(left, top, WIDTH, HEIGHT)

    # The window has no system menu: Alt+Space opens nothing.
    shown = shown_windows(session)
    session.xdotool("key", "alt+space")
    check_nothing_opens(session, shown, "Alt+Space")
    check(session.frame()[6] == 0, "Alt+Space minimised the window")

    # The painted minimise button minimises and leaves nothing behind (no menu,
    # no other window); restored, the window shows the whole picture again,
    # frame and caption included, as it was before.
    session.click(left + MINIMISE_GLYPH[0], top + MINIMISE_GLYPH[1])
    try:
        wait_for("the window minimised", lambda: session.frame()[6] == 1, 10, pause=0.2)
    except Failure:
        raise Failure("the minimise button did not minimise the window")
    # Without a window manager, Wine leaves the X window of a minimised game
    # mapped with whatever it last showed, so the screen cannot tell; Windows
    # itself keeps a minimised window at -32000,-32000, off every screen.
    check(session.frame()[:2] == [-32000, -32000],
          "the minimised window is still placed at %r" % session.frame()[:2])
    check_nothing_opens(session, shown, "the painted minimise button")
    session.run(["wine", session.args.probe, "restore", "Quarvelle"])
    wait_for_first_picture(session, left, top, "restored.ppm")
    try:
        wait_for("the picture of before", lambda: session.screenshot().region(left, top, WIDTH, HEIGHT) == started,
                 5, pause=0.2)
    except Failure:
        raise Failure("the restored window does not show the picture it showed before it was minimised")
    check(shown_windows(session) == shown, "restoring the window left another window on the screen")

    session.click(left + GO_BUTTON[0], top + GO_BUTTON[1])
    # The first piece enters at the first tick.
    before = settled_piece(session, (left, top))
    for key in ("Left", "Left", "Right"):
        session.xdotool("key", "--delay", "150", key)
    # Two steps left and one right: one column left, whatever the ticks did.
    one_left = sorted(c - 1 for c, _ in before)
    try:
        after = settled_piece(session, (left, top), lambda cells: sorted(c for c, _ in cells) == one_left)
    except Failure as failure:
        raise Failure("the keys did not move the piece from %r one column left: %s" % (before, failure))
    check(min(r for _, r in after) >= min(r for _, r in before), "the piece rose")
    session.screenshot().save(os.path.join(session.scratch, "playing.ppm"))

    session.click(left + CLOSE_GLYPH[0], top + CLOSE_GLYPH[1])
    check(session.wait_exit(program) == 0, "the close button did not end the program with code 0")


def case_linux_file(session):
    check(subprocess.run([session.args.tool, "save", "Tux", "777"], cwd=session.scratch).returncode == 0,
          "the Linux build did not write VORN.DAT")
    path = os.path.join(session.scratch, "VORN.DAT")
    with open(path, "rb") as data:
        written = data.read()
    program = session.start_game()
    left, top = session.frame()[:2]
    # A file that fails to load is replaced and announced by the error box,
    # which follows the window's appearance.
    deadline = time.monotonic() + 2.0
    while time.monotonic() < deadline:
        check(session.probe("texts", "Error") is None, "the Linux VORN.DAT does not load here")
        time.sleep(0.2)
    with open(path, "rb") as data:
        check(data.read() == written, "the Linux VORN.DAT was replaced")

    # The caption strip drags the window; the painted close button is then
    # found at the window's new place.
    left, top = drag_caption(session, (left + 100, top + 10), (left, top))
    session.click(left + CLOSE_GLYPH[0], top + CLOSE_GLYPH[1])
    check(session.wait_exit(program) == 0, "the close button did not end the program with code 0")


def case_name_dialog(session):
    answer_error_box(session, session.start_game())
    program = session.start_game()
    left, top = session.frame()[:2]
    wait_for_first_picture(session, left, top, "started.ppm")
    session.click(left + GO_BUTTON[0], top + GO_BUTTON[1])
    # Every piece dropped straight down, each step a point, until the stack
    # reaches the entry: the score beats the table's last 10.
    dialog = drop_until(session, (left, top), "name dialog", lambda: session.probe("texts", DIALOG_CLASS))
    check("You made it to the HighScore list!" in dialog and "Give me your name" in dialog,
          "the dialog says %r" % dialog)
    session.screenshot().save(os.path.join(session.scratch, "name-dialog.ppm"))
    session.xdotool("key", "Escape")  # ignored: only the two buttons leave
    time.sleep(0.3)
    check(session.probe("texts", DIALOG_CLASS) is not None, "Escape closed the dialog")
    session.xdotool("type", "--delay", "20", "Wine Player 12345")
    session.xdotool("key", "Return")  # the default button, "Play again"
    try:
        wait_for("the dialog to close", lambda: session.probe("texts", DIALOG_CLASS) is None, 10, pause=0.2)
    except Failure:
        raise Failure("the dialog stayed open")
    records = [line.split(b";")[0] for line in vorn_lines(os.path.join(session.scratch, "VORN.DAT"))[1:6]]
    check(b"Wine Player 1" in records, "the table holds %r, not the first 13 characters typed" % records)
    session.click(left + CLOSE_GLYPH[0], top + CLOSE_GLYPH[1])
    check(session.wait_exit(program) == 0, "the close button did not end the program with code 0")


# A game whose field has not changed for this long has stopped: paused, or
# deaf to the keys.
STALL_LIMIT = 45.0


def drop_until(session, origin, what, ended):
    """Drops every piece of the running game straight down, 25 steps at a
    time, until `ended()` answers, and returns the answer. A loaded machine
    can take Wine's keys slowly, so what fails is not a game that takes long
    but a field that stands still for STALL_LIMIT seconds."""
    field = occupied_cells(session.screenshot(), origin)
    changed = time.monotonic()
    while True:
        session.xdotool("key", "--delay", "15", "--repeat", "25", "Down")
        answer = ended()
        if answer:
            return answer
        now = occupied_cells(session.screenshot(), origin)
        if now != field:
            field, changed = now, time.monotonic()
        elif time.monotonic() - changed > STALL_LIMIT:
            raise Failure("no %s at the end of the game: the field stood still for %d s" % (what, STALL_LIMIT))


def shown_windows(session):
    """The top-level X windows on the screen (mapped and viewable), by id: a
    menu or a box of Wine's is one of them."""
    listing = session.x.run("xwininfo", "-root", "-children")
    ids = re.findall(r"^\s+(0x[0-9a-f]+)", listing, re.M)
    return {i for i in ids if "IsViewable" in session.x.run("xwininfo", "-id", i)}


def check_nothing_opens(session, shown, what, limit=1.5):
    """No other window comes to the screen after `what`; a menu or a box of
    the platform's own shows within a fraction of the limit."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        new = shown_windows(session) - shown
        check(not new, "%s opened a window (%s)" % (what, ", ".join(sorted(new))))
        time.sleep(0.1)


def wait_for_window(session, screen, k):
    """The game window at scale k: 350k by 420k, centred on the screen, its
    client area inside the painted frame. Returns its left and top."""
    left, top, width, height, client_x, client_y, _ = session.frame()
    check((width, height) == (WIDTH * k, HEIGHT * k),
          "the window is %dx%d, not %dx%d" % (width, height, WIDTH * k, HEIGHT * k))
    check((left, top) == (screen[0] // 2 - WIDTH * k // 2, screen[1] // 2 - HEIGHT * k // 2),
          "the window is at %d,%d, not centred" % (left, top))
    check((client_x - left, client_y - top) == (FRAME_X * k, CAPTION_Y * k),
          "the client area starts at %d,%d of the window" % (client_x - left, client_y - top))
    return left, top


def window_rows(shot, left, top):
    """The window's picture at scale 1, as one byte string a row."""
    return [shot.pixels[3 * ((top + y) * shot.width + left):][:3 * WIDTH] for y in range(HEIGHT)]


def scaled_picture_problem(shot, left, top, k, rows):
    """What keeps the window at scale k from showing `rows` (a picture at scale
    1) with every pixel as one k by k block of the same colour."""
    for y, row in enumerate(rows):
        expected = b"".join(row[i:i + 3] * k for i in range(0, len(row), 3))
        for j in range(k):
            start = 3 * ((top + k * y + j) * shot.width + left)
            seen = shot.pixels[start:start + len(expected)]
            if seen != expected:
                x = next(i for i in range(len(expected)) if seen[i:i + 1] != expected[i:i + 1]) // 3
                return ("the screen pixel %d,%d of the window is not the picture's pixel %d,%d at scale %d"
                        % (x, k * y + j, x // k, y, k))
    return None


def face_shows(shot, left, top, k, face, place):
    """Whether the image `face` (rows of colours) shows at window point
    `place`, each of its pixels as a block at scale k."""
    return all(shot.at(left + k * (place[0] + i), top + k * (place[1] + j)) == colour
               for j, line in enumerate(face) for i, colour in enumerate(line))


def desktop_dpi(session):
    """The LogPixels value of the prefix, or None when it is not set."""
    found = re.search(r"LogPixels\s+REG_DWORD\s+0x([0-9a-fA-F]+)",
                      session.run(["wine", "reg", "query", DESKTOP_KEY, "/v", "LogPixels"]).stdout)
    return int(found.group(1), 16) if found else None


def set_desktop_dpi(session, dpi):
    """Sets the DPI Wine reports to programs started from now on; None removes
    it. The change is read back, and made again until the prefix holds it: a
    change handed to a wineserver that is just ending (the previous case's)
    can be lost with it."""
    if dpi is None:
        command = ["wine", "reg", "delete", DESKTOP_KEY, "/v", "LogPixels", "/f"]
    else:
        command = ["wine", "reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"]

    def holds():
        session.run(command)
        return desktop_dpi(session) == dpi
    wait_for("the prefix to hold the desktop DPI %s" % dpi, holds, 60, pause=0.5)


def close_game(session, program, left, top, k=1):
    session.click(left + k * CLOSE_GLYPH[0], top + k * CLOSE_GLYPH[1])
    check(session.wait_exit(program) == 0, "the close button did not end the program with code 0")


def wait_for_first_piece(session, left, top, k, otherwise):
    """Until the field of the window at scale k shows four cells unlike the
    rest: a game has started. `otherwise` is the failure when none comes."""
    cells = [(left + k * (FIELD_X + CELL * c + CELL // 2), top + k * (FIELD_Y + CELL * r + CELL // 2))
             for r in range(ROWS) for c in range(COLUMNS)]

    def piece():
        shot = session.screenshot()
        colours = [shot.at(x, y) for x, y in cells]
        blank = max(set(colours), key=colours.count)
        return sum(colour != blank for colour in colours) == 4
    try:
        wait_for("the first piece", piece, 10, pause=0.2)
    except Failure:
        raise Failure(otherwise)


def case_high_dpi(session):
    """The start screen at the default DPI, then at 192 dpi: twice the size,
    the same picture in 2 by 2 blocks, presses taken in game pixels."""
    screen = session.x.screen
    check(subprocess.run([session.args.tool, "save", "Tux", "777"], cwd=session.scratch).returncode == 0,
          "the Linux build did not write VORN.DAT")
    program = session.start_game()
    left, top = wait_for_window(session, screen, 1)
    wait_for_first_picture(session, left, top, "dpi-96.ppm")
    rows = window_rows(session.screenshot(), left, top)
    close_game(session, program, left, top)

    k = 2
    before = desktop_dpi(session)
    set_desktop_dpi(session, 96 * k)
    try:
        program = session.start_game()
        left, top = wait_for_window(session, screen, k)
        seen = [None, None]

        def shown():
            seen[0] = session.screenshot()
            seen[1] = scaled_picture_problem(seen[0], left, top, k, rows)
            return seen[1] is None
        try:
            wait_for("the picture at scale 2", shown, 10, pause=0.3)
        finally:
            if seen[0] is not None:
                seen[0].save(os.path.join(session.scratch, "dpi-192.ppm"))
        check(seen[1] is None, seen[1])

        # Go's hit box starts at window x 43: screen x 85 of the window is
        # still x 42 and misses, 86 is 43 and hits. The miss is seen once the
        # Pause press after it has been drawn: Go must still be raised.
        go_pressed = read_bitmap(os.path.join(session.args.bitmaps, "GoBD.bmp"))
        pause_pressed = read_bitmap(os.path.join(session.args.bitmaps, "PauseBD.bmp"))
        session.xdotool("mousemove", left + 85, top + 2 * 61, "mousedown", "1", "mouseup", "1")
        session.xdotool("mousemove", left + k * PAUSE_BUTTON[0], top + k * PAUSE_BUTTON[1], "mousedown", "1")
        wait_for("the Pause button pressed",
                 lambda: face_shows(session.screenshot(), left, top, k, pause_pressed, PAUSE_FACE), 10)
        check(not face_shows(session.screenshot(), left, top, k, go_pressed, GO_FACE),
              "a press at window x 42 hit Go")
        session.xdotool("mouseup", "1")
        session.xdotool("mousemove", left + 86, top + 2 * 61, "mousedown", "1")
        try:
            wait_for("the Go button pressed",
                     lambda: face_shows(session.screenshot(), left, top, k, go_pressed, GO_FACE), 10)
        except Failure:
            raise Failure("a press at window point 43,61 did not hit Go")
        session.xdotool("mouseup", "1")
        # The released Go starts a game: its first piece falls in the field.
        wait_for_first_piece(session, left, top, k, "Go released at scale 2 started no game")
        session.screenshot().save(os.path.join(session.scratch, "dpi-192-playing.ppm"))

        # The caption drag moves the window by screen pixels, under the pointer.
        target = drag_caption(session, (left + 200, top + 20), (left, top))
        close_game(session, program, target[0], target[1], k)
    finally:
        set_desktop_dpi(session, before)


def case_dpi_fit(session):
    """192 dpi asks for scale 2, but 700 by 840 does not fit a 1024 by 768
    screen: the window stays at scale 1, pixel for pixel."""
    check(subprocess.run([session.args.tool, "save", "Tux", "777"], cwd=session.scratch).returncode == 0,
          "the Linux build did not write VORN.DAT")
    before = desktop_dpi(session)
    set_desktop_dpi(session, 192)
    try:
        program = session.start_game()
        left, top = wait_for_window(session, session.x.screen, 1)
        wait_for_first_picture(session, left, top, "dpi-192-small-screen.ppm")
        # A close request from outside the game (Alt+F4 asks the platform to
        # close the window) ends it as the close button does.
        session.xdotool("key", "alt+F4")
        check(session.wait_exit(program) == 0, "Alt+F4 did not end the program with code 0")
    finally:
        set_desktop_dpi(session, before)


def case_read_only(session):
    """The game's folder is a read-only bind mount in a mount namespace of its
    own, which the Wine server the game starts shares, so that not even root
    can write there. After the question, Cancel; the notice then names the
    folder as Windows sees it (Z: is the root) and what helps."""
    folder = os.path.join(session.scratch, "Program Files", "Quarvelle")
    os.makedirs(folder)
    start = 'mount --bind -o ro "$0" "$0" && cd "$0" && exec wine "$1"'
    game = session.x.start(["unshare", "--map-root-user", "--mount", "sh", "-c", start, folder, session.args.exe],
                           cwd=session.scratch, env=session.env, quiet=True)
    # The probe asks only once the box is on the X screen: a probe run first
    # would start the Wine server outside the namespace, where it can write.
    wait_for("the Error box", lambda: "Error" in session.x.windows(), START_TIMEOUT, pause=0.2)
    texts = session.wait_for("texts", "Error")
    check("Cannot write file, is disk write protected?" in texts, "the first box says %r" % texts)
    session.xdotool("key", "Escape")  # Cancel: no retry
    windows_folder = "Z:" + folder.replace("/", "\\")
    notice = ("High score file could not be written:\nthe folder is read-only.\n"
              "Restarting will not help until it can be written.\n\nFolder: %s\n"
              "Move the game's folder to one you can write to, such as Documents." % windows_folder)

    def shown():
        found = session.probe("texts", "Error")
        return found if found and "could not be written" in found else None
    texts = wait_for("the notice", shown, 20, pause=0.2)
    check(notice.replace("\n", "") in texts.replace("\n", ""), "the notice says %r, not %r" % (texts, notice))
    session.xdotool("key", "Return")
    check(session.wait_exit(game) == 0, "the start did not end with code 0")
    check(os.listdir(folder) == [], "something was written into the read-only folder")


def play_until_name_dialog(session):
    """Drops every piece of a started copy until its game ends in the name
    dialog, which comes to this copy's screen as a window of its own."""
    left, top = session.frame()[:2]
    shown = shown_windows(session)
    session.click(left + GO_BUTTON[0], top + GO_BUTTON[1])
    session.dialog = drop_until(session, (left, top), "name dialog",
                                lambda: next(iter(shown_windows(session) - shown), None))


def start_two_copies(session):
    """A second copy in the same folder, on a display of its own; both copies
    start on the low table, then each is played until its name dialog.
    Returns the second copy's session; the first is `session`."""
    write_table(os.path.join(session.scratch, "VORN.DAT"), LOW_TABLE)
    session.start_copy()
    other = Session(session.args, session.scratch)
    try:
        # A click on the first copy before the second has come would lose the
        # active window to the second as it comes, and the first copy's game
        # would pause as it starts.
        other.start_copy(running=[session])
        left, top = session.frame()[:2]  # the same place on either screen
        for copy, name in ((session, "first-started.ppm"), (other, "second-started.ppm")):
            wait_for_first_picture(copy, left, top, name)
        # One after the other: the Wine server has one active window for both
        # displays, and a copy that loses it pauses its game.
        play_until_name_dialog(session)
        play_until_name_dialog(other)
    except Failure:
        other.close()
        raise
    return other


def confirm_name(session, name):
    """Types the name into the open dialog; returns the command that presses
    Enter. A click on the dialog's face first makes it the active window
    again, which the other copy's dialog took; the keys of either screen go
    to the one active window, so the name is typed once it is this copy's."""
    left, top, width, height = dialog_rectangle(session)
    session.click(left + 4, top + 4)
    wait_for("this copy's dialog to be the active window",
             lambda: session.probe("foreground", DIALOG_CLASS) == session.windows_pid + "\n", 10, pause=0.1)
    session.xdotool("type", "--delay", "20", name)
    return ["xdotool", "key", "Return"]


def dialog_rectangle(session):
    """The open name dialog's left, top, width and height on its screen."""
    info = session.x.run("xwininfo", "-id", session.dialog)
    return [int(re.search(r"%s:\s+(-?\d+)" % field, info).group(1))
            for field in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]


def press(session, command):
    return subprocess.Popen(command, env=session.env)


def check_both_kept(path, first, second):
    rows = wait_for_names(path, first, second, limit=15)
    expected = expected_orders(rows, first, second)
    check(rows == expected, "VORN.DAT holds %r, not %r" % (rows, expected))
    print("VORN.DAT:", rows)


def two_copies_in_turn(session, first, second):
    other = start_two_copies(session)
    try:
        copies = {"Anna": session, "Bert": other}
        path = os.path.join(session.scratch, "VORN.DAT")
        press(copies[first], confirm_name(copies[first], first)).wait()
        wait_for_names(path, first, limit=15)
        press(copies[second], confirm_name(copies[second], second)).wait()
        check_both_kept(path, first, second)
    finally:
        other.close()


def case_two_copies_a_then_b(session):
    two_copies_in_turn(session, "Anna", "Bert")


def case_two_copies_b_then_a(session):
    two_copies_in_turn(session, "Bert", "Anna")


def hold_lock(session):
    """The probe, standing in for a copy of the game that takes the lock as
    the game does (LockFileEx on the lock file beside VORN.DAT); returns it
    once it holds the lock. Killing it ends the lock."""
    holder = subprocess.Popen(["wine", session.args.probe, "lock", "VORN.DAT.lock"], cwd=session.scratch,
                              env=session.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if holder.stdout.readline().strip() != b"locked":
        holder.kill()
        holder.wait()
        raise Failure("the stand-in copy did not take the lock")
    return holder


def case_two_copies_together(session):
    """Both saves at once. The Wine server has one active window for both
    displays, so two key presses cannot reach both dialogs within a few
    milliseconds; instead both names are confirmed while a stand-in holds
    the lock, so that both saves wait for it, and when it goes they take it
    within milliseconds of each other."""
    other = start_two_copies(session)
    path = os.path.join(session.scratch, "VORN.DAT")
    try:
        holder = hold_lock(session)
        try:
            press(session, confirm_name(session, "Anna")).wait()
            press(other, confirm_name(other, "Bert")).wait()
            time.sleep(0.3)
            check(b"Anna" not in open(path, "rb").read() and b"Bert" not in open(path, "rb").read(),
                  "a copy saved while another held the lock")
        finally:
            holder.kill()
            holder.wait()
        rows = wait_for_names(path, "Anna", "Bert", limit=15)
        orders = [expected_orders(rows, "Anna", "Bert"), expected_orders(rows, "Bert", "Anna")]
        check(rows in orders, "VORN.DAT holds %r, not one of %r" % (rows, orders))
        print("VORN.DAT:", rows)
    finally:
        other.close()


def case_two_copies_killed(session):
    """The probe stands in for a copy that takes the lock as the game does
    (LockFileEx on the lock file beside VORN.DAT); while it holds it and B
    waits to save, Anna is saved in its place, then it is killed holding the
    lock. B must have waited, and merge Bert into the table holding Anna."""
    write_table(os.path.join(session.scratch, "VORN.DAT"), LOW_TABLE)
    session.start_copy()
    play_until_name_dialog(session)
    holder = hold_lock(session)
    path = os.path.join(session.scratch, "VORN.DAT")
    try:
        press(session, confirm_name(session, "Bert")).wait()
        time.sleep(0.5)  # B's save waits for the lock by now
        write_table(path + ".stand-in", merged(LOW_TABLE, ("Anna", 84)))
        os.replace(path + ".stand-in", path)
        time.sleep(0.5)
        check(b"Bert" not in open(path, "rb").read(), "B saved while another copy held the lock")
    finally:
        holder.kill()
        holder.wait()
    check_both_kept(path, "Anna", "Bert")


# XInput's button bits, as the stand-in reports them.
PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT = 0x0001, 0x0002, 0x0004, 0x0008
PAD_START, PAD_BACK, PAD_A, PAD_B = 0x0010, 0x0020, 0x1000, 0x2000
NO_XINPUT = "mscoree,mshtml=;xinput1_4,xinput9_1_0="  # neither DLL, not even Wine's own


class Pad:
    """The stand-in xinput1_4.dll beside a copy of the program in the scratch
    folder, chosen over Wine's own; the test sets the pad's state through a
    file the stand-in reads on every call, and learns from another which
    state the program has read and how often it has asked."""

    def __init__(self, session):
        stub = os.path.join(os.path.dirname(session.args.exe), "xinput1_4.dll")
        check(os.path.exists(stub), "%s is missing (build every target of the MinGW-w64 build)" % stub)
        shutil.copy(stub, session.scratch)
        session.exe = shutil.copy(session.args.exe, session.scratch)
        self.state = os.path.join(session.scratch, "pad-state")
        self.seen_path = os.path.join(session.scratch, "pad-seen")
        session.env.update({
            "WINEDLLOVERRIDES": "mscoree,mshtml=;xinput1_4=n",
            "QUARVELLE_PAD_STATE": "Z:" + self.state.replace("/", "\\"),
            "QUARVELLE_PAD_SEEN": "Z:" + self.seen_path.replace("/", "\\"),
        })
        self.sequence = 0
        self.connected = False

    def seen(self):
        """The state last read for the pad (user index 0) and the calls after
        any pad so far, (0, 0) before the first."""
        try:
            with open(self.seen_path) as seen:
                fields = seen.read().split()
            return int(fields[0]), int(fields[1])
        except (OSError, ValueError, IndexError):
            return 0, 0

    def set(self, buttons=0, stick=(0, 0), connected=True, wait=True, user=0):
        """The pad's next state, replaced whole, at user index `user`; waits
        until the program has read it for index 0, when it reads at all."""
        self.sequence += 1
        self.connected = connected
        lines = ["%d" % self.sequence]
        if connected:
            lines.append("%d %d %d %d" % (user, buttons, stick[0], stick[1]))
        with open(self.state + ".new", "w") as state:
            state.write("\n".join(lines) + "\n")
        os.replace(self.state + ".new", self.state)
        if wait:
            try:
                wait_for("the program to read pad state %d" % self.sequence,
                         lambda: self.seen()[0] >= self.sequence, 10, pause=0.01)
            except Failure:
                raise Failure("the program did not read the pad (state %d, seen %r)" % (self.sequence, self.seen()))

    def tap(self, buttons, stick=(0, 0)):
        """Pressed and let go, each seen by the program in a reading of its own."""
        self.set(buttons, stick)
        self.set(0)

    def wait_polling(self):
        """Until the program reads the pad many times a second, as it does
        while it is active with a pad connected (the search for a new pad asks
        every two seconds)."""
        start = self.seen()[1]
        try:
            wait_for("the program to poll the pad", lambda: self.seen()[1] >= start + 10, 10, pause=0.05)
        except Failure:
            raise Failure("the program does not poll the connected pad (%r)" % (self.seen(),))

    def calls_in(self, seconds):
        start = self.seen()[1]
        time.sleep(seconds)  # a count over a stretch of time, not a wait for a state
        return self.seen()[1] - start


def shape(cells):
    """A piece's cells moved to the field's corner."""
    left, top = min(c for c, _ in cells), min(r for _, r in cells)
    return sorted((c - left, r - top) for c, r in cells)


SQUARE = [(0, 0), (0, 1), (1, 0), (1, 1)]


def field_stands_still(session, origin, seconds):
    """Whether the field shows the same cells for `seconds` (longer than a tick)."""
    first = occupied_cells(session.screenshot(), origin)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if occupied_cells(session.screenshot(), origin) != first:
            return False
        time.sleep(0.1)
    return True


def start_with_pad(session, pad):
    """Starts the copy beside the stand-in with the pad connected, once its
    first picture shows and it polls the pad; returns it and its corner."""
    pad.set(wait=False)
    program = session.start_game()
    left, top = session.frame()[:2]
    wait_for_first_picture(session, left, top, "pad-started.ppm")
    pad.wait_polling()
    return program, (left, top)


def case_pad_game(session):
    check(subprocess.run([session.args.tool, "save", "Tux", "777"], cwd=session.scratch).returncode == 0,
          "the Linux build did not write VORN.DAT")
    pad = Pad(session)
    program, origin = start_with_pad(session, pad)

    # Start presses and lets go of Go: the game starts, its first piece falls.
    pad.tap(PAD_START)
    try:
        before = settled_piece(session, origin)
    except Failure as failure:
        raise Failure("Start started no game: %s" % failure)

    # Two steps left and one right, as the keys do in second-start.
    for button in (PAD_LEFT, PAD_LEFT, PAD_RIGHT):
        pad.tap(button)
    one_left = sorted(c - 1 for c, _ in before)
    try:
        settled_piece(session, origin, lambda cells: sorted(c for c, _ in cells) == one_left)
    except Failure as failure:
        raise Failure("the d-pad did not move the piece from %r one column left: %s" % (before, failure))

    # Up and the south button each turn the piece as the Up key does, and
    # the stick pushed up (XInput's y grows upward) with the south button
    # adds no turn of its own: three turns by the pad and one by the key
    # make a whole round. The turns wait for the piece to be clear
    # of the top, where a turn may not fit.
    start = settled_piece(session, origin, lambda cells: min(r for _, r in cells) >= 2)
    square = shape(start) == SQUARE
    turned = start
    for button, stick in ((PAD_UP, (0, 0)), (PAD_A, (0, 0)), (PAD_A, (0, 30000))):
        pad.tap(button, stick)
        if not square:
            previous = shape(turned)
            try:
                turned = settled_piece(session, origin, lambda cells: shape(cells) != previous)
            except Failure as failure:
                raise Failure("pad button %#x, stick %r did not turn the piece %r: %s"
                              % (button, stick, previous, failure))
    session.xdotool("key", "Up")
    try:
        settled_piece(session, origin, lambda cells: shape(cells) == shape(start))
    except Failure as failure:
        raise Failure("three turns by the pad and one by the key are not a whole round from %r: %s"
                      % (shape(start), failure))

    # A held direction repeats: one press takes the piece to the right wall.
    here = settled_piece(session, origin)
    check(max(c for c, _ in here) <= COLUMNS - 3, "the piece is already near the wall: %r" % here)
    pad.set(PAD_RIGHT)
    try:
        settled_piece(session, origin, lambda cells: max(c for c, _ in cells) == COLUMNS - 1)
    except Failure as failure:
        raise Failure("a held right did not repeat to the wall from %r: %s" % (here, failure))
    pad.set(0)

    # Back presses Pause: its face shows pressed, the field stands still and
    # the d-pad does nothing; Start goes on.
    pause_pressed = read_bitmap(os.path.join(session.args.bitmaps, "PauseBD.bmp"))
    pad.tap(PAD_BACK)
    try:
        wait_for("the Pause face", lambda: face_shows(session.screenshot(), origin[0], origin[1], 1,
                                                      pause_pressed, PAUSE_FACE), 10)
    except Failure:
        raise Failure("Back did not press Pause")
    # (The whole field: the first piece may have landed by now.)
    paused = occupied_cells(session.screenshot(), origin)
    pad.tap(PAD_LEFT)
    check(field_stands_still(session, origin, 1.5), "the paused game went on")
    check(occupied_cells(session.screenshot(), origin) == paused, "the d-pad moved a paused piece")
    pad.tap(PAD_START)
    try:
        wait_for("the game to go on", lambda: occupied_cells(session.screenshot(), origin) != paused, 10, 0.1)
    except Failure:
        raise Failure("Start did not resume the paused game")

    # Pulled out: the program stops reading it and only looks for a pad now
    # and then. A pad plugged in as another player's (user index 2) with left
    # held is found and moves the piece.
    pad.set(connected=False)
    calls = pad.calls_in(3.0)
    print("pad calls in 3 s without a pad: %d" % calls)
    check(calls <= 12, "the program asked after a pad %d times in 3 s with none connected" % calls)
    # Nothing has landed in the leftmost column: the held left takes
    # whichever piece falls there.
    check(all(c > 0 for c, _ in occupied_cells(session.screenshot(), origin)), "a piece lies in column 0")
    pad.set(PAD_LEFT, wait=False, user=2)
    try:
        wait_for("a piece at the left wall",
                 lambda: any(c == 0 for c, _ in occupied_cells(session.screenshot(), origin)), 20, pause=0.2)
    except Failure:
        raise Failure("the pad plugged in again did not move the piece to the left wall")
    pad.set(0)

    close_game(session, program, origin[0], origin[1])


def case_pad_error_box(session):
    pad = Pad(session)
    pad.set(wait=False)
    program = session.start_game()
    texts = session.wait_for("texts", "Error")
    check(MESSAGE in texts, "the error box says %r" % texts)
    pad.wait_polling()
    pad.set(PAD_A)  # the program ends on the press: nobody reads the release
    check(session.wait_exit(program) == 0, "the south button did not answer the error box (or not with code 0)")
    check(os.path.exists(os.path.join(session.scratch, "VORN.DAT")), "no VORN.DAT after the first start")


def dialog_focus(session):
    return (session.probe("focus", DIALOG_CLASS) or "?").strip()


def case_pad_name_dialog(session):
    answer_error_box(session, session.start_game())
    pad = Pad(session)
    program, origin = start_with_pad(session, pad)
    pad.tap(PAD_START)
    settled_piece(session, origin)
    # Down held drops every piece until the stack reaches the entry.
    pad.set(PAD_DOWN)
    try:
        dialog = wait_for("the name dialog", lambda: session.probe("texts", DIALOG_CLASS), 120, pause=0.5)
    except Failure:
        raise Failure("no dialog at the end of a game played with Down held")
    pad.set(0)
    check("Give me your name" in dialog, "the dialog says %r" % dialog)
    pad.wait_polling()

    # The east button is Escape, which leaves the dialog open.
    pad.tap(PAD_B)
    time.sleep(0.3)  # as the key case: a dialog that closes does so at once
    check(session.probe("texts", DIALOG_CLASS) is not None, "the east button closed the dialog")

    # Left and right move the focus between the two buttons, past the name.
    check(dialog_focus(session) == "", "the dialog opens with the focus on %r, not the name" % dialog_focus(session))
    for button, expected in ((PAD_RIGHT, "Play again"), (PAD_RIGHT, "Quit game"), (PAD_RIGHT, "Play again"),
                             (PAD_LEFT, "Quit game"), (PAD_LEFT, "Play again")):
        pad.tap(button)
        try:
            wait_for("the focus on %r" % expected, lambda: dialog_focus(session) == expected, 5, pause=0.1)
        except Failure:
            raise Failure("after pad button %#x the focus is on %r, not %r" % (button, dialog_focus(session),
                                                                               expected))

    # The south button presses the focused button with the name left empty.
    pad.tap(PAD_A)
    try:
        wait_for("the dialog to close", lambda: session.probe("texts", DIALOG_CLASS) is None, 10, pause=0.2)
    except Failure:
        raise Failure("the south button did not close the dialog")
    records = [line.split(b";")[0] for line in vorn_lines(os.path.join(session.scratch, "VORN.DAT"))[1:6]]
    check(b"Unknown" in records, "the table holds %r, not the name of an empty box" % records)

    # Play again has left the high-score page up: Start goes back to the
    # game screen and starts the next game.
    pad.tap(PAD_START)
    try:
        settled_piece(session, origin)
    except Failure as failure:
        raise Failure("Start on the high-score page did not start a game: %s" % failure)
    check(program.poll() is None, "the program ended")
    close_game(session, program, origin[0], origin[1])


def case_pad_game_over(session):
    """The system's own message box, in its own modal loop: the pad's keys
    reach it as typed ones."""
    write_table(os.path.join(session.scratch, "VORN.DAT"), [("High%d" % row, 99999 - row) for row in range(5)])
    pad = Pad(session)
    program, origin = start_with_pad(session, pad)
    pad.tap(PAD_START)
    settled_piece(session, origin)
    pad.set(PAD_DOWN)
    try:
        texts = wait_for("the Game Over box", lambda: session.probe("texts", "Game Over"), 120, pause=0.5)
    except Failure:
        raise Failure("no \"Game Over\" box at the end of a game played with Down held")
    pad.set(0)
    check("Play again?" in texts, "the box says %r" % texts)
    pad.wait_polling()
    # (Escape, the east button, is tried on the name dialog only: Wine's box
    # takes it as Cancel even where it has no Cancel button, unlike Windows'.)
    for button, expected in ((PAD_RIGHT, "&No"), (PAD_LEFT, "&Yes"), (PAD_RIGHT, "&No")):
        pad.tap(button)
        try:
            wait_for("the focus on %r" % expected, lambda: session.probe("focus", "#32770") in (expected + "\n",),
                     5, pause=0.1)
        except Failure:
            raise Failure("after pad button %#x the focus is on %r, not %r"
                          % (button, session.probe("focus", "#32770"), expected))
    pad.set(PAD_A)  # No: the program ends on the press
    check(session.wait_exit(program) == 0, "No pressed by the pad did not end the program with code 0")


def case_pad_high_dpi(session):
    """The pad's presses land on the painted buttons at the window's scale."""
    check(subprocess.run([session.args.tool, "save", "Tux", "777"], cwd=session.scratch).returncode == 0,
          "the Linux build did not write VORN.DAT")
    k = 2
    before = desktop_dpi(session)
    set_desktop_dpi(session, 96 * k)
    try:
        pad = Pad(session)
        pad.set(wait=False)
        program = session.start_game()
        left, top = wait_for_window(session, session.x.screen, k)
        pad.wait_polling()
        go_pressed = read_bitmap(os.path.join(session.args.bitmaps, "GoBD.bmp"))
        pad.set(PAD_START)
        try:
            wait_for("the Go button pressed",
                     lambda: face_shows(session.screenshot(), left, top, k, go_pressed, GO_FACE), 10)
        except Failure:
            raise Failure("Start did not press Go at scale 2")
        pad.set(0)
        wait_for_first_piece(session, left, top, k, "Start let go at scale 2 started no game")
        close_game(session, program, left, top, k)
    finally:
        set_desktop_dpi(session, before)


def case_pad_none(session):
    """Neither XInput DLL: the program starts and plays by keys and mouse."""
    check(subprocess.run([session.args.tool, "save", "Tux", "777"], cwd=session.scratch).returncode == 0,
          "the Linux build did not write VORN.DAT")
    session.env["WINEDLLOVERRIDES"] = NO_XINPUT
    program = session.start_game()
    left, top = session.frame()[:2]
    wait_for_first_picture(session, left, top, "no-xinput.ppm")
    session.click(left + GO_BUTTON[0], top + GO_BUTTON[1])
    before = settled_piece(session, (left, top))
    session.xdotool("key", "--delay", "150", "Left")
    one_left = sorted(c - 1 for c, _ in before)
    try:
        settled_piece(session, (left, top), lambda cells: sorted(c for c, _ in cells) == one_left)
    except Failure as failure:
        raise Failure("without XInput the Left key did not move the piece from %r: %s" % (before, failure))
    close_game(session, program, left, top)


def make_prefix(args):
    shutil.rmtree(args.prefix, ignore_errors=True)
    session = Session(args, os.path.dirname(args.prefix))
    try:
        check(session.run(["wineboot", "-i"], timeout=180).returncode == 0, "wineboot failed")
        # No sound device: every sound returns at once, in either mode.
        session.run(["wine", "reg", "add", r"HKCU\Software\Wine\Drivers", "/v", "Audio", "/d", "", "/f"])
    finally:
        session.close()


CASES = {"first-start": case_first_start, "second-start": case_second_start, "linux-file": case_linux_file,
         "name-dialog": case_name_dialog, "high-dpi": case_high_dpi, "dpi-fit": case_dpi_fit,
         "read-only": case_read_only, "two-copies-a-then-b": case_two_copies_a_then_b, "two-copies-b-then-a": case_two_copies_b_then_a,
         "two-copies-together": case_two_copies_together, "two-copies-killed": case_two_copies_killed,
         "pad-game": case_pad_game, "pad-error-box": case_pad_error_box, "pad-name-dialog": case_pad_name_dialog,
         "pad-game-over": case_pad_game_over, "pad-high-dpi": case_pad_high_dpi, "pad-none": case_pad_none}
# The screen of each case, where it is not the usual one.
SCREENS = {"high-dpi": (1920, 1200), "pad-high-dpi": (1920, 1200)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=["prefix"] + sorted(CASES))
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--bitmaps", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--scratch", required=True)
    args = parser.parse_args()
    args.prefix = os.path.abspath(args.prefix)
    for path in (args.exe, args.probe, args.tool):
        if not os.path.exists(path):
            print("FAIL: %s is missing (build every target of both builds)" % path)
            return 1
    try:
        if args.case == "prefix":
            make_prefix(args)
            return 0
        scratch = os.path.join(args.scratch, args.case)
        shutil.rmtree(scratch, ignore_errors=True)
        os.makedirs(scratch)
        session = Session(args, scratch, SCREENS.get(args.case, SCREEN))
        try:
            CASES[args.case](session)
        finally:
            session.close()
    except (Failure, subprocess.TimeoutExpired) as failure:
        print("FAIL:", failure)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
