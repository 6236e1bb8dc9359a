// The quit dialog's yes in the page: a page cannot end its process, and the game's last frame
// (the question itself) must not stay on the screen as if it were still asked. The house and a
// play button are shown instead, the sound is stopped, and a tap there starts the game again.
//   node --test tests/web/quit_page.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, launch, watchSound, hasEvent } = require('./browser.js');

test('the quit dialog\'s yes leaves a page that answers, silent, and a tap plays again', async () => {
  const { server, url } = await startServer();
  const { context, close } = await launch({ viewport: { width: 960, height: 640 } });
  try {
    await watchSound(context);
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url + '?trace=1&fullscreen=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForTimeout(4000);
    await page.mouse.click(480, 600);  // a first tap: the sound starts
    await page.waitForTimeout(500);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(1500);  // the dialog's entrance
    await page.mouse.click(360, 320);  // its yes (the green tick)
    await page.waitForSelector('#ended', { state: 'visible', timeout: 5000 })
      .catch(() => assert.fail('after yes the page still shows the game\'s last frame, the question'));
    const state = await page.evaluate(() => window.bkSound.context && window.bkSound.context.state);
    assert.notStrictEqual(state, 'running', 'the sound plays on after the game ended');
    await page.waitForTimeout(300);
    assert.strictEqual(await page.evaluate(() => window.bkSound.context.state), state,
                       'the sound came back after the game ended');
    await Promise.all([page.waitForNavigation({ timeout: 15000 }), page.click('#playAgain')]);
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    assert.strictEqual(await page.locator('#ended').count(), 0);
    assert.deepStrictEqual(errors, []);

  } finally {
    await close();
    server.close();
  }
});

test('once the game has ended, the phone\'s Back leaves the page for the one before it', async () => {
  const { server, url } = await startServer();
  const { context, close } = await launch({ viewport: { width: 960, height: 640 } });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto('about:blank');  // where the family came from
    await page.goto(url + '?trace=1&fullscreen=0');
    await hasEvent(page, { ev: 'scene', name: 'MainMenu' });
    await page.waitForTimeout(4000);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(1500);
    await page.mouse.click(360, 320);  // yes
    await page.waitForSelector('#ended', { state: 'visible', timeout: 5000 });
    await page.goBack({ timeout: 5000 }).catch(() => { /* the page answers the Back itself */ });
    await page.waitForURL('about:blank', { timeout: 10000 })
      .catch(() => assert.fail(`Back after the game ended stayed on ${page.url()}`));
  } finally {
    await close();
    server.close();
  }
});
