#include "shell/control_roles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/form_layout.h"
#include "shell/tab_order.h"

namespace {

// Every field and result label of the run is exactly one control of the layout table, an
// edit field or a label respectively, and no other control has a role.
TEST(ControlRoles, EachFieldAndResultLabelIsOneControlOfTheLayout) {
  std::set<TField> fields;
  std::set<TResultLabel> labels;
  for (const TControlRow& row : kForm1Controls) {
    if (const auto field = FieldOfControl(row.Name)) {
      EXPECT_EQ(row.Kind, TControlKind::Edit) << row.Name;
      EXPECT_TRUE(fields.insert(*field).second) << row.Name;
    }
    if (const auto label = ResultLabelOfControl(row.Name)) {
      EXPECT_EQ(row.Kind, TControlKind::Label) << row.Name;
      EXPECT_EQ(std::string(row.Text), row.Name) << "a result label starts with its own name";
      EXPECT_TRUE(labels.insert(*label).second) << row.Name;
    }
  }
  EXPECT_EQ(fields.size(), kFieldCount);
  EXPECT_EQ(labels.size(), kResultLabelCount);
  EXPECT_EQ(FieldOfControl("EditF"), TField::EditF);
  EXPECT_EQ(ResultLabelOfControl("Label23"), TResultLabel::Label23);
  EXPECT_EQ(FieldOfControl("Label7"), std::nullopt);
  EXPECT_EQ(ResultLabelOfControl("Label1"), std::nullopt);
}

// Tab visits the nine fields in their order, then the button.
TEST(ControlRoles, TabOrderIsTheFieldsThenTheButton) {
  std::string order;
  for (int stop = 0; stop < static_cast<int>(kTabStopCount); ++stop) {
    for (const TControlRow& row : kForm1Controls) {
      if (row.TabOrder == stop) order += std::string(row.Name) + " ";
    }
  }
  EXPECT_EQ(order, "EditA EditB EditC EditD EditF EditG EditX EditY EditN Button1 ");
}

}  // namespace
