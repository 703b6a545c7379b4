// SPDX-License-Identifier: MIT
// Drives selfdoc's web page in a headless Chromium for the browser tests.
// Requests come one JSON object a line on descriptor 3 and each gets one
// JSON line back there:
//
//   {"run": {"page": FILE, "keys": [KEY, ...], "steps": [STEP, ...], "viewport": [w, h],
//            "scale": S, "touch": bool, "hash": "#...", "restart": bool, "served": bool,
//            "browserKeys": [KEY, ...], "axe": bool}}
//     opens the page from file:// or, served, from a web server on the
//     loopback address (in a window of that size, at device scale S, as a
//     phone with a touch screen, at the address's hash, if given), presses
//     the browser keys, which the program is not to get, then each key (a
//     key name as Playwright's keyboard takes it) when the program waits for
//     it, or does each step instead:
//       {"key": KEY} (a character beyond US keys as a key event that
//       carries it), {"tap": LABEL} (a button of the page by its name,
//       tapped or clicked), {"insert": TEXT} (as a phone's keyboard writes
//       it into the focused field), {"swipe": [columns, rows]} (a finger
//       across that many cells, slowly; "fling": true, fast),
//       {"wheel": [dx, dy]} (over the screen), {"click": [row, column]}
//       (a cell, tapped on a touch screen), each with "waits": N, the key
//       waits it brings (1 unless told); {"follow": [row, column]} (a
//       click on a cell that opens another page of the same folder, the
//       steps after it in that page, from its first key wait);
//     and answers
//     {"waits": [SCREEN, ...], "last": SCREEN, "texts": [[ROW, ...], ...],
//      "ended": bool, "endedLine": bool, "downloads": [{"name", "bytes"}],
//      "prints": [text], "said": [text], "unprevented": [key], "scrolled": bool,
//      "scrollable": bool, "offsite": [url], "shownSize": [w, h], "shownBox": [x, y, w, h],
//      "textBox": [x, y, w, h],
//      "window": [w, h], "keysShown": bool, "cues": [text], "hash": text,
//      "historyGrew": bool, "violations": [text], "links": [[text, href], ...], "url": URL,
//      "restarted": SCREEN, "endedLineAfter": bool}
//     with SCREEN {"cells": 8000 hex digits, "cursor": [row, column]}: the
//     screen at the wait before each key or step and once they are done,
//     the text layer's rows at the same times, whether the line that offers
//     a new start shows, what was announced, the keys the page left to the
//     browser, whether the page scrolled or could, the requests that left
//     the page, the screen's size and place in CSS pixels and the window's,
//     the place the text layer's rows take once its font is loaded,
//     whether the key bar shows, the cue line's texts, the address's hash,
//     whether the history grew, the page's links at the end and its
//     address, and with axe, what axe-core finds wrong at the end. With restart, a program that ended is started again from
//     that line: its first screen, and whether the line still shows.
//   {"runs": {"runs": [RUN, ...], "atOnce": N}}
//     each RUN as "run" takes it, N of them at a time, each of the N pages
//     going from one to the next; answers {"answers": [ANSWER, ...]} in the
//     same order.
//   {"screenshot": {"page": FILE, "output": PNG, "frame": F, "scale": S}}
//     the screen element at the first key wait, F frames into the blinking's
//     cycle of 32 (0 to 7: cursor and blinking text shown; 24 to 31: both
//     hidden), at device scale S (1 unless told): the window written to PNG
//     in device pixels; answers {"box": [x, y, w, h]}, the screen's place
//     in it.
//   {"elementShot": {"page": FILE, "selector": CSS, "output": PNG}}
//     the element of a page without a program (an HTML shot), once its
//     fonts are loaded.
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
import { fileURLToPath, pathToFileURL } from 'node:url';

const waitTimeout = 10000;
const axeSource = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), 'node_modules/axe-core/axe.min.js'), 'utf8');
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
  const seen = { downloads: 0, prints: [], said: [], cues: [] };
  window.addEventListener('selfdoc-said', (event) => seen.said.push(event.detail));
  // Each text the cue line is given, though the next may follow at once.
  document.addEventListener('DOMContentLoaded', () => {
    const cue = document.getElementById('cue');
    if (!cue) return;  // a page without a program
    new MutationObserver((records) => {
      for (const record of records) for (const node of record.addedNodes) seen.cues.push(node.textContent);
    }).observe(cue, { childList: true });
  });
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
async function newSlot({ scale = 1, touch = false } = {}) {
  const context = await browser.newContext({
    acceptDownloads: true,
    viewport: { width: 800, height: 600 },
    deviceScaleFactor: scale,
    isMobile: touch,
    hasTouch: touch,
  });
  await context.addInitScript(watchHandOvers);
  return { context, page: await context.newPage() };
}

