// The page around the program: the screen on a canvas, the keyboard, the
// remembered birth date and the line of controls under the screen. The
// program (biorhythm.js and biorhythm.wasm) calls the functions of `page`.
'use strict';

(function () {
  const screenWidth = 640;
  const screenHeight = 350;
  const barHeight = 32;
  const storageKey = 'bio';

  // What the program shows when it cannot show its screen; the same words
  // when the browser cannot run it at all.
  const displayFailureText =
    '\n\n\n\n         This program requires an EGA graphics card with 256k to run.\n\n\n' +
    'Press any key to continue....\n';
  const endedText = 'The program has ended. Press any key to start it again.';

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

  const keys = [];
  let saveRequested = false;
  let wake = null;
  let context = null;
  let chartBirthDate = null;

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

  window.addEventListener('keydown', (event) => {
    if (!programTakes(event)) {
      return;
    }
    event.preventDefault();
    keys.push(event.key);
    wakeProgram();
  });

  // The largest 4:3 rectangle above the bar, centred, in whole CSS pixels,
  // where the browser places boxes; on a high-density screen it enlarges
  // that box further, as sharply.
  function layout() {
    const areaWidth = Math.max(1, window.innerWidth);
    const areaHeight = Math.max(1, window.innerHeight - barHeight);
    let width = areaWidth;
    let height = areaHeight;
    if (areaWidth * 3 > areaHeight * 4) {
      width = Math.max(1, Math.min(areaWidth, Math.round(areaHeight * 4 / 3)));
    } else {
      height = Math.max(1, Math.min(areaHeight, Math.round(areaWidth * 3 / 4)));
    }
    const left = Math.floor((areaWidth - width) / 2);
    const top = Math.floor((areaHeight - height) / 2);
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

  saveButton.addEventListener('click', () => {
    saveRequested = true;
    wakeProgram();
    saveButton.blur();
  });

  function showText(text) {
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
      page.module.stringToUTF8(text, address, size);
      return address;
    },

    openScreen() {
      context = canvas.getContext ? canvas.getContext('2d', { alpha: false }) : null;
      return context !== null;
    },
    showScreen(rgba, width, height) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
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
      link.download = 'biorhythm.png';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },
    chartShown(birthDate) {
      chartBirthDate = birthDate;
      showRememberControl();
    },
    showEnded() {
      status.textContent = endedText;
      saveButton.disabled = true;
    },
    showRunning() {
      status.textContent = '';
    },
  };

  function cannotRun() {
    canvas.hidden = true;
    showText(displayFailureText);
  }

  showRememberControl();
  window.focus();
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    cannotRun();
    return;
  }
  const script = document.createElement('script');
  script.src = 'biorhythm.js';
  script.onerror = cannotRun;
  script.onload = () => {
    // The factory returns a thenable module; awaiting it would wait for
    // a main() that never ends.
    window.createBiorhythm({ page, preRun: [(module) => { page.module = module; }] }).then(null, cannotRun);
  };
  document.head.appendChild(script);
})();
