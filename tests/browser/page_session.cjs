// The page in Debian's chromium: a static server for the page's folder on
// 127.0.0.1 at a free port, and a headless browser that lets the page sound
// without a gesture. Shared by the page's tests and its benchmark; the
// tests also take from here their checks and the run around their body.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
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

// The browser's profile, and every folder it or its helpers would take from
// HOME and the XDG variables, in a temporary folder of the run's own, never
// the user's; removed when the browser closes.
function privateHome() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "kroupel-browser-"));
  const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, "config"),
                XDG_DATA_HOME: path.join(home, "data"), XDG_CACHE_HOME: path.join(home, "cache"),
                XDG_STATE_HOME: path.join(home, "state"), XDG_RUNTIME_DIR: path.join(home, "runtime"),
                LANG: "C.UTF-8" };
  for (const variable of Object.keys(env))
    if (variable === "LANGUAGE" || variable.startsWith("LC_")) delete env[variable];
  for (const variable of ["XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                          "XDG_RUNTIME_DIR"])
    fs.mkdirSync(env[variable], { mode: 0o700 });
  return { home, env, remove: () => fs.rmSync(home, { recursive: true, force: true }) };
}

async function launchChromium(modulesFolder) {
  const { chromium } = require(path.resolve(modulesFolder, "playwright-core"));
  const args = ["--autoplay-policy=no-user-gesture-required", "--disable-gpu",
                "--disable-dev-shm-usage", "--mute-audio"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const home = privateHome();
  let browser;
  try {
    browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args, env: home.env });
  } catch (error) {
    home.remove();
    throw error;
  }
  browser.on("disconnected", home.remove);
  return browser;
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

// The failures of the test so far; each is told as it happens.
const failures = [];

function fail(message) {
  failures.push(message);
  console.log(`FAIL: ${message}`);
}

function check(condition, message) {
  if (!condition) fail(message);
}

// An uncaught error in the page fails the test, and so does a message on its
// console of one of consoleTypes ("error", "warning").
function failOnPageErrors(page, consoleTypes = []) {
  page.on("pageerror", error => fail(`page error: ${error}`));
  page.on("console", message => {
    if (consoleTypes.includes(message.type())) fail(`console: ${message.text()}`);
  });
}

// A page test's run, for a test called as "node TEST PAGE_FOLDER NODE_MODULES
// ...": serves the page, launches chromium, runs body({ browser, url }),
// whose throwing is a failure, and closes both. Then onEnd(passed), if
// given; passedMessage or the count of failures; the exit code 0 or 1.
function runPageTest(passedMessage, body, onEnd = () => {}) {
  const [pageFolder, modulesFolder] = process.argv.slice(2);
  (async () => {
    const server = await servePage(pageFolder);
    const browser = await launchChromium(modulesFolder);
    try {
      await body({ browser, url: server.url });
    } catch (error) {
      fail(String((error && error.stack) || error));
    } finally {
      await browser.close();
      server.close();
    }
    const passed = failures.length === 0;
    onEnd(passed);
    console.log(passed ? passedMessage : `${failures.length} failure(s)`);
    process.exit(passed ? 0 : 1);
  })();
}

module.exports = { servePage, launchChromium, tabOutOfPage, check, fail, failOnPageErrors, runPageTest };
