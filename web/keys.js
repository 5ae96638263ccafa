// The keys for the program: the keyboard's, the page's keyboard input on
// touch screens (its on-screen keyboard and input methods), pastes and the
// panel's key controls, kept in order until the program takes them.
import { emit } from './events.js';
import { coarsePointer, requestLayout } from './layout.js';
import { clearRefusal } from './status.js';

// The most keys one paste types, as in the window.
const longestPaste = 80;
// Code page 437 shows these symbols with the codes of control keys: a
// paste types none of them, as the window's does not.
const controlCodeSymbols = new Set(Array.from('\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9' +
  '\u2642\u2640\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190' +
  '\u221f\u2194\u25b2\u25bc'));
// Whether a pasted character is typed as text: never a control code, nor a
// symbol that stands for one.
export function typedAsText(character) {
  const code = character.codePointAt(0);
  return code >= 0x20 && !(code >= 0x7f && code <= 0x9f) && !controlCodeSymbols.has(character);
}
// The characters of code page 437's upper half and its code 127: any other
// beyond ASCII is pasted as "?", as on the command line.
const upperHalf = new Set(Array.from(
  '\u2302' + '\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7\u00ea\u00eb' +
  '\u00e8\u00ef\u00ee\u00ec\u00c4\u00c5\u00c9\u00e6\u00c6\u00f4' +
  '\u00f6\u00f2\u00fb\u00f9\u00ff\u00d6\u00dc\u00a2\u00a3\u00a5' +
  '\u20a7\u0192\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00aa\u00ba' +
  '\u00bf\u2310\u00ac\u00bd\u00bc\u00a1\u00ab\u00bb\u2591\u2592' +
  '\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557' +
  '\u255d\u255c\u255b\u2510\u2514\u2534\u252c\u251c\u2500\u253c' +
  '\u255e\u255f\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u2567' +
  '\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b\u256a\u2518' +
  '\u250c\u2588\u2584\u258c\u2590\u2580\u03b1\u00df\u0393\u03c0' +
  '\u03a3\u03c3\u00b5\u03c4\u03a6\u0398\u03a9\u03b4\u221e\u03c6' +
  '\u03b5\u2229\u2261\u00b1\u2265\u2264\u2320\u2321\u00f7\u2248' +
  '\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0\u00a0'));
// Keys that type nothing and that the program takes, as the window does
// (F5 and F11 stay the browser's). src/platform/web/PageKeys.cpp gives
// each its PC key, and a test holds the two lists to the same names.
const namedKeys = new Set([
  'Enter', 'Backspace', 'Escape', 'Tab', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'ArrowDown',
  'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete',
  'F1', 'F2', 'F3', 'F4', 'F6', 'F7', 'F8', 'F9', 'F10', 'F12',
]);


const canvas = document.getElementById('screen');
const consoleText = document.getElementById('console');
const keyboard = document.getElementById('keyboard');
const bar = document.getElementById('bar');
const enterButton = document.getElementById('enter');
const saveButton = document.getElementById('save');
const yesButton = document.getElementById('yes');
const noButton = document.getElementById('no');
const keyboardButton = document.getElementById('show-keyboard');

const keys = [];
let saveRequested = false;
let wake = null;
let stopped = false;
let waiting = 'key';

function wakeProgram() {
  if (wake) {
    const resume = wake;
    wake = null;
    resume();
  }
}

// The browser keeps what a user expects of it: with Ctrl, Alt or Meta a
// key is a shortcut (reload, zoom, tabs...), F5 reloads and F11 is full
// screen. AltGr types text.
function programTakes(event) {
  if (event.isComposing) {
    return false;
  }
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  if (!altGraph && (event.ctrlKey || event.altKey || event.metaKey)) {
    return false;
  }
  return namedKeys.has(event.key) || Array.from(event.key).length === 1;
}

export function typeKey(key) {
  if (stopped) {
    return;
  }
  clearRefusal();
  keys.push(key);
  wakeProgram();
}

// Keys the program takes before any typed: those an address gives.
export function typeFirst(given) {
  keys.unshift(...given);
}

export const takeKey = () => (keys.length > 0 ? keys.shift() : null);
export const keyPending = () => keys.length > 0;

export function discardKeys() {
  keys.length = 0;
}

export function takeSaveRequest() {
  const requested = saveRequested;
  saveRequested = false;
  return requested;
}

// Settles once a key or a request to save is there for the program.
export function nextEvent() {
  if (keys.length > 0 || saveRequested) {
    return Promise.resolve();
  }
  return new Promise((resolve) => {
    wake = resolve;
  });
}

// The program cannot go on: no key is typed for it any more.
export function stopTaking() {
  stopped = true;
  wake = null;
}

