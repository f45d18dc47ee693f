// Plain input records of the drawing view: what the window hands the canvas
// for a mouse press, release or move, a wheel turn and a key. The window
// (ui/CADCanvasWidget) fills them from its toolkit's events; the canvas's
// mouse and key handlers and the tests use nothing else, so input handling
// needs no toolkit.
//
// Positions are client pixels with the origin at the top left, y downwards.
#pragma once

#include <cstdint>
#include <string>

namespace velmo {

enum TMouseButton : std::int32_t { mbLeft, mbRight, mbMiddle };

// A set of ssShift, ssAlt, ssCtrl, ssDouble and the held buttons.
using TShiftState = std::uint32_t;
inline constexpr TShiftState ssNone = 0;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
inline constexpr TShiftState ssDouble = 8;
inline constexpr TShiftState ssLeft = 16;    // left button held
inline constexpr TShiftState ssRight = 32;   // right button held
inline constexpr TShiftState ssMiddle = 64;  // middle button held

// Virtual key codes of the keys the canvas handles (the platform numbering:
// letters and digits are their upper-case ASCII codes).
inline constexpr std::uint16_t VK_BACK = 8;
inline constexpr std::uint16_t VK_TAB = 9;
inline constexpr std::uint16_t VK_RETURN = 13;
inline constexpr std::uint16_t VK_SHIFT = 16;
inline constexpr std::uint16_t VK_CONTROL = 17;
inline constexpr std::uint16_t VK_MENU = 18;  // Alt
inline constexpr std::uint16_t VK_ESCAPE = 27;
inline constexpr std::uint16_t VK_SPACE = 32;
inline constexpr std::uint16_t VK_PRIOR = 33;  // Page Up
inline constexpr std::uint16_t VK_NEXT = 34;   // Page Down
inline constexpr std::uint16_t VK_END = 35;
inline constexpr std::uint16_t VK_HOME = 36;
inline constexpr std::uint16_t VK_LEFT = 37;
inline constexpr std::uint16_t VK_UP = 38;
inline constexpr std::uint16_t VK_RIGHT = 39;
inline constexpr std::uint16_t VK_DOWN = 40;
inline constexpr std::uint16_t VK_INSERT = 45;
inline constexpr std::uint16_t VK_DELETE = 46;
inline constexpr std::uint16_t VK_F1 = 112;  // VK_F1 + n - 1 is Fn, up to F12
inline constexpr std::uint16_t VK_F2 = 113;
inline constexpr std::uint16_t VK_F12 = 123;
// Any key the canvas has no code for.
inline constexpr std::uint16_t VK_UNKNOWN = 0;

// A button press or release, or a pointer move (Button is then mbLeft and
// means nothing; the held buttons are in Shift).
struct TCanvasMouseEvent {
  TMouseButton Button = mbLeft;
  TShiftState Shift = ssNone;
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// A wheel turn: Delta in eighths of a degree as the platform reports it, 120
// for one notch away from the user (zoom in).
struct TCanvasWheelEvent {
  TShiftState Shift = ssNone;
  std::int32_t Delta = 0;
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// A key down or up (Key is a VK_ code) or a typed character (Text holds the
// UTF-8 text the key produced, empty for keys that type nothing).
struct TCanvasKeyEvent {
  std::uint16_t Key = VK_UNKNOWN;
  TShiftState Shift = ssNone;
  std::string Text;
  bool AutoRepeat = false;
};

}  // namespace velmo
