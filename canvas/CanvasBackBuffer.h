// The last composed frame of a drawing's view, for pictures of the drawing
// (the thumbnail a saved file carries, CaptureBitmap).
//
// The frame lives in the window that shows the drawing, above this layer:
// the window layer sets the hook at start-up. Unset, or when the view has
// no frame yet, CaptureBitmap gives a picture of the background colour.
#pragma once

#include <functional>

#include "render/CADRenderContext.h"

class TCADCanvas;

namespace velmo {

// Fills Frame (RGBA8, any size) with the view's last composed frame; false
// when there is none.
extern std::function<bool(const TCADCanvas& Canvas, TRawImage& Frame)> CanvasBackBufferHook;

// Frame stretched to fit Width x Height with its proportions kept (each side
// at least one pixel), each target pixel the average of the source pixels
// it covers.
TRawImage FitImage(const TRawImage& Frame, int Width, int Height);

}  // namespace velmo
