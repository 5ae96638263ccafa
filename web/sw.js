// Keeps the site for use without a network. The cache is named after the
// build, so that a new build fills a cache of its own and a page is never
// served one build's files beside another's; the old cache goes once the
// new worker takes over.
'use strict';

const cacheName = 'biorhythm-@BUILD@';
const siteFiles = ['./', @FILES@];

// Each file is asked of the server again (answered "not modified" when the
// browser's copy is current), never taken unasked from the browser's cache.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(siteFiles.map((name) => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('biorhythm-') && name !== cacheName)
    .map((name) => caches.delete(name)))));
});

// The page's address carries the birth date in its query: every query is
// the same file.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(caches.open(cacheName).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((kept) => kept || fetch(event.request))));
});
