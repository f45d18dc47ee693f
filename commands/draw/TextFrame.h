// The geometry the text tools share: the estimated box of a single-line text
// (its frame: baseline origin and direction, width, height and descent), the
// nine named points of that box, the nine attachment points of a multiline
// text's box, changing a text's justification without moving it, and the
// one-undo-step application of a change to a list of texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Geometry.h"

class TCADCanvas;
class TCADMText;
class TCADText;
class TDrawObject;

namespace velmo {

struct TTextFrame {
  TPoint3D Origin{};  // the left end of the baseline
  double DirCos = 1.0;
  double DirSin = 0.0;
  double Width = 0.0;    // along the baseline
  double Height = 0.0;
  double Descent = 0.0;  // below the baseline: a third of the height
};

// "Align", "Middle", "Fit", a two-letter grid name, or "Center", "Right",
// "Left".
std::string TextJustificationName(const TCADText& Text);
// The alignment point, unless the text is plain left/baseline, Aligned or
// Fit: then its insertion point.
TPoint3D TextAnchorPoint(const TCADText& Text);
// Aligned and Fit texts span their baseline; the others are estimated at
// 0.55 heights (times the width factor) per character.
TTextFrame ComputeTextFrame(const TCADText& Text);
// The offset of a named point from the frame origin, along and across the
// baseline.
void FrameOffset(const std::string& Name, double Width, double Height, double Descent, double& Dx, double& Dy);
TPoint3D FramePoint(const TTextFrame& Frame, const std::string& Name);
// The multiline attachment code (0..8) of a justification name: "Center" 7,
// "Right" 8, "Middle" 4, a grid name its index, every other name 6.
std::int32_t JustifyNameToAttachment(const std::string& Name);
// The point of the multiline text's box for an attachment code; its
// insertion point when the box has fewer than four corners.
TPoint3D MTextAttachmentPoint(TCADMText& Text, std::int32_t Code);
// Changes the justification and keeps the text where it is on the sheet.
void SetTextJustification(TCADText& Text, const std::string& Name);
void SetMTextJustification(TCADMText& Text, const std::string& Name);
// The selected single-line and multiline texts, in selection order, without
// those on locked layers; returns how many were left out for that.
int CollectSelectedTexts(TCADCanvas& Canvas, std::vector<TDrawObject*>& List);
// Proc applied to every entity of List as one undo step with Description;
// the selection is cleared. Nothing happens for an empty list.
void ApplyToTexts(TCADCanvas& Canvas, const std::vector<TDrawObject*>& List, const std::string& Description,
                  const std::function<void(TDrawObject& Entity)>& Proc);
TPoint3D ScalePointAbout(const TPoint3D& P, const TPoint3D& Base, double F);

}  // namespace velmo
