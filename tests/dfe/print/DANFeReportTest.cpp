/*
 * Checks the link between an NF-e component and its DANFE report, the printing entry points of the
 * report base class, and the text helpers a printed layout draws on. The link tests drive both
 * setters and both destructors, since either side may change or end the pairing. The printing
 * tests show that the base class throws from its entry points and that a derived class supplies
 * the real output. The text tests mostly share one report within a test and flip its public
 * options between expectations, so the order of statements matters there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/QkDFeDANFeReport.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

// Turns the outcome of a call into a string, so a missing exception shows up as a plain text
// mismatch against "no failure". Exceptions of other types pass through and fail the test under
// their own message.
std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const EQkNFeException& e) {
        return e.what();
    }
    return "no failure";
}

}  // namespace

TEST(DANFeLink, BothSidesAlwaysNameEachOther) {
    TQkNFe nfe;
    TQkDFeDANFeReport p, q;
    p.setQkNFe(&nfe);
    EXPECT_EQ(nfe.DANFE(), &p);
    EXPECT_EQ(p.QkNFe(), &nfe);

    // Taking over the component must also release p; otherwise p would keep pointing at a
    // component that no longer knows about it.
    q.setQkNFe(&nfe);
    EXPECT_EQ(nfe.DANFE(), &q);
    EXPECT_EQ(q.QkNFe(), &nfe);
    EXPECT_EQ(p.QkNFe(), nullptr);

    // The same takeover started from the component's side has to give the same result as the
    // report's setter.
    nfe.SetDANFE(&p);
    EXPECT_EQ(p.QkNFe(), &nfe);
    EXPECT_EQ(q.QkNFe(), nullptr);
    nfe.SetDANFE(&p);  // unchanged: nothing happens
    EXPECT_EQ(nfe.DANFE(), &p);

    nfe.SetDANFE(nullptr);
    EXPECT_EQ(p.QkNFe(), nullptr);
}

TEST(DANFeLink, AComponentOfAnotherKindIsRefusedAndTheLinkStays) {
    TQkNFe nfe;
    TQkDFe other;
    TQkDFeDANFeReport p;
    p.setQkNFe(&nfe);
    // The setter accepts the base type, so the kind is checked at run time. The refusal must come
    // before the old link is undone, which the next two expectations confirm.
    EXPECT_EQ(Message([&] { p.setQkNFe(&other); }), "QkDANFE.NFE deve ser do tipo TQkNFe");
    EXPECT_EQ(p.QkNFe(), &nfe);
    EXPECT_EQ(nfe.DANFE(), &p);
}

TEST(DANFeLink, DestroyingEitherSideClearsTheOther) {
    TQkNFe nfe;
    {
        TQkDFeDANFeReport p;
        p.setQkNFe(&nfe);
    }
    // The component outlives the report here, so a link left in place would be a dangling pointer.
    EXPECT_EQ(nfe.DANFE(), nullptr);

    // Now the roles are swapped: the report outlives the component it was linked to.
    TQkDFeDANFeReport p;
    {
        TQkNFe gone;
        p.setQkNFe(&gone);
    }
    EXPECT_EQ(p.QkNFe(), nullptr);
}

TEST(DANFeEntryPoints, TheBaseRefusesEveryPrint) {
    TQkDFeDANFeReport p;
    std::ostringstream out;
    // Each pair holds the method name expected in the message and the call itself. Overloads that
    // write to a path or to a stream report the same name. Null arguments are enough because the
    // base class refuses regardless of the data.
    const std::pair<std::string, std::function<void()>> calls[] = {
        {"ImprimirDANFE", [&] { p.ImprimirDANFE(nullptr); }},
        {"ImprimirDANFEResumido", [&] { p.ImprimirDANFEResumido(nullptr); }},
        {"ImprimirDANFEPDF", [&] { p.ImprimirDANFEPDF(nullptr); }},
        {"ImprimirDANFEPDF", [&] { p.ImprimirDANFEPDF(out, nullptr); }},
        {"ImprimirDANFEResumidoPDF", [&] { p.ImprimirDANFEResumidoPDF(nullptr); }},
        {"ImprimirDANFEResumidoPDF", [&] { p.ImprimirDANFEResumidoPDF(out, nullptr); }},
        {"ImprimirEVENTO", [&] { p.ImprimirEVENTO(nullptr); }},
        {"ImprimirEVENTOPDF", [&] { p.ImprimirEVENTOPDF(nullptr); }},
        {"ImprimirEVENTOPDF", [&] { p.ImprimirEVENTOPDF(out, nullptr); }},
        {"ImprimirINUTILIZACAO", [&] { p.ImprimirINUTILIZACAO(nullptr); }},
        {"ImprimirINUTILIZACAOPDF", [&] { p.ImprimirINUTILIZACAOPDF(nullptr); }},
        {"ImprimirINUTILIZACAOPDF", [&] { p.ImprimirINUTILIZACAOPDF(out, nullptr); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(Message(call), name + " não implementado em: TQkDFeDANFeReport");
    // Printing as cancelled delegates to ImprimirDANFE, so the message carries that method's name.
    EXPECT_EQ(Message([&] { p.ImprimirDANFEComoCancelado(nullptr); }),
              "ImprimirDANFE não implementado em: TQkDFeDANFeReport");
    // The call above left by exception, so the flag must be reset on that path too, or a later
    // normal print would come out as cancelled.
    EXPECT_FALSE(p.Cancelada);
}

TEST(DANFeEntryPoints, PrintingAsCancelledSetsTheFlagOnlyWhileItPrints) {
    struct Printer : TQkDFeDANFeReport {
        bool seen = false;
        // Records the flag at the moment of printing, the one point where it is expected to be
        // true.
        void ImprimirDANFE(const TNFe*) override { seen = Cancelada; }
    } p;
    p.ImprimirDANFEComoCancelado(nullptr);
    EXPECT_TRUE(p.seen);
    EXPECT_FALSE(p.Cancelada);
}

TEST(DANFeTexts, OptionsAndInitialValues) {
    TQkDFeDANFeReport p;
    EXPECT_EQ(p.QkNFe(), nullptr);
    EXPECT_EQ(p.TipoDANFE(), tiRetrato);
    EXPECT_TRUE(p.QuebraLinhaEmDetalhamentos);
    EXPECT_TRUE(p.ImprimeTotalLiquido);
    EXPECT_EQ(p.ImprimeTributos, trbNormal);
    EXPECT_FALSE(p.ExibeICMSDesoneradoComoDesconto);
    EXPECT_FALSE(p.ExibeTotalTributosItem);
    EXPECT_EQ(p.ExibeInforAdicProduto, infDescricao);
    EXPECT_FALSE(p.ImprimeCodigoEan);
    EXPECT_TRUE(p.ImprimeInfContr);
    EXPECT_FALSE(p.ImprimeNomeFantasia);
    EXPECT_EQ(p.Protocolo, "");
    EXPECT_FALSE(p.Cancelada);
    EXPECT_TRUE(p.ValorTributosFederais.IsZero() && p.ValorTributosEstaduais.IsZero() &&
                p.ValorTributosMunicipais.IsZero());
    p.SetTipoDANFE(tiPaisagem);
    EXPECT_EQ(p.TipoDANFE(), tiPaisagem);
}

TEST(DANFeTexts, CodesNamesUnitsAndNumbers) {
    TQkDFeDANFeReport p;
    // With the EAN option off the barcode is ignored and the product's own code is trimmed.
    EXPECT_EQ(p.ProductCodeText("7891234567895", " P01 "), "P01");
    p.ImprimeCodigoEan = true;
    EXPECT_EQ(p.ProductCodeText(" 7891234567895 ", "P01"), "7891234567895");
    // The literal "SEM GTIN" and an empty barcode both fall back to the product code, even with
    // the option on.
    EXPECT_EQ(p.ProductCodeText("SEM GTIN", "P01"), "P01");
    EXPECT_EQ(p.ProductCodeText("", "P01"), "P01");

    EXPECT_EQ(p.IssuerNameText("EMPRESA LTDA", "LOJA"), "EMPRESA LTDA");
    p.ImprimeNomeFantasia = true;
    EXPECT_EQ(p.IssuerNameText("EMPRESA LTDA", "LOJA"), "LOJA");
    EXPECT_EQ(p.IssuerNameText("EMPRESA LTDA", ""), "EMPRESA LTDA");

    // A second unit that is blank after trimming adds no line; the quantities and unit values
    // below treat a zero second value the same way.
    EXPECT_EQ(p.UnitsText(" UN ", " "), "UN");
    EXPECT_EQ(p.UnitsText("UN", "CX"), "UN\r\nCX");
    EXPECT_EQ(p.QuantitiesText(3, 0), "3,00");
    EXPECT_EQ(p.QuantitiesText(3, 36), "3,00\r\n36,00");
    EXPECT_EQ(p.UnitValuesText(1.5, 0), "1,50");
    EXPECT_EQ(p.UnitValuesText(1.5, 0.25), "1,50\r\n0,25");

    // The net total subtracts the second argument: 100 - 10 gives 90,00. With the option off, 1000
    // stays whole and the 10 is ignored.
    EXPECT_EQ(p.ItemTotalText(100, 10), "90,00");
    p.ImprimeTotalLiquido = false;
    EXPECT_EQ(p.ItemTotalText(1000, 10), "1.000,00");
    // While the option is off the text is a formatted zero, not an empty string.
    EXPECT_EQ(p.ItemTaxTotalText(12.345), "0,00");
    p.ExibeTotalTributosItem = true;
    EXPECT_EQ(p.ItemTaxTotalText(12.345), "12,35");

    // The first argument picks the code table: true prints the CST, false the CSOSN.
    EXPECT_EQ(p.ICMSSituationText(true, csosn102, cst60), "60");
    EXPECT_EQ(p.ICMSSituationText(false, csosn102, cst60), "102");
    EXPECT_EQ(p.DetailLineBreak(), "\r\n");
    p.QuebraLinhaEmDetalhamentos = false;
    EXPECT_EQ(p.DetailLineBreak(), " - ");
}

TEST(DANFeTexts, CnpjOrCpfByTheCountOfDigits) {
    TQkDFeDANFeReport p;
    // Punctuation is dropped before counting: 14 remaining characters make a CNPJ and 11 a CPF.
    // Letters count as well and come out in upper case.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"11222333000181", " CNPJ: 11.222.333/0001-81"},
        {"11.222.333/0001-81", " CNPJ: 11.222.333/0001-81"},
        {"12345678909", " CPF: 123.456.789-09"},
        {"123.456.789-09", " CPF: 123.456.789-09"},  // 14 characters, still a CPF
        {"90.0AB.17C/0001-20", " CNPJ: 90.0AB.17C/0001-20"},  // alphanumeric: letters kept
        {"900ab17c000120", " CNPJ: 90.0AB.17C/0001-20"},
    };
    for (const auto& [document, text] : cases) EXPECT_EQ(p.CNPJCPFText(document), text) << document;

    p.MascararDocumentos = true;  // the presentation prints no document
    // The label still follows the document's length, while its characters are replaced by
    // asterisks.
    EXPECT_EQ(p.CNPJCPFText("11222333000181"), " CNPJ: **.***.***/****-**");
    EXPECT_EQ(p.CNPJCPFText("12345678909"), " CPF: **.****.***-**");
    EXPECT_EQ(p.CNPJCPFText(""), "");
}

