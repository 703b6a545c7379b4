// SPDX-License-Identifier: MIT-0
// The screen as the page shows it: the cells drawn as a VGA draws them, then
// put on the canvas at the device's own pixels, in whole steps wherever one
// fits; over them the same 25 rows as text, for selecting, copying, the
// browser's find and screen readers.
const rows = 25;
const columns = 80;
const screenBytes = rows * columns * 2;

function bytesOf(base64) {
  return Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
}

// A link to a page beside this one, by its file name.
function linkTo(name, text) {
  const link = document.createElement('a');
  link.href = encodeURIComponent(name);
  link.textContent = text;
  return link;
}

function makeScreen(parts, { stage, box, canvas, layer }) {
  const font = parts.font;
  const glyphs = bytesOf(font.glyphs);
  const ninthColumn = bytesOf(font.ninthColumn);
  const glyphRowBytes = Math.ceil(font.width / 8);
  const cellWidth = font.width + 1;
  const cellHeight = font.height;
  const width = cellWidth * columns;
  const height = cellHeight * rows;
  const characters = Array.from(parts.characters);

  // The cells at one pixel a pixel, scaled onto the canvas without smoothing.
  const source = document.createElement('canvas');
  source.width = width;
  source.height = height;
  const sourceContext = source.getContext('2d');
  const image = sourceContext.createImageData(width, height);
  const pixels = new Uint32Array(image.data.buffer);
  const context = canvas.getContext('2d');
  const colours = parts.palette.map(([red, green, blue]) => new Uint32Array(new Uint8Array([red, green, blue, 255]).buffer)[0]);

  // The VGA's cell: one column wider than the glyph, the extra column
  // repeating the last one for the bytes that carry it on.
  function glyphPixel(character, x, y) {
    if (x === font.width) {
      if (!((ninthColumn[character >> 3] >> (character & 7)) & 1)) return false;
      x = font.width - 1;
    }
    const row = glyphs[(character * cellHeight + y) * glyphRowBytes + (x >> 3)];
    return ((row >> (7 - (x & 7))) & 1) === 1;
  }

  // The screen's own size in device pixels; the canvas may be a few wider
  // and higher (see fit), its margin the page's black.
  let shown = { width, height };
  function present() {
    context.imageSmoothingEnabled = false;
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(source, 0, 0, shown.width, shown.height);
  }

  // The cursor is an underline in the cell's foreground; blinking text
  // shows its background alone in the hidden phase.
  function draw(cells, cursor, cursorShown, blinkShown) {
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
        let at = (top + y) * width + left;
        for (let x = 0; x < cellWidth; x += 1, at += 1) {
          if (underline) pixels[at] = ink;
          else pixels[at] = glyphPixel(character, x, y) ? foreground : background;
        }
      }
    }
    sourceContext.putImageData(image, 0, 0);
    present();
  }

  // The text layer: a row of 80 characters for each row of cells, in a font
  // whose glyphs are blank and one cell wide.
  const rowElements = [];
  for (let row = 0; row < rows; row += 1) rowElements.push(layer.appendChild(document.createElement('div')));
  layer.style.width = `${width}px`;
  layer.style.fontSize = `${cellHeight}px`;
  layer.style.lineHeight = `${cellHeight}px`;
  for (const element of rowElements) element.style.height = `${cellHeight}px`;
  new FontFace('selfdoc cells', bytesOf(parts.textFont)).load().then((loaded) => document.fonts.add(loaded), () => {});

  function rowText(cells, row) {
    let text = '';
    for (let column = 0; column < columns; column += 1) text += characters[cells[(row * columns + column) * 2]];
    return text;
  }

  // The next volume's name, where a row shows it (the closing line names
  // it), is a link to its page.
  const next = parts.volumes?.next;
  function showText(cells) {
    rowElements.forEach((element, row) => {
      const text = rowText(cells, row);
      if (element.textContent === text) return;
      const at = next ? text.indexOf(next) : -1;
      if (at < 0) element.textContent = text;
      else element.replaceChildren(text.slice(0, at), linkTo(next, next), text.slice(at + next.length));
    });
  }

  // Layout places and sizes elements in 64ths of a CSS pixel, and an image
  // whose place or size in device pixels is not one of those is resampled
  // (at a ratio of 1.75, a row lost in the middle). The nearest such device
  // pixel count at or above (or below) n, and n itself where none is near.
  const layoutSteps = 64;
  function laidOut(n, ratio, direction) {
    for (let tried = 0; tried < layoutSteps; tried += 1) {
      const candidate = n + direction * tried;
      const steps = (candidate / ratio) * layoutSteps;
      if (Math.abs(steps - Math.round(steps)) < 1e-6) return candidate;
    }
    return n;
  }

  // The largest whole step of device pixels that fits the room, or, in a
  // room smaller than the screen itself, the largest size; placed on device
  // pixels that layout can name, so that nothing is resampled.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = stage.getBoundingClientRect();
    const roomWidth = Math.floor(room.width * ratio);
    const roomHeight = Math.floor(room.height * ratio);
    const step = Math.floor(Math.min(roomWidth / width, roomHeight / height));
    const scale = step >= 1 ? step : Math.min(roomWidth / width, roomHeight / height);
    shown = { width: Math.max(1, Math.floor(width * scale)), height: Math.max(1, Math.floor(height * scale)) };
    const left = laidOut(Math.round(room.left * ratio + (roomWidth - shown.width) / 2), ratio, -1) / ratio - room.left;
    const top = laidOut(Math.round(room.top * ratio + (roomHeight - shown.height) / 2), ratio, -1) / ratio - room.top;
    Object.assign(box.style, {
      left: `${left}px`,
      top: `${top}px`,
      width: `${shown.width / ratio}px`,
      height: `${shown.height / ratio}px`,
    });
    layer.style.transform = `scale(${shown.width / ratio / width}, ${shown.height / ratio / height})`;
    const canvasWidth = laidOut(shown.width, ratio, 1);
    const canvasHeight = laidOut(shown.height, ratio, 1);
    canvas.style.width = `${canvasWidth / ratio}px`;
    canvas.style.height = `${canvasHeight / ratio}px`;
    if (canvas.width !== canvasWidth || canvas.height !== canvasHeight) {
      canvas.width = canvasWidth;
      canvas.height = canvasHeight;
    }
    present();
  }

  // The cell under a point of the window, if any.
  function cellAt(x, y) {
    const shown = box.getBoundingClientRect();
    const column = Math.floor(((x - shown.left) / shown.width) * columns);
    const row = Math.floor(((y - shown.top) / shown.height) * rows);
    return row >= 0 && row < rows && column >= 0 && column < columns ? { row, column } : undefined;
  }

  // A cell's size in CSS pixels, as shown.
  function cellSize() {
    const shown = box.getBoundingClientRect();
    return { width: shown.width / columns, height: shown.height / rows };
  }

  return { draw, showText, rowText, fit, cellAt, cellSize };
}
