// A stand-in for the page's localStorage when the backend's unit tests run under node: the same calls,
// kept in memory, with a quota (in characters of keys and values) that a test can lower to make
// writes fail as a full storage does.
globalThis.window = globalThis;
globalThis.localStorage = (function () {
  const items = new Map();
  const used = () => [...items].reduce((n, [k, v]) => n + k.length + v.length, 0);
  return {
    quota: Infinity,
    get length() { return items.size; },
    key(i) { return i < items.size ? [...items.keys()][i] : null; },
    getItem(k) { return items.has(k) ? items.get(k) : null; },
    setItem(k, v) {
      v = String(v);
      const after = used() - (items.has(k) ? k.length + items.get(k).length : 0) + k.length + v.length;
      if (after > this.quota) throw new Error("QuotaExceededError");
      items.set(k, v);
    },
    removeItem(k) { items.delete(k); },
    clear() { items.clear(); },
  };
})();
