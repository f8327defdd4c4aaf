/*
 * Opens a bank's remittance, turns its saved titles into boletos, and writes the remittance file
 * with its PDF. Titles pass from database rows through AddTitleFromRow into the one shared
 * QkBoleto1, which Configure must empty and set up before any are added. Generation locks the
 * remittance row, reserves a file name in a separate transaction, prepares both files, commits the
 * database, and only then gives the files their names. The bytes kept in the database let another
 * station write the same file again. The remaining methods preview titles, and find or renew
 * settings that no longer match the bank.
 */
#include "boleto/screens/BoletoRemessaEngine.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

#include <QString>
#include <QSysInfo>
#include <sstream>
#include <stdexcept>

#include "app/DM.h"
#include "boleto/Banco.h"
#include "boleto/RemessaNome.h"
#include "boleto/screens/CadastroBanco.h"
#include "boleto/screens/Tables.h"
#include "platform/db/EngineErrors.h"
#include "platform/db/TransactionScope.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/RegistryCommon.h"

namespace qk::boleto {

namespace fs = std::filesystem;

namespace {


using registry::Reopen;

// Runs a statement that returns no rows.
void Execute(db::Query& q, const std::vector<std::string>& lines, const registry::Params& params) {
    // The same query object serves reads and writes in turn, so the earlier cursor and text must
    // go before the new lines are added; parameters exist only once the text is in place.
    q.Close();
    q.SQL.Clear();
    for (const auto& l : lines) q.SQL.Add(l);
    for (const auto& [name, value] : params) q.ParamByName(name).SetValue(value);
    q.ExecSQL();
}

std::string Shown(const std::string& v) { return v.empty() ? "(vazio)" : v; }

}  // namespace

// The column table drives the copy through member pointers. An entry with no remittance column is
// skipped, and its field keeps the default until the bank or the company fills it.
RemessaDados RemessaFromRow(const db::Dataset& row) {
    RemessaDados r;
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.remessa) r.*c.dado = Text(row, c.remessa);
    return r;
}

// An inactive row gives null and adds nothing. An active one is added before it is checked, so a
// throw leaves it half filled in the list until the next Configure clears it. The order of the
// setters matters: carteira, then the bank check, then the nosso número.
TQkTitulo* AddTitleFromRow(TQkBoleto& boleto, const db::Dataset& row, Correcao correcao) {
    if (Trim(Text(row, "ATIVO")) != "S") return nullptr;
    auto date = [&](const char* c) { return row.FieldByName(c).AsDateTime(); };
    auto money = [&](const char* c) { return row.FieldByName(c).AsCurrency(); };
    TQkTitulo& t = boleto.AddNewTitulo();
    t.SetVencimento(date("DATA_VENCIMENTO"));
    t.DataDocumento = date("DATA_DOCUMENTO");
    t.NumeroDocumento = Text(row, "NUMERO_DOCUMENTO");
    t.SeuNumero = Text(row, "SEU_NUMERO");
    // the carteira first: Banco do Brasil and HSBC size the nosso número by it
    t.SetCarteira(Text(row, "CARTEIRA"));
    t.EspecieDoc = Text(row, "ESPECIE_DOCUMENTO");
    // the bank's settings and the title's espécie its boletos and records cannot carry are named before
    // the nosso número reads them
    ChecaDadosDoBanco(boleto, t, correcao);
    t.SetNossoNumero(Text(row, "NOSSO_NUMERO"));
    // The scale is inverted from what one may expect: "S" is stored as 0 and anything else as 1.
    t.Aceite = Text(row, "CODIGO_ACEITE") == "S" ? 0 : 1;
    // a title saved before the bank form asked the code (blank) is named, with where to mend it
    const std::string geracao = Text(row, "CODIGO_GERACAO");
    const TQkBancoClass& layout = boleto.Banco().Layout();
    // The blank code needs its own test, because searching for an empty string finds it at
    // position 0 and would pass it as accepted.
    if (geracao.empty() || layout.CodigosGeracaoAceitos.find(geracao) == std::string::npos)
        throw std::runtime_error("O título Nº " + Text(row, "NUMERO_DOCUMENTO") + " (" + Text(row, "SACADO_NOME") +
                                 ") tem o Código Geração " + (geracao.empty() ? "em branco" : "\"" + geracao + "\"") +
                                 "; os aceitos " + DoBanco(boleto.Banco().Row()) + " são: " +
                                 CodigosGeracaoDoBanco(layout.CodigosGeracaoAceitos) + ". " +
                                 OndeCorrigir(correcao, "o Código Geração"));
    t.SetCodigoGeracao(geracao);
    t.DataProcessamento = date("DATA_PROCESSAMENTO");
    t.SetValorDocumento(money("VALOR_DOCUMENTO"));
    t.PercentualMulta = row.FieldByName("PERC_MULTA").AsFloat();
    t.SetCodigoMora(Text(row, "CODIGO_MORA"));
    t.ValorMoraJuros = money("VALOR_MORAJUROS");
    // The discount type and date are taken only along with a value above zero; a date saved alone
    // has no effect.
    if (money("VALOR_DESCONTO") > Money()) {
        t.TipoDesconto = 1;
        t.ValorDesconto = money("VALOR_DESCONTO");
        t.DataDesconto = date("DATA_DESCONTO");
    }
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaRegistrar;
    const std::string protest = Text(row, "PROTESTAR");
    const char protestar = protest.empty() ? ' ' : protest[0];
    // A protest needs both a known letter and a date. 'U' is passed on as 1 and 'C' as 0; another
    // letter, a blank or an empty date leaves the title's protest settings untouched.
    if ((protestar == 'C' || protestar == 'U') && !date("DATA_PROTESTO").IsEmpty()) {
        t.SetTipoDiasProtesto(protestar == 'U' ? 1 : 0);
        t.SetDataProtesto(date("DATA_PROTESTO"));
    }
    t.Mensagem = {Text(row, "MENSAGEM")};
    TQkSacado& s = t.Sacado;
    s.NomeSacado = Text(row, "SACADO_NOME");
    const std::string document = Text(row, "SACADO_DOCUMENTO");
    // The kind of person follows from the length of the document without punctuation: 11 digits
    // for a CPF, 14 for a CNPJ. Another length leaves Pessoa at its default, while the document
    // itself is kept as typed.
    const size_t digits = OnlyDigits(document).size();
    if (digits == 11) s.Pessoa = TQkPessoa::pFisica;
    if (digits == 14) s.Pessoa = TQkPessoa::pJuridica;
    s.CNPJCPF = document;
    s.Logradouro = Text(row, "SACADO_ENDERECO");
    s.Numero = Text(row, "SACADO_ENDER_NUMERO");
    s.Bairro = Text(row, "SACADO_ENDER_BAIRRO");
    s.Cidade = Text(row, "SACADO_CIDADE");
    s.UF = Text(row, "SACADO_UF");
    s.CEP = Text(row, "SACADO_CEP");
    return &t;
}

