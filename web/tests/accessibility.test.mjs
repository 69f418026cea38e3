// The browser build without a pointer and without sight: keyboard alone through the page's hidden
// mirror of the controls, the answer read from its live region, the page's language, zoom allowed,
// reduced motion, the page's own texts localised, the history panel, and axe-core's checks on the game,
// settings, shop and history screens.
import {describe, test} from "node:test";
import assert from "node:assert/strict";
import AxeBuilder from "@axe-core/playwright";
import {launchBrowser, openGame, phoneContext, serveSiteToBrowser, state, wait} from "./harness.mjs";

let server;
let browser;

serveSiteToBrowser((s, b) => {
  server = s;
  browser = b;
});

// A phone-sized touch page, as a new player would meet it.
function phone(options = {}) {
  return phoneContext(browser, options);
}

function screenIs(page, name, timeout = 10000) {
  return page.waitForFunction((n) => Module.lumoraState().includes(`screen=${n}`), name, {timeout});
}

// The focused element's accessible name and pressed state, as the accessibility tree gives them.
async function focusedButton(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    return e && e.tagName === "BUTTON" ? {name: e.textContent, pressed: e.getAttribute("aria-pressed")} : null;
  });
}

async function tabTo(page, name, presses = 12) {
  for (let i = 0; i < presses; i++) {
    await page.keyboard.press("Tab");
    const focused = await focusedButton(page);
    if (focused && focused.name === name) return focused;
  }
  throw new Error(`Tab never reached "${name}"`);
}

// Waits for the browser's focus to be on the mirrored button of that name.
async function focusLandsOn(page, name) {
  try {
    await page.waitForFunction((n) => document.activeElement && document.activeElement.textContent === n, name,
                               {timeout: 5000});
  } catch (e) {
    const seen = await page.evaluate(() => [document.activeElement && document.activeElement.outerHTML,
      document.getElementById("lumora-controls").innerHTML, Module.lumoraState()]);
    throw new Error(`the focus never landed on "${name}": ${JSON.stringify(seen)}`);
  }
}

