#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qk {

// The messages of texts that do not read as what was asked for.
inline constexpr std::string_view NotAFloat = "não é um valor de ponto flutuante válido";
inline constexpr std::string_view NotAnInteger = "não é um valor inteiro válido";
inline constexpr std::string_view NotADate = "não é uma data válida";
inline constexpr std::string_view NotADateTime = "não é uma data e hora válida";

// A text that does not read as the value asked for; a control that took the
// text puts its field's name in front.
class NotAValue : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The raising form of a TryParse function: "'<text>' <message>".
template <class T, class TryParse>
T ParseOrThrow(std::string_view text, TryParse tryParse, std::string_view message)
{
    T value{};
    if (!tryParse(text, value))
        throw NotAValue("'" + std::string(text) + "' " + std::string(message));
    return value;
}

} // namespace qk
