// The page on a phone and with a gamepad, in Debian's chromium: a phone's
// viewport with touch, where a tap starts the page and is any key where a
// screen waits for one, swipes steer the creature, the on-screen keys are
// only those the screen reads, press on touch-down and repeat while held,
// answer the quit box, and the phone's keyboard types the initials into the
// table (the field showing what the game keeps and keeping the focus); and
// a page with a fake gamepad (navigator.getGamepads replaced before the
// page loads) that starts the page, steers the menu (the stick and the
// d-pad one input), answers the quit box, and is read only while it is
// connected.
//
// Usage: node page_touch_test.cjs PAGE_FOLDER NODE_MODULES
"use strict";

const { check, fail, failOnPageErrors, runPageTest } = require("./page_session.cjs");
const { rowText, textAt, charAt, screenDump, readScreen, waitForScreen, findHead, menuShown, boardShown,
        titlePromptShown, startLineShown } = require("./page_screen.cjs");
const { pathToFood } = require("./food_route.cjs");

const quitBoxShown = s => textAt(s, 30, 22, 13) === "Jsi si jist ?";
const MENU_COLUMNS = [1, 14, 36, 53, 72];

// The menu item shown highlighted (1..5), or 0.
function highlighted(screen) {
  for (let i = 0; i < MENU_COLUMNS.length; ++i)
    if (screen.cells[((13 - 1) * 80 + MENU_COLUMNS[i] - 1) * 2 + 1] === 0x70) return i + 1;
  return 0;
}

async function shown(page, selector) {
  return page.evaluate(s => getComputedStyle(document.querySelector(s)).display !== "none", selector);
}

// Where the picture stands on the page, in CSS pixels: the shown canvas
// covers the picture's area and holds the picture at its placement.
function pictureBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById("shown").getBoundingClientRect();
    const place = kroupelPage.page.placement;
    if (!place) return { x: r.x, y: r.y, width: r.width, height: r.height };
    return { x: r.x + place.x / place.ratio, y: r.y + place.y / place.ratio,
             width: place.width / place.ratio, height: place.height / place.ratio };
  });
}

// The on-screen keys shown now, in their order.
const offeredKeys = page => page.evaluate(() =>
  [...document.querySelectorAll("#touch-keys button")].filter(b => getComputedStyle(b).display !== "none")
    .map(b => b.dataset.key).join(" "));

// Where a screen waits for any key, a tap in the middle of the picture.
async function tapPicture(page) {
  const r = await pictureBox(page);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
}

// The picture filling its room sharp-bilinear: smoothed down from prescale.
async function checkFilled(page, what, prescale) {
  const place = await page.evaluate(() => kroupelPage.page.placement);
  check(place && place.smooth && place.prescale === prescale,
        `${what}: the picture is not filled from ${prescale}x: ${JSON.stringify(place)}`);
}

// The picture at a whole multiple of 720x400 in device pixels, sharp, its
// canvas shown one for one.
async function checkSharp(page, what, prescale) {
  const place = await page.evaluate(() => kroupelPage.page.placement);
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById("shown");
    const r = canvas.getBoundingClientRect();
    return { width: r.width, height: r.height, pixelsWide: canvas.width, pixelsHigh: canvas.height };
  });
  check(place && !place.smooth && place.prescale === prescale &&
        place.width === 720 * prescale && place.height === 400 * prescale &&
        Math.round(shown.width * place.ratio) === shown.pixelsWide &&
        Math.round(shown.height * place.ratio) === shown.pixelsHigh,
        `${what}: the picture is not a sharp ${prescale}x: ${JSON.stringify(place)}, shown ${JSON.stringify(shown)}`);
}

// Turns the phone: the viewport's width and height swap, and the page has
// placed the picture anew for it.
async function turnPhone(page, width, height) {
  const before = await page.evaluate(() => JSON.stringify(kroupelPage.page.placement));
  await page.setViewportSize({ width, height });
  await page.waitForFunction(([w, h, b]) => innerWidth === w && innerHeight === h &&
                               JSON.stringify(kroupelPage.page.placement) !== b, [width, height, before]);
}

