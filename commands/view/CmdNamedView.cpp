#include "commands/view/CmdNamedView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/draw/DrawCommands.h"
#include "commands/framework/CommandCanvasBridge.h"
#include "commands/utility/LayerUndo.h"
#include "commands/view/ViewAngles.h"
#include "core/NumberText.h"
#include "core/ProcessSettings.h"
#include "core/TextUtils.h"
#include "core/UcsFrame.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"

namespace velmo {

const char* const kVisualStyleNames[7] = {"Wireframe", "Hidden", "Flat", "Gouraud", "shaded with Edges", "X-ray",
                                          "Realistic"};

namespace {

// The code points of a UTF-8 text, one string each.
std::vector<std::string> CodePoints(std::string_view Text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < Text.size();) {
    std::size_t n = 1;
    const auto c = static_cast<unsigned char>(Text[i]);
    if (c >= 0xF0)
      n = 4;
    else if (c >= 0xE0)
      n = 3;
    else if (c >= 0xC0)
      n = 2;
    n = std::min(n, Text.size() - i);
    out.emplace_back(Text.substr(i, n));
    i += n;
  }
  return out;
}

bool MatchFrom(const std::vector<std::string>& N, std::size_t I, const std::vector<std::string>& P, std::size_t J) {
  // Iterative wildcard match with one back-tracking point per "*".
  std::size_t starP = std::string::npos, starN = 0;
  while (I < N.size()) {
    if (J < P.size() && (P[J] == "?" || SameTextAscii(P[J], N[I]))) {
      ++I;
      ++J;
    } else if (J < P.size() && P[J] == "*") {
      starP = J++;
      starN = I;
    } else if (starP != std::string::npos) {
      J = starP + 1;
      I = ++starN;
    } else {
      return false;
    }
  }
  while (J < P.size() && P[J] == "*") ++J;
  return J == P.size();
}

}  // namespace

bool IsValidViewName(std::string_view Name) {
  if (Name.empty()) return false;
  if (CodePoints(Name).size() > 255) return false;
  static constexpr std::string_view kBad = "\"*,/:;<=>?\\`|";
  return Name.find_first_of(kBad) == std::string_view::npos;
}

bool ViewNameMatches(std::string_view Name, std::string_view PatternList) {
  const std::vector<std::string> name = CodePoints(Name);
  std::size_t start = 0;
  while (start <= PatternList.size()) {
    std::size_t comma = PatternList.find(',', start);
    if (comma == std::string_view::npos) comma = PatternList.size();
    const std::string pattern = Trim(PatternList.substr(start, comma - start));
    if (!pattern.empty() && MatchFrom(name, 0, CodePoints(pattern), 0)) return true;
    start = comma + 1;
  }
  return false;
}

std::int32_t CurrentVisualStyle(const TCADCanvas* Canvas) { return Canvas != nullptr ? Canvas->DisplayMode : 0; }

void SetCurrentVisualStyle(TCADCanvas* Canvas, std::int32_t Style) {
  if (Canvas != nullptr) Canvas->DisplayMode = Style;
}

}  // namespace velmo

namespace {

constexpr TColor kOrange = 24768;
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr const char* kInvalidOption = "Invalid option keyword.";
constexpr const char* kLockedViewport = "The viewport is locked: unlock it to change its view.";

enum : std::int32_t {
  vsMain = 0,
  vsList = 1,
  vsDelete = 2,
  vsOrtho = 3,
  vsRestore = 4,
  vsSave = 5,
  vsWindowName = 6,
  vsFirstCorner = 7,
  vsOppositeCorner = 8,
  vsSettings = 9,
  vsCategorizeName = 10,
  vsCategory = 11,
  vsUcs = 12,
  vsLayerSnapshot = 13,
  vsStyleName = 14,
  vsStyle = 15,
  vsSectionName = 16,
  vsSection = 17,
};

TCADNamedViewList& Views(TCADCanvas* Canvas) { return Canvas->DrawingVars->GetNamedViews(); }

// The names of the section planes of a drawing. No entity class of the
// drawing is a section plane yet, so the list is empty until they exist.
std::vector<std::string> SectionPlaneNames(const TCADCanvas* /*Canvas*/) { return {}; }

// The 3-D camera set from stored state: target, angles, roll and the size
// of the view around the target.
void SetCameraState(TCADCanvas* Canvas, const TPoint3D& Target, double Azimuth, double Elevation, double Roll,
                    double Width, double Height) {
  Canvas->Camera.Mode = cmOrbit;
  Canvas->Camera.Target = Target;
  Canvas->Camera.Yaw = Azimuth - 360.0 * std::floor(Azimuth / 360.0);
  Canvas->Camera.Pitch = std::clamp(Elevation, -90.0, 90.0);
  Canvas->Camera.Roll = Roll;
  UpdateCameraMatrix(Canvas->Camera);
  Canvas->F3DMode = true;
  Canvas->SetViewWindow(-Width / 2.0, Width / 2.0, -Height / 2.0, Height / 2.0);
  Canvas->Invalidate();
}

}  // namespace

