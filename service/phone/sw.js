// The phone page's service worker: keeps the page so that it opens without a signal. Every
// request but the page itself goes to the network as it is; entries wait in the page.
const CACHE = 'vantrel-app-1';
const PAGE = self.location.pathname + '?action=app';

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.add(PAGE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches.keys()
            .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
            .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== 'GET' || url.pathname !== self.location.pathname ||
        url.searchParams.get('action') !== 'app')
        return;
    // The newest page when the network answers, the kept one when it does not.
    event.respondWith(
        fetch(event.request)
            .then((reply) => {
                if (reply.ok) {
                    const copy = reply.clone();
                    caches.open(CACHE).then((cache) => cache.put(PAGE, copy));
                }
                return reply;
            })
            .catch(() => caches.match(PAGE)));
});
