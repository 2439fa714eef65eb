#!/usr/bin/env python3
"""The page in a real headless Chromium, served from 127.0.0.1, driven over
the DevTools protocol; the Linux program beside it under its own Xvfb where a
case compares the two. One case per run (all of them without an argument):

  first_start  the Error box, the default bytes in localStorage, the ended
               page and "Start again", then a start that shows the console
  against_sdl  the start screen and a finished game equal the Linux
               program's pictures outside text; the name dialog takes a name
               (13 storable characters of what is typed); the stored bytes
               load in the Linux program without its Error box
  from_sdl     a table saved by the Linux program, loaded with "Load
               VORN.DAT...", shows on the high-score page and "Save VORN.DAT"
               gives its bytes back; a damaged one is refused and changes
               nothing
  scale        devicePixelRatio 2 and 3 show each game pixel as k by k device
               pixels of its colour; a viewport too small lowers k
  window       the first click starts the sound and all nine cues decode;
               focus loss pauses and Go resumes; minimise folds the picture to
               its caption and a click unfolds it; the caption drag moves it
  endings      the close button, Quit and No to "Play again?" all end in the
               ended page
  full_storage a save into a full storage asks Retry/Cancel and keeps the
               old bytes
  refused_storage  a browser that refuses storage: the write question, then
               the start-up says the table could not be written
  two_tabs     another tab holds the score lock and saves its own entry
               while this one saves: this tab waits, then both entries stay
  offline      the browser can install the page as an app; once loaded, a
               reload without the server starts the game
  keep_storage the browser is asked to keep the page's storage once the table
               is written, and once a start finds it; without
               navigator.storage the page plays on
  phone_save   on a phone "Save VORN.DAT" hands the table to the share sheet
  gamepad      a pad alone (navigator.getGamepads replaced): Start starts,
               the d-pad and south move and turn as the keys do, the stick
               past its dead zone is the d-pad, a held direction repeats, a
               pad pulled out lets go, Back pauses, one
               plugged in mid-game works; no pad read, frame or timer asked
               for while no pad is connected
  gamepad_refused  without the Gamepad API, or with it refused, the keys play
  gamepad_dialogs  the Error box and the name dialog answered by the pad's
               south button; the name entered is "Unknown"
  home_screen  the manifest's icons exist at the sizes they claim, 192 and
               512 pixels and a maskable one among them; the app opens full
               screen; the theme colour, description and apple-touch-icon
  touch_layout on a phone standing and lying, a narrow phone and a tablet
               (touch only): the six pad buttons at least 48 by 48, inside
               the viewport, clear of the picture and of each other, the
               tools folded into a menu; every game pixel k by k device
               pixels, the tablet's k above the phone's; drags and a pinch
               neither scroll nor zoom; turning the phone keeps the game;
               on a desktop without touch there is no pad
  touch_game   a whole game by touch alone: Go on the pad starts it (and the
               sound), the pad and the field's gestures move and turn the
               piece as the keys do, Pause pauses, a held button repeats
               until lifted, the game ends and the name dialog takes a name
  touch_focus  leaving the page pauses the game every time, also after a blur
               that no focus followed; a tap on an inactive page activates it
               before it acts

Usage: page_test.py --page <folder> --sdl <Linux program> [case]"""

import argparse
import json
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "sdl"))
from devtools import Browser, Failure, Server, check, wait_for  # noqa: E402

GUARD = b"[Do not cheat!]" + b" " * 173 + b"."
DEFAULT_FILE = (GUARD + b"\r\n" + b"".join(b"Unknown;%d;1;0\r\n" % s for s in (50, 40, 30, 20, 10)) + b"5675\r\n")

# Window points of the painted controls.
GO, PAUSE, ABOUT, QUIT = (73, 73), (73, 107), (73, 141), (73, 175)
MINIMISE, CLOSE, CAPTION = (312, 15), (333, 15), (150, 10)
FIELD = (130, 40, 200, 360)  # the well: x, y, width, height
SCORE_BOX = (39, 320, 70, 22)
# The Linux program's name dialog, painted into its picture: its frame in
# window points (its dialog units at the font's 7 by 13 base units).
SDL_NAME_DIALOG = (57, 116, 286, 136)

# Held still for the dealer on both sides, so that both deal the same pieces.
STEADY_EPOCH_MS = 1767268800000  # 2026-01-01 12:00:00 UTC

# Run in the page before its own scripts: the clock the dealer is seeded from
# held still, and where each text was written, to leave text out of the
# comparison (glyph edges are the browser's).
PAGE_HOOKS = """
Date.now = () => %d;
window.__texts = [];
const fillText = CanvasRenderingContext2D.prototype.fillText;
CanvasRenderingContext2D.prototype.fillText = function (text, x, y) {
  window.__texts.push([text, x, y, this.measureText(text).width]);
  return fillText.apply(this, arguments);
};
""" % STEADY_EPOCH_MS


def table_file(records):
    """A VORN.DAT as the game writes it, from (name bytes, score, level, lines)."""
    lines = b"".join(b"%s;%d;%d;%d\n" % r for r in records)
    return GUARD + b"\r\n" + lines.replace(b"\n", b"\r\n") + b"%d\r\n" % sum(lines)


def records_of(data):
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    return [tuple(line.split(b";")) for line in lines[1:6]]


class Page:
    """The built page on its own server, in a fresh browser."""

    def __init__(self, folder, dpr=1, width=800, height=600, hooks=True, mobile=False):
        self.server = Server(folder)
        self.browser = Browser(dpr, width, height)
        if mobile:
            self.browser.metrics(dpr, width, height, mobile=True)
        if hooks:
            self.browser.send("Page.addScriptToEvaluateOnNewDocument", source=PAGE_HOOKS)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.browser.close()
        self.server.stop()

    def open(self, table=DEFAULT_FILE):
        """Opens the page with `table` in its storage (None: a first start)."""
        b = self.browser
        b.send("Page.navigate", url=self.server.url + "favicon-none")  # the origin, to reach its storage
        wait_for("the origin", lambda: b.evaluate("document.readyState") == "complete")
        b.evaluate("localStorage.clear()")
        if table is not None:
            b.store_table(table)
        b.go(self.server.url)
        if table is not None:
            self.wait_console()

    def leaving(self):
        """Marks the document before a step that starts the page anew, so
        that wait_console waits for the new one: the old one has drawn its
        console already."""
        self.browser.evaluate("window.__leaving = true")

    def wait_console(self):
        # The console's three boxes: level, score and the best score.
        wait_for("the console", lambda: self.browser.evaluate(
            "!window.__leaving && window.__texts && window.__texts.length >= 3"))

    def play_until_dialog(self):
        """Go, then Down held (a key press every few milliseconds) until the
        game has ended in a box or the name dialog."""
        b = self.browser
        b.click(*GO)
        end = time.monotonic() + 180
        while not b.open_dialogs():
            check(time.monotonic() < end, "the game did not end")
            b.key("ArrowDown", vk=40)
        return b.open_dialogs()

    def text_boxes(self):
        """Where the page wrote text: (x, y, w, h) a few pixels wider than the
        glyphs, as the Linux program's text may stand a pixel or two apart."""
        return [(int(x) - 5, int(y) - 11 - 3, int(w) + 10, 13 + 6) for _, x, y, w in
                self.browser.evaluate("window.__texts")]


