// TDrawObject: annotative representations. The entity's present state is the
// current representation's; the others live in AnnoReps and follow the
// entity's transforms (see Move, Rotate, Scale and Transform).
#include <cmath>

#include "entities/CADAnnoScale.h"
#include "entities/DrawObject.h"

namespace {

// The factor of the current representation (0 when there is none).
double CurrentFactor(const TAnnoReps& Reps) {
  if (Reps.Current < 0 || Reps.Current >= Reps.Count()) return 0.0;
  return Reps.Reps[static_cast<std::size_t>(Reps.Current)].ScaleFactor;
}

}  // namespace

bool TDrawObject::HasAnnoReps() const { return Extra().AnnoReps && Extra().AnnoReps->Count() > 0; }

void TDrawObject::MakeAnnotative(std::string_view ScaleName, double Factor) {
  if (!(Factor > 0.0)) Factor = 1.0;
  EditExtra().AnnoReps = std::make_unique<TAnnoReps>();
  TAnnoRep rep{};
  SaveAnnoState(rep);
  const int index = Extra().AnnoReps->AddRep(ScaleName, rep, Factor);
  TAnnoRep added = Extra().AnnoReps->GetRep(index);
  added.Primary = true;
  Extra().AnnoReps->SetRep(index, added);
  Extra().AnnoReps->SetCurrent(index);
  Extra().AnnoReps->SizeRatio = GetAnnoSize() / Factor;
}

void TDrawObject::StoreCurrentAnnoRep() {
  if (!HasAnnoReps()) return;
  const int cur = Extra().AnnoReps->Current;
  TAnnoRep rep = Extra().AnnoReps->GetRep(cur);
  SaveAnnoState(rep);
  Extra().AnnoReps->SetRep(cur, rep);
  const double size = GetAnnoSize();
  if (size > 0.0 && rep.ScaleFactor > 0.0) Extra().AnnoReps->SizeRatio = size / rep.ScaleFactor;
}

void TDrawObject::ApplyCurrentAnnoRep() {
  if (!HasAnnoReps()) return;
  const TAnnoRep rep = Extra().AnnoReps->GetRep(Extra().AnnoReps->Current);
  RestoreAnnoState(rep);
  if (Extra().AnnoReps->SizeRatio > 0.0 && rep.ScaleFactor > 0.0)
    SetAnnoSize(Extra().AnnoReps->SizeRatio * rep.ScaleFactor);
  UpdateBounds();
}

void TDrawObject::SetAnnoRepIndex(int Index) {
  if (!HasAnnoReps() || Index < 0 || Index >= Extra().AnnoReps->Count()) return;
  StoreCurrentAnnoRep();
  Extra().AnnoReps->SetCurrent(Index);
  ApplyCurrentAnnoRep();
}

int TDrawObject::AddAnnoScale(std::string_view Name, double Factor) {
  if (!HasAnnoReps()) return -1;
  StoreCurrentAnnoRep();
  return Extra().AnnoReps->AddRep(Name, Extra().AnnoReps->GetRep(Extra().AnnoReps->Current), Factor);
}

bool TDrawObject::RemoveAnnoScale(std::string_view Name) {
  if (!HasAnnoReps()) return false;
  StoreCurrentAnnoRep();
  const bool wasCurrent = Extra().AnnoReps->IndexOf(Name) == Extra().AnnoReps->Current;
  if (!Extra().AnnoReps->RemoveScale(Name)) return false;
  if (wasCurrent) ApplyCurrentAnnoRep();
  return true;
}

void TDrawObject::SetAnnoReps(std::unique_ptr<TAnnoReps> Reps) {
  if (Reps && Reps.get() == Extra().AnnoReps.get()) {
    (void)Reps.release();  // the same list: it stays owned once, by the entity
    return;
  }
  EditExtra().AnnoReps = std::move(Reps);
  AnnoHidden = false;
}

void TDrawObject::AttachAnnoReps(std::unique_ptr<TAnnoReps> Reps) {
  SetAnnoReps(std::move(Reps));
  if (!HasAnnoReps()) return;
  const double size = GetAnnoSize();
  const double factor = CurrentFactor(*Extra().AnnoReps);
  if (size > 0.0 && factor > 0.0) Extra().AnnoReps->SizeRatio = size / factor;
}

void TDrawObject::ClearAnnoReps() {
  if (Extra_) Extra_->AnnoReps.reset();
  AnnoHidden = false;
}

bool TDrawObject::ApplyViewAnnoScale(double& OldFactor) {
  OldFactor = 0.0;
  if (!HasAnnoReps()) return false;
  const double factor = CurrentFactor(*Extra().AnnoReps);
  if (factor <= 0.0) return false;
  if (std::fabs(factor - 1.0) <= 1e-9 * std::fmax(std::fabs(factor), 1.0)) return false;
  StoreCurrentAnnoRep();
  OldFactor = factor;
  TAnnoRep rep = Extra().AnnoReps->GetRep(Extra().AnnoReps->Current);
  rep.ScaleFactor = 1.0;
  Extra().AnnoReps->SetRep(Extra().AnnoReps->Current, rep);
  ApplyCurrentAnnoRep();
  return true;
}

void TDrawObject::RestoreViewAnnoScale(double OldFactor) {
  if (!HasAnnoReps() || !(OldFactor > 0.0)) return;
  TAnnoRep rep = Extra().AnnoReps->GetRep(Extra().AnnoReps->Current);
  rep.ScaleFactor = OldFactor;
  Extra().AnnoReps->SetRep(Extra().AnnoReps->Current, rep);
  ApplyCurrentAnnoRep();
}

void TDrawObject::DrawAtAnnoRep(int RepIndex, TCADRenderContext& RC, const TViewportParams& View) {
  if (!HasAnnoReps() || RepIndex == Extra().AnnoReps->Current) {
    DrawStyled(RC, View);
    return;
  }
  const int previous = Extra().AnnoReps->Current;
  SetAnnoRepIndex(RepIndex);
  try {
    DrawStyled(RC, View);
  } catch (...) {
    SetAnnoRepIndex(previous);
    throw;
  }
  SetAnnoRepIndex(previous);
}
