#include "core/CommonUtils.h"

#include "core/NumberText.h"

namespace {

// The common utilities' number format: "." decimals, "," thousands.
constexpr char kCommonThousandSeparator = ',';

}  // namespace

std::string FormatInvariant3(double Value) {
  return velmo::FormatFloat("0.###", Value, kCommonThousandSeparator);
}

bool TryStrToFloatInvariant(std::string_view Text, double& Value) {
  // TryStrToFloat accepts no separator but the decimal point, which is what
  // refuses the thousands separator here.
  return velmo::TryStrToFloat(velmo::TrimView(Text), Value);
}
