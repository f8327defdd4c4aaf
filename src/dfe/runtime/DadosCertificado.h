#pragma once
// What the program shows and uses of one certificate: the loaded one, or one
// row of a certificate store's list.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/DateTime.h"

namespace qk {

class TDadosCertificado {
public:
    std::string Thumbprint;        // SHA-1 of the DER bytes, upper-case hexadecimal
    std::string IssuerCommonName;  // set with IssuerName
    std::string HolderDocument;    // CNPJ (14 digits) or CPF (11 digits); set with SubjectName
    DateTime ExpiryDate;           // end of validity, local time
    std::string SerialNumber;      // upper-case hexadecimal, most significant byte first
    std::string HolderName;        // set with SubjectName
    // 0 unknown, 1 key held in software (A1), 2 key on a token or smart card (A3).
    std::int16_t KeyKind = 0;
    std::string CertificateData;   // DER in Base64, as the signature's X509Certificate carries it

    const std::string& SubjectName() const { return subjectName_; }
    // A change also sets HolderName and HolderDocument from the common name
    // ("EMPRESA LTDA:12345678000195").
    void setSubjectName(std::string_view value);
    const std::string& IssuerName() const { return issuerName_; }
    // A change also sets IssuerCommonName.
    void setIssuerName(std::string_view value);

    void Clear();

private:
    std::string subjectName_;
    std::string issuerName_;
};

// The certificates of a store, in the store's order.
class TListaCertificados {
public:
    TDadosCertificado& New();
    TDadosCertificado& GetItem(std::size_t index) const { return *items_.at(index); }
    std::size_t Count() const { return items_.size(); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TDadosCertificado>> items_;
};

}  // namespace qk
