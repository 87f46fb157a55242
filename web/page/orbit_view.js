// OrbitView: the orbit (bifurcation) diagram of a one-variable model over a, b or c: for
// each parameter value the values drawn after the transient. A rectangle dragged on the
// plot, or the keys on it, zoom in; Home goes back to the whole range.
import { createFigure, extent, faultWords, frame, kColors, kModelNames, numberText } from './figure.js';

const kFieldMessages = [
  ['OrbitFrom', 'Введите число: начало диапазона'],
  ['OrbitTo', 'Введите число: конец диапазона'],
  ['OrbitM', 'Введите целое число от 1 до 4000'],
  ['OrbitT', 'Введите целое число от 0 до 1000000'],
  ['OrbitK', 'Введите целое число от 1 до 1000'],
  ['OrbitTo', 'Диапазон пуст или слишком широк: конец должен отличаться от начала'],
];

export function createOrbitView({ decimal, fieldTexts, pool }) {
  const f = createFigure({
    id: 'OrbitView', title: 'Орбитная диаграмма', fileName: 'talovir-orbit.csv',
    description: 'Значения X после переходного процесса для каждого значения параметра. ' +
      'Выделите прямоугольник мышью, или нажмите кнопки масштаба либо клавиши «+», «−», стрелки; Home — весь диапазон.',
  });
  const model = f.select('OrbitModel', 'Модель', kModelNames, '2');
  const parameter = f.select('OrbitParameter', 'Параметр', [['0', 'a'], ['1', 'b'], ['2', 'c']], '0');
  const text = (v) => String(v).replace('.', decimal);
  const fields = {
    OrbitFrom: f.field('OrbitFrom', 'от', text(2.5)),
    OrbitTo: f.field('OrbitTo', 'до', text(4)),
    OrbitM: f.field('OrbitM', 'M значений', '600', 5),
    OrbitT: f.field('OrbitT', 'T переходных шагов', '500', 7),
    OrbitK: f.field('OrbitK', 'K рисуемых', '200', 5),
  };
  const build = document.createElement('button');
  build.id = 'OrbitBuild';
  build.type = 'button';
  build.textContent = 'Построить';
  f.controls.append(build);
  // Zoom by buttons, and by their keys anywhere in the figure outside its fields.
  const zoomKeys = [['OrbitZoomIn', 'Увеличить', '+'], ['OrbitZoomOut', 'Уменьшить', '-'],
                    ['OrbitLeft', 'Влево', 'ArrowLeft'], ['OrbitRight', 'Вправо', 'ArrowRight'],
                    ['OrbitWhole', 'Весь диапазон', 'Home']];
  const zoomBar = document.createElement('div');
  zoomBar.className = 'figure-controls';
  zoomBar.setAttribute('role', 'group');
  zoomBar.setAttribute('aria-label', 'Масштаб орбитной диаграммы');
  const zoomButtons = zoomKeys.map(([id, label, key]) => {
    const b = document.createElement('button');
    b.id = id;
    b.type = 'button';
    b.textContent = label;
    b.setAttribute('aria-keyshortcuts', key === '-' ? 'Minus' : key === '+' ? 'Plus' : key);
    b.dataset.key = key;
    zoomBar.append(b);
    return b;
  });
  f.controls.after(zoomBar);
  let workers = null;
  let whole = null;   // the range typed, [from text, to text], that Home goes back to
  let shown = null;   // what the plot shows: the orbits and the scale
  let yView = null;   // a vertical range zoomed to, or null for the values' own

  function clearMessages() {
    for (const field of Object.values(fields)) f.setMessage(field, '');
  }

  async function compute() {
    workers ??= pool(2);
    // The core splits the parameter values between the workers.
    const parts = workers.size;
    const request = {
      type: 'lesson', series: 'orbit', model: Number(model.value), parameter: Number(parameter.value),
      from: fields.OrbitFrom.input.value, to: fields.OrbitTo.input.value,
      m: fields.OrbitM.input.value, t: fields.OrbitT.input.value, k: fields.OrbitK.input.value,
      fields: fieldTexts(), parts,
    };
    const answers = await f.request(workers,
      Array.from({ length: parts }, (_, part) => ({ ...request, part })));
    if (answers === null) return;
    clearMessages();
    const { status } = answers[0];
    if (status >= 10) {
      const [id, message] = kFieldMessages[status - 10];
      f.setMessage(fields[id], message);
      f.status.textContent = 'Ничего не нарисовано заново: исправьте поле.';
      return;
    }
    if (status === 1) {
      f.status.textContent = faultWords(answers[0]);
      return;
    }
    const orbits = [];
    for (const answer of answers) {
      const d = new Float64Array(answer.bytes);
      for (let at = 0; at < d.length;) {
        const count2 = d[at + 1];
        orbits.push({ p: d[at], values: d.subarray(at + 2, at + 2 + count2), fault: d[at + 2 + count2] === 1 });
        at += 3 + count2;
      }
    }
    const faults = orbits.filter((o) => o.fault).length;
    f.setCsv(async () => {
      const parts = await workers.csv();
      return parts && 'parameter,step,value\r\n' + parts.map((a) => a.csv).join('') +
        parts.map((a) => a.faults).join('');
    });
    shown = { orbits, range: extent(orbits.map((o) => o.p)) };
    draw();
    const names = ['a', 'b', 'c'];
    f.caption.textContent = `Орбитная диаграмма модели «${kModelNames[Number(model.value) - 1][1]}» ` +
      `по параметру ${names[Number(parameter.value)]} от ${numberText(shown.range[0], decimal)} ` +
      `до ${numberText(shown.range[1], decimal)}: ${orbits.length} значений параметра, ` +
      `${request.t} переходных шагов, по ${request.k} значений X` +
      (faults > 0 ? `; ${faults} орбит оборваны ошибкой.` : '.');
    f.status.textContent = '';
  }

  function draw() {
    if (!shown) return;
    const all = [];
    for (const o of shown.orbits) for (const v of o.values) all.push(v);
    const scale = frame(shown.range, yView ?? extent(all));
    f.axes(scale, ['a', 'b', 'c'][Number(parameter.value)], 'X', decimal);
    // The values as single pixels, set in the box's image at once: a diagram holds millions.
    const { box } = scale;
    const image = f.context.getImageData(box.left, box.top, box.width, box.height);
    const pixels = new Uint32Array(image.data.buffer);
    const black = new Uint32Array(new Uint8ClampedArray([0, 0, 0, 255]).buffer)[0];
    for (const o of shown.orbits) {
      const px = Math.floor(scale.x(o.p)) - box.left;
      if (px < 0 || px >= box.width) continue;
      for (const v of o.values) {
        const py = Math.floor(scale.y(v)) - box.top;
        if (py >= 0 && py < box.height) pixels[py * box.width + px] = black;
      }
    }
    f.context.putImageData(image, box.left, box.top);
    f.clip(scale, (c) => {
      c.fillStyle = kColors.fault;
      for (const o of shown.orbits) {
        if (o.fault) c.fillRect(Math.floor(scale.x(o.p)), scale.box.top + scale.box.height - 6, 1, 6);
      }
    });
    f.showLegend([[kColors.orbit, 'значения X после переходного процесса'],
                  [kColors.fault, 'орбита оборвана ошибкой']]);
    shown.scale = scale;
  }

  // The range [low, high] of the parameter into the fields, and computed.
  function zoomTo(low, high, yRange = null) {
    if (!(high > low)) return;
    whole ??= [fields.OrbitFrom.input.value, fields.OrbitTo.input.value];
    fields.OrbitFrom.input.value = text(low);
    fields.OrbitTo.input.value = text(high);
    yView = yRange;
    compute();
  }

  function backToWhole() {
    if (!whole) return;
    [fields.OrbitFrom.input.value, fields.OrbitTo.input.value] = whole;
    whole = null;
    yView = null;
    compute();
  }

  build.addEventListener('click', () => {
    whole = null;
    yView = null;
    compute();
  });
  for (const box of [model, parameter]) box.addEventListener('change', () => build.click());

  function zoomKey(key) {
    if (!shown?.scale) return false;
    const { x0, x1 } = shown.scale;
    const span = x1 - x0;
    const middle = x0 + span / 2;
    const moves = {
      '+': [middle - span / 4, middle + span / 4], '=': [middle - span / 4, middle + span / 4],
      '-': [middle - span, middle + span], ArrowLeft: [x0 - span / 4, x1 - span / 4],
      ArrowRight: [x0 + span / 4, x1 + span / 4],
    };
    if (key === 'Home') backToWhole();
    else if (moves[key]) zoomTo(...moves[key]);
    else return false;
    return true;
  }
  for (const b of zoomButtons) b.addEventListener('click', () => zoomKey(b.dataset.key));
  f.details.addEventListener('keydown', (event) => {
    if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement ||
        event.altKey || event.ctrlKey || event.metaKey) return;
    if (zoomKey(event.key)) event.preventDefault();
  });

  // A rectangle dragged on the plot: its parameter range and its values' range.
  let dragStart = null;
  const at = (event) => {
    const r = f.canvas.getBoundingClientRect();
    return [(event.clientX - r.left) * (f.canvas.width / r.width),
            (event.clientY - r.top) * (f.canvas.height / r.height)];
  };
  f.canvas.addEventListener('pointerdown', (event) => {
    if (!shown?.scale) return;
    dragStart = at(event);
    f.canvas.setPointerCapture(event.pointerId);
  });
  f.canvas.addEventListener('pointermove', (event) => {
    if (!dragStart) return;
    const [x, y] = at(event);
    draw();
    f.context.strokeStyle = '#c00000';
    f.context.strokeRect(Math.min(x, dragStart[0]) + 0.5, Math.min(y, dragStart[1]) + 0.5,
                         Math.abs(x - dragStart[0]), Math.abs(y - dragStart[1]));
  });
  f.canvas.addEventListener('pointerup', (event) => {
    if (!dragStart) return;
    const [x, y] = at(event);
    const [sx, sy] = dragStart;
    dragStart = null;
    if (Math.abs(x - sx) < 4 || Math.abs(y - sy) < 4) {
      draw();
      return;
    }
    const s = shown.scale;
    zoomTo(s.value(Math.min(x, sx)), s.value(Math.max(x, sx)),
           [s.yValue(Math.max(y, sy)), s.yValue(Math.min(y, sy))]);
  });

  f.details.addEventListener('toggle', () => { if (f.details.open) compute(); });
  const inputs = Object.values(fields).map((field) => field.input);
  return { element: f.details, open: () => f.details.open, compute,
           tabStops: () => f.tabStops(() => [model, parameter, ...inputs, build, ...zoomButtons]) };
}
