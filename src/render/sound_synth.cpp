#include "render/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

/// What a recipe reads besides the time: the clip's own noise, one value carried from sample to
/// sample (a filter's memory), and for music the part the clip's name gives.
struct Voice {
    Noise noise;
    double memory = 0.0;
    int part = 3;
};

/// t: seconds into the clip, length: the clip's length; returns a sample in -1..1
using Recipe = double (*)(double t, double length, Voice& voice);

/// a sound the synthesiser knows how to make, and how long it lasts when its clip does not say
struct SoundRecipe {
    std::string_view name;
    double naturalLength;  ///< s
    Recipe recipe;
};

double envelope(double t, double length, double attack, double release) {
    const double a = attack > 0.0 ? std::min(t / attack, 1.0) : 1.0;
    const double r = release > 0.0 ? std::clamp((length - t) / release, 0.0, 1.0) : 1.0;
    return a * r;
}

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

// The recipes' names.
constexpr std::string_view k_jumpBlip = "jump_blip";
constexpr std::string_view k_fallingWhistle = "falling_whistle";
constexpr std::string_view k_slam = "slam";
constexpr std::string_view k_yell = "yell";
constexpr std::string_view k_cheer = "cheer";
constexpr std::string_view k_groan = "groan";
constexpr std::string_view k_loadingTick = "loading_tick";
constexpr std::string_view k_coin = "coin";
constexpr std::string_view k_premium = "premium";
constexpr std::string_view k_powerup = "powerup";
constexpr std::string_view k_death = "death";
constexpr std::string_view k_hit = "hit";
constexpr std::string_view k_slide = "slide";
constexpr std::string_view k_jump = "jump";
constexpr std::string_view k_countdown = "countdown";
constexpr std::string_view k_squeak = "squeak";
constexpr std::string_view k_engine = "engine";
constexpr std::string_view k_startCountdown = "start_countdown";
constexpr std::string_view k_usePowerup = "use_powerup";
constexpr std::string_view k_music = "music";
/// what a clip no recipe is chosen for plays: no play is ever silent by accident
constexpr std::string_view k_softTone = "soft_tone";

