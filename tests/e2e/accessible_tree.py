#!/usr/bin/python3
"""Prints the accessibility tree of the program with process id PID, as assistive technology
reads it over AT-SPI: one line per object, depth-first, with the fields

    depth <TAB> role <TAB> name <TAB> text <TAB> states

(text: what the object's text interface holds, line breaks as spaces; states: those of
showing, focused, selected, editable that apply, comma-separated). Exits with 2 when no program
with that id has registered with the accessibility bus, 3 when the bindings are missing.

Usage: accessible_tree.py PID, or accessible_tree.py --check to see whether the bindings are there
"""
import sys

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError) as error:
    print(f"accessible_tree.py: no AT-SPI bindings: {error}", file=sys.stderr)
    sys.exit(3)

STATES = [
    ("showing", Atspi.StateType.SHOWING),
    ("focused", Atspi.StateType.FOCUSED),
    ("selected", Atspi.StateType.SELECTED),
    ("editable", Atspi.StateType.EDITABLE),
]


def flat(text):
    return " ".join((text or "").replace("\t", " ").splitlines())


def text_of(node):
    if "Text" not in node.get_interfaces():
        return ""
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def write(node, depth, out):
    state_set = node.get_state_set()
    states = ",".join(name for name, state in STATES if state_set.contains(state))
    fields = [str(depth), node.get_role_name(), flat(node.get_name()), flat(text_of(node)), states]
    out.append("\t".join(fields))
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            write(child, depth + 1, out)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 1
    if sys.argv[1] == "--check":
        return 0
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_process_id() == pid:
            out = []
            write(application, 0, out)
            print("\n".join(out))
            return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
