// TCADText: one line of text, and with IsAttribDef set an attribute
// definition of a block. Vertex 0 is the insertion point (for aligned and fit
// text the first alignment point); AlignPt is the second alignment point,
// used whenever either alignment is not left/baseline.
//
// The text may hold %% control codes (%%d degree, %%p plus-minus, %%c
// diameter, %%nnn a character by its code); GetDisplayText decodes them. A
// multiline attribute (AttribMultiline) holds several lines separated by the
// two characters "\P" and is drawn line by line.
//
// The entity draws itself with the TrueType face of its font or, when its
// text style names an SHX font that can be found, with that font's strokes
// (CADTextDraw.cpp). Every draw records the width the text really took
// (MeasuredWidth with the key of what it was measured for), so picking,
// bounds and snapping follow the drawn text without measuring fonts
// themselves; before the first draw they use 0.9 text heights per character.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entities/DrawObject.h"

class TCADTextStyle;

// Horizontal and vertical alignment, numbered as DXF groups 72 and 73.
enum TTextHAlign : std::int32_t { thaLeft, thaCenter, thaRight, thaAligned, thaMiddle, thaFit };
enum TTextVAlign : std::int32_t { tvaBaseline, tvaBottom, tvaMiddle, tvaTop };

// S with its %% control codes decoded, scanning from the first character:
// "%%%" gives "%"; "%%" and 1 to 3 digits of a value n from 1 to 255 give
// the character of code n (below 128 the ASCII character; 128 to 255 the
// character of that code in the Windows Latin-1 code page, written as UTF-8,
// so the result is always valid UTF-8); "%%c", "%%d", "%%p" (either case)
// give the diameter, degree and plus-minus signs; "%%o" and "%%u" (either
// case) are dropped; anything else, a "%%" at the very end included, is
// copied as it stands.
std::string DecodeTextControlCodes(std::string_view S);

class TCADText : public TDrawObject {
 public:
  // The virtual constructor: no vertex, an empty text, the defaults below.
  explicit TCADText(IEntityOwner* AOwner) : TDrawObject(AOwner) {}
  TCADText(IEntityOwner* AOwner, const TPoint3D& InsertPt, std::string_view AText);

  std::string Text;                 // with its %% codes; "\P" separates attribute lines
  std::string FontName = "Arial";   // TrueType family when no style overrides it
  std::int32_t FontSize = 12;       // points; kept, not used for drawing
  double Height = 20.0;             // drawing units
  double Rotation = 0.0;            // degrees, counter-clockwise
  bool Bold = false;
  bool Italic = false;
  std::string StyleName = "Standard";
  TTextHAlign HAlign = thaLeft;
  TTextVAlign VAlign = tvaBaseline;
  TPoint3D AlignPt{};
  double WidthFactor = 1.0;  // values <= 0 draw as 1
  double ObliqueAngle = 0.0; // degrees
  bool Visible = true;       // attribute visibility
  std::string AttribTag;
  std::string Prompt;
  std::int32_t GenerationFlags = 0;  // 2 backwards, 4 upside down
  std::int32_t AttribDefFlags = 0;   // 1 invisible, 2 constant, 4 verify, 8 preset
  bool IsAttribDef = false;
  std::string FieldCode;  // field source; Text then holds its value
  bool AttribMultiline = false;
  // Run-time only: set while DrawLines draws one line.
  bool DrawingLines = false;
  // Run-time only: the width of the last drawn text, drawing units, and the
  // key (WidthCacheKey) it was measured under.
  double MeasuredWidth = 0.0;
  std::string MeasuredWidthKey;

  // A different text drops the field code first.
  void SetText(std::string_view S);
  void SetFieldText(std::string_view Code, std::string_view Value);
  std::string GetDisplayText() const { return DecodeTextControlCodes(Text); }
  // The lines of a multiline attribute ("\P" separated); [Text] otherwise.
  std::vector<std::string> SplitAttribLines() const;
  // How many line pitches the first of N lines sits above the alignment
  // point: (N-1)/2 for middle alignment, N-1 for bottom, else 0.
  double LineBlockShift(int N) const;
  // Text, Height, WidthFactor and StyleName joined by "|".
  std::string WidthCacheKey() const;
  // Records a measured width V (drawing units); nothing while DrawingLines
  // is set or when V <= 0.
  void StoreMeasuredWidth(double V);
  // The effective text height a draw used: Height, or the fixed height of
  // the text style. Recorded with the measured width.
  void StoreMeasuredWidth(double V, double DrawnHeight);

  // Draws the lines of a multiline attribute one by one.
  void DrawLines(TCADRenderContext& RC, const TViewportParams& View);

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  bool GetExtrusionProfile(TPoint3D& Normal, TPoint3DArray& Pts) override;
  double GetAnnoSize() override { return Height; }
  void SetAnnoSize(double Value) override { Height = Value; }
  void SaveAnnoState(TAnnoRep& Rep) override;
  void RestoreAnnoState(const TAnnoRep& Rep) override;
  bool DoHitTestInside(const TPoint&) override { return false; }
  std::unique_ptr<TDrawObject> Clone() override;
  void Move(const TPoint3D& Delta) override;
  // Angle in radians.
  void Rotate(const TPoint3D& Base, double Angle) override;
  // A negative factor turns the text half round about Base (a scale by -f
  // is a scale by f and a half turn), so it stays readable where the points
  // went.
  void Scale(const TPoint3D& Base, double Factor) override;
  void GetTypeName(std::string& S) const override { S = "Text"; }
  void WriteDXF(TDXFWriter& W) override;
  // The closed box around the text: 5 points, the first repeated.
  void GetTessellation(TPoint3DArray& Pts) override;
  void UpdateBounds() override;
  void SaveToStream(TStream& S) override;
  void LoadFromStream(TStream& S) override;
  // Height times |ScaleFactor|, RotationArg (radians) added; a negative
  // factor adds a half turn as Scale does. AlignPt through Map.
  void TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double RotationArg) override;
  bool NeedsFullUndoState() override { return true; }

 private:
  // The box of one line of DisplayText placed at Insert / Align.
  void LineBox(TPoint3DArray& Pts, std::string_view DisplayText, const TPoint3D& Insert, const TPoint3D& Align,
               bool WholeBlock) const;
  // One line drawn with the given text and positions.
  void DrawOne(TCADRenderContext& RC, const TViewportParams& View, std::string_view LineText,
               const TPoint3D& Insert, const TPoint3D& Align);
  double measuredHeight_ = 0.0;  // run-time: the height the measured width was drawn at
  // Run-time: what MeasuredWidthKey was last built from.
  std::string keyText_;
  std::string keyStyle_;
  double keyHeight_ = -1.0;
  double keyWidthFactor_ = -1.0;
};

// Registers the kind under "Text" in the entity class registry.
void RegisterTextEntityClass();
