// Keeps the site for use without a network. The cache is named after the
// build, so that a new build fills a cache of its own and a page is never
// served one build's files beside another's; the old cache goes once the
// new worker takes over, which it does when the page's "New version"
// control asks, or once no page uses the old one.
'use strict';

const cacheName = 'biorhythm-@BUILD@';
// Each file of the site and the SHA-256 of its bytes in this build.
const siteFiles = new Map([@FILES@]);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The file a request names, as the list names it ('./' for the directory).
function siteName(request) {
  const scope = new URL(self.registration.scope);
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) {
    return null;
  }
  const name = url.pathname.slice(scope.pathname.length) || './';
  return siteFiles.has(name) ? name : null;
}

// True when the response holds the bytes this build lists for the file.
function holdsBuild(name, response) {
  if (!response || !response.ok) {
    return Promise.resolve(false);
  }
  return response.clone().arrayBuffer()
    .then((bytes) => crypto.subtle.digest('SHA-256', bytes))
    .then((digest) => hex(digest) === siteFiles.get(name));
}

// A file from the server, asked again (answered "not modified" when the
// browser's copy is current), never taken unasked from the browser's cache;
// kept only when its bytes are this build's.
function fetchAndKeep(cache, name) {
  return fetch(new Request(name, { cache: 'no-cache' })).then((response) =>
    holdsBuild(name, response).then((whole) => {
      if (!whole) {
        throw new Error(name + ' is not the file this build lists');
      }
      return cache.put(name, response.clone()).then(() => response);
    }));
}

// A worker whose files do not all arrive whole, as when the server holds
// part of a newer build, does not install: the old one stays.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) =>
    Promise.all(Array.from(siteFiles.keys(), (name) => fetchAndKeep(cache, name)))
      .catch((error) => caches.delete(cacheName).then(() => { throw error; }))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'skip waiting') {
    self.skipWaiting();
  }
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('biorhythm-') && name !== cacheName)
    .map((name) => caches.delete(name)))));
});

// Each file kept is checked against the build's list before it is served:
// a copy damaged since it was kept is dropped and fetched again.
function keptFile(name) {
  return caches.open(cacheName).then((cache) => cache.match(name).then((kept) =>
    holdsBuild(name, kept).then((whole) =>
      (whole ? kept : cache.delete(name).then(() => fetchAndKeep(cache, name))))));
}

// The page's address carries the birth date in its query: every query is
// the same file.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') {
    return;
  }
  const name = siteName(event.request);
  if (name === null) {
    return;
  }
  event.respondWith(keptFile(name).catch(() => fetch(event.request)));
});
