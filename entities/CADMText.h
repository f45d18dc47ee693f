// TCADMText: multiline formatted text. Its Contents carry the inline format
// codes of the DXF MTEXT notation (render/TextLayout.h describes them);
// paragraphs are laid out in a reference width, anchored at one of nine
// attachment points, optionally on a background mask and in static or
// dynamic columns. Vertex 0 is the insertion point.
//
// Every Draw lays the text out for the view (CADMTextLayout.cpp): it parses
// the contents into runs, breaks them into lines, places the lines by the
// line-spacing rules, distributes them over columns, sizes the layout box and
// anchors it, then paints the pieces. The layout's results (box, offsets,
// characters per column, and while the in-place editor asks for it the caret
// map) stay in the entity until the next Draw; the tessellation, grips and
// the editor use them. On OpenGL contexts, and on contexts without a platform
// canvas, the layout always runs at 32 layout pixels per text height, so line
// breaks do not depend on the zoom.
//
// Columns and the DXF output are in CADMTextDXF.cpp: one MTEXT record, or
// for R2000 to R2013 one record per column linked by extended data, or for
// R2018 one record with an embedded column object.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entities/DrawObject.h"
#include "entities/MTextDocument.h"
#include "render/TextLayout.h"

class TSHXFont;

enum TMTextAttachment : std::int32_t {
  maTopLeft,
  maTopCenter,
  maTopRight,
  maMiddleLeft,
  maMiddleCenter,
  maMiddleRight,
  maBottomLeft,
  maBottomCenter,
  maBottomRight
};

// "TopLeft" ... "BottomRight", in the order of TMTextAttachment.
extern const std::array<const char*, 9> AttachmentNames;
// The index of Name among AttachmentNames ignoring ASCII case; 0 when absent.
std::int32_t AttachmentFromName(std::string_view Name);

using TMTextColumnHeights = std::vector<double>;

// What ResolveFont gives.
struct TMTextFont {
  std::string Name;
  bool Bold = false;
  bool Italic = false;
  double Height = 0.0;
  double WidthFactor = 1.0;
};

class TCADMText : public TDrawObject {
 public:
  // The virtual constructor: no vertex, empty contents, the defaults below.
  explicit TCADMText(IEntityOwner* AOwner) : TDrawObject(AOwner) {}
  TCADMText(IEntityOwner* AOwner, const TPoint3D& InsertPt, std::string_view AContents);

  std::string Contents;
  double TextHeight = 0.5;
  double Width = 5.0;  // reference width; 0 or less: no wrapping
  double Rotation = 0.0;  // degrees
  TMTextAttachment Attachment = maTopLeft;
  double LineSpacing = 1.0;
  std::int32_t LineSpacingStyle = 1;  // 1 at least, 2 exactly
  std::string FontName = "Arial";
  bool Bold = false;
  bool Italic = false;
  std::string StyleName = "Standard";
  double DefinedHeight = 0.0;  // 0: none
  double ActualHeight = 0.0;   // height of the last layout
  bool CaretMapEnabled = false;
  TMTextCaretSlotArray CaretSlots;
  TMTextCaretLineArray CaretLines;
  double LayoutOffsetX = 0.0;  // insertion point -> left edge of the layout box
  double LayoutOffsetY = 0.0;  // insertion point -> top of the box, downwards
  double LayoutWidth = 0.0;
  double LayoutHeight = 0.0;
  bool BgFill = false;
  std::int32_t BgColor = 0x20000000;  // the default: white
  double BgOffset = 1.5;
  std::int32_t ColumnType = 0;  // 0 none, 1 static, 2 dynamic
  std::int32_t ColumnCount = 0;
  double ColumnWidth = 0.0;
  double ColumnGutter = 0.0;
  bool ColumnAutoHeight = false;
  bool ColumnFlowReversed = false;
  TMTextColumnHeights ColumnHeights;
  std::vector<std::int32_t> ColumnCharCounts;   // characters per column of the last layout
  std::vector<std::string> PendingColumnTexts;  // from WriteDXF to WriteXData
  std::string FieldCode;

