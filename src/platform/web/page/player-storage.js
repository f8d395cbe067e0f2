// The player's folder in the browser: the records and the ghost live in the page's IndexedDB and survive a
// reload. The game's files are in memory (Emscripten's file system); before main runs, the folder above the
// player's ($HOME/.local/share, where the game looks when XDG_DATA_HOME is unset) is mounted on IndexedDB and
// filled from it, and after each write the game asks for it to be copied back (PlayerStorage::changed).
// Without IndexedDB (a private window may refuse it) the game plays on and keeps its files for this visit only.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = (ENV['HOME'] || '/home/web_user') + '/.local/share';
  var copying = false, again = false;
  try {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
  } catch (error) {
    console.error('Tonalwayfarer: the browser\'s storage is not available; records are kept for this visit only');
    return;
  }
  // One copy at a time: a change during a copy is copied again once it is done.
  function copyBack() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.error('Tonalwayfarer: the records could not be kept in the browser\'s storage');
      if (again) {
        again = false;
        copyBack();
      } else if (Module['playerStorageCopied']) {
        Module['playerStorageCopied']();
      }
    });
  }
  Module['playerStorageChanged'] = copyBack;
  Module['playerStorageFolder'] = folder;
  addRunDependency('player-storage');
  FS.syncfs(true, function (error) {
    if (error) console.error('Tonalwayfarer: the browser\'s storage could not be read; records start fresh');
    removeRunDependency('player-storage');
  });
});
