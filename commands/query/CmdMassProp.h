// MASSPROP: the two-dimensional mass properties of the closed areas in a
// selection (regions in the world XY plane, circles, full ellipses, closed
// polylines, rectangles): area, perimeter, box, centroid, moments and product
// of inertia about the world axes, radii of gyration and the principal
// moments about the centroid. The report can be written to a text file; an
// existing file is replaced only after the user agrees.
#pragma once

#include <string>
#include <vector>

#include "commands/framework/CADCommand.h"

class TMassPropCmd : public TCADCommand {
 public:
  using TCADCommand::TCADCommand;
  void Execute(const std::string& Args) override;
  void TextInput(const std::string& Text) override;
  void Cancel() override;
  void Compute();

  std::vector<std::string> ReportLines;
  // 0 selecting, 1 asking whether to write a file, 2 the file name, 3
  // whether to replace an existing file.
  std::int32_t Step = 0;
  std::string PendingFile;

 private:
  void WriteReport(const std::string& FileName);
};

// "0.0000" with "."; magnitudes below 5e-5 are written as 0.
std::string FormatMassNumber(double Value);
