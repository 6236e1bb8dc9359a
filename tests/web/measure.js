// The browser build's figures, printed: page load to the first frame (cold, a fresh profile),
// the download sizes, level 1's frame time against a bare page drawing the same quads, and
// the page's memory after a whole-game autoplay in it.
//   node tests/web/measure.js            (after scripts/dev.sh web or ctest -R web_node_autoplay)
'use strict';
const fs = require('fs');
const path = require('path');
const { WEB, startServer, launch } = require('./browser.js');

const kb = (n) => (n / 1024).toFixed(0) + ' kB';
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function firstFrame(base) {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base + '?offline=0&fullscreen=0');
    await page.waitForFunction(() => window.bkFirstFrame, null, { timeout: 30000 });
    return await page.evaluate(() => window.bkFirstFrame);
  } finally {
    await close();
  }
}

// Mean time of a frame's work over `frames` frames: the game's own step and draw against a
// bare loop that uploads and draws the same quads with the same shader.
async function frameTimes(base) {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base + '?trace=1&fullscreen=0&offline=0');
    await page.waitForFunction(() => window.bkTrace.some((e) => e.ev === 'scene' && e.name === 'MainMenu'));
    const click = async (x, y) => page.mouse.click(x, 640 - y);
    await page.waitForTimeout(3500);
    await click(480, 170);
    await page.waitForFunction(() => window.bkTrace.some((e) => e.ev === 'scene' && e.name === 'GamePlaySceneSelection'));
    await page.waitForTimeout(1500);
    await click(150, 165);
    await page.waitForFunction(() => window.bkTrace.some((e) => e.ev === 'anim' && e.name === 'itemAni1'),
                               null, { timeout: 30000 });
    return await page.evaluate(() => new Promise((resolve) => {
      const frames = 300;
      const quads = window.bkQuads;
      // The game: the time each animation frame spends in the game's own step and drawing.
      const gameTimes = [];
      const original = Module._bk_web_frame;
      const gameGl = document.getElementById('game').getContext('webgl');
      Module._bk_web_frame = (t) => {
        const a = performance.now();
        original(t);
        gameGl.finish();  // the drawing done, as the bare page waits for its own
        gameTimes.push(performance.now() - a);
      };
      const until = () => {
        if (gameTimes.length < frames) return requestAnimationFrame(until);
        Module._bk_web_frame = original;
        // The bare page: the same count of quads in one buffer, one texture, the same shader.
        const c = document.createElement('canvas');
        c.width = 960; c.height = 640;
        const gl = c.getContext('webgl');
        const vs = 'attribute vec2 p; attribute vec2 uv; varying vec2 v; void main(){v=uv;gl_Position=vec4(p,0.,1.);}';
        const fs = 'precision mediump float; varying vec2 v; uniform sampler2D t; void main(){gl_FragColor=texture2D(t,v);}';
        const sh = (t, s) => { const x = gl.createShader(t); gl.shaderSource(x, s); gl.compileShader(x); return x; };
        const pr = gl.createProgram();
        gl.attachShader(pr, sh(gl.VERTEX_SHADER, vs)); gl.attachShader(pr, sh(gl.FRAGMENT_SHADER, fs));
        gl.linkProgram(pr); gl.useProgram(pr);
        const tex = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, tex);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([200, 100, 50, 255]));
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        const buf = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, buf);
        const data = new Float32Array(quads * 6 * 4);
        for (let q = 0; q < quads; ++q) for (let k = 0; k < 6; ++k) data.set([Math.random() - 0.5, Math.random() - 0.5, 0, 0], (q * 6 + k) * 4);
        gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 16, 0);
        gl.enableVertexAttribArray(1); gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 16, 8);
        gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
        const bareTimes = [];
        const bare = () => {
          const a = performance.now();
          gl.clear(gl.COLOR_BUFFER_BIT);
          gl.bufferData(gl.ARRAY_BUFFER, data, gl.STREAM_DRAW);
          gl.drawArrays(gl.TRIANGLES, 0, quads * 6);
          gl.finish();
          bareTimes.push(performance.now() - a);
          if (bareTimes.length < frames) requestAnimationFrame(bare);
          else resolve({ quads, gameTimes, bareTimes });
        };
        requestAnimationFrame(bare);
      };
      requestAnimationFrame(until);
    }));
  } finally {
    await close();
  }
}

async function memoryAfterAutoplay(base) {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base + '?autoplay=1&fullscreen=0&offline=0');
    await page.waitForFunction(() => window.bkDone !== undefined, null, { timeout: 600000, polling: 500 });
    const cdp = await context.newCDPSession(page);
    await cdp.send('HeapProfiler.collectGarbage');
    await cdp.send('Performance.enable');
    const { metrics } = await cdp.send('Performance.getMetrics');
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
    const wasm = await page.evaluate(() => Module.HEAPU8 ? Module.HEAPU8.length : (typeof HEAPU8 !== 'undefined' ? HEAPU8.length : 0));
    return { js: m.JSHeapUsedSize, wasm, done: await page.evaluate(() => window.bkDone) };
  } finally {
    await close();
  }
}

(async () => {
  const { server, url } = await startServer();
  try {
    const sizes = {};
    let total = 0;
    const walk = (dir) => {
      for (const f of fs.readdirSync(dir)) {
        const p = path.join(dir, f);
        if (f === 'obj' || f === 'include' || f.endsWith('.stamp')) continue;
        if (fs.statSync(p).isDirectory()) walk(p);
        else { total += fs.statSync(p).size; sizes[path.relative(WEB, p)] = fs.statSync(p).size; }
      }
    };
    walk(WEB);
    console.log(`wasm: ${kb(sizes['brightkeep.wasm'])} (goal <= 1536 kB)`);
    console.log(`asset pack: ${kb(sizes['brightkeep.pack'])}, script: ${kb(sizes['brightkeep.js'])}`);
    console.log(`everything served: ${kb(total)} (goal <= 8192 kB)`);
    const loads = [];
    for (let i = 0; i < 3; ++i) loads.push(await firstFrame(url));
    console.log(`page load to the first frame, cold: ${loads.map((x) => x.toFixed(0)).join(', ')} ms, median ${median(loads).toFixed(0)} ms (goal <= 1000 ms)`);
    const f = await frameTimes(url);
    const game = f.gameTimes.reduce((a, b) => a + b, 0) / f.gameTimes.length;
    const bare = f.bareTimes.reduce((a, b) => a + b, 0) / f.bareTimes.length;
    console.log(`level 1: ${f.quads} quads; a frame's work ${game.toFixed(3)} ms in the game, ${bare.toFixed(3)} ms in a bare page: ${(game / bare).toFixed(2)}x (goal <= 1.2x)`);
    const mem = await memoryAfterAutoplay(url);
    console.log(`after a whole-game autoplay in the page (${mem.done}): JS heap ${kb(mem.js)}, wasm memory ${kb(mem.wasm)}`);
  } finally {
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
