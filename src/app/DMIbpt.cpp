// The approximate-tax (IBPT) table: download, import and look-ups.
#include <QApplication>
#include <QProgressBar>

#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "app/DM.h"
#include "app/FormStatus.h"
#include "app/Funcoes.h"
#include "app/IbptLine.h"
#include "app/Installation.h"
#include "platform/db/TransactionScope.h"
#include "platform/file/ReplacingFile.h"
#include "platform/ini/ScratchFolder.h"
#include "platform/text/DateTime.h"
#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/zip/Zip.h"

namespace fs = std::filesystem;

namespace qk::app {

namespace {

// Begins with a slash, so StartIbptDownload strips trailing slashes from the configured address
// before joining; the state's two letters are appended at the end.
constexpr const char* kIbptPath = "/faturamento/IBPT/novo_utf8.php?uf=";

// ImportIbptCsv sets the parameters by the names in kIbptColumns, so the names here must match
// those.
const char* const kInsertIbpt[] = {
    "INSERT INTO NCM_IBPT (CODIGO,EX,TABELA,DESCRICAO,ALIQNAC,ALIQIMP, ",
    " ALIQEST,ALIQMUN,VIGENCIA_INI,VIGENCIA_FIM,CHAVE,VERSAO,FONTE)",
    "VALUES (:CODIGO,:EX,:TABELA,:DESCRICAO,:ALIQNAC,:ALIQIMP,",
    " :ALIQEST,:ALIQMUN,:VIGENCIA_INI,:VIGENCIA_FIM,:CHAVE,:VERSAO,:FONTE)",
};

// One checked row waiting to be written. The line number counts from 1 with the header included,
// so the first data row is normally 2; the values stand in the order of kIbptColumns.
struct IbptRow {
    int line;
    std::vector<db::Value> values;
};

std::string LineError(int line, const std::string& message, const std::string& path) {
    return "ERRO na linha " + std::to_string(line) + ":" + "\r\r" + message + "\r\rArquivo: " + path;
}

// The whole file read and checked before the table is touched.
std::vector<IbptRow> ReadIbptFile(const std::string& path) {
    // Also refuses a folder, which a plain existence test would let through.
    if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("Arquivo Não encontrado!\r" + path);
    std::istringstream in(qk::ReadWholeFile(path, qk::kDelimitedFileLimit));
    const qk::DateTime now = qk::DateTime::Today();
    // Year, month and day packed into one integer, so that comparing two numbers compares the
    // dates.
    const int32_t today = now.Year() * 10000 + now.Month() * 100 + now.Day();
    std::vector<IbptRow> rows;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (n == 1) continue;  // the header
        // getline cuts at the line feed only, so a file with Windows line ends leaves a carriage
        // return that would end up in the last column.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (qk::Trim(line).empty()) continue;
        // Decided line by line: text that is already UTF-8, plain ASCII included, passes
        // unchanged, and only a line that is not valid UTF-8 is converted.
        if (!qk::IsValidUtf8(line)) line = qk::Cp1252ToUtf8(line);
        try {
            rows.push_back({n, ReadIbptLine(line, today, n)});
        } catch (const std::exception& e) {
            // The first bad row ends the whole reading, with its line number and the file's path
            // added to the message.
            throw std::runtime_error(LineError(n, e.what(), path));
        }
    }
    if (rows.empty())
        throw std::runtime_error("A Tabela Selecionada não contém nenhum registro!\r" + path +
                                 "\r\rA tabela atual foi mantida.");
    return rows;
}

// A program without any Qt application, or with only a QCoreApplication, gives false; widgets such
// as the progress window need a QApplication.
bool HasGuiApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

// Checks the state and the address before any network access, downloads the archive and hands it
// to IbptDownloadCompleted in the same call; failures reach the caller as exceptions.
void TDM::StartIbptDownload(const qk::HttpOptions& http) {
    // A closed company query gives an empty state, which the next test turns into the message
    // asking for it.
    const std::string uf = QRYUSUARIO.Active() ? QRYUSUARIO.FieldByName("UF_CIDADE").AsString() : "";
    // The state becomes part of both the request and the archive's file name, so exactly two
    // letters are accepted.
    if (uf.size() != 2 || !std::isalpha(static_cast<unsigned char>(uf[0])) ||
        !std::isalpha(static_cast<unsigned char>(uf[1])))
        throw std::runtime_error("Informe a UF do Usuário do Sistema para atualizar a Tabela IBPT!");
    std::string address = Installation::Load(BasePath).IbptAddress;
    while (!address.empty() && address.back() == '/') address.pop_back();
    if (address.empty())
        throw std::runtime_error("Endereço da Tabela IBPT não informado (ENDERECO_TABELA_IBPT em Instalacao.ini).");
    // Compared in lower case, so the scheme may be written in capitals; the address itself keeps
    // its spelling.
    if (!qk::StartsWith(qk::LowerCase(address), "https://"))
        throw std::runtime_error("O endereço da Tabela IBPT precisa usar HTTPS: " + address);

    const std::string archiveName = "IBPT" + uf + "_temp.zip";
    // Declared in this scope because the archive inside it must still be there while
    // IbptDownloadCompleted reads it.
    const qk::ScratchFolder download;
    qk::HttpClient client(http);
    client.Download(qk::EncodeUrl(address + kIbptPath + uf), download.Path() / archiveName);
    IbptDownloadCompleted(download.Path().string(), archiveName);
}

void TDM::IbptDownloadCompleted(const std::string& folder, const std::string& archiveName) {
    const fs::path archive = fs::path(folder) / archiveName;
    // Only the first entry is the table: it alone is unpacked, apart, under
    // its last name and without the archive's permission bits.
    const qk::ScratchFolder unpacked;
    // Stays empty when the archive is missing or has no entries; otherwise it names the entry in
    // the final error.
    std::string tableFile;
    fs::path table;
    if (fs::exists(archive)) {
        const qk::ZipArchive zip(archive, qk::ZipArchive::Mode::Read, qk::kTableLimits);
        const auto entries = zip.Entries();
        if (!entries.empty()) {
            tableFile = entries.front().name;
            // Backslashes become slashes first, so that filename() drops the folders of either
            // style on every platform: "dados\tabela.csv" gives "tabela.csv".
            const std::string name = fs::path(qk::Replace(tableFile, "\\", "/")).filename().string();
            // A folder entry or an unusable name leaves table empty, and the method ends in the
            // exception at the bottom.
            if (!entries.front().IsFolder() && qk::IsPlainFileName(name)) {
                table = unpacked.Path() / name;
                qk::ReplacingFile out(table);
                // The entry is written piece by piece as it is unpacked, so its full content is
                // not gathered in memory here.
                zip.ReadTo(0, [&](const char* data, std::size_t n) { out.Write(std::string_view(data, n)); });
                out.Commit();
            }
        }
    }
    // Lets pending window events run before the import, which occupies this thread.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (!table.empty()) {
        ImportIbptCsv(table.string());
        // With the error code, a failed deletion does not turn a finished import into an error.
        // When the import raises, the archive is not deleted here.
        std::error_code ec;
        fs::remove(archive, ec);
        return;
    }
    throw std::runtime_error("Arquivo Não encontrado!\r" + tableFile);
}

