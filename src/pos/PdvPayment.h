#pragma once
#include <functional>
#include <string>

#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk::pos {

class PdvSale;

// How the customer pays a sale at the counter, on the sale's cached payment
// and instalment rows; the dialog binds its controls to it. Nothing is
// written to the database here.
class PdvPayment {
public:
    explicit PdvPayment(PdvSale& sale);

    // The note's VALOR_TOTAL_NOTA.
    Money NoteTotal() const;
    // The amount tendered so far (VALOR_PAGAMENTO of the payment rows).
    Money Paid() const;
    bool HasPayments() const;
    // The ID of the first form of payment of the list, 0 when there is none.
    int FirstForm() const;

    // Adds what was tendered in that form of payment (0: none chosen), with
    // the change over what was still owed; what remains owed afterwards.
    // "Selecione a Forma de Pagamento!", "Informe o Valor Pago!".
    Money AddPayment(int formId, const std::string& amountText);
    Money AddPayment(int formId, Money tendered);
    // After "Confirma Cancelar a Forma de Pagamento ?": every payment row
    // removed. False when there was none or the answer was No.
    bool CancelPayments();

    // On-term payment asks for a customer from the registry.
    void CheckTermAllowed();
    // The instalments of the note's term, in place of those generated
    // before: whole cents, the rest on the first, after the down payment.
    // False for a manual term, which generates none.
    bool GenerateInstalments();
    // "Informe pelo menos um Pagamento!", then the payments against the total.
    void Finish();

    std::function<DateTime()> Now = &DateTime::Now;

private:
    PdvSale& sale_;
};

}  // namespace qk::pos
