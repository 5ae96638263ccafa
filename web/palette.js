// The colours the screen is shown in. The program gives its colour numbers
// with three renditions of their colours: the EGA palette, high contrast
// (every colour at least 4.5 : 1 against the black background) and print
// (a white background, every colour darkened to at least 4.5 : 1 on it).
// The "High contrast" control chooses between the first two and is
// remembered in the page's storage; the page is printed in the third.
export default (function () {
  const storageKey = 'palette';
  const highContrastWord = 'high-contrast';
  const colourCount = 16;
  const rendition = { ega: 0, highContrast: 1, print: 2 };

  const button = document.getElementById('contrast');
  const keyboard = document.getElementById('keyboard');

  let highContrast = remembered() === highContrastWord;
  let printing = false;
  // What was last shown, to show again in another rendition.
  let shown = null;
  let image = null;

  function remembered() {
    try {
      return window.localStorage.getItem(storageKey);
    } catch (error) {
      return null;
    }
  }

  // A browser that keeps nothing for the page still switches, for as long
  // as the page is open.
  function keepChoice() {
    try {
      if (highContrast) {
        window.localStorage.setItem(storageKey, highContrastWord);
      } else {
        window.localStorage.removeItem(storageKey);
      }
    } catch (error) {
      // Nothing to keep it in.
    }
  }

  // Each colour as the four bytes of one canvas pixel (red, green, blue,
  // opaque) read as one number, in the machine's own byte order.
  function pixelValues(palettes, which) {
    const values = new Uint32Array(colourCount);
    const bytes = new Uint8Array(values.buffer);
    for (let colour = 0; colour < colourCount; colour++) {
      const rgb = palettes[which * colourCount + colour];
      bytes[colour * 4] = (rgb >>> 16) & 0xFF;
      bytes[colour * 4 + 1] = (rgb >>> 8) & 0xFF;
      bytes[colour * 4 + 2] = rgb & 0xFF;
      bytes[colour * 4 + 3] = 0xFF;
    }
    return values;
  }

  function draw() {
    if (!shown) {
      return;
    }
    const { context, packed, width, height, palettes } = shown;
    if (!image || image.width !== width || image.height !== height) {
      image = context.createImageData(width, height);
    }
    const which = printing ? rendition.print : highContrast ? rendition.highContrast : rendition.ega;
    const values = pixelValues(palettes, which);
    const pixels = new Uint32Array(image.data.buffer);
    let target = 0;
    for (let index = 0; index < packed.length; index++) {
      const pair = packed[index];
      pixels[target++] = values[pair >> 4];
      pixels[target++] = values[pair & 15];
    }
    context.putImageData(image, 0, 0);
  }

  function showChoice() {
    button.setAttribute('aria-pressed', String(highContrast));
  }

  function choose(wanted) {
    if (wanted !== highContrast) {
      highContrast = wanted;
      showChoice();
      draw();
    }
  }

  // A tap on the control leaves the on-screen keyboard as it was.
  let keyboardHadFocus = false;
  button.addEventListener('pointerdown', () => {
    keyboardHadFocus = document.activeElement === keyboard;
  });
  button.addEventListener('click', () => {
    choose(!highContrast);
    keepChoice();
    if (keyboardHadFocus) {
      keyboard.focus({ preventScroll: true });
    } else {
      button.blur();
    }
    keyboardHadFocus = false;
  });
  // Another tab of the page chose.
  window.addEventListener('storage', (event) => {
    if (event.key === storageKey || event.key === null) {
      choose(remembered() === highContrastWord);
    }
  });

  function setPrinting(wanted) {
    if (wanted !== printing) {
      printing = wanted;
      draw();
    }
  }
  window.addEventListener('beforeprint', () => setPrinting(true));
  window.addEventListener('afterprint', () => setPrinting(false));
  // Where a browser has no print events, the print medium's change tells.
  const printMedium = window.matchMedia ? window.matchMedia('print') : null;
  if (printMedium && printMedium.addEventListener) {
    printMedium.addEventListener('change', (event) => setPrinting(event.matches));
  }

  showChoice();

  return {
    // Shows width x height colour numbers, two a byte, on the canvas of
    // `context`; palettes holds the three renditions' 16 colours each.
    // Both are copied: the program's memory may move once this returns.
    paint(context, packed, width, height, palettes) {
      shown = { context, packed: packed.slice(), width, height, palettes: palettes.slice() };
      draw();
    },
    highContrast: () => highContrast,
  };
})();
