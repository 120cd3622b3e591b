// The page's service worker: keeps every file of one build in a cache of its
// own ("babycare-" and the build), so the game starts without the network,
// and takes a new build whole when one is served (this file changes with
// every build: the browser installs it anew). The store is not here: it is
// in IndexedDB, which no cache step touches.
//
// scripts/web.sh writes the build and the file list below.
'use strict';
const kBuild = 'dev';  /* web.sh: build */
const kFiles = ['./'];  /* web.sh: files */
const kCache = 'babycare-' + kBuild;
const kPrefix = 'babycare-';

// A new build: every file at once from the server (never the browser's
// HTTP cache), and it takes over as soon as it is whole.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    await cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

// Old builds' caches go; the open pages are served by this build from now.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The build's own files from the cache; anything else (a visit's signalling,
// a file the build does not list) from the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const scope = new URL('./', self.location).pathname;
    const page = request.mode === 'navigate' && (url.pathname === scope || url.pathname === scope + 'index.html');
    const cached = await cache.match(page ? './' : request, { ignoreSearch: page });
    return cached || fetch(request);
  })());
});
