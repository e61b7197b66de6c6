// The page in Debian's chromium: a static server for the page's folder on
// 127.0.0.1 at a free port, and a headless browser that lets the page sound
// without a gesture. Shared by the page's test and its benchmark.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
};

// Serves the files of one folder, nothing below or above it.
function servePage(pageFolder) {
  const folder = path.resolve(pageFolder);
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname).slice(1);
    if (name === "") name = "index.html";
    const file = path.join(folder, name);
    if (path.dirname(file) !== folder || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-store",
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => {
    server.listen(0, "127.0.0.1", () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

function chromiumPath() {
  return childProcess.execSync("command -v chromium", { shell: "/bin/sh" }).toString().trim();
}

async function launchChromium(modulesFolder) {
  const { chromium } = require(path.resolve(modulesFolder, "playwright-core"));
  const args = ["--autoplay-policy=no-user-gesture-required", "--disable-gpu",
                "--disable-dev-shm-usage", "--mute-audio"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

// Presses Tab until the focus has left the page, as a player does: first
// through the page's links, then out of it. Whether it left.
async function tabOutOfPage(page) {
  for (let presses = 0; presses < 10; ++presses) {
    await page.keyboard.press("Tab");
    if (!(await page.evaluate(() => document.hasFocus()))) return true;
  }
  return false;
}

module.exports = { servePage, launchChromium, tabOutOfPage };
