/*
 * Loads JSON content below one root folder and caches the results by normalized path. Data assets,
 * templates and raw documents follow much the same route: normalize the path, look in their own
 * map, call ReadDocument, then build and store the result. Failures are logged and returned as
 * null without being cached, so a later call reads the file again. Data assets are owned here and
 * handed out as raw pointers, while templates and documents are shared, which lets UnloadUnused
 * drop only those two. An asset's Read may re-enter LoadData, and m_loading tracks that nesting.
 */
#include "engine/assets/AssetStore.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentLocator.h"
#include "engine/assets/DataTemplate.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/JsonText.h"
#include "engine/log/Log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemplateType = "Template";

// nlohmann's messages open with an id that means nothing to a designer.
std::string WithoutExceptionId(const char* what) {
    // "[json.exception.type_error.302] type must be string" becomes "type must be string": the + 2
    // skips the bracket and the space after it. Text without the prefix passes through unchanged.
    std::string_view text = what;
    if (text.starts_with("[json.exception.")) {
        if (auto close = text.find("] "); close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}

// A count of 1 means the map holds the last reference. While a caller still holds an object its
// entry stays, so the next load of that path shares the same instance.
template <class Map>
void DropUnshared(Map& map) {
    std::erase_if(map, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace

// When no folder is located the root is an empty path, and file names then resolve against the
// working directory until SetContentRoot is called.
AssetStore::AssetStore(Runtime& runtime) : m_root(ContentLocator::Find().folder.value_or(fs::path())) {
    m_onLowMemory = runtime.Module<Application>().OnLowMemory.Subscribe([this] { UnloadUnused(); });
}

AssetStore::~AssetStore() = default;

std::string AssetStore::TypeName(std::type_index type) {
    std::string name = AssetRegistry::AssetTypeName(type);
    if (!name.empty()) return name;
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so the pointer must release it with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // The text is copied into the returned string before the buffer is freed. If demangling fails,
    // the raw type name is used.
    return status == 0 && demangled ? demangled.get() : type.name();
}

fs::path AssetStore::FileOf(const std::string& normalizedPath) const {
    return m_root / (normalizedPath + ".json");
}

std::string AssetStore::DisplayName(std::string_view normalizedPath) const {
    fs::path root = m_root.lexically_normal();
    std::string folder = root.filename().string();
    // A root with a trailing slash, such as "data/content/", has an empty filename, so the name is
    // taken from its parent path and is still "content".
    if (folder.empty()) folder = root.parent_path().filename().string();
    std::string out = folder.empty() ? std::string() : folder + "/";
    out += normalizedPath;
    out += ".json";
    return out;
}

bool AssetStore::Exists(std::string_view path) const {
    auto normalized = NormalizeAssetPath(path);
    if (!normalized) return false;
    // Only the presence of a registered template or a file is tested. True does not promise that
    // the content parses or has the type a caller wants.
    if (AssetRegistry::FindTemplate(*normalized)) return true;
    std::error_code ec;
    return fs::is_regular_file(FileOf(*normalized), ec);
}

std::shared_ptr<nlohmann::json> AssetStore::ReadDocument(const std::string& normalizedPath,
                                                         bool quoteText) const {
    const fs::path file = FileOf(normalizedPath);
    // With an error_code the test returns false instead of throwing, so a path that cannot be
    // examined is also logged as not found.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Log::Warning("Asset not found: " + normalizedPath + " (no file " + file.string() + ")");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that exists but could not be opened has failbit set without eofbit and ends up here,
    // instead of being parsed as empty text.
    if (!in && !in.eof()) {
        Log::Error(DisplayName(normalizedPath) + ": cannot be read");
        return nullptr;
    }
    // Comments are allowed: designers annotate their tuning.
    std::string error;
    std::optional<nlohmann::json> json =
        JsonText::Parse(text, {.allowComments = true, .quoteText = quoteText}, error);
    if (!json) {
        Log::Error(DisplayName(normalizedPath) + ": invalid JSON: " + error);
        return nullptr;
    }
    return std::make_shared<nlohmann::json>(std::move(*json));
}

// ---- data assets -----------------------------------------------------------------------------

DataAsset* AssetStore::Checked(DataAsset& asset, const std::string& path, const TypeCheck& check,
                               bool quiet) const {
    if (check.matches(asset)) return &asset;
    if (!quiet) {
        Log::Error(DisplayName(path) + ": expected a " + check.name() + " asset, got a " +
                   TypeName(std::type_index(typeid(asset))));
    }
    return nullptr;
}

DataAsset* AssetStore::LoadData(std::string_view path, const TypeCheck& check, bool quietMismatch) {
    auto normalized = NormalizeAssetPath(path);
    if (!normalized) {
        Log::Error("Invalid asset path: \"" + std::string(path) + "\"");
        return nullptr;
    }
    const std::string& key = *normalized;
    // A cached asset skips the disk but not the type check: asking for the same path as another
    // type gives null and leaves the entry in place.
    if (auto it = m_dataAssets.find(key); it != m_dataAssets.end()) {
        return Checked(*it->second, key, check, quietMismatch);
    }
    const std::string file = DisplayName(key);
    // The path is already being read further up the call stack. With m_loading holding x, a, b and
    // a requested again, the chain starts at a and the message shows "a -> b -> a".
    if (std::find(m_loading.begin(), m_loading.end(), key) != m_loading.end()) {
        std::string chain;
        for (auto it = std::find(m_loading.begin(), m_loading.end(), key); it != m_loading.end(); ++it) {
            chain += *it + " -> ";
        }
        Log::Error(file + ": refers back to itself (" + chain + key + ")");
        return nullptr;
    }
    auto document = ReadDocument(key);
    if (!document) return nullptr;

    // Pops the entry on leaving the scope, also when Read or OnLoaded throws. A path left on the
    // stack would be reported as a loop on its next load.
    struct LoadingMark {
        std::vector<std::string>& stack;
        ~LoadingMark() { stack.pop_back(); }
    };
    try {
        JsonReader root(*document, file);
        root.Keys();  // fails unless the file is an object
        const JsonReader typeField = root.Field("type");
        const std::string typeName = typeField.String();
        if (typeName == kTemplateType) {
            // Quiet mode covers type mismatches only; a malformed file or an unknown type name is
            // still logged.
            if (quietMismatch) return nullptr;
            throw AssetError(
                file, "",
                "expected a " + check.name() + " asset, got a Template (load it with LoadTemplate)");
        }
        auto info = AssetRegistry::FindAssetType(typeName);
        if (!info) typeField.Error("unknown asset type \"" + typeName + "\"");
        std::unique_ptr<DataAsset> asset = info->create();
        // Checked on the newly created object before Read, so a file of another type is turned
        // away without reading its fields or loading the assets it refers to.
        if (!check.matches(*asset)) {
            if (quietMismatch) return nullptr;
            throw AssetError(file, "", "expected a " + check.name() + " asset, got a " + typeName);
        }
        // Set before Read and OnLoaded, so the path is already in place while they run.
        asset->m_path = key;
        {
            // Read may load the assets this one refers to; the mark catches a loop.
            m_loading.push_back(key);
            LoadingMark mark{m_loading};
            asset->Read(root);
            asset->OnLoaded();
        }
        // The raw pointer is taken before the move empties asset. The entry is added only after
        // Read and OnLoaded have succeeded, so an asset that failed halfway is destroyed and never
        // cached.
        DataAsset* loaded = asset.get();
        m_dataAssets.emplace(key, std::move(asset));
        return loaded;
    } catch (const AssetError& e) {
        // OnLoaded checks do not know the file; they name the field only.
        Log::Error(e.File().empty() ? file + ": " + e.what() : std::string(e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A reader that walked the raw JSON itself.
        Log::Error(file + ": " + WithoutExceptionId(e.what()));
    }
    return nullptr;
}

std::vector<std::string> AssetStore::ListPaths(std::string_view folder) const {
    auto normalized = NormalizeAssetPath(folder, true);
    if (!normalized) {
        Log::Error("Invalid asset folder: \"" + std::string(folder) + "\"");
        return {};
    }
    const fs::path dir = m_root / *normalized;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Log::Warning("Asset folder not found: " + *normalized + " (no folder " + dir.string() + ")");
        return {};
    }
    std::vector<std::string> paths;
    // A failed step sets ec, which ends the walk without an exception; the paths gathered so far
    // are still sorted and returned.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        if (!it->is_regular_file(ec) || p.extension() != ".json" || p.filename().string().starts_with('.')) {
            continue;
        }
        // With the root "content", the file "content/levels/level2.json" becomes "levels/level2",
        // the form the load methods take.
        fs::path relative = p.lexically_relative(m_root);
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    std::sort(paths.begin(), paths.end(),
              [](const std::string& a, const std::string& b) { return AssetPathLess(a, b); });
    return paths;
}

// ---- templates and documents -----------------------------------------------------------------

std::shared_ptr<const Template> AssetStore::LoadTemplate(std::string_view path) {
    auto normalized = NormalizeAssetPath(path);
    if (!normalized) {
        Log::Error("Invalid template path: \"" + std::string(path) + "\"");
        return nullptr;
    }
    const std::string& key = *normalized;
    // Code-built templates win over files, so a file left behind cannot shadow one.
    if (auto builtIn = AssetRegistry::FindTemplate(key)) return builtIn;
    // Looked up after the registry, so a template registered later also wins over a file that is
    // already cached.
    if (auto it = m_templates.find(key); it != m_templates.end()) return it->second;
    auto document = ReadDocument(key);
    if (!document) return nullptr;
    try {
        auto tmpl =
            std::make_shared<const Template>(DataTemplate::FromJson(*document, DisplayName(key), key));
        m_templates.emplace(key, tmpl);
        return tmpl;
    } catch (const AssetError& e) {
        Log::Error(e.what());
    } catch (const nlohmann::json::exception& e) {
        Log::Error(DisplayName(key) + ": " + WithoutExceptionId(e.what()));
    }
    return nullptr;
}

std::shared_ptr<const nlohmann::json> AssetStore::LoadJson(std::string_view path) {
    auto normalized = NormalizeAssetPath(path);
    if (!normalized) {
        Log::Error("Invalid asset path: \"" + std::string(path) + "\"");
        return nullptr;
    }
    // This map is separate from the ones for data assets and templates; loading the same path
    // through those parses the file on its own.
    if (auto it = m_documents.find(*normalized); it != m_documents.end()) return it->second;
    std::shared_ptr<const nlohmann::json> document = ReadDocument(*normalized);
    if (document) m_documents.emplace(*normalized, document);
    return document;
}

std::shared_ptr<const nlohmann::json> AssetStore::LoadSecretJson(std::string_view path) {
    auto normalized = NormalizeAssetPath(path);
    if (!normalized) {
        Log::Error("Invalid asset path: \"" + std::string(path) + "\"");
        return nullptr;
    }
    // Not cached: the secret lives no longer than its reader needs it.
    return ReadDocument(*normalized, false);
}

void AssetStore::UnloadUnused() {
    // Data assets are left out because callers hold raw pointers to them, and no count tells
    // whether one is still in use.
    DropUnshared(m_templates);
    DropUnshared(m_documents);
}

}  // namespace Engine
