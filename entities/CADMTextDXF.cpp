// TCADMText: columns (their text form, the insertion points of the columns,
// the split of the contents into per-column texts by an off-screen layout,
// the operations the DXF and DWG readers rebuild a columned text with) and
// the DXF output: one MTEXT record; for R2000 to R2013 one record per column
// linked through "ACAD" extended data; for R2018 one record followed by an
// embedded column object.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DXFStream.h"
#include "core/DXFTables.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"
#include "entities/CADMText.h"
#include "entities/Layer.h"

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;
constexpr std::int32_t kNoColor = 0x20000000;

std::vector<std::string> SplitCommas(std::string_view S) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = S.find(',', from);
    parts.emplace_back(S.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return parts;
}

std::int32_t IntOr0(std::string_view S) {
  std::int64_t v = 0;
  if (!velmo::TryStrToInt(velmo::TrimView(S), v) || v < INT32_MIN || v > INT32_MAX) return 0;
  return static_cast<std::int32_t>(v);
}

double FloatOr0(std::string_view S) {
  double v = 0.0;
  return velmo::TryStrToFloat(velmo::TrimView(S), v) && std::isfinite(v) ? v : 0.0;
}

// The text of one group 1: line feeds as "\P", carriage returns dropped.
std::string DxfMTextContents(std::string_view S) {
  std::string out;
  out.reserve(S.size());
  for (const char c : S) {
    if (c == '\r') continue;
    if (c == '\n')
      out += "\\P";
    else
      out += c;
  }
  return out;
}

// Largest number of column heights or column records read from one file.
constexpr std::int32_t kMaxColumns = 10000;

}  // namespace

// ===========================================================================
// Column data
// ===========================================================================

std::string TCADMText::ColumnsToText() const {
  std::string s = velmo::IntToStr(ColumnType) + "," + velmo::IntToStr(ColumnCount) + "," +
                  velmo::FloatToStr(ColumnWidth) + "," + velmo::FloatToStr(ColumnGutter) + "," +
                  (ColumnAutoHeight ? "1" : "0") + "," + (ColumnFlowReversed ? "1" : "0");
  for (const double h : ColumnHeights) s += "," + velmo::FloatToStr(h);
  return s;
}

void TCADMText::ColumnsFromText(std::string_view S) {
  const std::vector<std::string> items = SplitCommas(S);
  if (items.size() < 6) return;
  ColumnType = IntOr0(items[0]);
  ColumnCount = IntOr0(items[1]);
  ColumnWidth = FloatOr0(items[2]);
  ColumnGutter = FloatOr0(items[3]);
  ColumnAutoHeight = items[4] == "1";
  ColumnFlowReversed = items[5] == "1";
  ColumnHeights.clear();
  for (std::size_t i = 6; i < items.size() && ColumnHeights.size() < static_cast<std::size_t>(kMaxColumns); ++i)
    ColumnHeights.push_back(FloatOr0(items[i]));
}

TPoint3D TCADMText::ColumnOffset(std::int32_t I, std::int32_t N) const {
  const std::int32_t j = ColumnFlowReversed ? N - I - 1 : I;
  const double f = (Attachment % 3) * 0.5;
  const double total = (N - 1) * ColumnGutter + N * ColumnWidth;
  const double o = f * ColumnWidth + (ColumnWidth + ColumnGutter) * j - f * total;
  const double r = Rotation / kDegPerRad;
  return TPoint3D{o * std::cos(r), o * std::sin(r), 0.0};
}

void TCADMText::NormalizeColumns() {
  if (!HasColumns()) return;
  const std::int32_t n = std::max(ColumnCount, 1);
  Width = (n - 1) * ColumnGutter + n * ColumnWidth;
  if (Points.empty()) return;
  const TPoint3D o = ColumnOffset(0, n);
  Points[0].X -= o.X;
  Points[0].Y -= o.Y;
  UpdateBounds();
}

void TCADMText::AppendColumnText(std::string_view S) {
  if (Contents.size() >= 2 && Contents.ends_with("\\P")) {
    Contents.replace(Contents.size() - 2, 2, "\\N");
  }
  Contents += S;
}

