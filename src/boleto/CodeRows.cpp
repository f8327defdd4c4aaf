/*
 * Looks occurrence and reason codes up in a bank's row tables, both from code to kind and from
 * kind to code or text. Occurrence lookups try three groups of rows in turn (the layout's own, the
 * common, the standard) and stop at the first that answers, so a bank's row hides a shared one.
 * Reason lookups search one list by kind and code together, and numeric codes are zero-filled
 * first to match the keys. Nothing is kept between calls.
 */
#include "boleto/CodeRows.h"

#include "platform/text/Strings.h"

namespace qk::boleto {

namespace {
std::span<const OcorrenciaRow> OfLayout(const OcorrenciaTable& t, TQkLayoutRemessa layout) {
    return layout == TQkLayoutRemessa::c240 ? t.c240 : t.c400;
}
std::span<const OcorrenciaRow> PadraoOf(const OcorrenciaTable& t, TQkLayoutRemessa layout) {
    return layout == TQkLayoutRemessa::c240 ? t.padrao240 : t.padrao400;
}

// The first non-empty column of the layout's rows, the common rows and the standard rows.
template <class M>
std::string_view FirstColumn(const OcorrenciaTable& t, TQkLayoutRemessa layout, OccurrenceKind kind, M member) {
    // An empty column counts as no answer, so a bank row that gives a code without a text still
    // lets a later group supply the text.
    for (std::span<const OcorrenciaRow> rows : {OfLayout(t, layout), t.comum, PadraoOf(t, layout)}) {
        const std::string_view v = codes::Column(kind, rows, member);
        if (!v.empty()) return v;
    }
    return {};
}
} // namespace

OccurrenceKind KindOfCode(const OcorrenciaTable& t, TQkLayoutRemessa layout, std::string_view code,
                          OccurrenceKind unlisted, bool* listed) {
    bool ok = false;
    OccurrenceKind kind = codes::StrToEnum(ok, code, OfLayout(t, layout));
    if (!ok) kind = codes::StrToEnum(ok, code, t.comum);
    if (!ok) kind = codes::StrToEnum(ok, code, PadraoOf(t, layout));
    // Tells a code no row holds from one whose row gives the same kind as `unlisted`.
    if (listed) *listed = ok;
    return ok ? kind : unlisted;
}

std::string CodeOfKind(const OcorrenciaTable& t, TQkLayoutRemessa layout, OccurrenceKind kind,
                       std::string_view missing) {
    const std::string_view code = FirstColumn(t, layout, kind, &OcorrenciaRow::code);
    return std::string(code.empty() ? missing : code);
}

std::string TextOfKind(const OcorrenciaTable& t, TQkLayoutRemessa layout, OccurrenceKind kind) {
    return std::string(FirstColumn(t, layout, kind, &OcorrenciaRow::description));
}

std::vector<MotivoRow> MotivosSobre(std::span<const MotivoRow> comuns, std::span<const MotivoRow> proprios) {
    // The rows are copied but their texts are views, so the characters behind both lists must
    // outlive the result.
    std::vector<MotivoRow> rows(comuns.begin(), comuns.end());
    rows.insert(rows.end(), proprios.begin(), proprios.end());
    return rows;
}

std::string MotivoText(std::span<const MotivoRow> rows, OccurrenceKind kind, std::string_view code) {
    return std::string(codes::Column(MotivoKey{kind, code}, rows, &MotivoRow::description));
}

std::string_view CodigoDaEspecie(std::span<const EspecieRow> rows, std::string_view especie, bool qualquerCaixa) {
    // Here the first matching row wins; "dm" finds "DM" only with `qualquerCaixa`.
    for (const EspecieRow& e : rows)
        if (qualquerCaixa ? SameText(e.especie, especie) : e.especie == especie) return e.codigo;
    return {};
}

std::string MotivoOuOutros(std::span<const MotivoRow> rows, OccurrenceKind kind, int motivo) {
    return MotivoTextOuOutros(rows, kind, motivo);
}

std::string TwoDigits(int code) {
    std::string s = std::to_string(code);
    return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

std::string OutrosMotivos(int motivo, int digitos) {
    std::string s = std::to_string(motivo);
    // The signed comparison lets a zero or negative `digitos` add nothing; 7 with three digits
    // gives "007".
    if (static_cast<int>(s.size()) < digitos) s.insert(0, static_cast<size_t>(digitos) - s.size(), '0');
    return s + " - Outros Motivos";
}

std::string MotivoOuOutros(std::string_view texto, int motivo, int digitos) {
    return texto.empty() ? OutrosMotivos(motivo, digitos) : std::string(texto);
}

std::string MotivoTextOuOutros(std::span<const MotivoRow> rows, OccurrenceKind kind, int code) {
    // Code 7 is looked up as "07" and, unlisted, reads "07 - Outros Motivos".
    return MotivoOuOutros(MotivoText(rows, kind, TwoDigits(code)), code);
}

} // namespace qk::boleto
