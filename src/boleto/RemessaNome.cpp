/*
 * Joins a prefix from the beneficiary code and the day to one of ten extensions, asking the
 * caller's `taken` about each in turn.
 */
#include "boleto/RemessaNome.h"

#include "platform/text/Strings.h"

#include <stdexcept>

namespace qk::boleto {

std::string DayCode(DateTime day) {
    static const char kMonths[] = "123456789OND";
    return std::string(1, kMonths[day.Month() - 1]) + PadLeft(std::to_string(day.Day()), 2, '0');
}

std::string NextRemittanceFileName(const std::function<bool(const std::string&)>& taken,
                                   const std::string& cedenteCodigo, DateTime day) {
    // Code 123 on 5 October gives 00123O05, and 1234567 gives 12345O05. The year is not part of
    // it.
    const std::string base =
        (Utf8Length(cedenteCodigo) > 5 ? Utf8Copy(cedenteCodigo, 1, 5) : PadLeft(cedenteCodigo, 5, '0')) +
        DayCode(day);
    for (int n = 0; n <= 9; ++n) {
        const std::string name = base + (n == 0 ? std::string(".CRM") : ".RM" + std::to_string(n));
        if (!taken(name)) return name;
    }
    throw std::runtime_error("Quantidade de Remessas no Dia: 10");
}

} // namespace qk::boleto
