// The build settings string the app's Android side hands over ("Key_value" entries joined by "|"),
// parsed and asked for the package mode and a channel's feedback text.
#include <memory>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/AndroidManager.h"
#include "platform/BuildSettingsBridge.h"

namespace {

class FixedBridge final : public BuildSettingsBridge {
public:
    explicit FixedBridge(std::string text) : m_text(std::move(text)) {}
    std::optional<std::string> CustomSettings() override { return m_text; }

private:
    std::string m_text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::Setup();
    // The seeds use this word, so mutations reach the package-mode branch.
    AndroidManager manager(std::make_unique<FixedBridge>(std::string(FuzzSupport::Text(data, size))),
                           "fuzzwordx");
    (void)manager.PcgMode();
    for (const auto& [key, value] : manager.Settings()) (void)manager.FindValue(key);
    (void)manager.GetFeedBackInfo("oppo");
    return 0;
}
