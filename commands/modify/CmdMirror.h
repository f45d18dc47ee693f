// MIRROR makes mirror images of the selected entities about a line given by
// two points, keeping or erasing the sources (one undo step "Mirror"); text
// stays readable or is mirrored as MIRRTEXT says. NCOPY copies pieces nested
// in block references: the user picks them one by one, they are taken out of
// the block geometry as free entities and placed like COPY's copies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/modify/CmdMove.h"
#include "commands/modify/SelectModifyCommand.h"
#include "core/Geometry.h"

class TCADCanvas;

// The mirror line of the point callback.
struct TMirrorMap {
  TPoint3D Origin;
  double DirectionX = 0.0;
  double DirectionY = 0.0;
  double LengthSquared = 0.0;
};

// P reflected about the map's line in X and Y; Z kept.
TPoint3D ReflectPoint(const TMirrorMap& Map, const TPoint3D& P);
// X (degrees) brought into (-180, 180].
double NormalizeDegrees180(double X);
// The angle of a text at Angle mirrored about a line at LineAngle (degrees):
// of the two readings 2L - a and 2L - a + 180, the one nearer the old angle
// (a tie takes the second); Flipped tells which.
double MirroredTextAngle(double LineAngle, double Angle, bool& Flipped);
// Entity reflected about the line P1-P2, with its kind's own data (bulges,
// tangents, text, fill angle) following.
void MirrorEntity(TDrawObject& Entity, const TPoint3D& P1, const TPoint3D& P2, bool MirrorText);
// Mirror images of Entities as one undo step "Mirror" (with the sources'
// removal when EraseSources); the images become the selection. Returns how
// many were made (0 for a line shorter than 1e-10).
int MirrorEntities(TCADCanvas* Canvas, const std::vector<TDrawObject*>& Entities, const TPoint3D& P1,
                   const TPoint3D& P2, bool EraseSources, bool MirrorText);

class TMirrorCmd : public velmo::TSelectModifyCommand {
 public:
  using TSelectModifyCommand::TSelectModifyCommand;
  TPoint3D MirrorPoint1{};
  TPoint3D MirrorPoint2{};

  void PromptFirstPoint();
  void ApplyMirror(bool EraseSources);

 protected:
  void Start() override { PromptFirstPoint(); }
  void Answer(const std::string& Text) override;
  void PointGiven(const TPoint3D& P) override;
  std::string CurrentOptions() const override { return Step == 3 ? "Yes/No" : ""; }
  void RightClick() override;
  bool PreviewFollowsCursor() const override { return false; }
};

// The squared distance from P to the segment AB (screen pixels).
double SegmentDistanceSquared(const TPoint& P, const TPoint& A, const TPoint& B);
// The entity's outline (or, unless its kind picks by outline only, a grip)
// lies within Aperture pixels of the screen point.
bool EntityNearScreenPoint(TCADCanvas* Canvas, TDrawObject& Entity, const TPoint& ScreenPoint, int Aperture);
// The topmost nested piece of the container under the screen point,
// searched through nested containers; a free entity the caller owns, or
// nullptr.
std::unique_ptr<TDrawObject> FindNestedEntityAt(TCADCanvas* Canvas, TDrawObject& Container,
                                                const TPoint& ScreenPoint, int Aperture);

class TNCopyCmd : public TCopyCmd {
 public:
  explicit TNCopyCmd(TCommandContext* AContext);
  ~TNCopyCmd() override;

  std::vector<std::unique_ptr<TDrawObject>> Picked;  // the nested pieces, free entities
  bool Picking = false;
  bool SettingsActive = false;

  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void MouseClick(const TPoint3D& P, velmo::TMouseButton Button, velmo::TShiftState Shift, int X, int Y) override;
  void Cancel() override;

  void PromptNested();
  void PromptSettings();
  void PromptBasePoint() override;
  std::unique_ptr<TDrawObject> PickNested(int X, int Y);
  void StartNestedCopy();

 protected:
  std::string CurrentOptions() const override;
  void BasePointAnswer(const std::string& Text) override;
  void BeginCopyPreview() override;
};
