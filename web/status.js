// The status line: one message, wrapped whole, and the controls that go
// with it; the restart and update controls are its own.
import { requestLayout } from './layout.js';

const status = document.getElementById('status');
const statusLine = document.getElementById('status-line');
export const restartButton = document.getElementById('restart');

// Controls given with a message go with it when the next one comes.
let messageControls = [];
// A refused date's reason stays until the next key.
let refusalShown = false;

export function showStatus(text, controls) {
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

export function showRefusal(reason) {
  showStatus(reason);
  refusalShown = true;
}

// The refusal shown is taken away; with `quietly`, the status line is left
// to what comes next.
export function clearRefusal(quietly) {
  if (refusalShown) {
    refusalShown = false;
    if (!quietly) {
      showStatus('');
    }
  }
}
