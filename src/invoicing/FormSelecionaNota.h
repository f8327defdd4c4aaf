#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/text/DateTime.h"
#include "registry/FormBaseSeleciona.h"
#include "registry/RegistryCommon.h"

class QLineEdit;
class QSpinBox;

namespace qk::ui {
class DateEdit;
}

namespace qk::invoicing {

// The search over the issued notes: picks a note, consults it at the
// authority, previews it and, opened for a series from the main menu,
// cancels it (action 1) or opens its correction letter (action 2).
class TFormSelecionaNota : public registry::TFormBaseSeleciona {
public:
    // seriesId 0: model 55 of every series, without the consultation.
    explicit TFormSelecionaNota(int seriesId, QWidget* parent = nullptr);

    // 0 consult and preview only, 1 cancel, 2 correction letter.
    void SetAction(int kind);

    QSpinBox* SpinEditNUMINI = nullptr;
    QSpinBox* SpinEditNUMFIM = nullptr;
    ui::DateEdit* DateEditINI = nullptr;
    ui::DateEdit* DateEditFIM = nullptr;
    QLineEdit* EDTPESQUISAPESSOA = nullptr;
    QPushButton* BTNBUSCAPESSOA = nullptr;
    QPushButton* BTNCONSULTARDOCUMENTOWS = nullptr;
    QPushButton* BTNCONSULTAPORTALNFE = nullptr;
    QPushButton* BTNPREVIEWNFE = nullptr;
    QPushButton* BTNACAONFE = nullptr;

    // Asks the cancellation's reason; false when cancelled.
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> InputQuery;
    // Shows the correction letter of a note modally; replaced by tests.
    std::function<void(int noteId)> ShowCorrectionLetter;

    struct Filter {
        int model = 55;
        int series = -1;  // any
        std::string recipient;
        int first = 0, last = 0;
        DateTime from, to;
    };
    // The search's text and parameters for the filter.
    static std::vector<std::string> SearchSql(const Filter& f, registry::Params& params);

    void BTNBUSCAClick() override;
    void BTNBUSCAPESSOAClick();
    void BTNCONSULTAPORTALNFEClick();
    void BTNCONSULTARDOCUMENTOWSClick();
    void BTNPREVIEWNFEClick();
    void CancelSelectedNote();
    void OpenCorrectionLetter();

    int SeriesId() const { return seriesId_; }
    int ActionKind() const { return actionKind_; }

protected:
    void FormShow() override;

private:
    void RequireNote() const;
    std::string Column(const char* name) const;
    void ReopenAt(int noteId);

    db::Query QRYDESTINATARIO;  // the recipient of each row listed
    int seriesId_ = 0;
    int modelFilter_ = 55;
    int seriesFilter_ = -1;
    int actionKind_ = 0;
};

}  // namespace qk::invoicing