TEST(DANFeTexts, AdditionalInformationAndObservations) {
    TNFe nfe;
    TDetCollectionItem& item = nfe.Det.New();
    item.Prod.xProd = "CANETA";
    item.infAdProd = " Cor azul;Ponta fina ";
    TQkDFeDANFeReport p;
    // Semicolons become line breaks and the outer blanks are trimmed. The text starts with a break
    // so that it can be appended directly to the description.
    EXPECT_EQ(p.ItemAdditionalInfoText(nfe, 0), "\r\nCor azul\r\nPonta fina");
    EXPECT_EQ(p.ProductDescriptionText(nfe, 0), "CANETA\r\nCor azul\r\nPonta fina");
    // The note has a single item at index 0, so 1 and -1 are both out of range and give empty
    // text.
    EXPECT_EQ(p.ItemAdditionalInfoText(nfe, 1), "");
    EXPECT_EQ(p.ProductDescriptionText(nfe, -1), "");
    p.QuebraLinhaEmDetalhamentos = false;
    EXPECT_EQ(p.ItemAdditionalInfoText(nfe, 0), " - Cor azul - Ponta fina");
    // Additional information that goes elsewhere must vanish from the description as well.
    p.ExibeInforAdicProduto = infSeparadamente;
    EXPECT_EQ(p.ItemAdditionalInfoText(nfe, 0), "");
    EXPECT_EQ(p.ProductDescriptionText(nfe, 0), "CANETA");

    nfe.InfAdic.infAdFisco = "Fisco;";
    nfe.InfAdic.infCpl = "Complemento";
    // A separator is added only when complementary text follows and the text does not already end
    // in a semicolon.
    EXPECT_EQ(p.FiscoInfoText(nfe), "Fisco;");
    nfe.InfAdic.infAdFisco = "Fisco";
    EXPECT_EQ(p.FiscoInfoText(nfe), "Fisco; ");
    nfe.InfAdic.infCpl = "";
    EXPECT_EQ(p.FiscoInfoText(nfe), "Fisco");
    nfe.InfAdic.infAdFisco = "";
    nfe.InfAdic.infCpl = "Complemento";
    EXPECT_EQ(p.FiscoInfoText(nfe), "");
    EXPECT_EQ(p.ComplementaryInfoText(nfe), "Complemento");

    EXPECT_EQ(p.ContributorObservationsText(nfe), "");
    auto& a = nfe.InfAdic.obsCont.New();
    a.xCampo = "A";
    a.xTexto = "1";
    auto& b = nfe.InfAdic.obsCont.New();
    b.xCampo = "B";
    b.xTexto = "2";
    // Entries are joined by a semicolon, and the last one is followed by "; " so that more text
    // can come after it.
    EXPECT_EQ(p.ContributorObservationsText(nfe), "A: 1;B: 2; ");
    p.ImprimeInfContr = false;
    EXPECT_EQ(p.ContributorObservationsText(nfe), "");
    auto& f = nfe.InfAdic.obsFisco.New();
    f.xCampo = "F";
    f.xTexto = "x";
    // The contributor option is still off here, which shows that it does not affect the tax
    // authority's observations.
    EXPECT_EQ(p.FiscoObservationsText(nfe), "F: x; ");

    EXPECT_EQ(p.ProcessReferencesText(nfe), "");
    const TpcnIndicadorProcesso origins[] = {indProc0, indProc1, indProc9};
    for (int i = 0; i < 3; ++i) {
        auto& ref = nfe.InfAdic.procRef.New();
        ref.nProc = "P" + std::to_string(i + 1);
        ref.indProc = origins[i];
    }
    // Origin descriptions come from the conversion function, so this pins the labels, order and
    // separators rather than the wording of each origin.
    const std::string expected = "PROCESSO OU ATO CONCESSÓRIO Nº: P1 - ORIGEM: " +
                                 pcnConversao::IndProcToDescricao(indProc0) +
                                 ";PROCESSO OU ATO CONCESSÓRIO Nº: P2 - ORIGEM: " +
                                 pcnConversao::IndProcToDescricao(indProc1) +
                                 ";PROCESSO OU ATO CONCESSÓRIO Nº: P3 - ORIGEM: " +
                                 pcnConversao::IndProcToDescricao(indProc9) + "; ";
    EXPECT_EQ(p.ProcessReferencesText(nfe), expected);
}

