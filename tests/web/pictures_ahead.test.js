// Pictures decoded ahead in the page's workers: what reaches the drawing is, byte for byte,
// what the page's own reader uploads at a picture's first draw (gutter, clear pictures and
// all), and a damaged picture says the same one line, once, as when it is read at its draw.
//   node --test tests/web/pictures_ahead.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { WEB, startServer, launch, hasEvent } = require('./browser.js');
const { readBuiltPack, writePack } = require('../../engine/web/make_pack.js');

let server;
let base;
test.before(async () => { ({ server, url: base } = await startServer()); });
test.after(() => server && server.close());

test('pictures decoded ahead upload what a first draw uploads', async () => {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base + '?trace=1&fullscreen=0&offline=0&checkPictures=1');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForTimeout(1500);
    const facts = await page.evaluate(() => {
      const differ = [];
      let clear = 0;
      for (const u of window.bkAheadUploads) {
        const name = Module.allocateUTF8(u.path);
        const size = Module._malloc(4);
        const at = Module._bk_web_pixels_at_draw(name, u.shared ? 1 : 0, size);
        const n = HEAP32[size >> 2];
        const want = HEAPU8.subarray(at, at + n);
        if (u.clear) {
          ++clear;
          if (n !== 0) differ.push(u.path + ' was taken as clear');
        } else if (!u.pixels || u.pixels.length !== n) {
          differ.push(`${u.path}: ${u.pixels ? u.pixels.length : 0} bytes, a first draw ${n}`);
        } else {
          let first = -1;
          for (let i = 0; i < n && first < 0; ++i) if (u.pixels[i] !== want[i]) first = i;
          if (first >= 0) differ.push(`${u.path}: byte ${first} is ${u.pixels[first]}, a first draw's ${want[first]}`);
        }
        Module._free(at); Module._free(size); Module._free(name);
      }
      return { uploads: window.bkAheadUploads.length, clear, differ,
               ahead: Module._bk_web_pictures_ahead(), atDraw: Module._bk_web_pictures_at_draw() };
    });
    assert.deepStrictEqual(facts.differ, []);
    // The menu's pictures came from the workers: the check compared real uploads.
    assert.ok(facts.uploads >= 10, `only ${facts.uploads} pictures were decoded ahead`);
    assert.strictEqual(facts.ahead + facts.clear, facts.uploads);
  } finally {
    await close();
  }
});

// A PNG with its header whole (so it is measured and laid out) and its pixel data spoiled.
function spoiled(png) {
  const out = Buffer.from(png);
  let at = 8;
  while (at + 8 <= out.length) {
    const len = out.readUInt32BE(at), type = out.toString('latin1', at + 4, at + 8);
    if (type === 'IDAT') {
      out.fill(0x5a, at + 8, at + 8 + len);
      break;
    }
    at += 12 + len;
  }
  return out;
}

test('a damaged picture decoded ahead says the line of a first draw, once', async () => {
  // The menu's title: measured fine, its pixel data not a deflate stream.
  const NAME = 'ui/menu/title.png';
  const files = readBuiltPack(WEB);
  assert.ok(files[NAME], `the pack has no ${NAME}`);
  files[NAME] = spoiled(files[NAME]);
  const pack = writePack(files);
  const linesOf = async (query) => {
    const { context, close } = await launch();
    try {
      const page = context.pages()[0] || (await context.newPage());
      await page.route('**/brightkeep.pack', (route) => route.fulfill({ body: pack, contentType: 'application/octet-stream' }));
      await page.goto(base + '?trace=1&fullscreen=0&offline=0' + query);
      await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
      await page.waitForTimeout(2500);
      return await page.evaluate((name) => ({
        lines: window.bkTrace.filter((e) => e.ev === 'log' && e.text.includes(name)).map((e) => e.text),
        ahead: Module._bk_web_pictures_ahead(),
      }), NAME);
    } finally {
      await close();
    }
  };
  const atDraw = await linesOf('&decodeAhead=0');
  const ahead = await linesOf('');
  assert.strictEqual(atDraw.lines.length, 1, `read at its draw: ${atDraw.lines}`);
  assert.match(atDraw.lines[0], /^IMAGE: \[\/assets\/ui\/menu\/title\.png\] cannot be drawn: /);
  assert.deepStrictEqual(ahead.lines, atDraw.lines);
  assert.strictEqual(atDraw.ahead, 0);
  assert.ok(ahead.ahead > 0, 'nothing was decoded ahead');
});
