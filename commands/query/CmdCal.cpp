#include "commands/query/CmdCal.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "core/ExprEvaluator.h"
#include "core/NumberText.h"
#include "core/TextUtils.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

using velmo::TExprValue;

TExprValue Real(double V) { return TExprValue::Real(V); }

// A float rounded or cut to an integer; out of the 64-bit range it is an
// evaluation error, not a wrapped value.
TExprValue ToInteger(double V) {
  if (!(std::fabs(V) < 9.2e18)) throw velmo::EExprError("Integer overflow");
  return TExprValue::Int(static_cast<std::int64_t>(V));
}

// The calculator's vocabulary: "pi" and seventeen functions of one float.
void DefineCalculator(velmo::TExprEvaluator& E) {
  E.SetVariable("pi", Real(kPi));
  auto f = [&E](const char* Name, double (*Fn)(double)) {
    E.DefineFunction(Name, "F", [Fn](std::span<const TExprValue> A) { return Real(Fn(A[0].F)); });
  };
  f("sin", [](double X) { return std::sin(X * kDeg); });
  f("cos", [](double X) { return std::cos(X * kDeg); });
  f("tang", [](double X) { return std::tan(X * kDeg); });
  f("asin", [](double X) { return std::asin(X) / kDeg; });
  f("acos", [](double X) { return std::acos(X) / kDeg; });
  f("atan", [](double X) { return std::atan(X) / kDeg; });
  f("sqrt", [](double X) { return std::sqrt(X); });
  f("sqr", [](double X) { return X * X; });
  f("abs", [](double X) { return std::fabs(X); });
  f("ln", [](double X) { return std::log(X); });
  f("log", [](double X) { return std::log10(X); });
  f("exp", [](double X) { return std::exp(X); });
  f("exp10", [](double X) { return std::pow(10.0, X); });
  f("r2d", [](double X) { return X * 180.0 / kPi; });
  f("d2r", [](double X) { return X * kPi / 180.0; });
  E.DefineFunction("round", "F", [](std::span<const TExprValue> A) { return ToInteger(std::nearbyint(A[0].F)); });
  E.DefineFunction("trunc", "F", [](std::span<const TExprValue> A) { return ToInteger(std::trunc(A[0].F)); });
}

}  // namespace

bool EvaluateExpression(const std::string& Text, double& Value, std::string& Error) {
  Value = 0.0;
  Error.clear();
  velmo::TExprEvaluator evaluator;
  DefineCalculator(evaluator);
  TExprValue result;
  try {
    result = evaluator.Evaluate(Text);
  } catch (const velmo::EExprError& e) {
    Error = e.what();
    return false;
  }
  if (!result.IsNumber()) {
    Error = "not a real expression";
    return false;
  }
  const double v = result.AsFloat();
  if (!std::isfinite(v)) {
    Error = "the result is not a number";
    return false;
  }
  Value = v;
  return true;
}

void TCalCmd::EvaluateAndPrint(const std::string& Text) {
  double value = 0.0;
  std::string error;
  if (EvaluateExpression(Text, value, error))
    Message(velmo::FloatToStrGeneral(value, 15), 0);
  else
    Message(">> Error: " + error, clCmdError);
}

void TCalCmd::Execute(const std::string& Args) {
  if (!velmo::Trim(Args).empty()) {
    EvaluateAndPrint(Args);
    Finish();
    return;
  }
  InputMode = imText;
  SetPrompt(">> Expression:");
  FreeTextPrompt = true;  // the whole line, blanks included, is one answer
}

void TCalCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  if (!t.empty()) EvaluateAndPrint(t);
  Finish();
}

void TCalCmd::Cancel() {
  Message("*Cancel*", clCmdError);
  Finish();
}
