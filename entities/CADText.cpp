// TCADText: data, control codes, transformations, the tessellation box, the
// DXF record and the undo snapshot. Drawing is in CADTextDraw.cpp.
#include "entities/CADText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DXFStream.h"
#include "core/GeometryText.h"
#include "core/Stream.h"
#include "entities/CADAnnoScale.h"
#include "entities/DXFEntityTables.h"
#include "entities/DrawObjectClasses.h"
#include "render/TextLayout.h"

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;

// The Windows Latin-1 code page's characters 128..159 (the rest of the upper
// half is ISO Latin-1 itself); 0 marks the five codes it leaves undefined.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::uint32_t CodeToCodePoint(int N) {
  if (N < 128 || N >= 160) return static_cast<std::uint32_t>(N);
  const std::uint16_t cp = kCp1252High[N - 128];
  return cp != 0 ? cp : 0xFFFD;
}

// Number of UTF-8 characters, by lead bytes.
int Utf8Chars(std::string_view S) {
  int n = 0;
  for (const char c : S)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

TTextHAlign ClampHAlign(std::int32_t V) { return static_cast<TTextHAlign>(std::clamp(V, 0, 5)); }
TTextVAlign ClampVAlign(std::int32_t V) { return static_cast<TTextVAlign>(std::clamp(V, 0, 3)); }

}  // namespace

std::string DecodeTextControlCodes(std::string_view S) {
  std::string out;
  out.reserve(S.size());
  const std::size_t n = S.size();
  std::size_t i = 0;
  while (i < n) {
    if (S[i] == '%' && i + 2 < n && S[i + 1] == '%') {
      const char c = S[i + 2];
      if (c == '%') {
        out += '%';
        i += 3;
        continue;
      }
      if (c >= '0' && c <= '9') {
        std::size_t j = i + 2;
        int v = 0;
        while (j < n && j < i + 5 && S[j] >= '0' && S[j] <= '9') v = v * 10 + (S[j++] - '0');
        if (v >= 1 && v <= 255) {
          out += EncodeUTF8Char(CodeToCodePoint(v));
          i = j;
          continue;
        }
      }
      const char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      if (u == 'C' || u == 'D' || u == 'P') {
        out += u == 'C' ? "\u00D8" : u == 'D' ? "\u00B0" : "\u00B1";
        i += 3;
        continue;
      }
      if (u == 'O' || u == 'U') {
        i += 3;
        continue;
      }
    }
    out += S[i++];
  }
  return out;
}

TCADText::TCADText(IEntityOwner* AOwner, const TPoint3D& InsertPt, std::string_view AText)
    : TDrawObject(AOwner), Text(AText) {
  AddPoint(InsertPt);
}

void TCADText::SetText(std::string_view S) {
  if (S != Text) FieldCode.clear();
  Text = std::string(S);
}

void TCADText::SetFieldText(std::string_view Code, std::string_view Value) {
  FieldCode = std::string(Code);
  Text = std::string(Value);
}

std::vector<std::string> TCADText::SplitAttribLines() const {
  std::vector<std::string> lines;
  if (AttribMultiline) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t at = Text.find("\\P", from);
      lines.push_back(Text.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 2;
    }
  }
  if (lines.empty()) lines.push_back(Text);
  return lines;
}

double TCADText::LineBlockShift(int N) const {
  if (VAlign == tvaMiddle || HAlign == thaMiddle) return (N - 1) * 0.5;
  if (VAlign == tvaBottom) return N - 1;
  return 0.0;
}

std::string TCADText::WidthCacheKey() const {
  return Text + "|" + FormatFixed6(Height) + "|" + FormatFixed6(WidthFactor) + "|" + StyleName;
}

void TCADText::StoreMeasuredWidth(double V) { StoreMeasuredWidth(V, Height); }

void TCADText::StoreMeasuredWidth(double V, double DrawnHeight) {
  if (DrawingLines || !(V > 0)) return;
  // Painting runs often: the key text is rebuilt only when what it is made
  // of changed since it was built.
  if (V == MeasuredWidth && DrawnHeight == measuredHeight_ && keyHeight_ == Height &&
      keyWidthFactor_ == WidthFactor && keyText_ == Text && keyStyle_ == StyleName)
    return;
  MeasuredWidth = V;
  measuredHeight_ = DrawnHeight;
  keyText_ = Text;
  keyHeight_ = Height;
  keyWidthFactor_ = WidthFactor;
  keyStyle_ = StyleName;
  MeasuredWidthKey = WidthCacheKey();
}

bool TCADText::GetExtrusionProfile(TPoint3D& Normal, TPoint3DArray& Pts) {
  Normal = TPoint3D{0, 0, 1};
  Pts.clear();
  return true;
}

void TCADText::SaveAnnoState(TAnnoRep& Rep) {
  TDrawObject::SaveAnnoState(Rep);
  Rep.SecondPoint = AlignPt;
  Rep.Rotation = Rotation;
}

void TCADText::RestoreAnnoState(const TAnnoRep& Rep) {
  TDrawObject::RestoreAnnoState(Rep);
  AlignPt = Rep.SecondPoint;
  Rotation = Rep.Rotation;
}

