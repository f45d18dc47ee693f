#include "entities/CADPoint.h"

#include "core/DXFStream.h"
#include "core/NumberText.h"
#include "core/Stream.h"
#include "entities/DXFEntityTables.h"
#include "entities/Layer.h"
#include "render/GeometryStyle.h"

namespace {

// Passes every call on to Target, drawing with a pen of width Width whatever
// width the caller sets. The point entity draws the standard marker through
// it with its own lineweight's width instead of the marker's single pixel.
// It paints in Target's frame (the same frame parameters).
class TPenWidthRC final : public TCADRenderContext {
 public:
  TPenWidthRC(TCADRenderContext& ATarget, TPen& ATargetPen, std::int32_t AWidth)
      : target_(ATarget), targetPen_(ATargetPen), width_(AWidth), pen_(ATargetPen) {
    Frame = ATarget.Frame;
  }

  TPen* GetPen() override { return &pen_; }
  TBrush* GetBrush() override { return target_.GetBrush(); }
  TFont* GetFont() override { return target_.GetFont(); }
  void MoveTo(std::int32_t X, std::int32_t Y) override {
    Sync();
    target_.MoveTo(X, Y);
  }
  void LineTo(std::int32_t X, std::int32_t Y) override {
    Sync();
    target_.LineTo(X, Y);
  }
  void SetPixel(std::int32_t X, std::int32_t Y, TColor Color) override { target_.SetPixel(X, Y, Color); }
  void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t SX, std::int32_t SY,
           std::int32_t EX, std::int32_t EY) override {
    Sync();
    target_.Arc(X1, Y1, X2, Y2, SX, SY, EX, EY);
  }
  void Polygon(std::span<const TPoint> Points) override {
    Sync();
    target_.Polygon(Points);
  }
  void Polyline(std::span<const TPoint> Points) override {
    Sync();
    target_.Polyline(Points);
  }
  void FillRect(const TRect& R) override { target_.FillRect(R); }
  void Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override {
    Sync();
    target_.Rectangle(X1, Y1, X2, Y2);
  }
  void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) override {
    Sync();
    target_.Ellipse(X1, Y1, X2, Y2);
  }
  void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) override { target_.TextOut(X, Y, Text); }
  std::int32_t TextWidth(std::string_view Text) override { return target_.TextWidth(Text); }
  std::int32_t TextHeight(std::string_view Text) override { return target_.TextHeight(Text); }

  // Leaves the target's pen as the marker set it, with the entity's width.
  void Sync() {
    targetPen_ = pen_;
    targetPen_.Width = width_;
  }

 private:
  TCADRenderContext& target_;
  TPen& targetPen_;
  std::int32_t width_;
  TPen pen_;
};

}  // namespace

TCADPoint::TCADPoint(IEntityOwner* AOwner, const TPoint3D& Position) : TDrawObject(AOwner) {
  AddPoint(Position);
  MarkerSize = 0.15;
  MarkerStyle = psCrossCircle;
}

void TCADPoint::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (Points.empty()) return;
  // The marker stands at the first projected vertex; only that one is
  // projected (the rest would be unused).
  const TPoint at = WorldToScreen(Points[0], View);
  const TPointStyle style = View.PointStyle;
  if (style == psNone) return;
  const std::int32_t arm = PointMarkerPixelSize(View, 3, View.PointSize);
  const TColor colour = GetEffectiveColor(RC.Frame);
  const std::int32_t width = GetPenWidthPixels(RC);
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  TPen* pen = RC.GetPen();
  if (!pen) return;  // a context without a pen draws no markers
  pen->Color = colour;
  pen->Width = width;
  pen->Style = TPenStyle::psSolid;
  TPenWidthRC widened(RC, *pen, width);
  DrawPointMarker(widened, at.X, at.Y, style, arm, colour);
  widened.Sync();
}

bool TCADPoint::GetExtrusionProfile(TPoint3D& Normal, TPoint3DArray& Pts) {
  Normal = TPoint3D{0.0, 0.0, 1.0};
  Pts = Points;
  return true;
}

std::unique_ptr<TDrawObject> TCADPoint::Clone() {
  // A point read without its position clones into one without a position.
  auto copy = Points.empty() ? std::make_unique<TCADPoint>(Owner) : std::make_unique<TCADPoint>(Owner, Points[0]);
  CopyAttributes(*copy);
  copy->MarkerSize = MarkerSize;
  copy->MarkerStyle = MarkerStyle;
  return copy;
}

void TCADPoint::GetTypeName(std::string& S) const { S = "Point"; }

void TCADPoint::WriteDXF(TDXFWriter& W) {
  velmo::WriteDxfEntityHeader(*this, W, "POINT");
  W.WriteString(100, "AcDbPoint");
  const TPoint3D p = GetPoint(0);
  W.WriteReal(10, p.X);
  W.WriteReal(20, p.Y);
  W.WriteReal(30, p.Z);
  if (Extra().Thickness != 0.0) W.WriteReal(39, Extra().Thickness);
  const std::int32_t mode = PointStyleToPDMODE(PointStyleInnerSymbol(MarkerStyle));
  W.WriteString(1000, velmo::Format("PDMODE=%d PDSIZE=%.4f", {mode, MarkerSize}));
}

void TCADPoint::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteDouble(MarkerSize);
  S.WriteInt32(static_cast<std::int32_t>(MarkerStyle));
}

void TCADPoint::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  MarkerSize = S.ReadDouble();
  MarkerStyle = static_cast<TPointStyle>(S.ReadInt32());
}
