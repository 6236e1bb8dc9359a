// The page's half of the browser backend: WebGL drawing, pointer input, Web Audio, storage,
// fetch and tabs, reached by the game as Module.bk. Loaded before brightkeep.js.
var Module = window.Module = window.Module || {};
(function () {
  'use strict';
  const canvas = document.getElementById('game');
  const status = document.getElementById('status');
  const params = new URLSearchParams(location.search);
  const BORDER = [22 / 255, 22 / 255, 28 / 255];

  // The page's settings as the program's options.
  const args = [];
  if (params.get('feedHost')) args.push('--feed-host', params.get('feedHost'));
  for (const [key, flag] of [['parentalGate', 'parental-gate'],
                             ['askBeforeLeaving', 'ask-before-leaving'],
                             ['guidance', 'guidance']]) {
    const v = params.get(key);
    if (v === '0' || v === 'false') args.push('--no-' + flag);
    else if (v === '1' || v === 'true') args.push('--' + flag);
  }
  if (params.get('trace') === '1') args.push('--trace', '/dev/stdout');
  // The game's data folder; its downloads are kept in the page's IndexedDB (pack.js).
  args.push('--data', '/data');
  Module.bkKeptFolder = '/data/files';
  // The whole game played by itself, headless, in the page (the memory measurement).
  if (params.get('autoplay') === '1') args.push('--autoplay');

  // Trace lines are kept for whoever watches the page (the tests) and sent to the console.
  window.bkTrace = [];
  function print(line) {
    if (line.startsWith('{"t"')) {
      try { window.bkTrace.push(JSON.parse(line)); } catch (e) { /* a cut line */ }
      console.debug('bktrace ' + line);
      return;
    }
    console.log(line);
  }

  // ---- drawing
  let gl = null, program = null, buffer = null, white = null;
  const textures = [null];  // id 0 is the plain white picture for boxes
  let attrs = {};
  let bufferFloats = 0;  // the vertex buffer's size
  let uploaded = false;  // the buffer holds the last frame handed over
  // The last upload's view of the vertices, kept while they stay where they are.
  const uploadView = { heap: null, at: -1, floats: -1, from: -1, view: null };
  // The drawing state last set: the canvas size, the scissor's area, whether a border showed.
  let drawn = {};
  let contextLost = false;
  // The canvas's size as last set (only fitCanvas sets it): no read of the element a frame.
  let canvasW = canvas.width, canvasH = canvas.height;
  // Frames drawn and the last one's quads, for whoever watches the page (the tests).
  let framesDrawn = 0, quadsDrawn = 0;
  Object.defineProperty(window, 'bkFrames', { get: () => framesDrawn });
  Object.defineProperty(window, 'bkQuads', { get: () => quadsDrawn });

  function setUpGl() {
    gl = canvas.getContext('webgl', { alpha: false, antialias: false, premultipliedAlpha: false,
                                      preserveDrawingBuffer: false });
    if (!gl) { status.textContent = 'This browser cannot draw the game (no WebGL).'; return false; }
    const vs = 'attribute vec2 p; attribute vec2 uv; attribute vec4 c; uniform vec2 size;' +
      'varying vec2 vUv; varying vec4 vC; void main() { vUv = uv; vC = c;' +
      'gl_Position = vec4(p.x / size.x * 2.0 - 1.0, 1.0 - p.y / size.y * 2.0, 0.0, 1.0); }';
    const fs = 'precision mediump float; varying vec2 vUv; varying vec4 vC; uniform sampler2D t;' +
      'void main() { gl_FragColor = texture2D(t, vUv) * vC; }';
    const shader = (type, src) => {
      const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s;
    };
    program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER, vs));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER, fs));
    gl.linkProgram(program);
    gl.useProgram(program);
    attrs = { p: gl.getAttribLocation(program, 'p'), uv: gl.getAttribLocation(program, 'uv'),
              c: gl.getAttribLocation(program, 'c'), size: gl.getUniformLocation(program, 'size') };
    buffer = gl.createBuffer();
    bufferFloats = 0;
    uploaded = false;
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.enableVertexAttribArray(attrs.p);
    gl.enableVertexAttribArray(attrs.uv);
    gl.enableVertexAttribArray(attrs.c);
    gl.vertexAttribPointer(attrs.p, 2, gl.FLOAT, false, 32, 0);
    gl.vertexAttribPointer(attrs.uv, 2, gl.FLOAT, false, 32, 8);
    gl.vertexAttribPointer(attrs.c, 4, gl.FLOAT, false, 32, 16);
    gl.enable(gl.BLEND);
    gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    white = makeTexture(1, 1, new Uint8Array([255, 255, 255, 255]));
    textures.length = 1;
    textures[0] = white;
    // A new context starts with the default state: the black clear is set here once.
    drawn = { w: 0, h: 0, view: null, bordered: false };
    gl.clearColor(0, 0, 0, 1);
    return true;
  }

  function makeTexture(w, h, pixels, source) {
    const t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    if (source) gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
    else gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    // Pictures of any size (WebGL 1 needs clamping for sides that are not powers of two).
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return t;
  }

  function fitCanvas() {
    const dpr = window.devicePixelRatio || 1;
    const vv = window.visualViewport;
    const cssW = vv ? vv.width : window.innerWidth, cssH = vv ? vv.height : window.innerHeight;
    const w = Math.max(1, Math.round(cssW * dpr)), h = Math.max(1, Math.round(cssH * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      canvasW = w; canvasH = h;
      if (Module._bk_web_resize) Module._bk_web_resize(w, h);
    }
  }

  // ---- pictures decoded ahead
  // A new screen's pictures go to workers running the game's own picture reader the moment the
  // screen is made, so its first frame only uploads them. Answers wait here until their first
  // draw takes them; those of a screen left before they were drawn are let go.
  const ahead = { workers: [], next: 0, ask: 0, waiting: new Map(), broken: false };
  // ?checkPictures=1: what each picture decoded ahead gave the drawing is kept for the tests.
  const checked = params.get('checkPictures') === '1' ? (window.bkAheadUploads = []) : null;
  const keep = (path, got, shared) => {
    if (checked) checked.push({ path, shared, clear: got.shown === 2, pixels: got.pixels && got.pixels.slice() });
  };
  function startDecoders() {
    if (!window.Worker || params.get('decodeAhead') === '0') { ahead.broken = true; return; }
    const n = Math.max(1, Math.min(2, (navigator.hardwareConcurrency || 2) - 1));
    for (let i = 0; i < n; ++i) {
      let w;
      try { w = new Worker('decoder.js'); } catch (e) { ahead.broken = true; return; }
      w.onmessage = (e) => {
        const got = e.data, wanted = ahead.waiting.get(got.path);
        if (got.broken) { w.onerror(); return; }
        if (wanted && wanted.ask === got.ask) ahead.waiting.set(got.path, got);
      };
      // Without its workers the page reads every picture at its first draw, as it always could.
      w.onerror = () => { ahead.broken = true; ahead.waiting.clear(); };
      ahead.workers.push(w);
    }
  }
  function picturesAhead() {
    return {
      decodeAhead(path, shared) {
        if (ahead.broken || ahead.waiting.has(path)) return;
        let bytes = Module.bkPackFile && Module.bkPackFile(path);
        if (bytes) bytes = bytes.slice();  // a copy of its own, moved to the worker
        else try { bytes = Module.FS.readFile(path); } catch (e) { return; }
        const job = { path, ask: ++ahead.ask, shared, bytes };
        ahead.waiting.set(path, { ask: job.ask });
        ahead.workers[ahead.next++ % ahead.workers.length].postMessage(job, [bytes.buffer]);
      },
      forgetAhead() {
        for (const [path, got] of ahead.waiting) if (got.shown !== undefined) ahead.waiting.delete(path);
      },
      // 1: pixels of this size are here, 2: the file decoded with every pixel clear, 0: read it
      // at its draw (not asked for, still decoding, refused by the reader, or another size).
      aheadShown(path, width, height) {
        const got = ahead.waiting.get(path);
        if (!got || got.shown === undefined) return 0;
        if (got.shown === 0 || got.width !== width || got.height !== height) {
          ahead.waiting.delete(path);
          return 0;
        }
        if (got.shown === 2) {
          keep(path, got, false);
          ahead.waiting.delete(path);
        }
        return got.shown;
      },
      textureAhead(path) {
        const got = ahead.waiting.get(path);
        ahead.waiting.delete(path);
        if (!gl || !got || !got.pixels) return 0;
        keep(path, got, false);
        textures.push(makeTexture(got.width, got.height, got.pixels));
        return textures.length - 1;
      },
      // The pixels come with their gutter (w and h include it).
      atlasPutAhead(id, x, y, w, h, path) {
        const got = ahead.waiting.get(path);
        ahead.waiting.delete(path);
        if (!gl || !got || !got.pixels || !textures[id] || got.pixels.length !== w * h * 4) return;
        keep(path, got, true);
        gl.bindTexture(gl.TEXTURE_2D, textures[id]);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, got.pixels);
      },
    };
  }

  // ---- sound
  const AudioCtx = window.AudioContext || window.webkitAudioContext;
  // Making the context waits on the main thread for the sound output to start: 0.2-0.3 s
  // when it is the page's first touch of sound, ~15 ms once something has started it. Asking
  // for the devices starts it without waiting, so that is done at once and the context made
  // after the first frame once the answer is in (or at the first gesture, whichever is first).
  let audio = null, unlocked = false;
  const media = navigator.mediaDevices;
  const audioWarm = AudioCtx && media && media.enumerateDevices
    ? Promise.race([media.enumerateDevices().catch(() => {}),
                    new Promise((resolve) => setTimeout(resolve, 3000))])
    : Promise.resolve();
  function openAudio() {
    if (audio || !AudioCtx) return;
    audio = new AudioCtx();
    unlocked = audio.state === 'running';
    // The music wanted is decoded now, so the first gesture only has to start it.
    if (musicWanted && musicWanted.path) buffer_(musicWanted.path);
    if (unlocked) startWantedMusic();
  }
  const decoded = new Map();  // path -> Promise<AudioBuffer>
  let musicGain = null, musicSource = null, musicWanted = null, musicVolume = 1;
  const effects = new Map();  // id -> source
  let effectsStopped = 0;  // how many times every effect was stopped
  // The game's mix: a gain per layer, effects lower under a spoken line, a limiter on the sum.
  let mixing = null, voicesPlaying = 0;
  function bus() {
    if (mixing || !audio) return mixing;
    const limiter = audio.createDynamicsCompressor();
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.002;
    limiter.connect(audio.destination);
    const layer = (g) => { const n = audio.createGain(); n.gain.value = g; n.connect(limiter); return n; };
    mixing = { limiter, music: layer(0.6), effects: layer(0.5), voices: layer(1),
               gains: { music: 0.6, effects: 0.5, voices: 1, underVoice: 0.5 } };
    if (mixWanted) applyMix(mixing, mixWanted);
    return mixing;
  }
  let mixWanted = null;
  function applyMix(m, w) {
    m.gains = { music: w.music, effects: w.effects, voices: w.voices, underVoice: w.underVoice };
    m.music.gain.value = w.music;
    m.voices.gain.value = w.voices;
    m.limiter.threshold.value = 20 * Math.log10(w.ceiling);
    m.limiter.release.value = w.release;
    m.effects.gain.value = w.effects * (voicesPlaying > 0 ? w.underVoice : 1);
  }
  function duck() {
    const m = bus();
    if (m) m.effects.gain.value = m.gains.effects * (voicesPlaying > 0 ? m.gains.underVoice : 1);
  }

  function buffer_(path) {
    if (!decoded.has(path)) {
      let bytes;
      try { bytes = Module.FS.readFile(path); } catch (e) { bytes = null; }
      decoded.set(path, bytes
        ? audio.decodeAudioData(bytes.slice().buffer).catch((e) => {
            console.warn('AUDIO: [' + path + '] cannot be played: ' + e);
            return null;
          })
        : Promise.resolve(null));
    }
    return decoded.get(path);
  }

  // Only the latest ask starts: asks come in bursts (every tap before sound is allowed resumes
  // the context) while the file decodes, and each would start a copy the switch never stops.
  let musicAsk = 0;
  function startWantedMusic() {
    if (musicSource) { try { musicSource.stop(); } catch (e) { /* not started */ } musicSource = null; }
    const wanted = musicWanted;
    const ask = ++musicAsk;
    if (!audio || !unlocked || !wanted || !wanted.path) return;
    buffer_(wanted.path).then((b) => {
      if (!b || ask !== musicAsk) return;
      if (!musicGain) { musicGain = audio.createGain(); musicGain.connect(bus().music); }
      musicGain.gain.value = musicVolume;
      const s = audio.createBufferSource();
      s.buffer = b;
      s.loop = wanted.loop;
      s.connect(musicGain);
      s.start();
      musicSource = s;
    });
  }

  function unlock() {
    openAudio();
    if (!audio || unlocked) return;
    audio.resume().then(() => { unlocked = true; startWantedMusic(); }).catch(() => {});
  }

  // ---- the game's end (the quit dialog's yes): a page cannot end its process. Its tab closes
  // where the browser lets it; otherwise the house and a big play button are shown instead of
  // the last frame, which would stay frozen on the question, and a tap starts the game again.
  let gameEnded = false;
  function showEnded() {
    const cover = document.createElement('div');
    cover.id = 'ended';
    cover.style.cssText = 'position:fixed;inset:0;display:flex;flex-direction:column;gap:4vmin;' +
      'align-items:center;justify-content:center;background:#16161c;touch-action:none;user-select:none';
    const house = document.createElement('img');
    house.src = 'icons/icon-512.png';
    house.alt = '';
    house.style.cssText = 'width:40vmin;height:40vmin;border-radius:8vmin';
    const play = document.createElement('button');
    play.id = 'playAgain';
    play.setAttribute('aria-label', 'play again');
    play.style.cssText = 'width:28vmin;height:18vmin;border:none;border-radius:9vmin;background:#4caf50;' +
      'box-shadow:0 1vmin 0 #2e7d32;cursor:pointer';
    play.innerHTML = '<svg viewBox="0 0 10 10" style="width:50%;height:70%"><path d="M3 1.5 L8.5 5 L3 8.5 Z" fill="#fff"/></svg>';
    cover.append(house, play);
    cover.addEventListener('pointerup', () => location.reload());
    document.body.appendChild(cover);
  }

  // ---- the game's ports
  let firstFrameSeen = false;
  Module.bk = {
    ...picturesAhead(),
    ended() {
      if (gameEnded) return;
      gameEnded = true;
      if (audio) audio.suspend().catch(() => {});
      try { window.close(); } catch (e) { /* not ours to close */ }
      showEnded();
    },
    start() {
      fitCanvas();
      if (!gl) setUpGl();
      status.remove();
      requestAnimationFrame(frame);
    },
    canvasWidth: () => canvas.width,
    canvasHeight: () => canvas.height,
    texture(w, h, rgba) {
      if (!gl) return 0;
      textures.push(makeTexture(w, h, rgba));
      return textures.length - 1;
    },
    atlasPage(side) {
      if (!gl) return 0;
      textures.push(makeTexture(side, side, null));
      return textures.length - 1;
    },
    atlasPut(id, x, y, w, h, rgba) {
      if (!gl || !textures[id]) return;
      gl.bindTexture(gl.TEXTURE_2D, textures[id]);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
    },
    label(text, sizeIndex) {
      if (!gl) return 0;
      const dpr = window.devicePixelRatio || 1;
      const px = Math.round(13 * dpr);
      const c = document.createElement('canvas');
      const g = c.getContext('2d');
      const font = px + 'px BrightkeepLabel, sans-serif';
      g.font = font;
      c.width = Math.max(1, Math.ceil(g.measureText(text).width));
      c.height = Math.ceil(px * 1.3);
      g.font = font;
      g.fillStyle = '#fff';
      g.textBaseline = 'middle';
      g.fillText(text, 0, c.height / 2);
      HEAPF32[sizeIndex] = c.width;
      HEAPF32[sizeIndex + 1] = c.height;
      textures.push(makeTexture(0, 0, null, c));
      return textures.length - 1;
    },
    // The frame's floats from HEAPF32[at], 48 a quad; runs: (picture, quads) pairs from
    // HEAP32[runsAt]; the quads before firstChanged are the last frame's as they were handed over.
    draw(at, count, runsAt, runCount, vx, vy, vw, vh, firstChanged) {
      if (!gl || contextLost) { uploaded = false; return; }
      // The canvas's size and the design area's place change rarely: their state is set
      // again only then, so a frame is the clears, one upload and a call per run.
      const w = canvasW, h = canvasH;
      const bordered = vx > 0 || vy > 0 || vw < w || vh < h;
      if (w !== drawn.w || h !== drawn.h) {
        drawn.w = w; drawn.h = h;
        drawn.view = null;
        gl.viewport(0, 0, w, h);
        gl.uniform2f(attrs.size, w, h);
      }
      if (bordered) {
        const view = vx + ',' + vy + ',' + vw + ',' + vh;
        if (drawn.view !== view) { drawn.view = view; gl.scissor(vx, h - vy - vh, vw, vh); }
        gl.disable(gl.SCISSOR_TEST);
        gl.clearColor(BORDER[0], BORDER[1], BORDER[2], 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        // The design area is black under the pictures, and nothing is drawn past it.
        gl.enable(gl.SCISSOR_TEST);
        gl.clearColor(0, 0, 0, 1);
      } else if (drawn.bordered) {
        gl.disable(gl.SCISSOR_TEST);
        gl.clearColor(0, 0, 0, 1);
      }
      drawn.bordered = bordered;
      gl.clear(gl.COLOR_BUFFER_BIT);
      // One upload a frame into a buffer that only grows (a new store for every picture's run
      // cost more than the drawing), of the quads that changed when it holds the last frame's.
      const floats = count * 48;
      if (floats > bufferFloats) {
        bufferFloats = Math.max(floats, bufferFloats * 2);
        gl.bufferData(gl.ARRAY_BUFFER, bufferFloats * 4, gl.STREAM_DRAW);
        uploaded = false;
      }
      const whole = !uploaded || !(firstChanged > 0);
      if (whole || firstChanged < count) {
        // The views are made again only when the vertices move, grow or shrink, or the heap
        // grows: a frame makes no object for its upload.
        const from = whole ? 0 : firstChanged * 48;
        if (uploadView.heap !== HEAPF32 || uploadView.at !== at || uploadView.floats !== floats ||
            uploadView.from !== from) {
          uploadView.heap = HEAPF32; uploadView.at = at; uploadView.floats = floats;
          uploadView.from = from;
          uploadView.view = HEAPF32.subarray(at + from, at + floats);
        }
        gl.bufferSubData(gl.ARRAY_BUFFER, from * 4, uploadView.view);
      }
      uploaded = true;
      const runs = HEAP32;
      let first = 0, bound = -1;
      for (let r = runsAt, end = runsAt + 2 * runCount; r < end; r += 2) {
        const tex = runs[r], quads = runs[r + 1];
        if (tex !== bound) { gl.bindTexture(gl.TEXTURE_2D, textures[tex] || white); bound = tex; }
        gl.drawArrays(gl.TRIANGLES, first * 6, quads * 6);
        first += quads;
      }
      if (!firstFrameSeen) {
        firstFrameSeen = true;
        window.bkFirstFrame = performance.now();
        audioWarm.then(() => setTimeout(openAudio, 0));
      }
      ++framesDrawn;
      quadsDrawn = count;
    },
    storeAll() {
      const early = storedAtStart;
      storedAtStart = null;
      if (early) return early;
      const all = {};
      try {
        for (let i = 0; i < localStorage.length; ++i) {
          const k = localStorage.key(i);
          if (k.startsWith('brightkeep.')) all[k] = localStorage.getItem(k);
        }
      } catch (e) { /* storage not allowed: the game starts with its defaults */ }
      return all;
    },
    storeSet(key, value) {
      try { localStorage.setItem(key, value); return true; } catch (e) { return false; }
    },
    music(path, loop) {
      musicWanted = { path, loop };
      startWantedMusic();
    },
    musicVolume(v) {
      musicVolume = v;
      if (musicGain) musicGain.gain.value = v;
    },
    mix(music, effectsGain, voices, underVoice, ceiling, release) {
      mixWanted = { music, effects: effectsGain, voices, underVoice, ceiling, release };
      if (mixing) applyMix(mixing, mixWanted);
    },
    effect(id, path, loop, pitch, pan, gain, voice) {
      // Effects asked for before sound is allowed are dropped, as while a device opens.
      if (!audio || !unlocked) return;
      const asked = effectsStopped;
      buffer_(path).then((b) => {
        // A stop that came while it decoded ends it too: a loop would otherwise outlive its room.
        if (!b || asked !== effectsStopped) return;
        const s = audio.createBufferSource();
        s.buffer = b;
        s.loop = loop;
        if (pitch > 0 && pitch !== 1) s.playbackRate.value = pitch;
        const g = audio.createGain();
        g.gain.value = gain > 0 ? Math.min(gain, 1) : 1;
        let out = s.connect(g);
        if (pan && audio.createStereoPanner) {
          const p = audio.createStereoPanner();
          p.pan.value = Math.max(-1, Math.min(1, pan));
          out = out.connect(p);
        }
        out.connect(voice ? bus().voices : bus().effects);
        if (voice) { ++voicesPlaying; duck(); }
        s.onended = () => {
          effects.delete(id);
          if (voice) { --voicesPlaying; duck(); }
        };
        effects.set(id, s);
        s.start();
      });
    },
    stopEffects() {
      ++effectsStopped;
      for (const s of effects.values()) { try { s.stop(); } catch (e) { /* done */ } }
      effects.clear();
    },
    fetch(id, url, connect, stall, limit) {
      const abort = new AbortController();
      const timer = setTimeout(() => abort.abort(), (connect + stall) * 1000);
      const done = (status, bytes, error) => {
        clearTimeout(timer);
        const len = bytes ? bytes.length : 0;
        const body = len ? Module._malloc(len) : 0;
        if (len) HEAPU8.set(bytes, body);
        const err = error ? Module.allocateUTF8(error) : 0;
        Module._bk_web_fetch_done(id, status, body, len, err);
        if (body) Module._free(body);
        if (err) Module._free(err);
      };
      fetch(url, { signal: abort.signal, credentials: 'omit', cache: 'no-store' })
        .then(async (r) => {
          const b = new Uint8Array(await r.arrayBuffer());
          if (b.length > limit) return done(0, null, 'the answer is larger than ' + limit + ' bytes');
          done(r.status, b, null);
        })
        .catch((e) => done(0, null, String(e && e.message || e)));
    },
    openTab(url) {
      const a = document.createElement('a');
      a.href = url;
      a.target = '_blank';
      a.rel = 'noopener';
      document.body.appendChild(a);
      a.click();
      a.remove();
      window.bkOpened = (window.bkOpened || []).concat([a.href]);
      return true;
    },
    savePng(name, x, y, width, height) {
      let url;
      try {
        // Now: the drawing is gone after this frame. Only the game, not the border around it.
        const shot = document.createElement('canvas');
        shot.width = width;
        shot.height = height;
        shot.getContext('2d').drawImage(canvas, x, y, width, height, 0, 0, width, height);
        url = shot.toDataURL('image/png');
      } catch (e) {
        console.warn('CAMERA: the picture cannot be saved: ' + e);
        return false;
      }
      const download = () => {
        const a = document.createElement('a');
        a.href = url;
        a.download = name;
        document.body.appendChild(a);
        a.click();
        a.remove();
      };
      // The share sheet where the browser has one (a phone's gallery, messages), else a file.
      if (!navigator.share || !navigator.canShare || !window.File) {
        download();
        return true;
      }
      fetch(url).then((r) => r.blob()).then((blob) => {
        const file = new File([blob], name, { type: 'image/png' });
        if (!navigator.canShare({ files: [file] })) return download();
        return navigator.share({ files: [file] }).catch((e) => {
          // Closed by the player: nothing more; refused (no gesture, no target): the file.
          if (!e || e.name !== 'AbortError') download();
        });
      }).catch(download);
      return true;
    },
  };

  function frame(t) {
    // The canvas follows the page's size through its resize events, not a read a frame.
    Module._bk_web_frame(t);
    requestAnimationFrame(frame);
  }

  // ---- the pack's second part
  // The first screens play from the pack's first part; every other screen needs the rest, so
  // until it is in, taps and Back wait (a tap then says how far the rest is).
  let rest = null, restNote = null;
  function waitingForRest() {
    if (!rest || rest.bytes || rest.failed) return false;
    showRest();
    return true;
  }
  function showRest() {
    if (!restNote) {
      restNote = document.createElement('div');
      restNote.id = 'rest';
      restNote.style.cssText = 'position:fixed;left:0;right:0;bottom:6%;text-align:center;' +
        'color:#fff;font:bold 20px sans-serif;text-shadow:0 0 4px #000;pointer-events:none';
      // A bar filling up, for a child who cannot read the words under it.
      const bar = document.createElement('div');
      bar.style.cssText = 'width:40vw;height:18px;margin:0 auto 8px;border:3px solid #fff;' +
        'border-radius:12px;background:rgba(0,0,0,0.45);overflow:hidden';
      const fill = document.createElement('div');
      fill.style.cssText = 'height:100%;width:0;background:#5cc85c;border-radius:9px';
      bar.appendChild(fill);
      const words = document.createElement('div');
      restNote.append(bar, words);
      restNote.fill = fill;
      restNote.words = words;
      document.body.appendChild(restNote);
    }
    const percent = Math.floor(100 * rest.loaded / Math.max(1, rest.size));
    restNote.fill.style.width = percent + '%';
    restNote.words.textContent = 'Loading the house… ' + percent + ' %';
  }
  // Told of the second part's progress and end, and once with null when the pack has none.
  Module.bkRestChanged = (r) => {
    rest = r;
    if (!r) return registerOffline();
    if (restNote && !(r.bytes || r.failed)) showRest();
    if (r.bytes || r.failed) {
      if (restNote) { restNote.remove(); restNote = null; }
      registerOffline();
    }
  };

  // ---- input: the first pointer is the game's one touch
  let pointerId = null;
  const at = (e) => {
    const r = canvas.getBoundingClientRect();
    const dpr = canvas.width / Math.max(1, r.width);
    return [(e.clientX - r.left) * dpr, (e.clientY - r.top) * dpr];
  };
  let askedFullScreen = false;
  function firstGesture() {
    unlock();
    if (askedFullScreen || params.get('fullscreen') === '0') return;
    askedFullScreen = true;
    const el = document.documentElement;
    if (el.requestFullscreen) {
      el.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock &&
                    screen.orientation.lock('landscape'))
        .catch(() => {});
    }
  }
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    firstGesture();
    if (pointerId !== null || !Module._bk_web_pointer || waitingForRest()) return;
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    const [x, y] = at(e);
    // A press the game does not take (on the border) leaves the touch free for the next finger.
    if (!Module._bk_web_pointer(0, x, y, e.timeStamp)) return;
    pointerId = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* gone already */ }
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerId !== pointerId) return;
    e.preventDefault();
    const list = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    for (const c of (list.length ? list : [e])) {
      const [x, y] = at(c);
      Module._bk_web_pointer(1, x, y, c.timeStamp || e.timeStamp);
    }
  });
  const release = (kind) => (e) => {
    if (e.pointerId !== pointerId) return;
    e.preventDefault();
    pointerId = null;
    const [x, y] = at(e);
    Module._bk_web_pointer(kind, x, y, e.timeStamp);
  };
  canvas.addEventListener('pointerup', release(2));
  canvas.addEventListener('pointercancel', release(3));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  for (const type of ['touchstart', 'touchmove', 'touchend']) {
    canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener('touchend', unlock, { passive: true });
  document.addEventListener('keydown', (e) => {
    unlock();
    if (e.key === 'Escape' || e.key === 'Backspace' || e.key === 'BrowserBack') {
      e.preventDefault();
      if (Module._bk_web_back && !e.repeat && !waitingForRest()) Module._bk_web_back();
    }
  });
  // The phone's Back gesture leaves the page's own history entry: it is the game's back.
  history.pushState({ bk: 1 }, '');
  window.addEventListener('popstate', () => {
    // Once the game has ended, Back leaves the page as it would any other.
    if (gameEnded) { history.back(); return; }
    history.pushState({ bk: 1 }, '');
    if (Module._bk_web_back && !waitingForRest()) Module._bk_web_back();
  });
  document.addEventListener('visibilitychange', () => {
    const hidden = document.visibilityState === 'hidden';
    if (audio && unlocked && !gameEnded) (hidden ? audio.suspend() : audio.resume()).catch(() => {});
    if (Module._bk_web_visibility) Module._bk_web_visibility(hidden ? 1 : 0);
  });
  window.addEventListener('resize', fitCanvas);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitCanvas);

  // A lost drawing context comes back empty: every picture is uploaded again.
  canvas.addEventListener('webglcontextlost', (e) => { e.preventDefault(); contextLost = true; });
  canvas.addEventListener('webglcontextrestored', () => {
    contextLost = false;
    setUpGl();
    if (Module._bk_web_context_restored) Module._bk_web_context_restored();
  });

  if ('fonts' in document && window.FontFace) {
    new FontFace('BrightkeepLabel', 'url(fonts/label.ttf)').load()
      .then((f) => document.fonts.add(f)).catch(() => {});
  }
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  // The offline copy is made once the game's own files are in: on a slow line its download
  // would otherwise share the line with them.
  let offlineAsked = false;
  function registerOffline() {
    if (offlineAsked || !('serviceWorker' in navigator) || params.get('offline') === '0') return;
    offlineAsked = true;
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  // What the game needs first, made while the pack and the program are still arriving: the
  // drawing context with its shaders, and the settings (the first read of the page's storage
  // opens its database).
  fitCanvas();
  setUpGl();
  startDecoders();
  let storedAtStart = null;
  storedAtStart = Module.bk.storeAll();  // handed over once, at the game's start

  Module.arguments = args;
  Module.print = print;
  Module.printErr = (line) => console.warn(line);
  Module.onExit = (code) => { window.bkDone = 'exit status ' + code; };
  Module.canvas = canvas;
})();
