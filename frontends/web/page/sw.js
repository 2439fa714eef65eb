// The page's service worker: keeps every file of the page in a cache named
// after their bytes, answers from it first, so that a reload without a
// network still starts the game, and drops the caches of older builds.
'use strict';
const CACHE = 'quarvelle-@CACHE@';
const FILES = @FILES@;

// pictures.bin travels gzip-compressed; the cache keeps its bytes unpacked,
// so that a start from the cache reads them as they are, without inflating
// them on the page's thread while the game starts (the page takes either).
function keepUnpacked(cache) {
  if (typeof DecompressionStream !== 'function') return Promise.resolve();
  return cache.match('pictures.bin').then((answer) => answer && answer.arrayBuffer()).then((packed) => {
    const head = packed ? new Uint8Array(packed, 0, Math.min(2, packed.byteLength)) : [];
    if (head[0] !== 0x1F || head[1] !== 0x8B) return null;
    return new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer()
      .then((plain) => cache.put('pictures.bin', new Response(plain, {
        headers: {'Content-Type': 'application/octet-stream', 'Content-Length': String(plain.byteLength)}})));
  }).catch(() => {});  // a cache that keeps the packed bytes still works
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES).then(() => keepUnpacked(cache)))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('quarvelle-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

let opened = null;  // the cache, opened once for every answer

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  opened = opened || caches.open(CACHE);
  event.respondWith(opened
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((found) => found || fetch(event.request)));
});
