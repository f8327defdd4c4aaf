#pragma once
// The business reports: accounts payable and receivable, the month's stock
// with its value, and the personal-data consent term of a person.

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/text/DateTime.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qk::app {
class TDM;
}
namespace qk::ui {
class DateEdit;
class RadioGroup;
}  // namespace qk::ui

namespace qk::operations {

class TFormRelatContas1 : public ui::Form {
public:
    TFormRelatContas1();
    explicit TFormRelatContas1(app::TDM& dm);

    ui::RadioGroup* RadioGroupTIPOCONTA;
    ui::RadioGroup* RadioGroupSITUACAO;
    ui::RadioGroup* RadioGroupDATA_CONTA;
    ui::DateEdit* DateEditINI;
    ui::DateEdit* DateEditFIM;
    QLineEdit* EDTPESSOA;
    QPushButton* BTNBUSCAPESSOA;
    QPushButton* BTNLIMPAPESSOA;
    QPushButton* BTNRELATORIO;
    QPushButton* BTNSAIR;
    int IdPessoa = 0;

    std::string Title;
    std::string FilterLine;
    report::PreparedReport Pages;

    void SetTitle(int accountType);
    void SetFilters(int situation, const DateTime& start, const DateTime& end, int dateKind);
    // Builds the report (throws "Nenhum registro encontrado!") without previewing.
    void Prepare();
    // The report of the rows of an accounts screen's query, with the title and
    // filter line already set.
    void PrepareFrom(db::Query& accounts);
    void BTNRELATORIOClick();

private:
    app::TDM& dm_;
};

class TFormRelatEstoque1 : public ui::Form {
public:
    TFormRelatEstoque1();
    explicit TFormRelatEstoque1(app::TDM& dm);

    QSpinBox* SpinEditANO;
    QComboBox* ComboBoxMES;
    ui::RadioGroup* RadioGroupSALDO;
    ui::RadioGroup* RadioGroupVALOR;
    ui::RadioGroup* RadioGroupGRUPO;
    QComboBox* DBLookupComboBoxGRUPO;
    QPushButton* BTNRELATORIO;
    QPushButton* BTNSAIR;
    db::Query QRY;

    std::string JobTitle;
    std::string FilterLine;
    report::PreparedReport Pages;

    void Prepare();
    void BTNRELATORIOClick();

protected:
    void FormShow() override;

private:
    app::TDM& dm_;
};

// The term for one person, with the company as controller.
class TFormReportLGPDTermoConsentimento1 {
public:
    TFormReportLGPDTermoConsentimento1(app::TDM& dm, int personId);
    static std::unique_ptr<TFormReportLGPDTermoConsentimento1> CreateForPerson(int personId);
    report::PreparedReport Prepare();
    void PreviewReport();

private:
    app::TDM& dm_;
    db::Query QRY;
};

}  // namespace qk::operations
