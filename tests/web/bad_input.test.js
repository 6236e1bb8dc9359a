// Bad input in the page: a missing or damaged asset says the same line as the native game and
// draws nothing in its place; a browser that refuses to store settings never stops the game
// and says so once; a feed host that does not answer, or answers with garbage, leaves the
// built-in more-games page.
//   node --test tests/web/bad_input.test.js   (BK_BINARY: the native binary, for its lines)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { ROOT, WEB, startServer, launch, hasEvent } = require('./browser.js');
const { readBuiltPack, writePack } = require('../../engine/web/make_pack.js');

const BINARY = process.env.BK_BINARY || path.join(ROOT, 'build/brightkeep');

// What is wrong with the fixture's assets: one picture gone, one that is not a picture at all,
// one layout cut short.
const MISSING = 'ui/menu/cloud.png';
const NOT_A_PICTURE = 'ui/menu/title.png';
const CUT_LAYOUT = 'scenes/MainmoreFun.csb';
const damage = (files) => {
  delete files[MISSING];
  files[NOT_A_PICTURE] = Buffer.from('this is no picture at all, only words');
  files[CUT_LAYOUT] = files[CUT_LAYOUT].subarray(0, Math.floor(files[CUT_LAYOUT].length / 2));
  return files;
};
// A layout's lines name the file alone.
const concerns = (line) => [MISSING, NOT_A_PICTURE, path.basename(CUT_LAYOUT)].some((f) => line.includes(f));

const logLines = (page) => page.evaluate(() => window.bkTrace.filter((e) => e.ev === 'log').map((e) => e.text));

// The native game's lines about the same damaged files, with its asset folder named as the
// page names its own (/assets).
function nativeLines() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bk-web-bad-'));
  try {
    const assets = path.join(work, 'assets');
    const files = damage(readBuiltPack(WEB));
    for (const [name, bytes] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(assets, name)), { recursive: true });
      fs.writeFileSync(path.join(assets, name), bytes);
    }
    const script = path.join(work, 'script.txt');
    fs.writeFileSync(script, 'wait 8\nquit\n');
    const trace = path.join(work, 'trace.jsonl');
    const run = spawnSync(BINARY, ['--headless', '--assets', assets, '--script', script,
                                   '--trace', trace, '--data', path.join(work, 'data')], { encoding: 'utf8' });
    assert.strictEqual(run.status, 0, run.stderr);
    const ours = (lines) => lines.filter(concerns).map((l) => l.split(assets).join('/assets'));
    return {
      traced: ours(fs.readFileSync(trace, 'utf8').split('\n').filter((l) => l.includes('"ev":"log"'))
        .map((l) => JSON.parse(l).text)),
      said: ours(run.stderr.split('\n')),
    };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

let server;
let base;
test.before(async () => { ({ server, url: base } = await startServer()); });
test.after(() => server && server.close());

test('a missing or damaged asset gets the native line, once, in the console and the trace', async () => {
  const expected = nativeLines();
  for (const f of [MISSING, NOT_A_PICTURE, path.basename(CUT_LAYOUT)])
    assert.ok(expected.said.some((l) => l.includes(f)), `the native game says nothing of ${f}: ${expected.said}`);
  const pack = writePack(damage(readBuiltPack(WEB)));
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    const consoleLines = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => consoleLines.push(m.text()));
    await page.route('**/brightkeep.pack', (route) =>
      route.fulfill({ status: 200, contentType: 'application/octet-stream', body: pack }));
    await page.goto(base + '?trace=1&fullscreen=0&offline=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForTimeout(4500);  // the menu drawn, its more-fun button's layout read
    const traced = (await logLines(page)).filter(concerns);
    assert.deepStrictEqual(traced.slice().sort(), expected.traced.slice().sort());
    const said = consoleLines.filter((l) => !l.startsWith('bktrace') && concerns(l));
    assert.deepStrictEqual(said.slice().sort(), expected.said.slice().sort());
    // The game goes on: the play button still leads to the level selection.
    await page.mouse.click(480, 640 - 170);
    await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneSelection' });
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});

