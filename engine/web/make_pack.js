#!/usr/bin/env node
// Packs the asset folder into one file the page mounts without copying: "BKP1", the index's
// length (4 bytes, little endian), the index as JSON ({"files": {path: [offset, size]}}, offsets
// from the end of the index), then every file's bytes. Sorted, so a build is reproducible.
//   node make_pack.js ASSET_FOLDER OUT_FILE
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

function makePack(root) {
  const files = {};
  for (const name of list(root)) files[name] = fs.readFileSync(path.join(root, name));
  return writePack(files);
}

// Reads a pack back: { files: {path: Buffer} } (the tests change packs with it).
function readPack(bytes) {
  if (bytes.length < 8 || bytes.toString('latin1', 0, 4) !== 'BKP1') throw new Error('not a pack');
  const length = bytes.readUInt32LE(4);
  const { files } = JSON.parse(bytes.toString('utf8', 8, 8 + length));
  const data = 8 + length;
  const out = {};
  for (const [name, [offset, size]] of Object.entries(files)) out[name] = bytes.subarray(data + offset, data + offset + size);
  return out;
}

// Writes a pack of the given files (path -> Buffer).
function writePack(fileMap) {
  const files = {};
  const parts = [];
  let offset = 0;
  for (const name of Object.keys(fileMap).sort()) {
    files[name] = [offset, fileMap[name].length];
    parts.push(fileMap[name]);
    offset += fileMap[name].length;
  }
  const index = Buffer.from(JSON.stringify({ files }));
  const head = Buffer.alloc(8);
  head.write('BKP1', 0, 'latin1');
  head.writeUInt32LE(index.length, 4);
  return Buffer.concat([head, index, ...parts]);
}

module.exports = { makePack, readPack, writePack };

if (require.main === module) {
  const [root, out] = process.argv.slice(2);
  if (!root || !out) {
    console.error('usage: node make_pack.js ASSET_FOLDER OUT_FILE');
    process.exit(2);
  }
  fs.writeFileSync(out + '.part', makePack(root));
  fs.renameSync(out + '.part', out);
}
