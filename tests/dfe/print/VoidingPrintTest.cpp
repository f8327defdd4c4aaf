/*
 * Prints the voiding of a range of note numbers and reads the PDF back as text. Fill writes a
 * granted answer into the component, and the printer, called with nullptr, takes it from there, so
 * the answer must be in place before printing. The same data goes once to a file and once to a
 * stream. The footer's system text is checked on its own, without a page.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/messages/InutNFe.h"
#include "dfe/print/DAInutRL.h"
#include "dfe/print/QkNFeDANFeRL.h"
#include "support/PdfTools.h"
#include "platform/text/Strings.h"
#include "Voidings.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

// The justification is long on purpose: it has to wrap, and the test looks for its last stretch in
// two pieces to see that nothing was cut off.
void Fill(TRetInutNFe& v) {
    qk::test::GrantedVoiding(
        v, 55, taHomologacao,
        "Falha no sistema de emissao durante a troca do servidor: os numeros de 15 a 20 nao foram usados e "
        "ficam inutilizados para que a sequencia continue sem lacunas no controle da empresa.");
}

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

}  // namespace

TEST(VoidingPrint, TheVoidingAsTheAuthorityAnsweredIt) {
    qk::test::TempDir dir;
    TQkNFe component;
    TQkNFeDANFeRL printer;
    printer.MostraPreview = false;
    printer.MostraStatus = false;
    printer.setPathPDF(dir.str());
    printer.setQkNFe(&component);
    Fill(component.InutNFe().RetInutNFe);
    printer.ImprimirINUTILIZACAOPDF(nullptr);
    const std::string pdf = printer.ArquivoPDF();
    // The name ends its digits with the range, nine digits for each end: 000000015 and 000000020,
    // printed on the page as "15 a 20".
    EXPECT_EQ(std::filesystem::path(pdf).filename().string(), "411241234567800019965002000000015000000020-procInutNFe.pdf");
    const std::string text = qk::test::PdfText(pdf);
    for (const char* s : {"INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", "NÚMERAÇÃO INUTILIZADA", "15 a 20",
                          "102 - Inutilizacao de numero homologado", "141240000054321 13/04/2024 08:00:01",
                          "HOMOLOGAÇÃO - SEM VALOR FISCAL", "DATA E HORA DA IMPRESSÃO: ",
                          "Automação e Gestão Comercial QK52", "ficam inutilizados para que a",
                          "sequencia continue sem lacunas no controle da empresa."})
        EXPECT_TRUE(Has(text, s)) << s << "\n" << text;
    // No document: no title of its own.
    EXPECT_FALSE(Has(qk::test::PdfInfo(pdf), "Inutilização - Nota fiscal"));
    // A4 upright in points: 210 x 297 mm.
    EXPECT_TRUE(Has(qk::test::PdfInfo(pdf), "595 x 842 pts"));

    // Production; the stream variant holds the same page.
    component.InutNFe().RetInutNFe.tpAmb = taProducao;
    std::ostringstream out;
    printer.ImprimirINUTILIZACAOPDF(out, nullptr);
    EXPECT_TRUE(StartsWith(out.str(), "%PDF"));
    const auto file = dir.path() / "stream.pdf";
    // The file is closed when this statement ends, before PdfText reads it.
    std::ofstream(file, std::ios::binary) << out.str();
    EXPECT_TRUE(Has(qk::test::PdfText(file), "PRODUÇÃO"));

    TQkNFeDANFeRL alone;
    try {
        alone.ImprimirINUTILIZACAO(nullptr);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Componente QkNFe não atribuído");
    }
}

// Both parts are joined by " - ", and blanks around the system name are trimmed first.
TEST(VoidingPrint, TheFootersSystemText) {
    struct {
        const char *sistema, *usuario, *want;
    } cases[] = {
        {"", "MARIA", "MARIA"},
        {"  LOJA  ", "", "LOJA"},
        {"LOJA", "MARIA", "LOJA - MARIA"},
        {"", "", "Impresso pelo QK52"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmNFeDAInutRLRetrato::SystemText(c.sistema, c.usuario), c.want) << c.sistema << "/" << c.usuario;
}
