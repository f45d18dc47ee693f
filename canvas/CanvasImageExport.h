// What the image export of a drawing needs of the platform: a raster
// surface to draw the drawing on and an encoder for image files.
//
// Both live above this layer (the QPainter render context and Qt's image
// writers); render/qt sets the hooks at start-up (RegisterQtRenderHooks).
// Unset, the exports raise EImageExport.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "render/CADRenderContext.h"

namespace velmo {

// A failed image or SVG export; the message is for the user.
class EImageExport : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An off-screen picture filled with a colour that entities draw on through
// RC(); Image() is what was drawn, RGBA8.
class IRasterSurface {
 public:
  virtual ~IRasterSurface() = default;
  virtual TCADRenderContext& RC() = 0;
  virtual TRawImage Image() = 0;
};

extern std::function<std::unique_ptr<IRasterSurface>(int Width, int Height, TColor Background)> RasterSurfaceHook;

// Encodes Image as Format ("PNG", "JPEG", "BMP", "TIFF"; Quality 0..100 for
// JPEG) into Bytes; false when the format cannot be written here.
extern std::function<bool(const TRawImage& Image, std::string_view Format, int Quality, std::string& Bytes)>
    ImageEncodeHook;

// The format an image file name asks for by its lower-cased extension:
// ".jpg" and ".jpeg" JPEG, ".png" PNG, ".bmp" BMP, ".tif" and ".tiff" TIFF,
// any other JPEG.
std::string ImageFormatForFileName(std::string_view FileName);

}  // namespace velmo
