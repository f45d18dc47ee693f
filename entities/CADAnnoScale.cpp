#include "entities/CADAnnoScale.h"

#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "core/TextUtils.h"

using velmo::SameTextAscii;

namespace {

std::string ReplaceAll(std::string_view S, std::string_view From, std::string_view To) {
  std::string R;
  R.reserve(S.size());
  std::size_t Pos = 0;
  for (;;) {
    const std::size_t Hit = S.find(From, Pos);
    if (Hit == std::string_view::npos) break;
    R.append(S.substr(Pos, Hit - Pos));
    R.append(To);
    Pos = Hit + From.size();
  }
  R.append(S.substr(Pos));
  return R;
}

// "%" first, so that the escapes of ";" and "|" are not escaped again.
std::string EscapeField(std::string_view S) {
  return ReplaceAll(ReplaceAll(ReplaceAll(S, "%", "%25"), ";", "%3B"), "|", "%7C");
}

// The reverse order of EscapeField.
std::string UnescapeField(std::string_view S) {
  return ReplaceAll(ReplaceAll(ReplaceAll(S, "%7C", "|"), "%3B", ";"), "%25", "%");
}

std::vector<std::string_view> SplitAt(std::string_view S, char Sep) {
  std::vector<std::string_view> Parts;
  std::size_t Start = 0;
  for (;;) {
    const std::size_t Hit = S.find(Sep, Start);
    if (Hit == std::string_view::npos) {
      Parts.push_back(S.substr(Start));
      return Parts;
    }
    Parts.push_back(S.substr(Start, Hit - Start));
    Start = Hit + 1;
  }
}

std::string Num(double V) { return velmo::FloatToStrGeneral(V, 17); }

// A number after trimming; 0 when the text is not one.
double ReadNum(std::string_view S) {
  double V = 0.0;
  if (!velmo::TryStrToFloat(velmo::TrimView(S), V)) return 0.0;
  return V;
}

}  // namespace

TAnnoRep TAnnoReps::GetRep(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EAnnoScale(velmo::Format("Annotation representation %d out of range", {Index}));
  return Reps[static_cast<std::size_t>(Index)];
}

void TAnnoReps::SetRep(int Index, const TAnnoRep& Rep) {
  if (Index < 0 || Index >= Count())
    throw EAnnoScale(velmo::Format("Annotation representation %d out of range", {Index}));
  Reps[static_cast<std::size_t>(Index)] = Rep;
}

void TAnnoReps::SetCurrent(int Index) {
  if (Index < 0 || Index >= Count()) return;
  Current = Index;
}

int TAnnoReps::IndexOf(std::string_view Name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameTextAscii(Reps[static_cast<std::size_t>(i)].ScaleName, Name)) return i;
  return -1;
}

int TAnnoReps::IndexForView(std::string_view Name, bool FallBackToCurrent) const {
  if (Reps.empty()) return -1;
  if (Name.empty()) return Current;
  const int i = IndexOf(Name);
  if (i < 0 && FallBackToCurrent) return Current;
  return i;
}

int TAnnoReps::AddRep(std::string_view Name, const TAnnoRep& Template, double Factor) {
  const int Existing = IndexOf(Name);
  if (Existing >= 0) return Existing;
  // Copy first: Template may be one of our own representations.
  TAnnoRep Rep = Template;
  Rep.ScaleName = std::string(Name);
  Rep.ScaleFactor = Factor;
  Rep.Primary = false;
  Rep.Extra.clear();
  if (Template.ScaleFactor > 0.0 && Factor > 0.0) Rep.Size = Template.Size * Factor / Template.ScaleFactor;
  Reps.push_back(std::move(Rep));
  return Count() - 1;
}

void TAnnoReps::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  Reps.erase(Reps.begin() + Index);
  if (Current > Index)
    --Current;
  else if (Current == Index)
    Current = 0;
  if (Current >= Count()) Current = 0;
}

bool TAnnoReps::RemoveScale(std::string_view Name) {
  const int i = IndexOf(Name);
  if (i < 0 || Count() < 2) return false;
  Delete(i);
  return true;
}

void TAnnoReps::TransformOthers(const TMatrix& M, double AngleDelta) {
  for (int i = 0; i < Count(); ++i) {
    if (i == Current) continue;
    TAnnoRep& R = Reps[static_cast<std::size_t>(i)];
    R.Position = TransformPoint(M, R.Position);
    R.SecondPoint = TransformPoint(M, R.SecondPoint);
    R.Rotation += AngleDelta;
  }
}

