// The page played offline after a first visit: what the game opens in a tab of its own (the
// bundled privacy page) is there too, not the browser's "no connection" page.
//   node --test tests/web/offline_pages.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, launch, hasEvent } = require('./browser.js');

let server;
let base;
test.before(async () => { ({ server, url: base } = await startServer()); });
test.after(() => server && server.close());

test('offline after the first visit, the privacy button still opens the privacy page', async () => {
  const { context, close } = await launch({ viewport: { width: 960, height: 640 } });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const address = base + '?trace=1&fullscreen=0&parentalGate=0';
    await page.goto(address);
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();  // now under the service worker's control
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await context.setOffline(true);
    await page.reload();
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForTimeout(8000);  // the menu's entrance brings the button in
    const opened = context.waitForEvent('page', { timeout: 15000 });
    await page.mouse.click(90, 640 - 40);  // the privacy button
    await hasEvent(page, { ev: 'webview' });
    const tab = await opened;
    await tab.waitForLoadState('domcontentloaded');
    assert.match(tab.url(), /\/privecypolicy\/privacy\.html$/);
    const heading = await tab.evaluate(() => (document.querySelector('h1') || {}).textContent || '');
    assert.match(heading, /privacy/i, `the tab shows "${await tab.title()}" instead of the privacy page`);
  } finally {
    await close();
  }
});
