#pragma once
// What both monthly SPED exports share: the competence picked on the screen,
// the folder of the files, the accountant, which of the company's own notes
// enter a file, the participant code of a recipient, the content warnings
// collected while a file is written, and the offer to mail the file.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/Query.h"
#include "platform/text/DateTime.h"
#include "sped/common/TXTClass.h"

namespace qk::invoicing {
class TDM_DFE;
}

namespace qk::sped::screens {

// The items of the month list, January first.
const std::array<std::string, 12>& MonthNames();

struct Competence {
    int year = 0;
    int month = 0;  // 1..12
};
// The month a screen proposes: the one before today's (December of the year
// before in January).
Competence PreviousMonth(const DateTime& today);

// A competence's first instant and last instant (23:59:59.999), with the
// texts of the file names.
struct SpedPeriod {
    DateTime ini, fin;
    std::string yyyy, mm;
};
// A month outside 1..12 (no item chosen) raises the date routine's exception.
SpedPeriod PeriodOf(int year, int month);

// What to say before a file of that period is started in layout version
// `chosen` when the period's is `needed` (three-digit codes): empty when they
// agree; else both named, or, when the period's is later than `lastWritten`,
// the last version this program writes.
std::string LayoutVersionNotice(int year, int month, const std::string& needed, const std::string& chosen,
                                const std::string& lastWritten);

// What is asked before a file of the competence is started: a month not
// ended by `today` ("Deseja Continuar mesmo Assim ?"), then `versionNotice`
// and `leftOutNotice` when there are. False when one is answered No: nothing is started.
bool ConfirmBeforeExport(const SpedPeriod& period, const DateTime& today, const std::string& versionNotice,
                         const std::string& leftOutNotice = {});

// Whether the company of the files (the shell's user company) is a Simples
// Nacional one, by its tax regime.
bool IsSimplesNacional(const db::Query& company);

// The folder of the exported files: "SPED1" under the program folder
// (basePath ends with the path separator), ending with the separator.
std::string SpedFolder(const std::string& basePath);
// Creates the folder with every missing parent.
void EnsureFolder(const std::string& folder);

// The accountant of the files: the active accountant whose person is active,
// of the lowest person ID, read into the data module's accountant query.
struct Accountant {
    std::string NOME, TIPO, DOCUMENTO, CONTATO_FONE1, CONTATO_EMAIL1, UF_CIDADE;
    int ID_CIDADE = 0;
    std::string CEP, ENDERECO, ENDER_NUMERO, ENDER_COMPLEMENTO, ENDER_BAIRRO;
    std::string REGISTRO_CONSELHO, REGISTRO_CONSELHO_UF;
};
// Raises "Dados do Contabilista não encontrados!", with where the accountant
// is registered (the query closed), when none.
Accountant ReadAccountant(db::Query& accountants);

// The condition on NOTA N choosing the company's own notes of a period: those
// the authority answered (authorised, cancelled or denied: a protocol is
// stored), active, issued by :DOCUMENTO between :DTINI and :DTFIM. A note only
// saved has a key but no protocol and stays out.
inline constexpr std::string_view kOwnNoteOfPeriod =
    "N.ATIVO = 'S' AND N.EMITENTE_DOCUMENTO = :DOCUMENTO AND N.DATA_EMISSAO BETWEEN :DTINI AND :DTFIM";
inline constexpr std::string_view kAnsweredNote = "N.NFE_PROTOCOLO IS NOT NULL AND N.NFE_PROTOCOLO <> ''";
inline const std::string kOwnNoteCondition = std::string(kAnsweredNote) + " AND " + std::string(kOwnNoteOfPeriod);
// The company's other notes of the period: active, issued by it, and never
// answered (only saved, refused, or an offline NFC-e not yet transmitted).
inline const std::string kOwnNoteLeftOutCondition =
    "NOT (" + std::string(kAnsweredNote) + ") AND " + std::string(kOwnNoteOfPeriod);
// The rows of an open query as a message lists them, each on a line of its
// own after "\r\n": a long list is cut, "... e mais N" saying the rest.
// `count` takes how many rows there were.
std::string ListedRows(db::Query& q, const std::function<std::string(const db::Query&)>& line, int& count);

// What is said before a file of the period when some of the company's notes
// of it stay out (kOwnNoteLeftOutCondition): how many, each one named with
// why; empty when none. The screens ask it with "Deseja Continuar mesmo Assim ?".
std::string NotesLeftOutNotice(db::Connection& conn, db::Transaction& tr, const std::string& document,
                               const SpedPeriod& period);
// The condition on ESTOQUE_MOVIMENTO EM choosing the active movements of the
// period's received notes (:DTINI, :DTFIM); a key erased by hand leaves
// an empty text, which names no note.
inline constexpr const char* kReceivedMovementCondition =
    "EM.NFE_CHAVE IS NOT NULL AND EM.NFE_CHAVE <> '' AND EM.ATIVO = 'S' "
    "AND EM.DATA_MOVIMENTO BETWEEN :DTINI AND :DTFIM";
// Binds whichever of DOCUMENTO, DTINI, DTFIM, ANO and MES the query's text uses.
void BindPeriod(db::Query& q, const std::string& document, const SpedPeriod& period);

// The document situation code (COD_SIT) of a note's SITUACAO: "N" regular
// "00", "C" cancelled "02", "D" denied "04"; any other raises.
std::string NoteSituationCode(const std::string& situacao);

// The participant code of a document: its trimmed digits left-filled with
// zeros to 14; empty for a recipient without document (a consumer), who has
// no participant register either.
std::string ParticipantCode(const std::string& document);

// The CFOP of a received note's item, whose movement row keeps the supplier's
// code: on an entry the supplier's exit becomes the entry of the same reach
// (5 -> 1, 6 -> 2, 7 -> 3, the other digits kept); on an exit (a return the
// supplier noted as its entry) the supplier's entry becomes the exit of the
// same reach (1 -> 5, 2 -> 6, 3 -> 7).
std::string ReceivedItemCfop(const std::string& es, const std::string& cfop);

// The content warnings the component reports while it writes (a field too
// long, a missing date...): collected in their order and shown after the file
// in one list.
class ContentMessages {
public:
    TErrorEvent Handler();
    void Clear() { lines_.clear(); }
    // A warning the user already answered before the file: not collected again.
    void Answered(std::string line) { answered_ = std::move(line); }
    const std::vector<std::string>& Lines() const { return lines_; }
    // One box with every warning, one a line; nothing when there is none.
    void Show() const;

private:
    std::vector<std::string> lines_;
    std::string answered_;
};

// The end of an export: with the accountant's e-mail, asks `question`
// ("Confirmação", No preselected) and on Yes mails the file to it through the
// fiscal module; without one, "Arquivo Gerado com Sucesso!". True when sent.
bool OfferMailToAccountant(const Accountant& accountant, const std::string& filePath, const std::string& question,
                           invoicing::TDM_DFE& mailer);

}  // namespace qk::sped::screens
