// Drives selfdoc's web page in a headless Chromium for the browser tests.
// Requests come one JSON object a line on descriptor 3 and each gets one
// JSON line back there:
//
//   {"run": {"page": FILE, "keys": [KEY, ...], "viewport": [w, h], "restart": bool,
//            "served": bool, "browserKeys": [KEY, ...]}}
//     opens the page from file:// or, served, from a web server on the
//     loopback address (in a window of that size, if given),
//     presses the browser keys, which the program is not to get, then each
//     key (a key name as Playwright's keyboard takes it) when the program
//     waits for it, and answers
//     {"waits": [SCREEN, ...], "last": SCREEN, "ended": bool,
//      "endedLine": bool, "downloads": [{"name", "bytes"}], "prints": [text],
//      "unprevented": [key], "scrolled": bool, "offsite": [url],
//      "shownSize": [w, h],
//      "restarted": SCREEN, "endedLineAfter": bool}
//     with SCREEN {"cells": 8000 hex digits, "cursor": [row, column]}: the
//     screen at the wait for each key and once the keys are done, whether
//     the line that offers a new start shows, the keys the page left to the
//     browser, whether the page scrolled, the requests that left the page,
//     and the screen's size in CSS pixels. With restart, a program that
//     ended is started again from that line: its first screen, and whether
//     the line still shows.
//   {"runs": {"runs": [RUN, ...], "atOnce": N}}
//     each RUN as "run" takes it, N of them at a time, each of the N pages
//     going from one to the next; answers {"answers": [ANSWER, ...]} in the
//     same order.
//   {"screenshot": {"page": FILE, "output": PNG, "frame": F}}
//     the screen element at the first key wait, F frames into the blinking's
//     cycle of 32 (0 to 7: cursor and blinking text shown; 24 to 31: both
//     hidden), written to PNG.
//   {"figures": {"page": FILE, "presses": N}}
//     {"firstScreen": ms from navigation to the first screen drawn,
//      "pageDown": ms of page work for one PgDn, over N of them}.
//   {"coreTime": {"page": FILE, "modules": {NAME: WASM, ...}, "keys": [[scan, character], ...],
//                 "rounds": N}}
//     runs the page's viewer module, and each of the others, here in node:
//     a fresh instance a round, all the keys queued before it starts so that
//     no key read waits, Esc once they are done; answers {"page": ms,
//     NAME: ms, ...}, the time per key, the best of ten turns of N / 10 rounds.
//
// Errors answer {"error": message}. Chromium is the one found on PATH.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import readline from 'node:readline';
import { pathToFileURL } from 'node:url';

const waitTimeout = 10000;
// VGA text mode: 70 frames a second; text blinks every 16, the cursor every
// 8, so a cycle of 32 frames begins with both in their shown phase.
const frameTime = 1000 / 70;
const blinkCycle = 32 * frameTime;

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
// What the page hands the browser: downloads it starts and texts it prints.
function watchHandOvers() {
  const seen = { downloads: 0, prints: [] };
  window.pageDriverSeen = seen;
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function clickCounted() {
    if (this.download) seen.downloads += 1;
    return click.call(this);
  };
  window.print = () => seen.prints.push(document.getElementById('printout').textContent);
}

// A context and a page in it, for one page or for a row of them: a row's
// pages share their context, which no clock has been installed in.
async function newSlot() {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
  await context.addInitScript(watchHandOvers);
  return { context, page: await context.newPage() };
}

