#!/usr/bin/env python3
"""Plays the real Linux program with a gamepad under its own Xvfb. The pad is
SDL's virtual game controller, attached inside the program by the preloaded
test library (virtual_pad.cpp) and played through a FIFO. One case per run:
play, hotplug, error_box, name_dialog, name_dialog_quit, focus.

    pad_test.py CASE PROGRAM PRELOAD_LIBRARY
"""

import errno
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from x_session import Failure, check, verdict, wait_for  # noqa: E402
from window_test import (GO, Session, answer_first_start, check_score_file, console_rim, dark,  # noqa: E402
                         dialog_shown, filled_cells, read_scores)

# The field's columns run 0 to 9.
LAST_COLUMN = 9


def pad_environment(library, fifo, at_start=True):
    """What the program's environment needs for the test pad."""
    return dict(LD_PRELOAD=library, QUARVELLE_TEST_PAD=fifo, QUARVELLE_TEST_PAD_AT_START="1" if at_start else "0")


def play_pad(fifo, *lines):
    """Hands lines to the test pad, once the program listens."""
    end = time.monotonic() + 20
    while True:
        try:
            fd = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
            break
        except OSError as error:
            if error.errno != errno.ENXIO or time.monotonic() > end:
                raise Failure("the program does not listen to the test pad")
            time.sleep(0.02)
    try:
        os.write(fd, "".join(line + "\n" for line in lines).encode())
    finally:
        os.close(fd)


class PadSession(Session):
    """The program with the test pad preloaded; `at_start` plugs it in
    before the program looks for pads."""

    def __init__(self, program, library, at_start=True):
        super().__init__(program)
        self.fifo = os.path.join(self.scratch, "pad")
        os.mkfifo(self.fifo)
        self.library = library
        self.at_start = at_start

    def __enter__(self):
        super().__enter__()
        self.env.update(pad_environment(self.library, self.fifo, self.at_start))
        return self

    def pad(self, *lines):
        play_pad(self.fifo, *lines)

    def first_picture(self):
        return wait_for("the first picture", lambda: (lambda p: p if not dark(p.at(60, 60)) else None)(self.screen()))


def moved(cells, columns):
    """The piece `columns` to the side, and perhaps a row or two lower for the
    ticks that came meanwhile."""
    return [{(r + down, c + columns) for r, c in cells} for down in (0, 1, 2)]


SQUARE = frozenset({(0, 0), (0, 1), (1, 0), (1, 1)})


def shape(cells):
    """The piece's cells from its top-left corner: what a turn changes and a
    move or a tick does not."""
    top, left = min(r for r, _ in cells), min(c for _, c in cells)
    return frozenset((r - top, c - left) for r, c in cells)


def go_face(session):
    return session.screen().region(GO[0] - 30, GO[1] - 10, 60, 20)


def start_with_pad(session):
    """Start (Go) begins a game: the first piece shows."""
    session.write_scores()
    session.start()
    session.focus()
    session.first_picture()
    session.pad("tap start")
    return wait_for("a piece after Start", lambda: filled_cells(session.screen()))


def case_play(session):
    cells = start_with_pad(session)
    # A tap of the d-pad is one key press: one column.
    session.pad("tap left")
    cells = wait_for("the piece one column to the left", lambda: (lambda f: f if f in moved(cells, -1) else None)(
        filled_cells(session.screen())))

    # Four turns bring every piece back: one from the d-pad, one from the
    # south button, two from the Up key; each pad turn turns as a key does.
    # Away from the top first, where a turn may have no room.
    cells = wait_for("the piece two rows down", lambda: (lambda f: f if min(r for r, _ in f) >= 2 else None)(
        filled_cells(session.screen())), 30)
    square = shape(cells) == SQUARE
    shapes = [shape(cells)]
    for kind, name in (("pad", "up"), ("pad", "a"), ("key", "Up"), ("key", "Up")):
        if kind == "pad":
            session.pad("tap " + name)
        else:
            session.key(name)
        if square:
            time.sleep(0.3)  # a square shows no turn; the last check still holds
        else:
            wait_for("the turn by the %s's %s" % (kind, name),
                     lambda: shape(filled_cells(session.screen())) != shapes[-1], 5)
        shapes.append(shape(filled_cells(session.screen())))
    after = filled_cells(session.screen())
    check(after in [{(r + down, c) for r, c in cells} for down in range(5)],
          "four turns by pad and key did not bring the piece back: %s, then %s" % (sorted(cells), sorted(after)))

    # Held to the right, the d-pad repeats until the piece meets the wall.
    session.pad("press right")
    wait_for("the piece at the right wall", lambda: max(c for _, c in filled_cells(session.screen())) == LAST_COLUMN)
    session.pad("release right")

    # Back presses Pause: the Go face changes and the field stands still.
    running = go_face(session)
    session.pad("tap back")
    wait_for("the pause", lambda: go_face(session) != running)
    paused = filled_cells(session.screen())
    session.pad("tap left")
    time.sleep(1.5)  # more than a tick at level 1
    check(filled_cells(session.screen()) == paused, "the field moved while paused")


