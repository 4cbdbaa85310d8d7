// The page's folder: /home/web_user kept in the browser's IndexedDB. It is read back before the
// program starts, and written out after every change the program makes to a file in it (a
// file written and closed, renamed or removed), so that drawings survive a reload.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var storage = '/home/web_user';
  FS.mount(IDBFS, {}, storage);
  addRunDependency('zeltorix-folder');
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn('zeltorix: the folder could not be read back: ' + err);
      Module.folderUnkept = true;
    }
    removeRunDependency('zeltorix-folder');
  });

  var syncing = false, again = false;
  Module.folderSynced = true;
  function sync() {
    Module.folderSynced = false;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('zeltorix: the folder could not be stored: ' + err);
      if (again) { again = false; sync(); return; }
      Module.folderSynced = true;
      if (Module.onFolderSynced) Module.onFolderSynced();
    });
  }
  Module.syncFolder = sync;

  function inStorage(path) { return typeof path === 'string' && path.indexOf(storage + '/') === 0; }
  var close = FS.close, rename = FS.rename, unlink = FS.unlink;
  FS.close = function (stream) {
    var written = inStorage(stream.path) && (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
    var result = close.apply(this, arguments);
    if (written) sync();
    return result;
  };
  FS.rename = function (from, to) {
    var result = rename.apply(this, arguments);
    sync();
    return result;
  };
  FS.unlink = function (path) {
    var full = String(path).charAt(0) === '/' ? String(path) : FS.cwd() + '/' + path;
    var result = unlink.apply(this, arguments);
    if (inStorage(full)) sync();
    return result;
  };
});
