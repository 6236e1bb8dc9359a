// The page's long tasks (over 50 ms, the browser's own long-task entries) from its load to a
// few seconds after the first tap, printed with their start against the first frame: a child's
// first taps land in this time, and a long task makes them late.
//   node tests/web/long_tasks.js [--runs N]   (after scripts/dev.sh web or ctest -R web_node_autoplay)
'use strict';
const { startServer, launch } = require('./browser.js');

const argv = process.argv.slice(2);
const runs = argv.includes('--runs') ? Math.max(1, Number(argv[argv.indexOf('--runs') + 1]) || 1) : 3;

async function once(base) {
  const { context, close } = await launch({ viewport: { width: 960, height: 640 } });
  try {
    await context.addInitScript(() => {
      window.bkLongTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.bkLongTasks.push([e.startTime, e.duration]);
      }).observe({ type: 'longtask', buffered: true });
    });
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base + '?trace=1&fullscreen=0&offline=0');
    await page.waitForFunction(() => window.bkTrace.some((e) => e.ev === 'scene' && e.name === 'MainMenu'),
                               null, { timeout: 30000, polling: 100 });
    await page.waitForTimeout(1000);
    // The first tap: on the empty sky, where the menu has nothing; sound is allowed from here.
    const tapAt = await page.evaluate(() => performance.now());
    await page.mouse.click(880, 150);
    await page.waitForTimeout(3000);
    const facts = await page.evaluate(() => ({ first: window.bkFirstFrame, tasks: window.bkLongTasks }));
    facts.tap = tapAt;
    return facts;
  } finally {
    await close();
  }
}

(async () => {
  const { server, url } = await startServer();
  try {
    for (let r = 0; r < runs; ++r) {
      const f = await once(url);
      // The first frame is drawn inside a task that began before it: that one counts before.
      const after = f.tasks.filter(([s]) => s > f.first);
      const long = f.tasks.map(([s, d]) => `${d.toFixed(0)} ms at ${(s - f.first).toFixed(0)}`);
      const worst = Math.max(0, ...after.map(([, d]) => d));
      console.log(`run ${r + 1}: first frame at ${f.first.toFixed(0)} ms, tap at +${(f.tap - f.first).toFixed(0)} ms; ` +
                  `after the first frame ${after.length} long tasks, the longest ${worst.toFixed(0)} ms` +
                  (long.length ? `; all (ms, start from the first frame): ${long.join(', ')}` : ''));
    }
  } finally {
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
