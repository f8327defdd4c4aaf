/*
 * Edits one row per year with the twelve monthly ICMS credit rates, in the columns MES_01 to
 * MES_12. Grid, edit boxes and validation all reach a month through MonthColumn, so the three stay
 * in step.
 */
#include "registry/FormICMSSNAliqCredito.h"

#include <stdexcept>

#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "registry/Tables.h"

namespace qk::registry {

namespace {

// Pads the month to two digits: 3 gives "MES_03" and 12 gives "MES_12", as the columns are named.
std::string MonthColumn(int month) { return "MES_" + qk::PadLeft(std::to_string(month), 2, '0'); }

void DeclareColumns(db::Dataset& q) {
    q.AddFields(tables::ICMSSN_ALIQ_CREDITO,
                {"ID", "DATA_CADASTRO", "ULTIMA_EDICAO", "ATIVO", "ANO", "MES_01", "MES_02", "MES_03", "MES_04",
                 "MES_05", "MES_06", "MES_07", "MES_08", "MES_09", "MES_10", "MES_11", "MES_12"});
}

}  // namespace

TFormICMSSNAliqCredito::TFormICMSSNAliqCredito()
    : TFormBase("FormICMSSNAliqCredito", "ICMSSN_ALIQ_CREDITO", false, DeclareColumns) {
    SetFormCaption("Aproveitamento de Crédito de ICMS (Simples Nacional)");
    DBGrid1->AddColumn("ANO", "ANO", 60);
    for (int i = 1; i <= 12; ++i) DBGrid1->AddColumn(MonthColumn(i), MonthColumn(i), 60);
    DBEditANO = AddDBEdit("ANO", "ANO");
    // Months run from 1 to 12 and the array from 0 to 11, so March is kept at index 2.
    for (int i = 1; i <= 12; ++i) DBEditMES[size_t(i - 1)] = AddDBEdit(std::string(qk::LongMonthName(i)), MonthColumn(i));
}

void TFormICMSSNAliqCredito::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    Reopen(QRY, {"SELECT * FROM ICMSSN_ALIQ_CREDITO"});
}

void TFormICMSSNAliqCredito::UpdateButtons() {
    TFormBase::UpdateButtons();
    // The year can be typed only in a new row; an existing row keeps its year.
    DBEditANO->setEnabled(QRY.State() == db::DatasetState::Insert);
}

void TFormICMSSNAliqCredito::ValidateRecord() {
    TFormBase::ValidateRecord();
    if (QRY.FieldByName("ANO").AsString().size() != 4)
        RefuseAt(DBEditANO, "Informe o ANO com 4 (QUATRO) caracteres numéricos !");
    // One row per year: another row with this ANO refuses the saving.
    if (CountOtherRows("WHERE ANO = :ANO", {{"ANO", QRY.FieldByName("ANO").GetValue()}}) > 0)
        RefuseAt(DBEditANO, "ANO já cadastrado em outro registro !");
    // Only a null month is refused, so a rate of 0 is accepted; the first gap gets the focus.
    for (int i = 1; i <= 12; ++i)
        if (QRY.FieldByName(MonthColumn(i)).IsNull())
            RefuseAt(DBEditMES[size_t(i - 1)], "Informe a Alíquota no Mês " + std::to_string(i));
}

}  // namespace qk::registry
