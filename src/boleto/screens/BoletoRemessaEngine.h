#pragma once
// What the remittance screen does, without a window: it keeps one open
// remittance per bank, writes a remittance's file with the PDF of its boletos,
// previews boletos and makes the boleto PDF of a note.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "boleto/Boleto.h"
#include "boleto/RemessaDados.h"
#include "boleto/print/BoletoFCFortes.h"
#include "platform/db/Query.h"

namespace qk::app {
class TDM;
}

namespace qk::boleto {

// The values of a BOLETO_REMESSA row.
RemessaDados RemessaFromRow(const db::Dataset& row);
// A new title from a BOLETO_TITULO row, its columns read by name; an inactive
// row is left out (returns nullptr).
// A refusal of the bank's settings sends the user where `correcao` says.
TQkTitulo* AddTitleFromRow(TQkBoleto& boleto, const db::Dataset& row, Correcao correcao = Correcao::NosTitulos);

struct OpenRemittance {
    int Id = 0;
    bool Created = false;
    std::string Numero;  // NUMERO_REMESSA
};

// A remittance that keeps, as it was when the remittance was made, what its
// bank no longer has: its copy of the account, its titles' codes.
struct StaleRemittance {
    int Id = 0;
    std::string Numero;
    std::vector<std::string> Differences;  // "conta 12345-6 (no banco: 98765-4)"
};
// The remittances one paragraph each, for a message.
std::string StaleNotice(const std::vector<StaleRemittance>& stale);

struct WrittenRemittance {
    std::filesystem::path File;
    std::filesystem::path Pdf;
    std::string Name;  // the file's name alone
    // the boletos the file carries are the engine's, for its preview; false
    // when the PDF was written as it was kept with the file
    bool Preview = false;
};

// What a remittance's row says of its last file, wherever it was written, and
// what this station's folder holds of it.
struct RemittanceFile {
    std::string Numero;
    bool Generated = false;          // SITUACAO 'F'
    int IdArquivo = 0;               // its row in BOLETO_REMESSA_ARQUIVO; 0 before it was generated
    std::string Name;                // the file's name; empty before it was generated
    std::string Station;             // the station that wrote it; empty for a file written before it was kept
    std::filesystem::path WrittenAt; // its full path at that station
    bool Kept = false;               // its bytes are kept with the remittance
    bool PdfKept = false;            // and its boletos' PDF as it was written with them
    std::filesystem::path File;      // this station's place for it: its bank's folder here
    bool Present = false;            // that file is here (with the kept bytes, when kept)
    bool Other = false;              // a file of that name is here, with other bytes
    std::filesystem::path Pdf;       // its boletos' PDF beside File
    bool PdfPresent = false;
};

// The names of the files the remittance was written into, the first one first.
std::vector<std::string> FileNamesOf(db::Query& q, int64_t idRemessa);

// Where a generated remittance's file is, for a message: "Arquivo: <path>
// (estação <name>)", or its name alone when it was written before that was kept.
std::string WhereWritten(const RemittanceFile& f);

// How "Gerar Remessa" treats a remittance already generated.
enum class Regenerate {
    No,        // the remittance must still be open
    NewFile,   // the user agreed to a second file of the same number
    SameFile,  // its own file again in this station's folder: the same name and bytes
};

// The points of the generation a test may stop it at.
enum class RemittanceStep { TitlesRead, FileWritten, Marked, Committed, Placed };

class BoletoRemessaEngine {
public:
    explicit BoletoRemessaEngine(app::TDM& dm);

    // The bank's open remittance; a new one, with the bank's remittance
    // number raised, when it has none. Committed. `check`, when given, is shown
    // the remittance's data and its bank's row first, read once (a new one's
    // the row its raise holds), with the columns a title of it takes
    // (`BankColumnsForATitle`): what it throws leaves no remittance opened and
    // the number where it was.
    using RemittanceCheck = std::function<void(const RemessaDados&, const db::Dataset& bank)>;
    OpenRemittance GetOpenRemessa(int idBanco, const RemittanceCheck& check = {});
    // What the boleto and the file of the remittance refuse in a title, its
    // bank's settings and the remittance's, before anything is printed or written.
    void ChecaTitulo(const RemessaDados& remessa, const db::Dataset& title);

