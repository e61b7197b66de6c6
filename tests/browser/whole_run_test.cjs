// The page in Debian's chromium, played through one run as a player would:
// the start key, the title, the menu, a game steered to one food and then to
// its death, the initials, the table, KONEC and A, and the page's last line.
// At each screen the canvas is compared with the picture function's drawing
// of the cells the page shows (picture_check), and at the end the tones the
// page placed on the audio clock are checked against the program's stamps.
//
// Usage: node whole_run_test.cjs PAGE_FOLDER NODE_MODULES PICTURE_CHECK
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { check, fail, failOnPageErrors, runPageTest } = require("./page_session.cjs");
const { rowText, textAt, charAt, screenDump, readScreen, waitForScreen, menuShown, boardShown, startLineShown,
        ENDED_LINE } = require("./page_screen.cjs");
const { pathToFood } = require("./food_route.cjs");

const pictureCheck = process.argv[4];
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "kroupel-page-"));

// The canvas against draw_picture of the cells and blink phase the page
// says it drew, both read in one go.
async function checkPicture(page, name) {
  const shown = await page.evaluate(() => {
    // Read from a copy, so that the page's own canvas stays as the page made it.
    const canvas = document.getElementById("screen");
    const copy = new OffscreenCanvas(canvas.width, canvas.height);
    const context = copy.getContext("2d", { willReadFrequently: true });
    context.drawImage(canvas, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const screen = kroupelScreen();
    const tail = [screen.cursorColumn, screen.cursorRow, screen.cursorStartLine,
                  screen.cursorEndLine, screen.textShown ? 1 : 0, screen.cursorShown ? 1 : 0];
    let canvasText = "";
    for (let i = 0; i < pixels.length; i += 0x8000)
      canvasText += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
    return { cells: screen.cells.concat(tail), canvas: btoa(canvasText) };
  });
  const cellsFile = path.join(scratch, `${name}.cells`);
  const canvasFile = path.join(scratch, `${name}.rgba`);
  fs.writeFileSync(cellsFile, Buffer.from(shown.cells));
  fs.writeFileSync(canvasFile, Buffer.from(shown.canvas, "base64"));
  const result = childProcess.spawnSync(pictureCheck, [cellsFile, canvasFile], { encoding: "utf8" });
  check(result.status === 0, `the canvas at ${name} is not the picture of its cells: ${result.stdout}${result.stderr}`);
}

// The page's time zone is far from the machine's and from UTC, by hours and
// by minutes: the game's clock must read the page's local time.
const TIME_ZONE = "Pacific/Chatham";

// Evaluated in the page: the second of the day in the page's time zone.
function localSecondOfDay() {
  const now = new Date();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds();
}

// The time of day the table gives the game's end (taken after the death
// tune) lies between the death and the table, on the page's local clock.
function checkEndTime(tableRows, deathSeen, tableSeen) {
  const match = /ABC\s.*0001\s.*?(\d\d):(\d\d):(\d\d)/.exec(tableRows);
  if (!match) {
    fail(`no end time beside ABC in the table:\n${tableRows}`);
    return;
  }
  const end = Number(match[1]) * 3600 + Number(match[2]) * 60 + Number(match[3]);
  const DAY = 24 * 3600;
  const sinceDeath = (end - deathSeen + DAY) % DAY, untilTable = (tableSeen - end + DAY) % DAY;
  check(sinceDeath <= 60 && untilTable <= 60,
        `the game ended at ${match[1]}:${match[2]}:${match[3]}, between ${deathSeen} s and ${tableSeen} s of the page's day`);
}

async function press(page, key) {
  await page.keyboard.press(key);
}

async function playRun(page) {
  let screen = await waitForScreen(page, "the start line", startLineShown("cs"));
  await checkPicture(page, "start");
  check((await page.evaluate(() => kroupelTones.length)) === 0, "a tone before the start key");

  await press(page, "x");
  screen = await waitForScreen(page, "the title's prompt",
                               s => textAt(s, 30, 25, 26) === "Stiskni libovolnou klávesu");
  // The start key is not the program's: the title waits with its tune.
  await page.waitForTimeout(600);
  screen = await readScreen(page);
  check(textAt(screen, 30, 25, 26) === "Stiskni libovolnou klávesu", "the start key went on to the title");
  check(textAt(screen, 32, 6, 19) === "MELDANIX uvádí hru:", "the title's presenter line");
  await checkPicture(page, "title");

  await press(page, "Enter");
  await waitForScreen(page, "the menu", menuShown);
  await checkPicture(page, "menu");
  // In the menu's silence the page parks its audio; the game's first click
  // wakes it.
  await page.waitForTimeout(1600);
  check((await page.evaluate(() => kroupelPage.audioState())) === "suspended",
        `the audio is ${await page.evaluate(() => kroupelPage.audioState())} in the silent menu`);

  await press(page, "Enter");
  screen = await waitForScreen(page, "the board", boardShown);
  await checkPicture(page, "board");
  const route = pathToFood(screen);
  if (!route) throw new Error(`no food in reach of one turn on the board:\n${screenDump(screen)}`);
  // Only the changed cells go to the canvas: while the creature runs the
  // first leg, its old and new head cells in each step.
  await page.evaluate(() => {
    const put = kroupelPage.putPicture;
    window.putPixels = 0;
    kroupelPage.putPicture = function (heap, address, x, y, width, height) {
      window.putPixels += width * height;
      return put.call(this, heap, address, x, y, width, height);
    };
  });
  const clicksBefore = await page.evaluate(() => kroupelTones.length);
  await press(page, route.first);
  await waitForScreen(page, "the head at the turn",
                      s => charAt(s, route.turn.column, route.turn.row) === "#".charCodeAt(0), 30000);
  const { putPixels, steps } = await page.evaluate(n => ({ putPixels, steps: kroupelTones.length - n }), clicksBefore);
  console.log(`first leg: ${steps} steps, ${putPixels / (9 * 16)} cells drawn`);
  check(steps > 0 && putPixels <= steps * 4 * 9 * 16,
        `${putPixels} pixels drawn over ${steps} steps of one segment (at most 4 cells a step)`);
  await press(page, route.second);
  check((await page.evaluate(() => kroupelPage.audioState())) === "running", "the audio did not wake for the game");
  screen = await waitForScreen(page, "a food eaten", s => textAt(s, 67, 2, 4) === "0001" || !boardShown(s), 30000);
  check(textAt(screen, 67, 2, 4) === "0001", `the score after one food: ${rowText(screen, 2)}`);
  // On in the same direction until the wall, poison or the body ends it.
  screen = await waitForScreen(page, "a death", s => rowText(s, 1).trim() !== "", 30000);
  const deathSeen = await page.evaluate(localSecondOfDay);
  const death = rowText(screen, 1).trim();
  check(["NARAZIL JSEM...  UMIRAM !!!!", "PRAVE JSEM SEZRAL JED...   UMIRAM !!!!", "SEBE SAM NESEZERU !!!!"]
          .includes(death), `the death message: ${death}`);
  await checkPicture(page, "death");

  screen = await waitForScreen(page, "the initials prompt", s => textAt(s, 22, 13, 16) === "Tvoje inicialy ?");
  await checkPicture(page, "initials");
  for (const key of ["A", "B", "C", "Enter"]) await press(page, key);
  screen = await waitForScreen(page, "the table",
                               s => textAt(s, 26, 24, 33) === "Stiskni cokoli pro návrat do menu");
  const tableRows = Array.from({ length: 25 }, (_, i) => rowText(screen, i + 1)).join("\n");
  check(/ABC\s.*0001/.test(tableRows), `the table holds ABC with 0001:\n${tableRows}`);
  checkEndTime(tableRows, deathSeen, await page.evaluate(localSecondOfDay));
  await checkPicture(page, "table");

  await press(page, "m");
  await waitForScreen(page, "the menu again", menuShown);
  await press(page, "End");
  await press(page, "Enter");
  await waitForScreen(page, "the quit box", s => textAt(s, 30, 22, 13) === "Jsi si jist ?");
  await checkPicture(page, "quit box");
  await press(page, "A");
  screen = await waitForScreen(page, "the page's last line",
                               s => rowText(s, 13).trim() === ENDED_LINE.cs);
  for (let row = 1; row <= 25; ++row)
    if (row !== 13) check(rowText(screen, row).trim() === "", `row ${row} after the end: ${rowText(screen, row)}`);
  check((await page.evaluate(() => kroupelPage.page.exitCode)) === 0, "the exit code is 0");
  // The page's keys are the browser's again.
  await page.evaluate(() => addEventListener("keydown", event => { window.lastPrevented = event.defaultPrevented; }));
  await press(page, "ArrowDown");
  check((await page.evaluate(() => window.lastPrevented)) === false, "the page still takes keys after the end");
  await checkPicture(page, "end");
}

// The page's tone log: each tone as the program stamped it (start, stop in
// ms of the page's clock) and where it went on the audio clock (s).
function checkTones(tones) {
  check(tones.length > 0, "no tones");
  for (const [i, t] of tones.entries()) {
    const where = `tone ${i} (${t.pitch} Hz at ${t.start} ms)`;
    if (t.stop === null || t.audioStop === null) {
      fail(`${where} never stopped`);
      continue;
    }
    // Lengths on the audio clock are the program's lengths, whenever the
    // page's thread happened to run.
    check(Math.abs((t.audioStop - t.audioStart) * 1000 - (t.stop - t.start)) < 0.001,
          `${where}: ${(t.stop - t.start).toFixed(3)} ms stamped, ${((t.audioStop - t.audioStart) * 1000).toFixed(3)} ms scheduled`);
    // A tone after silence is placed ahead of the audio clock, so it sounds
    // from its first edge. (A pitch change within a sound is placed where
    // the sound's time stamps put it, ahead by the lead unless the page's
    // thread was held up longer than that.)
    if (t.afterSilence)
      check(t.audioStart >= t.audioNow, `${where} placed ${(t.audioNow - t.audioStart) * 1000} ms in the past`);
    // Edges never go back in time.
    if (i > 0 && tones[i - 1].audioStop !== null)
      check(t.audioStart >= tones[i - 1].audioStop - 1e-9, `${where} placed before the end of the tone before it`);
  }
  const length = t => t.stop - t.start;
  // A delay never ends early, so no tone is shorter than the program holds
  // it. It may be longer when the page's thread woke more than the console's
  // catch-up (5 ms) late before it began, which a busy machine does now and
  // then; most tones are exact.
  const lastsLong = (list, ms, what) => {
    const short = list.filter(t => length(t) < ms - 0.01);
    check(short.length === 0, `${what}: ${short.length} shorter than ${ms} ms (${short.map(length).join(", ")})`);
    const exact = list.filter(t => Math.abs(length(t) - ms) < 0.01).length;
    check(exact >= 0.8 * list.length, `${what}: only ${exact} of ${list.length} last ${ms} ms`);
  };
  // The title's slide: 80 tones of 30 ms from 400 Hz up by 3, one after another.
  const slide = tones.slice(0, 80);
  slide.forEach((t, i) => check(t.pitch === 400 + 3 * i, `slide tone ${i} at ${t.pitch} Hz`));
  lastsLong(slide, 30, "the title's slide");
  // The step clicks of the game: 400 Hz, 10 ms.
  const clicks = tones.slice(80).filter(t => t.pitch === 400 && length(t) < 100);
  check(clicks.length >= 3, `${clicks.length} step clicks`);
  lastsLong(clicks, 10, "the step clicks");
  // The death tune: 500, 400, 300, 200 Hz, 500 ms each, one after another.
  const tune = tones.findIndex((t, i) => [500, 400, 300, 200].every((hz, k) => tones[i + k] && tones[i + k].pitch === hz));
  check(tune >= 0, "no death tune");
  if (tune >= 0) {
    [500, 400, 300, 200].forEach((hz, k) => {
      const t = tones[tune + k];
      check(length(t) >= 500 - 0.01 && length(t) < 550, `death tune note ${k}: ${t.pitch} Hz, ${length(t)} ms`);
      if (k > 0) check(t.start === tones[tune + k - 1].stop, `death tune note ${k} does not follow at once`);
    });
    // The results screen types with 20 ms clicks at 440 Hz (740 Hz for a space).
    const typed = tones.slice(tune + 4).filter(t => t.pitch === 440 || t.pitch === 740);
    check(typed.length > 10, `${typed.length} typing clicks`);
    lastsLong(typed, 20, "the typing clicks");
  }
}

runPageTest("the whole run in the page passed", async ({ browser, url }) => {
  const page = await browser.newPage({ viewport: { width: 960, height: 540 }, timezoneId: TIME_ZONE });
  failOnPageErrors(page, ["error", "warning"]);
  await page.goto(url);
  await playRun(page);
  checkTones(await page.evaluate(() => kroupelTones));
}, passed => {
  if (passed) fs.rmSync(scratch, { recursive: true, force: true });
  else console.log(`the pictures compared are in ${scratch}`);
});
