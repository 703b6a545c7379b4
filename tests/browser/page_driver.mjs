// Drives selfdoc's web page in a headless Chromium for the browser tests.
// Requests come one JSON object a line on descriptor 3 and each gets one
// JSON line back there:
//
//   {"run": {"page": FILE, "keys": [KEY, ...], "viewport": [w, h], "restart": bool}}
//     opens the page from file:// (in a window of that size, if given),
//     presses each key (a key name as Playwright's keyboard takes it) when
//     the program waits for it, and answers
//     {"waits": [SCREEN, ...], "last": SCREEN, "ended": bool,
//      "endedLine": bool, "downloads": [{"name", "bytes"}], "prints": [text],
//      "unprevented": [key], "scrolled": bool, "offsite": [url],
//      "restarted": SCREEN, "endedLineAfter": bool}
//     with SCREEN {"cells": [4000 bytes], "cursor": [row, column]}: the
//     screen at the wait for each key and once the keys are done, whether the line
//     that offers a new start shows, the keys the page left to the browser,
//     whether the page scrolled, and requests that left the file. With
//     restart, a program that ended is started again from that line: its
//     first screen, and whether the line still shows.
//   {"screenshot": {"page": FILE, "output": PNG}}
//     the screen element at the first key wait, with the cursor and blinking
//     text in their shown phase, written to PNG.
//   {"figures": {"page": FILE, "presses": N}}
//     {"firstScreen": ms from navigation to the first screen drawn,
//      "pageDown": ms of page work for one PgDn, over N of them}.
//
// Errors answer {"error": message}. Chromium is the one found on PATH.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import readline from 'node:readline';
import { pathToFileURL } from 'node:url';

const waitTimeout = 10000;
// VGA text mode: 70 frames a second; text blinks every 16, the cursor every
// 8, so at a multiple of 32 frames both are in their shown phase.
const shownPhase = (32 * 1000) / 70;

function chromiumOnPath() {
  for (const folder of (process.env.PATH || '').split(':')) {
    const candidate = path.join(folder || '.', 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('chromium is not on PATH');
}

// Nothing in the browser reaches out to the network on its own.
const quiet = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-default-apps',
  '--disable-sync',
  '--disable-domain-reliability',
  '--disable-client-side-phishing-detection',
  '--disable-breakpad',
  '--metrics-recording-only',
  '--no-first-run',
  '--no-default-browser-check',
  '--no-pings',
];
const browser = await chromium.launch({
  executablePath: chromiumOnPath(),
  args: process.getuid() === 0 ? [...quiet, '--no-sandbox'] : quiet,
});
const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });

// What the page hands the browser: downloads it starts and texts it prints.
await context.addInitScript(() => {
  const seen = { downloads: 0, prints: [] };
  window.pageDriverSeen = seen;
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function clickCounted() {
    if (this.download) seen.downloads += 1;
    return click.call(this);
  };
  window.print = () => seen.prints.push(document.getElementById('printout').textContent);
});

async function openPage(file, before) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const offsite = [];
  await page.route(/^(?!file:|data:|blob:)/, (route) => {
    offsite.push(route.request().url());
    return route.abort();
  });
  if (before) await before(page);
  await page.goto(pathToFileURL(file).href);
  return { page, problems, offsite };
}

// The program's state once it has waited for a key `waits` times or ended.
async function settled(page, waits) {
  const handle = await page.waitForFunction(
    (n) => {
      const { state, keyWaits } = window.selfdoc || {};
      return (state === 'ended' || (state === 'waiting' && keyWaits >= n)) && state;
    },
    waits,
    { timeout: waitTimeout, polling: 1 },
  );
  return handle.jsonValue();
}

const screenOf = (page) =>
  page.evaluate(() => {
    const { row, column } = window.selfdoc.cursor();
    return { cells: Array.from(window.selfdoc.screen()), cursor: [row, column] };
  });