constexpr SoundRecipe k_recipes[] = {
    // the jump: a quick upward chirp
    {k_jumpBlip, 0.15,
     [](double t, double len, Voice&) {
         const double f = 440.0 + 900.0 * t / len;
         return 0.5 * std::sin(k_tau * f * t) * envelope(t, len, 0.005, 0.05);
     }},
    // the fall: a whistle sliding down
    {k_fallingWhistle, 1.0,
     [](double t, double len, Voice&) {
         const double f0 = 1800.0, f1 = 350.0;
         const double k = std::log(f1 / f0) / len;
         const double phase = k_tau * f0 * (std::exp(k * t) - 1.0) / k;
         return 0.35 * std::sin(phase + 0.4 * std::sin(k_tau * 6.0 * t)) * envelope(t, len, 0.03, 0.15);
     }},
    // landing on the stair: a low thump with a noisy crack
    {k_slam, 0.4,
     [](double t, double len, Voice& v) {
         v.memory += 0.25 * (v.noise.next() - v.memory);
         const double body = std::sin(k_tau * (90.0 - 40.0 * t / len) * t) * std::exp(-t * 12.0);
         return 0.8 * (body + 0.6 * v.memory * std::exp(-t * 30.0)) * envelope(t, len, 0.002, 0.05);
     }},
    // the fallen character's shout: a falling vowel with a little rasp
    {k_yell, 0.7,
     [](double t, double len, Voice& v) {
         const double f = 320.0 - 120.0 * t / len + 12.0 * std::sin(k_tau * 7.0 * t);
         const double voice =
             std::sin(k_tau * f * t) + 0.5 * std::sin(k_tau * 2.0 * f * t) + 0.3 * std::sin(k_tau * 3.0 * f * t);
         return 0.28 * (voice + 0.15 * v.noise.next()) * envelope(t, len, 0.03, 0.2);
     }},
    // the crowd's cheer: bright noise swelling, with a rising major arpeggio on top
    {k_cheer, 1.2,
     [](double t, double len, Voice& v) {
         const double raw = v.noise.next();
         v.memory = 0.7 * v.memory + 0.3 * raw;
         const double crowd = (raw - v.memory) * (0.6 + 0.4 * std::sin(k_tau * 3.0 * t));
         static const double k_notes[] = {523.25, 659.25, 783.99, 1046.5};
         const int i = std::min(3, static_cast<int>(t / (len / 4.0)));
         const double tone = std::sin(k_tau * k_notes[i] * t);
         return (0.35 * crowd + 0.25 * tone) * envelope(t, len, 0.05, 0.3);
     }},
    // the crowd's groan: a low falling hum
    {k_groan, 1.0,
     [](double t, double len, Voice& v) {
         v.memory += 0.05 * (v.noise.next() - v.memory);
         const double f = 220.0 - 90.0 * t / len;
         const double hum = std::sin(k_tau * f * t) + 0.6 * std::sin(k_tau * f * 1.5 * t);
         return (0.3 * hum + 0.8 * v.memory) * envelope(t, len, 0.08, 0.3);
     }},
    // loading labels: a short woody tick
    {k_loadingTick, 0.05,
     [](double t, double len, Voice&) {
         return 0.5 * std::sin(k_tau * 1200.0 * t) * std::exp(-t * 90.0) * envelope(t, len, 0.001, 0.01);
     }},
    // a coin: two bright notes up
    {k_coin, 0.14,
     [](double t, double len, Voice&) {
         const double f = t < 0.05 ? 1975.5 : 2637.0;
         return 0.35 * std::sin(k_tau * f * t) * envelope(t, len, 0.002, 0.06);
     }},
    // a premium gem: a sparkling run up a major chord
    {k_premium, 0.45,
     [](double t, double len, Voice&) {
         static const int k_up[] = {3, 7, 10, 15, 19};
         const int i = std::min(4, static_cast<int>(t / (len / 5.0)));
         const double f = note(k_up[i] + 12);
         return 0.3 * (std::sin(k_tau * f * t) + 0.3 * std::sin(k_tau * 2.0 * f * t)) * envelope(t, len, 0.003, 0.15);
     }},
    // a power-up taken or used: a rising sweep with a shimmer
    {k_powerup, 0.6,
     [](double t, double len, Voice&) {
         const double f = 300.0 * std::pow(4.0, t / len);
         return 0.3 * std::sin(k_tau * f * t + 2.0 * std::sin(k_tau * 12.0 * t)) * envelope(t, len, 0.01, 0.2);
     }},
    // the runner knocked down: a falling groan
    {k_death, 0.9,
     [](double t, double len, Voice& v) {
         const double f = 400.0 * std::pow(0.3, t / len);
         return 0.35 * (std::sin(k_tau * f * t) + 0.1 * v.noise.next()) * envelope(t, len, 0.01, 0.3);
     }},
    // an obstacle hit: a short thump with a crack
    {k_hit, 0.3,
     [](double t, double len, Voice& v) {
         v.memory += 0.3 * (v.noise.next() - v.memory);
         const double body = std::sin(k_tau * (120.0 - 60.0 * t / len) * t) * std::exp(-t * 16.0);
         return 0.8 * (body + 0.5 * v.memory * std::exp(-t * 40.0)) * envelope(t, len, 0.001, 0.05);
     }},
    // a slide: a soft swish of noise
    {k_slide, 0.35,
     [](double t, double len, Voice& v) {
         v.memory += (0.08 + 0.25 * t / len) * (v.noise.next() - v.memory);
         return 0.6 * v.memory * envelope(t, len, 0.05, 0.15);
     }},
    // a jump: a quick chirp up
    {k_jump, 0.2,
     [](double t, double len, Voice&) {
         const double f = 350.0 + 700.0 * t / len;
         return 0.35 * std::sin(k_tau * f * t) * envelope(t, len, 0.005, 0.06);
     }},
    // the countdown before a run: a clean beep
    {k_countdown, 0.16,
     [](double t, double len, Voice&) { return 0.35 * std::sin(k_tau * 880.0 * t) * envelope(t, len, 0.004, 0.04); }},
    // a rat: quick high squeaks
    {k_squeak, 0.5,
     [](double t, double len, Voice&) {
         const double chirp = std::fmod(t, 0.16);
         const double f = 2400.0 + 1600.0 * chirp / 0.16;
         return 0.2 * std::sin(k_tau * f * t) * (chirp < 0.08 ? 1.0 : 0.0) * envelope(t, len, 0.005, 0.05);
     }},
    // a car: a low engine rumble
    {k_engine, 2.0,
     [](double t, double len, Voice& v) {
         v.memory += 0.02 * (v.noise.next() - v.memory);
         const double f = 55.0 + 8.0 * std::sin(k_tau * 0.7 * t);
         return (0.25 * std::sin(k_tau * f * t) + 0.12 * std::sin(k_tau * 2.0 * f * t) + 1.5 * v.memory) *
                envelope(t, len, 0.2, 0.3);
     }},
    // The count before a run: a beep on each number as it comes up and a higher, longer one on
    // the start. The numbers come every 2/3 s (five down to none at 1.5 a second) and the clip
    // starts half a second after the first one shows, so the first beep is the second number's.
    {k_startCountdown, 3.8,
     [](double t, double, Voice&) {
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
     }},
    // A power-up put to use: three quick notes up, before the power-up's own sound takes over.
    {k_usePowerup, 0.3,
     [](double t, double len, Voice&) {
         static const int k_up[] = {19, 23, 26};
         const int i = std::min(2, static_cast<int>(t / 0.08));
         const double f = note(k_up[i]);
         const double in = t - 0.08 * i;
         return 0.3 * (std::sin(k_tau * f * t) + 0.25 * std::sin(k_tau * 3.0 * f * t)) *
                envelope(in, i == 2 ? len - 0.16 : 0.08, 0.004, 0.03);
     }},
    // a stem of the runner's music, its part from its name; the loop's two ends meet at silence,
    // so a looping stem never clicks
    {k_music, 8.0,
     [](double t, double len, Voice& v) {
         return musicPart(t, len, v.part, v.noise, v.memory) * envelope(t, len, 0.004, 0.004);
     }},
    {k_softTone, 0.2,
     [](double t, double len, Voice&) { return 0.3 * std::sin(k_tau * 660.0 * t) * envelope(t, len, 0.01, 0.05); }},
};

