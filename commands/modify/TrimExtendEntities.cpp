#include "commands/modify/TrimExtendEntities.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "canvas/CADCanvas.h"
#include "commands/modify/CmdEdit.h"
#include "entities/CAD3DPolyline.h"
#include "entities/CADArc.h"
#include "entities/CADCircle.h"
#include "entities/CADEllipse.h"
#include "entities/CADLine.h"
#include "entities/CADPolyline.h"
#include "entities/CADRectangle.h"
#include "entities/CADSpline.h"
#include "entities/CADXLine.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

TPoint3D ToWorld(const TUcsFrame& F, const TPoint3D& P) {
  TPoint3D r;
  UcsToWorld(r, F, P);
  return r;
}

TPoint3D ToFrame(const TUcsFrame& F, const TPoint3D& P) {
  TPoint3D r;
  WorldToUcs(r, F, P);
  return r;
}

TPoint3D Lerp3(const TPoint3D& A, const TPoint3D& B, double T) {
  return TPoint3D{A.X + T * (B.X - A.X), A.Y + T * (B.Y - A.Y), A.Z + T * (B.Z - A.Z)};
}

// The world point at local T of segment I of a polyline or 3-D polyline:
// its vertices, or the path's arc primitive of that segment.
TPoint3D SegmentPoint(TDrawObject& Source, const TTEPath& Path, const TUcsFrame& Frame, int I, double T) {
  const int n = Source.PointCount();
  if (n == 0) return TPoint3D{};
  if (T <= 0.0) return Source.GetPoint(I % n);
  if (T >= 1.0) return Source.GetPoint((I + 1) % n);
  for (const TTEPrim& p : Path.Prims)
    if (p.Kind != 0 && std::lround(p.T0) == I) return ToWorld(Frame, PrimPointAt(p, T));
  return Lerp3(Source.GetPoint(I % n), Source.GetPoint((I + 1) % n), T);
}

struct TPieceVertex {
  TPoint3D P;
  double Bulge = 0.0;
  double StartWidth = 0.0;
  double EndWidth = 0.0;
};

std::vector<TPieceVertex> PieceVertices(TDrawObject& Source, const TTEPath& Path, const TUcsFrame& Frame, double From,
                                        double To) {
  std::vector<TPieceVertex> out;
  const int n = static_cast<int>(std::lround(Path.ParamEnd));
  if (n <= 0) return out;
  auto* pl = dynamic_cast<TCADPolyline*>(&Source);
  const int i0 = static_cast<int>(std::floor(From + 1e-9));
  const int i1 = std::max(i0, static_cast<int>(std::ceil(To - 1e-9)) - 1);
  int lastS = 0;
  double lastB = 1.0, lastEnd = 0.0;
  for (int k = i0; k <= i1; ++k) {
    const int s = ((k % n) + n) % n;
    const double a = k == i0 ? std::clamp(From - i0, 0.0, 1.0) : 0.0;
    const double b = k == i1 ? std::clamp(To - i1, 0.0, 1.0) : 1.0;
    TPieceVertex v;
    v.P = SegmentPoint(Source, Path, Frame, s, a);
    if (pl != nullptr) {
      const double bulge = pl->GetBulge(s);
      v.Bulge = std::fabs(bulge) <= 1e-12 ? 0.0 : std::tan((b - a) * std::atan(bulge));
      const double sw = pl->GetStartWidth(s), ew = pl->GetEndWidth(s);
      v.StartWidth = sw + (ew - sw) * a;
      v.EndWidth = sw + (ew - sw) * b;
      lastEnd = v.EndWidth;
    }
    out.push_back(v);
    lastS = s;
    lastB = b;
  }
  TPieceVertex last;
  last.P = SegmentPoint(Source, Path, Frame, lastS, lastB);
  last.StartWidth = last.EndWidth = lastEnd;
  out.push_back(last);
  return out;
}

void EraseSource(TTEJob& Job, TDrawObject* Entity) {
  TCADCanvas* canvas = Job.Canvas;
  if (canvas == nullptr) return;
  const std::string handle = Entity->Handle;
  const TCommand* newest = velmo::NewestUndoRecord(canvas);
  EraseSingleEntity(canvas, Entity);
  const TCommand* filed = velmo::NewestUndoRecord(canvas);
  if (filed != nullptr && filed != newest) Job.Records.push_back(filed);
  Job.SourceErased =
      handle.empty() ? canvas->Objects().IndexOf(Entity) < 0 : canvas->FindObjectByHandle(handle) == nullptr;
}

}  // namespace

