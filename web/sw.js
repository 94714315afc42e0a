// The offline copy of one build of the game. The build writes its version (a digest of the files
// below) and the list of files into this script, so a new build is a new worker: it fetches the
// whole new set into a cache of its own while the old one still serves, and once it takes over it
// deletes every older build's cache.
'use strict';
const version = '@JUMPUP_WEB_VERSION@';
const files = [@JUMPUP_WEB_FILES@];
const prefix = 'jumpup-';
const cacheName = prefix + version;
// The page's address may carry the game's command line ("?mode=runner", "?play&--script&..."):
// every address of the page itself is answered with the one cached page.
const scope = new URL('./', self.location).pathname;
const pagePaths = [scope, scope + 'index.html'];

self.addEventListener('install', function (event) {
  // each file checked with the server first, so the set is this build's and nothing older; what
  // the page has just downloaded comes from the browser's own cache, not a second time
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    return cache.addAll(files.map(function (file) { return new Request(file, { cache: 'no-cache' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.startsWith(prefix) && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page asks a waiting worker to take over while no game runs on it (see index.html).
self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const page = request.mode === 'navigate' && pagePaths.includes(url.pathname);
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(page ? 'index.html' : request);
  }).then(function (cached) {
    return cached || fetch(request);
  }));
});
