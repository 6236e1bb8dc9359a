// The page's touch is the first finger down: a second finger landing while it is held reaches
// nothing, neither its press, its moves nor its lift, and the first one's lift still ends the
// touch, so the next finger starts a new one. Checked on the touches the game is handed (the
// page's `touch` trace events), on a touch screen.
//   node --test tests/web/pointers.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, launch } = require('./browser.js');

const DESIGN = { width: 960, height: 640 };

// Fingers as CSS pixels of a viewport the design's size: the game's point is (x, 640 - y).
const A = [200, 300], A1 = [240, 320], A2 = [280, 340], A3 = [320, 360];
const B = [700, 200], B1 = [660, 240], B2 = [620, 280];
const C = [500, 500];
const design = ([x, y]) => ({ x, y: DESIGN.height - y });

// Each step: what the screen's fingers are after it ({id: point}), or 'cancel'.
// `handed`: the touches the game gets, as [phase, point].
const CASES = [
  {
    name: 'a second finger landing during a drag: the thing follows the first finger only',
    steps: [{ 1: A }, { 1: A, 2: B }, { 1: A1, 2: B }, { 1: A1, 2: B1 }, { 1: A2, 2: B1 },
            { 1: A2, 2: B2 }, { 1: A2 }, { 1: A3 }, {}],
    handed: [['began', A], ['moved', A1], ['moved', A2], ['moved', A3], ['ended', A3]],
  },
  {
    name: 'the first finger lifted before the second: the touch ends there, the next finger begins anew',
    steps: [{ 1: A }, { 1: A, 2: B }, { 2: B }, { 2: B1 }, {}, { 3: C }, {}],
    handed: [['began', A], ['ended', A], ['began', C], ['ended', C]],
  },
  {
    name: 'both fingers cancelled: the touch ends cancelled where the first one was',
    steps: [{ 1: A }, { 1: A, 2: B }, { 1: A1, 2: B1 }, 'cancel', { 3: C }, {}],
    handed: [['began', A], ['moved', A1], ['cancelled', A1], ['began', C], ['ended', C]],
  },
];

test('a second finger never takes over the page\'s one touch', async (t) => {
  const { server, url } = await startServer();
  const { context, close } = await launch({ viewport: DESIGN, hasTouch: true });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(url + '?trace=1&fullscreen=0');
    await page.waitForFunction(() => window.bkTrace.some((e) => e.ev === 'first_frame'),
                               null, { timeout: 30000, polling: 50 });
    const cdp = await context.newCDPSession(page);
    for (const c of CASES) {
      await t.test(c.name, async () => {
        const from = await page.evaluate(() => window.bkTrace.length);
        let fingers = 0;
        for (const step of c.steps) {
          if (step === 'cancel') {
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
            fingers = 0;
          } else {
            // The fingers still down after the event: Chromium presses, moves and lifts by the
            // difference from the last event's (a touchEnd lifts them all).
            const points = Object.entries(step).map(([id, [x, y]]) => ({ id: Number(id), x, y }));
            const type = !points.length ? 'touchEnd' : points.length > fingers ? 'touchStart' : 'touchMove';
            await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
            fingers = points.length;
          }
          await page.waitForTimeout(40);  // past the 60-a-second cap on moves
        }
        await page.waitForTimeout(100);  // the last move's frame
        const handed = await page.evaluate((n) => window.bkTrace.slice(n).filter((e) => e.ev === 'touch')
          .map((e) => [e.phase, Math.round(e.x), Math.round(e.y)]), from);
        assert.deepStrictEqual(handed, c.handed.map(([phase, p]) => [phase, design(p).x, design(p).y]));
      });
    }
  } finally {
    await close();
    server.close();
  }
});
