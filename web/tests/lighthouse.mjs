// Lighthouse (the version pinned in package.json) against the site served by tools/web_server.py, as
// a phone with its default mobile throttling: Speed Index, Total Blocking Time, the performance score,
// what was transferred, and the accessibility score. Usage: node lighthouse.mjs [runs]   (tools/web-bench.sh runs it; median of runs)
import {execFile} from "node:child_process";
import {mkdtempSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {promisify} from "node:util";
import {findChromium, startServer} from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const runs = Number(process.argv[2] || 3);
const speedIndexBudget = 2500;
const blockingBudget = 600;
const performanceBudget = 0.9;
const cli = path.join(here, "node_modules/lighthouse/cli/index.js");

const server = await startServer();
// LUMORA_LIGHTHOUSE_KEEP=DIR keeps each run's full report there, to see where the time went.
const keep = process.env.LUMORA_LIGHTHOUSE_KEEP;
const folder = keep || mkdtempSync(path.join(tmpdir(), "lumora-lighthouse-"));
try {
  const results = [];
  for (let i = 0; i < runs; i++) {
    const report = path.join(folder, `run${i}.json`);
    await promisify(execFile)(process.execPath, [cli, server.url, "--quiet", "--output=json", `--output-path=${report}`,
      "--only-categories=performance,accessibility", `--chrome-path=${findChromium()}`,
      "--chrome-flags=--headless=new --no-sandbox"], {maxBuffer: 1 << 26});
    const lhr = JSON.parse(readFileSync(report, "utf8"));
    if (lhr.runtimeError) throw new Error(`lighthouse: ${lhr.runtimeError.message}`);
    results.push({
      speedIndex: lhr.audits["speed-index"].numericValue,
      firstPaint: lhr.audits["first-contentful-paint"].numericValue,
      blocking: lhr.audits["total-blocking-time"].numericValue,
      transferred: lhr.audits["total-byte-weight"].numericValue,
      performance: lhr.categories.performance.score,
      accessibility: lhr.categories.accessibility.score,
      version: lhr.lighthouseVersion,
    });
  }
  const medianOf = (key) => [...results].sort((a, b) => a[key] - b[key])[Math.floor(results.length / 2)][key];
  results.sort((a, b) => a.speedIndex - b.speedIndex);
  const m = results[Math.floor(results.length / 2)];
  const blocking = medianOf("blocking"), performance = medianOf("performance");
  console.log(`lighthouse ${m.version}, mobile, median of ${runs} runs:`);
  console.log(`  speed index ${(m.speedIndex / 1000).toFixed(2)} s of a ${(speedIndexBudget / 1000).toFixed(1)} s budget: ` +
              (m.speedIndex <= speedIndexBudget ? "within" : "OVER") +
              ` (runs: ${results.map((r) => (r.speedIndex / 1000).toFixed(2)).join(", ")} s)`);
  console.log(`  first contentful paint ${(m.firstPaint / 1000).toFixed(2)} s; transferred ${(m.transferred / 1024).toFixed(0)} KiB`);
  console.log(`  total blocking time ${blocking.toFixed(0)} ms of a ${blockingBudget} ms budget: ` +
              (blocking <= blockingBudget ? "within" : "OVER") +
              ` (runs: ${results.map((r) => r.blocking.toFixed(0)).join(", ")} ms)`);
  console.log(`  performance score ${performance} of ${performanceBudget}: ` +
              (performance >= performanceBudget ? "within" : "UNDER") +
              ` (runs: ${results.map((r) => r.performance).join(", ")}); accessibility score ${m.accessibility}`);
  if (m.speedIndex > speedIndexBudget || blocking > blockingBudget || performance < performanceBudget) process.exitCode = 1;
} finally {
  if (!keep) rmSync(folder, {recursive: true, force: true});
  await server.stop();
}
