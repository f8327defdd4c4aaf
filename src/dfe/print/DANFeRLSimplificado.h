#pragma once
// The simplified DANFE: a page 90 mm wide that grows with its content, the
// key and protocol, the issuer, the general data, the recipient, two-line
// items, totals, invoice, instalments and the approximate taxes.

#include "dfe/print/QkNFeDANFeRL.h"

namespace qk {

class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
public:
    TfrlDANFeRLSimplificado();

private:
    void Build();
    void RunStart();
    void FillItem();
    report::Label& L(const std::string& name) const;

    int current_ = 0;
    report::Memo *item_ = nullptr, *code_ = nullptr, *description_ = nullptr;
    report::Label *cfop_ = nullptr, *cst_ = nullptr, *qty_ = nullptr, *unit_ = nullptr, *value_ = nullptr,
                  *total_ = nullptr;
};

}  // namespace qk