// The page from file://, or from a server of our own on the loopback
// address; any other request is recorded and refused. Without a slot, the
// page has a context of its own, so that nothing (a paused clock, say)
// carries over.
async function openPage(file, { before, served, slot, device, hash = '' } = {}) {
  const { context, page } = slot ?? (await newSlot(device));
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
  // Besides the page, only a page of its own folder that a link opens.
  const folder = new URL('.', url).href;
  const ownPage = (requested) => requested.href === url || (requested.href.startsWith(folder) && requested.pathname.endsWith('.html'));
  await page.route(
    (requested) => !ownPage(requested) && !['data:', 'blob:'].includes(requested.protocol),
    (route) => {
      offsite.push(route.request().url());
      return route.abort();
    },
  );
  if (before) await before(page);
  await page.goto(url + hash);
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

// The program's state once it has waited for a key `waits` times or ended,
// told by the page's own state events: polling for it would keep every page
// of a row busy and slow the others.
const settled = (page, waits) =>
  page.evaluate(
    ([n, timeout]) =>
      new Promise((done, failed) => {
        const reached = () => {
          const { state, keyWaits } = window.selfdoc || {};
          return (state === 'ended' || (state === 'waiting' && keyWaits >= n)) && state;
        };
        const check = () => {
          const state = reached();
          if (!state) return;
          window.removeEventListener('selfdoc-state', check);
          clearTimeout(timer);
          done(state);
        };
        const timer = setTimeout(() => {
          window.removeEventListener('selfdoc-state', check);
          failed(new Error(`no key wait ${n} in ${timeout} ms`));
        }, timeout);
        window.addEventListener('selfdoc-state', check);
        check();
      }),
    [waits, waitTimeout],
  );

// The cells as hex digits (one string crosses to the driver far faster than
// 4000 numbers), the text layer's rows and whether the page has scrolled, in
// one crossing.
const stateOf = (page) =>
  page.evaluate(() => {
    const { row, column } = window.selfdoc.cursor();
    const cells = Array.from(window.selfdoc.screen(), (byte) => byte.toString(16).padStart(2, '0')).join('');
    return {
      screen: { cells, cursor: [row, column] },
      text: window.selfdoc.text(),
      scrolled: window.scrollX !== 0 || window.scrollY !== 0,
    };
  });
const screenOf = async (page) => (await stateOf(page)).screen;

// Playwright's number pad keys are those of Num Lock off; with Shift they
// give their digits and codes, as the keys do with Num Lock on.
const numberPadDigit = /^Numpad([0-9]|Decimal)$/;
const playwrightKey = (name) => (numberPadDigit.test(name) ? `Shift+${name}` : name);

// A finger across the screen, from its middle: through touch events as a
// touch screen gives them, a move every few milliseconds, then held still
// before it lifts unless it flings.
async function swipe(page, [columns, rows], fling) {
  const box = await page.locator('#box').boundingBox();
  const cell = { width: box.width / 80, height: box.height / 25 };
  const from = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  // Touch moves come a frame apart: a fling takes few of them.
  const moves = fling ? 3 : 12;
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [from]);
  for (let i = 1; i <= moves; i += 1) {
    // A little over the distance, so that the last cell is passed for sure.
    const part = (i / moves) * 1.02;
    await touch('touchMove', [{ x: from.x + columns * cell.width * part, y: from.y + rows * cell.height * part }]);
    await new Promise((done) => setTimeout(done, fling ? 2 : 15));
  }
  if (!fling) await new Promise((done) => setTimeout(done, 200));
  await touch('touchEnd', []);
  await cdp.detach();
}

async function cellPoint(page, [row, column]) {
  const box = await page.locator('#box').boundingBox();
  return { x: box.x + ((column + 0.5) * box.width) / 80, y: box.y + ((row + 0.5) * box.height) / 25 };
}

// A character no US key types (é, α): a key event that carries it, as a
// keyboard of its layout gives one.
async function pressKey(page, name) {
  if ([...name].length !== 1 || name.charCodeAt(0) < 0x80) {
    await page.keyboard.press(playwrightKey(name));
    return;
  }
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: name, text: name, unmodifiedText: name });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: name });
  await cdp.detach();
}

