// Small text helpers of the command framework: ASCII case and comparisons
// ignoring ASCII case (the program-wide ones).
#pragma once

#include "core/TextUtils.h"
