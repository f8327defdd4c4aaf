/*
 * Maintains the OBS_NOTA texts on top of the generic registry form. The constructor declares the
 * columns, adds the calculated one-line summary for the grid and binds two memos to the same OBS
 * field, one per tab.
 */
#include "invoicing/FormObsNota.h"

#include "invoicing/Tables.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "registry/FormHelpers.h"

namespace qk::invoicing {

std::string ObservationSummary(const std::string& text) {
    // Counted in characters, not bytes: 100 pass unchanged, while 101 become the first 100 plus
    // "...", 103 in all, which fits the 104 declared for CALC_OBSRESUMO.
    return qk::Utf8Length(text) <= 100 ? text : qk::Utf8Copy(text, 1, 100) + "...";
}

TFormObsNota::TFormObsNota()
    : TFormBase("FormObsNota", "OBS_NOTA", false, [](db::Dataset& q) {
          q.AddFields(tables::OBS_NOTA);
          q.AddField("CALC_OBSRESUMO", db::FieldType::String, 104, false, db::FieldKind::Calculated);
      }) {
    SetFormCaption("Observações para Nota Fiscal Eletrônica");
    SetHelpTopic("obsnota");
    SetHeaderImage(1);
    QRY.OnCalcFields = [](db::Dataset& ds) {
        ds.FieldByName("CALC_OBSRESUMO").SetAsString(ObservationSummary(ds.FieldByName("OBS").AsString()));
    };
    // Opened again after OnCalcFields is set, so that the rows are calculated with it.
    QRY.Close();
    QRY.Open();
    DBGrid1->AddColumn("CALC_OBSRESUMO", "Observações para Nota Fiscal Eletrônica", 520);
    DBGrid1->AddColumn("AUTOMATICO", "Automaticamente ?", 110);
    DBMemoRESUMO = AddSearchRow("", new ui::DBMemo(&DTS, "OBS", TabSheetCONSULTA));
    DBMemoRESUMO->setObjectName("DBMemoRESUMO");

    DBMemoOBS = AddEditRow("Observações para Nota Fiscal Eletrônica", new ui::DBMemo(&DTS, "OBS", TabSheetMANUTENCAO));
    DBMemoOBS->setObjectName("DBMemoOBS");
    auto* automatic = new ui::DBCheckBox(
        &DTS, "AUTOMATICO",
        "Incluir Automaticamente no campo \"Informações Complementares\" da Nota Fiscal Eletrônica.", TabSheetMANUTENCAO);
    automatic->setObjectName("DBCheckBoxAUTOMATICO");
    AddEditRow("", automatic);
    AddEditRow("", registry::NewActiveCheckBox(*this))->hide();
}

void TFormObsNota::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    // Rows come in order of ID, the order in which a new note joins its automatic texts.
    registry::Reopen(QRY, {"SELECT * FROM OBS_NOTA", "ORDER BY ID"});
}

void TFormObsNota::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    // The default goes in only if the base really began an insert; otherwise there is no new row
    // to write to.
    if (QRY.State() == db::DatasetState::Insert) QRY.FieldByName("AUTOMATICO").SetAsString("S");
}

void TFormObsNota::ValidateRecord() {
    TFormBase::ValidateRecord();
    // A text of blanks alone counts as missing.
    if (qk::Trim(QRY.FieldByName("OBS").AsString()).empty())
        registry::RefuseAt(DBMemoOBS, "Deve ser informado o texto das observações.");
}

}  // namespace qk::invoicing
