// Writes the skins under CONTENT_DIR: every pop-it skin's texture (colour bands along v) and every
// table surface (tileable), each skin's icon rendered off-screen through the game's renderer, the
// skin items and both catalogues. Usage: skingen [--no-icons] CONTENT_DIR
//
// Skin names are store keys ("Skin_open_" + name) in every saved game: add skins, never rename one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Icons.h"
#include "Recipes.h"
#include "engine/backends/gl/GlRenderBackend.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"

namespace fs = std::filesystem;

namespace {

// The strings that set one family of skins apart, so that WriteKind can serve both. They are
// pasted into paths and JSON as they are, without escaping.
struct Kind {
    const char* folder;     // under Skins/
    const char* itemType;   // the skin items' type
    const char* catalogue;  // the catalogue's file name
    const char* catalogueType;
    // The value stored under the key named by materialField.
    const char* material;
    // This and the two fields below are JSON keys in the catalogue, not values.
    const char* materialField;
    const char* startField;
    const char* itemsField;
};

bool WriteText(const fs::path& path, const std::string& text) {
    // An ofstream does not create missing folders, so this comes first.
    fs::create_directories(path.parent_path());
    // Binary mode keeps "\n" as a single byte on Windows too, so the output is the same on each
    // platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) std::fprintf(stderr, "skingen: cannot write %s\n", path.string().c_str());
    return static_cast<bool>(out);
}

// Writes a texture, an optional icon and an item file for each skin, then the catalogue that
// refers to them. A null `icons` skips the pictures. A file that cannot be saved makes the result
// false but does not stop the loop, so the other skins are still written. `skins` must not be
// empty, as the catalogue takes its start item from the front.
bool WriteKind(const fs::path& content, const Kind& kind, const std::vector<Skingen::Skin>& skins,
               Engine::RenderBackend* icons,
               Engine::TexturePtr (*renderIcon)(Engine::RenderBackend&, const Engine::TexturePtr&)) {
    bool ok = true;
    std::string items;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const Skingen::Skin& skin = skins[i];
        const std::string texture = std::string("Skins/Textures/") + kind.folder + "/" + skin.name + ".png";
        const std::string icon = std::string("Skins/Icons/") + kind.folder + "/" + skin.name + ".png";
        fs::create_directories((content / texture).parent_path());
        // The call stands before `&& ok` so that it still runs after an earlier failure; the other
        // way round, short-circuiting would skip the save.
        ok = skin.texture->SavePng(content / texture) && ok;
        std::string item =
            std::string("{\n  \"type\": \"") + kind.itemType + "\",\n  \"m_texSkin\": \"" + texture + "\"";
        if (icons) {
            const Engine::TexturePtr picture = renderIcon(*icons, skin.texture);
            fs::create_directories((content / icon).parent_path());
            if (picture && picture->SavePng(content / icon)) {
                // The icon is named only once its file has been saved; without one, the item is
                // written with its texture alone.
                item += ",\n  \"m_iconSkin\": \"" + icon + "\"";
            } else {
                std::fprintf(stderr, "skingen: no icon for %s\n", skin.name.c_str());
                ok = false;
            }
        }
        item += "\n}\n";
        const std::string itemPath = std::string("Skins/") + kind.folder + "/" + skin.name;
        ok = WriteText(content / (itemPath + ".json"), item) && ok;
        // The start skin is left out of the list, since the catalogue names it under startField.
        // The comma therefore begins at i = 2: Rainbow, Pastel and Neon give a list of Pastel, a
        // comma, and Neon.
        if (i > 0) items += std::string(i > 1 ? ",\n" : "") + "    \"" + itemPath + "\"";
    }
    const std::string catalogue = std::string("{\n  \"type\": \"") + kind.catalogueType + "\",\n  \"" +
                                  kind.materialField + "\": \"" + kind.material + "\",\n  \"" +
                                  kind.startField + "\": \"Skins/" + kind.folder + "/" + skins.front().name +
                                  "\",\n  \"" + kind.itemsField + "\": [\n" + items + "\n  ]\n}\n";
    return WriteText(content / (std::string(kind.catalogue) + ".json"), catalogue) && ok;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 when the window or a file failed, and 0 otherwise.
int main(int argc, char** argv) {
    bool withIcons = true;
    fs::path content;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-icons") {
            withIcons = false;
        } else if (content.empty() && arg.rfind("--", 0) != 0) {
            content = arg;
        } else {
            // An unknown option or a second path empties `content`, which sends it to the usage
            // message below.
            content.clear();
            break;
        }
    }
    if (content.empty() || !fs::is_directory(content)) {
        std::fprintf(stderr, "usage: skingen [--no-icons] CONTENT_DIR\n");
        return 2;
    }

    // Declaration order matters: locals are destroyed in reverse, so the backend goes before the
    // window whose GL context it draws with, and the runtime goes last.
    Engine::Runtime runtime;
    std::unique_ptr<Engine::SdlWindow> window;
    std::unique_ptr<Engine::GlRenderBackend> gl;
    if (withIcons) {
        window = std::make_unique<Engine::SdlWindow>(
            Engine::SdlWindow::Options{.width = 64, .height = 64, .offscreen = true});
        if (!window->Ok()) {
            std::fprintf(stderr, "skingen: no off-screen GL for the icons (%s); use --no-icons\n",
                         window->Error().c_str());
            return 1;
        }
        // Made only after the window has reported success. With --no-icons it stays null, and
        // gl.get() then tells WriteKind to leave the icons out.
        gl = std::make_unique<Engine::GlRenderBackend>();
    }

    // The values follow the order of Kind's fields; since all are strings, the compiler would not
    // notice two that were swapped.
    const Kind popIt{"PopIt", "PopItSkinItem", "PopIt Skin Data",      "PopItSkinData",
                     "PopIt", "m_matPopit",    "m_popItSkinStartItem", "m_popItSkinItems"};
    const Kind table{"Table", "TableSkinItem", "Table Skin Data",      "TableSkinData",
                     "Table", "m_matTable",    "m_tableSkinStartItem", "m_tableSkinItems"};
    const auto popIts = Skingen::PopItSkins();
    const auto tables = Skingen::TableSkins();
    bool ok = WriteKind(content, popIt, popIts, gl.get(), &Skingen::PopItIcon);
    // The table skins are written even if the pop-it ones failed, and either failure reaches the
    // exit code.
    ok = WriteKind(content, table, tables, gl.get(), &Skingen::TableIcon) && ok;
    std::printf("wrote %zu pop-it skins and %zu table skins%s\n", popIts.size(), tables.size(),
                withIcons ? " with icons" : "");
    return ok ? 0 : 1;
}
