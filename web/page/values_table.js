// The section below the window: the values behind the plot, step by step, with each curve's
// result, for reading, for a screen reader (the plot's long description) and for copying.
// The markup is made from the curve table (page_generator); this module fills the table's
// body after each run that drew, and copies it or saves it as CSV. Nothing here runs.
import {
  kCaseFields, kNoFault, kPointFault, kShownSteps, kUpdateFault,
} from './shell_constants.js';
import { workbook } from './workbook.js';

// The fewest digits that read back as the same double (toExponential without an argument
// gives them), written as the result labels write numbers: the given decimal separator,
// and "E" with the power from 10^15 on; below 10^-6 also with "E", never with long rows
// of zeros that are no digits of the value.
export function shortestText(value, decimal) {
  if (Object.is(value, -0)) return '-0';
  const [mantissa, power] = value.toExponential().split('e');
  const sign = mantissa.startsWith('-') ? '-' : '';
  const digits = mantissa.replace('-', '').replace('.', '');
  const e = Number(power);
  if (e >= 15 || e < -6) {
    return `${sign}${digits[0]}${digits.length > 1 ? decimal + digits.slice(1) : ''}E${e}`;
  }
  if (e < 0) return `${sign}0${decimal}${'0'.repeat(-e - 1)}${digits}`;
  const whole = digits.slice(0, e + 1).padEnd(e + 1, '0');
  const fraction = digits.slice(e + 1);
  return sign + whole + (fraction ? decimal + fraction : '');
}

// A CSV field (RFC 4180): quoted where it holds a comma, a quote or a line break.
function csvField(text) {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

// A result as its label writes it ("1,89", "1,12589990684262E15" in Russian) with "." as
// the mark, where it is a number; null where it is none ("", "INF").
function resultNumber(text, decimal) {
  const written = decimal === '.' ? text : text.replace(decimal, '.');
  return /^-?[0-9]+(\.[0-9]+)?(E[-+]?[0-9]+)?$/.test(written) ? written : null;
}

// "2026-12-26-114705": the local time of a run, for the names of its files.
function timeStamp(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}-` +
         `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
}

