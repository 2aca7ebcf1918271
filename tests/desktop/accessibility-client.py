#!/usr/bin/python3
"""What a screen reader finds in the program over AT-SPI, and what it can do there: the
window with its controls and their states, the focus, the error box's text, and the
controls' actions, which must do what a click does."""

import sys
import time

import pyatspi


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, seconds=10):
    """The first true result of probe, tried until the time is up. Objects of the program
    come and go while it runs, and asking a gone one raises."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            result = probe()
        except Exception:  # a gone object, or the program not up yet
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            fail(what)
        time.sleep(0.1)


def children(accessible):
    return [child for child in accessible if child is not None]


def find(root, role, name):
    return pyatspi.findDescendant(
        root, lambda a: a.getRole() == role and a.name == name)


def has(accessible, state):
    return accessible.getState().contains(state)


def describe(accessible):
    states = [pyatspi.stateToString(s) for s in accessible.getState().getStates()]
    return f"{accessible.getRoleName()} {accessible.name!r} ({', '.join(states)})"


def act(accessible, action):
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        fail(f"{describe(accessible)} offers no {action}, only {names}")
    if not actions.doAction(names.index(action)):
        fail(f"{action} on {describe(accessible)} was refused")


def alert_saying(app, text):
    for child in children(app):
        if child.getRole() == pyatspi.ROLE_ALERT and find(child, pyatspi.ROLE_LABEL, text):
            return child
    return None


def answer_alert(app, text):
    """Waits for the error box with this text, then presses its OK as a screen reader
    user would, and waits for it to go."""
    alert = wait_for(f'no alert reads "{text}"', lambda: alert_saying(app, text))
    act(find(alert, pyatspi.ROLE_PUSH_BUTTON, "OK"), "Press")
    wait_for(f'the alert "{text}" stayed open', lambda: not alert_saying(app, text))


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for('no application "spritesketch" on the accessibility bus',
                   lambda: next((a for a in children(desktop) if a.name == "spritesketch"),
                                None))
    window = wait_for('the application shows no "Form1"',
                      lambda: next((c for c in children(app) if c.name == "Form1"), None))
    if window.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW):
        fail(f"the main window is exposed as {describe(window)}, not as a frame")

    init = find(window, pyatspi.ROLE_PUSH_BUTTON, "Init")
    one = find(window, pyatspi.ROLE_RADIO_BUTTON, "1")
    two = find(window, pyatspi.ROLE_RADIO_BUTTON, "2")
    for control, what in ((init, 'push button "Init"'), (one, 'radio button "1"'),
                          (two, 'radio button "2"')):
        if control is None:
            fail(f"Form1 shows no {what}")
    wait_for(f"Init is not focused at start: {describe(init)}",
             lambda: has(init, pyatspi.STATE_FOCUSED))
    if not has(one, pyatspi.STATE_CHECKED) or has(two, pyatspi.STATE_CHECKED):
        fail(f"at start: {describe(one)}, {describe(two)}")

    # Started beside no sprite: Init fails and says why, and the focus comes back to Init.
    act(init, "Press")
    answer_alert(app, "Cannot open file import.bmp.")
    wait_for(f"the focus did not come back to Init: {describe(init)}",
             lambda: has(init, pyatspi.STATE_FOCUSED))

    # Choosing 2 moves the check and changes the file that Init reads.
    act(two, "Toggle")
    wait_for(f"Toggle did not choose 2: {describe(one)}, {describe(two)}",
             lambda: has(two, pyatspi.STATE_CHECKED) and not has(one, pyatspi.STATE_CHECKED))
    act(init, "Press")
    answer_alert(app, "Cannot open file import2.bmp.")
    print("Form1, Init, 1 and 2 as a screen reader finds them; Init and 2 work by their actions")


if __name__ == "__main__":
    main()
