/*
 * Starts the program's data module and then serves shared database helpers. The constructor
 * publishes the object in DM, works out the program folder, reads the connection settings and
 * connects; PrepareConnected then upgrades the schema, opens the company user, reads the tax
 * table's validity and fills the look-up lists. The settings come before the connection because
 * the database, the login and the lock timeout are taken from them. ConnectTo repeats only the
 * connecting and the preparing, on another database. The other methods build SQL text from a
 * query's declared fields, draw generator ids and adjust field values and formats.
 */
#include "app/DM.h"

#include <filesystem>

#include "app/Funcoes.h"
#include "app/Installation.h"
#include "app/SchemaUpgradeSteps.h"
#include "app/SettingsFiles.h"
#include "app/Tables.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/zip/Zip.h"

namespace fs = std::filesystem;

namespace qk::app {

TDM* DM = nullptr;

// The null test makes this answer false, instead of failing, before the module exists and after it
// is destroyed.
bool Presenting() { return DM != nullptr && DM->PresentationMode; }

namespace {

constexpr const char* kDatabaseFile = kDatabaseFileName;

struct LookupRow {
    const char* id;
    const char* nome;
};

// The ids are one character long, which is the width FillLookupLists gives the ID field.
constexpr LookupRow kTiposPessoa[] = {
    {"F", "Pessoa Física"},
    {"J", "Pessoa Jurídica"},
    {"E", "Estrangeiro"},
};

// The ids are text, so the leading zero of "00" to "09" is kept. Each name repeats its code, so a
// list showing only NOME still shows both.
constexpr LookupRow kTiposItem[] = {
    {"00", "00 - Mercadoria para Revenda"}, {"01", "01 - Matéria-prima"},
    {"02", "02 - Embalagem"},               {"03", "03 - Produto em Processo"},
    {"04", "04 - Produto Acabado"},         {"05", "05 - Subproduto"},
    {"06", "06 - Produto Intermediário"},   {"07", "07 - Material de Uso e Consumo"},
    {"08", "08 - Ativo Imobilizado"},       {"09", "09 - Serviços"},
    {"10", "10 - Outros insumos"},          {"99", "99 - Outras"},
};

// Kept apart from the FROM lines so that CompanyUserFrom can hand out the row condition without
// the column list.
const char* const kCompanyUserSql[] = {
    "SELECT P.ID, P.TIPO, P.DOCUMENTO, P.IE, P.IM, P.NOME, P.FANTASIA, P.UF_CIDADE, P.ID_CIDADE, P.ID_PAIS,",
    "P.CEP, P.ENDERECO, P.ENDER_NUMERO, P.ENDER_COMPLEMENTO, P.ENDER_BAIRRO, P.CONTATO_NOME,",
    "P.CONTATO_EMAIL1, P.CONTATO_EMAIL2, P.CONTATO_FONE1, P.CONTATO_FONE2,",
    "U.REGIME_TRIBUTARIO, U.TRANSPORTA_CARGA_PROPRIA, C.NOME AS NOME_CIDADE",
};
// Both joins are inner: a person without a USUARIO row, or whose ID_CIDADE matches no CIDADE,
// gives no company user. Person and user must both be active.
const char* const kCompanyUserFrom[] = {
    "FROM PESSOA P",
    "JOIN USUARIO U ON U.ID_PESSOA = P.ID",
    "JOIN CIDADE C ON C.ID = P.ID_CIDADE",
    "WHERE P.ATIVO = 'S' AND U.ATIVO = 'S'",
};

// Rebuilds a memory list from a constant table. The fields are defined only while the dataset has
// none, because ConnectTo leads here again with the same dataset and must not define them twice.
void FillLookup(db::MemDataset& m, int idWidth, int nameWidth, const LookupRow* rows, size_t count) {
    m.Close();
    if (m.FieldCount() == 0) {
        m.AddField("ID", db::FieldType::String, idWidth);
        m.AddField("NOME", db::FieldType::String, nameWidth);
    }
    m.CreateDataset();
    for (size_t i = 0; i < count; ++i) {
        m.Append();
        m.FieldByName("ID").SetAsString(rows[i].id);
        m.FieldByName("NOME").SetAsString(rows[i].nome);
        m.Post();
    }
}

}  // namespace

TDM::TDM(const std::string& executablePath, const std::vector<std::string>& args,
         const UpgradeObserver& afterUpgradeStatement) {
    // Set before the start-up runs, so that code called during it can already reach this object
    // through DM.
    DM = this;
    // These field lists mirror the columns of kCompanyUserSql, including the NOME_CIDADE alias; a
    // column added to one belongs in the other too.
    QRYUSUARIO.AddFields(tables::PESSOA,
                         {"ID", "TIPO", "DOCUMENTO", "IE", "IM", "NOME", "FANTASIA", "UF_CIDADE", "ID_CIDADE",
                          "ID_PAIS", "CEP", "ENDERECO", "ENDER_NUMERO", "ENDER_COMPLEMENTO", "ENDER_BAIRRO",
                          "CONTATO_NOME", "CONTATO_EMAIL1", "CONTATO_EMAIL2", "CONTATO_FONE1", "CONTATO_FONE2"});
    QRYUSUARIO.AddFields(tables::USUARIO, {"REGIME_TRIBUTARIO", "TRANSPORTA_CARGA_PROPRIA"});
    QRYUSUARIO.AddFields(tables::CIDADE, {"NOME AS NOME_CIDADE"});
    DataModuleCreate(executablePath, args, afterUpgradeStatement);
}

TDM::~TDM() {
    // Clears the pointer only if it still refers to this object, so destroying an older module
    // leaves a newer one published.
    if (DM == this) DM = nullptr;
}

// Each stage catches its own errors, so a bad settings file is shown and the connection is still
// tried with the values held by then.
void TDM::DataModuleCreate(const std::string& executablePath, const std::vector<std::string>& args,
                           const UpgradeObserver& afterUpgradeStatement) {
    // Made absolute so that a later change of the working directory does not move the paths built
    // on it. For example, /opt/app/prog gives /opt/app, and the next line adds the separator; a
    // program in the root folder already has it.
    BasePath = fs::absolute(fs::path(executablePath)).parent_path().string();
    if (BasePath.empty() || BasePath.back() != fs::path::preferred_separator) BasePath += fs::path::preferred_separator;
    PresentationMode = !args.empty() && args[0] == "modoapresentacao";
#ifdef QK52_VERSION
    AppVersion = QK52_VERSION;
#endif
    IbptValidUntil = 0;
    IbptVersion.clear();
    IbptKey.clear();
    LockTimeoutSeconds = kDefaultLockTimeout;
    // The process formats (short date "dd/mm/yyyy", "," decimal, "." thousands)
    // are those of the text layer, which never reads the machine's locale.

    std::string defaultPassword;
    // On failure the default password stays empty and the start goes on, since CONEXAO.ini may
    // supply its own.
    try {
        defaultPassword = Installation::Load(BasePath).DefaultDatabasePassword;
    } catch (const std::exception& e) {
        qk::ui::ShowError(e.what());
    }
    // Defaults for a station without CONEXAO.ini: the database file beside the program and no host
    // name.
    CONEXAO.CharSet = "UTF8";
    CONEXAO.DatabaseName = BasePath + kDatabaseFile;
    CONEXAO.HostName.clear();
    CONEXAO.UserName = "SYSDBA";
    CONEXAO.Password = defaultPassword;
    CONEXAO.LoginPrompt = false;

    try {
        // The settings file takes precedence: when it exists, no database is created from the
        // template, even if the local file is absent.
        if (fs::exists(BasePath + "CONEXAO.ini")) {
            const qk::IniFile file(BasePath + "CONEXAO.ini");
            const Settings ini(file, "CONEXAO", kConnectionFile, BasePath);
            CONEXAO.DatabaseName = ini.Path("BASE");
            CONEXAO.HostName = ini.Text("HOST");
            CONEXAO.UserName = ini.Text("USER");
            // The default applies only when the key is absent; a key that is present is read
            // through ReadSecret.
            CONEXAO.Password = ini.Has("PASW") ? ReadSecret(ini, "PASW") : defaultPassword;
            const int wait = ini.Integer("ESPERA_BLOQUEIO");
            // Zero and negative waits fall back to the default: 0 gives 30, 45 stays 45.
            LockTimeoutSeconds = wait > 0 ? wait : kDefaultLockTimeout;
        } else if (fs::exists(BasePath + "BD_VAZIO.ZIP") && !fs::exists(BasePath + kDatabaseFile)) {
            CreateDatabaseFromTemplate();
        }
    } catch (const std::exception& e) {
        qk::ui::ShowError(e.what());
    }

    // A wait on another station's lock (the series row while a number is
    // taken) gives up after the setting instead of hanging the screen.
    Trans.Params = {"isc_tpb_read_committed", "isc_tpb_wait",
                    "isc_tpb_lock_timeout=" + std::to_string(LockTimeoutSeconds)};

    try {
        CONEXAO.Close();
        CONEXAO.Open();
    } catch (const std::exception&) {
        qk::ui::ShowError("NÃO foi possível conectar no Banco de Dados!\r\n\r\nVerifique se o Programa já está em execução.");
    }
    // Without a connection the preparation is skipped and QRYUSUARIO stays closed, which is why
    // its readers test Active() first.
    if (CONEXAO.Connected()) PrepareConnected(afterUpgradeStatement);
}

// The user name, password and character set stay those of the previous connection. If opening
// fails, the old database is not reopened and the new host and name remain set.
void TDM::ConnectTo(const std::string& host, const std::string& database) {
    CONEXAO.Close();
    CONEXAO.HostName = host;
    CONEXAO.DatabaseName = database;
    try {
        CONEXAO.Open();
    } catch (const std::exception&) {
        throw std::runtime_error(
            "NÃO foi possível conectar no Banco de Dados!\r\n\r\nVerifique se o Programa já está em execução.");
    }
    // ReadIbptValidity assigns these only when the table holds an end date, so the values of the
    // previous database are cleared first.
    IbptValidUntil = 0;
    IbptVersion.clear();
    IbptKey.clear();
    PrepareConnected();
}

// The upgrade has its own try, so its failure does not stop the company user from being opened.
// The three steps after it share one try: the first that fails skips those behind it.
void TDM::PrepareConnected(const UpgradeObserver& afterUpgradeStatement) {
    try {
        UpgradeSchema(afterUpgradeStatement);
    } catch (const std::exception& e) {
        // the step and its statement, for whoever mends the database; the next start takes it up again
        qk::ui::ShowError(std::string("ERRO ao executar atualizações do Banco de Dados!!\r\n\r\n") + e.what());
    }
    try {
        OpenCompanyUser();
        ReadIbptValidity();
        FillLookupLists();
    } catch (const std::exception& e) {
        qk::ui::ShowError(e.what());
    }
}

// Unpacks the archive beside the program, then gives the empty database its working name.
void TDM::CreateDatabaseFromTemplate() {
    qk::UnzipAll(BasePath + "BD_VAZIO.ZIP", BasePath, qk::kNoUnpackLimits);
    fs::path empty = BasePath + "BD_VAZIO.FDB";
    fs::path target = BasePath + kDatabaseFile;
    // The target is tested again because a rename replaces an existing file on common platforms.
    // If the archive held no BD_VAZIO.FDB, nothing is renamed and no message appears.
    if (fs::exists(empty) && !fs::exists(target)) {
        fs::rename(empty, target);
        qk::ui::ShowMessage("Novo Banco de Dados foi criado com Sucesso !");
    }
}

void TDM::OpenCompanyUser() {
    QRYUSUARIO.Close();
    QRYUSUARIO.SQL.Clear();
    for (auto* line : kCompanyUserSql) QRYUSUARIO.SQL.Add(line);
    for (auto* line : kCompanyUserFrom) QRYUSUARIO.SQL.Add(line);
    QRYUSUARIO.Open();
}

std::vector<std::string> TDM::CompanyUserFrom() {
    return {std::begin(kCompanyUserFrom), std::end(kCompanyUserFrom)};
}

// The aggregate query returns one row even for an empty table, with nulls in it, so the test is on
// the end date and not on the row count. Each MAX is taken on its own column, and without an end
// date the three members keep their values; callers clear them beforehand.
void TDM::ReadIbptValidity() {
    QRYIMPORTA.Close();
    QRYIMPORTA.SQL.Clear();
    QRYIMPORTA.SQL.Add("SELECT MAX(VIGENCIA_FIM) VIGENCIA_FIM, MAX(VERSAO) VERSAO, MAX(CHAVE) CHAVE");
    QRYIMPORTA.SQL.Add("FROM NCM_IBPT");
    QRYIMPORTA.Open();
    if (!QRYIMPORTA.FieldByName("VIGENCIA_FIM").AsString().empty()) {
        IbptValidUntil = QRYIMPORTA.FieldByName("VIGENCIA_FIM").AsInteger();
        IbptVersion = QRYIMPORTA.FieldByName("VERSAO").AsString();
        IbptKey = QRYIMPORTA.FieldByName("CHAVE").AsString();
    }
    QRYIMPORTA.Close();
}

void TDM::FillLookupLists() {
    FillLookup(MEMTIPOPESSOA, 1, 20, kTiposPessoa, std::size(kTiposPessoa));
    FillLookup(MEMTIPOITEM, 2, 50, kTiposItem, std::size(kTiposItem));
}

// GEN_ID adds the increment and returns the new value, so a caller reserving several ids gets the
// last one: from 40, an increment of 5 returns 45 and reserves 41 to 45. Generators stand outside
// transactions, so a rollback does not give the numbers back.
int32_t TDM::NextId(const std::string& table, int32_t increment) {
    std::string generator = "GEN_" + table;
    qryGenerator.Close();
    qryGenerator.SQL.Clear();
    // The generator's name is joined into the text because SQL cannot take an identifier as a
    // parameter.
    qryGenerator.SQL.Add("SELECT GEN_ID(" + generator + ", " + std::to_string(increment) + ") as proximo ");
    qryGenerator.SQL.Add("FROM RDB$DATABASE");
    qryGenerator.Open();
    int32_t v = qryGenerator.FieldByName("PROXIMO").AsInteger();
    qryGenerator.Close();
    return v;
}

// Names each parameter after its field, so the query's own fields supply the values: ID and NOME
// on CIDADE give "insert into CIDADE(ID,NOME)values(:ID,:NOME)".
void TDM::BuildInsertSQL(db::Query& q, const std::string& table) {
    auto fields = q.DataFields();
    if (fields.empty()) throw std::runtime_error("ATENÇÃO: Campos não definidos no objeto " + q.FullName());
    std::string cols, vals;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) {
            cols += ",";
            vals += ",";
        }
        cols += fields[i]->FieldName;
        vals += ":" + fields[i]->FieldName;
    }
    q.InsertSQL.Clear();
    q.InsertSQL.Add("insert into " + table + "(" + cols + ")values(" + vals + ")");
}

