// TVLStatusBar: the themed status bar at the foot of the main window. It
// paints a row of panels laid out left to right by their widths (the last
// one takes the rest of the bar), or one simple text, in the current theme's
// font and colours, and follows theme changes. Owner-drawn panels are painted
// by the application through OnDrawPanel; PanelRect tells which panel a click
// hit.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TVLStatusBar;
class TVLTheme;

enum class TStatusPanelStyle { psText, psOwnerDraw };
enum class TStatusPanelAlignment { taLeftJustify, taRightJustify, taCenter };

class TVLStatusPanel {
 public:
  explicit TVLStatusPanel(TVLStatusBar* AOwner) : Owner(AOwner) {}

  const std::string& Text() const { return Text_; }
  int Width() const { return Width_; }
  TStatusPanelStyle Style() const { return Style_; }
  TStatusPanelAlignment Alignment() const { return Alignment_; }
  // Each setter repaints the bar when the value changes; a negative width is 0.
  void SetText(const std::string& Value);
  void SetWidth(int Value);
  void SetStyle(TStatusPanelStyle Value);
  void SetAlignment(TStatusPanelAlignment Value);
  // Copies text, width, style and alignment, and repaints.
  void Assign(const TVLStatusPanel& Source);

 private:
  void Changed();
  TVLStatusBar* Owner;
  std::string Text_;
  int Width_ = 50;
  TStatusPanelStyle Style_ = TStatusPanelStyle::psText;
  TStatusPanelAlignment Alignment_ = TStatusPanelAlignment::taLeftJustify;
};

// The bar's panels, owned by the bar.
class TVLStatusPanels {
 public:
  explicit TVLStatusPanels(TVLStatusBar* AOwner) : Owner(AOwner) {}
  TVLStatusPanel& Add();
  TVLStatusPanel& operator[](int Index) { return *Items_.at(static_cast<std::size_t>(Index)); }
  const TVLStatusPanel& operator[](int Index) const { return *Items_.at(static_cast<std::size_t>(Index)); }
  int Count() const { return static_cast<int>(Items_.size()); }
  void Clear();
  // Copies Source's panels (a collection assignment).
  void Assign(const TVLStatusPanels& Source);
  // Repaints the owner, unless it is being destroyed.
  void Update();

 private:
  TVLStatusBar* Owner;
  std::vector<std::unique_ptr<TVLStatusPanel>> Items_;
};

class TVLStatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit TVLStatusBar(QWidget* Parent = nullptr);
  ~TVLStatusBar() override;

  static constexpr int DefaultWidth = 400, DefaultHeight = 24;

  TVLStatusPanels& Panels() { return Panels_; }
  void SetPanels(const TVLStatusPanels& Source) { Panels_.Assign(Source); }
  bool SimplePanel() const { return SimplePanel_; }
  void SetSimplePanel(bool Value);
  const std::string& SimpleText() const { return SimpleText_; }
  void SetSimpleText(const std::string& Value);
  // Whether the bar is laid out along its parent's bottom edge (a theme
  // change then keeps the bottom edge where it is).
  bool AlignBottom = true;

  // Panel Index in client coordinates; the empty rectangle out of range.
  QRect PanelRect(int Index) const;
  // The panel under client x, or -1.
  int PanelAt(int X) const;
  // n pixels at 96 pixels per inch scaled to the bar's screen.
  int ScaleDPI(int N) const;
  // The theme listener: font, colours and height from the current theme.
  void ThemeChanged();

  std::function<void(TVLStatusBar& Bar, TVLStatusPanel& Panel, const QRect& Rect)> OnDrawPanel;
  // Mouse presses, with the panel hit (-1 for none).
  std::function<void(int Panel, Qt::MouseButton Button, QPoint Pos)> OnPanelClick;
  std::function<void(int Panel)> OnPanelDblClick;

  bool Destroying() const { return Destroying_; }
  // Pixels per inch override for tests (0: from the screen).
  int PixelsPerInchOverride = 0;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

 private:
  TVLStatusPanels Panels_;
  bool SimplePanel_ = false;
  std::string SimpleText_;
  bool Destroying_ = false;
};
