#pragma once
#include <string>

#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace qk::ui {
class DBComboBox;
class DBEdit;
class DBLookupComboBox;
class DBRadioGroup;
}  // namespace qk::ui

namespace qk::invoicing {

class NotaEngine;

// "Destinatário da Nota Fiscal": the recipient row of the owner's note, in
// the state the owner put it. It never posts or cancels: the owner does, by
// the modal result.
class TFormNOTADestinatario : public ui::Form {
public:
    TFormNOTADestinatario(NotaEngine& owner, bool indicatorEnabled, QWidget* parent = nullptr);

    db::Query QRYCIDADE;
    ui::DataSource DTSNOTA_DESTINATARIO1, DTSCIDADE, DTSTIPOPESSOA;

    ui::DBComboBox* DBComboBoxUF = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxCIDADE = nullptr;
    ui::DBEdit* DBEditEX_NOME_CIDADE = nullptr;
    ui::DBEdit* DBEditID_PAIS = nullptr;
    ui::DBRadioGroup* DBRadioGroupIE_INDICADOR = nullptr;
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;
    QPushButton* BTNBUSCADESTINATARIO = nullptr;

    void BTNBUSCADESTINATARIOClick();
    void BTNCONSULTASEFAZClick();
    void BTNGRAVARClick();
    void BTNCANCELARClick();
    void DBComboBoxUFChange();
    void DBLookupComboBoxCIDADEChange();
    // The cities of the ID (1 or more), else of the UF; "EX" is abroad.
    void LoadCities(int cityId, const std::string& uf);

protected:
    void FormShow() override;

private:
    NotaEngine& owner_;
};

}  // namespace qk::invoicing
