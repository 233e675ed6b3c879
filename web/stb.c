/* The browser build's stb: Debian's libstb ships the implementations compiled for the desktop
   only, so the two the game uses are compiled here from the same headers. */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
