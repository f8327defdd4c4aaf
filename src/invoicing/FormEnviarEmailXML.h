#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/DateTime.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace qk::app {
class TDM;
}

namespace qk::invoicing {

class TDM_DFE;

// The month one mail covers: "yyyymm" and its first and last day.
struct MailMonth {
    int year = 0;
    int month = 0;
    std::string anoMes;
    qk::DateTime firstDay;
    qk::DateTime lastDay;
};
MailMonth MonthOf(int year, int month);

// A month's fiscal documents for the accountant: every issued note's XML with
// its cancellation and correction letter in one archive, and the month's
// reports, mailed to the company and its accountant. A mail that left marks
// the month in VIRAMES, so that the month-turn question is not asked again.
class MonthlyXmlMail {
public:
    MonthlyXmlMail(app::TDM& dm, TDM_DFE& dfe);

    // True when the mail left.
    bool Send(int year, int month);

    // The company's address, then the first accountant marked for the
    // monthly mail, separated by ";".
    std::string ProposedRecipients();
    // The archive of the month in the folder: "yyyymm_<document>.zip".
    std::filesystem::path WriteArchive(const MailMonth& m, const std::filesystem::path& folder);

    // The recipients' box; false when cancelled. Replaceable for the tests.
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> InputQuery;
    // The month's report files made in the folder; unset, NoteReports: the
    // notes list and the totals by NCM and by CFOP.
    std::function<std::vector<std::string>(const std::filesystem::path& folder, const MailMonth& m)> MakeReports;
    // The clock that names the working folder.
    std::function<qk::DateTime()> Now = &qk::DateTime::Now;

    // The working folder of the last sending (it keeps the files).
    std::filesystem::path Folder;

    std::vector<std::string> NoteReports(const std::filesystem::path& folder, const MailMonth& m);

private:
    void MarkSent(const MailMonth& m);

    app::TDM& dm_;
    TDM_DFE& dfe_;
};

// "Enviar arquivos XML e relatórios por E-mail": the month to mail and the
// attachments, remembered in FormEnviarEmailXML.ini beside the program.
class TFormEnviarEmailXML : public ui::Form {
public:
    TFormEnviarEmailXML();

    QSpinBox* SpinEditANO = nullptr;
    QComboBox* ComboBoxMES = nullptr;
    QListWidget* CheckGroupANEXOS = nullptr;
    QCheckBox* CheckBoxLEMBRAR = nullptr;
    QPushButton* BTNENVIAREMAIL = nullptr;
    QPushButton* BTNSAIR = nullptr;

    // Needs the fiscal module; a hidden form serves the month-turn offer.
    bool SendMonthlyXml(int year, int month);
    void BTNENVIAREMAILClick();

    // The recipients' box, replaceable so that a test answers it.
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> InputQuery;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::string IniPath() const;
};

}  // namespace qk::invoicing
