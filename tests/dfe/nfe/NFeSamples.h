#pragma once
// Documents the writer tests start from, and the official schemas as judge.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dfe/nfe/NFe.h"
#include "dfe/nfe/NFeW.h"
#include "dfe/runtime/TimeZoneConf.h"

namespace qk::test {

// A goods NF-e (model 55, layout 4.00, homologation) from São Paulo to a
// contributor in Rio de Janeiro with one item taxed by ICMS 00, PIS and COFINS,
// totals that agree with the item, no freight and one cash payment.
void FillGoodsNFe(TNFe& nfe);
// An NFC-e (model 65) of a Simples Nacional issuer, one item (CSOSN 102),
// no recipient, paid in cash, with its QR code and consultation URL.
void FillNFCe(TNFe& nfe);
// Appends one item like the first of FillGoodsNFe, numbered after the last.
TDetCollectionItem& AddItem(TNFe& nfe, Money value);
// Signature values of the right shape (not a real signature).
void FillPlaceholderSignature(TNFe& nfe);
// A valid 44-digit access key of another document.
std::string OtherAccessKey(int model, int number);

// What a shell command wrote to its standard output and error; `status` gets its exit status.
std::string CommandOutput(const std::string& command, int* status = nullptr);

struct SchemaCheck {
    bool valid = false;
    std::string output;  // what xmllint reported
};
// Validates the XML with xmllint against a schema of the installed NF-e package.
SchemaCheck ValidateWithSchema(const std::string& xml, const std::string& schema = "nfe_v4.00.xsd");

// The text of the first element of that name after `from` ("" when absent).
std::string ElementText(const std::string& xml, const std::string& tag, std::size_t from = 0);
// Every element text of that name, in order.
std::vector<std::string> ElementTexts(const std::string& xml, const std::string& tag);

// What one generation gave.
struct Written {
    bool ok = false;
    std::string xml;
    std::vector<std::string> alerts;
};
// Writes the document with a fresh writer, set up first by `setUp`.
Written Write(TNFe& nfe, const std::function<void(TNFeW&)>& setUp = {});

std::string Joined(const std::vector<std::string>& lines, const char* separator = "\n");
int Count(const std::string& text, const std::string& piece);

// The writer tests' base: date-times carry the offsets of the built-in state table.
class StateTimeZoneTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    TTimeZoneConf saved_;
};

}  // namespace qk::test
