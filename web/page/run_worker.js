// The page's workers: each runs an instance of the core (talovir-run.js), so that a long run
// never blocks the page, and tells the page how far it is and what it left. The run worker
// keeps the window, and so the picture and pen, as long as the page lives; it runs the
// whole run ('run'), or starts and finishes it around the traces of the job groups
// ('start', 'take', 'finish'), which workers of their own trace ('trace').
import { withText } from './core_text.js';
import TalovirRun from './talovir-run.js';
import { lesson, lessonCsv } from './lesson_requests.js';

const core = TalovirRun({
  onProgress: (done, total) => postMessage({ type: 'progress', done, total }),
  onLessonProgress: (done, total) => postMessage({ type: 'lessonProgress', done, total }),
}).catch(() => {
  throw new Error('The core of talovir could not be loaded');
});

function picture(module) {
  const bytes = module._Picture();
  if (bytes === 0) return null;
  const width = module._PictureWidth();
  const height = module._PictureHeight();
  return { width, height, bytes: module.HEAPU8.slice(bytes, bytes + 4 * width * height).buffer };
}

function setFields(module, fields) {
  for (const [name, text] of Object.entries(fields)) {
    withText(module, name, (n) => withText(module, text, (t) => module._SetFieldText(n, t)));
  }
}

// The curves that the plot shows, for the table of values: each one's plotted values (a
// copy), its result text and its fault.
function shownCurves(module) {
  const curves = [];
  for (let c = 0; c < module._ShownCurves(); ++c) {
    const at = module._CurveValues(c);
    const size = module._CurveValueCount(c) * Float64Array.BYTES_PER_ELEMENT;
    curves.push({
      values: new Float64Array(module.HEAPU8.slice(at, at + size).buffer),
      result: module.UTF8ToString(module._CurveResult(c)),
      fault: { place: module._CurveFaultPlace(c), step: module._CurveFaultStep(c),
               className: module.UTF8ToString(module._CurveFaultClass(c)),
               message: module.UTF8ToString(module._CurveFaultMessage(c)) },
    });
  }
  return { n: module._ShownN(), curves };
}

// What the run left: the fault (1 from the core's call) or null, the captions of every
// result label by its name, the picture and the values the plot shows.
function outcome(module, faulted) {
  const fault = faulted !== 0 ? module.UTF8ToString(module._FaultMessage()) : null;
  const captions = {};
  for (let label = 0; label < module._ResultLabelCount(); ++label) {
    captions[module.UTF8ToString(module._ResultLabelName(label))] =
      module.UTF8ToString(module._ResultCaption(label));
  }
  return { type: 'outcome', fault, captions, picture: picture(module), values: shownCurves(module) };
}

function run(module, { fields }) {
  setFields(module, fields);
  return outcome(module, module._Run());
}

// The fields read and the plot cleared; a field that does not convert ends the run here.
function start(module, { fields }) {
  setFields(module, fields);
  return module._StartRun() !== 0 ? outcome(module, 1) : { type: 'started' };
}

function trace(module, { fields, group }) {
  setFields(module, fields);
  const faulted = module._TraceGroup(group);
  if (faulted < 0) throw new Error(module.UTF8ToString(module._FaultMessage()));
  const at = module._TraceRecord();
  const bytes = module.HEAPU8.slice(at, at + module._TraceRecordSize()).buffer;
  return { type: 'traces', group, faulted: faulted === 1, bytes };
}

// A group's traces, at its group's place whatever order they come in; complete once those
// taken decide the run.
function take(module, { group, bytes }) {
  const size = bytes.byteLength;
  const pointer = module._malloc(size);
  try {
    module.HEAPU8.set(new Uint8Array(bytes), pointer);
    if (module._TakeTraces(group, pointer, size) !== 0) return outcome(module, 1);
  } finally {
    module._free(pointer);
  }
  return { type: 'taken', complete: module._TracesComplete() !== 0 };
}

function finish(module) {
  return outcome(module, module._FinishRun());
}

const requests = { run, start, trace, take, finish, lesson, lessonCsv };

// Messages are taken in order: each waits for the same loaded core. What fails here (the
// core not loading, or giving up) goes to the page as the error of the run.
addEventListener('message', async ({ data }) => {
  try {
    const module = await core;
    if (data.type === 'separators') {
      module._SetSeparators(data.decimal, data.thousand);
      return;
    }
    const answer = requests[data.type](module, data);
    const buffer = answer.picture?.bytes ?? answer.bytes;
    postMessage(answer, buffer ? [buffer] : []);
  } catch (error) {
    postMessage({ type: 'failure', message: String(error?.message ?? error) });
  }
});
