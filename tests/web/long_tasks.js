// The page's long tasks (over 50 ms, the browser's own long-task entries) and its longest gaps
// between animation frames, from its load through the main menu, the first tap, the level
// selection and level 1's entry: a child's taps land in this time, and a long task makes them
// late and the screen stutter. Printed per screen, with the pictures decoded ahead and at
// their first draw.
//   node tests/web/long_tasks.js [--runs N] [--web DIR[,DIR...]]
// (after scripts/dev.sh web or ctest -R web_node_autoplay). With several folders, each run
// loads each folder's page in turn, so builds are compared under the same load.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { ROOT, WEB, launch } = require('./browser.js');
const { serve } = require('../../engine/web/serve.js');

const argv = process.argv.slice(2);
const option = (name, fallback) => (argv.includes(name) ? argv[argv.indexOf(name) + 1] : fallback);
const runs = Math.max(1, Number(option('--runs', 3)) || 1);
const folders = option('--web', WEB).split(',');
const DESIGN = { width: 960, height: 640 };

// Where the play button and level 1's picture are, as the native runner finds them.
function nodePlaces() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bk-long-tasks-'));
  const script = path.join(work, 'nodes.txt');
  fs.writeFileSync(script, ['wait 7', 'dump playBtn', 'tap @playBtn', 'wait 3.5', 'dump select1', 'quit', ''].join('\n'));
  const trace = path.join(work, 'nodes.jsonl');
  execFileSync(process.env.BK_BINARY || path.join(ROOT, 'build/brightkeep'),
               ['--headless', '--script', script, '--trace', trace, '--data', path.join(work, 'data')]);
  const places = {};
  for (const line of fs.readFileSync(trace, 'utf8').split('\n')) {
    if (!line.includes('"ev":"node"')) continue;
    const e = JSON.parse(line);
    if (!e.found) throw new Error('the native run found no node ' + e.name);
    places[e.name] = { x: e.x, y: DESIGN.height - e.y };  // the page's y runs down
  }
  fs.rmSync(work, { recursive: true, force: true });
  return places;
}

async function once(base, places) {
  const { context, close } = await launch({ viewport: DESIGN });
  try {
    await context.addInitScript(() => {
      window.bkLongTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.bkLongTasks.push([e.startTime, e.duration]);
      }).observe({ type: 'longtask', buffered: true });
      // Every animation frame's time: a gap over 50 ms is a frame the player saw late.
      window.bkFrameTimes = [];
      const frame = (t) => { window.bkFrameTimes.push(t); requestAnimationFrame(frame); };
      requestAnimationFrame(frame);
    });
    const page = context.pages()[0] || (await context.newPage());
    const scene = (name) => page.waitForFunction((n) => window.bkTrace.some((e) => e.ev === 'scene' && e.name === n),
                                                 name, { timeout: 30000, polling: 50 });
    const now = () => page.evaluate(() => performance.now());
    const marks = {};
    await page.goto(base + '?trace=1&fullscreen=0&offline=0');
    await scene('MainMenu');
    marks.menu = await now();
    await page.waitForTimeout(1000);
    // The first tap: on the empty sky, where the menu has nothing; sound is allowed from here.
    marks.tap = await now();
    await page.mouse.click(880, 150);
    await page.waitForTimeout(3000);
    marks.play = await now();
    await page.mouse.click(places.playBtn.x, places.playBtn.y);
    await scene('GamePlaySceneSelection');
    await page.waitForTimeout(2000);
    marks.select = await now();
    await page.mouse.click(places.select1.x, places.select1.y);
    await scene('GamePlaySceneCleaning');
    await page.waitForTimeout(4000);
    marks.end = await now();
    const facts = await page.evaluate(() => ({
      first: window.bkFirstFrame, tasks: window.bkLongTasks, frames: window.bkFrameTimes,
      ahead: Module._bk_web_pictures_ahead ? Module._bk_web_pictures_ahead() : -1,
      atDraw: Module._bk_web_pictures_at_draw ? Module._bk_web_pictures_at_draw() : -1,
    }));
    return { ...facts, marks };
  } finally {
    await close();
  }
}

function report(label, f) {
  const phases = [['load to the menu', 0, f.marks.menu], ['menu', f.marks.menu, f.marks.play],
                  ['to the selection', f.marks.play, f.marks.select], ['to level 1', f.marks.select, f.marks.end]];
  const parts = phases.map(([name, from, to]) => {
    const tasks = f.tasks.filter(([s]) => s >= from && s < to && s > f.first);
    const gaps = [];
    for (let i = 1; i < f.frames.length; ++i) {
      if (f.frames[i] > from && f.frames[i] <= to && f.frames[i - 1] >= f.first) gaps.push(f.frames[i] - f.frames[i - 1]);
    }
    const longest = Math.max(0, ...tasks.map(([, d]) => d));
    return `${name}: ${tasks.length} long (longest ${longest.toFixed(0)} ms), frame gaps > 50 ms ` +
           `${gaps.filter((g) => g > 50).length}, longest gap ${Math.max(0, ...gaps).toFixed(0)} ms`;
  });
  const before = f.tasks.filter(([s]) => s <= f.first).map(([, d]) => d.toFixed(0));
  console.log(`${label}: first frame at ${f.first.toFixed(0)} ms (long tasks before it: ${before.join(', ') || 'none'}); ` +
              `pictures decoded ahead ${f.ahead}, at their first draw ${f.atDraw}\n  ${parts.join('\n  ')}`);
}

(async () => {
  const places = nodePlaces();
  const servers = await Promise.all(folders.map((dir) => new Promise((resolve) => {
    serve(dir, 0, (server, port) => resolve({ server, dir, url: `http://127.0.0.1:${port}/` }));
  })));
  try {
    for (let r = 0; r < runs; ++r) {
      for (const s of servers) {
        const f = await once(s.url, places);
        report(`run ${r + 1} ${s.dir} (load ${os.loadavg()[0].toFixed(1)})`, f);
      }
    }
  } finally {
    for (const s of servers) s.server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
