#include "render/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace ju::render {

namespace {

constexpr double k_tau = 6.283185307179586;

/// A small deterministic noise source (the sounds must be the same on every start).
struct Noise {
    uint32_t state = 0x9e3779b9u;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

/// t: seconds into the clip, length: the clip's length; returns a sample in -1..1
using Recipe = std::function<double(double t, double length, Noise& noise, double& memory)>;

double envelope(double t, double length, double attack, double release) {
    const double a = attack > 0.0 ? std::min(t / attack, 1.0) : 1.0;
    const double r = release > 0.0 ? std::clamp((length - t) / release, 0.0, 1.0) : 1.0;
    return a * r;
}

struct Named {
    const char* name;
    double naturalLength;  ///< s
    Recipe recipe;
};

const Named* find(std::string_view name) {
    static const Named k_recipes[] = {
        // the jump: a quick upward chirp
        {"jump_blip", 0.15,
         [](double t, double len, Noise&, double&) {
             const double f = 440.0 + 900.0 * t / len;
             return 0.5 * std::sin(k_tau * f * t) * envelope(t, len, 0.005, 0.05);
         }},
        // the fall: a whistle sliding down
        {"falling_whistle", 1.0,
         [](double t, double len, Noise&, double&) {
             const double f0 = 1800.0, f1 = 350.0;
             const double k = std::log(f1 / f0) / len;
             const double phase = k_tau * f0 * (std::exp(k * t) - 1.0) / k;
             return 0.35 * std::sin(phase + 0.4 * std::sin(k_tau * 6.0 * t)) * envelope(t, len, 0.03, 0.15);
         }},
        // landing on the stair: a low thump with a noisy crack
        {"slam", 0.4,
         [](double t, double len, Noise& n, double& lp) {
             lp += 0.25 * (n.next() - lp);
             const double body = std::sin(k_tau * (90.0 - 40.0 * t / len) * t) * std::exp(-t * 12.0);
             return 0.8 * (body + 0.6 * lp * std::exp(-t * 30.0)) * envelope(t, len, 0.002, 0.05);
         }},
        // the fallen character's shout: a falling vowel with a little rasp
        {"yell", 0.7,
         [](double t, double len, Noise& n, double&) {
             const double f = 320.0 - 120.0 * t / len + 12.0 * std::sin(k_tau * 7.0 * t);
             const double voice = std::sin(k_tau * f * t) + 0.5 * std::sin(k_tau * 2.0 * f * t) +
                                  0.3 * std::sin(k_tau * 3.0 * f * t);
             return 0.28 * (voice + 0.15 * n.next()) * envelope(t, len, 0.03, 0.2);
         }},
        // the crowd's cheer: bright noise swelling, with a rising major arpeggio on top
        {"cheer", 1.2,
         [](double t, double len, Noise& n, double& hp) {
             const double raw = n.next();
             hp = 0.7 * hp + 0.3 * raw;
             const double crowd = (raw - hp) * (0.6 + 0.4 * std::sin(k_tau * 3.0 * t));
             static const double k_notes[] = {523.25, 659.25, 783.99, 1046.5};
             const int i = std::min(3, static_cast<int>(t / (len / 4.0)));
             const double tone = std::sin(k_tau * k_notes[i] * t);
             return (0.35 * crowd + 0.25 * tone) * envelope(t, len, 0.05, 0.3);
         }},
        // the crowd's groan: a low falling hum
        {"groan", 1.0,
         [](double t, double len, Noise& n, double& lp) {
             lp += 0.05 * (n.next() - lp);
             const double f = 220.0 - 90.0 * t / len;
             const double hum = std::sin(k_tau * f * t) + 0.6 * std::sin(k_tau * f * 1.5 * t);
             return (0.3 * hum + 0.8 * lp) * envelope(t, len, 0.08, 0.3);
         }},
        // loading labels: a short woody tick
        {"loading_tick", 0.05,
         [](double t, double len, Noise&, double&) {
             return 0.5 * std::sin(k_tau * 1200.0 * t) * std::exp(-t * 90.0) * envelope(t, len, 0.001, 0.01);
         }},
    };
    for (const Named& r : k_recipes)
        if (name == r.name) return &r;
    // Every other loading tick ("tick", "loading_tick_2", ...) sounds like the first.
    if (name.find("tick") != std::string_view::npos) return &k_recipes[6];
    return nullptr;
}

}  // namespace

bool hasRecipe(std::string_view clipName) { return find(clipName) != nullptr; }

void synthesise(AudioClip& clip) {
    const Named* named = find(clip.name);
    static const Recipe k_tone = [](double t, double len, Noise&, double&) {
        return 0.3 * std::sin(k_tau * 660.0 * t) * envelope(t, len, 0.01, 0.05);
    };
    const Recipe& recipe = named ? named->recipe : k_tone;
    const double length = clip.length > 0.0f ? clip.length : (named ? named->naturalLength : 0.2);
    const size_t count = static_cast<size_t>(std::ceil(length * k_synthRate));
    clip.sampleRate = k_synthRate;
    clip.channels = 1;
    clip.samples.assign(count, 0);
    Noise noise;
    double memory = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / k_synthRate;
        const double s = std::clamp(recipe(t, length, noise, memory), -1.0, 1.0);
        clip.samples[i] = static_cast<int16_t>(std::lround(s * 32000.0));
    }
}

}  // namespace ju::render
