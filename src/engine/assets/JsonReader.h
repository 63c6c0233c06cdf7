#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/AssetError.h"

namespace Engine {

// Reads one value of a JSON document while remembering where it is, so that every failure names
// the file, the field path and what was expected:
//   content/levels/level3.json: pieces[2].colour: expected a string, got 12
// Failures throw AssetError. A reader refers into the document; it must not outlive it.
//
// Field(name) of an absent field gives a reader of a missing value: it fails only when read, so
// the message says what the field should have held. Optional(name) treats absent and null alike.
class JsonReader {
public:
    class ArrayRange;

    JsonReader(const nlohmann::json& value, std::string file, std::string location = {});

    const std::string& File() const { return m_file; }
    const std::string& Location() const { return m_location; }
    bool IsMissing() const { return m_value == nullptr; }
    bool IsArray() const;
    // The raw value, for readers that walk it themselves; fails when missing.
    const nlohmann::json& Json() const;

    // Objects
    JsonReader Field(std::string_view name) const;
    std::optional<JsonReader> Optional(std::string_view name) const;
    bool Has(std::string_view name) const;  // present and not null
    std::vector<std::string> Keys() const;  // in sorted order

    // Arrays
    JsonReader Index(std::size_t index) const;
    std::size_t Size() const;
    ArrayRange Array() const;

    // Scalars. Int() takes whole numbers only (3 and 3.0, not 2.5) within the range of int.
    int Int() const;
    float Float() const;
    double Double() const;
    bool Bool() const;
    std::string String() const;
    // Arrays of exactly 2, 3 or 4 numbers.
    glm::vec2 Vec2() const;
    glm::vec3 Vec3() const;
    glm::vec4 Vec4() const;

    // A string naming one of the given values: Enum<Shape>({{"circle", Shape::Circle}, ...}).
    template <class E>
    E Enum(std::initializer_list<std::pair<std::string_view, E>> names) const;

    // int, float, double, bool, std::string, glm::vec2/3/4, or a std::vector of any of them.
    template <class T>
    T As() const;
    template <class T>
    T Get(std::string_view name) const {
        return Field(name).As<T>();
    }
    // The default when the field is absent or null; a present value of the wrong kind still fails.
    template <class T>
    T Get(std::string_view name, T fallback) const {
        auto field = Optional(name);
        return field ? field->As<T>() : std::move(fallback);
    }
    std::string Get(std::string_view name, const char* fallback) const {
        return Get<std::string>(name, std::string(fallback));
    }

    // Throws "<file>: <location>: expected <expectation>, got <this value>".
    [[noreturn]] void Fail(std::string_view expectation) const;
    // Throws "<file>: <location>: <detail>".
    [[noreturn]] void Error(std::string_view detail) const;

    // A short rendering of a value for messages: 12, "red", [1,2], or nothing for a missing value.
    static std::string Describe(const nlohmann::json* value);

private:
    JsonReader(const nlohmann::json* value, std::string file, std::string location);
    std::vector<float> Numbers(std::size_t count) const;
    std::optional<std::string> TryString() const;

    const nlohmann::json* m_value;
    std::string m_file;
    std::string m_location;
};

// The elements of an array, each as a reader: for (JsonReader piece : reader.Field("pieces").Array())
class JsonReader::ArrayRange {
public:
    class Iterator {
    public:
        Iterator(const JsonReader* array, std::size_t index) : m_array(array), m_index(index) {}
        JsonReader operator*() const { return m_array->Index(m_index); }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        const JsonReader* m_array;
        std::size_t m_index;
    };

    explicit ArrayRange(JsonReader array) : m_array(std::move(array)), m_size(m_array.Size()) {}
    Iterator begin() const { return {&m_array, 0}; }
    Iterator end() const { return {&m_array, m_size}; }
    std::size_t size() const { return m_size; }

private:
    JsonReader m_array;
    std::size_t m_size;
};

template <class E>
E JsonReader::Enum(std::initializer_list<std::pair<std::string_view, E>> names) const {
    std::string expectation = "one of";
    bool first = true;
    for (const auto& [name, value] : names) {
        expectation += first ? " \"" : ", \"";
        expectation += name;
        expectation += '"';
        first = false;
    }
    std::optional<std::string> text = TryString();
    if (!text) Fail(expectation);
    for (const auto& [name, value] : names) {
        if (name == *text) return value;
    }
    Fail(expectation);
}

namespace jsonreader_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace jsonreader_detail

template <class T>
T JsonReader::As() const {
    if constexpr (std::is_same_v<T, int>) {
        return Int();
    } else if constexpr (std::is_same_v<T, float>) {
        return Float();
    } else if constexpr (std::is_same_v<T, double>) {
        return Double();
    } else if constexpr (std::is_same_v<T, bool>) {
        return Bool();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return String();
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        return Vec2();
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        return Vec3();
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        return Vec4();
    } else if constexpr (jsonreader_detail::IsVector<T>::value) {
        T out;
        for (JsonReader element : Array()) out.push_back(element.template As<typename T::value_type>());
        return out;
    } else {
        static_assert(!sizeof(T), "JsonReader::As: unsupported type");
    }
}

}  // namespace Engine
