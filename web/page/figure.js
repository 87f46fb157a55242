// What the four figures share: a disclosure with its controls, a canvas with axes, ticks
// and numbers in the browser's decimal separator, a legend, a caption (the figure's text
// alternative, with its CSV), the «CSV» download, and the status of its computation.

export const kWidth = 600;
export const kHeight = 400;
const kMargin = { left: 72, right: 16, top: 14, bottom: 44 };

export const kColors = {
  line: '#1f5fbf', start: '#008000', last: '#c00000', map: '#1f5fbf', diagonal: '#808080',
  stair: '#c00000', exact: '#000000', binary64: '#1f5fbf', binary32: '#c00000', orbit: '#000000',
  fault: '#c00000',
};

function element(tag, props = {}, ...children) {
  const e = document.createElement(tag);
  Object.assign(e, props);
  e.append(...children);
  return e;
}

// A number as the figure writes it: at most six significant digits, the browser's mark.
export function numberText(value, decimal) {
  if (!Number.isFinite(value)) return String(value);
  const text = Math.abs(value) >= 1e6 || (value !== 0 && Math.abs(value) < 1e-4)
    ? value.toExponential(3).replace(/\.?0+e/, 'e')
    : String(Number(value.toPrecision(6)));
  return text.replace('.', decimal);
}

// Ticks at 1, 2 or 5 times a power of ten, about `count` of them over [low, high].
function ticks(low, high, count) {
  const raw = (high - low) / count;
  const power = 10 ** Math.floor(Math.log10(raw));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw) ?? 10 * power;
  const first = Math.ceil(low / step);
  const values = [];
  for (let i = first; i * step <= high + step * 1e-9 && values.length < 50; ++i) {
    values.push(i * step);
  }
  return values;
}

// A range that can be drawn: a single value widened around it.
export function drawable([low, high]) {
  if (!Number.isFinite(low) || !Number.isFinite(high)) return [0, 1];
  if (high > low) return [low, high];
  const pad = Math.abs(low) > 0 ? Math.abs(low) / 10 : 1;
  return [low - pad, high + pad];
}

export function extent(values) {
  let low = Infinity;
  let high = -Infinity;
  for (const v of values) {
    if (Number.isFinite(v)) {
      if (v < low) low = v;
      if (v > high) high = v;
    }
  }
  return [low, high];
}

// The scale from values to the canvas's pixels, over the given ranges.
export function frame(xRange, yRange) {
  const [x0, x1] = drawable(xRange);
  const [y0, y1] = drawable(yRange);
  const box = { left: kMargin.left, top: kMargin.top, width: kWidth - kMargin.left - kMargin.right,
                height: kHeight - kMargin.top - kMargin.bottom };
  return {
    x0, x1, y0, y1, box,
    // The ends of each range on the box's first and last pixel, so that both are drawn.
    x: (v) => box.left + ((v - x0) / (x1 - x0)) * (box.width - 1),
    y: (v) => box.top + box.height - 1 - ((v - y0) / (y1 - y0)) * (box.height - 1),
    value: (px) => x0 + ((px - box.left) / (box.width - 1)) * (x1 - x0),
    yValue: (py) => y0 + ((box.top + box.height - 1 - py) / (box.height - 1)) * (y1 - y0),
  };
}