std::vector<std::string> TCADMText::ReadColumnData(const std::vector<std::int32_t>& Codes,
                                                   const std::vector<std::string>& Values, std::int32_t Count) {
  std::vector<std::string> handles;
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(Count, 0)), Codes.size(), Values.size()});
  auto value = [&](std::size_t I) { return velmo::TrimView(Values[I]); };
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t code = Codes[i];
    if (code == 101 && velmo::SameTextAscii(value(i), "Embedded Object")) {
      ColumnHeights.clear();
      for (std::size_t k = i + 1; k < n; ++k) {
        switch (Codes[k]) {
          case 44: ColumnWidth = FloatOr0(value(k)); break;
          case 45: ColumnGutter = FloatOr0(value(k)); break;
          case 46:
            if (ColumnHeights.size() < static_cast<std::size_t>(kMaxColumns))
              ColumnHeights.push_back(FloatOr0(value(k)));
            break;
          case 71: ColumnType = IntOr0(value(k)); break;
          case 72: ColumnCount = IntOr0(value(k)); break;
          case 73: ColumnAutoHeight = IntOr0(value(k)) != 0; break;
          case 74: ColumnFlowReversed = IntOr0(value(k)) != 0; break;
          default: break;
        }
      }
      return handles;
    }
    if (code == 1000 && value(i) == "ACAD_MTEXT_COLUMN_INFO_BEGIN") {
      std::size_t k = i + 1;
      while (k < n && !(Codes[k] == 1000 && value(k) == "ACAD_MTEXT_COLUMN_INFO_END")) {
        if (Codes[k] != 1070 || k + 1 >= n) {
          ++k;
          continue;
        }
        const std::int32_t key = IntOr0(value(k));
        const std::size_t at = k + 1;
        k += 2;
        switch (key) {
          case 75: ColumnType = IntOr0(value(at)); break;
          case 76: ColumnCount = IntOr0(value(at)); break;
          case 78: ColumnFlowReversed = IntOr0(value(at)) != 0; break;
          case 79: ColumnAutoHeight = IntOr0(value(at)) != 0; break;
          case 48: ColumnWidth = FloatOr0(value(at)); break;
          case 49: ColumnGutter = FloatOr0(value(at)); break;
          case 50: {
            std::int32_t m = IntOr0(value(at));
            if (m < 0 || m > kMaxColumns || k + static_cast<std::size_t>(m) > n) m = 0;
            ColumnHeights.clear();
            for (std::int32_t h = 0; h < m; ++h) ColumnHeights.push_back(FloatOr0(value(k + h)));
            k += static_cast<std::size_t>(m);
            break;
          }
          default: break;
        }
      }
      NormalizeColumns();
      i = k;
      continue;
    }
    if (code == 1000 && value(i) == "ACAD_MTEXT_COLUMNS_BEGIN") {
      std::size_t k = i + 1;
      for (; k < n && !(Codes[k] == 1000 && value(k) == "ACAD_MTEXT_COLUMNS_END"); ++k)
        if (Codes[k] == 1005 && handles.size() < static_cast<std::size_t>(kMaxColumns))
          handles.push_back(velmo::AsciiUpper(value(k)));
      i = k;
    }
  }
  return handles;
}

// ===========================================================================
// Splitting the contents into columns
// ===========================================================================

