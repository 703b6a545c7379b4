// The page's side of a selfdoc program in the browser: it runs the viewer
// core (WebAssembly) against the text screen, keyboard and files below, draws
// the screen as a VGA text screen draws it, and offers a small interface to
// scripts in window.selfdoc:
//
//   selfdoc.state      'starting', 'running', 'waiting' (for a key) or 'ended'
//   selfdoc.keyWaits   how many times the program has waited for a key so far
//   selfdoc.screen()   the 4000 bytes of the screen: character and attribute
//                      of each cell, row by row, as the PC's video memory
//   selfdoc.cursor()   the BIOS cursor: { row, column }
//   selfdoc.press(scan, character)  a PC key, as if typed
//   selfdoc.restart()  starts the program again from its stored state
//
// and a 'selfdoc-state' event on window whenever the state changes.
'use strict';
(() => {
  const parts = JSON.parse(document.getElementById('selfdoc-parts').textContent);
  const bytesOf = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));

  const rows = 25;
  const columns = 80;
  const screenBytes = rows * columns * 2;
  const keyBufferSize = 15; // the BIOS keyboard buffer: keys past it are lost
  const wasmPage = 65536;
  // VGA text mode: 70 frames a second; the cursor blinks every 8 frames, and
  // text with attribute bit 7 every 16.
  const framesPerSecond = 70;
  const cursorBlinkFrames = 8;
  const textBlinkFrames = 16;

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
    }

    bytes() { return new Uint8Array(this.exports.memory.buffer); }
    screen() { return this.bytes().slice(this.exports.screen.value, this.exports.screen.value + screenBytes); }
    cursor() {
      const at = this.exports.cursor.value;
      const memory = this.bytes();
      return { row: memory[at], column: memory[at + 1] };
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
      this.rewinding = true;
      this.exports.asyncify_start_rewind(this.unwindData);
      this.enter();
    }

    // The browser's end of a DOS file: bytes gathered until the close, then
    // a download of that name, or the print dialog for a printer.
    open(handle, printer, name, length) {
      const text = String.fromCharCode(...this.bytes().subarray(name, name + length));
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

  // The printer gets the stored text; the print dialog shows its glyphs.
  const printCharacters = Array.from(parts.printCharacters);
  function printText(chunks) {
    let text = '';
    for (const chunk of chunks) {
      for (const byte of chunk) text += byte === 0x0d || byte === 0x0a ? String.fromCharCode(byte) : printCharacters[byte];
    }
    document.getElementById('printout').textContent = text;
    // After the key's work is done, not in the middle of the core's run.
    setTimeout(() => window.print(), 0);
  }

  // The screen as a VGA draws it: cells one column wider than the font's
  // glyphs, the extra column repeating the last one for the bytes that
  // carry it on, and the cursor an underline in the cell's foreground.
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const font = parts.font;
  const glyphs = bytesOf(font.glyphs);
  const glyphRowBytes = Math.ceil(font.width / 8);
  const cellWidth = font.width + 1;
  const cellHeight = font.height;
  canvas.width = cellWidth * columns;
  canvas.height = cellHeight * rows;
  const image = context.createImageData(canvas.width, canvas.height);
  const pixels = new Uint32Array(image.data.buffer);
  const colours = parts.palette.map(([red, green, blue]) => new Uint32Array(new Uint8Array([red, green, blue, 255]).buffer)[0]);

  function glyphPixel(character, x, y) {
    if (x === font.width) {
      if (!font.ninthColumn[character]) return false;
      x = font.width - 1;
    }
    const row = glyphs[(character * cellHeight + y) * glyphRowBytes + (x >> 3)];
    return ((row >> (7 - (x & 7))) & 1) === 1;
  }

  function draw(run, cursorShown, blinkShown) {
    const cells = run.screen();
    const cursor = run.cursor();
    for (let cell = 0; cell < rows * columns; cell += 1) {
      const character = cells[cell * 2];
      const attribute = cells[cell * 2 + 1];
      const background = colours[(attribute >> 4) & 0x07];
      const ink = colours[attribute & 0x0f];
      const foreground = attribute & 0x80 && !blinkShown ? background : ink;
      const isCursor = cursorShown && cursor.row * columns + cursor.column === cell;
      const left = (cell % columns) * cellWidth;
      const top = Math.floor(cell / columns) * cellHeight;
      for (let y = 0; y < cellHeight; y += 1) {
        const underline = isCursor && y >= font.cursorLines[0] && y <= font.cursorLines[1];
        let at = (top + y) * canvas.width + left;
        for (let x = 0; x < cellWidth; x += 1, at += 1) {
          if (underline) pixels[at] = ink;
          else pixels[at] = glyphPixel(character, x, y) ? foreground : background;
        }
      }
    }
    context.putImageData(image, 0, 0);
  }

  // Whole steps of device pixels, as large as the window allows.
  const endedLine = document.getElementById('ended');
  function fitToWindow() {
    const ratio = window.devicePixelRatio || 1;
    const room = { width: window.innerWidth, height: window.innerHeight - endedLine.offsetHeight * 2 };
    const scale = Math.max(1, Math.floor(Math.min((room.width * ratio) / canvas.width, (room.height * ratio) / canvas.height)));
    canvas.style.width = `${(canvas.width * scale) / ratio}px`;
    canvas.style.height = `${(canvas.height * scale) / ratio}px`;
  }
  window.addEventListener('resize', fitToWindow);
  fitToWindow();

  // Redrawn when the program has changed the screen or a blink changes phase.
  let run = null;
  let drawn = null;
  function frame(now) {
    if (run) {
      const frameNumber = Math.floor((now * framesPerSecond) / 1000);
      const cursorShown = Math.floor(frameNumber / cursorBlinkFrames) % 2 === 0;
      const blinkShown = Math.floor(frameNumber / textBlinkFrames) % 2 === 0;
      const look = `${run.keyWaits} ${run.state} ${cursorShown} ${blinkShown}`;
      if (look !== drawn) {
        draw(run, cursorShown, blinkShown);
        drawn = look;
        if (run.keyWaits > 0 && performance.getEntriesByName('selfdoc first screen').length === 0) {
          performance.mark('selfdoc first screen');
        }
      }
    }
    requestAnimationFrame(frame);
  }

  // Browser keys as the PC keyboard reports them. Keys with Ctrl, Alt or
  // Meta stay the browser's: the viewer has no use for them, and the browser
  // keeps its shortcuts (zoom, copy, reload) for them.
  // The number pad is told by the key's code, since with Num Lock on its
  // digits carry the scan codes of the moves, as on a PC.
  const keyTable = new Map(Object.entries(parts.keys));
  function pcKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return undefined;
    if (event.code.startsWith('Numpad') && event.key.length === 1 && keyTable.has(event.code)) return keyTable.get(event.code);
    return (event.shiftKey && keyTable.get(`Shift+${event.key}`)) || keyTable.get(event.key);
  }

  window.addEventListener('keydown', (event) => {
    if (!run || run.state === 'ended') return;
    const key = pcKey(event);
    if (!key) return;
    event.preventDefault();
    run.press(key[0], key[1]);
  });

  const api = {
    state: 'starting',
    keyWaits: 0,
    screen: () => (run ? run.screen() : new Uint8Array(screenBytes)),
    cursor: () => (run ? run.cursor() : { row: 0, column: 0 }),
    press: (scan, character) => { if (run) run.press(scan, character); },
    restart: () => start(),
  };
  window.selfdoc = api;

  function changed(which) {
    if (which !== run) return;
    api.state = which.state;
    api.keyWaits = which.keyWaits;
    endedLine.classList.toggle('shown', which.state === 'ended');
    if (which.state === 'ended') endedLine.querySelector('button').focus({ preventScroll: true });
    window.dispatchEvent(new CustomEvent('selfdoc-state', { detail: which.state }));
  }

  const compiled = WebAssembly.compile(bytesOf(parts.module));
  async function start() {
    const module = await compiled;
    document.activeElement?.blur();
    run = new Run(module, changed);
    run.enter();
  }
  endedLine.querySelector('button').addEventListener('click', start);
  start();
  requestAnimationFrame(frame);
})();
