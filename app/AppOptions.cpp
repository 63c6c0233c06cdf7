#include "AppOptions.h"

#include <charconv>

namespace {

std::optional<long> ParseCount(const std::string& text) {
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

const char* AppOptions::Usage() {
    return "usage: popfold [--headless] [--frames N]\n"
           "  --headless   run the frame loop with no window\n"
           "  --frames N   stop after N frames\n";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--frames") {
            if (i + 1 >= args.size()) {
                error = "--frames needs a number";
                return std::nullopt;
            }
            auto n = ParseCount(args[++i]);
            if (!n) {
                error = "--frames needs a whole number of frames, got '" + args[i] + "'";
                return std::nullopt;
            }
            options.frames = *n;
        } else if (a == "--help" || a == "-h") {
            options.help = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return options;
}
