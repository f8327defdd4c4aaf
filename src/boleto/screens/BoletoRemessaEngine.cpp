#include "boleto/screens/BoletoRemessaEngine.h"

#include <optional>

#include <QString>
#include <QSysInfo>
#include <sstream>
#include <stdexcept>

#include "app/DM.h"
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
    q.Close();
    q.SQL.Clear();
    for (const auto& l : lines) q.SQL.Add(l);
    for (const auto& [name, value] : params) q.ParamByName(name).SetValue(value);
    q.ExecSQL();
}

std::string Shown(const std::string& v) { return v.empty() ? "(vazio)" : v; }

}  // namespace

RemessaDados RemessaFromRow(const db::Dataset& row) {
    RemessaDados r;
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.remessa) r.*c.dado = Text(row, c.remessa);
    return r;
}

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
    t.Aceite = Text(row, "CODIGO_ACEITE") == "S" ? 0 : 1;
    // a title saved before the bank form asked the code (blank) is named, with where to mend it
    const std::string geracao = Text(row, "CODIGO_GERACAO");
    const TQkBancoClass& layout = boleto.Banco().Layout();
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
    if (money("VALOR_DESCONTO") > Money()) {
        t.TipoDesconto = 1;
        t.ValorDesconto = money("VALOR_DESCONTO");
        t.DataDesconto = date("DATA_DESCONTO");
    }
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaRegistrar;
    const std::string protest = Text(row, "PROTESTAR");
    const char protestar = protest.empty() ? ' ' : protest[0];
    if ((protestar == 'C' || protestar == 'U') && !date("DATA_PROTESTO").IsEmpty()) {
        t.SetTipoDiasProtesto(protestar == 'U' ? 1 : 0);
        t.SetDataProtesto(date("DATA_PROTESTO"));
    }
    t.Mensagem = {Text(row, "MENSAGEM")};
    TQkSacado& s = t.Sacado;
    s.NomeSacado = Text(row, "SACADO_NOME");
    const std::string document = Text(row, "SACADO_DOCUMENTO");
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

OpenRemittance BoletoRemessaEngine::GetOpenRemessa(int idBanco, const RemittanceCheck& check) {
    db::Query bank(dm_.CONEXAO, dm_.Trans, "QRYBANCO", "BoletoRemessa");
    auto checked = [&](const OpenRemittance& o) {
        if (!check) return o;
        db::Query row(dm_.CONEXAO, dm_.Trans, "QRYREMESSA", "BoletoRemessa");
        Reopen(row, {"SELECT * FROM BOLETO_REMESSA", "WHERE ID = :ID"}, {{"ID", db::Value(int64_t(o.Id))}});
        check(DadosDaRemessa(row, bank, BankColumnsForATitle(false)), bank);
        return o;
    };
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
    if (auto found = open()) return checked(*found);
    db::TransactionScope work(dm_.Trans);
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
    OpenRemittance made{dm_.NextId("BOLETO_REMESSA", 1), true, bank.FieldByName("ULTIMO_NUMERO_REMESSA").AsString()};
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
    std::string columns = "ID, ID_BANCO", marks = ":ID, :ID_BANCO";
    for (const auto& [c, v] : values) {
        columns += ", " + c;
        marks += ", :" + c;
    }
    registry::Params params = {{"ID", db::Value(int64_t(made.Id))}, {"ID_BANCO", db::Value(int64_t(idBanco))}};
    for (const auto& [c, v] : values) params.emplace_back(c, v.empty() ? db::Value() : db::Value(v));
    Execute(QRYAUX, {"INSERT INTO BOLETO_REMESSA (" + columns + ")", "VALUES (" + marks + ")"}, params);
    if (check) check(dados, bank);
    work.Commit();
    return made;
}

