#pragma once
// The variable values of a document's XML signature: the reference to the
// signed element, the digest, the signature and the signer's certificate.

#include <string>

namespace qk {

class TSignature {
public:
    std::string URI;
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;

    void Assign(const TSignature& other) {
        URI = other.URI;
        DigestValue = other.DigestValue;
        SignatureValue = other.SignatureValue;
        X509Certificate = other.X509Certificate;
    }
};

}  // namespace qk
