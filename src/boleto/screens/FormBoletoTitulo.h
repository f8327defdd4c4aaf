#pragma once
#include <functional>

#include "boleto/screens/BoletoTituloEngine.h"
#include "registry/FormBase.h"

class QLineEdit;
class QPushButton;

namespace qk::boleto {

// "Boleto Bancário": the titles of one remittance.
class TFormBoletoTitulo : public registry::TFormBase {
public:
    explicit TFormBoletoTitulo(int idRemessa);

    QLineEdit* EDTPESQUISAREMESSA = nullptr;
    QLineEdit* EDTPESQUISANOME = nullptr;
    QPushButton* BTNBUSCAPESSOA1 = nullptr;

    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void ValidateRecord() override;
    void BTNGRAVARClick() override;
    void BTNGRAVARVARIOSClick() override;
    void BTNEXCLUSAOClick() override;
    void BTNBUSCAPESSOA1Click();

    bool ContaTemBoleto(int idConta);
    // A new title of the account for the user to review and save; its bank's defaults from `banco`
    // where given (the row its remittance was opened with), else from the bank's row read now.
    void InserirTituloDaConta(int idBanco, int idRemessa, int idPessoa, int idConta, DateTime dataDocumento,
                              DateTime dataVencimento, Money valor, const std::string& fatura,
                              const db::Dataset* banco = nullptr);

    int IdRemessa() const { return FIdRemessa; }

    BoletoTituloEngine Engine;

protected:
    void FormShow() override;

    // The title's remittance held for its deletion; a generated one's only as the user agreed.
    void HoldForDelete() override;

private:
    // The save, with the remittance held until it commits; new titles of a
    // remittance generated meanwhile are saved in the bank's open one.
    void SaveHeld(const std::function<void()>& save);
    // The save of the row being edited, held the same way.
    void SaveOne();
    // Does `work`; met with a generated remittance's titles, asks its question
    // and, agreed, does it again.
    void AskedWhenGenerated(const std::function<void()>& work);

    int FIdRemessa;
};

}  // namespace qk::boleto
