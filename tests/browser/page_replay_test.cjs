// Replays on the page: after a game a link replays it (its record in the
// address's fragment), and opening the link shows the replay with a line
// that says so; the record is the native one (the native binary verifies
// it), and a replay recorded natively plays on the page; a link that holds
// no game says so and the game starts as ever; ?daily and ?random together
// are refused in plain words.
//
// Usage: node page_replay_test.cjs PAGE_FOLDER NODE_MODULES KROUPEL_BINARY
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { check, failOnPageErrors, runPageTest } = require("./page_session.cjs");
const { rowText, rowShown } = require("./page_screen.cjs");

const binary = process.argv[4];

async function waitFor(page, test, what, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const value = await page.evaluate(test).catch(() => null);
    if (value) return value;
    await new Promise(resolve => setTimeout(resolve, 20));
  }
  throw new Error(`timed out waiting for ${what}`);
}

// kroupel --verify on the text: its exit code and what it printed.
function verifyNatively(text) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "kroupel-page-replay-"));
  try {
    const file = path.join(folder, "game.txt");
    fs.writeFileSync(file, text);
    const run = childProcess.spawnSync(binary, ["--no-save", "--verify", file], { encoding: "utf8" });
    return { code: run.status, out: run.stdout + run.stderr };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const base64url = text => Buffer.from(text).toString("base64").replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");

// Steps to and fro beside the start of the first field: right, left, ...
function toAndFro(steps, first, second) {
  const lines = ["kroupel replay 1", "language en", "steering letters", "sound on", "fields classic", "seed 0",
                 "attribute 2", "cursor 32 13", "pending -", `1 0 ${first.charCodeAt(0)}`];
  for (let i = 1; i < steps; ++i) lines.push(`2 280 ${(i % 2 ? second : first).charCodeAt(0)}`);
  lines.push("2 280 27", `end ${2 * steps + 2} esc 0`);
  return lines.join("\n") + "\n";
}

runPageTest("the page's replays passed", async ({ browser, url }) => {
  // A game on the page, and the link it leaves.
  const page = await browser.newPage({ viewport: { width: 960, height: 600 } });
  failOnPageErrors(page);
  await page.goto(url);
  await page.keyboard.press("Space");
  await rowShown(page, 6, "MELDANIX");
  await rowShown(page, 25, "Stiskni");
  await page.keyboard.press("Space");
  await rowShown(page, 13, "HRA");
  await page.keyboard.press("Enter");
  await rowShown(page, 2, "0000");
  await page.waitForTimeout(300);
  for (const key of ["ArrowUp", "ArrowLeft", "ArrowDown", "ArrowLeft"]) {
    await page.keyboard.press(key);
    await page.waitForTimeout(600);
  }
  await page.keyboard.press("Escape");
  const offered = await waitFor(page, () => {
    const link = document.getElementById("replay-link");
    return !link.hidden && { href: link.href, text: kroupelReplay.lastText(), label: link.textContent };
  }, "the replay's link");
  check(offered.label === "Záznam poslední hry", `the link reads "${offered.label}"`);
  const fragment = new URL(offered.href).hash;
  check(fragment.startsWith("#replay=z"), `the fragment ${fragment.slice(0, 20)}... is deflated`);
  check(fragment.length < 400, `a short game's link holds ${fragment.length} characters`);
  const native = verifyNatively(offered.text);
  check(native.code === 0, `the page's record verified natively: ${native.out}`);
  const stored = await page.evaluate(() => localStorage.getItem("kroupel/last-game"));
  check(stored === offered.text, "the last game is kept in the local storage");
  const score = offered.text.match(/\nend \d+ \w+ (\d+)\n$/)[1];
  await page.close();

  // The link, on another page: the replay with a line that says so.
  const watch = await browser.newPage({ viewport: { width: 960, height: 600 } });
  failOnPageErrors(watch);
  await watch.goto(offered.href);
  await watch.keyboard.press("Space");
  await waitFor(watch, () => !document.getElementById("replay-line").hidden &&
                document.getElementById("replay-line").textContent, "the replay's line");
  const said = await watch.evaluate(() => document.getElementById("replay-line").textContent);
  check(said.startsWith("Záznam hry z odkazu"), `the line says "${said}"`);
  await rowShown(watch, 2, "SKORE");
  check((await watch.title()) === "Kroupel TOBLI - záznam hry", `the title is "${await watch.title()}"`);
  const end = await rowShown(watch, 24, "Záznam hry skoncil", 20000);
  check(rowText(end, 2).includes("SKORE: " + score.padStart(4, "0")), `the replay's score: ${rowText(end, 2)}`);
  await watch.keyboard.press("Space");
  await rowShown(watch, 6, "MELDANIX");  // the game follows
  check(await watch.evaluate(() => document.getElementById("replay-line").hidden), "the line goes with the replay");
  await watch.close();

  // A replay recorded natively (checked by the native binary) on the page.
  let text = toAndFro(12, "x", "z");
  if (verifyNatively(text).code !== 0) text = toAndFro(12, "z", "x");
  check(verifyNatively(text).code === 0, "the native replay verifies");
  const nativePage = await browser.newPage({ viewport: { width: 960, height: 600 } });
  failOnPageErrors(nativePage);
  await nativePage.goto(url + "#replay=t" + base64url(text));
  await nativePage.keyboard.press("Space");
  await rowShown(nativePage, 2, "SCORE: 0000");
  check((await nativePage.title()) === "Kroupel TOBLI - replay", `the title is "${await nativePage.title()}"`);
  await rowShown(nativePage, 24, "The replay has ended. Press any key.", 20000);
  await nativePage.close();

  // ?daily: the day's field, and the record says so.
  const daily = await browser.newPage({ viewport: { width: 960, height: 600 } });
  failOnPageErrors(daily);
  await daily.goto(url + "?daily");
  await daily.keyboard.press("Space");
  await rowShown(daily, 25, "Stiskni");
  await daily.keyboard.press("Space");
  await rowShown(daily, 13, "HRA");
  await daily.keyboard.press("Enter");
  await rowShown(daily, 2, "0000");
  await daily.waitForTimeout(200);
  await daily.keyboard.press("Escape");
  const dailyText = await waitFor(daily, () => kroupelReplay.lastText(), "the daily game's record");
  const today = new Date().toISOString().slice(0, 10);
  check(dailyText.includes("\nfields daily " + today + "\n") ||
        dailyText.includes("\nfields daily " + new Date(Date.now() - 60000).toISOString().slice(0, 10) + "\n"),
        `the daily game's record: ${dailyText.split("\n").slice(0, 6).join(" | ")}`);
  check(verifyNatively(dailyText).out.includes("(the daily game of "), "--verify says it is a daily game");
  await daily.close();

  // A link that holds no game, and fields that exclude each other.
  for (const [address, said] of [["#replay=tAAAA", "This link holds no game: line 1 holds a byte that is not plain text"],
                                 ["#replay=t" + base64url("hello\n"), "This link holds no game: it is not a kroupel replay"],
                                 ["#replay=zAAAA", "This link holds no game: it is not a replay's link"],
                                 ["#replay=%1B%5B2J", "This link holds no game: it is not a replay's link"],
                                 ["#replay=t" + base64url(text.replace("end ", "end 1")), "This link holds no game: "],
                                 ["?daily&random", "?daily and ?random exclude each other"]]) {
    const bad = await browser.newPage({ viewport: { width: 960, height: 600 } });
    failOnPageErrors(bad);
    await bad.goto(url + address);
    await bad.keyboard.press("Space");
    const shown = await waitFor(bad, () => !document.getElementById("replay-line").hidden &&
                                document.getElementById("replay-line").textContent, `the line for ${address}`);
    check(shown.startsWith(said), `${address}: the line says "${shown}"`);
    if (!address.startsWith("?")) await rowShown(bad, 6, "MELDANIX");  // and the game starts as ever
    await bad.close();
  }
});
