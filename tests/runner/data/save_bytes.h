#pragma once
// Save records written out byte by byte in the tests, apart from the game's own writer.

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ju::runner::test {

struct Bytes {
    std::string data;
    Bytes& i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int s = 0; s < 32; s += 8) data.push_back(static_cast<char>((u >> s) & 0xFF));
        return *this;
    }
    Bytes& f32(float v) { return i32(static_cast<int32_t>(std::bit_cast<uint32_t>(v))); }
    Bytes& b(bool v) {
        data.push_back(v ? 1 : 0);
        return *this;
    }
    /// short strings only: one length byte
    Bytes& str(std::string_view s) {
        data.push_back(static_cast<char>(s.size()));
        data.append(s);
        return *this;
    }
    Bytes& raw(std::string_view s) {
        data.append(s);
        return *this;
    }
};

/// The test record at version v: the fields that version has, with recognisable values.
inline std::string recordAtVersion(int v) {
    Bytes r;
    r.i32(v).i32(120);
    r.i32(2).i32(1).i32(2).i32(3).i32(1);                    // power-ups: magnet x2, invincible x1
    r.i32(2).str("Alley Tom").str("Rubbish Racoon").i32(1);  // characters, used 1
    r.i32(1).str("Racoon Cap");                              // accessories
    r.i32(2).str("Day").str("NightTime").i32(1);             // themes, used 1
    if (v >= 2) r.i32(7);                                    // premium
    if (v >= 3) r.i32(2).str("Ann").i32(900).str("Bob").i32(300);
    if (v >= 4) r.i32(2).i32(1).f32(250).f32(1000).i32(1).i32(3).f32(12.5f).f32(30).i32(2);
    if (v >= 7) r.str("Zo\xC3\xAB");
    if (v >= 8) r.b(true);
    if (v >= 9) r.f32(0.5f).f32(-10).f32(-80);
    if (v >= 10) r.i32(2).i32(3);
    return r.data;
}

/// A current-version record whose values a test may change one by one before writing it.
struct RecordFields {
    struct Mission {
        int32_t type;
        float progress;
        float max;
        int32_t reward;
    };
    int32_t version = 11;
    int32_t coins = 120;
    std::vector<std::string> characters{"Alley Tom", "Rubbish Raccoon"};
    int32_t usedCharacter = 1;
    std::vector<std::string> themes{"Day", "NightTime"};
    int32_t usedTheme = 1;
    int32_t premium = 7;
    std::vector<Mission> missions{{1, 250, 1000, 1}, {3, 12.5f, 30, 2}};
    float volumes[3] = {0.5f, -10, -80};
    int32_t ftueLevel = 2;
    int32_t rank = 3;
    std::string previousName = "Kim";

    std::string bytes() const {
        Bytes r;
        r.i32(version).i32(coins).i32(0);
        r.i32(static_cast<int32_t>(characters.size()));
        for (const auto& name : characters) r.str(name);
        r.i32(usedCharacter).i32(0);
        r.i32(static_cast<int32_t>(themes.size()));
        for (const auto& name : themes) r.str(name);
        r.i32(usedTheme).i32(premium).i32(0);
        r.i32(static_cast<int32_t>(missions.size()));
        for (const auto& m : missions) r.i32(m.type).f32(m.progress).f32(m.max).i32(m.reward);
        r.str(previousName).b(true).f32(volumes[0]).f32(volumes[1]).f32(volumes[2]).i32(ftueLevel).i32(rank);
        return r.data;
    }
};

}  // namespace ju::runner::test
