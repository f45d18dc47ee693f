// LAYMCUR, LAYMCH and -LAYMCH, LAYCUR; COPYTOLAYER and -COPYTOLAYER.
#include <memory>
#include <string>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/ObjectSpatialIndex.h"
#include "commands/utility/CmdLayerTools.h"
#include "commands/utility/LayerOps.h"
#include "commands/utility/LayerUndo.h"
#include "core/NumberText.h"
#include "entities/DrawObject.h"
#include "entities/Layer.h"

using velmo::Format;
using velmo::Trim;

namespace {

std::string Matched(const std::string& Answer, const std::string& Options) {
  std::string match;
  TCADCommand::MatchOption(match, Answer, Options);
  return match;
}

std::vector<TDrawObject*> SelectionCopy(const TCADCanvas* Canvas) {
  std::vector<TDrawObject*> objects;
  if (Canvas != nullptr)
    for (TDrawObject* e : Canvas->GetSelection()) objects.push_back(e);
  return objects;
}

// The 13 characters a layer name cannot hold.
bool HoldsForbiddenNameCharacter(const std::string& Name) {
  return Name.find_first_of("<>/\\\":;?*|,=`") != std::string::npos;
}

}  // namespace

// ===========================================================================
// LAYMCUR
// ===========================================================================

void TLayMcurCmd::Execute(const std::string&) {
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() == 1 && canvas->GetSelection()[0]->Layer != nullptr) {
    MakeCurrent(canvas->GetSelection()[0]->Layer);
    return;
  }
  InputMode = imSelection;
  SetPrompt("Select object whose layer will become current:");
}

void TLayMcurCmd::MakeCurrent(TLayer* Layer) {
  TCADCanvas* canvas = Canvas();
  if (Layer->Frozen) {
    Message(Format("Cannot set frozen layer \"%s\" current.", {Layer->Name}), clLayerRed);
    Finish();
    return;
  }
  auto undo = std::make_unique<TLayerStateUndo>(canvas, "LAYMCUR");
  undo->CaptureCurrentLayer();
  canvas->SetCurrentLayer(Layer);
  TLayerStateUndo::Commit(std::move(undo));
  Message(Format("%s is now the current layer.", {Layer->Name}), clLayerDefault);
  Finish();
}

void TLayMcurCmd::TextInput(const std::string& Text) {
  if (Trim(Text).empty()) {
    Finish();
    return;
  }
  SetPrompt("Select object whose layer will become current:");
}

void TLayMcurCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Button != velmo::mbLeft) return;
  if (TLayer* layer = velmo::PickLayerAt(Canvas(), X, Y)) {
    MakeCurrent(layer);
    return;
  }
  SetPrompt("Select object whose layer will become current:");
}

void TLayMcurCmd::Cancel() {
  Message("*Cancel*", clLayerRed);
  Finish();
}

// ===========================================================================
// LAYMCH
// ===========================================================================

void TLayMchCmd::Execute(const std::string&) {
  if (Canvas() != nullptr && Canvas()->GetSelection().Count() > 0) {
    TakeSelection();
    DestinationPrompt();
    return;
  }
  State = 0;
  InputMode = imSelection;
  SetPrompt("Select objects to be changed:");
}

void TLayMchCmd::TakeSelection() { Objects = SelectionCopy(Canvas()); }

void TLayMchCmd::DestinationPrompt() {
  State = 1;
  InputMode = imSelection;
  SetPrompt("Select object on destination layer or [Name]:");
}

void TLayMchCmd::NamePrompt() {
  State = 2;
  InputMode = imText;
  SetPrompt("Enter layer name:");
  FreeTextPrompt = true;
}

void TLayMchCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  switch (State) {
    case 0:
      if (!t.empty()) {
        SetPrompt("Select objects to be changed:");
        return;
      }
      if (Canvas() == nullptr || Canvas()->GetSelection().Count() == 0) {
        Finish();
        return;
      }
      TakeSelection();
      DestinationPrompt();
      return;
    case 1:
      if (t.empty()) {
        Finish();
      } else if (Matched(t, "Name") == "Name") {
        NamePrompt();
      } else {
        DestinationPrompt();
      }
      return;
    default: {
      if (t.empty()) {
        DestinationPrompt();
        return;
      }
      TLayer* layer = Canvas() != nullptr ? Canvas()->FindLayer(t) : nullptr;
      if (layer == nullptr) {
        Message(Format("Cannot find layer \"%s\".", {t}), clLayerRed);
        NamePrompt();
        return;
      }
      MoveTo(layer);
      return;
    }
  }
}

void TLayMchCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Button != velmo::mbLeft || State != 1) return;
  if (TLayer* layer = velmo::PickLayerAt(Canvas(), X, Y)) {
    MoveTo(layer);
    return;
  }
  DestinationPrompt();
}