export function createFigure({ id, title, fileName, description }) {
  const details = element('details', { id, className: 'figure' });
  const summary = element('summary', { id: `${id}Summary` }, title);
  const controls = element('div', { className: 'figure-controls' });
  const canvas = element('canvas', { id: `${id}Canvas`, width: kWidth, height: kHeight });
  canvas.setAttribute('role', 'img');
  const caption = element('p', { id: `${id}Caption`, className: 'figure-caption' });
  canvas.setAttribute('aria-labelledby', caption.id);
  const legend = element('ul', { id: `${id}Legend`, className: 'figure-legend' });
  legend.setAttribute('aria-label', 'Легенда');
  const csvButton = element('button', { id: `${id}Csv`, type: 'button' }, 'CSV');
  csvButton.setAttribute('aria-label', `CSV: ${title}`);
  const status = element('p', { id: `${id}Status`, className: 'figure-status' });
  status.setAttribute('role', 'status');
  const progress = element('progress', { id: `${id}Progress`, max: 1, value: 0, hidden: true });
  progress.setAttribute('aria-label', 'Расчёт фигуры');
  const figure = element('figure', {}, canvas, element('figcaption', {}, caption));
  const tools = element('div', { className: 'figure-tools' }, csvButton, progress, status);
  details.append(summary, element('p', { className: 'figure-about' }, description), controls,
                 figure, legend, tools);
  const context = canvas.getContext('2d');
  let csvText = null;  // resolves with the CSV of what the figure shows, or null

  csvButton.addEventListener('click', async () => {
    const csv = csvText ? await csvText() : null;
    if (!csv) return;
    const url = URL.createObjectURL(new Blob([csv], { type: 'text/csv;charset=utf-8' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = fileName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
    status.textContent = `Файл ${fileName} сохранён`;
  });

  // A labelled field with its message beside it; the message is the field's description.
  function field(fieldId, label, value, size = 10) {
    const input = element('input', { id: fieldId, type: 'text', value, size, inputMode: 'text' });
    input.setAttribute('autocomplete', 'off');
    input.setAttribute('spellcheck', 'false');
    const message = element('span', { id: `${fieldId}Message`, className: 'field-message' });
    input.setAttribute('aria-describedby', message.id);
    const wrap = element('span', { className: 'figure-field' },
                         element('label', { htmlFor: fieldId }, label), input, message);
    controls.append(wrap);
    return { input, message };
  }

  function select(selectId, label, options, chosen) {
    const box = element('select', { id: selectId });
    for (const [value, text] of options) box.append(element('option', { value }, text));
    box.value = chosen;
    controls.append(element('span', { className: 'figure-field' },
                            element('label', { htmlFor: selectId }, label), box));
    return box;
  }

  function setMessage({ input, message }, text) {
    message.textContent = text;
    if (text) input.setAttribute('aria-invalid', 'true');
    else input.removeAttribute('aria-invalid');
  }

  // Clears the canvas and draws the frame, the ticks and their numbers, and the axes' names.
  function axes(scale, xName, yName, decimal) {
    const { box } = scale;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, kWidth, kHeight);
    context.strokeStyle = '#000000';
    context.lineWidth = 1;
    context.strokeRect(box.left - 0.5, box.top - 0.5, box.width + 1, box.height + 1);
    context.fillStyle = '#000000';
    context.font = '12px system-ui, "DejaVu Sans", sans-serif';
    context.textAlign = 'center';
    context.textBaseline = 'top';
    for (const t of ticks(scale.x0, scale.x1, 6)) {
      const px = Math.round(scale.x(t)) + 0.5;
      context.beginPath();
      context.moveTo(px, box.top + box.height);
      context.lineTo(px, box.top + box.height + 5);
      context.stroke();
      context.fillText(numberText(t, decimal), px, box.top + box.height + 7);
    }
    context.textAlign = 'right';
    context.textBaseline = 'middle';
    for (const t of ticks(scale.y0, scale.y1, 6)) {
      const py = Math.round(scale.y(t)) + 0.5;
      context.beginPath();
      context.moveTo(box.left - 5, py);
      context.lineTo(box.left, py);
      context.stroke();
      context.fillText(numberText(t, decimal), box.left - 7, py);
    }
    context.textAlign = 'center';
    context.textBaseline = 'bottom';
    context.fillText(xName, box.left + box.width / 2, kHeight - 2);
    context.save();
    context.translate(12, box.top + box.height / 2);
    context.rotate(-Math.PI / 2);
    context.textBaseline = 'top';
    context.fillText(yName, 0, -8);
    context.restore();
    Object.assign(canvas.dataset, {
      x0: scale.x0, x1: scale.x1, y0: scale.y0, y1: scale.y1,
      left: box.left, top: box.top, width: box.width, height: box.height,
    });
  }

  // Inside the plot's box only.
  function clip(scale, draw) {
    const { box } = scale;
    context.save();
    context.beginPath();
    context.rect(box.left, box.top, box.width, box.height);
    context.clip();
    draw(context);
    context.restore();
  }

  function polyline(scale, xs, ys, color, width = 1) {
    clip(scale, (c) => {
      c.strokeStyle = color;
      c.lineWidth = width;
      c.beginPath();
      let drawing = false;
      for (let i = 0; i < xs.length; ++i) {
        if (!Number.isFinite(xs[i]) || !Number.isFinite(ys[i])) {
          drawing = false;
          continue;
        }
        const px = scale.x(xs[i]);
        const py = scale.y(ys[i]);
        if (drawing) c.lineTo(px, py);
        else c.moveTo(px, py);
        drawing = true;
      }
      c.stroke();
    });
  }

  // A marked point: a 7 x 7 square on the pixel the value lands on.
  function mark(scale, x, y, color) {
    clip(scale, (c) => {
      c.fillStyle = color;
      c.fillRect(Math.floor(scale.x(x)) - 3, Math.floor(scale.y(y)) - 3, 7, 7);
    });
  }

  function showLegend(items) {
    legend.replaceChildren(...items.map(([color, text]) => {
      const swatch = element('span', { className: 'swatch' });
      swatch.style.backgroundColor = color;
      swatch.setAttribute('aria-hidden', 'true');
      return element('li', {}, swatch, text);
    }));
  }

  // Progress shown only once a computation has taken a second.
  let started = 0;
  function busy(on) {
    started = on ? performance.now() : 0;
    details.setAttribute('aria-busy', String(on));
    if (!on) {
      progress.hidden = true;
      progress.value = 0;
    }
  }
  function showProgress(share) {
    if (started === 0 || performance.now() - started < 1000) return;
    progress.hidden = false;
    progress.value = share;
    status.textContent = `Расчёт: ${Math.floor(share * 100)} %`;
  }

  // Runs the requests on the workers while the figure is busy: their answers, or null where
  // a newer request ended them or a worker failed (its message in the status).
  async function request(workers, requests) {
    busy(true);
    const answers = await workers.run(requests, showProgress);
    busy(false);
    if (answers === null) return null;
    const failure = answers.find((a) => a.type === 'failure');
    if (failure) {
      status.textContent = failure.message;
      return null;
    }
    return answers;
  }

  return {
    details, summary, controls, canvas, context, caption, status, csvButton,
    field, select, setMessage, axes, clip, polyline, mark, showLegend, busy, showProgress, request,
    setCsv: (source) => { csvText = source; },
    tabStops: (inner) => (details.open ? [summary, ...inner(), csvButton] : [summary]),
  };
}

// The window's model names for the one-variable models, by their numbers.
export const kModelNames = [
  ['1', 'Неограниченный рост (1)'], ['2', 'Ограниченный рост (2)'],
  ['3', 'Ограниченный рост с отловом (3)'],
];

// The caption's sentence about the series' fault, or about a window field that does not
// convert (status 1 of the core).
export function faultWords(answer) {
  if (answer.status === 1) return `Поля окна не читаются: ${answer.fault}. Ничего не нарисовано заново.`;
  return answer.fault ? `Расчёт остановлен ошибкой: ${answer.fault}.` : '';
}
