/*
 * Renders the player data as JSON text by walking its fields in a fixed order. JsonText appends to
 * one string and places the commas itself through a single flag, so the caller only has to pair
 * each begin with its end and put a key before each value inside an object. Nothing in the player
 * data is changed.
 */
#include "runner/data/player_data_json.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/float_text.h"
#include "runner/data/player_data.h"

namespace ju::runner {

namespace {

// The JSON library prints every number as a double, which turns 0.1f into 0.10000000149011612:
// the object is written out here so floats keep their own shortest form.
class JsonText {
public:
    // The name is copied between the quotes without escaping, so it must hold no quote, backslash
    // or control character. Setting m_fresh keeps a comma from landing between the colon and the
    // value.
    void key(const char* name) {
        comma();
        m_text += '"';
        m_text += name;
        m_text += "\":";
        m_fresh = true;
    }
    void value(int32_t v) {
        comma();
        m_text += std::to_string(v);
    }
    void value(bool v) {
        comma();
        m_text += v ? "true" : "false";
    }
    // JSON has no text for NaN or infinity, hence null. A volume that is not set is a finite
    // float, so it shows as a very large negative number instead.
    void value(float v) {
        comma();
        if (!std::isfinite(v)) {
            m_text += "null";
            return;
        }
        appendShortest(m_text, v);
    }
    // The library adds the quotes and escapes; its default error handler would throw on bad UTF-8.
    // Pass a std::string, since a bare literal would convert to bool and print true.
    void value(const std::string& v) {
        comma();
        // Names read from a file may hold anything; bad UTF-8 shows as U+FFFD.
        m_text += nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    template <class T>
    void member(const char* name, const T& v) {
        key(name);
        value(v);
    }
    void begin(char bracket) {
        comma();
        m_text += bracket;
        m_fresh = true;
    }
    // Clearing the flag matters after an empty list, where it is still set from begin: without
    // this the next key would follow the bracket with no comma.
    void end(char bracket) {
        m_text += bracket;
        m_fresh = false;
    }
    std::string take() { return std::move(m_text); }

private:
    // Called before each key, value and opening bracket. Two members come out as
    // {"coins":5,"premium":0}: the bracket and the colons suppress the comma, and the finished 5
    // lets the next key write one.
    void comma() {
        if (!m_fresh) m_text += ',';
        m_fresh = false;
    }
    std::string m_text;
    bool m_fresh = true;
};

void names(JsonText& json, const char* key, const std::vector<std::string>& list) {
    json.key(key);
    json.begin('[');
    for (const auto& name : list) json.value(name);
    json.end(']');
}

}  // namespace

std::string PlayerDataToJson(const PlayerData& data) {
    JsonText json;
    json.begin('{');
    json.member("coins", data.coins);
    json.member("premium", data.premium);
    json.key("consumables");
    json.begin('{');
    for (const auto& [type, count] : data.consumables) {
        // JSON keys must be strings, so the type's number is turned into text: type 2 with 3 owned
        // gives "2":3.
        json.key(std::to_string(static_cast<int32_t>(type)).c_str());
        json.value(count);
    }
    json.end('}');
    names(json, "characters", data.characters);
    json.member("usedCharacter", data.usedCharacter);
    json.member("usedAccessory", data.usedAccessory);
    names(json, "characterAccessories", data.characterAccessories);
    names(json, "themes", data.themes);
    json.member("usedTheme", data.usedTheme);
    json.key("highscores");
    json.begin('[');
    for (const auto& entry : data.highscores) {
        json.begin('{');
        json.member("name", entry.name);
        json.member("score", entry.score);
        json.end('}');
    }
    json.end(']');
    json.key("missions");
    json.begin('[');
    for (const auto& mission : data.missions) {
        json.begin('{');
        json.member("type", static_cast<int32_t>(mission->GetMissionType()));
        json.member("progress", mission->progress);
        json.member("max", mission->max);
        json.member("reward", mission->reward);
        json.end('}');
    }
    json.end(']');
    json.member("previousName", data.previousName);
    json.member("licenceAccepted", data.licenceAccepted);
    json.member("masterVolume", data.masterVolume);
    json.member("musicVolume", data.musicVolume);
    json.member("masterSFXVolume", data.masterSFXVolume);
    json.member("ftueLevel", data.ftueLevel);
    json.member("rank", data.rank);
    json.end('}');
    return json.take();
}

}  // namespace ju::runner
