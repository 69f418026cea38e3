// Keeps every file of the game in a cache after the first visit, so that it plays offline.
// The build fills in the file list and a version made from the files' contents: a new build
// installs a new cache and the old one is dropped once the new worker takes over.
"use strict";

const CACHE = "lumora-__LUMORA_VERSION__";
const FILES = __LUMORA_FILES__;
// The music, which the game fetches after its first frame: kept as it passes, and added once the
// worker is installed (from the browser's cache, where the game's own fetch has put it), before the
// worker takes over the page, so that it plays offline too without holding up the first frame.
const LATER = __LUMORA_LATER_FILES__;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

async function cacheLater() {
  const cache = await caches.open(CACHE);
  for (const file of LATER) {
    if (await cache.match(file)) continue;
    try {
      await cache.add(file);
    } catch (e) {
      console.warn("offline cache: " + file + ": " + e);
    }
  }
}

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("lumora-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => cacheLater())
      .then(() => self.clients.claim()));
});

// Cache first: the files of one build never change. A page address with a query or a fragment is
// still the page; anything not cached goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const page = request.mode === "navigate" ? await cache.match("./") : undefined;
    const hit = page || await cache.match(request, {ignoreSearch: true});
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok && LATER.some((file) => url.pathname.endsWith("/" + file))) cache.put(request, response.clone());
    return response;
  })());
});
