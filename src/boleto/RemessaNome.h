#pragma once
// The names the remittance screen gives its files: five characters of the
// beneficiary code, the day code, then ".CRM", ".RM1" ... ".RM9".

#include "platform/text/DateTime.h"

#include <functional>
#include <string>

namespace qk::boleto {

// The month as one character ("1".."9", "O", "N", "D") and the day as two digits.
std::string DayCode(DateTime day);

// The first name of the day's series that is not taken; every name taken fails
// with "Quantidade de Remessas no Dia: 10". An earlier file's name is never reused.
std::string NextRemittanceFileName(const std::function<bool(const std::string&)>& taken,
                                   const std::string& cedenteCodigo, DateTime day);

} // namespace qk::boleto
