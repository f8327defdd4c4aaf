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
TQkTitulo* AddTitleFromRow(TQkBoleto& boleto, const db::Dataset& row);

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
};

class BoletoRemessaEngine {
public:
    explicit BoletoRemessaEngine(app::TDM& dm);

    // The bank's open remittance; a new one, with the bank's remittance
    // number raised, when it has none. Committed. `check`, when given, is shown
    // the remittance's row first: what it throws leaves no remittance opened
    // and the number where it was.
    OpenRemittance GetOpenRemessa(int idBanco, const std::function<void(const db::Dataset&)>& check = {});
    // What the boleto and the file of the remittance refuse in a title, its
    // bank's settings and the remittance's, before anything is printed or written.
    void ChecaTitulo(const db::Dataset& remessa, const db::Dataset& title);

    // Writes the remittance file of the row with the boletos of every active
    // title of `titles` and their PDF beside it. An earlier file of the day is
    // kept: the next free name is taken.
    WrittenRemittance WriteRemittance(const db::Dataset& remessa, db::Dataset& titles, DateTime today);

    // The preview of the boletos the last operation gathered.
    void PreviewAll();
    // The preview of one title's boleto.
    void PreviewTitle(const db::Dataset& remessa, const db::Dataset& title);

    // The PDF of the active boletos of a note, under PDF/ in the program
    // folder; empty when the note has none.
    std::string GerarPDFBoletosNFe(const std::string& nfeChave);

    // The bank's open remittances, or the one remittance given, whose copy
    // of the bank's account or whose active titles' codes are no longer the
    // bank's.
    std::vector<StaleRemittance> StaleCopies(int idBanco, int idRemessa = 0);
    // The same for the remittance of a note's active boletos.
    std::vector<StaleRemittance> StaleCopiesOfNote(const std::string& nfeChave);
    // The remittance's copy of the account and its active titles' codes
    // become its bank's as it is now. Committed.
    void RenewFromBank(int idRemessa);

    // The bank's web address, empty when it has none.
    std::string BankSite(int idBanco);

    TQkBoleto QkBoleto1;
    TQkBoletoFCFortes QkBoletoFCFortes1;

private:
    // The component set for the remittance row, its titles cleared.
    void Configure(const db::Dataset& remessa);

    app::TDM& dm_;
    db::Query QRYAUX;
};

}  // namespace qk::boleto
