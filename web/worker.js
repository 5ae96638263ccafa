// The service worker (sw.js), which keeps the site for visits without a
// network, and the status line's offer of a new build's site.
import { requestLayout } from './layout.js';

const updateButton = document.getElementById('update');

// Once the program shows something, so that the worker's copy of the
// site does not compete with the first visit's own downloads.
let workerRegistered = false;
export function registerWorker() {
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
