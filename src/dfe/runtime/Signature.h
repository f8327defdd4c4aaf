#pragma once
// The XML signature of a document or message: the variable values (the
// reference to the signed element, the digest, the signature and the signer's
// certificate) and the writer of the whole Signature element with the fixed
// algorithm choices of the fiscal layouts.

#include <string>

#include "dfe/runtime/Gerador.h"

namespace qk {

class TSignature {
public:
    std::string URI;
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;
    TGerador Gerador;

    // Copies the four values; the writer stays as it is.
    void Assign(const TSignature& other) {
        URI = other.URI;
        DigestValue = other.DigestValue;
        SignatureValue = other.SignatureValue;
        X509Certificate = other.X509Certificate;
    }

    // Writes the element into Gerador.ArquivoFormatoXML; true when no alert was
    // recorded (an over-long value is still written).
    bool GenerateXml();
};

}  // namespace qk
