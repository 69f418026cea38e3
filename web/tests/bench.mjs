// Benchmark of the browser build in headless Chromium: the gzip-compressed size of everything the first
// visit downloads before the first frame, and the time from navigation to the first drawn frame.
// Usage: node bench.mjs [runs]   (tools/web-bench.sh builds first and runs this)
import {readdirSync, readFileSync} from "node:fs";
import path from "node:path";
import {gzipSync} from "node:zlib";
import {launchBrowser, siteDir, startServer, waitForFirstFrame} from "./harness.mjs";

const runs = Number(process.argv[2] || 5);
const budget = 1.5 * 1024 * 1024;

function gzipSize(file) {
  return gzipSync(readFileSync(file), {level: 9}).length;
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const times = [];
  let fetched = [];
  for (let i = 0; i < runs; i++) {
    // A fresh context each time: no HTTP cache, no service worker, no stored settings.
    const context = await browser.newContext({viewport: {width: 360, height: 640}});
    const page = await context.newPage();
    const paths = new Set();
    page.on("request", (r) => {
      const url = new URL(r.url());
      if (url.origin === new URL(server.url).origin) paths.add(url.pathname === "/" ? "/index.html" : url.pathname);
    });
    await page.goto(server.url);
    await waitForFirstFrame(page, 60000);
    times.push(await page.evaluate(() => Module.lumoraFirstFrameTime));
    if (i === 0) fetched = [...paths].sort();
    await context.close();
  }

  console.log("first download before the first frame (gzip -9 of each file):");
  let total = 0;
  for (const p of fetched) {
    const file = path.join(siteDir, p);
    const size = gzipSize(file);
    total += size;
    console.log(`  ${p.padEnd(24)} ${String(readFileSync(file).length).padStart(9)} B  ${String(size).padStart(9)} B gz`);
  }
  console.log(`  total ${(total / 1024).toFixed(1)} KiB gz of a ${(budget / 1024).toFixed(0)} KiB budget: ` +
              (total <= budget ? "within" : "OVER"));

  // The offline worker then fetches the rest of the site (manifest, larger icons) in the background.
  const site = readdirSync(siteDir, {recursive: true, withFileTypes: true})
                   .filter((entry) => entry.isFile())
                   .reduce((n, entry) => n + gzipSize(path.join(entry.parentPath ?? entry.path, entry.name)), 0);
  console.log(`  the whole site, with what the offline worker caches afterwards: ${(site / 1024).toFixed(1)} KiB gz`);

  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`first frame after navigation over ${runs} fresh visits: median ${median.toFixed(0)} ms, ` +
              `min ${times[0].toFixed(0)} ms, max ${times[times.length - 1].toFixed(0)} ms`);
  if (total > budget) process.exitCode = 1;
} finally {
  await browser.close();
  await server.stop();
}
