#!/usr/bin/env node
// A small static server for the browser build: the folder's files with the MIME types a
// browser needs (application/wasm for streaming compilation), on 127.0.0.1 only. Code and text
// go gzipped to a browser that takes it (the wasm to a third of its size: a slow line's first
// frame waits on it), compressed once per file version and kept.
//   node serve.js FOLDER [PORT]   (PORT 0 picks a free one; the address is printed)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.mp3': 'audio/mpeg',
  '.ttf': 'font/ttf',
  '.css': 'text/css; charset=utf-8',
  '.xml': 'text/xml; charset=utf-8',
};

// Worth compressing: the rest (pictures, sounds, the packs of them) is compressed already.
const SQUEEZED = new Set(['.html', '.js', '.wasm', '.json', '.webmanifest', '.svg', '.css', '.xml', '.ttf']);
const squeezed = new Map();  // file -> { key, body }
function gzipped(file, st) {
  const key = st.size + ':' + st.mtimeMs;
  const kept = squeezed.get(file);
  if (kept && kept.key === key) return kept.body;
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  squeezed.set(file, { key, body });
  return body;
}

// options.gzip false: every file as it is (for measuring what the compression saves).
function serve(root, port, onReady, options = {}) {
  const zipping = options.gzip !== false;
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad request');
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, name);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end('outside the served folder');
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found: ' + name);
        return;
      }
      const ext = path.extname(file).toLowerCase();
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Content-Length': st.size,
        // The service worker keeps the game for offline play; the server never caches.
        'Cache-Control': 'no-cache',
        'Vary': 'Accept-Encoding',
      };
      if (zipping && SQUEEZED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let body;
        try {
          body = gzipped(file, st);
        } catch {
          body = null;  // unreadable now: served plainly below, which says so
        }
        if (body) {
          res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
          return res.end(req.method === 'HEAD' ? undefined : body);
        }
      }
      res.writeHead(200, headers);
      if (req.method === 'HEAD') return res.end();
      // Large reads: the asset pack arrives in a few writes rather than in 64 kB pieces.
      fs.createReadStream(file, { highWaterMark: 1 << 20 }).pipe(res);
    });
  });
  server.listen(port, '127.0.0.1', () => onReady(server, server.address().port));
  return server;
}

module.exports = { serve, TYPES };

if (require.main === module) {
  const root = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8000);
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve.js: ${root}/index.html not found: build the browser tree first`);
    process.exit(2);
  }
  serve(root, port, (_, p) => console.log(`brightkeep in a browser: http://127.0.0.1:${p}/`));
}