RemessaDados BoletoRemessaEngine::DadosDaRemessa(const db::Dataset& remessa, db::Query& bank,
                                                 const std::string& columns) {
    RemessaDados dados = RemessaFromRow(remessa);
    Reopen(bank, {"SELECT " + columns, "FROM BANCO", "WHERE ID = :ID"},
           {{"ID", db::Value(int64_t(remessa.FieldByName("ID_BANCO").AsInteger()))}});
    if (!bank.IsEmpty()) BankSettingsFromRow(dados, bank);
    return dados;
}

void BoletoRemessaEngine::Configure(const db::Dataset& remessa) {
    const RemessaDados dados = DadosDaRemessa(remessa, QRYAUX, BankSettingsColumns());
    QRYAUX.Close();
    Configure(dados);
}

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
    const std::string name = QSysInfo::machineHostName().toStdString();
    return name.empty() ? "(sem nome)" : name;
}

// "12345D18.CRM" → "12345D18_CRM.pdf", beside it.
fs::path PdfBeside(const fs::path& file) {
    std::string name = file.filename().string();
    if (auto dot = name.find('.'); dot != std::string::npos) name[dot] = '_';
    return file.parent_path() / (name + ".pdf");
}

// The file a remittance's row describes, and this station's folder's part of it.
RemittanceFile Describe(const db::Dataset& row, const fs::path& basePath) {
    RemittanceFile f;
    f.Numero = Trim(Text(row, "NUMERO_REMESSA"));
    f.Generated = Trim(Text(row, "SITUACAO")) == "F";
    f.Name = Trim(Text(row, "ARQUIVO_REMESSA"));
    if (f.Name.empty()) return f;
    f.Station = Trim(Text(row, "ESTACAO_REMESSA"));
    f.WrittenAt = fs::path(Trim(Text(row, "CAMINHO_REMESSA")));
    const std::string kept = row.FieldByName("CONTEUDO_REMESSA").AsString();
    f.Kept = !kept.empty();
    f.File = basePath / ("REMESSA_" + Trim(Text(row, "CODIGO_BACEN"))) / f.Name;
    std::error_code ec;
    if (fs::exists(f.File, ec)) {
        f.Present = !f.Kept || ReadWholeFile(f.File, kReturnFileLimit) == kept;
        f.Other = !f.Present;
    }
    f.Pdf = PdfBeside(f.File);
    f.PdfPresent = fs::exists(f.Pdf, ec);
    return f;
}

}  // namespace

std::string WhereWritten(const RemittanceFile& f) {
    if (f.Name.empty()) return {};
    if (f.Station.empty()) return "Arquivo: " + f.Name + " (estação não registrada)";
    return "Arquivo: " + f.WrittenAt.string() + " (estação " + f.Station + ")";
}

namespace {

// A remittance generated already is written again only as asked, and never over a file in its place.
void RefuseRegenerating(const RemittanceFile& had, const std::string& numero, Regenerate regenerate) {
    if (!had.Generated) return;
    const std::string where = had.Name.empty() ? std::string() : "\r\n" + WhereWritten(had);
    if (regenerate == Regenerate::No)
        throw std::runtime_error("A Remessa Nº " + numero + " já foi gerada; nenhum outro arquivo foi gravado." + where);
    if (regenerate == Regenerate::SameFile && had.Present)
        throw std::runtime_error("O arquivo da Remessa Nº " + numero + " está na pasta e não será substituído.\r\n" +
                                 had.File.string());
    if (regenerate == Regenerate::SameFile && had.Other)
        throw std::runtime_error("Na pasta desta estação já há um arquivo " + had.File.string() +
                                 " que não é o da Remessa Nº " + numero + "; ele não será substituído." + where);
}

// The names every station's remittances of this bank hold are taken, and so is a file here the
// database does not know; the bank's rows are held so that no other station takes the same name
// meanwhile.
std::string FreeFileName(db::Query& aux, const std::string& bacen, const fs::path& folder, const std::string& cedente,
                         DateTime today) {
    Reopen(aux, {"SELECT ID FROM BANCO", "WHERE CODIGO_BACEN = :BACEN", "WITH LOCK"}, {{"BACEN", db::Value(bacen)}});
    aux.Close();
    return NextRemittanceFileName(
        [&](const std::string& name) {
            std::error_code ec;
            if (fs::exists(folder / name, ec)) return true;
            Reopen(aux, {"SELECT COUNT(*) CONTA FROM BOLETO_REMESSA",
                         "WHERE CODIGO_BACEN = :BACEN AND UPPER(TRIM(ARQUIVO_REMESSA)) = :NOME"},
                   {{"BACEN", db::Value(bacen)}, {"NOME", db::Value(UpperCase(name))}});
            const bool held = aux.FieldByName("CONTA").AsInteger() > 0;
            aux.Close();
            return held;
        },
        cedente, today);
}

} // namespace