def inside(point, boxes):
    x, y = point
    return any(bx <= x < bx + bw and by <= y < by + bh for bx, by, bw, bh in boxes)


def differences(web, sdl, leave_out):
    """Points where the page's picture and the Linux program's differ, outside
    the boxes left out: at most 10."""
    found = []
    for y in range(420):
        for x in range(350):
            if inside((x, y), leave_out):
                continue
            if web.getpixel((x, y)) != sdl.at(x, y):
                found.append((x, y, web.getpixel((x, y)), sdl.at(x, y)))
                if len(found) == 10:
                    return found
    return found


def case_first_start(args):
    with Page(args.page) as page:
        b = page.browser
        page.open(table=None)
        boxes = wait_for("the Error box", b.open_dialogs)
        check(boxes == [{"text": "Error\n\nHigh score file corrupted or missing, please restart game.\n\nOK",
                         "buttons": ["OK"]}], "the first start shows %s" % boxes)
        check(b.stored_table() == DEFAULT_FILE, "the stored table is not the default file: %r" % b.stored_table())
        b.key("Enter", key="Enter", vk=13, text="\r")  # Return answers the box, as on the desktop
        wait_for("the ended page", lambda: b.evaluate(
            "!document.getElementById('ended').hidden && document.getElementById('ended').innerText"))
        ended = b.evaluate("document.getElementById('ended').innerText")
        check("Quarvelle has ended." in ended and "Start again" in ended, "the ended page says %r" % ended)
        check(b.evaluate("document.getElementById('picture').hidden"), "the picture still shows")
        page.leaving()
        b.click_button("Start again")
        page.wait_console()
        check(not b.open_dialogs(), "the second start shows a box: %s" % b.open_dialogs())
        check(b.stored_table() == DEFAULT_FILE, "the second start changed the table")
        picture = b.canvas_pixels()
        check(picture.getpixel((60, 60)) != (0, 0, 0), "the console is not drawn")


def case_against_sdl(args):
    from scale_test import ScaledSession
    from x_session import XSession
    with ScaledSession(args.sdl, (1920, 1200), None, steady_clock=True) as session:
        sdl_start = session.first_picture()
        sdl_end = session.play_until_name_dialog()

    with Page(args.page) as page:
        b = page.browser
        page.open()
        start = b.canvas_pixels()
        faults = differences(start, sdl_start, page.text_boxes())
        start.save(os.path.join(args.shots, "web-start.png"))
        check(not faults, "the start screen differs from the Linux program's at %s" % faults)

        dialogs = page.play_until_dialog()
        check(len(dialogs) == 1 and dialogs[0]["buttons"] == ["Play again", "Quit game"] and
              dialogs[0]["text"].split() == "You made it to the HighScore list! Give me your name Play again Quit "
              "game".split(),
              "the game ended in %s" % dialogs)
        finished = b.canvas_pixels()
        finished.save(os.path.join(args.shots, "web-finished.png"))
        b.screenshot(os.path.join(args.shots, "web-name-dialog.png"))
        faults = differences(finished, sdl_end, page.text_boxes() + [SDL_NAME_DIALOG, SCORE_BOX])
        check(not faults, "the finished game differs from the Linux program's at %s" % faults)

        # Only characters the code page stores are taken, and 13 of them.
        b.type_text("Zo\u00eb \u20ac\u2713\u4e2dabcdefghijklmn")
        typed = b.evaluate("document.getElementById('name-input').value")
        check(typed == "Zo\u00eb \u20acabcdefgh", "the name input holds %r" % typed)
        b.key("Enter", key="Enter", vk=13, text="\r")  # Return is "Play again"
        wait_for("the dialog to close", lambda: not b.open_dialogs())
        stored = wait_for("the saved table", lambda: (lambda t: t if t != DEFAULT_FILE else None)(b.stored_table()))
        names = [r[0] for r in records_of(stored)]
        check("Zo\u00eb \u20acabcdefgh".encode("cp1252") in names, "the table holds %s" % names)

    # The bytes the page stored start the Linux program without its Error box.
    scratch = os.path.join(args.shots, "sdl-reads-web")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    with open(os.path.join(scratch, "VORN.DAT"), "wb") as f:
        f.write(stored)
    with XSession((1280, 1024)) as x:
        x.env = dict(x.env, SDL_AUDIODRIVER="dummy")
        game = x.start([args.sdl], cwd=scratch)
        wait_for("the Linux program's window", lambda: "Quarvelle" in x.windows() or game.poll() is not None)
        window = wait_for("the game window", lambda: x.windows().get("Quarvelle"))
        wait_for("its console", lambda: max(x.screenshot((350, 420, window[3], window[4])).at(60, 60)) > 80)
        check("Error" not in x.windows(), "the Linux program showed its Error box")
        check(game.poll() is None, "the Linux program ended")
    with open(os.path.join(scratch, "VORN.DAT"), "rb") as f:
        check(f.read() == stored, "the Linux program rewrote the table")


def case_from_sdl(args):
    from scale_test import ScaledSession
    with ScaledSession(args.sdl, (1920, 1200), None) as session:
        session.play_until_name_dialog()
        session.x.xdotool("type", "--delay", "30", "Desk")
        session.x.xdotool("key", "Return")
        path = os.path.join(session.scratch, "VORN.DAT")
        saved = wait_for("the Linux program's save", lambda: (lambda d: d if b"Desk;" in d else None)(
            open(path, "rb").read()))
        offered = os.path.join(args.shots, "sdl-VORN.DAT")
        with open(offered, "wb") as f:
            f.write(saved)
        damaged = os.path.join(args.shots, "damaged-VORN.DAT")
        with open(damaged, "wb") as f:
            f.write(saved.replace(b"Desk;", b"Dusk;"))

    with Page(args.page) as page:
        b = page.browser
        page.open()
        b.send("DOM.enable")

        def offer(path):
            document = b.send("DOM.getDocument")["root"]["nodeId"]
            node = b.send("DOM.querySelector", nodeId=document, selector="#table-file")["nodeId"]
            b.send("DOM.setFileInputFiles", nodeId=node, files=[path])

        offer(damaged)
        refusal = wait_for("the refusal", b.open_dialogs)
        check("not loaded" in refusal[0]["text"] and "damaged" in refusal[0]["text"],
              "a damaged table is answered with %s" % refusal)
        check(b.stored_table() == DEFAULT_FILE, "a damaged table changed the stored one")
        b.click_button("OK")

        page.leaving()
        offer(offered)
        wait_for("the page to start anew with the table", lambda: b.stored_table() == saved)
        page.wait_console()
        b.click(*ABOUT)
        wait_for("the high-score page with the Linux program's entry", lambda: b.evaluate(
            "window.__texts.some((t) => t[0] === 'Desk')"))
        b.screenshot(os.path.join(args.shots, "web-high-scores.png"))

        # "Save VORN.DAT" hands back the very bytes, for the desktop.
        downloads = os.path.join(args.shots, "downloads")
        shutil.rmtree(downloads, ignore_errors=True)
        os.makedirs(downloads)
        b.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        b.click_button("Save VORN.DAT")
        path = os.path.join(downloads, "VORN.DAT")
        wait_for("the download", lambda: os.path.exists(path) and open(path, "rb").read() == saved)


