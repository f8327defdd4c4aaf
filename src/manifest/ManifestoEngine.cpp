/*
 * Holds one manifest as five cached datasets (a head row plus its vehicle, driver, loading-city
 * and invoice rows) and carries it from draft to the authority's answer. NewManifest or
 * LoadManifest fills them, the vehicle, driver and invoice methods change them in memory, and
 * SaveManifest gives ids, number and access key and writes them in one transaction. BuildMDFe
 * turns the loaded rows into the component's first manifest, and SendMDFe transmits that one, so
 * they run in this order for the same id. Answers return to the head row through WriteRow, which
 * the Store and Mark methods share. The editing methods need the head dataset in edit mode, and a
 * failed send leaves its text in sendFailure_.
 */
#include "manifest/ManifestoEngine.h"

#include <functional>
#include <utility>
#include <vector>

#include "app/DM.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/mdfe/pmdfeConversaoMDFe.h"
#include "dfe/mdfe/services/MDFeServices.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "dfe/runtime/pcnConversao.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/StatusDisplay.h"
#include "invoicing/SeriesNumbering.h"
#include "manifest/Tables.h"
#include "platform/db/TransactionScope.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"
#include "platform/ui/Dialogs.h"

namespace qk::manifest {

namespace {

// A text of several lines as the form's one status line shows it.
std::string OneLine(const std::string& text) { return Replace(Replace(Trim(text), "\r\n", " "), "\n", " "); }

using Page = ManifestCheckError::Page;

void Set(db::Dataset& d, const char* column, const std::string& value) { d.FieldByName(column).SetAsString(value); }
void SetInt(db::Dataset& d, const char* column, int value) { d.FieldByName(column).SetAsInteger(value); }
int Int(const db::Dataset& d, const char* column) { return d.FieldByName(column).AsInteger(); }
// Rows are switched off with ATIVO rather than removed once stored, so a loop over a dataset has
// to test this before it counts or sends a row.
bool IsActive(const db::Dataset& d) { return Trim(Text(d, "ATIVO")) == "S"; }
// 100 and 150 both count as authorised. A code outside the two is stored with its reason but does
// not by itself lock the manifest through StoreProtocol.
bool IsAuthorisation(int cStat) { return cStat == 100 || cStat == 150; }
// In these masks nn is the minute, because mm already stands for the month.
std::string Stamp() { return FormatDateTime("yyyy-mm-dd hh:nn", DateTime::Now()); }

// Any active row in the query.
bool HasActiveRow(db::Dataset& d) {
    // Rows count from 1. The search moves the cursor and stops on the row it found, and
    // EditVehicle and BuildMDFe rely on that to edit or read the active row right after the call.
    for (int row = 1; row <= d.RecordCount(); ++row) {
        d.SetRecNo(row);
        if (IsActive(d)) return true;
    }
    return false;
}

// A new child row, as every table of the manifest starts one.
void AppendChild(db::Dataset& d) {
    // ID 0 marks a row that is not stored yet: AssignChildIds later gives it a real id, and the
    // remove methods delete it outright. The row stays in insert mode, so the caller fills in its
    // columns and posts it.
    d.Append();
    SetInt(d, "ID", 0);
    SetInt(d, "ID_MANIFESTO", 0);
    Set(d, "ATIVO", "S");
    Set(d, "DATA_CADASTRO", Stamp());
}

// Text that does not parse stops the caller with an exception naming it, so a damaged code column
// cannot slip into the key or the XML as a zero.
int ToInteger(const std::string& text) {
    std::int64_t value = 0;
    if (!TryParseInt(Trim(text), value))
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return static_cast<int>(value);
}

// The code table's member for that text; the model's default when it is not one.
template <class Enum>
Enum Coded(Enum fallback, Enum (*convert)(bool&, std::string_view), const std::string& code) {
    // The converters report an unknown code through ok instead of throwing. Callers pass the
    // target field's present value as fallback, so an unknown code leaves that field as it was.
    bool ok = false;
    const Enum value = convert(ok, code);
    return ok ? value : fallback;
}

// True sends the loop in SendMDFe round again. Yes is also the default button.
bool AskRetry() {
    ui::Message m;
    m.title = "ATENÇÃO";
    m.text =
        "Foi detectado Erro de COMUNICAÇÃO com o Ambiente Autorizador !\r\n\r\nVerifique sua Conexao à Internet e/ou "
        "seu Certificado Digital.\r\n\r\nClique em SIM para Tentar novamente.";
    m.kind = ui::MsgKind::Warning;
    m.buttons = {ui::MsgButton::Yes, ui::MsgButton::No};
    m.defaultButton = ui::MsgButton::Yes;
    return ui::Dialogs().Show(m) == ui::MsgButton::Yes;
}

// The date with the time of day of an "hh:nn" text.
DateTime At(const DateTime& date, const std::string& hhnn) {
    // "08:30" gives hour 8 and minute 30, and "8" alone gives 8:00. Seconds are set to zero, and a
    // part that is no number throws through ToInteger.
    const std::vector<std::string> parts = Split(Trim(hhnn), ':');
    const int hour = parts.size() > 0 ? ToInteger(parts[0]) : 0;
    const int minute = parts.size() > 1 ? ToInteger(parts[1]) : 0;
    return DateTime::FromDateTime(date.Year(), date.Month(), date.Day(), hour, minute, 0);
}

// The columns hold plain integers while the code tables and the RNTRC need fixed widths: 1 at
// width 2 becomes "01", 1234 at width 8 becomes "00001234".
std::string Padded(const db::Dataset& d, const char* column, int width) {
    return PadLeft(IntToStr(d.FieldByName(column).AsInteger()), width, '0');
}

}  // namespace

// The series must exist before anything else is set up. The datasets then get their columns and
// statements and are opened without a manifest, so the form can bind to them at once.
ManifestoEngine::ManifestoEngine(app::TDM& dm, invoicing::TDM_DFE& dfe, mdfe::TQkMDFe& component, int seriesId)
    : QRYMANIFESTO(dm.CONEXAO, dm.Trans, "QRYMANIFESTO", "FormManifesto"),
      QRYMANIFESTO_MODALRODO(dm.CONEXAO, dm.Trans, "QRYMANIFESTO_MODALRODO", "FormManifesto"),
      QRYMANIFESTO_CONDUTOR(dm.CONEXAO, dm.Trans, "QRYMANIFESTO_CONDUTOR", "FormManifesto"),
      QRYMANIFESTO_MUNCARREGA(dm.CONEXAO, dm.Trans, "QRYMANIFESTO_MUNCARREGA", "FormManifesto"),
      QRYMANIFESTO_NFEDESCARREGA(dm.CONEXAO, dm.Trans, "QRYMANIFESTO_NFEDESCARREGA", "FormManifesto"),
      dm_(dm),
      dfe_(dfe),
      component_(component) {
    {
        // An unknown series id ends the construction here, before a number could be drawn from a
        // series that is not there.
        db::Query serie(dm.CONEXAO, dm.Trans, "QRYSERIE", "FormManifesto");
        serie.SQL.Add("SELECT * ");
        serie.SQL.Add("FROM SERIE");
        serie.SQL.Add("WHERE ID = :ID");
        serie.ParamByName("ID").SetAsInteger(seriesId);
        serie.Open();
        if (serie.IsEmpty()) throw std::runtime_error("Série NÃO encontrada!");
        SeriesId = seriesId;
        SeriesNumber = serie.FieldByName("SERIE").AsInteger();
    }
    // Pairs each dataset with the table it is written to. The table name serves both for the
    // declaration of the columns and for the insert and update statements, with ID as the key of
    // the update.
    const std::pair<db::Query*, const db::TableDecl*> all[] = {
        {&QRYMANIFESTO, &tables::MANIFESTO},
        {&QRYMANIFESTO_MODALRODO, &tables::MANIFESTO_MODALRODO},
        {&QRYMANIFESTO_CONDUTOR, &tables::MANIFESTO_CONDUTOR},
        {&QRYMANIFESTO_MUNCARREGA, &tables::MANIFESTO_MUNCARREGA},
        {&QRYMANIFESTO_NFEDESCARREGA, &tables::MANIFESTO_NFEDESCARREGA},
    };
    for (auto [q, table] : all) {
        q->AddFields(*table);
        const std::string name(table->name);
        dm.BuildInsertSQL(*q, name);
        dm.BuildUpdateSQL(*q, name, "ID");
    }
    // amounts as a shop reads them: two decimals and a decimal comma
    dm.SetFloatDecimals(QRYMANIFESTO.FieldByName("VALOR_CARGA"), 2);
    dm.SetFloatDecimals(QRYMANIFESTO_NFEDESCARREGA.FieldByName("VALOR_NFE"), 2);
    // These two datasets carry only a city id, and the user needs a name. The name is a calculated
    // field, added after the statements above were built. Its handler keeps a pointer to this
    // engine, so the engine must stay in place as long as the datasets are in use.
    for (db::Query* q : {&QRYMANIFESTO_MUNCARREGA, &QRYMANIFESTO_NFEDESCARREGA}) {
        q->AddField("CALC_NOME_MUNICIPIO", db::FieldType::String, 200, false, db::FieldKind::Calculated);
        q->OnCalcFields = [this](db::Dataset& d) {
            d.FieldByName("CALC_NOME_MUNICIPIO").SetAsString(CityName(d.FieldByName("ID_CIDADE").AsInteger()));
        };
    }
    // Id 0 stands for a manifest that is not stored, so this opens the five datasets empty and
    // ready for Append.
    LoadManifest(0);
}

// Reopens head and children for one id. An unknown id gives no error here, just an empty head
// dataset; EnsureLoaded turns that into an exception where a manifest is required.
void ManifestoEngine::LoadManifest(int manifestId) {
    // Must run before the Close below, since ManifestId gives 0 on a closed dataset. Reloading the
    // same manifest keeps the text of its failed send for the status line; moving to another one
    // drops it.
    if (manifestId != ManifestId()) sendFailure_.clear();
    QRYMANIFESTO.Close();
    QRYMANIFESTO.SQL.Clear();
    QRYMANIFESTO.SQL.Add("SELECT * FROM MANIFESTO");
    QRYMANIFESTO.SQL.Add("WHERE ID = :ID");
    QRYMANIFESTO.ParamByName("ID").SetAsInteger(manifestId);
    QRYMANIFESTO.Open();
    // The children are read without their inactive rows. A stored row that was switched off
    // therefore stays in its dataset until the next load, and until then the IsActive tests keep
    // it out.
    const std::pair<db::Query*, const char*> children[] = {
        {&QRYMANIFESTO_MODALRODO, "MANIFESTO_MODALRODO"},
        {&QRYMANIFESTO_CONDUTOR, "MANIFESTO_CONDUTOR"},
        {&QRYMANIFESTO_MUNCARREGA, "MANIFESTO_MUNCARREGA"},
        {&QRYMANIFESTO_NFEDESCARREGA, "MANIFESTO_NFEDESCARREGA"},
    };
    for (auto [q, table] : children) {
        q->Close();
        q->SQL.Clear();
        q->SQL.Add(std::string("SELECT * FROM ") + table);
        q->SQL.Add("WHERE ID_MANIFESTO = :ID");
        q->SQL.Add("AND ATIVO = 'S' ");
        q->SQL.Add("ORDER BY ID");
        q->ParamByName("ID").SetAsInteger(manifestId);
        q->Open();
    }
}

// Gives 0 for a closed or empty dataset, so callers can compare ids without first checking that
// something is loaded.
int ManifestoEngine::ManifestId() const {
    if (!QRYMANIFESTO.Active() || QRYMANIFESTO.IsEmpty()) return 0;
    return QRYMANIFESTO.FieldByName("ID").AsInteger();
}

bool ManifestoEngine::IsEditing() const { return QRYMANIFESTO.IsEditing(); }

// Runs one query per call and gives an empty string for an unknown city. The calculated name
// fields and BuildMDFe both go through here.
std::string ManifestoEngine::CityName(int cityId) {
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYCIDADE", "FormManifesto");
    q.SQL.Add("SELECT NOME FROM CIDADE WHERE ID = :ID");
    q.ParamByName("ID").SetAsInteger(cityId);
    q.Open();
    return q.IsEmpty() ? std::string() : Text(q, "NOME");
}

// Prepares a draft in the cache; nothing reaches the database before SaveManifest. The issuer's
// document and state registration are checked first, so a refusal leaves the manifest now on
// screen untouched.
void ManifestoEngine::NewManifest() {
    db::Query& user = dm_.QRYUSUARIO;
    if (Trim(Text(user, "DOCUMENTO")).empty()) throw std::runtime_error("Usuário do Sistema não encontrado!");
    if (Trim(Text(user, "IE")).empty())
        throw std::runtime_error("Inscrição Estadual do Emitente NÃO foi informada !");

    LoadManifest(0);
    // This number is a preview for the form: a series whose last number is 41 shows 42. It is not
    // reserved, and SaveManifest replaces it with one taken under the series lock.
    int last = 0;
    {
        db::Query q(dm_.CONEXAO, dm_.Trans, "QRYNUMERO", "FormManifesto");
        q.SQL.Add("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = :ID");
        q.ParamByName("ID").SetAsInteger(SeriesId);
        q.Open();
        last = q.FieldByName("ULTIMO_NUMERO").AsInteger();
    }
    // A single reading of the clock serves both hour columns, so emission and start of the trip
    // show the same minute.
    const DateTime now = DateTime::Now();
    db::Query& m = QRYMANIFESTO;
    m.Append();
    Set(m, "ATIVO", "S");
    Set(m, "DATA_CADASTRO", Stamp());
    m.FieldByName("DATA_EMISSAO").SetAsDateTime(DateTime::Today());
    Set(m, "HORA_EMISSAO", FormatDateTime("hh:nn", now));
    Set(m, "VERSAO_APP", dm_.AppVersion);
    m.FieldByName("DATA_INIVIAGEM").SetAsDateTime(DateTime::Today());
    Set(m, "HORA_INIVIAGEM", FormatDateTime("hh:nn", now));
    dm_.ZeroEmptyFloatFields(m, false);
    SetInt(m, "SERIE", SeriesNumber);
    SetInt(m, "NUMERO", last + 1);
    // N is the state before cancelling (C) or closing (E), which MarkCancelled, MarkClosed and
    // StoreConsultation write.
    Set(m, "SITUACAO", "N");
    SetInt(m, "MODAL", 1);
    SetInt(m, "TPEMIT", 2);
    // a company carrying its own cargo is no carrier of the transport register (ETC, TAC, CTC)
    SetInt(m, "TPTRANSP", 0);
    SetInt(m, "TPEMIS", 1);
    Set(m, "UNID_CARGA", "01");
    SetInt(m, "PRODPRED_TIPO_CARGA", 5);
    // The counters start at zero. RecalculateTotals keeps QTDE_NFE in step with the invoices; the
    // other two stay as set here.
    SetInt(m, "QTDE_CTE", 0);
    SetInt(m, "QTDE_MDFE", 0);
    SetInt(m, "QTDE_NFE", 0);
    // Origin and destination both start as the issuer's own state. The numeric code is kept with
    // two digits because it opens the access key: SP gives "35".
    const std::string uf = Trim(Text(user, "UF_CIDADE"));
    Set(m, "CODIGO_UF", PadLeft(IntToStr(pcnConversao::UFtoCUF(uf)), 2, '0'));
    Set(m, "UFINI", uf);
    Set(m, "UFFIM", uf);
    Set(m, "PRODPRED_CEP_CARREGA", OnlyDigits(Text(user, "CEP")));

    // The issuer's city is the default loading place. Posting this child does not end the edit of
    // the head row, which stays in insert mode for the form.
    AppendChild(QRYMANIFESTO_MUNCARREGA);
    SetInt(QRYMANIFESTO_MUNCARREGA, "ID_CIDADE", Int(user, "ID_CIDADE"));
    SetInt(QRYMANIFESTO_MUNCARREGA, "ID_PAIS", Int(user, "ID_PAIS"));
    QRYMANIFESTO_MUNCARREGA.Post();

    {
        // Of the active vehicles marked for automatic inclusion, the one with the lowest ID is
        // taken. The plate is set here because CopyVehicle leaves it to its caller.
        db::Query vehicle(dm_.CONEXAO, dm_.Trans, "QRYVEICULO", "FormManifesto");
        vehicle.SQL.Add("SELECT * FROM VEICULO WHERE ATIVO = 'S' AND INCLUIR_AUTOMATICO = 'S' ORDER BY ID");
        vehicle.Open();
        if (!vehicle.IsEmpty()) {
            AppendChild(QRYMANIFESTO_MODALRODO);
            Set(QRYMANIFESTO_MODALRODO, "PLACA", Text(vehicle, "PLACA"));
            CopyVehicle(vehicle);
            QRYMANIFESTO_MODALRODO.Post();
        }
    }
    {
        // Same idea for the driver: the active natural person with the lowest ID whose active
        // carrier record carries the automatic mark. Without a match no row is added, and
        // CheckManifest refuses the save until the user enters a driver.
        db::Query driver(dm_.CONEXAO, dm_.Trans, "QRYCONDUTOR", "FormManifesto");
        driver.SQL.Add("SELECT P.DOCUMENTO, P.NOME FROM PESSOA P");
        driver.SQL.Add("JOIN TRANSPORTADOR T ON T.ID_PESSOA = P.ID");
        driver.SQL.Add("WHERE P.ATIVO = 'S' AND P.TIPO = 'F' AND T.ATIVO = 'S' AND T.MANIFESTO_CONDUTOR_INCAUTOM = 'S'");
        driver.SQL.Add("ORDER BY P.ID");
        driver.Open();
        if (!driver.IsEmpty()) {
            AppendChild(QRYMANIFESTO_CONDUTOR);
            Set(QRYMANIFESTO_CONDUTOR, "CPF", Text(driver, "DOCUMENTO"));
            Set(QRYMANIFESTO_CONDUTOR, "NOME", Text(driver, "NOME"));
            QRYMANIFESTO_CONDUTOR.Post();
        }
    }
}

// A stored protocol number freezes the manifest. A refused one has no NPROT from StoreProtocol, so
// it can still be corrected and sent again.
void ManifestoEngine::EditManifest() {
    if (QRYMANIFESTO.IsEmpty()) return;
    if (!Trim(Text(QRYMANIFESTO, "NPROT")).empty())
        throw std::runtime_error("Não pode Alterar pois o Manifesto já foi Autorizado!");
    QRYMANIFESTO.Edit();
}

// Switches the head row off instead of deleting it, and leaves the child rows alone. An authorised
// manifest is refused before the user is even asked.
void ManifestoEngine::DeactivateManifest() {
    if (QRYMANIFESTO.IsEmpty()) return;
    if (!Trim(Text(QRYMANIFESTO, "NPROT")).empty())
        throw std::runtime_error("Não pode Excluir pois o Manifesto já foi Autorizado!");
    if (!ui::Confirm("Deseja mesmo Excluir o Manifesto ?")) return;
    // The flag is applied inside its own transaction, and the screen is emptied after the commit,
    // so a failed write does not look like a deletion.
    db::TransactionScope work(dm_.Trans);
    QRYMANIFESTO.Edit();
    Set(QRYMANIFESTO, "ATIVO", "N");
    QRYMANIFESTO.Post();
    QRYMANIFESTO.ApplyUpdates();
    work.Commit();
    LoadManifest(0);
}

// Leaves the form empty even when a stored manifest was being edited; to go on with it, it has to
// be loaded again.
void ManifestoEngine::CancelEdit() {
    if (!ui::Confirm("Deseja mesmo Cancelar ?")) return;
    QRYMANIFESTO.Cancel();
    LoadManifest(0);
}

// A save needs at least one active row of each child kind. The order decides which message comes
// first when several are missing, and the exception names the page so that the form can go there.
// Switched-off rows do not count: a manifest whose only driver was removed has no driver.
void ManifestoEngine::CheckManifest() {
    if (!HasActiveRow(QRYMANIFESTO_MODALRODO))
        throw ManifestCheckError(Page::Vehicle, "Dados do Veículo não informados!");
    if (!HasActiveRow(QRYMANIFESTO_CONDUTOR))
        throw ManifestCheckError(Page::Driver, "Dados do Condutor não informados!");
    if (!HasActiveRow(QRYMANIFESTO_MUNCARREGA))
        throw ManifestCheckError(Page::Loading, "Município de Carregamento não informado!");
    if (!HasActiveRow(QRYMANIFESTO_NFEDESCARREGA))
        throw ManifestCheckError(Page::Documents, "Notas Fiscais não informadas!");
}

// Makes the access key and its check digit from the head row. Number and code must already be set,
// which is why SaveManifest calls it after numbering.
void ManifestoEngine::ComposeAccessKey() {
    db::Query& m = QRYMANIFESTO;
    const DateTime emission = m.FieldByName("DATA_EMISSAO").AsDateTime();
    // A key that still agrees with the emission date is kept, so saving again does not change the
    // identity of a manifest that may already have been sent.
    if (QkDFeUtil::KeyFollowsEmission(Trim(Text(m, "CHAVE")), emission)) return;
    // a code of zero stands as eight zeros, never a fresh draw
    const int code = ToInteger(Text(m, "CODIGO_MANIFESTO"));
    // The 44 digits are state 2, year and month 4, issuer 14, model 2 (58), series 3, number 9,
    // emission type 1, code 8 and check digit 1.
    const std::string key = QkDFeUtil::GenerateAccessKey(
        ToInteger(Text(m, "CODIGO_UF")), emission, Trim(Text(dm_.QRYUSUARIO, "DOCUMENTO")), Int(m, "SERIE"),
        Int(m, "NUMERO"), 1, code == 0 ? -2 : code, 58);
    // Counting from 0, position 43 is the 44th and last digit, the check digit.
    Set(m, "DIGITO_VERIFICA", key.substr(43));
    Set(m, "CHAVE", key);
}

// Gives new child rows an id and ties them to the head. Rows with an ID above 0 are already stored
// and keep theirs, so saving again inserts no duplicates.
void ManifestoEngine::AssignChildIds(db::Query& q, const std::string& table, int manifestId) {
    for (int row = 1; row <= q.RecordCount(); ++row) {
        q.SetRecNo(row);
        if (Int(q, "ID") > 0) continue;
        q.Edit();
        SetInt(q, "ID", dm_.NextId(table, 1));
        SetInt(q, "ID_MANIFESTO", manifestId);
        q.Post();
    }
}

// Checks, posts what is being typed, then numbers and writes head and children in one transaction
// under the series lock. Either the whole manifest is stored, or the cache returns to its state
// before the attempt and the exception goes on to the form.
void ManifestoEngine::SaveManifest() {
    if (!QRYMANIFESTO.IsEditing()) throw std::runtime_error("Nenhum manifesto em edição para gravar.");
    CheckManifest();
    db::Query* const children[] = {&QRYMANIFESTO_MODALRODO, &QRYMANIFESTO_MUNCARREGA, &QRYMANIFESTO_NFEDESCARREGA,
                                   &QRYMANIFESTO_CONDUTOR};
    // Child rows still open in an editor are settled before the head is posted and before the copy
    // of the cache is taken, so the copy holds no half-open row.
    for (db::Query* q : children) q->CheckBrowseMode();
    QRYMANIFESTO.Post();

    // The cache as it stood before the attempt: a failure brings it back, so
    // the typed manifest stays and a retry numbers it afresh.
    std::vector<std::pair<db::Query*, db::Dataset::CachedRows>> kept;
    kept.emplace_back(&QRYMANIFESTO, QRYMANIFESTO.KeepCachedRows());
    for (db::Query* q : children) kept.emplace_back(q, q->KeepCachedRows());
    try {
        db::TransactionScope work(dm_.Trans);
        db::Query lock(dm_.CONEXAO, dm_.Trans, "QRYSERIE_LOCK", "FormManifesto");
        // The series row is locked before the number is taken and stays so up to the end of the
        // work. Otherwise two stations saving in the same series could read the same last number.
        invoicing::LockSeries(lock, SeriesId);
        QRYMANIFESTO.Edit();
        // Just a manifest that was not stored before gets id, number and random code. A later save
        // keeps all three, since the access key is built on the last two.
        if (Int(QRYMANIFESTO, "ID") <= 0) {
            SetInt(QRYMANIFESTO, "ID", dm_.NextId("MANIFESTO", 1));
            // Replaces the preview of NewManifest. If the form showed 42 and another station
            // stored 42 in the meantime, this manifest gets 43.
            const int number = invoicing::TakeNextNumber(dm_, SeriesId, "FormManifesto");
            SetInt(QRYMANIFESTO, "NUMERO", number);
            // The code takes eight places in the key, so 1234 is stored as "00001234".
            Set(QRYMANIFESTO, "CODIGO_MANIFESTO", PadLeft(IntToStr(QkDFeUtil::GenerateRandomCode(number)), 8, '0'));
        }
        // Once a protocol exists, the key is the one the authority knows and must not be made
        // again.
        if (Trim(Text(QRYMANIFESTO, "NPROT")).empty()) ComposeAccessKey();
        QRYMANIFESTO.Post();
        QRYMANIFESTO.ApplyUpdates();
        // The head is written before its children because they carry its id, which a new manifest
        // received a few lines above.
        const int id = ManifestId();
        AssignChildIds(QRYMANIFESTO_MODALRODO, "MANIFESTO_MODALRODO", id);
        AssignChildIds(QRYMANIFESTO_MUNCARREGA, "MANIFESTO_MUNCARREGA", id);
        AssignChildIds(QRYMANIFESTO_NFEDESCARREGA, "MANIFESTO_NFEDESCARREGA", id);
        AssignChildIds(QRYMANIFESTO_CONDUTOR, "MANIFESTO_CONDUTOR", id);
        // Writes new, changed and switched-off child rows alike; up to here the removals existed
        // just in the cache.
        for (db::Query* q : children) q->ApplyUpdates();
        lock.Close();
        work.Commit();
    } catch (...) {
        // After the restore the head goes back into edit mode: the user can correct and save
        // again, and SaveManifest refuses to run without it.
        for (auto& [q, rows] : kept) q->RestoreCachedRows(std::move(rows));
        QRYMANIFESTO.Edit();
        throw;
    }
}

// Adds an invoice with its city, value and weight, then brings the totals up to date. Outside an
// edit it returns without a message.
void ManifestoEngine::AddNFe(int noteId) {
    if (!QRYMANIFESTO.IsEditing()) return;
    db::Query note(dm_.CONEXAO, dm_.Trans, "QRYNOTA", "FormManifesto");
    // The left join keeps an invoice that has no active recipient in the result, with a null city,
    // so it meets the message about the missing city below. An unknown invoice id ends in the same
    // message.
    note.SQL.Add("SELECT N.ID, N.NFE_CHAVE, N.NFE_PROTOCOLO, N.VALOR_TOTAL_NOTA, D.ID_CIDADE, D.ID_PAIS, D.CEP FROM NOTA N");
    note.SQL.Add("LEFT JOIN NOTA_DESTINATARIO D ON D.ID_NOTA = N.ID AND D.ATIVO = 'S'");
    note.SQL.Add("WHERE N.ID = :ID");
    note.ParamByName("ID").SetAsInteger(noteId);
    note.Open();
    // The city is required because BuildMDFe groups the invoices by the city where they are
    // unloaded.
    if (note.IsEmpty() || note.FieldByName("ID_CIDADE").IsNull() || Int(note, "ID_CIDADE") <= 0)
        throw std::runtime_error("O destinatário da Nota Fiscal selecionada NÃO tem Cidade!");
    const std::string key = Trim(Text(note, "NFE_CHAVE"));
    db::Query& docs = QRYMANIFESTO_NFEDESCARREGA;
    // The comparison is by access key and skips inactive rows, so an invoice removed earlier in
    // this edit can be added again.
    for (int row = 1; row <= docs.RecordCount(); ++row) {
        docs.SetRecNo(row);
        if (IsActive(docs) && Trim(Text(docs, "NFE_CHAVE")) == key)
            throw std::runtime_error("Nota Fiscal já foi incluída no Manifesto!");
    }
    // Gross weight of the invoice is the sum of its active volumes: 10.5 kg and 4.5 kg give 15 kg.
    Money weight;
    {
        db::Query volumes(dm_.CONEXAO, dm_.Trans, "QRYVOLUME", "FormManifesto");
        volumes.SQL.Add("SELECT PESO_BRUTO_KG FROM NOTA_TRANSPVOLUME WHERE ID_NOTA = :ID AND ATIVO = 'S'");
        volumes.ParamByName("ID").SetAsInteger(noteId);
        volumes.Open();
        for (volumes.First(); !volumes.Eof(); volumes.Next())
            weight += Money::FromDouble(volumes.FieldByName("PESO_BRUTO_KG").AsFloat());
    }
    AppendChild(docs);
    SetInt(docs, "ID_NOTA", noteId);
    Set(docs, "NFE_CHAVE", key);
    SetInt(docs, "ID_CIDADE", Int(note, "ID_CIDADE"));
    SetInt(docs, "ID_PAIS", Int(note, "ID_PAIS"));
    docs.FieldByName("VALOR_NFE").SetAsFloat(note.FieldByName("VALOR_TOTAL_NOTA").AsFloat());
    docs.FieldByName("PESO_BRUTO").SetAsFloat(weight.ToDouble());
    docs.Post();
    // Just a warning: the row is already posted and stays, so the manifest can be prepared while
    // the invoice waits for its authorisation.
    if (Trim(Text(note, "NFE_PROTOCOLO")).empty())
        ui::ShowWarning("A NF-e " + key + " ainda NÃO foi autorizada!\r\n\r\n"
                        "A SEFAZ recusa o Manifesto com a chave de uma nota não autorizada: "
                        "envie a NF-e antes de enviar o Manifesto.");

    // The first invoice decides the predominant product, taken from its first active item. Later
    // invoices find PRODPRED_PRODUTO filled and leave it alone, so what the user typed there stays
    // as well.
    if (Trim(Text(QRYMANIFESTO, "PRODPRED_PRODUTO")).empty()) {
        db::Query item(dm_.CONEXAO, dm_.Trans, "QRYITEM", "FormManifesto");
        item.SQL.Add("SELECT NOME_PRODUTO, CODIGO_BARRAS, NCM FROM NOTA_ITEM WHERE ID_NOTA = :ID AND ATIVO = 'S'");
        item.SQL.Add("ORDER BY NUM_ITEM, ID");
        item.ParamByName("ID").SetAsInteger(noteId);
        item.Open();
        if (!item.IsEmpty()) {
            Set(QRYMANIFESTO, "PRODPRED_PRODUTO", Text(item, "NOME_PRODUTO"));
            Set(QRYMANIFESTO, "PRODPRED_CEAN", Text(item, "CODIGO_BARRAS"));
            Set(QRYMANIFESTO, "PRODPRED_NCM", Text(item, "NCM"));
        }
        // The unloading postcode follows the recipient of that same invoice, even when the invoice
        // has no active item.
        Set(QRYMANIFESTO, "PRODPRED_CEP_DESCARREGA", OnlyDigits(Text(note, "CEP")));
    }
    RecalculateTotals();
}

// A row that was not stored simply disappears. A stored one has to stay in the dataset with ATIVO
// at N, so that SaveManifest can write the removal.
void ManifestoEngine::RemoveCurrentNFe() {
    db::Query& docs = QRYMANIFESTO_NFEDESCARREGA;
    if (!QRYMANIFESTO.IsEditing() || docs.IsEmpty()) return;
    if (!ui::Confirm("Deseja mesmo Excluir ?")) return;
    if (Int(docs, "ID") <= 0) {
        docs.Delete();
    } else {
        docs.Edit();
        Set(docs, "ATIVO", "N");
        docs.Post();
    }
    // the authority refuses a manifest whose totals miss a document's removal
    RecalculateTotals();
}

// Adds up weight, value and count anew from the active invoices instead of adjusting the old
// totals, so adding and removing cannot drift apart. With invoices of 100.00 and 50.00 and the
// first one switched off, the value is 50.00 and the count 1. It writes to the head row, hence the
// edit mode.
void ManifestoEngine::RecalculateTotals() {
    if (!QRYMANIFESTO.IsEditing()) return;
    db::Query& docs = QRYMANIFESTO_NFEDESCARREGA;
    Money weight, value;
    int count = 0;
    for (int row = 1; row <= docs.RecordCount(); ++row) {
        docs.SetRecNo(row);
        if (!IsActive(docs)) continue;
        weight += Money::FromDouble(docs.FieldByName("PESO_BRUTO").AsFloat());
        value += Money::FromDouble(docs.FieldByName("VALOR_NFE").AsFloat());
        ++count;
    }
    QRYMANIFESTO.FieldByName("PESOBRUTO_CARGA").SetAsFloat(weight.ToDouble());
    QRYMANIFESTO.FieldByName("VALOR_CARGA").SetAsFloat(value.ToDouble());
    SetInt(QRYMANIFESTO, "QTDE_NFE", count);
    // The loop left the cursor on the last row; the grid goes back to the first.
    if (!docs.IsEmpty()) docs.First();
}

// Opens the active vehicle for change, or starts one when there is none, so the form works with a
// single active vehicle. HasActiveRow has already put the cursor on the row that Edit opens.
void ManifestoEngine::EditVehicle() {
    db::Query& v = QRYMANIFESTO_MODALRODO;
    if (!QRYMANIFESTO.IsEditing() || v.IsEditing()) return;
    if (!HasActiveRow(v))
        AppendChild(v);
    else
        v.Edit();
    // For a manifest not stored yet this is 0; AssignChildIds puts in the real id when it is
    // saved.
    SetInt(v, "ID_MANIFESTO", ManifestId());
}

// Copies the register's data into the vehicle row, which must already be in insert or edit mode.
// Plate and Post are left to the caller.
void ManifestoEngine::CopyVehicle(db::Query& vehicle) {
    db::Query& v = QRYMANIFESTO_MODALRODO;
    Set(v, "RENAVAM", Text(vehicle, "RENAVAM"));
    Set(v, "UFLICENCIADO", Text(vehicle, "UFLICENCIADO"));
    for (const char* column : {"TARA", "CAPKG", "CAPM3", "TPROD", "TPCAR"}) SetInt(v, column, Int(vehicle, column));
    // The owner's document goes by its length: 11 digits is a CPF, 14 a CNPJ. Both columns are
    // cleared first, otherwise changing from a company's vehicle to a person's would leave the old
    // CNPJ, which BuildMDFe prefers. Another length leaves both empty.
    const std::string document = Trim(Text(vehicle, "PROP_DOCUMENTO"));
    v.FieldByName("PROP_CPF").Clear();
    v.FieldByName("PROP_CNPJ").Clear();
    if (document.size() == 11) Set(v, "PROP_CPF", document);
    if (document.size() == 14) Set(v, "PROP_CNPJ", document);
    // Passed on as field values, not through Int or Text, because BuildMDFe tells a null
    // PROP_RNTRC from a number.
    for (const char* column : {"PROP_RNTRC", "PROP_NOME", "PROP_IE", "PROP_TPPROP", "PROP_UF"})
        v.FieldByName(column).SetValue(vehicle.FieldByName(column).GetValue());
}

// Ends the edit begun by EditVehicle: a known plate fills and posts the row, an empty one cancels
// it, and an unknown one cancels it and throws. The cancel leaves the earlier vehicle in place, or
// no row if it was new.
void ManifestoEngine::VehiclePlateEntered(const std::string& plate) {
    db::Query& v = QRYMANIFESTO_MODALRODO;
    if (!v.IsEditing()) return;
    const std::string typed = Trim(plate);
    if (typed.empty()) {
        v.Cancel();
        return;
    }
    db::Query vehicle(dm_.CONEXAO, dm_.Trans, "QRYVEICULO", "FormManifesto");
    vehicle.SQL.Add("SELECT * FROM VEICULO WHERE PLACA = :PLACA");
    vehicle.ParamByName("PLACA").SetAsString(typed);
    vehicle.Open();
    if (vehicle.IsEmpty()) {
        v.Cancel();
        // dropping a typed plate without a word leaves the user guessing
        throw std::runtime_error("Veículo não cadastrado: " + typed);
    }
    Set(v, "PLACA", typed);
    CopyVehicle(vehicle);
    v.Post();
}

// Starts a driver row and leaves it open. PickDriver or the user's typing fills it, and SaveDriver
// checks and posts it.
void ManifestoEngine::NewDriver() {
    if (!QRYMANIFESTO.IsEditing()) return;
    AppendChild(QRYMANIFESTO_CONDUTOR);
}

// Fills the open driver row from the register without posting it. A company is refused, because a
// driver is identified by a CPF.
void ManifestoEngine::PickDriver(int personId) {
    db::Query& d = QRYMANIFESTO_CONDUTOR;
    if (!d.IsEditing()) return;
    db::Query person(dm_.CONEXAO, dm_.Trans, "QRYPESSOA", "FormManifesto");
    person.SQL.Add("SELECT TIPO, DOCUMENTO, NOME FROM PESSOA WHERE ID = :ID");
    person.ParamByName("ID").SetAsInteger(personId);
    person.Open();
    if (person.IsEmpty() || Trim(Text(person, "TIPO")) != "F") throw std::runtime_error("Deve selecionar Pessoa Física!");
    Set(d, "CPF", Text(person, "DOCUMENTO"));
    Set(d, "NOME", Text(person, "NOME"));
}

// The cleaned values go back into the row before they are checked. When a check throws, the row is
// still open, so the user corrects what is on screen instead of typing it again.
void ManifestoEngine::SaveDriver() {
    db::Query& d = QRYMANIFESTO_CONDUTOR;
    if (!d.IsEditing()) return;
    const std::string cpf = OnlyDigits(Text(d, "CPF"));
    Set(d, "CPF", cpf);
    Set(d, "NOME", Trim(Text(d, "NOME")));
    // ValidateCPF answers with the text of the problem, and an empty answer means the number is
    // accepted.
    if (const std::string problem = ValidateCPF(cpf); !problem.empty()) throw std::runtime_error(problem);
    if (Text(d, "NOME").empty()) throw std::runtime_error("Informe o Nome do Condutor!");
    d.Post();
}

// Treats new and stored rows as RemoveCurrentNFe does. No total depends on the drivers, so nothing
// is recalculated.
void ManifestoEngine::RemoveCurrentDriver() {
    db::Query& d = QRYMANIFESTO_CONDUTOR;
    if (!QRYMANIFESTO.IsEditing() || d.IsEmpty()) return;
    if (!ui::Confirm("Deseja mesmo Excluir ?")) return;
    if (Int(d, "ID") <= 0) {
        d.Delete();
        return;
    }
    d.Edit();
    Set(d, "ATIVO", "N");
    d.Post();
}

// Keeps the loaded manifest when it is the one asked for, and loads it otherwise. After this call
// the head dataset has a row, or an exception was thrown.
void ManifestoEngine::EnsureLoaded(int manifestId) {
    if (QRYMANIFESTO.IsEmpty() || ManifestId() != manifestId) LoadManifest(manifestId);
    if (QRYMANIFESTO.IsEmpty()) throw std::runtime_error("Manifesto não encontrado: " + IntToStr(manifestId));
}

// Common frame for recording an event on a stored manifest: load it, let fill set the columns,
// then post and commit. A return inside fill leaves just the lambda, so the columns set before it
// are still written. On failure the pending changes are dropped, so the screen does not show an
// event that was not stored.
void ManifestoEngine::WriteRow(int manifestId, const std::function<void()>& fill) {
    EnsureLoaded(manifestId);
    try {
        db::TransactionScope work(dm_.Trans);
        QRYMANIFESTO.Edit();
        fill();
        QRYMANIFESTO.Post();
        QRYMANIFESTO.ApplyUpdates();
        work.Commit();
    } catch (...) {
        QRYMANIFESTO.CancelUpdates();
        throw;
    }
}

// Code and reason are recorded whatever the answer; protocol, time and XML just for an
// authorisation. Since NPROT locks the manifest against editing, a refusal such as cStat 204
// leaves it open for correction.
void ManifestoEngine::StoreProtocol(int manifestId, int cStat, const std::string& xml, const std::string& when,
                                   const std::string& protocol, const std::string& reason) {
    WriteRow(manifestId, [&] {
        SetInt(QRYMANIFESTO, "CSTAT", cStat);
        Set(QRYMANIFESTO, "XMOTIVO", reason);
        // a denial carries a protocol too; only an authorisation may count as one
        if (!IsAuthorisation(cStat)) return;
        Set(QRYMANIFESTO, "NPROT", protocol);
        Set(QRYMANIFESTO, "DHRECBTO", when);
        Set(QRYMANIFESTO, "ARQ_XML", xml);
    });
}

// Brings the row in line with what the authority holds: 100 and 150 are stored as an
// authorisation, 101 sets the state to C and 132 to E, and another code changes nothing but the
// code and reason columns.
void ManifestoEngine::StoreConsultation(int manifestId, int cStat, const std::string& xml,
                                        const std::string& authorisedAt, const std::string& authorisation,
                                        const std::string& reason) {
    if (IsAuthorisation(cStat)) {
        StoreProtocol(manifestId, cStat, xml, authorisedAt, authorisation, reason);
        return;
    }
    WriteRow(manifestId, [&] {
        SetInt(QRYMANIFESTO, "CSTAT", cStat);
        Set(QRYMANIFESTO, "XMOTIVO", reason);
        if (cStat != 101 && cStat != 132) return;
        Set(QRYMANIFESTO, "SITUACAO", cStat == 101 ? "C" : "E");
        // An answer without the authorisation's protocol must not blank the number already stored.
        if (!Trim(authorisation).empty()) {
            Set(QRYMANIFESTO, "NPROT", authorisation);
            Set(QRYMANIFESTO, "DHRECBTO", authorisedAt);
        }
        // the XML loaded for the consult holds no protocol: a stored processed one stays
        if (QRYMANIFESTO.FieldByName("ARQ_XML").AsString().empty()) Set(QRYMANIFESTO, "ARQ_XML", xml);
    });
}

// Changes state and reason alone. The protocol number stays, so a cancelled manifest remains
// closed to editing and exclusion.
void ManifestoEngine::MarkCancelled(int manifestId, const std::string& justification) {
    WriteRow(manifestId, [&] {
        Set(QRYMANIFESTO, "SITUACAO", "C");
        Set(QRYMANIFESTO, "CANCELA_MOTIVO", justification);
    });
}

// Records where the trip ended, along with the state E.
void ManifestoEngine::MarkClosed(int manifestId, int cityId, int countryId) {
    WriteRow(manifestId, [&] {
        Set(QRYMANIFESTO, "SITUACAO", "E");
        SetInt(QRYMANIFESTO, "ENCERRA_ID_CIDADE", cityId);
        SetInt(QRYMANIFESTO, "ENCERRA_ID_PAIS", countryId);
    });
}


// Fills the component's model from the loaded rows and generates the XML. It reads the datasets,
// not the database, for the manifest itself, so the right manifest must be loaded first.
void ManifestoEngine::BuildMDFe() {
    using mdfe::mdlRodoviario;
    // Settings come first because the environment written to the XML is read from the component's
    // configuration further down.
    dfe_.LoadAllSettings();
    if (QRYMANIFESTO.IsEmpty()) throw std::runtime_error("Manifesto Não selecionado !");
    mdfe::TManifestos& manifests = component_.Manifestos();
    // The list is emptied so that this manifest becomes item 0, the one SendMDFe, Consulted and
    // ConcludeProtocol work on.
    manifests.Clear();
    mdfe::TMDFe& d = manifests.Add().MDFe;
    const db::Query& m = QRYMANIFESTO;
    db::Query& user = dm_.QRYUSUARIO;

    mdfe::TIde& ide = d.Ide;
    ide.cUF = ToInteger(Text(m, "CODIGO_UF"));
    ide.tpAmb = component_.Configuracoes().WebServices().Ambiente;
    ide.mod = "58";
    ide.serie = Int(m, "SERIE");
    ide.nMDF = Int(m, "NUMERO");
    ide.cMDF = ToInteger(Text(m, "CODIGO_MANIFESTO"));
    ide.cDV = ToInteger(Text(m, "DIGITO_VERIFICA"));
    ide.tpEmit = Coded(ide.tpEmit, &mdfe::StrToTpEmitente, Text(m, "TPEMIT"));
    // Null and 0 both mean that no carrier type applies, and the model's default stays.
    // NewManifest stores 0 for this reason.
    if (!m.FieldByName("TPTRANSP").IsNull() && Int(m, "TPTRANSP") > 0)
        ide.tpTransp = Coded(ide.tpTransp, &mdfe::StrToTpTransp, Text(m, "TPTRANSP"));
    ide.modal = Coded(ide.modal, &mdfe::StrToModal, Text(m, "MODAL"));
    ide.dhEmi = At(m.FieldByName("DATA_EMISSAO").AsDateTime(), Text(m, "HORA_EMISSAO"));
    const DateTime start = m.FieldByName("DATA_INIVIAGEM").AsDateTime();
    // The start of the trip is optional and needs both a date and an hour; with one of them
    // missing it is left out.
    if (!start.IsEmpty() && start.ToSerial() > 0 && !Trim(Text(m, "HORA_INIVIAGEM")).empty())
        ide.dhIniViagem = At(start, Text(m, "HORA_INIVIAGEM"));
    ide.tpEmis = Coded(ide.tpEmis, &pcnConversao::StrToTpEmis, Text(m, "TPEMIS"));
    ide.procEmi = procEmi0;
    ide.verProc = Text(m, "VERSAO_APP");
    ide.UFIni = Trim(Text(m, "UFINI"));
    ide.UFFim = Trim(Text(m, "UFFIM"));
    db::Query& loading = QRYMANIFESTO_MUNCARREGA;
    // Inactive rows are skipped here as in the driver and invoice loops, since a removed row stays
    // in the dataset until the next load.
    for (int row = 1; row <= loading.RecordCount(); ++row) {
        loading.SetRecNo(row);
        if (!IsActive(loading)) continue;
        auto& item = ide.infMunCarrega.New();
        item.cMunCarrega = Int(loading, "ID_CIDADE");
        item.xMunCarrega = CityName(item.cMunCarrega);
    }
    // The states crossed on the way, in the order of the list. Blank pieces are skipped, so
    // "MG;BA;" gives MG and BA and no empty third entry.
    for (const std::string& uf : Split(Trim(Text(m, "LISTA_UF_PERCURSO")), ';'))
        if (!Trim(uf).empty()) ide.infPercurso.New().UFPer = Trim(uf);

    mdfe::Temit& emit = d.Emit;
    emit.CNPJCPF = Text(user, "DOCUMENTO");
    emit.IE = Text(user, "IE");
    emit.xNome = Text(user, "NOME");
    emit.xFant = Text(user, "FANTASIA");
    mdfe::TenderEmit& address = emit.enderEmit;
    address.xLgr = Text(user, "ENDERECO");
    address.nro = Text(user, "ENDER_NUMERO");
    address.xCpl = Text(user, "ENDER_COMPLEMENTO");
    address.xBairro = Text(user, "ENDER_BAIRRO");
    address.cMun = Int(user, "ID_CIDADE");
    address.xMun = Text(user, "NOME_CIDADE");
    address.CEP = ToInteger(Text(user, "CEP"));
    address.UF = Trim(Text(user, "UF_CIDADE"));
    address.fone = Text(user, "CONTATO_FONE1");
    address.email = Text(user, "CONTATO_EMAIL1");

    {
        db::Query tech(dm_.CONEXAO, dm_.Trans, "QRYINFRESPTEC", "DM");
        tech.SQL.Add("SELECT P.DOCUMENTO, P.CONTATO_NOME, P.CONTATO_FONE1, P.CONTATO_EMAIL1 ");
        tech.SQL.Add("FROM PESSOA P");
        tech.SQL.Add("JOIN RESPONSTECNICO R ON (R.ID_PESSOA = P.ID)");
        tech.SQL.Add("WHERE P.TIPO = 'J' ");
        tech.SQL.Add(" AND P.ATIVO = 'S' ");
        tech.SQL.Add(" AND R.ATIVO = 'S' ");
        tech.Open();
        if (!tech.IsEmpty()) {
            const std::string cnpj = Text(tech, "DOCUMENTO"), name = Text(tech, "CONTATO_NOME"),
                              mail = Text(tech, "CONTATO_EMAIL1"), phone = Text(tech, "CONTATO_FONE1");
            // The technical contact is written whole or not at all: a missing document, name, mail
            // or phone leaves the group out.
            if (!cnpj.empty() && !name.empty() && !mail.empty() && !phone.empty()) {
                d.infRespTec.CNPJ = cnpj;
                d.infRespTec.xContato = name;
                d.infRespTec.email = mail;
                d.infRespTec.fone = phone;
            }
        }
    }

    db::Query& vehicle = QRYMANIFESTO_MODALRODO;
    // The road group is written for the road mode alone. HasActiveRow leaves the cursor on the
    // active vehicle, and the lines below read from that row, so nothing in between may move it.
    if (ide.modal == mdlRodoviario && HasActiveRow(vehicle)) {
        mdfe::Trodo& rodo = d.rodo;
        // The issuer is entered as its own hirer, with the name and document already placed in the
        // issuer group.
        auto& hirer = rodo.infANTT.infContratante.New();
        hirer.xNome = emit.xNome;
        hirer.CNPJCPF = emit.CNPJCPF;
        // A missing register number stays empty; padding it would turn it into eight zeros that
        // look like a real one.
        const std::string rntrc =
            vehicle.FieldByName("PROP_RNTRC").IsNull() ? std::string() : Padded(vehicle, "PROP_RNTRC", 8);
        rodo.RNTRC = rntrc;
        mdfe::TveicTracao& tractor = rodo.veicTracao;
        tractor.cInt = Text(vehicle, "PLACA");
        tractor.placa = Text(vehicle, "PLACA");
        tractor.RENAVAM = Text(vehicle, "RENAVAM");
        tractor.tara = Int(vehicle, "TARA");
        tractor.capKG = Int(vehicle, "CAPKG");
        tractor.capM3 = Int(vehicle, "CAPM3");
        tractor.tpRod = Coded(tractor.tpRod, &pcnConversao::StrToTpRod, Padded(vehicle, "TPROD", 2));
        tractor.tpCar = Coded(tractor.tpCar, &pcnConversao::StrToTpCar, Padded(vehicle, "TPCAR", 2));
        tractor.UF = Trim(Text(vehicle, "UFLICENCIADO"));
        // The owner's name decides whether the owner group exists. A filled CNPJ wins over the
        // CPF.
        if (!Trim(Text(vehicle, "PROP_NOME")).empty()) {
            mdfe::Tprop& owner = tractor.prop;
            owner.xNome = Text(vehicle, "PROP_NOME");
            owner.CNPJCPF = !Trim(Text(vehicle, "PROP_CNPJ")).empty() ? Text(vehicle, "PROP_CNPJ")
                                                                      : Text(vehicle, "PROP_CPF");
            owner.IE = Text(vehicle, "PROP_IE");
            owner.RNTRC = rntrc;
            owner.UF = Trim(Text(vehicle, "PROP_UF"));
            owner.tpProp = Coded(owner.tpProp, &pcnConversao::StrToTpProp, Text(vehicle, "PROP_TPPROP"));
        }
        db::Query& drivers = QRYMANIFESTO_CONDUTOR;
        for (int row = 1; row <= drivers.RecordCount(); ++row) {
            drivers.SetRecNo(row);
            if (!IsActive(drivers)) continue;
            auto& driver = tractor.condutor.New();
            driver.xNome = Text(drivers, "NOME");
            driver.CPF = Text(drivers, "CPF");
        }
    }

    db::Query& docs = QRYMANIFESTO_NFEDESCARREGA;
    for (int row = 1; row <= docs.RecordCount(); ++row) {
        docs.SetRecNo(row);
        if (!IsActive(docs)) continue;
        const int city = Int(docs, "ID_CIDADE");
        // Invoices are gathered under their unloading city, and a city not met before gets a new
        // entry. Invoices for cities A, B and A give two places, A with two keys and B with one.
        mdfe::TinfMunDescargaCollectionItem* place = nullptr;
        for (int i = 0; i < d.infDoc.infMunDescarga.Count() && !place; ++i)
            if (d.infDoc.infMunDescarga.Items(i).cMunDescarga == city) place = &d.infDoc.infMunDescarga.Items(i);
        if (!place) {
            place = &d.infDoc.infMunDescarga.New();
            place->cMunDescarga = city;
            place->xMunDescarga = CityName(city);
        }
        place->infNFe.New().chNFe = Trim(Text(docs, "NFE_CHAVE"));
    }

    if (!m.FieldByName("PRODPRED_TIPO_CARGA").IsNull()) {
        mdfe::TprodPred& product = d.prodPred;
        product.tpCarga = Coded(product.tpCarga, &mdfe::StrToTpCarga, Padded(m, "PRODPRED_TIPO_CARGA", 2));
        product.xProd = Text(m, "PRODPRED_PRODUTO");
        product.cEAN = Text(m, "PRODPRED_CEAN");
        product.NCM = Text(m, "PRODPRED_NCM");
        // The loading and unloading postcodes go out just for a manifest with a single invoice.
        // The test uses the stored count, so it depends on RecalculateTotals having run after the
        // last change.
        if (Int(m, "QTDE_NFE") == 1) {
            if (!Trim(Text(m, "PRODPRED_CEP_CARREGA")).empty())
                product.infLocalCarrega.CEP = ToInteger(Text(m, "PRODPRED_CEP_CARREGA"));
            if (!Trim(Text(m, "PRODPRED_CEP_DESCARREGA")).empty())
                product.infLocalDescarrega.CEP = ToInteger(Text(m, "PRODPRED_CEP_DESCARREGA"));
        }
    }

    // The totals come from the head row and are not added up again here, so they must match the
    // active invoices listed above.
    d.tot.qNFe = Int(m, "QTDE_NFE");
    d.tot.qCTe = Int(m, "QTDE_CTE");
    d.tot.qMDFe = Int(m, "QTDE_MDFE");
    d.tot.vCarga = Money::FromDouble(m.FieldByName("VALOR_CARGA").AsFloat());
    d.tot.cUnid = Coded(d.tot.cUnid, &pcnConversao::StrToUnidMed, Trim(Text(m, "UNID_CARGA")));
    d.tot.qCarga = Money::FromDouble(m.FieldByName("PESOBRUTO_CARGA").AsFloat());
    // Comes last because the XML is made from the fields set above. SendMDFe then reads the
    // manifest's alerts before it transmits.
    manifests.Items(0).GenerateXml();
}

namespace {

// Builds the detail text shown beside the status. An answer without a time of receipt gives an
// empty value on that line.
std::string ProtocolLines(const mdfe::TMDFeRecepcao& reception, const mdfe::TProcMDFeValues& p) {
    return "\r\nVersão: " + p.verAplic + "\r\nAmbiente: " + pcnConversao::TpAmbToStr(p.tpAmb) +
           "\r\nStatus: " + IntToStr(p.cStat) + "\r\nMotivo: " + p.xMotivo + "\r\nCód.UF:" + IntToStr(reception.cUF) +
           "\r\nChave de Acesso NFe: " + p.chMDFe + "\r\nData e hora Recebimento: " +
           (p.dhRecbto.IsEmpty() ? std::string() : FormatDateTime("dd/mm/yyyy hh:nn:ss", p.dhRecbto)) +
           "\r\nNúmero Protocolo: " + p.nProt + "\r\nDigVal: =" + p.digVal + "\r\n";
}

}  // namespace

// Shared end of a direct send and of a consult that found the manifest authorised. It shows the
// answer, stores it, and then prints and mails. Storing comes first so that a failing printer or
// mail server cannot lose the protocol.
void ManifestoEngine::ConcludeProtocol(int manifestId, std::string& step, const std::string& detail) {
    mdfe::Manifesto& manifest = component_.Manifestos().Items(0);
    const mdfe::TProcMDFeValues& p = manifest.MDFe.procMDFe;
    const bool authorised = IsAuthorisation(p.cStat);
    if (authorised)
        invoicing::StatusPort->ShowStatus(true, "Gravando Protocolo " + p.nProt, detail);
    else
        invoicing::StatusPort->ShowStatus(false, p.xMotivo, detail);
    StoreProtocol(manifestId, p.cStat, manifest.XmlText(),
                  p.dhRecbto.IsEmpty() ? std::string() : FormatDateTime("yyyy-mm-dd hh:nn", p.dhRecbto), p.nProt,
                  p.xMotivo);
    // A refusal ends here with its code and reason in sendFailure_; nothing is printed or mailed.
    if (!authorised) {
        sendFailure_ = "Envio recusado: " + IntToStr(p.cStat) + " - " + p.xMotivo;
        return;
    }
    // The caller's step text changes now, so an error from here on is reported as one of printing
    // and not of sending.
    step = "Imprimindo";
    // the DAMDFE prints where a printer is linked to the component
    if (manifest.Confirmed() && component_.DAMDFE() != nullptr) manifest.Print();
    if (manifest.Confirmed() && dfe_.IsAutoEmailMDFeEnabled()) dfe_.EmailMDFe("");
}

// Asks the authority whether the manifest of an earlier attempt was authorised after all. True
// means it was and has been concluded; false lets SendMDFe transmit it again.
bool ManifestoEngine::Consulted(int manifestId, std::string& step) {
    mdfe::TMDFeConsulta& consult = component_.WebServices().Consulta;
    mdfe::Manifesto& manifest = component_.Manifestos().Items(0);
    step = "Consultando Manifesto " + manifest.Key();
    invoicing::StatusPort->ShowStatus(false, step, "");
    consult.Clear();
    consult.SetAccessKey(manifest.Key());
    consult.Execute();
    if (!IsAuthorisation(consult.cStat)) return false;
    ConcludeProtocol(manifestId, step, "");
    return true;
}

// Sends the manifest BuildMDFe prepared and repeats for as long as the user wants after an error.
// A refusal is an answer, not an error: it is recorded and ends the loop. The outcome is not
// returned but left in the stored row and in sendFailure_, which is cleared at the start.
void ManifestoEngine::SendMDFe(int manifestId) {
    mdfe::TManifestos& manifests = component_.Manifestos();
    if (manifests.Count() == 0) throw std::runtime_error("Manifesto Não selecionado !");
    mdfe::Manifesto& manifest = manifests.Items(0);
    sendFailure_.clear();
    // the writer's alerts are what the authority would refuse: nothing leaves with them
    if (!Trim(manifest.Alerts).empty()) {
        invoicing::StatusPort->ShowStatus(false, "Manifesto com pendências, não enviado", manifest.Alerts);
        sendFailure_ = "Manifesto com pendências, não enviado: " + OneLine(manifest.Alerts);
        return;
    }
    // Tells a first attempt from a repeated one. It stays outside the loop so that it outlives the
    // exception of a failed attempt.
    bool requestLeft = false;
    std::string step;
    for (;;) {
        try {
            // After a lost answer the authority may already hold the manifest, so a repeat
            // consults first and sends again just when it finds no authorisation. The same path
            // serves a failure while printing: the manifest is found authorised and concluded
            // without a second transmission.
            if (requestLeft && Consulted(manifestId, step)) return;
            step = "Enviando Manifesto";
            invoicing::StatusPort->ShowStatus(false, step, "");
            mdfe::TMDFeRecepcao& reception = component_.WebServices().Recepcao;
            reception.Clear();
            reception.BatchId = "1";
            reception.Synchronous = true;
            // Set before Execute, because an exception during the call does not tell whether the
            // request arrived.
            requestLeft = true;
            const bool authorised = reception.Execute();
            const mdfe::TProcMDFeValues& p = manifest.MDFe.procMDFe;
            if (!authorised) {
                // a denial comes with its protocol: its code and text are kept, never as an authorisation
                if (!Trim(reception.AccessKey).empty())
                    StoreProtocol(manifestId, reception.cStat, manifest.XmlText(), "", "", reception.xMotivo);
                invoicing::StatusPort->ShowStatus(false, reception.xMotivo,
                                                  "cStat=" + IntToStr(reception.cStat) + "\r\nxMotivo=" + reception.xMotivo);
                sendFailure_ = "Envio recusado: " + IntToStr(reception.cStat) + " - " + reception.xMotivo;
                return;
            }
            ConcludeProtocol(manifestId, step, ProtocolLines(reception, p));
            return;
        } catch (const std::exception& e) {
            // Ends database work the failed attempt left pending before the question below waits
            // for the user, so no transaction stays open meanwhile.
            dm_.RollbackRetaining();
            invoicing::StatusPort->ShowStatus(false, step, e.what());
            if (!AskRetry()) {
                // nothing was stored: the form's status line is the only trace the send leaves
                sendFailure_ = "Falha no envio (" + step + "): " + OneLine(e.what());
                return;
            }
            // Takes the error text off the display before the next attempt begins.
            invoicing::StatusPort->ShowStatus(false, step, "");
        }
    }
}

}  // namespace qk::manifest
