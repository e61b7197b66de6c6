// The page keeps its best players in the browser's local storage: a result
// played before a reload is in the table after it, and a stored table that
// cannot be read is left as it is, never drawn, and told once on the console.
//
// Usage: node kept_across_reload_test.cjs PAGE_FOLDER NODE_MODULES
"use strict";

const { servePage, launchChromium } = require("./page_session.cjs");

const [pageFolder, modulesFolder] = process.argv.slice(2);
const failures = [];
const KEY = "kroupel/best-players";

function check(condition, message) {
  if (condition) return;
  failures.push(message);
  console.log(`FAIL: ${message}`);
}

const rowText = (screen, row) =>
  screen.cells.slice((row - 1) * 160, row * 160).filter((_, i) => i % 2 === 0)
    .map(b => (b >= 32 && b < 127 ? String.fromCharCode(b) : "?")).join("");

async function waitForRow(page, row, text, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const screen = await page.evaluate(() => (Module.calledRun ? kroupelScreen() : null)).catch(() => null);
    if (screen && rowText(screen, row).includes(text)) return screen;
    await new Promise(resolve => setTimeout(resolve, 10));
  }
  return null;
}

// From a fresh load to the menu.
async function toMenu(page) {
  await page.keyboard.press("x");  // starts the page
  if (!(await waitForRow(page, 25, "Stiskni libovolnou kl"))) throw new Error("no title prompt");
  await page.keyboard.press("Enter");
  if (!(await waitForRow(page, 4, "Kroupel TOBLI - menu :"))) throw new Error("no menu");
  await page.waitForTimeout(100);
}

async function table(page) {
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Enter");
  const screen = await waitForRow(page, 24, "Stiskni cokoli pro n");
  if (!screen) throw new Error("no table");
  return screen;
}

(async () => {
  const server = await servePage(pageFolder);
  const browser = await launchChromium(modulesFolder);
  const warnings = [];
  try {
    const page = await browser.newPage();
    page.on("pageerror", error => check(false, `page error: ${error}`));
    page.on("console", message => {
      if (message.type() === "error") check(false, `console: ${message.text()}`);
      if (message.type() === "warning") warnings.push(message.text());
    });
    await page.goto(server.url);
    await toMenu(page);
    // The first board is always the same: down for two to four steps, then
    // left, eats a food and hits poison.
    await page.keyboard.press("Enter");
    if (!(await waitForRow(page, 2, "SKORE:"))) throw new Error("no board");
    await page.keyboard.press("ArrowDown");
    await page.waitForTimeout(700);
    await page.keyboard.press("ArrowLeft");
    if (!(await waitForRow(page, 13, "Tvoje inicialy ?"))) throw new Error("the result did not enter the table");
    await page.keyboard.type("ZQ");
    await page.keyboard.press("Enter");
    let screen = await waitForRow(page, 24, "Stiskni cokoli pro n");
    check(screen && rowText(screen, 12).includes("ZQ         "), "the new row is not in the table");
    const stored = await page.evaluate(key => localStorage.getItem(key), KEY);
    check(/^kroupel best players, version 1\n\[ZQ        \] 0001 \d\d-\d\d-\d{4} \d\d:\d\d:\d\d\nend\n$/.test(stored),
          `stored: ${JSON.stringify(stored)}`);

    await page.reload();
    await toMenu(page);
    screen = await table(page);
    check(rowText(screen, 12).includes("ZQ         "), `after the reload row 12 is ${rowText(screen, 12)}`);
    check(warnings.length === 0, `warnings: ${warnings.join(" / ")}`);

    // Hostile contents: a header right, then rows no table has.
    const hostile = "kroupel best players, version 1\n[\u001b[2J\u001b]0;x\u0007] 9999 01-01-2026 00:00:00\n" +
                    "[OWNED     ] 12345 01-01-2026 00:00:00\nend\n";
    await page.evaluate(([key, value]) => localStorage.setItem(key, value), [KEY, hostile]);
    await page.reload();
    await toMenu(page);
    screen = await table(page);
    for (let row = 12; row <= 20; row += 2)
      check(rowText(screen, row).includes("?????????? ? 0000"),  // "│" reads as "?"
            `row ${row} is ${rowText(screen, row)}`);
    for (let row = 1; row <= 25; ++row)
      check(!rowText(screen, row).includes("OWNED") && !rowText(screen, row).includes("9999"),
            `row ${row} shows the stored rows: ${rowText(screen, row)}`);
    check(await page.evaluate(key => localStorage.getItem(key), KEY) === hostile, "the stored table was changed");
    check(warnings.length === 1 && warnings[0].includes("could not be read (2 lines are not a row of the table)") &&
          warnings[0].includes("left as they are"), `warnings: ${warnings.join(" / ")}`);
  } catch (error) {
    check(false, error.stack || String(error));
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length === 0) console.log("the page kept its table across reloads");
  process.exit(failures.length === 0 ? 0 : 1);
})();
