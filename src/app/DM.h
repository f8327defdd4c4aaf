#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"

namespace qk::app {

// Told after each commit of the schema upgrade, with the step and its last
// statement: a test stops the upgrade there (by raising, or by ending the
// process) to see the next start finish it. The program passes none.
using UpgradeObserver = std::function<void(int step, const std::string& sql)>;

// The main data module: the one connection and transaction of the program,
// the shared queries, generated SQL, generator ids and the schema upgrade.
class TDM {
public:
    // Runs the whole start-up; never raises, every failure is shown.
    TDM(const std::string& executablePath, const std::vector<std::string>& args,
        const UpgradeObserver& afterUpgradeStatement = {});
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    std::string BasePath;  // program folder, always ending in the path separator
    // Set at start-up by the first argument "modoapresentacao": documents and
    // names are masked on screens and prints.
    bool PresentationMode = false;
    std::string AppVersion;
    int32_t IbptValidUntil = 0;
    std::string IbptVersion;
    std::string IbptKey;
    // Seconds a wait on another station's lock lasts before it fails
    // (CONEXAO.ini, [CONEXAO] ESPERA_BLOQUEIO).
    static constexpr int kDefaultLockTimeout = 30;
    int LockTimeoutSeconds = kDefaultLockTimeout;

    db::Connection CONEXAO;
    db::Transaction Trans{CONEXAO};

    db::Query qryGenerator{CONEXAO, Trans, "qryGenerator", "DM"};
    db::Query QRYUSUARIO{CONEXAO, Trans, "QRYUSUARIO", "DM"};
    db::Query QRYIMPORTA{CONEXAO, Trans, "QRYIMPORTA", "DM"};
    db::Query QRYNCM_IBPT{CONEXAO, Trans, "QRYNCM_IBPT", "DM"};
    db::Query QRYCEST{CONEXAO, Trans, "QRYCEST", "DM"};
    db::Query QRYALTERABD1{CONEXAO, Trans, "QRYALTERABD1", "DM"};
    db::Query QRYALTERABD2{CONEXAO, Trans, "QRYALTERABD2", "DM"};
    db::Query QRYVALIDA{CONEXAO, Trans, "QRYVALIDA", "DM"};
    db::Query QRYEMAIL_MES{CONEXAO, Trans, "QRYEMAIL_MES", "DM"};
    db::Query QRYINFRESPTEC{CONEXAO, Trans, "QRYINFRESPTEC", "DM"};
    db::Query QRYCONTABILISTA{CONEXAO, Trans, "QRYCONTABILISTA", "DM"};
    db::MemDataset MEMTIPOPESSOA{"MEMTIPOPESSOA", "DM"};
    db::MemDataset MEMTIPOITEM{"MEMTIPOITEM", "DM"};

    // Generated SQL, generator ids and the transaction.
    int32_t NextId(const std::string& table, int32_t increment);
    void BuildInsertSQL(db::Query& q, const std::string& table);
    void BuildUpdateSQL(db::Query& q, const std::string& table, const std::string& key);
    void BuildDeleteSQL(db::Query& q, const std::string& table, const std::string& key);
    void ZeroEmptyFloatFields(db::Dataset& d, bool onlyRequired);
    void SetMoneyFormats(db::Dataset& d);
    // Reopens q on ID, ID_PAIS, NOME, UF of the cities: the one of that ID
    // (1 or more), else those of the state, else none; by name.
    static void OpenCityList(db::Query& q, int cityId, const std::string& uf);
    void SetFloatDecimals(db::Field& f, int decimals);
    void CommitRetaining();
    void RollbackRetaining();

    // The FROM and WHERE lines of the company user's statement (QRYUSUARIO):
    // a database holds the company when they select a row.
    static std::vector<std::string> CompanyUserFrom();

    // Leaves the database the station is on for the one at `host` and
    // `database` and prepares it as a start does (upgrade, company user,
    // look-up lists), so that nothing more is written into the one it had.
    // Raises the start's connection message when the new one cannot be opened.
    void ConnectTo(const std::string& host, const std::string& database);

    // Brings an older database to the current schema, or finishes the upgrade
    // a stopped start left; raises at the first failure, naming the step and
    // its statement.
    void UpgradeSchema(const UpgradeObserver& afterStatement = {});

    // The approximate-tax table. The download takes the company state's
    // archive from the installation's HTTPS address into a scratch folder
    // and runs its completion: the archive's first entry alone is unpacked,
    // into a scratch folder, and imported; the archive is deleted. Nothing of
    // it lands in the program folder.
    void StartIbptDownload(const qk::HttpOptions& http = {});
    void IbptDownloadCompleted(const std::string& folder, const std::string& archiveName);
    // Replaces NCM_IBPT by the file's rows in one transaction; a file that
    // fails anywhere, or holds no data row, leaves the old table whole.
    void ImportIbptCsv(const std::string& path);
    std::string DescribeNcmIbpt(const std::string& code);
    std::string DescribeCest(const std::string& code);

private:
    void DataModuleCreate(const std::string& executablePath, const std::vector<std::string>& args,
                          const UpgradeObserver& afterUpgradeStatement);
    void CreateDatabaseFromTemplate();
    // Start-up's steps once connected; each failure is shown and the next runs.
    void PrepareConnected(const UpgradeObserver& afterUpgradeStatement = {});
    void OpenCompanyUser();
    void ReadIbptValidity();
    void FillLookupLists();
};

// The one data module of the running program (null before start-up).
extern TDM* DM;

// Whether the running program masks documents and names; never before start-up.
bool Presenting();

}  // namespace qk::app