void TDM::ImportIbptCsv(const std::string& path) {
    // Reading comes first, so a file that is missing, empty or malformed raises before the
    // transaction starts.
    const std::vector<IbptRow> rows = ReadIbptFile(path);
    const std::string uf = QRYUSUARIO.Active() ? QRYUSUARIO.FieldByName("UF_CIDADE").AsString() : "";

    std::unique_ptr<TFormStatus> status;
    if (HasGuiApplication()) {
        status = std::make_unique<TFormStatus>();
        status->setCaption("Atualizando Tabela IBPT - " + uf);
        // The range ends at the last row's line number, not at the row count, because progress is
        // reported in file lines and skipped blank lines count too. back() is valid since
        // ReadIbptFile never returns an empty list.
        status->ProgressBar1->setRange(0, rows.back().line);
        status->show();
    }
    int line = 1;
    try {
        // The deletion and all the inserts belong to this one scope, and only the Commit at the
        // end keeps them.
        db::TransactionScope work(Trans);
        QRYIMPORTA.Close();
        QRYIMPORTA.SQL.Clear();
        QRYIMPORTA.SQL.Add("DELETE FROM NCM_IBPT");
        QRYIMPORTA.ExecSQL();
        QRYIMPORTA.SQL.Clear();
        // The statement is set once; the loop changes only its parameters and executes it for each
        // row.
        for (auto* l : kInsertIbpt) QRYIMPORTA.SQL.Add(l);
        for (const IbptRow& row : rows) {
            line = row.line;
            if (status) status->SetProgress(line, "Atualizando Tabela IBPT... Linha: " + std::to_string(line));
            for (int i = 0; i < kIbptFields; ++i)
                QRYIMPORTA.ParamByName(kIbptColumns[size_t(i)].name).SetValue(row.values[size_t(i)]);
            QRYIMPORTA.ExecSQL();
        }
        status.reset();
        work.Commit();
    } catch (const std::exception& e) {
        // Closes the progress window before the error travels on to whoever shows it.
        status.reset();
        throw std::runtime_error(LineError(line, e.what(), path));
    }
    // The validity, version and key the rest of the program reads.
    IbptValidUntil = 0;
    IbptVersion.clear();
    IbptKey.clear();
    // Runs after the commit, on the new rows; it would leave the cleared values in place if no row
    // had an end date.
    ReadIbptValidity();
}

