// A save file of the generic save system (<data folder>/<name>.quillmont): the input is the file,
// read back as the record type that wrote it (header, type tag, payload, checksum, then the
// payload's JSON into the record).
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/SaveFile.h"
#include "core/SaveSystem.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzSupport.h"

namespace SaveFileFuzz {

struct FuzzRecord {
    static constexpr std::string_view kSaveTypeName = "FuzzRecord";
    int level = 0;
    std::string name;
    std::vector<float> values;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(FuzzRecord, level, name, values)

}  // namespace SaveFileFuzz

using SaveFileFuzz::FuzzRecord;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::Setup();
    static Engine::Runtime rt;  // the data folder the store opened in; nothing else carries over
    const auto path =
        Quillmont::Core::SaveFile::PathFor("fuzz", Quillmont::Core::SaveSystem<FuzzRecord>::Format);
    if (!path) __builtin_trap();
    std::ofstream(*path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    (void)Quillmont::Core::SaveSystem<FuzzRecord>::LoadData("fuzz");
    return 0;
}
