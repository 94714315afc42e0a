#pragma once
// Numbers as the shortest text that reads back to the same value, in the forms the C++ library's
// to_chars writes ("0.1", "1e+10", "12345678"), made with fmt so every toolchain writes the same
// characters; and the reverse, for the plain decimal forms the game's files hold.

#include <optional>
#include <string>
#include <string_view>

namespace ju {

enum class FloatForm {
    Shortest,    ///< fixed or scientific, whichever is shorter (fixed on a tie)
    Fixed,       ///< always fixed ("10000000000")
    Scientific,  ///< always scientific ("1e+10")
};

/// appends the shortest text of the value in the given form ("inf", "-inf", "nan" when not finite)
void appendShortest(std::string& out, float value, FloatForm form = FloatForm::Shortest);
void appendShortest(std::string& out, double value, FloatForm form = FloatForm::Shortest);
std::string shortestText(float value, FloatForm form = FloatForm::Shortest);
std::string shortestText(double value, FloatForm form = FloatForm::Shortest);

/// the whole of `text` as a number ("-1.5", "2e3", ".5", "inf"), or nothing when it is anything
/// else, has a sign '+', surrounding spaces or a hexadecimal form, or is out of range
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

}  // namespace ju
