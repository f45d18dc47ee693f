// TCADMText: data, font resolution, transformations, grips, the tessellation
// box, the layout-space mapping and the undo snapshot.
#include "entities/CADMText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/NumberText.h"
#include "core/Stream.h"
#include "core/TextUtils.h"
#include "entities/CADAnnoScale.h"
#include "entities/DrawObjectClasses.h"
#include "render/TextStyle.h"

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;

TMTextAttachment ClampAttachment(std::int32_t V) { return static_cast<TMTextAttachment>(std::clamp(V, 0, 8)); }

}  // namespace

const std::array<const char*, 9> AttachmentNames = {"TopLeft",      "TopCenter",    "TopRight",
                                                    "MiddleLeft",   "MiddleCenter", "MiddleRight",
                                                    "BottomLeft",   "BottomCenter", "BottomRight"};

std::int32_t AttachmentFromName(std::string_view Name) {
  for (std::size_t i = 0; i < AttachmentNames.size(); ++i)
    if (velmo::SameTextAscii(Name, AttachmentNames[i])) return static_cast<std::int32_t>(i);
  return 0;
}

TCADMText::TCADMText(IEntityOwner* AOwner, const TPoint3D& InsertPt, std::string_view AContents)
    : TDrawObject(AOwner), Contents(AContents) {
  AddPoint(InsertPt);
}

void TCADMText::SetText(std::string_view S) {
  if (S != Contents) FieldCode.clear();
  Contents = std::string(S);
}

void TCADMText::SetFieldText(std::string_view Code, std::string_view Value) {
  FieldCode = std::string(Code);
  Contents = std::string(Value);
}

TMTextFont TCADMText::ResolveFont(const TViewportParams& View) const {
  TMTextFont f;
  f.Name = FontName;
  f.Bold = Bold;
  f.Italic = Italic;
  f.Height = TextHeight;
  f.WidthFactor = 1.0;
  if (!View.TextStyles || StyleName.empty()) return f;
  const TCADTextStyle* style = View.TextStyles->FindStyle(StyleName);
  if (!style) return f;
  f.Name = style->FontName;
  if (style->IsSHX && f.Name.find('.') == std::string::npos) f.Name += ".shx";
  f.Bold = style->Bold;
  f.Italic = style->Italic;
  if (TextHeight <= 0 && style->Height > 0) f.Height = style->Height;
  if (style->WidthFactor > 0) f.WidthFactor = style->WidthFactor;
  return f;
}

TMTextCaretLine TCADMText::GetCaretLine(std::int32_t Index) const {
  if (Index < 0 || Index >= static_cast<std::int32_t>(CaretLines.size())) return TMTextCaretLine{};
  return CaretLines[static_cast<std::size_t>(Index)];
}

TPoint3D TCADMText::LayoutToWorld(double U, double V) const {
  const TPoint3D p = GetPoint(0);
  const double r = Rotation / kDegPerRad;
  const double c = std::cos(r), s = std::sin(r);
  const double a = LayoutOffsetX + U, b = LayoutOffsetY + V;
  return TPoint3D{p.X + a * c + b * s, p.Y + a * s - b * c, p.Z};
}

void TCADMText::WorldToLayout(const TPoint3D& P, double& U, double& V) const {
  const TPoint3D p = GetPoint(0);
  const double r = Rotation / kDegPerRad;
  const double c = std::cos(r), s = std::sin(r);
  const double dx = P.X - p.X, dy = P.Y - p.Y;
  U = dx * c + dy * s - LayoutOffsetX;
  V = -(dy * c - dx * s) - LayoutOffsetY;
}

double TCADMText::WidthGripOffset() const {
  double x = Width;
  if (x <= 0) x = LayoutWidth;
  if (x <= 0) x = 6.0 * TextHeight;
  switch (Attachment % 3) {
    case 0: return x;
    case 1: return x / 2.0;
    default: return -x;
  }
}

