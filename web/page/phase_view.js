// PhaseView: prey X against predators Y of the prey-predator model, steps 1 to n joined in
// order, the start and the last point marked.
import { createFigure, extent, faultWords, frame, kColors } from './figure.js';

export function createPhaseView({ decimal, fieldTexts, pool }) {
  const f = createFigure({
    id: 'PhaseView', title: 'Фазовая плоскость', fileName: 'talovir-phase.csv',
    description: 'Жертвы X и хищники Y модели «хищник – жертва» по шагам, точки соединены по порядку.',
  });
  let workers = null;

  async function compute() {
    workers ??= pool(1);
    const answers = await f.request(workers, [{ type: 'lesson', series: 'phase', fields: fieldTexts() }]);
    if (answers === null) return;
    const [answer] = answers;
    if (answer.status === 1) {
      f.status.textContent = faultWords(answer);
      return;
    }
    const drawn = new Float64Array(answer.bytes);
    const n = drawn.length / 2;
    const xs = drawn.filter((_, i) => i % 2 === 0);
    const ys = drawn.filter((_, i) => i % 2 === 1);
    const scale = frame(extent(xs), extent(ys));
    f.axes(scale, 'X (жертвы)', 'Y (хищники)', decimal);
    f.polyline(scale, xs, ys, kColors.line);
    if (n > 0) {
      f.mark(scale, xs[0], ys[0], kColors.start);
      f.mark(scale, xs[n - 1], ys[n - 1], kColors.last);
    }
    f.showLegend([[kColors.line, 'траектория по шагам'], [kColors.start, 'начало (шаг 1)'],
                  [kColors.last, `последняя точка (шаг ${n})`]]);
    f.caption.textContent = `Фазовая плоскость: ${n} точек (X, Y), шаги 1–${n}. ${faultWords(answer)}`;
    f.setCsv(async () => (await workers.csv())?.[0].csv ?? null);
    f.status.textContent = '';
  }

  f.details.addEventListener('toggle', () => { if (f.details.open) compute(); });
  return { element: f.details, open: () => f.details.open, compute, tabStops: () => f.tabStops(() => []) };
}
