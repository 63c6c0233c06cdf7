#pragma once

namespace Quillmont::Core {

class AppManager;

// The application's start-up hook: brings up a private copy of the core application manager
// (asset "AppManager"), which then lives as long as the runtime.
class InitHelper {
public:
    InitHelper() = delete;

    // Once per runtime; a second call is ignored with a warning. The asset is required: when it is
    // missing, malformed or of another type, throws Engine::AssetError naming the file (the asset
    // loader has logged the fault in it).
    static void Init();

    // The running copy of the current runtime, or none before Init.
    static AppManager* Current();
};

}  // namespace Quillmont::Core
