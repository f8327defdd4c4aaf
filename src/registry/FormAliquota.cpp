/*
 * Lists and edits named ICMS rates and shows beside each one how many stock items point to it. The
 * base form opens the table and runs insert, edit and save; the constructor adds the calculated
 * count, the grid columns and the edit controls. Saving goes through ValidateRecord, which refuses
 * a row without a name or rate, or with a rate that another row holds.
 */
#include "registry/FormAliquota.h"

#include <stdexcept>

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "registry/FormHelpers.h"
#include "registry/Tables.h"

namespace qk::registry {

TFormAliquota::TFormAliquota()
    : TFormBase("FormAliquota", "ALIQUOTA", false,
                [](db::Dataset& q) {
                    q.AddFields(tables::ALIQUOTA,
                                {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "NOME", "ICMS_ALIQUOTA"});
                    q.AddField("CALC_QTDE_ITENS", db::FieldType::Integer, 0, false, db::FieldKind::Calculated);
                }),
      QRYCONTA(Dm().CONEXAO, Dm().Trans, "QRYCONTA", "FormAliquota") {
    SetFormCaption("Alíquotas ICMS");
    SetHelpTopic("tabelaicmsaliquota");
    SetHeaderImage(10);
    // A row being inserted has no ID yet and shows 0 without a query. The count runs on QRYCONTA,
    // so QRY keeps its own position and rows.
    QRY.OnCalcFields = [this](db::Dataset& ds) {
        db::Field& id = ds.FieldByName("ID");
        ds.FieldByName("CALC_QTDE_ITENS")
            .SetAsInteger(id.IsNull() ? 0
                                      : CountRows(QRYCONTA,
                                                  {"SELECT COUNT(*) CONTA FROM ESTOQUE_ITEM",
                                                   "WHERE ICMS_ID_ALIQUOTA = :ID"},
                                                  {{"ID", id.GetValue()}}));
    };
    // The base constructor opened QRY before this handler existed, so the rows are fetched again
    // to get their counts.
    QRY.Close();
    QRY.Open();
    DBGrid1->AddColumn("NOME", "Descrição Alíquota ICMS", 300);
    DBGrid1->AddColumn("ICMS_ALIQUOTA", "Alíquota (%)", 90);
    DBGrid1->AddColumn("ATIVO", "Ativo ?", 60);
    DBGrid1->AddColumn("CALC_QTDE_ITENS", "Qtde Itens", 80);
    DBEditNOME = AddDBEdit("Descrição", "NOME");
    TypeUpperCase(DBEditNOME);
    DBEditICMS_ALIQUOTA = AddDBEdit("Alíquota (%) ICMS", "ICMS_ALIQUOTA");
    AddEditRow("", NewActiveCheckBox(*this));
}

void TFormAliquota::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    Reopen(QRY, {"SELECT * FROM ALIQUOTA"});
}

void TFormAliquota::BTNINCLUSAOClick() {
    TFormBase::BTNINCLUSAOClick();
    QRY.FieldByName("ICMS_ALIQUOTA").SetAsFloat(0);
    DBEditNOME->setFocus(Qt::OtherFocusReason);
}

void TFormAliquota::ValidateRecord() {
    TFormBase::ValidateRecord();
    if (QRY.FieldByName("NOME").AsString().empty()) RefuseAt(DBEditNOME, "Informe a Alíquota de ICMS");
    if (QRY.FieldByName("ICMS_ALIQUOTA").IsNull()) RefuseAt(DBEditICMS_ALIQUOTA, "Informe a Alíquota de ICMS");
    // With 18 stored in one row, a second row at 18 is refused, but saving the first one again
    // passes because the edited row is not counted.
    if (CountOtherRows("WHERE ICMS_ALIQUOTA = :ALIQUOTA",
                       {{"ALIQUOTA", QRY.FieldByName("ICMS_ALIQUOTA").AsFloat()}}) > 0)
        throw std::runtime_error("Alíquota (%) já cadastrada em outro registro !");
}

}  // namespace qk::registry
