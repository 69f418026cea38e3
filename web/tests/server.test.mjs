// The static server of ./run --web (tools/web_server.py), as a host would serve the site: the
// precompressed copy the browser accepts, the right types, long-lived caching only for names that
// carry a content hash, revalidation for the rest, and nothing from outside the folder.
import {after, before, describe, test} from "node:test";
import assert from "node:assert/strict";
import {readdirSync} from "node:fs";
import http from "node:http";
import {siteDir, startServer} from "./harness.mjs";

let server;

before(async () => {
  server = await startServer();
});

after(async () => {
  await server?.stop();
});

// A raw request (no decoding, no path clean-up on the way) -> {status, headers, length}.
function get(path, headers = {}) {
  const url = new URL(server.url);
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
});
