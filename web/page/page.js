// The window of the page, over the core in workers (runner.js) and the application shell
// in this thread (talovir-shell.js). The markup is made from the layout table; this
// module gives it the desktop's behaviour: focus and Tab order, the start button, the
// run's outcome, the error report and the end of the program.
import {
  caseLink, caseMark, numberReader, openedTexts, readCaseFragment,
} from './case_link.js';
import { preparePrint } from './print_case.js';
import { copyText } from './core_text.js';
import { createRunner } from './runner.js';
import { createValuesTable } from './values_table.js';
import { createExplore } from './explore.js';
import {
  kAnswerCancel, kAnswerOk, kNoSeparator, kTabBackward, kTabForward, kTabStopIds,
} from './shell_constants.js';

const form = document.getElementById('Form1');
const stage = document.getElementById('Screen');
const image = document.getElementById('Image1');
const runStatus = document.getElementById('RunStatus');
const progress = document.getElementById('RunProgress');
const progressText = document.getElementById('RunProgressText');
const dialog = document.getElementById('ErrorDialog');
const dialogTitle = document.getElementById('ErrorTitle');
const dialogText = document.getElementById('ErrorText');
const okButton = document.getElementById('ErrorOk');
const cancelButton = document.getElementById('ErrorCancel');
const closeButton = document.getElementById('ErrorClose');
const endedNotice = document.getElementById('Ended');
const startingNotice = document.getElementById('Starting');
const startAgainNotice = document.getElementById('StartAgainNotice');
const startAgain = document.getElementById('StartAgain');
const linkNotice = document.getElementById('LinkNotice');
const shareButton = document.getElementById('Share');
const shareLink = document.getElementById('ShareLink');
const shareStatus = document.getElementById('ShareStatus');
const button = form.querySelector('button');
const fields = [...form.querySelectorAll('input')];
const results = [...form.querySelectorAll('.result')];
// The controls that take focus, in the table's tab order.
const tabStops = kTabStopIds.map((id) => document.getElementById(id));

let ended = false;
let busy = false;

// Whatever stops the page while it starts is said in the page.
function startFailed(error) {
  const reason = document.createElement('span');
  reason.lang = 'en';
  reason.textContent = error?.message ?? String(error);
  startingNotice.replaceChildren(`${document.title} не запускается в этом браузере: `, reason);
  startingNotice.setAttribute('role', 'alert');
  startingNotice.hidden = false;
}

// The browser's language, or its default where Intl refuses the tag (WebKit under the C
// locale reports "C").
function numberFormat() {
  const options = { useGrouping: true };
  try {
    return new Intl.NumberFormat(navigator.language, options);
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    return new Intl.NumberFormat(undefined, options);
  }
}

// The decimal and digit-grouping symbols of the browser's language, read once at start:
// the first character of each, or none where the language has no such symbol.
function readSeparators() {
  const parts = numberFormat().formatToParts(1234567.5);
  const symbol = (type) => parts.find((part) => part.type === type)?.value ?? '';
  const first = (text) => (text.length > 0 ? text.codePointAt(0) : kNoSeparator);
  return { decimal: first(symbol('decimal')), thousand: first(symbol('group')) };
}

const separators = readSeparators();
// The plot's values step by step, below the window, in the numbers' own decimal separator;
// its files carry the link of the run's texts.
const valuesTable = createValuesTable({
  decimal: String.fromCodePoint(separators.decimal === kNoSeparator ? 0x2e : separators.decimal),
  linkFor: (texts) => caseLink(texts, location.href, numbers),
});

// The figures below the values, each computed in workers of its own from the fields.
const explore = createExplore({ separators, fieldTexts, decimal: String.fromCodePoint(
  separators.decimal === kNoSeparator ? 0x2e : separators.decimal) });

// The run's workers; the run worker keeps the core's window, and so the picture and pen,
// as long as the page lives. A worker that fails outside a run (its files do not load, the
// core gives up) reports that as an error.
let runner = null;
try {
  runner = createRunner({ separators, onProgress: showProgress,
                          onFailure: reportError });
} catch (error) {
  startFailed(error);
}