/// How a clip's name chooses its recipe: the name as a whole, or a word anywhere in it.
enum class Match { Whole, Part };
struct Choice {
    Match match;
    std::string_view word;
    std::string_view recipe;
};

/// The clips' recipes, the first choice that fits a clip's name taking it.
constexpr Choice k_choices[] = {
    // the contest's clips, by their own names
    {Match::Whole, k_jumpBlip, k_jumpBlip},
    {Match::Whole, k_fallingWhistle, k_fallingWhistle},
    {Match::Whole, k_slam, k_slam},
    {Match::Whole, k_yell, k_yell},
    {Match::Whole, k_cheer, k_cheer},
    {Match::Whole, k_groan, k_groan},
    {Match::Whole, k_loadingTick, k_loadingTick},
    // every other loading tick ("tick", "loading_tick_2", ...) sounds like the first
    {Match::Part, "tick", k_loadingTick},
    // the runner's sounds, by what their names say they are
    {Match::Part, k_startCountdown, k_startCountdown},
    {Match::Part, k_usePowerup, k_usePowerup},
    {Match::Part, "music", k_music},
    {Match::Part, "stem", k_music},
    {Match::Part, "theme", k_music},
    {Match::Part, "beep", k_countdown},
    {Match::Part, k_coin, k_coin},
    {Match::Part, k_premium, k_premium},
    {Match::Part, k_powerup, k_powerup},
    {Match::Part, k_death, k_death},
    {Match::Part, k_hit, k_hit},
    {Match::Part, k_slide, k_slide},
    {Match::Part, k_jump, k_jump},
    {Match::Part, k_countdown, k_countdown},
    {Match::Part, k_squeak, k_squeak},
    {Match::Part, k_engine, k_engine},
};

constexpr const SoundRecipe* recipeNamed(std::string_view name) {
    for (const SoundRecipe& r : k_recipes)
        if (r.name == name) return &r;
    return nullptr;
}

constexpr bool everyChoiceHasItsRecipe() {
    for (const Choice& c : k_choices)
        if (!recipeNamed(c.recipe)) return false;
    return recipeNamed(k_softTone) != nullptr;
}
static_assert(everyChoiceHasItsRecipe(), "a sound is chosen that has no recipe");

/// the recipe the clip's name chooses, or nullptr
const SoundRecipe* chosenFor(std::string_view name) {
    for (const Choice& c : k_choices)
        if (c.match == Match::Whole ? name == c.word : name.find(c.word) != std::string_view::npos)
            return recipeNamed(c.recipe);
    return nullptr;
}

}  // namespace

bool hasRecipe(std::string_view clipName) { return chosenFor(clipName) != nullptr; }

void synthesise(AudioClip& clip) {
    const SoundRecipe* chosen = chosenFor(clip.name);
    const SoundRecipe& recipe = chosen ? *chosen : *recipeNamed(k_softTone);
    const double length = clip.length > 0.0f ? clip.length : recipe.naturalLength;
    const size_t count = static_cast<size_t>(std::ceil(length * k_synthRate));
    clip.sampleRate = k_synthRate;
    clip.channels = 1;
    clip.samples.assign(count, 0);
    Voice voice;
    voice.part = musicPartOf(clip.name);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / k_synthRate;
        const double s = std::clamp(recipe.recipe(t, length, voice), -1.0, 1.0);
        clip.samples[i] = static_cast<int16_t>(std::lround(s * 32000.0));
    }
}

}  // namespace ju::render