// ===========================================================================
// TNamedViewUndo
// ===========================================================================

TNamedViewUndo::TNamedViewUndo(TCADCanvas* ACanvas, const TCADNamedViewArray& ABefore,
                               const TCADNamedViewArray& AAfter, std::string ADescription)
    : Canvas(ACanvas), DescriptionText(std::move(ADescription)), Before(ABefore), After(AAfter) {}

void TNamedViewUndo::Execute() {
  Views(Canvas).SetAll(After);
  Canvas->Modified();
}

void TNamedViewUndo::Undo() {
  Views(Canvas).SetAll(Before);
  Canvas->Modified();
}

void TNamedViewUndo::Description(std::string& Text) const { Text = DescriptionText; }

// ===========================================================================
// Start, prompts and input
// ===========================================================================

TViewCmd::~TViewCmd() { EndRubberWindow(); }

void TViewCmd::Execute(const std::string& Args) { Start(vsMain, Args); }

void TNewViewCmd::Execute(const std::string& Args) { Start(vsSave, Args); }

void TViewGoCmd::Execute(const std::string& Args) { Start(vsRestore, Args); }

void TViewCmd::Start(std::int32_t FirstStep, const std::string& Args) {
  Step = FirstStep;
  if (Canvas() == nullptr) {
    Finish();
    return;
  }
  if (velmo::Trim(Args).empty()) {
    Ask(FirstStep);
    return;
  }
  std::vector<std::string> tokens;
  ParseCommandTokens(tokens, Args);
  if (tokens.empty()) tokens.emplace_back();
  for (const std::string& t : tokens) {
    if (Finished) return;
    Answer(t);
  }
}

bool TViewCmd::WholeLineStep() const {
  switch (Step) {
    case vsList:
    case vsDelete:
    case vsRestore:
    case vsSave:
    case vsWindowName:
    case vsCategorizeName:
    case vsCategory:
    case vsStyleName:
    case vsSectionName:
    case vsSection:
      return true;
    default:
      return false;
  }
}

void TViewCmd::Ask(std::int32_t NewStep) {
  Step = NewStep;
  InputMode = imText;
  switch (Step) {
    case vsMain:
      SetPrompt("Enter an option [?/Delete/Orthographic/Restore/Save/sEttings/Window]:");
      break;
    case vsList:
      SetPrompt("Enter view name(s) to list <*>:");
      break;
    case vsDelete:
      SetPrompt("Enter view name(s) to delete:");
      break;
    case vsOrtho:
      SetPrompt("Enter an option [Top/Bottom/Front/BAck/Left/Right] <Top>:");
      break;
    case vsRestore:
      SetPrompt("Enter view name to restore:");
      break;
    case vsSave:
    case vsWindowName:
      SetPrompt("Enter view name to save:");
      break;
    case vsFirstCorner:
      InputMode = imPoint;
      SetPointPrompt("Specify first corner:", false);
      break;
    case vsOppositeCorner:
      InputMode = imPoint;
      SetPointPrompt("Specify opposite corner:", false);
      break;
    case vsSettings:
      SetPrompt("Enter an option [Background/Categorize/Layer snapshot/live Section/Ucs/Visual style]:");
      break;
    case vsCategorizeName:
      SetPrompt("Enter view name to categorize or [?]:");
      break;
    case vsCategory:
      SetPrompt("Enter category name or [?]:");
      break;
    case vsUcs:
      SetPrompt(velmo::ProcessSettings().UCSVIEW != 0 ? "Save current UCS with named views? [Yes/No] <Yes>:"
                                                       : "Save current UCS with named views? [Yes/No] <No>:");
      break;
    case vsLayerSnapshot:
      SetPrompt(velmo::ProcessSettings().NamedViewLayerSnapshot ? "Save layer snapshot with view? [Yes/No] <Yes>:"
                                              : "Save layer snapshot with view? [Yes/No] <No>:");
      break;
    case vsStyleName:
      SetPrompt("Enter view name to set visual style or [?]:");
      break;
    case vsStyle:
      SetPrompt(
          "Enter an option [?/Current/None/Wireframe/Hidden/Flat/Gouraud/shaded with Edges/X-ray/Realistic] "
          "<Current>:");
      break;
    case vsSectionName:
      SetPrompt("Enter view name to set live section or [?]:");
      break;
    case vsSection:
      SetPrompt("Enter section plane name or [?/None] <None>:");
      break;
    default:
      break;
  }
  // Names may hold blanks: the whole line is one answer.
  FreeTextPrompt = WholeLineStep();
}

