// SPDX-License-Identifier: MIT-0
// What the reader does, as PC keys: the keyboard, the key bar, the phone's
// keyboard in a prompt, swipes anywhere outside the controls, the mouse
// wheel, and a tap on a function key's name on the screen. Every way ends in
// the same press of a key. Tab and Shift+Tab are the browser's, for the
// viewer takes neither: they go from control to control, the screen among
// them, and out of any.

// One line of the wheel: a notch of most mice is three.
const wheelLine = 100 / 3;
const wheelSideways = 100;
// A finger that moves less than this is tapping; one that leaves faster
// than the speed (CSS pixels a millisecond) flings a page.
const touchSlop = 10;
const flingSpeed = 0.5;
const flingWindow = 100;
// Held, a key of the bar repeats as the PC's keyboard does.
const repeatDelay = 500;
const repeatEvery = 100;
// The key bar: each button's label, the key it sends (none: Where am I?),
// whether it repeats when held (r) and shows in a prompt as well (p) or
// there alone (o), and the name a screen reader gives an arrow.
const barButtons = [['Esc', 'Escape', 'p'], ['PgUp', 'PageUp', 'r'], ['PgDn', 'PageDown', 'r'], ['Home', 'Home', 'p'],
  ['End', 'End', 'p'], ['←', 'ArrowLeft', 'rp', 'Left'], ['↑', 'ArrowUp', 'r', 'Up'], ['↓', 'ArrowDown', 'r', 'Down'],
  ['→', 'ArrowRight', 'rp', 'Right'], ['Ins', 'Insert', 'o'], ['Del', 'Delete', 'o'], ['Enter', 'Enter', 'o'],
  ...Array.from({ length: 10 }, (_, i) => [`F${i + 1}`, `F${i + 1}`]),
  ['Find', 'f'], ['Continue', 'c'], ['Go to line', 'n'], ['Save or print', 't'], ['Where am I?']];

