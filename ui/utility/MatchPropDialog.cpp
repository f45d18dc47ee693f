#include "ui/utility/MatchPropDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "commands/utility/CmdProps.h"

namespace {

// A design length at 96 dpi on this dialog's screen.
int S(const QWidget& W, int N) { return static_cast<int>(std::lround(N * W.logicalDpiX() / 96.0)); }

}  // namespace

TMatchPropForm::TMatchPropForm(QWidget* Parent) : QDialog(Parent) {}

void BuildMatchPropForm(TMatchPropForm& Form, std::int32_t Settings) {
  constexpr int W = 474;
  Form.setWindowTitle("Property Settings");
  auto* basic = new QGroupBox("Basic Properties", &Form);
  basic->setGeometry(S(Form, 12), S(Form, 12), S(Form, W), S(Form, 120));
  auto* special = new QGroupBox("Special Properties", &Form);
  special->setGeometry(S(Form, 12), S(Form, 12 + 120 + 12), S(Form, W), S(Form, 120));
  for (int bit = 0; bit < kMatchPropSettingCount; ++bit) {
    QGroupBox* box = bit <= 7 ? basic : special;
    const int k = bit <= 7 ? bit : bit - 8;
    const TMatchPropSettingInfo& info = MatchPropSettingInfo(bit);
    auto* check = new QCheckBox(info.Caption, box);
    check->setGeometry(S(Form, (k % 3) * 150 + 12), S(Form, (k / 3) * 24 + 4 + 16), S(Form, 142), S(Form, 22));
    check->setEnabled(info.Enabled);
    check->setChecked(info.Enabled && (Settings & (1 << bit)) != 0);
    Form.CheckBoxes[static_cast<std::size_t>(bit)] = check;
  }
  const int labelTop = 12 + 120 + 12 + 120 + 6;
  auto* note = new QLabel("Greyed properties do not exist on Velmo objects.", &Form);
  note->setGeometry(S(Form, 12), S(Form, labelTop), S(Form, W), S(Form, 18));
  const int buttonTop = labelTop + 26;
  auto* ok = new QPushButton("OK", &Form);
  ok->setGeometry(S(Form, W - 172), S(Form, buttonTop), S(Form, 88), S(Form, 28));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &Form, &QDialog::accept);
  auto* cancel = new QPushButton("Cancel", &Form);
  cancel->setGeometry(S(Form, W - 76), S(Form, buttonTop), S(Form, 88), S(Form, 28));
  QObject::connect(cancel, &QPushButton::clicked, &Form, &QDialog::reject);
  Form.setFixedSize(S(Form, W + 24), S(Form, buttonTop + 28 + 12));
}

std::int32_t ReadMatchPropForm(const TMatchPropForm& Form) {
  std::int32_t settings = 0;
  for (int bit = 0; bit < kMatchPropSettingCount; ++bit) {
    const QCheckBox* check = Form.CheckBoxes[static_cast<std::size_t>(bit)];
    if (check != nullptr && check->isEnabled() && check->isChecked()) settings |= 1 << bit;
  }
  return settings;
}

void RegisterMatchPropDialog() {
  ShowMatchPropSettingsProc = [](std::int32_t& Settings) {
    TMatchPropForm form;
    BuildMatchPropForm(form, Settings);
    if (form.exec() != QDialog::Accepted) return false;
    Settings = ReadMatchPropForm(form);
    return true;
  };
}
