#pragma once
// What the title screen does to a BOLETO_TITULO row, without a window: the
// defaults of a new title, a title prepared from an account receivable, the
// checks before a save and the key the save takes.
#include <set>
#include <stdexcept>
#include <string>

#include "platform/db/Query.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk::app {
class TDM;
}

namespace qk::boleto {

// A check that failed, with the column the user is to correct.
class TitleRefused : public std::runtime_error {
public:
    TitleRefused(std::string column, const std::string& message)
        : std::runtime_error(message), Column(std::move(column)) {}
    std::string Column;
};

// A change to titles a generated remittance already has, which the user has not
// agreed to: the question ("A Remessa já foi Gerada !") names the remittance and
// its files. Raised before anything is written.
class RemittanceGenerated : public std::runtime_error {
public:
    RemittanceGenerated(int idRemessa, const std::string& question)
        : std::runtime_error(question), IdRemessa(idRemessa) {}
    int IdRemessa;
};

// InserirTituloDaConta's arguments: the account receivable a title is made from.
struct ContaDoTitulo {
    int IdBanco = 0;
    int IdRemessa = 0;
    int IdPessoa = 0;
    int IdConta = 0;
    DateTime DataDocumento;
    DateTime DataVencimento;
    Money Valor;
    std::string Fatura;
    // the bank's row as its remittance was opened with it (`BankColumnsForATitle`), else read by IdBanco
    const db::Dataset* Banco = nullptr;
};

class BoletoTituloEngine {
public:
    explicit BoletoTituloEngine(app::TDM& dm);

    // The row just appended becomes a new title of the remittance with its
    // bank's defaults; its document numbers show the key the save will take.
    void NewTitle(db::Dataset& row, int idRemessa);
    // The row just appended becomes the title of an account receivable; its
    // key is taken at once.
    void TitleFromAccount(db::Dataset& row, const ContaDoTitulo& conta);
    // Raises TitleRefused for the first check the row fails; the own number
    // the files write becomes the document number the boleto prints.
    void CheckTitle(db::Dataset& row, DateTime today) const;
    // Before the post of a new row: its key, and the numbers that showed the
    // forecast become that key, which no other station can take.
    void TakeKey(db::Dataset& row);
    // The late interest of the title from the bank's monthly percentage: the
    // bank's code of an amount per day and that amount, a thirtieth of the
    // month's; nothing when the bank charges none. Every title, typed or made
    // from an account, follows it whenever its amount changes.
    void InterestFromPercentage(db::Dataset& row);
    // Holds the remittance's row until the save of its titles commits, so
    // that its generation, at this station or another, waits for the save or
    // the save for it. New titles of a remittance generated meanwhile go to
    // its bank's open remittance, opened when it has none: the one returned.
    // Titles it has (`existing`: altered or deleted by the save) are changed
    // in a generated remittance only once the user agreed (AgreeToGenerated);
    // before, RemittanceGenerated is raised, judged by the row as it is held.
    int HoldRemittance(int idRemessa, bool newTitles, bool existing = false);
    // The user agreed to change titles of the remittance once generated.
    void AgreeToGenerated(int idRemessa) { agreed_.insert(idRemessa); }

    // True when the account already has a title, active or not.
    bool ContaTemBoleto(int idConta);
    // The number the bank knows the remittance by (NUMERO_REMESSA), not its key.
    std::string NumeroRemessa(int idRemessa);

    // The payer columns from a PESSOA row (with NOME_CIDADE).
    static void PayerFromPerson(db::Dataset& row, const db::Dataset& person);

private:
    // The number the payer knows an account receivable by: its note's number
    // where it came from one, else its invoice text, with the instalment where
    // the invoice has several ("1001/2").
    std::string InvoiceNumber(const ContaDoTitulo& conta);
    // The bank's boleto defaults from a BANCO row.
    void BankDefaults(db::Dataset& row, const db::Dataset& bank);

    app::TDM& dm_;
    db::Query QRYAUX;
    std::string forecast_;
    std::string bacen_;  // the bank of the new title being prepared
    std::set<int> agreed_;  // generated remittances whose titles the user agreed to change
};

}  // namespace qk::boleto