// A key the program takes is kept from the browser, so that it never
// also arrives as text in the keyboard input below: each key is typed
// once. Keys of an on-screen keyboard or an input method say nothing
// ("Unidentified", code 229) and arrive as text instead.
window.addEventListener('keydown', (event) => {
  if (event.keyCode === 229 || !programTakes(event)) {
    return;
  }
  event.preventDefault();
  typeKey(event.key);
});

// The page's keyboard on touch screens: what an on-screen keyboard
// commits to this input is typed, and the input emptied, so that it never
// holds more than the text being composed.
keyboard.addEventListener('beforeinput', (event) => {
  const type = event.inputType;
  if (type === 'insertText' || type === 'insertReplacementText') {
    event.preventDefault();
    for (const character of event.data || '') {
      typeKey(character);
    }
  } else if (type === 'deleteContentBackward') {
    event.preventDefault();
    typeKey('Backspace');
  } else if (type === 'insertLineBreak' || type === 'insertParagraph') {
    event.preventDefault();
    typeKey('Enter');
  } else if (type === 'insertFromPaste') {
    event.preventDefault();
    typePaste(event.dataTransfer ? event.dataTransfer.getData('text/plain') : event.data);
  } else if (!type.startsWith('insertComposition') && type !== 'insertFromComposition') {
    // Drops and other edits type nothing.
    event.preventDefault();
  }
});

// A paste types the first line of the text, as the window's does: at
// most 80 keys, none of them a control key, a character code page 437
// lacks as "?".
function typePaste(text) {
  const firstLine = String(text || '').split(/[\r\n]/)[0];
  let typed = 0;
  for (const character of firstLine) {
    if (typed === longestPaste) {
      break;
    }
    if (!typedAsText(character)) {
      continue;
    }
    typeKey(character.codePointAt(0) < 0x80 || upperHalf.has(character) ? character : '?');
    typed += 1;
  }
}
// Ctrl+V on a desk, where nothing editable has the focus, and the
// clipboard of a phone's keyboard, pasted into the keyboard input.
window.addEventListener('paste', (event) => {
  if (event.clipboardData) {
    event.preventDefault();
    typePaste(event.clipboardData.getData('text/plain'));
  }
});
keyboard.addEventListener('compositionend', (event) => {
  for (const character of event.data || '') {
    typeKey(character);
  }
  keyboard.value = '';
});
keyboard.addEventListener('input', (event) => {
  if (!event.isComposing) {
    keyboard.value = '';
  }
});
function focusKeyboard() {
  keyboard.focus({ preventScroll: true });
}
// Only a touch screen needs the input focused, for its keyboard to open:
// with a mouse the keys reach the page anyway, and a focused input's
// blinking caret would redraw the page twice a second while it waits.
export function focusKeyboardOnTouch() {
  if (coarsePointer.matches) {
    focusKeyboard();
  }
}
for (const element of [canvas, consoleText]) {
  element.addEventListener('click', focusKeyboardOnTouch);
}
keyboardButton.addEventListener('click', focusKeyboard);
yesButton.addEventListener('click', () => typeKey('y'));
noButton.addEventListener('click', () => typeKey('n'));
enterButton.addEventListener('click', () => typeKey('Enter'));
saveButton.addEventListener('click', () => {
  saveRequested = true;
  wakeProgram();
});

// A control pressed while the keyboard input has the focus leaves it
// there, so that an on-screen keyboard stays open and the next key it
// sends reaches the program: the browser's move of the focus is kept
// from happening, and the focus is given back should it move all the
// same. With a mouse a control lets the focus go once it is pressed, so
// that Enter and Space stay the program's keys.
let keyboardHadFocus = false;
function holdFocus(event) {
  keyboardHadFocus = document.activeElement === keyboard;
  if (keyboardHadFocus && event.target.closest('button')) {
    event.preventDefault();
  }
}
bar.addEventListener('pointerdown', holdFocus);
bar.addEventListener('mousedown', holdFocus);
bar.addEventListener('click', (event) => {
  const button = event.target.closest('button');
  if (keyboardHadFocus || (coarsePointer.matches && button === keyboardButton)) {
    focusKeyboard();
  } else if (button && document.activeElement === button) {
    button.blur();
  }
  keyboardHadFocus = false;
});

// The on-screen keyboard that fits what the program reads: digits and a
// separator for a date, letters where any key will do. A digit pad may
// lack an Enter key, so the panel offers one.
export function askFor(kind) {
  if (kind === waiting) {
    return;
  }
  waiting = kind;
  keyboard.setAttribute('inputmode', kind === 'line' ? 'decimal' : 'text');
  yesButton.hidden = kind !== 'question';
  noButton.hidden = kind !== 'question';
  enterButton.hidden = kind !== 'line';
  requestLayout();
  emit('question asked', kind);
}
