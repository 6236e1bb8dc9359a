// Leaving a room stops every effect in the frame it leaves: a looping effect asked for just
// before (a rub begun, then home at once) must not start once its file has decoded, whether it
// was decoded already or not; one asked for after the stop plays.
//   node --test tests/web/effects_stop.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { ROOT, startServer, launch, watchSound, hasEvent } = require('./browser.js');

// Each case: what the game asks of the page in one frame, and how many copies of the loop play
// once it has decoded. `warm`: the file decoded before.
const CASES = [
  { name: 'a loop not yet decoded, stopped in the same frame', file: 'sounds/level1/dust-clean.mp3',
    order: ['effect', 'stop'], playing: 0 },
  { name: 'a loop decoded before, stopped in the same frame', file: 'sounds/level1/colour-rubing.mp3',
    warm: true, order: ['effect', 'stop'], playing: 0 },
  { name: 'a loop asked for after the stop', file: 'sounds/level1/dust-clean.mp3',
    order: ['stop', 'effect'], playing: 1 },
];

test('an effect asked for before a stop never plays after it', async (t) => {
  const { server, url } = await startServer();
  const { context, close } = await launch({ viewport: { width: 960, height: 640 } });
  try {
    await watchSound(context, { phoneRule: false });
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url + '?trace=1&fullscreen=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.mouse.click(880, 150);  // the empty sky: sound is allowed from now on
    await page.waitForFunction(() => window.bkSound.started.length > 0, null, { timeout: 10000, polling: 100 });
    const playing = (bytes) => page.evaluate((n) => window.bkSound.started
      .filter((s) => s.buffer && s.buffer.bkBytes === n && s.loop && !s.bkStopped).length, bytes);
    let id = 90000;
    for (const c of CASES) {
      await t.test(c.name, async () => {
        const bytes = fs.statSync(path.join(ROOT, 'assets', c.file)).size;
        const full = await page.evaluate(() => window.bkSound.started.length);
        if (c.warm) {
          await page.evaluate(({ file, id }) => { Module.bk.effect(id, '/assets/' + file, false, 1, 0, 1, false); },
                              { file: c.file, id: ++id });
          await page.waitForFunction((n) => window.bkSound.started.length > n, full, { timeout: 10000, polling: 50 });
        }
        // One frame's calls, as the game makes them: nothing runs in between.
        await page.evaluate(({ file, order, id }) => {
          for (const what of order) {
            if (what === 'stop') Module.bk.stopEffects();
            else Module.bk.effect(id, '/assets/' + file, true, 1, 0, 1, false);
          }
        }, { file: c.file, order: c.order, id: ++id });
        await page.waitForTimeout(1500);  // decoded and started, however late
        assert.strictEqual(await playing(bytes), c.playing);
        await page.evaluate(() => Module.bk.stopEffects());
      });
    }
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
    server.close();
  }
});
