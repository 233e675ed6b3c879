// Runs in the page before the game's main(): tells the game where its assets are and where to
// keep progress, and mounts that folder on the browser's IndexedDB so progress outlives the page.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  ENV['SL_ASSETS'] = '/assets';
  ENV['STUNTLINE_DATA_DIR'] = '/progress';
  FS.mkdir('/progress');
  FS.mount(IDBFS, {}, '/progress');
  addRunDependency('progress');
  FS.syncfs(true, function (err) {
    if (err) console.warn('stuntline: saved progress could not be read back (' + err + '); starting afresh');
    removeRunDependency('progress');
  });
});

// The store calls this after each write: copies the progress folder to IndexedDB, one copy at a
// time; a write during a copy asks for one more copy after it.
(function () {
  var busy = false, again = false;
  Module['persistedCount'] = 0;
  Module['persistProgress'] = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('stuntline: saving progress to the browser failed: ' + err);
      else Module['persistedCount']++;
      if (again) { again = false; Module['persistProgress'](); }
    });
  };
})();
