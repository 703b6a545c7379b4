// SPDX-License-Identifier: MIT
// Writes GitHub's emoji shortcodes, from npm's gemoji package as the lock file
// beside this script pins it, as the table text/shortcodes.cpp looks them up
// in: one {name, emoji} line each, sorted by name. The tool's build takes the
// table committed as text/github_shortcodes.inc, so that building it needs no
// npm. After a change of the package's version:
//   (cd text/github_shortcodes && npm ci) && node text/github_shortcodes/make_table.mjs text/github_shortcodes.inc
// With --check, says whether the file is the table the package makes: a test
// of the test rig keeps the two together.
import {readFileSync, renameSync, writeFileSync} from 'node:fs';
import {gemoji} from 'gemoji';

const usage = 'Usage: node make_table.mjs [--check] FILE';
const check = process.argv[2] === '--check';
const file = process.argv[check ? 3 : 2];
if (!file || process.argv.length > (check ? 4 : 3)) {
  console.error(usage);
  process.exit(2);
}

// What text/shortcodes.cpp reads as a name between colons.
const namePattern = /^[a-z0-9_+-]{1,64}$/;

const version = JSON.parse(readFileSync(new URL('node_modules/gemoji/package.json', import.meta.url))).version;

// Each character as C++ writes it in a narrow string: ASCII as it is, the rest
// as universal character names, so that selectors and joiners show.
function escaped(emoji) {
  let text = '';
  for (const character of emoji) {
    const code = character.codePointAt(0);
    if (code >= 0x20 && code < 0x7f && character !== '"' && character !== '\\') text += character;
    else if (code <= 0xffff) text += '\\u' + code.toString(16).toUpperCase().padStart(4, '0');
    else text += '\\U' + code.toString(16).toUpperCase().padStart(8, '0');
  }
  return text;
}

const entries = [];
const seen = new Set();
for (const {emoji, names} of gemoji) {
  for (const name of names) {
    if (!namePattern.test(name)) throw new Error(`shortcode :${name}: is not a name text/shortcodes.cpp reads`);
    if (seen.has(name)) throw new Error(`shortcode :${name}: names two emoji`);
    seen.add(name);
    entries.push([name, emoji]);
  }
}
entries.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));

const table =
  '// SPDX-License-Identifier: MIT\n' +
  "// GitHub's emoji shortcodes and the emoji each stands for, sorted by name:\n" +
  `// made by make_table.mjs from npm's gemoji ${version} (MIT, Copyright (c)\n` +
  "// 2014 Titus Wormer), which gathers them from GitHub's own gemoji. Not to\n" +
  '// be edited by hand.\n' +
  entries.map(([name, emoji]) => `{"${name}", "${escaped(emoji)}"},\n`).join('');

if (check) {
  let committed = '';
  try {
    committed = readFileSync(file, 'utf8');
  } catch {
    // an absent file differs
  }
  if (committed !== table) {
    console.error(`${file} is not the table that gemoji ${version} makes: run make_table.mjs to make it again`);
    process.exit(1);
  }
  console.log(`${file}: the ${entries.length} shortcodes of gemoji ${version}`);
} else {
  writeFileSync(file + '.new', table);
  renameSync(file + '.new', file);
  console.log(`${file}: ${entries.length} shortcodes of gemoji ${version}`);
}