async function run({ page: file, keys, viewport, restart }) {
  const { page, problems, offsite } = await openPage(file, async (opened) => {
    if (viewport) await opened.setViewportSize({ width: viewport[0], height: viewport[1] });
  });
  const downloads = [];
  page.on('download', (download) => downloads.push(download));
  try {
    // After the page's own handler: whether it kept each key from the browser.
    await page.evaluate(() => {
      window.pageDriverSeen.keys = [];
      window.addEventListener('keydown', (event) => window.pageDriverSeen.keys.push([event.key, event.defaultPrevented]));
    });
    const waits = [];
    let scrolled = false;
    let state = await settled(page, 1);
    for (let pressed = 0; state === 'waiting' && pressed < keys.length; ) {
      waits.push(await screenOf(page));
      await page.keyboard.press(keys[pressed]);
      pressed += 1;
      state = await settled(page, pressed + 1);
      scrolled ||= await page.evaluate(() => window.scrollX !== 0 || window.scrollY !== 0);
    }
    const last = await screenOf(page);
    // Prints wait for the key's work to end; every download started is seen.
    await page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
    const seen = await page.evaluate(() => window.pageDriverSeen);
    const deadline = Date.now() + waitTimeout;
    while (downloads.length < seen.downloads && Date.now() < deadline) await new Promise((done) => setTimeout(done, 5));
    const saved = [];
    for (const download of downloads) {
      const bytes = fs.readFileSync(await download.path());
      saved.push({ name: download.suggestedFilename(), bytes: Array.from(bytes) });
    }
    const answer = {
      waits,
      last,
      ended: state === 'ended',
      endedLine: await page.locator('#ended').isVisible(),
      downloads: saved,
      prints: seen.prints,
      unprevented: seen.keys.filter(([, prevented]) => !prevented).map(([key]) => key),
      scrolled,
      offsite,
    };
    if (restart && answer.ended) {
      await page.getByRole('button').click();
      await settled(page, 1);
      answer.restarted = await screenOf(page);
      answer.endedLineAfter = await page.locator('#ended').isVisible();
    }
    if (problems.length > 0) throw new Error(`the page failed: ${problems.join('; ')}`);
    return answer;
  } finally {
    await page.close();
  }
}

async function screenshot({ page: file, output }) {
  const { page, problems } = await openPage(file, (opened) => opened.clock.install({ time: 0 }));
  try {
    await settled(page, 1);
    const now = await page.evaluate(() => Date.now());
    await page.clock.pauseAt(Math.ceil((now + 100) / shownPhase) * shownPhase + 1);
    await page.clock.runFor(30);
    await page.locator('#screen').screenshot({ path: output });
    if (problems.length > 0) throw new Error(`the page failed: ${problems.join('; ')}`);
    return { written: output };
  } finally {
    await page.close();
  }
}

async function figures({ page: file, presses }) {
  const { page } = await openPage(file);
  try {
    await settled(page, 1);
    await page.waitForFunction(() => performance.getEntriesByName('selfdoc first screen').length > 0);
    const firstScreen = await page.evaluate(() => performance.getEntriesByName('selfdoc first screen')[0].startTime);
    const pageDown = await page.evaluate((n) => {
      const start = performance.now();
      for (let i = 0; i < n; i += 1) window.dispatchEvent(new KeyboardEvent('keydown', { key: 'PageDown', code: 'PageDown' }));
      return (performance.now() - start) / n;
    }, presses);
    return { firstScreen, pageDown };
  } finally {
    await page.close();
  }
}

const requests = { run, screenshot, figures };
const channel = new net.Socket({ fd: 3, readable: true, writable: true });
for await (const line of readline.createInterface({ input: channel })) {
  let answer;
  try {
    const request = JSON.parse(line);
    const [kind] = Object.keys(request);
    if (!requests[kind]) throw new Error(`no request "${kind}"`);
    answer = await requests[kind](request[kind]);
  } catch (error) {
    answer = { error: String(error && error.message ? error.message : error) };
  }
  channel.write(`${JSON.stringify(answer)}\n`);
}
await browser.close();
