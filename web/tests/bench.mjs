// Benchmark of the browser build in headless Chromium, served by tools/web_server.py as a host would:
// the bytes actually transferred before the first frame (compressed as sent, headers included, and the
// same files' gzip copies, for a host that sends gzip only), the sounds and music fetched after it, and
// the time from navigation to the first drawn frame against a floor page
// (the least an emscripten WebGL 2 program does) measured in the same run.
// Usage: node bench.mjs [runs]   (tools/web-bench.sh builds first and runs this; exits 1 over budget)
import {existsSync, statSync} from "node:fs";
import path from "node:path";
import {launchBrowser, siteDir, startServer, waitForFirstFrame} from "./harness.mjs";

const runs = Number(process.argv[2] || 5);
// 400 KB of gzip (the strict reading: 1000 bytes a KB), for a host that sends gzip only.
const firstBudget = 400 * 1000;
const musicBudget = 350 * 1024;
const ratioBudget = 2.0;
const floorDir = process.env.LUMORA_FLOOR || path.resolve(siteDir, "../floor");

// Resource timing on the page's clock: what came before the first frame and what came after.
async function transfers(page) {
  return page.evaluate(() => {
    const frame = Module.lumoraFirstFrameTime;
    const entries = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
    return entries.map((e) => ({
      path: new URL(e.name).pathname,
      transferred: e.transferSize,
      body: e.decodedBodySize,
      early: e.startTime < frame,
      done: e.responseEnd > 0,
    }));
  });
}

async function visit(browser, url, {waitForMusic}) {
  // A fresh context each time: no HTTP cache, no stored settings, and no offline worker, whose own
  // downloads after the first frame would otherwise mix with the page's.
  const context = await browser.newContext({viewport: {width: 360, height: 640}, serviceWorkers: "block"});
  try {
    const page = await context.newPage();
    await page.goto(url);
    await waitForFirstFrame(page, 60000);
    const time = await page.evaluate(() => Module.lumoraFirstFrameTime);
    if (waitForMusic) {
      await page.waitForFunction(() => /arrived=1/.test(Module.lumoraAudio()), null, {timeout: 30000});
      await page.waitForFunction(() => performance.getEntriesByType("resource")
        .filter((e) => e.name.includes("/Music/") && e.responseEnd > 0).length >= 3, null, {timeout: 30000});
    }
    return {time, files: waitForMusic ? await transfers(page) : []};
  } finally {
    await context.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => (bytes / 1024).toFixed(1) + " KiB";

if (!existsSync(path.join(floorDir, "index.html"))) throw new Error(`${floorDir} has no floor page: run tools/web-bench.sh`);
const server = await startServer();
const floor = await startServer(floorDir);
const browser = await launchBrowser();
try {
  const times = [], floorTimes = [];
  let files = [];
  // Interleaved, so that both pages see the same load on the machine.
  for (let i = 0; i < runs; i++) {
    floorTimes.push((await visit(browser, floor.url, {waitForMusic: false})).time);
    const run = await visit(browser, server.url, {waitForMusic: i === 0});
    times.push(run.time);
    if (i === 0) files = run.files;
  }

  const early = files.filter((f) => f.early);
  const music = files.filter((f) => !f.early && f.path.includes("/Music/"));
  const sounds = files.filter((f) => !f.early && f.path.includes("/Sounds/"));
  const line = (f) => `  ${f.path.padEnd(48)} ${String(f.body).padStart(9)} B  ${String(f.transferred).padStart(9)} B sent`;
  console.log("first download, before the first frame (bytes as sent, with headers):");
  early.forEach((f) => console.log(line(f)));
  const first = early.reduce((n, f) => n + f.transferred, 0);
  console.log(`  total ${kib(first)} as sent (brotli where the browser takes it)`);
  // The same files from a host that sends gzip only (the .gz copies beside them; bodies alone).
  // Each file once: the language file the page reads for its own texts is asked again by the game,
  // and answered from the cache.
  const gzipOnly = [...new Map(early.map((f) => [f.path, f])).values()].reduce((n, f) => {
    const file = path.join(siteDir, f.path === "/" ? "index.html" : decodeURIComponent(f.path));
    return n + (existsSync(file + ".gz") ? statSync(file + ".gz").size : existsSync(file) ? statSync(file).size : 0);
  }, 0);
  console.log(`  from a host that sends gzip only: ${gzipOnly} B (${kib(gzipOnly)}) of bodies, of a ` +
              `${firstBudget} B budget: ${gzipOnly <= firstBudget ? "within" : "OVER"}`);
  console.log("interface sounds, fetched after the first frame:");
  sounds.forEach((f) => console.log(line(f)));
  console.log(`  total ${kib(sounds.reduce((n, f) => n + f.transferred, 0))}`);
  console.log("music, fetched after the first frame:");
  music.forEach((f) => console.log(line(f)));
  const musicTotal = music.reduce((n, f) => n + f.transferred, 0);
  console.log(`  total ${kib(musicTotal)} of a ${kib(musicBudget)} budget: ${musicTotal <= musicBudget ? "within" : "OVER"}`);
  const others = files.filter((f) => !f.early && !f.path.includes("/Music/") && !f.path.includes("/Sounds/"));
  if (others.length) console.log(`other files after the first frame: ${others.map((f) => f.path).join(" ")}`);

  const game = median(times), least = median(floorTimes);
  const ratio = game / least;
  console.log(`first frame after navigation over ${runs} fresh visits: median ${game.toFixed(0)} ms ` +
              `(min ${Math.min(...times).toFixed(0)}, max ${Math.max(...times).toFixed(0)})`);
  console.log(`floor page (minimal emscripten WebGL 2): median ${least.toFixed(0)} ms; the game takes ` +
              `${ratio.toFixed(2)}x of a ${ratioBudget}x budget: ${ratio <= ratioBudget ? "within" : "OVER"}`);
  if (gzipOnly > firstBudget || musicTotal > musicBudget || ratio > ratioBudget) process.exitCode = 1;
} finally {
  await browser.close();
  await server.stop();
  await floor.stop();
}
