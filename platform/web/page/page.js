// The page around the editor: the canvas kept at 4:3 in the window, the folder's Open and
// Download buttons, drawings dropped on the page, the title, Exit's fresh start, and Print
// page, the last 8-pin print's sheets through the browser's print dialog.
// Page parameters: ?pointer=dos (the mouse nudges as a DOS mouse instead of being followed),
// ?args=font,library,colour,plotdevice,driver (the editor's parameters), ?scale=1 (one canvas
// pixel per screen pixel, unscaled).
(function () {
  'use strict';
  var folder = '/home/web_user/zeltorix';
  var kinds = ['.pic', '.obj', '.sym', '.fon', '.plt'];
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('screen');
  var stage = document.getElementById('stage');
  var picker = document.getElementById('picker');
  var list = document.getElementById('files');
  var note = document.getElementById('note');
  var known = {};  // file name -> modification time when last listed
  var unsaved = false, exiting = false;

  var args = [];
  if (params.get('pointer')) args.push('--pointer=' + params.get('pointer'));
  if (params.get('args')) args = args.concat(params.get('args').split(',').filter(Boolean));

  var frames = 0;
  var Module = window.Module = {
    arguments: args,
    zxUnscaled: params.get('scale') === '1',
    // When the first frame and the first one in graphics mode (the title) were shown, in
    // milliseconds from the start of the page's load.
    firstFrameAt: null,
    firstGraphicsAt: null,
    onPresent: function (graphics) {
      if (frames++ === 0) Module.firstFrameAt = performance.now();
      if (graphics && Module.firstGraphicsAt === null) Module.firstGraphicsAt = performance.now();
      if (Module.onFrame) Module.onFrame();
    },
    onTitle: function (text) {
      document.getElementById('title').textContent = text;
      unsaved = / \*$/.test(text);
    },
    onStatus: function (text) { document.getElementById('status').textContent = text; },
    onFolderSynced: function () { listFiles(true); },
    onPrinted: function () { document.getElementById('print').disabled = false; },
    onExit: function () {
      exiting = true;
      // Once the folder is stored, the start screen again.
      var wait = function () { if (Module.folderSynced) location.reload(); else setTimeout(wait, 20); };
      wait();
    },
    postRun: [function () {
      layout();
      listFiles(false);
      canvas.focus();
      if (Module.folderUnkept) say('This browser keeps no storage for the page: files last until it is closed', false);
    }],
  };

  function say(text, fresh) {
    note.textContent = text;
    note.className = fresh ? 'fresh' : '';
  }

  function kindOf(name) {
    var dot = name.lastIndexOf('.');
    return dot < 0 ? '' : name.slice(dot).toLowerCase();
  }

  // The canvas fills the largest 4:3 area of the stage, in device pixels for a sharp picture.
  function layout() {
    if (Module.zxUnscaled) return;
    var r = stage.getBoundingClientRect();
    var unit = Math.max(1, Math.floor(Math.min(r.width / 4, r.height / 3)));
    var ratio = window.devicePixelRatio || 1;
    canvas.style.width = unit * 4 + 'px';
    canvas.style.height = unit * 3 + 'px';
    canvas.width = Math.round(unit * 4 * ratio);
    canvas.height = Math.round(unit * 3 * ratio);
    if (Module.calledRun && Module._zx_web_resized) Module._zx_web_resized();
  }
  window.addEventListener('resize', layout);
  // Leaving the page loses what was not saved: the browser asks first, as for any page with
  // unsaved work (Dos, Exit leaves without a question, as the program does).
  window.addEventListener('beforeunload', function (e) {
    if (!unsaved || exiting) return;
    e.preventDefault();
    e.returnValue = '';
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  // As a DOS mouse the pointer is held once the canvas has the focus, when the browser agrees
  // (it lets go on Esc or when the focus leaves), so that the mouse never stops at an edge.
  if (params.get('pointer') === 'dos' && canvas.requestPointerLock) {
    canvas.addEventListener('mouseup', function () {
      if (document.activeElement === canvas && document.pointerLockElement !== canvas) canvas.requestPointerLock();
    });
  }

  // The folder's files in the list; one written since the last listing is offered for download.
  function listFiles(offerNew) {
    var names = FS.readdir(folder).filter(function (n) {
      return n !== '.' && n !== '..' && FS.isFile(FS.stat(folder + '/' + n).mode);
    }).sort();
    var chosen = list.value, written = [];
    list.textContent = '';
    names.forEach(function (n) {
      var time = FS.stat(folder + '/' + n).mtime.getTime();
      if (known[n] !== time) written.push(n);
      known[n] = time;
      var option = document.createElement('option');
      option.value = option.textContent = n;
      list.appendChild(option);
    });
    Object.keys(known).forEach(function (n) { if (names.indexOf(n) < 0) delete known[n]; });
    if (offerNew && written.length) {
      list.value = written[written.length - 1];
      say('Written: ' + written.join(', ') + ' (Download)', true);
    } else if (names.indexOf(chosen) >= 0) {
      list.value = chosen;
    }
  }

  // Copies the chosen files of the kinds the editor reads into the folder; answers the names.
  function copyIn(files, done) {
    var copied = [], refused = [], left = files.length;
    if (!left) { done(copied); return; }
    Array.prototype.forEach.call(files, function (file) {
      if (kinds.indexOf(kindOf(file.name)) < 0 || file.name.indexOf('/') >= 0) {
        refused.push(file.name);
        if (--left === 0) finish();
        return;
      }
      file.arrayBuffer().then(function (bytes) {
        FS.writeFile(folder + '/' + file.name, new Uint8Array(bytes));
        copied.push(file.name);
      }, function () { refused.push(file.name); }).then(function () { if (--left === 0) finish(); });
    });
    function finish() {
      if (copied.length) Module.syncFolder();
      listFiles(false);
      say((copied.length ? 'Copied into the folder: ' + copied.join(', ') : '') +
          (refused.length ? (copied.length ? '; ' : '') + 'not a .PIC, .OBJ, .SYM, .fon or .PLT file: ' +
           refused.join(', ') : ''), copied.length > 0);
      done(copied);
    }
  }

  document.getElementById('open').addEventListener('click', function () { picker.click(); });
  picker.addEventListener('change', function () {
    copyIn(picker.files, function () { picker.value = ''; canvas.focus(); });
  });

  document.getElementById('download').addEventListener('click', function () {
    var name = list.value, bytes;
    if (!name) return;
    try {
      bytes = FS.readFile(folder + '/' + name);
    } catch (e) {
      say(name + ' is no longer in the folder', false);
      listFiles(false);
      return;
    }
    var blob = new Blob([bytes], {type: 'application/octet-stream'});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    canvas.focus();
  });

  // A drawing dropped on the page is copied in and loaded as LOAD would load it.
  document.addEventListener('dragover', function (e) {
    e.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', function () { document.body.classList.remove('dropping'); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    document.body.classList.remove('dropping');
    copyIn(e.dataTransfer.files, function (copied) {
      canvas.focus();
      var drawing = copied.filter(function (n) { return kindOf(n) === '.pic'; })[0];
      if (!drawing) return;
      var stem = drawing.slice(0, drawing.length - 4);
      var size = lengthBytesUTF8(stem) + 1, text = Module._malloc(size);
      stringToUTF8(stem, text, size);
      var loading = Module._zx_web_load_dropped(text);
      Module._free(text);
      if (!loading) say(drawing + ' is in the folder: LOAD it once the command is done', false);
    });
  });

  // The print view: the editor writes the last 8-pin print's sheets on the paper as pictures
  // of the page preview's pixels, each placed on a sheet of the paper's size in inches, the
  // print's column 0 at its left margin, so that the browser prints it at its true size.
  // Answers a promise of the number of sheets, once every picture is ready to print.
  var sheetUrls = [];
  function printView(paper) {
    var size = lengthBytesUTF8(paper) + 1, text = Module._malloc(size);
    stringToUTF8(paper, text, size);
    var view = JSON.parse(UTF8ToString(Module._zx_web_print_view(text)));
    Module._free(text);
    if (view.error) return Promise.reject(new Error(view.error));
    var sheets = document.getElementById('sheets');
    sheets.textContent = '';
    sheetUrls.forEach(function (url) { URL.revokeObjectURL(url); });
    sheetUrls = [];
    document.getElementById('sheet-size').textContent =
        '@page { size: ' + view.width + 'in ' + view.height + 'in; margin: 0; }';
    var ready = view.sheets.map(function (s) {
      var sheet = document.createElement('div');
      sheet.className = 'sheet';
      sheet.style.width = view.width + 'in';
      sheet.style.height = view.height + 'in';
      var picture = document.createElement('img');
      var url = URL.createObjectURL(new Blob([FS.readFile(s.file)], {type: 'image/png'}));
      sheetUrls.push(url);
      picture.alt = 'Sheet ' + (sheets.children.length + 1);
      picture.style.left = view.left + 'in';
      picture.style.top = s.top + 'in';
      picture.style.width = s.columns / view.dpi + 'in';
      picture.style.height = s.rows / view.dpi + 'in';
      picture.src = url;
      sheet.appendChild(picture);
      sheets.appendChild(sheet);
      return picture.decode();
    });
    return Promise.all(ready).then(function () { return view.sheets.length; });
  }

  document.getElementById('print').addEventListener('click', function () {
    printView(document.getElementById('paper').value).then(function (n) {
      say(n + (n === 1 ? ' sheet' : ' sheets') + ' to the print dialog', true);
      window.print();
    }, function (e) { say(e.message, false); }).then(function () { canvas.focus(); });
  });

  // For tests and measurements: whether the editor waits with every key answered, and
  // whether the folder is stored.
  window.zeltorix = {
    waiting: function () { return !!(Module.calledRun && Module._zx_web_waiting && Module._zx_web_waiting()); },
    stored: function () { return !!Module.folderSynced; },
    statusLine: function () { return document.getElementById('status').textContent; },
    printView: printView,
    folder: folder,
  };

  layout();
})();
