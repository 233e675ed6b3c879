/*
 * Builds a scene's objects and components from a JSON document, pulling in prefab files as they
 * are named. Objects are created depth first; each gets its placement, then its components, then
 * its children, while work that needs other objects is queued and run once the whole tree exists.
 * A prefab is built by the same recursive code and then changed by the object that includes it.
 * Limits on depth, nesting and object count bound the recursion. Errors travel up as SceneError,
 * gaining the file, object path and field on the way, and a failed build leaves the scene partly
 * filled.
 */
#include "platform/core/SceneLoader.hpp"

#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Fields.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/SafeJson.hpp"

namespace sl {
using nlohmann::json;

namespace detail {
// Never returns, so callers can go on as if the value had the right type.
[[noreturn]] void wrongType(const char* expected, const json& got) {
  throw SceneError(std::string("expected ") + expected + ", got " + safejson::shortDump(got));
}
float readFloat(const json& j) { return readFloatIn(j, -kMaxFieldValue, kMaxFieldValue); }
// The type is tested first to give a plain "expected a number"; a number outside the limits gets
// the message that names them. JsonError becomes SceneError here, since the builder's callers add
// their file and object prefix to that type.
float readFloatIn(const json& j, double lo, double hi) {
  if (!j.is_number()) wrongType("a number", j);
  try {
    return static_cast<float>(safejson::number(j, lo, hi));
  } catch (const JsonError& e) {
    throw SceneError(e.what());
  }
}
int readInt(const json& j) {
  // A value such as 2.0 is stored as floating point and is refused even though it has no fraction.
  if (!j.is_number_integer()) wrongType("a whole number", j);
  try {
    return static_cast<int>(safejson::whole(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  } catch (const JsonError& e) {
    throw SceneError(e.what());
  }
}
}  // namespace detail

namespace {

// A key outside this set is refused, so a misspelt one is reported instead of silently ignored.
// "comment" is accepted and not read.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components",
    "children", "prefab", "overrides", "keepAcrossLoads", "comment"};
// What an override may change on an object inside a prefab. Without "children", "prefab" and
// "overrides", a patch can alter objects and add components but cannot add objects to the tree.
const std::set<std::string, std::less<>> kPatchKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "comment"};

// Placement a scene can sensibly hold: 100 km from the origin, a scale between a tenth of a
// millimetre and 10 km (negative mirrors), angles that still read as angles in a float.
constexpr double kMaxCoordinate = 1e5;
constexpr double kMaxAngle = 1e5;
constexpr float kMinScale = 1e-4f, kMaxScale = 1e4f;
// Deeper trees are typos or attacks; the builder and the path code recurse per level.
constexpr int kMaxObjectDepth = 64;
// Also what ends a prefab that includes itself, directly or through others.
constexpr int kMaxPrefabNesting = 16;
// Prefabs that include prefabs many times over could multiply without end.
constexpr size_t kMaxObjects = 200000;

json readJsonFile(const std::filesystem::path& file) {
  try {
    return safejson::readFile(file);
  } catch (const JsonError& e) {
    throw SceneError(e.what());
  }
}

glm::vec3 readPlacementVec(const json& j, double limit) {
  if (!j.is_array() || j.size() != 3) detail::wrongType("[x, y, z]", j);
  glm::vec3 v;
  for (int i = 0; i < 3; ++i) v[i] = detail::readFloatIn(j[size_t(i)], -limit, limit);
  return v;
}

// A single number scales all three axes: 2 gives (2, 2, 2). Each axis is tested by its size
// without the sign, so -1 passes as a mirror while 0 or 0.00005 is refused.
glm::vec3 readScale(const json& j) {
  glm::vec3 v = j.is_number() ? glm::vec3(detail::readFloatIn(j, -kMaxScale, kMaxScale))
                              : readPlacementVec(j, kMaxScale);
  for (int i = 0; i < 3; ++i)
    if (std::abs(v[i]) < kMinScale)
      throw SceneError("a scale must not be zero (at least 0.0001 either way), got " + safejson::shortDump(j));
  return v;
}

// Everything deferred until all objects of the scene exist.
struct Pending {
  // Run in the order queued. The builder owns the list and each FileContext adds to it by
  // reference.
  std::vector<std::function<void()>> fns;
};

// Where the reader is: the file, and the root that relative paths start from.
class FileContext : public LoadContext {
 public:
  FileContext(Scene& scene, Pending& pending, std::string file, Object* root, Engine* engine)
      : scene_(scene), pending_(pending), file_(std::move(file)), root_(root), engine_(engine) {}

