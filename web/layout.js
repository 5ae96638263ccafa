// Where the screen and the panel stand: the screen the largest 4:3
// rectangle the panel leaves, placed again whenever the window, the
// on-screen keyboard or the panel's words change.
import { emit } from './events.js';

const screenWidth = 640;
// The narrowest panel beside the screen.
const narrowestSidePanel = 200;

const canvas = document.getElementById('screen');
const consoleText = document.getElementById('console');
const statusLine = document.getElementById('status-line');
const bar = document.getElementById('bar');
export const coarsePointer = window.matchMedia('(pointer: coarse)');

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

let layoutPending = false;

export function requestLayout() {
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
