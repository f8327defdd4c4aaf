#pragma once
// The reads every document reader makes over its TLeitor: typed elements of
// the current group, coded elements through their code table, and the walk
// over the occurrences of a repeated group.

#include <stdexcept>
#include <string>
#include <string_view>

#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk {

class TLeitorCursor {
public:
    explicit TLeitorCursor(TLeitor& leitor) : L(&leitor) {}

protected:
    // --- elements of the current group (absent: empty, 0, the zero date)
    std::string Text(std::string_view tag, std::string_view stopTag = {}) {
        return L->ReadField(TipoCampo::Texto, tag, stopTag).AsString();
    }
    std::string Raw(std::string_view tag) { return L->ReadField(TipoCampo::Digitos, tag).AsString(); }
    int Int(std::string_view tag) { return L->ReadField(TipoCampo::Inteiro, tag).AsInteger(); }
    Money Dec(std::string_view tag, TipoCampo type = TipoCampo::Dec2) { return L->ReadField(type, tag).AsMoney(); }
    double Float(std::string_view tag, TipoCampo type) { return L->ReadField(type, tag).AsFloat(); }
    DateTime Date(std::string_view tag) { return L->ReadField(TipoCampo::Data, tag).AsDateTime(); }
    DateTime Stamp(std::string_view tag) { return L->ReadField(TipoCampo::DataHora, tag).AsDateTime(); }
    // The date-time and the UTC offset it was written with ("" when none).
    DateTime Stamp(std::string_view tag, std::string& offset) {
        offset = pcnAuxiliar::UtcOffsetOf(Text(tag));
        return Stamp(tag);
    }
    bool Present(std::string_view tag, int level = -1) { return L->HasElement(tag, level); }
    // An absent or empty coded element takes the table's fallback; a code the
    // table does not list is refused, never taken for another.
    template <class E>
    E Coded(E (*convert)(bool&, std::string_view), std::string_view tag) {
        return CodeOf(convert, tag, Text(tag));
    }
    template <class E>
    E CodeOf(E (*convert)(bool&, std::string_view), std::string_view tag, const std::string& code) {
        bool ok = false;
        const E value = convert(ok, code);
        if (!ok && !code.empty())
            throw std::runtime_error("Tag <" + std::string(tag) + "> com código desconhecido: " + code);
        return value;
    }

    // --- groups
    bool Group(int level, std::string_view name, int occurrence = 1) {
        return !L->ExtractGroup(level, name, {}, occurrence).empty();
    }
    // Calls `read` once per occurrence of the group, with the group current.
    template <class F>
    void Each(int level, std::string_view name, F read) {
        for (int i = 1; Group(level, name, i); ++i) read();
    }

    TLeitor* L;  // the reader in use; a reader may switch it to another text's
};

}  // namespace qk
