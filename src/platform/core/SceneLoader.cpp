#include "platform/core/SceneLoader.hpp"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Fields.hpp"
#include "platform/core/Layers.hpp"

namespace sl {
using nlohmann::json;

namespace detail {
[[noreturn]] void wrongType(const char* expected, const json& got) {
  std::string shown = got.dump();
  if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
  throw SceneError(std::string("expected ") + expected + ", got " + shown);
}
float readFloat(const json& j) {
  if (!j.is_number()) wrongType("a number", j);
  return j.get<float>();
}
}  // namespace detail

namespace {

const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components",
    "children", "prefab", "overrides", "keepAcrossLoads", "comment"};
const std::set<std::string, std::less<>> kPatchKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "comment"};

json readJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw SceneError(file.string() + ": cannot be read (missing or unreadable)");
  try {
    return json::parse(in, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    throw SceneError(file.string() + ": not valid JSON: " + e.what());
  }
}

// Everything deferred until all objects of the scene exist.
struct Pending {
  std::vector<std::function<void()>> fns;
};

// Where the reader is: the file, and the root that relative paths start from.
class FileContext : public LoadContext {
 public:
  FileContext(Scene& scene, Pending& pending, std::string file, Object* root, Engine* engine)
      : scene_(scene), pending_(pending), file_(std::move(file)), root_(root), engine_(engine) {}

  Object& resolve(std::string_view path) override {
    Object* o = nullptr;
    if (!path.empty() && path[0] == '/') o = scene_.findPath(path);
    else if (root_) o = (path.empty() || path == ".") ? root_ : root_->find(path);
    else o = scene_.findPath(path);
    if (!o) throw SceneError("reference \"" + std::string(path) + "\" names no object");
    return *o;
  }

  void later(std::function<void()> fn) override {
    std::string where = where_;
    pending_.fns.push_back([fn = std::move(fn), where] {
      try {
        fn();
      } catch (const SceneError& e) {
        throw SceneError(where + ": " + e.what());
      }
    });
  }
  Engine* engine() override { return engine_; }

  std::string where_;  // "file: object path: component X: field f", set by the reader
  Scene& scene_;
  Pending& pending_;
  std::string file_;
  Object* root_;
  Engine* engine_;
};

class Builder {
 public:
  Builder(Scene& scene, std::filesystem::path assets, Engine* engine)
      : scene_(scene), assets_(std::move(assets)), engine_(engine) {}

  void buildObjects(const json& list, const std::string& file, Object* parent, Object* fileRoot, int depth) {
    if (!list.is_array()) throw SceneError(file + ": \"objects\" must be an array");
    for (auto& spec : list) buildObject(spec, file, parent, fileRoot, depth, false);
  }

  Object& buildObject(const json& spec, const std::string& file, Object* parent, Object* fileRoot, int depth,
                      bool prefabRoot) {
    std::string here = (parent ? parent->path() + "/" : std::string()) +
                       (spec.is_object() && spec.contains("name") && spec["name"].is_string()
                            ? spec["name"].get<std::string>() : std::string("?"));
    auto fail = [&](const std::string& msg) -> SceneError { return SceneError(file + ": " + here + ": " + msg); };
    if (!spec.is_object()) throw fail("an object must be a JSON object");
    for (auto& [k, v] : spec.items())
      if (!kObjectKeys.count(k)) throw fail("unknown key \"" + k + "\"");

    Object* o = nullptr;
    Object* contentRoot = fileRoot;
    if (spec.contains("prefab")) {
      if (!spec["prefab"].is_string()) throw fail("\"prefab\" must be a prefab name");
      if (depth > 16) throw fail("prefabs nest too deeply (a prefab includes itself?)");
      std::string prefabName = spec["prefab"].get<std::string>();
      auto prefabFile = assets_ / "prefabs" / (prefabName + ".json");
      json prefab;
      try {
        prefab = readJsonFile(prefabFile);
      } catch (const SceneError& e) {
        throw fail(std::string("prefab \"") + prefabName + "\": " + e.what());
      }
      std::string pfile = (std::filesystem::path("prefabs") / (prefabName + ".json")).string();
      o = &buildObject(prefab, pfile, parent, nullptr, depth + 1, true);
      if (spec.contains("name")) {
        if (!spec["name"].is_string()) throw fail("\"name\" must be a string");
        o->setName(spec["name"].get<std::string>());
      }
      here = o->path();
      applyPlacement(*o, spec, file, here, fileRoot);
      if (spec.contains("overrides")) applyOverrides(*o, spec["overrides"], file, fileRoot);
    } else {
      if (!spec.contains("name") || !spec["name"].is_string()) throw fail("every object needs a \"name\" string");
      o = &scene_.create(spec["name"].get<std::string>(), parent);
      if (prefabRoot) contentRoot = o;  // a prefab's own paths start at its root
      if (spec.contains("overrides")) throw fail("\"overrides\" only goes with \"prefab\"");
      applyPlacement(*o, spec, file, here, contentRoot);
    }
    if (spec.contains("components")) addComponents(*o, spec["components"], file, contentRoot);
    if (spec.contains("children")) {
      if (!spec["children"].is_array()) throw fail("\"children\" must be an array");
      for (auto& c : spec["children"]) buildObject(c, file, o, contentRoot, depth, false);
    }
    if (spec.contains("keepAcrossLoads")) {
      if (!spec["keepAcrossLoads"].is_boolean()) throw fail("\"keepAcrossLoads\" must be true or false");
      if (spec["keepAcrossLoads"].get<bool>()) scene_.keepAcrossLoads(*o);
    }
    return *o;
  }

