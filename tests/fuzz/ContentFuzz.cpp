// A designer's content file of any kind: the input is one JSON file beside the shipped content, so
// what it refers to resolves. A data asset (its "type" names one: levels, catalogues, skins, reward
// tracks, sound sets, tuning) is loaded as the game loads it; a level description is cut, scattered
// and built into a level; a data template is built into the scene.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "gameplay/LevelTemplates.h"

namespace {

// A scratch content folder whose entries link to the shipped content, plus "fuzz/" for the input.
const Engine::Testing::ContentFolder& Content() {
    static const Engine::Testing::ContentFolder folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Setup();
    Engine::Runtime rt;  // finds the shipped content the way the game does
    const std::filesystem::path shipped = Engine::Assets::ContentRoot();
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        std::filesystem::create_symlink(entry.path(), Content().Root() / entry.path().filename());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = FuzzSupport::Text(data, size);
    Content().Write("fuzz/input.json", text);
    constexpr const char* kPath = "fuzz/input";

    Engine::Runtime rt;
    Engine::Assets::SetContentRoot(Content().Root());
    std::string error;
    const auto json = Engine::JsonText::Parse(text, {.allowComments = true}, error);
    const bool isTemplate = json && json->is_object() && json->value("type", nlohmann::json()) == "Template";
    if (isTemplate) {
        if (auto tmpl = Engine::Assets::LoadTemplate(kPath)) rt.Instantiate(*tmpl);
    } else if (LevelTemplates::IsDescription(kPath)) {
        if (LevelTemplates::Register(kPath)) {
            if (auto level = Engine::Assets::LoadTemplate(kPath)) rt.Instantiate(*level);
        }
    } else {
        (void)Engine::Assets::Load<Engine::DataAsset>(kPath);
    }
    // A frame, so what was built starts and runs once.
    rt.Step(1 / 60.0f);
    return 0;
}