void TViewCmd::TextInput(const std::string& Text) {
  if (WholeLineStep()) {
    Answer(velmo::Trim(Text));
    return;
  }
  std::vector<std::string> tokens;
  ParseCommandTokens(tokens, Text);
  if (tokens.empty()) tokens.emplace_back();
  for (const std::string& t : tokens) {
    if (Finished) return;
    Answer(t);
  }
}

void TViewCmd::PointInput(const TPoint3D& P, bool /*Typed*/, velmo::TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  if (Step == vsFirstCorner || Step == vsOppositeCorner) HandlePoint(P);
}

void TViewCmd::MouseMove(const TPoint3D& /*P*/, velmo::TShiftState /*Shift*/) {
  if (RubberWindow && Canvas() != nullptr) Canvas()->Invalidate();
}

void TViewCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  EndRubberWindow();
  Finish();
}

void TViewCmd::EndRubberWindow() {
  if (!RubberWindow) return;
  RubberWindow = false;
  if (velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this)) bridge->EndRubberWindow();
}

void TViewCmd::HandlePoint(const TPoint3D& P) {
  if (Step == vsFirstCorner) {
    FirstCorner = P;
    if (velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this)) {
      bridge->BeginRubberWindow(bridge->WorldToScreen(P));
      RubberWindow = true;
    }
    Ask(vsOppositeCorner);
    return;
  }
  EndRubberWindow();
  SaveWindow(FirstCorner, P);
  Finish();
}

bool TViewCmd::TakeExistingName(const std::string& Answer) {
  if (Answer == "?") {
    List("*");
    Ask(Step);
    return false;
  }
  if (Views(Canvas()).IndexOf(Answer) < 0) {
    Message(velmo::Format("Cannot find view \"%s\".", {Answer}), clCmdError);
    Ask(Step);
    return false;
  }
  ViewName = Answer;
  return true;
}

