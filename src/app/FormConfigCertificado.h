#pragma once
// The company's certificate settings (a PFX file with its password, or a
// token or smart-card certificate by serial number) with the NFC-e security
// code, kept in ConfigCD_ + the company's document; and the picker of the
// certificate store.

#include <memory>
#include <string>

#include "app/FormBaseConfig.h"
#include "dfe/runtime/DFeSSL.h"

class QCheckBox;
class QTableWidget;
class QToolButton;

namespace qk::app {

class TFormSelecionarCertificado : public ui::Form {
public:
    explicit TFormSelecionarCertificado(QWidget* parent = nullptr);

    QTableWidget* StringGrid1;
    QPushButton* BTNCONFIRMAR;
    QPushButton* BTNCANCELAR;

    // One row: serial number, company name, CNPJ, expiry, issuer.
    void AddRow(const TDadosCertificado& data);

protected:
    void FormShow() override;
};

class TFormConfigCertificadoDigital : public TFormBaseConfig {
public:
    // document: the company's CPF or CNPJ digits.
    explicit TFormConfigCertificadoDigital(const std::string& document, std::string basePath = {});
    ~TFormConfigCertificadoDigital() override;

    QLabel* Label3;
    QLabel* Label1;
    QLineEdit* edtNumeroSerie;
    QLineEdit* edtSenha;
    QLineEdit* edtArquivoPFX;
    QCheckBox* chkVerificarValidadeCertificado;
    QLineEdit* edtToken;
    QLineEdit* edtIdToken;
    QToolButton* sbArquivoCert;
    QToolButton* sbNumeroSerieCert;
    QToolButton* SpeedButtonMOSTRASENHA;
    QPushButton* BTNVALIDADE;

    // The security facade used only to read the store and to try the
    // certificate; its settings are never saved.
    TDFeSSL SSL;
    // The state's e-CAC page that Label1 opens.
    std::string ECacAddress = "https://www.sefaz.rs.gov.br";

    void BTNGRAVARClick() override;
    void sbArquivoCertClick();
    void sbNumeroSerieCertClick();
    void BTNVALIDADEClick();
    void SpeedButtonMOSTRASENHAClick();
    void Label1Click();

protected:
    void FormShow() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

private:
    void ToggleSenha();
    std::string basePath_;
};

}  // namespace qk::app
