// What the page shows, read as the program's cells (kroupelScreen), for the
// page's tests: the text of a row, a cell's character, waiting for a screen.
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

module.exports = { rowText, textAt, charAt, screenDump, readScreen, waitForScreen, findHead, menuShown, boardShown };
