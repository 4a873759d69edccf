// Keeps the page's files for use offline: each answer from the network replaces the kept copy,
// so an online visit always gets the newest page; without a network the kept copies answer.
'use strict';
const Kept = 'rcfilter-page';
const Files = ['./', 'index.html', 'rcfilter.js', 'rcfilter.wasm', 'rcfilter-tools.wasm',
               'rcfilter-tools.js', 'rcfilter.webmanifest', 'rcfilter.svg', 'rcfilter-192.png',
               'rcfilter-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Kept).then((kept) => kept.addAll(Files)).then(() => self.skipWaiting()));
});

// The page that installed the worker is served by it at once, not from its next visit.
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((answer) => {
    if (answer.ok) {
      const copy = answer.clone();
      event.waitUntil(caches.open(Kept).then((kept) => kept.put(request, copy)));
    }
    return answer;
  }).catch(() => caches.match(request, {ignoreSearch: true}).then((kept) => kept ||
      Promise.reject(new Error('offline and not kept: ' + request.url)))));
});
