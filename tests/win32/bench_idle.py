#!/usr/bin/env python3
"""Prints what the Windows program costs under Wine while it waits on its game
screen: the processor time of the program and of its Wine server over a
stretch of seconds, without any XInput DLL, with Wine's own XInput (which
never reports a pad), and with the tests' stand-in XInput without and with a
pad connected (in its first seconds, and once left alone). Figures only: nothing here passes or fails.

    tests/win32/bench_idle.py --exe build-win32/quarvelle.exe \\
        --tool build/tests/win32/vorn_file_tool [--prefix DIR] [--seconds 10]

The stand-in reads its state from a file on every call, so the figure with a
pad is an upper bound for a real XInput DLL; the last figure has it keep an
idle pad in memory instead, which is the program's own cost of reading. Without --prefix a fresh Wine
prefix is made in a temporary folder (about a minute) and removed after.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_session as ws  # noqa: E402


def clock_ticks(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wine_server(prefix):
    """The pid of the Wine server of `prefix`, or None."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % entry) as comm:
                if not comm.read().startswith("wineserver"):
                    continue
            with open("/proc/%s/environ" % entry, "rb") as environ:
                if ("WINEPREFIX=" + prefix).encode() in environ.read().split(b"\0"):
                    return int(entry)
        except OSError:
            continue
    return None


def measure(args, label, seconds, pad_state=None, overrides=None, quiet_pad=False, settle=1.0):
    """Starts the program in a scratch folder of its own, waits for its first
    picture (and, with a pad, for its polling), then counts processor time."""
    scratch = tempfile.mkdtemp(prefix="bench-", dir=args.scratch)
    session = ws.Session(args, scratch)
    try:
        subprocess.run([args.tool, "save", "Tux", "777"], cwd=scratch, check=True)
        pad = None
        if pad_state is not None:
            pad = ws.Pad(session)
            pad.set(connected=pad_state, wait=False)
        if quiet_pad:
            # A pad the stand-in keeps in memory: no file is read or written.
            for name in ("QUARVELLE_PAD_STATE", "QUARVELLE_PAD_SEEN"):
                session.env.pop(name)
            session.env["QUARVELLE_PAD_IDLE"] = "1"
            pad = None
        if overrides is not None:
            session.env["WINEDLLOVERRIDES"] = overrides
        program = session.start_game()
        left, top = session.frame()[:2]
        console = ws.read_bitmap(os.path.join(args.bitmaps, "Console.bmp"))
        ws.wait_for_first_picture(session, left, top, console, "bench.ppm")
        if pad is not None and pad_state:
            pad.wait_polling()
        time.sleep(settle)  # the start-up's last messages, or the pad left alone
        server = wine_server(args.prefix)
        hz = os.sysconf("SC_CLK_TCK")
        start = (clock_ticks(program.pid), clock_ticks(server) if server else 0)
        calls = pad.seen()[1] if pad else 0
        time.sleep(seconds)
        used = (clock_ticks(program.pid) - start[0], (clock_ticks(server) - start[1]) if server else 0)
        calls = (pad.seen()[1] - calls) if pad else None
        print("%-44s program %5.2f %%  wineserver %s%s" % (
            label, 100.0 * used[0] / hz / seconds,
            "%5.2f %%" % (100.0 * used[1] / hz / seconds) if server else "not found",
            "" if calls is None else "  (%d XInputGetState calls)" % calls))
        sys.stdout.flush()
        ws.close_game(session, program, left, top)
    finally:
        session.close()
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--probe", help="window_probe.exe; beside the program by default")
    parser.add_argument("--bitmaps", default=os.path.join(here, "..", "..", "resources", "bitmaps"))
    parser.add_argument("--prefix", help="a Wine prefix made by wine_session.py prefix")
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()
    args.exe = os.path.abspath(args.exe)
    args.tool = os.path.abspath(args.tool)
    args.probe = os.path.abspath(args.probe or os.path.join(os.path.dirname(args.exe), "window_probe.exe"))
    args.scratch = tempfile.mkdtemp(prefix="quarvelle-bench-")
    made = args.prefix is None
    args.prefix = os.path.abspath(args.prefix or os.path.join(args.scratch, "prefix"))
    try:
        if made:
            ws.make_prefix(args)
        print("idle game screen under Wine, %.0f s each:" % args.seconds)
        measure(args, "no XInput DLL", args.seconds, overrides=ws.NO_XINPUT)
        measure(args, "Wine's XInput (no pad)", args.seconds)
        measure(args, "stand-in XInput, no pad", args.seconds, pad_state=False)
        # The program reads a pad every 30 ms, and every 100 ms once it has
        # been left alone for 10 s.
        for quiet in (False, True):
            kept = ", kept in memory" if quiet else ""
            measure(args, "pad connected, just found%s" % kept, 8.0, pad_state=True, quiet_pad=quiet)
            measure(args, "pad connected, left alone%s" % kept, args.seconds, pad_state=True, quiet_pad=quiet,
                    settle=11.0)
    except ws.Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        shutil.rmtree(args.scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
