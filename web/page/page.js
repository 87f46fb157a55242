// The window of the page, over the core in a worker (run_worker.js) and the application
// shell in this thread (talovir-shell.js). The markup is made from the layout table; this
// module gives it the desktop's behaviour: focus and Tab order, the start button, the
// run's outcome, the error report and the end of the program.
import TalovirShell from './talovir-shell.js';

const form = document.getElementById('Form1');
const stage = document.getElementById('Screen');
const image = document.getElementById('Image1');
const progress = document.getElementById('RunProgress');
const dialog = document.getElementById('ErrorDialog');
const dialogTitle = document.getElementById('ErrorTitle');
const dialogText = document.getElementById('ErrorText');
const okButton = document.getElementById('ErrorOk');
const cancelButton = document.getElementById('ErrorCancel');
const endedNotice = document.getElementById('Ended');
const button = form.querySelector('button');
const fields = [...form.querySelectorAll('input')];
const results = [...form.querySelectorAll('.result')];
// The controls that take focus, in the table's tab order (tabindex counts from 1).
const tabStops = [...form.querySelectorAll('[tabindex]')]
  .filter((control) => control.tabIndex > 0)
  .sort((a, b) => a.tabIndex - b.tabIndex);

const kAnswerOk = 1;
const kAnswerCancel = 2;
const kNoSeparator = 0x110000;  // an empty symbol: a separator found in no text

let ended = false;
let busy = false;

// The decimal and digit-grouping symbols of the browser's language, read once at start:
// the first character of each, or none where the language has no such symbol.
function readSeparators() {
  const parts = new Intl.NumberFormat(navigator.language, { useGrouping: true })
    .formatToParts(1234567.5);
  const symbol = (type) => parts.find((part) => part.type === type)?.value ?? '';
  const first = (text) => (text.length > 0 ? text.codePointAt(0) : kNoSeparator);
  return { decimal: first(symbol('decimal')), thousand: first(symbol('group')) };
}

// The run's worker; it keeps the core's window, and so the picture and pen, as long as the
// page lives.
const worker = new Worker(new URL('run_worker.js', import.meta.url), { type: 'module' });
let finishRun = null;
worker.postMessage({ type: 'start', ...readSeparators() });
// A worker that fails (its files do not load, the core gives up) ends the run it had with
// that error, or reports it where no run was waiting.
function workerFailed(message) {
  if (finishRun) finishRun({ fault: message, captions: {}, picture: null });
  else reportError(message);
}
worker.addEventListener('message', ({ data }) => {
  if (data.type === 'progress') showProgress(data.done / data.total);
  else if (data.type === 'outcome' && finishRun) finishRun(data);
  else if (data.type === 'failure') workerFailed(data.message);
});
worker.addEventListener('error', (event) => {
  event.preventDefault();
  workerFailed(event.message || 'The run could not be started');
});

// The application shell: the shared error report, with the dialog below.
const shell = TalovirShell({
  showMessageBox: showErrorDialog,
  // Halt: the program ends here, wherever the report was.
  quit: (status, toThrow) => {
    end();
    throw toThrow;
  },
}).then((module) => {
  if (module._Startup() !== 0) end();
  return module;
});

function isExit(error) {
  return error !== null && typeof error === 'object' && error.name === 'ExitStatus';
}

// Hands an error to the application's report. Resolves when it is over with OK.
async function reportError(message) {
  if (ended) return;
  const module = await shell;
  const size = module.lengthBytesUTF8(message) + 1;
  const text = module._malloc(size);
  module.stringToUTF8(message, text, size);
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

// The modal error dialog: title, text, OK (the default, Alt+O) and Cancel (Escape).
function showErrorDialog(text, caption) {
  return new Promise((resolve) => {
    const returnFocus = document.activeElement;
    dialogTitle.textContent = caption;
    dialogText.textContent = text;
    stage.inert = true;
    dialog.hidden = false;
    okButton.focus();
    const answer = (value) => {
      dialog.removeEventListener('keydown', onKey);
      okButton.removeEventListener('click', onOk);
      cancelButton.removeEventListener('click', onCancel);
      dialog.hidden = true;
      stage.inert = false;
      if (returnFocus instanceof HTMLElement) returnFocus.focus();
      resolve(value);
    };
    const onOk = () => answer(kAnswerOk);
    const onCancel = () => answer(kAnswerCancel);
    const onKey = (event) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        onCancel();
      } else if (event.altKey && (event.code === 'KeyO' || event.key.toLowerCase() === 'o')) {
        event.preventDefault();
        onOk();
      } else if (event.key === 'Enter' && !(event.target instanceof HTMLButtonElement)) {
        event.preventDefault();
        onOk();
      } else if (event.key === 'Tab') {
        // Focus stays in the dialog.
        event.preventDefault();
        (document.activeElement === okButton ? cancelButton : okButton).focus();
      }
    };
    dialog.addEventListener('keydown', onKey);
    okButton.addEventListener('click', onOk);
    cancelButton.addEventListener('click', onCancel);
  });
}