BoletoRemessaEngine::BoletoRemessaEngine(app::TDM& dm) : dm_(dm), QRYAUX(dm.CONEXAO, dm.Trans, "QRYAUX", "BoletoRemessa") {
    QkBoletoFCFortes1.PastaAplicacao = fs::path(dm_.BasePath);
}

// Gives the bank's open remittance with the lowest ID, or makes one. The caller's check runs on
// both paths and refuses by throwing; for a new remittance this happens before the commit, so
// neither the raised number nor the row survives a refusal.
OpenRemittance BoletoRemessaEngine::GetOpenRemessa(int idBanco, const RemittanceCheck& check) {
    db::Query bank(dm_.CONEXAO, dm_.Trans, "QRYBANCO", "BoletoRemessa");
    // The search reads just the ID and number, so the full row is read here for the check. Without
    // a check these queries are spared.
    auto checked = [&](const OpenRemittance& o) {
        if (!check) return o;
        db::Query row(dm_.CONEXAO, dm_.Trans, "QRYREMESSA", "BoletoRemessa");
        Reopen(row, {"SELECT * FROM BOLETO_REMESSA", "WHERE ID = :ID"}, {{"ID", db::Value(int64_t(o.Id))}});
        // DadosDaRemessa opens bank on the remittance's bank as it works, and check receives that
        // same query by reference, already loaded.
        check(DadosDaRemessa(row, bank, BankColumnsForATitle(false)), bank);
        return o;
    };
    // The values are copied out before the close, since QRYAUX is reused by the next statement.
    auto open = [&]() -> std::optional<OpenRemittance> {
        Reopen(QRYAUX, {"SELECT ID, NUMERO_REMESSA FROM BOLETO_REMESSA", "WHERE SITUACAO = 'A'",
                        "AND ID_BANCO = :IDBANCO", "ORDER BY ID"},
               {{"IDBANCO", db::Value(int64_t(idBanco))}});
        std::optional<OpenRemittance> found;
        if (!QRYAUX.IsEmpty())
            found = OpenRemittance{QRYAUX.FieldByName("ID").AsInteger(), false,
                                   QRYAUX.FieldByName("NUMERO_REMESSA").AsString()};
        QRYAUX.Close();
        return found;
    };
    // The usual case ends here, without locking the bank's row.
    if (auto found = open()) return checked(*found);
    db::TransactionScope work(dm_.Trans);
    // Besides numbering, this update holds the bank's row until the transaction ends, which lets
    // one station at a time open a remittance for the bank. With 41 stored, the row becomes 42 and
    // the new remittance is number 42.
    Execute(QRYAUX, {"UPDATE BANCO SET ULTIMO_NUMERO_REMESSA = ULTIMO_NUMERO_REMESSA + 1 ", "WHERE ID = :IDBANCO"},
            {{"IDBANCO", db::Value(int64_t(idBanco))}});
    // the raise waited for any station opening this bank's remittance: one it
    // opened meanwhile is the one to use, and this raise is undone
    if (auto found = open()) return checked(*found);
    // the row the raise holds, read once: what the remittance copies is what the check and a title
    // made with it see
    Reopen(bank, {"SELECT ULTIMO_NUMERO_REMESSA, " + BankColumnsForATitle(true), "FROM BANCO", "WHERE ID = :ID"},
           {{"ID", db::Value(int64_t(idBanco))}});
    if (bank.IsEmpty()) throw std::runtime_error("Banco não encontrado!");
    RemessaDados dados;
    AllBankSettingsFromRow(dados, bank);
    // The number is read back from the row just raised, inside the same transaction, so no other
    // station can be given it.
    OpenRemittance made{dm_.NextId("BOLETO_REMESSA", 1), true, bank.FieldByName("ULTIMO_NUMERO_REMESSA").AsString()};
    // Company fields come from the logged user's query and replace whatever the bank's row put
    // there. If that query is closed or empty, the values stay as they are.
    auto& user = dm_.QRYUSUARIO;
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.empresa && user.Active() && !user.IsEmpty()) dados.*c.dado = user.FieldByName(c.empresa).AsString();
    std::vector<std::pair<std::string, std::string>> values = {
        {"DATA_CADASTRO", FormatDateTime("yyyy-mm-dd hh:nn", DateTime::Now())},
        {"ATIVO", "S"},
        {"NUMERO_REMESSA", made.Numero},
        {"SITUACAO", "A"},
    };
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.remessa) values.emplace_back(c.remessa, dados.*c.dado);
    // The column list and the marks grow in step: "ID, ID_BANCO, DATA_CADASTRO" beside ":ID,
    // :ID_BANCO, :DATA_CADASTRO". The two IDs start the lists separately because they are bound as
    // integers, the others as text.
    std::string columns = "ID, ID_BANCO", marks = ":ID, :ID_BANCO";
    for (const auto& [c, v] : values) {
        columns += ", " + c;
        marks += ", :" + c;
    }
    registry::Params params = {{"ID", db::Value(int64_t(made.Id))}, {"ID_BANCO", db::Value(int64_t(idBanco))}};
    // An empty text is stored as NULL, not as an empty string.
    for (const auto& [c, v] : values) params.emplace_back(c, v.empty() ? db::Value() : db::Value(v));
    Execute(QRYAUX, {"INSERT INTO BOLETO_REMESSA (" + columns + ")", "VALUES (" + marks + ")"}, params);
    // The row is already inserted but not committed, so a throw here undoes it together with the
    // raised number.
    if (check) check(dados, bank);
    work.Commit();
    return made;
}

// Starts from the remittance's own copies and lays the bank's current settings over them. If the
// bank's row is gone, the copies stand alone. The bank query is left open for callers that go on
// reading it; they close it.
RemessaDados BoletoRemessaEngine::DadosDaRemessa(const db::Dataset& remessa, db::Query& bank,
                                                 const std::string& columns) {
    RemessaDados dados = RemessaFromRow(remessa);
    Reopen(bank, {"SELECT " + columns, "FROM BANCO", "WHERE ID = :ID"},
           {{"ID", db::Value(int64_t(remessa.FieldByName("ID_BANCO").AsInteger()))}});
    if (!bank.IsEmpty()) BankSettingsFromRow(dados, bank);
    return dados;
}

