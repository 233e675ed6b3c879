// The game's behaviours register themselves from their own files (SL_REGISTER);
// this file only anchors the game library.
namespace stuntline {
int gameLibraryAnchor = 0;
}