// Cancel, or a second error during a report: the program has ended.
function end() {
  if (ended) return;
  ended = true;
  worker.terminate();
  stage.inert = true;
  dialog.hidden = true;
  form.removeAttribute('aria-busy');
  document.documentElement.classList.add('ended');
  endedNotice.hidden = false;
}

// While a run is in the worker the window takes no input; focus comes back where it was.
let focusBeforeRun = null;
function setBusy(on) {
  busy = on;
  if (on) focusBeforeRun = document.activeElement;
  for (const control of tabStops) control.inert = on;
  form.setAttribute('aria-busy', String(on));
  if (!on) {
    progress.hidden = true;
    progress.value = 0;
    if (focusBeforeRun instanceof HTMLElement) focusBeforeRun.focus();
  }
}

function showProgress(share) {
  if (!busy) return;
  progress.value = share;
  progress.hidden = false;
  progress.style.left = `${image.offsetLeft + (image.offsetWidth - progress.offsetWidth) / 2}px`;
  progress.style.top = `${image.offsetTop + (image.offsetHeight - progress.offsetHeight) / 2}px`;
}

function runInWorker() {
  return new Promise((resolve) => {
    finishRun = (outcome) => {
      finishRun = null;
      resolve(outcome);
    };
    const texts = Object.fromEntries(fields.map((field) => [field.id, field.value]));
    worker.postMessage({ type: 'run', fields: texts, results: results.map((label) => label.id) });
  });
}

// What the run left, as the desktop window shows it after its repaint.
function showOutcome({ picture, captions }) {
  if (picture) {
    const pixels = new ImageData(new Uint8ClampedArray(picture.bytes), picture.width,
                                 picture.height);
    image.getContext('2d').putImageData(pixels, 0, 0);
  }
  for (const [id, caption] of Object.entries(captions)) {
    document.getElementById(id).textContent = caption;
  }
}

// The click handler of the start button: the population run.
async function Button1Click() {
  if (busy || ended) return;
  setBusy(true);
  const outcome = await runInWorker();
  if (ended) return;
  showOutcome(outcome);
  setBusy(false);
  if (outcome.fault !== null) await reportError(outcome.fault);
}

button.addEventListener('click', Button1Click);

// Tab and Shift+Tab go round the table's tab stops and nowhere else.
document.addEventListener('keydown', (event) => {
  if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
  if (ended || !dialog.hidden) return;
  event.preventDefault();
  if (busy) return;
  const at = tabStops.indexOf(document.activeElement);
  const step = event.shiftKey ? -1 : 1;
  const next = at < 0 ? (step > 0 ? 0 : tabStops.length - 1)
                      : (at + step + tabStops.length) % tabStops.length;
  tabStops[next].focus();
});

// A click on a label, the plot or the panel leaves the focus where it is.
form.addEventListener('mousedown', (event) => {
  if (!(event.target instanceof Element) || !event.target.closest('input, button')) {
    event.preventDefault();
  }
});

// The window keeps its layout; where the viewport is smaller it is scaled as a whole.
function fitToViewport() {
  const scale = Math.min(1, window.innerWidth / form.offsetWidth,
                         window.innerHeight / form.offsetHeight);
  stage.style.setProperty('--scale', String(scale));
}
window.addEventListener('resize', fitToViewport);
fitToViewport();

tabStops[0].focus();

// The page's files, kept for use without a network.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register(new URL('service_worker.js', import.meta.url));
}