  void applyPlacement(Object& o, const json& spec, const std::string& file, const std::string& here, Object*) {
    auto ctx = [&](const char* key) { return file + ": " + here + ": " + key + ": "; };
    try {
      if (spec.contains("tag")) {
        if (!spec["tag"].is_string()) detail::wrongType("a tag string", spec["tag"]);
        o.setTag(spec["tag"].get<std::string>());
      }
    } catch (const SceneError& e) { throw SceneError(ctx("tag") + e.what()); }
    if (spec.contains("layer")) {
      const json& l = spec["layer"];
      int idx = l.is_string() ? layers::index(l.get<std::string>()) : l.is_number_integer() ? l.get<int>() : -1;
      if (idx < 0 || idx >= layers::Count) throw SceneError(ctx("layer") + "unknown layer " + l.dump());
      o.setLayer(idx);
    }
    try {
      if (spec.contains("position")) o.setLocalPosition(detail::readVec<3>(spec["position"]));
    } catch (const SceneError& e) { throw SceneError(ctx("position") + e.what()); }
    try {
      if (spec.contains("rotation")) o.setLocalRotation(quatFromEuler(detail::readVec<3>(spec["rotation"])));
    } catch (const SceneError& e) { throw SceneError(ctx("rotation") + e.what()); }
    try {
      if (spec.contains("scale")) {
        const json& s = spec["scale"];
        o.setLocalScale(s.is_number() ? glm::vec3(s.get<float>()) : detail::readVec<3>(s));
      }
    } catch (const SceneError& e) { throw SceneError(ctx("scale") + e.what()); }
    if (spec.contains("active")) {
      if (!spec["active"].is_boolean()) throw SceneError(ctx("active") + "expected true or false");
      o.setActive(spec["active"].get<bool>());
    }
  }

  void addComponents(Object& o, const json& list, const std::string& file, Object* fileRoot) {
    std::string here = file + ": " + o.path();
    if (!list.is_array()) throw SceneError(here + ": \"components\" must be an array");
    for (auto& spec : list) {
      if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
        throw SceneError(here + ": every component needs a \"type\" string");
      std::string type = spec["type"].get<std::string>();
      const TypeInfo* info = Registry::find(type);
      if (!info || !info->make) throw SceneError(here + ": unknown component \"" + type + "\"");
      Component* c = o.addComponent(type);
      setFields(*c, spec, file, fileRoot, /*skipType=*/true);
    }
  }