std::vector<std::string> TCADMText::SplitIntoColumns() {
  std::vector<std::string> texts;
  if (!HasColumns() || Points.empty()) return texts;
  ColumnCharCounts.clear();
  {
    std::unique_ptr<TCADRenderContext> rc = velmo::MakeOffscreenTextContext();
    const double s = TextHeight > 0 ? 32.0 / TextHeight : 1.0;
    const TPoint3D p = Points[0];
    TViewportParams view;
    view.MinX = p.X - 100.0 / s;
    view.MaxX = p.X + 100.0 / s;
    view.MinY = p.Y - 100.0 / s;
    view.MaxY = p.Y + 100.0 / s;
    view.CenterX = p.X;
    view.CenterY = p.Y;
    view.ScaleX = s;
    view.ScaleY = s;
    view.LtScale = 1.0;
    // The layout of the whole text is wanted, not a caret map of it.
    const bool caret = CaretMapEnabled;
    CaretMapEnabled = false;
    Draw(*rc, view);
    CaretMapEnabled = caret;
  }
  if (ColumnCharCounts.empty()) return texts;
  TMTextDocument doc;
  doc.LoadFromMText(Contents);
  const std::size_t columns = ColumnCharCounts.size();
  std::int32_t at = 0;
  for (std::size_t j = 0; j < columns; ++j) {
    const std::int32_t first = at;
    if (j + 1 == columns) {
      at = doc.Count;
    } else {
      // Raw codes (carriage returns, codes the model keeps unread) take no
      // character of the layout.
      std::int32_t counted = 0;
      while (at < doc.Count && counted < ColumnCharCounts[j]) {
        if (doc.Items[static_cast<std::size_t>(at)].Kind != mikRaw) ++counted;
        ++at;
      }
    }
    texts.push_back(at > first ? doc.RangeToMText(first, at - 1) : std::string());
  }
  return texts;
}

// ===========================================================================
// DXF output
// ===========================================================================

void TCADMText::WriteMTextRecord(TDXFWriter& W, std::string_view AHandle, const TPoint3D& InsertPt,
                                 std::string_view AText, double RefWidth) {
  W.WriteString(0, "MTEXT");
  W.WriteString(5, AHandle);
  W.WriteString(330, GetOwnerHandle());
  W.WriteString(100, "AcDbEntity");
  W.WriteString(8, Layer ? Layer->Name : std::string("0"));
  if (!Extra().CustomLinetype.empty()) W.WriteString(6, Extra().CustomLinetype);
  if (LinetypeScale != 1.0) W.WriteReal(48, LinetypeScale);
  WriteDxfColorCodes(&W, Color);
  WriteDXFLineweight(W);
  W.WriteString(100, "AcDbMText");
  W.WriteReal(10, InsertPt.X);
  W.WriteReal(20, InsertPt.Y);
  W.WriteReal(30, InsertPt.Z);
  W.WriteReal(40, TextHeight);
  W.WriteReal(41, RefWidth);
  if (DefinedHeight > 0 && W.VersionIndex >= 3) W.WriteReal(46, DefinedHeight);
  W.WriteInt(71, Attachment + 1);
  W.WriteInt(72, 5);
  W.WriteInt(73, LineSpacingStyle);
  W.WriteReal(44, LineSpacing);
  W.WriteString(7, StyleName.empty() ? std::string("Standard") : StyleName);
  const double r = Rotation / kDegPerRad;
  W.WriteReal(11, std::cos(r));
  W.WriteReal(21, std::sin(r));
  W.WriteReal(31, 0.0);
  W.WriteReal(50, r);
  // Text longer than 250 bytes goes in 250-byte pieces as groups 3, the rest
  // as group 1; no piece cuts a UTF-8 character.
  const std::vector<std::string> pieces = SplitXDataString(DxfMTextContents(AText));
  if (pieces.empty()) {
    W.WriteString(1, "");
  } else {
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) W.WriteString(3, pieces[i]);
    W.WriteString(1, pieces.back());
  }
  if (BgFill) {
    W.WriteInt(90, 1);
    W.WriteInt(63, 7);
    if (BgColor != kNoColor && (BgColor & 0xFF000000) == 0) {
      const std::int32_t rgb = ((BgColor & 0xFF) << 16) | (BgColor & 0xFF00) | ((BgColor >> 16) & 0xFF);
      W.WriteInt(421, rgb);
    }
    W.WriteReal(45, BgOffset);
  }
}

