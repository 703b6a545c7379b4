// SPDX-License-Identifier: MIT-0
// The screen as the page shows it: the cells drawn as a VGA draws them, then
// put on the canvas at the device's own pixels, each a pixel of the VGA's
// picture at its middle: in whole steps below a device pixel ratio of 2,
// filling the room from 2 on, and again at the zoomed resolution when the
// reader pinches. Over the cells lie the same 25 rows as text, for
// selecting, copying, the browser's find and screen readers.
const rows = 25;
const columns = 80;
const screenBytes = rows * columns * 2;
// From here on a VGA pixel takes two device pixels or more each way, so one
// a device pixel wider than its neighbour does not show, and the screen may
// take all the room there is.
const fillingRatio = 2;
// Box drawing, block elements and shades: a screen reader is told nothing of
// a run of them, and the text view keeps their lines whole.
const ruleCharacters = /[\u2500-\u259f]+/g;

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

// The text of a line with its runs of box drawing out of a screen reader's
// hearing: the same characters, for selecting and copying.
function setRuledText(element, text) {
  const pieces = [];
  let at = 0;
  for (const rule of text.matchAll(ruleCharacters)) {
    if (rule.index > at) pieces.push(text.slice(at, rule.index));
    const unheard = document.createElement('span');
    unheard.setAttribute('aria-hidden', 'true');
    unheard.textContent = rule[0];
    pieces.push(unheard);
    at = rule.index + rule[0].length;
  }
  if (at < text.length) pieces.push(text.slice(at));
  element.replaceChildren(...pieces);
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
  const colours = parts.palette.map(([red, green, blue]) => new Uint32Array(new Uint8Array([red, green, blue, 255]).buffer)[0]);
  const black = colours[0];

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

  // The VGA's picture, a pixel a pixel, and what it was drawn from: a row
  // of cells is drawn again only when something on it changes.
  const picture = new Uint32Array(width * height);
  let drawnCells = null;
  let drawnCursor = null;
  let drawnBlink = null;

  // The cursor is an underline in the cell's foreground; blinking text
  // shows its background alone in the hidden phase.
  function drawRow(cells, row, cursorCell, blinkShown) {
    for (let cell = row * columns; cell < (row + 1) * columns; cell += 1) {
      const character = cells[cell * 2];
      const attribute = cells[cell * 2 + 1];
      const background = colours[(attribute >> 4) & 0x07];
      const ink = colours[attribute & 0x0f];
      const foreground = attribute & 0x80 && !blinkShown ? background : ink;
      const left = (cell % columns) * cellWidth;
      for (let y = 0; y < cellHeight; y += 1) {
        const underline = cell === cursorCell && y >= font.cursorLines[0] && y <= font.cursorLines[1];
        let at = (row * cellHeight + y) * width + left;
        for (let x = 0; x < cellWidth; x += 1, at += 1) {
          picture[at] = underline ? ink : glyphPixel(character, x, y) ? foreground : background;
        }
      }
    }
  }

  // The rows of cells drawn anew: those whose cells changed, the cursor's
  // old and new rows, and rows of blinking text when the phase turns.
  function changedRows(cells, cursorCell, blinkShown) {
    const changed = new Set();
    for (let row = 0; row < rows; row += 1) {
      let differs = drawnCells === null;
      for (let at = row * columns * 2; !differs && at < (row + 1) * columns * 2; at += 1) {
        differs = cells[at] !== drawnCells[at] || (blinkShown !== drawnBlink && at % 2 === 1 && cells[at] & 0x80);
      }
      if (differs) changed.add(row);
    }
    if (cursorCell !== drawnCursor) {
      for (const cell of [cursorCell, drawnCursor]) if (cell >= 0) changed.add(Math.floor(cell / columns));
    }
    return changed;
  }

  // What the canvas shows: the screen drawn whole at a size in device pixels
  // (or zoomed device pixels), and the part of it the canvas holds.
  let shown = { width, height };
  let part = { width, height, left: 0, top: 0, fullWidth: width, fullHeight: height };
  let context = null;
  let image = null;
  let pixels = null;
  let pictureColumns = null;
  let pictureRows = null;

  // For each pixel of the canvas, the VGA pixel under its middle; -1 past
  // the screen, in the canvas's margin. A canvas of the picture's own size
  // shows the picture itself, with nothing to copy.
  function layOut() {
    context = canvas.getContext('2d');
    const own = canvas.width === width && canvas.height === height && part.fullWidth === width && part.fullHeight === height;
    image = own ? new ImageData(new Uint8ClampedArray(picture.buffer), width, height)
      : context.createImageData(canvas.width, canvas.height);
    pixels = own ? picture : new Uint32Array(image.data.buffer);
    const along = (count, first, full, pictureSize) =>
      Int32Array.from({ length: count }, (_, i) => {
        const at = Math.floor(((first + i + 0.5) * pictureSize) / full);
        return at < pictureSize ? at : -1;
      });
    pictureColumns = along(canvas.width, part.left, part.fullWidth, width);
    pictureRows = along(canvas.height, part.top, part.fullHeight, height);
  }

  // A row of the canvas from the picture's row under it, or the row above
  // when that shows the same one and is copied already.
  function copyRow(y, from, aboveCopied) {
    const at = y * canvas.width;
    if (from < 0) pixels.fill(black, at, at + canvas.width);
    else if (aboveCopied && pictureRows[y - 1] === from) pixels.copyWithin(at, at - canvas.width, at);
    else {
      const line = from * width;
      for (let x = 0; x < canvas.width; x += 1) {
        const column = pictureColumns[x];
        pixels[at + x] = column < 0 ? black : picture[line + column];
      }
    }
  }

  // The canvas's rows that show the given rows of cells, from the picture;
  // nothing until the first screen is drawn, the page's black showing.
  function present(cellRows) {
    if (!pixels || drawnCells === null) return;
    let first = -1;
    let last = -1;
    for (let y = 0; y < canvas.height; y += 1) {
      const from = pictureRows[y];
      if (cellRows && (from < 0 || !cellRows.has(Math.floor(from / cellHeight)))) continue;
      if (pixels !== picture) copyRow(y, from, first >= 0);
      if (first < 0) first = y;
      last = y;
    }
    if (first >= 0) context.putImageData(image, 0, 0, 0, first, canvas.width, last - first + 1);
  }

  function draw(cells, cursor, cursorShown, blinkShown) {
    const cursorCell = cursorShown ? cursor.row * columns + cursor.column : -1;
    const changed = changedRows(cells, cursorCell, blinkShown);
    for (const row of changed) drawRow(cells, row, cursorCell, blinkShown);
    drawnCells = cells.slice();
    drawnCursor = cursorCell;
    drawnBlink = blinkShown;
    present(changed);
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
  const shownRows = [];
  function showText(cells) {
    rowElements.forEach((element, row) => {
      const text = rowText(cells, row);
      if (shownRows[row] === text) return;
      shownRows[row] = text;
      const at = next ? text.indexOf(next) : -1;
      if (at < 0) setRuledText(element, text);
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

  // While a prompt takes keys, the screen keeps its size in a room of the
  // same width (the key bar keeping the prompt's keys alone, the phone's
  // keyboard coming up), and the prompt's row in view.
  let held = null;
  function hold(row) {
    held = row === null ? null : { row, room: stage.getBoundingClientRect(), shown, top: parseFloat(box.style.top) || 0 };
    if (row === null) fit();
  }

  // The screen's size in device pixels for a room: in whole steps below
  // the filling ratio, where one fits; else all the room, its shape kept.
  function sizeFor(roomWidth, roomHeight, ratio) {
    const fits = Math.min(roomWidth / width, roomHeight / height);
    if (ratio < fillingRatio && fits >= 1) return { width: width * Math.floor(fits), height: height * Math.floor(fits) };
    const across = Math.max(1, laidOut(Math.floor(width * fits), ratio, -1));
    return { width: across, height: Math.max(1, Math.min(Math.floor((across * height) / width), Math.floor(height * fits))) };
  }

  // Sizes the screen to the room and places it on device pixels that layout
  // can name, so that nothing is resampled; zoomed in, the canvas holds only
  // the part of the screen in view, at the zoomed device's pixels.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = stage.getBoundingClientRect();
    const roomWidth = Math.floor(room.width * ratio);
    const roomHeight = Math.floor(room.height * ratio);
    const keeping = held && Math.abs(room.width - held.room.width) < 1;
    shown = keeping ? held.shown : sizeFor(roomWidth, roomHeight, ratio);
    const cssWidth = shown.width / ratio;
    const cssHeight = shown.height / ratio;
    let top = (roomHeight - shown.height) / 2;
    if (keeping) top = Math.min(held.top, room.height - ((held.row + 1) * cssHeight) / rows) * ratio;
    const left = laidOut(Math.round(room.left * ratio + (roomWidth - shown.width) / 2), ratio, -1) / ratio - room.left;
    top = laidOut(Math.round(room.top * ratio + top), ratio, -1) / ratio - room.top;
    Object.assign(box.style, { left: `${left}px`, top: `${top}px`, width: `${cssWidth}px`, height: `${cssHeight}px` });
    layer.style.transform = `scale(${cssWidth / width}, ${cssHeight / height})`;

    const viewport = window.visualViewport;
    const zoom = viewport && viewport.scale > 1.01 ? viewport.scale : 1;
    let seen = { left: 0, top: 0, width: laidOut(shown.width, ratio, 1) / ratio, height: laidOut(shown.height, ratio, 1) / ratio };
    if (zoom > 1) {
      const placed = box.getBoundingClientRect();
      const from = { x: Math.max(placed.left, viewport.offsetLeft), y: Math.max(placed.top, viewport.offsetTop) };
      const to = {
        x: Math.min(placed.right, viewport.offsetLeft + viewport.width),
        y: Math.min(placed.bottom, viewport.offsetTop + viewport.height),
      };
      seen = { left: from.x - placed.left, top: from.y - placed.top, width: Math.max(0, to.x - from.x), height: Math.max(0, to.y - from.y) };
    }
    const scale = ratio * zoom;
    const wanted = {
      left: Math.round(seen.left * scale),
      top: Math.round(seen.top * scale),
      width: Math.max(1, Math.round(seen.width * scale)),
      height: Math.max(1, Math.round(seen.height * scale)),
      fullWidth: shown.width * zoom,
      fullHeight: shown.height * zoom,
    };
    Object.assign(canvas.style, {
      left: `${wanted.left / scale}px`,
      top: `${wanted.top / scale}px`,
      width: `${wanted.width / scale}px`,
      height: `${wanted.height / scale}px`,
    });
    // Sizing the canvas clears it: only for another part of the screen.
    if (pixels && Object.keys(part).every((name) => part[name] === wanted[name])) return;
    part = wanted;
    canvas.width = part.width;
    canvas.height = part.height;
    layOut();
    present(null);
  }

  // The cell under a point of the window, if any.
  function cellAt(x, y) {
    const placed = box.getBoundingClientRect();
    const column = Math.floor(((x - placed.left) / placed.width) * columns);
    const row = Math.floor(((y - placed.top) / placed.height) * rows);
    return row >= 0 && row < rows && column >= 0 && column < columns ? { row, column } : undefined;
  }

  // A cell's size in CSS pixels, as shown.
  function cellSize() {
    const placed = box.getBoundingClientRect();
    return { width: placed.width / columns, height: placed.height / rows };
  }

  return { draw, showText, rowText, fit, hold, cellAt, cellSize };
}