def case_scale(args):
    small = None
    # (ratio, viewport in CSS pixels, k)
    for ratio, viewport, k in ((1, (800, 600), 1), (2, (800, 600), 2), (3, (800, 600), 3), (2.5, (800, 600), 3),
                               (1.4, (800, 600), 1), (2, (400, 400), 1)):
        with Page(args.page, dpr=ratio, width=viewport[0], height=viewport[1]) as page:
            b = page.browser
            page.open()
            picture = b.canvas_pixels()
            if small is None:
                small = picture
            check(list(picture.getdata()) == list(small.getdata()), "at ratio %s the picture drawn differs" % ratio)
            size = b.evaluate("(() => { const r = document.getElementById('quarvelle').getBoundingClientRect();"
                              " return [r.left, r.top, r.width, r.height]; })()")
            check(abs(size[2] - 350 * k / ratio) < 0.01 and abs(size[3] - 420 * k / ratio) < 0.01,
                  "at ratio %s the canvas takes %s CSS pixels, not k = %d" % (ratio, size, k))
            shot = b.screenshot(os.path.join(args.shots, "web-dpr%s.png" % ratio))
            left, top = round(size[0] * ratio), round(size[1] * ratio)
            faults = []
            for y in range(420):
                for x in range(350):
                    want = picture.getpixel((x, y))
                    for j in range(k):
                        for i in range(k):
                            if shot.getpixel((left + x * k + i, top + y * k + j)) != want:
                                faults.append((x, y))
                                break
                        else:
                            continue
                        break
                    if len(faults) == 10:
                        break
                if len(faults) == 10:
                    break
            check(not faults, "at ratio %s these pixels are no %d by %d blocks: %s" % (ratio, k, k, faults))


def field(page):
    picture = page.browser.canvas_pixels()
    x, y, w, h = FIELD
    return picture.crop((x, y, x + w, y + h)).tobytes()


def case_window(args):
    with Page(args.page) as page:
        b = page.browser
        page.open()
        b.click(*GO)
        # The first click starts the sound: all nine cues decode, the level-up
        # cue's Microsoft ADPCM included, which the page unpacks itself.
        wait_for("the nine sounds", lambda: b.evaluate("QV.decodedSounds()") == list(range(801, 810)))
        wait_for("a piece", lambda: any(field(page)))
        b.evaluate("window.dispatchEvent(new FocusEvent('blur'))")
        # Paused: ticks go on arriving and move nothing.
        b.ping()
        still = field(page)
        count = b.evaluate("QV.shownCount")
        wait_for("three more ticks", lambda: b.evaluate("QV.shownCount") >= count + 3, limit=10)
        check(field(page) == still, "the piece moved while the page had lost the focus")
        b.evaluate("window.dispatchEvent(new FocusEvent('focus'))")
        wait_for("a tick after the focus came back", lambda: b.evaluate("QV.shownCount") >= count + 5, limit=10)
        check(field(page) == still, "the focus coming back resumed the game")
        b.click(*GO)
        wait_for("the piece to fall on after Go", lambda: field(page) != still, limit=10)

        # Minimise folds to the caption and pauses; a click there unfolds.
        b.click(*MINIMISE)
        wait_for("the fold", lambda: abs(b.evaluate("document.getElementById('picture').getBoundingClientRect()"
                                                    ".height") - 22) < 0.01)
        b.screenshot(os.path.join(args.shots, "web-folded.png"))
        folded = field(page)
        count = b.evaluate("QV.shownCount")
        wait_for("ticks while folded", lambda: b.evaluate("QV.shownCount") >= count + 3, limit=10)
        check(field(page) == folded, "the game ran on while folded")
        b.click(*CAPTION)
        wait_for("the unfolding", lambda: abs(b.evaluate(
            "document.getElementById('picture').getBoundingClientRect().height") - 420) < 0.01)

        # The caption drag moves the picture by whole pixels; the game goes on paused.
        before = b.evaluate("document.getElementById('picture').getBoundingClientRect().left")
        cx, cy = b.canvas_point(*CAPTION)
        b.mouse("mousePressed", cx, cy)
        b.mouse("mouseMoved", cx + 40, cy + 30)
        b.mouse("mouseReleased", cx + 40, cy + 30)
        after = b.evaluate("document.getElementById('picture').getBoundingClientRect().left")
        check(after == before + 40, "the drag moved the picture from %s to %s" % (before, after))



def ended(b):
    return b.evaluate("!document.getElementById('ended').hidden && document.getElementById('picture').hidden")


def case_endings(args):
    """Every way the game ends shows the same ended page."""
    def close(page):
        page.browser.click(*CLOSE)

    def quit_button(page):
        page.browser.click(*QUIT)

    def no_more(page):
        boxes = page.play_until_dialog()
        check(boxes == [{"text": "Game Over\n\nPlay again?\n\nYes\nNo", "buttons": ["Yes", "No"]}],
              "a game below the table ends in %s" % boxes)
        page.browser.key("Escape", key="Escape", vk=27)  # a Yes/No question cannot be escaped
        page.browser.ping()
        check(page.browser.open_dialogs() == boxes, "Escape closed the question")
        page.browser.click_button("No")

    best = table_file([(b"Best", 99999, 9, 90)] * 5)
    for name, end in (("the close button", close), ("Quit", quit_button), ("No to another game", no_more)):
        with Page(args.page) as page:
            page.open(best)
            end(page)
            wait_for("the ended page after %s" % name, lambda: ended(page.browser))
            check(page.browser.stored_table() == best, "%s changed the table" % name)


def case_full_storage(args):
    with Page(args.page) as page:
        b = page.browser
        page.open(table_file([(b"Unknown", 0, 1, 0)] * 5))
        old = b.stored_table()
        # Fills the origin's storage to the last character it takes.
        b.evaluate("""(() => {
          let size = 1 << 20, n = 0;
          while (size >= 1) {
            try { localStorage.setItem('filler' + n, 'x'.repeat(size)); n += 1; } catch (e) { size >>= 1; }
          }
        })()""")
        dialogs = page.play_until_dialog()
        check(dialogs[0]["buttons"] == ["Play again", "Quit game"], "the game ended in %s" % dialogs)
        b.type_text("Full")
        b.click_button("Play again")
        box = wait_for("the full-storage question", lambda: [d for d in b.open_dialogs() if "Retry" in d["buttons"]])
        check(box[0] == {"text": "Error\n\nCannot write file, the disk is full.\n\nRetry\nCancel",
                         "buttons": ["Retry", "Cancel"]}, "a full storage asks %s" % box)
        b.screenshot(os.path.join(args.shots, "web-full-storage-box.png"))
        b.click_button("Retry")
        wait_for("the retry to give up quietly", lambda: not b.open_dialogs())
        check(b.stored_table() == old, "a failed save changed the stored bytes")
        check(not b.evaluate("Object.keys(localStorage).some((k) => k.endsWith('.tmp'))"),
              "a failed save left its temporary item")
        b.click(*ABOUT)  # the table in memory holds the entry all the same
        wait_for("the entry on the high-score page", lambda: b.evaluate(
            "window.__texts.some((t) => t[0] === 'Full')"))


