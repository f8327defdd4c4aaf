#pragma once
#include <string>

// What a CFOP code says on its own: its direction, whether it is a return,
// and the first digit its opposite operation must have.
namespace qk::registry::CfopRules {

// The first digit 1, 2 or 3 is an entry; 5, 6 or 7 an exit; any other is invalid.
bool IsValidFirstDigit(char digit);
bool IsEntry(const std::string& cfop);
bool IsExit(const std::string& cfop);
// One of the return operations (a nature made for it has the return purpose).
bool IsReturn(int cfop);
// The first digit of the opposite-direction CFOP: 1 and 5, 2 and 6, 3 and 7
// each way; '\0' for an invalid digit.
char OppositeFirstDigit(char digit);

}  // namespace qk::registry::CfopRules