std::unique_ptr<TDrawObject> TCADText::Clone() {
  auto copy = std::make_unique<TCADText>(Owner, GetPoint(0), Text);
  if (Points.empty()) copy->ClearPoints();
  CopyAttributes(*copy);
  copy->FontName = FontName;
  copy->FontSize = FontSize;
  copy->Height = Height;
  copy->Rotation = Rotation;
  copy->Bold = Bold;
  copy->Italic = Italic;
  copy->StyleName = StyleName;
  copy->HAlign = HAlign;
  copy->VAlign = VAlign;
  copy->AlignPt = AlignPt;
  copy->WidthFactor = WidthFactor;
  copy->ObliqueAngle = ObliqueAngle;
  copy->Visible = Visible;
  copy->AttribTag = AttribTag;
  copy->Prompt = Prompt;
  copy->GenerationFlags = GenerationFlags;
  copy->AttribDefFlags = AttribDefFlags;
  copy->IsAttribDef = IsAttribDef;
  copy->FieldCode = FieldCode;
  copy->AttribMultiline = AttribMultiline;
  copy->UpdateBounds();
  return copy;
}

void TCADText::Move(const TPoint3D& Delta) {
  TDrawObject::Move(Delta);
  AlignPt = PointAdd(AlignPt, Delta);
  UpdateBounds();
}

void TCADText::Rotate(const TPoint3D& Base, double Angle) {
  Rotation += Angle * kDegPerRad;
  const double c = std::cos(Angle), s = std::sin(Angle);
  const double dx = AlignPt.X - Base.X, dy = AlignPt.Y - Base.Y;
  AlignPt.X = Base.X + dx * c - dy * s;
  AlignPt.Y = Base.Y + dx * s + dy * c;
  TDrawObject::Rotate(Base, Angle);
}

void TCADText::Scale(const TPoint3D& Base, double Factor) {
  TDrawObject::Scale(Base, Factor);
  Height *= std::fabs(Factor);
  if (Factor < 0) Rotation += 180.0;
  AlignPt = TPoint3D{Base.X + (AlignPt.X - Base.X) * Factor, Base.Y + (AlignPt.Y - Base.Y) * Factor,
                     Base.Z + (AlignPt.Z - Base.Z) * Factor};
  UpdateBounds();
}

void TCADText::TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double RotationArg) {
  Height *= std::fabs(ScaleFactor);
  Rotation += RotationArg * kDegPerRad;
  if (ScaleFactor < 0) Rotation += 180.0;
  if (Map) AlignPt = Map(Ctx, AlignPt);
  TDrawObject::TransformPoints(Map, Ctx, ScaleFactor, RotationArg);
}

// --- Tessellation ------------------------------------------------------------------------

void TCADText::LineBox(TPoint3DArray& Pts, std::string_view DisplayText, const TPoint3D& Insert,
                       const TPoint3D& Align, bool WholeBlock) const {
  const bool aligned = HAlign != thaLeft || VAlign != tvaBaseline;
  TPoint3D b = aligned ? Align : Insert;
  const double h = Height;
  int c = std::max(1, Utf8Chars(DisplayText));
  double e = 0.0, bh = h;
  if (WholeBlock && AttribMultiline && !DrawingLines && Text.find("\\P") != std::string::npos) {
    const std::vector<std::string> lines = SplitAttribLines();
    c = 1;
    for (const std::string& l : lines) c = std::max(c, Utf8Chars(DecodeTextControlCodes(l)));
    const int n = static_cast<int>(lines.size());
    e = LineBlockShift(n) * h * 5.0 / 3.0;
    bh = (n - 1) * h * 5.0 / 3.0 + h;
  }
  double w = 0.0;
  double boxH = h;
  if (WholeBlock && MeasuredWidth > 0 && e == 0.0 && bh == h && MeasuredWidthKey == WidthCacheKey()) {
    w = MeasuredWidth;
    // A style with a fixed height drew the text at that height.
    if (measuredHeight_ > 0) boxH = measuredHeight_;
  } else {
    w = 0.9 * h * c;
    if (WidthFactor > 0) w *= WidthFactor;
  }
  const double hh = boxH;
  if (boxH != h) bh = boxH;
  bh += 0.25 * hh;
  double dx = 0.0;
  if (HAlign == thaCenter || HAlign == thaMiddle)
    dx = -w / 2.0;
  else if (HAlign == thaRight)
    dx = -w;
  if (HAlign == thaAligned || HAlign == thaFit) b = Insert;
  double dy = 0.0;
  switch (VAlign) {
    case tvaBaseline: dy = hh; break;
    case tvaBottom: dy = 1.25 * hh; break;
    case tvaMiddle: dy = 0.5 * hh; break;
    case tvaTop: dy = 0.0; break;
  }
  if (HAlign == thaMiddle) dy = 0.5 * hh;
  dy += e;
  const double r = Rotation / kDegPerRad;
  const double ux = std::cos(r), uy = std::sin(r);
  const double vx = -uy, vy = ux;
  const TPoint3D c1{b.X + dx * ux + dy * vx, b.Y + dx * uy + dy * vy, b.Z};
  const TPoint3D c2{c1.X + w * ux, c1.Y + w * uy, b.Z};
  const TPoint3D c3{c2.X - bh * vx, c2.Y - bh * vy, b.Z};
  const TPoint3D c4{c1.X - bh * vx, c1.Y - bh * vy, b.Z};
  Pts = {c1, c2, c3, c4, c1};
}

