// Keeps the game's files so it starts without a network after the first load. The cache is
// named after the build (scripts/web.sh writes its id here): a new build served makes a new
// cache, and the old one is dropped once the new worker takes over.
'use strict';
const CACHE = 'seawick-@BUILD_ID@';
const FILES = ['./', 'index.html', 'seawick.js', 'seawick.wasm', 'seawick.data', 'manifest.webmanifest',
               'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('seawick-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files from the cache (the network when missing); anything else (the game's
// server for adverts and the ping) always from the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request)));
});
