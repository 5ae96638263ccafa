// The page around the program: the screen on a canvas, the keyboard, the
// remembered birth date, the status line and the controls. The program
// (biorhythm.js and biorhythm.wasm) calls the functions of `page`;
// reader.js gives it the screen's words, share.js the chart's address and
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
'use strict';

(function () {
  const screenWidth = 640;
  const screenHeight = 350;
  const storageKey = 'bio';

  const endedText = 'The program has ended. Press any key to start it again.';
  const serveHint = 'Serve this directory over http, for example with ./run --web, and open the address it prints.';
  const fromFileText = 'This browser does not let a page opened from a file load its program (biorhythm.wasm). ' +
    serveHint;
  const reloadHint = 'Reload the page to try again.';
  const tooLongText = 'This birth date is too long for the browser to keep.';
  const keepsNothingText = 'This browser keeps nothing for the page.';
  // The most keys one paste types, as in the window.
  const longestPaste = 80;
  // Code page 437 shows these symbols with the codes of control keys: a
  // paste types none of them, as the window's does not.
  const controlCodeSymbols = new Set(Array.from('\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9' +
    '\u2642\u2640\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190' +
    '\u221f\u2194\u25b2\u25bc'));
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
  const noWebAssemblyText = 'This browser cannot run WebAssembly, which the program needs.';
  const stoppedText = 'The program stopped and cannot go on';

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
  const status = document.getElementById('status');
  const updateButton = document.getElementById('update');
  const statusLine = document.getElementById('status-line');
  const enterButton = document.getElementById('enter');
  const saveButton = document.getElementById('save');
  const rememberButton = document.getElementById('remember');
  const bar = document.getElementById('bar');
  const keyboard = document.getElementById('keyboard');
  const yesButton = document.getElementById('yes');
  const noButton = document.getElementById('no');
  const keyboardButton = document.getElementById('show-keyboard');
  const restartButton = document.getElementById('restart');
  const coarsePointer = window.matchMedia('(pointer: coarse)');

  const keys = [];
  let saveRequested = false;
  let wake = null;
  let context = null;
  let chartBirthDate = null;
  let refusalShown = false;
  let stopped = false;
  let ended = false;
  let waiting = 'key';
  const listeners = new Map();

  function on(name, handler) {
    if (!listeners.has(name)) {
      listeners.set(name, []);
    }
    listeners.get(name).push(handler);
  }

  function emit(name, detail) {
    for (const handler of listeners.get(name) || []) {
      handler(detail);
    }
  }

  // The status line: one message, wrapped whole, and the controls that go
  // with it; the restart and update controls are its own.
  // Controls given with a message go with it when the next one comes.
  let messageControls = [];
  function showStatus(text, controls) {
    status.textContent = text;
    for (const control of messageControls) {
      control.remove();
    }
    messageControls = (controls || []).filter((control) => control !== restartButton);
    restartButton.hidden = !(controls || []).includes(restartButton);
    for (const control of messageControls) {
      statusLine.insertBefore(control, restartButton);
    }
    requestLayout();
  }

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

  function typeKey(key) {
    if (stopped) {
      return;
    }
    if (refusalShown) {
      refusalShown = false;
      showStatus('');
    }
    keys.push(key);
    wakeProgram();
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
      const code = character.codePointAt(0);
      if (code < 0x20 || (code >= 0x7f && code <= 0x9f) || controlCodeSymbols.has(character)) {
        continue;
      }
      typeKey(code < 0x80 || upperHalf.has(character) ? character : '?');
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
  function focusKeyboardOnTouch() {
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
  restartButton.addEventListener('click', () => {
    if (ended) {
      typeKey('Enter');
    } else {
      window.location.reload();
    }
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
  function askFor(kind) {
    waiting = kind;
    keyboard.setAttribute('inputmode', kind === 'line' ? 'decimal' : 'text');
    yesButton.hidden = kind !== 'question';
    noButton.hidden = kind !== 'question';
    enterButton.hidden = kind !== 'line';
    requestLayout();
    emit('question asked', kind);
  }

  // The largest 4:3 rectangle in width x height, in whole CSS pixels.
  function fitted(width, height) {
    width = Math.max(1, width);
    height = Math.max(1, height);
    if (width * 3 > height * 4) {
      return { width: Math.max(1, Math.min(width, Math.round(height * 4 / 3))), height };
    }
    return { width, height: Math.max(1, Math.min(height, Math.round(width * 3 / 4))) };
  }

  // The panel's height when it is that wide: as much as its words and
  // controls need, wrapped.
  function panelHeight(width) {
    bar.style.width = width + 'px';
    bar.style.height = '';
    return bar.offsetHeight;
  }

  // On a touch screen, the panel under the screen needs room for the status
  // line and the first row of controls at least; the rest of it scrolls
  // while an on-screen keyboard takes the room.
  function leastPanelHeight() {
    const first = Array.from(document.getElementById('controls').children)
      .find((control) => control.offsetParent !== null);
    const bottom = first ? first.offsetTop + first.offsetHeight : statusLine.offsetTop + statusLine.offsetHeight;
    const padding = parseFloat(getComputedStyle(bar).paddingBottom) || 0;
    return Math.min(bar.offsetHeight, Math.ceil(bottom + padding));
  }

  function place(element, left, top, width, height) {
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
  }

  // The narrowest panel beside the screen.
  const narrowestSidePanel = 200;
  let layoutPending = false;

  function requestLayout() {
    if (!layoutPending) {
      layoutPending = true;
      window.requestAnimationFrame(layout);
    }
  }

  // On a desk the screen is the largest 4:3 rectangle above the panel,
  // centred, the panel along the bottom. On a touch screen the area is what
  // the on-screen keyboard leaves free: the screen stands at its top, the
  // line being typed in sight, and the panel fills the rest under it; or,
  // where that gives a larger screen (a phone on its side), the screen
  // takes the whole height and the panel the side. Boxes are in whole CSS
  // pixels, where the browser places them; a high-density screen enlarges
  // them further, as sharply.
  function layout() {
    layoutPending = false;
    const touch = coarsePointer.matches;
    const viewport = touch && window.visualViewport ? window.visualViewport : null;
    const areaLeft = viewport ? Math.round(viewport.offsetLeft) : 0;
    const areaTop = viewport ? Math.round(viewport.offsetTop) : 0;
    const areaWidth = Math.max(1, viewport ? Math.floor(viewport.width) : window.innerWidth);
    const areaHeight = Math.max(1, viewport ? Math.floor(viewport.height) : window.innerHeight);
    const belowHeight = panelHeight(areaWidth);
    let screen = fitted(areaWidth, areaHeight - (touch ? leastPanelHeight() : belowHeight));
    let beside = false;
    if (touch) {
      const besideScreen = fitted(areaWidth - narrowestSidePanel, areaHeight);
      if (besideScreen.width > screen.width && panelHeight(areaWidth - besideScreen.width) <= areaHeight) {
        screen = besideScreen;
        beside = true;
      }
    }
    let left = areaLeft + Math.floor((areaWidth - screen.width) / 2);
    let top = areaTop + Math.floor((areaHeight - belowHeight - screen.height) / 2);
    if (beside) {
      left = areaLeft;
      top = areaTop + Math.floor((areaHeight - screen.height) / 2);
      place(bar, areaLeft + screen.width, areaTop, areaWidth - screen.width, areaHeight);
    } else if (touch) {
      top = areaTop;
      place(bar, areaLeft, areaTop + screen.height, areaWidth, areaHeight - screen.height);
    } else {
      place(bar, 0, areaHeight - belowHeight, areaWidth, belowHeight);
    }
    for (const element of [canvas, consoleText]) {
      place(element, left, top, screen.width, screen.height);
    }
    // Fewer device pixels than screen pixels across: sharp scaling would
    // drop whole columns, and letters with them.
    canvas.classList.toggle('smooth', screen.width * (window.devicePixelRatio || 1) < screenWidth);
    const rowHeight = screen.height / 25;
    consoleText.style.lineHeight = rowHeight + 'px';
    consoleText.style.fontSize = Math.min(rowHeight, screen.width / 80 / 0.6) + 'px';
    emit('layout', { left, top, width: screen.width, height: screen.height, beside });
  }
  window.addEventListener('resize', layout);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', layout);
    window.visualViewport.addEventListener('scroll', layout);
  }
  coarsePointer.addEventListener('change', layout);
  // Whatever changes the panel's words or controls, this script or another,
  // places everything again, once, before the next frame: not at once, which
  // would hold up the program's own drawing of that frame.
  if (window.ResizeObserver) {
    const observer = new ResizeObserver(requestLayout);
    for (const id of ['controls', 'status-line']) {
      observer.observe(document.getElementById(id));
    }
  }
  layout();

  function remembered() {
    try {
      return window.localStorage.getItem(storageKey);
    } catch (error) {
      return null;
    }
  }

  // What the control offers, as the user last saw it: a click does that
  // and nothing else, so that a date another tab remembered in the
  // meantime is never forgotten by a click that offered to remember.
  let offeredForget = null;

  function showRememberControl() {
    const stored = remembered();
    offeredForget = stored;
    if (stored !== null) {
      rememberButton.textContent = 'Forget birth date ' + stored;
      rememberButton.disabled = false;
    } else {
      rememberButton.textContent = 'Remember birth date' + (chartBirthDate !== null ? ' ' + chartBirthDate : '');
      rememberButton.disabled = chartBirthDate === null;
    }
  }

  function storageFailure(error) {
    const full = error && (error.name === 'QuotaExceededError' || error.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
      error.code === 22 || error.code === 1014);
    return full ? tooLongText : keepsNothingText;
  }

  rememberButton.addEventListener('click', () => {
    try {
      if (offeredForget !== null) {
        if (remembered() === offeredForget) {
          window.localStorage.removeItem(storageKey);
        }
      } else if (chartBirthDate !== null) {
        window.localStorage.setItem(storageKey, chartBirthDate);
      }
    } catch (error) {
      showStatus(storageFailure(error));
      refusalShown = true;
    }
    showRememberControl();
  });
  // Another tab remembered or forgot a date: the control says so.
  window.addEventListener('storage', (event) => {
    if (event.key === storageKey || event.key === null) {
      showRememberControl();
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

  saveButton.addEventListener('click', () => {
    saveRequested = true;
    wakeProgram();
  });

  function showText(text) {
    if (text.length > 0) {
      registerWorker();
    }
    consoleText.textContent = text;
    consoleText.hidden = text.length === 0;
    emit('screen changed', { text });
  }

  const reader = window.biorhythmReader;
  const share = window.biorhythmShare;
  const page = {
    ...reader.moduleCalls,
    ...share.moduleCalls,
    query: () => window.location.search,
    rememberedBirthDate: remembered,

    // A text in memory the program frees, or 0 for none.
    textForModule(text) {
      if (text === null || text === undefined) {
        return 0;
      }
      const size = page.module.lengthBytesUTF8(text) + 1;
      const address = page.module._malloc(size);
      if (address === 0) {
        throw new Error('out of memory');
      }
      page.module.stringToUTF8(text, address, size);
      return address;
    },

    openScreen() {
      context = canvas.getContext ? canvas.getContext('2d', { alpha: false }) : null;
      return context !== null;
    },
    showScreen(packed, width, height, palettes) {
      window.biorhythmPalette.paint(context, packed, width, height, palettes);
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

    highContrast: () => window.biorhythmPalette.highContrast(),

    takeKey: () => (keys.length > 0 ? keys.shift() : null),
    keyPending: () => keys.length > 0,
    discardKeys() {
      keys.length = 0;
    },
    takeSaveRequest() {
      const requested = saveRequested;
      saveRequested = false;
      return requested;
    },
    nextEvent() {
      if (keys.length > 0 || saveRequested) {
        return Promise.resolve();
      }
      return new Promise((resolve) => {
        wake = resolve;
      });
    },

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
      chartBirthDate = birthDate;
      showRememberControl();
      emit('chart shown', birthDate);
    },
    // What the program waits for: 0 any key, 1 the answer to the chart's
    // question, 2 a line (a date).
    showWords(rows, waitingFor) {
      const kind = ['key', 'question', 'line'][Number(waitingFor)] || 'key';
      const questionAsked = kind === 'question';
      // An address that names a chart date answers the first question.
      keys.unshift(...share.keysForWords(questionAsked));
      reader.showWords(rows, questionAsked);
      if (kind !== waiting) {
        askFor(kind);
      }
    },
    showRefusal(reason) {
      showStatus(reason);
      refusalShown = true;
    },
    showStopped(reason) {
      stoppedProgram(reason);
    },
    showEnded() {
      ended = true;
      refusalShown = false;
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
    typeKey,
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
    wake = null;
  }

  // Emscripten's abort gives "Aborted(OOM)" and the like; an uncaught C++
  // exception only a number: the user is told what can be told.
  function stoppedProgram(what) {
    const outOfMemory = /OOM|memory/i.test(String(what));
    cannotRun(stoppedText + (outOfMemory ? ': it ran out of memory.' : '.'), [restartButton]);
  }

  // What went wrong in words, not the compiler's: the server's answer, no
  // answer at all, or a file that is not a whole program.
  function loadFailureReason(error) {
    if (error instanceof WebAssembly.CompileError) {
      return 'the file is damaged or incomplete';
    }
    if (error instanceof WebAssembly.LinkError) {
      return 'the file is not the one this page was built with';
    }
    if (error instanceof TypeError) {
      return 'the network did not answer';
    }
    return String(error && error.message || error);
  }

  function loadFailure(error) {
    cannotRun('The page could not load its program, biorhythm.wasm (' + loadFailureReason(error) + '). ' +
      reloadHint, [restartButton]);
  }

  // The program's code is fetched and compiled while biorhythm.js loads, as
  // it arrives; a missing or broken biorhythm.wasm is told as such, not as a
  // program that stopped.
  let compiledProgram = null;
  function compileProgram() {
    const response = window.programResponse || fetch('biorhythm.wasm', { credentials: 'same-origin' });
    compiledProgram = response.then((response) => {
      if (!response.ok) {
        throw new Error('the server answered ' + response.status + ' ' + response.statusText);
      }
      const type = response.headers.get('Content-Type') || '';
      if (WebAssembly.compileStreaming && type.startsWith('application/wasm')) {
        return WebAssembly.compileStreaming(response);
      }
      return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    });
    // Told once the module asks for it.
    compiledProgram.catch(() => {});
  }

  function instantiateWasm(imports, done) {
    compiledProgram
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
      .then(null, loadFailure);
    return {};
  }

  // Once the program shows something, so that the worker's copy of the
  // site does not compete with the first visit's own downloads.
  let workerRegistered = false;
  function registerWorker() {
    if (workerRegistered) {
      return;
    }
    workerRegistered = true;
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').then(offerUpdates, () => {});
    }
  }

  // A new build's worker waits while this page uses the old one: the status
  // line offers it, and the control has it take over at once and reloads.
  function offerUpdates(registration) {
    const offer = () => {
      if (registration.waiting && navigator.serviceWorker.controller) {
        updateButton.hidden = false;
        requestLayout();
      }
    };
    offer();
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      if (worker) {
        worker.addEventListener('statechange', offer);
      }
    });
    updateButton.addEventListener('click', () => {
      const worker = registration.waiting;
      if (!worker) {
        window.location.reload();
        return;
      }
      let reloaded = false;
      const reload = () => {
        if (!reloaded) {
          reloaded = true;
          window.location.reload();
        }
      };
      navigator.serviceWorker.addEventListener('controllerchange', reload);
      worker.addEventListener('statechange', () => {
        if (worker.state === 'activated') {
          reload();
        }
      });
      worker.postMessage('skip waiting');
    });
  }

  showRememberControl();
  window.focus();
  focusKeyboardOnTouch();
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
  compileProgram();
  const script = document.createElement('script');
  script.src = 'biorhythm.js';
  script.onerror = () => loadFailure(new Error('biorhythm.js did not load'));
  script.onload = () => {
    // The factory returns a thenable module; awaiting it would wait for
    // a main() that never ends.
    window.createBiorhythm({
      page,
      instantiateWasm,
      onAbort: stoppedProgram,
      preRun: [(module) => { page.module = module; }],
    }).then(null, stoppedProgram);
  };
  document.head.appendChild(script);
})();
