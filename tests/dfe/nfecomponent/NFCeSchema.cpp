/*
 * Cuts the definition of infNFeSupl out of the layout schema, wraps it in a small schema of its
 * own and has xmllint judge a document with the two texts against it. The working files stay in
 * the caller's folder and are overwritten by the next call.
 */
#include "NFCeSchema.h"

#include <cstdlib>

#include "platform/text/Strings.h"

namespace qk::test {

std::string ValidateInfNFeSupl(const TempDir& dir, const std::string& qrCode, const std::string& urlChave) {
    const std::string layout = ReadFile(SchemaFile("nfe/leiauteNFe_v4.00.xsd"));
    const std::size_t start = layout.find("<xs:element name=\"infNFeSupl\"");
    const std::size_t end = layout.find("<xs:element ref=\"ds:Signature\"/>", start);
    if (start == std::string::npos || end == std::string::npos) return "infNFeSupl not found in the layout";
    // XML Schema does not allow minOccurs on a top-level element, which the definition becomes
    // here.
    const std::string element = Replace(layout.substr(start, end - start), " minOccurs=\"0\"", "");
    WriteFile(dir / "supl.xsd",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
              "targetNamespace=\"http://www.portalfiscal.inf.br/nfe\" elementFormDefault=\"qualified\">\n" +
                  element + "</xs:schema>\n");
    // The CDATA section lets the "&" of a version 1 QR text stand unescaped.
    WriteFile(dir / "supl.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<infNFeSupl xmlns=\"http://www.portalfiscal.inf.br/nfe\"><qrCode><![CDATA[" +
                                    qrCode + "]]></qrCode><urlChave>" + urlChave + "</urlChave></infNFeSupl>\n");
    const std::string command = "xmllint --noout --schema " + (dir / "supl.xsd").string() + " " +
                                (dir / "supl.xml").string() + " > " + (dir / "xmllint.txt").string() + " 2>&1";
    // xmllint exits with zero only for a valid document; otherwise its saved output is the answer.
    return std::system(command.c_str()) == 0 ? "" : ReadFile(dir / "xmllint.txt");
}

}  // namespace qk::test
