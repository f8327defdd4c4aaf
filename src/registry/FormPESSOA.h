/*
 * Declares a form class whose state falls into database objects held by value and widgets held by
 * raw pointer. The queries and data sources live exactly as long as the form, while each widget
 * pointer is null until the code that builds the window assigns it. The overrides tie the form
 * into the search, insert, cancel, validation, button and show steps of its base; the other public
 * methods take widget events or data handed in by a caller. FillFromFiscalData takes eleven
 * strings in a row that the compiler can't tell apart, so its arguments must be matched by
 * position.
 */
#pragma once
#include <functional>
#include <string>

#include "platform/net/HttpClient.h"
#include "registry/FormBase.h"

// Declared names are enough here because the class only holds pointers to these widgets; a source
// file that calls into one must include its full header.
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace qk::ui {
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class RadioGroup;
}  // namespace qk::ui

namespace qk::registry {

class TFormCaptcha;

// Every party the business deals with (PESSOA): natural persons, legal
// entities and foreigners, with their document checks, address (a city, or a
// place abroad), contacts, the registry look-ups and the menu of their roles.
class TFormPESSOA : public TFormBase {
public:
    // Takes no person id, unlike the role editors, which are built for one personId.
    TFormPESSOA();
    ~TFormPESSOA() override;

    // Held by value, so their full types must be known here, and the data sources must not be used
    // by a widget that outlives the form.
    db::Query QRYCIDADE, QRYVENDEDOR, QRYBANCO, QRYCALCULA;
    ui::DataSource DTSCIDADE, DTSVENDEDOR, DTSBANCO, DTSTIPOPESSOA;

    QLineEdit* EDTPESQUISADOC = nullptr;
    QLineEdit* EDTPESQUISA = nullptr;
    QLineEdit* EDTPESQCIDADE = nullptr;
    QLineEdit* EDTPESQUISAFONE_EMAIL = nullptr;
    ui::RadioGroup* RadioGroupTIPO = nullptr;
    QPushButton* BTNCONSULTAPERFIL = nullptr;

    QLabel* LabelNOME = nullptr;
    QLabel* LabelDOCUMENTO = nullptr;
    ui::DBEdit* DBEditNOME = nullptr;
    ui::DBEdit* DBEditDOCUMENTO = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxTIPO = nullptr;
    ui::DBEdit* DBEditIE = nullptr;
    ui::DBCheckBox* DBCheckBoxREPETE_CADASTRO = nullptr;
    ui::DBCheckBox* DBCheckBoxATIVO = nullptr;
    QPushButton* BTNCONSULTASITE = nullptr;

    QTabWidget* PageControlDADOS = nullptr;
    QWidget* TabSheetENDERECO = nullptr;
    QWidget* TabSheetCONTATO = nullptr;
    QWidget* TabSheetPESSOAFISICA = nullptr;
    QWidget* TabSheetOBS = nullptr;
    QWidget* TabSheetFISCAL = nullptr;

    ui::DBComboBox* DBComboBoxUF = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxCIDADE = nullptr;
    ui::DBEdit* DBEditID_PAIS = nullptr;
    ui::DBEdit* DBEditCEP = nullptr;
    ui::DBEdit* DBEditENDERECO = nullptr;
    ui::DBEdit* DBEditENDER_NUMERO = nullptr;
    ui::DBEdit* DBEditENDER_BAIRRO = nullptr;
    ui::DBEdit* DBEditEX_NOME_CIDADE = nullptr;
    QPushButton* BTNPAIS = nullptr;

    ui::DBEdit* DBEditCONTATO_FONE1 = nullptr;
    ui::DBEdit* DBEditCONTATO_FONE2 = nullptr;
    ui::DBEdit* DBEditCONTATO_EMAIL1 = nullptr;
    ui::DBEdit* DBEditCONTATO_EMAIL2 = nullptr;
    QPushButton* BTNWHATSAPP1 = nullptr;
    QPushButton* BTNWHATSAPP2 = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxVENDEDOR = nullptr;
    ui::DBLookupComboBox* DBLookupComboBoxBANCO = nullptr;
    QPushButton* BTNLIMPAVENDEDOR = nullptr;
    QPushButton* BTNLIMPABANCO = nullptr;

    ui::DBDateEdit* DBDateEditDATA_NASCIMENTO = nullptr;
    ui::DBEdit* DBEditIDENTIDADE = nullptr;
    QPushButton* BTNCONSULTACPF = nullptr;
    ui::DBMemo* DBMemoOBS = nullptr;
    ui::DBRadioGroup* DBRadioGroupIE_INDICADOR = nullptr;
    QPushButton* BTNLIMPAIE_INDICADOR = nullptr;
    QPushButton* BTNCATEGORIAS = nullptr;

    QMenu* PopupMenuPERFIL = nullptr;
    QMenu* PopupMenuCONSULTAPERFIL = nullptr;
    QMenu* PopupMenuCONSULTASITE = nullptr;

    void StartNewPerson();
    // A new row from the parties of a fiscal document, left inserting for the
    // user to review and save with "Gravar Todos".
    void FillFromFiscalData(const std::string& document, const std::string& ie, const std::string& name,
                            const std::string& fantasia, const std::string& uf, const std::string& cep,
                            const std::string& endereco, const std::string& numero, const std::string& complemento,
                            const std::string& bairro, const std::string& fone, int cityCode, int countryCode);
    // The code is an int like the cityCode of FillFromFiscalData.
    void LoadCityList(int cityCode, const std::string& uf);

    // Returns nothing, so a refusal can only reach the caller as an exception, as in
    // TFormPrazoParcelamento::ValidateRecord.
    void ValidateRecord() override;
    void UpdateButtons() override;
    void BTNBUSCAClick() override;
    void BTNINCLUSAOClick() override;
    void BTNCANCELARClick() override;

    void DBLookupComboBoxTIPOSelect();
    void DBComboBoxUFChange();
    void DBLookupComboBoxCIDADESelect();
    void BTNPAISClick();
    // Ticks the filter entry (unticking the others), or unticks it.
    void ToggleRoleFilter(QAction* entry);
    // Runs a role or registry menu entry by its control name.
    void MenuClick(const std::string& entryName);
    void BuscarDadosReceitaClick();
    void BTNCONSULTACPFClick();
    // The messaging page for phone 1 or 2.
    void OpenWhatsApp(int phone);

    qk::HttpOptions OnlineHttp;

protected:
    void FormShow() override;

private:
    void BuildSearchArea();
    void BuildEditTab();
    void BuildMenus();
    // Has the shape of an OnCalcFields handler: it works on the dataset passed in.
    void CalcFields(db::Dataset& ds);
    void RowChanged();
    std::string CompanyDocument() const;
    // Takes a plain string like MenuClick, so a misspelt entry name still compiles and shows up
    // only at run time.
    void OpenRoleEditor(const std::string& entryName);
    void PostOnline();
    void OpenPage(const std::string& url) const;
    // Returns a copy, which stays valid after the row moves or changes. The field name is plain
    // text that the compiler can't check.
    std::string Value(const char* field) const;
    void Set(const char* field, const std::string& value);
};

}  // namespace qk::registry
