// SPDX-License-Identifier: MIT
// Drives selfdoc's web page in a headless Chromium for the browser tests, or
// in Firefox ESR when its argument is firefox (firefox_pages.mjs).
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
//       steps after it in that page, from its first key wait); a swipe
//       with "below": true starts below the screen; and with no key wait,
//       {"tab": N} (Tab N times, Shift+Tab with "shift": true), {"pause":
//       ms} (the paused clock run on, or that long waited for without
//       one), {"resize": [w, h]}, {"zoom": S} (a
//       pinch to scale S), {"viewLine": N} (the text view scrolled to the
//       document's line N), {"find": TEXT} (the browser's find);
//     "clock": true pauses the page's clock after its first key wait, and
//     "print": true asks what paper shows at the end;
//     and answers
//     {"waits": [SCREEN, ...], "last": SCREEN, "texts": [[ROW, ...], ...],
//      "ended": bool, "endedLine": bool, "downloads": [{"name", "bytes"}],
//      "prints": [text], "said": [text], "unprevented": [key], "scrolled": bool,
//      "scrollable": bool, "offsite": [url], "shownSize": [w, h], "shownBox": [x, y, w, h],
//      "textBox": [x, y, w, h],
//      "window": [w, h], "keysShown": bool, "cues": [text], "hash": text,
//      "historyGrew": bool, "violations": [text], "links": [[text, href], ...], "url": URL,
//      "restarted": SCREEN, "endedLineAfter": bool, "stageBox": [x, y, w, h],
//      "sizes": [[x, y, w, h], ...], "typingShown": [bool], "found": [bool], "focus": [name],
//      "title": text, "heading": text, "spoken": text, "viewing": bool, "viewText": text,
//      "viewHtml": html, "printed": {"text", "broken": [word] or null} or null}
//     with SCREEN {"cells": 8000 hex digits, "cursor": [row, column]}: the
//     screen at the wait before each key or step and once they are done,
//     the text layer's rows at the same times, whether the line that offers
//     a new start shows, what was announced, the keys the page left to the
//     browser, whether the page scrolled or could, the requests that left
//     the page, the screen's size and place in CSS pixels and the window's,
//     the place the text layer's rows take once its font is loaded,
//     whether the key bar shows, the cue line's texts, the address's hash,
//     whether the history grew, the page's links at the end and its
//     address, and with axe, what axe-core finds wrong at the end; the
//     screen's room, its place at each wait, whether the prompt's field is
//     in the page then, what each find found in the text view and where
//     each tab step left the focus; the title and the heading, the live
//     region's words, whether the text view shows, its text and HTML, and
//     with print, the text paper shows and the words it breaks (null
//     where the browser cannot tell: Firefox). With
//     restart, a program that ended is started again from that line: its
//     first screen, and whether the line still shows.
//   {"runs": {"runs": [RUN, ...], "atOnce": N}}
//     each RUN as "run" takes it, N of them at a time, each of the N pages
//     going from one to the next; answers {"answers": [ANSWER, ...]} in the
//     same order.
//   {"screenshot": {"page": FILE, "output": PNG, "frame": F, "scale": S, "viewport": [w, h],
//                   "touch": bool, "zoom": Z}}
//     the screen element at the first key wait, F frames into the blinking's
//     cycle of 32 (0 to 7: cursor and blinking text shown; 24 to 31: both
//     hidden), at device scale S (1 unless told), in a window of that size
//     (800 by 600 unless told), as a phone: the window written to PNG in
//     device pixels; answers {"box": [x, y, w, h]}, the screen's place in
//     it; in Firefox, which has no clock to pause, at the phase the
//     screen is in, not F's. With a zoom, pinched in to Z: the canvas's
//     own pixels, and for box the place of its first pixel in the zoomed
//     screen and the zoomed screen's size, in the zoomed device's pixels.
//   {"elementShot": {"page": FILE, "selector": CSS, "output": PNG}}
//     the element of a page without a program (an HTML shot), once its
//     fonts are loaded.
//   {"figures": {"page": FILE, "presses": N, "loads": L}}
//     {"firstScreen": ms from navigation to the first screen drawn, the
//      median of L loads in a window of 800 by 600, "phoneFirstScreen": the
//      same on a phone of 390 by 844 at device scale 3, the two taking
//      turns, "pageDown": ms of page work for one PgDn, over N of them}.
//   {"coreTime": {"page": FILE, "modules": {NAME: WASM, ...}, "keys": [[scan, character], ...],
//                 "rounds": N}}
//     runs the page's viewer module, and each of the others, here in node:
//     a fresh instance a round, all the keys queued before it starts so that
//     no key read waits, Esc once they are done; answers {"page": ms,
//     NAME: ms, ...}, the time per key, the best of ten turns of N / 10 rounds.
//
// Errors answer {"error": message}. The browser is the one found on PATH.
import { chromium } from 'playwright-core';
import { launchFirefox } from './firefox_pages.mjs';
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