TPoint3D LinePointAt(const TPoint3D& P0, const TPoint3D& P1, double T) { return Lerp3(P0, P1, T); }

TDrawObject* AddCreatedEntity(TTEJob& Job, std::unique_ptr<TDrawObject> Entity) {
  TDrawObject* e = Entity.get();
  if (e == nullptr || Job.Canvas == nullptr) return nullptr;
  if (const TCommand* record = Job.Canvas->AddObject(std::move(Entity))) Job.Records.push_back(record);
  if (Job.Created != nullptr) Job.Created->push_back(e);
  return e;
}

void ArcFromPrimRange(TCADArc& Arc, const TTEPrim& Prim, const TUcsFrame& Frame, double A, double B) {
  Arc.SetPoint(0, ToWorld(Frame, PrimPointAt(Prim, A)));
  Arc.SetPoint(1, ToWorld(Frame, PrimPointAt(Prim, (A + B) / 2.0)));
  Arc.SetPoint(2, ToWorld(Frame, PrimPointAt(Prim, B)));
}

void EllipseArcFromPrimRange(TCADEllipse& Ellipse, double Start, double Sweep, double A, double B) {
  const double s = WrapAngle(Start + A * Sweep);
  Ellipse.SetArcAngles(s, s + (B - A) * Sweep);
}

TPoint3D PolylineSegmentPoint(TCADPolyline& Polyline, const TTEPath& Path, const TUcsFrame& Frame, int I, double T) {
  return SegmentPoint(Polyline, Path, Frame, I, T);
}

void ExtractPolylinePiece(TCADPolyline& Source, const TTEPath& Path, const TUcsFrame& Frame, TCADPolyline& Dest,
                          double From, double To) {
  const std::vector<TPieceVertex> piece = PieceVertices(Source, Path, Frame, From, To);
  TPoint3DArray pts;
  pts.reserve(piece.size());
  for (const TPieceVertex& v : piece) pts.push_back(v.P);
  const bool widths = Source.HasWidths();
  Dest.SetVertices(pts);
  for (std::size_t i = 0; i < piece.size(); ++i) {
    Dest.SetBulge(static_cast<int>(i), piece[i].Bulge);
    if (widths) Dest.SetSegmentWidths(static_cast<int>(i), piece[i].StartWidth, piece[i].EndWidth);
  }
  Dest.Closed = false;
  Dest.UpdateBounds();
}

TPoint3DArray PolylinePiecePoints(TDrawObject& Source, const TTEPath& Path, const TUcsFrame& Frame, double From,
                                  double To) {
  TPoint3DArray pts;
  for (const TPieceVertex& v : PieceVertices(Source, Path, Frame, From, To)) pts.push_back(v.P);
  return pts;
}

std::string NotTrimmableMessage(const TTEJob& Job, const TDrawObject* Entity, bool Extend) {
  const auto* pl = dynamic_cast<const TCADPolyline*>(Entity);
  if (dynamic_cast<const TCADArc*>(Entity) != nullptr || dynamic_cast<const TCADCircle*>(Entity) != nullptr ||
      dynamic_cast<const TCADEllipse*>(Entity) != nullptr || (pl != nullptr && !pl->SplineFlag))
    return Job.ViewFrame ? "The object is not parallel to the view." : "The object is not parallel to the UCS.";
  return Extend ? "Cannot EXTEND this object." : "Cannot TRIM this object.";
}

bool TrimAtPick(TTEJob& Job, TDrawObject* Entity, const TPoint3D& Pick, bool CheckOnly) {
  TTEPath path;
  if (!BuildPath(Entity, Job.Frame, false, path)) return false;
  if (path.Kind == 0) {
    Job.Message = NotTrimmableMessage(Job, Entity, false);
    return false;
  }
  TTEDoubles cuts;
  CutParams(Job, path, cuts);
  const double x = PickParam(path, ToFrame(Job.Frame, Pick));
  double lo = 0.0, hi = 0.0;
  bool hasLo = false, hasHi = false;
  if (!BracketCuts(path, cuts, x, lo, hi, hasLo, hasHi)) return false;
  if (CheckOnly) return true;
  return ApplyTrim(Job, Entity, path, hasLo, hasHi, lo, hi);
}

