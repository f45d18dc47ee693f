#include "commands/draw/HatchDefaults.h"

THatchDefaults HatchDefaults;
