#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class JsonReader;
class Template;
}  // namespace Engine

// Makes level descriptions loadable as templates: the description at "levels/level1" becomes the
// template "levels/level1", so Runtime::Instantiate(*Assets::LoadTemplate("levels/level1")) builds
// the level. Registration is per runtime (each runtime reads its own content), and happens by
// itself for every level the level catalogue names.
class LevelTemplates {
public:
    // Loads the description at `path` and registers its template, replacing any earlier one; false
    // (with the loader's error naming the file and field) when it cannot be built.
    static bool Register(std::string_view path);
    // Register, unless this runtime already has.
    static bool EnsureRegistered(std::string_view path);
    // Every description under the folder, in path order; returns how many were registered.
    static int RegisterAll(std::string_view folder = "levels");
    // Whether the content file at `path` is a level description.
    static bool IsDescription(std::string_view path);

    // Reads a field naming a level template: a level description's (registered on the way, and
    // loaded, cut and scattered only when first built) or any other template. Fails the reading
    // asset when the field names no description and no loadable template; a description that
    // turns out not to build logs its error when the level is built, and builds an empty object.
    static std::shared_ptr<const Engine::Template> Reference(const Engine::JsonReader& field);
};
