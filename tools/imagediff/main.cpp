// imagediff REFERENCE.png ACTUAL.png DIFFERENCE.png [--tolerance N]
// Exits 0 when every pixel matches within N (default 8) in each channel; 1, with a line saying
// what differs and the difference picture written, when they do not; 2 when a file cannot be
// read or written, or the arguments are wrong.
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/render/ImageDiff.h"
#include "engine/render/Texture.h"

int main(int argc, char** argv) {
    int tolerance = 8;
    if (argc == 6 && std::string(argv[4]) == "--tolerance") {
        const std::string text = argv[5];
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), tolerance);
        if (ec != std::errc() || end != text.data() + text.size() || tolerance < 0 || tolerance > 255) {
            std::fprintf(stderr, "imagediff: --tolerance needs 0 to 255, got '%s'\n", argv[5]);
            return 2;
        }
    } else if (argc != 4) {
        std::fprintf(stderr, "usage: imagediff REFERENCE.png ACTUAL.png DIFFERENCE.png [--tolerance N]\n");
        return 2;
    }
    const auto reference = Engine::Texture::Load(argv[1]);
    const auto actual = Engine::Texture::Load(argv[2]);
    if (!reference || !actual) {
        std::fprintf(stderr, "imagediff: cannot read %s\n", !reference ? argv[1] : argv[2]);
        return 2;
    }
    const Engine::ImageDiff::Result result = Engine::ImageDiff::Compare(*reference, *actual, tolerance);
    if (result.Matches()) return 0;
    std::printf("%s\n", result.Describe(tolerance).c_str());
    if (!result.sameSize) {
        std::printf("reference %dx%d, actual %dx%d\n", reference->Width(), reference->Height(),
                    actual->Width(), actual->Height());
        return 1;
    }
    Engine::Texture picture(reference->Width(), reference->Height(),
                            Engine::ImageDiff::Picture(*reference, *actual, tolerance));
    if (!picture.SavePng(argv[3])) return 2;
    return 1;
}
