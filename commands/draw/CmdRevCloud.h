// REVCLOUD: a revision cloud, a polyline whose segments are all arcs of the
// same opening angle, set along a rectangle, a picked polygon or a freehand
// path; it also turns a circle, ellipse, polyline, spline or arc into a
// cloud, and replaces a stretch of a polyline by a new cloud path (Modify).
// A conversion or a modification replaces its source in one undo step. The
// arc length, style and type last for the program run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCADCanvas;
class TCADPolyline;
class TDrawObject;

// The vertices of a cloud along the points P (closed: the closing edge too)
// with arcs of about length L: per edge (each edge cut into Round(d / L)
// equal parts, at least one) or along the whole path (Round(T / L) equal
// steps, at least 3 when closed); lengths planar, halves rounded to even.
TPoint3DArray PlaceCloudArcPoints(const TPoint3DArray& P, bool Closed, bool PerEdge, double L);
// The cloud polyline along Points: a closed one counter-clockwise, every
// segment bulging outwards by tan(27.5 degrees) (inwards when Reverse), the
// calligraphy widths when that style is set; nullptr when fewer than two
// cloud vertices result.
std::unique_ptr<TCADPolyline> BuildCloudPolyline(TCADCanvas* Canvas, const TPoint3DArray& Points, bool Closed,
                                                 bool PerEdge, bool Reverse);

class TRevCloudCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  std::int32_t Stage = 0;  // 0..12
  TPoint3DArray Path;      // the points picked so far
  std::string Source;      // handle of the object converted or the polyline modified
  TPoint3DArray SourcePoints;
  bool SourceClosed = false;
  double StartParam = 0.0;  // where the new path leaves the modified polyline
  double EndParam = 0.0;    // and rejoins it
  bool EraseInside = false;

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override;
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override;

  void SetStage(std::int32_t S);
  // Adds a new cloud (rectangle, polygon, freehand) and ends.
  void AddNewCloud(std::unique_ptr<TCADPolyline> Cloud);
  // The picked object's tessellation becomes the source; False when it has
  // fewer than two points.
  bool AcceptObject(TDrawObject* Object);
  void ConvertObject(bool Reverse);
  void ModifyPolyline(bool Reverse);
  // Source leaves the drawing and Cloud takes its place: one undo step.
  void ReplaceSource(std::unique_ptr<TCADPolyline> Cloud);
  // The freehand rule: True when the loop closed.
  bool FreehandPoint(const TPoint3D& P);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void PointerMoved(const TPoint3D& P, velmo::TShiftState Shift) override;
  void AskAgain() override { SetStage(Stage); }
  void Ending() override;

 private:
  void TakePathPoint(const TPoint3D& P);
  void MarkLast();
  // The tolerance of a point on the modified polyline: the pick size in
  // drawing units.
  double PickTolerance() const;
  TCADPolyline* SourcePolyline() const;
};
