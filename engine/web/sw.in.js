// The page's service worker: the whole game in one cache named after this build, so the game
// plays offline after the first visit, and a new build replaces the old cache whole.
'use strict';
const CACHE = 'brightkeep-@VERSION@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('brightkeep-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page's own address with its settings is the cached page.
  const key = url.pathname.endsWith('/') ? new Request(url.pathname + 'index.html') : event.request;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
