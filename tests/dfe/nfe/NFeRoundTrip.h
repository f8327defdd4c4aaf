#pragma once
// Write, read back, write again: the check that the reader is the writer's
// inverse. Any test that builds a document can run it through here.

#include <string>

#include "dfe/nfe/NFe.h"

namespace qk::test {

struct RoundTrip {
    std::string written;    // the first text
    std::string rewritten;  // the text of the document read back from it
    std::string first;      // their infNFe elements, canonicalised
    std::string second;
};

// The writer's technical-responsible code (idCSRT, hashCSRT) is set alike on
// both writes, as the document's owner sets it before every generation.
RoundTrip WriteReadWrite(TNFe& nfe, int idCSRT = 0, const std::string& csrt = "");

// The same for a text from elsewhere: read, write, read that, write again.
RoundTrip ReadWriteReadWrite(const std::string& xml);

// The infNFe element of a written document through `xmllint --c14n`.
std::string CanonicalInfNFe(const std::string& xml);

}  // namespace qk::test