void TViewCmd::Answer(const std::string& Text) {
  const std::string answer = velmo::Trim(Text);
  // Enter ends the command, except where it stands for a default.
  if (answer.empty() && Step != vsList && Step != vsOrtho && Step != vsStyle && Step != vsSection) {
    EndRubberWindow();
    Finish();
    return;
  }
  std::string match;
  switch (Step) {
    case vsMain: {
      if (answer == "?") {
        Ask(vsList);
        return;
      }
      MatchOption(match, answer, "?/Delete/Orthographic/Restore/Save/sEttings/Window");
      if (match == "Delete")
        Ask(vsDelete);
      else if (match == "Orthographic")
        Ask(vsOrtho);
      else if (match == "Restore")
        Ask(vsRestore);
      else if (match == "Save")
        Ask(vsSave);
      else if (match == "sEttings")
        Ask(vsSettings);
      else if (match == "Window")
        Ask(vsWindowName);
      else {
        Message(kInvalidOption, clCmdError);
        Ask(vsMain);
      }
      return;
    }
    case vsList:
      List(answer.empty() ? "*" : answer);
      Finish();
      return;
    case vsDelete:
      DeleteViews(answer);
      Finish();
      return;
    case vsOrtho:
      Orthographic(answer.empty() ? "Top" : answer);
      return;
    case vsRestore:
      Restore(answer);
      Finish();
      return;
    case vsSave:
    case vsWindowName: {
      if (!velmo::IsValidViewName(answer)) {
        Message("Invalid view name.", clCmdError);
        Ask(Step);
        return;
      }
      if (Step == vsWindowName) {
        ViewName = answer;
        Ask(vsFirstCorner);
        return;
      }
      TCADNamedView view;
      if (Capture(view)) SaveView(view, answer);
      Finish();
      return;
    }
    case vsFirstCorner:
    case vsOppositeCorner: {
      TPoint3D p;
      velmo::TCommandCanvasBridge* bridge = velmo::CommandBridge(*this);
      if (bridge != nullptr && bridge->ParseCoordinateText(answer, p)) {
        bridge->SetLastPoint(p);
        HandlePoint(p);
        return;
      }
      Message("Invalid point.", clCmdError);
      Ask(Step);
      return;
    }
    case vsSettings:
      MatchOption(match, answer, "Background/Categorize/Layer snapshot/live Section/Ucs/Visual style");
      if (match == "Categorize")
        Ask(vsCategorizeName);
      else if (match == "Ucs")
        Ask(vsUcs);
      else if (match == "Layer snapshot")
        Ask(vsLayerSnapshot);
      else if (match == "Visual style")
        Ask(vsStyleName);
      else if (match == "live Section")
        Ask(vsSectionName);
      else if (match == "Background") {
        Message("View backgrounds are not available in Velmo (the drawing area has one background colour).",
                kOrange);
        Finish();
      } else {
        Message(kInvalidOption, clCmdError);
        Ask(vsSettings);
      }
      return;
    case vsCategorizeName:
      if (TakeExistingName(answer)) Ask(vsCategory);
      return;
    case vsCategory: {
      if (answer == "?") {
        std::vector<std::string> categories;
        for (const TCADNamedView& v : Views(Canvas()).Views) {
          if (v.Category.empty()) continue;
          const bool seen = std::any_of(categories.begin(), categories.end(),
                                        [&](const std::string& c) { return velmo::SameTextAscii(c, v.Category); });
          if (!seen) categories.push_back(v.Category);
        }
        std::sort(categories.begin(), categories.end(), [](const std::string& A, const std::string& B) {
          return velmo::CompareTextAscii(A, B) < 0;
        });
        if (categories.empty()) Message("No view categories.", clCmdDefaultColor);
        for (const std::string& c : categories) Message(c, clCmdDefaultColor);
        Ask(vsCategory);
        return;
      }
      TCADNamedViewArray before;
      Views(Canvas()).GetAll(before);
      if (Views(Canvas()).SetCategory(ViewName, answer)) Record(before, "VIEW Categorize");
      Finish();
      return;
    }
    case vsUcs:
    case vsLayerSnapshot:
      MatchOption(match, answer, "Yes/No");
      if (match.empty()) {
        Message(kInvalidOption, clCmdError);
        Ask(Step);
        return;
      }
      if (Step == vsUcs)
        velmo::ProcessSettings().UCSVIEW = match == "Yes" ? 1 : 0;
      else
        velmo::ProcessSettings().NamedViewLayerSnapshot = match == "Yes";
      Finish();
      return;
    case vsStyleName:
      if (TakeExistingName(answer)) Ask(vsStyle);
      return;
    case vsStyle: {
      if (answer == "?") {
        for (const char* name : velmo::kVisualStyleNames) Message(std::string("  ") + name, clCmdDefaultColor);
        Ask(vsStyle);
        return;
      }
      if (answer.empty())
        match = "Current";
      else
        MatchOption(match, answer,
                    "?/Current/None/Wireframe/Hidden/Flat/Gouraud/shaded with Edges/X-ray/Realistic");
      if (match.empty() || match == "?") {
        Message(kInvalidOption, clCmdError);
        Ask(vsStyle);
        return;
      }
      TCADNamedViewList& list = Views(Canvas());
      const int index = list.IndexOf(ViewName);
      if (index >= 0) {
        TCADNamedViewArray before;
        list.GetAll(before);
        TCADNamedView view;
        list.GetView(index, view);
        if (match == "None") {
          view.HasVisualStyle = false;
        } else if (match == "Current") {
          TCADCanvas* canvas = Canvas();
          view.HasVisualStyle = true;
          view.VisualStyle = velmo::CurrentVisualStyle(canvas->HostCanvas != nullptr ? canvas->HostCanvas : canvas);
        } else {
          for (int i = 0; i < 7; ++i)
            if (match == velmo::kVisualStyleNames[i]) view.VisualStyle = i;
          view.HasVisualStyle = true;
        }
        list.AddOrReplace(view);
        Record(before, "VIEW Visual style");
      }
      Finish();
      return;
    }
    case vsSectionName:
      if (TakeExistingName(answer)) Ask(vsSection);
      return;
    case vsSection: {
      const std::vector<std::string> planes = SectionPlaneNames(ModelCanvas());
      if (answer == "?") {
        if (planes.empty()) Message("The drawing has no section planes.", clCmdDefaultColor);
        for (const std::string& p : planes) Message("  " + p, clCmdDefaultColor);
        Ask(vsSection);
        return;
      }
      std::string plane;
      if (!answer.empty() && !velmo::SameTextAscii(answer, "N") && !velmo::SameTextAscii(answer, "None")) {
        for (const std::string& p : planes)
          if (velmo::SameTextAscii(p, answer)) plane = p;
        if (plane.empty()) {
          Message(velmo::Format("Cannot find section plane \"%s\".", {answer}), clCmdError);
          Ask(vsSection);
          return;
        }
      }
      TCADNamedViewList& list = Views(Canvas());
      const int index = list.IndexOf(ViewName);
      if (index >= 0) {
        TCADNamedView view;
        list.GetView(index, view);
        if (view.PaperSpace) {
          Message("A live section is for model space views only.", kOrange);
        } else {
          TCADNamedViewArray before;
          list.GetAll(before);
          view.HasLiveSection = true;
          view.LiveSection = plane;
          list.AddOrReplace(view);
          Record(before, "VIEW Live section");
        }
      }
      Finish();
      return;
    }
    default:
      Finish();
      return;
  }
}

