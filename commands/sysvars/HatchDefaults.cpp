#include "commands/sysvars/HatchDefaults.h"

THatchDefaults HatchDefaults;
