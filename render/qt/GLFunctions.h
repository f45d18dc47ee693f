// Access to the fixed-function OpenGL entry points of the current context.
#pragma once

class QOpenGLFunctions_2_1;

namespace velmo {

// The OpenGL 2.1 functions of the current context, or nullptr when no context
// is current or it cannot give them (OpenGL ES, a core profile). A default
// context without a profile (a compatibility context under Mesa) gives them.
QOpenGLFunctions_2_1* CurrentGLFunctions();

}  // namespace velmo