void TAnnoReps::SyncPlacement(int Index) {
  if (Index < 0 || Index >= Count()) return;
  const TAnnoRep Source = Reps[static_cast<std::size_t>(Index)];
  for (int i = 0; i < Count(); ++i) {
    if (i == Index) continue;
    TAnnoRep& R = Reps[static_cast<std::size_t>(i)];
    R.Position = Source.Position;
    R.SecondPoint = Source.SecondPoint;
    R.Rotation = Source.Rotation;
  }
}

bool TAnnoReps::RenameScale(std::string_view OldName, std::string_view NewName) {
  const int i = IndexOf(OldName);
  if (i < 0) return false;
  Reps[static_cast<std::size_t>(i)].ScaleName = std::string(NewName);
  return true;
}

void TAnnoReps::Assign(const TAnnoReps& Source) {
  if (&Source == this) return;
  Reps = Source.Reps;
  Current = Source.Current;
  SizeRatio = Source.SizeRatio;
}

std::unique_ptr<TAnnoReps> TAnnoReps::Clone() const {
  auto R = std::make_unique<TAnnoReps>();
  R->Assign(*this);
  return R;
}

std::string TAnnoReps::ScaleNames() const {
  std::string S;
  for (std::size_t i = 0; i < Reps.size(); ++i) {
    if (i > 0) S += ", ";
    S += Reps[i].ScaleName;
  }
  return S;
}

std::string TAnnoReps::ToText() const {
  std::string S = Num(SizeRatio);
  S += '|';
  S += velmo::IntToStr(Current);
  for (const TAnnoRep& R : Reps) {
    S += '|';
    S += EscapeField(R.ScaleName);
    S += ';' + Num(R.ScaleFactor);
    S += R.Primary ? ";1" : ";0";
    for (double V : {R.Position.X, R.Position.Y, R.Position.Z, R.SecondPoint.X, R.SecondPoint.Y,
                     R.SecondPoint.Z, R.Rotation, R.Size})
      S += ';' + Num(V);
    S += ';';
    S += EscapeField(R.Extra);
  }
  return S;
}

std::unique_ptr<TAnnoReps> TAnnoReps::FromText(std::string_view S) {
  if (S.empty()) return nullptr;
  const std::vector<std::string_view> Pieces = SplitAt(S, '|');
  if (Pieces.size() < 3) return nullptr;
  auto Result = std::make_unique<TAnnoReps>();
  Result->SizeRatio = ReadNum(Pieces[0]);
  for (std::size_t p = 2; p < Pieces.size(); ++p) {
    const std::vector<std::string_view> F = SplitAt(Pieces[p], ';');
    if (F.size() != 12) continue;
    TAnnoRep R;
    R.ScaleName = UnescapeField(F[0]);
    R.ScaleFactor = ReadNum(F[1]);
    std::int64_t Flag = 0;
    R.Primary = velmo::TryStrToInt(velmo::TrimView(F[2]), Flag) && Flag != 0;
    R.Position = TPoint3D{ReadNum(F[3]), ReadNum(F[4]), ReadNum(F[5])};
    R.SecondPoint = TPoint3D{ReadNum(F[6]), ReadNum(F[7]), ReadNum(F[8])};
    R.Rotation = ReadNum(F[9]);
    R.Size = ReadNum(F[10]);
    R.Extra = UnescapeField(F[11]);
    Result->Reps.push_back(std::move(R));
  }
  if (Result->Reps.empty()) return nullptr;
  int Cur = 0;
  if (!velmo::TryStrToInt(velmo::TrimView(Pieces[1]), Cur)) Cur = 0;
  if (Cur < 0 || Cur >= Result->Count()) Cur = 0;
  Result->Current = Cur;
  return Result;
}

TAnnoRep AnnoRepWithScale(const TAnnoRep& Rep, double Scale) {
  TAnnoRep result = Rep;
  result.ScaleFactor = Scale;
  return result;
}

bool SameRelative(double A, double B) {
  // The allowance is formed and compared in extended precision, so a
  // product that would round down in double precision does not reject a
  // difference right at the tolerance.
  const long double m = std::max(std::fabs(A), std::fabs(B));
  const long double diff = static_cast<long double>(A - B);
  return std::fabs(diff) <= m * 1e-9L;
}