  // A leading slash starts from the scene's roots. Other paths start from root_ if there is one,
  // where "" and "." mean root_ itself, and otherwise from the scene's roots too. Hidden objects
  // are found as well when the scene does the search. A path that leads nowhere throws, so callers
  // need no null check.
  Object& resolve(std::string_view path) override {
    Object* o = nullptr;
    if (!path.empty() && path[0] == '/') o = scene_.findPath(path);
    else if (root_) o = (path.empty() || path == ".") ? root_ : root_->find(path);
    else o = scene_.findPath(path);
    if (!o) throw SceneError("reference \"" + std::string(path) + "\" names no object");
    return *o;
  }

  void later(std::function<void()> fn) override {
    // Copied now because where_ moves on to the next field long before fn runs; the copy lets a
    // late failure still name the field that queued it.
    std::string where = where_;
    pending_.fns.push_back([fn = std::move(fn), where] {
      try {
        fn();
      } catch (const SceneError& e) {
        throw SceneError(where + ": " + e.what());
      } catch (const std::exception& e) {
        throw SceneError(where + ": " + e.what());
      }
    });
  }
  // Null when the scene was made without an engine.
  Engine* engine() override { return engine_; }

  std::string where_;  // "file: object path: component X: field f", set by the reader
  Scene& scene_;
  Pending& pending_;
  std::string file_;
  Object* root_;
  Engine* engine_;
};

// Holds the state of one load: the prefab cache, the object count, the queued work and the
// contexts that work may refer to. It must outlive resolveAll().
class Builder {
 public:
  Builder(Scene& scene, std::filesystem::path assets, Engine* engine)
      : scene_(scene), assets_(std::move(assets)), engine_(engine) {}

  void buildObjects(const json& list, const std::string& file) {
    if (!list.is_array()) throw SceneError(file + ": \"objects\" must be an array");
    for (auto& spec : list) buildObject(spec, file, nullptr, nullptr, 0, 1, false);
  }

