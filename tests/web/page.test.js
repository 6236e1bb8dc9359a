// The served page in headless Chromium: the main menu, a tap on play, level 1's basket and dust
// stages played with pointer events, screenshots, a setting kept across a reload, and a phone
// (touch events, mobile viewport) reaching the level selection.
//   node --test tests/web/page.test.js   (BK_BINARY: the native binary, for the nodes' places)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const http = require('http');
const { ROOT, startServer, launch, hasEvent } = require('./browser.js');

const BINARY = process.env.BK_BINARY || path.join(ROOT, 'build/brightkeep');
const SHOTS = process.env.BK_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'bk-web-shots-'));
const DESIGN = { width: 960, height: 640 };

// Where the nodes are, as the native runner finds them on the same path through the game.
function nodePlaces() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bk-web-nodes-'));
  const script = path.join(work, 'nodes.txt');
  fs.writeFileSync(script, ['wait 7', 'dump playBtn', 'tap @playBtn', 'wait 3.5', 'dump select1',
    'tap @select1', 'wait 11', 'dump basket',
    'dump item1', 'drag @item1 @basket', 'wait 1.5', 'dump item2', 'drag @item2 @basket', 'wait 1.5',
    'dump item3', 'drag @item3 @basket', 'wait 1.5', 'dump item4', 'drag @item4 @basket', 'wait 4.5',
    'dump brushDust', 'dump dustFloor', 'quit', ''].join('\n'));
  const trace = path.join(work, 'nodes.jsonl');
  execFileSync(BINARY, ['--headless', '--script', script, '--trace', trace, '--data',
                        path.join(work, 'data')]);
  const places = {};
  for (const line of fs.readFileSync(trace, 'utf8').split('\n')) {
    if (!line.includes('"ev":"node"')) continue;
    const e = JSON.parse(line);
    assert.ok(e.found, `the native run found no node ${e.name}`);
    places[e.name] = { x: e.x, y: e.y };
  }
  fs.rmSync(work, { recursive: true, force: true });
  return places;
}

// A design point in the page's CSS pixels, for a design area fitted whole in the viewport.
function toPage(viewport, p) {
  const scale = Math.min(viewport.width / DESIGN.width, viewport.height / DESIGN.height);
  const w = DESIGN.width * scale, h = DESIGN.height * scale;
  const x0 = (viewport.width - w) / 2, y0 = (viewport.height - h) / 2;
  return { x: x0 + p.x * scale, y: y0 + (DESIGN.height - p.y) * scale };
}

// Colours and darkness of a screenshot, read back in the page itself.
async function pictureFacts(page, png, border) {
  return page.evaluate(async ({ data, border }) => {
    const blob = await (await fetch('data:image/png;base64,' + data)).blob();
    const bmp = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const g = c.getContext('2d');
    g.drawImage(bmp, 0, 0);
    const px = g.getImageData(0, 0, bmp.width, bmp.height).data;
    const colours = new Set();
    let dark = 0;
    for (let i = 0; i < px.length; i += 4 * 7) {
      colours.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
      if (px[i] + px[i + 1] + px[i + 2] < 60) ++dark;
    }
    const at = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3));
    const strips = border ? border.map(([x, y]) => at(x, y)) : [];
    return { colours: colours.size, darkShare: dark / (px.length / 28), strips,
             width: bmp.width, height: bmp.height };
  }, { data: png.toString('base64'), border });
}

let places;
let server;
let base;
test.before(async () => {
  places = nodePlaces();
  ({ server, url: base } = await startServer());
});
test.after(() => server && server.close());

