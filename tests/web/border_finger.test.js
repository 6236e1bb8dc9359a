// A finger resting on the dark border (a child's thumb holding a tablet) is not the game's
// touch: the fingers that land on the game meanwhile are. Checked on the touches the game is
// handed (the page's `touch` trace events), on a tablet held upright with touch at 2x, where
// the border is a wide band above and below the game.
//   node --test tests/web/border_finger.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, launch } = require('./browser.js');

const VIEW = { width: 768, height: 1024 };
const SCALE = 0.8;                        // 960 x 640 fitted in 768 wide
const TOP = (VIEW.height - 640 * SCALE) / 2;  // the border above the game, in CSS pixels
const design = ([x, y]) => ({ x: Math.round(x / SCALE), y: Math.round(640 - (y - TOP) / SCALE) });

const THUMB = [60, 120], THUMB1 = [70, 130];    // the band above the game
const LOW = [700, 930];                          // the band below it
const G = [400, 400], G1 = [440, 440], G2 = [480, 480], H = [200, 600];  // on the game

// Each step: fingers pressed, moved or lifted, by id. Chromium lifts the fingers a touchEnd
// names and keeps the others down.
const CASES = [
  {
    name: 'a thumb held on the border: a tap on the game is the game\'s',
    steps: [['down', { 1: THUMB }], ['down', { 2: G }], ['up', [2]], ['up', [1]]],
    handed: [['began', G], ['ended', G]],
  },
  {
    name: 'a thumb moving on the border: a drag on the game is followed, the thumb never',
    steps: [['down', { 1: LOW }], ['down', { 2: G }], ['move', { 1: THUMB1, 2: G1 }],
            ['move', { 2: G2 }], ['up', [2]], ['move', { 1: LOW }], ['up', [1]]],
    handed: [['began', G], ['moved', G1], ['moved', G2], ['ended', G2]],
  },
  {
    name: 'two taps on the game while the thumb stays',
    steps: [['down', { 1: THUMB }], ['down', { 2: G }], ['up', [2]], ['move', { 1: THUMB1 }],
            ['down', { 3: H }], ['up', [3]], ['up', [1]]],
    handed: [['began', G], ['ended', G], ['began', H], ['ended', H]],
  },
  {
    name: 'a finger on the game first keeps the touch when a thumb lands on the border',
    steps: [['down', { 1: G }], ['down', { 2: THUMB }], ['move', { 1: G1 }], ['up', [1]], ['up', [2]]],
    handed: [['began', G], ['moved', G1], ['ended', G1]],
  },
];

test('a finger on the border never holds the page\'s one touch', async (t) => {
  const { server, url } = await startServer();
  const { context, close } = await launch({ viewport: VIEW, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(url + '?trace=1&fullscreen=0');
    await page.waitForFunction(() => window.bkTrace.some((e) => e.ev === 'first_frame'),
                               null, { timeout: 30000, polling: 50 });
    const cdp = await context.newCDPSession(page);
    for (const c of CASES) {
      await t.test(c.name, async () => {
        const from = await page.evaluate(() => window.bkTrace.length);
        const down = new Map();
        const send = (type, ids) => cdp.send('Input.dispatchTouchEvent', {
          type, touchPoints: ids.map((id) => ({ id, x: down.get(id)[0], y: down.get(id)[1] })),
        });
        for (const [what, arg] of c.steps) {
          if (what === 'up') {
            await send('touchEnd', arg);
            arg.forEach((id) => down.delete(id));
          } else {
            for (const [id, p] of Object.entries(arg)) down.set(Number(id), p);
            await send(what === 'down' ? 'touchStart' : 'touchMove', [...down.keys()]);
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
