// The "Property Settings" dialog of MATCHPROP: 17 check boxes in two group
// boxes, the six properties no entity has greyed. The settings table and
// the command are model code (commands/utility/CmdProps.h); this window only
// shows and reads a settings word.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;

class TMatchPropForm : public QDialog {
 public:
  explicit TMatchPropForm(QWidget* Parent = nullptr);
  std::array<QCheckBox*, 17> CheckBoxes{};
};

// Builds the dialog in code from design sizes at 96 dots per inch.
void BuildMatchPropForm(TMatchPropForm& Form, std::int32_t Settings);
// The settings word of the ticked boxes.
std::int32_t ReadMatchPropForm(const TMatchPropForm& Form);
// Sets ShowMatchPropSettingsProc to show the dialog modally.
void RegisterMatchPropDialog();
