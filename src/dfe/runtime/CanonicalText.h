#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qk::xml {

// Canonical XML 1.0 (without comments) of the first element named `name` of
// `text`, read straight from the text instead of from a parsed tree: signing a
// note spends most of its time parsing and walking the tree otherwise.
//
// Only for plain documents, as our writers make them: UTF-8 without a byte
// order mark, an optional XML declaration, unprefixed ASCII names, default
// namespaces only, the five predefined entities, no character references,
// comments, processing instructions, CDATA sections or DOCTYPE, no line breaks
// or tabs inside attribute values. Anything else, and any text that is not
// well formed, gives nothing: the caller then goes through the parser, which
// canonicalises it or reports the fault.
std::optional<std::string> CanonicalElement(std::string_view text, std::string_view name);

}  // namespace qk::xml
