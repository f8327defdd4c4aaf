/*
 * Fills a certificate record from its distinguished names: each setter stores the full name, cuts
 * the common name out of it and derives the display fields from that part. The list owns its
 * records through pointers, so a reference handed out by New stays valid while more are added,
 * until the list is cleared.
 */
#include "dfe/runtime/DadosCertificado.h"

#include <cctype>

#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk {

namespace {

// The common name's value: from "CN=" to the next ", NAME=" that starts
// another attribute (a comma inside a company name stays), or to the end.
std::string_view CommonName(std::string_view dn) {
    const std::size_t start = dn.find("CN=");
    if (start == std::string_view::npos) return {};
    const std::string_view rest = dn.substr(start + 3);
    // "CN=ACME, INC, OU=X" gives "ACME, INC": the first comma is followed by INC and no equals
    // sign, the second by "OU=".
    for (std::size_t i = rest.find(", "); i != std::string_view::npos; i = rest.find(", ", i + 1)) {
        std::size_t j = i + 2;
        while (j < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[j])) || rest[j] == '.')) ++j;
        if (j > i + 2 && j < rest.size() && rest[j] == '=') return rest.substr(0, i);
    }
    return rest;
}

}  // namespace

void TDadosCertificado::setSubjectName(std::string_view value) {
    if (value == subjectName_) return;
    subjectName_ = std::string(value);
    const std::string_view cn = CommonName(subjectName_);
    const std::size_t colon = cn.find(':');
    // Without a colon the position is npos, and the whole common name becomes the holder.
    HolderName = std::string(cn.substr(0, colon));
    HolderDocument.clear();
    if (colon == std::string_view::npos) return;
    const std::string digits = OnlyDigits(Utf8Copy(cn.substr(colon + 1), 1, 14));
    // Digits that pass neither check leave the document empty.
    if (IsValidCNPJ(digits) || IsValidCPF(digits)) HolderDocument = digits;
}

void TDadosCertificado::setIssuerName(std::string_view value) {
    if (value == issuerName_) return;
    issuerName_ = std::string(value);
    std::string_view cn = CommonName(issuerName_);
    const std::size_t rfb = cn.find("RFB");
    // "AC TESTE RFB v5" becomes "AC TESTE" after the trim.
    if (rfb != std::string_view::npos) cn = cn.substr(0, rfb);
    IssuerCommonName = Trim(cn);
}

void TDadosCertificado::Clear() {
    *this = TDadosCertificado();
}

TDadosCertificado& TListaCertificados::New() {
    items_.push_back(std::make_unique<TDadosCertificado>());
    return *items_.back();
}

}  // namespace qk