function onPath(program) {
  for (const folder of (process.env.PATH || '').split(':')) {
    const candidate = path.join(folder || '.', program);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error(`${program} is not on PATH`);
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
const browser = process.argv[2] === 'firefox'
  ? await launchFirefox(onPath('firefox-esr'))
  : await chromium.launch({ executablePath: onPath('chromium'), args: process.getuid() === 0 ? [...quiet, '--no-sandbox'] : quiet });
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
  // The text view's text: a line a line of the document's, or a Markdown
  // page's text as it stands in the HTML.
  window.pageDriverViewText = () => {
    const view = document.getElementById('view');
    const lines = view.querySelectorAll('.l');
    return lines.length > 0 ? Array.from(lines, (line) => line.textContent).join('\n') : view.textContent;
  };
  window.print = () => seen.prints.push(window.pageDriverViewText());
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
const tabKey = [0x0f, 0x09];
const playwrightKey = (name) => (numberPadDigit.test(name) ? `Shift+${name}` : name);

// A finger across the screen, from its middle: through touch events as a
// touch screen gives them, a move every few milliseconds, then held still
// before it lifts unless it flings.
async function swipe(page, [columns, rows], fling, below) {
  const box = await page.locator('#box').boundingBox();
  const cell = { width: box.width / 80, height: box.height / 25 };
  // From the screen's middle, or from the page's black room below it.
  const from = { x: box.x + box.width / 2, y: below ? box.y + box.height + 100 : box.y + box.height / 2 };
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

async function act(page, step, { touch, clock }) {
  if (step.key === 'Tab') {
    // The browser's own: the driver types the PC's Tab through the interface.
    await page.evaluate(([scan, character]) => window.selfdoc.press(scan, character), tabKey);
  } else if (step.key) await pressKey(page, step.key);
  else if (step.tap) {
    const button = page.getByRole('button', { name: step.tap, exact: true });
    if (touch) await button.tap();
    else await button.click();
  } else if (step.insert) await page.keyboard.insertText(step.insert);
  else if (step.swipe) await swipe(page, step.swipe, step.fling, step.below);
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
  } else if (step.tab) {
    for (let i = 0; i < step.tab; i += 1) await page.keyboard.press(step.shift ? 'Shift+Tab' : 'Tab');
  } else if (step.pause) {
    if (clock) await page.clock.runFor(step.pause);
    else await new Promise((done) => setTimeout(done, step.pause));
  }
  else if (step.resize) {
    await page.setViewportSize({ width: step.resize[0], height: step.resize[1] });
    // Once the page has laid itself out again.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  }
  else if (step.zoom) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: step.zoom });
    await cdp.detach();
  } else if (step.viewLine) {
    await page.evaluate((line) => {
      const view = document.getElementById('view');
      const target = view.querySelector(`[data-line="${line}"]`);
      view.scrollTop += target.getBoundingClientRect().top - view.getBoundingClientRect().top;
    }, step.viewLine);
  } else if (step.find) {
    return page.evaluate((phrase) => {
      window.getSelection().removeAllRanges();
      const found = window.find(phrase);
      const at = window.getSelection().anchorNode;
      return found && Boolean(at && document.getElementById('view').contains(at));
    }, step.find);
  } else throw new Error(`no step ${JSON.stringify(step)}`);
  return undefined;
}

