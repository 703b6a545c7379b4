// SPDX-License-Identifier: MIT-0
// The page's side of a selfdoc program in the browser: it runs the viewer
// core (WebAssembly) against the text screen, keyboard and files below,
// draws the screen as a VGA text screen draws it, lays the same rows over it
// as text, and takes keys from the keyboard, the key bar, touch and the
// wheel (page_screen.js, page_input.js; what it tells a screen reader is
// page_announcer.js, the place in the address page_place.js, the document
// as text page_view.js). What it knows of the viewer's state between two
// keys the module tells it (platform/web/page_exports.cpp).
//
// The text view is the element #view; the browser's Print prints it.
//
// Scripts find an interface in window.selfdoc:
//
//   selfdoc.state      'starting', 'running', 'waiting' (for a key) or 'ended'
//   selfdoc.keyWaits   how many times the program has waited for a key so far
//   selfdoc.screen()   the 4000 bytes of the screen: character and attribute
//                      of each cell, row by row, as the PC's video memory
//   selfdoc.cursor()   the BIOS cursor: { row, column }
//   selfdoc.text()     the text layer: 25 strings of 80 characters, each
//                      cell's glyph as its Unicode character (a blank for 0)
//   selfdoc.place()    where the view stands: { line, column } of the top
//                      line and the view's first column, counted from 1 as
//                      the status row counts them, and { lines } the
//                      document has
//   selfdoc.press(scan, character)  a PC key, as if typed
//   selfdoc.restart()  starts the program again from its stored state
//
// A page of a volume of a document split in volumes (selfdoc web --split)
// links to the pages of the volumes before and after it below the screen,
// and the name of the next one, where the screen shows it, is a link too.
//
// and events on window: 'selfdoc-state' whenever the state changes (detail:
// the state), and 'selfdoc-said' with each announcement made to screen
// readers (detail: its words), which are:
//
//   a prompt's text when it opens ("Enter string:"; the print or save
//     prompt's lines);
//   "Line N: TEXT", the line at the top, after a key that found something
//     (F1 to F10, Find, Continue), after a go to line that moved the view,
//     and after a move once no key has come for a while; box drawing in
//     TEXT is left out, and a line of it alone is "rule";
//   "Not found" after a find or a jump that found nothing;
//   "Line N of M, column C" when the reader asks (the key bar's Where am I?);
//   "NAME saved as a download" when the program saves a file.
//
// The prompts take the characters from the space to 0x7F, as on DOS. A
// character of code page 437's upper half (é, £, α) goes to the program as
// a DOS keyboard gives it, its byte, and the prompt refuses it; that, a
// control glyph and a character code page 437 lacks (€) show a line below
// the screen that says they cannot be typed.
const keyBufferSize = 15; // the BIOS keyboard buffer: keys past it are lost
const wasmPage = 65536;
// VGA text mode: 70 frames a second; the cursor blinks every 8 frames, and
// text with attribute bit 7 every 16.
const framesPerSecond = 70;
const cursorBlinkFrames = 8;
const textBlinkFrames = 16;
const cueTime = 4000;

const parts = JSON.parse(document.getElementById('selfdoc-parts').textContent);
// Compiled while the page sets itself up.
const compiled = WebAssembly.compile(bytesOf(parts.module));
const characters = Array.from(parts.characters);

// One run of the program: a fresh instance of the module, so every static
// item starts from its stored value, as after a DOS load.
class Run {
  constructor(module, onChange) {
    this.onChange = onChange;
    this.keys = [];
    this.outputs = new Map();
    this.state = 'starting';
    this.keyWaits = 0;
    this.rewinding = false;
    this.unwound = false;
    this.instance = new WebAssembly.Instance(module, {
      page: {
        read_key: () => this.readKey(),
        open: (handle, printer, name, length) => this.open(handle, printer, name, length),
        write: (handle, data, count) => this.write(handle, data, count),
        close: (handle) => this.close(handle),
      },
    });
    this.exports = this.instance.exports;
    // The suspended core's frames are kept in one page past the module's own memory.
    this.unwindData = this.exports.memory.grow(1) * wasmPage;
    this.bytes().set(bytesOf(parts.block), this.exports.document_block.value);
    this.exports.power_on();
    this.searched = 'none';
  }

