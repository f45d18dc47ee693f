// Mouse buttons, shift state and key codes of the command line and the
// command framework: the canvas's plain input records.
#pragma once

#include "canvas/CanvasEvents.h"
