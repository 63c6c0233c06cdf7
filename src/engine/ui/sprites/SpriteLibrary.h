#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"

namespace Engine {

// Pictures drawn by hand or made by a tool, by content path ("icons/skins/dots.png"): read from the
// runtime's content folder and shared by every image that shows them. A read picture is kept only
// while something holds it (a screen's icons go with the screen and are read again next time); a
// picture added at run time is kept for the runtime's life. A runtime module.
class SpriteLibrary final : public RuntimeModule {
public:
    explicit SpriteLibrary(Runtime& runtime) : m_runtime(runtime) {}

    static SpriteLibrary& Get() { return Runtime::Current().Module<SpriteLibrary>(); }

    // True for a path the library reads: one ending in ".png" (any case).
    static bool IsPicturePath(std::string_view path);

    // The picture at a content path; null (and a warning naming the file) when the path leaves the
    // content folder, is no PNG or cannot be read. A failed path is tried again on the next call.
    TexturePtr Load(std::string_view path);
    // Puts a picture made at run time (a rendered icon) under a path, ahead of any file there.
    void Add(std::string_view path, TexturePtr texture);

    // Pictures held now: the added ones and the read ones still in use.
    std::size_t Size() const;

private:
    Runtime& m_runtime;
    std::map<std::string, TexturePtr, std::less<>> m_added;
    std::map<std::string, std::weak_ptr<Texture>, std::less<>> m_read;
};

}  // namespace Engine
