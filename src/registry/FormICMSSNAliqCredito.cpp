#include "registry/FormICMSSNAliqCredito.h"

#include <stdexcept>

#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"

namespace qk::registry {

namespace {

std::string MonthColumn(int month) { return "MES_" + qk::PadLeft(std::to_string(month), 2, '0'); }

std::vector<FieldDecl> Columns() {
    // the names must outlive the declarations
    static const std::vector<std::string> months = [] {
        std::vector<std::string> m;
        for (int i = 1; i <= 12; ++i) m.push_back(MonthColumn(i));
        return m;
    }();
    std::vector<FieldDecl> own = {{"ANO", db::FieldType::Integer}};
    for (auto& m : months) own.push_back({m.c_str(), db::FieldType::Float});
    return WithStandardColumns(own);
}

}  // namespace

TFormICMSSNAliqCredito::TFormICMSSNAliqCredito()
    : TFormBase("FormICMSSNAliqCredito", "ICMSSN_ALIQ_CREDITO", false, Columns()) {
    SetFormCaption("Aproveitamento de Crédito de ICMS (Simples Nacional)");
    DBGrid1->AddColumn("ANO", "ANO", 60);
    for (int i = 1; i <= 12; ++i) DBGrid1->AddColumn(MonthColumn(i), MonthColumn(i), 60);
    DBEditANO = AddDBEdit("ANO", "ANO");
    for (int i = 1; i <= 12; ++i) DBEditMES[size_t(i - 1)] = AddDBEdit(std::string(qk::LongMonthName(i)), MonthColumn(i));
}

void TFormICMSSNAliqCredito::BTNBUSCAClick() {
    TFormBase::BTNBUSCAClick();
    Reopen(QRY, {"SELECT * FROM ICMSSN_ALIQ_CREDITO"});
}

void TFormICMSSNAliqCredito::UpdateButtons() {
    TFormBase::UpdateButtons();
    DBEditANO->setEnabled(QRY.State() == db::DatasetState::Insert);
}

void TFormICMSSNAliqCredito::ValidateRecord() {
    TFormBase::ValidateRecord();
    if (QRY.FieldByName("ANO").AsString().size() != 4)
        RefuseAt(DBEditANO, "Informe o ANO com 4 (QUATRO) caracteres numéricos !");
    if (CountOtherRows("WHERE ANO = :ANO", {{"ANO", QRY.FieldByName("ANO").GetValue()}}) > 0)
        RefuseAt(DBEditANO, "ANO já cadastrado em outro registro !");
    for (int i = 1; i <= 12; ++i)
        if (QRY.FieldByName(MonthColumn(i)).IsNull())
            RefuseAt(DBEditMES[size_t(i - 1)], "Informe a Alíquota no Mês " + std::to_string(i));
}

}  // namespace qk::registry
