// The browser build's figures, printed: page load to the first frame (cold, a fresh profile),
// the download sizes, level 1's frame against a bare WebGL loop replaying the very quads and
// pictures of the game's last frame (its own overhead: wasm step, JS draw) — also at the game's
// pace and after an empty call into the program (the floor) — and the page's memory after a
// whole-game autoplay in it.
//   node tests/web/measure.js [--frame] [--runs N]   (after scripts/dev.sh web or ctest -R web_node_autoplay)
// --frame: level 1's frame only; --runs: how many fresh browsers measure it (3).
'use strict';
const fs = require('fs');
const path = require('path');
const { WEB, startServer, launch } = require('./browser.js');

const kb = (n) => (n / 1024).toFixed(0) + ' kB';
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => x.toFixed(3) + ' ms';
const argv = process.argv.slice(2);
const onlyFrame = argv.includes('--frame');
const frameRuns = argv.includes('--runs') ? Math.max(1, Number(argv[argv.indexOf('--runs') + 1]) || 1) : 3;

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

// Level 1's frame: the game's own work (its wasm step, its JS draw, the wait for the drawing)
// against a bare WebGL loop replaying the very quads and pictures of the game's last frame.
async function frameTimes(base) {
  const { context, close } = await launch();
  try {
    // Texture sizes as uploaded (WebGL 1 cannot be asked), so the pictures can be read back.
    await context.addInitScript(() => {
      const sizes = new WeakMap();
      window.bkTextureSizes = sizes;
      const upload = WebGLRenderingContext.prototype.texImage2D;
      WebGLRenderingContext.prototype.texImage2D = function (...a) {
        const t = this.getParameter(this.TEXTURE_BINDING_2D);
        if (t) sizes.set(t, a.length >= 9 ? [a[3], a[4]] : [a[5].width, a[5].height]);
        return upload.apply(this, a);
      };
    });
    // Served cross-origin isolated, the page's clock steps by 5 µs instead of 100 µs.
    await context.route('**/*', async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, headers: { ...response.headers(), 'cross-origin-opener-policy': 'same-origin',
                                                 'cross-origin-embedder-policy': 'require-corp' } });
    });
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base + '?trace=1&fullscreen=0&offline=0');
    if (!(await page.evaluate(() => window.crossOriginIsolated))) throw new Error('the page is not cross-origin isolated');
    await page.waitForFunction(() => window.bkTrace.some((e) => e.ev === 'scene' && e.name === 'MainMenu'));
    const click = async (x, y) => page.mouse.click(x, 640 - y);
    await page.waitForTimeout(3500);
    await click(480, 170);
    await page.waitForFunction(() => window.bkTrace.some((e) => e.ev === 'scene' && e.name === 'GamePlaySceneSelection'));
    await page.waitForTimeout(1500);
    await click(150, 165);
    await page.waitForFunction(() => window.bkTrace.some((e) => e.ev === 'anim' && e.name === 'itemAni1'),
                               null, { timeout: 30000 });
    return await page.evaluate(() => new Promise((resolve, reject) => {
      // Blocks of each side in turn, so a change in the machine's load falls on both.
      const ROUNDS = 5, FRAMES = 60, WARM = 10;
      const next = () => new Promise((r) => requestAnimationFrame(r));
      const game = document.getElementById('game');
      const gameGl = game.getContext('webgl');
      const original = Module._bk_web_frame;
      const originalDraw = Module.bk.draw;
      const paused = () => {};

      // The game: the time each animation frame spends in its step, its draw and the wait.
      const gameTimes = [], stepTimes = [], drawTimes = [], gameWaits = [];
      let drawMs = 0;
      // The draw's own arguments passed on as they are: no array made a frame for the wrapper.
      const timedDraw = function (at, count, runs, runCount, vx, vy, vw, vh, firstChanged) {
        const s = performance.now();
        originalDraw.call(this, at, count, runs, runCount, vx, vy, vw, vh, firstChanged);
        drawMs += Math.max(performance.now() - s, 1e-6);
      };
      const timedFrame = (t) => {
        drawMs = 0;
        const a = performance.now();
        original(t);
        const b = performance.now();
        gameGl.finish();  // the drawing done, as the bare loop waits for its own
        const c = performance.now();
        // A frame with no step due draws nothing: it is not a frame's work.
        if (drawMs === 0 || timedFrame.n++ < WARM) return;
        gameTimes.push(c - a); stepTimes.push(b - a - drawMs); drawTimes.push(drawMs); gameWaits.push(c - b);
      };
      const runGame = async () => {
        timedFrame.n = 0;
        Module.bk.draw = timedDraw;
        Module._bk_web_frame = timedFrame;
        while (timedFrame.n < WARM + FRAMES) await next();
        Module._bk_web_frame = paused;
        Module.bk.draw = originalDraw;
      };

      // The game's last frame: its vertices, runs, clears and the pictures its runs bound.
      const capture = () => new Promise((done) => {
        Module.bk.draw = function (at, count, runs, runCount, vx, vy, vw, vh) {
          const bound = [];
          const bind = gameGl.bindTexture;
          gameGl.bindTexture = function (target, t) { bound.push(t); return bind.call(this, target, t); };
          originalDraw.apply(this, arguments);
          gameGl.bindTexture = bind;
          const shot = new Uint8Array(game.width * game.height * 4);
          gameGl.readPixels(0, 0, game.width, game.height, gameGl.RGBA, gameGl.UNSIGNED_BYTE, shot);
          Module.bk.draw = originalDraw;
          Module._bk_web_frame = paused;
          done({ vertices: HEAPF32.slice(at, at + count * 48), count, runs: Array.from(HEAP32.subarray(runs, runs + 2 * runCount)),
                 view: [vx, vy, vw, vh], bound, shot });
        };
        Module._bk_web_frame = original;
      });
      const readTexture = (t) => {
        const [w, h] = window.bkTextureSizes.get(t);
        const fb = gameGl.createFramebuffer();
        gameGl.bindFramebuffer(gameGl.FRAMEBUFFER, fb);
        gameGl.framebufferTexture2D(gameGl.FRAMEBUFFER, gameGl.COLOR_ATTACHMENT0, gameGl.TEXTURE_2D, t, 0);
        const px = new Uint8Array(w * h * 4);
        gameGl.readPixels(0, 0, w, h, gameGl.RGBA, gameGl.UNSIGNED_BYTE, px);
        gameGl.bindFramebuffer(gameGl.FRAMEBUFFER, null);
        gameGl.deleteFramebuffer(fb);
        return { w, h, px };
      };

      // The bare page: a canvas of the game's size in its place, the game's context settings,
      // shader and blending; a frame is one upload and a draw call per run, nothing else.
      const makeBare = (f) => {
        const c = document.createElement('canvas');
        c.width = game.width; c.height = game.height;
        game.parentNode.insertBefore(c, game);
        game.style.display = 'none';
        const gl = c.getContext('webgl', { alpha: false, antialias: false, premultipliedAlpha: false,
                                           preserveDrawingBuffer: false });
        const vs = 'attribute vec2 p; attribute vec2 uv; attribute vec4 c; uniform vec2 size;' +
          'varying vec2 vUv; varying vec4 vC; void main() { vUv = uv; vC = c;' +
          'gl_Position = vec4(p.x / size.x * 2.0 - 1.0, 1.0 - p.y / size.y * 2.0, 0.0, 1.0); }';
        const fs = 'precision mediump float; varying vec2 vUv; varying vec4 vC; uniform sampler2D t;' +
          'void main() { gl_FragColor = texture2D(t, vUv) * vC; }';
        const sh = (t, s) => { const x = gl.createShader(t); gl.shaderSource(x, s); gl.compileShader(x); return x; };
        const pr = gl.createProgram();
        gl.attachShader(pr, sh(gl.VERTEX_SHADER, vs)); gl.attachShader(pr, sh(gl.FRAGMENT_SHADER, fs));
        gl.bindAttribLocation(pr, 0, 'p'); gl.bindAttribLocation(pr, 1, 'uv'); gl.bindAttribLocation(pr, 2, 'c');
        gl.linkProgram(pr); gl.useProgram(pr);
        gl.uniform2f(gl.getUniformLocation(pr, 'size'), c.width, c.height);
        const buf = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, buf);
        gl.bufferData(gl.ARRAY_BUFFER, f.vertices.byteLength, gl.STREAM_DRAW);
        gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 32, 0);
        gl.enableVertexAttribArray(1); gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 32, 8);
        gl.enableVertexAttribArray(2); gl.vertexAttribPointer(2, 4, gl.FLOAT, false, 32, 16);
        gl.enable(gl.BLEND);
        gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
        // Each run's picture, copied byte for byte from the game's texture it bound.
        const copies = new Map(), runs = [];
        let b = 0, last = -1, texels = 0;
        for (let r = 0; r < f.runs.length; r += 2) {
          const id = f.runs[r];
          if (id !== last) {
            const src = f.bound[b++];
            if (!copies.has(src)) {
              const { w, h, px } = readTexture(src);
              const t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);
              gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, px);
              gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
              gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
              gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
              gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
              copies.set(src, t);
              texels += w * h;
            }
            last = id;
          }
          runs.push(copies.get(f.bound[b - 1]), f.runs[r + 1]);
        }
        const [vx, vy, vw, vh] = f.view;
        const bordered = vx > 0 || vy > 0 || vw < c.width || vh < c.height;
        if (bordered) gl.scissor(vx, c.height - vy - vh, vw, vh);
        const frame = () => {
          if (bordered) { gl.disable(gl.SCISSOR_TEST); gl.clearColor(22 / 255, 22 / 255, 28 / 255, 1); gl.clear(gl.COLOR_BUFFER_BIT); gl.enable(gl.SCISSOR_TEST); }
          gl.clearColor(0, 0, 0, 1);
          gl.clear(gl.COLOR_BUFFER_BIT);
          gl.bufferSubData(gl.ARRAY_BUFFER, 0, f.vertices);
          let first = 0, bound = null;
          for (let r = 0; r < runs.length; r += 2) {
            if (runs[r] !== bound) { gl.bindTexture(gl.TEXTURE_2D, runs[r]); bound = runs[r]; }
            gl.drawArrays(gl.TRIANGLES, first * 6, runs[r + 1] * 6);
            first += runs[r + 1];
          }
        };
        // The replay must be the game's picture, or it is not the same work.
        frame();
        const shot = new Uint8Array(c.width * c.height * 4);
        gl.readPixels(0, 0, c.width, c.height, gl.RGBA, gl.UNSIGNED_BYTE, shot);
        let differ = 0;
        for (let i = 0; i < shot.length; i += 4) {
          if (Math.abs(shot[i] - f.shot[i]) > 2 || Math.abs(shot[i + 1] - f.shot[i + 1]) > 2 ||
              Math.abs(shot[i + 2] - f.shot[i + 2]) > 2) ++differ;
        }
        return { gl, frame, canvas: c, differ, pixels: shot.length / 4, pictures: copies.size, texels };
      };
      // Three loops over the same calls: on every animation frame (the bare page); on every
      // other one, the game's 30 frames a second on the page's 60 (the same time between
      // frames for the caches to go cold); and the floor, at the game's pace with a call into
      // the program first that returns at once (the visibility it already has): what any
      // program in the page pays to be called once a frame, before doing anything.
      const loops = { bare: [[], [], []], paced: [[], [], []], floor: [[], [], [], [], []] };
      Module._bk_web_visibility(0);  // the first call puts the export itself in its place
      const nothing = Module._bk_web_visibility;
      const runBare = async (bare, kind) => {
        const [times, submits, waits, calls, again] = loops[kind];
        bare.canvas.style.display = ''; game.style.display = 'none';
        for (let i = 0; i < WARM + FRAMES; ++i) {
          await next();
          if (kind !== 'bare') await next();
          const a = performance.now();
          if (kind === 'floor') nothing(0);
          const a2 = performance.now();
          bare.frame();
          const b = performance.now();
          bare.gl.finish();
          const c = performance.now();
          if (i >= WARM) {
            times.push(c - a); submits.push(b - a2); waits.push(c - b);
            if (calls) calls.push(a2 - a);
          }
          if (kind === 'floor' && i >= WARM) {
            // The same call again at once, warm: what the first one paid for the cold.
            const d = performance.now();
            nothing(0);
            again.push(performance.now() - d);
          }
        }
        bare.canvas.style.display = 'none'; game.style.display = '';
      };

      (async () => {
        await runGame();
        const f = await capture();
        const bare = makeBare(f);
        for (let r = 0; r < ROUNDS; ++r) {
          if (r > 0) await runGame();
          for (const kind of ['bare', 'paced', 'floor']) await runBare(bare, kind);
        }
        Module._bk_web_frame = original;
        resolve({ quads: f.count, runs: f.runs.length / 2, pictures: bare.pictures, texels: bare.texels,
                  differ: bare.differ, pixels: bare.pixels, gameTimes, stepTimes, drawTimes, gameWaits,
                  loops });
      })().catch((e) => reject(e));
    }));
  } finally {
    await close();
  }
}

