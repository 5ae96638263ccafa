// The address of the chart on the screen, and the control that sends it.
// After each chart the address opens that chart: the birth date is the
// query, the program's command line, and the chart date follows "#"; opening
// such an address types "y", the chart date and Enter for the program at
// its first question, as biorhythm-shot's --keys would, so that the first
// screen shown is that chart (or the program's own refusal of the date).
import { typedAsText } from './keys.js';

export default (function () {
  const button = document.getElementById('share');
  const label = button.textContent;

  // The chart date is typed as a paste is: as text, so that an address
  // types that date and no key beside it. Control characters are left out,
  // and so are the symbols code page 437 gives the codes of control keys
  // (a typed "\u266A" is code 13, Enter); and no more than the longest
  // paste is typed, however long the address.
  const longestChartDate = 80;
  function chartKeysOf(hash) {
    if (hash.length <= 1) {
      return [];
    }
    let text = hash.slice(1);
    try {
      text = decodeURIComponent(text);
    } catch (error) {
      // A "%" that starts no escape stands for itself.
    }
    const typed = [];
    for (const character of text.split(/[\r\n]/, 1)[0]) {
      if (typed.length === longestChartDate) {
        break;
      }
      if (typedAsText(character)) {
        typed.push(character);
      }
    }
    return ['y', ...typed, 'Enter'];
  }

  // Typed once, at the program's first wait, and only when that wait is
  // the chart's question: a birth date the program refused leaves the keys
  // unsaid rather than typed at its entry screen.
  let openingKeys = chartKeysOf(window.location.hash);
  function keysForWords(questionAsked) {
    const keys = questionAsked ? openingKeys : [];
    openingKeys = [];
    return keys;
  }

  function addressOf(birthDateQuery, chartDate) {
    const query = birthDateQuery === null ? window.location.search : '?' + encodeURIComponent(birthDateQuery);
    return window.location.pathname + query + '#' + encodeURIComponent(chartDate).replace(/%2F/gi, '/');
  }

  function showChartAddress(birthDateQuery, chartDate) {
    try {
      window.history.replaceState(window.history.state, '', addressOf(birthDateQuery, chartDate));
    } catch (error) {
      // A browser that refuses to change the address keeps the one opened.
    }
    button.textContent = label;
    button.hidden = false;
  }

  // The older way for browsers without the asynchronous clipboard.
  function copiedBySelection(link) {
    const field = document.createElement('textarea');
    field.value = link;
    field.setAttribute('readonly', '');
    field.className = 'unseen';
    document.body.appendChild(field);
    field.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (error) {
      copied = false;
    }
    field.remove();
    return copied;
  }

  function copied(link) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      return navigator.clipboard.writeText(link).then(() => true, () => copiedBySelection(link));
    }
    return Promise.resolve(copiedBySelection(link));
  }

  // The system's share sheet where the browser has one; elsewhere the link
  // is copied, and where nothing can copy it, shown to be copied by hand.
  function shareChart() {
    // As the other controls do: a key pressed next goes to the program,
    // not to the control again.
    button.blur();
    const link = window.location.href;
    const title = document.getElementById('screen').getAttribute('aria-label') || document.title;
    if (navigator.share) {
      navigator.share({ title, url: link }).then(null, (error) => {
        if (error && error.name !== 'AbortError') {
          copyLink(link);
        }
      });
      return;
    }
    copyLink(link);
  }

  function copyLink(link) {
    copied(link).then((done) => {
      if (done) {
        button.textContent = 'Link copied';
      } else {
        window.prompt('The link to this chart:', link);
      }
    });
  }

  button.addEventListener('click', shareChart);
  // Another chart's address opened over this one changes only what follows
  // "#", which loads nothing: the page is opened anew, as that address asks.
  window.addEventListener('hashchange', () => window.location.reload());

  return {
    keysForWords,
    // Called by the program (PageBridge) after each chart.
    moduleCalls: { showChartAddress },
  };
})();