void TLayMchCmd::MoveTo(TLayer* Layer) {
  const int moved = MoveObjectsToLayer(Canvas(), Objects, static_cast<int>(Objects.size()) - 1, Layer, "LAYMCH");
  Message(Format("%s changed to layer \"%s\".", {ObjectCountText(moved), Layer->Name}), clLayerDefault);
  Finish();
}

void TLayMchCmd::Cancel() {
  Message("*Cancel*", clLayerRed);
  Finish();
}

// ===========================================================================
// LAYCUR
// ===========================================================================

void TLayCurCmd::Execute(const std::string&) {
  if (Canvas() != nullptr && Canvas()->GetSelection().Count() > 0) {
    MoveSelection();
    return;
  }
  InputMode = imSelection;
  SetPrompt("Select objects to be changed to the current layer:");
}

void TLayCurCmd::TextInput(const std::string& Text) {
  if (!Trim(Text).empty()) {
    SetPrompt("Select objects to be changed to the current layer:");
    return;
  }
  if (Canvas() != nullptr && Canvas()->GetSelection().Count() > 0)
    MoveSelection();
  else
    Finish();
}

void TLayCurCmd::MoveSelection() {
  TCADCanvas* canvas = Canvas();
  TLayer* current = canvas->GetCurrentLayer();
  if (current == nullptr) {
    Finish();
    return;
  }
  const std::vector<TDrawObject*> objects = SelectionCopy(canvas);
  const int moved = MoveObjectsToLayer(canvas, objects, static_cast<int>(objects.size()) - 1, current, "LAYCUR");
  Message(Format("%s changed to layer \"%s\" (the current layer).", {ObjectCountText(moved), current->Name}),
          clLayerDefault);
  Finish();
}

void TLayCurCmd::Cancel() {
  Message("*Cancel*", clLayerRed);
  Finish();
}

// ===========================================================================
// COPYTOLAYER
// ===========================================================================

TCopyToLayerCmd::~TCopyToLayerCmd() {
  if (GroupOpen && Canvas() != nullptr) Canvas()->EndUndoGroup();
}

void TCopyToLayerCmd::Execute(const std::string&) {
  if (Canvas() != nullptr && Canvas()->GetSelection().Count() > 0) {
    TakeSelection();
    DestinationStep();
    return;
  }
  State = 0;
  InputMode = imSelection;
  SetPrompt("Select objects to copy:");
}

void TCopyToLayerCmd::TakeSelection() { Sources = SelectionCopy(Canvas()); }

void TCopyToLayerCmd::DestinationStep() {
  if (DashForm && !PickDestination) {
    NamePrompt();
    return;
  }
  State = 1;
  InputMode = imSelection;
  SetPrompt(PickDestination ? "Select object on destination layer:"
                            : "Select object on destination layer or [Name] <Name>:");
}

void TCopyToLayerCmd::NamePrompt() {
  State = 2;
  PickDestination = false;
  InputMode = imText;
  const TLayer* current = Canvas() != nullptr ? Canvas()->GetCurrentLayer() : nullptr;
  SetPrompt("Specify the destination layer name or [?/=(select object)] <" + (current ? current->Name : "0") + ">:");
  FreeTextPrompt = true;
}

void TCopyToLayerCmd::TextInput(const std::string& Text) {
  const std::string t = Trim(Text);
  switch (State) {
    case 0:
      if (!t.empty()) {
        SetPrompt("Select objects to copy:");
        return;
      }
      if (Canvas() == nullptr || Canvas()->GetSelection().Count() == 0) {
        End();
        return;
      }
      TakeSelection();
      DestinationStep();
      return;
    case 1:
      if (PickDestination ? t.empty() : (t.empty() || Matched(t, "Name") == "Name"))
        NamePrompt();
      else
        DestinationStep();
      return;
    case 2:
      if (t == "?") {
        State = 3;
        InputMode = imText;
        SetPrompt("Enter layer name(s) to list <*>:");
        return;
      }
      if (t == "=") {
        PickDestination = true;
        DestinationStep();
        return;
      }
      if (t.empty()) {
        if (TLayer* current = Canvas()->GetCurrentLayer())
          CopyTo(current);
        else
          TypedName("0");
        return;
      }
      TypedName(t);
      return;
    case 3:
      for (const TLayer* layer : Canvas()->GetLayers()) Message("  " + layer->Name, clLayerDefault);
      NamePrompt();
      return;
    case 4: {
      const std::string m = t.empty() ? std::string("eXit") : Matched(t, "Displacement/eXit");
      if (m == "eXit") {
        End();
      } else if (m == "Displacement") {
        State = 6;
        SetPointPrompt("Specify displacement <0.0000, 0.0000, 0.0000>:", false);
      } else {
        Message("Point or option keyword required.", clLayerRed);
        SetPointPrompt("Specify base point or [Displacement/eXit] <eXit>:", false);
      }
      return;
    }
    case 5:
      if (t.empty()) {
        MoveCopies(BasePoint);
        End();
      } else {
        Message("Invalid point.", clLayerRed);
        SetPointPrompt("Specify second point of displacement or <use first point as displacement>:", false);
      }
      return;
    case 6:
      if (t.empty()) {
        End();
      } else {
        Message("Invalid point.", clLayerRed);
        SetPointPrompt("Specify displacement <0.0000, 0.0000, 0.0000>:", false);
      }
      return;
    default:
      return;
  }
}