void TCADText::GetTessellation(TPoint3DArray& Pts) {
  LineBox(Pts, GetDisplayText(), GetPoint(0), AlignPt, true);
}

void TCADText::UpdateBounds() {
  BoxReset(Bounds);
  TPoint3DArray pts;
  GetTessellation(pts);
  for (const TPoint3D& p : pts) BoxIncludePoint(Bounds, p);
}

// --- DXF ---------------------------------------------------------------------------------

void TCADText::WriteDXF(TDXFWriter& W) {
  velmo::WriteDxfEntityHeader(*this, W, IsAttribDef ? "ATTDEF" : "TEXT");
  W.WriteString(100, "AcDbText");
  if (Extra().Thickness != 0) W.WriteReal(39, Extra().Thickness);
  const TPoint3D p = GetPoint(0);
  W.WriteReal(10, p.X);
  W.WriteReal(20, p.Y);
  W.WriteReal(30, p.Z);
  W.WriteReal(40, Height);
  W.WriteString(1, Text);
  W.WriteReal(50, Rotation);
  if (std::fabs(WidthFactor - 1.0) > 1e-6) W.WriteReal(41, WidthFactor);
  if (std::fabs(ObliqueAngle) > 1e-6) W.WriteReal(51, ObliqueAngle);
  W.WriteString(7, StyleName.empty() ? std::string("Standard") : StyleName);
  if (GenerationFlags != 0) W.WriteInt(71, GenerationFlags);
  if (HAlign != thaLeft) W.WriteInt(72, HAlign);
  if (HAlign != thaLeft || VAlign != tvaBaseline) {
    W.WriteReal(11, AlignPt.X);
    W.WriteReal(21, AlignPt.Y);
    W.WriteReal(31, AlignPt.Z);
  }
  if (IsAttribDef) {
    W.WriteString(100, "AcDbAttributeDefinition");
    W.WriteString(3, Prompt);
    W.WriteString(2, AttribTag);
    W.WriteInt(70, AttribDefFlags);
    if (VAlign != tvaBaseline) W.WriteInt(74, VAlign);
  } else {
    W.WriteString(100, "AcDbText");
    if (VAlign != tvaBaseline) W.WriteInt(73, VAlign);
  }
}

// --- Snapshot ----------------------------------------------------------------------------

void TCADText::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  StreamWriteString(S, Text);
  StreamWriteString(S, FontName);
  S.WriteInt32(FontSize);
  S.WriteDouble(Height);
  S.WriteDouble(Rotation);
  S.WriteBoolean(Bold);
  S.WriteBoolean(Italic);
  StreamWriteString(S, StyleName);
  S.WriteInt32(HAlign);
  S.WriteInt32(VAlign);
  S.WriteDouble(AlignPt.X);
  S.WriteDouble(AlignPt.Y);
  S.WriteDouble(AlignPt.Z);
  S.WriteDouble(WidthFactor);
  S.WriteDouble(ObliqueAngle);
  StreamWriteString(S, AttribTag);
  StreamWriteString(S, FieldCode);
  S.WriteBoolean(AttribMultiline);
  // The attribute and generation fields follow, so that undoing an edit of
  // an attribute definition or of a mirrored text restores them too.
  S.WriteBoolean(Visible);
  StreamWriteString(S, Prompt);
  S.WriteInt32(GenerationFlags);
  S.WriteInt32(AttribDefFlags);
  S.WriteBoolean(IsAttribDef);
}

void TCADText::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  Text = StreamReadString(S);
  FontName = StreamReadString(S);
  FontSize = S.ReadInt32();
  Height = S.ReadDouble();
  Rotation = S.ReadDouble();
  Bold = S.ReadBoolean();
  Italic = S.ReadBoolean();
  StyleName = StreamReadString(S);
  HAlign = ClampHAlign(S.ReadInt32());
  VAlign = ClampVAlign(S.ReadInt32());
  AlignPt.X = S.ReadDouble();
  AlignPt.Y = S.ReadDouble();
  AlignPt.Z = S.ReadDouble();
  WidthFactor = S.ReadDouble();
  ObliqueAngle = S.ReadDouble();
  AttribTag = StreamReadString(S);
  FieldCode = StreamReadString(S);
  AttribMultiline = S.ReadBoolean();
  Visible = S.ReadBoolean();
  Prompt = StreamReadString(S);
  GenerationFlags = S.ReadInt32();
  AttribDefFlags = S.ReadInt32();
  IsAttribDef = S.ReadBoolean();
  UpdateBounds();
}

void RegisterTextEntityClass() { RegisterDrawObjectClass("Text", &CreateDrawObjectOf<TCADText>); }
