// Prepended to the program's script: the asset pack (make_pack.js) mounted read-only at /assets.
// Files are looked up in the pack's index when first opened and read straight from its bytes,
// so nothing is copied or created ahead: the game starts as soon as the pack's first file has
// arrived. A pack split in two names its second file, fetched after the first (so the two
// never share a slow line): until it is in, the page keeps the game on its first screens.
var BK_PACK_NAME = 'brightkeep.pack';
var bkInNode = typeof process === 'object' && process.versions && process.versions.node;
// Started as soon as this script runs (the page also asks for it in its head).
var bkPackBytes = (function () {
  if (bkInNode) {
    var fsNode = require('fs'), pathNode = require('path');
    var bytes = fsNode.readFileSync(pathNode.join(__dirname, BK_PACK_NAME));
    return Promise.resolve(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.length));
  }
  return fetch(BK_PACK_NAME).then(function (r) {
    if (!r.ok) throw new Error('HTTP status ' + r.status);
    return r.arrayBuffer();
  }).then(function (b) { return new Uint8Array(b); });
})();

// The second file: { name, size, loaded, bytes (once in), failed, tries }; Module.bkRestChanged is told
// of its progress and of its end.
var bkRest = null;
function bkRestChanged() {
  if (typeof Module.bkRestChanged === 'function') Module.bkRestChanged(bkRest);
}
// A phone's line drops now and then: the second part is asked for again a few times, each
// after a longer wait, before the game goes on without it.
var BK_REST_RETRIES = [1000, 3000, 9000];
function bkFetchRest(rest) {
  bkRest = { name: rest.name, size: rest.size, loaded: 0, bytes: null, failed: null, tries: 0 };
  bkRestChanged();
  if (bkInNode) {
    var fsNode = require('fs'), pathNode = require('path');
    try {
      var b = fsNode.readFileSync(pathNode.join(__dirname, rest.name));
      bkRestArrived(new Uint8Array(b.buffer, b.byteOffset, b.length));
    } catch (e) {
      bkRestFailed(e);
    }
    return;
  }
  bkFetchRestOnce();
}
function bkFetchRestOnce() {
  bkRest.loaded = 0;
  fetch(bkRest.name).then(function (r) {
    if (!r.ok) throw new Error('HTTP status ' + r.status);
    if (!r.body || !r.body.getReader) return r.arrayBuffer().then(function (b) { return new Uint8Array(b); });
    // Read as it comes, so the page can say how far it is.
    var reader = r.body.getReader(), chunks = [];
    function next() {
      return reader.read().then(function (got) {
        if (got.done) {
          var all = new Uint8Array(bkRest.loaded), at = 0;
          chunks.forEach(function (c) { all.set(c, at); at += c.length; });
          return all;
        }
        chunks.push(got.value);
        bkRest.loaded += got.value.length;
        bkRestChanged();
        return next();
      });
    }
    return next();
  }).then(bkRestArrived, bkRestFailed);
}
function bkRestArrived(bytes) {
  if (bytes.length !== bkRest.size) {
    bkRestFailed(new Error(bytes.length + ' bytes, not ' + bkRest.size));
    return;
  }
  bkRest.bytes = bytes;
  bkRest.loaded = bytes.length;
  bkRestChanged();
}
function bkRestFailed(e) {
  if (!bkInNode && bkRest.tries < BK_REST_RETRIES.length) {
    setTimeout(bkFetchRestOnce, BK_REST_RETRIES[bkRest.tries++]);
    bkRest.loaded = 0;
    bkRestChanged();
    return;
  }
  // The game goes on: each file of the second part then says it cannot be read.
  bkRest.failed = String(e && e.message || e);
  err('FILES: the asset pack ' + bkRest.name + ' cannot be read: ' + bkRest.failed);
  bkRestChanged();
}

