#pragma once
// The monthly contributions file written from the database: the company and
// its accountant, the month's own notes and received notes, and the block-A
// service invoices of the screen, into the component's blocks 0, A, C and M.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/Dataset.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"
#include "sped/epc/SPEDPisCofins.h"
#include "sped/screens/EpcSettings.h"
#include "sped/screens/SpedExportCommon.h"

namespace qk::app {
class TDM;
}

namespace qk::sped::screens {

// The working tables of one export, each keyed by look-up and kept in the
// order its rows came.
struct EpcParticipant {
    std::string COD_PART, NOME, CNPJ, CPF;
    int COD_MUN = 0;
};
struct EpcItem {
    std::string COD_ITEM, DESCR_ITEM, COD_BARRA, NCM, UNID;
};
struct EpcDocumentItem {
    int NUM_ITEM = 0;
    std::string COD_ITEM, DESCR_COMPL;
    double QTD = 0;
    std::string UNID;
    Money VL_ITEM, VL_DESC;
    std::string ORIGEM_ITEM, CST_ICMS, CFOP, COD_NAT, COD_NCM;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS;
    std::string CST_IPI;
    std::string CST_PIS;
    Money VL_BC_PIS, ALIQ_PIS_PERC, VL_PIS;
    std::string CST_COFINS;
    Money VL_BC_COFINS, ALIQ_COFINS_PERC, VL_COFINS;
};
struct EpcDocument {
    std::string COD_DOCUMENTO;
    int IND_OPER = 0, IND_EMIT = 0;
    std::string COD_PART, COD_MOD, COD_SIT, SER, NUM_DOC, CHV_NFE;
    DateTime DT_DOC, DT_E_S;
    Money VL_DOC;
    std::string IND_PGTO;
    Money VL_DESC, VL_ABAT_NT, VL_MERC;
    std::string IND_FRT;
    Money VL_FRT, VL_SEG, VL_OUT_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_IPI, VL_PIS, VL_COFINS,
        VL_PIS_ST, VL_COFINS_ST;
    std::vector<EpcDocumentItem> items;
};

template <class Row>
class LookupTable {
public:
    // The row of that key, when there is one.
    Row* Find(const std::string& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &rows_[it->second];
    }
    // A new row under a key not yet used.
    Row& Add(const std::string& key) {
        index_.emplace(key, rows_.size());
        return rows_.emplace_back();
    }
    const std::vector<Row>& Rows() const { return rows_; }
    void Clear() {
        rows_.clear();
        index_.clear();
    }

private:
    std::vector<Row> rows_;
    std::unordered_map<std::string, size_t> index_;
};

// The layout version (COD_VER) a period of the contributions file is filed
// in: "006" from 2020 on, the last this program writes; "005" in 2019, the
// first whose M210 and M610 carry the base adjustments; "004" before.
std::string EpcLayoutVersionOf(int year, int month);
inline constexpr const char* kEpcLastLayoutVersion = "006";
// What to say before a file of that period is started in version `codVer`
// (naming both); empty when it is the period's.
std::string EpcLayoutVersionNotice(int year, int month, const std::string& codVer);

struct EpcWorkTables {
    LookupTable<EpcParticipant> CDSTEMP_0150;
    LookupTable<std::string> CDSTEMP_0190;
    LookupTable<EpcItem> CDSTEMP_0200;
    std::vector<EpcDocument> CDSTEMP_C100;
    int ItemCount() const;
};

class EpcExport {
public:
    explicit EpcExport(app::TDM& dm);

    epc::TQkSPEDPisCofins QkSPEDPisCofins1;
    // What the component reported while writing, shown after the file.
    ContentMessages Messages;
    // Asked, before anything is written, whether to write a file without the
    // entries' credits the text lists; unset, such a file is refused.
    std::function<bool(const std::string&)> ConfirmCreditsLeftOut;
    // A step of a long export.
    std::function<void(const std::string&)> OnProgress;

    struct Result {
        std::string path;  // the file written; empty when the user declined
        Accountant accountant;
    };
    // The month's file; `blockA`, the screen's block-A rows (closed or null:
    // none). Nothing is written unless every register could be filled.
    Result ExportEPC(int year, int month, const EpcSettings& settings, const db::Dataset* blockA);
    // Why the company files no such return (empty: it files it).
    std::string ExemptionNotice() const;
    // Refuses, before any question, a company that does not file this return
    // and settings the file cannot carry as they are.
    void CheckBeforeExport(const EpcSettings& settings) const;
    // What the screen shows for the settings its file does not keep: the
    // defaults, the activity most of the company's active items tell by their
    // type, the incidence and rates taken from the basic rates they carry
    // (the most of them).
    EpcSettings ProposedSettings() const;

private:
    void Collect(const SpedPeriod& period, const EpcSettings& settings, const db::Dataset* blockA);
    void FillBlock0(const SpedPeriod& period, const EpcSettings& settings, const Accountant& accountant,
                    epc::TQkCodVer version);
    void FillBlockA(const EpcSettings& settings, const db::Dataset* blockA);
    void FillBlockC(const EpcSettings& settings);
    void FillBlockM(const EpcSettings& settings, const db::Dataset* blockA);
    // The entries whose credit the file would leave out, one line each.
    std::vector<std::string> CreditsLeftOut(const EpcSettings& settings) const;
    void Progress(const std::string& step) const;

    app::TDM& dm_;
    EpcWorkTables tables_;
};

}  // namespace qk::sped::screens