def case_hotplug(session):
    session.write_scores()
    session.start()
    session.focus()
    session.first_picture()
    session.click(GO)
    cells = wait_for("a piece", lambda: filled_cells(session.screen()))
    # Plugged in mid-game, the pad is found and plays.
    session.pad("attach", "press left")
    wait_for("the piece at the left wall, by the pad plugged in",
             lambda: min(c for _, c in filled_cells(session.screen())) == 0)
    session.pad("release left")
    # Pulled out while held to the right, it stops; plugged in again, it plays again.
    session.pad("press right")
    wait_for("the piece leaving the wall", lambda: min(c for _, c in filled_cells(session.screen())) > 0)
    session.pad("detach")
    time.sleep(0.3)
    settled = {c for _, c in filled_cells(session.screen())}
    time.sleep(0.5)
    check({c for _, c in filled_cells(session.screen())} == settled, "the piece went on moving with the pad pulled out")
    check(session.game.poll() is None, "the program ended when the pad was pulled out")
    session.pad("attach", "press left")
    wait_for("the piece at the left wall again", lambda: min(c for _, c in filled_cells(session.screen())) == 0)
    session.pad("release left")
    del cells


def case_error_box(session):
    """First start, no VORN.DAT: the Error box, answered with the south button."""
    answer_first_start(session, lambda: session.pad("tap a"))


def play_to_name_dialog(session):
    """A whole game with the pad alone: Start, the d-pad held down until the
    game ends and the name dialog shows. Returns the first picture."""
    session.write_scores(["Ann;%d;1;0" % s for s in (50, 40, 30, 20, 10)])
    session.start()
    session.focus()
    first = session.first_picture()
    session.pad("tap start")
    wait_for("a piece after Start", lambda: filled_cells(session.screen()))
    session.pad("press down")
    try:
        wait_for("the name dialog", lambda: dialog_shown(session.screen()), 90)
    finally:
        session.pad("release down")
    return first


def unknown_saved(session):
    def saved():
        lines = read_scores(session.vorn_path())
        return lines if any(line.startswith(b"Unknown;") for line in lines[1:6]) else None
    check_score_file(wait_for("Unknown saved", saved))


def case_name_dialog(session):
    """The south button answers the dialog as Return: "Play again" with the
    empty box, which enters "Unknown"."""
    first = play_to_name_dialog(session)
    session.pad("tap a")
    unknown_saved(session)
    # Nothing of the closed dialog stays beside the high-score page.
    wait_for("the rim repainted", lambda: console_rim(session.screen()) == console_rim(first))
    # On the high-score page Start first returns to the game, then presses Go:
    # a new game's first piece, alone in the field.
    session.pad("tap start")
    wait_for("a new game after Start on the high-score page",
             lambda: (lambda f: len(f) == 4 and max(r for r, _ in f) <= 3)(filled_cells(session.screen())))


def case_name_dialog_quit(session):
    """Left moves the focus back from the edit box to "Quit game", which the
    south button then presses; the east button, as Escape, closes nothing."""
    play_to_name_dialog(session)
    session.pad("tap b")
    session.pad("tap left")
    session.pad("tap a")
    check(session.exit_code() == 0, "Quit game did not end the program with code 0")
    unknown_saved(session)


def case_focus(session):
    """Without the focus the pad does nothing: losing it paused the game, as
    for the keys, and Start does not resume it; with the focus back, it does,
    and the pad plays."""
    start_with_pad(session)
    running = go_face(session)
    root = session.run("xwininfo", "-root").split("Window id:")[1].split()[0]
    session.run("xdotool", "windowfocus", root)
    wait_for("the pause on losing the focus", lambda: go_face(session) != running)
    before = filled_cells(session.screen())
    session.pad("press start", "press left")
    time.sleep(2.0)  # more than two ticks at level 1, and many readings, had the window the focus
    session.pad("release start")
    time.sleep(0.5)
    check(filled_cells(session.screen()) == before, "the pad played while the window had no focus")
    session.focus()
    session.pad("tap start")
    wait_for("the piece at the left wall once the window has the focus",
             lambda: min(c for _, c in filled_cells(session.screen())) == 0)
    session.pad("release left")


CASES = {
    "play": (case_play, True),
    "hotplug": (case_hotplug, False),
    "error_box": (case_error_box, True),
    "name_dialog": (case_name_dialog, True),
    "name_dialog_quit": (case_name_dialog_quit, True),
    "focus": (case_focus, True),
}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in CASES:
        print("usage: pad_test.py {%s} PROGRAM PRELOAD_LIBRARY" % ",".join(CASES))
        return 2
    case, at_start = CASES[sys.argv[1]]
    with PadSession(os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]), at_start) as session:
        return verdict(lambda: case(session))


if __name__ == "__main__":
    sys.exit(main())
