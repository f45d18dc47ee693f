// HatchDefaults: the hatch settings a new hatch starts from, one set for the
// whole program (not per drawing). The hatch command and its dialog start
// from them; HPNAME, HPSCALE and HPANG read and write them (and also copy
// what they set into the attached drawing's HPName, HPScale and HPAng).
#pragma once

#include <string>

struct THatchDefaults {
  std::string PatternName = "ANSI31";  // upper case
  double Scale = 1.0;
  double Angle = 0.0;  // degrees
};

extern THatchDefaults HatchDefaults;
