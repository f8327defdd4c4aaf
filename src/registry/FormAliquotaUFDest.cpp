/*
 * Keeps one row per destination state with its ICMS and FCP rates. The constructor declares the
 * columns for the base form and places the grid columns and edit controls, while the base runs the
 * insert, edit and save sequences. Before a save, ValidateRecord checks the state first and the
 * rates after it, and points each refusal at the control to correct.
 */
#include "registry/FormAliquotaUFDest.h"

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "registry/FormHelpers.h"
#include "registry/Tables.h"

namespace qk::registry {

TFormAliquotaUFDest::TFormAliquotaUFDest()
    : TFormBase("FormAliquotaUFDest", "ALIQUOTA_UFDEST", false,
                [](db::Dataset& q) {
                    q.AddFields(tables::ALIQUOTA_UFDEST, {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO",
                                                          "UF_DESTINO", "ICMS_ALIQUOTA", "FCP_ALIQUOTA"});
                }) {
    SetFormCaption("Alíquotas ICMS UF Destino");
    SetHelpTopic("tabelaicmsufdest");
    DBGrid1->AddColumn("UF_DESTINO", "UF Destino", 80);
    DBGrid1->AddColumn("ICMS_ALIQUOTA", "Alíquota % ICMS", 110);
    DBGrid1->AddColumn("FCP_ALIQUOTA", "Alíquota % FCP", 110);
    DBGrid1->AddColumn("ATIVO", "Ativo ?", 60);
    DBComboBoxUF_DESTINO =
        AddEditRow("UF Destino", new ui::DBComboBox(&DTS, "UF_DESTINO", kStatesAndAbroad, TabSheetMANUTENCAO));
    DBComboBoxUF_DESTINO->setObjectName("DBComboBoxUF_DESTINO");
    DBEditICMS_ALIQUOTA = AddDBEdit("Alíquota (%) ICMS", "ICMS_ALIQUOTA");
    DBEditFCP_ALIQUOTA = AddDBEdit("Alíquota (%) FCP - Fundo de Combate à Pobreza", "FCP_ALIQUOTA");
    AddEditRow("", NewActiveCheckBox(*this));
}

void TFormAliquotaUFDest::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    Reopen(QRY, {"SELECT * FROM ALIQUOTA_UFDEST"});
}

void TFormAliquotaUFDest::ValidateRecord() {
    TFormBase::ValidateRecord();
    const std::string uf = QRY.FieldByName("UF_DESTINO").AsString();
    if (uf.empty()) RefuseAt(DBComboBoxUF_DESTINO, "Informe a UF de Destino!");
    app::TDM& dm = Dm();
    // The user's own state is refused because its rate belongs in the internal rates table: for a
    // user in SP, a row for SP is turned away and one for RJ goes on. Without an open user row
    // there is no state to compare, and the check is skipped.
    if (dm.QRYUSUARIO.Active() && !dm.QRYUSUARIO.IsEmpty() && uf == dm.QRYUSUARIO.FieldByName("UF_CIDADE").AsString())
        RefuseAt(DBComboBoxUF_DESTINO,
                 "A UF não pode ser a mesma UF do Usuário do Sistema!\r\n\r\nPara informar a Alíquota de ICMS na UF "
                 "do Usuário, clique na tabela de Alíquotas internas.");
    if (CountOtherRows("WHERE UF_DESTINO = :UF", {{"UF", uf}}) > 0)
        RefuseAt(DBComboBoxUF_DESTINO, "UF já cadastrada em outro registro !");
    db::Field& icms = QRY.FieldByName("ICMS_ALIQUOTA");
    if (icms.IsNull()) RefuseAt(DBEditICMS_ALIQUOTA, "Informe a Alíquota (%) de ICMS na UF de Destino!");
    // An ICMS rate of 0 is refused here, but an FCP rate of 0 passes below, where only an empty
    // field is turned away.
    if (icms.AsFloat() <= 0) RefuseAt(DBEditICMS_ALIQUOTA, "Informe a Alíquota (%) de ICMS!");
    if (QRY.FieldByName("FCP_ALIQUOTA").IsNull())
        RefuseAt(DBEditFCP_ALIQUOTA, "Informe a Alíquota (%) do FCP na UF de Destino!");
}

}  // namespace qk::registry
