#include "boleto/CodeRows.h"

namespace qk::boleto {

namespace {
std::span<const OcorrenciaRow> OfLayout(const OcorrenciaTable& t, TQkLayoutRemessa layout) {
    return layout == TQkLayoutRemessa::c240 ? t.c240 : t.c400;
}
} // namespace

OccurrenceKind KindOfCode(const OcorrenciaTable& t, TQkLayoutRemessa layout, std::string_view code,
                          OccurrenceKind unlisted, bool* listed) {
    bool ok = false;
    OccurrenceKind kind = codes::StrToEnum(ok, code, OfLayout(t, layout));
    if (!ok) kind = codes::StrToEnum(ok, code, t.comum);
    if (listed) *listed = ok;
    return ok ? kind : unlisted;
}

std::string CodeOfKind(const OcorrenciaTable& t, TQkLayoutRemessa layout, OccurrenceKind kind,
                       std::string_view missing) {
    std::string_view code = codes::Column(kind, OfLayout(t, layout), &OcorrenciaRow::code);
    if (code.empty()) code = codes::Column(kind, t.comum, &OcorrenciaRow::code);
    return std::string(code.empty() ? missing : code);
}

std::string TextOfKind(const OcorrenciaTable& t, TQkLayoutRemessa layout, OccurrenceKind kind) {
    std::string_view text = codes::Column(kind, OfLayout(t, layout), &OcorrenciaRow::description);
    if (text.empty()) text = codes::Column(kind, t.comum, &OcorrenciaRow::description);
    return std::string(text);
}

std::string MotivoText(std::span<const MotivoRow> rows, OccurrenceKind kind, std::string_view code) {
    return std::string(codes::Column(MotivoKey{kind, code}, rows, &MotivoRow::description));
}

std::string TwoDigits(int code) {
    std::string s = std::to_string(code);
    return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

} // namespace qk::boleto
