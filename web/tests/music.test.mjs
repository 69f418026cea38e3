// The music in the browser: it is not part of the first download but fetched after the first frame;
// a track starts once it has arrived and the page has been touched, and the game plays on when the
// music cannot be fetched.
import {describe, test} from "node:test";
import assert from "node:assert/strict";
import {chromium} from "playwright-core";
import {findChromium, openGame, serveSiteToBrowser, state, wait} from "./harness.mjs";

let server;
let browser;

// No autoplay switch: as for a player, the page may make no sound before it is touched.
serveSiteToBrowser((s, b) => {
  server = s;
  browser = b;
}, () => chromium.launch({executablePath: findChromium(), headless: true}));

async function tapTutorialAway(page) {
  await page.waitForFunction(() => Module.lumoraState().includes("screen=MenuTutorial"), null, {timeout: 10000});
  let at = null;
  for (let i = 0; i < 40 && !at; i++) {
    const first = await page.evaluate(() => Module.lumoraControlOnPage("TutorialOk"));
    await wait(page, 0.15);
    const second = await page.evaluate(() => Module.lumoraControlOnPage("TutorialOk"));
    if (first && second && first.x === second.x && first.y === second.y) at = second;
  }
  assert.ok(at, "the tutorial's button came to rest");
  await wait(page, 0.2);  // a panel takes presses once it has finished growing in
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForFunction(() => Module.lumoraState().includes("screen=GameplayMain"), null, {timeout: 10000});
}

describe("music fetched after the first frame", () => {
  test("the first frame needs no sound; a track plays after the tap once it has arrived", async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true});
    try {
      const held = [];
      let release;
      const released = new Promise((resolve) => { release = resolve; });
      await context.route("**/RawAssets/Music/*", async (route) => {
        held.push(route.request().url());
        await released;
        await route.continue();
      });
      const {page, problems} = await openGame(browser, server.url, {context});
      await tapTutorialAway(page);
      await page.waitForFunction(() => /playing=1 arrived=0/.test(Module.lumoraAudio()), null, {timeout: 5000});
      await wait(page, 0.5);
      assert.ok(held.length >= 1, "the music was asked for");
      assert.equal(await page.evaluate(() => Module.lumoraMusicAudible()), false, "nothing to hear before it comes");
      assert.match(await state(page), /screen=GameplayMain/, "the game runs meanwhile");

      release();
      await page.waitForFunction(() => /playing=1 arrived=1/.test(Module.lumoraAudio()), null, {timeout: 10000});
      await page.waitForFunction(() => Module.lumoraMusicAudible(), null, {timeout: 5000});
      assert.match(await page.evaluate(() => Module.lumoraAudio()), /music=0 /, "the playlist's first track");
      // When each track was asked for, against when the first frame was drawn (both on the page's clock).
      const timing = await page.evaluate(() => ({
        frame: Module.lumoraFirstFrameTime,
        music: performance.getEntriesByType("resource").filter((e) => /\/Music\//.test(e.name)).map((e) => e.startTime),
        sounds: performance.getEntriesByType("resource").filter((e) => /\/Sounds\//.test(e.name)).map((e) => e.startTime),
      }));
      assert.equal(timing.music.length, 3, JSON.stringify(timing));
      assert.equal(timing.sounds.length, 5, JSON.stringify(timing));
      assert.ok([...timing.music, ...timing.sounds].every((t) => t >= timing.frame),
                "no sound is asked for before the first frame: " + JSON.stringify(timing));
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("when the music is refused, each track is reported once and the game plays on", async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true});
    try {
      await context.route("**/RawAssets/Music/*", (route) => route.fulfill({status: 403, body: "no"}));
      const {page, problems} = await openGame(browser, server.url, {context});
      await tapTutorialAway(page);
      await wait(page, 1.5);
      const first = /answer="(.*)"$/.exec(await state(page))[1];
      const ball = await (await page.waitForFunction(() => Module.lumoraBallOnPage(), null, {timeout: 10000})).jsonValue();
      await page.touchscreen.tap(ball.x, ball.y);
      await page.waitForFunction((old) => {
        const line = Module.lumoraState();
        return line.includes("gameplay=Playing") && !line.endsWith(`answer="${old}"`);
      }, first, {timeout: 15000}).catch(async (e) => {
        throw new Error(`${e.message}\n${await state(page)}\n${problems.join("\n")}`);
      });
      const reports = problems.filter((p) => p.startsWith("console:") && p.includes("Sound could not be loaded"));
      assert.equal(reports.length, 3, problems.join("\n"));
      for (const track of ["MistyPads", "MoonArpeggio", "StarBells"]) {
        assert.equal(reports.filter((p) => p.includes(track)).length, 1, `${track} once: ${reports.join("\n")}`);
      }
      assert.equal(await page.evaluate(() => Module.lumoraMusicAudible()), false);
      // The browser's own line for each refused request aside, nothing else went wrong.
      const others = problems.filter((p) => !p.includes("Music/") && !p.includes("Sound could not be loaded") &&
                                            !p.includes("status of 403"));
      assert.deepEqual(others, []);
    } finally {
      await context.close();
    }
  });
});