  // `nesting` counts prefabs inside prefabs, `level` the depth of the object in the tree.
  Object& buildObject(const json& spec, const std::string& file, Object* parent, Object* fileRoot, int nesting,
                      int level, bool prefabRoot) {
    // Worked out before the object is checked, so even a malformed entry gets a place in its
    // message; "?" stands in for a missing or non-string name.
    std::string here = (parent ? parent->path() + "/" : std::string()) +
                       (spec.is_object() && spec.contains("name") && spec["name"].is_string()
                            ? spec["name"].get<std::string>() : std::string("?"));
    // Holds here by reference, so messages after a prefab is built use the path assigned below.
    auto fail = [&](const std::string& msg) -> SceneError { return SceneError(file + ": " + here + ": " + msg); };
    if (!spec.is_object()) throw fail("an object must be a JSON object");
    for (auto& [k, v] : spec.items())
      if (!kObjectKeys.count(k)) throw fail("unknown key \"" + k + "\"");
    if (level > kMaxObjectDepth)
      throw fail("children: objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    // An entry that includes a prefab counts twice, once for itself and once for the prefab's root
    // built by the nested call. The count covers the whole load, not one file.
    if (++objects_ > kMaxObjects)
      throw fail("more than " + std::to_string(kMaxObjects) + " objects in one load (prefabs including each other?)");

    Object* o = nullptr;
    // Where relative references in this entry start. It is null for objects written directly in a
    // scene file, and passes down unchanged to children.
    Object* contentRoot = fileRoot;
    if (spec.contains("prefab")) {
      if (!spec["prefab"].is_string()) throw fail("prefab: expected a prefab name, got " + safejson::shortDump(spec["prefab"]));
      std::string prefabName = spec["prefab"].get<std::string>();
      if (!isPlainName(prefabName))
        throw fail("prefab: \"" + prefabName + "\" is not a prefab name (letters, digits, '_' and '-')");
      // The scene file is at nesting 0, so 16 prefabs may sit inside each other and the next one
      // is refused.
      if (nesting >= kMaxPrefabNesting) throw fail("prefabs nest too deeply (a prefab includes itself?)");
      if (spec.contains("name") && !spec["name"].is_string())
        throw fail("name: expected a string, got " + safejson::shortDump(spec["name"]));
      // The reference stays good while nested prefabs are added to the cache, because inserting
      // into a std::map does not move its entries.
      const json& prefab = prefabDoc(prefabName, fail);
      std::string pfile = (std::filesystem::path("prefabs") / (prefabName + ".json")).string();
      // The prefab's root takes this entry's place in the tree, so parent and level pass on
      // unchanged and only nesting grows. The null fileRoot keeps the including file's root out of
      // the prefab's own paths.
      o = &buildObject(prefab, pfile, parent, nullptr, nesting + 1, level, true);
      if (spec.contains("name")) o->setName(spec["name"].get<std::string>());
      here = o->path();
      // Comes after the prefab's own placement, so keys given here win and absent ones keep the
      // prefab's values.
      applyPlacement(*o, spec, file, here);
      if (spec.contains("overrides")) applyOverrides(*o, spec["overrides"], file, fileRoot);
    } else {
      if (!spec.contains("name") || !spec["name"].is_string()) throw fail("every object needs a \"name\" string");
      o = &scene_.create(spec["name"].get<std::string>(), parent);
      if (prefabRoot) contentRoot = o;  // a prefab's own paths start at its root
      if (spec.contains("overrides")) throw fail("\"overrides\" only goes with \"prefab\"");
      applyPlacement(*o, spec, file, here);
    }
    // With a prefab, these are added on top of the components the prefab brought; changing an
    // existing one goes through "overrides". Their references start from the including file's
    // root.
    if (spec.contains("components")) addComponents(*o, spec["components"], file, contentRoot);
    if (spec.contains("children")) {
      if (!spec["children"].is_array()) throw fail("\"children\" must be an array");
      for (auto& c : spec["children"]) buildObject(c, file, o, contentRoot, nesting, level + 1, false);
    }
    if (spec.contains("keepAcrossLoads")) {
      if (!spec["keepAcrossLoads"].is_boolean()) throw fail("\"keepAcrossLoads\" must be true or false");
      // The scene marks the topmost ancestor, so setting this on a child keeps the whole tree. A
      // false value clears nothing.
      if (spec["keepAcrossLoads"].get<bool>()) scene_.keepAcrossLoads(*o);
    }
    return *o;
  }

  // Each prefab file is read once per load, however often it is included.
  template <class Fail> const json& prefabDoc(const std::string& name, Fail& fail) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    try {
      return prefabs_.emplace(name, readJsonFile(assets_ / "prefabs" / (name + ".json"))).first->second;
    } catch (const SceneError& e) {
      throw fail(std::string("prefab \"") + name + "\": " + e.what());
    }
  }

