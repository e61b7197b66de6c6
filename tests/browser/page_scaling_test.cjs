// The page's picture on screens of several sizes and pixel ratios, in
// Debian's chromium: at the largest whole multiple of 720x400 that fits in
// device pixels, centred on black, every VGA pixel a square of whole device
// pixels (the screenshot in device pixels against the pixels of the
// program's canvas); smoothed only where not even 720x400 fits; and in the
// 4:3 shape a whole-number enlargement smoothed to fill it.
//
// Usage: node page_scaling_test.cjs PAGE_FOLDER NODE_MODULES
"use strict";

const { check, runPageTest } = require("./page_session.cjs");
const { waitForScreen, menuShown, titlePromptShown } = require("./page_screen.cjs");
const { decodePng } = require("./png_pixels.cjs");

// Screens in CSS pixels, each at device pixel ratios whole and fractional,
// and where the picture must go there in device pixels: the enlargement and
// the top left corner of the picture (its size is 720x400 times that); or,
// with scale 0, the rectangle it is smoothed into.
const SCREENS = [
  { name: "a desktop at 1920x1080", viewport: [1920, 1080], at: {
    1: [2, 240, 140], 1.25: [3, 120, 75], 1.5: [4, 0, 10], 2: [5, 120, 80], 3: [8, 0, 20] } },
  { name: "a laptop at 1366x768", viewport: [1366, 768], at: {
    1: [1, 323, 184], 1.25: [2, 134, 80], 1.5: [2, 304, 176], 2: [3, 286, 168], 3: [5, 249, 152] } },
  { name: "a phone in landscape, 844x390", viewport: [844, 390], mobile: true, at: {
    1.5: [1, 273, 92], 3: [2, 546, 185] } },
  { name: "exactly 720x400", viewport: [720, 400], at: { 1: [1, 0, 0] } },
  { name: "a small window, 600x350", viewport: [600, 350], at: { 1: [0, 0, 8, 600, 333] } },
];
const CASES = SCREENS.flatMap(screen => Object.entries(screen.at).map(([ratio, [scale, x, y, ...size]]) => ({
  name: `${screen.name} at ${ratio}`, viewport: screen.viewport, ratio: Number(ratio), mobile: screen.mobile,
  scale, rect: [x, y, ...(scale > 0 ? [720 * scale, 400 * scale] : size)],
})));

// The RGBA bytes of one of the page's canvases.
async function canvasPixels(page, id) {
  const text = await page.evaluate(id => {
    const canvas = document.getElementById(id);
    const copy = new OffscreenCanvas(canvas.width, canvas.height);
    const context = copy.getContext("2d", { willReadFrequently: true });
    context.drawImage(canvas, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = "";
    for (let i = 0; i < pixels.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
    return btoa(binary);
  }, id);
  return Buffer.from(text, "base64");
}

// Where the shown canvas is, in device pixels, as the browser laid it out,
// with its own size and how it is scaled.
function shownCanvas(page, id) {
  return page.evaluate(id => {
    const canvas = document.getElementById(id);
    const box = canvas.getBoundingClientRect();
    const ratio = devicePixelRatio;
    return {
      rect: [box.left * ratio, box.top * ratio, box.width * ratio, box.height * ratio],
      size: [canvas.width || 0, canvas.height || 0],
      rendering: getComputedStyle(canvas).imageRendering,
      visible: getComputedStyle(canvas).visibility === "visible",
    };
  }, id);
}

const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 0.02);

// Every device pixel of the screenshot: the canvas pixel under it, each
// enlarged to scale x scale, inside rect; black outside, but for the page's
// controls (boxes of [x, y, width, height]). The first few differences, and
// their count.
function compareScaled(shot, canvas, [left, top, width, height], scale, controls) {
  const differences = [];
  let count = 0;
  const onControl = (x, y) => controls.some(([cx, cy, cw, ch]) => x >= cx && x < cx + cw && y >= cy && y < cy + ch);
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      if (onControl(x, y)) continue;
      const inside = x >= left && x < left + width && y >= top && y < top + height;
      const at = inside ? (Math.floor((y - top) / scale) * 720 + Math.floor((x - left) / scale)) * 4 : -1;
      const o = (y * shot.width + x) * 4;
      for (let c = 0; c < 3; ++c) {
        const wanted = inside ? canvas[at + c] : 0;
        if (shot.rgba[o + c] === wanted) continue;
        if (differences.length < 3) differences.push(`(${x}, ${y}): ${shot.rgba[o + c]} for ${wanted}`);
        ++count;
        break;
      }
    }
  }
  return { count, differences };
}

// The screenshot taken while the canvas stays the same.
async function steadyShot(page) {
  for (;;) {
    const before = await canvasPixels(page, "screen");
    const shot = decodePng(await page.screenshot({ scale: "device" }));
    const after = await canvasPixels(page, "screen");
    if (before.equals(after)) return { shot, canvas: before };
  }
}

