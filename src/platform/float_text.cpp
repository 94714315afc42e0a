#include "platform/float_text.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace ju {

namespace {

// fmt's "{}" always writes the shortest digits that read back exactly, but chooses between fixed
// and scientific by its own rule; the digits and the exponent are taken from its text and laid
// out again in the chosen form.
template <class T>
void appendShortestOf(std::string& out, T value, FloatForm form) {
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::signbit(value)) out += '-';
    if (std::isinf(value)) {
        out += "inf";
        return;
    }
    char text[64];
    const auto written = fmt::format_to_n(text, sizeof text - 1, "{}", std::fabs(value));
    text[written.size] = '\0';  // for atoi below
    const std::string_view plain(text, written.size);

    // the significant digits and the power of ten of the first one
    char digits[40];
    int count = 0;
    int before = -1;  // digits written before the decimal point
    int zeros = 0;    // leading zeros written
    size_t i = 0;
    for (; i < plain.size() && plain[i] != 'e'; ++i) {
        if (plain[i] == '.')
            before = count + zeros;
        else if (count == 0 && plain[i] == '0')
            ++zeros;
        else
            digits[count++] = plain[i];
    }
    if (before < 0) before = count + zeros;
    if (count == 0) {  // zero
        out += form == FloatForm::Scientific ? "0e+00" : "0";
        return;
    }
    const int power = before - 1 - zeros + (i < plain.size() ? std::atoi(plain.data() + i + 1) : 0);
    while (count > 1 && digits[count - 1] == '0') --count;

    std::string fixed;
    if (form != FloatForm::Scientific) {
        if (power >= count - 1) {
            // the fixed form of a whole number gives its exact digits, not the shortest ones
            // followed by zeros (as many either way)
            fmt::format_to(std::back_inserter(fixed), "{:.0f}", std::fabs(value));
        } else if (power >= 0) {
            fixed.append(digits, power + 1);
            fixed += '.';
            fixed.append(digits + power + 1, count - power - 1);
        } else {
            fixed += "0.";
            fixed.append(static_cast<size_t>(-power - 1), '0');
            fixed.append(digits, count);
        }
        if (form == FloatForm::Fixed) {
            out += fixed;
            return;
        }
    }
    std::string scientific(1, digits[0]);
    if (count > 1) {
        scientific += '.';
        scientific.append(digits + 1, count - 1);
    }
    scientific += power < 0 ? "e-" : "e+";
    const int magnitude = power < 0 ? -power : power;
    if (magnitude < 10) scientific += '0';
    scientific += std::to_string(magnitude);
    out += form == FloatForm::Shortest && fixed.size() <= scientific.size() ? fixed : scientific;
}

template <class T>
std::optional<T> parse(std::string_view text) {
    // strtod reads more than the game's files may hold: spaces, '+' and hexadecimal
    if (text.empty() || text.size() > 200) return std::nullopt;
    const size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    const char first = text[start];
    if (!(first == '.' || (first >= '0' && first <= '9') || first == 'i' || first == 'I' || first == 'n' ||
          first == 'N'))
        return std::nullopt;
    if (text.size() > start + 1 && first == '0' && (text[start + 1] == 'x' || text[start + 1] == 'X'))
        return std::nullopt;
    char buffer[201];
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const T value = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buffer, &end))
                                               : static_cast<T>(std::strtod(buffer, &end));
    if (end != buffer + text.size()) return std::nullopt;
    // too large, or too small to be anything but zero; the smallest (subnormal) values read fine
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
    return value;
}

}  // namespace

void appendShortest(std::string& out, float value, FloatForm form) { appendShortestOf(out, value, form); }
void appendShortest(std::string& out, double value, FloatForm form) { appendShortestOf(out, value, form); }

std::string shortestText(float value, FloatForm form) {
    std::string out;
    appendShortest(out, value, form);
    return out;
}

std::string shortestText(double value, FloatForm form) {
    std::string out;
    appendShortest(out, value, form);
    return out;
}

std::optional<float> parseFloat(std::string_view text) { return parse<float>(text); }
std::optional<double> parseDouble(std::string_view text) { return parse<double>(text); }

}  // namespace ju
