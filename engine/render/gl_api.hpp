#pragma once
// The GL functions: libepoxy's loader on the desktop; in the browser, WebGL 2 as OpenGL ES 3.0.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
