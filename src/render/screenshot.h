#pragma once
// Reads the frame just drawn (the bound framebuffer) and writes it as a PNG.

#include <filesystem>
#include <string>

namespace ju::render {

bool writeScreenshot(const std::filesystem::path& file, int width, int height, std::string* error);

}  // namespace ju::render