bool ApplyTrim(TTEJob& Job, TDrawObject* Entity, const TTEPath& Path, bool HasLo, bool HasHi, double Lo, double Hi) {
  const double l = Path.ParamEnd - Path.ParamStart;
  switch (Path.Kind) {
    case 1: {
      const TPoint3D p0 = Entity->GetPoint(0), p1 = Entity->GetPoint(1);
      const auto at = [&](double t) { return LinePointAt(p0, p1, t); };
      if (HasLo && HasHi) {
        std::unique_ptr<TDrawObject> clone = Entity->Clone();
        clone->SetPoint(0, at(Hi));
        AddCreatedEntity(Job, std::move(clone));
        Entity->SetPoint(1, at(Lo));
      } else if (HasLo) {
        Entity->SetPoint(1, at(Lo));
      } else if (HasHi) {
        Entity->SetPoint(0, at(Hi));
      } else {
        return false;
      }
      return true;
    }
    case 2: {
      auto* x = static_cast<TCADXLine*>(Entity);
      const TPoint3D p0 = x->GetPoint(0), p1 = x->GetPoint(1);
      const auto at = [&](double t) { return LinePointAt(p0, p1, t); };
      if (x->IsRay) {
        if (HasLo) {
          auto line = std::make_unique<TCADLine>(nullptr, p0, at(Lo));
          x->CopyAttributes(*line);
          AddCreatedEntity(Job, std::move(line));
        }
        if (!HasHi) {
          EraseSource(Job, x);
          return true;
        }
        x->SetPoint(0, at(Hi));
        x->SetPoint(1, at(Hi + 1.0));
        return true;
      }
      if (HasLo && HasHi) {
        std::unique_ptr<TDrawObject> clone = x->Clone();
        auto* ray = static_cast<TCADXLine*>(clone.get());
        ray->IsRay = true;
        ray->SetPoint(0, at(Hi));
        ray->SetPoint(1, at(Hi + 1.0));
        AddCreatedEntity(Job, std::move(clone));
      }
      x->IsRay = true;
      if (HasLo) {
        x->SetPoint(0, at(Lo));
        x->SetPoint(1, at(Lo - 1.0));
      } else {
        x->SetPoint(0, at(Hi));
        x->SetPoint(1, at(Hi + 1.0));
      }
      return true;
    }
    case 3: {
      auto* arc = static_cast<TCADArc*>(Entity);
      const TTEPrim prim = Path.Prims.front();
      if (HasLo && HasHi) {
        std::unique_ptr<TDrawObject> clone = arc->Clone();
        ArcFromPrimRange(static_cast<TCADArc&>(*clone), prim, Job.Frame, Hi, 1.0);
        AddCreatedEntity(Job, std::move(clone));
        ArcFromPrimRange(*arc, prim, Job.Frame, 0.0, Lo);
      } else if (HasLo) {
        ArcFromPrimRange(*arc, prim, Job.Frame, 0.0, Lo);
      } else if (HasHi) {
        ArcFromPrimRange(*arc, prim, Job.Frame, Hi, 1.0);
      } else {
        return false;
      }
      return true;
    }
    case 4: {
      auto* circle = static_cast<TCADCircle*>(Entity);
      const TTEPrim& prim = Path.Prims.front();
      auto arc = std::make_unique<TCADArc>(nullptr);
      arc->AddPoint(ToWorld(Job.Frame, PrimPointAt(prim, Hi)));
      arc->AddPoint(ToWorld(Job.Frame, PrimPointAt(prim, (Hi + Lo + 1.0) / 2.0)));
      arc->AddPoint(ToWorld(Job.Frame, PrimPointAt(prim, Lo + 1.0)));
      circle->CopyAttributes(*arc);
      arc->SetNormal(circle->Normal);
      AddCreatedEntity(Job, std::move(arc));
      EraseSource(Job, circle);
      return true;
    }
    case 5: {
      auto* el = static_cast<TCADEllipse*>(Entity);
      const double start = el->StartParam, sweep = el->GetSweep();
      if (Path.Closed) {
        EllipseArcFromPrimRange(*el, start, sweep, Hi, Lo + 1.0);
      } else if (HasLo && HasHi) {
        std::unique_ptr<TDrawObject> clone = el->Clone();
        EllipseArcFromPrimRange(static_cast<TCADEllipse&>(*clone), start, sweep, Hi, 1.0);
        AddCreatedEntity(Job, std::move(clone));
        EllipseArcFromPrimRange(*el, start, sweep, 0.0, Lo);
      } else if (HasLo) {
        EllipseArcFromPrimRange(*el, start, sweep, 0.0, Lo);
      } else if (HasHi) {
        EllipseArcFromPrimRange(*el, start, sweep, Hi, 1.0);
      } else {
        return false;
      }
      return true;
    }
    case 6: {
      auto* pl = static_cast<TCADPolyline*>(Entity);
      std::unique_ptr<TDrawObject> sourceCopy = pl->Clone();
      auto& source = static_cast<TCADPolyline&>(*sourceCopy);
      if (Path.Closed) {
        ExtractPolylinePiece(source, Path, Job.Frame, *pl, Hi, Lo + l);
      } else if (HasLo && HasHi) {
        std::unique_ptr<TDrawObject> second = pl->Clone();
        ExtractPolylinePiece(source, Path, Job.Frame, static_cast<TCADPolyline&>(*second), Hi, Path.ParamEnd);
        AddCreatedEntity(Job, std::move(second));
        ExtractPolylinePiece(source, Path, Job.Frame, *pl, Path.ParamStart, Lo);
      } else if (HasLo) {
        ExtractPolylinePiece(source, Path, Job.Frame, *pl, Path.ParamStart, Lo);
      } else if (HasHi) {
        ExtractPolylinePiece(source, Path, Job.Frame, *pl, Hi, Path.ParamEnd);
      } else {
        return false;
      }
      return true;
    }
    case 7: {
      auto* p3 = static_cast<TCAD3DPolyline*>(Entity);
      std::unique_ptr<TDrawObject> sourceCopy = p3->Clone();
      if (Path.Closed) {
        p3->SetVertices(PolylinePiecePoints(*sourceCopy, Path, Job.Frame, Hi, Lo + l));
        p3->Closed = false;
      } else if (HasLo && HasHi) {
        std::unique_ptr<TDrawObject> second = p3->Clone();
        static_cast<TCAD3DPolyline&>(*second).SetVertices(
            PolylinePiecePoints(*sourceCopy, Path, Job.Frame, Hi, Path.ParamEnd));
        AddCreatedEntity(Job, std::move(second));
        p3->SetVertices(PolylinePiecePoints(*sourceCopy, Path, Job.Frame, Path.ParamStart, Lo));
      } else if (HasLo) {
        p3->SetVertices(PolylinePiecePoints(*sourceCopy, Path, Job.Frame, Path.ParamStart, Lo));
      } else if (HasHi) {
        p3->SetVertices(PolylinePiecePoints(*sourceCopy, Path, Job.Frame, Hi, Path.ParamEnd));
      } else {
        return false;
      }
      p3->UpdateBounds();
      return true;
    }
    case 8: {
      auto* sp = static_cast<TCADSpline*>(Entity);
      std::vector<std::unique_ptr<TCADSpline>> pieces;
      if (Path.Closed) {
        pieces.push_back(sp->SubSpline(Hi, Lo + l));
      } else {
        if (HasLo) pieces.push_back(sp->SubSpline(Path.ParamStart, Lo));
        if (HasHi) pieces.push_back(sp->SubSpline(Hi, Path.ParamEnd));
      }
      int made = 0;
      for (auto& piece : pieces) {
        if (!piece) continue;
        AddCreatedEntity(Job, std::move(piece));
        ++made;
      }
      if (made == 0) return false;
      EraseSource(Job, sp);
      return true;
    }
    case 9: {
      TPoint3DArray tess;
      Entity->GetTessellation(tess);
      if (tess.size() < 4) return false;
      TCADPolyline working(nullptr);
      for (int i = 0; i < 4; ++i) working.AddVertex(tess[static_cast<std::size_t>(i)]);
      working.Closed = true;
      auto result = std::make_unique<TCADPolyline>(nullptr);
      Entity->CopyAttributes(*result);
      ExtractPolylinePiece(working, Path, Job.Frame, *result, Hi, Lo + l);
      AddCreatedEntity(Job, std::move(result));
      EraseSource(Job, Entity);
      return true;
    }
    default:
      return false;
  }
}