// The page from file://, or from a server of our own on the loopback
// address; any other request is recorded and refused. Without a slot, the
// page has a context of its own, so that nothing (a paused clock, say)
// carries over.
async function openPage(file, { before, served, slot } = {}) {
  const { context, page } = slot ?? (await newSlot());
  const problems = [];
  const failed = (error) => problems.push(error.message);
  page.on('pageerror', failed);
  let server;
  let url = pathToFileURL(file).href;
  if (served) {
    server = http.createServer((request, response) => {
      response.setHeader('Content-Type', 'text/html');
      response.end(fs.readFileSync(file));
    });
    await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
    url = `http://127.0.0.1:${server.address().port}/page.html`;
  }
  const offsite = [];
  await page.unrouteAll();
  await page.route(
    (requested) => requested.href !== url && !['data:', 'blob:'].includes(requested.protocol),
    (route) => {
      offsite.push(route.request().url());
      return route.abort();
    },
  );
  if (before) await before(page);
  await page.goto(url);
  const close = async () => {
    page.off('pageerror', failed);
    if (!slot) await context.close();
    if (server) {
      // The browser keeps its connection open for more requests.
      server.closeAllConnections();
      await new Promise((closed) => server.close(closed));
    }
  };
  return { page, problems, offsite, close };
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

// The cells as hex digits: one string crosses to the driver far faster than
// 4000 numbers.
const screenOf = (page) =>
  page.evaluate(() => {
    const { row, column } = window.selfdoc.cursor();
    const cells = Array.from(window.selfdoc.screen(), (byte) => byte.toString(16).padStart(2, '0')).join('');
    return { cells, cursor: [row, column] };
  });

// Playwright's number pad keys are those of Num Lock off; with Shift they
// give their digits and codes, as the keys do with Num Lock on.
const numberPadDigit = /^Numpad([0-9]|Decimal)$/;
const playwrightKey = (name) => (numberPadDigit.test(name) ? `Shift+${name}` : name);

async function run({ page: file, keys, viewport, restart, served, browserKeys = [] }, slot) {
  const { page, problems, offsite, close } = await openPage(file, {
    served,
    slot,
    before: async (opened) => {
      if (viewport) await opened.setViewportSize({ width: viewport[0], height: viewport[1] });
    },
  });
  const downloads = [];
  const downloaded = (download) => downloads.push(download);
  page.on('download', downloaded);
  try {
    // After the page's own handler: whether it kept each key from the browser.
    await page.evaluate(() => {
      window.pageDriverSeen.keys = [];
      window.addEventListener('keydown', (event) => window.pageDriverSeen.keys.push([event.key, event.defaultPrevented]));
    });
    const waits = [];
    let scrolled = false;
    let state = await settled(page, 1);
    for (const name of browserKeys) await page.keyboard.press(name);
    for (let pressed = 0; state === 'waiting' && pressed < keys.length; ) {
      waits.push(await screenOf(page));
      await page.keyboard.press(playwrightKey(keys[pressed]));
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
      shownSize: await page.evaluate(() => {
        const shown = document.getElementById('screen').getBoundingClientRect();
        return [shown.width, shown.height];
      }),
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
    page.off('download', downloaded);
    await close();
  }
}

async function screenshot({ page: file, output, frame }) {
  const { page, problems, close } = await openPage(file, { before: (opened) => opened.clock.install({ time: 0 }) });
  try {
    await settled(page, 1);
    // The page's phases count from its own clock, performance.now().
    const [date, now] = await page.evaluate(() => [Date.now(), performance.now()]);
    const shot = (Math.ceil((now + 100) / blinkCycle) * 32 + frame) * frameTime;
    await page.clock.pauseAt(Math.ceil(date + shot - now));
    // At least one animation frame, within the frame after.
    await page.clock.runFor(frameTime * 1.5);
    await page.locator('#screen').screenshot({ path: output });
    if (problems.length > 0) throw new Error(`the page failed: ${problems.join('; ')}`);
    return { written: output };
  } finally {
    await close();
  }
}

async function figures({ page: file, presses }) {
  const { page, close } = await openPage(file);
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
    await close();
  }
}

// The viewer modules' run time alone, without the page's drawing or the
// suspension at key reads.
async function coreTime({ page: file, modules, keys, rounds }) {
  const html = fs.readFileSync(file, 'utf8');
  const parts = JSON.parse(/<script type="application\/json" id="selfdoc-parts">(.*?)<\/script>/s.exec(html)[1]);
  const block = Buffer.from(parts.block, 'base64');
  const esc = 0x011b;
  // A fresh instance a round, as each run starts from the stored state.
  const runnerOf = async (bytes) => {
    const module = await WebAssembly.compile(bytes);
    return () => {
      let next = 0;
      const readKey = () => {
        const key = keys[next++];
        return key ? (key[0] << 8) | key[1] : esc;
      };
      const imports = { page: { read_key: readKey, open() {}, write() {}, close() {} } };
      const { exports } = new WebAssembly.Instance(module, imports);
      new Uint8Array(exports.memory.buffer).set(block, exports.document_block.value);
      exports.viewer_main();
    };
  };
  const runners = { page: await runnerOf(Buffer.from(parts.module, 'base64')) };
  for (const [name, wasm] of Object.entries(modules)) runners[name] = await runnerOf(fs.readFileSync(wasm));
  // The best of a few turns, the modules taking turns, against the machine's other work.
  const turns = 10;
  const best = {};
  for (let turn = 0; turn < turns; turn += 1) {
    for (const [name, round] of Object.entries(runners)) {
      round();
      const start = performance.now();
      for (let i = 0; i < rounds / turns; i += 1) round();
      const perKey = (performance.now() - start) / ((rounds / turns) * keys.length);
      best[name] = Math.min(best[name] ?? Infinity, perKey);
    }
  }
  return best;
}

async function runs({ runs: requested, atOnce }) {
  const answers = new Array(requested.length);
  let next = 0;
  const worker = async () => {
    const slot = await newSlot();
    while (next < requested.length) {
      const mine = next++;
      answers[mine] = await run(requested[mine], slot);
    }
    await slot.context.close();
  };
  await Promise.all(Array.from({ length: atOnce }, worker));
  return { answers };
}

const requests = { run, runs, screenshot, figures, coreTime };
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
