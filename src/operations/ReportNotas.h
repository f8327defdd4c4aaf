#pragma once
// The issued notes of a period: the list by issue date and the totals by
// date, NCM or CFOP, each from a small filter window. The monthly mail to
// the accountant prepares them without showing the windows and saves them
// as PDF.

#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace qk::app {
class TDM;
}
namespace qk::ui {
class DateEdit;
class RadioGroup;
}  // namespace qk::ui

namespace qk::operations {

// What both reports filter by; indexes as the windows' choices.
struct NotesFilter {
    DateTime start, end;
    int situation = 0;  // Todas, Autorizadas, Canceladas, Pendentes, Uso Denegado
    int term = 0;       // Todos, A Vista, A Prazo
    int personId = 0;
    std::string personText;
};
const std::vector<std::string>& NotesSituations();
const std::vector<std::string>& NotesTerms();
const std::vector<std::string>& NotesGroupings();  // Data de Emissão, NCM, CFOP
// A denied note: the authority's codes of a denial of use.
bool IsDeniedStatus(int cStat);
std::string NotesFilterLine(const NotesFilter& f);

// The filter controls both windows share.
class NotesReportWindow : public ui::Form {
public:
    NotesReportWindow(app::TDM& dm, const std::string& caption);

    ui::DateEdit* DateEditINI;
    ui::DateEdit* DateEditFIM;
    ui::RadioGroup* RadioGroupSITUACAO;
    ui::RadioGroup* RadioGroupCOBRANCA;
    QLineEdit* EDTPESSOA;
    QPushButton* BTNBUSCAPESSOA;
    QPushButton* BTNLIMPAPESSOA;
    QPushButton* BTNRELATORIO;
    QPushButton* BTNSAIR;
    int IdPessoa = 0;

    void BTNBUSCAPESSOAClick();
    void BTNLIMPAPESSOAClick();
    // Checks the period, prepares and previews.
    void BTNRELATORIOClick();

    std::string JobTitle;
    std::string FilterLine;
    // The prepared pages; empty before PrepareReport.
    report::PreparedReport Pages;
    // Saves the prepared pages.
    void ExportPDF(const std::string& fileName) const;

protected:
    NotesFilter Filter(const DateTime& start, const DateTime& end) const;
    // Opens q with the columns and the shared conditions; the lines after
    // the conditions close the statement.
    void OpenWith(db::Query& q, const std::vector<std::string>& head, const NotesFilter& f,
                  const std::vector<std::string>& tail);
    // Header with the company block, the title and the filter line.
    void AddHeader(report::Report& r, const std::string& title);
    virtual void PrepareFromWindow(const DateTime& start, const DateTime& end) = 0;
    virtual bool Empty() const = 0;
    app::TDM& dm_;
};

// One line per note, grouped by issue date.
class TFormRelatNotas1 : public NotesReportWindow {
public:
    explicit TFormRelatNotas1(app::TDM& dm);
    db::Query QRY;

    struct Line {
        std::string date, model, series, es, number, customer, protocol, cancelReason;
        Money total;
        bool cancelled = false, pending = false, denied = false;
        Money finalValue;  // counts unless cancelled or pending
    };
    std::vector<Line> Lines;

    void PrepareReport(const DateTime& start, const DateTime& end);

protected:
    void PrepareFromWindow(const DateTime& start, const DateTime& end) override { PrepareReport(start, end); }
    bool Empty() const override { return Lines.empty(); }

private:
    void Run(const NotesFilter& f);
};

// One line per issue date, NCM or CFOP with the items' sums.
class TFormRelatNotas2 : public NotesReportWindow {
public:
    explicit TFormRelatNotas2(app::TDM& dm);
    db::Query QRY;
    ui::RadioGroup* RadioGroupAGRUPAR;

    struct Line {
        std::string field;
        Money items, discount, cancelled, pending, base, icms, finalValue;
    };
    std::vector<Line> Lines;

    void PrepareReport(int grouping, const DateTime& start, const DateTime& end);

protected:
    void PrepareFromWindow(const DateTime& start, const DateTime& end) override;
    bool Empty() const override { return Lines.empty(); }

private:
    void Run(int grouping, const NotesFilter& f);
};

}  // namespace qk::operations
