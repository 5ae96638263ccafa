// The page's events, which any script can follow through
// window.biorhythmPage.on(event, handler) (page.js names them).
const listeners = new Map();

export function on(name, handler) {
  if (!listeners.has(name)) {
    listeners.set(name, []);
  }
  listeners.get(name).push(handler);
}

export function emit(name, detail) {
  for (const handler of listeners.get(name) || []) {
    handler(detail);
  }
}
