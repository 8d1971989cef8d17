// Injected into the page before it loads (phone_test.mjs): checks that what the screen shows
// is already in IndexedDB. A picture is shown when the task that drew it ends; the first
// WebGL clear of a task queues a check that runs as that task ends (before the browser
// presents the picture). When the preference store's files (prefs.sqlite3 and its journal
// files in the data folder) changed since the last checked picture, the check copies them
// from memory and, in the same moment, opens a read of IDBFS's records: IndexedDB orders
// that read after every copy already finished and before any copy begun later, so it sees
// what is safe at the moment the picture is shown. A game that shows a payout and copies
// it afterwards fails: the read sees the old files.
//
// window.shownDurable.start() opens the database (once the game runs); .results() waits
// for the checks so far: [{ files, changed: [paths], differing: [paths] }].
(() => {
  const folder = '/data';
  const isStore = (path) => path.startsWith(folder + '/prefs.sqlite3');
  let db = null;
  let lastStamps = null;
  let queued = false;
  const checks = [];

  // Path -> modification time of each file under the folder, in memory.
  function stamps() {
    const out = new Map();
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk(path);
        else if (FS.isFile(stat.mode) && isStore(path)) out.set(path, stat.mtime.getTime());
      }
    };
    walk(folder);
    return out;
  }

  const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

  function check() {
    queued = false;
    const now = stamps();
    const changed = [...now].filter(([path, time]) => !lastStamps || lastStamps.get(path) !== time).map(([path]) => path);
    const gone = lastStamps ? [...lastStamps.keys()].filter((path) => !now.has(path)) : [];
    lastStamps = now;
    if (!changed.length && !gone.length) return;
    const memory = new Map([...now.keys()].map((path) => [path, FS.readFile(path)]));
    const transaction = db.transaction(['FILE_DATA'], 'readonly');
    const store = transaction.objectStore('FILE_DATA');
    const keys = store.getAllKeys();
    const values = store.getAll();
    checks.push(new Promise((resolve, reject) => {
      transaction.oncomplete = () => {
        const stored = new Map();
        keys.result.forEach((key, i) => {
          if (isStore(key) && values.result[i].contents) stored.set(key, values.result[i].contents);
        });
        const differing = [];
        for (const [path, bytes] of memory)
          if (!stored.has(path) || !same(stored.get(path), bytes)) differing.push(path);
        for (const path of stored.keys()) if (!memory.has(path)) differing.push(path);
        resolve({ files: memory.size, changed: changed.concat(gone), differing });
      };
      transaction.onerror = () => reject(transaction.error);
    }));
  }

  const clear = WebGL2RenderingContext.prototype.clear;
  WebGL2RenderingContext.prototype.clear = function (...args) {
    if (db && !queued) {
      queued = true;
      queueMicrotask(check);
    }
    return clear.apply(this, args);
  };

  window.shownDurable = {
    start: () => new Promise((resolve, reject) => {
      const request = indexedDB.open(folder);
      request.onsuccess = () => { db = request.result; lastStamps = stamps(); resolve(); };
      request.onerror = () => reject(request.error);
    }),
    results: () => Promise.all(checks.splice(0)),
  };
})();
