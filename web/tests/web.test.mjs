// The browser build in headless Chromium: it loads cleanly, draws the ball, answers a tap and a shake,
// spins under a drag, takes Escape as the back key and quits, waits for a touch before it sounds, pauses
// its music in a hidden tab, keeps a setting across a reload, shrugs off a corrupt stored value, shows a
// message without WebGL 2, and plays on offline once it has been visited.
import {describe, test} from "node:test";
import assert from "node:assert/strict";
import {colourDistance, decodePng, launchBrowser, meanColour, openGame, serveSiteToBrowser, state, wait,
  waitForFirstFrame} from "./harness.mjs";

let server;
let browser;

serveSiteToBrowser((s, b) => {
  server = s;
  browser = b;
});

// Where a control is once its panel has finished growing in (it takes no presses before that).
async function settledControl(page, name, timeout = 5000) {
  const until = Date.now() + timeout;
  let last = null;
  while (Date.now() < until) {
    const at = await page.evaluate((n) => Module.lumoraControlOnPage(n), name);
    if (at && last && at.x === last.x && at.y === last.y) return at;
    last = at;
    await wait(page, 0.15);
  }
  throw new Error(`the control ${name} did not come to rest on screen`);
}

async function tapControl(page, name) {
  const at = await settledControl(page, name);
  await wait(page, 0.2);
  await page.touchscreen.tap(at.x, at.y);
}

async function dismissTutorial(page) {
  await page.waitForFunction(() => Module.lumoraState().includes("screen=MenuTutorial"), null, {timeout: 10000});
  await tapControl(page, "TutorialOk");
  await page.waitForFunction(() => Module.lumoraState().includes("screen=GameplayMain"), null, {timeout: 10000});
}

// A later visit has no tutorial: the game starts on its main screen, once the texts have arrived.
async function waitForGame(page) {
  await page.waitForFunction(() => /screen=GameplayMain .*answer=".+"$/.test(Module.lumoraState()), null,
                             {timeout: 10000});
}

// Taps the ball once nothing covers it (the opening fade, a panel on its way out).
async function tapBall(page) {
  const ball = await page.waitForFunction(() => Module.lumoraBallOnPage(), null, {timeout: 10000});
  const at = await ball.jsonValue();
  await page.touchscreen.tap(at.x, at.y);
}

// Waits until the reveal of one more answer than `shownBefore` has ended, and gives its text. The text
// alone cannot tell: a new draw may give the same answer again.
async function waitForNewAnswer(page, shownBefore, timeout = 15000) {
  await page.waitForFunction((before) => Module.lumoraAnswersShown() > before &&
                                         Module.lumoraState().includes("gameplay=Playing"), shownBefore, {timeout});
  return /answer="(.*)"$/.exec(await state(page))[1];
}

function answersShown(page) {
  return page.evaluate(() => Module.lumoraAnswersShown());
}

