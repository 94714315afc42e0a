/*
 * Copies the bound framebuffer into memory, turns it upright with alpha set to 255 and hands it to
 * the PNG encoder. It needs a current GL context.
 */
#include "render/screenshot.h"

#include "render/gl.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

namespace ju::render {

bool writeScreenshot(const std::filesystem::path& file, int width, int height, std::string* error) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Packs rows without padding, as the stride of width * 4 below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows go bottom-up, PNG rows top-down; the frame is opaque whatever the blending left in alpha
    std::vector<uint8_t> rows(pixels.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 comes from GL row 2.
        const uint8_t* from = pixels.data() + static_cast<size_t>(height - 1 - y) * stride;
        uint8_t* to = rows.data() + static_cast<size_t>(y) * stride;
        for (size_t i = 0; i < stride; ++i) to[i] = (i % 4 == 3) ? 255 : from[i];
    }
    // The encoder returns 0 on failure; the caller may pass no error string.
    if (stbi_write_png(file.string().c_str(), width, height, 4, rows.data(), static_cast<int>(stride)) == 0) {
        if (error) *error = "cannot write the screenshot '" + file.string() + "'";
        return false;
    }
    return true;
}

}  // namespace ju::render
