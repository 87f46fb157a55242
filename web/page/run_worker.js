// The page's worker: runs the start button's run in the core (talovir-run.js), so that a
// long run never blocks the page, and tells the page how far it is and what it left.
import TalovirRun from './talovir-run.js';

const core = TalovirRun({
  onProgress: (done, total) => postMessage({ type: 'progress', done, total }),
}).catch(() => {
  throw new Error('The core of talovir could not be loaded');
});

// A text in the core's memory for the length of one call.
function withText(module, text, use) {
  const size = module.lengthBytesUTF8(text) + 1;
  const pointer = module._malloc(size);
  try {
    module.stringToUTF8(text, pointer, size);
    return use(pointer);
  } finally {
    module._free(pointer);
  }
}

function picture(module) {
  const bytes = module._Picture();
  if (bytes === 0) return null;
  const width = module._PictureWidth();
  const height = module._PictureHeight();
  return { width, height, bytes: module.HEAPU8.slice(bytes, bytes + 4 * width * height).buffer };
}

function run(module, { fields, results }) {
  for (const [name, text] of Object.entries(fields)) {
    withText(module, name, (n) => withText(module, text, (t) => module._SetFieldText(n, t)));
  }
  const fault = module._Run() !== 0 ? module.UTF8ToString(module._FaultMessage()) : null;
  const captions = {};
  for (const name of results) {
    const caption = withText(module, name, (n) => module._ResultCaption(n));
    if (caption !== 0) captions[name] = module.UTF8ToString(caption);
  }
  return { type: 'outcome', fault, captions, picture: picture(module) };
}

// Messages are taken in order: each waits for the same loaded core. What fails here (the
// core not loading, or giving up) goes to the page as the error of the run.
addEventListener('message', async ({ data }) => {
  try {
    const module = await core;
    if (data.type === 'start') {
      module._SetSeparators(data.decimal, data.thousand);
    } else if (data.type === 'run') {
      const outcome = run(module, data);
      postMessage(outcome, outcome.picture ? [outcome.picture.bytes] : []);
    }
  } catch (error) {
    postMessage({ type: 'failure', message: String(error?.message ?? error) });
  }
});
