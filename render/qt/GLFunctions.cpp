#include "render/qt/GLFunctions.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>

namespace velmo {

QOpenGLFunctions_2_1* CurrentGLFunctions() {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context || context->isOpenGLES()) return nullptr;
  auto* functions = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context);
  if (!functions || !functions->initializeOpenGLFunctions()) return nullptr;
  return functions;
}

}  // namespace velmo
