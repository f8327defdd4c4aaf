/*
 * Asks for one date in a modal window, starting from the date given, and closes with Ok only once
 * a date is filled in.
 */
#include "registry/FormInputData.h"

#include <stdexcept>

#include "platform/ui/DateEdit.h"
#include "registry/InputPrompt.h"

namespace qk::registry {

TFormInputData::TFormInputData(const std::string& title, const qk::DateTime& date) {
    setObjectName("FormInputData");
    setCaption("Digitar Data");
    DateEdit1 = new ui::DateEdit(this);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit1->setDate(date);
    auto p = BuildPrompt(*this, title, DateEdit1);
    PanelTITULO = p.title;
    BTNCONFIRMAR = p.confirm;
    BTNCANCELAR = p.cancel;
    ConnectClick(BTNCONFIRMAR, [this] { BTNCONFIRMARClick(); });
}

qk::DateTime TFormInputData::GetDate() const { return DateEdit1->Date(); }

void TFormInputData::BTNCONFIRMARClick() {
    // The exception comes before SetModalResult, so the window stays open for another try.
    if (GetDate().IsEmpty()) throw std::runtime_error("Informe a Data desejada!");
    SetModalResult(ui::ModalResult::Ok);
}

}  // namespace qk::registry
