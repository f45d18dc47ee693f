// Writes the built-in default template, resources/templates/
// Velmo_Metric_GGRS87.vlt, with the program's own native writer:
//
//   cmake --build build --target velmo_make_template
//   build/velmo_make_template resources/templates/Velmo_Metric_GGRS87.vlt
//
// The template is an empty metric drawing in metres with the built-in
// layer "0" and the program's default drawing settings. The GGRS87 grid of
// its name is stored with the civil settings once drawings carry them.
#include <cstdio>
#include <exception>

#include "canvas/CADCanvas.h"
#include "entities/DrawObjectClasses.h"
#include "formats/native/DrawingTemplate.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: velmo_make_template <file.vlt>\n", stderr);
    return 2;
  }
  try {
    RegisterCoreEntityClasses();
    TCADCanvas canvas;
    canvas.NewDrawing();
    canvas.SetInsUnits(6);  // metres
    SaveDrawingTemplate(canvas, argv[1], "Metric drawing in metres (GGRS87 grid)", 1);
  } catch (const std::exception& e) {
    std::fputs(e.what(), stderr);
    std::fputs("\n", stderr);
    return 1;
  }
  return 0;
}