RemittanceFile BoletoRemessaEngine::FileOf(int idRemessa) {
    db::Query row(dm_.CONEXAO, dm_.Trans, "QRYREMESSA", "BoletoRemessa");
    row.AddFields(tables::BOLETO_REMESSA);
    Reopen(row, {"SELECT * FROM BOLETO_REMESSA", "WHERE ID = :ID"}, {{"ID", db::Value(int64_t(idRemessa))}});
    return row.IsEmpty() ? RemittanceFile{} : Describe(row, fs::path(dm_.BasePath));
}

WrittenRemittance BoletoRemessaEngine::GenerateRemittance(int idRemessa, DateTime today, Regenerate regenerate) {
    // a station saving a title of the remittance holds its row a moment: this
    // one waits, and after that station's commit reads the remittance again
    return db::RetryingConflicts([&] { return GenerateOnce(idRemessa, today, regenerate); });
}

WrittenRemittance BoletoRemessaEngine::GenerateOnce(int idRemessa, DateTime today, Regenerate regenerate) {
    db::TransactionScope work(dm_.Trans);
    db::Query remessa(dm_.CONEXAO, dm_.Trans, "QRYREMESSA", "BoletoRemessa");
    remessa.AddFields(tables::BOLETO_REMESSA);
    // held until the commit: no title joins or leaves it meanwhile, and no other station generates it
    Reopen(remessa, {"SELECT * FROM BOLETO_REMESSA", "WHERE ID = :ID", "WITH LOCK"},
           {{"ID", db::Value(int64_t(idRemessa))}});
    if (remessa.IsEmpty()) throw std::runtime_error("Selecione uma Remessa.");
    const std::string numero = Trim(Text(remessa, "NUMERO_REMESSA"));
    const std::string bacen = Trim(Text(remessa, "CODIGO_BACEN"));
    const fs::path folder = fs::path(dm_.BasePath) / ("REMESSA_" + bacen);
    const RemittanceFile had = Describe(remessa, fs::path(dm_.BasePath));
    const std::string kept = had.Kept ? remessa.FieldByName("CONTEUDO_REMESSA").AsString() : std::string();
    RefuseRegenerating(had, numero, regenerate);

    db::Query titles(dm_.CONEXAO, dm_.Trans, "QRYTITULOS", "BoletoRemessa");
    titles.AddFields(tables::BOLETO_TITULO);
    Reopen(titles, {"SELECT * FROM BOLETO_TITULO", "WHERE ID_REMESSA = :IDREMESSA", "ORDER BY ID"},
           {{"IDREMESSA", db::Value(int64_t(idRemessa))}});
    if (titles.IsEmpty()) throw std::runtime_error("Selecione um Título/Boleto.");
    const bool again = had.Generated && regenerate == Regenerate::SameFile && !had.Name.empty();
    WrittenRemittance w;
    if (again) {
        w.Name = had.Name;
    } else {
        w.Name = FreeFileName(QRYAUX, bacen, folder, Text(remessa, "CEDENTE_CODIGO"), today);
    }
    fs::create_directories(folder);
    QkBoleto1.DirArqRemessa = folder;
    QkBoleto1.NomeArqRemessa = w.Name;
    Configure(remessa);
    for (titles.First(); !titles.Eof(); titles.Next()) AddTitleFromRow(QkBoleto1, titles);
    if (QkBoleto1.ListadeBoletos().empty()) throw std::runtime_error("Selecione um Título/Boleto.");
    // a boleto its bank refuses is named before any file
    for (const auto& t : QkBoleto1.ListadeBoletos()) QkBoleto1.Banco().Layout().MontarCodigoBarras(*t);
    Step(RemittanceStep::TitlesRead);

    std::error_code ec;
    std::string bytes;
    if (again && had.Kept) {
        // the bytes the bank may have received already, not the titles as they are now
        bytes = kept;
        w.File = folder / w.Name;
    } else {
        std::ostringstream records;
        w.File = QkBoleto1.WriteRemittance(static_cast<int>(ParseInt(numero)), records);
        if (w.File.empty()) throw std::runtime_error("Não foi possível gravar o arquivo de remessa.");
        w.Name = w.File.filename().string();
        bytes = records.str();
    }
    if (fs::exists(w.File, ec))
        throw std::runtime_error("O arquivo de remessa já existe e não será substituído:\r\n" + w.File.string());
    ReplacingFile file(w.File);
    file.Write(bytes);
    file.Sync();
    Step(RemittanceStep::FileWritten);

    if (!(again && had.Kept)) {
        // every station finds the file by these: where it was written, and its bytes
        Execute(QRYAUX,
                {"UPDATE BOLETO_REMESSA SET SITUACAO = 'F', ARQUIVO_REMESSA = :ARQUIVO, ESTACAO_REMESSA = :ESTACAO,",
                 "CAMINHO_REMESSA = :CAMINHO, CONTEUDO_REMESSA = :CONTEUDO", "WHERE ID = :ID"},
                {{"ARQUIVO", db::Value(w.Name)},
                 {"ESTACAO", db::Value(ThisStation())},
                 {"CAMINHO", db::Value(fs::absolute(w.File, ec).string())},
                 {"CONTEUDO", db::Value(bytes)},
                 {"ID", db::Value(int64_t(idRemessa))}});
    }
    Step(RemittanceStep::Marked);
    work.Commit();
    Step(RemittanceStep::Committed);
    try {
        file.CommitNew();
    } catch (const FileError& e) {
        throw std::runtime_error("A Remessa Nº " + numero + " foi marcada como gerada, mas o arquivo não foi gravado: " +
                                 e.what() + "\r\nUse \"Gerar Remessa\" para gravá-lo novamente.");
    }
    Step(RemittanceStep::Placed);
    w.Pdf = PdfBeside(w.File);
    return w;
}

