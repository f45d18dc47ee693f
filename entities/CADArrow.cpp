#include "entities/CADArrow.h"

#include <cmath>

#include "core/DXFStream.h"
#include "core/Stream.h"
#include "entities/DXFEntityTables.h"
#include "entities/Layer.h"
#include "entities/LinetypeStroke.h"

TCADArrow::TCADArrow(IEntityOwner* AOwner) : TDrawObject(AOwner) {}

TCADArrow::TCADArrow(IEntityOwner* AOwner, const TPoint3D& StartPoint, const TPoint3D& EndPoint)
    : TDrawObject(AOwner) {
  AddPoint(StartPoint);
  AddPoint(EndPoint);
  UpdateBounds();
}

double TCADArrow::GetLength() const { return PointCount() < 2 ? 0.0 : Distance3D(Points[0], Points[1]); }

void TCADArrow::GetHeadPoints(const TPoint3D& Tip, const TPoint3D& From, TPoint3D& B1, TPoint3D& B2) const {
  const double dx = Tip.X - From.X, dy = Tip.Y - From.Y;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d < 1e-12) {
    B1 = Tip;
    B2 = Tip;
    return;
  }
  const double ux = dx / d, uy = dy / d;
  const double nx = -uy, ny = ux;
  const double l = ArrowSize, w = 0.3 * ArrowSize;
  B1 = TPoint3D{Tip.X - l * ux + w * nx, Tip.Y - l * uy + w * ny, Tip.Z};
  B2 = TPoint3D{Tip.X - l * ux - w * nx, Tip.Y - l * uy - w * ny, Tip.Z};
}

void TCADArrow::Draw(TCADRenderContext& RC, const TViewportParams& View) {
  if (PointCount() < 2) return;
  const TPoint s = WorldToScreen(Points[0], View);
  const TPoint e = WorldToScreen(Points[1], View);
  RC.GetBrush()->Style = TBrushStyle::bsClear;
  velmo::StrokeScreenSegment(*this, RC, View, s, e);
  if (TPen* pen = RC.GetPen()) pen->Style = TPenStyle::psSolid;
  const auto head = [&](const TPoint3D& Tip, const TPoint3D& From) {
    TPoint3D b1, b2;
    GetHeadPoints(Tip, From, b1, b2);
    const TPoint t = WorldToScreen(Tip, View);
    const TPoint p1 = WorldToScreen(b1, View);
    const TPoint p2 = WorldToScreen(b2, View);
    if (ArrowStyle == asFilled) {
      TBrush* brush = RC.GetBrush();
      if (TPen* pen = RC.GetPen()) brush->Color = pen->Color;
      brush->Style = TBrushStyle::bsSolid;
      const TPoint tri[3] = {t, p1, p2};
      RC.Polygon(tri);
      brush->Style = TBrushStyle::bsClear;
    } else {
      RC.MoveTo(t.X, t.Y);
      RC.LineTo(p1.X, p1.Y);
      RC.MoveTo(t.X, t.Y);
      RC.LineTo(p2.X, p2.Y);
    }
  };
  if (ArrowEnd) head(Points[1], Points[0]);
  if (ArrowStart) head(Points[0], Points[1]);
}

std::unique_ptr<TDrawObject> TCADArrow::Clone() {
  auto copy = PointCount() >= 2 ? std::make_unique<TCADArrow>(Owner, Points[0], Points[1])
                                : std::make_unique<TCADArrow>(Owner);
  if (PointCount() == 1) copy->AddPoint(Points[0]);
  CopyAttributes(*copy);
  copy->ArrowEnd = ArrowEnd;
  copy->ArrowStart = ArrowStart;
  copy->ArrowSize = ArrowSize;
  copy->ArrowStyle = ArrowStyle;
  copy->UpdateBounds();
  return copy;
}

void TCADArrow::Scale(const TPoint3D& Base, double Factor) {
  ArrowSize *= std::fabs(Factor);
  TDrawObject::Scale(Base, Factor);
}

void TCADArrow::Transform(const TMatrix& M) {
  const double det = M.M[0][0] * M.M[1][1] - M.M[0][1] * M.M[1][0];
  if (std::isfinite(det)) ArrowSize *= std::sqrt(std::fabs(det));
  TDrawObject::Transform(M);
}

