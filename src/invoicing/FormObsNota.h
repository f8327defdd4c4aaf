#pragma once
#include "registry/FormBase.h"

namespace qk::ui {
class DBMemo;
}

namespace qk::invoicing {

// "Observações para Nota Fiscal Eletrônica": the standard texts of the
// notes' additional information; an automatic one goes into every new note.
class TFormObsNota : public registry::TFormBase {
public:
    TFormObsNota();

    ui::DBMemo* DBMemoRESUMO = nullptr;  // the whole text of the listed row
    ui::DBMemo* DBMemoOBS = nullptr;

    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void ValidateRecord() override;
};

// The grid's line of a text: up to 100 characters, longer ones cut with "...".
std::string ObservationSummary(const std::string& text);

}  // namespace qk::invoicing
