#include "commands/draw/TextFrame.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>
#include <utility>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/draw/CmdText.h"
#include "entities/CADMText.h"
#include "entities/CADText.h"
#include "entities/Layer.h"

namespace velmo {

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;

int CodePointCount(std::string_view S) {
  int n = 0;
  for (unsigned char c : S)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool IsPlainLeft(const TCADText& T) { return T.HAlign == thaLeft && T.VAlign == tvaBaseline; }

}  // namespace

std::string TextJustificationName(const TCADText& Text) {
  if (Text.HAlign == thaAligned) return "Align";
  if (Text.HAlign == thaMiddle) return "Middle";
  if (Text.HAlign == thaFit) return "Fit";
  const char second = Text.HAlign == thaCenter ? 'C' : Text.HAlign == thaRight ? 'R' : 'L';
  if (Text.VAlign != tvaBaseline) {
    const char first = Text.VAlign == tvaMiddle ? 'M' : Text.VAlign == tvaTop ? 'T' : 'B';
    return std::string{first, second};
  }
  return second == 'C' ? "Center" : second == 'R' ? "Right" : "Left";
}

TPoint3D TextAnchorPoint(const TCADText& Text) {
  if (!IsPlainLeft(Text) && Text.HAlign != thaAligned && Text.HAlign != thaFit) return Text.AlignPt;
  return Text.GetPoint(0);
}

TTextFrame ComputeTextFrame(const TCADText& Text) {
  TTextFrame f;
  f.Height = Text.Height;
  f.Descent = f.Height / 3.0;
  const TPoint3D a = TextAnchorPoint(Text);
  const double r = Text.Rotation / kDegPerRad;
  f.DirCos = std::cos(r);
  f.DirSin = std::sin(r);
  if (Text.HAlign == thaAligned || Text.HAlign == thaFit) {
    f.Origin = a;
    f.Width = std::hypot(Text.AlignPt.X - a.X, Text.AlignPt.Y - a.Y);
    if (f.Width > 0.0) {
      f.DirCos = (Text.AlignPt.X - a.X) / f.Width;
      f.DirSin = (Text.AlignPt.Y - a.Y) / f.Width;
    }
    return f;
  }
  const double w = Text.WidthFactor > 0.0 ? Text.WidthFactor : 1.0;
  const int n = std::max(1, CodePointCount(Text.GetDisplayText()));
  f.Width = n * f.Height * 0.55 * w;
  double dx = 0.0, dy = 0.0;
  FrameOffset(TextJustificationName(Text), f.Width, f.Height, f.Descent, dx, dy);
  f.Origin = TPoint3D{a.X - dx * f.DirCos + dy * f.DirSin, a.Y - dx * f.DirSin - dy * f.DirCos, a.Z};
  return f;
}

void FrameOffset(const std::string& Name, double Width, double Height, double Descent, double& Dx, double& Dy) {
  Dx = 0.0;
  Dy = 0.0;
  if (Name == "Center") {
    Dx = Width / 2.0;
  } else if (Name == "Right") {
    Dx = Width;
  } else if (Name == "Middle") {
    Dx = Width / 2.0;
    Dy = Height / 2.0;
  } else if (Name.size() == 2) {
    Dy = Name[0] == 'B' ? -Descent : Name[0] == 'M' ? Height / 2.0 : Name[0] == 'T' ? Height : 0.0;
    Dx = Name[1] == 'C' ? Width / 2.0 : Name[1] == 'R' ? Width : 0.0;
  }
}

TPoint3D FramePoint(const TTextFrame& Frame, const std::string& Name) {
  double dx = 0.0, dy = 0.0;
  FrameOffset(Name, Frame.Width, Frame.Height, Frame.Descent, dx, dy);
  return TPoint3D{Frame.Origin.X + dx * Frame.DirCos - dy * Frame.DirSin,
                  Frame.Origin.Y + dx * Frame.DirSin + dy * Frame.DirCos, Frame.Origin.Z};
}

std::int32_t JustifyNameToAttachment(const std::string& Name) {
  if (Name == "Center") return 7;
  if (Name == "Right") return 8;
  if (Name == "Middle") return 4;
  static const char* const kGrid[] = {"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"};
  for (std::int32_t i = 0; i < 9; ++i)
    if (Name == kGrid[i]) return i;
  return 6;
}

TPoint3D MTextAttachmentPoint(TCADMText& Text, std::int32_t Code) {
  TPoint3DArray corners;
  Text.GetTessellation(corners);
  if (corners.size() < 4) return Text.GetPoint(0);
  const int col = Code % 3, row = Code / 3;
  const TPoint3D& c0 = corners[0];
  return TPoint3D{c0.X + col * (corners[1].X - c0.X) / 2.0 + row * (corners[3].X - c0.X) / 2.0,
                  c0.Y + col * (corners[1].Y - c0.Y) / 2.0 + row * (corners[3].Y - c0.Y) / 2.0, c0.Z};
}

void SetTextJustification(TCADText& Text, const std::string& Name) {
  const TTextFrame f = ComputeTextFrame(Text);
  TTextHAlign h = thaLeft;
  TTextVAlign v = tvaBaseline;
  ParseTextJustification(Name, h, v);
  Text.HAlign = h;
  Text.VAlign = v;
  Text.Rotation = std::atan2(f.DirSin, f.DirCos) * kDegPerRad;
  if (h == thaAligned || h == thaFit) {
    Text.SetPoint(0, f.Origin);
    Text.AlignPt = TPoint3D{f.Origin.X + f.Width * f.DirCos, f.Origin.Y + f.Width * f.DirSin, f.Origin.Z};
  } else {
    const TPoint3D p = FramePoint(f, Name);
    Text.SetPoint(0, p);
    Text.AlignPt = p;
  }
}

void SetMTextJustification(TCADMText& Text, const std::string& Name) {
  const std::int32_t k = JustifyNameToAttachment(Name);
  Text.SetPoint(0, MTextAttachmentPoint(Text, k));
  Text.Attachment = static_cast<TMTextAttachment>(k);
}

int CollectSelectedTexts(TCADCanvas& Canvas, std::vector<TDrawObject*>& List) {
  List.clear();
  int locked = 0;
  const TDrawObjectList& selection = Canvas.GetSelection();
  for (int i = 0; i < selection.Count(); ++i) {
    TDrawObject* e = selection[i];
    if (dynamic_cast<TCADText*>(e) == nullptr && dynamic_cast<TCADMText*>(e) == nullptr) continue;
    if (e->Layer != nullptr && e->Layer->Locked) {
      ++locked;
      continue;
    }
    List.push_back(e);
  }
  return locked;
}

void ApplyToTexts(TCADCanvas& Canvas, const std::vector<TDrawObject*>& List, const std::string& Description,
                  const std::function<void(TDrawObject& Entity)>& Proc) {
  if (List.empty()) return;
  auto group = std::make_unique<TCompositeCommand>(Description);
  for (TDrawObject* e : List) {
    std::unique_ptr<TEntityStateCommand> change = BeginEntityChange(e);
    Proc(*e);
    e->UpdateBounds();
    change->CaptureAfter();
    group->Add(std::move(change));
  }
  Canvas.UndoManager->AddExecuted(std::move(group));
  Canvas.ClearSelection();
  Canvas.InvalidateSpatialIndex();
  Canvas.Modified();
  Canvas.Invalidate();
}

TPoint3D ScalePointAbout(const TPoint3D& P, const TPoint3D& Base, double F) {
  return TPoint3D{Base.X + (P.X - Base.X) * F, Base.Y + (P.Y - Base.Y) * F, P.Z};
}

}  // namespace velmo
