// The page's picture on screens of several sizes and pixel ratios, in
// Debian's chromium: at the largest whole multiple of 720x400 that fits in
// device pixels, centred on black, every VGA pixel a square of whole device
// pixels (the screenshot in device pixels against the pixels of the
// program's canvas), where that multiple fills the room well; where it
// leaves more than a quarter unused (a phone upright, a small window),
// filling the room sharp-bilinear: every device pixel within one VGA pixel
// that pixel's colour, every one across an edge a mix of the pixels it
// covers, so that no edge blurs wider than a device pixel; and in the 4:3
// shape smoothed to fill it.
//
// Usage: node page_scaling_test.cjs PAGE_FOLDER NODE_MODULES
"use strict";

const { check, runPageTest } = require("./page_session.cjs");
const { waitForScreen, menuShown, titlePromptShown } = require("./page_screen.cjs");
const { decodePng } = require("./png_pixels.cjs");

// Screens in CSS pixels, each at device pixel ratios whole and fractional,
// and where the picture must go there in device pixels: the enlargement and
// [x, y, width, height]; enlargement 0 where it is smoothed to fill.
const SCREENS = [
  { name: "a desktop at 1920x1080", viewport: [1920, 1080], at: {
    1: [2, 240, 140, 1440, 800], 1.25: [3, 120, 75, 2160, 1200], 1.5: [4, 0, 10, 2880, 1600],
    2: [5, 120, 80, 3600, 2000], 3: [8, 0, 20, 5760, 3200] } },
  { name: "a laptop at 1366x768", viewport: [1366, 768], at: {
    1: [0, 0, 5, 1366, 758], 1.25: [2, 134, 80, 1440, 800], 1.5: [0, 0, 7, 2049, 1138],
    2: [3, 286, 168, 2160, 1200], 3: [5, 249, 152, 3600, 2000] } },
  { name: "a phone lying, 844x390", viewport: [844, 390], mobile: true, at: {
    1: [0, 71, 0, 702, 390], 1.25: [1, 167, 44, 720, 400], 1.5: [0, 106, 0, 1053, 585],
    2: [0, 142, 0, 1404, 780], 3: [0, 213, 0, 2106, 1170] } },
  { name: "a phone upright, 390x844", viewport: [390, 844], mobile: true, at: {
    1: [0, 0, 314, 390, 216], 1.25: [0, 0, 392, 488, 271], 1.5: [0, 0, 470, 585, 325],
    2: [1, 30, 644, 720, 400], 3: [0, 0, 941, 1170, 650] } },
  { name: "a tablet upright, 820x1180", viewport: [820, 1180], mobile: true, at: { 2: [2, 100, 780, 1440, 800] } },
  { name: "exactly 720x400", viewport: [720, 400], at: { 1: [1, 0, 0, 720, 400] } },
  { name: "a small window, 600x350", viewport: [600, 350], at: { 1: [0, 0, 8, 600, 333] } },
];
const CASES = SCREENS.flatMap(screen => Object.entries(screen.at).map(([ratio, [scale, ...rect]]) => ({
  name: `${screen.name} at ${ratio}`, viewport: screen.viewport, ratio: Number(ratio), mobile: screen.mobile,
  scale, rect,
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

// Every device pixel of the screenshot against sharp-bilinear filling of
// rect: black outside (but for the controls); inside, a device pixel whose
// square lies within one VGA pixel is that pixel's colour, one across an
// edge within the colours of the VGA pixels it covers (each channel, to
// the rounding of the smoothing's weights).
function compareFilled(shot, canvas, [left, top, width, height], controls) {
  const SLACK = 2;
  const differences = [];
  let count = 0;
  const onControl = (x, y) => controls.some(([cx, cy, cw, ch]) => x >= cx && x < cx + cw && y >= cy && y < cy + ch);
  const across = 720 / width, down = 400 / height;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      if (onControl(x, y)) continue;
      const o = (y * shot.width + x) * 4;
      const inside = x >= left && x < left + width && y >= top && y < top + height;
      let right = true;
      if (!inside) {
        right = shot.rgba[o] === 0 && shot.rgba[o + 1] === 0 && shot.rgba[o + 2] === 0;
      } else {
        const x0 = Math.floor((x - left) * across), y0 = Math.floor((y - top) * down);
        const x1 = Math.min(719, Math.ceil((x - left + 1) * across) - 1);
        const y1 = Math.min(399, Math.ceil((y - top + 1) * down) - 1);
        for (let c = 0; c < 3 && right; ++c) {
          let low = 255, high = 0;
          for (let py = y0; py <= y1; ++py)
            for (let px = x0; px <= x1; ++px) {
              const v = canvas[(py * 720 + px) * 4 + c];
              low = Math.min(low, v);
              high = Math.max(high, v);
            }
          const v = shot.rgba[o + c];
          right = x0 === x1 && y0 === y1 ? v === low : v >= low - SLACK && v <= high + SLACK;
        }
      }
      if (right) continue;
      if (differences.length < 3) differences.push(`(${x}, ${y}): ${shot.rgba.subarray(o, o + 3).join(",")}`);
      ++count;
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

// The controls are drawn by the platform's fonts and anti-aliasing, at
// whatever fraction of a device pixel their text puts them: each is left
// out by its box grown by 2 device pixels on every side, rounded outwards.
async function controlBoxes(page) {
  const controls = [];
  for (const id of ["controls", "language"]) {
    const [x, y, width, height] = (await shownCanvas(page, id)).rect;
    const left = Math.floor(x - 2), top = Math.floor(y - 2);
    controls.push([left, top, Math.ceil(x + width + 2) - left, Math.ceil(y + height + 2) - top]);
  }
  return controls;
}

async function checkSharp(page, name, rect, scale) {
  const { shot, canvas } = await steadyShot(page);
  const { count, differences } = compareScaled(shot, canvas, rect, scale, await controlBoxes(page));
  check(count === 0, `${name}: ${count} device pixels differ from the canvas at ${scale}x: ${differences.join("; ")}`);
}

async function checkFilled(page, name, rect) {
  const { shot, canvas } = await steadyShot(page);
  const { count, differences } = compareFilled(shot, canvas, rect, await controlBoxes(page));
  check(count === 0, `${name}: ${count} device pixels are not sharp-bilinear: ${differences.join("; ")}`);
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
    // The shown canvas is the viewport's device pixels, one for one, never
    // smoothed by the browser: the page smooths where it must.
    check(shown.rendering === "pixelated", `${c.name}: drawn ${shown.rendering}`);
    const device = [Math.round(c.viewport[0] * c.ratio), Math.round(c.viewport[1] * c.ratio)];
    check(near(shown.rect.map(Math.round), [0, 0, ...device]) && shown.size.every((v, i) => v === device[i]),
          `${c.name}: the shown canvas holds ${shown.size.join("x")} at ${shown.rect.join(", ")}`);
    const place = await page.evaluate(() => kroupelPage.page.placement);
    check([place.x, place.y, place.width, place.height].join() === c.rect.join() && place.smooth === (c.scale === 0),
          `${c.name}: placed ${JSON.stringify(place)}, not at ${c.rect.join(", ")}`);
    if (c.scale > 0) await checkSharp(page, c.name, c.rect, c.scale);
    else await checkFilled(page, c.name, c.rect);
    if (c.viewport[0] === 1920 && c.ratio === 1) {
      await checkResize(page);
      await checkCrtShape(page);
    }
  } finally {
    await context.close();
  }
}

// A smaller window: 1x would leave 44 % of it unused, so the picture fills
// it from 2x; at 1500x850 1x fills it well enough and stays exact.
async function checkResize(page) {
  await page.setViewportSize({ width: 1280, height: 720 });
  await page.waitForFunction(() => document.getElementById("shown").width === 1280);
  await checkFilled(page, "after a resize to 1280x720", [0, 4, 1280, 711]);
  await page.setViewportSize({ width: 940, height: 600 });
  await page.waitForFunction(() => document.getElementById("shown").width === 940);
  await checkSharp(page, "after a resize to 940x600", [110, 100, 720, 400], 1);
  await page.setViewportSize({ width: 1920, height: 1080 });
}

// The 4:3 control: the picture enlarged by a whole number, sharp, smoothed
// to the largest 4:3 rectangle; the control again gives the square pixels
// back.
async function checkCrtShape(page) {
  await page.click("#crt-shape");
  const place = await page.evaluate(() => kroupelPage.page.placement);
  check([place.x, place.y, place.width, place.height].join() === "240,0,1440,1080" && place.smooth &&
        place.prescale === 2, `the 4:3 picture placed ${JSON.stringify(place)}`);
  check(await page.evaluate(() => document.activeElement === document.body), "the 4:3 control took the focus");
  // Black round the 4:3 rectangle, the picture in it reaching its edges.
  const { shot } = await steadyShot(page);
  const lit = (x, y) => shot.rgba[(y * shot.width + x) * 4] + shot.rgba[(y * shot.width + x) * 4 + 1] > 0;
  const controls = await controlBoxes(page);
  const onControl = (x, y) => controls.some(([cx, cy, cw, ch]) => x >= cx && x < cx + cw && y >= cy && y < cy + ch);
  let litOutside = 0, litRows = new Set();
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < 1920; ++x) {
      if (!lit(x, y) || onControl(x, y)) continue;
      if (x < 240 || x >= 1680) ++litOutside;
      else litRows.add(y);
    }
  check(litOutside === 0, `${litOutside} lit pixels beside the 4:3 picture`);
  check(Math.max(...litRows) > 1000, "the 4:3 picture does not reach down to the screen's foot");
  await page.click("#crt-shape");
  const back = await shownCanvas(page, "shown");
  check(back.rendering === "pixelated", `after 4:3 and back the picture is drawn ${back.rendering}`);
  await checkSharp(page, "after 4:3 and back", [240, 140, 1440, 800], 2);
}

runPageTest("the page's scaling passed", async ({ browser, url }) => {
  for (const c of CASES) await checkCase(browser, url, c);
});