var PACKFS = {
  DIR_MODE: 16384 | 365,    // S_IFDIR, r-x for all
  FILE_MODE: 32768 | 292,   // S_IFREG, r-- for all
  ENOENT: 44, EPERM: 63, EINVAL: 28, EIO: 29,

  // The index as a tree: a folder is an object of names, a file [offset, size, in the rest].
  tree: function (files, rest) {
    var root = {};
    var add = function (list, inRest) {
      for (var name in list) {
        var parts = name.split('/'), at = root;
        for (var i = 0; i < parts.length - 1; ++i) at = at[parts[i]] || (at[parts[i]] = {});
        at[parts[parts.length - 1]] = [list[name][0], list[name][1], inRest];
      }
    };
    add(files, false);
    if (rest) add(rest.files, true);
    return root;
  },
  mount: function (mount) {
    var bytes = mount.opts.bytes;
    var magic = String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]);
    if (magic !== 'BKP1') throw new Error('the asset pack is damaged (no pack header)');
    var length = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24;
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + length)));
    PACKFS.data = bytes.subarray(8 + length);
    if (index.rest) bkFetchRest(index.rest);
    PACKFS.root = PACKFS.tree(index.files, index.rest);
    return PACKFS.node(null, '/', PACKFS.root);
  },
  node: function (parent, name, entry) {
    var dir = !Array.isArray(entry);
    var node = FS.createNode(parent, name, dir ? PACKFS.DIR_MODE : PACKFS.FILE_MODE, 0);
    node.node_ops = PACKFS.node_ops;
    node.stream_ops = PACKFS.stream_ops;
    node.entry = entry;
    if (dir) {
      node.size = 4096;
    } else {
      node.size = entry[2] ? entry[1] : PACKFS.contents(node).length;
    }
    return node;
  },
  // A file's bytes; null while its part of the pack has not arrived (or never will).
  contents: function (node) {
    if (node.contents) return node.contents;
    var entry = node.entry, data = entry[2] ? bkRest && bkRest.bytes : PACKFS.data;
    if (!data) return null;
    var end = Math.min(entry[0] + entry[1], data.length);
    node.contents = data.subarray(Math.min(entry[0], end), end);
    return node.contents;
  },
  node_ops: {
    getattr: function (node) {
      var t = new Date(0);
      return { dev: 1, ino: node.id, mode: node.mode, nlink: 1, uid: 0, gid: 0, rdev: 0,
               size: node.size, atime: t, mtime: t, ctime: t, blksize: 4096,
               blocks: Math.ceil(node.size / 4096) };
    },
    setattr: function () { throw new FS.ErrnoError(PACKFS.EPERM); },
    lookup: function (parent, name) {
      var entry = Object.prototype.hasOwnProperty.call(parent.entry, name) ? parent.entry[name] : null;
      if (!entry) throw new FS.ErrnoError(PACKFS.ENOENT);
      return PACKFS.node(parent, name, entry);
    },
    mknod: function () { throw new FS.ErrnoError(PACKFS.EPERM); },
    rename: function () { throw new FS.ErrnoError(PACKFS.EPERM); },
    unlink: function () { throw new FS.ErrnoError(PACKFS.EPERM); },
    rmdir: function () { throw new FS.ErrnoError(PACKFS.EPERM); },
    readdir: function (node) { return ['.', '..'].concat(Object.keys(node.entry)); },
    symlink: function () { throw new FS.ErrnoError(PACKFS.EPERM); },
    readlink: function () { throw new FS.ErrnoError(PACKFS.EINVAL); },
  },
  stream_ops: {
    read: function (stream, buffer, offset, length, position) {
      var contents = PACKFS.contents(stream.node);
      if (!contents) throw new FS.ErrnoError(PACKFS.EIO);
      if (position >= contents.length) return 0;
      var n = Math.min(length, contents.length - position);
      buffer.set(contents.subarray(position, position + n), offset);
      return n;
    },
    write: function () { throw new FS.ErrnoError(PACKFS.EPERM); },
    llseek: function (stream, offset, whence) {
      var position = offset;
      if (whence === 1) position += stream.position;
      else if (whence === 2) position += stream.node.size;
      if (position < 0) throw new FS.ErrnoError(PACKFS.EINVAL);
      return position;
    },
  },
};

// A pack file's bytes by its path under /assets/, found in the index without the file
// system's lookups; null when it is not there as named or its part has not arrived.
Module.bkPackFile = function (path) {
  if (!PACKFS.root || path.indexOf('/assets/') !== 0) return null;
  var at = PACKFS.root, parts = path.slice(8).split('/');
  for (var i = 0; i < parts.length; ++i) {
    if (!at || Array.isArray(at) || !Object.prototype.hasOwnProperty.call(at, parts[i])) return null;
    at = at[parts[i]];
  }
  if (!Array.isArray(at)) return null;
  var data = at[2] ? bkRest && bkRest.bytes : PACKFS.data;
  if (!data || at[0] + at[1] > data.length) return null;
  return data.subarray(at[0], at[0] + at[1]);
};

Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
Module.preRun.push(function () {
  addRunDependency('asset pack');
  bkPackBytes.then(function (bytes) {
    FS.mkdir('/assets');
    FS.mount(PACKFS, { bytes: bytes }, '/assets');
    removeRunDependency('asset pack');
    if (!bkRest) bkRestChanged();
  }).catch(function (e) {
    // The game still starts: every picture and sound then says it is missing.
    err('FILES: the asset pack ' + BK_PACK_NAME + ' cannot be read: ' + (e && e.message || e));
    removeRunDependency('asset pack');
    bkRestChanged();
  });
});

// In a page, the folder the game downloads into (Module.bkKeptFolder, set by the page) lives in
// the page's IndexedDB: read back before the game starts, written after each finished download.
var bkKept = { mounted: false, busy: false, again: false, said: false };
function bkKeptFailed(what, e) {
  if (bkKept.said) return;
  bkKept.said = true;
  err('FILES: ' + what + ' the page\'s storage (' + (e && e.message || e) + '): downloaded ' +
      'pictures are fetched again on the next visit');
}
Module.preRun.push(function () {
  var folder = Module.bkKeptFolder;
  if (!folder || typeof indexedDB === 'undefined' || !FS.filesystems.IDBFS) return;
  try {
    FS.mkdirTree(folder);
    FS.mount(FS.filesystems.IDBFS, {}, folder);
  } catch (e) {
    bkKeptFailed('cannot open', e);
    return;
  }
  bkKept.mounted = true;
  addRunDependency('kept files');
  FS.syncfs(true, function (e) {
    if (e) bkKeptFailed('cannot read', e);
    removeRunDependency('kept files');
  });
});
// Writes the folder's changes to the page's storage; one write at a time.
Module.bkKeepFiles = function () {
  if (!bkKept.mounted) return;
  if (bkKept.busy) { bkKept.again = true; return; }
  bkKept.busy = true;
  FS.syncfs(false, function (e) {
    bkKept.busy = false;
    if (e) bkKeptFailed('cannot write to', e);
    if (bkKept.again) { bkKept.again = false; Module.bkKeepFiles(); }
  });
};