namespace {

// Raises when the key is not among the query's fields, before any SQL is replaced: the generated
// WHERE takes its value from the parameter of that name.
void CheckKeyDeclared(db::Query& q, const std::string& key) {
    for (auto* f : q.DataFields())
        if (qk::SameText(f->FieldName, key)) return;
    throw std::runtime_error("ATENÇÃO: campo '" + key + "' não está no componente " + q.FullName());
}

}  // namespace

// The key goes only into the WHERE: with ID, NOME and UF and the key ID, the result is "update
// CIDADE set NOME = :NOME,UF = :UF where ID= :ID".
void TDM::BuildUpdateSQL(db::Query& q, const std::string& table, const std::string& key) {
    auto fields = q.DataFields();
    if (fields.empty()) throw std::runtime_error("ATENÇÃO: Nenhum campo definido no componente " + q.FullName());
    CheckKeyDeclared(q, key);
    std::string pieces;
    for (auto* f : fields) {
        if (f->FieldName == key) continue;
        // The comma depends on the text built so far, not on the index, because the skipped key
        // may be the first field.
        if (!pieces.empty()) pieces += ",";
        pieces += f->FieldName + " = :" + f->FieldName;
    }
    q.UpdateSQL.Clear();
    q.UpdateSQL.Add("update " + table + " set " + pieces + " where " + key + "= :" + key);
}

