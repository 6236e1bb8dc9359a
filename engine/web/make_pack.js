#!/usr/bin/env node
// Packs the asset folder into files the page mounts without copying: "BKP1", the index's
// length (4 bytes, little endian), the index as JSON, then the files' bytes. The index is
// {"files": {path: [offset, size]}} with offsets from the end of the index; a pack split in two
// also has "rest": {"name", "size", "files": {path: [offset, size]}}, the files whose bytes are
// in a second file (offsets from its start), fetched while the first screens already play.
// Sorted, so a build is reproducible.
//   node make_pack.js ASSET_FOLDER OUT_FILE [--first LIST]
// LIST: the files the first screens need, a path or a folder ending in "/" a line (# comments);
// the rest go to OUT_FILE's "-rest" sibling.
'use strict';
const fs = require('fs');
const path = require('path');

function list(root, dir = '') {
  const out = [];
  for (const e of fs.readdirSync(path.join(root, dir), { withFileTypes: true })) {
    const rel = dir ? dir + '/' + e.name : e.name;
    if (e.isDirectory()) out.push(...list(root, rel));
    else if (e.isFile()) out.push(rel);
  }
  return out;
}

function readFolder(root) {
  const files = {};
  for (const name of list(root)) files[name] = fs.readFileSync(path.join(root, name));
  return files;
}

function makePack(root) {
  return writePack(readFolder(root));
}

// The list file's entries: paths and folders ("ui/menu/").
function readFirstList(text) {
  return text.split('\n').map((l) => l.replace(/#.*/, '').trim()).filter(Boolean);
}
const isFirst = (name, first) => first.some((e) => (e.endsWith('/') ? name.startsWith(e) : name === e));

function header(index) {
  const json = Buffer.from(JSON.stringify(index));
  const head = Buffer.alloc(8);
  head.write('BKP1', 0, 'latin1');
  head.writeUInt32LE(json.length, 4);
  return Buffer.concat([head, json]);
}

function lay(fileMap, names) {
  const files = {};
  const parts = [];
  let offset = 0;
  for (const name of names) {
    files[name] = [offset, fileMap[name].length];
    parts.push(fileMap[name]);
    offset += fileMap[name].length;
  }
  return { files, bytes: Buffer.concat(parts), size: offset };
}

// Writes a pack of the given files (path -> Buffer), whole in one file.
function writePack(fileMap) {
  const whole = lay(fileMap, Object.keys(fileMap).sort());
  return Buffer.concat([header({ files: whole.files }), whole.bytes]);
}

// The same files in two: { first, rest } (rest null when every file is in the first).
function writeSplitPack(fileMap, first, restName) {
  const names = Object.keys(fileMap).sort();
  const head = lay(fileMap, names.filter((n) => isFirst(n, first)));
  const tail = lay(fileMap, names.filter((n) => !isFirst(n, first)));
  if (!Object.keys(tail.files).length) return { first: writePack(fileMap), rest: null };
  const index = { files: head.files, rest: { name: restName, size: tail.size, files: tail.files } };
  return { first: Buffer.concat([header(index), head.bytes]), rest: tail.bytes };
}

// Reads a pack back, with its second file when it has one: { path: Buffer } (the tests change
// packs with it).
function readPack(bytes, restBytes = null) {
  if (bytes.length < 8 || bytes.toString('latin1', 0, 4) !== 'BKP1') throw new Error('not a pack');
  const length = bytes.readUInt32LE(4);
  const index = JSON.parse(bytes.toString('utf8', 8, 8 + length));
  const data = 8 + length;
  const out = {};
  for (const [name, [offset, size]] of Object.entries(index.files)) out[name] = bytes.subarray(data + offset, data + offset + size);
  if (index.rest) {
    if (!restBytes) throw new Error('the pack has a second file, ' + index.rest.name);
    for (const [name, [offset, size]] of Object.entries(index.rest.files)) out[name] = restBytes.subarray(offset, offset + size);
  }
  return out;
}

// The built page's pack, both files read: { path: Buffer }.
function readBuiltPack(folder, name = 'brightkeep.pack') {
  const first = fs.readFileSync(path.join(folder, name));
  const length = first.readUInt32LE(4);
  const index = JSON.parse(first.toString('utf8', 8, 8 + length));
  return readPack(first, index.rest ? fs.readFileSync(path.join(folder, index.rest.name)) : null);
}

const restNameOf = (out) => path.basename(out).replace(/(\.pack)?$/, '-rest.pack');

module.exports = { makePack, readPack, readBuiltPack, writePack, writeSplitPack, readFirstList, restNameOf };

if (require.main === module) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--first');
  const firstList = at >= 0 ? args.splice(at, 2)[1] : null;
  const [root, out] = args;
  if (!root || !out || (at >= 0 && !firstList)) {
    console.error('usage: node make_pack.js ASSET_FOLDER OUT_FILE [--first LIST]');
    process.exit(2);
  }
  const write = (file, bytes) => {
    fs.writeFileSync(file + '.part', bytes);
    fs.renameSync(file + '.part', file);
  };
  const restFile = path.join(path.dirname(out), restNameOf(out));
  if (!firstList) {
    write(out, makePack(root));
    fs.rmSync(restFile, { force: true });
  } else {
    const first = readFirstList(fs.readFileSync(firstList, 'utf8'));
    const files = readFolder(root);
    for (const e of first) {
      if (!Object.keys(files).some((n) => isFirst(n, [e]))) {
        console.error(`make_pack.js: ${firstList}: "${e}" is no file or folder of ${root}`);
        process.exit(1);
      }
    }
    const split = writeSplitPack(files, first, restNameOf(out));
    // The rest first: a page never sees a first file naming a rest that is not there yet.
    if (split.rest) write(restFile, split.rest);
    else fs.rmSync(restFile, { force: true });
    write(out, split.first);
  }
}