// Hands the browser a file to save.
function save(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.click();
  // The browser has the file's data once the click is taken: the URL then holds memory only.
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export function createValuesTable({ decimal, linkFor }) {
  const details = document.getElementById('Values');
  const caption = document.getElementById('ValuesCaption');
  const body = document.getElementById('ValuesBody');
  const faultLine = document.getElementById('ValuesFault');
  const done = document.getElementById('ValuesDone');
  const copyButton = document.getElementById('ValuesCopy');
  const downloadButton = document.getElementById('ValuesDownload');
  const scroll = document.getElementById('ValuesScroll');
  const workbookButton = document.getElementById('ValuesWorkbook');
  const columns = [...document.querySelectorAll('#ValuesTable thead th[data-heading]')]
    .map(({ dataset }) => dataset);
  // The last run's values: the table's rows as text, and the doubles for the CSV.
  let shown = { steps: 0, values: [], results: [], texts: {}, name: 'talovir-values' };

  function cellRow(header, cells) {
    const row = document.createElement('tr');
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = header;
    row.append(th);
    for (const text of cells) {
      const td = document.createElement('td');
      td.textContent = text;
      row.append(td);
    }
    return row;
  }

  function stepRow(i) {
    return shown.values.map((values) => (i < values.length ? shortestText(values[i], decimal) : ''));
  }

  function faultWords(column, fault, n) {
    const where = fault.place === kPointFault ? `точка шага ${fault.step}`
      : fault.place === kUpdateFault ? `пересчёт на шаге ${fault.step}`
        : `результат после N = ${n} шагов`;
    return `Расчёт остановлен: модель «${column.heading}», ${column.value} (${column.color}), ` +
           `${where}: `;
  }

  // Takes the curves of the run that the plot shows (values of the run worker's outcome),
  // with the run's field texts, and replaces the table whole.
  function show({ n, curves }, texts = {}) {
    const steps = Math.min(Math.max(n, 0), kShownSteps);
    shown = {
      steps,
      values: columns.map((_, c) => (c < curves.length ? curves[c].values : [])),
      results: columns.map((_, c) => (c < curves.length ? curves[c].result : '')),
      texts,
      name: `talovir-values-${timeStamp(new Date())}`,
    };
    caption.textContent = steps > 0
      ? `Значения кривых графика по шагам 1–${steps} (N = ${n}) и результаты`
      : `Значения кривых графика: точек нет (N = ${n}), только результаты`;
    const rows = [];
    for (let i = 0; i < steps; ++i) rows.push(cellRow(String(i + 1), stepRow(i)));
    rows.push(cellRow('Результат', shown.results));
    body.replaceChildren(...rows);

    const faulted = curves.findIndex((curve) => curve.fault.place !== kNoFault);
    if (faulted < 0) {
      faultLine.replaceChildren();
      faultLine.hidden = true;
    } else {
      const { fault } = curves[faulted];
      const reason = document.createElement('span');
      reason.lang = 'en';
      reason.textContent = `${fault.className}: ${fault.message}`;
      faultLine.replaceChildren(faultWords(columns[faulted], fault, n), reason);
      faultLine.hidden = false;
    }
    done.textContent = '';
  }

  // The table as shown, tab-separated, for pasting into a spreadsheet.
  function tableText() {
    const head = ['Шаг', ...columns.map((c) => `${c.heading}, ${c.value}, ${c.color}, ${c.update}`)];
    const lines = [head];
    for (let i = 0; i < shown.steps; ++i) lines.push([String(i + 1), ...stepRow(i)]);
    lines.push(['Результат', ...shown.results]);
    return lines.map((cells) => cells.join('\t')).join('\n') + '\n';
  }

  // The run as a sheet, for the files: a header row, one row a step shown with each value
  // the stored double's shortest text with "." ({ number }), the results row, then each
  // field's text as typed and the case's link ({ text }); null for a cell left empty.
  function sheetRows() {
    const text = (t) => ({ text: t });
    const rows = [[text('Шаг'), ...columns.map((c) => text(`${c.heading}, ${c.value}`))]];
    for (let i = 0; i < shown.steps; ++i) {
      rows.push([{ number: String(i + 1) }, ...shown.values.map((values) => (
        i >= values.length ? null
          : Number.isFinite(values[i]) ? { number: shortestText(values[i], '.') }
            : text(String(values[i]))))]);
    }
    rows.push([text('Результат'), ...shown.results.map((result) => {
      const number = resultNumber(result, decimal);
      return number !== null ? { number } : result === '' ? null : text(result);
    })]);
    for (const [id, key] of kCaseFields) rows.push([text(key), text(shown.texts[id] ?? '')]);
    // Made when a file is, not with every run: the link asks the page's core.
    rows.push([text('Ссылка'), text(linkFor(shown.texts))]);
    return rows;
  }

  // The sheet as CSV, every row as wide as the header.
  function csvText() {
    const width = columns.length + 1;
    return sheetRows().map((cells) => Array.from({ length: width }, (_, c) => {
      const cell = cells[c] ?? null;
      return csvField(cell === null ? '' : cell.number ?? cell.text);
    }).join(',')).join('\r\n') + '\r\n';
  }

  copyButton.addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(tableText());
      done.textContent = 'Таблица скопирована';
    } catch (error) {
      done.textContent = `Не удалось скопировать: ${error?.message ?? String(error)}`;
    }
  });

  downloadButton.addEventListener('click', () => {
    const name = `${shown.name}.csv`;
    save(new Blob([csvText()], { type: 'text/csv;charset=utf-8' }), name);
    done.textContent = `Файл ${name} сохранён`;
  });

  workbookButton.addEventListener('click', () => {
    const name = `${shown.name}.xlsx`;
    save(workbook('Значения', sheetRows(), [12, ...columns.map(() => 24)]), name);
    done.textContent = `Файл ${name} сохранён`;
  });

  // The section's tab stops after the window's, in document order: the buttons and the
  // table's scrolling box (arrow keys scroll it) only while it is open.
  function tabStops() {
    const summary = details.querySelector('summary');
    return details.open
      ? [summary, copyButton, downloadButton, workbookButton, scroll]
      : [summary];
  }

  return { show, tabStops };
}