WrittenRemittance BoletoRemessaEngine::RewritePdf(int idRemessa) {
    db::Query remessa(dm_.CONEXAO, dm_.Trans, "QRYREMESSA", "BoletoRemessa");
    remessa.AddFields(tables::BOLETO_REMESSA);
    Reopen(remessa, {"SELECT * FROM BOLETO_REMESSA", "WHERE ID = :ID"}, {{"ID", db::Value(int64_t(idRemessa))}});
    if (remessa.IsEmpty()) throw std::runtime_error("Selecione uma Remessa.");
    const RemittanceFile f = Describe(remessa, fs::path(dm_.BasePath));
    if (!f.Generated || f.Name.empty())
        throw std::runtime_error("A Remessa Nº " + f.Numero + " ainda não foi gerada: use \"Gerar Remessa\".");
    db::Query titles(dm_.CONEXAO, dm_.Trans, "QRYTITULOS", "BoletoRemessa");
    titles.AddFields(tables::BOLETO_TITULO);
    Reopen(titles, {"SELECT * FROM BOLETO_TITULO", "WHERE ID_REMESSA = :IDREMESSA", "ORDER BY ID"},
           {{"IDREMESSA", db::Value(int64_t(idRemessa))}});
    Configure(remessa);
    for (titles.First(); !titles.Eof(); titles.Next()) AddTitleFromRow(QkBoleto1, titles);
    if (QkBoleto1.ListadeBoletos().empty()) throw std::runtime_error("Selecione um Título/Boleto.");
    fs::create_directories(f.File.parent_path());
    WrittenRemittance w{f.File, f.Pdf, f.Name};
    WriteBoletosPdf(w);
    return w;
}

