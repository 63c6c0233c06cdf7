#include "gameplay/LevelTemplates.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "gameplay/LevelDescription.h"
#include "gameplay/LevelTemplateBuilder.h"

namespace {

// The level templates this runtime has registered from its own content.
struct RegisteredLevels final : Engine::RuntimeModule {
    explicit RegisteredLevels(Engine::Runtime&) {}
    std::set<std::string, std::less<>> paths;
    // Registered by reference only: cut and scattered when first built.
    std::set<std::string, std::less<>> lazy;
};

RegisteredLevels& Registered() {
    return Engine::Runtime::Current().Module<RegisteredLevels>();
}

// A catalogue names every level, but a run plays a few: each is loaded, cut and scattered the
// first time it is built, so start-up builds only the level it shows.
void RegisterLazily(const std::string& path) {
    RegisteredLevels& registered = Registered();
    if (registered.paths.count(path) || registered.lazy.count(path)) return;
    auto builder = std::make_shared<std::shared_ptr<const LevelTemplateBuilder>>();
    Engine::Assets::RegisterTemplate(path, [path, builder](Engine::Runtime& runtime) -> Engine::GameObject& {
        if (!*builder) {
            const LevelDescription* description = Engine::Assets::Load<LevelDescription>(path);
            if (!description || !description->Geometry()) {
                // The loader has named the file and field; the level manager reports the empty level.
                Engine::Log::Error("the level \"" + path +
                                   "\" cannot be built (see the error before this one)");
                return runtime.CreateGameObject(path);
            }
            *builder = std::make_shared<const LevelTemplateBuilder>(
                std::make_shared<const LevelDescription>(*description));
        }
        return (*builder)->Build(runtime);
    });
    registered.lazy.insert(path);
}

}  // namespace

bool LevelTemplates::Register(std::string_view path) {
    const auto normalized = Engine::NormalizeAssetPath(path);
    if (!normalized) return false;
    const LevelDescription* description = Engine::Assets::Load<LevelDescription>(*normalized);
    if (!description || !description->Geometry()) return false;
    // The builder keeps its own copy: the loaded asset belongs to this runtime's store.
    auto builder =
        std::make_shared<const LevelTemplateBuilder>(std::make_shared<const LevelDescription>(*description));
    Engine::Assets::RegisterTemplate(*normalized, [builder](Engine::Runtime& runtime) -> Engine::GameObject& {
        return builder->Build(runtime);
    });
    Registered().paths.insert(*normalized);
    Registered().lazy.erase(*normalized);
    return true;
}

bool LevelTemplates::EnsureRegistered(std::string_view path) {
    const auto normalized = Engine::NormalizeAssetPath(path);
    if (!normalized) return false;
    if (Registered().paths.count(*normalized)) return true;
    return Register(*normalized);
}

int LevelTemplates::RegisterAll(std::string_view folder) {
    int count = 0;
    for (const std::string& path : Engine::Assets::Store().ListPaths(folder)) {
        // Paths registered earlier count too, so a second call over the same folder gives the same
        // number.
        if (IsDescription(path) && EnsureRegistered(path)) ++count;
    }
    return count;
}

bool LevelTemplates::IsDescription(std::string_view path) {
    const auto normalized = Engine::NormalizeAssetPath(path);
    if (!normalized) return false;
    std::error_code ec;
    // The file is looked for first, so a template path with no JSON file gives false before
    // LoadJson is called.
    const std::filesystem::path file = Engine::Assets::ContentRoot() / (*normalized + ".json");
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const auto document = Engine::Assets::LoadJson(*normalized);
    if (!document || !document->is_object()) return false;
    const auto type = document->find("type");
    return type != document->end() && type->is_string() &&
           type->get<std::string>() == LevelDescription::kTypeName;
}

std::shared_ptr<const Engine::Template> LevelTemplates::Reference(const Engine::JsonReader& field) {
    const std::string path = field.String();
    if (!IsDescription(path)) return Engine::Assets::TemplateReference(field);
    RegisterLazily(*Engine::NormalizeAssetPath(path));
    auto level = Engine::Assets::LoadTemplate(path);
    if (!level) field.Error("expected the path of a loadable template, \"" + path + "\" is not one");
    return level;
}