def case_two_tabs(args):
    low = [(b"Unknown", 0, 1, 0)] * 5
    with Page(args.page) as page:
        b = page.browser
        page.open(table_file(low))
        # The other tab's save holds the lock, as a tab of the same page at
        # the same origin would: this tab's save must wait for it.
        check(b.evaluate("navigator.locks.request('VORN.DAT.lock', () => new Promise((release) => "
                         "{ window.__release = release; })) && 1") == 1, "the page has no locks")
        dialogs = page.play_until_dialog()
        check(dialogs[0]["buttons"] == ["Play again", "Quit game"], "the game ended in %s" % dialogs)
        b.type_text("Anna")
        b.click_button("Play again")
        # What the other tab saves while it holds the lock.
        theirs = table_file([(b"Bert", 9999, 4, 30)] + low[:4])
        b.store_table(theirs)
        check(b.stored_table() == theirs, "this tab saved while the other held the lock")
        b.evaluate("window.__release()")
        stored = wait_for("this tab's save", lambda: (lambda t: t if b"Anna" in t else None)(b.stored_table()))
        names = [r[0] for r in records_of(stored)]
        check(names[0] == b"Bert" and b"Anna" in names, "the stored table holds %s" % names)


def case_refused_storage(args):
    """A browser that refuses the page its storage: the write is asked about,
    then the start-up says the table could not be written, and the game ends."""
    with Page(args.page) as page:
        b = page.browser
        b.send("Page.addScriptToEvaluateOnNewDocument", source=(
            "Object.defineProperty(window, 'localStorage', {get() {"
            " throw new DOMException('The page may not store anything.', 'SecurityError'); }});"))
        b.send("Page.navigate", url=page.server.url)
        question = wait_for("the write question", b.open_dialogs)
        check(question == [{"text": "Error\n\nCannot write file, is disk write protected?\n\nRetry\nCancel",
                            "buttons": ["Retry", "Cancel"]}], "refused storage asks %s" % question)
        b.click_button("Cancel")
        told = wait_for("the start-up's message", lambda: [d for d in b.open_dialogs() if d["buttons"] == ["OK"]])
        check(told[0]["text"].startswith("Error\n\nHigh score file could not be written:"),
              "refused storage is told as %r" % told[0]["text"])
        b.click_button("OK")
        wait_for("the ended page", lambda: ended(b))


def case_offline(args):
    with Page(args.page) as page:
        b = page.browser
        page.open()
        wait_for("the service worker", lambda: b.evaluate(
            "navigator.serviceWorker.ready.then((r) => !!r.active)", wait=True))
        errors = b.send("Page.getInstallabilityErrors")["installabilityErrors"]
        check(errors == [], "the browser cannot install the page as an app: %s" % errors)
        port = page.server.port
        page.server.stop()
        b.send("Network.enable")
        b.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
               uploadThroughput=-1)
        page.leaving()
        b.reload()
        page.wait_console()
        check(not b.open_dialogs(), "the offline start shows %s" % b.open_dialogs())
        check(b.canvas_pixels().getpixel((60, 60)) != (0, 0, 0), "the offline start drew no console")
        page.server = Server(args.page, port)  # for the closing step


def png_size(path):
    """The width and height in a PNG file's header."""
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", "%s is no PNG" % path)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def case_home_screen(args):
    with Page(args.page) as page:
        b = page.browser
        page.open()
        manifest = b.evaluate("fetch('manifest.webmanifest').then((a) => a.json())", wait=True)
        check(manifest["display"] in ("fullscreen", "standalone"), "the app opens as %r" % manifest["display"])
        # Every icon is there at the size it claims; a phone finds its 192
        # and 512 pixel icons and a maskable one.
        offered = set()
        for icon in manifest["icons"]:
            path = os.path.join(args.page, icon["src"])
            check(os.path.exists(path), "the manifest names %s, which the page lacks" % icon["src"])
            w, h = png_size(path)
            check(icon["sizes"] == "%dx%d" % (w, h) and icon["type"] == "image/png",
                  "%s is %dx%d, named %s" % (icon["src"], w, h, icon["sizes"]))
            for purpose in icon.get("purpose", "any").split():
                offered.add((w, purpose))
        for wanted in ((192, "any"), (512, "any"), (512, "maskable")):
            check(wanted in offered, "the manifest has no %d pixel icon for %r: %s" % (wanted + (sorted(offered),)))
        parsed = b.send("Page.getAppManifest")
        check(not parsed.get("errors"), "chromium finds faults in the manifest: %s" % parsed.get("errors"))
        head = b.evaluate("(() => { const meta = (n) => { const m = document.querySelector(`meta[name=\"${n}\"]`);"
                          " return m && m.content; };"
                          " const touch = document.querySelector('link[rel=\"apple-touch-icon\"]');"
                          " return {theme: meta('theme-color'), description: meta('description'),"
                          " touch: touch && [touch.getAttribute('href'), touch.getAttribute('sizes')]}; })()")
        check(head["theme"] and head["description"], "index.html lacks a theme colour or a description: %s" % head)
        check(head["touch"] and head["touch"][1] == "180x180" and
              png_size(os.path.join(args.page, head["touch"][0])) == (180, 180),
              "the apple-touch-icon is %s" % head["touch"])
        check(b.send("Page.getInstallabilityErrors")["installabilityErrors"] == [], "the page cannot be installed")


# Run before the page's scripts: navigator.storage.persist replaced by a
# recorder of each call and whether the table was stored at that moment.
PERSIST_RECORDER = """
window.__persist = [];
if (navigator.storage) {
  Object.defineProperty(navigator.storage, 'persist', {configurable: true, value: () => {
    window.__persist.push(localStorage.getItem('VORN.DAT') !== null);
    return Promise.resolve(true);
  }});
}
"""


def case_keep_storage(args):
    """The browser is asked to keep the page's storage once the table is
    written (at a first start), and once a start finds it; a browser that
    cannot be asked plays on."""
    with Page(args.page) as page:
        b = page.browser
        b.send("Page.addScriptToEvaluateOnNewDocument", source=PERSIST_RECORDER)
        page.open(table=None)
        wait_for("the Error box", b.open_dialogs)
        check(b.stored_table() == DEFAULT_FILE, "the first start stored no table")
        b.ping()
        check(b.evaluate("window.__persist") == [True],
              "a first start asked to keep the storage %s (True: with the table written)" % b.evaluate(
                  "window.__persist"))
        b.click_button("OK")
        wait_for("the ended page", lambda: ended(b))
        page.leaving()
        b.click_button("Start again")
        page.wait_console()
        check(b.evaluate("window.__persist") == [True], "a start with the table asked %s" % b.evaluate(
            "window.__persist"))
    with Page(args.page) as page:
        b = page.browser
        b.send("Page.addScriptToEvaluateOnNewDocument",
               source="Object.defineProperty(navigator, 'storage', {configurable: true, value: undefined});")
        page.open(table=None)
        boxes = wait_for("the Error box without navigator.storage", b.open_dialogs)
        check("High score file corrupted" in boxes[0]["text"], "without navigator.storage the page shows %s" % boxes)
        check(b.stored_table() == DEFAULT_FILE, "without navigator.storage no table was stored")


# Run before the page's scripts: a share sheet that takes files and records them.
SHARE_RECORDER = """
window.__shared = [];
navigator.canShare = (data) => !!(data && data.files && data.files.length);
navigator.share = (data) => data.files[0].arrayBuffer().then((bytes) => {
  window.__shared.push([data.files[0].name, Array.from(new Uint8Array(bytes))]);
});
"""


