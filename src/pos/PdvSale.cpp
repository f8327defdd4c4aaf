/*
 * Lends the payment and item dialogs an invoice engine's own cached datasets by reference, so a
 * payment posted here lands in the rows the engine itself holds. The list of terms is the one
 * query opened here. The free functions turn keys and typed answers into quantities and
 * percentages, and ApplyDiscount writes its result into the row it is given.
 */
#include "pos/PdvSale.h"

#include <QtCore/qnamespace.h>

#include "app/DM.h"
#include "invoicing/NotaActions.h"
#include "invoicing/NotaEngine.h"
#include "invoicing/NotaRows.h"
#include "platform/text/Strings.h"

namespace qk::pos {

using invoicing::NotaActions;
using namespace invoicing::rows;

// The engine is kept by reference and must outlive this object. The terms are read once, here.
EngineSale::EngineSale(invoicing::NotaEngine& engine)
    : QRYPRAZO(engine.Dm().CONEXAO, engine.Dm().Trans, "QRYPRAZO", "FormPDV"), engine_(engine) {
    QRYPRAZO.SQL.Add("SELECT ID, PRAZO, PERC_JURO, ID_FORMAPAGAMENTO, MANUAL, ID_BANCO FROM PRAZO_PARCELAMENTO");
    QRYPRAZO.SQL.Add("WHERE ATIVO = 'S' ORDER BY PRAZO");
    QRYPRAZO.Open();
}

db::Query& EngineSale::GetNoteQuery() { return engine_.QRYNOTA; }
db::Query& EngineSale::GetItemsQuery() { return engine_.QRYNOTA_ITEM; }
db::Query& EngineSale::GetPaymentsQuery() { return engine_.QRYNOTA_PAGAMENTO; }
db::Query& EngineSale::GetInstalmentsQuery() { return engine_.QRYNOTA_PARCELA; }
db::Query& EngineSale::GetPaymentFormsQuery() { return engine_.QRYFORMAGTO; }

void EngineSale::AddPayment(int formId, const std::string& code, Money tendered, Money change) {
    db::Query& p = engine_.QRYNOTA_PAGAMENTO;
    NotaActions::NewChildRow(p);
    p.FieldByName("ID_FORMA_PAGAMENTO").SetAsInteger(formId);
    Set(p, "CODIGO_TIPO", code);
    p.FieldByName("VALOR_PAGAMENTO").SetAsCurrency(tendered);
    p.FieldByName("VALOR_TROCO").SetAsCurrency(change);
    Set(p, "AVISTA_APRAZO", "X");
    p.Post();
}

void EngineSale::ValidatePayments() {
    // Without payment rows nothing is checked and the call succeeds, so a caller that needs a
    // payment must test for one first.
    if (NotaActions::ActiveRows(engine_.QRYNOTA_PAGAMENTO) > 0) engine_.ValidatePaymentTotal();
}

bool EngineSale::HasRegisteredCustomer() {
    db::Query& r = engine_.QRYNOTA_DESTINATARIO;
    if (!r.Active() || r.IsEmpty()) return false;
    // Moves the dataset to its first row; a null or zero ID_PESSOA counts as not registered.
    r.First();
    return !r.FieldByName("ID_PESSOA").IsNull() && r.FieldByName("ID_PESSOA").AsInteger() > 0;
}

void EngineSale::CalculateItemTaxes() { engine_.CalculateItemTaxes(); }

int QuantityStep(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return 1;
        case Qt::Key_Down:
        case Qt::Key_Minus:
            return -1;
        default:
            return 0;
    }
}

Money StepQuantity(Money quantity, int step) {
    const Money one = Money::FromInt(1);
    if (step > 0) return quantity + one;
    // Testing for more than 1 keeps the result above zero: 2 becomes 1 and 1.5 becomes 0.5, while
    // 1 stays 1.
    if (step < 0 && quantity > one) return quantity - one;
    return quantity;
}

std::optional<Money> DiscountPercent(const std::string& answer) {
    Money p;
    if (!Money::TryParse(Trim(answer), p)) return std::nullopt;
    if (p <= Money() || p > Money::FromInt(100)) return std::nullopt;
    return p;
}

void ApplyDiscount(db::Dataset& row, const char* baseColumn, Money percent) {
    // The row must already be in edit or insert state. With a base of 200, 10 percent writes 20.
    row.FieldByName("VALOR_DESCONTO").SetAsCurrency(PercentOf(Amount(row, baseColumn), percent));
}

}  // namespace qk::pos
