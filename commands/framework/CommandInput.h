// Plain input records shared by the command line and the command framework:
// mouse buttons, shift state and the key codes the command line handles.
//
// The canvas's own mouse and key records take these over once the canvas
// handles mouse and keys itself; until then they live here.
#pragma once

#include <cstdint>

namespace velmo {

enum TMouseButton : std::int32_t { mbLeft, mbRight, mbMiddle };

// A set of ssShift, ssAlt, ssCtrl, ssDouble.
using TShiftState = std::uint32_t;
inline constexpr TShiftState ssNone = 0;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
inline constexpr TShiftState ssDouble = 8;

// Key codes of the command line's input.
inline constexpr std::uint16_t VK_TAB = 9;
inline constexpr std::uint16_t VK_RETURN = 13;
inline constexpr std::uint16_t VK_ESCAPE = 27;
inline constexpr std::uint16_t VK_UP = 38;
inline constexpr std::uint16_t VK_DOWN = 40;
inline constexpr std::uint16_t VK_F2 = 113;

}  // namespace velmo
