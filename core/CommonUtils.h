// Common text utilities shared across the program.
#pragma once

#include <string>
#include <string_view>

// Value with at most three decimals and no trailing zeros (picture "0.###"):
// 2.50049 gives "2.5", 1234.5 gives "1234.5".
std::string FormatInvariant3(double Value);

// The trimmed text as a decimal number with "." as separator, whatever the
// locale. The thousands separator of this format is ",", and as with every
// number conversion of the program a text that contains it is refused, so
// "1,5" and "1,234.5" fail rather than being read as 1.5 or 1234.5. On failure
// Value is 0.
bool TryStrToFloatInvariant(std::string_view Text, double& Value);
