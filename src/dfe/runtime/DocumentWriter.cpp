/*
 * Holds the longer shorthands of the document writers, which turn their arguments into calls on
 * the shared field writer or into the text of a date-time.
 */
#include "dfe/runtime/DocumentWriter.h"

#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"

namespace qk {

// Passes true for the level, as Group does, so each Close undoes the indent step of its Group.
void TDocumentWriter::Close(std::string_view tag) {
    std::string end;
    end.reserve(tag.size() + 1);
    end += '/';
    end += tag;
    Gerador.WriteGroup(end, {}, true);
}

void TDocumentWriter::CountAlert(int count, int limit, std::string_view id, std::string_view tag,
                                 std::string_view description) {
    if (count > limit) Alert(id, tag, std::string(GeradorMsg::OcorrenciasMaior) + IntToStr(limit), description);
}

std::string TDocumentWriter::DateTimeWithZone(const DateTime& when, int cUF, std::string_view offset) {
    if (IsUnsetDate(when)) return {};
    // The offset read with the value comes first; cUF is consulted only without one.
    if (!offset.empty()) return pcnAuxiliar::FormatXmlDateTime(when) + std::string(offset);
    return pcnAuxiliar::FormatXmlDateTime(when) +
           pcnAuxiliar::GetUtcOffsetForUF(pcnAuxiliar::UFCodeToAbbreviation(cUF), when);
}

}  // namespace qk
