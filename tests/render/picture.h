#pragma once
// A PNG the window wrote, read back for pixel checks (stb_image's implementation is in
// screenshot_test.cpp).

#include <stb_image.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>

namespace ju::test {

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    struct Rgb {
        int r, g, b;
    };
    /// the picture in the file, or one without pixels when it cannot be read
    static Picture load(const std::filesystem::path& file) {
        Picture p;
        int channels = 0;
        p.pixels.reset(stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3));
        return p;
    }
    /// x from the left, y from the top (pixels)
    Rgb at(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    /// distinct colours on a coarse grid: a blank or one-colour frame has a handful
    size_t colours() const {
        std::set<int> seen;
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 7) {
                const Rgb c = at(x, y);
                seen.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
            }
        return seen.size();
    }
};

}  // namespace ju::test
