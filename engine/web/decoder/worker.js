// A picture-decoding worker of the page: the file's bytes in, the pixels out (moved, not
// copied), so a screen's pictures are decoded while the screen before it still shows.
'use strict';
importScripts('pictures.js');
const ready = BkPictures();
const queue = [];
let decoder = null;

function answer(job) {
  const path = '/picture';
  decoder.FS.writeFile(path, job.bytes);
  const at = decoder.ccall('bk_decode', 'number', ['string', 'number'], [path, job.shared ? 1 : 0]) >> 2;
  const a = decoder.HEAP32.subarray(at, at + 5);
  const reply = { path: job.path, ask: job.ask, shown: a[0], width: a[1], height: a[2], pixels: null };
  if (a[0] === 1) reply.pixels = decoder.HEAPU8.slice(a[3], a[3] + a[4]);
  decoder.FS.unlink(path);
  postMessage(reply, reply.pixels ? [reply.pixels.buffer] : []);
}

onmessage = (e) => {
  if (decoder) return answer(e.data);
  queue.push(e.data);
};
ready.then((m) => {
  decoder = m;
  while (queue.length) answer(queue.shift());
}, () => postMessage({ broken: true }));