// ===========================================================================
// Capture and save
// ===========================================================================

TCADCanvas* TViewCmd::ModelCanvas() const {
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->HostCanvas != nullptr && canvas->HostCanvas != canvas &&
      canvas->ActiveViewport != nullptr)
    return canvas->HostCanvas;
  return canvas;
}

bool TViewCmd::IsLayoutCanvas() const {
  const TCADCanvas* canvas = Canvas();
  return canvas != nullptr && canvas->HostCanvas != nullptr && canvas->HostCanvas != canvas;
}

bool TViewCmd::Capture(TCADNamedView& View) {
  View = TCADNamedView{};
  TCADCanvas* canvas = Canvas();
  const TViewportParams& own = canvas->OwnView();
  if (canvas->F3DMode && canvas->ActiveViewport == nullptr) {
    const TCADCamera& cam = canvas->Camera;
    View.HasCamera = true;
    View.CamTarget = cam.Target;
    View.CamAzimuth = cam.Yaw;
    View.CamElevation = cam.Pitch;
    if (own.ScaleX > 1e-30 && own.ScaleY > 1e-30) {
      View.Width = canvas->ClientDrawWidth() / own.ScaleX;
      View.Height = canvas->ClientDrawHeight() / own.ScaleY;
    } else {
      View.Width = own.MaxX - own.MinX;
      View.Height = own.MaxY - own.MinY;
    }
    View.Twist = -cam.Roll * kDegToRad;
    View.CenterX = cam.Target.X;
    View.CenterY = cam.Target.Y;
    View.Perspective = canvas->Projection == pmPerspective;
  } else if (const ICanvasViewport* vp = canvas->ActiveViewport) {
    View.CenterX = vp->GetViewCenterX();
    View.CenterY = vp->GetViewCenterY();
    View.Width = vp->GetPaperWidth() * vp->GetViewScale();
    View.Height = vp->GetPaperHeight() * vp->GetViewScale();
    View.Twist = vp->GetTwistDegrees() * kDegToRad;
  } else {
    View.CenterX = (own.MinX + own.MaxX) / 2.0;
    View.CenterY = (own.MinY + own.MaxY) / 2.0;
    View.Width = own.MaxX - own.MinX;
    View.Height = own.MaxY - own.MinY;
    View.PaperSpace = IsLayoutCanvas();
    View.Twist = View.PaperSpace ? 0.0 : canvas->ViewTwist;
  }
  if (!(View.Width > 0.0) || !(View.Height > 0.0)) return false;
  CaptureExtras(View);
  return true;
}

