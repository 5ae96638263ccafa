// The page around the program: the screen on a canvas, the keyboard, the
// remembered birth date, the status line and the controls. The program
// (biorhythm.js and biorhythm.wasm) calls the functions of `page`, which
// gathers what the other modules give it: keys.js the keys, layout.js the
// places of the screen and the panel, remembered.js the remembered birth
// date, loader.js the program's loading, worker.js the service worker,
// reader.js the screen's words, share.js the chart's address and
// palette.js the screen's colours. Any script can follow the page through
// window.biorhythmPage.on(event, handler):
//   'screen changed'  the canvas or the text in its place was drawn anew;
//   'question asked'  the program waits: detail 'question' (y or n),
//                     'line' (a date being typed) or 'key' (any key);
//   'chart shown'     a chart is up: detail its birth date as typed;
//   'program ended'   after "n", until a key starts it again;
//   'layout'          the screen and the panel took new places.
// page.showStatus(text, controls) puts a message and its controls on the
// status line, page.typeKey(name) types a key as the keyboard would, and
// page.layout() places everything again, before the next frame, after a
// control was added.
// The screen's colours, words and address first, as they ran when each was
// a script of its own ahead of this one; then the page's own parts.
import palette from './palette.js';
import reader from './reader.js';
import share from './share.js';
import { emit, on } from './events.js';
import * as keys from './keys.js';
import { requestLayout } from './layout.js';
import { loadProgram } from './loader.js';
import { offerToRemember, remembered, showRememberControl } from './remembered.js';
import { clearRefusal, restartButton, showRefusal, showStatus } from './status.js';
import { registerWorker } from './worker.js';

const screenWidth = 640;
const screenHeight = 350;

const endedText = 'The program has ended. Press any key to start it again.';
const serveHint = 'Serve this directory over http, for example with ./run --web, and open the address it prints.';
const fromFileText = 'This browser does not let a page opened from a file load its program (biorhythm.wasm). ' +
  serveHint;
const reloadHint = 'Reload the page to try again.';
const noWebAssemblyText = 'This browser cannot run WebAssembly, which the program needs.';
const stoppedText = 'The program stopped and cannot go on';

const canvas = document.getElementById('screen');
const consoleText = document.getElementById('console');
const saveButton = document.getElementById('save');
const enterButton = document.getElementById('enter');
const yesButton = document.getElementById('yes');
const noButton = document.getElementById('no');

let context = null;
let stopped = false;
let ended = false;

restartButton.addEventListener('click', () => {
  if (ended) {
    keys.typeKey('Enter');
  } else {
    window.location.reload();
  }
});

function twoDigits(number) {
  return String(number).padStart(2, '0');
}

// The name the window gives a saved screen: the local date and time.
function pictureName(when) {
  return 'biorhythm-' + when.getFullYear() + '-' + twoDigits(when.getMonth() + 1) + '-' +
    twoDigits(when.getDate()) + '-' + twoDigits(when.getHours()) + twoDigits(when.getMinutes()) +
    twoDigits(when.getSeconds()) + '.png';
}

function showText(text) {
  if (text.length > 0) {
    registerWorker();
  }
  consoleText.textContent = text;
  consoleText.hidden = text.length === 0;
  emit('screen changed', { text });
}

const page = {
  ...reader.moduleCalls,
  ...share.moduleCalls,
  query: () => window.location.search,
  rememberedBirthDate: remembered,

  openScreen() {
    context = canvas.getContext ? canvas.getContext('2d', { alpha: false }) : null;
    return context !== null;
  },
  showScreen(packed, width, height, palettes) {
    palette.paint(context, packed, width, height, palettes);
    registerWorker();
    canvas.hidden = false;
    consoleText.hidden = true;
    saveButton.disabled = false;
    emit('screen changed', { canvas });
  },
  clearScreen() {
    if (context) {
      context.fillStyle = '#000';
      context.fillRect(0, 0, screenWidth, screenHeight);
    }
    saveButton.disabled = true;
  },
  showText,

  highContrast: () => palette.highContrast(),

  takeKey: keys.takeKey,
  keyPending: keys.keyPending,
  discardKeys: keys.discardKeys,
  takeSaveRequest: keys.takeSaveRequest,
  nextEvent: keys.nextEvent,

  offerPng(bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    link.download = pictureName(new Date());
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  },
  chartShown(birthDate) {
    offerToRemember(birthDate);
    emit('chart shown', birthDate);
  },
  // What the program waits for: 0 any key, 1 the answer to the chart's
  // question, 2 a line (a date).
  showWords(rows, waitingFor) {
    const kind = ['key', 'question', 'line'][Number(waitingFor)] || 'key';
    const questionAsked = kind === 'question';
    // An address that names a chart date answers the first question.
    keys.typeFirst(share.keysForWords(questionAsked));
    reader.showWords(rows, questionAsked);
    keys.askFor(kind);
  },
  showRefusal,
  showStopped(reason) {
    stoppedProgram(reason);
  },
  showEnded() {
    ended = true;
    clearRefusal(true);
    saveButton.disabled = true;
    showStatus(endedText, [restartButton]);
    emit('program ended');
  },
  showRunning() {
    ended = false;
    showStatus('');
  },

  on,
  showStatus,
  typeKey: keys.typeKey,
  layout: requestLayout,
};
window.biorhythmPage = page;

// The program cannot start or go on: the reason, in the place of the
// screen and on the status line.
function cannotRun(text, controls) {
  stopped = true;
  ended = false;
  canvas.hidden = true;
  showText('\n\n' + text + '\n');
  saveButton.disabled = true;
  yesButton.hidden = true;
  noButton.hidden = true;
  enterButton.hidden = true;
  showStatus(text, controls);
  keys.stopTaking();
}

// Emscripten's abort gives "Aborted(OOM)" and the like; an uncaught C++
// exception only a number: the user is told what can be told.
function stoppedProgram(what) {
  const outOfMemory = /OOM|memory/i.test(String(what));
  cannotRun(stoppedText + (outOfMemory ? ': it ran out of memory.' : '.'), [restartButton]);
}

function loadFailure(reason) {
  cannotRun('The page could not load its program, biorhythm.wasm (' + reason + '). ' + reloadHint, [restartButton]);
}

function start() {
  showRememberControl();
  window.focus();
  keys.focusKeyboardOnTouch();
  if (window.location.protocol === 'file:') {
    cannotRun(fromFileText);
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    cannotRun(noWebAssemblyText);
    return;
  }
  // Anything the program throws and does not catch ends it: tell it, not a
  // screen that silently stops taking keys.
  window.addEventListener('error', (event) => {
    if (page.module && !stopped) {
      stoppedProgram(event.error instanceof Error ? event.error.message : event.message);
    }
  });
  window.addEventListener('unhandledrejection', (event) => {
    if (page.module && !stopped) {
      stoppedProgram(event.reason instanceof Error ? event.reason.message : event.reason);
    }
  });
  loadProgram(page, loadFailure, stoppedProgram);
}
start();
