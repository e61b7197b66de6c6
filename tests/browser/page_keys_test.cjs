// The page's keys in Debian's chromium: the start key pressed while the
// program is still loading is kept, and the page's own handling of the game's keys is prevented while
// other keys keep theirs.
//
// Usage: node page_keys_test.cjs PAGE_FOLDER NODE_MODULES
"use strict";

const { tabOutOfPage, check, failOnPageErrors, runPageTest } = require("./page_session.cjs");
const { rowText, waitForRow } = require("./page_screen.cjs");

runPageTest("the page's keys passed", async ({ browser, url }) => {
  const page = await browser.newPage();
  failOnPageErrors(page, ["error", "warning"]);
  // The program is held back until the keys are in.
  let release;
  const released = new Promise(resolve => { release = resolve; });
  await page.route("**/kroupel.wasm", async route => {
    await released;
    await route.continue();
  });
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.keyboard.press("x");  // starts the page once the program is there
  check(!(await page.evaluate(() => Module.calledRun || kroupelPage.page.firstFrameMs !== null)),
        "the program had loaded before the key");
  release();
  await page.waitForFunction(() => Module.calledRun && kroupelTones.length > 0);
  // Which keydowns the page takes from the browser: pressed while the
  // title's banner slides in, which flushes them before its prompt.
  await page.evaluate(() => {
    window.keydowns = [];
    addEventListener("keydown", event => {
      window.keydowns.push({ key: event.key, ctrl: event.ctrlKey, prevented: event.defaultPrevented });
    });
  });
  const taken = ["ArrowDown", "ArrowUp", "ArrowLeft", "ArrowRight", "PageDown", "PageUp", "Home",
                 "End", "Insert", "Delete", " ", "Backspace", "Enter", "Escape", "F1", "F10", "a", "/"];
  const left = ["Tab", "F12", "Control+a", "Control+ArrowLeft"];
  for (const key of [...taken, ...left]) await page.keyboard.press(key);
  const keydowns = await page.evaluate(() => window.keydowns.filter(k => k.key !== "Control"));
  check(keydowns.length === taken.length + left.length, `${keydowns.length} keydowns seen`);
  keydowns.forEach((k, i) => {
    const wanted = i < taken.length;
    check(k.prevented === wanted, `${k.ctrl ? "Ctrl+" : ""}${JSON.stringify(k.key)} ${wanted ? "kept" : "lost"} its default action`);
  });
  // Tab moved the focus within the page (to its links): the game plays on.
  // Tabbed out of the page, it stands still until it has the focus back.
  check(!(await page.evaluate(() => kroupelPage.standingStill())), "the page stands still with the focus on its link");
  check(await tabOutOfPage(page), "Tab never took the focus out of the page");
  check(await page.evaluate(() => kroupelPage.standingStill()), "the page plays on after Tab took its focus");
  await page.evaluate(() => window.focus());

  // No second key is needed: the title plays and waits at its prompt.
  check(await waitForRow(page, 25, "Stiskni libovolnou kl", 10000), "the key pressed while loading was lost");
  const tones = await page.evaluate(() => kroupelTones.length);
  check(tones >= 80, `${tones} tones: the title's slide did not sound`);
  await page.keyboard.press("Enter");
  check(await waitForRow(page, 4, "Kroupel TOBLI - menu :"), "no menu after the title");
});
