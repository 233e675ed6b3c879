#pragma once
// Particle sprite shapes as one small alpha atlas (white RGB, shape in alpha). No GL here.
#include "platform/render/FrameDesc.hpp"
#include "platform/render/Image.hpp"

namespace sl::gfx {

/// Cells side by side in Sprite order, each `cell` texels square.
Image buildSpriteAtlas(int cell = 64);

/// Number of sprite cells in the atlas.
inline constexpr int kSpriteCount = 4;

}  // namespace sl::gfx
