// A held arrow key, then a turn, in Debian's chromium: keydown's repeats of
// the held key reach the game marked as repeats, so they build no backlog
// in the key buffer and the turn acts at the very next step, however long
// the key was held and however fast it repeated.
//
// Usage: node page_held_key_test.cjs PAGE_FOLDER NODE_MODULES
"use strict";

const { check, failOnPageErrors, runPageTest } = require("./page_session.cjs");
const { waitForScreen, findHead, ARROWS, freeRun, longestRun, turnAcross, startGame, stepsSoFar, screenDump } =
  require("./page_screen.cjs");

const STEP_MS = 280;

// How long the key is held, when the keyboard starts repeating it and how
// fast: a desktop's repeat, the same held longer, a fast keyboard.
const CASES = [
  { holdMs: 1000, delayMs: 660, perSecond: 25 },
  { holdMs: 1500, delayMs: 660, perSecond: 25 },
  { holdMs: 1500, delayMs: 250, perSecond: 33 },
];

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Presses key, repeats it as a keyboard does while it is held, lets it go.
async function holdKey(page, key, { holdMs, delayMs, perSecond }) {
  const start = Date.now();
  await page.keyboard.down(key);
  await sleep(delayMs);
  // A second keyboard.down of a held key is a keydown with repeat set.
  for (let n = 1; Date.now() - start < holdMs; ++n) {
    await page.keyboard.down(key);
    const next = start + delayMs + (n * 1000) / perSecond;
    await sleep(Math.max(0, next - Date.now()));
  }
  await page.keyboard.up(key);
}

async function checkCase(browser, url, c) {
  const name = `held ${c.holdMs} ms, ${c.perSecond} repeats/s after ${c.delayMs} ms`;
  const page = await browser.newPage();
  failOnPageErrors(page);
  try {
    await page.goto(url);
    const board = await startGame(page);
    const head = findHead(board);
    const held = longestRun(board, head);
    const needed = Math.ceil(c.holdMs / STEP_MS) + 3;
    if (freeRun(board, head, held) < needed)
      throw new Error(`${name}: no free run of ${needed} cells from the head:\n${screenDump(board)}`);
    const turn = turnAcross(held);
    // The steps sounded when the turn's keydown reaches the page.
    await page.evaluate(turnKey => {
      addEventListener("keydown", event => {
        if (event.key === turnKey) window.stepsAtTurn = kroupelTones.filter(t => t.pitch === 400).length;
      });
    }, turn);

    await page.evaluate(() => {
      window.repeatsSeen = 0;
      addEventListener("keydown", event => { if (event.repeat) ++window.repeatsSeen; });
    });
    await holdKey(page, held, c);
    const line = findHead(await waitForScreen(page, "the head", s => findHead(s) !== null));
    await sleep(40);
    await page.keyboard.press(turn);
    const at = await page.evaluate(() => window.stepsAtTurn);
    check((await page.evaluate(() => window.repeatsSeen)) > 3, `${name}: the keyboard did not repeat`);
    // Off the held key's line: the turn has acted. Each step after it takes
    // the head one cell further across, so however late the screen is read,
    // the distance across tells at which step the turn acted.
    const across = h => (ARROWS[held][1] === 0 ? Math.abs(h.row - line.row) : Math.abs(h.column - line.column));
    const turned = await waitForScreen(page, "the turn", s => findHead(s) && across(findHead(s)) > 0, 10000)
      .catch(() => null);
    if (!turned) {
      check(false, `${name}: the turn never acted`);
      return;
    }
    const steps = await stepsSoFar(page);
    const actedAt = steps - across(findHead(turned)) + 1 - at;
    check(actedAt === 1, `${name}: the turn acted at the ${actedAt}. step after it was pressed, not at the next`);
  } finally {
    await page.close();
  }
}

runPageTest("the page's held keys passed", async ({ browser, url }) => {
  for (const c of CASES) await checkCase(browser, url, c);
});