void TCADArrow::GetTypeName(std::string& S) const { S = "Arrow"; }

void TCADArrow::WriteDXF(TDXFWriter& W) {
  if (PointCount() < 2) return;
  const std::string handle = (Handle.empty() || Handle == "0") ? W.NextHandle() : Handle;
  const auto header = [&](std::string_view Type, const std::string& H) {
    W.WriteString(0, Type);
    W.WriteString(5, H);
    W.WriteString(330, GetOwnerHandle());
    W.WriteString(100, "AcDbEntity");
    W.WriteString(8, Layer ? Layer->Name : std::string("0"));
    if (!Extra().CustomLinetype.empty()) W.WriteString(6, Extra().CustomLinetype);
    if (LinetypeScale != 1.0) W.WriteReal(48, LinetypeScale);
    WriteDxfColorCodes(&W, Color);
    WriteDXFLineweight(W);
  };
  const auto point = [&](int Code, const TPoint3D& P) {
    W.WriteReal(Code, P.X);
    W.WriteReal(Code + 10, P.Y);
    W.WriteReal(Code + 20, P.Z);
  };
  const auto line = [&](const std::string& H, const TPoint3D& A, const TPoint3D& B) {
    header("LINE", H);
    W.WriteString(100, "AcDbLine");
    point(10, A);
    point(11, B);
  };
  line(handle, Points[0], Points[1]);
  const auto head = [&](const TPoint3D& Tip, const TPoint3D& From) {
    TPoint3D b1, b2;
    GetHeadPoints(Tip, From, b1, b2);
    if (ArrowStyle == asFilled) {
      header("SOLID", W.NextHandle());
      W.WriteString(100, "AcDbTrace");
      point(10, Tip);
      point(11, b1);
      point(12, b2);
      point(13, b2);
    } else {
      line(W.NextHandle(), Tip, b1);
      line(W.NextHandle(), Tip, b2);
    }
  };
  if (ArrowEnd) head(Points[1], Points[0]);
  if (ArrowStart) head(Points[0], Points[1]);
}

void TCADArrow::GetGripPoints(TPoint3DArray& Pts) {
  if (PointCount() < 2)
    Pts.assign(2, TPoint3D{});
  else
    Pts.assign(Points.begin(), Points.begin() + 2);
}

void TCADArrow::MoveGrip(int Index, const TPoint3D& P) {
  if (Index < 0 || Index >= PointCount()) return;
  Points[static_cast<std::size_t>(Index)] = P;
  UpdateBounds();
  NotifyReactors();
}

void TCADArrow::GetTessellation(TPoint3DArray& Pts) {
  Pts.clear();
  if (PointCount() >= 2) Pts.assign(Points.begin(), Points.begin() + 2);
}

void TCADArrow::UpdateBounds() {
  TDrawObject::UpdateBounds();
  if (PointCount() < 2) return;
  TPoint3D b1, b2;
  if (ArrowEnd) {
    GetHeadPoints(Points[1], Points[0], b1, b2);
    BoxIncludePoint(Bounds, b1);
    BoxIncludePoint(Bounds, b2);
  }
  if (ArrowStart) {
    GetHeadPoints(Points[0], Points[1], b1, b2);
    BoxIncludePoint(Bounds, b1);
    BoxIncludePoint(Bounds, b2);
  }
}

void TCADArrow::SaveToStream(TStream& S) {
  TDrawObject::SaveToStream(S);
  S.WriteDouble(ArrowSize);
  S.WriteBoolean(ArrowStart);
  S.WriteBoolean(ArrowEnd);
  S.WriteInt32(ArrowStyle);
}

void TCADArrow::TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double Rotation) {
  ArrowSize *= std::fabs(ScaleFactor);
  TDrawObject::TransformPoints(Map, Ctx, ScaleFactor, Rotation);
}

void TCADArrow::LoadFromStream(TStream& S) {
  TDrawObject::LoadFromStream(S);
  ArrowSize = S.ReadDouble();
  ArrowStart = S.ReadBoolean();
  ArrowEnd = S.ReadBoolean();
  ArrowStyle = S.ReadInt32() == asOpen ? asOpen : asFilled;
  UpdateBounds();
}