// The application shell: the shared error report, with the dialog below. Loaded here, not
// imported, so that a shell that does not load is said in the page.
const shell = import('./talovir-shell.js')
  .then(({ default: TalovirShell }) => TalovirShell({
    showMessageBox: showErrorDialog,
    // Halt: the program ends here, wherever the report was.
    quit: (status, toThrow) => {
      end();
      throw toThrow;
    },
  }))
  .then((module) => {
    if (module._Startup() !== 0) end();
    if (startingNotice.getAttribute('role') !== 'alert') startingNotice.hidden = true;
    return module;
  });
shell.catch(startFailed);
// The core's reading of numbers, for the numbers of case links.
let numbers = null;
shell.then((module) => {
  numbers = numberReader(module, separators);
}, () => {});

function isExit(error) {
  return error !== null && typeof error === 'object' && error.name === 'ExitStatus';
}

// Hands an error to the application's report. Resolves when it is over with OK.
async function reportError(message) {
  if (ended) return;
  let module;
  try {
    module = await shell;
  } catch {
    return;  // said in the page already
  }
  const text = copyText(module, message);
  try {
    await module.ccall('ReportError', null, ['number'], [text], { async: true });
  } catch (error) {
    // Halt ends the program by throwing; a report that fails otherwise ends it as well, as
    // an error during a report does.
    if (!isExit(error)) end();
  } finally {
    if (!ended) module._free(text);
  }
}

// Whatever escapes the page's own handlers is reported as on the desktop.
window.addEventListener('error', (event) => {
  if (isExit(event.error)) return;
  reportError(event.message || String(event.error));
});
window.addEventListener('unhandledrejection', (event) => {
  if (isExit(event.reason)) return;
  reportError(event.reason instanceof Error ? event.reason.message : String(event.reason));
});

// The modal error dialog: title, text, OK (the default, Enter, Alt+O), Cancel (Escape) and
// the close button, which answers Cancel. Its keys work wherever in it a click went.
function showErrorDialog(text, caption) {
  return new Promise((resolve) => {
    const returnFocus = document.activeElement;
    dialogTitle.textContent = caption;
    dialogText.textContent = text;
    stage.inert = true;
    dialog.hidden = false;
    dialog.showModal();
    okButton.focus();
    // Every listener of the dialog's is added with this signal, and goes with the answer.
    const listening = new AbortController();
    const { signal } = listening;
    let answered = false;
    const answer = (value) => {
      if (answered) return;
      answered = true;
      listening.abort();
      if (ended) return;  // the program ended meanwhile: nothing waits for an answer
      if (dialog.open) dialog.close();
      dialog.hidden = true;
      stage.inert = false;
      if (returnFocus instanceof HTMLElement) returnFocus.focus();
      resolve(value);
    };
    const onOk = () => answer(kAnswerOk);
    const onCancel = () => answer(kAnswerCancel);
    const onCancelEvent = (event) => {
      event.preventDefault();
      onCancel();
    };
    // A press on its text, its title or the dimmed page around it keeps the focus on its
    // buttons.
    const keepFocus = (event) => {
      if (!(event.target instanceof Element) || !event.target.closest('button')) {
        event.preventDefault();
      }
    };
    const onKey = (event) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        onCancel();
      } else if (event.altKey && (event.code === 'KeyO' || event.key.toLowerCase() === 'o')) {
        event.preventDefault();
        onOk();
      } else if (event.key === 'Enter') {
        // The focused button, OK wherever else the focus is; not left to the browser, which
        // may activate a button on keypress, or not at all.
        event.preventDefault();
        if (document.activeElement === cancelButton) onCancel();
        else onOk();
      } else if (event.key === 'Tab') {
        // Focus stays on the two buttons, as in the desktop's message box.
        event.preventDefault();
        (document.activeElement === okButton ? cancelButton : okButton).focus();
      }
    };
    document.addEventListener('keydown', onKey, { capture: true, signal });
    dialog.addEventListener('mousedown', keepFocus, { signal });
    dialog.addEventListener('cancel', onCancelEvent, { signal });
    dialog.addEventListener('close', onCancel, { signal });
    okButton.addEventListener('click', onOk, { signal });
    cancelButton.addEventListener('click', onCancel, { signal });
    closeButton.addEventListener('click', onCancel, { signal });
  });
}

