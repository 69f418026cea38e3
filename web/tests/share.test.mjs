// Sharing an answer from the browser: the system's share sheet where it takes files (a recording
// stand-in here, as headless Chromium has none), else the clipboard, else a download; the page says
// which, and the picture is a 1080x1080 PNG of the ball.
import {describe, test} from "node:test";
import assert from "node:assert/strict";
import {decodePng, openGame, phoneContext, serveSiteToBrowser, state} from "./harness.mjs";

let server;
let browser;

serveSiteToBrowser((s, b) => {
  server = s;
  browser = b;
});

function phone(options = {}) {
  return phoneContext(browser, options);
}

// Past the tutorial, one answer asked for and whole on the ball; resolves to its words.
async function askOnce(page) {
  await page.waitForFunction(() => Module.lumoraState().includes("screen=MenuTutorial"), null, {timeout: 10000});
  await page.getByRole("button", {name: "Got it"}).dispatchEvent("click");
  await page.waitForFunction(() => Module.lumoraState().includes("screen=GameplayMain"), null, {timeout: 10000});
  await page.focus("#canvas");
  await page.keyboard.press("Space");
  await page.waitForFunction(() => Module.lumoraState().includes("gameplay=WaitingForAnswer"), null, {timeout: 5000});
  await page.waitForFunction(() => Module.lumoraState().includes("gameplay=Playing"), null, {timeout: 15000});
  return /answer="(.*)"$/.exec(await state(page))[1];
}

// The width and height in a PNG's header.
function pngSize(bytes) {
  const view = Buffer.from(bytes);
  assert.equal(view.subarray(1, 4).toString("latin1"), "PNG");
  return {width: view.readUInt32BE(16), height: view.readUInt32BE(20)};
}

describe("share", () => {
  test("the share sheet gets the picture and the answer's words where it takes files", async () => {
    const context = await phone();
    await context.addInitScript(() => {
      window.lumoraShared = [];
      navigator.canShare = (data) => Boolean(data && data.files && data.files.length);
      navigator.share = async (data) => {
        const file = data.files[0];
        const bytes = Array.from(new Uint8Array(await file.arrayBuffer()));
        window.lumoraShared.push({name: file.name, type: file.type, text: data.text, bytes});
      };
    });
    const {page, problems} = await openGame(browser, server.url, {context});
    try {
      const answer = await askOnce(page);
      await page.getByRole("button", {name: "Share"}).dispatchEvent("click");
      await page.waitForFunction(() => window.lumoraShared.length === 1, null, {timeout: 10000});
      const [shared] = await page.evaluate(() => window.lumoraShared);
      assert.match(shared.name, /^lumora-answer-\d{8}-\d{6}\.png$/);
      assert.equal(shared.type, "image/png");
      assert.equal(shared.text, answer);
      const picture = decodePng(Buffer.from(shared.bytes));
      assert.deepEqual({width: picture.width, height: picture.height}, {width: 1080, height: 1080});
      // The ball's triangle is blue at the middle of the ball; the sky in the corner is dark.
      const [r, g, b] = picture.pixel(540, 440);
      assert.ok(b > r + 40, `triangle ${[r, g, b]}`);
      assert.ok(picture.pixel(8, 8).reduce((s, v) => s + v, 0) < 160, `sky ${picture.pixel(8, 8)}`);
      // The game's name in light letters under the ball, nothing like it in the band above: the picture
      // is the right way up.
      const light = (top) => {
        let n = 0;
        for (let y = top; y < top + 70; y += 2)
          for (let x = 300; x < 780; x += 2) n += picture.pixel(x, y).every((v) => v > 200) ? 1 : 0;
        return n;
      };
      assert.ok(light(937) > 100, `caption ${light(937)}`);
      assert.equal(light(70), 0);
      await page.getByRole("status").filter({hasText: "Shared"}).waitFor({timeout: 5000});
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("without a share sheet the picture goes to the clipboard", async () => {
    const context = await phone();
    await context.grantPermissions(["clipboard-read", "clipboard-write"], {origin: server.url});
    const {page, problems} = await openGame(browser, server.url, {context});
    try {
      assert.equal(await page.evaluate(() => typeof navigator.share), "undefined");
      await askOnce(page);
      await page.getByRole("button", {name: "Share"}).dispatchEvent("click");
      await page.getByRole("status").filter({hasText: "Picture copied to the clipboard"}).waitFor({timeout: 10000});
      const size = await page.evaluate(async () => {
        const [item] = await navigator.clipboard.read();
        const blob = await item.getType("image/png");
        return Array.from(new Uint8Array(await blob.arrayBuffer()).subarray(0, 24));
      });
      assert.deepEqual(pngSize(size), {width: 1080, height: 1080});
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("without a share sheet or an image clipboard the picture is downloaded", async () => {
    const context = await phone({acceptDownloads: true});
    await context.addInitScript(() => { delete window.ClipboardItem; });
    const {page, problems} = await openGame(browser, server.url, {context});
    try {
      await askOnce(page);
      const download = page.waitForEvent("download", {timeout: 10000});
      await page.getByRole("button", {name: "Share"}).dispatchEvent("click");
      const file = await download;
      assert.match(file.suggestedFilename(), /^lumora-answer-\d{8}-\d{6}\.png$/);
      await page.getByRole("status").filter({hasText: "Picture downloaded"}).waitFor({timeout: 5000});
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});