async function tapKey(page, key) {
  const box = await page.locator(`#touch-keys button[data-key="${key}"]`).boundingBox();
  if (!box) throw new Error(`the on-screen key ${key} does not show`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// A finger put down in the middle of the picture and moved 120 CSS pixels
// the arrow's way in small steps, then lifted.
async function swipe(cdp, page, arrow) {
  const r = await pictureBox(page);
  const box = { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  const [dx, dy] = { ArrowUp: [0, -1], ArrowDown: [0, 1], ArrowLeft: [-1, 0], ArrowRight: [1, 0] }[arrow];
  const point = i => [{ x: box.x + dx * i * 12, y: box.y + dy * i * 12, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(0) });
  for (let i = 1; i <= 10; ++i)
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(i) });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function phone(browser, url) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  failOnPageErrors(page, ["error", "warning"]);
  const cdp = await context.newCDPSession(page);
  await page.goto(url);
  await waitForScreen(page, "the start line", startLineShown("cs"));
  check(!(await shown(page, "#touch-keys")), "the on-screen keys show before a touch");

  // The tap starts the page and lets it sound, and is not the program's.
  const canvas = await pictureBox(page);
  await page.touchscreen.tap(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
  await waitForScreen(page, "the title's prompt", titlePromptShown);
  check((await page.evaluate(() => kroupelPage.audioState())) !== "none", "the tap did not start the sound");
  await page.waitForTimeout(600);
  check(titlePromptShown(await readScreen(page)), "the starting tap went on to the title");
  check(await shown(page, "#touch-keys"), "no on-screen keys after a touch");
  check(!(await shown(page, "#text-entry")), "the text field shows before the program asks for text");
  const keys = await page.locator("#touch-keys").boundingBox();
  const picture = await pictureBox(page);
  check(picture.y + picture.height <= keys.y, `the picture (to ${picture.y + picture.height}) runs under the keys (from ${keys.y})`);
  // The page zooms with two fingers, but on the picture, where they steer.
  const gestures = await page.evaluate(() => {
    const picture = document.getElementById("shown").getBoundingClientRect();
    const at = (x, y) => getComputedStyle(document.elementFromPoint(x, y)).touchAction;
    return { viewport: document.querySelector("meta[name=viewport]").content,
             onPicture: at(picture.x + picture.width / 2, picture.y + picture.height / 2),
             abovePicture: at(innerWidth / 2, 140) };
  });
  check(!/user-scalable\s*=\s*(no|0)|maximum-scale/.test(gestures.viewport), `the viewport: ${gestures.viewport}`);
  check(gestures.onPicture === "none" && gestures.abovePicture !== "none",
        `touch-action on the picture ${gestures.onPicture}, above it ${gestures.abovePicture}`);
  // Upright, 1170 device pixels wide: 1x would leave 38 % unused, so the
  // picture fills the width from 2x.
  await checkFilled(page, "upright", 2);

  // The title waits for any key: no keys show, a tap is the key.
  check(await offeredKeys(page) === "", `the title offers ${await offeredKeys(page)}`);
  await tapPicture(page);
  await waitForScreen(page, "the menu", menuShown);
  check(await page.evaluate(() => kroupelTouch.tapKeys()) === 1, "the tap on the title was not one key");
  check(await offeredKeys(page) === "ArrowLeft ArrowRight Escape Enter", `the menu offers ${await offeredKeys(page)}`);
  const small = await page.evaluate(() => Array.from(document.querySelectorAll("#touch-keys button"))
    .filter(b => !b.hidden && (b.getBoundingClientRect().width < 44 || b.getBoundingClientRect().height < 44)).length);
  check(small === 0, `${small} on-screen keys smaller than a finger`);

  // A key presses on touch-down and repeats while held, as a held key does:
  // first after half a second, then about eleven times a second.
  await page.evaluate(() => {
    window.keyLog = [];
    const deliver = kroupelPage.deliverKey;
    kroupelPage.deliverKey = (key, repeat) => { keyLog.push({ key, repeat, at: performance.now() }); deliver(key, repeat); };
  });
  const right = await page.locator('#touch-keys button[data-key="ArrowRight"]').boundingBox();
  const finger = [{ x: right.x + right.width / 2, y: right.y + right.height / 2, id: 7 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: finger });
  await waitForScreen(page, "the menu moved while the finger is down", s => highlighted(s) === 2, 2000);
  await page.waitForTimeout(1100);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  const liftedAt = await page.evaluate(() => performance.now());
  await page.waitForTimeout(400);
  const log = await page.evaluate(() => keyLog);
  const repeats = log.filter(k => k.repeat);
  check(log.length > 0 && log[0].key === "ArrowRight" && !log[0].repeat, `the first key: ${JSON.stringify(log[0])}`);
  check(repeats.length >= 4 && repeats.every(k => k.key === "ArrowRight"), `${repeats.length} repeats while held 1.1 s`);
  if (repeats.length >= 2) {
    const delay = repeats[0].at - log[0].at, period = (repeats[repeats.length - 1].at - repeats[0].at) / (repeats.length - 1);
    check(delay >= 480 && delay < 700 && period >= 80 && period < 140,
          `the repeat came after ${delay.toFixed(0)} ms, every ${period.toFixed(0)} ms`);
  }
  check(log.every(k => k.at <= liftedAt + 50), "the key repeated after the finger was lifted");
  while (highlighted(await readScreen(page)) !== 1) {
    await tapKey(page, "ArrowRight");
    await page.waitForTimeout(30);
  }
  await tapKey(page, "Enter");
  let screen = await waitForScreen(page, "the board", boardShown);
  check(await offeredKeys(page) === "ArrowLeft ArrowUp ArrowDown ArrowRight Escape",
        `the board offers ${await offeredKeys(page)}`);
  // One key per swipe, however many moves the finger makes.
  await swipeToFood(cdp, page, screen);
  const given = await page.evaluate(() => kroupelTouch.swipeKeys());
  check(given === 2, `two swipes gave ${given} keys`);
  screen = await waitForScreen(page, "a food eaten", s => textAt(s, 67, 2, 4) === "0001" || !boardShown(s), 30000);
  check(textAt(screen, 67, 2, 4) === "0001", `the score after one food: ${rowText(screen, 2)}`);

  // The initials: the phone's keyboard types into the field.
  await waitForScreen(page, "the initials prompt", s => textAt(s, 22, 13, 16) === "Tvoje inicialy ?");
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === "typed-text");
  check(await shown(page, "#text-entry"), "no text field while the program asks for the initials");
  check(!(await shown(page, "#touch-keys")), "the on-screen keys show under the phone's keyboard");
  await page.keyboard.type("XYW");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("Z");
  await waitForScreen(page, "the typed initials", s => textAt(s, 39, 13, 3) === "XYZ");
  // What the initials refuse (a letter outside ASCII, letters past ten)
  // leaves the field too, so Backspace takes what the picture shows.
  const fieldHolds = text => page.waitForFunction(t => document.getElementById("typed-text").value === t, text)
    .catch(async () => {
      const value = await page.evaluate(() => document.getElementById("typed-text").value);
      throw new Error(`the field holds ${JSON.stringify(value)}, not ${JSON.stringify(text)}`);
    });
  await page.keyboard.type("Á");
  await page.keyboard.type("ABCDEFGH");
  await waitForScreen(page, "ten initials", s => textAt(s, 39, 13, 11) === "XYZABCDEFG ");
  await fieldHolds("XYZABCDEFG");
  for (let i = 0; i < 7; ++i) await page.keyboard.press("Backspace");
  await waitForScreen(page, "the initials cut back", s => textAt(s, 39, 13, 11) === "XYZ        ");
  await fieldHolds("XYZ");
  // The field shows what the game keeps: small letters stay small.
  await page.keyboard.type("q");
  await waitForScreen(page, "a small letter", s => textAt(s, 39, 13, 5) === "XYZq ");
  await fieldHolds("XYZq");
  check(await page.evaluate(() => getComputedStyle(document.getElementById("typed-text")).textTransform) === "none",
        "the field shows its text in another case");
  await page.keyboard.press("Backspace");
  await fieldHolds("XYZ");
  // A tap on the picture leaves the focus (and the phone's keyboard) in the field.
  await tapPicture(page);
  await page.waitForTimeout(200);
  check((await page.evaluate(() => document.activeElement && document.activeElement.id)) === "typed-text",
        "a tap on the picture took the focus from the field");
  const esc = await page.locator('#text-entry button[data-key="Escape"]').boundingBox();
  check(esc && esc.width >= 44 && esc.height >= 44, `no ESC of a finger's size beside the field: ${JSON.stringify(esc)}`);
  const field = await page.locator("#text-entry").boundingBox();
  const aboveField = await pictureBox(page);
  check(aboveField.y + aboveField.height <= field.y, "upright, the picture runs under the text field");

  // Turned on its side while typing: the field across the top, the picture
  // below it at 2x, and the phone's keyboard still up.
  await turnPhone(page, 844, 390);
  check(await shown(page, "#text-entry"), "no text field after the phone was turned");
  check((await page.evaluate(() => document.activeElement && document.activeElement.id)) === "typed-text",
        "the field lost the focus when the phone was turned");
  const sideField = await page.locator("#text-entry").boundingBox();
  const belowField = await pictureBox(page);
  check(sideField.y + sideField.height <= belowField.y + 0.01 && belowField.y + belowField.height <= 390.01,
        `on its side the picture (${belowField.y} to ${belowField.y + belowField.height}) is not below the field (to ${sideField.y + sideField.height})`);
  await checkSharp(page, "on its side, typing", 2);
  await page.keyboard.press("Enter");
  screen = await waitForScreen(page, "the table", s => textAt(s, 26, 24, 33) === "Stiskni cokoli pro návrat do menu");
  const table = Array.from({ length: 25 }, (_, i) => rowText(screen, i + 1)).join("\n");
  check(/XYZ\s.*0001/.test(table), `the table holds XYZ with 0001:\n${table}`);
  check(!(await shown(page, "#text-entry")), "the text field stays after the initials");
  check((await page.evaluate(() => document.activeElement && document.activeElement.id)) !== "typed-text",
        "the field keeps the focus (and the phone its keyboard) after the initials");

  // On its side the keys stand beside the picture, which fills the rest
  // from 3x (2x would leave 32 % of the height unused).
  check(await shown(page, "#touch-keys"), "no on-screen keys on its side");
  const sideKeys = await page.locator("#touch-keys").boundingBox();
  const besideKeys = await pictureBox(page);
  check(besideKeys.x + besideKeys.width <= sideKeys.x + 0.01,
        `on its side the picture (to ${besideKeys.x + besideKeys.width}) runs under the keys (from ${sideKeys.x})`);
  await checkFilled(page, "on its side", 3);

  // The table waits for any key: a tap; then the quit box by the on-screen
  // keys, on its side: only A and N show, N declines, A quits.
  check(await offeredKeys(page) === "", `the table offers ${await offeredKeys(page)}`);
  await tapPicture(page);
  await waitForScreen(page, "the menu again", menuShown);
  await tapKey(page, "ArrowLeft");
  await tapKey(page, "Enter");
  await waitForScreen(page, "the quit box", quitBoxShown);
  check(await offeredKeys(page) === "A N", `the Czech quit box offers ${await offeredKeys(page)}`);
  await tapKey(page, "N");
  await waitForScreen(page, "the menu after N", menuShown);

  // A second game, its initials dropped by the ESC beside the field: the
  // table keeps the result without a name, and the field lets the focus go.
  await tapKey(page, "Enter");
  screen = await waitForScreen(page, "the second board", boardShown);
  await swipeToFood(cdp, page, screen);
  await waitForScreen(page, "the second initials prompt", s => textAt(s, 22, 13, 16) === "Tvoje inicialy ?", 60000);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === "typed-text");
  await page.keyboard.type("QQ");
  await waitForScreen(page, "QQ typed", s => textAt(s, 39, 13, 2) === "QQ");
  const escKey = await page.locator('#text-entry button[data-key="Escape"]').boundingBox();
  await page.touchscreen.tap(escKey.x + escKey.width / 2, escKey.y + escKey.height / 2);
  screen = await waitForScreen(page, "the table after ESC", s => textAt(s, 26, 24, 33) === "Stiskni cokoli pro návrat do menu");
  const rows = Array.from({ length: 25 }, (_, i) => rowText(screen, i + 1)).join("\n");
  const unnamed = rows.match(/\? {12}\? (\d{4}) \?/);
  check(!rows.includes("QQ") && unnamed && unnamed[1] !== "0000",
        `after ESC the table holds the result without the initials:\n${rows}`);
  check(!(await shown(page, "#text-entry")), "the text field stays after ESC");
  check((await page.evaluate(() => document.activeElement && document.activeElement.id)) !== "typed-text",
        "the field keeps the focus after ESC");
  await tapPicture(page);
  await waitForScreen(page, "the menu after the second game", menuShown);
  await page.waitForTimeout(200);
  await tapKey(page, "ArrowLeft");
  await tapKey(page, "Enter");
  await waitForScreen(page, "the quit box again", quitBoxShown);
  await tapKey(page, "A");
  await page.waitForFunction(() => kroupelPage.page.exitCode !== null, null, { timeout: 20000 });
  check((await page.evaluate(() => kroupelPage.page.exitCode)) === 0, "the program did not end with 0 after A");
  await context.close();
}

