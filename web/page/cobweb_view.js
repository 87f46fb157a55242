// CobwebView: the map y = f(x) of a one-variable model over the range its values visit,
// the diagonal y = x, and the staircase of the first steps.
import { createFigure, drawable, extent, faultWords, frame, kColors, kModelNames } from './figure.js';

export function createCobwebView({ decimal, fieldTexts, pool }) {
  const f = createFigure({
    id: 'CobwebView', title: 'Диаграмма Ламерея (паутина)', fileName: 'talovir-cobweb.csv',
    description: 'Отображение y = f(x) модели, диагональ y = x и лестница первых шагов.',
  });
  const model = f.select('CobwebModel', 'Модель', kModelNames, '2');
  let workers = null;

  async function compute() {
    workers ??= pool(1);
    const answers = await f.request(workers, [{ type: 'lesson', series: 'cobweb',
                                                model: Number(model.value), fields: fieldTexts() }]);
    if (answers === null) return;
    const [answer] = answers;
    if (answer.status === 1) {
      f.status.textContent = faultWords(answer);
      return;
    }
    const drawn = new Float64Array(answer.bytes);
    const count = drawn[0];
    const values = drawn.subarray(1, 1 + count);
    const map = drawn.subarray(1 + count);
    const mapX = map.filter((_, i) => i % 2 === 0);
    const mapY = map.filter((_, i) => i % 2 === 1);
    const range = drawable(extent([...values, ...mapX]));
    const yRange = extent([...values, ...mapY]);
    const scale = frame(range, drawable(yRange));
    f.axes(scale, 'Xn', 'Xn+1', decimal);
    f.polyline(scale, [scale.x0, scale.x1], [scale.x0, scale.x1], kColors.diagonal);
    f.polyline(scale, mapX, mapY, kColors.map, 2);
    const sx = [];
    const sy = [];
    for (let i = 0; i + 1 < values.length; ++i) {
      sx.push(values[i], values[i]);
      sy.push(i === 0 ? values[0] : values[i], values[i + 1]);
    }
    if (values.length > 1) {
      sx.push(values[values.length - 1]);
      sy.push(values[values.length - 1]);
    }
    f.polyline(scale, sx, sy, kColors.stair);
    if (values.length > 0) f.mark(scale, values[0], values[0], kColors.start);
    f.showLegend([[kColors.map, 'y = f(x)'], [kColors.diagonal, 'y = x'],
                  [kColors.stair, `лестница: ${Math.max(values.length - 1, 0)} шагов`],
                  [kColors.start, 'начало X1']]);
    f.caption.textContent = `Паутина модели «${kModelNames[Number(model.value) - 1][1]}»: ` +
      `${values.length} значений X. ${faultWords(answer)}`;
    f.setCsv(async () => (await workers.csv())?.[0].csv ?? null);
    f.status.textContent = '';
  }

  model.addEventListener('change', compute);
  f.details.addEventListener('toggle', () => { if (f.details.open) compute(); });
  return { element: f.details, open: () => f.details.open, compute,
           tabStops: () => f.tabStops(() => [model]) };
}