// Cancel, or a second error during a report: the program has ended.
function end() {
  if (ended) return;
  ended = true;
  runner?.end();
  stage.inert = true;
  if (dialog.open) dialog.close();
  dialog.hidden = true;
  form.removeAttribute('aria-busy');
  document.documentElement.classList.add('ended');
  startingNotice.hidden = true;
  endedNotice.hidden = false;
  startAgain.href = linkToThisCase();
  startAgainNotice.hidden = false;
  endedNotice.focus();  // the window's focus went with the window
}

// While a run is in the workers the window takes no input; focus comes back where it was.
let focusBeforeRun = null;
let runStarted = 0;
function setBusy(on) {
  busy = on;
  if (on) {
    focusBeforeRun = document.activeElement;
    runStarted = performance.now();
  }
  for (const control of tabStops) control.inert = on;
  form.setAttribute('aria-busy', String(on));
  if (!on) {
    runStatus.hidden = true;
    progress.hidden = true;
    progress.value = 0;
    if (focusBeforeRun instanceof HTMLElement) focusBeforeRun.focus();
  }
}

// "42 %, осталось около 1 мин 5 с": the time left from the rate so far.
function progressWords(share) {
  const percent = `${Math.floor(share * 100)} %`;
  const elapsed = (performance.now() - runStarted) / 1000;
  if (share <= 0 || elapsed < 0.25) return percent;  // too soon for a rate
  const left = Math.max(1, Math.ceil(elapsed * (1 - share) / share));
  const minutes = Math.floor(left / 60);
  const time = minutes > 0 ? `${minutes} мин ${left % 60} с` : `${left} с`;
  return `${percent}, осталось около ${time}`;
}

// The bar and its words stand over the middle of the plot, wherever the plot is.
function placeProgress() {
  if (runStatus.hidden) return;
  const plot = image.getBoundingClientRect();
  const screen = stage.getBoundingClientRect();
  runStatus.style.left = `${plot.left - screen.left + (plot.width - runStatus.offsetWidth) / 2}px`;
  runStatus.style.top = `${plot.top - screen.top + (plot.height - runStatus.offsetHeight) / 2}px`;
}

function showProgress(share) {
  if (!busy) return;
  const words = progressWords(share);
  progress.value = share;
  progress.setAttribute('aria-valuetext', words);
  progressText.textContent = words;
  progress.hidden = false;
  runStatus.hidden = false;
  placeProgress();
}

function fieldTexts() {
  return Object.fromEntries(fields.map((field) => [field.id, field.value]));
}

function runInWorkers() {
  return runner.run(fieldTexts());
}

// What a screen reader says of each result and of the plot: the result with its model's
// heading and caption ("Неграниченный рост, Xn= 16"), and the plot with all five. A label
// that no run wrote yet shows its own name, as in the window; it is read as no result.
let hasPicture = false;
function nameResults() {
  const text = (id) => document.getElementById(id).textContent.trim().replace(/\s+/g, ' ');
  const names = results.map((label) => {
    const value = label.textContent === label.id ? 'нет результата' : label.textContent;
    const name = `${text(label.dataset.heading)}, ${text(label.dataset.caption)} ${value}`;
    label.setAttribute('aria-label', name);
    return name;
  });
  image.setAttribute('aria-label', hasPicture
    ? `График: пять кривых моделей. ${names.join('; ')}`
    : 'График: пусто, расчёта ещё не было');
}

// What the run left, as the desktop window shows it after its repaint.
function showOutcome({ picture, captions, values }) {
  if (picture) {
    const pixels = new ImageData(new Uint8ClampedArray(picture.bytes), picture.width,
                                 picture.height);
    image.getContext('2d').putImageData(pixels, 0, 0);
    hasPicture = true;
  }
  for (const [id, caption] of Object.entries(captions)) {
    document.getElementById(id).textContent = caption;
  }
  nameResults();
  if (values) valuesTable.show(values, fieldTexts());
  explore.refresh();
}

// The click handler of the start button: the population run.
async function Button1Click() {
  if (busy || ended) return;
  setBusy(true);
  const outcome = await runInWorkers();
  if (ended) return;
  showOutcome(outcome);
  setBusy(false);
  showPlot();
  if (outcome.fault !== null) await reportError(outcome.fault);
}

// In one column on a small screen the plot may lie wholly outside the view after a run
// (below the button that started it): it is brought in, the focus left where it was.
function showPlot() {
  const plot = image.getBoundingClientRect();
  if (plot.bottom > 0 && plot.top < window.innerHeight) return;
  image.scrollIntoView({ block: 'nearest', inline: 'nearest' });
}

