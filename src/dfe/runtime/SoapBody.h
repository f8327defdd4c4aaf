#pragma once
// Cutting the answer message out of a SOAP answer, whatever its envelope
// version and prefixes.

#include <initializer_list>
#include <string>
#include <string_view>

namespace qk {

// The content of the first element of `text` named `name` (compared without
// regard to case; any namespace prefix accepted when the bare name is not
// there), without its own tags; empty when there is none.
std::string ExtractElementContent(std::string_view text, std::string_view name);
// The first of the candidates whose content is not blank.
std::string ExtractElementContent(std::string_view text, std::initializer_list<std::string_view> candidates);

// The answer message that a result element's content carries: the content
// itself when it holds elements; when the authority sent the message escaped
// (the content is one text), the value of that text.
std::string AnswerMessage(std::string_view content);

}  // namespace qk
