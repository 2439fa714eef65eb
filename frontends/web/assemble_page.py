#!/usr/bin/env python3
"""Puts the page together beside the built program.

    assemble_page.py <page sources> <icon folder> <icon sizes> <program folder> <page folder> <version>
                     <picture.bmp>...

Writes index.html with page.css, the page's script and the built
quarvelle.js inside it, so that the first picture waits for two files (index.html and
quarvelle.wasm, which it preloads) rather than five; writes pictures.bin,
gzip-compressed (a twentieth of the bytes, so that it arrives before the
wasm), every picture as its name, a NUL, its size in four bytes
(little-endian) and its BMP bytes, in the catalogue's order but with the big info pages after
the rest (the page decodes them one by one in this order, so the first
screen's pictures come first); copies the manifest and
the game's icons, quarvelle-<size>.png at each of the sizes given (a comma
list, as the build keeps them), as icon-<size>.png, and the home-screen
icons (APP_ICONS); and writes sw.js with
the list of every file the page loads and a cache name made from their bytes, so that a new
build replaces the cache of an older one. The program folder holds
quarvelle.js and quarvelle.wasm as emcc wrote them. The name dialog's texts
and ids come from the one template the desktop programs use
(seam/name_dialog_template.h), standing in index.html as @SCOREDB_...@.

The page's script is kept in page/script/ by job and joined here, in the
order of SCRIPTS, inside one function that gives the object QV (so that its
names never meet quarvelle.js's), after `Shared`: the numbers it shares with
the C++ side, read from their headers by page_constants.py.
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import sys

import page_constants

PAGE_FILES = ["index.html", "manifest.webmanifest"]
# The home-screen icons, by their name in the page and in the icon folder:
# the manifest's, and the one index.html names for an iPhone.
MANIFEST_APP_ICONS = {"icon-192.png": "quarvelle-192.png", "icon-512.png": "quarvelle-512.png",
                      "icon-maskable-512.png": "quarvelle-maskable-512.png"}
APP_ICONS = dict(MANIFEST_APP_ICONS, **{"icon-touch-180.png": "quarvelle-touch-180.png"})
PROGRAM_FILES = ["quarvelle.wasm", "pictures.bin"]

# Pictures above this many bytes are the info pages, which the first screen never shows.
BIG_PICTURE = 100 * 1024

# The page's script by job, in the order they are joined: each part may use
# what the parts before it declare, and what any part declares once the page
# has started.
SCRIPTS = ["queue.js", "pictures.js", "layout.js", "input.js", "pad.js", "touch.js", "gamepad.js", "adpcm.js",
           "sound.js", "code_page.js", "storage.js", "dialogs.js", "start.js"]

# What index.html names by URL, and what takes its place inside the page.
INLINED = [
    ('<link rel="stylesheet" href="page.css">', "page.css", "<style>\n%s</style>"),
    ('<script src="page.js"></script>', "page.js", "<script>\n%s</script>"),
    ('<script src="quarvelle.js" async></script>', "quarvelle.js", "<script>\n%s</script>"),
]


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TEMPLATE = os.path.join(ROOT, "seam", "name_dialog_template.h")


def with_dialog_template(page):
    """index.html with each @SCOREDB_...@ as the template's text or id."""
    values = dict(re.findall(r'^#define (SCOREDB_\w+) "?([^"\n]*?)"?$', read(TEMPLATE), re.M))

    def value(match):
        if match.group(1) not in values:
            sys.exit("assemble_page.py: the name dialog's template has no %s" % match.group(1))
        return values[match.group(1)]
    return re.sub(r"@(SCOREDB_\w+)@", value, page)


def page_script(sources):
    """The page's parts joined into the one script that makes QV."""
    parts = []
    for name in SCRIPTS:
        parts.append("// ---- %s\n%s" % (name, read(os.path.join(sources, "script", name))))
    return ("'use strict';\n\nconst QV = (() => {\n%s\nconst QV = {};\n\n%s\nreturn QV;\n})();\n\n"
            "var Module = {\n  print: (text) => console.log(text),\n  printErr: (text) => console.error(text),\n};\n\n"
            "QV.setUpPage();\n" % (page_constants.script(ROOT, BIG_PICTURE), "\n".join(parts)))


def inlined_page(sources, program):
    page = with_dialog_template(read(os.path.join(sources, "index.html")))
    for tag, name, wrapper in INLINED:
        if tag not in page:
            sys.exit("assemble_page.py: index.html has no %s" % tag)
        if name == "page.js":
            text = page_script(sources)
        else:
            text = read(os.path.join(program if name == "quarvelle.js" else sources, name))
        if "</script" in text or "</style" in text:
            sys.exit("assemble_page.py: %s would end its own element" % name)
        page = page.replace(tag, wrapper % text)
    return page


def main():
    sources, icons, sizes, program, out, version = sys.argv[1:7]
    bitmaps = sys.argv[7:]
    icon_files = [f"icon-{size}.png" for size in sizes.split(",")]
    manifest = json.loads(read(os.path.join(sources, "manifest.webmanifest")))
    made = icon_files + list(MANIFEST_APP_ICONS)
    if sorted(icon["src"] for icon in manifest["icons"]) != sorted(made):
        sys.exit("assemble_page.py: the manifest's icons are not the %s the build makes" % ", ".join(made))
    if os.path.exists(out):
        shutil.rmtree(out)
    os.makedirs(out)
    page = inlined_page(sources, program)
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    shutil.copyfile(os.path.join(program, "quarvelle.wasm"), os.path.join(out, "quarvelle.wasm"))
    # The first picture (the console every screen is drawn on) stays first.
    first, rest = bitmaps[:1], bitmaps[1:]
    ordered = first + [p for p in rest if os.path.getsize(p) <= BIG_PICTURE] + \
        [p for p in rest if os.path.getsize(p) > BIG_PICTURE]
    bundle = b""
    for path in ordered:
        with open(path, "rb") as f:
            data = f.read()
        name = os.path.splitext(os.path.basename(path))[0]
        bundle += name.encode("ascii") + b"\0" + len(data).to_bytes(4, "little") + data
    with open(os.path.join(out, "pictures.bin"), "wb") as f:
        f.write(gzip.compress(bundle, 9, mtime=0))
    shutil.copyfile(os.path.join(sources, "manifest.webmanifest"), os.path.join(out, "manifest.webmanifest"))
    for size, icon in zip(sizes.split(","), icon_files):
        shutil.copyfile(os.path.join(icons, f"quarvelle-{size}.png"), os.path.join(out, icon))
    for name, icon in APP_ICONS.items():
        shutil.copyfile(os.path.join(icons, icon), os.path.join(out, name))
    files = PAGE_FILES + PROGRAM_FILES + icon_files + list(APP_ICONS)
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(sources, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@CACHE@", f"{version}-{digest.hexdigest()[:16]}")
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