  // Shared by plain objects, prefab includes and overrides: each key is optional, and one that is
  // absent leaves the object's present value alone.
  void applyPlacement(Object& o, const json& spec, const std::string& file, const std::string& here) {
    auto ctx = [&](const char* key) { return file + ": " + here + ": " + key + ": "; };
    try {
      if (spec.contains("tag")) {
        if (!spec["tag"].is_string()) detail::wrongType("a tag string", spec["tag"]);
        o.setTag(spec["tag"].get<std::string>());
      }
    } catch (const SceneError& e) { throw SceneError(ctx("tag") + e.what()); }
    if (spec.contains("layer")) {
      const json& l = spec["layer"];
      int idx = -1;
      if (l.is_string()) idx = layers::index(l.get<std::string>());
      else if (l.is_number_integer() && l >= 0 && l < layers::Count) idx = l.get<int>();
      if (idx < 0 || idx >= layers::Count)
        throw SceneError(ctx("layer") + "unknown layer " + safejson::shortDump(l));
      o.setLayer(idx);
    }
    try {
      if (spec.contains("position")) o.setLocalPosition(readPlacementVec(spec["position"], kMaxCoordinate));
    } catch (const SceneError& e) { throw SceneError(ctx("position") + e.what()); }
    try {
      if (spec.contains("rotation")) o.setLocalRotation(quatFromEuler(readPlacementVec(spec["rotation"], kMaxAngle)));
    } catch (const SceneError& e) { throw SceneError(ctx("rotation") + e.what()); }
    try {
      if (spec.contains("scale")) o.setLocalScale(readScale(spec["scale"]));
    } catch (const SceneError& e) { throw SceneError(ctx("scale") + e.what()); }
    if (spec.contains("active")) {
      if (!spec["active"].is_boolean()) throw SceneError(ctx("active") + "expected true or false");
      o.setActive(spec["active"].get<bool>());
    }
  }

  // Adds components in list order and fills each one before the next is added, so a field reader
  // that needs a later component has to defer its work.
  void addComponents(Object& o, const json& list, const std::string& file, Object* fileRoot) {
    std::string here = file + ": " + o.path();
    if (!list.is_array()) throw SceneError(here + ": \"components\" must be an array");
    for (auto& spec : list) {
      if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
        throw SceneError(here + ": every component needs a \"type\" string");
      std::string type = spec["type"].get<std::string>();
      const TypeInfo* info = Registry::find(type);
      // A registered type without a make function cannot be created from a file and is reported as
      // unknown too.
      if (!info || !info->make) throw SceneError(here + ": unknown component \"" + type + "\"");
      Component* c = o.addComponent(type);
      // "type" sits in the same JSON object as the fields, so it has to be skipped there.
      setFields(*c, spec, file, fileRoot, /*skipType=*/true);
    }
  }

  // Used for new components and for overrides. Fields that are not mentioned keep their values,
  // which is how an override changes one field and leaves the rest of the prefab's settings.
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
      // Set before the read, because later() copies it while the field is being read.
      ctx.where_ = here + ": " + key;
      try {
        f->read(c, value, ctx);
      } catch (const SceneError& e) {
        throw SceneError(ctx.where_ + ": " + e.what());
      } catch (const std::exception& e) {  // a field type's own reader let a library error through
        throw SceneError(ctx.where_ + ": " + e.what());
      }
    }
    // Runs after all given fields are read but before queued references are resolved, so a
    // validator cannot count on those. An overridden component is validated again after its patch,
    // having already passed with the prefab's values.
    if (c.type().validate) {
      try {
        c.type().validate(c);
      } catch (const SceneError& e) {
        throw SceneError(here + ": " + e.what());
      } catch (const std::exception& e) {
        throw SceneError(here + ": " + e.what());
      }
    }
  }

  // Each key is a path from the prefab's root, with "" or "." for the root itself. fileRoot
  // belongs to the including file, so references written in a patch start there and not at the
  // prefab.
  void applyOverrides(Object& root, const json& overrides, const std::string& file, Object* fileRoot) {
    std::string here = file + ": " + root.path();
    if (!overrides.is_object()) throw SceneError(here + ": \"overrides\" must map child paths to changes");
    for (auto& [path, patch] : overrides.items()) {
      Object* target = (path.empty() || path == ".") ? &root : root.find(path);
      if (!target) throw SceneError(here + ": overrides: no child \"" + path + "\" in the prefab");
      if (!patch.is_object()) throw SceneError(here + ": overrides: \"" + path + "\" must be a JSON object");
      std::string at = file + ": " + target->path();
      for (auto& [k, v] : patch.items())
        if (!kPatchKeys.count(k)) throw SceneError(at + ": unknown key \"" + k + "\"");
      if (patch.contains("name")) {
        if (!patch["name"].is_string())
          throw SceneError(at + ": name: expected a string, got " + safejson::shortDump(patch["name"]));
        target->setName(patch["name"].get<std::string>());
      }
      // The path is asked for again because the patch may just have renamed the object.
      applyPlacement(*target, patch, file, target->path());
      if (!patch.contains("components")) continue;
      const json& comps = patch["components"];
      // An array adds new components, while an object maps type names to changes for components
      // already there: {"Light": {"enabled": false}} switches off the existing Light.
      if (comps.is_array()) { addComponents(*target, comps, file, fileRoot); continue; }
      if (!comps.is_object()) throw SceneError(file + ": " + target->path() + ": components must map types to fields");
      for (auto& [type, fields] : comps.items()) {
        Component* found = nullptr;
        for (auto& c : target->components())
          if (c->type().name == type) { found = c.get(); break; }
        if (!found) throw SceneError(file + ": " + target->path() + ": no component \"" + type + "\" to override");
        // A "type" key is not skipped here, as the map's key already names the type; it is looked
        // up like any other field.
        setFields(*found, fields, file, fileRoot, false);
      }
    }
  }

