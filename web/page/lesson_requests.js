// The run worker's lesson requests: one series of the core (lesson_module.cc) for the
// window's field texts, answered with the values to draw and its fault; its CSV on request.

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

function withTexts(module, texts, use, taken = []) {
  if (taken.length === texts.length) return use(...taken);
  return withText(module, texts[taken.length], (p) => withTexts(module, texts, use, [...taken, p]));
}

const kSeries = {
  phase: (module) => module._LessonPhase(),
  cobweb: (module, { model }) => module._LessonCobweb(model),
  precision: (module, { model }) => module._LessonPrecision(model),
  orbit: (module, { model, parameter, from, to, m, t, k, part, parts }) => withTexts(
    module, [from, to, m, t, k],
    (...texts) => module._LessonOrbit(model, parameter, ...texts, part, parts)),
};

export function lesson(module, data) {
  for (const [name, text] of Object.entries(data.fields)) {
    withText(module, name, (n) => withText(module, text, (t) => module._LessonSetField(n, t)));
  }
  const status = kSeries[data.series](module, data);
  const at = module._LessonDrawn();
  const size = module._LessonDrawnCount() * Float64Array.BYTES_PER_ELEMENT;
  return {
    type: 'lesson',
    status,
    fault: module.UTF8ToString(module._LessonFault()),
    bytes: module.HEAPU8.slice(at, at + size).buffer,
  };
}

// The CSV of the series last computed here, written now: its rows, and for the orbit
// diagram the lines naming its faults apart.
export function lessonCsv(module) {
  const csv = module.UTF8ToString(module._LessonCsv());
  return { type: 'lesson', csv, faults: module.UTF8ToString(module._LessonCsvFaults()) };
}
