// Prepended to the program's script: the asset pack (make_pack.js) mounted read-only at /assets.
// Files are looked up in the pack's index when first opened and read straight from its bytes,
// so nothing is copied or created ahead: the game starts as soon as the pack has arrived.
var BK_PACK_NAME = 'brightkeep.pack';
// Started as soon as this script runs (the page also asks for it in its head).
var bkPackBytes = (function () {
  if (typeof process === 'object' && process.versions && process.versions.node) {
    var fsNode = require('fs'), pathNode = require('path');
    var bytes = fsNode.readFileSync(pathNode.join(__dirname, BK_PACK_NAME));
    return Promise.resolve(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.length));
  }
  return fetch(BK_PACK_NAME).then(function (r) {
    if (!r.ok) throw new Error('HTTP status ' + r.status);
    return r.arrayBuffer();
  }).then(function (b) { return new Uint8Array(b); });
})();

var PACKFS = {
  DIR_MODE: 16384 | 365,    // S_IFDIR, r-x for all
  FILE_MODE: 32768 | 292,   // S_IFREG, r-- for all
  ENOENT: 44, EPERM: 63, EINVAL: 28,

  // The index as a tree: a folder is an object of names, a file [offset, size].
  tree: function (files) {
    var root = {};
    for (var name in files) {
      var parts = name.split('/'), at = root;
      for (var i = 0; i < parts.length - 1; ++i) at = at[parts[i]] || (at[parts[i]] = {});
      at[parts[parts.length - 1]] = files[name];
    }
    return root;
  },
  mount: function (mount) {
    var bytes = mount.opts.bytes;
    var magic = String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]);
    if (magic !== 'BKP1') throw new Error('the asset pack is damaged (no pack header)');
    var length = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24;
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + length)));
    PACKFS.data = bytes.subarray(8 + length);
    return PACKFS.node(null, '/', PACKFS.tree(index.files));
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
      var end = Math.min(entry[0] + entry[1], PACKFS.data.length);
      node.contents = PACKFS.data.subarray(Math.min(entry[0], end), end);
      node.size = node.contents.length;
    }
    return node;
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
      var contents = stream.node.contents;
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

Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
Module.preRun.push(function () {
  addRunDependency('asset pack');
  bkPackBytes.then(function (bytes) {
    FS.mkdir('/assets');
    FS.mount(PACKFS, { bytes: bytes }, '/assets');
    removeRunDependency('asset pack');
  }).catch(function (e) {
    // The game still starts: every picture and sound then says it is missing.
    err('FILES: the asset pack ' + BK_PACK_NAME + ' cannot be read: ' + (e && e.message || e));
    removeRunDependency('asset pack');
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