test('the desktop page plays level 1 with the mouse, and keeps the sound switch across a reload', async () => {
  const { context, close } = await launch({ viewport: { width: 960, height: 640 } });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const viewport = page.viewportSize();
    await page.goto(base + '?trace=1&fullscreen=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await hasEvent(page, { ev: 'first_frame' });
    await page.waitForTimeout(3500);  // the play button's entrance
    const menu = await page.screenshot({ path: path.join(SHOTS, 'web-main-menu.png') });
    const facts = await pictureFacts(page, menu, null);
    assert.ok(facts.colours > 40, `the main menu shows ${facts.colours} colours`);
    assert.ok(facts.darkShare < 0.2, `the main menu is ${(facts.darkShare * 100).toFixed(0)} % dark`);

    const tap = async (name) => {
      const p = toPage(viewport, places[name]);
      await page.mouse.click(p.x, p.y);
    };
    const drag = async (from, to, steps = 12) => {
      const a = toPage(viewport, places[from]), b = toPage(viewport, places[to]);
      await page.mouse.move(a.x, a.y);
      await page.mouse.down();
      for (let i = 1; i <= steps; ++i) {
        await page.mouse.move(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
        await page.waitForTimeout(20);
      }
      await page.mouse.up();
    };
    await tap('playBtn');
    await hasEvent(page, { ev: 'store', key: 'firstLoad', value: false });
    await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneSelection' });
    await page.waitForTimeout(1500);
    await tap('select1');
    await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneCleaning' });
    // Each frame drawn from here on (only what changed is drawn again) against the scene
    // drawn whole at once: the same vertices, to the bit.
    await page.evaluate(() => {
      const frame = Module._bk_web_frame, draw = Module.bk.draw;
      const check = window.bkDrawCheck = { frames: 0, differ: 0 };
      let drew = false;
      Module.bk.draw = function (...a) { drew = true; return draw.apply(this, a); };
      Module._bk_web_frame = (t) => {
        drew = false;
        frame(t);
        if (drew) { ++check.frames; check.differ += Module._bk_web_draw_difference(); }
      };
    });
    await hasEvent(page, { ev: 'anim', file: 'level1.csb', name: 'itemAni1' }, 30000);
    for (let i = 1; i <= 4; ++i) {
      await drag('item' + i, 'basket');
      await hasEvent(page, { ev: 'anim', file: 'level1.csb', name: 'itemMove' + i }, 10000);
      await page.waitForTimeout(1200);
    }
    await hasEvent(page, { ev: 'anim', file: 'level1.csb', name: 'brushDustBlink' }, 15000);
    const room = await page.screenshot({ path: path.join(SHOTS, 'web-level1.png') });
    assert.ok((await pictureFacts(page, room, null)).colours > 40);

    // The dust brush rubbed over the dust, at the pace of a hand.
    const a = toPage(viewport, places.brushDust), b = toPage(viewport, places.dustFloor);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    for (let i = 0; i < 300; ++i) {
      await page.mouse.move(b.x + (i % 2 ? 6 : -6), b.y);
      await page.waitForTimeout(16);
    }
    await page.mouse.up();
    await hasEvent(page, { ev: 'anim', file: 'level1.csb', name: 'brushDustGo' }, 15000);
    const moves = await page.evaluate(() => window.bkTrace.filter((e) => e.ev === 'effect').length);
    assert.ok(moves > 10);
    const check = await page.evaluate(() => window.bkDrawCheck);
    assert.ok(check.frames > 100, `${check.frames} frames checked`);
    assert.strictEqual(check.differ, 0, 'vertex floats unlike the scene drawn whole');

    // Sound off on the main menu's switch is kept across a reload.
    await page.goto(base + '?trace=1&fullscreen=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForTimeout(3500);
    const speaker = toPage(viewport, { x: 750, y: 35 });
    await page.mouse.click(speaker.x, speaker.y);
    await hasEvent(page, { ev: 'store', key: 'soundState', value: false });
    await page.reload();
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    const volumes = await page.evaluate(() => window.bkTrace.filter((e) => e.ev === 'volume').map((e) => e.value));
    assert.ok(volumes.length > 0 && volumes.every((v) => v === 0), `volumes after the reload: ${volumes}`);
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
  }
});

test('a phone reaches the level selection with touch events, the border where the shape demands it', async () => {
  const viewport = { width: 780, height: 360 };  // wider than 3:2: borders left and right
  const { context, close } = await launch({ viewport, hasTouch: true, isMobile: true,
                                            deviceScaleFactor: 2 });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base + '?trace=1&fullscreen=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForTimeout(3500);
    const shot = await page.screenshot({ path: path.join(SHOTS, 'web-phone-menu.png') });
    const scale = viewport.height / DESIGN.height, inner = DESIGN.width * scale;
    const side = (viewport.width - inner) / 2;
    // Device pixels: the border strips at the sides, the game in the middle.
    const facts = await pictureFacts(page, shot, [[2, 180 * 2], [viewport.width * 2 - 3, 180 * 2],
                                                  [viewport.width, 40 * 2]]);
    assert.strictEqual(facts.width, viewport.width * 2, 'drawn at the device pixel ratio');
    assert.ok(side > 20);
    assert.deepStrictEqual(facts.strips[0], [22, 22, 28], 'left border');
    assert.deepStrictEqual(facts.strips[1], [22, 22, 28], 'right border');
    assert.notDeepStrictEqual(facts.strips[2], [22, 22, 28], 'the game in the middle');
    // A tap on the border reaches nothing.
    await page.touchscreen.tap(side / 2, viewport.height / 2);
    const p = toPage(viewport, places.playBtn);
    await page.touchscreen.tap(p.x, p.y);
    await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneSelection' });
    const touches = await page.evaluate(() => window.bkTrace.filter((e) => e.ev === 'store' && e.key === 'firstLoad').length);
    assert.strictEqual(touches, 1);
  } finally {
    await close();
  }
});

test('the page draws again after a lost drawing context, and plays offline after the first visit', async () => {
  const { context, close } = await launch({ viewport: { width: 960, height: 640 } });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base + '?trace=1&fullscreen=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(3500);  // the menu's entrance over
    const before = await page.screenshot();
    const framesBefore = await page.evaluate(() => window.bkFrames);
    await page.evaluate(() => new Promise((resolve) => {
      const lose = document.getElementById('game').getContext('webgl').getExtension('WEBGL_lose_context');
      lose.loseContext();
      setTimeout(() => { lose.restoreContext(); setTimeout(resolve, 1500); }, 500);
    }));
    assert.ok(await page.evaluate((n) => window.bkFrames > n, framesBefore));
    const shot = await page.screenshot();
    // The same menu as before (its pictures uploaded again), give or take its animations.
    const changed = await page.evaluate(async ([a, b]) => {
      const pixels = async (data) => {
        const bmp = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
        const c = new OffscreenCanvas(bmp.width, bmp.height);
        const g = c.getContext('2d');
        g.drawImage(bmp, 0, 0);
        return g.getImageData(0, 0, bmp.width, bmp.height).data;
      };
      const [p, q] = [await pixels(a), await pixels(b)];
      let differ = 0;
      for (let i = 0; i < p.length; i += 4) {
        if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 48) ++differ;
      }
      return differ / (p.length / 4);
    }, [before.toString('base64'), shot.toString('base64')]);
    assert.ok(changed < 0.15, `${(changed * 100).toFixed(0)} % of the menu changed after the context came back`);

    await page.reload();  // now under the service worker's control
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await context.setOffline(true);
    await page.reload();
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    const offline = await page.screenshot();
    assert.ok((await pictureFacts(page, offline, null)).colours > 40, 'the offline page draws the menu');
  } finally {
    await close();
  }
});

