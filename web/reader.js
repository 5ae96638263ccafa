// The screen's words for screen readers, in a live region: the program's
// text rows as words, the line being typed, and on a chart each cycle's
// figures in plain words; and the canvas's name, the chart's dates. Only the lines that changed are replaced, so that
// a reader says the new words and not the whole screen again. The screen
// itself is left as it is.
export default (function () {
  // On a chart the last three rows are the calendar strip: letters and
  // digits written downwards, which say nothing read across.
  const chartWordRows = 22;
  const region = document.getElementById('words');
  const canvas = document.getElementById('screen');
  const lines = document.createElement('div');
  const typed = document.createElement('div');
  region.append(lines, typed);
  let cycles = [];

  // One line for each stretch of text that three or more blanks set apart,
  // the arrows round the question left out; a letter-spaced word ("B i o r
  // h y t h m s") read as the word; a stretch said before not said again.
  function screenWords(rows, lastRow) {
    const said = new Set();
    for (const row of rows.split('\n').slice(0, lastRow)) {
      for (const part of row.replace(/[\u2190\u2192]/g, ' ').split(/ {3,}/)) {
        let stretch = part.trim();
        if (/^[A-Za-z]( [A-Za-z]){2,}$/.test(stretch)) {
          stretch = stretch.replace(/ /g, '');
        }
        stretch = stretch.replace(/ +/g, ' ');
        if (stretch.length > 0) {
          said.add(stretch);
        }
      }
    }
    return Array.from(said);
  }

  // The chart's own reading of a curve: its level on the chart date (-1 to
  // 1 of its swing), whether the next day's stands higher, and whether it
  // meets or crosses its mid line before then.
  function cycleWords(cycle) {
    const percent = Math.round(Math.abs(cycle.level) * 100);
    const where = percent === 0 ? 'on its mid line'
      : (cycle.level > 0 ? 'up ' : 'down ') + percent + ' percent of its full swing';
    return cycle.caption + ': ' + where + (cycle.rising ? ', rising' : ', falling') +
      (cycle.critical ? '; a critical day: the curve crosses its mid line' : '') + '.';
  }

  function lineElement(text) {
    const element = document.createElement('div');
    element.textContent = text;
    return element;
  }

  // The lines that stay at the start and at the end are left alone; those
  // between are replaced.
  function showLines(wanted) {
    const shown = Array.from(lines.children);
    let start = 0;
    while (start < wanted.length && start < shown.length && shown[start].textContent === wanted[start]) {
      start += 1;
    }
    let end = 0;
    while (end < wanted.length - start && end < shown.length - start &&
           shown[shown.length - 1 - end].textContent === wanted[wanted.length - 1 - end]) {
      end += 1;
    }
    const following = shown[shown.length - end] || null;
    for (const element of shown.slice(start, shown.length - end)) {
      element.remove();
    }
    for (const line of wanted.slice(start, wanted.length - end)) {
      lines.insertBefore(lineElement(line), following);
    }
  }

  // The screen's name for those who cannot see it: the chart's dates, else
  // the first words on it.
  function screenName(rows, words) {
    const chart = rows.match(/Chart for (.+?)(\s{2}|\n|$)/);
    if (chart) {
      const born = rows.match(/Born (.+?)(\s{2}|\n|$)/);
      return 'Biorhythm chart for ' + chart[1] + (born ? ', born ' + born[1] : '');
    }
    return words.length > 0 ? 'Biorhythm program screen: ' + words[0] : 'Biorhythm program screen';
  }

  // The question is asked only while a chart is up.
  function showWords(rows, questionAsked) {
    if (!questionAsked) {
      cycles = [];
    }
    const chart = questionAsked && cycles.length > 0;
    const words = screenWords(rows, chart ? chartWordRows : undefined);
    if (chart) {
      words.push('On the chart date:', ...cycles.map(cycleWords));
    }
    showLines(words);
    canvas.setAttribute('aria-label', screenName(rows, words));
  }

  return {
    showWords,
    // Called by the program (PageBridge).
    moduleCalls: {
      showTypedLine(line) {
        typed.textContent = line;
      },
      showCycle(caption, level, rising, critical) {
        if (cycles.length === 3) {
          cycles = [];
        }
        cycles.push({ caption, level, rising, critical });
      },
    },
  };
})();
