// SPDX-License-Identifier: MIT-0
// The document as text, in the same page: a Markdown file's own HTML, as
// selfdoc web made it, or else the document's lines in their colours, laid
// out here from the stored text and the cuts selfdoc web found. It opens at
// the screen's top line and leaves at the line it shows; the browser's find
// searches it while the screen shows and opens it at what it finds; and it
// is what paper shows, whatever the page shows.
function makeView(parts, { view, toggle }, controls) {
  const characters = Array.from(parts.characters);
  const colours = parts.palette.map((rgb) => `rgb(${rgb.join(',')})`);
  const background = (attribute) => colours[(attribute >> 4) & 0x07];
  const foreground = (attribute) => colours[attribute & 0x0f];

  // The stored text's lines as the screen shows them: for each, its pieces
  // of text and the attribute each is in (see shown_json in web_page.cpp).
  function shownLines() {
    const { from, length, plain, window, cuts } = parts.shown;
    const text = bytesOf(parts.block).subarray(from, from + length);
    const lines = [[]];
    let attribute = plain;
    const keep = (start, end) => {
      for (let at = start; at < end; at += 1) {
        if (text[at] === 0x0d) continue;
        if (text[at] === 0x0a) lines.push([]);
        else {
          const line = lines[lines.length - 1];
          const last = line[line.length - 1];
          if (last && last.attribute === attribute) last.text += characters[text[at]];
          else line.push({ text: characters[text[at]], attribute });
        }
      }
    };
    let at = 0;
    let number = 0;
    let colourNext = false;
    for (const byte of bytesOf(cuts)) {
      number = number * 128 + (byte & 127);
      if (byte > 127) continue;
      if (colourNext) {
        attribute = number;
        colourNext = false;
      } else {
        const kept = number >> 3;
        keep(at, at + kept);
        at += kept + ((number >> 1) & 3) + 1;
        colourNext = (number & 1) === 1;
      }
      number = 0;
    }
    keep(at, text.length);
    if (lines[lines.length - 1].length === 0) lines.pop();
    return { lines, window };
  }

  const isRule = (line) => line.some((piece) => /[\u2500-\u259f]/.test(piece.text));

  // Lines of box drawing are kept whole, each run of them a block that
  // scrolls sideways; the other lines wrap at spaces.
  function layOutLines() {
    const { lines, window } = shownLines();
    view.style.background = background(window);
    view.style.color = foreground(window);
    let group = null;
    lines.forEach((line, index) => {
      const element = document.createElement('div');
      element.className = 'l';
      element.dataset.line = String(index + 1);
      for (const piece of line) {
        const span = element.appendChild(document.createElement('span'));
        span.style.color = foreground(piece.attribute);
        span.style.background = background(piece.attribute);
        setRuledText(span, piece.text);
      }
      if (!isRule(line)) group = null;
      else if (!group) {
        group = view.appendChild(document.createElement('div'));
        group.className = 'wide';
      }
      (group ?? view).append(element);
    });
  }

  let laidOut = view.classList.contains('markdown');
  function ensureLaidOut() {
    if (laidOut) return;
    laidOut = true;
    layOutLines();
  }

  // Each element that begins a line of the program's text, in the order of the text.
  const marked = () => view.querySelectorAll('[data-line]');
  function lineAtTop() {
    const top = view.getBoundingClientRect().top + 1;
    let line = 1;
    for (const element of marked()) {
      if (element.getBoundingClientRect().top > top) break;
      line = Number(element.dataset.line);
    }
    return line;
  }
  function scrollToLine(line) {
    let target = null;
    for (const element of marked()) {
      if (Number(element.dataset.line) > line) break;
      target = element;
    }
    view.scrollTop = target ? view.scrollTop + target.getBoundingClientRect().top - view.getBoundingClientRect().top : 0;
  }

  let shown = false;
  let openedAt = 0;
  // found: opened by the browser's find, which scrolls to what it found.
  function show(wanted, found = false) {
    if (wanted === shown) return;
    shown = wanted;
    document.body.classList.toggle('viewing', shown);
    toggle.textContent = shown ? 'Back to the screen' : 'Read as text';
    if (shown) {
      ensureLaidOut();
      view.hidden = false;
      view.tabIndex = 0;
      if (!found) scrollToLine(controls.topLine());
      openedAt = found ? 0 : lineAtTop();
      view.focus({ preventScroll: true });
    } else {
      const line = lineAtTop();
      view.hidden = 'until-found';
      view.tabIndex = -1;
      controls.screenShown(line === openedAt ? null : line);
    }
  }

  toggle.addEventListener('click', () => show(!shown));
  view.addEventListener('beforematch', () => show(true, true));
  window.addEventListener('beforeprint', ensureLaidOut);
  // Once the first screen shows, so that the browser's find has it to
  // search and the first screen does not wait for it.
  function layOutSoon() {
    const whenIdle = window.requestIdleCallback ?? ((work) => setTimeout(work, 200));
    whenIdle(ensureLaidOut, { timeout: 1000 });
  }

  return { shown: () => shown, show, ensureLaidOut, layOutSoon };
}
