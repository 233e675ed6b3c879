#pragma once
// The browser build's GL: WebGL 2 through emscripten's OpenGL ES 3.0 header, under the names the
// renderer uses on the desktop, where libepoxy loads the driver's functions. The renderer keeps
// to the ES 3.0 subset and picks its GLSL header from epoxy_is_desktop_gl().
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
/// The context's version times ten: WebGL 2 is OpenGL ES 3.0.
inline int epoxy_gl_version() { return 30; }