    // The remittance's generated mark and its file, here and where it was written.
    RemittanceFile FileOf(int idRemessa);

    // Generates the remittance: with its row held, the titles it has as it
    // closes are written to its file and their boletos to its PDF (both synced
    // under temporary names), the row is marked generated and the file's row
    // keeps its name, station, full path, bytes and PDF; committed, and only
    // then both take their names. Killed before the commit, the remittance
    // stays open and no file has its name; after it, it is generated and its
    // file is whole or absent, which Regenerate::SameFile writes again, with its
    // PDF, at any station, from what the file's row keeps and not from the
    // titles as they are now. A new file takes the day's next name that no
    // file of its bank holds, by a short write of its own. A name read from the
    // database that is not a plain file name is refused and nothing is written.
    WrittenRemittance GenerateRemittance(int idRemessa, DateTime today, Regenerate regenerate);
    // The PDF of a generated remittance's boletos again, beside its file in
    // this station's folder, as it was written with the file; no remittance
    // file is written.
    WrittenRemittance RewritePdf(int idRemessa);
    // The generation the way the screen does it (a generated remittance gets a new file).
    WrittenRemittance WriteRemittance(const db::Dataset& remessa, DateTime today);

    // Raised at each point of the generation (tests stop it there).
    std::function<void(RemittanceStep)> OnStep;

    // The preview of the boletos the last operation gathered.
    void PreviewAll();
    // The preview of one title's boleto.
    void PreviewTitle(const db::Dataset& remessa, const db::Dataset& title);

    // The PDF of the active boletos of a note, under PDF/ in the program
    // folder; empty when the note has none.
    std::string GerarPDFBoletosNFe(const std::string& nfeChave);

    // The bank's open remittances, or the one remittance given while it is
    // open, whose copy of the bank's account or whose active titles' codes are
    // no longer the bank's. A generated remittance keeps what its file took.
    std::vector<StaleRemittance> StaleCopies(int idBanco, int idRemessa = 0);
    // The same for the remittance of a note's active boletos.
    std::vector<StaleRemittance> StaleCopiesOfNote(const std::string& nfeChave);
    // The open remittance's copy of the account and its active titles' codes
    // become its bank's as it is now. Committed; refused, with nothing
    // changed, once the remittance was generated.
    void RenewFromBank(int idRemessa);

    // The bank's web address, empty when it has none.
    std::string BankSite(int idBanco);

    TQkBoleto QkBoleto1;
    TQkBoletoFCFortes QkBoletoFCFortes1;

private:
    // The remittance row's data with the settings its bank's row holds now, read into `bank` with
    // `columns`.
    RemessaDados DadosDaRemessa(const db::Dataset& remessa, db::Query& bank, const std::string& columns);
    // The component set for the remittance row, its titles cleared.
    void Configure(const db::Dataset& remessa);
    void Configure(const RemessaDados& dados);
    WrittenRemittance GenerateOnce(int idRemessa, DateTime today, Regenerate regenerate);
    // The titles of the remittance into the component, checked as its bank writes them.
    void LoadTitles(const db::Dataset& remessa, int idRemessa);
    // The PDF of the boletos the component holds.
    std::string RenderPdf();
    // The day's next name of the bank's files, taken for the remittance by a
    // transaction of its own and committed: its row and its name.
    // `choose` is given what says a name is taken (by a file of the bank, or one in `folder`).
    using NameChoice = std::function<std::string(const std::function<bool(const std::string&)>& taken)>;
    std::pair<int, std::string> TakeName(const db::Dataset& remessa, const std::filesystem::path& folder,
                                         const NameChoice& choose);
    void Step(RemittanceStep step) {
        if (OnStep) OnStep(step);
    }

    app::TDM& dm_;
    db::Query QRYAUX;
};

}  // namespace qk::boleto