// navigator.getGamepads gives what window.fakePad holds.
function fakeGamepads() {
  window.fakePad = { connected: false, buttons: new Array(17).fill(false), axes: [0, 0, 0, 0] };
  window.padReads = 0;
  Object.defineProperty(navigator, "getGamepads", {
    configurable: true,
    value: () => {
      ++window.padReads;
      const pad = window.fakePad;
      if (!pad.connected) return [null, null, null, null];
      return [{ index: 0, id: "fake pad", connected: true, mapping: "standard", timestamp: performance.now(),
                buttons: pad.buttons.map(pressed => ({ pressed, touched: pressed, value: pressed ? 1 : 0 })),
                axes: pad.axes.slice() }, null, null, null];
    },
  });
}

async function gamepad(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(fakeGamepads);
  const page = await context.newPage();
  failOnPageErrors(page, ["error", "warning"]);
  await page.goto(url);
  await waitForScreen(page, "the start line", startLineShown("cs"));
  // No pad: the page reads none, frame after frame.
  const readsBefore = await page.evaluate(() => window.padReads);
  await page.waitForTimeout(300);
  check((await page.evaluate(() => window.padReads)) === readsBefore, "the page reads the pads with none connected");

  await page.evaluate(() => {
    fakePad.connected = true;
    dispatchEvent(new Event("gamepadconnected"));
  });
  // The page samples the pad once a frame, as a real pad is read: a state
  // lasts here until the page has read it at least once, or a loaded
  // machine's slow frames could pass over a short press.
  const setPad = async (buttons, axes = [0, 0]) => {
    const readsThen = await page.evaluate(([b, a]) => {
      fakePad.buttons = fakePad.buttons.map((_, i) => b.includes(i));
      fakePad.axes = [a[0], a[1], 0, 0];
      return window.padReads;
    }, [buttons, axes]);
    await page.waitForFunction(n => window.padReads > n, readsThen, { timeout: 20000 });
  };
  // This browser lets the page sound without a gesture: A starts the page,
  // and is not the program's.
  await setPad([0]);
  await waitForScreen(page, "the title's prompt", titlePromptShown);
  check((await page.evaluate(() => kroupelPage.audioState())) !== "none", "the pad did not start the sound");
  await page.waitForTimeout(600);
  await setPad([]);
  await page.waitForTimeout(100);
  check(titlePromptShown(await readScreen(page)), "the starting button went on to the title");
  await page.keyboard.press("Enter");
  await waitForScreen(page, "the menu", menuShown);
  check(!(await shown(page, "#touch-keys")), "on-screen keys on a page used by mouse and keyboard");
  const menuAt = item => waitForScreen(page, `menu item ${item}`, s => menuShown(s) && highlighted(s) === item);

  await setPad([15]);  // d-pad right
  await menuAt(2);
  await setPad([]);
  await setPad([], [-0.9, 0.1]);  // the stick left
  await menuAt(1);
  await setPad([], [-0.2, 0]);    // let go
  await page.waitForTimeout(700);
  check(highlighted(await readScreen(page)) === 1, "the stick let go moved the menu on");
  // The d-pad up (which the menu ignores) over the stick right, both let
  // go in one frame: no key to the right.
  await setPad([12], [0.9, 0]);
  await page.waitForTimeout(100);
  await setPad([], [0, 0]);
  await page.waitForTimeout(700);
  check(highlighted(await readScreen(page)) === 1, "the stick and the d-pad let go together moved the menu");
  // Held, the stick repeats as a held key does: on past item 4 in time.
  await setPad([], [0.95, 0]);
  await menuAt(2);
  await menuAt(4);
  await setPad([]);
  await page.waitForTimeout(400);
  const after = highlighted(await readScreen(page));
  await page.waitForTimeout(500);
  check(highlighted(await readScreen(page)) === after, "the menu moves on after the stick was let go");
  // To KONEC and into the quit box with A; X and Y answer nothing there, B
  // says no, and A yes.
  while (highlighted(await readScreen(page)) !== 5) {
    await setPad([15]);
    await page.waitForTimeout(50);
    await setPad([]);
    await page.waitForTimeout(50);
  }
  await setPad([0]);
  await waitForScreen(page, "the quit box", quitBoxShown);
  for (const button of [[], [2], [3], []]) {
    await setPad(button);
    await page.waitForTimeout(60);
  }
  check(quitBoxShown(await readScreen(page)), "X or Y answered the quit box");
  // The menu stays drawn behind the quit box: B was taken once the box is gone.
  await setPad([1]);
  await waitForScreen(page, "the menu after B", s => menuShown(s) && !quitBoxShown(s));
  await setPad([]);
  // The menu starts again at its first item (and drops the keys that came
  // before it was drawn): KONEC is one to the left.
  await page.waitForTimeout(300);
  await setPad([14]);
  await waitForScreen(page, "KONEC again", s => highlighted(s) === 5);
  await setPad([]);
  await page.waitForTimeout(60);
  await setPad([0]);
  await waitForScreen(page, "the quit box again", quitBoxShown);
  await setPad([]);
  await page.waitForTimeout(60);
  await setPad([0]);
  await page.waitForFunction(() => kroupelPage.page.exitCode !== null, null, { timeout: 20000 });
  await setPad([]);

  // Unplugged: the page stops reading.
  await page.evaluate(() => {
    fakePad.connected = false;
    const event = new Event("gamepaddisconnected");
    event.gamepad = { index: 0 };
    dispatchEvent(event);
  });
  await page.waitForTimeout(100);
  const readsGone = await page.evaluate(() => window.padReads);
  await page.waitForTimeout(300);
  check((await page.evaluate(() => window.padReads)) === readsGone, "the page reads the pads after the last one went");
  await context.close();
}

