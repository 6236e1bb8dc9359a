// The page's static server: code and text gzipped to a client that takes it, byte for byte the
// file once unpacked (a rewritten file too), plain to one that does not; pictures and packs
// always plain.
//   node --test tests/web/serve.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../../engine/web/serve.js');

function get(port, name, encoding) {
  return new Promise((resolve, reject) => {
    const headers = encoding ? { 'Accept-Encoding': encoding } : {};
    http.get({ host: '127.0.0.1', port, path: '/' + name, headers }, (res) => {
      const parts = [];
      res.on('data', (c) => parts.push(c));
      res.on('end', () => resolve({ headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

test('code goes gzipped when asked, pictures and packs plain, each the file itself', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bk-serve-'));
  const wasm = Buffer.alloc(200000);
  for (let i = 0; i < wasm.length; ++i) wasm[i] = (i * 7) % 13;
  fs.writeFileSync(path.join(dir, 'game.wasm'), wasm);
  fs.writeFileSync(path.join(dir, 'app.js'), 'console.log("one");\n'.repeat(500));
  fs.writeFileSync(path.join(dir, 'a.png'), wasm.subarray(0, 5000));
  fs.writeFileSync(path.join(dir, 'game.pack'), wasm.subarray(0, 7000));
  const server = await new Promise((resolve) => serve(dir, 0, (s) => resolve(s)));
  const port = server.address().port;
  try {
    const rows = [
      ['game.wasm', 'gzip, deflate, br', true],
      ['game.wasm', undefined, false],
      ['game.wasm', 'deflate', false],
      ['app.js', 'gzip', true],
      ['a.png', 'gzip', false],
      ['game.pack', 'gzip', false],
    ];
    for (const [name, encoding, zipped] of rows) {
      const r = await get(port, name, encoding);
      const want = fs.readFileSync(path.join(dir, name));
      assert.strictEqual(r.headers['content-encoding'] === 'gzip', zipped, `${name} with ${encoding}`);
      const body = zipped ? zlib.gunzipSync(r.body) : r.body;
      assert.ok(body.equals(want), `${name} with ${encoding}: not the file`);
      assert.strictEqual(Number(r.headers['content-length']), r.body.length, name);
      if (zipped) assert.ok(r.body.length < want.length / 2, `${name}: ${r.body.length} of ${want.length} bytes`);
    }
    // Rewritten (another size): the new bytes, not the kept ones.
    fs.writeFileSync(path.join(dir, 'app.js'), 'console.log("two");\n'.repeat(300));
    const again = await get(port, 'app.js', 'gzip');
    assert.ok(zlib.gunzipSync(again.body).equals(fs.readFileSync(path.join(dir, 'app.js'))));
  } finally {
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