async function checkSharp(page, name, rect, scale) {
  const { shot, canvas } = await steadyShot(page);
  // The controls are drawn by the platform's fonts and anti-aliasing, at
  // whatever fraction of a device pixel their text puts them: each is left
  // out by its box grown by 2 device pixels on every side, rounded outwards.
  const controls = [];
  for (const id of ["controls", "language"]) {
    const [x, y, width, height] = (await shownCanvas(page, id)).rect;
    const left = Math.floor(x - 2), top = Math.floor(y - 2);
    controls.push([left, top, Math.ceil(x + width + 2) - left, Math.ceil(y + height + 2) - top]);
  }
  const { count, differences } = compareScaled(shot, canvas, rect, scale, controls);
  check(count === 0, `${name}: ${count} device pixels differ from the canvas at ${scale}x: ${differences.join("; ")}`);
}

async function checkCase(browser, url, c) {
  const context = await browser.newContext({
    viewport: { width: c.viewport[0], height: c.viewport[1] }, deviceScaleFactor: c.ratio,
    isMobile: Boolean(c.mobile), hasTouch: Boolean(c.mobile),
  });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.keyboard.press("x");
    await waitForScreen(page, "the title's prompt", titlePromptShown);
    // The menu: nothing on it blinks.
    await page.keyboard.press("Enter");
    await waitForScreen(page, "the menu", menuShown);
    const shown = await shownCanvas(page, "shown");
    check(shown.visible, `${c.name}: the picture is not shown`);
    const sharp = c.scale > 0;
    check((shown.rendering === "pixelated") === sharp,
          `${c.name}: drawn ${shown.rendering}, ${sharp ? "not" : ""} sharp`);
    if (sharp) {
      // Sharp, the shown canvas is the viewport's device pixels, one for one.
      const device = [Math.round(c.viewport[0] * c.ratio), Math.round(c.viewport[1] * c.ratio)];
      check(near(shown.rect.map(Math.round), [0, 0, ...device]) && shown.size.every((v, i) => v === device[i]),
            `${c.name}: the shown canvas holds ${shown.size.join("x")} at ${shown.rect.join(", ")}`);
    } else {
      check(near(shown.rect, c.rect), `${c.name}: the picture at ${shown.rect.join(", ")}, not ${c.rect.join(", ")}`);
      check(shown.size[0] === 720 && shown.size[1] === 400, `${c.name}: smoothed from ${shown.size.join("x")}`);
    }
    if (sharp) await checkSharp(page, c.name, c.rect, c.scale);
    if (c.viewport[0] === 1920 && c.ratio === 1) {
      await checkResize(page);
      await checkCrtShape(page);
    }
  } finally {
    await context.close();
  }
}

// A smaller window: the picture at the multiple that fits it now.
async function checkResize(page) {
  await page.setViewportSize({ width: 1280, height: 720 });
  await page.waitForFunction(() => document.getElementById("shown").width === 1280);
  await checkSharp(page, "after a resize to 1280x720", [280, 160, 720, 400], 1);
  await page.setViewportSize({ width: 1920, height: 1080 });
}

// The 4:3 control: the picture enlarged by a whole number, sharp, smoothed
// to the largest 4:3 rectangle; the control again gives the square pixels
// back.
async function checkCrtShape(page) {
  await page.click("#crt-shape");
  const shown = await shownCanvas(page, "shown");
  check(near(shown.rect, [240, 0, 1440, 1080]), `the 4:3 picture at ${shown.rect.join(", ")}`);
  check(shown.rendering !== "pixelated", "the 4:3 picture is not smoothed");
  const scale = shown.size[0] / 720;
  check(Number.isInteger(scale) && scale >= 2 && shown.size[1] === 400 * scale,
        `the 4:3 picture is smoothed from ${shown.size.join("x")}`);
  check(await page.evaluate(() => document.activeElement === document.body), "the 4:3 control took the focus");
  for (;;) {
    const canvas = await canvasPixels(page, "screen");
    const enlarged = await canvasPixels(page, "shown");
    if (!canvas.equals(await canvasPixels(page, "screen"))) continue;  // it blinked meanwhile
    let differing = 0;
    for (let y = 0; y < shown.size[1]; ++y)
      for (let x = 0; x < shown.size[0]; ++x)
        if (enlarged.readUInt32LE((y * shown.size[0] + x) * 4) !==
            canvas.readUInt32LE((Math.floor(y / scale) * 720 + Math.floor(x / scale)) * 4)) ++differing;
    check(differing === 0, `${differing} pixels of the 4:3 picture are not the canvas's at ${scale}x`);
    break;
  }
  await page.click("#crt-shape");
  const back = await shownCanvas(page, "shown");
  check(back.rendering === "pixelated", `after 4:3 and back the picture is drawn ${back.rendering}`);
  await checkSharp(page, "after 4:3 and back", [240, 140, 1440, 800], 2);
}

runPageTest("the page's scaling passed", async ({ browser, url }) => {
  for (const c of CASES) await checkCase(browser, url, c);
});
