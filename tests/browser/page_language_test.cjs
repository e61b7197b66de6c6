// The page's address and its language control: ?lang=en shows the English
// title and menu, the control beside the picture keeps ?random and marks the
// language named; ?random gives each load a field of its own, while without
// it two loads show the same field.
//
// Usage: node page_language_test.cjs PAGE_FOLDER NODE_MODULES [SCREENSHOT_FOLDER]
"use strict";

const path = require("path");
const { check, failOnPageErrors, runPageTest } = require("./page_session.cjs");
const { rowText } = require("./page_screen.cjs");

const screenshotFolder = process.argv[4];

async function waitForRow(page, row, wanted, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  let text = "";
  while (Date.now() < until) {
    const screen = await page.evaluate(() => kroupelScreen()).catch(() => null);
    if (screen) {
      text = rowText(screen, row);
      if (text.includes(wanted)) return screen;
    }
    await new Promise(resolve => setTimeout(resolve, 10));
  }
  throw new Error(`timed out waiting for "${wanted}" on row ${row}; it reads "${text}"`);
}

// Loads the page at the address, plays up to the first game's field and
// returns the field's rows 4..22.
async function firstField(browser, url, presenter, menuItem) {
  const page = await browser.newPage({ viewport: { width: 960, height: 600 } });
  failOnPageErrors(page);
  await page.goto(url);
  await page.keyboard.press("Space");  // lets the page sound; the game starts
  await waitForRow(page, 6, presenter);
  await waitForRow(page, 19, presenter.startsWith("MELDANIX p") ? "Version 1.1" : "Verze 1. 1.");
  await page.keyboard.press("Space");  // ends the title's tune
  await waitForRow(page, 13, menuItem);
  await page.keyboard.press("Enter");
  const screen = await waitForRow(page, 2, "0000");
  const field = [];
  for (let row = 4; row <= 22; ++row) field.push(rowText(screen, row));
  await page.close();
  return field.join("\n");
}

runPageTest("the page's languages and fields passed", async ({ browser, url }) => {
  // The English page and its control.
  const page = await browser.newPage({ viewport: { width: 960, height: 600 } });
  failOnPageErrors(page);
  await page.goto(url + "?lang=en&random");
  await page.keyboard.press("Space");
  await waitForRow(page, 6, "MELDANIX presents:");
  await waitForRow(page, 25, "Press any key to continue");
  await page.keyboard.press("Space");
  const menu = await waitForRow(page, 13, "GO!          KEYS & SOUND          RECORDS");
  check(rowText(menu, 4).includes("Kroupel TOBLI - menu:"), "the English menu's heading");
  const control = await page.evaluate(() => {
    const links = [...document.querySelectorAll("#language a")];
    return {
      lang: document.documentElement.lang,
      links: links.map(a => ({ lang: a.lang, search: a.search, current: a.getAttribute("aria-current") })),
    };
  });
  check(control.lang === "en", `the page's language is ${control.lang}`);
  check(control.links.length === 2, `${control.links.length} language links`);
  for (const link of control.links) {
    const search = new URLSearchParams(link.search);
    check(search.get("lang") === link.lang, `the ${link.lang} link's address ${link.search}`);
    check(search.has("random"), `the ${link.lang} link keeps ?random: ${link.search}`);
    check((link.current === "true") === (link.lang === "en"), `the ${link.lang} link's mark`);
  }
  if (screenshotFolder) await page.screenshot({ path: path.join(screenshotFolder, "page-english-menu.png") });
  // The Czech link starts the game again in Czech.
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }),
                     page.click("#language a[lang=cs]")]);
  check(new URL(page.url()).searchParams.get("lang") === "cs", `the Czech link led to ${page.url()}`);
  await page.keyboard.press("Space");
  await waitForRow(page, 6, "MELDANIX uv");
  await page.close();

  // Fields: the same twice without ?random, others with it.
  const fixedA = await firstField(browser, url, "MELDANIX uv", "HRA");
  const fixedB = await firstField(browser, url + "?lang=cs", "MELDANIX uv", "HRA");
  check(fixedA === fixedB, "two loads without ?random show the same field");
  const randomA = await firstField(browser, url + "?random&lang=en", "MELDANIX presents:", "GO!");
  const randomB = await firstField(browser, url + "?random&lang=en", "MELDANIX presents:", "GO!");
  check(randomA !== fixedA, "?random shows another field than the fixed one");
  check(randomA !== randomB, "two loads with ?random show two fields");

  // The language's name in either case; one the page does not know is told
  // below the picture in both languages, and the game is in Czech for that
  // load, the kept language staying as it was.
  // One page, so that the loads share what the page keeps.
  const shown = await browser.newPage({ viewport: { width: 960, height: 600 } });
  failOnPageErrors(shown);
  async function titleAndNotice(search, presenter) {
    await shown.goto(url + search);
    await shown.keyboard.press("Space");
    await waitForRow(shown, 6, presenter);
    const said = await shown.evaluate(() => {
      const notice = document.getElementById("notice");
      return { text: notice.hidden ? "" : notice.textContent, lang: document.documentElement.lang,
               box: notice.getBoundingClientRect().toJSON() };
    });
    if (screenshotFolder && said.text)
      await shown.screenshot({ path: path.join(screenshotFolder, "page-unknown-language.png") });
    return said;
  }
  const upper = await titleAndNotice("?lang=EN", "MELDANIX presents:");
  check(upper.text === "", `?lang=EN tells "${upper.text}"`);
  check(upper.lang === "en", `?lang=EN: the page's language is ${upper.lang}`);
  const unknown = await titleAndNotice("?lang=xx", "MELDANIX uv");
  check(unknown.text.includes("Jazyk \u201exx\u201c nezn\u00e1m") && unknown.text.includes("Unknown language \u2018xx\u2019"),
        `?lang=xx tells "${unknown.text}"`);
  check(unknown.box.height > 0 && unknown.box.bottom <= 600, `the notice shows: ${JSON.stringify(unknown.box)}`);
  const afterUnknown = await titleAndNotice("", "MELDANIX presents:");
  check(afterUnknown.text === "", `a plain load tells "${afterUnknown.text}"`);
  await shown.close();
});
