/*
 * Finds a control's group by geometry alone, the table's order deciding between groups that
 * overlap.
 */
#include "shell/form_groups.h"

namespace {
bool Holds(const TControlBounds& outer, const TControlBounds& inner) {
  // Shared edges count as inside, so Panel1, whose bounds equal its group's, is held.
  return inner.Left >= outer.Left && inner.Top >= outer.Top &&
         inner.Left + inner.Width <= outer.Left + outer.Width &&
         inner.Top + inner.Height <= outer.Top + outer.Height;
}
}  // namespace

const TControlGroup* GroupOfControl(const TControlRow& row) {
  for (const TControlGroup& group : kForm1Groups) {
    if (Holds(group.Bounds, row.Bounds)) return &group;
  }
  return nullptr;
}
