#pragma once
// Builds a scene from its JSON file (assets/scenes/NAME.json), with prefabs from
// assets/prefabs/. The file format is described in docs/scene-files.md.
// A broken file is refused with one SceneError naming file, object path and field.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Scene.hpp"

namespace sl {

/// True for a scene or prefab name: 1 to 64 letters, digits, '_' or '-' (no paths).
bool isPlainName(std::string_view name);
/// Reads a scene file into a new, not yet live scene. Throws SceneError.
std::unique_ptr<Scene> loadSceneFile(Engine& engine, const std::filesystem::path& file, const std::string& name);
/// Builds objects described by an already parsed document into `scene` (tests, tools). Throws SceneError.
void buildScene(Scene& scene, const nlohmann::json& doc, const std::string& fileLabel,
                const std::filesystem::path& assets);

}  // namespace sl