  bytes() { return new Uint8Array(this.exports.memory.buffer); }
  words() { return new DataView(this.exports.memory.buffer); }
  screen() { return this.bytes().slice(this.exports.screen.value, this.exports.screen.value + screenBytes); }
  cursor() {
    const at = this.exports.cursor.value;
    const memory = this.bytes();
    return { row: memory[at], column: memory[at + 1] };
  }
  view() {
    const words = this.words();
    return { top: words.getInt16(this.exports.top_line.value, true), column: words.getInt16(this.exports.column_offset.value, true) };
  }
  // The words of the prompt that takes keys, as the core gives them, or null.
  prompt() {
    const at = this.exports.prompt_label();
    if (!at) return null;
    const memory = this.bytes();
    let text = '';
    // The print prompt's lines end in CR LF, and its text in the "$" that ends a DOS string.
    for (let byte = at; memory[byte] !== 0 && memory[byte] !== 0x24; byte += 1) {
      text += memory[byte] === 0x0d || memory[byte] === 0x0a ? ' ' : characters[memory[byte]];
    }
    return text.replace(/ +/g, ' ').trim();
  }

  // Runs the core until it waits for a key or ends; searched tells whether
  // that run searched: 'none', 'found' or 'missed'.
  enter() {
    this.state = 'running';
    const searches = this.exports.search_count();
    this.exports.viewer_main();
    if (this.unwound) {
      this.exports.asyncify_stop_unwind();
      this.unwound = false;
      this.keyWaits += 1;
      this.state = 'waiting';
    } else {
      this.state = 'ended';
    }
    this.searched = this.exports.search_count() === searches ? 'none' : this.exports.last_search_hit() ? 'found' : 'missed';
    this.onChange(this);
  }

  readKey() {
    if (this.rewinding) {
      this.exports.asyncify_stop_rewind();
      this.rewinding = false;
      return this.keys.shift();
    }
    if (this.keys.length > 0) return this.keys.shift();
    const header = new Int32Array(this.exports.memory.buffer, this.unwindData, 2);
    header[0] = this.unwindData + header.byteLength;
    header[1] = this.unwindData + wasmPage;
    this.exports.asyncify_start_unwind(this.unwindData);
    this.unwound = true;
    return 0;
  }

  press(scan, character) {
    if (this.state === 'ended' || this.keys.length >= keyBufferSize) return;
    this.keys.push((scan << 8) | character);
    if (this.state !== 'waiting') return;
    this.rewinding = true;
    this.exports.asyncify_start_rewind(this.unwindData);
    this.enter();
  }

  // Between commands: the line on row 1, as go to line puts it there.
  setTopLine(line) {
    if (this.state !== 'waiting' || this.exports.open_prompt() !== 0) return;
    this.exports.set_top_line(line);
    this.searched = 'none';
    this.onChange(this);
  }

  // The browser's end of a DOS file: bytes gathered until the close, then
  // a download of that name; or the print dialog for a printer, which
  // prints the text view as the browser's Print does.
  open(handle, printer, name, length) {
    const text = Array.from(this.bytes().subarray(name, name + length), (byte) => characters[byte]).join('');
    this.outputs.set(handle, { printer: printer !== 0, name: text, chunks: [] });
  }

  write(handle, data, count) {
    const output = this.outputs.get(handle);
    if (!output.printer) output.chunks.push(this.bytes().slice(data, data + count));
  }

  close(handle) {
    const output = this.outputs.get(handle);
    this.outputs.delete(handle);
    if (output.printer) {
      printText();
    } else {
      offerDownload(output.name, output.chunks);
      announcer.say(`${output.name} saved as a download`);
    }
  }
}

