/*
 * Writes a document to XML, reads that text into a fresh document, writes it again, and reduces
 * both texts to their canonical infNFe element so that they can be compared as plain strings.
 * Canonicalisation runs in an external xmllint process over a temporary file, and a failure there
 * is reported inside the returned string.
 */
#include "NFeRoundTrip.h"

#include <cstdio>

#include "dfe/nfe/NFeR.h"
#include "dfe/nfe/NFeW.h"
#include "support/TempDir.h"

namespace qk::test {

namespace {

std::string Write(TNFe& nfe, int idCSRT, const std::string& csrt) {
    TNFeW writer(nfe);
    writer.IdCSRT = idCSRT;
    writer.CSRT = csrt;
    writer.GenerateXml();
    return writer.Gerador.ArquivoFormatoXML;
}

void Read(const std::string& xml, TNFe& into) {
    TNFeR reader(into);
    reader.Leitor.setArquivo(xml);
    reader.ReadXml();
}

}  // namespace

std::string CanonicalInfNFe(const std::string& xml) {
    const auto start = xml.find("<infNFe ");
    const auto end = xml.find("</infNFe>");
    if (start == std::string::npos || end == std::string::npos) return {};
    TempDir dir;
    const auto file = dir / "infNFe.xml";
    // The 9 is the length of the closing tag, which stays in the cut.
    WriteFile(file, xml.substr(start, end + 9 - start));
    const std::string command = "xmllint --c14n '" + file.string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        // A non-zero exit puts a prefix on the text, which callers can test for.
        if (pclose(pipe) != 0) out = "xmllint: " + out;
    }
    return out;
}

RoundTrip WriteReadWrite(TNFe& nfe, int idCSRT, const std::string& csrt) {
    RoundTrip r;
    r.written = Write(nfe, idCSRT, csrt);
    TNFe back;
    Read(r.written, back);
    r.rewritten = Write(back, idCSRT, csrt);
    r.first = CanonicalInfNFe(r.written);
    r.second = CanonicalInfNFe(r.rewritten);
    return r;
}

RoundTrip ReadWriteReadWrite(const std::string& xml) {
    TNFe nfe;
    Read(xml, nfe);
    return WriteReadWrite(nfe);
}

}  // namespace qk::test
