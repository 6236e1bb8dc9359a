// What the page tests and the measurements share: the built page served on a free port, and
// the system's Chromium started headless through playwright-core (never a downloaded browser).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('../../engine/web/serve.js');

const ROOT = path.resolve(__dirname, '../..');
const WEB = process.env.BK_WEB_DIR || path.join(ROOT, 'build-web');

function chromiumPath() {
  if (process.env.BK_CHROMIUM) return process.env.BK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* not on PATH */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium), or set BK_CHROMIUM');
}

function startServer() {
  return new Promise((resolve) => {
    serve(WEB, 0, (server, port) => resolve({ server, url: `http://127.0.0.1:${port}/` }));
  });
}

// A fresh profile each time; the flags keep Chromium off the network it is not given.
async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bk-chromium-'));
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required',
                '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args,
    viewport: { width: 960, height: 640 }, ...options,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

module.exports = { ROOT, WEB, chromiumPath, startServer, launch };
