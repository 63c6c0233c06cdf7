#pragma once

#include <string>
#include <typeinfo>

namespace Quillmont::Core {

// Readable names of C++ types, for objects and files that are named after a type.
class TypeName {
public:
    // Namespace-qualified, as the compiler prints it: "Quillmont::Core::PoolManager".
    static std::string Full(const std::type_info& type);
    // Without the enclosing namespaces and classes: "PoolManager" (template arguments stay whole).
    static std::string Short(const std::type_info& type);

    template <class T>
    static std::string Full() {
        return Full(typeid(T));
    }
    template <class T>
    static std::string Short() {
        return Short(typeid(T));
    }
};

}  // namespace Quillmont::Core
