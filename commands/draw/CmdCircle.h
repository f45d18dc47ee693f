// CIRCLE: one TCADCircle by centre and radius or diameter, by the two ends of
// a diameter (2P), through three points (3P), or tangent to two objects with
// a radius (Ttr); and CIRCLE_CD, CIRCLE_2P and CIRCLE_3P, which start it in
// one of its methods. The geometry is planar in the current UCS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/draw/PointDrawCommand.h"
#include "core/Geometry.h"

class TCADPolyline;
class TDrawObject;

// An object a Ttr circle touches: a straight one (IsLine, LineStart,
// LineEnd) or a circular one (Center, Radius); PickPoint is where it was
// picked. The parts a target does not use stay zero.
struct TTangentTarget {
  bool IsLine = false;
  TPoint3D LineStart;
  TPoint3D LineEnd;
  TPoint3D Center;
  double Radius = 0.0;
  TPoint3D PickPoint;
};

class TCircleCmd : public velmo::TPointDrawCommand {
 public:
  using TPointDrawCommand::TPointDrawCommand;

  std::int32_t State = 0;  // 0..11
  TPoint3D Point1;
  TPoint3D Point2;
  TTangentTarget Tangent1;
  TTangentTarget Tangent2;
  bool DiameterMode = false;

  void Execute(const std::string& Args) override;
  // "3P/2P/Ttr" in state 0, "Diameter" in state 1, otherwise ''.
  std::string GetOptions() const override;
  std::string MatchOwnOption(const std::string& Text) const override { return MatchCircleOption(Text); }
  // At a radius prompt: the drawing's last circle radius, when there is one;
  // otherwise the end of the command.
  void EnterInput() override;
  void KeywordInput(const std::string& Option) override;
  void ValueInput(const std::string& Text) override;
  TDrawObject* BuildPreview(const TPoint3D& Cursor) override;

  // MatchOption against GetOptions; "3P" and "2P" only for a text of at
  // least two characters.
  std::string MatchCircleOption(const std::string& Text) const;
  void SetState(std::int32_t S);
  bool ComputeCircle(const TPoint3D& P, TPoint3D& Center, double& R);
  void PointValue(const TPoint3D& P, int X, int Y);
  void PickTangent(const TPoint3D& P, int X, int Y);
  void SetRadius(double R);
  void MakeCircle(const TPoint3D& Center, double R);

 protected:
  void PointGiven(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) override;
  void AskAgain() override { SetState(State); }
};

// CIRCLE with the diameter prompt after the centre.
class TCircleCDCmd : public TCircleCmd {
 public:
  using TCircleCmd::TCircleCmd;
  void Execute(const std::string& Args) override;
};

// CIRCLE answered "2P".
class TCircle2PCmd : public TCircleCmd {
 public:
  using TCircleCmd::TCircleCmd;
  void Execute(const std::string& Args) override;
};

// CIRCLE answered "3P".
class TCircle3PCmd : public TCircleCmd {
 public:
  using TCircleCmd::TCircleCmd;
  void Execute(const std::string& Args) override;
};

// --- Geometry of the circle commands -----------------------------------------------

// The circle through A, B and C (Z of A); False for collinear points
// (|den| <= (|u|^2 + |v|^2) * 1e-12) or a radius not above 1e-9.
bool Circumcircle(const TPoint3D& A, const TPoint3D& B, const TPoint3D& C, TPoint3D& Center, double& R);
// Distance from P to A + t (B - A), t clamped to 0..1.
double SegmentDistance2D(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B);
// Centre and radius of the arc of a polyline segment from A to B (bulge not 0).
void ArcFromBulge(const TPoint3D& A, const TPoint3D& B, double Bulge, TPoint3D& Center, double& R);
// The segment of the polyline nearest to P as a tangent target.
void NearestPolylineSegment(TCADPolyline& Polyline, const TPoint3D& P, TTangentTarget& T);
// The tangent target of a line, circle, arc or polyline picked at P; False
// when the entity is of another kind or unusable.
bool TangentObjectOf(TDrawObject* Entity, const TPoint3D& P, TTangentTarget& T);

// One candidate locus of a Ttr centre: a line through Point with unit
// direction Dir, or a circle about Point with radius Radius.
struct TTangentCandidate {
  bool IsLine = false;
  TPoint3D Point;
  TPoint3D Dir;
  double Radius = 0.0;
};
void OffsetCandidates(const TTangentTarget& T, double R, std::vector<TTangentCandidate>& Out);
void AppendCandidatePoint(std::vector<TPoint3D>& Points, const TPoint3D& P);
// The crossings of the line through Q with unit direction U and the circle
// about C with radius R.
void IntersectLineCircle(const TPoint3D& Q, const TPoint3D& U, const TPoint3D& C, double R,
                         std::vector<TPoint3D>& Points);
void IntersectOffsets(const TTangentCandidate& A, const TTangentCandidate& B, std::vector<TPoint3D>& Points);
// Where a circle of radius R about X touches the target.
TPoint3D TangentPointOn(const TTangentTarget& T, const TPoint3D& X, double R);
// The centre of the circle of radius R that touches both targets nearest to
// where they were picked; False when none exists.
bool SolveTTR(const TTangentTarget& T1, const TTangentTarget& T2, double R, TPoint3D& Center);
