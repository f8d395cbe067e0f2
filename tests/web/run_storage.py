#!/usr/bin/python3
"""The player's files last in the browser: what the game writes into the player's folder is copied to the page's
IndexedDB and is there again after a reload, in headless Chromium.

The page is opened, a records file is put into the player's folder the way the game's writes end (the file in
the folder, then the page's copy asked for), and the page is reloaded: the file must come back with the same
content before the game starts. Then the game's own writes: a records file with one damaged entry is put there
the same way, and the next start must drop the entry, write the good ones back and keep the file as it was
aside, asking for the copy itself: the browser's storage must come to hold both. Last a damaged file: the next
start must set it aside, with its one line, and the storage must follow. A page that does not copy its folder
back, a game that does not ask it to, or a page that does not fill the folder before the game reads it, loses
a file.

Usage: /usr/bin/python3 tests/web/run_storage.py PAGE_DIR SHOT.png [--expect-fail]
SHOT.png is the start menu after the first reload. --expect-fail turns the verdict round.
"""
import json
import sys

from browser import MENU_LIMIT_S, READ_PLAYER_FILE, STORED_PLAYER_FILE, WRITE_PLAYER_FILE, Browser, main_of

COPY_LIMIT_S = 120
RECORDS = json.dumps({"version": 1, "game": {"seconds": 171.25, "vehicle": "droid", "date": "2026-12-14"}},
                     indent=2) + "\n"
DAMAGED = '{"version": 1, "game": {"seconds": '
GOOD_ENTRY = {"seconds": 171.25, "vehicle": "droid", "date": "2026-12-14"}
ONE_ENTRY_DAMAGED = json.dumps({"version": 1, "game": GOOD_ENTRY,
                                "rock": {"seconds": -3, "vehicle": "droid", "date": "2026-12-14"}}) + "\n"


def run(page_dir, shot):
    with Browser(page_dir) as page:
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        if page.script("return window.Module && Module.playerStorageFolder || null;") is None:
            page.lines.append("the page mounted no player's folder")
            return False, page.lines
        if page.script(READ_PLAYER_FILE, "records.json") is not None:
            page.lines.append("a fresh browser profile already holds records")
            return False, page.lines
        folder = page.script(WRITE_PLAYER_FILE, "records.json", RECORDS)
        if not page.wait_for(lambda: page.script("return window.storageCopied;"), COPY_LIMIT_S, "the copy"):
            return False, page.lines
        page.lines.append("check: wrote %s/records.json and the page copied its folder" % folder)

        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        kept = page.script(READ_PLAYER_FILE, "records.json")
        page.lines.append("check: after the reload the file reads %r" % (kept if kept is None else kept[:60] + "..."))
        with open(shot, "wb") as out:
            out.write(page.canvas_png())
        if kept != RECORDS or not page.settle():
            return False, page.lines

        def stored(name):
            return page.driver.execute_async_script(STORED_PLAYER_FILE, name)

        def storage_holds(files, what):
            """True once the storage holds each of `files` (name: its text, or None for no file)."""
            return page.wait_for(lambda: all(stored(name) == text for name, text in files.items()),
                                 COPY_LIMIT_S, what)

        # The game's own write at its start: the good entry written back, the file as it was kept aside.
        page.script(WRITE_PLAYER_FILE, "records.json", ONE_ENTRY_DAMAGED)
        if not page.wait_for(lambda: page.script("return window.storageCopied;"), COPY_LIMIT_S, "the copy"):
            return False, page.lines
        # The game's lines about damaged files are expected from here on.
        page.allow_errors = True
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        rewritten = page.script(READ_PLAYER_FILE, "records.json")
        if not page.saw("had damaged entries") or rewritten is None or json.loads(rewritten) != {
                "version": 1, "game": GOOD_ENTRY}:
            page.lines.append("the game did not drop the damaged entry and write the good one back: %r" % rewritten)
            return False, page.lines
        kept = storage_holds({"records.json": rewritten, "records.json.bad": ONE_ENTRY_DAMAGED},
                             "the game's own write in the browser's storage")
        page.lines.append("check: the game rewrote records.json at its start, and the browser's storage holds %s"
                          % ("the new file and the old one aside" if kept else
                             "records.json %r, records.json.bad %r" % (stored("records.json"),
                                                                      stored("records.json.bad"))))
        if not kept:
            return False, page.lines

        # A damaged file set aside at the start: a rename the storage follows too.
        page.script(WRITE_PLAYER_FILE, "records.json", DAMAGED)
        if not page.wait_for(lambda: page.script("return window.storageCopied;"), COPY_LIMIT_S, "the copy"):
            return False, page.lines
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        said = page.saw("was damaged")
        aside = page.script(READ_PLAYER_FILE, "records.json.bad")
        kept = storage_holds({"records.json": None, "records.json.bad": DAMAGED},
                             "the damaged file set aside in the browser's storage")
        page.lines.append("check: after a damaged file and a reload the game said so: %s; set aside: %r; the "
                          "browser's storage followed: %s" % (said, aside, kept))
        return said and aside == DAMAGED and kept, page.lines


if __name__ == "__main__":
    sys.exit(main_of("storage", run, __doc__))
