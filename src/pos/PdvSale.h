#pragma once
#include <optional>
#include <string>

#include "platform/db/Query.h"
#include "platform/text/Money.h"

namespace qk::invoicing {
class NotaEngine;
}

namespace qk::pos {

// What the payment and item dialogs need of the sale screen: the cached
// datasets of its invoice engine and four of its operations. The sale
// screen implements it; EngineSale below is the implementation over an
// engine that it may simply inherit or hold.
class PdvSale {
public:
    virtual ~PdvSale() = default;

    virtual db::Query& GetNoteQuery() = 0;          // QRYNOTA
    virtual db::Query& GetItemsQuery() = 0;         // QRYNOTA_ITEM
    virtual db::Query& GetPaymentsQuery() = 0;      // QRYNOTA_PAGAMENTO
    virtual db::Query& GetInstalmentsQuery() = 0;   // QRYNOTA_PARCELA
    virtual db::Query& GetPaymentFormsQuery() = 0;  // QRYFORMAGTO: ID, NOME, CODIGO_NFE
    virtual db::Query& GetTermsQuery() = 0;         // QRYPRAZO: ID, PRAZO, MANUAL, ID_BANCO

    // A cached payment row of that form and NF-e payment code, tendered and change.
    virtual void AddPayment(int formId, const std::string& code, Money tendered, Money change) = 0;
    // The payments against the note's total, when there are payments.
    virtual void ValidatePayments() = 0;
    // The sale has a recipient taken from the person registry.
    virtual bool HasRegisteredCustomer() = 0;
    // The current item's total and taxes.
    virtual void CalculateItemTaxes() = 0;
};

// The sale's operations over an invoice engine's datasets.
class EngineSale : public PdvSale {
public:
    explicit EngineSale(invoicing::NotaEngine& engine);

    // The active instalment terms.
    db::Query QRYPRAZO;

    db::Query& GetNoteQuery() override;
    db::Query& GetItemsQuery() override;
    db::Query& GetPaymentsQuery() override;
    db::Query& GetInstalmentsQuery() override;
    db::Query& GetPaymentFormsQuery() override;
    db::Query& GetTermsQuery() override { return QRYPRAZO; }

    void AddPayment(int formId, const std::string& code, Money tendered, Money change) override;
    void ValidatePayments() override;
    bool HasRegisteredCustomer() override;
    void CalculateItemTaxes() override;

    invoicing::NotaEngine& Engine() const { return engine_; }

private:
    invoicing::NotaEngine& engine_;
};

// What a key does to a quantity at the counter: Up, "+" (keypad or the "=/+"
// key) +1; Down, "-" -1; any other key 0.
int QuantityStep(int key);
// The quantity after a step: one more, or one less only while above 1.
Money StepQuantity(Money quantity, int step);

// The percentage answered to a discount prompt, when it acts: 0 < P <= 100,
// four decimals; an empty or unreadable answer counts as 0.
std::optional<Money> DiscountPercent(const std::string& answer);
// The row's VALOR_DESCONTO becomes that percentage of its base column, to
// four decimals, in place of the discount it had.
void ApplyDiscount(db::Dataset& row, const char* baseColumn, Money percent);

}  // namespace qk::pos