void TViewCmd::CaptureExtras(TCADNamedView& View) {
  TCADCanvas* canvas = Canvas();
  TCADCanvas* model = ModelCanvas();
  if (velmo::ProcessSettings().UCSVIEW != 0) {
    TUcsFrame frame;
    model->GetUcsFrame(frame);
    View.HasUcs = true;
    View.UcsOrigin = frame.Origin;
    View.UcsXAxis = frame.XAxis;
    View.UcsYAxis = frame.YAxis;
    View.UcsOrthoType = frame.Ortho;
  }
  if (velmo::ProcessSettings().NamedViewLayerSnapshot) {
    TCADCanvas* doc = canvas->HostCanvas != nullptr ? canvas->HostCanvas : canvas;
    View.HasLayerSnapshot = true;
    View.LayerSnapshot.clear();
    for (TLayer* layer : doc->GetLayers())
      View.LayerSnapshot.push_back(
          TCADViewLayer{layer->Name, layer->Visible, layer->Frozen, layer->Locked, layer->Printable});
  }
  if (!View.PaperSpace) {
    const std::int32_t style = velmo::CurrentVisualStyle(canvas);
    if (View.HasCamera || style != 0) {
      View.HasVisualStyle = true;
      View.VisualStyle = style;
    }
  }
}

void TViewCmd::Record(const TCADNamedViewArray& Before, const std::string& Description) {
  TCADCanvas* canvas = Canvas();
  TCADNamedViewArray after;
  Views(canvas).GetAll(after);
  canvas->UndoManager->AddExecuted(std::make_unique<TNamedViewUndo>(canvas, Before, after, Description));
  canvas->Modified();
}

void TViewCmd::SaveView(TCADNamedView View, const std::string& Name) {
  TCADNamedViewList& list = Views(Canvas());
  View.Name = Name;
  const int existing = list.IndexOf(Name);
  if (existing >= 0) {
    TCADNamedView old;
    list.GetView(existing, old);
    View.Category = old.Category;
    View.HasLiveSection = old.HasLiveSection;
    View.LiveSection = old.LiveSection;
  }
  TCADNamedViewArray before;
  list.GetAll(before);
  list.AddOrReplace(View);
  Record(before, "VIEW Save");
}

void TViewCmd::SaveWindow(const TPoint3D& C1, const TPoint3D& P) {
  TCADCanvas* canvas = Canvas();
  if (canvas->F3DMode && canvas->ActiveViewport == nullptr) {
    Message("A window is picked in a plan view: return to one (PLAN) first, or save the 3D view with Save.",
            kOrange);
    return;
  }
  TCADNamedView view;
  if (const ICanvasViewport* vp = canvas->ActiveViewport) {
    const TPoint3D corner = vp->GetPaperCorner();
    const double pcx = corner.X + vp->GetPaperWidth() / 2.0, pcy = corner.Y + vp->GetPaperHeight() / 2.0;
    const double s = vp->GetViewScale();
    const double ax = (C1.X - pcx) * s + vp->GetViewCenterX(), ay = (C1.Y - pcy) * s + vp->GetViewCenterY();
    const double bx = (P.X - pcx) * s + vp->GetViewCenterX(), by = (P.Y - pcy) * s + vp->GetViewCenterY();
    view.CenterX = (ax + bx) / 2.0;
    view.CenterY = (ay + by) / 2.0;
    view.Width = std::abs(bx - ax);
    view.Height = std::abs(by - ay);
    view.Twist = vp->GetTwistDegrees() * kDegToRad;
  } else {
    view.PaperSpace = IsLayoutCanvas();
    view.Twist = view.PaperSpace ? 0.0 : canvas->ViewTwist;
    view.CenterX = (C1.X + P.X) / 2.0;
    view.CenterY = (C1.Y + P.Y) / 2.0;
    const double dx = P.X - C1.X, dy = P.Y - C1.Y;
    const double s = std::sin(view.Twist), c = std::cos(view.Twist);
    view.Width = std::abs(dx * c - dy * s);
    view.Height = std::abs(dy * c + dx * s);
  }
  if (view.Width <= 1e-12 || view.Height <= 1e-12) {
    Message("Invalid window.", clCmdError);
    return;
  }
  CaptureExtras(view);
  SaveView(view, ViewName);
}

