"""The command menu's items, read from the one command table, and the keys that move the
highlight from one item to another: a test that picks its items by name breaks only when the
menu changes an item it uses."""
import os
import re

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "editor", "app", "commandtable.cpp")


def read_menu():
    """The items, from the top, as the command table lists them."""
    with open(TABLE) as f:
        items = re.findall(r'\{"(\w+)", \w+\}', f.read())
    if not items:
        raise RuntimeError("no menu items found in " + TABLE)
    return items


MENU = read_menu()


def menu_moves(item, start="Drlin"):
    """The key names that move the highlight from item start to item, Down or Up the shorter
    way round the menu."""
    n = len(MENU)
    down = (MENU.index(item) - MENU.index(start)) % n
    return ["Up"] * (n - down) if n - down < down else ["Down"] * down


def menu_tokens(item, start="Drlin"):
    """The same moves as key-script tokens ("" when the highlight is on item)."""
    moves = menu_moves(item, start)
    return "<%s*%d> " % (moves[0], len(moves)) if moves else ""


def menu_script(item, start="Drlin"):
    """The moves, then Enter: the keys that run item."""
    return menu_tokens(item, start) + "<Enter>"
