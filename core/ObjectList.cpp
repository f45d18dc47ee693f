#include "core/ObjectList.h"

#include <charconv>

namespace velmo {

void RaiseListIndexError(long long index) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  throw EListError("List index (" + std::string(digits, end) + ") out of bounds");
}

}  // namespace velmo
