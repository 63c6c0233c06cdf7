/*
 * Turns a JSON field holding a path into its template, reporting on that field when loading fails.
 */
#include "engine/assets/Assets.h"

namespace Engine {

std::shared_ptr<const Template> Assets::TemplateReference(const JsonReader& field) {
    const std::string path = field.String();
    auto tmpl = LoadTemplate(path);
    if (!tmpl) field.Error("expected the path of a loadable template, \"" + path + "\" is not one");
    return tmpl;
}

}  // namespace Engine
