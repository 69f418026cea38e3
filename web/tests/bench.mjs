// Benchmark of the browser build in headless Chromium, served by tools/web_server.py as a host would:
// the bytes actually transferred before the first frame (compressed as sent, headers included), the
// same files as a host that sends them as they are, gzip only or brotli would send them, the sounds and
// music fetched after it, the time from navigation to the first drawn frame against a floor page (the
// least an emscripten WebGL 2 program does), and the idle game screen's CPU (the browser's GPU process
// and the page's renderer) and animation frames against a page that clears every frame, each pair
// measured in turns in the same run.
// Usage: node bench.mjs [runs]   (tools/web-bench.sh builds first and runs this; exits 1 over budget)
import {existsSync, readdirSync, readFileSync, statSync} from "node:fs";
import path from "node:path";
import {launchBrowser, quietFirstFrame, siteDir, startServer, waitForFirstFrame} from "./harness.mjs";

const runs = Number(process.argv[2] || 5);
// The first download's bodies (the strict reading: 1000 bytes a KB): as they are, gzip only, brotli.
const rawBudget = 1000 * 1000;
const firstBudget = 300 * 1000;
const brotliBudget = 250 * 1000;
// The idle game screen's GPU process against the page that clears every frame.
const idleBudget = 2.0;
const idleSeconds = Number(process.env.LUMORA_IDLE_SECONDS || 10);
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
    const firstFrame = await quietFirstFrame(page, 60000);
    await page.goto(url);
    await firstFrame();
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

// CPU seconds so far of the browser's processes of one type ("gpu-process", "renderer"), from
// /proc (fields 14 and 15 of stat, in clock ticks of 100 a second on Linux).
function cpuOf(rootPid, type) {
  const children = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      children.set(Number(name), {parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12])});
    } catch {
      // gone meanwhile
    }
  }
  const within = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 8; p = children.get(p)?.parent ?? 0, hops++) if (p === rootPid) return true;
    return false;
  };
  let ticks = 0;
  for (const [pid, info] of children) {
    if (!within(pid)) continue;
    try {
      if (readFileSync(`/proc/${pid}/cmdline`, "utf8").includes(`--type=${type}`)) ticks += info.ticks;
    } catch {
      // gone meanwhile
    }
  }
  return ticks / 100;
}

// The idle figures of one page: CPU of the GPU process and of the renderer over `idleSeconds`, after
// it has settled, and the animation-frame callbacks a second (counted by wrapping the page's
// requestAnimationFrame) and, for the game, the frames it drew.
async function idle(browser, url, game) {
  const context = await browser.newContext({viewport: {width: 360, height: 640}, serviceWorkers: "block"});
  try {
    await context.addInitScript((isGame) => {
      // A returning player: the game screen, no tutorial.
      if (isGame) localStorage.setItem("lumora:GameStartCount", "i:3");
      window.lumoraCallbacks = 0;
      const request = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => request((t) => {
        window.lumoraCallbacks++;
        f(t);
      });
    }, game);
    const page = await context.newPage();
    await page.goto(url);
    await waitForFirstFrame(page, 60000);
    await page.waitForTimeout(3000);
    // The browser is a child of this program; of its processes, only the ones of the type asked are read.
    const root = process.pid;
    const read = () => page.evaluate(() => [window.lumoraCallbacks, window.Module.lumoraFramesDrawn?.() ?? 0]);
    const measure = async () => {
      const [callbacks0, drawn0] = await read();
      const gpu0 = cpuOf(root, "gpu-process"), renderer0 = cpuOf(root, "renderer"), start = Date.now();
      await page.waitForTimeout(idleSeconds * 1000);
      const seconds = (Date.now() - start) / 1000;
      const [callbacks1, drawn1] = await read();
      return {gpu: 100 * (cpuOf(root, "gpu-process") - gpu0) / seconds,
              renderer: 100 * (cpuOf(root, "renderer") - renderer0) / seconds,
              callbacks: (callbacks1 - callbacks0) / seconds, drawn: (drawn1 - drawn0) / seconds};
    };
    // Settled, with the backdrop's slow wobble; then left alone past the game's rest (10 s without
    // input), when the wobble has stopped too.
    const settled = await measure();
    await page.waitForTimeout(Math.max(0, 11000 - idleSeconds * 1000));
    return {settled, alone: await measure()};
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
  const bodies = (suffix) => [...new Map(early.map((f) => [f.path, f])).values()].reduce((n, f) => {
    const file = path.join(siteDir, f.path === "/" ? "index.html" : decodeURIComponent(f.path));
    return n + (suffix && existsSync(file + suffix) ? statSync(file + suffix).size : existsSync(file) ? statSync(file).size : 0);
  }, 0);
  const rawOnly = bodies(""), gzipOnly = bodies(".gz"), brotliOnly = bodies(".br");
  const within = (size, budget) => `${size} B (${kib(size)}) of bodies, of a ${budget} B budget: ` +
                                   (size <= budget ? "within" : "OVER");
  console.log(`  from a host that sends files as they are: ${within(rawOnly, rawBudget)}`);
  console.log(`  from a host that sends gzip only: ${within(gzipOnly, firstBudget)}`);
  console.log(`  from a host that sends brotli: ${within(brotliOnly, brotliBudget)}`);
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

  // The idle game screen against the page that clears every frame, in turns.
  const idleRuns = [];
  const figures = (p) => `GPU process ${p.gpu.toFixed(1)}% CPU, renderer ${p.renderer.toFixed(1)}%, ` +
                         `${p.callbacks.toFixed(0)} animation frames/s`;
  for (let i = 0; i < 2; i++) {
    const least = await idle(browser, `${floor.url}?loop`, false);
    const game = await idle(browser, server.url, true);
    idleRuns.push({least, game});
    for (const phase of ["settled", "alone"]) {
      console.log(`idle turn ${i + 1}, ${phase} (${idleSeconds} s): floor page ${figures(least[phase])}; game ` +
                  `${figures(game[phase])}, ${game[phase].drawn.toFixed(1)} frames drawn/s`);
    }
  }
  const ratiosOf = (phase) => idleRuns.map((r) => r.game[phase].gpu / Math.max(r.least[phase].gpu, 0.1));
  const idleWorst = Math.max(...ratiosOf("settled"));
  console.log(`idle game screen, settled: GPU process ${Math.min(...ratiosOf("settled")).toFixed(2)}-` +
              `${idleWorst.toFixed(2)}x the page that clears every frame, of a ${idleBudget}x budget: ` +
              (idleWorst <= idleBudget ? "within" : "OVER"));
  console.log(`idle game screen, left alone: GPU process ${Math.min(...ratiosOf("alone")).toFixed(2)}-` +
              `${Math.max(...ratiosOf("alone")).toFixed(2)}x the page that clears every frame`);
  if (rawOnly > rawBudget || gzipOnly > firstBudget || brotliOnly > brotliBudget || musicTotal > musicBudget ||
      ratio > ratioBudget || idleWorst > idleBudget)
    process.exitCode = 1;
} finally {
  await browser.close();
  await server.stop();
  await floor.stop();
}
