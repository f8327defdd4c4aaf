#pragma once
#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace qk::ui {
class DBEdit;
class DBMemo;
class DBSpinEdit;
}  // namespace qk::ui

namespace qk::invoicing {

// The correction letter of an authorised note: one record per note, whose
// sequence rises at each opening; the letter is saved before it is sent, and
// the registered event is kept and previewed.
class TFormNotaCartaCorrecao : public ui::Form {
public:
    // For the NOTA row noteId: a first letter gets sequence 1, a later one
    // the next number with the previous text to change.
    explicit TFormNotaCartaCorrecao(int noteId, QWidget* parent = nullptr);

    db::Query QRYNOTA;
    db::Query QRYNOTA_CARTACORRECAO;
    ui::DataSource DTSNOTA{&QRYNOTA};
    ui::DataSource DTSNOTA_CARTACORRECAO{&QRYNOTA_CARTACORRECAO};

    ui::DBSpinEdit* DBEditSEQUENCIA = nullptr;
    ui::DBMemo* DBMemoTEXTO = nullptr;
    ui::DBEdit* DBEditDATA_CADASTRO = nullptr;
    QPushButton* BTNGRAVAR = nullptr;
    QPushButton* BTNCANCELAR = nullptr;
    QPushButton* BTNPREVIEWEVENTO = nullptr;

    void BTNGRAVARClick();
    void BTNCANCELARClick();
    void BTNPREVIEWEVENTOClick();
};

}  // namespace qk::invoicing