test('a browser that refuses every write keeps the game going and says so once', async () => {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    const refusals = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.text().startsWith('STORE:')) refusals.push(m.text()); });
    await page.addInitScript(() => {
      Storage.prototype.setItem = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await page.goto(base + '?trace=1&fullscreen=0&offline=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForTimeout(3500);
    // Sound off: refused by the browser, kept by the game for this visit.
    await page.mouse.click(750, 640 - 35);
    await hasEvent(page, { ev: 'store', key: 'soundState', value: false });
    await page.mouse.click(480, 640 - 170);
    await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneSelection' });
    await page.waitForTimeout(1500);
    await page.mouse.click(150, 640 - 165);
    await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneCleaning' });
    const writes = await page.evaluate(() => window.bkTrace.filter((e) => e.ev === 'store').length);
    assert.ok(writes > 5, `only ${writes} writes were tried`);
    assert.strictEqual(refusals.length, 1, `said: ${refusals.join(' | ')}`);
    assert.match(refusals[0], /refused to keep brightkeep\.\w+ .*for this visit only/);
    const traced = (await logLines(page)).filter((l) => l.startsWith('STORE:'));
    assert.deepStrictEqual(traced, refusals);
    // The room plays without sound, as chosen.
    const volumes = await page.evaluate(() => window.bkTrace.filter((e) => e.ev === 'volume').map((e) => e.value));
    assert.strictEqual(volumes[volumes.length - 1], 0, `volumes: ${volumes}`);
    assert.strictEqual(await page.evaluate(() => localStorage.length), 0, 'nothing was stored');
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});

// A server of the test's that answers every feed with garbage the page may read.
function garbageServer() {
  return new Promise((resolve) => {
    let asked = 0;
    const s = http.createServer((req, res) => {
      ++asked;
      res.writeHead(200, { 'Content-Type': 'text/xml', 'Access-Control-Allow-Origin': '*' });
      res.end(Buffer.from([0x3c, 0x6e, 0x61, 0x6d, 0x65, 0x3e, 0xff, 0xfe, 0x00, 0x01, 0x3c, 0x2f,
                           0x69, 0x6d, 0x61, 0x67, 0x65, 0x3e, 0x3c, 0x6c, 0x69, 0x6e, 0x6b]));
    });
    s.listen(0, '127.0.0.1', () => resolve({ server: s, url: `http://127.0.0.1:${s.address().port}/ads/`,
                                            asked: () => asked }));
  });
}

// A port nothing listens on: one that was just free.
function closedPort() {
  return new Promise((resolve) => {
    const s = http.createServer();
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}

test('a feed host that does not answer, or answers with garbage, leaves the built-in more-games page', async () => {
  const garbage = await garbageServer();
  const closed = await closedPort();
  const shots = [];
  try {
    for (const host of [`http://127.0.0.1:${closed}/ads/`, garbage.url]) {
      const { context, close } = await launch();
      try {
        const page = context.pages()[0] || (await context.newPage());
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        await page.goto(base + '?trace=1&fullscreen=0&offline=0&parentalGate=0&feedHost=' + encodeURIComponent(host));
        await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
        await page.waitForTimeout(8000);  // the more-games button's entrance
        await page.mouse.click(860, 640 - 110);
        await hasEvent(page, { ev: 'layer', name: 'GamePlay' });
        await page.waitForTimeout(2000);
        const said = (await logLines(page)).filter((l) => l.includes(host) || l.startsWith('PROMOTION:'));
        if (host === garbage.url) {
          assert.ok(said.some((l) => /^PROMOTION: the more-games feed .* nothing to show$/.test(l)), said.join('\n'));
        } else {
          assert.ok(said.some((l) => l.startsWith('HTTP: GET ' + host) && l.includes('failed')), said.join('\n'));
        }
        // Nothing from the feed was kept, so the page shows its own pictures.
        const kept = await page.evaluate(() => window.bkTrace.filter((e) => e.ev === 'store' &&
          (/^moregame/.test(e.key) || (e.key === 'downloadmoreapps' && e.value === true))).map((e) => e.key));
        assert.deepStrictEqual(kept, []);
        shots.push(await page.screenshot({ clip: { x: 150, y: 640 - 485, width: 200, height: 130 } }));
        if (host === garbage.url) {
          // The answer (not UTF-8) was kept as it came and is read back on the next visit.
          await page.reload();
          await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
          const unread = (await logLines(page)).filter((l) => l.startsWith('STORE:'));
          assert.deepStrictEqual(unread, []);
        }
        assert.deepStrictEqual(errors, []);
      } finally {
        await close();
      }
    }
    assert.ok(garbage.asked() > 0, 'the page never asked the garbage server');
    assert.ok(shots[0].equals(shots[1]), 'the first slot differs between the two hosts');
  } finally {
    garbage.server.close();
  }
});
