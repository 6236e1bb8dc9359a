// What the page asks of the device: full screen and the landscape lock once, on the first tap
// (a refusal changes nothing); the camera's picture through the share sheet where there is
// one, else as a download; an effect's pan through a stereo panner.
//   node --test tests/web/device.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, launch, hasEvent } = require('./browser.js');

let server;
let base;
test.before(async () => { ({ server, url: base } = await startServer()); });
test.after(() => server && server.close());

// Headless Chromium has no real full screen or orientation: both are stood in for by the
// page script below, which records what is asked and answers as told.
for (const answer of ['granted', 'refused']) {
  test(`full screen and the landscape lock are asked once, on the first tap (${answer})`, async () => {
    const { context, close } = await launch();
    try {
      const page = context.pages()[0] || (await context.newPage());
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.addInitScript((granted) => {
        window.bkAsked = [];
        Element.prototype.requestFullscreen = function (options) {
          window.bkAsked.push(['fullscreen', options && options.navigationUI]);
          return granted ? Promise.resolve() : Promise.reject(new TypeError('refused'));
        };
        Object.defineProperty(screen.orientation, 'lock', { configurable: true, value: (o) => {
          window.bkAsked.push(['lock', o]);
          return granted ? Promise.resolve() : Promise.reject(new DOMException('no', 'NotSupportedError'));
        } });
      }, answer === 'granted');
      await page.goto(base + '?trace=1&offline=0');
      await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
      await page.waitForTimeout(3500);
      assert.deepStrictEqual(await page.evaluate(() => window.bkAsked), [], 'asked before any tap');
      await page.mouse.click(480, 640 - 170);  // play
      await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneSelection' });
      await page.waitForTimeout(1500);
      await page.mouse.click(150, 640 - 165);  // the first room
      await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneCleaning' });
      const asked = await page.evaluate(() => window.bkAsked);
      if (answer === 'granted') assert.deepStrictEqual(asked, [['fullscreen', 'hide'], ['lock', 'landscape']]);
      else assert.deepStrictEqual(asked, [['fullscreen', 'hide']]);
      assert.deepStrictEqual(errors, []);
    } finally {
      await close();
    }
  });
}

// Room 4's camera, from the main menu.
async function takePicture(page) {
  await page.goto(base + '?trace=1&fullscreen=0&offline=0&askBeforeLeaving=0');
  await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
  await page.waitForTimeout(3500);
  await page.mouse.click(480, 640 - 170);
  await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneSelection' });
  await page.waitForTimeout(3500);  // the last room's button comes in last
  await page.mouse.click(810, 640 - 165);
  await page.waitForFunction(() => window.bkTrace.some((e) => e.ev === 'scene' && /^GamePlaySceneCleaning/.test(e.name)),
                             null, { timeout: 30000, polling: 100 });
  await page.waitForTimeout(6000);
  await page.mouse.click(928, 640 - 200);
}

const PNG = [0x89, 0x50, 0x4e, 0x47];

test('the camera\'s picture goes to the share sheet where the browser has one', async () => {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(() => {
      window.bkShares = [];
      navigator.canShare = (data) => !!(data && data.files && data.files.length);
      navigator.share = async (data) => {
        const f = data.files[0];
        window.bkShares.push({ name: f.name, type: f.type, head: Array.from(new Uint8Array(await f.slice(0, 4).arrayBuffer())), size: f.size });
      };
    });
    let downloads = 0;
    page.on('download', () => ++downloads);
    await takePicture(page);
    await page.waitForFunction(() => window.bkShares.length > 0, null, { timeout: 15000 });
    const shares = await page.evaluate(() => window.bkShares);
    assert.strictEqual(shares.length, 1);
    assert.strictEqual(shares[0].name, 'GalleryImageName.png');
    assert.strictEqual(shares[0].type, 'image/png');
    assert.deepStrictEqual(shares[0].head, PNG);
    assert.ok(shares[0].size > 10000, `a picture of ${shares[0].size} bytes`);
    await hasEvent(page, { ev: 'capture', file: 'GalleryImageName.png' });
    assert.strictEqual(downloads, 0);
  } finally {
    await close();
  }
});

test('without a share sheet, or when it refuses, the picture is a download', async () => {
  for (const sheet of ['none', 'refusing']) {
    const { context, close } = await launch();
    try {
      const page = context.pages()[0] || (await context.newPage());
      await page.addInitScript((refusing) => {
        if (refusing) {
          navigator.canShare = () => true;
          navigator.share = () => Promise.reject(new DOMException('no gesture', 'NotAllowedError'));
        } else {
          delete Navigator.prototype.share;
          delete Navigator.prototype.canShare;
        }
      }, sheet === 'refusing');
      const download = page.waitForEvent('download', { timeout: 60000 });
      await takePicture(page);
      const d = await download;
      assert.strictEqual(d.suggestedFilename(), 'GalleryImageName.png', sheet);
    } finally {
      await close();
    }
  }
});

test('an effect\'s pan goes through a stereo panner, and none is made for the middle', async () => {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(() => {
      window.bkPans = [];
      const make = AudioContext.prototype.createStereoPanner;
      AudioContext.prototype.createStereoPanner = function () {
        const p = make.call(this);
        window.bkPans.push(p);
        return p;
      };
    });
    await page.goto(base + '?trace=1&fullscreen=0&offline=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.mouse.click(5, 5);  // sound is allowed from the first gesture on
    const pans = await page.evaluate(async () => {
      for (const [id, pan] of [[9001, -0.5], [9002, 0], [9003, 3]])
        Module.bk.effect(id, '/assets/sounds/selection.mp3', false, 1, pan, 1, false);
      await new Promise((r) => setTimeout(r, 1500));
      return window.bkPans.map((p) => p.pan.value);
    });
    assert.deepStrictEqual(pans, [-0.5, 1]);
  } finally {
    await close();
  }
});
