#include "commands/query/CmdMassProp.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "canvas/CADCanvas.h"
#include "commands/query/MassProperties.h"
#include "commands/query/QueryKinds.h"
#include "core/NumberText.h"
#include "core/Stream.h"
#include "core/TextUtils.h"
#include "formats/native/ReplacingFileStream.h"

namespace {

constexpr TColor clNormal = 0;
constexpr TColor clOrange = 24768;
constexpr double kPi = std::numbers::pi;

// The running sums of the whole selection about (X0, Y0).
struct TSelectionSums {
  bool HasRef = false;
  double X0 = 0.0;
  double Y0 = 0.0;
  double A = 0.0;
  double Sx = 0.0;
  double Sy = 0.0;
  double Ixx = 0.0;
  double Iyy = 0.0;
  double Ixy = 0.0;
  double P = 0.0;
  TBox2D Box;
  int Counted = 0;
};

void MergeBox(TBox2D& Into, const TBox2D& B) {
  if (!B.Valid) return;
  ExtendBox2D(Into, B.MinX, B.MinY);
  ExtendBox2D(Into, B.MaxX, B.MaxY);
}

// A region measured in its own plane, added through its centroidal values.
void AddRegion(TSelectionSums& S, const velmo::TRegionMassProps& R) {
  MergeBox(S.Box, R.Box);
  if (!S.HasRef) {
    S.HasRef = true;
    S.X0 = R.Box.MinX;
    S.Y0 = R.Box.MinY;
  }
  const double dx = R.CX - S.X0, dy = R.CY - S.Y0;
  S.A += R.Area;
  S.Sx += R.Area * dx;
  S.Sy += R.Area * dy;
  S.Ixx += R.Ixx + R.Area * dy * dy;
  S.Iyy += R.Iyy + R.Area * dx * dx;
  S.Ixy += R.Ixy + R.Area * dx * dy;
  S.P += R.Perimeter;
  ++S.Counted;
}

// Any other closed entity, integrated along its boundary segments.
void AddSegments(TSelectionSums& S, const TMassSegArray& Segs, const TBox2D& EntityBox) {
  // The reference point is fixed by the first counted object: the box
  // minimum once it is added.
  double x0 = S.X0, y0 = S.Y0;
  if (!S.HasRef) {
    x0 = EntityBox.MinX;
    y0 = EntityBox.MinY;
  }
  TMassSums sums;
  for (const TMassSeg& seg : Segs) IntegrateMassSegment(seg, sums, x0, y0);
  if (!(std::fabs(sums.Area) >= 1e-12)) return;
  // Every counted entity adds a positive area, whatever its direction.
  const double sign = sums.Area < 0.0 ? -1.0 : 1.0;
  MergeBox(S.Box, EntityBox);
  if (!S.HasRef) {
    S.HasRef = true;
    S.X0 = x0;
    S.Y0 = y0;
  }
  S.A += sign * sums.Area;
  S.Sx += sign * sums.SumX;
  S.Sy += sign * sums.SumY;
  S.Ixx += sign * sums.SumYY;
  S.Iyy += sign * sums.SumXX;
  S.Ixy += sign * sums.SumXY;
  S.P += sums.Length;
  ++S.Counted;
}

bool HasExtension(const std::string& Name) { return std::filesystem::path(Name).has_extension(); }

}  // namespace

std::string FormatMassNumber(double Value) {
  if (std::fabs(Value) < 5e-5) Value = 0.0;
  std::string s = velmo::FormatFixed(Value, 4);
  if (s == "-0.0000") s = "0.0000";
  return s;
}

void TMassPropCmd::Execute(const std::string& /*Args*/) {
  Step = 0;
  TCADCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->GetSelection().Count() > 0) {
    Compute();
    return;
  }
  InputMode = imSelection;
  SetPrompt("Select objects:");
}

