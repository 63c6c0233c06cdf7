/*
 * Turns JSON values into C++ values, with every failure thrown as an AssetError that carries the
 * file and field path. Field and Index step into the document and hand back new readers whose
 * location is one step longer; the scalar methods then check the kind of value and convert it. A
 * missing field is a reader with a null pointer, so each method tests the pointer before using it.
 * Error messages pass through Fail, which has Describe render a bounded excerpt of the value.
 */
#include "engine/assets/JsonReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {

constexpr std::size_t kMaxDescribedLength = 60;

std::string FieldLocation(const std::string& parent, std::string_view name) {
    std::string out = parent;
    // The root's location is empty, so a top-level field is "pieces" and not ".pieces"; below it,
    // "goal" and "count" give "goal.count".
    if (!out.empty()) out += '.';
    out += name;
    return out;
}

}  // namespace

JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string location)
    : JsonReader(&value, std::move(file), std::move(location)) {}

// Unlike the public constructor this one accepts null, which is how Field passes on an absent
// value.
JsonReader::JsonReader(const nlohmann::json* value, std::string file, std::string location)
    : m_value(value), m_file(std::move(file)), m_location(std::move(location)) {}

const nlohmann::json& JsonReader::Json() const {
    if (!m_value) Fail("a value");
    return *m_value;
}

void JsonReader::Fail(std::string_view expectation) const {
    std::string detail = "expected ";
    detail += expectation;
    detail += ", got ";
    detail += Describe(m_value);
    throw AssetError(m_file, m_location, std::move(detail));
}

void JsonReader::Error(std::string_view detail) const {
    throw AssetError(m_file, m_location, std::string(detail));
}

namespace {

// Renders only as much as the message will keep: a huge or deeply nested value costs no more
// than a short one, and the recursion ends within kMaxDescribedLength levels.
void RenderStart(const nlohmann::json& value, std::string& out) {
    if (out.size() > kMaxDescribedLength) return;
    auto renderString = [&](const std::string& text) {
        // Leaves room for one character past the limit, so that Describe can tell a cut text from
        // one that just fits. With 10 characters written, room is 61 - 10 = 51. The min keeps the
        // unsigned subtraction from wrapping when a comma or colon has already taken out past 60.
        const std::size_t room = kMaxDescribedLength + 1 - std::min(out.size(), kMaxDescribedLength);
        // substr can cut through a multi-byte UTF-8 character; the replace handler substitutes the
        // broken bytes, where the default one would throw in the middle of building an error
        // message.
        out += nlohmann::json(text.substr(0, room))
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= kMaxDescribedLength; ++it) {
            if (!first) out += ',';
            first = false;
            renderString(it.key());
            out += ':';
            RenderStart(it.value(), out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= kMaxDescribedLength; ++it) {
            if (!first) out += ',';
            first = false;
            RenderStart(*it, out);
        }
        out += ']';
    } else if (value.is_string()) {
        renderString(value.get_ref<const std::string&>());
    } else {
        out += value.dump();
    }
}

}  // namespace

std::string JsonReader::Describe(const nlohmann::json* value) {
    if (!value) return "nothing";
    std::string text;
    RenderStart(*value, text);
    // A 75-character rendering becomes its first 60 characters and "...".
    if (text.size() > kMaxDescribedLength) {
        text.resize(kMaxDescribedLength);
        text += "...";
    }
    return text;
}

// ---- objects ---------------------------------------------------------------------------------

JsonReader JsonReader::Field(std::string_view name) const {
    // The failure names this reader, not the requested field: if "goal" is absent,
    // Field("goal").Field("count") reports "goal: expected an object, got nothing".
    if (!m_value || !m_value->is_object()) Fail("an object");
    auto it = m_value->find(name);
    // Null here means absent; an explicit JSON null still gives a pointer to a value, and only
    // Optional treats the two alike.
    const nlohmann::json* field = it == m_value->end() ? nullptr : &*it;
    return JsonReader(field, m_file, FieldLocation(m_location, name));
}

std::optional<JsonReader> JsonReader::Optional(std::string_view name) const {
    JsonReader field = Field(name);
    if (field.IsMissing() || field.m_value->is_null()) return std::nullopt;
    return field;
}

