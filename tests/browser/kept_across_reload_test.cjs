// The page keeps its best players in the browser's local storage: a result
// played before a reload is in the table after it, and a stored table that
// is damaged is never drawn, is moved aside under a key that says so, and is
// told once on the console and in a line under the picture.
//
// Usage: node kept_across_reload_test.cjs PAGE_FOLDER NODE_MODULES
"use strict";

const { check, failOnPageErrors, runPageTest } = require("./page_session.cjs");
const { rowText, waitForRow, czechMenu, firstBoardToInitials } = require("./page_screen.cjs");

const KEY = "kroupel/best-players";

async function table(page) {
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Enter");
  const screen = await waitForRow(page, 24, "Stiskni cokoli pro n");
  if (!screen) throw new Error("no table");
  return screen;
}

runPageTest("the page kept its table across reloads", async ({ browser, url }) => {
  const warnings = [];
  const page = await browser.newPage();
  failOnPageErrors(page, ["error"]);
  page.on("console", message => {
    if (message.type() === "warning") warnings.push(message.text());
  });
  await page.goto(url);
  await czechMenu(page);
  await firstBoardToInitials(page);
  await page.keyboard.type("ZQ");
  await page.keyboard.press("Enter");
  let screen = await waitForRow(page, 24, "Stiskni cokoli pro n");
  check(screen && rowText(screen, 12).includes("ZQ         "), "the new row is not in the table");
  const stored = await page.evaluate(key => localStorage.getItem(key), KEY);
  check(/^kroupel best players, version 1\n\[ZQ        \] 0001 \d\d-\d\d-\d{4} \d\d:\d\d:\d\d\nend\n$/.test(stored),
        `stored: ${JSON.stringify(stored)}`);

  await page.reload();
  await czechMenu(page);
  screen = await table(page);
  check(rowText(screen, 12).includes("ZQ         "), `after the reload row 12 is ${rowText(screen, 12)}`);
  check(warnings.length === 0, `warnings: ${warnings.join(" / ")}`);

  // Hostile contents: a header right, then rows no table has.
  const hostile = "kroupel best players, version 1\n[\u001b[2J\u001b]0;x\u0007] 9999 01-01-2026 00:00:00\n" +
                  "[OWNED     ] 12345 01-01-2026 00:00:00\nend\n";
  await page.evaluate(([key, value]) => localStorage.setItem(key, value), [KEY, hostile]);
  await page.reload();
  await czechMenu(page);
  screen = await table(page);
  for (let row = 12; row <= 20; row += 2)
    check(rowText(screen, row).includes("?????????? ? 0000"),  // "│" reads as "?"
          `row ${row} is ${rowText(screen, row)}`);
  for (let row = 1; row <= 25; ++row)
    check(!rowText(screen, row).includes("OWNED") && !rowText(screen, row).includes("9999"),
          `row ${row} shows the stored rows: ${rowText(screen, row)}`);
  const kept = await page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map(k => [k, localStorage.getItem(k)])));
  const asideKeys = Object.keys(kept).filter(key => /^kroupel\/best-players\.damaged-\d{8}-\d{6}$/.test(key));
  check(asideKeys.length === 1 && kept[asideKeys[0]] === hostile, `kept: ${JSON.stringify(kept)}`);
  check(kept[KEY] === "kroupel best players, version 1\nend\n", `the new table: ${JSON.stringify(kept[KEY])}`);
  check(warnings.length === 1 && warnings[0].includes("could not be read (2 lines are not a row of the table)") &&
        warnings[0].includes(`moved to the local storage (${asideKeys[0]})`), `warnings: ${warnings.join(" / ")}`);
  // The player reads it under the picture, in the page's language.
  const line = await page.evaluate(() => {
    const notice = document.getElementById("kept-notice");
    const box = notice.getBoundingClientRect();
    return { hidden: notice.hidden, text: notice.textContent, top: box.top, height: box.height,
             pictureBottom: document.getElementById("shown").getBoundingClientRect().bottom };
  });
  check(!line.hidden && line.height > 0 && line.text.startsWith("Nepodařilo se přečíst tabulku nejlepších hráčů") &&
        line.text.includes("(2 řádky nejsou řádkem tabulky)") && line.text.includes(`přesunuto do ${asideKeys[0]}`),
        `the line under the picture: ${JSON.stringify(line)}`);
});
