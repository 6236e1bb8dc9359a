// A first visit over a slow line: the page served locally, Chromium's network throttled
// (CDP Network.emulateNetworkConditions, default 1.6 Mbit/s down, 750 kbit/s up, 150 ms), a
// fresh profile each run, the service worker on as on a real first visit. Printed: when the
// first frame is drawn, when the main menu is entered, when each large file was in.
//   node tests/web/slow_first_load.js [--runs N] [--web DIR[,DIR...]] [--mbit 1.6] [--latency 150]
// With several folders, each run loads each folder's page in turn (the same load for both);
// a folder written DIR:plain is served without gzip.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { WEB, launch } = require('./browser.js');
const { serve } = require('../../engine/web/serve.js');

const argv = process.argv.slice(2);
const option = (name, fallback) => (argv.includes(name) ? argv[argv.indexOf(name) + 1] : fallback);
const runs = Math.max(1, Number(option('--runs', 2)) || 1);
const folders = option('--web', WEB).split(',');
const mbit = Number(option('--mbit', 1.6));
const latency = Number(option('--latency', 150));
const s = (ms) => (ms / 1000).toFixed(2) + ' s';

async function once(base, dir) {
  const { context, close } = await launch({ viewport: { width: 960, height: 640 } });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency, downloadThroughput: mbit * 1e6 / 8, uploadThroughput: 750e3 / 8,
    });
    await page.goto(base + '?trace=1&fullscreen=0', { waitUntil: 'commit' });
    await page.waitForFunction(() => window.bkFirstFrame, null, { timeout: 180000, polling: 50 });
    await page.waitForFunction(() => window.bkTrace.some((e) => e.ev === 'scene' && e.name === 'MainMenu'),
                               null, { timeout: 180000, polling: 50 });
    const menu = await page.evaluate(() => performance.now());
    // Until every file of the page is in (the second part of the pack, when there is one).
    const last = fs.existsSync(path.join(dir, 'brightkeep-rest.pack')) ? 'brightkeep-rest.pack' : 'brightkeep.pack';
    await page.waitForFunction((name) => performance.getEntriesByType('resource').some((e) => e.name.endsWith('/' + name)),
                               last, { timeout: 180000, polling: 100 });
    await page.waitForTimeout(500);
    return await page.evaluate((menuAt) => ({
      first: window.bkFirstFrame, menu: menuAt,
      files: performance.getEntriesByType('resource')
        .filter((e) => /\.(pack|wasm|js)$/.test(e.name) && e.transferSize + e.decodedBodySize > 50000)
        .map((e) => [e.name.split('/').pop(), e.responseEnd, e.decodedBodySize]),
    }), menu);
  } finally {
    await close();
  }
}

(async () => {
  console.log(`network: ${mbit} Mbit/s down, ${latency} ms; load ${os.loadavg()[0].toFixed(1)}`);
  const servers = await Promise.all(folders.map((folder) => new Promise((resolve) => {
    const [dir, how] = folder.split(':');
    serve(dir, 0, (server, port) => resolve({ server, dir, label: folder, url: `http://127.0.0.1:${port}/` }),
          { gzip: how !== 'plain' });
  })));
  try {
    for (let r = 0; r < runs; ++r) {
      for (const sv of servers) {
        const f = await once(sv.url, sv.dir);
        const files = f.files.map(([n, at, size]) => `${n} (${(size / 1024).toFixed(0)} kB) in at ${s(at)}`);
        console.log(`run ${r + 1} ${sv.label}: first frame ${s(f.first)}, main menu ${s(f.menu)}; ${files.join(', ')}`);
      }
    }
  } finally {
    for (const sv of servers) sv.server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
