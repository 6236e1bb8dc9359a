// What the page tests and the measurements share: the built page served on a free port, and
// the system's Chromium started headless through playwright-core (never a downloaded browser).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('../../engine/web/serve.js');

const ROOT = path.resolve(__dirname, '../..');
const WEB = process.env.BK_WEB_DIR || path.join(ROOT, 'build-web');

function chromiumPath() {
  if (process.env.BK_CHROMIUM) return process.env.BK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* not on PATH */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium), or set BK_CHROMIUM');
}

function startServer() {
  return new Promise((resolve) => {
    serve(WEB, 0, (server, port) => resolve({ server, url: `http://127.0.0.1:${port}/` }));
  });
}

// A fresh profile each time; the flags keep Chromium off the network it is not given.
async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bk-chromium-'));
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required',
                '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args,
    viewport: { width: 960, height: 640 }, ...options,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// What the page does with Web Audio, in window.bkSound: the contexts it makes and each source
// it starts, with the size of the file its sound was decoded from (bkBytes), the node it plays
// into (bkInto) and whether it was stopped (bkStopped). With `phoneRule`, a phone's rule is
// stood in for (headless Chromium lets any page play): a context is held suspended until it
// is resumed during a gesture.
async function watchSound(context, { phoneRule = true } = {}) {
  await context.addInitScript((phoneRule) => {
    const sound = window.bkSound = { made: 0, context: null, started: [] };
    const Base = window.AudioContext;
    if (phoneRule) {
      window.AudioContext = class extends Base {
        constructor(...a) { super(...a); ++sound.made; sound.context = this; this.bkHeld = true; super.suspend(); }
        get state() { return this.bkHeld ? 'suspended' : super.state; }
        resume() {
          if (navigator.userActivation && navigator.userActivation.isActive) this.bkHeld = false;
          return this.bkHeld ? Promise.reject(new Error('no gesture yet')) : super.resume();
        }
      };
    }
    const decode = Base.prototype.decodeAudioData;
    Base.prototype.decodeAudioData = function (bytes, ...rest) {
      const n = bytes.byteLength;
      return decode.call(this, bytes, ...rest).then((b) => { if (b) b.bkBytes = n; return b; });
    };
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (to, ...rest) { this.bkInto = to; return connect.call(this, to, ...rest); };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...a) { sound.started.push(this); return start.apply(this, a); };
    const stop = AudioBufferSourceNode.prototype.stop;
    AudioBufferSourceNode.prototype.stop = function (...a) { this.bkStopped = true; return stop.apply(this, a); };
  }, phoneRule);
}

// Waits until the page's trace holds an event with every field of `match` (the page forwards
// the trace when loaded with ?trace=1).
const hasEvent = (page, match, timeout = 30000) =>
  page.waitForFunction((m) => window.bkTrace.some((e) => Object.keys(m).every((k) => e[k] === m[k])),
                       match, { timeout, polling: 100 });

module.exports = { ROOT, WEB, chromiumPath, startServer, launch, watchSound, hasEvent };