void BoletoRemessaEngine::WriteBoletosPdf(WrittenRemittance& written) {
    QkBoletoFCFortes1.SetNomeArquivo(written.Pdf.string());
    QkBoletoFCFortes1.MostrarPreview = true;
    QkBoleto1.GerarPDF();
    written.Pdf = QkBoletoFCFortes1.NomeArquivo();
    QkBoletoFCFortes1.MostrarPreview = true;
}

WrittenRemittance BoletoRemessaEngine::WriteRemittance(const db::Dataset& remessa, DateTime today) {
    if (remessa.IsEmpty()) throw std::runtime_error("Selecione uma Remessa.");
    const bool generated = Trim(Text(remessa, "SITUACAO")) == "F";
    WrittenRemittance w = GenerateRemittance(static_cast<int>(remessa.FieldByName("ID").AsInteger()), today,
                                             generated ? Regenerate::NewFile : Regenerate::No);
    WriteBoletosPdf(w);
    return w;
}

void BoletoRemessaEngine::PreviewAll() {
    QkBoletoFCFortes1.MostrarPreview = true;
    QkBoleto1.Imprimir();
}

void BoletoRemessaEngine::ChecaTitulo(const RemessaDados& remessa, const db::Dataset& title) {
    Configure(remessa);
    // the title is not saved yet: nothing but the bank to correct
    AddTitleFromRow(QkBoleto1, title, Correcao::SoNoBanco);
    QkBoleto1.ListadeBoletos().clear();
}

void BoletoRemessaEngine::PreviewTitle(const db::Dataset& remessa, const db::Dataset& title) {
    if (title.IsEmpty()) throw std::runtime_error("Selecione um Título/Boleto.");
    Configure(remessa);
    if (!AddTitleFromRow(QkBoleto1, title))
        throw std::runtime_error("Boleto inativo: não pode ser impresso.");
    QkBoletoFCFortes1.MostrarPreview = true;
    QkBoletoFCFortes1.Imprimir();
}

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
    QkBoletoFCFortes1.SetNomeArquivo((folder / ("boleto_NFe_" + OnlyDigits(nfeChave) + ".pdf")).string());
    QkBoletoFCFortes1.MostrarPreview = false;
    QkBoletoFCFortes1.GerarPDF();
    return QkBoletoFCFortes1.NomeArquivo();
}


std::string StaleNotice(const std::vector<StaleRemittance>& stale) {
    std::string text;
    for (const StaleRemittance& r : stale) {
        if (!text.empty()) text += "\r\n";
        text += "Remessa Nº " + r.Numero + ":";
        for (const std::string& d : r.Differences) text += "\r\n  " + d;
    }
    return text;
}

