// The camera's picture in the page is the game's own, as the window takes it: the room fitted
// in the design area's shape, without the dark border the page draws around it on a phone or
// a tablet. Checked on the file the page hands over (a download where there is no share sheet).
//   node --test tests/web/camera_picture.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { startServer, launch, hasEvent } = require('./browser.js');

const DESIGN = { width: 960, height: 640 };
const BORDER = [0x16, 0x16, 0x1c];  // the page's background

// Phones and tablets whose shape is not the game's: borders at the sides or above and below.
const VIEWS = [
  { width: 780, height: 360, scale: 2 },
  { width: 768, height: 1024, scale: 2 },
];

for (const view of VIEWS) {
  test(`the camera's picture at ${view.width} x ${view.height} at ${view.scale}x is the room without the border`, async () => {
    const { server, url } = await startServer();
    const { context, close } = await launch({
      viewport: { width: view.width, height: view.height }, deviceScaleFactor: view.scale, acceptDownloads: true,
    });
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bk-camera-'));
    try {
      const page = context.pages()[0] || (await context.newPage());
      await page.goto(url + '?trace=1&fullscreen=0');
      await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
      await page.waitForTimeout(3500);
      const s = Math.min(view.width / DESIGN.width, view.height / DESIGN.height);
      const x0 = (view.width - DESIGN.width * s) / 2, y0 = (view.height - DESIGN.height * s) / 2;
      const tap = (x, y) => page.mouse.click(x0 + x * s, y0 + (DESIGN.height - y) * s);
      await tap(480, 170);  // play
      await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneSelection' });
      await page.waitForTimeout(1500);
      await tap(810, 165);  // the last room, whose column has the camera
      await hasEvent(page, { ev: 'scene', name: 'GamePlaySceneCleaning4' });
      await page.waitForTimeout(6000);
      const download = page.waitForEvent('download', { timeout: 15000 });
      await tap(928, 200);  // the camera
      const file = path.join(work, 'picture.png');
      await (await download).saveAs(file);

      const facts = await page.evaluate(async ({ data, border }) => {
        const bmp = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
        const c = new OffscreenCanvas(bmp.width, bmp.height);
        const g = c.getContext('2d');
        g.drawImage(bmp, 0, 0);
        const px = g.getImageData(0, 0, bmp.width, bmp.height).data;
        // How much of each edge (a column or row a pixel in) is the page's border colour.
        const like = (i) => Math.abs(px[i] - border[0]) + Math.abs(px[i + 1] - border[1]) + Math.abs(px[i + 2] - border[2]) < 24;
        const share = (points) => points.filter(([x, y]) => like(4 * (y * bmp.width + x))).length / points.length;
        const col = (x) => Array.from({ length: bmp.height }, (_, y) => [x, y]);
        const row = (y) => Array.from({ length: bmp.width }, (_, x) => [x, y]);
        return { width: bmp.width, height: bmp.height,
                 edges: [share(col(1)), share(col(bmp.width - 2)), share(row(1)), share(row(bmp.height - 2))] };
      }, { data: fs.readFileSync(file).toString('base64'), border: BORDER });
      const fitted = Math.min(view.width * view.scale / DESIGN.width, view.height * view.scale / DESIGN.height);
      assert.deepStrictEqual([facts.width, facts.height],
                             [Math.round(DESIGN.width * fitted), Math.round(DESIGN.height * fitted)],
                             'the picture is not the design area at the screen\'s pixels');
      facts.edges.forEach((share, i) => assert.ok(share < 0.5,
        `${['left', 'right', 'top', 'bottom'][i]} edge: ${(share * 100).toFixed(0)} % border colour`));
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
      await close();
      server.close();
    }
  });
}