void TCADMText::SaveAnnoState(TAnnoRep& Rep) {
  TDrawObject::SaveAnnoState(Rep);
  Rep.Rotation = Rotation;
  // The reference width travels in the class's own data (the points of a
  // representation move with the entity).
  Rep.Extra = velmo::FloatToStr(Width);
}

void TCADMText::RestoreAnnoState(const TAnnoRep& Rep) {
  TDrawObject::RestoreAnnoState(Rep);
  Rotation = Rep.Rotation;
  double w = 0.0;
  if (velmo::TryStrToFloat(Rep.Extra, w)) Width = w;
}

std::unique_ptr<TDrawObject> TCADMText::Clone() {
  auto copy = std::make_unique<TCADMText>(Owner, GetPoint(0), Contents);
  if (Points.empty()) copy->ClearPoints();
  CopyAttributes(*copy);
  copy->TextHeight = TextHeight;
  copy->Width = Width;
  copy->Rotation = Rotation;
  copy->Attachment = Attachment;
  copy->LineSpacing = LineSpacing;
  copy->LineSpacingStyle = LineSpacingStyle;
  copy->FontName = FontName;
  copy->Bold = Bold;
  copy->Italic = Italic;
  copy->StyleName = StyleName;
  copy->DefinedHeight = DefinedHeight;
  copy->BgFill = BgFill;
  copy->BgColor = BgColor;
  copy->BgOffset = BgOffset;
  copy->ColumnType = ColumnType;
  copy->ColumnCount = ColumnCount;
  copy->ColumnWidth = ColumnWidth;
  copy->ColumnGutter = ColumnGutter;
  copy->ColumnAutoHeight = ColumnAutoHeight;
  copy->ColumnFlowReversed = ColumnFlowReversed;
  copy->ColumnHeights = ColumnHeights;
  copy->FieldCode = FieldCode;
  copy->UpdateBounds();
  return copy;
}

void TCADMText::Rotate(const TPoint3D& Base, double Angle) {
  Rotation += Angle * kDegPerRad;
  TDrawObject::Rotate(Base, Angle);
}

void TCADMText::Scale(const TPoint3D& Base, double Factor) {
  TDrawObject::Scale(Base, Factor);
  const double f = std::fabs(Factor);
  TextHeight *= f;
  Width *= f;
  if (Factor < 0) Rotation += 180.0;
  UpdateBounds();
}

void TCADMText::TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double RotationArg) {
  const double f = std::fabs(ScaleFactor);
  TextHeight *= f;
  Width *= f;
  Rotation += RotationArg * kDegPerRad;
  if (ScaleFactor < 0) Rotation += 180.0;
  TDrawObject::TransformPoints(Map, Ctx, ScaleFactor, RotationArg);
}

// --- Grips -------------------------------------------------------------------------------

void TCADMText::GetGripPoints(TPoint3DArray& Pts) {
  Pts.clear();
  if (Points.empty()) return;
  const TPoint3D p = Points[0];
  const double r = Rotation / kDegPerRad;
  const double o = WidthGripOffset();
  Pts.push_back(p);
  Pts.push_back(TPoint3D{p.X + o * std::cos(r), p.Y + o * std::sin(r), p.Z});
}

void TCADMText::MoveGrip(int Index, const TPoint3D& P) {
  if (Index == 0) {
    if (Points.empty()) return;
    SetPoint(0, P);
    NotifyReactors();
    return;
  }
  if (Index != 1 || Points.empty()) return;
  const TPoint3D p = Points[0];
  const double r = Rotation / kDegPerRad;
  const double c = (P.X - p.X) * std::cos(r) + (P.Y - p.Y) * std::sin(r);
  double w = c;
  if (Attachment % 3 == 1) w = 2.0 * c;
  if (Attachment % 3 == 2) w = -c;
  if (!(w > 0.01)) return;
  Width = w;
  ++ModCount;
  UpdateBounds();
  NotifyReactors();
}

