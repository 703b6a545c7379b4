// SPDX-License-Identifier: MIT-0
// What a screen reader is told as the reader goes: not the 25 rows, which
// it reads in the text layer when asked, but what a key has done. A prompt
// when it opens; the line at the top after a jump, a find or a go to line,
// and after a move once the reader pauses, not at each line of a held
// arrow; "Not found" when a find or a jump finds nothing; where the view
// stands when the reader asks. A run of box drawing is said as nothing, and
// a line of nothing else as "rule".
const movePause = 600;  // ms without a key before a move is told

function makeAnnouncer(region) {
  let moveTimer = null;
  function say(text) {
    clearTimeout(moveTimer);
    // Emptied first, so that the same words twice are said twice.
    region.textContent = '';
    setTimeout(() => {
      region.textContent = text;
    }, 50);
    window.dispatchEvent(new CustomEvent('selfdoc-said', { detail: text }));
  }

  const spoken = (text) => text.replace(ruleCharacters, ' ').replace(/\s+/g, ' ').trim();
  const topLine = (look) => {
    const text = spoken(look.topText);
    return `Line ${look.top + 1}: ${text || (look.topText.trim() ? 'rule' : '(blank)')}`;
  };

  // before and after: the looks of the run (page.js) at two key waits. A
  // key that changes nothing leaves a move to be told as it was.
  function heard(before, after) {
    if (after.search === 'missed') say('Not found');
    else if (after.search === 'found') say(topLine(after));
    else if (after.prompt && !before.prompt) say(after.prompt);
    else if (before.prompt && !after.prompt && after.top !== before.top) say(topLine(after));
    else if (!after.prompt && (after.top !== before.top || after.column !== before.column)) {
      clearTimeout(moveTimer);
      moveTimer = setTimeout(() => say(topLine(after)), movePause);
    }
  }

  return { say, heard, spoken };
}
