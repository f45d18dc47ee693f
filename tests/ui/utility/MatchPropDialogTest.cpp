// The "Property Settings" dialog of MATCHPROP on Qt's offscreen platform:
// its boxes follow the settings word, the greyed ones can never be ticked,
// and what it reads back is the word of the ticked boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>

#include "commands/utility/CmdProps.h"
#include "ui/utility/MatchPropDialog.h"

namespace {

TEST(MatchPropDialog, BoxesFollowTheSettingsAndGreyedOnesStayClear) {
  TMatchPropForm form;
  BuildMatchPropForm(form, -1);  // every bit asked for
  EXPECT_EQ(form.windowTitle(), "Property Settings");
  const QList<QGroupBox*> boxes = form.findChildren<QGroupBox*>();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0]->title(), "Basic Properties");
  EXPECT_EQ(boxes[1]->title(), "Special Properties");
  int enabled = 0;
  for (int bit = 0; bit < kMatchPropSettingCount; ++bit) {
    QCheckBox* box = form.CheckBoxes[static_cast<std::size_t>(bit)];
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), MatchPropSettingInfo(bit).Caption);
    EXPECT_EQ(box->parentWidget(), bit <= 7 ? boxes[0] : boxes[1]);
    EXPECT_EQ(box->isEnabled(), MatchPropSettingInfo(bit).Enabled);
    EXPECT_EQ(box->isChecked(), MatchPropSettingInfo(bit).Enabled);
    if (box->isEnabled()) ++enabled;
  }
  EXPECT_EQ(enabled, 11);
  EXPECT_EQ(ReadMatchPropForm(form), kMatchPropEnabled);
  // A ticked greyed box (only code can tick it) is still dropped.
  form.CheckBoxes[mpThickness]->setChecked(true);
  form.CheckBoxes[mpColor]->setChecked(false);
  EXPECT_EQ(ReadMatchPropForm(form), kMatchPropEnabled & ~1);
  for (QCheckBox* box : form.CheckBoxes) box->setChecked(false);
  EXPECT_EQ(ReadMatchPropForm(form), 0);
}

}  // namespace
