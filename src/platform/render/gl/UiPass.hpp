#pragma once
// The UI draw list as signed-distance quads: rounded rects with gradient, border and
// soft shadow, SDF text with outline and shadow, two-tone SDF icons and images, all
// in one vertex format so a whole menu is a few draw calls (one per image or clip change).
#include <epoxy/gl.h>

#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/FrameDesc.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/gl/GlProgram.hpp"
#include "platform/render/gl/GlResources.hpp"

namespace sl::gfx::gl {

class UiPass {
 public:
  ~UiPass();
  bool init();
  /// Draws `ui` over the whole window of `window` px.
  void draw(const UiDrawList& ui, glm::ivec2 window, const Resources& res, FrameStats& stats);

 private:
  struct Vertex {
    float pos[2], local[2], uv[2], half[2];
    glm::vec4 params, color, color2, border, extra;
  };
  struct Batch {
    int program;
    GLuint image;
    glm::ivec4 scissor;  // x, y (from the bottom), w, h; w < 0 = none
    GLsizei firstQuad, quads;
  };
  struct Quad {
    glm::vec2 corners[4];  // top-left, top-right, bottom-right, bottom-left (window px)
    glm::vec2 uv[4];
    glm::vec2 center{0.0f}, half{0.0f};
    glm::vec4 params{0.0f}, color{0.0f}, color2{0.0f}, border{0.0f}, extra{0.0f};
  };
  void push(const Quad& q, GLuint image);
  void addRect(const UiRect& r);
  void addIcon(const UiIcon& i);
  void addText(const UiText& t);
  void addImage(const UiImage& i, const Resources& res);
  void setClip(const glm::vec4* rect);

  Program programs_[4];
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint atlas_ = 0;      // regular glyphs, bold glyphs, icons stacked
  glm::vec4 remap_[3]{};  // uv scale (xy) and offset (zw) into the stacked atlas
  std::size_t iboQuads_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<glm::vec4> clips_;  // canvas-space boxes (x, y, w, h) in window px
  glm::ivec4 scissor_{0, 0, -1, -1};
  glm::ivec2 window_{0};
  float scale_ = 1.0f;
  UiCanvas canvas_;
};

}  // namespace sl::gfx::gl
