#!/usr/bin/env python3
"""The main window's two lists and the stage as a screen reader finds and reads them.

Starts the program on the X display of desktop_session.sh, finds it and its
two text boxes by name over AT-SPI, types a long line into each with real
key presses (xdotool), and reads each box's text, caret and the row at the
caret back over AT-SPI. Then opens the draw window and its stage and reads
the stage's name and text, before and after a draw, while the draw window's
own controls are hidden.
    screen_reader_test.py path/to/program
"""

import os
import subprocess
import sys
import time

import pyatspi

WAIT_SECONDS = 30
# Longer than a row of either box: names, Latin names and a phone number.
LINE = "张三 李四 王五 赵六 欧阳明 Alice Smith 13800001111 " * 3 + "完"


class Failure(Exception):
    pass


def wait_for(what, probe, seconds=WAIT_SECONDS):
    """Polls probe() until it gives something true, or fails after `seconds`."""
    deadline = time.monotonic() + seconds
    last_error = None
    while time.monotonic() < deadline:
        try:
            found = probe()
            if found:
                return found
        except Failure:
            raise
        except Exception as error:  # objects come and go on the bus meanwhile
            last_error = error
        time.sleep(0.2)
    detail = f" (last error: {last_error})" if last_error else ""
    raise Failure(f"waited {seconds} s for {what}{detail}")


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=WAIT_SECONDS)


def keysym(character):
    if character == " ":
        return "space"
    return character if character.isascii() and character.isalnum() else f"U{ord(character):04X}"


def keysyms(text):
    return [keysym(character) for character in text]


def keymap_with(text):
    """Puts every character of text that no key types onto a free key.

    Typed by keysym, each then has its own key for the whole run; xdotool
    would otherwise remap one spare key for each character as it types, and
    a program still reading the previous mapping would get another one.
    """
    table = subprocess.run(["xmodmap", "-pke"], check=True, capture_output=True, text=True).stdout
    free = [int(line.split()[1]) for line in table.splitlines() if line.strip().endswith("=")]
    wanted = sorted({character for character in text if keysym(character).startswith("U")})
    if len(wanted) > len(free):
        raise Failure(f"{len(wanted)} characters to type, {len(free)} free keys")
    for keycode, character in zip(free, wanted):
        name = keysym(character)
        subprocess.run(["xmodmap", "-e", f"keycode {keycode} = {name} {name}"], check=True)


def program_on_bus(program):
    if program.poll() is not None:
        raise Failure(f"the program ended at once, with status {program.returncode}")
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.get_process_id() == program.pid:
            return application
    return None


def named(root, name):
    return pyatspi.findDescendant(root, lambda accessible: accessible.name == name)


def whole_text(box):
    text = box.queryText()
    return text.getText(0, text.characterCount)


def type_into(box, name, keys_first):
    """Clicks the box as a user would, then types LINE with real key presses."""
    x, y, width, height = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if width <= 0 or height <= 0:
        raise Failure(f"{name}: no place on the screen ({x}, {y}, {width}, {height})")
    xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", "1")
    wait_for(f"{name} to take the focus", lambda: box.getState().contains(pyatspi.STATE_FOCUSED))
    for key in keys_first:
        xdotool("key", "--clearmodifiers", key)
    xdotool("key", "--delay", "15", *keysyms(LINE))


def check_box(application, name, keys_first, expected_text):
    box = wait_for(f"a text box named {name}", lambda: named(application, name))
    states = box.getState()
    for state, said in ((pyatspi.STATE_EDITABLE, "editable"), (pyatspi.STATE_MULTI_LINE, "multi-line")):
        if not states.contains(state):
            raise Failure(f"{name}: not {said}")
    before = whole_text(box)
    type_into(box, name, keys_first)
    expected = expected_text(before)
    try:
        wait_for(f"{name} to read the typed line", lambda: whole_text(box) == expected)
    except Failure:
        read = whole_text(box)
        raise Failure(f"{name}: read back {len(read)} characters ending {read[-len(LINE) - 5:]!r}, "
                      f"not {len(expected)} ending {expected[-len(LINE) - 5:]!r}")

    text = box.queryText()
    if text.caretOffset != len(expected):
        raise Failure(f"{name}: caret at {text.caretOffset}, expected at the end, {len(expected)}")
    # The row at the caret, as a screen reader reads a line: the box wraps
    # the typed line, so the row is its end and no more.
    row, start, end = text.getTextAtOffset(len(expected) - 1, pyatspi.TEXT_BOUNDARY_LINE_START)
    if not (row and LINE.endswith(row.rstrip("\n")) and len(row) < len(LINE)):
        raise Failure(f"{name}: the row at the caret reads {row!r} ({start}..{end}), not the end of a wrapped line")
    print(f"{name}: {len(expected)} characters read back; the row at the caret: {row!r}")


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def click_twice(accessible, name):
    x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if width <= 0 or height <= 0:
        raise Failure(f"{name}: no place on the screen ({x}, {y}, {width}, {height})")
    xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", "--repeat", "2", "1")


def check_stage(application):
    """The stage read as a window with a name and the draw as its text."""
    draw_command = wait_for("the draw command", lambda: named(application, "抽奖"))
    draw_command.queryAction().doAction(0)
    draw = wait_for("the draw window", lambda: named(application, "滚动吧"))
    if draw.getRole() != pyatspi.ROLE_DIALOG:
        raise Failure(f"the draw window reads as {draw.getRoleName()!r}, not as a dialog")
    start = wait_for("the start button", lambda: named(draw, "开始滚动"))
    wait_for("the start button on the screen", lambda: showing(start))
    # A double-click on the large display opens the stage.
    click_twice(wait_for("the display", lambda: named(draw, "？？？？？？？")), "the display")
    stage = wait_for("the stage", lambda: named(application, "全屏抽奖"))
    if stage.getRole() not in (pyatspi.ROLE_WINDOW, pyatspi.ROLE_FRAME):
        raise Failure(f"the stage reads as {stage.getRoleName()!r}, not as a window")
    wait_for("the stage's text", lambda: whole_text(stage) == "？？？？？？？")
    # The draw window is hidden behind the stage: its controls are not on show.
    wait_for("the draw window's controls to leave the screen", lambda: not showing(start))

    xdotool("key", "space")
    wait_for("the names to roll on the stage", lambda: whole_text(stage) != "？？？？？？？")
    xdotool("key", "space")
    result = wait_for("a result in the stage's text",
                      lambda: next((line for line in whole_text(stage).split("\n") if line.startswith("1：")), None))
    lines = whole_text(stage).split("\n")
    if lines[0] != result[len("1："):]:
        raise Failure(f"the stage reads {lines!r}: the winner {result!r} is not the candidate on display")
    print(f"the stage: {stage.name!r} reads {lines!r}")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        keymap_with(LINE)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([sys.argv[1]], env=environment)
    try:
        application = wait_for("the program on the accessibility bus", lambda: program_on_bus(program))
        # The source list holds the sample list: the line goes after it.
        check_box(application, "候选名单", ["ctrl+End", "Return"], lambda before: before + "\n" + LINE)
        check_box(application, "去重后的名单", [], lambda before: before + LINE)
        check_stage(application)
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()


if __name__ == "__main__":
    sys.exit(main())
