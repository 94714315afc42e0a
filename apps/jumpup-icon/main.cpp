// jumpup-icon SIZE OUT.png: writes the game's icon as a square PNG of SIZE pixels. The build
// runs it for the installed icons; the web page takes its 192 and 512 px pictures from it.

#include <cstdio>
#include <cstdlib>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "icon_art.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: jumpup-icon SIZE OUT.png (SIZE %d..%d pixels)\n", ju::icon::k_minSize,
                     ju::icon::k_maxSize);
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || size < ju::icon::k_minSize || size > ju::icon::k_maxSize) {
        std::fprintf(stderr, "jumpup-icon: SIZE '%s' is not a whole number from %d to %d\n", argv[1],
                     ju::icon::k_minSize, ju::icon::k_maxSize);
        return 2;
    }
    const int edge = static_cast<int>(size);
    const auto pixels = ju::icon::drawIcon(edge);
    if (stbi_write_png(argv[2], edge, edge, 4, pixels.data(), edge * 4) == 0) {
        std::fprintf(stderr, "jumpup-icon: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
