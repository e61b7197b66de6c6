// Loads the page in Debian's chromium and reports, as one JSON line: the
// time from navigation to the first frame the program drew, for each of a
// number of fresh loads; the main thread's busy time (CDP's TaskDuration)
// while the menu waits for a key; how far ahead of the audio clock the
// title's tones were placed; and every page error or console error.
//
// Usage: node page_probe.cjs PAGE_FOLDER NODE_MODULES LOADS IDLE_SECONDS
"use strict";

const path = require("path");
const { servePage, launchChromium } = require(path.join(__dirname, "..", "tests", "browser", "page_session.cjs"));

const [pageFolder, modulesFolder, loadsText, idleText] = process.argv.slice(2);

// CPU seconds (user and system) of every process below this one: the
// browser and each process it started (renderer, GPU, audio service, ...).
function browserCpuSeconds() {
  const rootPid = process.pid;
  const fs = require("fs");
  const stats = fs.readdirSync("/proc").filter(name => /^[0-9]+$/.test(name)).map(pid => {
    try {
      const text = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = text.slice(text.lastIndexOf(")") + 2).split(" ");
      return { pid: Number(pid), ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) };
    } catch (error) {
      return null;  // gone meanwhile
    }
  }).filter(Boolean);
  const inTree = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of stats)
      if (!inTree.has(p.pid) && inTree.has(p.ppid)) { inTree.add(p.pid); grew = true; }
  }
  return stats.filter(p => inTree.has(p.pid) && p.pid !== rootPid).reduce((sum, p) => sum + p.ticks, 0) / 100;
}
const loads = Number(loadsText || 5);
const idleSeconds = Number(idleText || 10);

const rowText = (screen, row) =>
  screen.cells.slice((row - 1) * 160, row * 160).filter((_, i) => i % 2 === 0)
    .map(b => String.fromCharCode(b)).join("");

async function waitFor(page, test, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    if (await page.evaluate(test).catch(() => false)) return;
    await new Promise(resolve => setTimeout(resolve, 10));
  }
  throw new Error("timed out");
}

(async () => {
  const server = await servePage(pageFolder);
  const browser = await launchChromium(modulesFolder);
  const errors = [];
  const result = { firstFrameMs: [], loadEventMs: [] };
  try {
    for (let i = 0; i < loads; ++i) {
      const context = await browser.newContext();
      const page = await context.newPage();
      page.on("pageerror", error => errors.push(`page error: ${error}`));
      page.on("console", m => { if (m.type() === "error" || m.type() === "warning") errors.push(m.text()); });
      await page.goto(server.url);
      await waitFor(page, () => kroupelPage.page.firstFrameMs !== null);
      result.firstFrameMs.push(await page.evaluate(() => kroupelPage.page.firstFrameMs));
      result.loadEventMs.push(await page.evaluate(() => performance.getEntriesByType("navigation")[0].loadEventEnd));
      await context.close();
    }

    const page = await browser.newPage();
    page.on("pageerror", error => errors.push(`page error: ${error}`));
    page.on("console", m => { if (m.type() === "error" || m.type() === "warning") errors.push(m.text()); });
    await page.goto(server.url);
    await waitFor(page, () => kroupelPage.page.firstFrameMs !== null);
    await page.keyboard.press("x");
    await waitFor(page, () => kroupelTones.length > 81);
    await page.keyboard.press("Enter");
    const menuShown = s => s.includes("Kroupel TOBLI - menu :");
    await waitFor(page, () => {
      const s = kroupelScreen();
      return String.fromCharCode(...s.cells.filter((_, i) => i % 2 === 0)).includes("Kroupel TOBLI - menu :");
    });
    const tones = await page.evaluate(() => kroupelTones.slice(0, 80));
    const leads = tones.map(t => (t.audioStart - t.audioNow) * 1000).sort((a, b) => a - b);
    result.titleToneLeadMs = { min: leads[0], median: leads[leads.length >> 1], max: leads[leads.length - 1] };
    await page.waitForTimeout(2000);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Performance.enable");
    const metric = async name => (await cdp.send("Performance.getMetrics")).metrics.find(m => m.name === name).value;
    const before = { task: await metric("TaskDuration"), script: await metric("ScriptDuration"),
                     tree: browserCpuSeconds(), at: Date.now() };
    await page.waitForTimeout(idleSeconds * 1000);
    const after = { task: await metric("TaskDuration"), script: await metric("ScriptDuration"),
                    tree: browserCpuSeconds(), at: Date.now() };
    const seconds = (after.at - before.at) / 1000;
    result.idle = {
      seconds,
      mainThreadBusyMs: (after.task - before.task) * 1000,
      scriptMs: (after.script - before.script) * 1000,
      mainThreadPercent: (after.task - before.task) / seconds * 100,
      browserCpuPercent: (after.tree - before.tree) / seconds * 100,
    };
    const screen = await page.evaluate(() => kroupelScreen());
    result.idle.stillAtMenu = menuShown(rowText(screen, 4));
  } finally {
    await browser.close();
    server.close();
  }
  result.errors = errors;
  console.log(JSON.stringify(result));
})();