async function noViolations(page, where) {
  const results = await new AxeBuilder({page}).analyze();
  assert.deepEqual(results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(", ")}`), [], where);
}

describe("keyboard and screen reader", () => {
  test("ask, read the answer, switch music off and choose a skin with keys alone", async () => {
    const context = await phone();
    const {page, problems} = await openGame(browser, server.url, {context});
    try {
      await screenIs(page, "MenuTutorial");
      await page.getByRole("button", {name: "Got it"}).waitFor();
      await tabTo(page, "Got it");
      await page.keyboard.press("Enter");
      await screenIs(page, "GameplayMain");
      await page.getByRole("button", {name: "Settings"}).waitFor();

      // Back on the canvas, Space asks; the live region then reads the whole answer.
      await page.focus("#canvas");
      await page.keyboard.press("Space");
      await page.waitForFunction(() => Module.lumoraState().includes("gameplay=WaitingForAnswer"), null, {timeout: 5000});
      await page.waitForFunction(() => Module.lumoraState().includes("gameplay=Playing"), null, {timeout: 15000});
      // The state keeps the answer's soft hyphens; an accessible name has none.
      const answer = /answer="(.*)"$/.exec(await state(page))[1].replace(/\u00ad/g, "");
      await page.getByRole("status").filter({hasText: answer}).waitFor({timeout: 5000});

      // The ball is the game screen's first control, read as what it does.
      await page.getByRole("button", {name: "Ask"}).waitFor();
      await tabTo(page, "Settings");
      await page.keyboard.press("Enter");
      await screenIs(page, "MenuSettings");
      // The panel takes the focus onto its safe action.
      await focusLandsOn(page, "Close");
      const music = page.getByRole("button", {name: "Music", pressed: true});
      await music.waitFor();
      await tabTo(page, "Music");
      await page.keyboard.press("Space");
      await page.getByRole("button", {name: "Music", pressed: false}).waitFor({timeout: 5000});
      assert.match(await page.evaluate(() => Module.lumoraAudio()), /muteMusic=1/);

      await page.keyboard.press("Escape");
      await screenIs(page, "GameplayMain");
      // Back on the game, the focus is on the control that opened the settings.
      await focusLandsOn(page, "Settings");
      await page.getByRole("button", {name: "Shop"}).waitFor();
      await tabTo(page, "Shop");
      await page.keyboard.press("Enter");
      await screenIs(page, "MenuShop");
      // Only the centred card is in reach (its neighbours are clipped by the panel); the arrows turn the
      // carousel by one card, which brings the next one into reach.
      await page.getByRole("button", {name: "Midnight"}).waitFor();
      // The shop opens by gliding the carousel onto the card in use, and the glide holds the carousel
      // until it ends: a turn asked for on the way is overtaken by it. The arrows wait for the opening.
      await wait(page, 0.6);
      await page.keyboard.press("ArrowRight");
      await page.getByRole("button", {name: "Classic"}).waitFor({timeout: 5000});
      await tabTo(page, "Classic");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => Module.lumoraState().includes("skin=CLASSIC"), null, {timeout: 5000});
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("the page's loading text and language follow the device's, then the game's, and the mirror speaks it", async () => {
    const context = await phone({locale: "de-DE"});
    const {page, problems} = await openGame(browser, server.url, {context});
    try {
      await screenIs(page, "MenuTutorial");
      assert.match(await page.textContent("#status"), /^Wird geladen…/);
      await page.waitForFunction(() => document.documentElement.lang === "de", null, {timeout: 10000});
      // Activated as a screen reader activates a button: a click event on it, no pointer.
      await page.getByRole("button", {name: "Verstanden"}).dispatchEvent("click");
      await page.getByRole("button", {name: "Einstellungen"}).dispatchEvent("click");
      await screenIs(page, "MenuSettings");
      await page.getByRole("button", {name: "Deutsch"}).dispatchEvent("click");
      // The next language of the game's sequence: the page's language and the labels follow.
      await page.waitForFunction(() => document.documentElement.lang !== "de", null, {timeout: 10000});
      await page.getByRole("button", {name: "Deutsch"}).waitFor({state: "detached", timeout: 10000});
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a skin unlocked by an answer is read out and the shop's control says so until the shop is opened", async () => {
    const context = await phone();
    // One answer short of the first skin's price, stored as the page stores it.
    await context.addInitScript(() => {
      if (!sessionStorage.getItem("seeded")) {
        localStorage.setItem("lumora:AnswersShown", "i:4");
        sessionStorage.setItem("seeded", "1");
      }
    });
    const {page, problems} = await openGame(browser, server.url, {context});
    try {
      await screenIs(page, "MenuTutorial");
      await page.getByRole("button", {name: "Got it"}).dispatchEvent("click");
      await screenIs(page, "GameplayMain");
      await page.getByRole("button", {name: "Shop", exact: true}).waitFor();
      await page.focus("#canvas");
      await page.keyboard.press("Space");
      await page.getByRole("button", {name: "Shop, new skin"}).waitFor({timeout: 15000});
      await page.getByRole("status").filter({hasText: "New skin unlocked: Christmas"}).waitFor({timeout: 10000});

      // The badge is stored: a reload keeps it; opening the shop takes it away.
      await page.reload();
      await page.getByRole("button", {name: "Shop, new skin"}).waitFor({timeout: 15000});
      await page.getByRole("button", {name: "Shop, new skin"}).dispatchEvent("click");
      await screenIs(page, "MenuShop");
      await page.getByRole("button", {name: "Close"}).dispatchEvent("click");
      await screenIs(page, "GameplayMain");
      await page.getByRole("button", {name: "Shop", exact: true}).waitFor({timeout: 10000});
      assert.match(await state(page), /shopBadge=0 /);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

describe("zoom and reduced motion", () => {
  test("the page may be zoomed, and a zoomed desktop page draws at its whole pixel ratio", async () => {
    // A desktop browser zoomed to 300% reports a device pixel ratio of 3.
    const context = await browser.newContext({viewport: {width: 480, height: 800}, deviceScaleFactor: 3});
    const {page, problems} = await openGame(browser, server.url, {context});
    try {
      const viewport = await page.getAttribute('meta[name="viewport"]', "content");
      assert.doesNotMatch(viewport, /user-scalable|maximum-scale/);
      await wait(page, 0.3);
      const size = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        return {buffer: c.width, css: c.getBoundingClientRect().width};
      });
      assert.equal(size.buffer, Math.round(size.css * 3), JSON.stringify(size));
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("under prefers-reduced-motion the answer is whole in well under the usual five seconds", async () => {
    const context = await phone({reducedMotion: "reduce"});
    const {page, problems} = await openGame(browser, server.url, {context});
    try {
      await screenIs(page, "MenuTutorial");
      await page.evaluate(() => Module.lumoraClick("TutorialOk"));
      await screenIs(page, "GameplayMain");
      await wait(page, 0.5);
      await page.focus("#canvas");
      const started = Date.now();
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => Module.lumoraState().includes("gameplay=WaitingForAnswer"), null, {timeout: 5000});
      await page.waitForFunction(() => Module.lumoraState().includes("gameplay=Playing"), null, {timeout: 5000});
      // Half a second of game time; headless Chromium's software drawing may stretch it a little.
      assert.ok(Date.now() - started < 2000, `${Date.now() - started} ms`);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

describe("page texts", () => {
  // The page's file map comes from the app's language table: a device language the game reads as another
  // (Ukrainian as Russian) gets that language's texts and tag.
  test("the missing-WebGL 2 message comes in the device's language", async () => {
    const bare = await launchBrowser(["--disable-webgl2"]);
    try {
      for (const {locale, lang, text} of [{locale: "fr-FR", lang: "fr", text: "démarrer"},
                                          {locale: "uk-UA", lang: "ru", text: "запуститься"}]) {
        const context = await bare.newContext({locale});
        const page = await context.newPage();
        await page.goto(server.url);
        await page.waitForSelector("#no-webgl", {state: "visible", timeout: 10000});
        await page.waitForFunction((t) => document.querySelector("#no-webgl h2").textContent.includes(t), text,
                                   {timeout: 10000});
        assert.equal(await page.evaluate(() => document.documentElement.lang), lang, locale);
        await context.close();
      }
    } finally {
      await bare.close();
    }
  });
});

describe("history", () => {
  test("the history (in Russian) is reached by keyboard, read as a list of buttons, and has no axe violations", async () => {
    const context = await phone({locale: "ru-RU"});
    const {page, problems} = await openGame(browser, server.url, {context});
    try {
      await page.waitForFunction(() => Module.lumoraState().includes("screen=MenuTutorial"), null, {timeout: 10000});
      await page.getByRole("button", {name: "Понятно"}).dispatchEvent("click");
      await page.waitForFunction(() => Module.lumoraState().includes("screen=GameplayMain"), null, {timeout: 10000});
      await page.focus("#canvas");
      await page.keyboard.press("Space");
      await page.waitForFunction(() => Module.lumoraState().includes("gameplay=Playing") &&
                                       !Module.lumoraState().includes('answer="Задай вопрос"'), null, {timeout: 15000});
      // The state keeps the answer's soft hyphens; an accessible name has none.
      const answer = /answer="(.*)"$/.exec(await state(page))[1].replace(/\u00ad/g, "");
      await page.getByRole("button", {name: "Поделиться"}).waitFor({timeout: 5000});
      await noViolations(page, "game with an answer to share");
      // Tab walks from the canvas to the History button; Enter opens the panel.
      for (let i = 0; i < 8; i++) {
        await page.keyboard.press("Tab");
        if (await page.evaluate(() => document.activeElement.textContent === "История")) break;
      }
      assert.equal(await page.evaluate(() => document.activeElement.textContent), "История");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => Module.lumoraState().includes("screen=MenuHistory"), null, {timeout: 10000});
      const row = page.getByRole("button", {name: new RegExp(`^${answer.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}\\. `)});
      await row.waitFor({timeout: 5000});
      assert.match(await row.textContent(), /\d{4}-\d{2}-\d{2} \d{2}:\d{2} · Полночь$/);
      await noViolations(page, "history");
      await page.keyboard.press("Escape");
      await page.waitForFunction(() => Module.lumoraState().includes("screen=GameplayMain"), null, {timeout: 10000});
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

describe("axe-core", () => {
  test("no violations on the game, settings and shop screens", async () => {
    const context = await phone();
    const {page} = await openGame(browser, server.url, {context});
    try {
      await screenIs(page, "MenuTutorial");
      await page.evaluate(() => Module.lumoraClick("TutorialOk"));
      await screenIs(page, "GameplayMain");
      await page.getByRole("button", {name: "Settings"}).waitFor();
      await noViolations(page, "game");
      await page.getByRole("button", {name: "Settings"}).dispatchEvent("click");
      await screenIs(page, "MenuSettings");
      await page.getByRole("button", {name: "Music"}).waitFor();
      await noViolations(page, "settings");
      await page.keyboard.press("Escape");
      await screenIs(page, "GameplayMain");
      await page.getByRole("button", {name: "Shop"}).dispatchEvent("click");
      await screenIs(page, "MenuShop");
      await page.getByRole("button", {name: "Midnight"}).waitFor();
      await noViolations(page, "shop");
    } finally {
      await context.close();
    }
  });
});