// Returns text ready to be shown in both cases: an unknown code gives a sentence saying so, not an
// exception. The lines are separated by a bare carriage return.
std::string TDM::DescribeNcmIbpt(const std::string& code) {
    QRYNCM_IBPT.Close();
    QRYNCM_IBPT.SQL.Clear();
    QRYNCM_IBPT.SQL.Add("SELECT * FROM NCM_IBPT");
    QRYNCM_IBPT.SQL.Add("WHERE CODIGO = :CODIGO");
    QRYNCM_IBPT.ParamByName("CODIGO").SetAsString(code);
    QRYNCM_IBPT.Open();
    std::string text;
    if (QRYNCM_IBPT.IsEmpty()) {
        text = "NCM " + code + " Não foi Encontrado na Tabela IBPT";
    } else {
        auto f = [&](const char* name) -> db::Field& { return QRYNCM_IBPT.FieldByName(name); };
        // Formats a rate with two decimals, so 4.2 shows both decimal places.
        auto rate = [&](const char* name) { return qk::FormatFloat("0.00", f(name).AsFloat()); };
        text = "Tabela NCM/IBPT - Lei 12.741/12:\r\r";
        text += "NCM : " + f("CODIGO").AsString() + "\r";
        text += "Descrição : " + f("DESCRICAO").AsString() + "\r";
        text += "Alíq.Nacional : " + rate("ALIQNAC") + "\r";
        text += "Alíq.Import. : " + rate("ALIQIMP") + "\r";
        text += "Alíq.Estadual : " + rate("ALIQEST") + "\r";
        text += "Alíq.Municipal : " + rate("ALIQMUN") + "\r";
        text += "Início da Vigência: " + Funcoes::IntDateToText(f("VIGENCIA_INI").AsInteger()) + "\r";
        text += "Fim da Vigência: " + Funcoes::IntDateToText(f("VIGENCIA_FIM").AsInteger()) + "\r";
        text += "Chave: " + f("CHAVE").AsString() + "\r";
        text += "Versão : " + f("VERSAO").AsString() + "\r";
        text += "Fonte: " + f("FONTE").AsString() + "\r";
    }
    QRYNCM_IBPT.Close();
    return text;
}

// An empty code gives an empty text without a query. A code that is not found gives a message in
// place of the description, so the result is meant for display.
std::string TDM::DescribeCest(const std::string& code) {
    if (code.empty()) return "";
    QRYCEST.Close();
    QRYCEST.SQL.Clear();
    QRYCEST.SQL.Add("SELECT DESCRICAO FROM CEST");
    QRYCEST.SQL.Add("WHERE CODIGO_CEST = :CEST");
    QRYCEST.ParamByName("CEST").SetAsString(code);
    QRYCEST.Open();
    std::string text = QRYCEST.IsEmpty() ? "Código CEST " + code + " Não foi Encontrado na Tabela"
                                         : code + " " + QRYCEST.FieldByName("DESCRICAO").AsString();
    QRYCEST.Close();
    return text;
}

}  // namespace qk::app