TEST(DANFeTexts, PdfSubFolderFollowsTheComponentsFileSettings) {
    test::TempDir dir;
    TQkNFe component;
    TQkDFeDANFeReport p;
    p.setPathPDF(dir.str() + "pdf");
    p.UsaSeparadorPathPDF = true;
    EXPECT_EQ(p.PathPDF(), dir.str() + "pdf/");  // no component: unchanged

    p.setQkNFe(&component);
    EXPECT_EQ(p.PathPDF(), dir.str() + "pdf/");  // no note: unchanged

    // A reference into the component's own settings, so the report sees these changes through its
    // link.
    TArquivosConfNFe& arquivos = component.Configuracoes().Arquivos();
    arquivos.SepararPorCNPJ = true;
    arquivos.SepararPorAno = true;
    arquivos.AdicionarLiteral = true;
    arquivos.EmissaoPathNFe = true;
    NotaFiscal& nota = component.NotasFiscais().Add();
    nota.NFe.Emit.CNPJCPF = "11222333000181";
    nota.NFe.Ide.modelo = 65;
    nota.NFe.Ide.dEmi = DateTime::FromDate(2023, 7, 1);
    // The folders nest as issuer document, year, then literal. The year comes from the emission
    // date, 1 July 2023, and model 65 gives NFCe. No month folder appears, as only the year was
    // asked for.
    EXPECT_EQ(p.PathPDF(), dir.str() + "pdf/11222333000181/2023/NFCe/");
}
