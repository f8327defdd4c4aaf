/*
 * Turns a year and month into the period that bounds the queries, warns of what the file will
 * lack, reads the accountant, converts stored codes to those of the file and offers to mail the
 * result. SpedPeriod links the parts: PeriodOf fills it, BindPeriod hands it to a query, and the
 * confirmation and the notice of omitted notes read it. Notices are built as text first, with
 * empty meaning nothing to say, and ConfirmBeforeExport then asks about those that have text.
 * ContentMessages works apart from this, collecting messages through its handler until Show
 * displays them together.
 */
#include "sped/screens/SpedExportCommon.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "app/Funcoes.h"
#include "invoicing/DM_DFE.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "sped/common/SpedGenerator.h"

namespace qk::sped::screens {

// Positions count from 0 while PeriodOf counts months from 1, so month 3 is at position 2,
// "03-Março". The array is built on the first call and shared, so the reference stays valid.
const std::array<std::string, 12>& MonthNames() {
    static const std::array<std::string, 12> names{
        "01-Janeiro", "02-Fevereiro", "03-Março",    "04-Abril",    "05-Maio",     "06-Junho",
        "07-Julho",   "08-Agosto",    "09-Setembro", "10-Outubro", "11-Novembro", "12-Dezembro"};
    return names;
}

// January has to step back a year: 01/2024 gives 12/2023, while 03/2024 gives 02/2024. The day
// plays no part.
Competence PreviousMonth(const DateTime& today) {
    if (today.Month() == 1) return {today.Year() - 1, 12};
    return {today.Year(), today.Month() - 1};
}

SpedPeriod PeriodOf(int year, int month) {
    SpedPeriod p;
    p.ini = DateTime::FromDate(year, month, 1);
    // The period ends at the last millisecond of its last day, so a note issued that evening still
    // falls inside. For February 2024 this is 29/02/2024 23:59:59.999.
    p.fin = DateTime::FromDateTime(year, month, DateTime::DaysInMonth(year, month), 23, 59, 59, 999);
    p.yyyy = std::to_string(year);
    p.mm = Funcoes::ESQ_PAD(std::to_string(month), '0', 2);
    return p;
}

// Asks up to three questions in a fixed order, and the first refusal ends the export without
// asking the rest. With nothing to ask, it returns true and shows no dialog.
bool ConfirmBeforeExport(const SpedPeriod& period, const DateTime& today, const std::string& versionNotice,
                         const std::string& leftOutNotice) {
    const std::string unended = UnendedPeriodMessage(period.fin, today);
    if (!unended.empty() &&
        !ui::Confirm(unended + "\r\n\r\nO arquivo não terá o que ainda entrar neste mês.\r\n\r\nDeseja Continuar mesmo Assim ?"))
        return false;
    // Looping over pointers avoids copying the two strings into the list.
    for (const std::string* notice : {&versionNotice, &leftOutNotice})
        if (!notice->empty() && !ui::Confirm(*notice + "\r\n\r\nDeseja Continuar mesmo Assim ?")) return false;
    return true;
}

namespace {

// Why a note without protocol is not in the files.
std::string LeftOutReason(const db::Query& q) {
    // Must come before the status test: an offline note not yet sent may also have status 0 and
    // would then get the more general reason below.
    if (q.FieldByName("MODELO").AsInteger() == 65 && Trim(q.FieldByName("CODIGO_EMISSAO").AsString()) == "9")
        return "emitida em contingência OFFLINE, ainda não transmitida";
    const int status = q.FieldByName("NFE_CSTAT").AsInteger();
    if (status <= 0) return "ainda não transmitida";
    return "não autorizada (" + std::to_string(status) + " - " + Trim(q.FieldByName("NFE_XMOTIVO").AsString()) + ")";
}

}  // namespace

// Each line begins with its own line break, so the result can be appended straight to a heading.
// The count is reset here and covers all rows, and the query is left at its end.
std::string ListedRows(db::Query& q, const std::function<std::string(const db::Query&)>& line, int& count) {
    // a long list is cut: the count says the rest
    constexpr int kNamed = 20;
    std::string lines;
    count = 0;
    // The walk goes on past the twentieth row only to count. With 23 rows, 20 are named and the
    // tail reads "... e mais 3"; with exactly 20 there is no tail.
    for (q.First(); !q.Eof(); q.Next(), ++count)
        if (count < kNamed) lines += "\r\n" + line(q);
    if (count > kNamed) lines += "\r\n... e mais " + std::to_string(count - kNamed);
    return lines;
}

// Returns an empty string when no note is left out, which ConfirmBeforeExport takes as no question
// to ask.
std::string NotesLeftOutNotice(db::Connection& conn, db::Transaction& tr, const std::string& document,
                               const SpedPeriod& period) {
    db::Query q(conn, tr, "QRYNOTAFORA");
    q.SQL.Add("SELECT N.MODELO, N.SERIE, N.NUMERO, N.DATA_EMISSAO, N.CODIGO_EMISSAO, N.NFE_CSTAT, N.NFE_XMOTIVO");
    q.SQL.Add("FROM NOTA N WHERE " + kOwnNoteLeftOutCondition);
    q.SQL.Add("ORDER BY N.DATA_EMISSAO, N.MODELO, N.SERIE, N.NUMERO");
    // Binding goes by the parameter names found in the statement, so it must follow the last SQL
    // line and come before Open.
    BindPeriod(q, document, period);
    q.Open();
    int count = 0;
    const std::string lines = ListedRows(q, [](const db::Query& n) {
        return std::string(n.FieldByName("MODELO").AsInteger() == 65 ? "NFC-e" : "NF-e") + " Nº " +
               std::to_string(n.FieldByName("NUMERO").AsInteger()) + " série " +
               std::to_string(n.FieldByName("SERIE").AsInteger()) + " de " +
               FormatDateTime("dd/mm/yyyy", n.FieldByName("DATA_EMISSAO").AsDateTime()) + ": " + LeftOutReason(n);
    }, count);
    if (count == 0) return {};
    const std::string competence = period.mm + "/" + period.yyyy;
    const std::string head = count == 1 ? "1 nota do período " + competence +
                                              " não estará no arquivo, por não ter o Protocolo de Autorização:"
                                        : std::to_string(count) + " notas do período " + competence +
                                              " não estarão no arquivo, por não terem o Protocolo de Autorização:";
    return head + lines +
           "\r\n\r\nSó entram no arquivo as notas que a SEFAZ autorizou, cancelou ou denegou: transmita a NF-e "
           "pela Nota Fiscal e a NFC-e OFFLINE em Enviar Notas OFFLINE Pendentes, no caixa, e gere o arquivo de novo.";
}

// A company query that is closed or has no row counts as regime 0, so the answer is false instead
// of a failed field read.
bool IsSimplesNacional(const db::Query& company) {
    const int regime = company.Active() && !company.IsEmpty() ? company.FieldByName("REGIME_TRIBUTARIO").AsInteger() : 0;
    return regime == 1 || regime == 2;
}

// Empty when the chosen version is the needed one. Otherwise the program's own limit is reported
// first, since choosing another version would not help: with "006" as the last written, a needed
// "007" gives the first message, and a needed "006" with "005" chosen gives the second.
std::string LayoutVersionNotice(int year, int month, const std::string& needed, const std::string& chosen,
                                const std::string& lastWritten) {
    if (needed == chosen) return {};
    const std::string period = Funcoes::ESQ_PAD(std::to_string(month), '0', 2) + "/" + std::to_string(year);
    // codes of three digits compare as their numbers
    if (needed > lastWritten)
        return "O período " + period + " é escriturado na versão " + needed +
               " do leiaute; este programa gera até a versão " + lastWritten + ".";
    return "O período " + period + " é escriturado na versão " + needed + " do leiaute, e foi escolhida a versão " +
           chosen + ".";
}

// Nothing is put between the two names, so basePath must already end in a separator. The result
// ends in one too, ready for a file name.
std::string SpedFolder(const std::string& basePath) {
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    return basePath + "SPED1" + separator;
}

// Creates missing parent folders as well, accepts a folder that already exists, and throws if
// creation fails.
void EnsureFolder(const std::string& folder) {
    std::filesystem::create_directories(std::filesystem::path(folder));
}

// Reuses the caller's query, dropping its previous statement. On success the query stays open on
// the accountant's row; when none is found it is closed before the exception leaves. Both the
// person and the accountant record must be active.
Accountant ReadAccountant(db::Query& q) {
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("SELECT P.NOME, P.TIPO, P.DOCUMENTO, P.CONTATO_FONE1, P.CONTATO_EMAIL1, P.UF_CIDADE, P.ID_CIDADE,");
    q.SQL.Add("  P.CEP, P.ENDERECO, P.ENDER_NUMERO, P.ENDER_COMPLEMENTO, P.ENDER_BAIRRO,");
    q.SQL.Add("  C.REGISTRO_CONSELHO, C.REGISTRO_CONSELHO_UF");
    q.SQL.Add("FROM PESSOA P JOIN CONTABILISTA C ON C.ID_PESSOA = P.ID");
    q.SQL.Add("WHERE P.TIPO IN ('F', 'J') AND P.ATIVO = 'S' AND C.ATIVO = 'S'");
    // several active accountants: the first one registered
    q.SQL.Add("ORDER BY P.ID");
    q.Open();
    if (q.IsEmpty()) {
        q.Close();
        throw std::runtime_error(
            "Dados do Contabilista não encontrados!\r\n\r\nCadastre-o em F1 - Cadastros > Cadastro Geral: "
            "selecione a pessoa do contabilista e, no botão Categorias, escolha Contabilista.");
    }
    // Reads from the current row, which is the first after Open, so the query must not move or
    // close until the fields are copied.
    auto text = [&q](const char* column) { return q.FieldByName(column).AsString(); };
    Accountant a;
    a.NOME = text("NOME");
    a.TIPO = text("TIPO");
    a.DOCUMENTO = text("DOCUMENTO");
    a.CONTATO_FONE1 = text("CONTATO_FONE1");
    a.CONTATO_EMAIL1 = text("CONTATO_EMAIL1");
    a.UF_CIDADE = text("UF_CIDADE");
    a.ID_CIDADE = q.FieldByName("ID_CIDADE").AsInteger();
    a.CEP = text("CEP");
    a.ENDERECO = text("ENDERECO");
    a.ENDER_NUMERO = text("ENDER_NUMERO");
    a.ENDER_COMPLEMENTO = text("ENDER_COMPLEMENTO");
    a.ENDER_BAIRRO = text("ENDER_BAIRRO");
    a.REGISTRO_CONSELHO = text("REGISTRO_CONSELHO");
    a.REGISTRO_CONSELHO_UF = text("REGISTRO_CONSELHO_UF");
    return a;
}

// Goes through the parameters the query has instead of a fixed list, so a query may use just some
// of these names. A parameter with another name is left untouched, for the caller to bind.
void BindPeriod(db::Query& q, const std::string& document, const SpedPeriod& period) {
    for (const std::string& name : q.ParamNames()) {
        db::Param& p = q.ParamByName(name);
        if (SameText(name, "DOCUMENTO"))
            p.SetAsString(document);
        else if (SameText(name, "DTINI"))
            p.SetAsDateTime(period.ini);
        else if (SameText(name, "DTFIM"))
            p.SetAsDateTime(period.fin);
        else if (SameText(name, "ANO"))
            p.SetAsInteger(period.ini.Year());
        else if (SameText(name, "MES"))
            p.SetAsInteger(period.ini.Month());
    }
}

// An unknown or blank situation throws rather than falling back to a code, so a note cannot enter
// the file under a wrong situation.
std::string NoteSituationCode(const std::string& situacao) {
    const std::string s = Trim(situacao);
    if (s == "N") return "00";
    if (s == "C") return "02";
    if (s == "D") return "04";
    throw std::runtime_error("Situação da nota desconhecida: \"" + s + "\"");
}

std::string ParticipantCode(const std::string& document) {
    const std::string digits = Trim(document);
    // Without this return a blank document would be padded into fourteen zeros and look like a
    // real code. An 11-digit document gets three zeros in front.
    if (digits.empty()) return {};
    return Funcoes::ESQ_PAD(digits, '0', 14);
}

// Brings the code's first digit to the side given by es, where anything but "E" counts as an exit.
// With "E", "5102" becomes "1102" and "6102" becomes "2102"; otherwise "1102" becomes "5102".
std::string ReceivedItemCfop(const std::string& es, const std::string& cfop) {
    std::string code = Trim(cfop);
    if (code.empty()) return code;
    // the same reach on the other side: 5/6/7 are exits, 1/2/3 entries
    static constexpr std::string_view exits = "567", entries = "123";
    const bool entry = Trim(es) == "E";
    // Searches only the opposite side's digits, and the position found picks the partner digit. A
    // code already on the right side, or with another first digit, is not found and stays as it
    // is.
    const auto at = (entry ? exits : entries).find(code[0]);
    if (at != std::string_view::npos) code[0] = (entry ? entries : exits)[at];
    return code;
}

// The handler captures this object by address, so the object must stay alive and in place for as
// long as the handler may be called.
TErrorEvent ContentMessages::Handler() {
    return [this](const std::string& message) {
        // Drops a message that ends with the answered text. The empty test is needed because every
        // string ends with an empty one, and all messages would be lost.
        if (answered_.empty() || !message.ends_with(answered_)) lines_.push_back(message);
    };
}

// Shows one dialog for all lines, or none if nothing was collected. The lines are kept, so a
// second call shows them again.
void ContentMessages::Show() const {
    if (lines_.empty()) return;
    std::string text = "Avisos do conteúdo do arquivo:";
    for (const std::string& line : lines_) text += "\r\n" + line;
    ui::ShowWarning(text);
}

// True comes only from SendEmail. A missing address, which just brings the success message, and a
// refusal both return false, so false does not mean that the file failed.
bool OfferMailToAccountant(const Accountant& accountant, const std::string& filePath, const std::string& question,
                           invoicing::TDM_DFE& mailer) {
    const std::string email = Trim(accountant.CONTATO_EMAIL1);
    if (email.empty()) {
        ui::ShowMessage("Arquivo Gerado com Sucesso!");
        return false;
    }
    // No is the default button, and any answer other than Yes sends nothing.
    const ui::Message ask{"Confirmação", question, ui::MsgKind::Confirmation, {ui::MsgButton::Yes, ui::MsgButton::No},
                          ui::MsgButton::No};
    if (ui::Dialogs().Show(ask) != ui::MsgButton::Yes) return false;
    return mailer.SendEmail(email, {filePath});
}

}  // namespace qk::sped::screens
