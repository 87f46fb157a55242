#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/run_window.h"
#include "tests/support/field_row.h"

// A table of whole runs, made once on x86-64 by the step-by-step reference with the x87
// unit's arithmetic and committed (tests/model/run_table.inc). Every machine runs the
// program on the same fields and must see the same row: the table is what shows that a
// run's bits do not depend on the machine or on which Extended computes them.
//
// Every row runs under the separators "." (decimal) and "," (thousands).

using TRunFields = std::array<std::string, kFieldCount>;  // in TField's order

// A row's texts are std::string, or std::string_view in a constant table that compiles to
// data (see TFieldRowOf); Owned turns a table of literals into one of strings.
template <class Text>
struct TRunTableInputOf {
  Text What;  // what the row exercises
  TFieldRowOf<Text> Fields;
};
using TRunTableInput = TRunTableInputOf<std::string>;
using TLiteralRunTableInput = TRunTableInputOf<std::string_view>;

template <class Text>
struct TRunTableRowOf {
  Text What;
  TFieldRowOf<Text> Fields;
  std::array<Text, kResultLabelCount> Captions;  // the result labels after the run, Label7 first
  Text Fault;                                    // "<class>: <message>", empty when the run ended
  // Each curve's value after N updates as the bits of a double in hex, stepped alone
  // without drawing: "overflow" where a store overflowed first, empty where a field does
  // not convert.
  std::array<Text, kResultLabelCount> FinalBits;
  std::uint64_t PictureHash = 0;  // FNV-1a 64 of the raster's bytes; 0 without a picture

  friend bool operator==(const TRunTableRowOf&, const TRunTableRowOf&) = default;
};
using TRunTableRow = TRunTableRowOf<std::string>;
using TLiteralRunTableRow = TRunTableRowOf<std::string_view>;

std::vector<TRunTableInput> Owned(std::span<const TLiteralRunTableInput> inputs);
std::vector<TRunTableRow> Owned(std::span<const TLiteralRunTableRow> rows);

// The inputs of the table: chosen cases, then sets drawn from a fixed seed.
std::vector<TRunTableInput> RunTableInputs();

// What a run leaves that the table records: captions, fault and picture hash, from a
// first run of `run` on a new window. It and FinalBits set DefaultFormatSettings to the
// table's separators.
struct TRunSeen {
  std::array<std::string, kResultLabelCount> Captions;
  std::string Fault;
  std::uint64_t PictureHash = 0;
};
TRunSeen SeeRun(const TRunFields& fields, const std::function<void(TRunWindow&)>& run);

// Each curve's final bits, the fields converted and the recurrences stepped N times with
// ReferenceStep.
std::array<std::string, kResultLabelCount> FinalBits(const TFieldRow& fields);

// A row as the step-by-step reference computes it.
TRunTableRow ComputeRunTableRow(const TRunTableInput& input);

// The text of tests/model/run_table.inc for these rows, its header comment included.
std::string FormatRunTable(const std::vector<TRunTableRow>& rows);

// The bits of a double in 16 lower-case hex digits.
std::string HexBits(double v);
