// The page around the program: the screen on a canvas, the keyboard, the
// remembered birth date and the line of controls under the screen. The
// program (biorhythm.js and biorhythm.wasm) calls the functions of `page`.
'use strict';

(function () {
  const screenWidth = 640;
  const screenHeight = 350;
  const storageKey = 'bio';

  const endedText = 'The program has ended. Press any key to start it again.';
  const serveHint = 'Serve this directory over http, for example with ./run --web, and open the address it prints.';
  const fromFileText = 'This browser does not let a page opened from a file load its program (biorhythm.wasm). ' +
    serveHint;
  const noWebAssemblyText = 'This browser cannot run WebAssembly, which the program needs.';
  const stoppedText = 'The program stopped and cannot go on';

  // Keys that type nothing and that the program takes, as the window does.
  const namedKeys = new Set([
    'Enter', 'Backspace', 'Escape', 'Tab', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'ArrowDown',
    'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete',
    'F1', 'F2', 'F3', 'F4', 'F6', 'F7', 'F8', 'F9', 'F10', 'F12',
  ]);

  const canvas = document.getElementById('screen');
  const consoleText = document.getElementById('console');
  const status = document.getElementById('status');
  const saveButton = document.getElementById('save');
  const rememberButton = document.getElementById('remember');
  const bar = document.getElementById('bar');
  const words = document.getElementById('words');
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
      status.textContent = '';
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
    } else if (!type.startsWith('insertComposition') && type !== 'insertFromComposition') {
      // Pastes, drops and other edits type nothing.
      event.preventDefault();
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
  restartButton.addEventListener('click', () => window.location.reload());

  // The largest 4:3 rectangle above the bar, centred, in whole CSS pixels,
  // where the browser places boxes; on a high-density screen it enlarges
  // that box further, as sharply.
  // On a touch screen the area is what the on-screen keyboard leaves free,
  // and the screen stands at its top, the line being typed in sight.
  function layout() {
    const touch = coarsePointer.matches;
    const viewport = touch && window.visualViewport ? window.visualViewport : null;
    const barHeight = bar.offsetHeight;
    const areaTop = viewport ? Math.round(viewport.offsetTop) : 0;
    const areaWidth = Math.max(1, viewport ? Math.floor(viewport.width) : window.innerWidth);
    const visibleHeight = viewport ? Math.floor(viewport.height) : window.innerHeight;
    const areaHeight = Math.max(1, visibleHeight - barHeight);
    let width = areaWidth;
    let height = areaHeight;
    if (areaWidth * 3 > areaHeight * 4) {
      width = Math.max(1, Math.min(areaWidth, Math.round(areaHeight * 4 / 3)));
    } else {
      height = Math.max(1, Math.min(areaHeight, Math.round(areaWidth * 3 / 4)));
    }
    const left = Math.floor((areaWidth - width) / 2);
    const top = areaTop + (touch ? 0 : Math.floor((areaHeight - height) / 2));
    bar.style.top = viewport ? areaTop + visibleHeight - barHeight + 'px' : '';
    bar.style.bottom = viewport ? 'auto' : '';
    for (const element of [canvas, consoleText]) {
      element.style.left = left + 'px';
      element.style.top = top + 'px';
      element.style.width = width + 'px';
      element.style.height = height + 'px';
    }
    const rowHeight = height / 25;
    consoleText.style.lineHeight = rowHeight + 'px';
    consoleText.style.fontSize = Math.min(rowHeight, width / 80 / 0.6) + 'px';
  }
  window.addEventListener('resize', layout);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', layout);
    window.visualViewport.addEventListener('scroll', layout);
  }
  coarsePointer.addEventListener('change', layout);
  layout();

  function remembered() {
    try {
      return window.localStorage.getItem(storageKey);
    } catch (error) {
      return null;
    }
  }

  function showRememberControl() {
    const stored = remembered();
    if (stored !== null) {
      rememberButton.textContent = 'Forget birth date ' + stored;
      rememberButton.disabled = false;
    } else {
      rememberButton.textContent = 'Remember birth date' + (chartBirthDate !== null ? ' ' + chartBirthDate : '');
      rememberButton.disabled = chartBirthDate === null;
    }
  }

  rememberButton.addEventListener('click', () => {
    try {
      if (remembered() !== null) {
        window.localStorage.removeItem(storageKey);
      } else if (chartBirthDate !== null) {
        window.localStorage.setItem(storageKey, chartBirthDate);
      }
    } catch (error) {
      status.textContent = 'This browser keeps nothing for the page.';
    }
    showRememberControl();
    rememberButton.blur();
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

  // The screen's name for those who cannot see it: the chart's dates, else
  // the first words on it.
  function screenName(rows) {
    const chart = rows.match(/Chart for (.+?)(\s{2}|\n|$)/);
    if (chart) {
      const born = rows.match(/Born (.+?)(\s{2}|\n|$)/);
      return 'Biorhythm chart for ' + chart[1] + (born ? ', born ' + born[1] : '');
    }
    const first = rows.split('\n').map((line) => line.trim()).find((line) => line.length > 0);
    return first ? 'Biorhythm program screen: ' + first : 'Biorhythm program screen';
  }

  saveButton.addEventListener('click', () => {
    saveRequested = true;
    wakeProgram();
    saveButton.blur();
  });

  function showText(text) {
    if (text.length > 0) {
      registerWorker();
    }
    consoleText.textContent = text;
    consoleText.hidden = text.length === 0;
  }

  const page = {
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
    },
    showWords(rows, questionAsked) {
      if (words.textContent !== rows) {
        words.textContent = rows;
      }
      canvas.setAttribute('aria-label', screenName(rows));
      yesButton.hidden = !questionAsked;
      noButton.hidden = !questionAsked;
    },
    showRefusal(reason) {
      status.textContent = reason;
      refusalShown = true;
    },
    showStopped(reason) {
      stoppedProgram(reason);
    },
    showEnded() {
      status.textContent = endedText;
      refusalShown = false;
      saveButton.disabled = true;
    },
    showRunning() {
      status.textContent = '';
    },
  };

  // The program cannot start or go on: the reason, in the place of the
  // screen and on the line under it.
  function cannotRun(text) {
    stopped = true;
    canvas.hidden = true;
    showText('\n\n' + text + '\n');
    status.textContent = text;
    saveButton.disabled = true;
    yesButton.hidden = true;
    noButton.hidden = true;
    wake = null;
  }

  // Emscripten's abort gives "Aborted(OOM)" and the like; an uncaught C++
  // exception only a number: the user is told what can be told.
  function stoppedProgram(what) {
    const outOfMemory = /OOM|memory/i.test(String(what));
    cannotRun(stoppedText + (outOfMemory ? ': it ran out of memory.' : '.'));
    restartButton.hidden = false;
  }

  function loadFailure(error) {
    cannotRun('The page could not load its program, biorhythm.wasm (' + (error && error.message || error) + '). ' +
      serveHint);
    restartButton.hidden = false;
  }

  // The program's code is fetched and compiled while biorhythm.js loads, as
  // it arrives; a missing or broken biorhythm.wasm is told as such, not as a
  // program that stopped.
  let compiledProgram = null;
  function compileProgram() {
    compiledProgram = fetch('biorhythm.wasm', { credentials: 'same-origin' }).then((response) => {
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
      navigator.serviceWorker.register('sw.js').then(null, () => {});
    }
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
