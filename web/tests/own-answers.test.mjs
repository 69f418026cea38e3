// The player's own answers in the browser: typed on a phone-sized touch page into the page's real input
// over the game's field (so that a phone's keyboard, input methods and screen readers work), then drawn
// by the ball and read out by the live region; and axe-core's checks on the panel.
import {describe, test} from "node:test";
import assert from "node:assert/strict";
import AxeBuilder from "@axe-core/playwright";
import {openGame, phoneContext, serveSiteToBrowser, wait} from "./harness.mjs";

let server;
let browser;

serveSiteToBrowser((s, b) => {
  server = s;
  browser = b;
});

function phone(options = {}) {
  return phoneContext(browser, options);
}

function screenIs(page, name, timeout = 10000) {
  return page.waitForFunction((n) => Module.lumoraState().includes(`screen=${n}`), name, {timeout});
}

async function openPanel(page) {
  await screenIs(page, "MenuTutorial");
  await page.evaluate(() => Module.lumoraClick("TutorialOk"));
  await screenIs(page, "GameplayMain");
  await page.getByRole("button", {name: "Settings"}).dispatchEvent("click");
  await screenIs(page, "MenuSettings");
  await page.getByRole("button", {name: "Own answers"}).dispatchEvent("click");
  await screenIs(page, "MenuOwnAnswers");
  const field = page.getByRole("textbox", {name: "Write an answer"});
  await field.waitFor();
  // The panel has finished coming in, and the field lies where it stays, before anything is typed.
  await wait(page, 0.4);
  return field;
}

describe("own answers", () => {
  test("typed into the real input on a touch phone, asked with the player's answers, read out", async () => {
    const context = await phone();
    const {page, problems} = await openGame(browser, server.url, {context});
    try {
      const field = await openPanel(page);
      // The input lies over the field the canvas draws (left of Add, under the source switch), and a tap
      // there reaches the input itself.
      const box = await field.boundingBox();
      assert.ok(box.x > 20 && box.x + box.width < 270 && box.y > 250 && box.y < 360 && box.height > 30,
                JSON.stringify(box));
      const hit = await page.evaluate(({x, y}) => document.elementFromPoint(x, y)?.tagName, {
        x: box.x + box.width / 2, y: box.y + box.height / 2});
      assert.equal(hit, "INPUT");
      await field.tap();
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute("aria-label")), "Write an answer");
      // Backspace is the input's own, not the page's.
      await page.keyboard.type("Ask the catt");
      await page.keyboard.press("Backspace");
      await page.keyboard.press("Enter");
      await page.getByRole("status").filter({hasText: "Added: Ask the cat"}).waitFor({timeout: 5000});
      // The game emptied its field, and the input followed.
      await page.waitForFunction(() => document.activeElement?.value === "", null, {timeout: 5000});
      await page.getByRole("button", {name: "Remove answer 1: Ask the cat"}).waitFor();

      await page.getByRole("button", {name: "Answers: the ball's own"}).dispatchEvent("click");
      await page.getByRole("button", {name: "Answers: mine"}).waitFor({timeout: 5000});
      // Escape leaves the field and only the field; the next one closes the panel.
      await field.tap();
      await page.keyboard.press("Escape");
      await wait(page, 0.3);
      assert.match(await page.evaluate(() => Module.lumoraState()), /screen=MenuOwnAnswers/);
      await page.keyboard.press("Escape");
      await screenIs(page, "MenuSettings");
      await page.keyboard.press("Escape");
      await screenIs(page, "GameplayMain");

      await page.focus("#canvas");
      await page.keyboard.press("Space");
      await page.waitForFunction(() => Module.lumoraState().includes("gameplay=WaitingForAnswer"), null, {timeout: 5000});
      await page.waitForFunction(() => Module.lumoraState().includes("gameplay=Playing"), null, {timeout: 15000});
      assert.match(await page.evaluate(() => Module.lumoraState()), /answer="Ask the cat"$/);
      await page.getByRole("status").filter({hasText: /^Ask the cat$/}).waitFor({timeout: 5000});
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("axe-core finds no violations on the panel with an answer listed", async () => {
    const context = await phone();
    const {page} = await openGame(browser, server.url, {context});
    try {
      const field = await openPanel(page);
      await field.fill("Not today");
      await field.press("Enter");
      await page.getByRole("button", {name: "Remove answer 1: Not today"}).waitFor({timeout: 5000});
      const results = await new AxeBuilder({page}).analyze();
      assert.deepEqual(results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(", ")}`), []);
    } finally {
      await context.close();
    }
  });
});
