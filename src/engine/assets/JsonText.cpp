#include "engine/assets/JsonText.h"

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

struct TooDeep {};

// Line and column (both from 1) of a byte offset, as editors count them.
std::string Position(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's description without its id, the quoted "last read" excerpt cut to kMaxQuoted
// characters.
std::string Description(const nlohmann::json::parse_error& e) {
    std::string_view text = e.what();
    if (auto at = text.find("] "); text.starts_with("[json.exception.") && at != std::string_view::npos) {
        text.remove_prefix(at + 2);
    }
    std::string out(text);
    constexpr std::string_view kLastRead = "; last read: '";
    if (auto at = out.find(kLastRead); at != std::string::npos) {
        const std::size_t quoteStart = at + kLastRead.size();
        std::string quoted = out.substr(quoteStart);
        if (!quoted.empty() && quoted.back() == '\'') quoted.pop_back();
        if (quoted.size() > JsonText::kMaxQuoted) quoted = quoted.substr(0, JsonText::kMaxQuoted) + "...";
        out = out.substr(0, quoteStart) + quoted + "'";
    }
    return out;
}

// Any other nlohmann failure while parsing (a number past a double's range, 1e400): its text
// without the id, a quoted excerpt cut to kMaxQuoted characters.
std::string OtherDescription(const nlohmann::json::exception& e) {
    std::string out = e.what();
    if (auto at = out.find("] "); out.starts_with("[json.exception.") && at != std::string::npos) {
        out.erase(0, at + 2);
    }
    const std::size_t open = out.find('\'');
    const std::size_t close = out.rfind('\'');
    if (open != std::string::npos && close > open + 1 + JsonText::kMaxQuoted) {
        out = out.substr(0, open + 1 + JsonText::kMaxQuoted) + "..." + out.substr(close);
    }
    return out;
}

}  // namespace

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, Options options, std::string& error) {
    // depth counts the containers around the one that starts.
    const nlohmann::json::parser_callback_t limitDepth = [](int depth, nlohmann::json::parse_event_t event,
                                                            nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxDepth) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth, true, options.allowComments);
    } catch (const TooDeep&) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    } catch (const nlohmann::json::parse_error& e) {
        if (options.quoteText) {
            error = Description(e);
        } else {
            // Even nlohmann's token names can carry a piece of the text; say only where.
            error = Position(text, e.byte > 0 ? e.byte - 1 : 0) +
                    ": not valid JSON (not quoted: the file holds secrets)";
        }
    } catch (const nlohmann::json::exception& e) {
        // Thrown past the parser's own errors; left alone, one number in a file ended the game.
        error = options.quoteText ? OtherDescription(e)
                                  : std::string("not valid JSON (not quoted: the file holds secrets)");
    }
    return std::nullopt;
}

}  // namespace Engine
