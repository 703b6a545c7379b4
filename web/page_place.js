// SPDX-License-Identifier: MIT-0
// A place to link to: the page's address opens the document at a line
// (#line=120), set as go to line sets it, or at an anchor (#F3), pressing its
// key; and it follows the reader as they move, in place of the address
// before it, so that the history does not fill and the address can be shared.
function makePlace(controls, lines) {
  let shownTop = 0;
  let written = '';
  // Only from the view between commands: a prompt would take the keys as text.
  function open(hash) {
    if (hash === written || controls.ended() || controls.prompting()) return;
    const line = /^#line=(\d{1,6})$/.exec(hash);
    // As go to line, a line past the text's end entry is refused.
    if (line && Number(line[1]) <= lines + 1) controls.setTopLine(Math.max(Number(line[1]), 1) - 1);
    const anchor = /^#(F(?:[1-9]|10))$/.exec(hash);
    if (anchor) controls.pressNamed(anchor[1]);
  }

  // After each key: a new top line gives a new address, named by the
  // function key that brought it there, or else by its number.
  function follow(look, lastKey) {
    if (look.prompt || look.top === shownTop) return;
    shownTop = look.top;
    const hash = /^F([1-9]|10)$/.test(lastKey) ? `#${lastKey}` : `#line=${look.top + 1}`;
    if (hash === written) return;
    written = hash;
    try {
      history.replaceState(history.state, '', hash);
    } catch {
      // an address the browser keeps to itself (a sandboxed frame) is left as it is
    }
  }

  // A new run starts at the top again, and at the address's place.
  function restart() {
    shownTop = 0;
    written = '';
    open(window.location.hash);
  }

  window.addEventListener('hashchange', () => open(window.location.hash));
  return { follow, restart };
}
