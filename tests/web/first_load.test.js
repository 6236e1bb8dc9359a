// The page's first load in two parts: the loading screen and the main menu play from the pack's
// first part alone (nothing missing, nothing refused) while the rest is held back, a tap waits
// for the rest and says how far it is, a dropped line asks for the rest again, and after the first visit the whole game plays with no
// network at all.
//   node --test tests/web/first_load.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { WEB, startServer, launch, hasEvent } = require('./browser.js');

const sceneCount = (page, name) => page.evaluate((n) => window.bkTrace.filter((e) => e.ev === 'scene' && e.name === n).length, name);
// The play button, in the page's pixels at the design size.
const PLAY = { x: 480, y: 470 };
// The game's lines saying a file could not be had.
const missingFileLines = (page) => page.evaluate(() => window.bkTrace
  .filter((e) => e.ev === 'log' && /cannot|missing|not found|no such/i.test(e.text)).map((e) => e.text));
// Play, then level 1, each once its screen has come in.
async function playToLevel1(page) {
  await page.mouse.click(PLAY.x, PLAY.y);
  await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneSelection' });
  await page.waitForTimeout(2500);
  await page.mouse.click(150, 475);  // level 1
  await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneCleaning' });
  await page.waitForTimeout(1500);
}

let server;
let base;
test.before(async () => { ({ server, url: base } = await startServer()); });
test.after(() => server && server.close());

test('the pack comes in two parts, the first much the smaller', () => {
  const first = fs.statSync(path.join(WEB, 'brightkeep.pack')).size;
  const rest = fs.statSync(path.join(WEB, 'brightkeep-rest.pack')).size;
  assert.ok(first * 4 < rest, `first part ${first} bytes, the rest ${rest}`);
});

test('the menu plays from the first part while the rest is held back; a tap waits for it', async () => {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    const warnings = [];
    page.on('console', (m) => { if (m.type() === 'warning' || m.type() === 'error') warnings.push(m.text()); });
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    let restAsked = 0;
    await page.route('**/brightkeep-rest.pack', async (route) => {
      ++restAsked;
      await held;
      await route.continue();
    });
    await page.goto(base + '?trace=1&fullscreen=0&offline=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForTimeout(3500);  // the menu's entrance, its music asked for, its idle moves
    assert.strictEqual(restAsked, 1);
    assert.deepStrictEqual(await missingFileLines(page), []);
    assert.deepStrictEqual(warnings.filter((l) => !l.includes('GPU stall')), []);

    await page.mouse.click(PLAY.x, PLAY.y);
    await page.waitForTimeout(1500);
    assert.strictEqual(await sceneCount(page, 'GamePlaySceneSelection'), 0, 'the tap reached the game before the rest came');
    assert.match(await page.evaluate(() => (document.getElementById('rest') || {}).textContent || ''), /Loading the house… \d+ %/);

    release();
    await page.waitForFunction(() => !document.getElementById('rest'), null, { timeout: 30000 });
    await playToLevel1(page);
    assert.deepStrictEqual(await missingFileLines(page), []);
  } finally {
    await close();
  }
});

test('a line that drops the rest twice: it is asked for again and level 1 has every file', async () => {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    let restAsked = 0;
    await page.route('**/brightkeep-rest.pack', async (route) => {
      if (++restAsked <= 2) await route.abort('connectionreset');
      else await route.continue();
    });
    await page.goto(base + '?trace=1&fullscreen=0&offline=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForFunction(() => !document.getElementById('rest') && window.bkFrames > 0, null, { timeout: 30000 });
    await page.waitForTimeout(2500);
    await playToLevel1(page);
    assert.strictEqual(restAsked, 3);
    assert.deepStrictEqual(await missingFileLines(page), []);
    assert.deepStrictEqual(errors.filter((l) => l.includes('asset pack')), []);
  } finally {
    await close();
  }
});

test('after the first visit the game plays offline, level 1 included', async () => {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base + '?trace=1&fullscreen=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    // The offline copy is made once the page's own files are in.
    await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(reg && reg.active && navigator.serviceWorker.controller);
    }, null, { timeout: 60000, polling: 250 });
    await context.setOffline(true);
    await page.reload();
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForTimeout(2000);
    await playToLevel1(page);
    assert.deepStrictEqual(await missingFileLines(page), []);
    assert.ok(await page.evaluate(() => Module._bk_web_pictures_ahead()) > 0, 'the decoding workers did not start offline');
  } finally {
    await close();
  }
});
