#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/text/DateTime.h"
#include "registry/FormBaseSeleciona.h"
#include "registry/RegistryCommon.h"

class QPushButton;
class QSpinBox;

namespace qk::ui {
class DateEdit;
}

namespace qk::manifest {

// "Selecionar Manifesto de Documentos Fiscais (MDF-e)": the manifests of one
// series (of every series without one), newest number first. Opened from
// the main menu with an action mode it cancels, closes, previews or adds a
// driver to the chosen manifest; it also consults the manifest at the
// authority and stores what the authority holds.
class TFormSelecionaManifesto : public registry::TFormBaseSeleciona {
public:
    // seriesId 0: every series, without the consult.
    explicit TFormSelecionaManifesto(int seriesId, QWidget* parent = nullptr);

    // 0 cancel, 1 close, 2 view/print, 3 add a driver.
    void SetActionMode(int mode);

    ui::DateEdit* DateEditINI = nullptr;
    ui::DateEdit* DateEditFIM = nullptr;
    QSpinBox* SpinEditNUMINI = nullptr;
    QSpinBox* SpinEditNUMFIM = nullptr;
    QPushButton* BTNCONSULTARDOCUMENTOWS = nullptr;
    QPushButton* BTNPREVIEWMDFE = nullptr;
    QPushButton* BTNACAOMDFE = nullptr;

    // The prompts and pickers the actions open, replaceable so that a test
    // answers them. A picker gives 0 when nothing was chosen.
    std::function<bool(const std::string& title, const std::string& prompt, std::string& value)> InputQuery;
    struct City {
        int id = 0;
        int country = 0;
    };
    std::function<City()> PickClosingCity;
    std::function<int()> PickNaturalPerson;

    struct Filter {
        int series = -1;  // any
        int first = 0, last = 0;
        DateTime from, to;
    };
    // The search's text and parameters for the filter.
    static std::vector<std::string> SearchSql(const Filter& f, registry::Params& params);

    void BTNBUSCAClick() override;
    void BTNCONSULTARDOCUMENTOWSClick();
    void BTNPREVIEWMDFEClick();
    void CancelManifest();
    void CloseManifest();
    void AddDriver();

    int SeriesId() const { return seriesId_; }
    int SeriesNumber() const { return seriesNumber_; }
    int ActionMode() const { return actionMode_; }

private:
    // The checks every event runs on the chosen manifest.
    void RequireOpenAuthorisedManifest() const;
    std::string Column(const char* name) const;
    void ReopenAt(int manifestId);

    int seriesId_ = 0;
    int seriesNumber_ = -1;
    int actionMode_ = -1;
};

}  // namespace qk::manifest