async function sizesAndLoads(url) {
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
    if (!onlyFrame) await sizesAndLoads(url);

    const runs = [];
    for (let i = 0; i < frameRuns; ++i) {
      const f = await frameTimes(url);
      // The same quads drawn differently would measure other work.
      if (f.differ > f.pixels / 1000) {
        throw new Error(`the bare replay's picture is not the game's: ${f.differ} of ${f.pixels} pixels differ`);
      }
      const [bare, paced, floor] = [f.loops.bare, f.loops.paced, f.loops.floor].map((l) => l.map(median));
      const r = { game: median(f.gameTimes), step: median(f.stepTimes), draw: median(f.drawTimes),
                  wait: median(f.gameWaits), bare: bare[0], submit: bare[1], bareWait: bare[2],
                  paced: paced[0], pacedSubmit: paced[1], pacedWait: paced[2],
                  floor: floor[0], floorCall: floor[3], floorAgain: floor[4] };
      r.ratio = r.game / r.bare;
      r.pacedRatio = r.game / r.paced;
      r.floorRatio = r.floor / r.paced;
      runs.push(r);
      console.log(`level 1 run ${i + 1}: ${f.quads} quads in ${f.runs} runs, ${f.pictures} pictures ` +
                  `(${(f.texels / 1048576).toFixed(1)} M texels), ${f.differ} of ${f.pixels} pixels unlike the game's; ` +
                  `median of ${f.gameTimes.length} frames: game ${ms(r.game)} (wasm step ${ms(r.step)}, JS draw ${ms(r.draw)}, ` +
                  `wait ${ms(r.wait)}), bare ${ms(r.bare)} (calls ${ms(r.submit)}, wait ${ms(r.bareWait)}): ${r.ratio.toFixed(2)}x; ` +
                  `bare at the game's pace ${ms(r.paced)} (calls ${ms(r.pacedSubmit)}, wait ${ms(r.pacedWait)}): ${r.pacedRatio.toFixed(2)}x; ` +
                  `floor ${ms(r.floor)} (the empty call ${ms(r.floorCall)}, made again at once ${ms(r.floorAgain)}): ${r.floorRatio.toFixed(2)}x the paced bare page`);
    }
    const m = (k) => median(runs.map((r) => r[k]));
    console.log(`level 1 (median of ${runs.length} runs): a frame's work ${ms(m('game'))} in the game ` +
                `(wasm step ${ms(m('step'))}, JS draw ${ms(m('draw'))}, wait ${ms(m('wait'))}), ` +
                `${ms(m('bare'))} in a bare page replaying its quads and pictures ` +
                `(calls ${ms(m('submit'))}, wait ${ms(m('bareWait'))}): ${m('ratio').toFixed(2)}x (goal <= 1.2x); ` +
                `against the bare page at the game's pace ${ms(m('paced'))}: ${m('pacedRatio').toFixed(2)}x; ` +
                `the floor (an empty call into the program, then the bare calls) ${ms(m('floor'))}: ${m('floorRatio').toFixed(2)}x`);
    if (onlyFrame) return;
    const mem = await memoryAfterAutoplay(url);
    console.log(`after a whole-game autoplay in the page (${mem.done}): JS heap ${kb(mem.js)}, wasm memory ${kb(mem.wasm)}`);
  } finally {
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