bool ExtendAtPick(TTEJob& Job, TDrawObject* Entity, const TPoint3D& Pick) {
  TTEPath path;
  if (!BuildPath(Entity, Job.Frame, false, path)) return false;
  if (path.Kind == 0) {
    Job.Message = NotTrimmableMessage(Job, Entity, true);
    return false;
  }
  const bool extendable = path.Kind == 1 || path.Kind == 3 || path.Kind == 5 || path.Kind == 6 || path.Kind == 7;
  if (!extendable || path.Closed) {
    Job.Message = "Cannot EXTEND this object.";
    return false;
  }
  const double x = PickParam(path, ToFrame(Job.Frame, Pick));
  const bool atStart = path.ParamEnd - x > x - path.ParamStart;
  const TTEPrim& prim = atStart ? path.Prims.front() : path.Prims.back();
  if (atStart ? std::fabs(prim.T0 - path.ParamStart) > 1e-9 : std::fabs(prim.T1 - path.ParamEnd) > 1e-9) return false;
  const double tol = PrimParamTolerance(prim);
  const double k = prim.Kind == 0 ? 1.0 : kTwoPi / prim.Sweep;
  bool found = false;
  double best = 0.0;
  TTEHits hits;
  for (const TTEPrim& edge : Job.Edges) {
    hits.clear();
    IntersectPrims(Job.Frame, prim, edge, hits);
    for (const TTEHit& h : hits) {
      double d = 0.0;
      if (prim.Kind == 0) {
        d = atStart ? -h.T : h.T - 1.0;
      } else {
        if (h.T > -tol && h.T < 1.0 + tol) continue;
        if (atStart)
          d = h.T < 0.0 ? -h.T : k - h.T;
        else
          d = h.T > 1.0 ? h.T - 1.0 : k - 1.0 + h.T;
      }
      if (d <= tol) continue;
      if (Job.MatchZ && std::fabs(h.Z - h.EdgeZ) > 1e-6) continue;
      if (!found || d < best) {
        best = d;
        found = true;
      }
    }
  }
  if (!found) return false;
  const double u = atStart ? -best : 1.0 + best;
  switch (path.Kind) {
    case 1: {
      const TPoint3D p0 = Entity->GetPoint(0), p1 = Entity->GetPoint(1);
      Entity->SetPoint(atStart ? 0 : 1, LinePointAt(p0, p1, u));
      break;
    }
    case 3:
      if (atStart)
        ArcFromPrimRange(static_cast<TCADArc&>(*Entity), prim, Job.Frame, -best, 1.0);
      else
        ArcFromPrimRange(static_cast<TCADArc&>(*Entity), prim, Job.Frame, 0.0, 1.0 + best);
      break;
    case 5: {
      auto* el = static_cast<TCADEllipse*>(Entity);
      const double start = el->StartParam, sweep = el->GetSweep();
      if (atStart)
        EllipseArcFromPrimRange(*el, start, sweep, -best, 1.0);
      else
        EllipseArcFromPrimRange(*el, start, sweep, 0.0, 1.0 + best);
      break;
    }
    default: {
      const int n = Entity->PointCount();
      const int seg = atStart ? 0 : n - 2;
      const int moved = atStart ? 0 : n - 1;
      TPoint3D p;
      if (prim.Kind != 0) {
        auto* pl = static_cast<TCADPolyline*>(Entity);
        const double b = pl->GetBulge(seg);
        pl->SetBulge(seg, std::tan((1.0 + best) * std::atan(b)));
        p = ToWorld(Job.Frame, PrimPointAt(prim, u));
      } else {
        const TPoint3D a = Entity->GetPoint(seg), b = Entity->GetPoint(seg + 1);
        p = Lerp3(a, b, u);
      }
      Entity->SetPoint(moved, p);
      break;
    }
  }
  return true;
}

