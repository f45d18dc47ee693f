// Pixel inspection for the tests of the drawing contexts.
#pragma once

#include <QColor>
#include <QImage>
#include <algorithm>
#include <functional>
#include <string>

#include "core/NumberText.h"

namespace velmo::test {

struct Rgb {
  int R = 0, G = 0, B = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline Rgb PixelAt(const QImage& Image, int X, int Y) {
  const QColor c = Image.pixelColor(X, Y);
  return {c.red(), c.green(), c.blue()};
}

inline std::string ToText(const Rgb& C) {
  return "(" + FloatToStr(C.R) + ", " + FloatToStr(C.G) + ", " + FloatToStr(C.B) + ")";
}

// True when some pixel of the inclusive box (X1, Y1)-(X2, Y2), clipped to the
// image, satisfies Test.
inline bool AnyPixel(const QImage& Image, int X1, int Y1, int X2, int Y2, const std::function<bool(Rgb)>& Test) {
  for (int y = std::max(Y1, 0); y <= std::min(Y2, Image.height() - 1); ++y)
    for (int x = std::max(X1, 0); x <= std::min(X2, Image.width() - 1); ++x)
      if (Test(PixelAt(Image, x, y))) return true;
  return false;
}

// True when some pixel of the image outside the inclusive box satisfies Test.
inline bool AnyPixelOutside(const QImage& Image, int X1, int Y1, int X2, int Y2,
                            const std::function<bool(Rgb)>& Test) {
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if ((x < X1 || x > X2 || y < Y1 || y > Y2) && Test(PixelAt(Image, x, y))) return true;
  return false;
}

}  // namespace velmo::test
