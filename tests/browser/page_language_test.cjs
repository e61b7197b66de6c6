// The page's address and its language control: ?lang=en shows the English
// title and menu and the page's own texts in English, the control beside the
// picture keeps ?random, marks the language named and, in the middle of a
// game, asks before it loads the other language (the game plays on when the
// player says no); ?random gives each load a field of its own, while without
// it two loads show the same field. The links stand off the picture where
// the page has room for them. The live region holds the screen's rows
// as text, and the keys the screens read are the page's keys.
//
// Usage: node page_language_test.cjs PAGE_FOLDER NODE_MODULES [SCREENSHOT_FOLDER]
"use strict";

const path = require("path");
const { check, failOnPageErrors, runPageTest } = require("./page_session.cjs");
const { rowText, readScreen, waitForScreen, boardShown, rowShown } = require("./page_screen.cjs");

// The on-screen keys the page offers now (shown once a touch is seen).
const offeredKeys = page => page.evaluate(() =>
  [...document.querySelectorAll("#touch-keys button")].filter(b => !b.hidden).map(b => b.dataset.key).join(" "));

// The live region's lines against the screen's rows: every row whose
// characters the tests' reading knows (it reads only a few of code page
// 437) is the region's line, and the region holds 25 lines.
async function checkLiveRegion(page, what) {
  await page.waitForFunction(() => document.getElementById("screen-text").textContent.includes("\n"));
  for (let attempt = 0; ; ++attempt) {
    const screen = await readScreen(page);
    const region = await page.evaluate(() => document.getElementById("screen-text").textContent);
    const lines = region.replace(/\n$/, "").split("\n");
    let wrong = lines.length === 25 ? "" : `${lines.length} lines`;
    for (let row = 1; row <= 25 && !wrong; ++row) {
      const text = rowText(screen, row).replace(/ +$/, "");
      if (!text.includes("?") && lines[row - 1] !== text) wrong = `row ${row} reads "${lines[row - 1]}", not "${text}"`;
    }
    if (!wrong) break;
    if (attempt === 20) {
      check(false, `${what}: the live region: ${wrong}`);
      break;
    }
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  const live = await page.evaluate(() => document.getElementById("screen-text").getAttribute("aria-live"));
  check(live === "polite", `${what}: the screen's text is not a live region`);
}

const screenshotFolder = process.argv[4];

// Loads the page at the address, plays up to the first game's field and
// returns the field's rows 4..22.
async function firstField(browser, url, presenter, menuItem) {
  const page = await browser.newPage({ viewport: { width: 960, height: 600 } });
  failOnPageErrors(page);
  await page.goto(url);
  await page.keyboard.press("Space");  // lets the page sound; the game starts
  await rowShown(page, 6, presenter);
  await rowShown(page, 19, presenter.startsWith("MELDANIX p") ? "Version 1.1" : "Verze 1. 1.");
  await page.keyboard.press("Space");  // ends the title's tune
  await rowShown(page, 13, menuItem);
  await page.keyboard.press("Enter");
  const screen = await rowShown(page, 2, "0000");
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
  await rowShown(page, 6, "MELDANIX presents:");
  await rowShown(page, 25, "Press any key to continue");
  await page.keyboard.press("Space");
  const menu = await rowShown(page, 13, "GO!          KEYS & SOUND          RECORDS");
  check(rowText(menu, 4).includes("Kroupel TOBLI - menu:"), "the English menu's heading");
  await checkLiveRegion(page, "the English menu");
  check(await offeredKeys(page) === "ArrowLeft ArrowRight Escape Enter", `the menu offers ${await offeredKeys(page)}`);
  const texts = await page.evaluate(() => ({
    picture: document.getElementById("shown").getAttribute("aria-label"),
    pads: document.getElementById("pad-help").textContent,
    linkHeights: [...document.querySelectorAll("#language a")].map(a => a.getBoundingClientRect().height),
  }));
  check(texts.picture.startsWith("The game's screen"), `the picture's text alternative: ${texts.picture}`);
  check(texts.pads.includes("in the quit box A answers yes, B no"), `the pads' help: ${texts.pads}`);
  check(texts.linkHeights.every(h => h >= 44), `the language links are ${texts.linkHeights.join(", ")} px tall`);
  // The English quit box reads Y and N.
  await page.keyboard.press("End");
  await page.keyboard.press("Enter");
  await rowShown(page, 22, "Are you sure?");
  check(await offeredKeys(page) === "Y N", `the English quit box offers ${await offeredKeys(page)}`);
  await page.keyboard.press("n");
  await rowShown(page, 13, "GO!");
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
  // In the middle of a game the Czech link asks first; no keeps the game.
  await page.keyboard.press("Home");
  await page.keyboard.press("Enter");
  await waitForScreen(page, "the board", s => rowText(s, 2).includes("SCORE: 0000") || boardShown(s));
  await page.keyboard.press("ArrowUp");
  const asked = [];
  page.once("dialog", dialog => { asked.push(dialog.message()); dialog.dismiss(); });
  await page.click("#language a[lang=cs]");
  await page.waitForTimeout(400);
  check(asked.length === 1 && asked[0].startsWith("Switch to Czech?"), `asked ${JSON.stringify(asked)}`);
  check(new URL(page.url()).searchParams.get("lang") === "en", `after no the page is at ${page.url()}`);
  const steps = () => page.evaluate(() => kroupelTones.filter(t => t.pitch === 400).length);
  const stepsBefore = await steps();
  await page.waitForTimeout(700);
  const still = await readScreen(page);
  check(rowText(still, 25).includes("ESC") && await steps() > stepsBefore, "the game did not play on after no");
  // Yes: the game starts again in Czech.
  page.once("dialog", dialog => dialog.accept());
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }),
                     page.click("#language a[lang=cs]")]);
  check(new URL(page.url()).searchParams.get("lang") === "cs", `the Czech link led to ${page.url()}`);
  await page.keyboard.press("Space");
  await rowShown(page, 6, "MELDANIX uv");
  check(await page.evaluate(() => document.documentElement.lang) === "cs", "the Czech page's language");
  await page.close();

  // The language links stand off the picture wherever the page leaves room
  // for them: above it, or one above the other in the margin at its right
  // (a laptop's small window, a wide one, a tall one).
  for (const [width, height] of [[844, 390], [960, 600], [1000, 700], [1200, 500]]) {
    const sized = await browser.newPage({ viewport: { width, height } });
    failOnPageErrors(sized);
    await sized.goto(url);
    await sized.keyboard.press("Space");
    await rowShown(sized, 6, "MELDANIX uv");
    const boxes = await sized.evaluate(() => {
      const place = kroupelPage.page.placement;
      const ratio = place.ratio;
      return {
        picture: { left: place.x / ratio, top: place.top + place.y / ratio,
                   right: (place.x + place.width) / ratio, bottom: place.top + (place.y + place.height) / ratio },
        links: [...document.querySelectorAll("#language a")].map(a => a.getBoundingClientRect().toJSON()),
      };
    });
    const { picture } = boxes;
    for (const link of boxes.links) {
      const apart = link.right <= picture.left || link.left >= picture.right ||
                    link.bottom <= picture.top || link.top >= picture.bottom;
      check(apart, `${width}x${height}: a language link ${JSON.stringify(link)} covers the picture ${JSON.stringify(picture)}`);
      check(link.right <= width && link.bottom <= height, `${width}x${height}: a language link is off the page`);
    }
    await sized.close();
  }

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
    await rowShown(shown, 6, presenter);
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
