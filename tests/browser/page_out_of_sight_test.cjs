// Out of sight the page stands still, in Debian's chromium: while the page
// is hidden (visibilitychange) or has lost the focus it had (Tab out of the
// page), the program's clock stands still, the creature takes no step and
// the audio context is suspended; back in sight the game goes on where it
// stood, the sound with it, and a key pressed meanwhile acts at the next
// step, neither lost nor doubled.
//
// A headless browser has no tabs to switch nor windows to minimise: the
// test tells the page it is hidden as the browser would, through
// document.visibilityState and a visibilitychange event.
//
// Usage: node page_out_of_sight_test.cjs PAGE_FOLDER NODE_MODULES
"use strict";

const { tabOutOfPage, check, failOnPageErrors, runPageTest } = require("./page_session.cjs");
const { readScreen, waitForScreen, findHead, ARROWS, longestRun, turnAcross, startGame, stepsSoFar, screenDump } =
  require("./page_screen.cjs");

const STEP_MS = 280;
const AWAY_MS = 2000;

// How the page is taken out of sight and brought back: hidden as a tab in
// the background is, or the focus taken by Tab and given back.
const WAYS = [
  {
    name: "hidden",
    away: page => page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
    }),
    back: page => page.evaluate(() => {
      delete document.visibilityState;
      delete document.hidden;
      document.dispatchEvent(new Event("visibilitychange"));
    }),
  },
  {
    name: "without the focus",
    away: page => tabOutOfPage(page),
    back: page => page.evaluate(() => window.focus()),
  },
];

const sameHead = (a, b) => a && b && a.column === b.column && a.row === b.row;

// The state of the run: the head, the steps, the program's clock, the audio.
async function snapshot(page) {
  const screen = await readScreen(page);
  const page_ = await page.evaluate(() => ({
    clockMs: kroupelPage.programNowMs(), audio: kroupelPage.audioState(), still: kroupelPage.standingStill(),
  }));
  return { head: findHead(screen), steps: await stepsSoFar(page), ...page_ };
}

async function checkWay(browser, url, way) {
  const page = await browser.newPage();
  failOnPageErrors(page);
  try {
    await page.goto(url);
    const board = await startGame(page);
    // Off along the longest free run, then a turn across it, pressed while
    // out of sight.
    const head = findHead(board);
    const first = longestRun(board, head);
    const turn = turnAcross(first);
    const stepsAtStart = await stepsSoFar(page);
    await page.keyboard.press(first);
    await page.waitForFunction(n => kroupelTones.filter(t => t.pitch === 400).length >= n + 2, stepsAtStart);
    await page.waitForTimeout(STEP_MS / 2);

    await way.away(page);
    const away = await snapshot(page);
    check(away.still, `${way.name}: the page does not stand still`);
    await page.waitForTimeout(AWAY_MS / 2);
    await page.keyboard.press(turn);
    await page.waitForTimeout(AWAY_MS / 2);
    const stillAway = await snapshot(page);
    check(stillAway.steps === away.steps, `${way.name}: ${stillAway.steps - away.steps} steps while out of sight`);
    check(sameHead(stillAway.head, away.head), `${way.name}: the creature moved out of sight`);
    check(stillAway.clockMs - away.clockMs < 1, `${way.name}: the program's clock ran ${stillAway.clockMs - away.clockMs} ms out of sight`);
    check(stillAway.audio === "suspended", `${way.name}: the audio is ${stillAway.audio} out of sight`);

    await way.back(page);
    // The next step goes on from where the creature stood, and is the turn.
    const turned = await waitForScreen(page, "the turn", s => !sameHead(findHead(s), stillAway.head), 3000);
    const next = findHead(turned);
    const [dc, dr] = ARROWS[turn];
    check(next.column === stillAway.head.column + dc && next.row === stillAway.head.row + dr,
          `${way.name}: from ${JSON.stringify(stillAway.head)} the head went to ${JSON.stringify(next)}, not one ${turn}\n${screenDump(turned)}`);
    const back = await snapshot(page);
    check(back.steps === stillAway.steps + 1, `${way.name}: the turn came ${back.steps - stillAway.steps} steps after the return`);
    check(!back.still && back.audio === "running", `${way.name}: back in sight the page stands still or the audio is ${back.audio}`);
    // The step's click is placed ahead of the audio clock as before.
    const click = await page.evaluate(() => kroupelTones[kroupelTones.length - 1]);
    check(click.audioStart >= click.audioNow, `${way.name}: the first click back is placed in the past`);
  } finally {
    await page.close();
  }
}

runPageTest("the page out of sight passed", async ({ browser, url }) => {
  for (const way of WAYS) await checkWay(browser, url, way);
});
