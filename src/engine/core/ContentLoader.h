#pragma once

#include "engine/math/Math.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vh::engine
{

class GameObject;
class Scene;
class Transform;

// Builds object trees from content: templates (content/templates/<Name>.json) and scenes
// (content/scenes/<Name>.json). An object is
//   {"name", "tag", "layer" (name or number), "active", "position", "rotation" (Euler degrees), "scale",
//    "components": [{"type": "TypeName", "enabled": true, "m_Field": value, ...}],
//    "children": [...],
//    "template": "Name", "overrides": {"TypeName": {"m_Field": value}}}
// A scene is {"objects": [...]} (plus "dontDestroyOnLoad": [...] roots kept across loads).
// Content errors are logged one line each with the file, the object, the component and the field (the form
// every content kind shares, see ConfigContext); the build then fails and the engine is told (see
// Engine::ContentFailed).
class ContentLoader
{
public:
    // The copy is named after the template followed by "(Clone)". nullptr (and an error) when it fails.
    static GameObject* Instantiate(Scene& scene, const std::string& templateName, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    static GameObject* Instantiate(Scene& scene, const std::string& templateName, Transform* parent = nullptr);
    // A copy of a live object: name + "(Clone)", components copied where their type allows.
    static GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);

    static bool BuildScene(Scene& scene, const std::string& sceneName);
    static bool BuildSceneFromJson(Scene& scene, const nlohmann::json& json, const std::string& source);
    // One object tree from JSON, e.g. a UI layout; named as written (no "(Clone)").
    static GameObject* BuildFromJson(Scene& scene, const nlohmann::json& json, const std::string& source,
                                     Transform* parent = nullptr);

    static bool TemplateExists(const std::string& templateName);
    // Whether the file is there, without reading it: for checking the names other content gives.
    static bool TemplateFileExists(const std::string& templateName);
    // Parsed templates are cached; tests that write content files call this.
    static void ClearCache();
};

} // namespace vh::engine