// ===========================================================================
// Restore
// ===========================================================================

void TViewCmd::Restore(const std::string& Name) {
  TCADCanvas* canvas = Canvas();
  TCADNamedViewList& list = Views(canvas);
  const int index = list.IndexOf(Name);
  if (index < 0) {
    Message(velmo::Format("Cannot find view \"%s\".", {Name}), clCmdError);
    return;
  }
  TCADNamedView view;
  list.GetView(index, view);
  if (!(view.Height > 0.0)) {
    Message(velmo::Format("View \"%s\" has no size and cannot be restored.", {Name}), clCmdError);
    return;
  }
  if (!(view.Width > 0.0)) view.Width = view.Height;
  const double x1 = view.CenterX - view.Width / 2.0, x2 = view.CenterX + view.Width / 2.0;
  const double y1 = view.CenterY - view.Height / 2.0, y2 = view.CenterY + view.Height / 2.0;
  if (view.PaperSpace) {
    if (!IsLayoutCanvas()) {
      Message("A paper space view cannot be restored in the Model tab.", kOrange);
      return;
    }
    if (canvas->ActiveViewport != nullptr) canvas->DeactivateViewport();
    canvas->ZoomWindow(x1, y1, x2, y2);
    ApplyExtras(view, false);
    return;
  }
  if (IsLayoutCanvas()) {
    ICanvasViewport* vp = canvas->ActiveViewport;
    if (vp == nullptr) {
      Message("Double-click into a layout viewport to restore a model space view in it.", kOrange);
      return;
    }
    if (vp->IsViewLocked()) {
      Message(kLockedViewport, clCmdError);
      return;
    }
    if (vp->GetPaperWidth() <= 0.0 || vp->GetPaperHeight() <= 0.0) return;
    if (view.HasCamera) {
      Message("A layout viewport shows plan views only in Velmo: restore the 3D view in the Model tab.", kOrange);
      return;
    }
    // The viewport's rotation has no setter on the viewport seam yet; its
    // centre and scale follow the view.
    vp->SetViewCenter(view.CenterX, view.CenterY);
    vp->SetViewScale(std::max(view.Width / vp->GetPaperWidth(), view.Height / vp->GetPaperHeight()));
    canvas->ZoomScale(false, 1.0);
    ApplyExtras(view, false);
    return;
  }
  if (view.HasCamera) {
    canvas->SetProjection(view.Perspective ? pmPerspective : pmOrthographic);
    SetCameraState(canvas, view.CamTarget, view.CamAzimuth, view.CamElevation, -view.Twist / kDegToRad, view.Width,
                   view.Height);
  } else if (view.HasVisualStyle && view.VisualStyle != 0) {
    SetCameraState(canvas, TPoint3D{view.CenterX, view.CenterY, canvas->Camera.Target.Z}, 0.0, 90.0,
                   -view.Twist / kDegToRad, view.Width, view.Height);
  } else {
    if (canvas->F3DMode) velmo::ResetToPlanView(canvas);
    canvas->SetViewTwist(view.Twist);
    canvas->ZoomWindow(x1, y1, x2, y2);
  }
  ApplyExtras(view, true);
}

