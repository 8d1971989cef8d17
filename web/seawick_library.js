// Functions of the page that the game calls (linked with --js-library). The page (index.html)
// watches the file system's writes under /data: Module.seawickStore.written after a write to
// the preference store's files, .changed after one to any other file there.
mergeInto(LibraryManager.library, {
  // Copies the data folder into IndexedDB, one copy at a time (a copy asked for while one runs
  // starts when it ends, or when it is given up on), then done(error). Module.onStoreSynced(error) follows each.
  $seawickCopy__deps: ['$FS'],
  $seawickCopy: function(done) {
    var store = Module.seawickStore;
    if (store.running) {
      store.waiting.push(done);
      return;
    }
    store.running = true;
    var written = store.written;
    store.written = false;
    store.changed = false;
    // A copy that never answers would hold the frames for good: after kGiveUpMs it counts as
    // failed, and its answer, should it come, is ignored.
    var kGiveUpMs = 5000;
    var copy = store.copies = (store.copies || 0) + 1;
    var finish = function(error) {
      if (copy !== store.copies || !store.running) return;
      store.running = false;
      if (error) {
        store.written = store.written || written;
        store.changed = true;
        store.failed += 1;
        console.warn('Seawick: the progress could not be copied into IndexedDB', error);
      } else {
        store.synced += 1;
      }
      if (Module.onStoreSynced) Module.onStoreSynced(error);
      if (done) done(error);
      var waiting = store.waiting.splice(0);
      if (waiting.length) seawickCopy(function(next) { waiting.forEach(function(w) { if (w) w(next); }); });
    };
    var timer = setTimeout(function() { finish(new Error('no answer from IndexedDB in ' + kGiveUpMs + ' ms')); }, kGiveUpMs);
    FS.syncfs(false, function(error) {
      clearTimeout(timer);
      finish(error);
    });
  },

  // SDL's audio resumes its AudioContext on the first touch through autoResumeAudioContext.
  seawick_store_written__deps: ['$autoResumeAudioContext'],
  // Whether the preference store was written since its last copy began; always 0 without
  // such a store (node).
  seawick_store_written: function() {
    var store = Module.seawickStore;
    return store && store.written ? 1 : 0;
  },

  // Copies the data folder into IndexedDB now, then calls done(arg, ok). The frame loop holds
  // its frame meanwhile.
  seawick_sync_store__deps: ['$seawickCopy', '$dynCall'],
  seawick_sync_store: function(done, arg) {
    seawickCopy(function(error) { dynCall('vii', done, [arg, error ? 0 : 1]); });
  },

  // The other files of the data folder (replays, logs, caches) are copied with the frames
  // going on, at most every two seconds: each copy rewrites every changed file whole.
  seawick_copy_in_background__deps: ['$seawickCopy'],
  seawick_copy_in_background: function() {
    var store = Module.seawickStore;
    if (!store || !(store.changed || store.written) || store.running || performance.now() < store.backgroundAfter) return;
    store.backgroundAfter = performance.now() + 2000;
    seawickCopy(null);
  },
});
