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

bool has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

/// A note's frequency (Hz) from its number of semitones above A4.
double note(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

/// One part of the runner's music, a loop of four bars whose length is the clip's: the chords go
/// C, A minor, F, G, one to a bar, so every stem of a set stays in harmony with the others.
/// part 0: drums, 1: bass, 2: a lead arpeggio, 3: a soft pad (the menus' music).
double musicPart(double t, double len, int part, Noise& n, double& memory) {
    static const int k_roots[4] = {-9, -12, -16, -14};  // C4, A3, F3, G3 in semitones from A4
    static const int k_chord[4][3] = {{0, 4, 7}, {0, 3, 7}, {0, 4, 7}, {0, 4, 7}};
    const double bar = len / 4.0;
    const int b = std::min(3, static_cast<int>(t / bar));
    const double inBar = t - b * bar;
    const double beat = bar / 4.0;
    const double inBeat = std::fmod(inBar, beat);
    switch (part) {
        case 0: {  // kick on every beat, a noisy hat between
            const double kick =
                std::sin(k_tau * (55.0 + 90.0 * std::exp(-inBeat * 30.0)) * inBeat) * std::exp(-inBeat * 9.0);
            const double half = std::fmod(inBar, beat * 0.5);
            memory = 0.6 * memory + 0.4 * n.next();
            const double hat = (n.next() - memory) * std::exp(-half * 60.0) * (inBeat > beat * 0.4 ? 1.0 : 0.3);
            return 0.55 * kick + 0.22 * hat;
        }
        case 1: {  // the root in eighths, plucked
            const double eighth = std::fmod(inBar, beat * 0.5);
            const double f = note(k_roots[b] - 12);
            const double tone = std::sin(k_tau * f * t) + 0.4 * std::sin(k_tau * 2.0 * f * t);
            return 0.35 * tone * std::exp(-eighth * 6.0);
        }
        case 2: {  // the chord's notes in sixteenths, an octave up
            const double sixteenth = beat * 0.25;
            const int step = static_cast<int>(inBar / sixteenth) % 4;
            const int tone = step == 3 ? 12 : k_chord[b][step];
            const double f = note(k_roots[b] + 12 + tone);
            const double env = std::exp(-std::fmod(inBar, sixteenth) * 14.0);
            return 0.18 * (std::sin(k_tau * f * t) + 0.3 * std::sin(k_tau * 3.0 * f * t)) * env;
        }
        default: {  // the whole chord held, swelling with each bar
            double sum = 0.0;
            for (int tone : k_chord[b]) sum += std::sin(k_tau * note(k_roots[b] + tone) * t);
            const double swell = std::min(inBar / (bar * 0.2), 1.0) * std::min((bar - inBar) / (bar * 0.1), 1.0);
            return 0.12 * sum * (0.5 + 0.5 * swell);
        }
    }
}

/// the stem's part: the last digit of its name ("run_stem_2"), else a pad
int musicPartOf(std::string_view name) {
    for (size_t i = name.size(); i-- > 0;)
        if (name[i] >= '0' && name[i] <= '9') return (name[i] - '0') % 4;
    return 3;
}

/// The runner's sounds, found by what their names say they are.
const Named* findRunnerSound(std::string_view name) {
    static const Named k_music{"music", 8.0, nullptr};
    static const Named k_sounds[] = {
        // a coin: two bright notes up
        {"coin", 0.14,
         [](double t, double len, Noise&, double&) {
             const double f = t < 0.05 ? 1975.5 : 2637.0;
             return 0.35 * std::sin(k_tau * f * t) * envelope(t, len, 0.002, 0.06);
         }},
        // a premium gem: a sparkling run up a major chord
        {"premium", 0.45,
         [](double t, double len, Noise&, double&) {
             static const int k_up[] = {3, 7, 10, 15, 19};
             const int i = std::min(4, static_cast<int>(t / (len / 5.0)));
             const double f = note(k_up[i] + 12);
             return 0.3 * (std::sin(k_tau * f * t) + 0.3 * std::sin(k_tau * 2.0 * f * t)) *
                    envelope(t, len, 0.003, 0.15);
         }},
        // a power-up taken or used: a rising sweep with a shimmer
        {"powerup", 0.6,
         [](double t, double len, Noise&, double&) {
             const double f = 300.0 * std::pow(4.0, t / len);
             return 0.3 * std::sin(k_tau * f * t + 2.0 * std::sin(k_tau * 12.0 * t)) * envelope(t, len, 0.01, 0.2);
         }},
        // the runner knocked down: a falling groan
        {"death", 0.9,
         [](double t, double len, Noise& n, double&) {
             const double f = 400.0 * std::pow(0.3, t / len);
             return 0.35 * (std::sin(k_tau * f * t) + 0.1 * n.next()) * envelope(t, len, 0.01, 0.3);
         }},
        // an obstacle hit: a short thump with a crack
        {"hit", 0.3,
         [](double t, double len, Noise& n, double& lp) {
             lp += 0.3 * (n.next() - lp);
             const double body = std::sin(k_tau * (120.0 - 60.0 * t / len) * t) * std::exp(-t * 16.0);
             return 0.8 * (body + 0.5 * lp * std::exp(-t * 40.0)) * envelope(t, len, 0.001, 0.05);
         }},
        // a slide: a soft swish of noise
        {"slide", 0.35,
         [](double t, double len, Noise& n, double& lp) {
             lp += (0.08 + 0.25 * t / len) * (n.next() - lp);
             return 0.6 * lp * envelope(t, len, 0.05, 0.15);
         }},
        // a jump: a quick chirp up
        {"jump", 0.2,
         [](double t, double len, Noise&, double&) {
             const double f = 350.0 + 700.0 * t / len;
             return 0.35 * std::sin(k_tau * f * t) * envelope(t, len, 0.005, 0.06);
         }},
        // the countdown before a run: a clean beep
        {"countdown", 0.16,
         [](double t, double len, Noise&, double&) {
             return 0.35 * std::sin(k_tau * 880.0 * t) * envelope(t, len, 0.004, 0.04);
         }},
        // a rat: quick high squeaks
        {"squeak", 0.5,
         [](double t, double len, Noise&, double&) {
             const double chirp = std::fmod(t, 0.16);
             const double f = 2400.0 + 1600.0 * chirp / 0.16;
             return 0.2 * std::sin(k_tau * f * t) * (chirp < 0.08 ? 1.0 : 0.0) * envelope(t, len, 0.005, 0.05);
         }},
        // a car: a low engine rumble
        {"engine", 2.0,
         [](double t, double len, Noise& n, double& lp) {
             lp += 0.02 * (n.next() - lp);
             const double f = 55.0 + 8.0 * std::sin(k_tau * 0.7 * t);
             return (0.25 * std::sin(k_tau * f * t) + 0.12 * std::sin(k_tau * 2.0 * f * t) + 1.5 * lp) *
                    envelope(t, len, 0.2, 0.3);
         }},
    };
    // The count before a run: a beep on each number as it comes up and a higher, longer one on
    // the start. The numbers come every 2/3 s (five down to none at 1.5 a second) and the clip
    // starts half a second after the first one shows, so the first beep is the second number's.
    static const Named k_startCountdown{
        "start_countdown", 3.8, [](double t, double, Noise&, double&) {
            constexpr double k_number = 2.0 / 3.0;  // s between numbers
            constexpr double k_first = k_number - 0.5;
            constexpr int k_beeps = 4;
            const double start = k_first + k_beeps * k_number;
            if (t >= start) {
                const double go = t - start;
                return 0.4 * std::sin(k_tau * 1318.5 * go) * envelope(go, 0.4, 0.004, 0.12);
            }
            if (t < k_first) return 0.0;
            const double in = std::fmod(t - k_first, k_number);
            return in < 0.12 ? 0.35 * std::sin(k_tau * 880.0 * in) * envelope(in, 0.12, 0.004, 0.04) : 0.0;
        }};
    if (has(name, "start_countdown")) return &k_startCountdown;
    // A power-up put to use: three quick notes up, before the power-up's own sound takes over.
    static const Named k_usePowerup{"use_powerup", 0.3, [](double t, double len, Noise&, double&) {
                                        static const int k_up[] = {19, 23, 26};
                                        const int i = std::min(2, static_cast<int>(t / 0.08));
                                        const double f = note(k_up[i]);
                                        const double in = t - 0.08 * i;
                                        return 0.3 * (std::sin(k_tau * f * t) + 0.25 * std::sin(k_tau * 3.0 * f * t)) *
                                               envelope(in, i == 2 ? len - 0.16 : 0.08, 0.004, 0.03);
                                    }};
    if (has(name, "use_powerup")) return &k_usePowerup;
    static const char* const k_musicWords[] = {"music", "stem", "theme"};
    for (const char* word : k_musicWords)
        if (has(name, word)) return &k_music;
    if (has(name, "beep")) return &k_sounds[7];
    for (const Named& r : k_sounds)
        if (has(name, r.name)) return &r;
    return nullptr;
}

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
             const double voice =
                 std::sin(k_tau * f * t) + 0.5 * std::sin(k_tau * 2.0 * f * t) + 0.3 * std::sin(k_tau * 3.0 * f * t);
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
    return findRunnerSound(name);
}

}  // namespace

bool hasRecipe(std::string_view clipName) { return find(clipName) != nullptr; }

void synthesise(AudioClip& clip) {
    const Named* named = find(clip.name);
    static const Recipe k_tone = [](double t, double len, Noise&, double&) {
        return 0.3 * std::sin(k_tau * 660.0 * t) * envelope(t, len, 0.01, 0.05);
    };
    const int part = musicPartOf(clip.name);
    const Recipe music = [part](double t, double len, Noise& n, double& memory) {
        // the loop's two ends meet at silence, so a looping stem never clicks
        return musicPart(t, len, part, n, memory) * envelope(t, len, 0.004, 0.004);
    };
    const Recipe& recipe = !named ? k_tone : named->recipe ? named->recipe : music;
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
