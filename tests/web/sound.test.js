// The page's sound under a phone browser's rule (nothing heard before the first gesture): the
// audio context is made before the first tap, so the tap does not wait for it; nothing plays
// until then; the first tap starts the menu's music; the sound switch silences the music and
// turning it on again starts the music anew.
//   node --test tests/web/sound.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { ROOT, startServer, launch, watchSound, hasEvent } = require('./browser.js');

const MUSIC_BYTES = fs.statSync(path.join(ROOT, 'assets/sounds/bg.mp3')).size;
const SWITCH = { x: 750, y: 640 - 35 };  // the main menu's sound switch, in the page's pixels

test('sound waits for the first tap, and the switch silences and restarts the music', async () => {
  const { server, url } = await startServer();
  const { context, close } = await launch({ viewport: { width: 960, height: 640 } });
  try {
    await watchSound(context);
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url + '?trace=1&fullscreen=0&offline=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForFunction(() => window.bkSound.made > 0, null, { timeout: 10000, polling: 100 });
    await page.waitForTimeout(3500);  // the menu's entrance: its sound switch answers after it
    const music = (bytes) => page.evaluate((n) => window.bkSound.started
      .filter((s) => s.buffer && s.buffer.bkBytes === n && s.loop)
      .map((s) => ({ gain: s.bkInto && s.bkInto.gain ? s.bkInto.gain.value : null, stopped: !!s.bkStopped })), bytes);

    const before = await page.evaluate(() => ({ made: window.bkSound.made, state: window.bkSound.context.state,
                                                started: window.bkSound.started.length }));
    assert.deepStrictEqual(before, { made: 1, state: 'suspended', started: 0 },
                           'before the first tap: one context, made already, and nothing played');

    await page.mouse.click(880, 150);  // the empty sky
    await page.waitForFunction((n) => window.bkSound.started.some((s) => s.buffer && s.buffer.bkBytes === n),
                               MUSIC_BYTES, { timeout: 10000, polling: 100 });
    assert.strictEqual(await page.evaluate(() => window.bkSound.context.state), 'running');
    assert.strictEqual(await page.evaluate(() => window.bkSound.made), 1);
    assert.deepStrictEqual(await music(MUSIC_BYTES), [{ gain: 1, stopped: false }], 'the music after the first tap');

    await page.mouse.click(SWITCH.x, SWITCH.y);
    await hasEvent(page, { ev: 'store', key: 'soundState', value: false });
    await page.waitForTimeout(300);
    assert.deepStrictEqual(await music(MUSIC_BYTES), [{ gain: 0, stopped: false }], 'the music with the switch off: it goes on, silent');

    await page.mouse.click(SWITCH.x, SWITCH.y);
    await hasEvent(page, { ev: 'store', key: 'soundState', value: true });
    await page.waitForFunction((n) => window.bkSound.started.filter((s) => s.buffer && s.buffer.bkBytes === n).length > 1,
                               MUSIC_BYTES, { timeout: 10000, polling: 100 });
    // Started anew into the one music gain, up again; the silent one stopped.
    assert.deepStrictEqual(await music(MUSIC_BYTES), [{ gain: 1, stopped: true }, { gain: 1, stopped: false }],
                           'the music with the switch on again');
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
    server.close();
  }
});
