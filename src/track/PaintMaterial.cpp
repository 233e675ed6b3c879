/*
 * Reads and writes paints as JSON and puts them on mesh renderers. The codec fills a PaintTexture
 * from scene data, and setMainTexture() stores one and hands each live part to paint(). Waking
 * takes that same route with the paint already in the field.
 */
#include "track/PaintMaterial.hpp"

#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderAssets.hpp"
#include "track/TrackRules.hpp"

namespace sl {
void FieldCodec<track::PaintTexture>::read(track::PaintTexture& d, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) detail::wrongType("a paint {\"color\": ..., \"pattern\": ...}", j);
  // Starts from defaults, so a key left out of the JSON does not keep an earlier value.
  d = {};
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "color") FieldCodec<UiColor>::read(d.color, it.value(), ctx);
    else if (it.key() == "pattern") {
      FieldCodec<std::string>::read(d.pattern, it.value(), ctx);
      // An empty pattern means none and is accepted; any other must be a known texture, so a
      // misspelling fails at load.
      if (!d.pattern.empty() && !gfx::RenderAssets::knowsTexture(d.pattern))
        throw SceneError("unknown pattern \"" + d.pattern + "\"");
    } else throw SceneError("unknown paint key \"" + it.key() + "\"");
  }
}
void FieldCodec<track::PaintTexture>::write(const track::PaintTexture& v, nlohmann::json& j) {
  j = nlohmann::json::object();
  FieldCodec<UiColor>::write(v.color, j["color"]);
  j["pattern"] = v.pattern;
}
}  // namespace sl

void PaintMaterial::paint(sl::Object& o) const {
  std::vector<sl::MeshRenderer*> rs;
  o.getAll(rs);
  for (auto* r : rs) {
    // An unset colour leaves the renderer's own, but the pattern below is always applied, so an
    // empty one replaces the previous pattern.
    if (texture.color.set) {
      r->color = texture.color;
      r->setColor(texture.color.value);
    }
    r->texture = texture.pattern;
    r->setTexture(texture.pattern);
  }
}

void PaintMaterial::setMainTexture(const track::PaintTexture& t) {
  // Stored before the loop because paint() reads the member, not the argument.
  texture = t;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (auto* o = sl::live(parts[i])) paint(*o);
    else track::sceneWarn(*this, "parts[" + std::to_string(i) + "] is gone");
  }
}

// The scene's own paint goes on at load, so the parts match the material from the first frame.
void PaintMaterial::awake() {
  if (texture.color.set) setMainTexture(texture);
}

void PaintMaterial::describe(sl::TypeBuilder<PaintMaterial>& t) {
  t.field("parts", &PaintMaterial::parts).field("texture", &PaintMaterial::texture);
}

SL_REGISTER(PaintMaterial);
