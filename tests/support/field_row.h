#pragma once

#include <array>
#include <string>

#include "model/run_window.h"

// A test's row of field texts, each named by its field, written with designated initializers
// ({.A = "2", .N = "4"}) so that a new field shifts no row; a field a row leaves out is empty.
// It stands in for the window's fields, in TField's order, where a test hands them on.
struct TFieldRow {
  std::string A, B, C, D, F, G, X1, Y1, N;

  std::string& operator[](TField field);
  const std::string& operator[](TField field) const;
  operator std::array<std::string, kFieldCount>() const;
  friend bool operator==(const TFieldRow&, const TFieldRow&) = default;
};

// Each field's member and its name in a row, indexed by TField.
struct TFieldRowMember {
  std::string TFieldRow::*Member;
  const char* Name;
};
inline constexpr auto kFieldRowMembers = [] {
  std::array<TFieldRowMember, kFieldCount> members{};
  members[FieldIndex(TField::EditA)] = {&TFieldRow::A, "A"};
  members[FieldIndex(TField::EditB)] = {&TFieldRow::B, "B"};
  members[FieldIndex(TField::EditC)] = {&TFieldRow::C, "C"};
  members[FieldIndex(TField::EditD)] = {&TFieldRow::D, "D"};
  members[FieldIndex(TField::EditF)] = {&TFieldRow::F, "F"};
  members[FieldIndex(TField::EditG)] = {&TFieldRow::G, "G"};
  members[FieldIndex(TField::EditX)] = {&TFieldRow::X1, "X1"};
  members[FieldIndex(TField::EditY)] = {&TFieldRow::Y1, "Y1"};
  members[FieldIndex(TField::EditN)] = {&TFieldRow::N, "N"};
  return members;
}();
constexpr bool EveryFieldHasARowMember() {
  for (const TFieldRowMember& m : kFieldRowMembers) {
    if (m.Name == nullptr) return false;
  }
  return sizeof(TFieldRow) == kFieldCount * sizeof(std::string);
}
static_assert(EveryFieldHasARowMember(),
              "TFieldRow has a member for each TField, and kFieldRowMembers names it");

inline std::string& TFieldRow::operator[](TField field) {
  return this->*kFieldRowMembers[FieldIndex(field)].Member;
}
inline const std::string& TFieldRow::operator[](TField field) const {
  return this->*kFieldRowMembers[FieldIndex(field)].Member;
}
inline TFieldRow::operator std::array<std::string, kFieldCount>() const {
  std::array<std::string, kFieldCount> texts;
  for (std::size_t f = 0; f < kFieldCount; ++f) texts[f] = this->*kFieldRowMembers[f].Member;
  return texts;
}
