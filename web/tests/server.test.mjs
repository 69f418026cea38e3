// The static server of ./run --web (tools/web_server.py), as a host would serve the site: the
// precompressed copy the browser accepts, the right types, long-lived caching only for names that
// carry a content hash, revalidation for the rest, and nothing from outside the folder.
import {after, before, describe, test} from "node:test";
import assert from "node:assert/strict";
import {readdirSync} from "node:fs";
import http from "node:http";
import net from "node:net";
import {siteDir, startServer} from "./harness.mjs";

let server;

before(async () => {
  server = await startServer();
});

after(async () => {
  await server?.stop();
});

// A raw request (no decoding, no path clean-up on the way) -> {status, headers, length}.
function get(path, headers = {}, on = server) {
  const url = new URL(on.url);
  return new Promise((resolve, reject) => {
    const request = http.request({host: url.hostname, port: url.port, path, headers}, (response) => {
      let length = 0;
      response.on("data", (chunk) => { length += chunk.length; });
      response.on("end", () => resolve({status: response.statusCode, headers: response.headers, length}));
    });
    request.on("error", reject);
    request.end();
  });
}

const wasm = "/" + readdirSync(siteDir).find((f) => /^lumora\.[0-9a-f]{10}\.wasm$/.test(f));

describe("the site's server", () => {
  test("sends the precompressed copy the browser accepts, with the file's own type", async () => {
    const cases = [
      {path: "/", accept: "gzip, deflate, br", encoding: "br", type: /^text\/html/},
      {path: "/", accept: "gzip", encoding: "gzip", type: /^text\/html/},
      {path: "/", accept: "", encoding: undefined, type: /^text\/html/},
      {path: wasm, accept: "br;q=1.0, gzip;q=0.8", encoding: "br", type: /^application\/wasm$/},
      {path: "/RawAssets/localizedText_GERMAN.json", accept: "gzip", encoding: "gzip", type: /^application\/json$/},
      {path: "/manifest.webmanifest", accept: "identity", encoding: undefined, type: /^application\/manifest\+json$/},
      {path: "/icon-32.png", accept: "gzip, br", encoding: undefined, type: /^image\/png$/},
    ];
    for (const c of cases) {
      const r = await get(c.path, {"Accept-Encoding": c.accept});
      assert.equal(r.status, 200, c.path);
      assert.equal(r.headers["content-encoding"], c.encoding, `${c.path} for "${c.accept}"`);
      assert.match(r.headers["content-type"], c.type, c.path);
      assert.equal(Number(r.headers["content-length"]), r.length, c.path);
    }
    const plain = await get(wasm), packed = await get(wasm, {"Accept-Encoding": "br"});
    assert.ok(packed.length < plain.length / 2, `${packed.length} of ${plain.length}`);
  });

  test("lets hashed names be kept for a year and has the rest revalidated", async () => {
    const music = await get("/RawAssets/Music/" +
      readdirSync(`${siteDir}/RawAssets/Music`).find((f) => /^MistyPads\.[0-9a-f]{10}\.ogg$/.test(f)));
    assert.equal(music.status, 200);
    assert.equal(music.headers["content-type"], "audio/ogg");
    for (const r of [music, await get(wasm)]) assert.match(r.headers["cache-control"], /max-age=31536000.*immutable/);
    for (const path of ["/", "/index.html", "/service-worker.js", "/RawAssets/localizedText_ENGLISH.json"]) {
      const r = await get(path, {"Accept-Encoding": "gzip"});
      assert.equal(r.headers["cache-control"], "no-cache", path);
      assert.ok(r.headers.etag, path);
      const again = await get(path, {"Accept-Encoding": "gzip", "If-None-Match": r.headers.etag});
      assert.equal(again.status, 304, path);
      assert.equal(again.length, 0, path);
    }
  });

  test("gives nothing from outside the folder, nor hidden files", async () => {
    for (const path of ["/../README.md", "/%2e%2e/%2e%2e/README.md", "/RawAssets/..%2f..%2f..%2fREADME.md",
                        "/..%5c..%5cREADME.md", "/.git/config", "/RawAssets/%00.json", "/nowhere.js"]) {
      const r = await get(path);
      assert.equal(r.status, 404, path);
    }
  });

  test("answers a single byte range with 206 and one outside the file with 416", async () => {
    const whole = await get("/index.html");
    const size = whole.length;
    const cases = [
      {range: "bytes=0-9", status: 206, content: `bytes 0-9/${size}`, length: 10},
      {range: `bytes=${size - 5}-`, status: 206, content: `bytes ${size - 5}-${size - 1}/${size}`, length: 5},
      {range: "bytes=-7", status: 206, content: `bytes ${size - 7}-${size - 1}/${size}`, length: 7},
      {range: `bytes=10-${size + 100}`, status: 206, content: `bytes 10-${size - 1}/${size}`, length: size - 10},
      {range: `bytes=${size}-`, status: 416, content: `bytes */${size}`, length: 0},
      {range: "bytes=-0", status: 416, content: `bytes */${size}`, length: 0},
      {range: "bytes=9-3", status: 200, content: undefined, length: size},  // not a range: ignored
      {range: "lines=1-2", status: 200, content: undefined, length: size},
      {range: "bytes=0-1,4-5", status: 200, content: undefined, length: size},
    ];
    for (const c of cases) {
      const r = await get("/index.html", {"Range": c.range});
      assert.equal(r.status, c.status, c.range);
      assert.equal(r.headers["content-range"], c.content, c.range);
      assert.equal(r.length, c.length, c.range);
      assert.equal(Number(r.headers["content-length"]), c.length, c.range);
    }
    assert.equal(whole.headers["accept-ranges"], "bytes");
    const stale = await get("/index.html", {"Range": "bytes=0-9", "If-Range": "\"another\""});
    assert.equal(stale.status, 200, "a range of another version sends the whole file");
  });

  test("takes If-None-Match: * as any version of a file that exists", async () => {
    for (const path of ["/index.html", wasm]) {
      const r = await get(path, {"If-None-Match": "*"});
      assert.equal(r.status, 304, path);
      assert.equal(r.length, 0, path);
    }
    assert.equal((await get("/nowhere.js", {"If-None-Match": "*"})).status, 404);
  });
});

describe("the site's server under idle connections", () => {
  let small;

  before(async () => {
    small = await startServer(siteDir, ["--idle-timeout", "0.5", "--max-connections", "4"]);
  });

  after(async () => {
    await small?.stop();
  });

  function silentConnection() {
    const url = new URL(small.url);
    return new Promise((resolve, reject) => {
      const socket = net.connect(Number(url.port), url.hostname, () => resolve(socket));
      socket.on("error", reject);
    });
  }

  test("closes a silent connection, and refuses more than it serves at once", async () => {
    const idle = await Promise.all([1, 2, 3, 4].map(silentConnection));
    // The slots are taken: one more is told to come back, at once.
    const refused = await get("/index.html", {}, small).catch((e) => ({status: e.code}));
    assert.equal(refused.status, 503);
    // Silent past the timeout, each idle connection is closed by the server, and its slot frees.
    const closed = await Promise.all(idle.map((socket) => new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), 5000);
      socket.on("close", () => {
        clearTimeout(timer);
        resolve(true);
      });
    })));
    assert.deepEqual(closed, [true, true, true, true]);
    assert.equal((await get("/index.html", {}, small)).status, 200);
  });
});