void TCADMText::WriteColumnInfo(TDXFWriter& W, std::int32_t N) const {
  W.WriteString(1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN");
  W.WriteInt(1070, 75);
  W.WriteInt(1070, ColumnType);
  W.WriteInt(1070, 79);
  W.WriteInt(1070, ColumnAutoHeight ? 1 : 0);
  W.WriteInt(1070, 76);
  W.WriteInt(1070, N);
  W.WriteInt(1070, 78);
  W.WriteInt(1070, ColumnFlowReversed ? 1 : 0);
  W.WriteInt(1070, 48);
  W.WriteReal(1040, ColumnWidth);
  W.WriteInt(1070, 49);
  W.WriteReal(1040, ColumnGutter);
  if (ColumnType == 2 && !ColumnAutoHeight) {
    W.WriteInt(1070, 50);
    W.WriteInt(1070, static_cast<std::int32_t>(ColumnHeights.size()));
    for (const double h : ColumnHeights) W.WriteReal(1040, h);
  }
  W.WriteString(1000, "ACAD_MTEXT_COLUMN_INFO_END");
}

void TCADMText::WriteDXF(TDXFWriter& W) {
  const std::string handle = (Handle.empty() || Handle == "0") ? W.NextHandle() : Handle;
  const TPoint3D p = GetPoint(0);
  PendingColumnTexts.clear();
  if (W.VersionIndex >= 1 && W.VersionIndex <= 5 && HasColumns() && !Points.empty()) {
    PendingColumnTexts = SplitIntoColumns();
    if (!PendingColumnTexts.empty()) {
      const std::int32_t n = static_cast<std::int32_t>(PendingColumnTexts.size());
      const TPoint3D o = ColumnOffset(0, n);
      WriteMTextRecord(W, handle, TPoint3D{p.X + o.X, p.Y + o.Y, p.Z}, PendingColumnTexts[0], ColumnWidth);
      return;
    }
  }
  WriteMTextRecord(W, handle, p, Contents, Width);
  if (HasColumns() && W.VersionIndex >= 6) {
    const double r = Rotation / kDegPerRad;
    W.WriteString(101, "Embedded Object");
    W.WriteInt(70, 1);
    W.WriteReal(10, std::cos(r));
    W.WriteReal(20, std::sin(r));
    W.WriteReal(30, 0.0);
    W.WriteReal(11, p.X);
    W.WriteReal(21, p.Y);
    W.WriteReal(31, p.Z);
    W.WriteReal(40, Width);
    W.WriteReal(41, DefinedHeight);
    W.WriteReal(42, Width);
    W.WriteReal(43, DefinedHeight);
    W.WriteInt(71, ColumnType);
    W.WriteInt(72, ColumnCount);
    W.WriteReal(44, ColumnWidth);
    W.WriteReal(45, ColumnGutter);
    W.WriteInt(73, ColumnAutoHeight ? 1 : 0);
    W.WriteInt(74, ColumnFlowReversed ? 1 : 0);
    if (ColumnType == 2 && !ColumnAutoHeight)
      for (const double h : ColumnHeights) W.WriteReal(46, h);
  }
}

void TCADMText::WriteXData(TDXFWriter& W) {
  TDrawObject::WriteXData(W);
  if (PendingColumnTexts.empty()) return;
  std::vector<std::string> texts;
  texts.swap(PendingColumnTexts);
  const std::int32_t n = static_cast<std::int32_t>(texts.size());
  std::vector<std::string> handles;
  for (std::int32_t i = 1; i < n; ++i) handles.push_back(W.NextHandle());
  W.WriteString(1001, "ACAD");
  WriteColumnInfo(W, n);
  if (n > 1) {
    W.WriteString(1000, "ACAD_MTEXT_COLUMNS_BEGIN");
    W.WriteInt(1070, 47);
    W.WriteInt(1070, n);
    for (const std::string& h : handles) W.WriteString(1005, h);
    W.WriteString(1000, "ACAD_MTEXT_COLUMNS_END");
  }
  const TPoint3D p = GetPoint(0);
  for (std::int32_t i = 1; i < n; ++i) {
    const TPoint3D o = ColumnOffset(i, n);
    WriteMTextRecord(W, handles[static_cast<std::size_t>(i - 1)], TPoint3D{p.X + o.X, p.Y + o.Y, p.Z},
                     texts[static_cast<std::size_t>(i)], ColumnWidth);
    W.WriteString(1001, "ACAD");
    WriteColumnInfo(W, n);
  }
}