void TViewCmd::ApplyExtras(const TCADNamedView& View, bool OnCanvasItself) {
  TCADCanvas* canvas = Canvas();
  TCADCanvas* model = ModelCanvas();
  if (View.HasUcs) {
    TUcsFrame frame, current;
    if (MakeUcsFrame(View.UcsOrigin, View.UcsXAxis, View.UcsYAxis, frame)) {
      frame.Ortho = View.UcsOrthoType;
      model->GetUcsFrame(current);
      if (!SameUcsFrame(frame, current)) model->SetUcs(frame, true);
    }
  }
  if (View.HasLayerSnapshot) {
    auto record = std::make_unique<TLayerStateUndo>(model, "VIEW Restore");
    const TLayer* currentLayer = model->GetCurrentLayer();
    for (const TCADViewLayer& saved : View.LayerSnapshot) {
      TLayer* layer = model->FindLayer(saved.Name);
      if (layer == nullptr) continue;
      record->AddLayer(layer);
      layer->SetOn(saved.Visible);
      // The current layer is never frozen by a view.
      layer->SetFrozen(saved.Frozen && layer != currentLayer);
      layer->SetLocked(saved.Locked);
      layer->Printable = saved.Printable;
    }
    TLayerStateUndo::Commit(std::move(record));
    canvas->Invalidate();
  }
  if (!OnCanvasItself) return;
  if (View.HasVisualStyle && View.VisualStyle >= 0 && View.VisualStyle <= 6 &&
      View.VisualStyle != velmo::CurrentVisualStyle(canvas)) {
    bool handled = false;
    if (View.VisualStyle != 5 && Context != nullptr && Context->OnHostAction) {
      const int code = View.VisualStyle == 6 ? 5 : View.VisualStyle;
      handled = Context->OnHostAction("VsCurrent" + std::to_string(code));
    }
    if (!handled) {
      velmo::SetCurrentVisualStyle(canvas, View.VisualStyle);
      if (View.VisualStyle != 0 && !canvas->F3DMode) {
        canvas->F3DMode = true;
        UpdateCameraMatrix(canvas->Camera);
      }
      canvas->Invalidate();
    }
  }
  // Live sections: every section plane of the drawing follows the view
  // (there are none until section plane entities exist).
}

// ===========================================================================
// List, delete, orthographic
// ===========================================================================

void TViewCmd::List(const std::string& Patterns) {
  bool any = false;
  for (const TCADNamedView& v : Views(Canvas()).Views) {
    if (!velmo::ViewNameMatches(v.Name, Patterns)) continue;
    if (!any) {
      Message("Saved views:", clCmdDefaultColor);
      Message(velmo::Format("%-32s %s", {"View name", "Space"}), clCmdDefaultColor);
      any = true;
    }
    Message(velmo::Format("%-32s %s", {"\"" + v.Name + "\"", v.PaperSpace ? "P" : "M"}), clCmdDefaultColor);
  }
  if (!any) Message("No matching views found.", kOrange);
}

void TViewCmd::DeleteViews(const std::string& Patterns) {
  TCADNamedViewList& list = Views(Canvas());
  TCADNamedViewArray before;
  list.GetAll(before);
  bool deleted = false;
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (!velmo::ViewNameMatches(list.Views[static_cast<std::size_t>(i)].Name, Patterns)) continue;
    list.Delete(i);
    deleted = true;
  }
  if (!deleted) {
    Message("No matching views found.", kOrange);
    return;
  }
  Record(before, "VIEW Delete");
}

void TViewCmd::Orthographic(const std::string& Option) {
  std::string match;
  MatchOption(match, Option, "Top/Bottom/Front/BAck/Left/Right");
  static constexpr const char* kOptions[] = {"Top", "Bottom", "Front", "BAck", "Left", "Right"};
  int kind = 0;
  for (int i = 0; i < 6; ++i)
    if (match == kOptions[i]) kind = i + 1;
  if (kind == 0) {
    Message(kInvalidOption, clCmdError);
    Ask(vsOrtho);
    return;
  }
  TCADCanvas* canvas = Canvas();
  if (!IsLayoutCanvas()) {
    static constexpr double kAngles[7][2] = {{0, 0}, {0, 90}, {0, -90}, {0, 0}, {180, 0}, {270, 0}, {90, 0}};
    if (kind == 1) {
      if (canvas->F3DMode) velmo::ResetToPlanView(canvas);
      canvas->SetViewTwist(0.0);
    } else {
      velmo::SetViewAngles(canvas, kAngles[kind][0], kAngles[kind][1]);
    }
    canvas->ZoomExtents();
    velmo::ApplyOrthographicUcs(canvas, kind);
    Finish();
    return;
  }
  ICanvasViewport* vp = canvas->ActiveViewport;
  if (kind != 1) {
    Message(std::string(vp != nullptr ? "A layout viewport shows plan views only in Velmo: the "
                                      : "Paper space has the plan view only: the ") +
                match + " view is for the Model tab.",
            kOrange);
    Finish();
    return;
  }
  if (vp == nullptr) {
    canvas->ZoomExtents();
  } else if (vp->IsViewLocked()) {
    Message(kLockedViewport, clCmdError);
  } else {
    canvas->ZoomViewportExtents(nullptr);
    velmo::ApplyOrthographicUcs(canvas->HostCanvas, 1);
  }
  Finish();
}
