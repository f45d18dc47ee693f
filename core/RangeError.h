// ERangeError: an index or value outside the range a routine accepts. The
// message is the caller's, already formatted.
#pragma once

#include <stdexcept>

class ERangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};