std::vector<StaleRemittance> BoletoRemessaEngine::StaleCopies(int idBanco, int idRemessa) {
    db::Query q(dm_.CONEXAO, dm_.Trans, "QRYDEFASADA", "BoletoRemessa");
    std::string select = "SELECT R.*";
    for (const ColunaDaRemessa& c : kCopiasDoBanco) select += std::string(", B.") + c.banco + " B_" + c.banco;
    std::vector<std::string> lines = {select, "FROM BOLETO_REMESSA R", "JOIN BANCO B ON (B.ID = R.ID_BANCO)",
                                      "WHERE R.ID_BANCO = :IDBANCO"};
    registry::Params params = {{"IDBANCO", db::Value(int64_t(idBanco))}};
    if (idRemessa > 0) {
        lines.push_back("AND R.ID = :IDREMESSA");
        params.emplace_back("IDREMESSA", db::Value(int64_t(idRemessa)));
    } else {
        lines.push_back("AND R.SITUACAO = 'A'");
    }
    lines.push_back("ORDER BY R.ID");
    Reopen(q, lines, params);
    std::vector<StaleRemittance> stale;
    for (q.First(); !q.Eof(); q.Next()) {
        StaleRemittance r{q.FieldByName("ID").AsInteger(), Trim(q.FieldByName("NUMERO_REMESSA").AsString()), {}};
        for (const ColunaDaRemessa& c : kCopiasDoBanco) {
            const std::string own = Trim(q.FieldByName(c.remessa).AsString());
            const std::string now = Trim(q.FieldByName(std::string("B_") + c.banco).AsString());
            if (own != now) r.Differences.push_back(std::string(c.oQue) + " " + Shown(own) + " (no banco: " + Shown(now) + ")");
        }
        for (const ColunaDoPadrao& c : kPadroesDoBanco) {
            db::Query t(dm_.CONEXAO, dm_.Trans, "QRYDEFASADOS", "BoletoRemessa");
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

std::vector<StaleRemittance> BoletoRemessaEngine::StaleCopiesOfNote(const std::string& nfeChave) {
    Reopen(QRYAUX,
           {"SELECT FIRST 1 BR.ID, BR.ID_BANCO FROM BOLETO_TITULO BT", "JOIN BOLETO_REMESSA BR ON (BR.ID = BT.ID_REMESSA)",
            "JOIN NOTA_PARCELA NP ON (NP.ID_CONTA = BT.ID_CONTA)", "JOIN NOTA N ON (N.ID = NP.ID_NOTA)",
            "WHERE N.NFE_CHAVE = :NFE_CHAVE", "AND BT.ATIVO = 'S'", "ORDER BY BT.ID"},
           {{"NFE_CHAVE", db::Value(nfeChave)}});
    const int remessa = QRYAUX.IsEmpty() ? 0 : QRYAUX.FieldByName("ID").AsInteger();
    const int banco = QRYAUX.IsEmpty() ? 0 : QRYAUX.FieldByName("ID_BANCO").AsInteger();
    QRYAUX.Close();
    return remessa > 0 ? StaleCopies(banco, remessa) : std::vector<StaleRemittance>{};
}

void BoletoRemessaEngine::RenewFromBank(int idRemessa) {
    db::TransactionScope work(dm_.Trans);
    std::string set;
    for (const ColunaDaRemessa& c : kCopiasDoBanco)
        set += std::string(set.empty() ? "" : ", ") + c.remessa + " = (SELECT B." + c.banco +
               " FROM BANCO B WHERE B.ID = BOLETO_REMESSA.ID_BANCO)";
    Execute(QRYAUX, {"UPDATE BOLETO_REMESSA SET " + set, "WHERE ID = :ID"}, {{"ID", db::Value(int64_t(idRemessa))}});
    set.clear();
    for (const ColunaDoPadrao& c : kPadroesDoBanco)
        set += std::string(set.empty() ? "" : ", ") + c.titulo + " = (SELECT B." + c.banco +
               " FROM BOLETO_REMESSA R JOIN BANCO B ON (B.ID = R.ID_BANCO) WHERE R.ID = BOLETO_TITULO.ID_REMESSA)";
    Execute(QRYAUX, {"UPDATE BOLETO_TITULO SET " + set, "WHERE ID_REMESSA = :ID AND ATIVO = 'S'"},
            {{"ID", db::Value(int64_t(idRemessa))}});
    work.Commit();
}

std::string BoletoRemessaEngine::BankSite(int idBanco) {
    Reopen(QRYAUX, {"SELECT SITE_WWW FROM BANCO", "WHERE ID = :ID"}, {{"ID", db::Value(int64_t(idBanco))}});
    std::string site = QRYAUX.IsEmpty() ? "" : Trim(QRYAUX.FieldByName("SITE_WWW").AsString());
    QRYAUX.Close();
    return site;
}

}  // namespace qk::boleto