  void resolveAll() {
    // The size is read again on each turn, so work queued while resolving is run as well.
    for (size_t i = 0; i < pending_.fns.size(); ++i) pending_.fns[i]();
    pending_.fns.clear();
  }

 private:
  Scene& scene_;
  std::filesystem::path assets_;
  Engine* engine_;
  Pending pending_;
  std::vector<std::unique_ptr<FileContext>> contexts_;
  std::map<std::string, json> prefabs_;
  size_t objects_ = 0;
};

// Checks the top-level keys, stores the settings, builds the objects, then resolves what was
// queued. "objects" may be missing, which leaves the scene empty. The Builder is local, so its
// prefab cache lasts for one load.
void buildChecked(Scene& scene, const json& doc, const std::string& fileLabel, const std::filesystem::path& assets) {
  if (!doc.is_object()) throw SceneError(fileLabel + ": a scene file must be a JSON object");
  for (auto& [k, v] : doc.items())
    if (k != "objects" && k != "settings" && k != "name" && k != "comment")
      throw SceneError(fileLabel + ": unknown key \"" + k + "\"");
  if (doc.contains("settings")) {
    if (!doc["settings"].is_object()) throw SceneError(fileLabel + ": \"settings\" must be a JSON object");
    scene.setSettings(doc["settings"]);
  }
  Builder b(scene, assets, scene.hasEngine() ? &scene.engine() : nullptr);
  if (doc.contains("objects")) b.buildObjects(doc["objects"], fileLabel);
  b.resolveAll();
}

}  // namespace

// Names become file names, so dots and slashes are refused and a prefab name cannot lead out of
// its folder. The cast matters: isalnum is undefined for negative char values.
bool isPlainName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

void buildScene(Scene& scene, const json& doc, const std::string& fileLabel, const std::filesystem::path& assets) {
  // Whatever slips past the checks above still ends as a refusal naming the file, never an abort.
  try {
    buildChecked(scene, doc, fileLabel, assets);
  } catch (const SceneError&) {
    // Passed on untouched, since these messages already start with a file; the handler below would
    // put the label in front a second time.
    throw;
  } catch (const std::exception& e) {
    throw SceneError(fileLabel + ": " + e.what());
  }
}

// Returns a scene that is built but not live: the caller still has to activate it. If building
// throws, the half-built scene is freed with its unique_ptr.
std::unique_ptr<Scene> loadSceneFile(Engine& engine, const std::filesystem::path& file, const std::string& name) {
  if (!isPlainName(name))
    throw SceneError("scene \"" + name + "\": not a scene name (letters, digits, '_' and '-', as in scenes/index.json)");
  std::string label = (std::filesystem::path("scenes") / file.filename()).string();
  json doc = readJsonFile(file);
  auto scene = std::make_unique<Scene>(&engine, name);
  // Two levels up from the file: for game/scenes/cave.json this gives game, so prefabs are read
  // from game/prefabs, and the label in messages is scenes/cave.json.
  std::filesystem::path assets = file.parent_path().parent_path();
  buildScene(*scene, doc, label, assets);
  return scene;
}

}  // namespace sl
