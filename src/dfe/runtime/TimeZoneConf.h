#pragma once
// Where the UTC offset of fiscal date-times comes from: the computer, the
// built-in table of the states, or a fixed text.

#include <string>
#include <string_view>

namespace qk {

enum TTimeZoneModoDeteccao : unsigned char { tzSistema, tzPCN, tzManual };

class TTimeZoneConf {
public:
    TTimeZoneModoDeteccao ModoDeteccao() const { return modo_; }
    void setModoDeteccao(TTimeZoneModoDeteccao modo);

    // "+HH:MM" / "-HH:MM"; empty unless the mode is manual. A manual value is
    // checked and raises on a malformed text.
    const std::string& TimeZoneStr() const { return text_; }
    void setTimeZoneStr(std::string_view value);

    // Copies mode and text as they stand, without checks.
    void Assign(const TTimeZoneConf& other);

private:
    TTimeZoneModoDeteccao modo_ = tzSistema;
    std::string text_;
};

}  // namespace qk