void TCopyToLayerCmd::TypedName(const std::string& Name) {
  TCADCanvas* canvas = Canvas();
  if (TLayer* layer = canvas->FindLayer(Name)) {
    CopyTo(layer);
    return;
  }
  if (HoldsForbiddenNameCharacter(Name)) {
    Message("Invalid layer name.", clLayerRed);
    NamePrompt();
    return;
  }
  TLayer* layer = canvas->GetOrCreateLayer(Name);
  if (const TLayer* current = canvas->GetCurrentLayer()) {
    layer->Color = current->Color;
    layer->LineType = current->LineType;
    layer->CustomLinetype = current->CustomLinetype;
    layer->Lineweight = current->Lineweight;
    layer->SetTransparency(current->Transparency);
    layer->PlotStyle = current->PlotStyle;
    layer->Printable = current->Printable;
    layer->SetOn(current->Visible);
    layer->SetLocked(current->Locked);
  }
  canvas->Modified();
  CopyTo(layer);
}

void TCopyToLayerCmd::CopyTo(TLayer* Layer) {
  TCADCanvas* canvas = Canvas();
  canvas->BeginUndoGroup("COPYTOLAYER");
  GroupOpen = true;
  for (TDrawObject* source : Sources) {
    std::unique_ptr<TDrawObject> copy = source->Clone();
    if (!copy) continue;
    const double scale = source->LinetypeScale;
    copy->SetLayer(Layer);
    TDrawObject* added = copy.get();
    canvas->AddObject(std::move(copy));
    // Adding an object gives it the default linetype scale.
    added->SetLinetypeScale(scale);
    Copies.push_back(added);
  }
  Message(Format("%s copied and placed on layer \"%s\".", {ObjectCountText(static_cast<int>(Copies.size())),
                                                            Layer->Name}),
          clLayerDefault);
  canvas->ClearSelection();
  canvas->Invalidate();
  if (Copies.empty()) {
    End();
    return;
  }
  State = 4;
  SetPointPrompt("Specify base point or [Displacement/eXit] <eXit>:", false);
}

void TCopyToLayerCmd::MoveCopies(const TPoint3D& Delta) {
  if (Delta.X == 0.0 && Delta.Y == 0.0 && Delta.Z == 0.0) return;
  TCADCanvas* canvas = Canvas();
  for (TDrawObject* e : Copies) {
    canvas->RecordObjectState(e);
    e->Move(Delta);
    canvas->SpatialIndex->NoteChanged(e);
  }
}

void TCopyToLayerCmd::PointInput(const TPoint3D& P, bool Typed, velmo::TShiftState Shift, int X, int Y) {
  switch (State) {
    case 4:
      BasePoint = P;
      State = 5;
      SetPointPrompt("Specify second point of displacement or <use first point as displacement>:", false);
      return;
    case 5:
      MoveCopies(TPoint3D{P.X - BasePoint.X, P.Y - BasePoint.Y, P.Z - BasePoint.Z});
      End();
      return;
    case 6:
      MoveCopies(P);
      End();
      return;
    default:
      TCADCommand::PointInput(P, Typed, Shift, X, Y);
      return;
  }
}

void TCopyToLayerCmd::MouseClick(const TPoint3D&, velmo::TMouseButton Button, velmo::TShiftState, int X, int Y) {
  if (Button != velmo::mbLeft || State != 1) return;
  if (TLayer* layer = velmo::PickLayerAt(Canvas(), X, Y)) {
    CopyTo(layer);
    return;
  }
  DestinationStep();
}

void TCopyToLayerCmd::Cancel() {
  Message("*Cancel*", clLayerRed);
  End();
}

void TCopyToLayerCmd::End() {
  if (GroupOpen) {
    GroupOpen = false;
    Canvas()->EndUndoGroup();
  }
  if (Canvas() != nullptr) Canvas()->Invalidate();
  Finish();
}
