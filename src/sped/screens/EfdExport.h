#pragma once
// The monthly EFD ICMS/IPI file of the company, from its database: the
// accountant, participants, items and operation natures of block 0, the own
// and received notes of block C, the ICMS assessment of block E worked out
// from the notes' analytic lines, the inventory of block H and the block 1
// questionnaire. No window: the screen binds the settings and calls Run.

#include <functional>
#include <string>

#include "platform/db/Query.h"
#include "sped/screens/SpedExportCommon.h"

namespace qk::app {
class TDM;
}
namespace qk::sped::efd {
class TQkSPEDFiscal;
}

namespace qk::sped::screens {

// The screen's settings, as its controls hold them (item indexes may be -1).
struct EfdSettings {
    int codVer = 14;
    int codFin = 0;     // 0 original, 1 substitute
    int indPerfil = 0;  // profiles A, B, C
    int indAtiv = 1;    // 0 industrial or equivalent, 1 other
    bool c170 = false;  // items of the company's own notes
    std::string codRec = "0217";
    std::string codOr = "000";
};

// The layout version a period of the EFD ICMS/IPI is filed in: one a year
// ("014" for 2020, "018" for 2024, "020" for 2026, the last one known, which
// later years are also given), two in 2012; and the last this program writes.
int LayoutVersionOf(int year, int month);
inline constexpr int kLastLayoutVersion = 16;
// What to say before a file of that period is started in version `codVer`
// (naming both versions); empty when it is the period's.
std::string LayoutVersionNotice(int year, int month, int codVer);

class EfdExport {
public:
    explicit EfdExport(app::TDM& dm);
    ~EfdExport();

    // Writes the file of the month into SpedFolder(BasePath) and gives its
    // full path. Stops, with nothing written, on "Dados do Contabilista não
    // encontrados!", a layout version the component does not know and
    // "Dados de Inventário NÃO Encontrados!" (a month without stock balances)
    // and on items whose balance went below zero.
    std::string Run(int year, int month, const EfdSettings& settings);

    // What a Simples Nacional company is told before its file: it files this
    // return only where its state requires it. Empty for any other company.
    static std::string SimplesNacionalNotice(const db::Query& company);

    // Refuses the month whose stock went below zero, before anything is asked or
    // read: its inventory cannot be written.
    void CheckStock(int year, int month);

    // The accountant of the last export.
    const Accountant& LastAccountant() const { return accountant_; }
    // The component's content warnings of the last export.
    const ContentMessages& Messages() const { return messages_; }
    // What the export is doing, for a long month.
    std::function<void(const std::string&)> OnProgress;

    db::Query QRYPARTICIPANTES, QRYITENS, QRYNOTA, QRYNOTA_ITEM, QRYESTOQUE_NOTA, QRYESTOQUE_MOVIMENTO,
        QRYESTOQUE_SALDO;

private:
    struct Filler;
    void OpenQueries(const SpedPeriod& period, const EfdSettings& settings);
    void Progress(const std::string& text) const;
    // The items whose balance at the period's end is below zero, named with
    // their balance; empty when none is.
    std::string NegativeBalances(const SpedPeriod& period);

    app::TDM& dm_;
    Accountant accountant_;
    ContentMessages messages_;
};

}  // namespace qk::sped::screens