// QRYAUX serves as the bank cursor here and can be closed at once, because the settings have been
// copied into dados.
void BoletoRemessaEngine::Configure(const db::Dataset& remessa) {
    const RemessaDados dados = DadosDaRemessa(remessa, QRYAUX, BankSettingsColumns());
    QRYAUX.Close();
    Configure(dados);
}

// Has to come before titles are added: the list is shared by generation, checks and previews, and
// without the clear the titles of an earlier call would be printed or written again.
void BoletoRemessaEngine::Configure(const RemessaDados& dados) {
    QkBoletoFCFortes1.LayOut = TQkBolLayOut::lPadrao;
    ConfigureBoleto(QkBoleto1, dados);
    QkBoleto1.ListadeBoletos().clear();
    QkBoleto1.SetQkBoletoFC(&QkBoletoFCFortes1);
    QkBoletoFCFortes1.PastaAplicacao = fs::path(dm_.BasePath);
    QkBoletoFCFortes1.SetDirLogo(dm_.BasePath);
}

namespace {

// The station, as the others are told of it.
std::string ThisStation() {
    // A nameless machine still gets a text, because a blank station in the file's row means that
    // none was recorded.
    const std::string name = QSysInfo::machineHostName().toStdString();
    return name.empty() ? "(sem nome)" : name;
}

// "12345D18.CRM" → "12345D18_CRM.pdf", beside it.
fs::path PdfBeside(const fs::path& file) {
    // Just the first dot is replaced and the extension stays in the name, so "12345D18.CRM" and
    // "12345D18.RM2" get different PDFs.
    std::string name = file.filename().string();
    if (auto dot = name.find('.'); dot != std::string::npos) name[dot] = '_';
    return file.parent_path() / (name + ".pdf");
}

// The cast matters where char is signed: bytes of accented letters would be negative there and
// count as below 0x20.
bool HasControlCharacter(std::string_view text) {
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// A value read from the database, shown in a message on one line.
std::string OnOneLine(std::string text) {
    for (char& c : text)
        if (HasControlCharacter(std::string_view(&c, 1))) c = '?';
    return "\"" + text + "\"";
}

// A name the database gives that becomes a file or a folder here: a plain file name only, the whole
// `joined` that `value` becomes part of.
void RefuseUnlessPlain(const std::string& joined, const std::string& value, const std::string& what,
                       const std::string& numero) {
    // The test looks at the whole name, since that is what reaches the disk; the message quotes
    // only the part stored in the database, which is what the user can look up.
    if (!IsPlainFileName(joined))
        throw std::runtime_error("A Remessa Nº " + numero + " tem no banco de dados " + what + " " + OnOneLine(value) +
                                 ", que não forma um nome simples de arquivo: nenhum arquivo foi gravado.");
}

std::string Numero(const db::Dataset& remessa) { return Trim(Text(remessa, "NUMERO_REMESSA")); }

// The remittance's bank's folder under the program's folder.
fs::path BankFolder(const fs::path& basePath, const db::Dataset& remessa) {
    // The code is checked before any path is built from it; "001" gives the folder REMESSA_001.
    const std::string bacen = Trim(Text(remessa, "CODIGO_BACEN"));
    RefuseUnlessPlain("REMESSA_" + bacen, bacen, "o código de banco", Numero(remessa));
    return basePath / ("REMESSA_" + bacen);
}

// The name the records are written under until the file's own is taken.
constexpr const char* kUnnamed = "-";

// What makes a file's name unique among its bank's.
std::string FileKey(const std::string& bacen, const std::string& name) { return bacen + "/" + UpperCase(name); }

// The last file a remittance was written into (its row read or held), and this station's folder's
// part of it.
RemittanceFile Describe(const db::Dataset& row, db::Query& files, const fs::path& basePath) {
    // Only rows marked 'G' count, so a name merely reserved ('R') is not taken for a written file.
    // The PDF is asked for as a yes or no flag, which avoids fetching its bytes just to describe
    // the file.
    RemittanceFile f;
    f.Numero = Numero(row);
    f.Generated = Trim(Text(row, "SITUACAO")) == "F";
    Reopen(files, {"SELECT FIRST 1 ID, ARQUIVO, ESTACAO, CAMINHO, CONTEUDO,",
                   " CASE WHEN CONTEUDO_PDF IS NULL THEN 'N' ELSE 'S' END PDF_GUARDADO",
                   "FROM BOLETO_REMESSA_ARQUIVO", "WHERE ID_REMESSA = :ID AND SITUACAO = 'G'", "ORDER BY ID DESC"},
           {{"ID", row.FieldByName("ID").GetValue()}});
    // With no written file only the number and the generated mark are filled. Callers recognise
    // this case by the empty Name.
    if (files.IsEmpty()) return f;
    f.IdArquivo = files.FieldByName("ID").AsInteger();
    f.Name = Trim(files.FieldByName("ARQUIVO").AsString());
    // This has to precede the joining with the folder below, or a stored name with path parts
    // could point outside it.
    RefuseUnlessPlain(f.Name, f.Name, "o nome de arquivo", f.Numero);
    f.Station = Trim(files.FieldByName("ESTACAO").AsString());
    const std::string caminho = Trim(files.FieldByName("CAMINHO").AsString());
    // shown to the user only, never written to: a full path, on one line
    if (HasControlCharacter(caminho))
        throw std::runtime_error("A Remessa Nº " + f.Numero + " tem no banco de dados o caminho de arquivo " +
                                 OnOneLine(caminho) + ", que não é um caminho: nenhum arquivo foi gravado.");
    f.WrittenAt = fs::path(caminho);
    // The kept bytes are needed in full here, to be compared with the file in the folder.
    const std::string kept = files.FieldByName("CONTEUDO").AsString();
    f.Kept = !kept.empty();
    f.PdfKept = files.FieldByName("PDF_GUARDADO").AsString() == "S";
    files.Close();
    f.File = BankFolder(basePath, row) / f.Name;
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    if (fs::exists(f.File, ec)) {
        // With bytes kept in the database, the file is the remittance's only if its content is
        // identical; without them, its existence is enough. A file of that name with different
        // content is Other, so Present and Other are never both true.
        f.Present = !f.Kept || ReadWholeFile(f.File, kReturnFileLimit) == kept;
        f.Other = !f.Present;
    }
    f.Pdf = PdfBeside(f.File);
    f.PdfPresent = fs::exists(f.Pdf, ec);
    return f;
}

// A generated remittance is written again only as `regenerate` says, and never over a file of its
// name in this station's folder.
void RefuseAnotherWrite(const RemittanceFile& had, Regenerate regenerate) {
    // A remittance not generated yet passes freely. For a generated one, No refuses outright,
    // NewFile passes because it will take another name, and SameFile passes only while no file of
    // that name is in the folder.
    if (!had.Generated) return;
    const std::string where = had.Name.empty() ? std::string() : "\r\n" + WhereWritten(had);
    if (regenerate == Regenerate::No)
        throw std::runtime_error("A Remessa Nº " + had.Numero + " já foi gerada; nenhum outro arquivo foi gravado." + where);
    if (regenerate == Regenerate::SameFile && had.Present)
        throw std::runtime_error("O arquivo da Remessa Nº " + had.Numero + " está na pasta e não será substituído.\r\n" +
                                 had.File.string());
    if (regenerate == Regenerate::SameFile && had.Other)
        throw std::runtime_error("Na pasta desta estação já há um arquivo " + had.File.string() +
                                 " que não é o da Remessa Nº " + had.Numero + "; ele não será substituído." + where);
}

// The file's bytes and its PDF as its row keeps them (empty when not kept).
std::pair<std::string, std::string> KeptBytes(db::Query& files, int idArquivo) {
    // A row that no longer exists gives two empty strings, the same answer as a row that kept
    // nothing; callers then build the content from the titles.
    Reopen(files, {"SELECT CONTEUDO, CONTEUDO_PDF FROM BOLETO_REMESSA_ARQUIVO", "WHERE ID = :ID"},
           {{"ID", db::Value(int64_t(idArquivo))}});
    std::pair<std::string, std::string> kept;
    if (!files.IsEmpty())
        kept = {files.FieldByName("CONTEUDO").AsString(), files.FieldByName("CONTEUDO_PDF").AsString()};
    files.Close();
    return kept;
}

// The file's row made what every station finds the file by: where it was written (`station`), its
// bytes and, made of the same titles, its boletos (null: kept as the row has them).
void RecordFile(db::Query& q, int idArquivo, const fs::path& file, bool station, const std::string* bytes,
                const std::string* pdf) {
    // The change to 'G' turns a reserved name into a written file that Describe can find. It runs
    // in the generation's transaction, so the mark appears to others together with the
    // remittance's own 'F'.
    std::string set = "SITUACAO = 'G', ULTIMA_EDICAO = :AGORA";
    registry::Params params = {{"AGORA", db::Value(FormatDateTime("yyyy-mm-dd hh:nn", DateTime::Now()))},
                               {"ID", db::Value(int64_t(idArquivo))}};
    // The path is stored in absolute form, because a relative one would mean nothing to the other
    // stations that show it.
    if (station) {
        std::error_code ec;
        set += ", ESTACAO = :ESTACAO, CAMINHO = :CAMINHO";
        params.emplace_back("ESTACAO", db::Value(ThisStation()));
        params.emplace_back("CAMINHO", db::Value(fs::absolute(file, ec).string()));
    }
    // Both or neither: if one pointer is null, the columns are left out of the update and keep
    // their content.
    if (bytes && pdf) {
        set += ", CONTEUDO = :CONTEUDO, CONTEUDO_PDF = :PDF";
        params.emplace_back("CONTEUDO", db::Value(*bytes));
        params.emplace_back("PDF", db::Value(*pdf));
    }
    Execute(q, {"UPDATE BOLETO_REMESSA_ARQUIVO SET " + set, "WHERE ID = :ID"}, params);
}

}  // namespace

// Oldest first, one name for each file written, so a remittance generated again under a new name
// lists several.
std::vector<std::string> FileNamesOf(db::Query& q, int64_t idRemessa) {
    Reopen(q, {"SELECT ARQUIVO FROM BOLETO_REMESSA_ARQUIVO", "WHERE ID_REMESSA = :ID AND SITUACAO = 'G'", "ORDER BY ID"},
           {{"ID", db::Value(idRemessa)}});
    std::vector<std::string> names;
    for (q.First(); !q.Eof(); q.Next()) names.push_back(Trim(q.FieldByName("ARQUIVO").AsString()));
    q.Close();
    return names;
}

// No name gives an empty text, and a row without a station gives the bare name. Otherwise the full
// path is shown, which is a path on the station named, not necessarily on this one.
std::string WhereWritten(const RemittanceFile& f) {
    if (f.Name.empty()) return {};
    if (f.Station.empty()) return "Arquivo: " + f.Name + " (estação não registrada)";
    return "Arquivo: " + f.WrittenAt.string() + " (estação " + f.Station + ")";
}

// Reads without a lock, so the answer may be outdated by the time it is used; GenerateOnce
// describes the file again under its lock. An unknown ID gives an empty RemittanceFile.
RemittanceFile BoletoRemessaEngine::FileOf(int idRemessa) {
    db::Query row(dm_.CONEXAO, dm_.Trans, "QRYREMESSA", "BoletoRemessa");
    Reopen(row, {"SELECT ID, NUMERO_REMESSA, SITUACAO, CODIGO_BACEN FROM BOLETO_REMESSA", "WHERE ID = :ID"},
           {{"ID", db::Value(int64_t(idRemessa))}});
    db::Query files(dm_.CONEXAO, dm_.Trans, "QRYARQUIVO", "BoletoRemessa");
    return row.IsEmpty() ? RemittanceFile{} : Describe(row, files, fs::path(dm_.BasePath));
}

// The whole of GenerateOnce is repeated, not just the failed statement, so nothing read before the
// conflict is reused. A conflicting attempt has named no file yet, and a name it reserved is
// deleted by TakeName in the next one.
WrittenRemittance BoletoRemessaEngine::GenerateRemittance(int idRemessa, DateTime today, Regenerate regenerate) {
    // a station saving a title of the remittance holds its row a moment: this
    // one waits, and after that station's commit reads the remittance again
    return db::RetryingConflicts([&] { return GenerateOnce(idRemessa, today, regenerate); });
}

// Fills QkBoleto1 for both the records and the PDF. Emptiness is tested twice: first for no rows,
// then after the loop for rows that were all inactive and so were not added.
void BoletoRemessaEngine::LoadTitles(const db::Dataset& remessa, int idRemessa) {
    db::Query titles(dm_.CONEXAO, dm_.Trans, "QRYTITULOS", "BoletoRemessa");
    titles.AddFields(tables::BOLETO_TITULO);
    Reopen(titles, {"SELECT * FROM BOLETO_TITULO", "WHERE ID_REMESSA = :IDREMESSA", "ORDER BY ID"},
           {{"IDREMESSA", db::Value(int64_t(idRemessa))}});
    if (titles.IsEmpty()) throw std::runtime_error("Selecione um Título/Boleto.");
    Configure(remessa);
    for (titles.First(); !titles.Eof(); titles.Next()) AddTitleFromRow(QkBoleto1, titles);
    if (QkBoleto1.ListadeBoletos().empty()) throw std::runtime_error("Selecione um Título/Boleto.");
    // a boleto its bank refuses is named before any file
    for (const auto& t : QkBoleto1.ListadeBoletos()) QkBoleto1.Banco().Layout().MontarCodigoBarras(*t);
}

// Draws the titles already loaded in QkBoleto1, so LoadTitles must have run. The PDF is built in
// memory because its bytes go both to the disk and to the database row.
std::string BoletoRemessaEngine::RenderPdf() {
    QkBoleto1.CheckRequiredData();
    std::ostringstream pdf;
    QkBoletoFCFortes1.GerarPDF(&pdf);
    QkBoletoFCFortes1.MostrarPreview = true;
    return pdf.str();
}

// Reserves a file name and gives the ID of its row with the name. It works in three steps: drop
// this remittance's abandoned reservations, ask choose for a free name, and insert it as 'R'. The
// caller must hold the remittance's lock, otherwise the first step could delete a reservation
// still in use.
std::pair<int, std::string> BoletoRemessaEngine::TakeName(const db::Dataset& remessa, const fs::path& folder,
                                                          const NameChoice& choose) {
    const std::string bacen = Trim(Text(remessa, "CODIGO_BACEN"));
    // committed at once, apart from the generation: another station taking a name of this bank waits
    // for this write alone, and reads what the others' generations hold as last committed
    db::Transaction own(dm_.CONEXAO);
    // Read committed lets each count see names committed since the last one, and rec_version reads
    // the last committed row instead of stopping at a pending change. A clash on the key waits for
    // the other station, up to the lock timeout.
    own.Params = {"isc_tpb_read_committed", "isc_tpb_rec_version", "isc_tpb_wait",
                  "isc_tpb_lock_timeout=" + std::to_string(dm_.LockTimeoutSeconds)};
    db::Query q(dm_.CONEXAO, own, "QRYNOME", "BoletoRemessa");
    // a name an interrupted generation of this remittance took gave no file its name (the file is
    // named after the commit); this generation holds the remittance, so none of its is still running
    Execute(q, {"DELETE FROM BOLETO_REMESSA_ARQUIVO", "WHERE ID_REMESSA = :ID AND SITUACAO = 'R'"},
            {{"ID", remessa.FieldByName("ID").GetValue()}});
    own.Commit();
    std::set<std::string> lost;  // taken by another station since it was read free
    // A name is taken if it was lost in an earlier turn, lies in this station's folder, or has a
    // row in any state for this bank. The key compares in upper case, so names differing only in
    // case count as the same.
    auto taken = [&](const std::string& name) {
        std::error_code ec;
        if (lost.count(FileKey(bacen, name)) || fs::exists(folder / name, ec)) return true;
        return registry::CountRows(q, {"SELECT COUNT(*) FROM BOLETO_REMESSA_ARQUIVO", "WHERE CHAVE_ARQUIVO = :CHAVE"},
                                   {{"CHAVE", db::Value(FileKey(bacen, name))}}) > 0;
    };
    // The count above is just a first look, as two stations may both see a name free; the unique
    // key on the insert decides. The loop ends when an insert succeeds or when choose or a
    // statement throws.
    for (;;) {
        const std::string name = choose(taken);
        RefuseUnlessPlain(name, name, "o nome de arquivo", Numero(remessa));
        const int id = dm_.NextId("BOLETO_REMESSA_ARQUIVO", 1);
        try {
            Execute(q,
                    {"INSERT INTO BOLETO_REMESSA_ARQUIVO (ID, DATA_CADASTRO, ATIVO, ID_REMESSA, CODIGO_BACEN, "
                     "SITUACAO, ARQUIVO, CHAVE_ARQUIVO)",
                     "VALUES (:ID, :AGORA, 'S', :IDREMESSA, :BACEN, 'R', :ARQUIVO, :CHAVE)"},
                    {{"ID", db::Value(int64_t(id))},
                     {"AGORA", db::Value(FormatDateTime("yyyy-mm-dd hh:nn", DateTime::Now()))},
                     {"IDREMESSA", remessa.FieldByName("ID").GetValue()},
                     {"BACEN", db::Value(bacen)},
                     {"ARQUIVO", db::Value(name)},
                     {"CHAVE", db::Value(FileKey(bacen, name))}});
        } catch (const db::DatabaseError& e) {
            // Only a clash on the file's key means another station was quicker; other database
            // errors go up to the caller.
            if (!db::IsDuplicateOfKey(e, "CHAVE_ARQUIVO")) throw;
            // Remembering the lost name makes taken refuse it next time, so choose has to move on:
            // if A is lost, the next turn offers B or throws.
            lost.insert(FileKey(bacen, name));
            continue;
        }
        // The reservation is visible to other stations from here on, before the file exists and
        // whether or not the generation succeeds.
        own.Commit();
        return {id, name};
    }
}

// One attempt, in an order that matters: lock, refuse, gather the bytes, reserve the name, prepare
// both files under temporary names, mark the rows, commit, name the files. A failure before the
// commit leaves the remittance ungenerated and no file under its final name; a failure after it
// can be mended from the bytes kept in the row.
WrittenRemittance BoletoRemessaEngine::GenerateOnce(int idRemessa, DateTime today, Regenerate regenerate) {
    db::TransactionScope work(dm_.Trans);
    db::Query remessa(dm_.CONEXAO, dm_.Trans, "QRYREMESSA", "BoletoRemessa");
    remessa.AddFields(tables::BOLETO_REMESSA);
    // held until the commit: no title joins or leaves it meanwhile, and no other station generates it
    Reopen(remessa, {"SELECT * FROM BOLETO_REMESSA", "WHERE ID = :ID", "WITH LOCK"},
           {{"ID", db::Value(int64_t(idRemessa))}});
    if (remessa.IsEmpty()) throw std::runtime_error("Selecione uma Remessa.");
    const std::string numero = Numero(remessa);
    const fs::path folder = BankFolder(fs::path(dm_.BasePath), remessa);
    db::Query files(dm_.CONEXAO, dm_.Trans, "QRYARQUIVO", "BoletoRemessa");
    // Read after the lock, so a generation finished by another station while this one waited is
    // seen and can be refused.
    const RemittanceFile had = Describe(remessa, files, fs::path(dm_.BasePath));
    RefuseAnotherWrite(had, regenerate);
    // SameFile needs a recorded name to reuse. A generated remittance without one goes on as if
    // new and reserves a name.
    const bool again = had.Generated && regenerate == Regenerate::SameFile && !had.Name.empty();
    const BancoRow* layout = BancoRowOfCodigo(Text(remessa, "CODIGO_BACEN"));
    // A layout that numbers its files by the remittance does not use the beneficiary code in the
    // name, and a file written again already has its name; both skip this test.
    if (!again && !(layout && layout->numeraArquivoPelaRemessa)) {
        // the day's names begin with the beneficiary code the user typed, whatever its bank accepts
        const std::string cedente = Text(remessa, "CEDENTE_CODIGO");
        // The predicate that finds nothing taken yields the first name of the day without looking
        // at disk or database. It serves only to test the code early and is not the name used
        // later.
        RefuseUnlessPlain(NextRemittanceFileName([](const std::string&) { return false; }, cedente, today),
                          Trim(cedente), "o código de cedente", numero);
    }
    // written again, the file the bank may have received already and its boletos, not the titles as they are now
    const auto [keptFile, keptPdf] = again ? KeptBytes(files, had.IdArquivo) : std::pair<std::string, std::string>();
    // The titles are needed if either part was not kept: the records for the file, the drawing for
    // the PDF. With both kept, QkBoleto1 is not filled at all.
    if (keptFile.empty() || keptPdf.empty()) LoadTitles(remessa, idRemessa);
    Step(RemittanceStep::TitlesRead);

    fs::create_directories(folder);
    QkBoleto1.DirArqRemessa = folder;
    std::string bytes = keptFile;
    std::string named;  // the name of a layout that names its files itself
    // The records go to memory first, because the file's name is reserved only after they were
    // made without error.
    if (bytes.empty()) {
        // the records are the same whatever the file's name
        QkBoleto1.NomeArqRemessa = kUnnamed;
        std::ostringstream records;
        const fs::path made = QkBoleto1.WriteRemittance(static_cast<int>(ParseInt(numero)), records);
        if (made.empty()) throw std::runtime_error("Não foi possível gravar o arquivo de remessa.");
        // The placeholder serves as a marker: if the returned path no longer ends in it, the
        // layout chose its own file name, and that one must be used.
        if (made.filename() != kUnnamed) named = made.filename().string();
        bytes = records.str();
    }
    WrittenRemittance w;
    int idArquivo = had.IdArquivo;
    if (again) {
        w.Name = had.Name;
    } else {
        // A layout's own name has no alternative, so a taken one is refused. The other names come
        // from a series in which the next free one is picked. In both cases a name lost to another
        // station returns here through taken, and the named case then ends with the refusal.
        std::tie(idArquivo, w.Name) = TakeName(remessa, folder, [&](const auto& taken) {
            if (named.empty()) return NextRemittanceFileName(taken, Text(remessa, "CEDENTE_CODIGO"), today);
            if (taken(named))
                throw std::runtime_error("O arquivo de remessa já existe e não será substituído:\r\n" +
                                         (folder / named).string());
            return named;
        });
    }
    w.File = folder / w.Name;
    std::error_code ec;
    // The folder may have changed since it was described or the name was found free, so the final
    // path is looked at once more before writing.
    if (fs::exists(w.File, ec))
        throw std::runtime_error("O arquivo de remessa já existe e não será substituído:\r\n" + w.File.string());
    ReplacingFile file(w.File);
    file.Write(bytes);
    // The content is forced to disk before the database says the remittance is generated; after
    // the commit just the naming is left to do.
    file.Sync();
    Step(RemittanceStep::FileWritten);
    // True when the boletos are drawn now, which happens exactly when no PDF was kept. The titles
    // have been loaded above in that case, as RenderPdf needs.
    w.Preview = keptPdf.empty();
    const std::string pdfBytes = w.Preview ? RenderPdf() : keptPdf;
    w.Pdf = PdfBeside(w.File);
    ReplacingFile pdf(w.Pdf);
    pdf.Write(pdfBytes);
    pdf.Sync();

    Execute(QRYAUX, {"UPDATE BOLETO_REMESSA SET SITUACAO = 'F'", "WHERE ID = :ID"}, {{"ID", db::Value(int64_t(idRemessa))}});
    // The station is recorded for a new file, or when the row had none; writing the same file on a
    // second station leaves the first on record. Content is passed only if no file bytes were
    // kept: a PDF drawn now from current titles is not stored beside older kept records.
    RecordFile(QRYAUX, idArquivo, w.File, !again || had.Station.empty(), keptFile.empty() ? &bytes : nullptr,
               keptFile.empty() ? &pdfBytes : nullptr);
    Step(RemittanceStep::Marked);
    work.Commit();
    Step(RemittanceStep::Committed);
    // The database and the folder cannot commit as one. The database goes first, so a failure here
    // leaves a remittance marked 'F' with its bytes kept, and a later SameFile run can write the
    // file from them.
    try {
        file.CommitNew();
        pdf.Commit();
    } catch (const FileError& e) {
        throw std::runtime_error("A Remessa Nº " + numero + " foi marcada como gerada, mas o arquivo não foi gravado: " +
                                 e.what() + "\r\nUse \"Gerar Remessa\" para gravá-lo novamente.");
    }
    Step(RemittanceStep::Placed);
    return w;
}

// Writes just the PDF again; neither the remittance file nor the database changes, so no lock is
// taken. It needs a generated remittance with a recorded name, since the PDF's name is made from
// it.
WrittenRemittance BoletoRemessaEngine::RewritePdf(int idRemessa) {
    db::Query remessa(dm_.CONEXAO, dm_.Trans, "QRYREMESSA", "BoletoRemessa");
    remessa.AddFields(tables::BOLETO_REMESSA);
    Reopen(remessa, {"SELECT * FROM BOLETO_REMESSA", "WHERE ID = :ID"}, {{"ID", db::Value(int64_t(idRemessa))}});
    if (remessa.IsEmpty()) throw std::runtime_error("Selecione uma Remessa.");
    db::Query files(dm_.CONEXAO, dm_.Trans, "QRYARQUIVO", "BoletoRemessa");
    const RemittanceFile f = Describe(remessa, files, fs::path(dm_.BasePath));
    if (!f.Generated || f.Name.empty())
        throw std::runtime_error("A Remessa Nº " + f.Numero + " ainda não foi gerada: use \"Gerar Remessa\".");
    WrittenRemittance w{f.File, f.Pdf, f.Name, false};
    std::string bytes = KeptBytes(files, f.IdArquivo).second;
    if (bytes.empty()) {
        // a file written before its boletos were kept with it: they are made of its titles as they are now
        LoadTitles(remessa, idRemessa);
        bytes = RenderPdf();
        w.Preview = true;
    }
    // The remittance may have been generated on another station, in which case this one has no
    // folder for the bank yet.
    fs::create_directories(f.File.parent_path());
    ReplacingFile pdf(w.Pdf);
    pdf.Write(bytes);
    pdf.Commit();
    return w;
}

// A generated remittance gets a new file under another name, an open one its first. The state
// comes from the caller's row, which may be old: if another station generated the remittance
// meanwhile, No is passed and GenerateOnce refuses under its lock.
WrittenRemittance BoletoRemessaEngine::WriteRemittance(const db::Dataset& remessa, DateTime today) {
    if (remessa.IsEmpty()) throw std::runtime_error("Selecione uma Remessa.");
    const bool generated = Trim(Text(remessa, "SITUACAO")) == "F";
    return GenerateRemittance(static_cast<int>(remessa.FieldByName("ID").AsInteger()), today,
                              generated ? Regenerate::NewFile : Regenerate::No);
}

// Shows whatever titles the last loading left in QkBoleto1; it neither configures nor reads any
// itself.
void BoletoRemessaEngine::PreviewAll() {
    QkBoletoFCFortes1.MostrarPreview = true;
    QkBoleto1.Imprimir();
}

// The check is the conversion itself: AddTitleFromRow throws on what the bank would not accept,
// and returning means the title passed. An inactive title is skipped and so passes unchecked.
// Titles loaded before this call are gone afterwards.
void BoletoRemessaEngine::ChecaTitulo(const RemessaDados& remessa, const db::Dataset& title) {
    Configure(remessa);
    // the title is not saved yet: nothing but the bank to correct
    AddTitleFromRow(QkBoleto1, title, Correcao::SoNoBanco);
    QkBoleto1.ListadeBoletos().clear();
}

void BoletoRemessaEngine::PreviewTitle(const db::Dataset& remessa, const db::Dataset& title) {
    if (title.IsEmpty()) throw std::runtime_error("Selecione um Título/Boleto.");
    Configure(remessa);
    // Null means the row is inactive, and the list is then still empty from Configure.
    if (!AddTitleFromRow(QkBoleto1, title))
        throw std::runtime_error("Boleto inativo: não pode ser impresso.");
    QkBoletoFCFortes1.MostrarPreview = true;
    QkBoletoFCFortes1.Imprimir();
}

// Gives the path of the PDF with the note's active boletos, or an empty string if there are none,
// the first has no remittance, or that remittance is gone. The first title's remittance supplies
// the settings for the whole document.
std::string BoletoRemessaEngine::GerarPDFBoletosNFe(const std::string& nfeChave) {
    db::Query titles(dm_.CONEXAO, dm_.Trans, "QRYTITULOS", "BoletoRemessa");
    titles.AddFields(tables::BOLETO_TITULO);
    Reopen(titles,
           {"SELECT BT.* ", "FROM BOLETO_TITULO BT", "JOIN CONTA C ON (C.ID = BT.ID_CONTA)",
            "JOIN NOTA_PARCELA NP ON (NP.ID_CONTA = C.ID)", "JOIN NOTA N ON (N.ID = NP.ID_NOTA)",
            "WHERE N.NFE_CHAVE = :NFE_CHAVE", "AND BT.ATIVO = 'S' ", "ORDER BY BT.ID"},
           {{"NFE_CHAVE", db::Value(nfeChave)}});
    if (titles.IsEmpty() || titles.FieldByName("ID_REMESSA").AsInteger() <= 0) return {};
    db::Query remessa(dm_.CONEXAO, dm_.Trans, "QRYREMESSA", "BoletoRemessa");
    remessa.AddFields(tables::BOLETO_REMESSA);
    Reopen(remessa, {"SELECT * ", "FROM BOLETO_REMESSA", "WHERE ID = :ID"},
           {{"ID", db::Value(int64_t(titles.FieldByName("ID_REMESSA").AsInteger()))}});
    if (remessa.IsEmpty()) return {};
    Configure(remessa);
    for (titles.First(); !titles.Eof(); titles.Next()) AddTitleFromRow(QkBoleto1, titles);
    const fs::path folder = fs::path(dm_.BasePath) / "PDF";
    fs::create_directories(folder);
    // The name depends only on the digits of the note's key, so repeated calls for one note use
    // the same path.
    QkBoletoFCFortes1.SetNomeArquivo((folder / ("boleto_NFe_" + OnlyDigits(nfeChave) + ".pdf")).string());
    QkBoletoFCFortes1.MostrarPreview = false;
    QkBoletoFCFortes1.GerarPDF();
    return QkBoletoFCFortes1.NomeArquivo();
}


// One heading for each remittance with its differences indented below it. Breaks stand between
// lines and not at the end, and an empty list gives an empty text.
std::string StaleNotice(const std::vector<StaleRemittance>& stale) {
    std::string text;
    for (const StaleRemittance& r : stale) {
        if (!text.empty()) text += "\r\n";
        text += "Remessa Nº " + r.Numero + ":";
        for (const std::string& d : r.Differences) text += "\r\n  " + d;
    }
    return text;
}

// Compares open remittances with their bank in two ways: the copied settings in the remittance's
// row, then the defaults copied into its active titles. An idRemessa of 0 covers all open
// remittances of the bank. One without differences is left out, and a generated one is never
// listed.
std::vector<StaleRemittance> BoletoRemessaEngine::StaleCopies(int idBanco, int idRemessa) {
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYDEFASADA", "BoletoRemessa");
    std::string select = "SELECT R.*";
    // The bank's columns get the prefix B_ because R.* may already bring a column of the same
    // name.
    for (const ColunaDaRemessa& c : kCopiasDoBanco) select += std::string(", B.") + c.banco + " B_" + c.banco;
    std::vector<std::string> lines = {select, "FROM BOLETO_REMESSA R", "JOIN BANCO B ON (B.ID = R.ID_BANCO)",
                                      "WHERE R.ID_BANCO = :IDBANCO", "AND R.SITUACAO = 'A'"};
    registry::Params params = {{"IDBANCO", db::Value(int64_t(idBanco))}};
    if (idRemessa > 0) {
        lines.push_back("AND R.ID = :IDREMESSA");
        params.emplace_back("IDREMESSA", db::Value(int64_t(idRemessa)));
    }
    lines.push_back("ORDER BY R.ID");
    Reopen(q, lines, params);
    std::vector<StaleRemittance> stale;
    for (q.First(); !q.Eof(); q.Next()) {
        StaleRemittance r{q.FieldByName("ID").AsInteger(), Trim(q.FieldByName("NUMERO_REMESSA").AsString()), {}};
        for (const ColunaDaRemessa& c : kCopiasDoBanco) {
            // Trimming both sides keeps padding, and NULL against empty text, from being reported
            // as a difference.
            const std::string own = Trim(q.FieldByName(c.remessa).AsString());
            const std::string now = Trim(q.FieldByName(std::string("B_") + c.banco).AsString());
            if (own != now) r.Differences.push_back(std::string(c.oQue) + " " + Shown(own) + " (no banco: " + Shown(now) + ")");
        }
        for (const ColunaDoPadrao& c : kPadroesDoBanco) {
            // A query of its own is needed, because q is still being walked by the outer loop.
            db::Query t(dm_.CONEXAO, dm_.Trans, "QRYDEFASADOS", "BoletoRemessa");
            // Grouping by the title's value gives one line for each differing value: three titles
            // with A and two with B, against C at the bank, give two lines with counts 3 and 2.
            // COALESCE turns NULL into empty text, since a comparison with NULL is never true and
            // would hide the row.
            Reopen(t, {std::string("SELECT T.") + c.titulo + " PROPRIO, B." + c.banco + " ATUAL, COUNT(*) CONTA",
                       "FROM BOLETO_TITULO T", "JOIN BOLETO_REMESSA R ON (R.ID = T.ID_REMESSA)",
                       "JOIN BANCO B ON (B.ID = R.ID_BANCO)",
                       "WHERE T.ID_REMESSA = :IDREMESSA AND T.ATIVO = 'S'",
                       std::string("AND COALESCE(TRIM(T.") + c.titulo + "), '') <> COALESCE(TRIM(B." + c.banco + "), '')",
                       std::string("GROUP BY T.") + c.titulo + ", B." + c.banco},
                   {{"IDREMESSA", db::Value(int64_t(r.Id))}});
            for (t.First(); !t.Eof(); t.Next())
                r.Differences.push_back(std::string(c.oQue) + " " + Shown(Trim(t.FieldByName("PROPRIO").AsString())) +
                                        " em " + IntToStr(t.FieldByName("CONTA").AsInteger()) + " título(s) (no banco: " +
                                        Shown(Trim(t.FieldByName("ATUAL").AsString())) + ")");
        }
        if (!r.Differences.empty()) stale.push_back(std::move(r));
    }
    return stale;
}

// Looks up the remittance of the note's first active title that has one; the join drops titles
// without a remittance. No match, or a remittance no longer open, gives an empty list.
std::vector<StaleRemittance> BoletoRemessaEngine::StaleCopiesOfNote(const std::string& nfeChave) {
    Reopen(QRYAUX,
           {"SELECT FIRST 1 BR.ID, BR.ID_BANCO FROM BOLETO_TITULO BT", "JOIN BOLETO_REMESSA BR ON (BR.ID = BT.ID_REMESSA)",
            "JOIN NOTA_PARCELA NP ON (NP.ID_CONTA = BT.ID_CONTA)", "JOIN NOTA N ON (N.ID = NP.ID_NOTA)",
            "WHERE N.NFE_CHAVE = :NFE_CHAVE", "AND BT.ATIVO = 'S'", "ORDER BY BT.ID"},
           {{"NFE_CHAVE", db::Value(nfeChave)}});
    const int remessa = QRYAUX.IsEmpty() ? 0 : QRYAUX.FieldByName("ID").AsInteger();
    const int banco = QRYAUX.IsEmpty() ? 0 : QRYAUX.FieldByName("ID_BANCO").AsInteger();
    // The IDs are copied out first, so the shared query is free before StaleCopies runs.
    QRYAUX.Close();
    return remessa > 0 ? StaleCopies(banco, remessa) : std::vector<StaleRemittance>{};
}

// Overwrites an open remittance's copies with the bank's current values, using the same two column
// tables StaleCopies compares, so the differences it reports are the ones removed here. Both
// updates share one transaction and take effect together.
void BoletoRemessaEngine::RenewFromBank(int idRemessa) {
    db::TransactionScope work(dm_.Trans);
    // held until the commit: a generation waits for the renewal, or came first and keeps its titles
    db::RetryingConflicts([&] {
        Reopen(QRYAUX, {"SELECT SITUACAO, NUMERO_REMESSA FROM BOLETO_REMESSA", "WHERE ID = :ID", "WITH LOCK"},
               {{"ID", db::Value(int64_t(idRemessa))}});
    });
    // The state is read from the locked row, so it cannot turn to 'F' between this test and the
    // updates.
    const bool generated = !QRYAUX.IsEmpty() && Trim(QRYAUX.FieldByName("SITUACAO").AsString()) == "F";
    const std::string numero = QRYAUX.IsEmpty() ? std::string() : Trim(QRYAUX.FieldByName("NUMERO_REMESSA").AsString());
    QRYAUX.Close();
    if (generated)
        throw std::runtime_error("A Remessa Nº " + numero +
                                 " já foi gerada: os seus títulos ficam como o arquivo os levou ao banco.");
    // Each column gets its own subquery, in the form X = (SELECT B.Y FROM BANCO B WHERE ...),
    // joined by commas. The database copies the values itself, so NULL arrives as NULL.
    std::string set;
    for (const ColunaDaRemessa& c : kCopiasDoBanco)
        set += std::string(set.empty() ? "" : ", ") + c.remessa + " = (SELECT B." + c.banco +
               " FROM BANCO B WHERE B.ID = BOLETO_REMESSA.ID_BANCO)";
    Execute(QRYAUX, {"UPDATE BOLETO_REMESSA SET " + set, "WHERE ID = :ID"}, {{"ID", db::Value(int64_t(idRemessa))}});
    set.clear();
    // Titles hold no bank of their own here, so the subquery reaches it through their remittance.
    // Inactive titles are left as they are, just as StaleCopies does not count them.
    for (const ColunaDoPadrao& c : kPadroesDoBanco)
        set += std::string(set.empty() ? "" : ", ") + c.titulo + " = (SELECT B." + c.banco +
               " FROM BOLETO_REMESSA R JOIN BANCO B ON (B.ID = R.ID_BANCO) WHERE R.ID = BOLETO_TITULO.ID_REMESSA)";
    Execute(QRYAUX, {"UPDATE BOLETO_TITULO SET " + set, "WHERE ID_REMESSA = :ID AND ATIVO = 'S'"},
            {{"ID", db::Value(int64_t(idRemessa))}});
    work.Commit();
}

// An unknown bank and a bank without a site both give an empty string.
std::string BoletoRemessaEngine::BankSite(int idBanco) {
    Reopen(QRYAUX, {"SELECT SITE_WWW FROM BANCO", "WHERE ID = :ID"}, {{"ID", db::Value(int64_t(idBanco))}});
    std::string site = QRYAUX.IsEmpty() ? "" : Trim(QRYAUX.FieldByName("SITE_WWW").AsString());
    QRYAUX.Close();
    return site;
}

}  // namespace qk::boleto
