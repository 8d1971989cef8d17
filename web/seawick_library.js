// Functions of the page that the game calls (linked with --js-library).
mergeInto(LibraryManager.library, {
  // SDL's audio resumes its AudioContext on the first touch through autoResumeAudioContext.
  seawick_sync_store__deps: ['$autoResumeAudioContext', '$dynCall'],
  // After a frame that wrote to the data folder: copies it into IndexedDB. One copy runs at a
  // time; writes during it are copied by the next. Module.onStoreSynced(error) follows each.
  seawick_sync_store: function() {
    var store = Module.seawickStore;
    if (!store || !store.dirty || store.running) return;
    store.dirty = false;
    store.running = true;
    FS.syncfs(false, function(error) {
      store.running = false;
      if (error) store.dirty = true;
      store.synced += error ? 0 : 1;
      if (Module.onStoreSynced) Module.onStoreSynced(error);
    });
  },
});