describe("first visit", () => {
  test("loads without console errors, hides the loader and draws the ball at the centre", async () => {
    const {context, page, problems} = await openGame(browser, server.url);
    try {
      await dismissTutorial(page);
      await wait(page, 1);
      // The loader is made see-through, not removed (that would lay the page out again mid-frame):
      // out of sight, out of the way of taps and out of what a screen reader reads.
      assert.deepEqual(await page.evaluate(() => {
        const loading = document.getElementById("loading");
        const style = getComputedStyle(loading);
        return {opacity: style.opacity, pointerEvents: style.pointerEvents, ariaHidden: loading.getAttribute("aria-hidden")};
      }), {opacity: "0", pointerEvents: "none", ariaHidden: "true"});
      const box = await page.locator("#canvas").boundingBox();
      const image = decodePng(await page.screenshot());
      const centre = meanColour(image, box.x + box.width / 2, box.y + box.height / 2);
      const background = meanColour(image, box.x + 6, box.y + box.height - 6);
      // The clear colour is a dark blue; the ball's window and triangle are far brighter and bluer.
      assert.ok(colourDistance(centre, background) > 60,
                `centre ${centre.map(Math.round)} vs background ${background.map(Math.round)}`);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a tap on the ball gives an answer after the reveal", async () => {
    const {context, page, problems} = await openGame(browser, server.url);
    try {
      await dismissTutorial(page);
      const shown = await answersShown(page);
      await tapBall(page);
      await page.waitForFunction(() => Module.lumoraState().includes("gameplay=WaitingForAnswer"), null,
                                 {timeout: 5000});
      const answer = await waitForNewAnswer(page, shown);
      assert.notEqual(answer, "");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a finger dragged across the ball spins it and asks nothing", async () => {
    const {context, page, problems} = await openGame(browser, server.url);
    try {
      await dismissTutorial(page);
      const before = await state(page);
      const ball = await (await page.waitForFunction(() => Module.lumoraBallOnPage(), null, {timeout: 10000})).jsonValue();
      const region = {x: ball.x - 60, y: ball.y - 60, width: 120, height: 120};
      const still = decodePng(await page.screenshot({clip: region}));
      const touch = await context.newCDPSession(page);
      await touch.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [{x: ball.x, y: ball.y}]});
      for (let i = 1; i <= 12; i++) {
        await touch.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: [{x: ball.x + 8 * i, y: ball.y}]});
        await wait(page, 0.02);
      }
      await touch.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
      const spun = decodePng(await page.screenshot({clip: region}));
      let changed = 0;
      for (let y = 0; y < still.height; y += 4) {
        for (let x = 0; x < still.width; x += 4) {
          if (colourDistance(still.pixel(x, y), spun.pixel(x, y)) > 30) changed++;
        }
      }
      // Left alone the ball barely moves (a dozen samples); a spin turns a third of them.
      assert.ok(changed > 100, `only ${changed} sampled pixels of the ball changed`);
      await wait(page, 0.5);
      assert.equal(await state(page), before, "a drag is not a tap");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a shake of the phone gives an answer", async () => {
    const {context, page, problems} = await openGame(browser, server.url);
    try {
      await dismissTutorial(page);
      const shown = await answersShown(page);
      // Lying still for a few frames, then one hard jolt sideways (in m/s^2, as browsers report it).
      const motion = (x, z) => page.evaluate(([mx, mz]) => window.dispatchEvent(new DeviceMotionEvent("devicemotion", {
        acceleration: {x: 0, y: 0, z: 0}, accelerationIncludingGravity: {x: mx, y: 0, z: mz}, interval: 16})), [x, z]);
      for (let i = 0; i < 10; i++) {
        await motion(0, 9.81);
        await wait(page, 0.03);
      }
      await motion(40, 9.81);
      await wait(page, 0.05);
      await motion(0, 9.81);
      await waitForNewAnswer(page, shown);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("Escape is the back key: it opens the quit panel, whose yes ends the game with a goodbye", async () => {
    const {context, page, problems} = await openGame(browser, server.url);
    try {
      await dismissTutorial(page);
      await page.keyboard.press("Escape");
      await page.waitForFunction(() => Module.lumoraState().includes("screen=MenuQuit"), null, {timeout: 5000});
      await tapControl(page, "QuitYes");
      await page.waitForSelector("#closed", {state: "visible", timeout: 5000});
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

describe("shop", () => {
  test("a mouse wheel notch over the cards moves on one card and the carousel settles on it", async () => {
    const {context, page, problems} = await openGame(browser, server.url);
    try {
      await dismissTutorial(page);
      await tapControl(page, "ShopButton");
      await page.waitForFunction(() => Module.lumoraState().includes("screen=MenuShop"), null, {timeout: 5000});
      // The card whose ball is drawn largest is the one in front.
      const front = async () => {
        const cards = (await page.evaluate(() => Module.lumoraShop())).trim().split("\n")
          .map((line) => /^card (\S+) .*scale=([0-9.]+)/.exec(line)).filter(Boolean);
        return cards.reduce((a, b) => (Number(b[2]) > Number(a[2]) ? b : a))[1];
      };
      await page.waitForFunction(() => Module.lumoraShop().includes("card"), null, {timeout: 5000});
      const first = await front();
      const at = await settledControl(page, "ShopScroll");
      await page.mouse.move(at.x, at.y);
      await page.mouse.wheel(0, 100);
      let second = first;
      for (const until = Date.now() + 5000; second === first && Date.now() < until;) {
        await wait(page, 0.1);
        second = await front();
      }
      assert.notEqual(second, first);
      const order = (await page.evaluate(() => Module.lumoraShop())).trim().split("\n").map((l) => l.split(" ")[1]);
      assert.equal(order.indexOf(second), order.indexOf(first) + 1, order.join(" "));
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

describe("drawing only what changes", () => {
  test("a still screen draws nothing, an ask draws, and a hidden page plays its reveal without drawing", async () => {
    // Without the backdrop's slow wobble, nothing on the game screen moves once it has settled.
    const context = await browser.newContext({viewport: {width: 360, height: 640}, deviceScaleFactor: 1,
                                              hasTouch: true, reducedMotion: "reduce"});
    const {page, problems} = await openGame(browser, server.url, {context});
    const drawn = () => page.evaluate(() => Module.lumoraFramesDrawn());
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", {value: h, configurable: true});
      Object.defineProperty(document, "visibilityState", {value: h ? "hidden" : "visible", configurable: true});
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    try {
      await dismissTutorial(page);
      await wait(page, 3);
      const settled = await drawn();
      await wait(page, 1);
      assert.equal(await drawn(), settled, "a still screen draws no frames");

      const shown = await answersShown(page);
      await tapBall(page);
      await waitForNewAnswer(page, shown);
      assert.ok(await drawn() > settled + 5, "the reveal is drawn");

      await tapBall(page);
      await setHidden(true);
      const hidden = await drawn();
      // The game keeps its time while hidden: the reveal comes to its end.
      await waitForNewAnswer(page, shown + 1);
      assert.equal(await drawn(), hidden, "a hidden page draws nothing");
      await setHidden(false);
      await page.waitForFunction((n) => Module.lumoraFramesDrawn() > n, hidden, {timeout: 5000});
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

describe("sound", () => {
  test("the sound device waits for the page's first touch, and the music plays from it", async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true});
    try {
      const page = await context.newPage();
      // Read through the protocol without a user gesture: the test's own page.evaluate counts as one.
      const cdp = await context.newCDPSession(page);
      const read = async (expression) =>
        (await cdp.send("Runtime.evaluate", {expression, returnByValue: true})).result.value;
      const readUntil = async (expression, seconds, why) => {
        const until = Date.now() + seconds * 1000;
        while (!(await read(expression))) {
          assert.ok(Date.now() < until, why);
          await wait(page, 0.1);
        }
      };
      await page.goto(server.url);
      await readUntil("typeof window.Module?.lumoraFirstFrameTime === 'number'", 30, "no first frame");
      await wait(page, 1);
      assert.equal(await read("navigator.userActivation.hasBeenActive"), false, "nothing has touched the page");
      assert.equal(await read("Module.lumoraAudibleVoices()"), 0, "no sound before the page is touched");
      // A press in the page's corner, away from the ball and the controls.
      await page.mouse.click(2, 2);
      assert.equal(await read("navigator.userActivation.hasBeenActive"), true);
      await readUntil("Module.lumoraAudibleVoices() >= 1", 5, "the music never started after the touch");
    } finally {
      await context.close();
    }
  });

  test("the music pauses while the tab is hidden and plays on when it comes back", async () => {
    const {context, page, problems} = await openGame(browser, server.url);
    try {
      await page.waitForFunction(() => Module.lumoraAudibleVoices() >= 1, null, {timeout: 5000});
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, "hidden", {value: h, configurable: true});
        Object.defineProperty(document, "visibilityState", {value: h ? "hidden" : "visible", configurable: true});
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
      await setHidden(true);
      assert.equal(await page.evaluate(() => Module.lumoraAudibleVoices()), 0);
      await setHidden(false);
      await page.waitForFunction(() => Module.lumoraAudibleVoices() >= 1, null, {timeout: 5000});
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

describe("stored settings", () => {
  test("the music switch set in the settings panel silences the music, and stays off after a reload", async () => {
    const {context, page, problems} = await openGame(browser, server.url);
    try {
      await dismissTutorial(page);
      assert.match(await page.evaluate(() => Module.lumoraAudio()), /muteMusic=0 /);
      // The music plays through Web Audio (the test browser may start sound without a gesture).
      await page.waitForFunction(() => Module.lumoraAudibleVoices() >= 1, null, {timeout: 5000});
      await tapControl(page, "SettingsButton");
      await page.waitForFunction(() => Module.lumoraState().includes("screen=MenuSettings"), null, {timeout: 5000});
      await tapControl(page, "MusicToggle");
      await page.waitForFunction(() => /muteMusic=1 /.test(Module.lumoraAudio()), null, {timeout: 5000});
      await page.waitForFunction(() => Module.lumoraAudibleVoices() === 0, null, {timeout: 5000});
      assert.ok(await page.evaluate(() => Object.keys(localStorage).some((k) => k.startsWith("lumora:"))));

      await page.reload();
      await waitForFirstFrame(page);
      await wait(page, 0.3);
      assert.match(await page.evaluate(() => Module.lumoraAudio()), /muteMusic=1 /);
      await wait(page, 0.5);
      assert.equal(await page.evaluate(() => Module.lumoraAudibleVoices()), 0, "the music stays silent");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a corrupt stored value is reported and read as its default", async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true});
    try {
      await context.addInitScript(() => {
        if (!sessionStorage.getItem("seeded")) {
          localStorage.setItem("lumora:MuteMusic", "garbage");
          sessionStorage.setItem("seeded", "1");
        }
      });
      const {page, problems} = await openGame(browser, server.url, {context});
      await wait(page, 0.3);
      assert.ok(problems.some((p) => p.includes("\"MuteMusic\" is unreadable")), problems.join("\n"));
      assert.match(await page.evaluate(() => Module.lumoraAudio()), /muteMusic=0/);
    } finally {
      await context.close();
    }
  });
  test("an entry no text can carry (a lone surrogate) is kept aside and every other setting loads", async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true});
    try {
      await context.addInitScript(() => {
        if (!sessionStorage.getItem("seeded")) {
          localStorage.setItem("lumora:Note", "s:" + String.fromCharCode(0xD800));
          localStorage.setItem("lumora:AppStartCount", "i:7");
          localStorage.setItem("lumora:GameStartCount", "i:3");
          localStorage.setItem("lumora:MuteMusic", "s:ON");
          sessionStorage.setItem("seeded", "1");
        }
      });
      const {page, problems} = await openGame(browser, server.url, {context});
      await waitForGame(page);
      assert.ok(problems.some((p) => p.includes("\"Note\" is unreadable")), problems.join("\n"));
      assert.match(await page.evaluate(() => Module.lumoraAudio()), /muteMusic=1/, "the music switch is kept");
      assert.doesNotMatch(await state(page), /MenuTutorial/, "no tutorial for a player who has played");
      const stored = await page.evaluate(() => ({
        starts: localStorage.getItem("lumora:AppStartCount"),
        kept: Object.keys(localStorage).filter((k) => /^lumora-damaged-\d{8}T\d{6}:Note$/.test(k)).length,
        note: localStorage.getItem("lumora:Note"),
      }));
      assert.deepEqual(stored, {starts: "i:8", kept: 1, note: null});
    } finally {
      await context.close();
    }
  });

  test("a full storage is shown to the player once, and what waited is saved once there is room", async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true});
    try {
      // Filled up to the last character the browser takes, under keys of another page's.
      await context.addInitScript(() => {
        if (sessionStorage.getItem("filled")) return;
        sessionStorage.setItem("filled", "1");
        for (let size = 1 << 22, n = 0; size >= 1; size = Math.floor(size / 2)) {
          try {
            for (;;) localStorage.setItem("filler-" + n++, "x".repeat(size));
          } catch (e) {
          }
        }
      });
      const {page, problems} = await openGame(browser, server.url, {context});
      await page.waitForFunction(() => Module.lumoraControlOnPage("StoreNoticeClose"), null, {timeout: 10000});
      assert.equal(problems.filter((p) => p.includes("storage is full")).length, 1, problems.join("\n"));
      assert.equal(await page.evaluate(() => localStorage.getItem("lumora:AppStartCount")), null);

      await page.evaluate(() => {
        for (const key of Object.keys(localStorage)) if (key.startsWith("filler-")) localStorage.removeItem(key);
      });
      await tapControl(page, "StoreNoticeClose");
      await dismissTutorial(page);
      await tapBall(page);
      await page.waitForFunction(() => localStorage.getItem("lumora:AnswersShown") === "i:1", null, {timeout: 10000});
      assert.equal(await page.evaluate(() => localStorage.getItem("lumora:AppStartCount")), "i:1",
                   "what waited in memory went with the next save");
      assert.equal(problems.filter((p) => p.includes("storage is full")).length, 1, "said once");
    } finally {
      await context.close();
    }
  });
});

describe("language files", () => {
  test("the language file is fetched from beside the page and its texts are shown", async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true, locale: "de-DE"});
    try {
      const requested = [];
      context.on("request", (r) => requested.push(new URL(r.url()).pathname));
      const {page, problems} = await openGame(browser, server.url, {context});
      await dismissTutorial(page);
      await waitForGame(page);
      assert.ok(requested.includes("/RawAssets/localizedText_GERMAN.json"), requested.join(" "));
      assert.match(await state(page), /language=GERMAN .*answer="Stell eine Frage"$/);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a language file the server cannot give is reported and the game plays on", async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true});
    try {
      await context.route("**/RawAssets/*", (route) => route.fulfill({status: 404, body: "gone"}));
      const {page, problems} = await openGame(browser, server.url, {context});
      await dismissTutorial(page);
      const shown = await answersShown(page);
      await tapBall(page);
      await waitForNewAnswer(page, shown);
      assert.ok(problems.some((p) => p.includes("through the web request")), problems.join("\n"));
    } finally {
      await context.close();
    }
  });
});

describe("a data package the server cannot give", () => {
  test("the page says the game's files could not be downloaded, and the game does not start", async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}});
    try {
      await context.route(/\/lumora\.[0-9a-f]+\.data$/, (route) => route.fulfill({status: 404, body: "gone"}));
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForSelector("#failed", {state: "visible", timeout: 10000});
      assert.match(await page.textContent("#failed-reason"), /could not be downloaded/);
      await page.waitForTimeout(500);
      assert.equal(await page.evaluate(() => typeof window.Module.lumoraFirstFrameTime), "undefined");
    } finally {
      await context.close();
    }
  });
});

describe("without WebGL 2", () => {
  test("the page says so and does not load the game", async () => {
    const bare = await launchBrowser(["--disable-webgl2"]);
    try {
      const page = await bare.newPage();
      const requested = [];
      page.on("request", (r) => requested.push(new URL(r.url()).pathname));
      await page.goto(server.url);
      await page.waitForSelector("#no-webgl", {state: "visible", timeout: 10000});
      assert.match(await page.textContent("#no-webgl"), /WebGL 2/);
      // The game's files carry a hash in their names (lumora.<hash>.js).
      assert.ok(!requested.some((p) => p.startsWith("/lumora.")), requested.join(" "));
    } finally {
      await bare.close();
    }
  });
});

describe("offline", () => {
  test("after the first visit the game loads and answers with the network cut", async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true});
    try {
      const {page, problems} = await openGame(browser, server.url, {context});
      // The worker has cached every file once it controls the page.
      await page.evaluate(() => Promise.race([
        (async () => {
          await navigator.serviceWorker.ready;
          if (!navigator.serviceWorker.controller) {
            await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
          }
        })(),
        new Promise((_, reject) => setTimeout(() => reject(new Error("no offline worker took over the page")), 10000)),
      ]));
      await context.setOffline(true);
      await page.reload();
      await waitForFirstFrame(page);
      await waitForGame(page);
      const shown = await answersShown(page);
      await tapBall(page);
      await waitForNewAnswer(page, shown);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});
