/*
 * Turns compiler type names into readable ones through the C++ ABI's demangler; the short form is
 * cut from the full one.
 */
#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Quillmont::Core {

std::string TypeName::Full(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw mangled name is returned instead.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeName::Short(const std::type_info& type) {
    const std::string full = Full(type);
    // The last "::" outside template brackets ends the qualification.
    int depth = 0;
    // For "A::B<C::D>" start becomes 3 and the "::" inside the brackets is ignored, giving
    // "B<C::D>". A name without "::" keeps 0 and is returned whole.
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

}  // namespace Quillmont::Core
