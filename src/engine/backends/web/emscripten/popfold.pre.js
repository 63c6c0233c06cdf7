// Runs before main: the store's folder, /data, lives on the page's persistent storage (IndexedDB)
// and is read in before the game starts, so it opens what the last visit saved. Under node (the
// headless runs) there is no such storage and the folder stays in memory.
// What the page shares with the game (app/web/index.html sets it up; a bare page gets this).
Module['popfold'] = Module['popfold'] || {
  status: {},
  relay: { enabled: false, events: [], waiting: false },
  showError: function (text) { console.error('popfold: ' + text); },
};
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  FS.mkdir('/data');
  if (typeof indexedDB === 'undefined') return;
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('popfold-store');
  FS.syncfs(true, function (err) {
    if (err) console.warn('popfold: the saved game could not be read: ' + err);
    removeRunDependency('popfold-store');
  });
});