// Where the browser does not let a pad's button start the sound (faked
// here: no user activation, an audio context that never runs), the page says, in its
// language, to tap or press a key; a key then starts it.
async function padCannotStart(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(fakeGamepads);
  await context.addInitScript(() => {
    window.AudioContext = class {
      constructor() { this.state = "suspended"; }
      resume() { return new Promise(() => {}); }
      close() { return Promise.resolve(); }
    };
    Object.defineProperty(navigator, "userActivation", { value: { isActive: false, hasBeenActive: false } });
  });
  const page = await context.newPage();
  await page.goto(url + "?lang=en");
  await waitForScreen(page, "the start line", startLineShown("en"));
  await page.evaluate(() => {
    fakePad.connected = true;
    fakePad.buttons[0] = true;
    dispatchEvent(new Event("gamepadconnected"));
  });
  await page.waitForFunction(() => !document.getElementById("start-hint").hidden, null, { timeout: 5000 })
    .catch(() => fail("no line says to tap or press a key"));
  const hint = await page.evaluate(() => document.getElementById("start-hint").textContent);
  check(hint === "A pad's button cannot start the sound here: tap the screen or press a key.", `the line: ${hint}`);
  check(!(await page.evaluate(() => kroupelPage.started())), "the pad started the page");
  await page.keyboard.press("x");
  await waitForScreen(page, "the English title", s => rowText(s, 6).includes("MELDANIX presents:"));
  await context.close();
}

// Steers the creature on the board shown to a food by two swipes: the
// first, then the second once the head stands at the turn.
async function swipeToFood(cdp, page, screen) {
  const route = pathToFood(screen);
  if (!route) throw new Error(`no food in reach of one turn on the board:\n${screenDump(screen)}`);
  await swipe(cdp, page, route.first);
  await waitForScreen(page, "the head at the turn",
                      s => charAt(s, route.turn.column, route.turn.row) === "#".charCodeAt(0), 30000);
  await swipe(cdp, page, route.second);
}

runPageTest("touch and gamepad on the page: ok", async ({ browser, url }) => {
  await phone(browser, url);
  await gamepad(browser, url);
  await padCannotStart(browser, url);
});