// A feed host of the test's: three more-games entries, each a picture of the game's own.
function feedServer() {
  const picture = fs.readFileSync(path.join(ROOT, 'assets/level1/items/ball.png'));
  let base = '';
  return new Promise((resolve) => {
    const s = http.createServer((req, res) => {
      const cors = { 'Access-Control-Allow-Origin': '*' };
      if (req.url.endsWith('/ads/mobileGameAd2.xml')) {
        let feed = '';
        for (let i = 0; i < 3; ++i)
          feed += `<name>G${i}</name><image>${base}/pics/${i}.png</image><link>market://details?id=g${i}</link>`;
        res.writeHead(200, { 'Content-Type': 'text/xml', ...cors }).end(feed);
      } else if (req.url.startsWith('/pics/')) {
        res.writeHead(200, { 'Content-Type': 'image/png', ...cors }).end(picture);
      } else {
        res.writeHead(404, cors).end();
      }
    });
    s.listen(0, '127.0.0.1', () => {
      base = `http://127.0.0.1:${s.address().port}`;
      resolve({ server: s, url: base + '/ads/' });
    });
  });
}

test('downloaded pictures are kept in the page\'s storage across a reload; a store link opens the store\'s page', async () => {
  const feed = await feedServer();
  const picture = fs.readFileSync(path.join(ROOT, 'assets/level1/items/ball.png'));
  const { context, close } = await launch({ viewport: { width: 960, height: 640 } });
  try {
    // The store's tab goes nowhere: this machine reaches only itself.
    await context.route(/^https?:\/\/(?!127\.0\.0\.1[:/])/, (route) => route.abort());
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const address = base + '?trace=1&fullscreen=0&offline=0&parentalGate=0&feedHost=' + encodeURIComponent(feed.url);
    await page.goto(address);
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForFunction(() => window.bkTrace.filter((e) => e.ev === 'download_done' && e.ok).length >= 3,
                               null, { timeout: 30000, polling: 100 });
    const paths = await page.evaluate(() => window.bkTrace.filter((e) => e.ev === 'download_done' && e.ok).map((e) => e.path));
    // The more-games page shows the downloaded picture; its link, a store link, opens the
    // store's web page in a tab.
    await page.waitForTimeout(8000);  // the more-games button's entrance
    await page.mouse.click(860, 640 - 110);
    await hasEvent(page, { ev: 'layer', name: 'GamePlay' });
    await page.waitForTimeout(2000);
    await page.mouse.click(250, 640 - 420);
    await page.waitForFunction(() => (window.bkOpened || []).length > 0, null, { timeout: 10000 });
    assert.deepStrictEqual(await page.evaluate(() => window.bkOpened),
                           ['https://play.google.com/store/apps/details?id=g0']);

    // The next visit, with the feed host gone, finds the files as they were downloaded.
    feed.server.close();
    feed.server.closeAllConnections();
    await page.goto(address);
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    const kept = await page.evaluate((ps) => ps.map((p) => {
      try { return Array.from(Module.FS.readFile(p)); } catch (e) { return null; }
    }), paths);
    assert.strictEqual(kept.length, 3);
    kept.forEach((bytes, i) => assert.ok(bytes && Buffer.from(bytes).equals(picture), `${paths[i]} was not kept`));
    const said = await page.evaluate(() => window.bkTrace.filter((e) => e.ev === 'log' && /^FILES:/.test(e.text)).map((e) => e.text));
    assert.deepStrictEqual(said, []);
    assert.deepStrictEqual(errors, []);
  } finally {
    feed.server.close();
    await close();
  }
});
