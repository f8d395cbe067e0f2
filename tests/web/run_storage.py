#!/usr/bin/python3
"""The player's files last in the browser: what the game writes into the player's folder is copied to the page's
IndexedDB and is there again after a reload, in headless Chromium.

The page is opened, a records file is put into the player's folder the way the game's writes end (the file in
the folder, then the page's copy asked for), and the page is reloaded: the file must come back with the same
content before the game starts. Then a damaged file is put there the same way: after the next reload the game
must have read it from the storage and set it aside as natively, with its one line. A page that does not copy
its folder back, or does not fill it before the game reads it, loses the file.

Usage: /usr/bin/python3 tests/web/run_storage.py PAGE_DIR SHOT.png [--expect-fail]
SHOT.png is the start menu after the reload. --expect-fail turns the verdict round.
"""
import json
import sys

from browser import Browser, main_of

MENU_LIMIT_S = 180
COPY_LIMIT_S = 30
RECORDS = json.dumps({"version": 1, "game": {"seconds": 171.25, "vehicle": "droid", "date": "2026-12-14"}},
                     indent=2) + "\n"
DAMAGED = '{"version": 1, "game": {"seconds": '

# Writes the file where the game keeps it and asks for the copy the game's writes ask for; notes when it is done.
WRITE = """
var folder = Module.playerStorageFolder + '/tonalwayfarer';
window.storageCopied = false;
Module.playerStorageCopied = function () { window.storageCopied = true; };
FS.mkdirTree(folder);
FS.writeFile(folder + '/records.json', arguments[0]);
Module.playerStorageChanged();
return folder;
"""
READ = """
try {
  return FS.readFile(Module.playerStorageFolder + '/tonalwayfarer/' + (arguments[0] || 'records.json'),
                     {encoding: 'utf8'});
} catch (error) {
  return null;
}
"""


def run(page_dir, shot):
    with Browser(page_dir) as page:
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        if page.script("return window.Module && Module.playerStorageFolder || null;") is None:
            page.lines.append("the page mounted no player's folder")
            return False, page.lines
        if page.script(READ) is not None:
            page.lines.append("a fresh browser profile already holds records")
            return False, page.lines
        folder = page.script(WRITE, RECORDS)
        if not page.wait_for(lambda: page.script("return window.storageCopied;"), COPY_LIMIT_S, "the copy"):
            return False, page.lines
        page.lines.append("check: wrote %s/records.json and the page copied its folder" % folder)

        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        kept = page.script(READ)
        page.lines.append("check: after the reload the file reads %r" % (kept if kept is None else kept[:60] + "..."))
        with open(shot, "wb") as out:
            out.write(page.canvas_png())
        if kept != RECORDS or not page.settle():
            return False, page.lines

        page.script(WRITE, DAMAGED)
        if not page.wait_for(lambda: page.script("return window.storageCopied;"), COPY_LIMIT_S, "the copy"):
            return False, page.lines
        # The game's one line about the damaged file is expected now.
        page.allow_errors = True
        page.open()
        if not page.wait_for_menu(MENU_LIMIT_S):
            return False, page.lines
        said = page.saw("was damaged")
        aside = page.script(READ, "records.json.bad")
        page.lines.append("check: after a damaged file and a reload the game said so: %s; set aside: %r"
                          % (said, aside))
        return said and aside == DAMAGED, page.lines


if __name__ == "__main__":
    sys.exit(main_of("storage", run, __doc__))