def case_phone_save(args):
    """On a phone "Save VORN.DAT" hands the table's bytes to the share sheet."""
    with Page(args.page, dpr=3, width=390, height=844) as page:
        b = page.browser
        b.send("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
        b.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        b.send("Page.addScriptToEvaluateOnNewDocument", source=SHARE_RECORDER)
        table = table_file([(b"Phone", 77, 2, 9)] * 5)
        page.open(table)
        check(b.evaluate("matchMedia('(pointer: coarse)').matches"), "the emulated phone has no coarse pointer")
        tap_id(b, "tools-menu")  # on a phone the tools open from their menu
        wait_for("the tools", lambda: b.evaluate("document.getElementById('save-table').offsetWidth > 0"))
        tap_id(b, "save-table")
        shared = wait_for("the share sheet", lambda: b.evaluate("window.__shared"))
        check(shared == [["VORN.DAT", list(table)]], "the share sheet got %s" % [s[0] for s in shared])
# Touch: the phone and tablet sizes every touch case runs at, CSS pixels and ratio.
PHONE, PHONE_LYING, NARROW_PHONE, TABLET = (390, 844, 3), (844, 390, 3), (360, 800, 3), (820, 1180, 2)
PAD = ["touch-left", "touch-right", "touch-rotate", "touch-down", "touch-go", "touch-pause"]
EVENT_LOG = """window.__log = []; { const take = QV.takeEvent;
  QV.takeEvent = () => { const e = take(); if (e && e[0] !== QV.Event.Tick) window.__log.push(e); return e; }; }"""


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def block_faults(shot, picture, left, top, k):
    """Game pixels of `picture` that do not show as k by k device pixels of
    their colour at `left`, `top` of the screenshot: at most 10."""
    faults = []
    screen, game = shot.load(), picture.load()
    for y in range(420):
        for x in range(350):
            want = game[x, y]
            if any(screen[left + x * k + i, top + y * k + j] != want for j in range(k) for i in range(k)):
                faults.append((x, y))
                if len(faults) == 10:
                    return faults
    return faults


def check_blocks(b, name):
    """The picture shows every game pixel as k by k device pixels; returns k."""
    rect = b.rect("#quarvelle")
    k = round(rect[2] * b.dpr / 350)
    check(abs(rect[2] * b.dpr - 350 * k) < 0.01 and abs(rect[3] * b.dpr - 420 * k) < 0.01,
          "%s: the picture takes %s CSS pixels, no whole k" % (name, rect))
    shot = b.screenshot()
    faults = block_faults(shot, b.canvas_pixels(), round(rect[0] * b.dpr), round(rect[1] * b.dpr), k)
    check(not faults, "%s: these pixels are no %d by %d blocks: %s" % (name, k, k, faults))
    return k


def check_pad(b, name, insets=(0, 0, 0, 0)):
    """The pad's six buttons show, 48 by 48 CSS pixels or more, inside the
    viewport's safe area (`insets` left, top, right, bottom), clear of the
    picture, of each other and of the tools."""
    width, height = b.evaluate("[innerWidth, innerHeight]")
    view = (insets[0], insets[1], width - insets[2], height - insets[3])
    picture = b.rect("#picture")
    check(view[0] <= picture[0] and view[1] <= picture[1] and picture[0] + picture[2] <= view[2] + 0.01 and
          picture[1] + picture[3] <= view[3] + 0.01, "%s: the picture at %s leaves the safe area %s" %
          (name, picture, view))
    boxes = {}
    for button in PAD:
        box = b.rect("#" + button)
        check(box and b.evaluate("getComputedStyle(document.getElementById(%r)).visibility === 'visible' &&"
                                 " document.getElementById(%r).offsetParent !== null" % (button, button)),
              "%s: %s does not show" % (name, button))
        check(box[2] >= 48 and box[3] >= 48, "%s: %s is only %s" % (name, button, box))
        check(box[0] >= view[0] and box[1] >= view[1] and box[0] + box[2] <= view[2] and box[1] + box[3] <= view[3],
              "%s: %s at %s leaves the safe area %s" % (name, button, box, view))
        check(not overlap(box, picture), "%s: %s at %s covers the picture at %s" % (name, button, box, picture))
        for other, seen in boxes.items():
            check(not overlap(box, seen), "%s: %s covers %s" % (name, button, other))
        boxes[button] = box
    check(b.evaluate("document.getElementById('tools').hidden"), "%s: the tools show over the game" % name)
    menu = b.rect("#tools-menu")
    check(not overlap(menu, picture) and not any(overlap(menu, box) for box in boxes.values()),
          "%s: the tools' menu button covers the game" % name)


def still_page(b, name):
    state = b.evaluate("[scrollX, scrollY, visualViewport.scale, visualViewport.pageTop]")
    check(state == [0, 0, 1, 0], "%s: the page scrolled or zoomed: %s" % (name, state))


def settle(b):
    """Until the wasm has handled everything queued and waits for more."""
    wait_for("the game to handle its input", lambda: b.evaluate("QV.settled()") == 1)


def cells(page, blank):
    """The field's cells that are not blank: {(column, row)}."""
    picture = page.browser.canvas_pixels()
    x, y, _, _ = FIELD
    return {(c, r) for r in range(18) for c in range(10)
            if picture.getpixel((x + 20 * c + 10, y + 20 * r + 10)) != blank}


def shape(filled):
    """The falling piece (the only blocks of a new game) by its columns and
    its rows from its top: ticks move it down, never sideways."""
    top = min(r for _, r in filled)
    return sorted((c, r - top) for c, r in filled)


def first_piece(page):
    """Go has been pressed: waits for the first piece, returns the blank
    cell's colour and the piece's cells."""
    blank = page.browser.canvas_pixels().getpixel((FIELD[0] + 190, FIELD[1] + 350))
    filled = wait_for("the first piece", lambda: cells(page, blank))
    return blank, filled


# What the keys do to the first piece, and the touch inputs that must do the
# same: a pad button tapped, or a gesture on the field.
STEPS = [("touch-rotate", "ArrowUp", 38), ("touch-left", "ArrowLeft", 37), ("tap", "ArrowUp", 38),
         ("drag-right-2", "ArrowRight", 39), ("touch-right", "ArrowRight", 39)]


def keyed_shapes(args):
    """The first piece's shape after each of STEPS's keys, in a desktop page."""
    shapes = []
    with Page(args.page) as page:
        b = page.browser
        page.open()
        b.click(*GO)
        blank, _ = first_piece(page)
        for _, code, vk in STEPS:
            b.key(code, vk=vk)
            if code == "ArrowRight" and len(shapes) == 3:
                b.key(code, vk=vk)  # the two-cell drag is two keys
            settle(b)
            shapes.append(shape(cells(page, blank)))
    return shapes


def tap_id(b, element_id):
    b.tap(*b.centre(element_id))


def field_point(b, column, row):
    """The CSS point of the centre of a field cell."""
    return b.canvas_point(FIELD[0] + 20 * column + 10, FIELD[1] + 20 * row + 10)


def case_touch_layout(args):
    ks = {}
    for width, height, dpr in (PHONE, PHONE_LYING, NARROW_PHONE, TABLET):
        name = "%dx%d" % (width, height)
        with Page(args.page, dpr=dpr, width=width, height=height, mobile=True) as page:
            b = page.browser
            page.open()
            check_pad(b, name)
            ks[name] = check_blocks(b, name)
            b.screenshot(os.path.join(args.shots, "web-touch-%s.png" % name))
            # Drags over the picture and the pad, and a pinch, move nothing.
            px, py = b.centre("quarvelle")
            lx, ly = b.centre("touch-left")
            for start, end in (((px, py), (px, py - 200)), ((lx, ly), (lx, ly - 300)), ((px, 5), (px, 300))):
                b.touch("touchStart", start)
                for i in range(1, 6):
                    b.touch("touchMove", (start[0] + (end[0] - start[0]) * i / 5,
                                          start[1] + (end[1] - start[1]) * i / 5))
                b.touch("touchEnd")
            b.touch("touchStart", (px - 10, py), (px + 10, py))
            b.touch("touchMove", (px - 120, py), (px + 120, py))
            b.touch("touchEnd")
            b.ping()
            still_page(b, name)
            # The menu button opens the tools inside the viewport, and again closes them.
            tap_id(b, "tools-menu")
            wait_for("the tools", lambda: not b.evaluate("document.getElementById('tools').hidden"), limit=10)
            box, view = b.rect("#tools"), b.evaluate("[innerWidth, innerHeight]")
            check(box[0] >= 0 and box[1] >= 0 and box[0] + box[2] <= view[0] and box[1] + box[3] <= view[1],
                  "%s: the open tools at %s leave the viewport" % (name, box))
            tap_id(b, "tools-menu")
            wait_for("the tools to close", lambda: b.evaluate("document.getElementById('tools').hidden"), limit=10)
            if (width, height, dpr) == PHONE:
                # Turning the phone lays the page out again; the paused game stays.
                tap_id(b, "touch-go")
                blank, _ = first_piece(page)
                tap_id(b, "touch-pause")
                settle(b)
                before = cells(page, blank)
                b.metrics(dpr, height, width, mobile=True)
                wait_for("the page laid out lying", lambda: b.rect("#touch-rotate")[0] > b.rect("#picture")[0])
                check_pad(b, name + " turned")
                check_blocks(b, name + " turned")
                check(cells(page, blank) == before, "turning the phone changed the field")
                tap_id(b, "touch-go")
                wait_for("the game to go on after turning", lambda: cells(page, blank) != before, limit=10)
    check(ks["820x1180"] > ks["390x844"], "the tablet's k %d is not above the phone's %d" %
          (ks["820x1180"], ks["390x844"]))
    # A phone lying with its notch on the left and its home bar below.
    width, height, dpr = PHONE_LYING
    insets = (47, 0, 47, 21)
    with Page(args.page, dpr=dpr, width=width, height=height, mobile=True) as page:
        b = page.browser
        b.send("Emulation.setSafeAreaInsetsOverride", insets=dict(zip(("left", "top", "right", "bottom"), insets)))
        page.open()
        check_pad(b, "with a notch", insets)
        check_blocks(b, "with a notch")
        b.screenshot(os.path.join(args.shots, "web-touch-notch.png"))
    with Page(args.page) as page:
        b = page.browser
        page.open()
        shown = b.evaluate("%s.filter((id) => document.getElementById(id).offsetParent !== null)" % json.dumps(PAD))
        check(shown == [], "a desktop without touch shows the pad's %s" % shown)
        check(not b.evaluate("document.getElementById('tools').hidden"), "a desktop hides its tools")


def case_touch_game(args):
    want = keyed_shapes(args)
    low = table_file([(b"Unknown", 0, 1, 0)] * 5)
    with Page(args.page, dpr=PHONE[2], width=PHONE[0], height=PHONE[1], mobile=True) as page:
        b = page.browser
        page.open(low)
        tap_id(b, "touch-go")
        # The first touch started the sound: all nine cues decode.
        wait_for("the nine sounds", lambda: b.evaluate("QV.decodedSounds()") == list(range(801, 810)))
        blank, filled = first_piece(page)
        for (step, _, _), expected in zip(STEPS, want):
            if step == "tap":
                b.tap(*field_point(b, 0, 17))  # a tap anywhere on the field turns
            elif step == "drag-right-2":
                # The finger moves two cells and a half to the right: two columns.
                x, y = field_point(b, 2, 12)
                cell = b.rect("#quarvelle")[2] * 20 / 350
                b.touch("touchStart", (x, y))
                for i in range(1, 11):
                    b.touch("touchMove", (x + cell * 2.5 * i / 10, y + cell * 0.2 * i / 10))
                b.touch("touchEnd")
            else:
                tap_id(b, step)
            settle(b)
            got = shape(cells(page, blank))
            check(got == expected, "after %s the piece is %s, the keys made it %s" % (step, got, expected))
        # A downward drag of three cells: three rows down (ticks may add more).
        top = min(r for _, r in cells(page, blank))
        x, y = field_point(b, 5, 5)
        cell = b.rect("#quarvelle")[2] * 20 / 350
        b.touch("touchStart", (x, y))
        for i in range(1, 11):
            b.touch("touchMove", (x, y + cell * 3.4 * i / 10))
        b.touch("touchEnd")
        settle(b)
        now = cells(page, blank)
        check(min(r for _, r in now) >= top + 3, "a drag of three cells down moved the piece from row %d to %d" %
              (top, min(r for _, r in now)))
        check(shape(now) == want[-1], "the drag down turned or moved the piece sideways")
        # A held button acts at once and repeats until the finger lifts.
        b.touch("touchStart", b.centre("touch-left"))
        wait_for("the held Left to reach the wall", lambda: min(c for c, _ in cells(page, blank)) == 0, limit=5)
        b.touch("touchEnd")
        b.touch("touchStart", b.centre("touch-right"))
        wait_for("the held Right to repeat", lambda: min(c for c, _ in cells(page, blank)) >= 3, limit=5)
        b.touch("touchCancel")  # a cancelled touch lets go as a lifted one does
        settle(b)
        column = min(c for c, _ in cells(page, blank))
        count = b.evaluate("QV.shownCount")
        wait_for("two ticks", lambda: b.evaluate("QV.shownCount") >= count + 2, limit=10)
        check(min(c for c, _ in cells(page, blank)) == column, "the piece moved on after the finger lifted")
        # Pause pauses: ticks come and nothing moves.
        tap_id(b, "touch-pause")
        settle(b)
        paused = cells(page, blank)
        count = b.evaluate("QV.shownCount")
        wait_for("three ticks while paused", lambda: b.evaluate("QV.shownCount") >= count + 3, limit=10)
        check(cells(page, blank) == paused, "the piece moved while paused")
        # Go goes on; Down held to the end of the game.
        tap_id(b, "touch-go")
        b.touch("touchStart", b.centre("touch-down"))
        end = time.monotonic() + 180
        while not b.open_dialogs():
            check(time.monotonic() < end, "the game did not end")
            b.ping()
        b.touch("touchEnd")
        dialogs = b.open_dialogs()
        check(dialogs[0]["buttons"] == ["Play again", "Quit game"], "the game ended in %s" % dialogs)
        box = b.rect("#name-dialog")
        view = b.evaluate("[innerWidth, innerHeight]")
        check(box[0] >= 0 and box[1] >= 0 and box[0] + box[2] <= view[0] and box[1] + box[3] <= view[1],
              "the name dialog at %s leaves the viewport" % box)
        # Any pad works the dialog's buttons: Right and Left move the focus,
        # East is Escape, which leaves the dialog open.
        focused = "document.activeElement.textContent"
        for mask, expected in ((2, "Play again"), (0, "Play again"), (2, "Quit game"), (0, "Quit game"),
                               (1, "Play again"), (0, "Play again"), (32, "Play again"), (0, "Play again")):
            b.evaluate("QV.setPadMask('another pad', %d)" % mask)
            settle(b)
            check(b.evaluate(focused) == expected, "pad %d in the name dialog: the focus is on %r" %
                  (mask, b.evaluate(focused)))
        check(b.open_dialogs() == dialogs, "the pad's Escape closed the name dialog")
        tap_id(b, "name-input")
        # The focus follows the tap gesture the browser makes after the touch.
        try:
            wait_for("the focus on the name input", lambda: b.evaluate("document.activeElement.id") == "name-input",
                     limit=5)
        except Failure:
            raise Failure("a tap does not give the name input the focus, but %r"
                          % b.evaluate("document.activeElement.id"))
        # The on-screen keyboard takes the foot of the screen: the dialog stays in what is left.
        b.metrics(PHONE[2], PHONE[0], PHONE[1] - 340, mobile=True)
        wait_for("the dialog above the keyboard", lambda: (lambda r: r[1] >= 0 and r[1] + r[3] <= PHONE[1] - 340)(
            b.rect("#name-dialog")), limit=10)
        b.type_text("Thumb")
        found = b.evaluate("(() => { const e = [...document.querySelectorAll('#name-dialog button')]"
                           ".find((e) => e.textContent === 'Play again'); const r = e.getBoundingClientRect();"
                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        b.tap(*found)
        stored = wait_for("the saved table", lambda: (lambda t: t if t and b"Thumb" in t else None)(b.stored_table()))
        check(b"Thumb" in [r[0] for r in records_of(stored)], "the table holds %s" % records_of(stored))
        still_page(b, "the whole game")


def case_touch_focus(args):
    with Page(args.page, dpr=PHONE[2], width=PHONE[0], height=PHONE[1], mobile=True) as page:
        b = page.browser
        page.open()
        tap_id(b, "touch-go")
        blank, _ = first_piece(page)
        b.evaluate(EVENT_LOG)
        focus, press, release, pad = b.evaluate("[QV.Event.Focus, QV.Event.Press, QV.Event.Release, QV.Event.PadMask]")
        start = 64  # the pad's Start, which the touch pad's Go is

        def paused(what):
            settle(b)
            still = cells(page, blank)
            count = b.evaluate("QV.shownCount")
            wait_for("three ticks after %s" % what, lambda: b.evaluate("QV.shownCount") >= count + 3, limit=10)
            check(cells(page, blank) == still, "the game ran on after %s" % what)

        def running(what):
            before = cells(page, blank)
            wait_for("the game to run after %s" % what, lambda: cells(page, blank) != before, limit=10)

        leaves = [("hidden", "Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                             " document.dispatchEvent(new Event('visibilitychange'));"
                             " delete document.hidden;"),
                  ("pagehide", "window.dispatchEvent(new PageTransitionEvent('pagehide'))")]
        for leave, script in leaves:
            # A blur that no focus follows: the game pauses, the page is inactive.
            b.evaluate("window.dispatchEvent(new FocusEvent('blur'))")
            paused("a blur")
            # A tap on the pad's Go activates the page first, then resumes.
            b.evaluate("window.__log = []")
            tap_id(b, "touch-go")
            running("Go on an inactive page")
            log = b.evaluate("window.__log")
            check(log[:2] == [[focus, 1, 0], [pad, start, 0]], "a tap on an inactive page gave %s" % log)
            # Leaving the page pauses the running game, whatever came before.
            b.evaluate(script)
            paused(leave)
            tap_id(b, "touch-go")
            running("Go after %s" % leave)
        # A tap on the picture of an inactive page: the activation, then the press.
        b.evaluate("window.dispatchEvent(new FocusEvent('blur'))")
        paused("a blur")
        b.evaluate("window.__log = []")
        b.tap(*b.canvas_point(*GO))
        running("a tap on the painted Go")
        log = b.evaluate("window.__log")
        check([e[0] for e in log[:3]] == [focus, press, release] and log[0][1] == 1,
              "a tap on the picture of an inactive page gave %s" % log)


# Run before the page's scripts: a pad of the standard mapping that the test
# holds (window.__pad: its buttons' values and axes, and how often the page
# read it), plugged in and out by window.__plug; and a count of the page's
# timers and animation frames.
GAMEPAD_FAKE = """
window.__pad = {connected: false, buttons: new Array(17).fill(0), axes: [0, 0, 0, 0], reads: 0};
window.__asked = {frames: 0, timeouts: 0, intervals: 0};
for (const [name, count] of [['requestAnimationFrame', 'frames'], ['setTimeout', 'timeouts'],
                             ['setInterval', 'intervals']]) {
  const real = window[name].bind(window);
  window[name] = (...rest) => { window.__asked[count] += 1; return real(...rest); };
}
const fakePad = () => ({id: 'Test pad (STANDARD GAMEPAD Vendor: 045e Product: 028e)', index: 0,
  connected: true, mapping: 'standard', timestamp: performance.now(), axes: __pad.axes.slice(),
  buttons: __pad.buttons.map((value) => ({pressed: value > 0.5, touched: value > 0, value}))});
navigator.getGamepads = () => { __pad.reads += 1; return [__pad.connected ? fakePad() : null, null, null, null]; };
window.__plug = (connected) => {
  __pad.connected = connected;
  const event = new Event(connected ? 'gamepadconnected' : 'gamepaddisconnected');
  event.gamepad = fakePad();
  window.dispatchEvent(event);
};
"""

# The standard mapping's buttons.
PAD_SOUTH, PAD_EAST, PAD_BACK, PAD_START = 0, 1, 8, 9
PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT = 12, 13, 14, 15


class Gamepad:
    """The fake pad in a page, worked as a player's thumbs would."""

    def __init__(self, browser):
        self.b = browser

    def reads(self):
        return self.b.evaluate("window.__pad.reads")

    def read(self):
        """Waits until the page has read the pad again, and so has seen (and
        handed to the game) what the pad holds now."""
        start = self.reads()
        wait_for("the page to read the pad", lambda: self.reads() > start, limit=10)

    def hold(self, button, value=1):
        self.b.evaluate("window.__pad.buttons[%d] = %s" % (button, value))
        self.read()

    def release(self, button):
        self.hold(button, 0)

    def tap(self, button):
        self.hold(button)
        self.release(button)

    def plug(self, connected=True):
        self.b.evaluate("window.__plug(%s)" % ("true" if connected else "false"))


def piece_cells(page):
    """The field's lit cells as (column, row), with only one piece in it."""
    picture = page.browser.canvas_pixels()
    x0, y0, _, _ = FIELD
    return {(c, r) for r in range(18) for c in range(10)
            if max(picture.getpixel((x0 + 20 * c + 10, y0 + 20 * r + 10))) > 40}


def shape(cells):
    """Where a piece stands across the field and how it is turned, whatever
    row it has fallen to."""
    top = min(r for _, r in cells)
    return sorted((c, r - top) for c, r in cells)


def idle_asks(b, seconds=1.5):
    """What the page asked for over a stretch with nothing happening: pad
    reads, animation frames, timeouts, intervals."""
    count = "[window.__pad.reads, window.__asked.frames, window.__asked.timeouts, window.__asked.intervals]"
    before = b.evaluate(count)
    time.sleep(seconds)  # a stretch of time in which nothing must be asked for
    return [a - b_ for a, b_ in zip(b.evaluate(count), before)]


def case_gamepad(args):
    """A pad alone plays, as the keys and the mouse do: Start starts, the
    d-pad and the south button move and turn as the keys, a held direction
    repeats, Back pauses, a pad pulled out lets go, one plugged in mid-game
    works, and the page reads no pad while none is connected."""
    moves_by_keys = [("ArrowLeft", 37), ("ArrowLeft", 37), ("ArrowUp", 38), ("ArrowUp", 38), ("ArrowRight", 39)]
    moves_by_pad = [PAD_LEFT, PAD_LEFT, PAD_UP, PAD_SOUTH, PAD_RIGHT]
    with Page(args.page) as page:
        b = page.browser
        page.open()
        b.click(*GO)
        first = wait_for("a piece", lambda: piece_cells(page))
        for code, vk in moves_by_keys:
            b.key(code, vk=vk)
        b.ping()
        by_keys = shape(piece_cells(page))
    check(shape(first) != by_keys, "the keys changed nothing")

    with Page(args.page) as page:
        b = page.browser
        pad = Gamepad(b)
        b.send("Page.addScriptToEvaluateOnNewDocument", source=GAMEPAD_FAKE)
        page.open()
        asks = idle_asks(b)
        check(asks == [0, 0, 0, 0], "with no pad the idle page asked for %s (pad reads, frames, timeouts, "
              "intervals)" % asks)
        pad.plug()
        pad.read()  # a pad connected is read
        pad.tap(PAD_START)
        wait_for("a piece after Start", lambda: piece_cells(page))
        for button in moves_by_pad:
            pad.tap(button)
        b.ping()
        check(shape(piece_cells(page)) == by_keys, "the pad left the piece at %s, the keys at %s" % (
            shape(piece_cells(page)), by_keys))

        # The left stick past its dead zone is the d-pad; resting a little
        # off centre it is nothing.
        for axes, moved in (("[0.3, -0.3]", False), ("[-1, 0]", True), ("[0.9, 0.1]", True)):
            cells = piece_cells(page)
            b.evaluate("window.__pad.axes.splice(0, 2, ...%s)" % axes)
            pad.read()
            b.evaluate("window.__pad.axes.splice(0, 2, 0, 0)")
            pad.read()
            b.ping()
            check((shape(piece_cells(page)) != shape(cells)) == moved,
                  "the stick at %s %s the piece" % (axes, "did not move" if moved else "moved"))

        # Held, a direction repeats: Right alone takes the piece to the wall.
        pad.hold(PAD_RIGHT)
        wait_for("the piece at the right wall", lambda: max(c for c, _ in piece_cells(page)) == 9, limit=10)
        pad.release(PAD_RIGHT)

        # Pulled out while Left is held: the piece stops where it is.
        pad.hold(PAD_LEFT)
        pad.plug(False)
        time.sleep(0.1)  # past a reading already under way
        where = shape(piece_cells(page))
        reads = pad.reads()
        time.sleep(0.6)  # twelve repeats' time: none may come
        check(shape(piece_cells(page)) == where, "the piece went on moving after the pad was pulled out")
        check(pad.reads() <= reads + 1, "the page went on reading a pad that was pulled out")
        b.evaluate("window.__pad.buttons.fill(0)")

        # Plugged in again mid-game: Back pauses.
        pad.plug()
        pad.tap(PAD_BACK)
        b.ping()
        paused = piece_cells(page)
        count = b.evaluate("QV.shownCount")
        wait_for("three ticks while paused", lambda: b.evaluate("QV.shownCount") >= count + 3, limit=10)
        check(piece_cells(page) == paused, "the piece moved after Back")
        pad.tap(PAD_START)
        wait_for("the piece to fall on after Start", lambda: piece_cells(page) != paused, limit=10)


def case_gamepad_refused(args):
    """A browser without the Gamepad API, or one that refuses it: the page
    plays on by the keys."""
    for name, hook in (("missing", "delete Navigator.prototype.getGamepads;"),
                       ("refused", "navigator.getGamepads = () => { throw new DOMException("
                                   "'Gamepads are not allowed here.', 'SecurityError'); };")):
        with Page(args.page) as page:
            b = page.browser
            b.send("Page.addScriptToEvaluateOnNewDocument", source=hook)
            page.open()
            b.evaluate("window.dispatchEvent(new Event('gamepadconnected'))")
            b.click(*GO)
            wait_for("a piece with the Gamepad API %s" % name, lambda: piece_cells(page), limit=10)
            cells = piece_cells(page)
            b.key("ArrowLeft", vk=37)
            b.ping()
            check(shape(piece_cells(page)) != shape(cells), "with the Gamepad API %s the keys did nothing" % name)


def case_gamepad_dialogs(args):
    """A pad alone answers the Error box and the name dialog with its south
    button; with nothing typed the name entered is "Unknown"."""
    with Page(args.page) as page:
        b = page.browser
        pad = Gamepad(b)
        b.send("Page.addScriptToEvaluateOnNewDocument", source=GAMEPAD_FAKE)
        page.open(table=None)
        wait_for("the Error box", b.open_dialogs)
        pad.plug()
        pad.tap(PAD_SOUTH)
        wait_for("the ended page after the pad's OK", lambda: ended(b))

    low = table_file([(b"Low", s, 1, 0) for s in (50, 40, 30, 20, 10)])
    with Page(args.page) as page:
        b = page.browser
        pad = Gamepad(b)
        b.send("Page.addScriptToEvaluateOnNewDocument", source=GAMEPAD_FAKE)
        page.open(low)
        pad.plug()
        pad.tap(PAD_START)
        pad.hold(PAD_DOWN)
        dialogs = wait_for("the name dialog", b.open_dialogs, limit=180)
        check(dialogs[0]["buttons"] == ["Play again", "Quit game"], "the pad's game ended in %s" % dialogs)
        pad.release(PAD_DOWN)
        pad.tap(PAD_SOUTH)
        wait_for("the dialog to close", lambda: not b.open_dialogs())
        stored = wait_for("the saved table", lambda: (lambda t: t if t != low else None)(b.stored_table()))
        names = [r[0] for r in records_of(stored)]
        check(b"Unknown" in names, "the table holds %s" % names)


CASES = {name[5:]: case for name, case in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--sdl", required=True)
    parser.add_argument("--shots", default=None, help="where pictures are kept (a scratch folder if not given)")
    parser.add_argument("case", nargs="*", help="one of: " + ", ".join(CASES))
    args = parser.parse_args()
    unknown = [name for name in args.case if name not in CASES]
    if unknown:
        parser.error("no case %s" % ", ".join(unknown))
    args.page, args.sdl = os.path.abspath(args.page), os.path.abspath(args.sdl)
    if args.shots is None:
        import tempfile
        args.shots = tempfile.mkdtemp(prefix="quarvelle-web-")
    os.makedirs(args.shots, exist_ok=True)
    failed = 0
    for name in args.case or list(CASES):
        try:
            CASES[name](args)
            print("%s: ok" % name)
        except Failure as failure:
            print("%s: FAIL: %s" % (name, failure))
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
