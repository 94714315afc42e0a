#pragma once
// Lines of text rendered once by SDL_ttf into GL textures (white, tinted when drawn), kept while
// they are drawn and let go a few seconds after they stop being drawn.

#include <SDL_ttf.h>
#include "render/gl.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace ju::render {

struct TextTexture {
    GLuint texture = 0;
    int width = 0;   ///< pixels
    int height = 0;  ///< pixels
};

class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// opens the font file; false with the reason in `error`
    bool open(const std::string& fontFile, std::string* error);
    /// The text at a glyph height of `pixels`; an empty result for empty text (or a font failure).
    const TextTexture& get(const std::string& text, int pixels);
    /// how wide the text is drawn at that size (pixels), without making its texture
    int measure(const std::string& text, int pixels);
    /// called once per drawn frame: textures unused for a while are deleted
    void endFrame();
    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        TextTexture tex;
        int64_t lastUsed = 0;
    };
    TTF_Font* font(int pixels);

    std::string m_fontFile;
    std::map<int, TTF_Font*> m_fonts;
    std::map<std::pair<std::string, int>, Entry> m_entries;
    TextTexture m_empty;
    int64_t m_frame = 0;
};

}  // namespace ju::render
