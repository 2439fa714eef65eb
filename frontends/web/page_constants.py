"""The numbers the page's script shares with the C++ side, read from the
headers that define them, so that the two can never drift apart: the
window's size and frame, the play field and its cells, the page's event
numbers, the virtual keys, a message box's button sets and answers, the code
page's high controls, the name's length, the name dialog's ids, the pad's
buttons, its stick's dead zone and a dialog's pad keys. `script(root,
big_picture)` gives them as one JavaScript declaration, `const Shared =
{...}`, frozen; a name missing from its header stops the build."""

import json
import os
import re
import sys


def fail(text):
    sys.exit("page_constants.py: " + text)


def read(root, header):
    with open(os.path.join(root, header), encoding="utf-8") as f:
        # Comments out, so that a name in a comment is never taken for a value.
        return re.sub(r"//[^\n]*", "", f.read())


def number(text):
    """An integer literal or a shift of one (1u << 3), as the headers write them."""
    text = re.sub(r"(?<=[0-9A-Fa-f])[uUlL]+\b", "", text.strip())
    if not re.fullmatch(r"[0-9a-fA-Fx<> ()]+", text):
        fail("not a plain number: %r" % text)
    return int(eval(text, {"__builtins__": {}}))  # digits and shifts only, checked above


def values(root, header):
    """Every `Name = value` of the header's constexpr lines and enums."""
    found = {}
    text = read(root, header)
    for declaration in re.findall(r"constexpr\s+[\w:]+\s+([^;(]*?);", text):
        for name, value in re.findall(r"(\w+)\s*=\s*([^,]+)", declaration):
            found[name] = value
    for body in re.findall(r"enum[^{;]*\{([^}]*)\}", text):
        for name, value in re.findall(r"(\w+)\s*=\s*([^,]+)", body):
            found[name] = value
    return found


def take(root, header, names):
    found = values(root, header)
    missing = [name for name in names if name not in found]
    if missing:
        fail("%s has no %s" % (header, ", ".join(missing)))
    return {name: number(found[name]) for name in names}


def defines(root, header, names):
    found = dict(re.findall(r'^#define (\w+) "?([^"\n]*?)"?$', read(root, header), re.M))
    missing = [name for name in names if name not in found]
    if missing:
        fail("%s has no %s" % (header, ", ".join(missing)))
    return {name: number(found[name]) for name in names}


def array(root, header, name):
    match = re.search(r"\b%s\[\d*\]\s*=\s*\{([^}]*)\}" % name, read(root, header))
    if not match:
        fail("%s has no %s" % (header, name))
    return [number(item) for item in match.group(1).split(",") if item.strip()]


def play_field(root):
    match = re.search(r"\{ScreenElement::PlayField,\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),", read(root, "render/layout.h"))
    if not match:
        fail("render/layout.h has no PlayField row")
    x, y, width, height = (int(v) for v in match.groups())
    return {"x": x, "y": y, "width": width, "height": height,
            "cell": take(root, "render/layout.h", ["CellSize"])["CellSize"]}


def shared(root, big_picture):
    window = take(root, "seam/window_geometry.h", ["WindowWidth", "WindowHeight", "FrameSide", "CaptionHeight"])
    events = take(root, "frontends/web/web_front_end.h",
                  ["TickEvent", "PostedEvent", "KeyEvent", "PressEvent", "ReleaseEvent", "FocusEvent",
                   "UnfoldEvent", "AnswerEvent", "CommandEvent", "PadMaskEvent"])
    keys = take(root, "seam/messages.h",
                ["VkLeft", "VkUp", "VkRight", "VkDown", "VkNumpad2", "VkNumpad4", "VkNumpad5", "VkNumpad6"])
    box = take(root, "seam/platform.h",
               ["Ok", "YesNo", "RetryCancel", "AnswerOk", "AnswerCancel", "AnswerRetry", "AnswerYes", "AnswerNo"])
    pad = take(root, "frontends/common/pad_map.h",
               ["PadLeft", "PadRight", "PadUp", "PadDown", "PadSouth", "PadEast", "PadStart", "PadBack"])
    dialog_keys = take(root, "frontends/common/pad_map.h", ["Return", "Escape", "NextButton", "PreviousButton"])
    entered = take(root, "scores/high_score_table.h", ["EnteredNameSize"])["EnteredNameSize"]
    dialog = defines(root, "seam/name_dialog_template.h", ["SCOREDB_PLAY_AGAIN_ID", "SCOREDB_QUIT_GAME_ID"])
    return {
        "Width": window["WindowWidth"], "Height": window["WindowHeight"],
        "Side": window["FrameSide"], "Caption": window["CaptionHeight"],
        "Field": play_field(root),
        "Event": {name[:-len("Event")]: value for name, value in events.items()},
        "Key": {name[2:]: value for name, value in keys.items()},
        "Box": box,
        "HighControls": array(root, "frontends/common/code_page.h", "HighControls"),
        "NameLength": entered - 1,  # the terminator is the C++ side's own
        "PlayAgainId": dialog["SCOREDB_PLAY_AGAIN_ID"],
        "QuitGameId": dialog["SCOREDB_QUIT_GAME_ID"],
        "Pad": {name[3:]: value for name, value in pad.items()},
        "StickDeadZone": take(root, "frontends/common/pad_map.h", ["StickDeadZone"])["StickDeadZone"],
        "DialogKey": dialog_keys,
        "BigPicture": big_picture,
    }


def script(root, big_picture):
    """The constants as the first declaration of the page's script."""
    text = json.dumps(shared(root, big_picture), separators=(", ", ": "))
    return ("// Made from the C++ headers when the page is put together; never edited.\n"
            "const Shared = Object.freeze(%s);\n" % text)
