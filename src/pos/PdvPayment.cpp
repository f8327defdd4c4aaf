/*
 * Works out how a sale is paid: the amount owed, the change, and the instalments of a term. It
 * reads and writes the datasets of the sale it refers to and moves their cursors as it goes, so
 * callers cannot count on the current row staying put. Refusals are thrown with the text for the
 * user, and Finish is the closing check once payments are in.
 */
#include "pos/PdvPayment.h"

#include <stdexcept>
#include <vector>

#include "invoicing/Instalments.h"
#include "invoicing/NotaActions.h"
#include "invoicing/NotaRows.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "pos/PdvSale.h"

namespace qk::pos {

using invoicing::NotaActions;
using namespace invoicing::rows;

PdvPayment::PdvPayment(PdvSale& sale) : sale_(sale) {}

Money PdvPayment::NoteTotal() const { return Amount(sale_.GetNoteQuery(), "VALOR_TOTAL_NOTA"); }

Money PdvPayment::Paid() const {
    db::Query& p = sale_.GetPaymentsQuery();
    Money paid;
    // Bound controls are held still while the loop walks the rows. The cursor ends on the first
    // row, not where it was.
    p.DisableControls();
    // Rows that are not active are left out of the sum.
    for (p.First(); !p.Eof(); p.Next())
        if (IsActive(p)) paid += Amount(p, "VALOR_PAGAMENTO");
    p.First();
    p.EnableControls();
    return paid;
}

bool PdvPayment::HasPayments() const { return NotaActions::ActiveRows(sale_.GetPaymentsQuery()) > 0; }

// Returns 0 when there is no form to offer, a value AddPayment rejects as no selection.
int PdvPayment::FirstForm() const {
    db::Query& forms = sale_.GetPaymentFormsQuery();
    if (!forms.Active() || forms.IsEmpty()) return 0;
    forms.First();
    return forms.FieldByName("ID").AsInteger();
}

Money PdvPayment::AddPayment(int formId, const std::string& amountText) {
    Money tendered;
    // Unreadable text counts as zero, so the overload below refuses it like an empty amount.
    if (!Money::TryParse(Trim(amountText), tendered)) tendered = Money();
    return AddPayment(formId, tendered);
}

Money PdvPayment::AddPayment(int formId, Money tendered) {
    db::Query& forms = sale_.GetPaymentFormsQuery();
    forms.First();
    // Locate also leaves the cursor on the chosen form, from which CODIGO_NFE is read further
    // down.
    if (formId <= 0 || !forms.Locate("ID", {db::Value(formId)}))
        throw std::runtime_error("Selecione a Forma de Pagamento!");
    if (tendered <= Money()) throw std::runtime_error("Informe o Valor Pago!");
    const Money owed = NoteTotal() - Paid();
    Money change, remaining;
    if (tendered > owed)
        change = tendered - owed;
    else
        remaining = owed - tendered;
    sale_.AddPayment(formId, Trim(Text(forms, "CODIGO_NFE")), tendered, change);
    return remaining;
}

bool PdvPayment::CancelPayments() {
    // Without payments the question is not even asked; false covers both that and a refusal.
    if (!HasPayments() || !ui::Confirm("Confirma Cancelar a Forma de Pagamento ?")) return false;
    NotaActions::RemoveRows(sale_.GetPaymentsQuery());
    return true;
}

void PdvPayment::CheckTermAllowed() {
    if (!sale_.HasRegisteredCustomer())
        throw std::runtime_error("Para Operação A Prazo, deve ser selecionado o Cliente do Cadastro!");
}

// Returns false only for a term marked MANUAL, for which no rows are generated. A term that is not
// found returns true, also without rows. The missing-term check comes before the removal, so its
// exception leaves earlier instalments alone.
bool PdvPayment::GenerateInstalments() {
    db::Query& note = sale_.GetNoteQuery();
    if (note.FieldByName("ID_PRAZO").IsNull())
        throw std::runtime_error("Selecione o Prazo de Parcelamento para gerar duplicatas!");
    const std::string stamp = FormatDateTime("yyyy-mm-dd hh:nn", Now());
    db::Query& inst = sale_.GetInstalmentsQuery();
    // instalments generated before and not saved are dropped
    NotaActions::RemoveRows(inst);
    db::Query& terms = sale_.GetTermsQuery();
    terms.First();
    if (!terms.Locate("ID", {db::Value(note.FieldByName("ID_PRAZO").AsInteger())})) return true;
    if (UpperCase(Trim(Text(terms, "MANUAL"))) == "S") return false;

    const std::vector<int> days = invoicing::TermDays(Text(terms, "PRAZO"));
    const Money down = Amount(note, "VALOR_ENTRADA");
    // A negative down payment counts as none. A note of 300.00 with 60.00 down finances 240.00,
    // split into as many values as the term has days listed.
    const Money financed = NoteTotal() - (down > Money() ? down : Money());
    const std::vector<Money> values = invoicing::SplitInCents(financed, int(days.size()));
    const DateTime emission = note.FieldByName("DATA_EMISSAO").AsDateTime();
    for (size_t k = 0; k < days.size(); ++k) {
        NotaActions::NewChildRow(inst);
        Set(inst, "DATA_CADASTRO", stamp);
        // Each due date counts from the emission date, not from the previous instalment: 30 and 60
        // fall 30 and 60 days after emission.
        inst.FieldByName("DATA_VENCIMENTO").SetAsDateTime(emission.AddDays(days[k]));
        inst.FieldByName("VALOR_PARCELA").SetAsCurrency(values[k]);
        // A term without a bank leaves the instalment's bank unset instead of writing a zero.
        if (!terms.FieldByName("ID_BANCO").IsNull())
            inst.FieldByName("ID_BANCO").SetAsInteger(terms.FieldByName("ID_BANCO").AsInteger());
        inst.Post();
    }
    return true;
}

void PdvPayment::Finish() {
    if (!HasPayments()) throw std::runtime_error("Informe pelo menos um Pagamento!");
    sale_.ValidatePayments();
}

}  // namespace qk::pos
