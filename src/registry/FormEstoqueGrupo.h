#pragma once
#include <functional>
#include <string>

#include "platform/net/HttpClient.h"
#include "registry/FormBase.h"

class QLineEdit;

namespace qk::registry {

// The groups of stock items, with the switches that stock moves and the ICMS
// base of invoice items read; the distribution of a group's items over ICMS
// tax situations, with one-statement updates of their benefit code or CSOSN;
// and the posting of the group's items to the online-order service.
class TFormEstoqueGrupo : public TFormBase {
public:
    TFormEstoqueGrupo();

    QLineEdit* EDTPESQUISA = nullptr;
    ui::DBEdit* DBEditNOME = nullptr;
    QWidget* TabSheetTRIBUTACAO = nullptr;
    db::Query QRYITENS_ICMS_TRIBUTACAO;
    ui::DataSource DTSITENS_ICMS_TRIBUTACAO;
    ui::DBGrid* DBGridTRIBUTACAO = nullptr;
    QPushButton* BTNATUALIZARITENS_CBENEF = nullptr;
    QPushButton* BTNATUALIZARITENS_CSOSN = nullptr;
    QPushButton* Button1 = nullptr;

    void ValidateRecord() override;
    void UpdateButtons() override;
    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void BTNATUALIZARITENS_CBENEFClick();
    void BTNATUALIZARITENS_CSOSNClick();
    void Button1Click();

    // The input box "Atualizar Itens do Estoque": false when cancelled.
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> InputQuery;
    // The HTTP settings of the online posting.
    qk::HttpOptions OnlineHttp;

protected:
    void FormShow() override;

private:
    void RefreshSummary();
    // The group and the selected tax situation with items, or the refusal.
    std::string SelectedSituation();
    void UpdateItems(const std::string& column, const std::string& value, const std::string& done);

    db::Query QRYCONTA;
};

}  // namespace qk::registry