function offerDownload(name, chunks) {
  const url = URL.createObjectURL(new Blob(chunks, { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The printer's paper shows what the browser's Print shows: the text view.
function printText() {
  view.ensureLaidOut();
  // After the key's work is done, not in the middle of the core's run.
  setTimeout(() => window.print(), 0);
}

const element = (id) => document.getElementById(id);
const elements = {
  stage: element('stage'),
  box: element('box'),
  canvas: element('screen'),
  layer: element('text'),
  typing: element('typing'),
  bar: element('keys'),
  toggle: element('keys-toggle'),
};
const endedLine = element('ended');
const cueLine = element('cue');
const viewToggle = element('view-toggle');
const screen = makeScreen(parts, elements);
const announcer = makeAnnouncer(element('spoken'));

let run = null;
let lastKey = '';
let prompting = false;
const keyNames = new Map(Object.entries(parts.keys).map(([name, [scan, character]]) => [`${scan} ${character}`, name]));

// What a key wait shows that the page acts on, as the core tells it.
function lookOf(which) {
  const waiting = which.state === 'waiting';
  const topText = screen.rowText(which.screen(), which.exports.first_text_row());
  return { ...which.view(), prompt: waiting ? which.prompt() : null, search: which.searched, topText };
}
const firstLook = { top: 0, column: 0, prompt: null, search: 'none', topText: '' };
let look = firstLook;

let cueTimer = null;
const controls = {
  press(key) {
    if (!run || !key) return;
    lastKey = keyNames.get(`${key[0]} ${key[1]}`) || '';
    run.press(key[0], key[1]);
  },
  pressNamed(name) { controls.press(parts.keys[name]); },
  setTopLine(line) {
    lastKey = '';
    run?.setTopLine(line);
  },
  refuse(character, inCodePage) {
    if (!prompting) return;
    const why = inCodePage ? 'the prompts take only the characters from the space to 0x7F (English letters, digits and signs).'
      : 'code page 437 has no such character.';
    cueLine.textContent = `“${character}” cannot be typed: ${why}`;
    clearTimeout(cueTimer);
    cueTimer = setTimeout(() => { cueLine.textContent = ''; }, cueTime);
  },
  where() {
    if (run) announcer.say(`Line ${look.top + 1} of ${parts.lines}, column ${look.column + 1}`);
  },
  ended: () => !run || run.state === 'ended',
  prompting: () => prompting,
  viewing: () => view.shown(),
  rowText: (row) => (run ? screen.rowText(run.screen(), row) : ''),
  topLine: () => look.top + 1,
  // Back from the text view, at the line it showed, if the reader moved it.
  screenShown(line) {
    if (line !== null && !prompting) controls.setTopLine(line - 1);
    screen.fit();
    elements.box.focus({ preventScroll: true });
  },
  // The viewer's own values, as the module tells them: asked only while a run is there.
  sidewaysStep: () => run.exports.sideways_step(),
  typing: () => ({ lastControlCode: run.exports.last_control_code(), lastTaken: run.exports.last_typed_character() }),
};
// The volumes before and after this one, beside the Keys button.
for (const [name, text] of [[parts.volumes?.previous, 'Previous part: '], [parts.volumes?.next, 'Next part: ']]) {
  if (name) element('line').insertBefore(linkTo(name, text + name), elements.toggle.nextSibling);
}
const view = makeView(parts, { view: element('view'), toggle: viewToggle }, controls);
const place = makePlace(controls, parts.lines);
const input = makeInput(parts, screen, elements, controls);

const api = {
  state: 'starting',
  keyWaits: 0,
  screen: () => (run ? run.screen() : new Uint8Array(screenBytes)),
  cursor: () => (run ? run.cursor() : { row: 0, column: 0 }),
  text: () => Array.from(elements.layer.children, (row) => row.textContent),
  place: () => ({ line: look.top + 1, column: look.column + 1, lines: parts.lines }),
  press: (scan, character) => controls.press([scan, character]),
  restart: () => start(),
};
window.selfdoc = api;

// The field that takes the phone's keyboard lies on the prompt's own cell,
// in the tree only while a prompt is open, named by the prompt's words.
function followPrompt(which) {
  const opened = look.prompt !== null;
  const cursor = which.cursor();
  if (opened !== prompting) {
    prompting = opened;
    document.body.classList.toggle('prompting', prompting);
    elements.typing.hidden = !prompting;
    if (prompting) {
      elements.typing.setAttribute('aria-label', look.prompt);
      elements.typing.inputMode = which.exports.open_prompt() === parts.keys.n[0] ? 'numeric' : 'text';
      screen.hold(cursor.row);
    } else {
      input.clearField();
      screen.hold(null);
    }
  }
  if (!prompting) return;
  const cell = screen.cellSize();
  elements.typing.style.left = `${cursor.column * cell.width}px`;
  elements.typing.style.top = `${cursor.row * cell.height}px`;
  if (document.activeElement !== elements.typing) elements.typing.focus({ preventScroll: true });
}

// Each change of the run's screen, a key wait's or the top line set between two.
let changes = 0;
function changed(which) {
  if (which !== run) return;
  changes += 1;
  api.state = which.state;
  api.keyWaits = which.keyWaits;
  screen.showText(which.screen());
  const before = look;
  look = lookOf(which);
  if (which.keyWaits > 1) announcer.heard(before, look);
  followPrompt(which);
  place.follow(look, lastKey);
  endedLine.classList.toggle('shown', which.state === 'ended');
  if (which.state === 'ended') {
    screen.fit();
    element('again').focus({ preventScroll: true });
  }
  window.dispatchEvent(new CustomEvent('selfdoc-state', { detail: which.state }));
}

// Redrawn when the program has changed the screen or a blink changes phase.
let drawn = null;
function frame(now) {
  if (run) {
    const frameNumber = Math.floor((now * framesPerSecond) / 1000);
    const cursorShown = Math.floor(frameNumber / cursorBlinkFrames) % 2 === 0;
    const blinkShown = Math.floor(frameNumber / textBlinkFrames) % 2 === 0;
    const shown = `${changes} ${cursorShown} ${blinkShown}`;
    if (shown !== drawn) {
      screen.draw(run.screen(), run.cursor(), cursorShown, blinkShown);
      drawn = shown;
      if (run.keyWaits > 0 && performance.getEntriesByName('selfdoc first screen').length === 0) {
        performance.mark('selfdoc first screen');
        view.layOutSoon();
      }
    }
  }
  requestAnimationFrame(frame);
}

// The page takes the window's room, and the visual viewport's where a
// phone's keyboard covers part of the window; a new device pixel ratio (a
// zoom, another monitor) draws afresh, and so does a pinch, at its pixels.
// On a phone in portrait, the room below the screen offers the text view.
function fitPage() {
  const viewport = window.visualViewport;
  document.body.style.height = viewport && viewport.scale <= 1.01 ? `${viewport.height}px` : '';
  fitScreen();
}
function fitScreen() {
  screen.fit();
  const below = elements.box.getBoundingClientRect().bottom - element('stage').parentElement.getBoundingClientRect().top;
  const roomy = !view.shown() && elements.stage.getBoundingClientRect().bottom - elements.box.getBoundingClientRect().bottom > 96;
  document.body.classList.toggle('roomy', roomy && window.matchMedia('(orientation: portrait)').matches);
  document.body.style.setProperty('--below-screen', `${below + 16}px`);
}
let zooming = 0;
new ResizeObserver(() => fitScreen()).observe(elements.stage);
window.visualViewport?.addEventListener('resize', fitPage);
window.visualViewport?.addEventListener('scroll', () => {
  if (window.visualViewport.scale <= 1.01 || zooming) return;
  zooming = requestAnimationFrame(() => {
    zooming = 0;
    screen.fit();
  });
});
(function watchRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    fitPage();
    watchRatio();
  }, { once: true });
})();
fitPage();

async function start() {
  const module = await compiled;
  document.activeElement?.blur();
  drawn = null;
  lastKey = '';
  look = firstLook;
  run = new Run(module, changed);
  run.enter();
  place.restart();
}
element('again').addEventListener('click', start);
start();
requestAnimationFrame(frame);