void TDM::BuildDeleteSQL(db::Query& q, const std::string& table, const std::string& key) {
    CheckKeyDeclared(q, key);
    q.DeleteSQL.Clear();
    q.DeleteSQL.Add("delete from " + table + " where " + key + "= :" + key);
}

// Touches only decimal fields that are null; values already present and fields of other types stay
// as they are. With onlyRequired, optional fields keep their null.
void TDM::ZeroEmptyFloatFields(db::Dataset& d, bool onlyRequired) {
    for (int i = 0; i < d.FieldCount(); ++i) {
        db::Field& f = d.Fields(i);
        if (!db::IsDecimalType(f.DataType) || !f.IsNull()) continue;
        if (!onlyRequired || f.Required) f.SetAsFloat(0);
    }
}

void TDM::OpenCityList(db::Query& q, int cityId, const std::string& uf) {
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("SELECT ID,ID_PAIS,NOME,UF");
    q.SQL.Add("FROM CIDADE");
    // A condition that always holds, so that each branch can add its own line starting with AND.
    q.SQL.Add("WHERE 0 = 0 ");
    // A city id wins over the state, and uf is then ignored. With neither, the query still opens
    // and offers its columns.
    if (cityId >= 1) {
        q.SQL.Add("AND ID = :ID");
        q.ParamByName("ID").SetAsInteger(cityId);
    } else if (!uf.empty()) {
        q.SQL.Add("AND UF = :UF ");
        q.ParamByName("UF").SetAsString(uf);
    } else {
        q.SQL.Add("AND ID = 0");
    }
    q.SQL.Add("ORDER BY NOME ");
    q.Open();
}

// The comma in the display mask asks for thousands separators, which the edit mask leaves out:
// 1234.5 is shown as 1.234,50 and edited as 1234,50.
void TDM::SetMoneyFormats(db::Dataset& d) {
    for (int i = 0; i < d.FieldCount(); ++i) {
        db::Field& f = d.Fields(i);
        if (!db::IsDecimalType(f.DataType)) continue;
        f.DisplayFormat = "0,.00";
        f.EditFormat = "0.00";
    }
}

// Builds the same pair of masks for any number of places: 3 gives "0,.000" and "0.000".
void TDM::SetFloatDecimals(db::Field& f, int decimals) {
    std::string zeros = qk::PadLeft("", decimals, '0');
    f.DisplayFormat = "0,." + zeros;
    f.EditFormat = "0." + zeros;
}

// Makes the work so far permanent but keeps the transaction context, so queries open on it need
// not be reopened.
void TDM::CommitRetaining() { Trans.CommitRetaining(); }

// Undoes the work since the last commit and, like the commit above, keeps the transaction context.
void TDM::RollbackRetaining() { Trans.RollbackRetaining(); }

}  // namespace qk::app
