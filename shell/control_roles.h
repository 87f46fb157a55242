#pragma once

#include <optional>
#include <string_view>

#include "model/run_window.h"

// What a control of the layout table is to the run: one of the nine fields, one of the
// five result labels, or neither.
std::optional<TField> FieldOfControl(std::string_view name);
std::optional<TResultLabel> ResultLabelOfControl(std::string_view name);

// The label that captions a field or a result label on its row ("a=  " before EditA,
// "Xn=  " before Label7).
std::string_view CaptionOfField(TField field);
std::string_view CaptionOfResultLabel(TResultLabel label);
