// The conversions are inline; this file gives the library its first unit.
#include "render/qt/QtText.h"