// The focused element, as a reader would name it.
const focusedName = (page) =>
  page.evaluate(() => {
    const focused = document.activeElement;
    if (!focused || focused === document.body) return 'body';
    return focused.id || focused.getAttribute('aria-label') || focused.textContent.trim();
  });

async function axeViolations(page) {
  await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => {
    const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
    return violations.map((found) => `${found.id}: ${found.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
}

// What paper shows: in the print media, its text and the words of the view
// it breaks across two lines; in Firefox, which has no print media to
// emulate, the text of the PDF its Print makes, the breaks unknown.
async function onPaper(page) {
  if (page.printedText) return { text: await page.printedText(), broken: null };
  await page.emulateMedia({ media: 'print' });
  const printed = await page.evaluate(() => {
    // Each word of the view, on paper: broken across two lines if its range takes two boxes.
    const broken = [];
    const walker = document.createTreeWalker(document.getElementById('view'), NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (const word of node.data.matchAll(/[A-Za-z0-9]{2,}/g)) {
        const range = document.createRange();
        range.setStart(node, word.index);
        range.setEnd(node, word.index + word[0].length);
        if (range.getClientRects().length > 1) broken.push(word[0]);
      }
    }
    return { text: document.body.innerText, broken };
  });
  await page.emulateMedia({ media: null });
  return printed;
}

async function run(request, slot) {
  const { page: file, keys = [], steps, viewport, scale, touch, hash, restart, served, browserKeys = [], axe, clock, print } =
    request;
  const device = scale || touch || clock ? { scale, touch } : undefined;
  const { page, problems, offsite, close } = await openPage(file, {
    served,
    slot: device ? undefined : slot,
    device,
    hash,
    before: async (opened) => {
      if (viewport) await opened.setViewportSize({ width: viewport[0], height: viewport[1] });
      if (clock) await opened.clock.install();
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
    // A paused clock: the page's timers go only as the steps' pauses let them.
    if (clock) await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 10);
    const history = await page.evaluate(() => window.history.length);
    const sizes = [];
    const found = [];
    const focus = [];
    const typingShown = [];
    const placed = () =>
      page.evaluate(() => {
        const box = document.getElementById('box').getBoundingClientRect();
        return { box: [box.x, box.y, box.width, box.height], typing: !document.getElementById('typing').hidden };
      });
    // Keys pressed by the address's place come before the first step.
    let waited = await page.evaluate(() => window.selfdoc.keyWaits);
    for (const name of browserKeys) await page.keyboard.press(name);
    const actions = steps ?? keys.map((key) => ({ key }));
    for (const step of actions) {
      // After the end, only the steps that bring no key wait.
      if (state !== 'waiting' && (state !== 'ended' || (step.waits ?? 1) > 0)) break;
      const now = await stateOf(page);
      waits.push(now.screen);
      texts.push(now.text);
      scrolled ||= now.scrolled;
      const { box, typing } = await placed();
      sizes.push(box);
      typingShown.push(typing);
      const result = await act(page, step, { touch, clock });
      if (step.find) found.push(result);
      if (step.tab) focus.push(await focusedName(page));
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
    sizes.push((await placed()).box);
    // Prints wait for the key's work to end; every download started is seen.
    if (clock) await page.clock.runFor(1);
    else await page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
    const seen = await page.evaluate(() => window.pageDriverSeen);
    if (clock) await page.clock.resume();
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
        links: Array.from(document.querySelectorAll('a[href]:not(#view a)'), (link) => [link.textContent, link.getAttribute('href')]),
        url: window.location.href,
        stageBox: (({ x, y, width, height }) => [x, y, width, height])(document.getElementById('stage').getBoundingClientRect()),
        title: document.title,
        heading: document.querySelector('h1').textContent,
        spoken: document.getElementById('spoken').textContent,
        viewing: document.body.classList.contains('viewing'),
      };
    }, history);
    // The text view, as the page has laid it out by now or lays it out for paper.
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    const view = await page.evaluate(() => ({ text: window.pageDriverViewText(), html: document.getElementById('view').innerHTML }));
    const printed = print ? await onPaper(page) : null;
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
      sizes,
      found,
      focus,
      typingShown,
      viewText: view.text,
      viewHtml: view.html,
      printed,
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

async function screenshot({ page: file, output, frame, scale = 1, viewport, touch = false, zoom }) {
  const { page, problems, close } = await openPage(file, {
    device: { scale, touch },
    before: async (opened) => {
      if (viewport) await opened.setViewportSize({ width: viewport[0], height: viewport[1] });
      if (opened.clock) await opened.clock.install({ time: 0 });
    },
  });
  try {
    await settled(page, 1);
    if (page.clock) {
      // The page's phases count from its own clock, performance.now().
      const [date, now] = await page.evaluate(() => [Date.now(), performance.now()]);
      const shot = (Math.ceil((now + 100) / blinkCycle) * 32 + frame) * frameTime;
      await page.clock.pauseAt(Math.ceil(date + shot - now));
      // At least one animation frame, within the frame after.
      await page.clock.runFor(frameTime * 1.5);
    } else {
      // No clock to pause: the first screen drawn, in the phase it is in.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    }
    if (zoom) {
      // Pinched: the canvas's own pixels, and where they lie in the screen zoomed.
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: zoom });
      await cdp.detach();
      // The viewport's resize comes with the browser's next rendering, whatever the page's clock says.
      const drawnAgain = () => page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return canvas.width > canvas.getBoundingClientRect().width * window.devicePixelRatio;
      });
      for (let tries = 0; tries < 100 && !(await drawnAgain()); tries += 1) await new Promise((done) => setTimeout(done, 20));
      const shot = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const box = document.getElementById('box').getBoundingClientRect();
        const drawn = canvas.getBoundingClientRect();
        const scale = window.devicePixelRatio * window.visualViewport.scale;
        return {
          png: canvas.toDataURL('image/png').split(',')[1],
          box: [(drawn.x - box.x) * scale, (drawn.y - box.y) * scale, box.width * scale, box.height * scale],
        };
      });
      fs.writeFileSync(output, Buffer.from(shot.png, 'base64'));
      if (problems.length > 0) throw new Error(`the page failed: ${problems.join('; ')}`);
      return { written: output, box: shot.box };
    }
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

// Milliseconds from navigation to the first screen drawn, in a fresh context.
async function firstScreenTime(file, phone) {
  const { page, close } = await openPage(file, {
    device: phone ? { scale: 3, touch: true } : undefined,
    before: phone ? (opened) => opened.setViewportSize({ width: 390, height: 844 }) : undefined,
  });
  try {
    await settled(page, 1);
    await page.waitForFunction(() => performance.getEntriesByName('selfdoc first screen').length > 0);
    return await page.evaluate(() => performance.getEntriesByName('selfdoc first screen')[0].startTime);
  } finally {
    await close();
  }
}

// One load is at the mercy of the machine's other work: the median of a few,
// the desktop's and the phone's taking turns.
async function figures({ page: file, presses, loads }) {
  const times = { desktop: [], phone: [] };
  for (let load = 0; load < loads; load += 1) {
    times.desktop.push(await firstScreenTime(file, false));
    times.phone.push(await firstScreenTime(file, true));
  }
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const { page, close } = await openPage(file);
  try {
    await settled(page, 1);
    const pageDown = await page.evaluate((n) => {
      const start = performance.now();
      for (let i = 0; i < n; i += 1) window.dispatchEvent(new KeyboardEvent('keydown', { key: 'PageDown', code: 'PageDown' }));
      return (performance.now() - start) / n;
    }, presses);
    return { firstScreen: median(times.desktop), phoneFirstScreen: median(times.phone), pageDown };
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
