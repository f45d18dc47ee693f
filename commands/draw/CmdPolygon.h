// POLYGON: one closed polyline in the form of a regular polygon of 3 to 1024
// sides, about a centre (inscribed in or circumscribed about a circle given
// by a radius or a point) or on an edge given by its two ends. The number of
// sides follows the system variable POLYSIDES; the inscribed/circumscribed
// choice lasts for the program run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCADPolyline;
class TDrawObject;

class TPolygonCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  // 0 sides, 1 centre or Edge, 2 inscribed/circumscribed, 3 radius, 4 first
  // and 5 second end of the edge.
  std::int32_t State = 0;
  TPoint3D CenterPoint;
  TPoint3D EdgeStart;

  void Execute(const std::string& Args) override;
  std::string GetOptions() const override;
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override;

  void SetState(std::int32_t S);
  // Vertex i at CenterPoint + R (cos a, sin a), a = (i + 1) 2 pi / n + A0.
  std::unique_ptr<TCADPolyline> BuildPolygon(double R, double A0) const;
  // The polygon on the edge from EdgeStart to P, to the left of the edge.
  std::unique_ptr<TCADPolyline> BuildFromEdge(const TPoint3D& P) const;
  // A vertex (inscribed) or an edge midpoint (circumscribed) at P; nullptr
  // when P lies on the centre.
  std::unique_ptr<TCADPolyline> PolygonFromPoint(const TPoint3D& P) const;
  // Bottom edge parallel to the world X axis.
  std::unique_ptr<TCADPolyline> PolygonFromRadius(double R) const;
  void AddPolygon(std::unique_ptr<TCADPolyline> Polygon);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }
  void Ending() override;
};