button.addEventListener('click', Button1Click);

// The controls below the window, in document order: Share, the link it shows, the values,
// the licence.
const aboutLinks = [...document.querySelectorAll('#About a')];
function stopsBelowTheWindow() {
  return [shareButton, ...(shareLink.hidden ? [] : [shareLink]), ...valuesTable.tabStops(),
          ...explore.tabStops(), ...aboutLinks];
}

// Tab and Shift+Tab go round the window's tab stops in the core's order, and through the
// controls below the window between its last stop and its first.
document.addEventListener('keydown', (event) => {
  if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
  if (ended || !dialog.hidden) return;
  event.preventDefault();
  if (busy) return;
  const walk = event.shiftKey ? kTabBackward : kTabForward;
  const below = stopsBelowTheWindow();
  const at = tabStops.indexOf(document.activeElement);
  const under = below.indexOf(document.activeElement);
  if (under >= 0) {
    // Past the last stop below the window (or before the first), back into the window.
    const next = under + (event.shiftKey ? -1 : 1);
    if (next >= 0 && next < below.length) below[next].focus();
    else tabStops[walk[tabStops.length]].focus();
    return;
  }
  const next = walk[at < 0 ? tabStops.length : at];
  // Where the window's walk goes round, the stops below it come in between.
  const wraps = at >= 0 && (event.shiftKey ? next > at : next < at);
  if (wraps && below.length > 0) below[event.shiftKey ? below.length - 1 : 0].focus();
  else tabStops[next].focus();
});

// A click on a label, the plot or the panel leaves the focus where it is; on a result, it
// selects its text, to copy.
form.addEventListener('mousedown', (event) => {
  if (!(event.target instanceof Element) || !event.target.closest('input, button, .result')) {
    event.preventDefault();
  }
});

// The plot pixel for pixel where each of its pixels gets a device pixel at least; smaller,
// smoothed, so that no pixel (a frame edge, a curve) drops out.
function fitPlot() {
  const shown = image.getBoundingClientRect().width * window.devicePixelRatio;
  image.classList.toggle('smooth', shown < image.width);
  placeProgress();
}
window.addEventListener('resize', fitPlot);
new ResizeObserver(fitPlot).observe(image);
fitPlot();

// A case in a link: the nine texts as they stand now, and the fields filled from the link
// that opened the page. Where the page has no clipboard (plain http to the network), Share
// shows the link selected, ready to copy.
function linkToThisCase() {
  return caseLink(fieldTexts(), location.href, numbers);
}

async function copyToClipboard(text) {
  if (!window.isSecureContext || !navigator.clipboard?.writeText) return false;
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;  // refused: shown in the field instead
  }
}

shareButton.addEventListener('click', async () => {
  const link = linkToThisCase();
  shareLink.value = link;
  shareLink.hidden = false;
  shareStatus.textContent = '';
  if (await copyToClipboard(link)) {
    shareStatus.textContent = 'Ссылка скопирована.';
  } else {
    shareStatus.textContent = 'Скопируйте ссылку из поля.';
    shareLink.focus();
    shareLink.select();
  }
});

// The link's own page, anew: a same-page link changes only the fragment. A click for a
// new tab or window is the browser's.
startAgain.addEventListener('click', (event) => {
  if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) {
    return;
  }
  event.preventDefault();
  history.replaceState(null, '', startAgain.href);
  location.reload();
});
// A link to this page typed or pasted over it: the page starts anew with its texts.
window.addEventListener('hashchange', () => location.reload());

const linked = readCaseFragment(location.hash);
const linkMark = caseMark(location.hash);
const fillFields = (texts) => {
  for (const field of fields) field.value = texts[field.id] ?? '';
};
if (linked === null) {
  linkNotice.hidden = false;
} else if (linkMark === null) {
  fillFields(linked);
} else {
  // Its numbers in this page's separator once the core is there to read them.
  shell.then(() => fillFields(openedTexts(linked, linkMark, numbers)), () => fillFields(linked));
}

nameResults();
tabStops[0].focus();
preparePrint({ fieldTexts, link: linkToThisCase });

// The page's files, kept for use without a network.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register(new URL('service_worker.js', import.meta.url));
}
