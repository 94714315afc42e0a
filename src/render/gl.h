#pragma once
// OpenGL for the window: on the desktop through libepoxy (a 3.3 core or ES 3.0 context), in the
// browser WebGL 2, which is OpenGL ES 3.0. The only place the window includes GL from.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// after gl3.h, whose types the extensions' declarations use
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif
