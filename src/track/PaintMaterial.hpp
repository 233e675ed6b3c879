#pragma once
// A paint shared by several parts of a bike, as one material asset would be: setting its
// main texture repaints every part that uses it. A paint texture is a colour with an
// optional procedural pattern:
//
//   {"type": "PaintMaterial", "parts": ["/Bike1/body/tank", "/Bike1/body/sidePanel"],
//    "texture": {"color": "#f26b1d"}}
//   "Bike_1tex": [{"color": "#f26b1d"}, {"color": "#1f7ae0", "pattern": "stripes"}, ...]
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Fields.hpp"
#include "platform/ui/UiTypes.hpp"

namespace sl {
class MeshRenderer;
}

namespace track {

struct PaintTexture {
  sl::UiColor color;
  std::string pattern;  // a procedural texture name ("stripes", "carbon"), or none
};

}  // namespace track

namespace sl {
template <> struct FieldCodec<track::PaintTexture> {
  static std::string name() { return "paint"; }
  static void read(track::PaintTexture& d, const nlohmann::json& j, LoadContext& ctx);
  static void write(const track::PaintTexture& v, nlohmann::json& j);
};
}  // namespace sl

class PaintMaterial : public sl::Component {
 public:
  std::vector<sl::ObjectRef> parts;  // objects whose mesh renderers wear this paint
  track::PaintTexture texture;       // the main texture now

  /// Repaints every part with `t` and keeps it as the main texture.
  void setMainTexture(const track::PaintTexture& t);
  /// Paints the mesh renderers of one object (not its children) with this material.
  void paint(sl::Object& o) const;

  void awake() override;
  static void describe(sl::TypeBuilder<PaintMaterial>& t);
};
