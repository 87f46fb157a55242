// PrecisionView: a one-variable model run exactly (the window's run), in plain binary64 and
// in plain binary32, and the first step at which each plain run parts from the exact one.
import { createFigure, extent, faultWords, frame, kColors, kModelNames } from './figure.js';

export function createPrecisionView({ decimal, fieldTexts, pool }) {
  const f = createFigure({
    id: 'PrecisionView', title: 'Точность вычислений', fileName: 'talovir-precision.csv',
    description: 'Точный расчёт окна и та же модель в обычных числах binary64 и binary32.',
  });
  const model = f.select('PrecisionModel', 'Модель', kModelNames, '2');
  let workers = null;

  const parting = (name, step) => (step > 0 ? `${name} отходит от точных значений на шаге ${step}`
    : `${name} не отходит от точных значений больше чем на 1 %`);

  async function compute() {
    workers ??= pool(1);
    const answers = await f.request(workers, [{ type: 'lesson', series: 'precision',
                                                model: Number(model.value), fields: fieldTexts() }]);
    if (answers === null) return;
    const [answer] = answers;
    if (answer.status === 1) {
      f.status.textContent = faultWords(answer);
      return;
    }
    const drawn = new Float64Array(answer.bytes);
    const [n, parts64, parts32] = drawn;
    const rows = [0, 1, 2].map((r) => drawn.subarray(3 + r * n, 3 + (r + 1) * n));
    const steps = Array.from({ length: n }, (_, i) => i + 1);
    const scale = frame([1, Math.max(n, 1)], extent(rows.flatMap((r) => [...r])));
    f.axes(scale, 'шаг', 'X', decimal);
    const colors = [kColors.exact, kColors.binary64, kColors.binary32];
    rows.forEach((row, r) => f.polyline(scale, steps, row, colors[r], r === 0 ? 2 : 1));
    f.showLegend([[kColors.exact, 'точный расчёт (окно)'], [kColors.binary64, 'binary64'],
                  [kColors.binary32, 'binary32']]);
    f.caption.textContent = `${parting('binary64', parts64)}; ${parting('binary32', parts32)}. ` +
      `Шаги 1–${n}. ${faultWords(answer)}`;
    f.setCsv(async () => (await workers.csv())?.[0].csv ?? null);
    f.status.textContent = '';
  }

  model.addEventListener('change', compute);
  f.details.addEventListener('toggle', () => { if (f.details.open) compute(); });
  return { element: f.details, open: () => f.details.open, compute,
           tabStops: () => f.tabStops(() => [model]) };
}