void TMassPropCmd::Compute() {
  ReportLines.clear();
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  const std::vector<TDrawObject*> items = canvas->GetSelection().Items();
  canvas->ClearSelection();
  TSelectionSums s;
  int skipped = 0;
  TMassSegArray segs;
  for (TDrawObject* e : items) {
    const velmo::TQueryKind* kind = velmo::FindQueryKind(e);
    if (kind == nullptr) continue;
    if (kind->RegionMass) {
      velmo::TRegionMassProps props;
      const bool measured = kind->RegionMass(*e, props);
      if (!IsWorldZNormal(props.Normal)) {
        ++skipped;
        continue;
      }
      if (measured) AddRegion(s, props);
      continue;
    }
    TBox2D box;
    if (!BuildMassSegments(e, segs, box)) continue;
    AddSegments(s, segs, box);
  }
  if (skipped > 0)
    Message(velmo::Format("%d region(s) not parallel to the world XY plane were skipped.", {skipped}), clOrange);
  if (s.Counted == 0) {
    Message("No solids or regions selected.", clCmdError);
    Finish();
    return;
  }
  const double A = s.A, X0 = s.X0, Y0 = s.Y0;
  const double cx = s.Sx / A, cy = s.Sy / A;
  const double ixxC = s.Ixx - A * cy * cy;
  const double iyyC = s.Iyy - A * cx * cx;
  const double ixyC = s.Ixy - A * cx * cy;
  const double IX = s.Ixx + 2.0 * Y0 * s.Sy + Y0 * Y0 * A;
  const double IY = s.Iyy + 2.0 * X0 * s.Sx + X0 * X0 * A;
  const double PXY = s.Ixy + X0 * s.Sy + Y0 * s.Sx + X0 * Y0 * A;
  double theta = 0.5 * std::atan2(-2.0 * ixyC, ixxC - iyyC);
  double theta2 = theta + kPi / 2.0;
  if (theta2 > kPi / 2.0) theta2 -= kPi;
  if (std::fabs(theta2) < std::fabs(theta) - 1e-12) theta = theta2;
  auto M = [&](double Phi) {
    const double c = std::cos(Phi), sn = std::sin(Phi);
    return c * c * ixxC - 2.0 * ixyC * sn * c + sn * sn * iyyC;
  };
  const double I = M(theta), J = M(theta + kPi / 2.0);
  auto L = [this](double V) { return FormatLength(V); };
  auto add = [this](const std::string& Line) {
    ReportLines.push_back(Line);
    Message(Line, clNormal);
  };
  add("----------------   REGIONS   ----------------");
  add("");
  add("Area:                    " + L(A));
  add("Perimeter:               " + L(s.P));
  add("Bounding box:         X: " + L(s.Box.MinX) + "  --  " + L(s.Box.MaxX));
  add("                      Y: " + L(s.Box.MinY) + "  --  " + L(s.Box.MaxY));
  add("Centroid:             X: " + L(X0 + cx));
  add("                      Y: " + L(Y0 + cy));
  add("Moments of inertia:   X: " + L(IX));
  add("                      Y: " + L(IY));
  add("Product of inertia:  XY: " + L(PXY));
  add("Radii of gyration:    X: " + L(std::sqrt(std::max(IX, 0.0) / A)));
  add("                      Y: " + L(std::sqrt(std::max(IY, 0.0) / A)));
  add("Principal moments and X-Y directions about centroid:");
  add("                      I: " + L(I) + " along [" + FormatMassNumber(std::cos(theta)) + " " +
      FormatMassNumber(std::sin(theta)) + "]");
  add("                      J: " + L(J) + " along [" + FormatMassNumber(-std::sin(theta)) + " " +
      FormatMassNumber(std::cos(theta)) + "]");
  Step = 1;
  InputMode = imText;
  SetPrompt("Write analysis to a file? [Yes/No] <N>:");
}

void TMassPropCmd::WriteReport(const std::string& FileName) {
  try {
    velmo::TReplacingFileStream out(FileName);
    std::string text;
    for (const std::string& line : ReportLines) {
      text += line;
      text += '\n';
    }
    out.Write(text.data(), static_cast<std::int64_t>(text.size()));
    out.Commit();
    Message("Analysis written to " + FileName, clNormal);
  } catch (const EStreamError& e) {
    Message("Cannot write " + FileName + ": " + e.what(), clCmdError);
  }
  Finish();
}

void TMassPropCmd::TextInput(const std::string& Text) {
  switch (Step) {
    case 0: {
      TCADCanvas* canvas = Canvas();
      if (canvas != nullptr && canvas->GetSelection().Count() > 0)
        Compute();
      else
        Finish();
      return;
    }
    case 1: {
      std::string option;
      MatchOption(option, Text, "Yes/No");
      if (option == "Yes") {
        Step = 2;
        InputMode = imText;
        SetPrompt("Enter file name:");
      } else if (velmo::Trim(Text).empty() || option == "No") {
        Finish();
      } else {
        Message("Invalid option keyword.", clCmdError);
        InputMode = imText;
        SetPrompt("Write analysis to a file? [Yes/No] <N>:");
      }
      return;
    }
    case 2: {
      std::string name = velmo::Trim(Text);
      if (name.empty()) {
        Finish();
        return;
      }
      if (!HasExtension(name)) name += ".mpr";
      std::error_code ec;
      if (std::filesystem::exists(name, ec)) {
        // Never over an existing file without the user's word.
        PendingFile = name;
        Step = 3;
        InputMode = imText;
        SetPrompt("\"" + name + "\" already exists. Replace it? [Yes/No] <N>:");
        return;
      }
      WriteReport(name);
      return;
    }
    default: {
      std::string option;
      MatchOption(option, Text, "Yes/No");
      if (option == "Yes") {
        WriteReport(PendingFile);
      } else if (velmo::Trim(Text).empty() || option == "No") {
        Step = 2;
        InputMode = imText;
        SetPrompt("Enter file name:");
      } else {
        Message("Invalid option keyword.", clCmdError);
        InputMode = imText;
        SetPrompt("\"" + PendingFile + "\" already exists. Replace it? [Yes/No] <N>:");
      }
      return;
    }
  }
}

void TMassPropCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  Finish();
}
