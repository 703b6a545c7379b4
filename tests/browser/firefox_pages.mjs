// SPDX-License-Identifier: MIT
// Firefox ESR for the page driver: Debian's firefox-esr, headless, driven by
// npm's puppeteer-core over WebDriver BiDi, its contexts and pages in the
// shape of Playwright's that page_driver.mjs drives Chromium with. Only what
// both can do is here; what Firefox lacks over BiDi fails by name: the
// paused clock, Chromium's own protocol (swipes, pinches, keys of other
// layouts) and the print media, for which its pages print to a PDF instead.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';

const unsupported = (what) => () => {
  throw new Error(`${what}: not in Firefox over WebDriver BiDi`);
};

function pageOf(page) {
  let intercepted = null;
  const button = (name) => ({
    async handle() {
      const found = await page.evaluateHandle(
        (wanted) => Array.from(document.querySelectorAll('button')).find(
          (shown) => (shown.getAttribute('aria-label') || shown.textContent.trim()) === wanted && shown.checkVisibility()),
        name);
      const element = found.asElement();
      if (!element) throw new Error(`no button "${name}" shows`);
      return element;
    },
    async click() { await (await this.handle()).click(); },
    async tap() { await (await this.handle()).tap(); },
  });
  const element = async (selector) => {
    const found = await page.$(selector);
    if (!found) throw new Error(`no ${selector} in the page`);
    return found;
  };
  return {
    goto: (url) => page.goto(url),
    url: () => page.url(),
    evaluate: (work, argument) => page.evaluate(work, argument),
    waitForFunction: (test) => page.waitForFunction(test),
    addScriptTag: (tag) => page.addScriptTag(tag),
    screenshot: (options) => page.screenshot(options),
    setViewportSize: ({ width, height }) => page.setViewport({ ...page.viewport(), width, height }),
    // Downloads are Chromium's here: a run that saves waits for one in vain.
    on: (event, listener) => event === 'pageerror' && page.on(event, listener),
    off: (event, listener) => event === 'pageerror' && page.off(event, listener),
    async unrouteAll() {
      if (intercepted) page.off('request', intercepted);
      intercepted = null;
    },
    // A request the predicate picks goes to the handler, which aborts it; the others go on.
    async route(picked, handler) {
      await page.setRequestInterception(true);
      intercepted = (request) => {
        if (!picked(new URL(request.url()))) return request.continue();
        return handler({ request: () => request, abort: () => request.abort() });
      };
      page.on('request', intercepted);
    },
    keyboard: {
      // "Shift+Tab": the modifiers held around the key.
      async press(name) {
        const parts = name.length > 1 ? name.split('+') : [name];
        const key = parts.pop();
        for (const modifier of parts) await page.keyboard.down(modifier);
        await page.keyboard.press(key);
        for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
      },
      insertText: (text) => page.keyboard.sendCharacter(text),
    },
    mouse: {
      move: (x, y) => page.mouse.move(x, y),
      click: (x, y) => page.mouse.click(x, y),
      wheel: (deltaX, deltaY) => page.mouse.wheel({ deltaX, deltaY }),
    },
    touchscreen: { tap: (x, y) => page.touchscreen.tap(x, y) },
    getByRole: (role, { name }) => (role === 'button' ? button(name) : unsupported(`the role ${role}`)()),
    locator: (selector) => ({
      boundingBox: async () => (await element(selector)).boundingBox(),
      isVisible: async () => (await element(selector)).isVisible(),
      screenshot: async (options) => (await element(selector)).screenshot(options),
    }),
    context: () => ({ newCDPSession: unsupported("Chromium's protocol") }),
    emulateMedia: unsupported('the print media'),
    waitForURL: unsupported('waiting for another address'),
    // What the browser's Print puts on A4 paper, as text. The paper is
    // named: puppeteer-core's default, letter, reaches Firefox as 8.5 by 11 cm.
    printedText: async () =>
      execFileSync('pdftotext', ['-', '-'], { input: await page.pdf({ format: 'A4' }), encoding: 'utf8' }),
  };
}

// A browser that gives contexts as Playwright's do: a window of a size at a
// device scale, scripts run in each new document, closed with its pages.
export async function launchFirefox(executablePath) {
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath, headless: true });
  return {
    async newContext({ viewport, deviceScaleFactor = 1, isMobile = false, hasTouch = false }) {
      const context = await browser.createBrowserContext();
      const scripts = [];
      return {
        addInitScript: async (script) => scripts.push(script),
        async newPage() {
          const page = await context.newPage();
          await page.setViewport({ ...viewport, deviceScaleFactor, isMobile, hasTouch });
          for (const script of scripts) await page.evaluateOnNewDocument(script);
          return pageOf(page);
        },
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}
