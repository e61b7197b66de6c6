// Two tabs of the page that keep a result at the same instant both keep it,
// and each result's game with it: the tabs take turns through the browser's
// Web Locks, each adding its result (and its game) to what the other kept.
//
// Usage: node two_tabs_saving_test.cjs PAGE_FOLDER NODE_MODULES
"use strict";

const { check, failOnPageErrors, runPageTest } = require("./page_session.cjs");
const { rowText, waitForRow, czechMenu, firstBoardToInitials } = require("./page_screen.cjs");

const KEY = "kroupel/best-players";
const GAMES_KEY = "kroupel/best-games";

// The name a row's game is kept under, from the row's fields (name, score,
// time, date): 16 hex digits of their 64-bit FNV-1a hash, a byte 0xff after
// each field.
function rowGameName(name, score, date, time) {
  const prime = 0x100000001b3n, mask = (1n << 64n) - 1n;
  let hash = 0xcbf29ce484222325n;
  for (const part of [name, score, time, date]) {
    for (const byte of Buffer.from(part, "latin1")) hash = ((hash ^ BigInt(byte)) * prime) & mask;
    hash = ((hash ^ 0xffn) * prime) & mask;
  }
  return "row-" + hash.toString(16).padStart(16, "0") + ".txt";
}

// The games of the rows: name to game.
function rowGames(text) {
  const games = new Map();
  const lines = /^kroupel games of the best players, version 1\n/;
  if (!lines.test(text)) return games;
  let at = text.indexOf("\n") + 1;
  for (;;) {
    const end = text.indexOf("\n", at);
    if (end < 0) return games;
    const head = text.slice(at, end).split(" ");
    if (head[0] !== "game") return games;
    const length = Number(head[2]);
    games.set(head[1], text.slice(end + 1, end + 1 + length));
    at = end + 1 + length;
  }
}

// From a fresh load to the initials of a result: the first board is always
// the same, and down then left eats a food and hits poison.
async function toInitials(page, url) {
  await page.goto(url);
  await czechMenu(page);
  await firstBoardToInitials(page);
}

runPageTest("both tabs kept their results", async ({ browser, url }) => {
  // One browser profile: the tabs share the local storage and the locks.
  const context = await browser.newContext();
  const tabs = [await context.newPage(), await context.newPage()];
  for (const tab of tabs) failOnPageErrors(tab, ["error", "warning"]);
  // Both tabs are at their initials before either saves.
  await Promise.all(tabs.map(tab => toInitials(tab, url)));
  await tabs[0].keyboard.type("AA");
  await tabs[1].keyboard.type("BB");
  await Promise.all(tabs.map(tab => tab.waitForTimeout(200)));
  await Promise.all(tabs.map(tab => tab.keyboard.press("Enter")));
  const screens = await Promise.all(tabs.map(tab => waitForRow(tab, 24, "Stiskni cokoli pro n")));
  const stored = await tabs[0].evaluate(key => localStorage.getItem(key), KEY);
  check(/^kroupel best players, version 1\n\[(AA|BB)        \] 0001 [-\d]{10} [:\d]{8}\n\[(AA|BB)        \] 0001 [-\d]{10} [:\d]{8}\nend\n$/
          .test(stored) && stored.includes("[AA") && stored.includes("[BB"),
        `stored: ${JSON.stringify(stored)}`);
  // Each row's game is kept under its row's name.
  const games = rowGames(await tabs[0].evaluate(key => localStorage.getItem(key) || "", GAMES_KEY));
  const rows = [...stored.matchAll(/^\[(.{10})\] (\d{4}) ([-\d]{10}) ([:\d]{8})$/gm)];
  check(rows.length === 2 && games.size === 2, `rows ${rows.length}, games ${[...games.keys()]}`);
  for (const [, name, score, date, time] of rows) {
    const game = games.get(rowGameName(name, score, date, time));
    check(game && game.startsWith("kroupel replay 1\n"), `no game for the row of ${name.trim()}`);
  }
  const last = await tabs[0].evaluate(() => localStorage.getItem("kroupel/last-game") || "");
  check(last.startsWith("kroupel replay 1\n"), "no latest game");
  // The tab that saved second shows both; the first shows its own at least.
  const both = screens.filter(screen => screen && [12, 14].map(row => rowText(screen, row)).join("").includes("AA") &&
                                        [12, 14].map(row => rowText(screen, row)).join("").includes("BB"));
  check(both.length >= 1, "no tab shows both results");
  for (const tab of tabs)
    check(await tab.evaluate(() => document.getElementById("kept-notice").hidden), "a tab tells of a problem");
  await context.close();
});