async function act(page, step, touch) {
  if (step.key) await pressKey(page, step.key);
  else if (step.tap) {
    const button = page.getByRole('button', { name: step.tap, exact: true });
    if (touch) await button.tap();
    else await button.click();
  } else if (step.insert) await page.keyboard.insertText(step.insert);
  else if (step.swipe) await swipe(page, step.swipe, step.fling);
  else if (step.wheel) {
    const box = await page.locator('#box').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(step.wheel[0], step.wheel[1]);
  } else if (step.click || step.follow) {
    const { x, y } = await cellPoint(page, step.click ?? step.follow);
    const from = page.url();
    const opened = step.follow ? page.waitForURL((address) => address.href !== from) : null;
    if (touch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
    await opened;
  } else throw new Error(`no step ${JSON.stringify(step)}`);
}

async function axeViolations(page) {
  await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => {
    const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
    return violations.map((found) => `${found.id}: ${found.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
}

async function run(request, slot) {
  const { page: file, keys = [], steps, viewport, scale, touch, hash, restart, served, browserKeys = [], axe } = request;
  const device = scale || touch ? { scale, touch } : undefined;
  const { page, problems, offsite, close } = await openPage(file, {
    served,
    slot: device ? undefined : slot,
    device,
    hash,
    before: async (opened) => {
      if (viewport) await opened.setViewportSize({ width: viewport[0], height: viewport[1] });
    },
  });
  const downloads = [];
  const downloaded = (download) => downloads.push(download);
  page.on('download', downloaded);
  try {
    // After the page's own handler: whether it kept each key from the browser.
    const watchKeys = () =>
      page.evaluate(() => {
        window.pageDriverSeen.keys = [];
        window.addEventListener('keydown', (event) => window.pageDriverSeen.keys.push([event.key, event.defaultPrevented]));
      });
    await watchKeys();
    const waits = [];
    const texts = [];
    let scrolled = false;
    let state = await settled(page, 1);
    const history = await page.evaluate(() => window.history.length);
    // Keys pressed by the address's place come before the first step.
    let waited = await page.evaluate(() => window.selfdoc.keyWaits);
    for (const name of browserKeys) await page.keyboard.press(name);
    const actions = steps ?? keys.map((key) => ({ key }));
    for (const step of actions) {
      if (state !== 'waiting') break;
      const now = await stateOf(page);
      waits.push(now.screen);
      texts.push(now.text);
      scrolled ||= now.scrolled;
      await act(page, step, touch);
      if (step.follow) {
        await watchKeys();
        waited = 1;
      } else waited += step.waits ?? 1;
      try {
        state = await settled(page, waited);
      } catch (error) {
        const got = await page.evaluate(() => window.selfdoc.keyWaits);
        throw new Error(`after ${JSON.stringify(step)}, ${got} key waits of ${waited}: ${error.message}`);
      }
    }
    const end = await stateOf(page);
    const last = end.screen;
    texts.push(end.text);
    scrolled ||= end.scrolled;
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
    const layout = await page.evaluate(async (before) => {
      const shown = document.getElementById('box').getBoundingClientRect();
      await document.fonts.ready;
      const rows = document.createRange();
      rows.selectNodeContents(document.getElementById('text'));
      const spanned = rows.getBoundingClientRect();
      const scroller = document.scrollingElement;
      return {
        shownSize: [shown.width, shown.height],
        shownBox: [shown.x, shown.y, shown.width, shown.height],
        textBox: [spanned.x, spanned.y, spanned.width, spanned.height],
        window: [window.innerWidth, window.innerHeight],
        scrollable: scroller.scrollHeight > window.innerHeight || scroller.scrollWidth > window.innerWidth,
        keysShown: document.body.classList.contains('keys-shown'),
        hash: window.location.hash,
        historyGrew: window.history.length > before,
        links: Array.from(document.querySelectorAll('a[href]'), (link) => [link.textContent, link.getAttribute('href')]),
        url: window.location.href,
      };
    }, history);
    const answer = {
      waits,
      last,
      texts,
      ended: state === 'ended',
      endedLine: await page.locator('#ended').isVisible(),
      downloads: saved,
      prints: seen.prints,
      said: seen.said,
      cues: seen.cues,
      unprevented: seen.keys.filter(([, prevented]) => !prevented).map(([key]) => key),
      scrolled,
      offsite,
      ...layout,
      violations: axe ? await axeViolations(page) : [],
    };
    if (restart && answer.ended) {
      await page.getByRole('button', { name: 'Start it again' }).click();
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

async function screenshot({ page: file, output, frame, scale = 1 }) {
  const { page, problems, close } = await openPage(file, {
    device: { scale },
    before: (opened) => opened.clock.install({ time: 0 }),
  });
  try {
    await settled(page, 1);
    // The page's phases count from its own clock, performance.now().
    const [date, now] = await page.evaluate(() => [Date.now(), performance.now()]);
    const shot = (Math.ceil((now + 100) / blinkCycle) * 32 + frame) * frameTime;
    await page.clock.pauseAt(Math.ceil(date + shot - now));
    // At least one animation frame, within the frame after.
    await page.clock.runFor(frameTime * 1.5);
    // The window, cut to the screen by the caller: an element's picture is
    // cut at rounded CSS pixels, which device pixels need not be.
    await page.screenshot({ path: output });
    const box = await page.evaluate(() => {
      const shown = document.getElementById('box').getBoundingClientRect();
      return [shown.x, shown.y, shown.width, shown.height].map((length) => length * window.devicePixelRatio);
    });
    if (problems.length > 0) throw new Error(`the page failed: ${problems.join('; ')}`);
    return { written: output, box };
  } finally {
    await close();
  }
}

async function elementShot({ page: file, selector, output }) {
  const { page, problems, close } = await openPage(file);
  try {
    await page.evaluate(() => document.fonts.ready);
    await page.locator(selector).screenshot({ path: output });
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
      exports.power_on();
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

const requests = { run, runs, screenshot, elementShot, figures, coreTime };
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
