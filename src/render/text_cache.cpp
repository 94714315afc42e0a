/*
 * Turns strings into GL textures and keeps them in a map keyed by text and pixel size. A lookup
 * either refreshes an entry's frame stamp or renders, uploads and stores a new one, using fonts
 * opened once per size. The end-of-frame call advances the frame counter and drops entries whose
 * stamp is too old. Lookups, eviction and destruction all make GL calls, so the context must be
 * current.
 */
#include "render/text_cache.h"

#include <algorithm>

namespace ju::render {

namespace {
constexpr int64_t k_keepFrames = 180;  ///< frames a texture survives without being drawn
constexpr int k_largestPixels = 512;
}  // namespace

TextCache::~TextCache() {
    for (auto& [key, e] : m_entries) glDeleteTextures(1, &e.tex.texture);
    for (auto& [size, f] : m_fonts) TTF_CloseFont(f);
}

// Opens size 32 as a probe, so a bad path shows up here; that font stays cached.
bool TextCache::open(const std::string& fontFile, std::string* error) {
    m_fontFile = fontFile;
    if (font(32)) return true;
    if (error) *error = "cannot open the font " + fontFile + ": " + TTF_GetError();
    return false;
}

int TextCache::measure(const std::string& text, int pixels) {
    TTF_Font* f = font(pixels);
    int w = 0, h = 0;
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

TTF_Font* TextCache::font(int pixels) {
    auto it = m_fonts.find(pixels);
    if (it != m_fonts.end()) return it->second;
    // TTF sizes are points at 72 dpi, about the font's line height; DejaVu's capitals are about
    // 0.73 of it, so a label's glyph height asks for a bit more.
    TTF_Font* f = TTF_OpenFont(m_fontFile.c_str(), std::max(1, static_cast<int>(pixels * 1.0f)));
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    m_fonts[pixels] = f;
    return f;
}

const TextTexture& TextCache::get(const std::string& text, int pixels) {
    if (text.empty()) return m_empty;
    // Clamped before the key is built, so requests for 600 and 512 share one entry.
    pixels = std::clamp(pixels, 4, k_largestPixels);
    auto key = std::make_pair(text, pixels);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        it->second.lastUsed = m_frame;
        return it->second.tex;
    }
    Entry entry;
    entry.lastUsed = m_frame;
    TTF_Font* f = font(pixels);
    SDL_Surface* rendered = f ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    // On little-endian machines this format's bytes lie in R, G, B, A order, as the upload
    // expects.
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rgba) {
        glGenTextures(1, &entry.tex.texture);
        glBindTexture(GL_TEXTURE_2D, entry.tex.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Rows may be padded: a pitch of 416 bytes means 104 pixels a row, even if the text is 101
        // wide.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        // Back to the default, or later uploads elsewhere would read their rows with this stride.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        entry.tex.width = rgba->w;
        entry.tex.height = rgba->h;
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (rendered) SDL_FreeSurface(rendered);
    // A failed render is stored too, with texture 0 and no size. Map insertions don't move
    // entries, so the reference holds until eviction.
    return m_entries.emplace(std::move(key), entry).first->second.tex;
}

void TextCache::endFrame() {
    ++m_frame;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry stamped at frame 0 survives frame 180 and goes at 181.
        if (m_frame - it->second.lastUsed > k_keepFrames) {
            glDeleteTextures(1, &it->second.tex.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ju::render