function makeInput(parts, screen, elements, controls) {
  const { stage, box, layer, typing, bar, toggle } = elements;
  const keyTable = new Map(Object.entries(parts.keys));
  const key = (name) => keyTable.get(name);

  // Each character that code page 437 shows, to its byte; the blank is the space's.
  const characters = Array.from(parts.characters);
  const byteOf = new Map();
  characters.forEach((character, byte) => {
    if (byte > 0 && !byteOf.has(character)) byteOf.set(character, byte);
  });
  // A character of the upper half goes to the viewer as a DOS keyboard
  // gives it, its byte with no scan code, and the field refuses it there; a
  // control glyph goes nowhere, for its byte is a key of the field's.
  function typedKey(character) {
    if (keyTable.has(character) && character.length === 1) return key(character);
    const byte = byteOf.get(character);
    return byte > controls.typing().lastControlCode ? [0, byte] : undefined;
  }
  // Whether the field took each character typed, so that what the phone's
  // keyboard takes back can be taken back in the field.
  function type(text) {
    const taken = [];
    for (const character of text.normalize('NFC')) {
      const typed = typedKey(character);
      if (typed) controls.press(typed);
      const took = Boolean(typed) && typed[1] <= controls.typing().lastTaken;
      if (!took) controls.refuse(character, byteOf.has(character));
      taken.push(took);
    }
    return taken;
  }

  // Browser keys as the PC keyboard reports them. Keys with Ctrl, Alt or
  // Meta stay the browser's (zoom, copy, reload), but AltGr types. The
  // number pad is told by the key's code, since with Num Lock on its
  // digits carry the scan codes of the moves, as on a PC.
  function pcKey(event) {
    if (event.code.startsWith('Numpad') && event.key.length === 1 && keyTable.has(event.code)) return key(event.code);
    return (event.shiftKey && key(`Shift+${event.key}`)) || key(event.key);
  }

  // A control's own keys stay its own; the text view is the browser's to scroll.
  const control = (target) => target instanceof Element && target !== typing && target.closest('button, a, input');
  window.addEventListener('keydown', (event) => {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (event.metaKey || ((event.ctrlKey || event.altKey) && !altGraph)) return;
    // A composition goes to the typing field, which hands on what it makes.
    if (event.isComposing || event.keyCode === 229) return;
    if (event.key === 'Tab' || controls.viewing()) return;
    if (control(event.target) && (event.key === 'Enter' || event.key === ' ')) return;
    const pressed = pcKey(event);
    const character = !pressed && [...event.key].length === 1 ? event.key : undefined;
    if (!pressed && !character) return;
    if (controls.ended()) {
      // The program takes no more keys, and they scroll nothing.
      event.preventDefault();
      return;
    }
    event.preventDefault();
    if (pressed) controls.press(pressed);
    else type(character);
  });

  // The typing field holds what the phone's keyboard (or an input method)
  // writes, until the keyboard is done with it: what it adds is typed, what
  // it takes back is deleted with Backspace.
  let written = [];
  let composing = false;
  function readField() {
    const now = Array.from(typing.value);
    let same = 0;
    while (same < written.length && same < now.length && written[same].character === now[same]) same += 1;
    for (const gone of written.splice(same).reverse()) {
      if (gone.taken) controls.press(key('Backspace'));
    }
    const added = now.slice(same).join('');
    const taken = type(added);
    Array.from(added.normalize('NFC')).forEach((character, i) => written.push({ character, taken: taken[i] }));
    if (!composing) clearField();
  }
  function clearField() {
    typing.value = '';
    written = [];
  }
  typing.addEventListener('input', readField);
  typing.addEventListener('compositionstart', () => {
    composing = true;
  });
  typing.addEventListener('compositionend', () => {
    composing = false;
    readField();
  });

  // The key bar: shown at first on a touch screen, and by the Keys button on any.
  function showBar(shown) {
    document.body.classList.toggle('keys-shown', shown);
    toggle.setAttribute('aria-expanded', String(shown));
    screen.fit();
  }
  showBar(window.matchMedia('(pointer: coarse)').matches);
  toggle.addEventListener('click', () => showBar(!document.body.classList.contains('keys-shown')));
  // The bar never takes the focus, so that the phone's keyboard stays up.
  bar.addEventListener('mousedown', (event) => event.preventDefault());
  let repeat = null;
  let repeated = false;
  const stopRepeat = () => {
    clearTimeout(repeat);
    clearInterval(repeat);
    repeat = null;
  };
  for (const [label, name, how = '', spoken] of barButtons) {
    const button = bar.appendChild(document.createElement('button'));
    button.type = 'button';
    button.textContent = label;
    if (spoken) button.setAttribute('aria-label', spoken);
    if (/[po]/.test(how)) button.dataset.prompt = how.includes('o') ? 'only' : '';
    button.addEventListener('click', () => {
      if (repeated) {
        repeated = false;
        return;
      }
      if (name) controls.press(key(name));
      else controls.where();
    });
    if (!how.includes('r')) continue;
    button.addEventListener('pointerdown', () => {
      stopRepeat();
      repeated = false;
      repeat = setTimeout(() => {
        repeat = setInterval(() => {
          repeated = true;
          controls.press(key(name));
        }, repeatEvery);
      }, repeatDelay);
    });
    for (const end of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(end, stopRepeat);
  }

  // A function key's name on the screen ("F3" as a word) presses that key.
  function functionKeyAt(cell) {
    if (!cell) return undefined;
    const text = controls.rowText(cell.row);
    const word = /[A-Za-z0-9]/;
    if (!word.test(text[cell.column])) return undefined;
    let start = cell.column;
    let end = cell.column + 1;
    while (start > 0 && word.test(text[start - 1])) start -= 1;
    while (end < text.length && word.test(text[end])) end += 1;
    const name = text.slice(start, end);
    return /^F([1-9]|10)$/.test(name) ? name : undefined;
  }

  // Swipes, anywhere outside the controls and the text view: a line a
  // cell's height, sideways a step every 20 columns; a fling pages. Zoomed
  // in, a finger pans the page instead.
  let gesture = null;
  let swiped = false;
  const swipes = (event) =>
    event.pointerType !== 'mouse' && !controls.ended() && !controls.viewing() &&
    !document.body.classList.contains('zoomed') &&
    !(event.target instanceof Element && event.target.closest('button, a, input, #view'));
  document.addEventListener('pointerdown', (event) => {
    if (!swipes(event)) return;
    const trail = [{ time: event.timeStamp, y: event.clientY }];
    gesture = { id: event.pointerId, x: event.clientX, y: event.clientY, axis: null, trail, frame: 0,
      lines: 0, steps: 0, wantedLines: 0, wantedSteps: 0 };
    swiped = false;
  });
  box.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse') layer.classList.toggle('taps', Boolean(functionKeyAt(screen.cellAt(event.clientX, event.clientY))));
  });
  document.addEventListener('pointermove', (event) => {
    if (!gesture || event.pointerId !== gesture.id) return;
    const dx = event.clientX - gesture.x;
    const dy = event.clientY - gesture.y;
    if (!gesture.axis && Math.hypot(dx, dy) > touchSlop) gesture.axis = Math.abs(dx) > Math.abs(dy) ? 'x' : 'y';
    gesture.trail.push({ time: event.timeStamp, y: event.clientY });
    while (gesture.trail.length > 2 && event.timeStamp - gesture.trail[0].time > flingWindow) gesture.trail.shift();
    const cell = screen.cellSize();
    if (gesture.axis === 'y') gesture.wantedLines = Math.trunc(-dy / cell.height);
    if (gesture.axis === 'x') gesture.wantedSteps = Math.trunc(-dx / (cell.width * controls.sidewaysStep()));
    swiped ||= gesture.axis !== null;
    // The keys go in the next frame, so that the finger's moves come in as fast as it makes them.
    if (!gesture.frame) gesture.frame = requestAnimationFrame(() => follow(gesture));
  });
  function follow(moved) {
    moved.frame = 0;
    for (; moved.lines < moved.wantedLines; moved.lines += 1) controls.press(key('ArrowDown'));
    for (; moved.lines > moved.wantedLines; moved.lines -= 1) controls.press(key('ArrowUp'));
    for (; moved.steps < moved.wantedSteps; moved.steps += 1) controls.press(key('ArrowRight'));
    for (; moved.steps > moved.wantedSteps; moved.steps -= 1) controls.press(key('ArrowLeft'));
  }
  document.addEventListener('pointerup', (event) => {
    if (!gesture || event.pointerId !== gesture.id) return;
    cancelAnimationFrame(gesture.frame);
    follow(gesture);
    // The finger's speed over its last moves, if it was still moving as it left.
    const first = gesture.trail[0];
    const last = gesture.trail[gesture.trail.length - 1];
    if (gesture.axis === 'y' && last.time > first.time && event.timeStamp - last.time < flingWindow) {
      const speed = (last.y - first.y) / (last.time - first.time);
      if (Math.abs(speed) > flingSpeed) controls.press(key(speed < 0 ? 'PageDown' : 'PageUp'));
    }
    gesture = null;
  });
  document.addEventListener('pointercancel', () => {
    gesture = null;
  });
  // A tap or a click that selected nothing: a function key's name presses
  // it; in a prompt, the phone's keyboard comes back.
  box.addEventListener('click', (event) => {
    if (swiped || !window.getSelection().isCollapsed) return;
    const name = functionKeyAt(screen.cellAt(event.clientX, event.clientY));
    if (name && !controls.prompting()) controls.press(key(name));
    else if (controls.prompting()) typing.focus({ preventScroll: true });
  });

  let wheel = { x: 0, y: 0 };
  stage.addEventListener(
    'wheel',
    (event) => {
      if (event.ctrlKey) return;  // a pinch on a touchpad: the browser's zoom
      event.preventDefault();
      const unit = event.deltaMode === 1 ? wheelLine : event.deltaMode === 2 ? wheelLine * rows : 1;
      wheel = { x: wheel.x + event.deltaX * unit, y: wheel.y + event.deltaY * unit };
      for (; wheel.y >= wheelLine; wheel.y -= wheelLine) controls.press(key('ArrowDown'));
      for (; wheel.y <= -wheelLine; wheel.y += wheelLine) controls.press(key('ArrowUp'));
      for (; wheel.x >= wheelSideways; wheel.x -= wheelSideways) controls.press(key('ArrowRight'));
      for (; wheel.x <= -wheelSideways; wheel.x += wheelSideways) controls.press(key('ArrowLeft'));
    },
    { passive: false },
  );

  // Zoomed in, a finger pans; at the page's own scale it scrolls the text.
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', () =>
      document.body.classList.toggle('zoomed', window.visualViewport.scale > 1.01));
  }

  return { clearField };
}
