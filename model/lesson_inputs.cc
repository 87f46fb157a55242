/*
 * Converts the window's text fields one after another into the numbers a run starts from, and maps
 * a recurrence to its model number by its place in a table.
 */
#include "model/lesson_inputs.h"

#include "numeric/store_double.h"
#include "numeric/text/str_to_int.h"
#include "numeric/text/text_to_float.h"

namespace {
double ReadFloat(const TRunWindow& window, TField field) {
  return StoreDouble(StrToFloat(window.FieldText(field)));
}
}  // namespace

TLessonInputs ReadLessonInputs(const TRunWindow& window) {
  TLessonInputs in;
  in.K.A = ReadFloat(window, TField::EditA);
  in.K.B = ReadFloat(window, TField::EditB);
  in.K.C = ReadFloat(window, TField::EditC);
  in.K.D = ReadFloat(window, TField::EditD);
  // G comes before F: if neither converts, the error raised is G's.
  in.K.G = ReadFloat(window, TField::EditG);
  in.K.F = ReadFloat(window, TField::EditF);
  in.Start.X = ReadFloat(window, TField::EditX);
  in.Start.Y = ReadFloat(window, TField::EditY);
  in.N = StrToInt(window.FieldText(TField::EditN));
  return in;
}

int ModelNumber(TRecurrence r) {
  // The table's order sets the numbers: LimitedGrowth at index 1 gives 2, while PreyPredator, not
  // listed, falls through to 0.
  for (std::size_t i = 0; i < std::size(kOneVariableModels); ++i) {
    if (kOneVariableModels[i] == r) return static_cast<int>(i) + 1;
  }
  return 0;
}
