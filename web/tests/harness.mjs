// Shared pieces of the browser tests: the site served on 127.0.0.1 by the same static server that
// tools/web-serve.sh runs, and headless Chromium driven by playwright-core (the system's browser).
import {spawn} from "node:child_process";
import {existsSync} from "node:fs";
import {inflateSync} from "node:zlib";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {after, before} from "node:test";
import {chromium} from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = process.env.LUMORA_SITE || path.resolve(here, "../../build/web/site");

export function findChromium() {
  if (process.env.LUMORA_CHROMIUM) return process.env.LUMORA_CHROMIUM;
  // Debian's own, whatever else is on PATH.
  if (existsSync("/usr/bin/chromium")) return "/usr/bin/chromium";
  throw new Error("no /usr/bin/chromium (apt-get install chromium), nor LUMORA_CHROMIUM");
}

// tools/web_server.py on a port the system picks; resolves once it prints where it listens.
export async function startServer(directory = siteDir, extraArgs = []) {
  if (!existsSync(path.join(directory, "index.html"))) throw new Error(`${directory} has no site: run tools/web-build.sh`);
  const child = spawn(process.env.LUMORA_PYTHON || "/usr/bin/python3",
                      ["-u", path.resolve(here, "../../tools/web_server.py"), directory, "--port", "0", "--bind", "127.0.0.1",
                       ...extraArgs],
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

export async function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ["--autoplay-policy=no-user-gesture-required", ...extraArgs],
  });
}

// A phone-shaped page that records console errors, uncaught page errors and failed or refused requests.
// A phone-sized touch page (390x844 at 1x): the tests' phone.
export function phoneContext(browser, options = {}) {
  return browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 1, hasTouch: true, ...options});
}

export async function openGame(browser, url, {context: given} = {}) {
  const context = given || await browser.newContext({viewport: {width: 360, height: 640}, deviceScaleFactor: 1,
                                                     hasTouch: true});
  const page = await context.newPage();
  const problems = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push("console: " + m.text());
    // The wasm is compiled as it streams in only when served as application/wasm.
    if (/streaming compile failed|falling back to ArrayBuffer/.test(m.text())) problems.push("console: " + m.text());
  });
  page.on("pageerror", (e) => problems.push("page: " + e.message));
  page.on("requestfailed", (r) => {
    const why = r.failure()?.errorText;
    // The browser fetches the tab's icon on its own and drops that fetch when the page reloads.
    if (why === "net::ERR_ABORTED" && /\/icon-\d+\.png$/.test(new URL(r.url()).pathname)) return;
    problems.push(`request failed: ${r.url()} (${why})`);
  });
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push(`http ${r.status()}: ${r.url()}`);
  });
  await page.goto(url);
  await waitForFirstFrame(page);
  return {context, page, problems};
}

// Call before the page is opened: a promise of its first frame that touches the page only once it is
// drawn. waitForFunction runs a script of the test driver's own in the page, which takes its main
// thread for 10-20 ms in the middle of the start-up that a benchmark times. The game (and the floor
// page) says "lumora-ready" on the window when its first frame is drawn.
export async function quietFirstFrame(page, timeout = 30000) {
  let drawn;
  const ready = new Promise((resolve) => { drawn = resolve; });
  await page.exposeFunction("lumoraBenchDrawn", () => drawn());
  await page.addInitScript(() => window.addEventListener("lumora-ready", () => window.lumoraBenchDrawn(), {once: true}));
  return () => {
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`no first frame within ${timeout} ms`)), timeout);
    });
    return Promise.race([ready, late]).finally(() => clearTimeout(timer));
  };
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

// Decodes the 8-bit, non-interlaced RGB or RGBA PNG that a screenshot is into {width, height, pixel(x, y)}.
export function decodePng(buffer) {
  const signature = "89504e470d0a1a0a";
  if (buffer.subarray(0, 8).toString("hex") !== signature) throw new Error("not a PNG");
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("latin1", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) throw new Error("unsupported PNG layout");
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + i] = value & 0xff;
    }
  }
  return {
    width, height,
    pixel(x, y) {
      const at = (Math.round(y) * width + Math.round(x)) * channels;
      return [pixels[at], pixels[at + 1], pixels[at + 2]];
    },
  };
}

// The mean colour of the (2r+1) x (2r+1) block around (x, y).
export function meanColour(image, x, y, r = 2) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let dy = -r; dy <= r; dy++) {
    for (let dx = -r; dx <= r; dx++) {
      const p = image.pixel(x + dx, y + dy);
      for (let i = 0; i < 3; i++) sum[i] += p[i];
      n++;
    }
  }
  return sum.map((s) => s / n);
}

export function colourDistance(a, b) {
  return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
}

// The site's server and one browser for a test file: started before its tests, stopped after them;
// `ready` is handed both once they are up. `launch` makes the browser (launchBrowser unless given).
export function serveSiteToBrowser(ready, launch = () => launchBrowser()) {
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launch();
    ready(server, browser);
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });
}