  // A different text drops the field code first.
  void SetText(std::string_view S);
  void SetFieldText(std::string_view Code, std::string_view Value);
  bool HasColumns() const { return (ColumnType == 1 || ColumnType == 2) && ColumnWidth > 0; }
  // The entity's font under the view's text styles: a style's font, bold and
  // italic replace the entity's, its height is used when TextHeight <= 0,
  // its width factor when above 0. A style marked SHX whose font name has no
  // extension gives the name with ".shx".
  TMTextFont ResolveFont(const TViewportParams& View) const;
  // A copy of caret line Index; an empty record out of range.
  TMTextCaretLine GetCaretLine(std::int32_t Index) const;
  // Layout space (u right, v down, from the layout box's top-left) to the
  // drawing and back.
  TPoint3D LayoutToWorld(double U, double V) const;
  void WorldToLayout(const TPoint3D& P, double& U, double& V) const;
  // The distance of the width grip from the insertion point along the text.
  double WidthGripOffset() const;

  // Columns (CADMTextDXF.cpp).
  std::string ColumnsToText() const;
  void ColumnsFromText(std::string_view S);
  TPoint3D ColumnOffset(std::int32_t I, std::int32_t N) const;
  std::vector<std::string> SplitIntoColumns();
  void WriteMTextRecord(TDXFWriter& W, std::string_view AHandle, const TPoint3D& InsertPt, std::string_view AText,
                        double RefWidth);
  void WriteColumnInfo(TDXFWriter& W, std::int32_t N) const;
  std::vector<std::string> ReadColumnData(const std::vector<std::int32_t>& Codes,
                                          const std::vector<std::string>& Values, std::int32_t Count);
  void NormalizeColumns();
  void AppendColumnText(std::string_view S);

  void Draw(TCADRenderContext& RC, const TViewportParams& View) override;
  double GetAnnoSize() override { return TextHeight; }
  void SetAnnoSize(double Value) override { TextHeight = Value; }
  void SaveAnnoState(TAnnoRep& Rep) override;
  void RestoreAnnoState(const TAnnoRep& Rep) override;
  bool DoHitTestInside(const TPoint&) override { return false; }
  std::unique_ptr<TDrawObject> Clone() override;
  // Angle in radians.
  void Rotate(const TPoint3D& Base, double Angle) override;
  // A negative factor turns the text half round about Base.
  void Scale(const TPoint3D& Base, double Factor) override;
  void GetTypeName(std::string& S) const override { S = "MText"; }
  void WriteDXF(TDXFWriter& W) override;
  void GetGripPoints(TPoint3DArray& Pts) override;
  void MoveGrip(int Index, const TPoint3D& P) override;
  void GetTessellation(TPoint3DArray& Pts) override;
  void WriteXData(TDXFWriter& W) override;
  void UpdateBounds() override;
  void SaveToStream(TStream& S) override;
  void LoadFromStream(TStream& S) override;
  // TextHeight and Width times |ScaleFactor|, RotationArg (radians) added; a
  // negative factor adds a half turn.
  void TransformPoints(TPointMapProc Map, void* Ctx, double ScaleFactor, double RotationArg) override;
  bool NeedsFullUndoState() override { return true; }

 private:
  struct TLayoutPass;
  struct TLayoutCache;
  // The last layout and what it was made from: a Draw with the same inputs
  // (contents, font, scale, widths, spacing, columns, the kind of context)
  // takes it again instead of laying the text out anew. Run-time only.
  std::shared_ptr<TLayoutCache> layoutCache_;
  bool Layout(TCADRenderContext& RC, const TViewportParams& View, TLayoutPass& L);
  void LayOutLines(TCADRenderContext& RC, const TLayoutPass& L, TLayoutCache& C) const;
  void Paint(TCADRenderContext& RC, const TViewportParams& View, TLayoutPass& L);
  void DrawPiece(TCADRenderContext& RC, TLayoutPass& L, const TMTextLayoutRun& Piece, const TSHXFont* Shx,
                 const std::string& Family, double PenX, double Y, std::int32_t LineIndex);
  void DrawRun(TCADRenderContext& RC, TLayoutPass& L, const TMTextLayoutRun& Piece, const TSHXFont* Shx,
               std::string_view S, double X, double Y);
  void DrawStack(TCADRenderContext& RC, TLayoutPass& L, const TMTextLayoutRun& Piece, const TSHXFont* Shx, double X,
                 double Y);
  void RecordCaretSlots(TCADRenderContext& RC, TLayoutPass& L, const TMTextLayoutRun& Piece, const TSHXFont* Shx,
                        double PenX, std::int32_t LineIndex);
  void EstimateBox(double& W, double& H, double& DX, double& DY) const;
};

// Registers the kind under "MText" in the entity class registry.
void RegisterMTextEntityClass();
