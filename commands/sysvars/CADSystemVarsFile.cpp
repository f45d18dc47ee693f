// systemvars.json: the application-level and process-wide system variables
// that outlive a drawing and a run, and the attachment of the table to the
// active drawing's canvas.
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "canvas/CADCanvas.h"
#include "commands/sysvars/CADSystemVars.h"
#include "core/NumberText.h"
#include "core/PrivateJsonFile.h"
#include "core/ProcessSettings.h"
#include "core/UserSettings.h"
#include "entities/CADDrawingVars.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFileKind = "system variables file";
constexpr const char* kFillModeMember = "FILLMODE";

// A JSON value read as a number: numbers (finite) and Booleans (1, 0).
bool NumberOf(const Json& V, double& Out) {
  if (V.is_boolean()) {
    Out = V.get<bool>() ? 1.0 : 0.0;
    return true;
  }
  if (!V.is_number()) return false;
  Out = V.get<double>();
  return std::isfinite(Out);
}

// The value a member of Kind must have.
bool FitsKind(std::int32_t Kind, const Json& V) {
  double ignored = 0;
  return Kind == svkString ? V.is_string() : NumberOf(V, ignored);
}

std::string JsonText(const std::string& S) { return Json(S).dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

namespace velmo {

std::string SystemVarsFilePath() { return SettingsFolder() + "systemvars.json"; }

}  // namespace velmo

std::string TCADSystemVars::SaveToText() const {
  std::string out = "{\n";
  bool first = true;
  auto member = [&](const std::string& Name, const std::string& Value) {
    if (!first) out += ",\n";
    first = false;
    out += "  " + JsonText(Name) + " : " + Value;
  };
  for (const TSysVarDef& d : Items) {
    if (d.Saved != 1) continue;
    if (!d.Waiting.empty()) {
      const auto it = WaitingValues.find(d.Name);
      if (it != WaitingValues.end()) member(d.Name, it->second);
      continue;
    }
    if (d.Kind == svkString) {
      if (!d.GetText) continue;
      std::string v;
      d.GetText(v);
      member(d.Name, JsonText(v));
    } else if (d.Kind == svkInteger || d.Kind == svkReal) {
      if (!d.GetNumber) continue;
      const double v = d.GetNumber();
      if (!std::isfinite(v)) continue;  // JSON has no such number
      if (d.Kind == svkReal)
        member(d.Name, Json(v).dump());
      else
        member(d.Name, velmo::IntToStr(velmo::RoundHalfEven(std::clamp(v, -9.0e18, 9.0e18))));
    }
  }
  member(kFillModeMember, velmo::IntToStr(AppFillMode));
  out += "\n}\n";
  return out;
}

void TCADSystemVars::SaveToFile(const std::string& FileName) { velmo::WritePrivateJsonText(FileName, SaveToText()); }

TSettingsLoadReport TCADSystemVars::LoadFromFile(const std::string& FileName) {
  Json root;
  TSettingsLoadReport report =
      velmo::ReadPrivateJsonObject(FileName, kFileKind, "the system variables keep their values", root);
  if (report.State != sfsLoaded) return report;

  std::string problem;
  try {
    for (std::size_t i = 0; i < Items.size() && problem.empty(); ++i) {
      const TSysVarDef& d = Items[i];
      if (d.Saved != 1) continue;
      const auto it = root.find(d.Name);
      if (it == root.end()) continue;
      const Json& v = *it;
      if (!d.Waiting.empty()) {
        if (d.ReadOnly) continue;
        if (FitsKind(d.Kind, v))
          WaitingValues[d.Name] = v.dump(-1, ' ', false, Json::error_handler_t::replace);
        else
          problem = "holds a value of the wrong type for " + d.Name;
        continue;
      }
      if (d.Kind == svkString) {
        if (!d.SetText) continue;
        if (!v.is_string()) {
          problem = "holds a value of the wrong type for " + d.Name;
          continue;
        }
        d.SetText(v.get<std::string>());
      } else if (d.Kind == svkInteger || d.Kind == svkReal) {
        if (!d.SetNumber) continue;
        double x = 0;
        if (!NumberOf(v, x)) {
          problem = "holds a value of the wrong type for " + d.Name;
          continue;
        }
        d.SetNumber(x);
      }
    }
    if (problem.empty()) {
      if (const auto it = root.find(kFillModeMember); it != root.end()) {
        double x = 0;
        if (NumberOf(*it, x)) {
          // The fill mode new drawings get follows.
          AppFillMode = velmo::RoundHalfEven(x) != 0 ? 1 : 0;
          velmo::ProcessSettings().FILLMODE = AppFillMode;
        } else
          problem = std::string("holds a value of the wrong type for ") + kFillModeMember;
      }
    }
    // Files from before PICKDRAG existed saved PICKAUTO 1 for what is now 5.
    if (problem.empty() && !root.contains("PICKDRAG") && GetValue("PICKAUTO") == 1.0) SetValue("PICKAUTO", 5.0);
  } catch (const std::exception&) {
    problem = "could not be applied";
  }
  if (!problem.empty()) {
    report.State = sfsMalformed;
    velmo::KeepAsideAndReport(FileName, kFileKind, problem,
                              "the system variables before that value were applied, the others keep their values",
                              report);
  }
  return report;
}

void TCADSystemVars::AttachCanvas(TCADCanvas* ACanvas) {
  Canvas = ACanvas;
  if (ACanvas == nullptr) return;
  CurrentSystemVars = this;
  ACanvas->SetPickAdd(PickAdd);
  ACanvas->PickFirst = PickFirst;
  ACanvas->PickBox = PickBox;
  ACanvas->SelectionPreview = SelectionPreview;
  ACanvas->PreviewFilter = PreviewFilter;
  ACanvas->SelectionPreviewLimit = SelectionPreviewLimit;
  ACanvas->SelectionArea = SelectionArea;
  ACanvas->SelectionAreaOpacity = SelectionAreaOpacity;
  ACanvas->GripColor = GripColor;
  ACanvas->GripHot = GripHot;
  ACanvas->GripHover = GripHover;
  ACanvas->GripContour = GripContour;
  ACanvas->SetPickAuto(PickAuto);
  ACanvas->PickDrag = PickDrag;
  ACanvas->SetSelectionCycling(SelectionCycling);
}
