// A child taps in bursts: however fast the taps that allow sound, or the sound switch's
// offs and ons, one copy of the music plays afterwards, and switching it off silences all of it.
//   node --test tests/web/music_once.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { ROOT, startServer, launch, watchSound, hasEvent } = require('./browser.js');

const MUSIC_BYTES = fs.statSync(path.join(ROOT, 'assets/sounds/bg.mp3')).size;
const SWITCH = { x: 750, y: 640 - 35 };  // the main menu's sound switch, in the page's pixels
const SKY = { x: 880, y: 150 };  // nothing to tap there

// Each burst: where the taps land, how many, and what is heard once it has settled.
const CASES = [
  { name: 'the taps that allow sound', at: SKY, taps: 5, audible: 1 },
  { name: 'the switch off, on, off, on', at: SWITCH, taps: 4, audible: 1, soundState: true },
  { name: 'the switch off, on, off', at: SWITCH, taps: 3, audible: 0, soundState: false },
];

test('a burst of taps leaves one copy of the music at most', async (t) => {
  const { server, url } = await startServer();
  const { context, close } = await launch({ viewport: { width: 960, height: 640 } });
  try {
    await watchSound(context);
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url + '?trace=1&fullscreen=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForTimeout(3500);  // the menu's entrance: its sound switch answers after it
    // Copies of the music still playing and heard (not stopped, their gain up).
    const audible = () => page.evaluate((n) => window.bkSound.started
      .filter((s) => s.buffer && s.buffer.bkBytes === n && s.loop && !s.bkStopped)
      .filter((s) => !s.bkInto || !s.bkInto.gain || s.bkInto.gain.value > 0).length, MUSIC_BYTES);
    for (const c of CASES) {
      await t.test(c.name, async () => {
        const from = await page.evaluate(() => window.bkTrace.length);
        for (let i = 0; i < c.taps; ++i) await page.mouse.click(c.at.x, c.at.y);
        if (c.soundState !== undefined) {
          // Each tap reached the switch: the last one's state is stored.
          await page.waitForFunction(({ n, taps }) => window.bkTrace.slice(n)
            .filter((e) => e.ev === 'store' && e.key === 'soundState').length === taps,
                                     { n: from, taps: c.taps }, { timeout: 10000, polling: 100 });
          const last = await page.evaluate((n) => window.bkTrace.slice(n)
            .filter((e) => e.ev === 'store' && e.key === 'soundState').pop().value, from);
          assert.strictEqual(last, c.soundState);
        }
        await page.waitForTimeout(1500);  // decoding and starting, however late
        assert.strictEqual(await audible(), c.audible);
      });
    }
    assert.deepStrictEqual(errors, []);
  } finally {
    await close();
    server.close();
  }
});
