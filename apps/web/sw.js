// The page's files kept by the browser, so that a second visit downloads nothing again and
// starts without a network. The build writes the version, a digest of those files, so a new
// build is fetched whole once and the old copies go.
const VERSION = 'escape-@ESCAPE_WEB_VERSION@';
const FILES = ['./', 'escape.js', 'escape.wasm', 'manifest.webmanifest'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(VERSION).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('escape-') && k !== VERSION)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Our own files from the copy (the address's query, such as ?test, does not matter), anything
// else of ours from the network and then kept (the icons, the walkthrough page).
self.addEventListener('fetch', (e) => {
  const req = e.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  e.respondWith(caches.open(VERSION).then((c) => c.match(req, { ignoreSearch: true }).then((hit) => {
    if (hit) return hit;
    return fetch(req).then((res) => {
      if (res.ok && res.type === 'basic') c.put(req, res.clone());
      return res;
    });
  })));
});
