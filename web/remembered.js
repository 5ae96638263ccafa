// The remembered birth date: kept in the browser's storage by the
// "Remember birth date" control, forgotten by the same control, and read
// by the program as its "bio" file.
import { showRefusal } from './status.js';

const storageKey = 'bio';
const tooLongText = 'This birth date is too long for the browser to keep.';
const keepsNothingText = 'This browser keeps nothing for the page.';

const rememberButton = document.getElementById('remember');

let chartBirthDate = null;
// What the control offers, as the user last saw it: a click does that
// and nothing else, so that a date another tab remembered in the
// meantime is never forgotten by a click that offered to remember.
let offeredForget = null;

export function remembered() {
  try {
    return window.localStorage.getItem(storageKey);
  } catch (error) {
    return null;
  }
}

export function showRememberControl() {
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

// A chart is up: its birth date is the one the control offers to remember.
export function offerToRemember(birthDate) {
  chartBirthDate = birthDate;
  showRememberControl();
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
    showRefusal(storageFailure(error));
  }
  showRememberControl();
});
// Another tab remembered or forgot a date: the control says so.
window.addEventListener('storage', (event) => {
  if (event.key === storageKey || event.key === null) {
    showRememberControl();
  }
});
