// The section «Исследовать» below the window and its values: four figures that the window
// cannot show, each computed by the core in workers of its own (lesson_pool.js) from the
// window's fields, and drawn here: the phase plane, the cobweb, the orbit diagram and the
// precision lesson. Nothing here computes the series; it only scales and draws them.
import { createLessonPool } from './lesson_pool.js';
import { createPhaseView } from './phase_view.js';
import { createCobwebView } from './cobweb_view.js';
import { createOrbitView } from './orbit_view.js';
import { createPrecisionView } from './precision_view.js';

export function createExplore({ separators, decimal, fieldTexts }) {
  const section = document.getElementById('Explore');
  const heading = document.createElement('h2');
  heading.id = 'ExploreHeading';
  heading.textContent = 'Исследовать';
  section.setAttribute('aria-labelledby', heading.id);
  section.append(heading);

  const context = {
    decimal,
    fieldTexts,
    pool: (workers) => createLessonPool({ separators, workers }),
  };
  const views = [createPhaseView(context), createCobwebView(context),
                 createOrbitView(context), createPrecisionView(context)];
  for (const view of views) section.append(view.element);

  // A run of the window: every open figure computed anew from the fields.
  function refresh() {
    for (const view of views) if (view.open()) view.compute();
  }

  // The section's tab stops in document order: each figure's summary, and its controls
  // while it is open.
  function tabStops() {
    return views.flatMap((view) => view.tabStops());
  }

  return { refresh, tabStops };
}