// --- Tessellation ------------------------------------------------------------------------

void TCADMText::EstimateBox(double& W, double& H, double& DX, double& DY) const {
  if (LayoutWidth > 0) {
    W = LayoutWidth;
    H = std::max(TextHeight, LayoutHeight);
    DX = LayoutOffsetX;
    DY = LayoutOffsetY;
    return;
  }
  W = Width > 0 ? Width : 6.0 * TextHeight;
  if (DefinedHeight > 0) {
    H = DefinedHeight;
  } else {
    // Lines: one plus every line feed and every \P or \N whose backslash is
    // not itself escaped.
    int n = 1;
    for (std::size_t i = 0; i < Contents.size(); ++i) {
      if (Contents[i] == '\n') {
        ++n;
      } else if (Contents[i] == '\\' && i + 1 < Contents.size()) {
        if (Contents[i + 1] == 'P' || Contents[i + 1] == 'N') ++n;
        ++i;  // the character after a backslash is never a backslash of its own
      }
    }
    H = n * TextHeight * LineSpacing * 1.6667;
    if (H <= 0) H = TextHeight;
  }
  DX = -(Attachment % 3) * W / 2.0;
  DY = -(Attachment / 3) * H / 2.0;
}

void TCADMText::GetTessellation(TPoint3DArray& Pts) {
  Pts.clear();
  if (Points.empty()) return;
  double w = 0, h = 0, dx = 0, dy = 0;
  EstimateBox(w, h, dx, dy);
  const TPoint3D p = Points[0];
  const double r = Rotation / kDegPerRad;
  const double c = std::cos(r), s = std::sin(r);
  auto at = [&](double A, double B) { return TPoint3D{p.X + A * c + B * s, p.Y + A * s - B * c, p.Z}; };
  Pts = {at(dx, dy), at(dx + w, dy), at(dx + w, dy + h), at(dx, dy + h), at(dx, dy)};
}

void TCADMText::UpdateBounds() {
  BoxReset(Bounds);
  if (Points.empty()) return;
  TPoint3DArray pts;
  GetTessellation(pts);
  for (const TPoint3D& q : pts) BoxIncludePoint(Bounds, q);
}

// --- Snapshot ----------------------------------------------------------------------------

void TCADMText::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteDouble(TextHeight);
  S.WriteDouble(Width);
  S.WriteDouble(Rotation);
  S.WriteDouble(DefinedHeight);
  StreamWriteString(S, Contents);
  StreamWriteString(S, FontName);
  StreamWriteString(S, StyleName);
  StreamWriteString(S, ColumnsToText());
  S.WriteInt32(Attachment);
  S.WriteDouble(LineSpacing);
  S.WriteInt32(LineSpacingStyle);
  S.WriteBoolean(Bold);
  S.WriteBoolean(Italic);
  S.WriteBoolean(BgFill);
  S.WriteInt32(BgColor);
  S.WriteDouble(BgOffset);
  StreamWriteString(S, FieldCode);
}

void TCADMText::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  TextHeight = S.ReadDouble();
  Width = S.ReadDouble();
  Rotation = S.ReadDouble();
  DefinedHeight = S.ReadDouble();
  Contents = StreamReadString(S);
  FontName = StreamReadString(S);
  StyleName = StreamReadString(S);
  ColumnsFromText(StreamReadString(S));
  Attachment = ClampAttachment(S.ReadInt32());
  LineSpacing = S.ReadDouble();
  LineSpacingStyle = S.ReadInt32();
  Bold = S.ReadBoolean();
  Italic = S.ReadBoolean();
  BgFill = S.ReadBoolean();
  BgColor = S.ReadInt32();
  BgOffset = S.ReadDouble();
  FieldCode = StreamReadString(S);
  UpdateBounds();
}

void RegisterMTextEntityClass() { RegisterDrawObjectClass("MText", &CreateDrawObjectOf<TCADMText>); }
