#pragma once
// The base of every document writer: its field writer and the shorthands each
// writer's groups are written with.

#include <string>
#include <string_view>

#include "dfe/runtime/Gerador.h"
#include "platform/text/DateTime.h"

namespace qk {

class TDocumentWriter {
public:
    TGerador Gerador;

    TDocumentWriter(const TDocumentWriter&) = delete;
    TDocumentWriter& operator=(const TDocumentWriter&) = delete;

protected:
    TDocumentWriter() = default;
    ~TDocumentWriter() = default;

    void Field(TipoCampo t, std::string_view id, std::string_view tag, int min, int max, int occurrence,
               const FieldValue& value, std::string_view description = {}) {
        Gerador.WriteField(t, id, tag, min, max, occurrence, value, description);
    }
    void Group(std::string_view tag, std::string_view id = {}) { Gerador.WriteGroup(tag, id, true); }
    void Close(std::string_view tag);
    void Alert(std::string_view id, std::string_view tag, std::string_view message,
               std::string_view description = {}) {
        Gerador.WriteAlert(id, tag, message, description);
    }
    // The alert of a list longer than the layout allows.
    void CountAlert(int count, int limit, std::string_view id, std::string_view tag,
                    std::string_view description = {});
    // A date-time with the UTC offset of the state of that IBGE code, for that
    // date ("" when not set); a value read with its own offset keeps that one.
    static std::string DateTimeWithZone(const DateTime& when, int cUF, std::string_view offset = {});
};

}  // namespace qk