  void setFields(Component& c, const json& fields, const std::string& file, Object* fileRoot, bool skipType) {
    std::string here = file + ": " + c.object().path() + ": " + c.type().name;
    // Kept until references resolve: the deferred readers hold on to it.
    contexts_.push_back(std::make_unique<FileContext>(scene_, pending_, file, fileRoot, engine_));
    FileContext& ctx = *contexts_.back();
    if (!fields.is_object()) throw SceneError(here + ": component fields must be a JSON object");
    for (auto& [key, value] : fields.items()) {
      if (skipType && key == "type") continue;
      if (key == "comment") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) throw SceneError(here + ": enabled: expected true or false");
        c.setEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* f = c.type().field(key);
      if (!f) throw SceneError(here + ": unknown field \"" + key + "\"");
      ctx.where_ = here + ": " + key;
      try {
        f->read(c, value, ctx);
      } catch (const SceneError& e) {
        throw SceneError(ctx.where_ + ": " + e.what());
      } catch (const json::exception& e) {
        throw SceneError(ctx.where_ + ": " + e.what());
      }
    }
    if (c.type().validate) {
      try {
        c.type().validate(c);
      } catch (const SceneError& e) {
        throw SceneError(here + ": " + e.what());
      }
    }
  }

  void applyOverrides(Object& root, const json& overrides, const std::string& file, Object* fileRoot) {
    std::string here = file + ": " + root.path();
    if (!overrides.is_object()) throw SceneError(here + ": \"overrides\" must map child paths to changes");
    for (auto& [path, patch] : overrides.items()) {
      Object* target = (path.empty() || path == ".") ? &root : root.find(path);
      if (!target) throw SceneError(here + ": overrides: no child \"" + path + "\" in the prefab");
      if (!patch.is_object()) throw SceneError(here + ": overrides: \"" + path + "\" must be a JSON object");
      for (auto& [k, v] : patch.items())
        if (!kPatchKeys.count(k)) throw SceneError(file + ": " + target->path() + ": unknown key \"" + k + "\"");
      if (patch.contains("name")) target->setName(patch["name"].get<std::string>());
      applyPlacement(*target, patch, file, target->path(), fileRoot);
      if (!patch.contains("components")) continue;
      const json& comps = patch["components"];
      if (comps.is_array()) { addComponents(*target, comps, file, fileRoot); continue; }
      if (!comps.is_object()) throw SceneError(file + ": " + target->path() + ": components must map types to fields");
      for (auto& [type, fields] : comps.items()) {
        Component* found = nullptr;
        for (auto& c : target->components())
          if (c->type().name == type) { found = c.get(); break; }
        if (!found) throw SceneError(file + ": " + target->path() + ": no component \"" + type + "\" to override");
        setFields(*found, fields, file, fileRoot, false);
      }
    }
  }

  void resolveAll() {
    for (size_t i = 0; i < pending_.fns.size(); ++i) pending_.fns[i]();
    pending_.fns.clear();
  }

 private:
  Scene& scene_;
  std::filesystem::path assets_;
  Engine* engine_;
  Pending pending_;
  std::vector<std::unique_ptr<FileContext>> contexts_;
};

}  // namespace

void buildScene(Scene& scene, const json& doc, const std::string& fileLabel, const std::filesystem::path& assets) {
  if (!doc.is_object()) throw SceneError(fileLabel + ": a scene file must be a JSON object");
  for (auto& [k, v] : doc.items())
    if (k != "objects" && k != "settings" && k != "name" && k != "comment")
      throw SceneError(fileLabel + ": unknown key \"" + k + "\"");
  if (doc.contains("settings")) {
    if (!doc["settings"].is_object()) throw SceneError(fileLabel + ": \"settings\" must be a JSON object");
    scene.setSettings(doc["settings"]);
  }
  Builder b(scene, assets, scene.hasEngine() ? &scene.engine() : nullptr);
  if (doc.contains("objects")) b.buildObjects(doc["objects"], fileLabel, nullptr, nullptr, 0);
  b.resolveAll();
}

std::unique_ptr<Scene> loadSceneFile(Engine& engine, const std::filesystem::path& file, const std::string& name) {
  json doc = readJsonFile(file);
  auto scene = std::make_unique<Scene>(&engine, name);
  std::filesystem::path assets = file.parent_path().parent_path();
  buildScene(*scene, doc, (std::filesystem::path("scenes") / file.filename()).string(), assets);
  return scene;
}

}  // namespace sl
