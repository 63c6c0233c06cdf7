#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Parses JSON that comes from outside the code: content files, settings, stored values, save files.
// Refuses documents nested deeper than kMaxDepth, so no reader, renderer or destructor that walks
// the value recursively can run out of stack. Failures come back as one line without nlohmann's
// exception id, and quote at most a short excerpt of the text, or none at all for files that hold
// secrets.
class JsonText {
public:
    static constexpr int kMaxDepth = 64;
    // Longest excerpt of the text an error quotes.
    static constexpr std::size_t kMaxQuoted = 40;

    struct Options {
        bool allowComments = false;
        // False for text that holds secrets: an error then says only where it is.
        bool quoteText = true;
    };

    // None on failure, with error set ("line 3, column 7: ...").
    static std::optional<nlohmann::json> Parse(std::string_view text, Options options, std::string& error);
};

}  // namespace Engine
