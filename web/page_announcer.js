// SPDX-License-Identifier: MIT-0
// What a screen reader is told as the reader goes: not the 25 rows, which
// it reads in the text layer when asked, but what a key has done. A prompt
// when it opens; the line at the top after a jump, a find or a go to line;
// "Not found" when a find or a jump finds nothing; where the view stands
// when the reader asks.
function makeAnnouncer(region) {
  function say(text) {
    // Emptied first, so that the same words twice are said twice.
    region.textContent = '';
    setTimeout(() => {
      region.textContent = text;
    }, 50);
    window.dispatchEvent(new CustomEvent('selfdoc-said', { detail: text }));
  }

  const topLine = (look) => {
    const text = look.topText.trim();
    return `Line ${look.top + 1}: ${text || '(blank)'}`;
  };

  // before and after: the looks of the run (page.js) at two key waits.
  function heard(before, after) {
    if (after.search === 'missed') say('Not found');
    else if (after.search === 'found') say(topLine(after));
    else if (after.prompt && !before.prompt) say(after.prompt);
    else if (before.prompt && !after.prompt && after.top !== before.top) say(topLine(after));
  }

  return { say, heard };
}
