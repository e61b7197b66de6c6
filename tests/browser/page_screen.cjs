// What the page shows, read as the program's cells (kroupelScreen), for the
// page's tests: the text of a row, a cell's character, waiting for a screen
// or a row.
"use strict";

// Code page 437 as far as the game's screens need it.
function cp437Text(bytes) {
  return bytes.map(b => (b === 0xA0 ? "á" : b === 0xA1 ? "í" : b >= 32 && b < 127 ? String.fromCharCode(b) : "?"))
    .join("");
}

function rowText(screen, row) {
  const cells = screen.cells.slice((row - 1) * 160, row * 160).filter((_, i) => i % 2 === 0);
  return cp437Text(cells);
}

function textAt(screen, column, row, length) {
  return rowText(screen, row).substr(column - 1, length);
}

function charAt(screen, column, row) {
  return screen.cells[((row - 1) * 80 + (column - 1)) * 2];
}

function screenDump(screen) {
  return Array.from({ length: 25 }, (_, i) => `${String(i + 1).padStart(2)}|${rowText(screen, i + 1)}`)
    .join("\n");
}

const readScreen = page => page.evaluate(() => kroupelScreen());

async function waitForScreen(page, description, predicate, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  let screen = null;
  while (Date.now() < until) {
    screen = await page.evaluate(() => (Module.calledRun ? kroupelScreen() : null)).catch(() => null);
    if (screen && predicate(screen)) return screen;
    await new Promise(resolve => setTimeout(resolve, 10));
  }
  throw new Error(`timed out waiting for ${description}; the page shows:\n${screen ? screenDump(screen) : "nothing"}`);
}

// Waits for a row that holds text: the screen then, or null when it never
// came.
async function waitForRow(page, row, text, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const screen = await page.evaluate(() => (Module.calledRun ? kroupelScreen() : null)).catch(() => null);
    if (screen && rowText(screen, row).includes(text)) return screen;
    await new Promise(resolve => setTimeout(resolve, 10));
  }
  return null;
}

const HEAD = "#".charCodeAt(0);

// The creature's head on the board, { column, row }, or null.
function findHead(screen) {
  for (let row = 3; row <= 24; ++row)
    for (let column = 1; column <= 80; ++column)
      if (charAt(screen, column, row) === HEAD) return { column, row };
  return null;
}

const menuShown = s => textAt(s, 31, 4, 22) === "Kroupel TOBLI - menu :";
const boardShown = s => textAt(s, 60, 2, 7) === "SKORE: " && charAt(s, 1, 3) === 0xDB;
const titlePromptShown = s => textAt(s, 30, 25, 26) === "Stiskni libovolnou klávesu";

// The page's own lines on row 13, in the page's language (Czech unless
// the address names English).
const START_LINE = { cs: "Stiskni klávesu nebo klepni na obrazovku", en: "Press any key or tap the screen to start" };
const ENDED_LINE = { cs: "Konec hry. Novou hru spustí obnovení stránky.",
                     en: "The game has ended. Reload the page to play it again." };
const startLineShown = (lang = "cs") => s => rowText(s, 13).trim() === START_LINE[lang];

// The arrow keys and the way each moves the head: [columns, rows].
const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

// How many free cells lie ahead of the head in an arrow's direction.
function freeRun(screen, head, arrow) {
  const [dc, dr] = ARROWS[arrow];
  let cells = 0;
  for (let c = head.column + dc, r = head.row + dr; charAt(screen, c, r) === 0x20; c += dc, r += dr) ++cells;
  return cells;
}

// The arrow along which the most free cells lie ahead of the head.
function longestRun(screen, head) {
  return Object.keys(ARROWS).sort((a, b) => freeRun(screen, head, b) - freeRun(screen, head, a))[0];
}

// A turn across an arrow's line: left from up or down, up from left or right.
const turnAcross = arrow => (ARROWS[arrow][0] === 0 ? "ArrowLeft" : "ArrowUp");

// From a fresh page to a new game's board: the start key, the title, the
// menu's first item.
async function startGame(page) {
  await page.keyboard.press("x");
  await waitForScreen(page, "the title's prompt", titlePromptShown);
  await page.keyboard.press("Enter");
  await waitForScreen(page, "the menu", menuShown);
  await page.keyboard.press("Enter");
  return waitForScreen(page, "the board", boardShown);
}

// Waits for a row that holds text: the screen then; a row that never comes
// fails the test with what the page shows.
const rowShown = (page, row, text, timeoutMs = 20000) =>
  waitForScreen(page, `"${text}" on row ${row}`, screen => rowText(screen, row).includes(text), timeoutMs);

// From a fresh load of the Czech page to its menu: a key starts the page,
// Enter ends the title.
async function czechMenu(page) {
  await page.keyboard.press("x");
  await rowShown(page, 25, "Stiskni libovolnou kl");
  await page.keyboard.press("Enter");
  await rowShown(page, 4, "Kroupel TOBLI - menu :");
  await page.waitForTimeout(100);
}

// From the menu, the first board of the fixed fields: down for two to four
// steps, then left eats a food and hits poison; up to the prompt for the
// initials.
async function firstBoardToInitials(page) {
  await page.keyboard.press("Enter");
  await rowShown(page, 2, "SKORE:");
  await page.keyboard.press("ArrowDown");
  await page.waitForTimeout(700);
  await page.keyboard.press("ArrowLeft");
  await rowShown(page, 13, "Tvoje inicialy ?");
}

// The step clicks the page has sounded so far: one a step of the creature.
const stepsSoFar = page => page.evaluate(() => kroupelTones.filter(t => t.pitch === 400).length);

module.exports = { rowText, textAt, charAt, screenDump, readScreen, waitForScreen, waitForRow, rowShown, czechMenu,
                   firstBoardToInitials, findHead, menuShown,
                   boardShown, titlePromptShown, START_LINE, ENDED_LINE, startLineShown, ARROWS, freeRun, longestRun, turnAcross, startGame, stepsSoFar };