bool JsonReader::Has(std::string_view name) const {
    return Optional(name).has_value();
}

std::vector<std::string> JsonReader::Keys() const {
    if (!m_value || !m_value->is_object()) Fail("an object");
    std::vector<std::string> keys;
    keys.reserve(m_value->size());
    for (auto it = m_value->begin(); it != m_value->end(); ++it) keys.push_back(it.key());
    return keys;
}

// ---- arrays ----------------------------------------------------------------------------------

bool JsonReader::IsArray() const {
    return m_value && m_value->is_array();
}

std::size_t JsonReader::Size() const {
    if (!m_value || !m_value->is_array()) Fail("an array");
    return m_value->size();
}

JsonReader JsonReader::Index(std::size_t index) const {
    const std::size_t size = Size();
    // The const operator[] below does no bounds check, so the index has to be tested first.
    if (index >= size) {
        Error("expected at least " + std::to_string(index + 1) + " elements, got " + std::to_string(size));
    }
    return JsonReader(&(*m_value)[index], m_file, m_location + "[" + std::to_string(index) + "]");
}

JsonReader::ArrayRange JsonReader::Array() const {
    // Building the range calls Size, so a value that is not an array fails here, before the first
    // iteration. The range holds its own copy of the reader, and its iterators point into that
    // copy.
    return ArrayRange(*this);
}

// ---- scalars ---------------------------------------------------------------------------------

int JsonReader::Int() const {
    constexpr auto kMin = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto kMax = static_cast<double>(std::numeric_limits<int>::max());
    if (m_value) {
        // Tested before is_number_integer, which is also true for unsigned values. Read as int64,
        // 18446744073709551615 would turn into -1 and pass the range check.
        if (m_value->is_number_unsigned()) {
            auto v = m_value->get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
        } else if (m_value->is_number_integer()) {
            auto v = m_value->get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                return static_cast<int>(v);
            }
        } else if (m_value->is_number_float()) {
            // Some tools write every number with a fraction; 3.0 is still a whole number.
            double v = m_value->get<double>();
            // The range is checked before the cast because converting a double outside int's range
            // is undefined. 2.5 fails the trunc test, and 3e9 fails the upper bound.
            if (std::trunc(v) == v && v >= kMin && v <= kMax) return static_cast<int>(v);
        }
    }
    // Reached by a missing value, a wrong kind, a fraction and an out-of-range number alike.
    Fail("an integer");
}

double JsonReader::Double() const {
    // is_number covers integers too, so 3 reads as 3.0.
    if (!m_value || !m_value->is_number()) Fail("a number");
    return m_value->get<double>();
}

float JsonReader::Float() const {
    return static_cast<float>(Double());
}

bool JsonReader::Bool() const {
    if (!m_value || !m_value->is_boolean()) Fail("true or false");
    return m_value->get<bool>();
}

// Does not throw, so that String and Enum can each fail with their own expectation.
std::optional<std::string> JsonReader::TryString() const {
    if (!m_value || !m_value->is_string()) return std::nullopt;
    return m_value->get<std::string>();
}

std::string JsonReader::String() const {
    auto text = TryString();
    if (!text) Fail("a string");
    return std::move(*text);
}

std::vector<float> JsonReader::Numbers(std::size_t count) const {
    const std::string expectation = "an array of " + std::to_string(count) + " numbers";
    // A wrong length is reported against the whole array: [1,2] read by Vec3 gives "expected an
    // array of 3 numbers, got [1,2]". A bad element is instead reported by Index(i).Float() at its
    // own place, such as "position[1]".
    if (!m_value || !m_value->is_array() || m_value->size() != count) Fail(expectation);
    std::vector<float> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) out.push_back(Index(i).Float());
    return out;
}

glm::vec2 JsonReader::Vec2() const {
    auto n = Numbers(2);
    return {n[0], n[1]};
}

glm::vec3 JsonReader::Vec3() const {
    auto n = Numbers(3);
    return {n[0], n[1], n[2]};
}

glm::vec4 JsonReader::Vec4() const {
    auto n = Numbers(4);
    return {n[0], n[1], n[2], n[3]};
}

}  // namespace Engine
