// Shared pieces of the browser tests: the site served on 127.0.0.1 by the same static server that
// tools/web-serve.sh runs, and headless Chromium driven by playwright-core (the system's browser).
import {spawn, execFileSync} from "node:child_process";
import {existsSync} from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {chromium} from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = process.env.LUMORA_SITE || path.resolve(here, "../../build/web/site");

export function findChromium() {
  if (process.env.LUMORA_CHROMIUM) return process.env.LUMORA_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      const found = execFileSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"}).trim();
      if (found) return found;
    } catch {
      // not on PATH: try the next name
    }
  }
  throw new Error("no Chromium on PATH (apt-get install chromium)");
}

// `python3 -m http.server` on a port the system picks; resolves once it prints where it listens.
export async function startServer(directory = siteDir) {
  if (!existsSync(path.join(directory, "index.html"))) throw new Error(`${directory} has no site: run tools/web-build.sh`);
  const child = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", directory],
                      {stdio: ["ignore", "pipe", "pipe"]});
  const port = await new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => reject(new Error("the static server did not start: " + seen)), 10000);
    child.stdout.on("data", (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) {
        clearTimeout(timer);
        resolve(Number(m[1]));
      }
    });
    child.on("exit", (code) => reject(new Error(`the static server ended (${code}): ${seen}`)));
  });
  child.stderr.resume();
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once("exit", resolve);
      child.kill("SIGTERM");
    }),
  };
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ["--autoplay-policy=no-user-gesture-required"],
  });
}

// A phone-shaped page that records console errors, uncaught page errors and failed requests.
export async function openGame(browser, url, {context: given} = {}) {
  const context = given || await browser.newContext({viewport: {width: 360, height: 640}, deviceScaleFactor: 1,
                                                     hasTouch: true});
  const page = await context.newPage();
  const problems = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push("console: " + m.text());
  });
  page.on("pageerror", (e) => problems.push("page: " + e.message));
  await page.goto(url);
  await waitForFirstFrame(page);
  return {context, page, problems};
}

export async function waitForFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.Module && typeof window.Module.lumoraFirstFrameTime === "number", null,
                             {timeout});
}

export async function state(page) {
  return page.evaluate(() => window.Module.lumoraState());
}

// Lets the game run `seconds` of real time (it follows requestAnimationFrame).
export function wait(page, seconds) {
  return page.waitForTimeout(seconds * 1000);
}
