#pragma once
#include <string>
#include <vector>

#include "platform/text/Money.h"

namespace qk::ui {
class Form;
}

namespace qk::app {

// A product as the scale file reads it.
struct ScaleItem {
    std::string Code;
    std::string Name;
    qk::Money Price;
};

// The lines for the scale, with the count of the products skipped for each
// kind of code the scale cannot take (one product may count under several).
struct ScaleItemsFile {
    std::vector<std::string> Lines;
    int LeadingZeros = 0;
    int InvalidCharacters = 0;  // an empty code counts here too
    int TooLong = 0;
    bool AnySkipped() const { return LeadingZeros + InvalidCharacters + TooLong > 0; }
};

// One 320-character line for an exportable item. A price the line cannot
// hold (below 0,00 or from 10.000,00) is refused naming the item.
std::string ScaleItemLine(const ScaleItem& item);
ScaleItemsFile BuildScaleItemsFile(const std::vector<ScaleItem>& items);

// "Arquivo para Balança": the products whose unit goes to the scale, into a
// file the user names; nothing is written when any of them is refused.
void ActionEstoqueArqBalancaExecute(ui::Form& menu);

}  // namespace qk::app
