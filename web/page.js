// SPDX-License-Identifier: MIT-0
// The page's side of a selfdoc program in the browser: it runs the viewer
// core (WebAssembly) against the text screen, keyboard and files below,
// draws the screen as a VGA text screen draws it, lays the same rows over it
// as text, and takes keys from the keyboard, the key bar, touch and the
// wheel (page_screen.js, page_input.js; what it tells a screen reader is
// page_announcer.js, the place in the address page_place.js).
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
//     (F1 to F10, Find, Continue) and after a go to line that moved the view;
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
// Where the command loop leaves the cursor between commands: the status
// row's last cell. Anywhere else, a prompt's field is taking keys.
const commandCursor = { row: 24, column: 79 };
const firstTextRow = 1;
// hit_place as the core leaves it after a search that found nothing, and
// the mark the page leaves in it before a key: no search since.
const noHit = 0xffff;
const noSearch = 0xfffe;
const cueTime = 4000;

const parts = JSON.parse(document.getElementById('selfdoc-parts').textContent);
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
  // What the last key searched for: 'none', 'found' or 'missed'. The core
  // reads hit_place only right after a search sets it, so the mark is safe.
  searched() {
    const hit = this.words().getUint16(this.exports.hit_place.value, true);
    return hit === noSearch ? 'none' : hit === noHit ? 'missed' : 'found';
  }

  // Runs the core until it waits for a key or ends.
  enter() {
    this.state = 'running';
    this.exports.viewer_main();
    if (this.unwound) {
      this.exports.asyncify_stop_unwind();
      this.unwound = false;
      this.keyWaits += 1;
      this.state = 'waiting';
    } else {
      this.state = 'ended';
    }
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
    this.words().setUint16(this.exports.hit_place.value, noSearch, true);
    this.rewinding = true;
    this.exports.asyncify_start_rewind(this.unwindData);
    this.enter();
  }

  // The browser's end of a DOS file: bytes gathered until the close, then
  // a download of that name, or the print dialog for a printer.
  open(handle, printer, name, length) {
    const text = Array.from(this.bytes().subarray(name, name + length), (byte) => characters[byte]).join('');
    this.outputs.set(handle, { printer: printer !== 0, name: text, chunks: [] });
  }

  write(handle, data, count) {
    this.outputs.get(handle).chunks.push(this.bytes().slice(data, data + count));
  }

  close(handle) {
    const output = this.outputs.get(handle);
    this.outputs.delete(handle);
    if (output.printer) {
      printText(output.chunks);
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

// The printer gets the stored text; paper shows it as the screen does,
// without the bytes that selfdoc web found to be the markup's alone. Each
// cut is a number of 7 bits a byte, the top bit set on all but its last:
// the bytes kept before it, times 4, plus the bytes it cuts less one.
function printedText(bytes) {
  if (bytes.length !== parts.paper.length) return bytes;
  const kept = [];
  let at = 0;
  let number = 0;
  for (const byte of bytesOf(parts.paper.cuts)) {
    number = number * 128 + (byte & 127);
    if (byte > 127) continue;
    kept.push(bytes.subarray(at, at + (number >> 2)));
    at += (number >> 2) + (number & 3) + 1;
    number = 0;
  }
  kept.push(bytes.subarray(at));
  return kept.flatMap((piece) => Array.from(piece));
}

function printText(chunks) {
  const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
  chunks.reduce((at, chunk) => (bytes.set(chunk, at), at + chunk.length), 0);
  let text = '';
  for (const byte of printedText(bytes)) text += byte === 0x0d || byte === 0x0a ? String.fromCharCode(byte) : characters[byte];
  document.getElementById('printout').textContent = text;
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
const screen = makeScreen(parts, elements);
const announcer = makeAnnouncer(element('spoken'));

let run = null;
let lastKey = '';
let prompting = false;
const keyNames = new Map(Object.entries(parts.keys).map(([name, [scan, character]]) => [`${scan} ${character}`, name]));

// What a key wait shows that the page acts on.
function lookOf(which) {
  const cells = which.screen();
  const cursor = which.cursor();
  const waiting = which.state === 'waiting';
  const inField = waiting && (cursor.row !== commandCursor.row || cursor.column !== commandCursor.column);
  let prompt = null;
  if (inField) {
    // The prompt's label before the field; above it in the window, the
    // lines of a prompt drawn there.
    const first = cursor.row >= firstTextRow && cursor.row < commandCursor.row ? firstTextRow : cursor.row;
    const lines = [];
    for (let row = first; row <= cursor.row; row += 1) {
      const text = (row === cursor.row ? screen.rowText(cells, row).slice(0, cursor.column) : screen.rowText(cells, row)).trim();
      if (text) lines.push(text);
    }
    prompt = lines.join(' ');
  }
  return { ...which.view(), prompt, search: which.searched(), topText: screen.rowText(cells, firstTextRow) };
}
let look = { top: 0, column: 0, prompt: null, search: 'none', topText: '' };

let cueTimer = null;
const controls = {
  press(key) {
    if (!run || !key) return;
    lastKey = keyNames.get(`${key[0]} ${key[1]}`) || '';
    run.press(key[0], key[1]);
  },
  pressNamed(name) { controls.press(parts.keys[name]); },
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
  rowText: (row) => (run ? screen.rowText(run.screen(), row) : ''),
};
// The volumes before and after this one, beside the Keys button.
for (const [name, text] of [[parts.volumes?.previous, 'Previous part: '], [parts.volumes?.next, 'Next part: ']]) {
  if (name) element('line').insertBefore(linkTo(name, text + name), elements.toggle);
}
const input = makeInput(parts, screen, elements, controls);
const place = makePlace(controls, parts.lines);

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

// The field that takes the phone's keyboard lies on the prompt's own cell.
function followPrompt(which) {
  const opened = look.prompt !== null;
  if (opened !== prompting) {
    prompting = opened;
    document.body.classList.toggle('prompting', prompting);
    if (!prompting) {
      if (document.activeElement === elements.typing) elements.typing.blur();
      input.clearField();
    }
    screen.fit();
  }
  if (!prompting) return;
  const cursor = which.cursor();
  const cell = screen.cellSize();
  elements.typing.style.left = `${cursor.column * cell.width}px`;
  elements.typing.style.top = `${cursor.row * cell.height}px`;
  if (document.activeElement !== elements.typing) elements.typing.focus({ preventScroll: true });
}

function changed(which) {
  if (which !== run) return;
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
    const shown = `${run.keyWaits} ${run.state} ${cursorShown} ${blinkShown}`;
    if (shown !== drawn) {
      screen.draw(run.screen(), run.cursor(), cursorShown, blinkShown);
      drawn = shown;
      if (run.keyWaits > 0 && performance.getEntriesByName('selfdoc first screen').length === 0) {
        performance.mark('selfdoc first screen');
      }
    }
  }
  requestAnimationFrame(frame);
}

// The page takes the window's room, and the visual viewport's where a
// phone's keyboard covers part of the window; a new device pixel ratio (a
// zoom, another monitor) draws afresh.
function fitPage() {
  const viewport = window.visualViewport;
  document.body.style.height = viewport && viewport.scale <= 1.01 ? `${viewport.height}px` : '';
  screen.fit();
}
new ResizeObserver(() => screen.fit()).observe(elements.stage);
window.visualViewport?.addEventListener('resize', fitPage);
(function watchRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    fitPage();
    watchRatio();
  }, { once: true });
})();
fitPage();

const compiled = WebAssembly.compile(bytesOf(parts.module));
async function start() {
  const module = await compiled;
  document.activeElement?.blur();
  drawn = null;
  lastKey = '';
  look = { top: 0, column: 0, prompt: null, search: 'none', topText: '' };
  run = new Run(module, changed);
  run.enter();
  place.restart();
}
element('again').addEventListener('click', start);
start();
requestAnimationFrame(frame);
