// The NF-e writer: frame, identification, parties and items, with the
// official schema as judge.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NFeSamples.h"
#include "dfe/nfe/NFeW.h"
#include "dfe/runtime/CanonicalText.h"
#include "dfe/runtime/LibXml2.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/TimeZoneConf.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "support/TempDir.h"

using namespace qk;
using test::ElementText;
using test::ElementTexts;

namespace {

// Builds sample NF-e documents, runs them through TNFeW, and compares the resulting XML and alert
// list with exact expectations. Fill functions start from a shared sample and change a few fields;
// the kDocuments table sends each one through schema validation and a canonical form check, and
// later tests reuse some of them to check single fragments. Writing also changes the document: it
// sets the Id, a drawn numeric code and the GTIN marks. That is why many tests read their expected
// values from the TNFe after calling Write, and why several write the same document again to see
// what stays. Alerts are compared as whole lists, so their order counts as well as their text.
Money M(double v) { return Money::FromDouble(v); }

using test::Count;
using test::Joined;
using test::Write;
using test::Written;

using NFeWriter = test::StateTimeZoneTest;

// --- the table of documents ----------------------------------------------------------------

void IssuerByCpf(TNFe& nfe) {
    // The issuer's CNPJ and CPF share one field, so the kind of document has to come from the
    // content. The value is punctuated on purpose: 111.444.777-35 has eleven digits once the dots
    // and dash are dropped.
    test::FillGoodsNFe(nfe);
    nfe.Emit.CNPJCPF = "111.444.777-35";
    nfe.Emit.xNome = "JOSE DA SILVA PRODUTOR RURAL";
    nfe.Ide.serie = 920;
}

// Turns the sample's domestic recipient into one abroad. The national document and state
// registration are emptied, while the address keeps a real foreign city and state with a zero
// municipality code. ForeignRecipientIsWrittenAsExterior relies on that: the writer has to replace
// those three values itself.
void ForeignRecipient(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    nfe.Ide.idDest = idDest3;
    nfe.Det.Items(0).Prod.SetCFOP("7102");
    TDest& d = nfe.Dest;
    d.CNPJCPF.clear();
    d.IE.clear();
    d.idEstrangeiro = "P12345678";
    d.indIEDest = indIEDest9;
    d.EnderDest.cPais = 2496;
    d.EnderDest.xPais = "ESTADOS UNIDOS";
    d.EnderDest.cMun = 0;
    d.EnderDest.xMun = "MIAMI";
    d.EnderDest.UF = "FL";
    d.EnderDest.CEP = 0;
    nfe.exporta.UFSaidaPais = "SP";
    nfe.exporta.xLocExporta = "PORTO DE SANTOS";
}

// A final consumer who pays no ICMS: indicator 9 goes with an emptied IE, and the company document
// gives way to a punctuated CPF.
void NonContributorRecipient(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    nfe.Ide.indFinal = indFinal1;
    nfe.Dest.CNPJCPF = "111.444.777-35";
    nfe.Dest.indIEDest = indIEDest9;
    nfe.Dest.IE.clear();
    nfe.Dest.email = "cliente@example.com";
}

// IE holds a text although indicator 2 leaves the element out of the XML.
// RecipientStateRegistrationByIndicator needs it there, because it then switches the indicator to
// 1 and expects the same text to appear.
void ExemptContributorRecipient(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    nfe.Dest.indIEDest = indIEDest2;
    nfe.Dest.IE = "ISENTO";
}

// Without these fields the NFC-e sample is written with no dest group at all, so this row covers
// the schema's view of an identified consumer. The CPF comes without punctuation here, unlike in
// the goods documents.
void NFCeToConsumerByCpf(TNFe& nfe) {
    test::FillNFCe(nfe);
    nfe.Dest.CNPJCPF = "11144477735";
    nfe.Dest.xNome = "CONSUMIDOR";
    nfe.Dest.indIEDest = indIEDest9;
}

// Makes six entries that must come out as seven NFref groups, since the last entry holds two
// references. ReferencesAreOnePerGroupInTheirOrder counts on this exact sequence, so a new entry
// here means changing its list and its count.
void EveryReferencedDocument(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    nfe.Ide.finNFe = finNFe4;
    TNFrefCollection& refs = nfe.Ide.NFref;
    refs.New().refNFe = test::OtherAccessKey(55, 10);
    // This reference is read again for the last entry, after four more calls of New(). The
    // collection must therefore keep its entries at fixed addresses while it grows.
    TRefNF& nf = refs.New().RefNF;
    nf.cUF = 35, nf.AAMM = "2401", nf.CNPJ = "11444777000161", nf.modelo = 1, nf.serie = 2, nf.nNF = 345;
    TRefNFP& nfp = refs.New().RefNFP;
    // The punctuated CPF must come out as 11144477735 in a CPF element. The zero series given just
    // below is a real value and is still written, as <serie>0</serie>.
    nfp.cUF = 35, nfp.AAMM = "2402", nfp.CNPJCPF = "111.444.777-35", nfp.IE = "110042490114", nfp.modelo = "04";
    nfp.serie = 0, nfp.nNF = 77;
    refs.New().refCTe = test::OtherAccessKey(57, 11);
    TRefECF& ecf = refs.New().RefECF;
    // Both numbers are shorter than their fields: the writer pads "1" to 001 and "123" to 000123.
    ecf.modelo = modECF2D, ecf.nECF = "1", ecf.nCOO = "123";
    // One entry holding two references still gives one reference per group.
    TNFrefCollectionItem& both = refs.New();
    both.refNFe = test::OtherAccessKey(55, 12);
    both.RefNF = nf;
}

// Covers both kinds of document in each role: the pickup place has a CNPJ and the delivery place a
// CPF, and the two autXML entries have one of each. The pickup place leaves postcode and country
// unset, while the delivery place fills in nearly everything, including a punctuated phone number.
void PlacesAndDownloaders(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    TRetirada& r = nfe.Retirada;
    r.CNPJCPF = "11222333000181", r.xNome = "DEPOSITO CENTRAL", r.xLgr = "RUA DO DEPOSITO", r.nro = "5";
    r.xBairro = "BRAS", r.cMun = 3550308, r.xMun = "SAO PAULO", r.UF = "SP", r.IE = "110042490114";
    TEntrega& e = nfe.Entrega;
    e.CNPJCPF = "11144477735", e.xLgr = "RUA DA ENTREGA", e.nro = "S/N", e.xBairro = "LAPA";
    e.cMun = 3304557, e.xMun = "RIO DE JANEIRO", e.UF = "RJ", e.CEP = 20010000, e.cPais = 1058;
    e.xPais = "BRASIL", e.fone = "(21) 2222-3333", e.email = "entrega@example.com", e.IE = "ISENTO";
    nfe.autXML.New().CNPJCPF = "11444777000161";
    nfe.autXML.New().CNPJCPF = "111.444.777-35";
    nfe.Emit.IM = "12345";
    nfe.Emit.CNAE = "4761003";
    nfe.Emit.IEST = "110042490114";
}

// Builds eight items, each with different product groups. ItemGroupsCarryTheirFields finds them by
// position, from prods[0] to prods[7], so a new item belongs at the end and the count there has to
// follow.
void ItemsWithEveryProductGroup(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    // The sample's recipient is in Rio de Janeiro. Moving it to São Paulo, the issuer's state,
    // makes the address agree with an operation inside the state and with the CFOP 5102 set below.
    nfe.Ide.idDest = idDest1;
    nfe.Dest.EnderDest.cMun = 3550308, nfe.Dest.EnderDest.xMun = "SAO PAULO", nfe.Dest.EnderDest.UF = "SP";
    nfe.Dest.IE = "110042490114";
    {
        TProd& p = nfe.Det.Items(0).Prod;
        p.SetCFOP("5102");
        p.NVE.New().NVE = "AA0001";
        p.NVE.New().NVE = "BB0002";
        // The dots are dropped on writing, which gives 2803800.
        p.CEST = "28.038.00";
        p.indEscala = indEscalaS;
        p.CNPJFab = "11444777000161";
        p.cBenef = "SP000001";
        p.xPed = "PED-1";
        p.nItemPed = "000001";
        p.nFCI = "12345678-1234-1234-1234-123456789012";
        // The lot quantity is written with three decimals, so 10.5 becomes 10.500, and the two
        // dates are written without a time.
        TRastroCollectionItem& lot = p.rastro.New();
        lot.nLote = "L001", lot.qLote = M(10.5), lot.dFab = DateTime::FromDate(2024, 1, 2);
        lot.dVal = DateTime::FromDate(2025, 1, 2), lot.cAgreg = "AG1";
        nfe.Det.Items(0).infAdProd = "Lote conforme rastro";
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(100));
        det.Prod.SetCFOP("3102");
        // An import declaration needs at least one addition below it, so both levels are filled.
        // The import tax set at the end of this block makes the II group appear in this item's
        // imposto.
        TDICollectionItem& di = det.Prod.DI.New();
        di.nDI = "2401234567", di.dDI = DateTime::FromDate(2024, 2, 1), di.xLocDesemb = "SANTOS";
        di.UFDesemb = "SP", di.dDesemb = DateTime::FromDate(2024, 2, 3), di.tpViaTransp = tpViaTransp1;
        di.vAFRMM = M(12.34), di.tpIntermedio = tpIntermedio1, di.cExportador = "EXP-01";
        TAdiCollectionItem& adi = di.adi.New();
        adi.nAdicao = 1, adi.nSeqAdic = 1, adi.cFabricante = "FABRICANTE", adi.vDescDI = M(1.5);
        det.Imposto.II.vBC = M(100), det.Imposto.II.vII = M(10);
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(50));
        det.Prod.SetCFOP("5501");
        // With a number, key and quantity present, this entry gets an exportInd group. The second
        // entry below has nothing to put in one and is written as a bare detExport pair.
        TdetExportCollectionItem& e = det.Prod.detExport.New();
        e.nRE = "000000000000", e.chNFe = test::OtherAccessKey(55, 20), e.qExport = M(1);
        det.Prod.detExport.New();  // only nDraw, which is empty: an empty detExport
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(80000));
        TveicProd& v = det.Prod.veicProd;
        v.tpOp = tpOp1, v.chassi = "9BWZZZ377VT004251", v.cCor = "1", v.xCor = "AMARELO", v.pot = "110";
        v.cilin = "1600", v.pesoL = "1100", v.pesoB = "1500", v.nSerie = "123", v.tpComb = "16";
        v.nMotor = "MOTOR123", v.CMT = "1.5000", v.dist = "2600", v.anoMod = 2024, v.anoFab = 2023;
        v.tpPint = "S", v.tpVeic = 6, v.espVeic = 1, v.VIN = "N", v.condVeic = condVeic1, v.cMod = "123456";
        v.cCorDENATRAN = "1", v.lota = 5, v.tpRest = 0;
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(30));
        TmedCollectionItem& m = det.Prod.med.New();
        m.cProdANVISA = "1234567890123", m.vPMC = M(35.9);
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(3000));
        // Two weapons in one item check that the group repeats, once per entry, within a single
        // prod.
        for (const char* serie : {"A1", "A2"}) {
            TarmaCollectionItem& a = det.Prod.arma.New();
            a.tpArma = tpArma0, a.nSerie = serie, a.nCano = "C1", a.descr = "PISTOLA CALIBRE .380";
        }
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(110));
        TComb& c = det.Prod.comb;
        // The figures agree with each other: the pump counter goes from 1000 to 1013, which is the
        // 13 in qTemp and qBCProd, and 13 at 0.1 gives the CIDE value of 1.30. pGLP is exactly 100
        // and is expected with two decimals, as 100.00, while the smaller percentages beside it
        // get four, such as 60.5000.
        c.cProdANP = 210203001, c.descANP = "GLP", c.pGLP = Money::FromInt(100), c.pGNn = M(60.5);
        c.pGNi = M(0.1), c.vPart = M(7.5), c.CODIF = "123", c.qTemp = M(13), c.UFCons = "SP";
        c.CIDE.qBCProd = M(13), c.CIDE.vAliqProd = M(0.1), c.CIDE.vCIDE = M(1.3);
        c.encerrante.nBico = 1, c.encerrante.nTanque = 2, c.encerrante.vEncIni = M(1000);
        c.encerrante.vEncFin = M(1013);
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(5));
        det.Prod.nRECOPI = "12345678901234567837";
        // Both bar codes are emptied so that the writer has to put in its "SEM GTIN" mark, in the
        // XML and in the document itself.
        det.Prod.cEAN = det.Prod.cEANTrib = "";
    }
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores, as googletest demands. The alerts are the complete list
// expected, in order; an empty list also means that the writer must report success.
struct DocumentCase {
    const char* name;
    void (*fill)(TNFe&);
    std::vector<std::string> alerts;
};

// Each row expects no alerts, so a fill function added here must give a document that the writer
// accepts entirely and the schema validates.
const DocumentCase kDocuments[] = {
    {"GoodsToContributor", test::FillGoodsNFe, {}},
    {"NFCeWithoutRecipient", test::FillNFCe, {}},
    {"NFCeToConsumerByCpf", NFCeToConsumerByCpf, {}},
    {"IssuerByCpf", IssuerByCpf, {}},
    {"ForeignRecipient", ForeignRecipient, {}},
    {"NonContributorRecipient", NonContributorRecipient, {}},
    {"ExemptContributorRecipient", ExemptContributorRecipient, {}},
    {"EveryReferencedDocument", EveryReferencedDocument, {}},
    {"PlacesAndDownloaders", PlacesAndDownloaders, {}},
    {"ItemsWithEveryProductGroup", ItemsWithEveryProductGroup, {}},
};

// Joins the fixture of the plain tests with the table's rows, so that the parameterised test runs
// under the same set-up as the others.
class NFeDocuments : public NFeWriter, public testing::WithParamInterface<DocumentCase> {};

TEST_P(NFeDocuments, SignedDocumentValidatesWithItsAlerts) {
    TNFe nfe;
    GetParam().fill(nfe);
    // Has to come before the write, because the signature is part of the text being produced. The
    // NF-e schema requires the element, so each test here that validates a document fills the
    // placeholder first.
    test::FillPlaceholderSignature(nfe);
    const Written w = Write(nfe);
    EXPECT_EQ(w.alerts, GetParam().alerts) << Joined(w.alerts);
    // Ties the two results together: ok is true exactly when the alert list is empty.
    EXPECT_EQ(w.ok, GetParam().alerts.empty());
    const test::SchemaCheck check = test::ValidateWithSchema(w.xml);
    EXPECT_TRUE(check.valid) << check.output;
    EXPECT_NE(w.xml.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), std::string::npos);

    // The writer's text is plain: the signer canonicalises it without a tree,
    // to the bytes the parser's canonical form gives.
    const auto plain = xml::CanonicalElement(w.xml, "infNFe");
    // Both asserts stop the test before the comparison, which dereferences the optional and walks
    // the parsed tree.
    ASSERT_TRUE(plain.has_value());
    xml::DocPtr doc = xml::ParseSafe(w.xml);
    ASSERT_TRUE(doc);
    // The comparison is byte for byte because a signature's digest is taken over the canonical
    // bytes: one different space or quote would give another digest. The root and the element
    // found belong to doc, which must outlive the call.
    EXPECT_EQ(*plain, xml::Canonicalize(doc.get(), xml::FindElement(xmlDocGetRootElement(doc.get()), "infNFe")));
}

// The last argument names each run after its row instead of its index, for example
// Table/NFeDocuments.SignedDocumentValidatesWithItsAlerts/IssuerByCpf.
INSTANTIATE_TEST_SUITE_P(Table, NFeDocuments, testing::ValuesIn(kDocuments),
                         [](const testing::TestParamInfo<DocumentCase>& info) { return info.param.name; });

// --- what the table's documents carry ----------------------------------------------------------

TEST_F(NFeWriter, ReferencesAreOnePerGroupInTheirOrder) {
    TNFe nfe;
    EveryReferencedDocument(nfe);
    const Written w = Write(nfe);
    // Seven groups from six entries: the last entry is split in two.
    EXPECT_EQ(Count(w.xml, "<NFref>"), 7);
    const std::string ide = ElementText(w.xml, "ide");
    const std::string order[] = {"<refNFe>", "<refNF>", "<refNFP>", "<refCTe>", "<refECF>", "<refNFe>", "<refNF>"};
    // Each search starts behind the previous match, so the pieces must appear in this order.
    // Starting from zero each time would let the second <refNFe> match the first one again.
    std::size_t at = 0;
    for (const std::string& piece : order) {
        at = ide.find("<NFref>" + piece, at);
        // Must stop the test on a miss: npos plus one wraps to zero, and the next search would
        // start again from the beginning.
        ASSERT_NE(at, std::string::npos) << piece;
        ++at;
    }
    EXPECT_NE(ide.find("<refNFP><cUF>35</cUF><AAMM>2402</AAMM><CPF>11144477735</CPF><IE>110042490114</IE>"
                       "<mod>04</mod><serie>0</serie><nNF>77</nNF></refNFP>"),
              std::string::npos);
    EXPECT_NE(ide.find("<refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF>"), std::string::npos);
}

// Municipality 0, MIAMI and FL are replaced by 9999999, EXTERIOR and EX, while the country code
// 2496 is kept. Neither a CNPJ nor an IE element may remain, not even an empty one.
TEST_F(NFeWriter, ForeignRecipientIsWrittenAsExterior) {
    TNFe nfe;
    ForeignRecipient(nfe);
    const std::string dest = ElementText(Write(nfe).xml, "dest");
    EXPECT_EQ(dest.find("<CNPJ>"), std::string::npos);
    EXPECT_EQ(ElementText(dest, "idEstrangeiro"), "P12345678");
    EXPECT_NE(dest.find("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><cPais>2496</cPais>"), std::string::npos);
    EXPECT_EQ(dest.find("<IE>"), std::string::npos);

    // Without its document the recipient still gets the (empty) element, without alert.
    nfe.Dest.idEstrangeiro.clear();
    const Written w = Write(nfe);
    EXPECT_NE(w.xml.find("<dest><idEstrangeiro/>"), std::string::npos);
    EXPECT_TRUE(w.alerts.empty()) << Joined(w.alerts);
}

TEST_F(NFeWriter, MunicipalitiesAreCompletedFromTheFileOnlyWhenAskedFor) {
    test::TempDir dir;
    // Each line of the file is code, state and name, separated by semicolons. One line serves the
    // search by name and the other the search by code.
    test::WriteFile(dir / "QkIBGE.txt", "3304557;RJ;RIO DE JANEIRO\n3550308;SP;SAO PAULO\n");
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    nfe.Dest.EnderDest.cMun = 0;  // the name given, the code missing
    nfe.Emit.EnderEmit.xMun.clear();  // the code given, the name missing
    auto normalise = [&](bool on) {
        // The flag is captured by value because it is a parameter of the outer lambda, which has
        // returned by the time Write calls the inner one. The directory may be captured by
        // reference, as it lives until the test ends.
        return [&, on](TNFeW& w) {
            w.Opcoes.NormatizarMunicipios = on;
            w.Opcoes.PathArquivoMunicipios = dir.str();
        };
    };
    const std::string on = Write(nfe, normalise(true)).xml;
    EXPECT_EQ(ElementText(ElementText(on, "dest"), "cMun"), "3304557");
    EXPECT_EQ(ElementText(ElementText(on, "emit"), "xMun"), "SAO PAULO");
    // Writes the same document after the completed one. Finding "0" and an empty name again shows
    // that the completion went into the XML alone and left the document's own fields as they were.
    const std::string off = Write(nfe, normalise(false)).xml;
    EXPECT_EQ(ElementText(ElementText(off, "dest"), "cMun"), "0");
    EXPECT_EQ(ElementText(ElementText(off, "emit"), "xMun"), "");
}

// Takes one document through three states. Indicator 2 suppresses the element although the field
// is filled, indicator 1 lets ISENTO through as text, and a punctuated number is reduced to its
// digits.
TEST_F(NFeWriter, RecipientStateRegistrationByIndicator) {
    TNFe nfe;
    ExemptContributorRecipient(nfe);
    EXPECT_EQ(ElementText(Write(nfe).xml, "dest").find("<IE>"), std::string::npos);
    nfe.Dest.indIEDest = indIEDest1;
    EXPECT_NE(ElementText(Write(nfe).xml, "dest").find("<IE>ISENTO</IE>"), std::string::npos);
    nfe.Dest.IE = "81.265.360";
    EXPECT_NE(ElementText(Write(nfe).xml, "dest").find("<IE>81265360</IE>"), std::string::npos);
}

TEST_F(NFeWriter, PlacesAreWrittenAsTheirGroupsSay) {
    TNFe nfe;
    PlacesAndDownloaders(nfe);
    nfe.Emit.EnderEmit.cPais = 1058;
    // A foreign country with an impossible municipality and state. In the recipient's address this
    // would turn into EXTERIOR and EX; the delivery place must keep 123 and ZZ and raise one alert
    // for each.
    nfe.Entrega.cPais = 2496, nfe.Entrega.cMun = 123, nfe.Entrega.UF = "ZZ";
    const Written w = Write(nfe);
    // The delivery place keeps what it holds, with its alerts; the pickup place is resolved.
    EXPECT_NE(w.xml.find("<entrega><CPF>11144477735</CPF><xLgr>RUA DA ENTREGA</xLgr>"), std::string::npos);
    EXPECT_NE(w.xml.find("<cMun>123</cMun><xMun>RIO DE JANEIRO</xMun><UF>ZZ</UF>"), std::string::npos);
    EXPECT_NE(w.xml.find("<IE>ISENTO</IE></entrega>"), std::string::npos);
    EXPECT_EQ(w.alerts, (std::vector<std::string>{
                            "TAG:<entrega> ID:G07/cMun(Código do Município) - Conteúdo inválido.",
                            "TAG:<entrega> ID:G09/UF(Sigla da UF) - Conteúdo inválido."}));
    EXPECT_EQ(Count(w.xml, "<autXML>"), 2);
    EXPECT_NE(w.xml.find("<autXML><CPF>11144477735</CPF></autXML>"), std::string::npos);
    EXPECT_NE(w.xml.find("<IE>110042490114</IE><IEST>110042490114</IEST><IM>12345</IM><CNAE>4761003</CNAE>"),
              std::string::npos);
}

TEST_F(NFeWriter, ItemGroupsCarryTheirFields) {
    TNFe nfe;
    ItemsWithEveryProductGroup(nfe);
    const Written w = Write(nfe);
    const std::vector<std::string> prods = ElementTexts(w.xml, "prod");
    // Guards the fixed indexes below, which would read past the end of the vector if an item were
    // missing.
    ASSERT_EQ(prods.size(), 8u);
    EXPECT_NE(prods[0].find("<NCM>96081000</NCM><NVE>AA0001</NVE><NVE>BB0002</NVE><CEST>2803800</CEST>"
                            "<indEscala>S</indEscala><CNPJFab>11444777000161</CNPJFab><cBenef>SP000001</cBenef>"),
              std::string::npos);
    EXPECT_NE(prods[0].find("<rastro><nLote>L001</nLote><qLote>10.500</qLote><dFab>2024-01-02</dFab>"
                            "<dVal>2025-01-02</dVal><cAgreg>AG1</cAgreg></rastro>"),
              std::string::npos);
    EXPECT_NE(prods[1].find("<tpViaTransp>1</tpViaTransp><vAFRMM>12.34</vAFRMM><tpIntermedio>1</tpIntermedio>"),
              std::string::npos);
    EXPECT_NE(prods[1].find("<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>FABRICANTE</cFabricante>"
                            "<vDescDI>1.50</vDescDI></adi>"),
              std::string::npos);
    EXPECT_NE(prods[2].find("<detExport><exportInd><nRE>000000000000</nRE>"), std::string::npos);
    EXPECT_NE(prods[2].find("<qExport>1.0000</qExport></exportInd></detExport><detExport></detExport>"),
              std::string::npos);
    EXPECT_NE(prods[3].find("<cilin>1600</cilin>"), std::string::npos);
    EXPECT_NE(prods[3].find("<CMT>1.5000</CMT>"), std::string::npos);
    EXPECT_NE(prods[4].find("<med><cProdANVISA>1234567890123</cProdANVISA><vPMC>35.90</vPMC></med>"),
              std::string::npos);
    EXPECT_EQ(Count(prods[5], "<arma>"), 2);
    // The number of decimals belongs to the field and not to the value: the quantity 13 becomes
    // 13.0000, the counter 1000 becomes 1000.000 and the CIDE value 1.3 becomes 1.30.
    EXPECT_NE(prods[6].find("<descANP>GLP</descANP><pGLP>100.00</pGLP><pGNn>60.5000</pGNn><pGNi>0.1000</pGNi>"
                            "<vPart>7.50</vPart><CODIF>123</CODIF><qTemp>13.0000</qTemp><UFCons>SP</UFCons>"
                            "<CIDE><qBCProd>13.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vCIDE>1.30</vCIDE></CIDE>"
                            "<encerrante><nBico>1</nBico><nTanque>2</nTanque><vEncIni>1000.000</vEncIni>"
                            "<vEncFin>1013.000</vEncFin></encerrante>"),
              std::string::npos);
    EXPECT_NE(prods[7].find("<cEAN>SEM GTIN</cEAN>"), std::string::npos);
    EXPECT_NE(prods[7].find("<nRECOPI>12345678901234567837</nRECOPI>"), std::string::npos);
    // The "SEM GTIN" marks stay in the document.
    EXPECT_EQ(nfe.Det.Items(7).Prod.cEANTrib, "SEM GTIN");
    // An import item gets the import tax.
    EXPECT_NE(ElementText(w.xml, "imposto", w.xml.find("<det nItem=\"2\">")).find("<II><vBC>100.00</vBC>"),
              std::string::npos);
}

// --- alerts ----------------------------------------------------------------------------------------

TEST_F(NFeWriter, OverlongNatOpIsWrittenAndItsAlertFollowsTheTemplate) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    // Sixty letters and one more make 61 characters, one above the layout's maximum of 60. The
    // distinct last letter would reveal a text cut to size, but the value must appear in full in
    // both the XML and the alert.
    nfe.Ide.natOp = std::string(60, 'V') + "X";
    const Written w = Write(nfe);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(ElementText(w.xml, "natOp"), nfe.Ide.natOp);
    ASSERT_EQ(w.alerts.size(), 1u);
    EXPECT_EQ(w.alerts[0], "TAG:<ide> ID:B04/natOp(Descrição da Natureza da Operação) - Tamanho maior que o máximo "
                           "permitido [" + nfe.Ide.natOp + "].");

    // In a processed document the path begins with the wrapper's start tag.
    nfe.procNFe.nProt = "135240000000001";
    // A protocol number is enough to make the document a processed one. Searching backwards from
    // position 0 can match just at the start, so a result of 0 means that the alert begins with
    // this text.
    EXPECT_EQ(Write(nfe).alerts[0].rfind("TAG:<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                         "<ide> ID:B04/natOp(",
                                         0),
              0u);
}

// Breaks seven fields and leaves one short but valid. The alerts must follow the order of the
// layout and not that of the assignments: cEAN is set after NCM here but reported before it.
TEST_F(NFeWriter, AlertTextsForMissingShortAndInvalidFields) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    nfe.Emit.xNome = "";
    nfe.Emit.xFant = "X";  // optional, minimum 1: fine
    nfe.Emit.EnderEmit.xBairro = "C";
    // Differs from São Paulo's code 3550308 in the last digit alone, so a check of length or state
    // prefix would let it pass.
    nfe.Emit.EnderEmit.cMun = 3550309;
    // The third character is the letter O and not a zero. Without it the digits 612 remain, so the
    // alert is about length and quotes 612.
    nfe.Det.Items(0).Prod.SetCFOP("61O2");
    nfe.Det.Items(0).Prod.NCM = "9608100";
    // A bar code of the right length with a wrong check digit. With weights 1 and 3 the first
    // twelve digits add up to 73, so the last digit would have to be 7 and not 8.
    nfe.Det.Items(0).Prod.cEAN = "7891000315508";
    nfe.Dest.EnderDest.UF = "rj";
    const Written w = Write(nfe);
    EXPECT_EQ(w.alerts,
              (std::vector<std::string>{
                  "TAG:<emit> ID:C03/xNome(Razão Social ou Nome) - Nenhum valor informado.",
                  "TAG:<emit><enderEmit> ID:C09/xBairro(Bairro) - Tamanho menor que o mínimo permitido [C].",
                  "TAG:<emit><enderEmit> ID:C10/cMun(Código do Município) - Conteúdo inválido.",
                  "TAG:<dest><enderDest> ID:E12/UF(Sigla da UF) - Conteúdo inválido.",
                  // The validator's own text ends in a full stop, and so does the template.
                  "TAG:<det nItem=\"1\"><prod> ID:I03/cEAN(Código de Barra do Item) - Código GTIN inválido..",
                  "TAG:<det nItem=\"1\"><prod> ID:I05/NCM(Código NCM) - Conteúdo inválido.",
                  "TAG:<det nItem=\"1\"><prod> ID:I08/CFOP(CFOP) - Tamanho menor que o mínimo permitido [612].",
              }))
        << Joined(w.alerts);
    // A required field without a value still gets its element, empty, besides the alert.
    EXPECT_NE(w.xml.find("<emit><CNPJ>11222333000181</CNPJ><xNome/>"), std::string::npos);
}

// Goes one over three limits: 11 autXML for 10, 9 NVE for 8 and 2 med for 1. Exceeding a limit
// raises one alert but drops nothing from the XML.
TEST_F(NFeWriter, CountLimitAlertsFollowTheirList) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    // The last entry is also the one over the limit, and its CPF has wrong check digits. It must
    // still be checked, and its own alert must come before the one about the count.
    for (int i = 0; i < 11; ++i) nfe.autXML.New().CNPJCPF = i == 10 ? "12345678901" : "11444777000161";
    TDetCollectionItem& det = nfe.Det.Items(0);
    for (int i = 0; i < 2; ++i) det.Prod.med.New().cProdANVISA = "1234567890123";
    for (int i = 0; i < 9; ++i) det.Prod.NVE.New().NVE = "AA0001";
    const Written w = Write(nfe);
    EXPECT_EQ(Count(w.xml, "<autXML>"), 11);
    EXPECT_EQ(Count(w.xml, "<med>"), 2);
    EXPECT_EQ(w.alerts,
              (std::vector<std::string>{
                  "TAG:<autXML> ID:G52/CPF(CPF) - Conteúdo inválido.",
                  "TAG: ID:G50/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10.",
                  "TAG:<det nItem=\"1\"><prod> ID:I05a/NVE(Numero do item) - Número de ocorrências maior que o "
                  "máximo permitido - Máximo 8.",
                  "TAG:<det nItem=\"1\"><prod> ID:K01/med(Numero do item) - Número de ocorrências maior que o máximo "
                  "permitido - Máximo 1.",
              }))
        << Joined(w.alerts);
}

TEST_F(NFeWriter, ItemsBeyondTheLayoutsMaximumAreAllWritten) {
    TNFe nfe;
    // The loop below fills up to 991 items whatever the sample starts with, one more than the 990
    // allowed. All are written, and the excess gives a single alert.
    test::FillNFCe(nfe);
    while (nfe.Det.Count() < 991) test::AddItem(nfe, M(1));
    const Written w = Write(nfe);
    EXPECT_EQ(Count(w.xml, "<det nItem="), 991);
    ASSERT_EQ(w.alerts.size(), 1u);
    EXPECT_EQ(w.alerts[0], "TAG: ID:H02/nItem(Numero do item) - Número de ocorrências maior que o máximo permitido - "
                           "Máximo 990.");
}

// --- key, Id and dates ---------------------------------------------------------------------------

TEST_F(NFeWriter, DrawnNumericCodeGivesAValidKeyThatStays) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    // Zero means that no code was given, so the writer draws one and stores it in the document.
    nfe.Ide.cNF = 0;
    const Written first = Write(nfe);
    const std::string id = nfe.infNFe.Id;
    // The Id is "NFe" followed by the 44 digits of the access key. In the key the numeric code
    // starts after 35 digits, so in the Id it is the 8 characters from position 38, and the check
    // digit is the last one.
    ASSERT_EQ(id.size(), 47u);
    EXPECT_TRUE(pcnAuxiliar::IsValidAccessKey(id.substr(3)));
    EXPECT_NE(nfe.Ide.cNF, 0);
    EXPECT_EQ(pcnAuxiliar::PadZeros(nfe.Ide.cNF, 8), id.substr(38, 8));
    EXPECT_EQ(nfe.Ide.cDV, id.back() - '0');
    EXPECT_EQ(ElementText(first.xml, "cNF"), id.substr(38, 8));
    EXPECT_NE(first.xml.find("<infNFe versao=\"4.00\" Id=\"" + id + "\">"), std::string::npos);
    // The second write must find the stored code and reuse it. Drawing again would give the same
    // invoice another key.
    Write(nfe);
    EXPECT_EQ(nfe.infNFe.Id, id);
}

TEST_F(NFeWriter, NumericCodeReadAsZerosKeepsItsKey) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    // Marks the zero as a value that was read, which sets it apart from the plain zero of the
    // previous test. The writer then keeps 00000000 in the key instead of drawing a code.
    nfe.Ide.SetcNFRead(0);
    const Written first = Write(nfe);
    const std::string id = nfe.infNFe.Id;
    EXPECT_EQ(id.substr(38, 8), "00000000");
    EXPECT_TRUE(pcnAuxiliar::IsValidAccessKey(id.substr(3)));
    EXPECT_EQ(ElementText(first.xml, "cNF"), "00000000");
    // Repeated because the code is still zero after a write: a writer that lost the mark would
    // draw a new one on a later pass and change the Id.
    for (int again = 0; again < 2; ++again) {
        Write(nfe);
        EXPECT_EQ(nfe.infNFe.Id, id);
    }
    EXPECT_EQ(nfe.Ide.cNFValue(), 0);
}

// The times are the issuer's local times: changing the state changes the offset and leaves the
// clock reading alone. So 10:20:30 ends in -03:00 for São Paulo and in -04:00 for Amazonas.
TEST_F(NFeWriter, DateTimesCarryTheIssuersStateOffset) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    Written w = Write(nfe);
    EXPECT_EQ(ElementText(w.xml, "dhEmi"), "2024-03-05T10:20:30-03:00");
    EXPECT_EQ(ElementText(w.xml, "dhSaiEnt"), "2024-03-05T11:00:00-03:00");
    nfe.Ide.cUF = 13;  // Amazonas
    w = Write(nfe);
    EXPECT_EQ(ElementText(w.xml, "dhEmi"), "2024-03-05T10:20:30-04:00");
    // Before 2019 the south-east had summer time in February.
    nfe.Ide.cUF = 35;
    nfe.Ide.dEmi = DateTime::FromDateTime(2018, 2, 1, 9, 0, 0);
    w = Write(nfe);
    EXPECT_EQ(ElementText(w.xml, "dhEmi"), "2018-02-01T09:00:00-02:00");
    // The NFC-e writes no exit date.
    TNFe nfce;
    test::FillNFCe(nfce);
    // An exit date is set on purpose, so that its absence from the XML comes from the model and
    // not from an empty field.
    nfce.Ide.dSaiEnt = DateTime::FromDate(2024, 3, 5);
    EXPECT_EQ(Write(nfce).xml.find("<dhSaiEnt>"), std::string::npos);
}

TEST_F(NFeWriter, ContingencyEntryIsWrittenWithItsReason) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    nfe.Ide.tpEmis = teSVCAN;
    nfe.Ide.dhCont = DateTime::FromDateTime(2024, 3, 5, 9, 0, 0);
    nfe.Ide.xJust = "SERVICO DA AUTORIZADORA FORA DO AR";
    test::FillPlaceholderSignature(nfe);
    const Written w = Write(nfe);
    // The reason and the time of entry are expected at the very end of ide, right after verProc,
    // with the same state offset as the other dates.
    EXPECT_NE(w.xml.find("<verProc>QK52 1.0</verProc><dhCont>2024-03-05T09:00:00-03:00</dhCont>"
                         "<xJust>SERVICO DA AUTORIZADORA FORA DO AR</xJust></ide>"),
              std::string::npos);
    // The emission type is the digit just before the numeric code: position 34 of the key, and 37
    // in the Id after "NFe".
    EXPECT_EQ(nfe.infNFe.Id[37], '6');
    EXPECT_TRUE(test::ValidateWithSchema(w.xml).valid);
}

// --- model 65, homologation and older layouts ---------------------------------------------------------

TEST_F(NFeWriter, NFCeRecipientAndHomologationTexts) {
    TNFe nfe;
    test::FillNFCe(nfe);
    test::AddItem(nfe, M(1));
    Written w = Write(nfe);
    EXPECT_EQ(w.xml.find("<dest>"), std::string::npos);
    const std::vector<std::string> names = ElementTexts(w.xml, "xProd");
    ASSERT_EQ(names.size(), 2u);
    // In the test environment the first item's description is replaced by the fixed text, and the
    // second keeps its own. The document's field must stay unchanged, since the same object is
    // written again for production below.
    EXPECT_EQ(names[0], "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    EXPECT_EQ(names[1], "CANETA ESFEROGRAFICA AZUL");
    EXPECT_EQ(nfe.Det.Items(0).Prod.xProd, "CANETA ESFEROGRAFICA AZUL");

    // A recipient abroad is written even without a document; its address only when given.
    nfe.Dest.EnderDest.UF = "EX";
    w = Write(nfe);
    EXPECT_NE(w.xml.find("<dest><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"
                         "<indIEDest>1</indIEDest></dest>"),
              std::string::npos);

    nfe.Ide.tpAmb = taProducao;
    nfe.Dest.xNome = "CONSUMIDOR";
    w = Write(nfe);
    EXPECT_EQ(ElementTexts(w.xml, "xProd")[0], "CANETA ESFEROGRAFICA AZUL");
    // The search starts at the dest tag because the issuer has an xNome too, earlier in the
    // document.
    EXPECT_EQ(ElementText(w.xml, "xNome", w.xml.find("<dest>")), "CONSUMIDOR");
}

TEST_F(NFeWriter, QrCodeTextAndUrl) {
    TNFe nfe;
    test::FillNFCe(nfe);
    test::FillPlaceholderSignature(nfe);
    Written w = Write(nfe);
    // The expected code is taken from the document after the write and must stand between infNFe
    // and the end of infNFeSupl. Having no "&" in it, it needs no CDATA section.
    EXPECT_NE(w.xml.find("</infNFe><infNFeSupl><qrCode>" + nfe.infNFeSupl.qrCode + "</qrCode><urlChave>"
                         "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta</urlChave></infNFeSupl>"),
              std::string::npos);
    // A "&" in the consultation URL does not break the document.
    nfe.infNFeSupl.urlChave = "https://nfce.example/consulta?a=1&b=2";
    w = Write(nfe);
    EXPECT_NE(w.xml.find("<urlChave>https://nfce.example/consulta?a=1&amp;b=2</urlChave>"), std::string::npos);
    const test::SchemaCheck check = test::ValidateWithSchema(w.xml);
    EXPECT_TRUE(check.valid) << check.output;
    // A version-1 text, with its "&" separators, goes inside a CDATA section.
    const std::string v1 = "https://nfce.example/qrcode?chNFe=" + std::string(44, '1') +
                           "&nVersao=100&tpAmb=2&dhEmi=00&vNF=1.00&vICMS=0.00&digVal=00&cIdToken=000001&cHashQRCode=AB";
    // Given ready-made, this text must be written exactly as it stands. Inside CDATA the "&" signs
    // stay raw, where ordinary text would need &amp;.
    nfe.infNFeSupl.qrCode = v1;
    w = Write(nfe);
    EXPECT_NE(w.xml.find("<qrCode><![CDATA[" + v1 + "]]></qrCode>"), std::string::npos);
}

TEST_F(NFeWriter, UnsetVersionIsWrittenAsLayout200) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    // A version of zero falls back to 2.00. The fields set below that belong to later layouts are
    // filled on purpose, so that their absence from the XML shows the layout at work and not a
    // missing value.
    nfe.infNFe.Versao = 0;
    nfe.Ide.hSaiEnt = DateTime::FromDateTime(2024, 3, 5, 11, 0, 0);
    nfe.infRespTec.CNPJ = "11444777000161";
    nfe.Ide.indIntermed = indIntermed0;
    const Written w = Write(nfe);
    EXPECT_NE(w.xml.find("<infNFe versao=\"2.00\""), std::string::npos);
    EXPECT_NE(w.xml.find("<indPag>0</indPag>"), std::string::npos);
    // This layout splits the exit into a date and a separate time, both without an offset, where
    // the newer one has a single dhSaiEnt.
    EXPECT_NE(w.xml.find("<dEmi>2024-03-05</dEmi><dSaiEnt>2024-03-05</dSaiEnt><hSaiEnt>11:00:00</hSaiEnt>"),
              std::string::npos);
    for (const char* absent : {"<dhEmi>", "<pag>", "<infIntermed>", "<indIntermed>", "<infRespTec>", "<idDest>",
                               "<indFinal>", "<indIEDest>"})
        EXPECT_EQ(w.xml.find(absent), std::string::npos) << absent;
    // Leaving the indicator out of the XML must not clear it in the document.
    EXPECT_EQ(nfe.Dest.indIEDest, indIEDest1);
    // Four decimals start with layout 3.10.
    EXPECT_NE(w.xml.find("<pICMS>12.00</pICMS>"), std::string::npos);
}

TEST_F(NFeWriter, TxtRenderingOnlyWhenAskedFor) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    // The test keeps one writer and generates three times with it, because it reads the
    // generator's two outputs directly. Each run has to replace the previous output; text appended
    // to it would break the last comparison.
    TNFeW writer(nfe);
    writer.GenerateXml();
    EXPECT_EQ(writer.Gerador.ArquivoFormatoTXT, "");
    writer.Opcoes.GerarTXTSimultaneamente = true;
    writer.GenerateXml();
    // A reference into the writer, so it is used up before the next generation. The XML below is
    // copied for the same reason.
    const std::string& txt = writer.Gerador.ArquivoFormatoTXT;
    // Each record is one line ending in CR LF, with its identifier first and its fields separated
    // by bars. The search from position 0 checks that the text begins this way.
    EXPECT_EQ(txt.rfind("A|4.00|" + nfe.infNFe.Id + "\r\nB|35|12345678|VENDA DE MERCADORIA ADQUIRIDA|55|1|123|"
                        "2024-03-05T10:20:30-03:00|2024-03-05T11:00:00-03:00|1|2|3550308|1|1|",
                        0),
              0u)
        << txt;
    EXPECT_NE(txt.find("\r\nC02|11222333000181\r\n"), std::string::npos) << txt;
    // The XML is the same either way.
    const std::string withTxt = writer.Gerador.ArquivoFormatoXML;
    writer.Opcoes.GerarTXTSimultaneamente = false;
    writer.GenerateXml();
    EXPECT_EQ(writer.Gerador.ArquivoFormatoXML, withTxt);
}

// --- signature and processed document ------------------------------------------------------------

TEST_F(NFeWriter, SignatureIsWrittenByTheOption) {
    // Crosses the option with the presence of a signature. The taSomente options depend on whether
    // the document is signed; taSempre is tried on an unsigned document and taNunca on a signed
    // one, where they go against what the document holds.
    struct Case {
        TpcnTagAssinatura option;
        bool signedDocument;
        bool written;
    } const cases[] = {
        {taSomenteSeAssinada, false, false}, {taSomenteSeAssinada, true, true},
        {taSempre, false, true},             {taNunca, true, false},
        {taSomenteParaNaoAssinada, false, true}, {taSomenteParaNaoAssinada, true, false},
    };
    for (const Case& c : cases) {
        TNFe nfe;
        test::FillGoodsNFe(nfe);
        if (c.signedDocument) test::FillPlaceholderSignature(nfe);
        const Written w = Write(nfe, [&](TNFeW& writer) { writer.Opcoes.GerarTagAssinatura = c.option; });
        EXPECT_EQ(w.xml.find("<Signature") != std::string::npos, c.written) << int(c.option) << c.signedDocument;
        if (c.written) {
            // The reference must name the Id of this very document, which the write above has just
            // set.
            EXPECT_NE(w.xml.find("<Reference URI=\"#" + nfe.infNFe.Id + "\">"), std::string::npos);
            EXPECT_NE(w.xml.find("</Signature></NFe>"), std::string::npos);
        }
    }
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    // Forced onto an unsigned document, the option gives the signature's structure with empty
    // values, written as open and close tags.
    const Written empty = Write(nfe, [](TNFeW& writer) { writer.Opcoes.GerarTagAssinatura = taSempre; });
    EXPECT_NE(empty.xml.find("<DigestValue></DigestValue>"), std::string::npos);
    EXPECT_NE(empty.xml.find("<X509Certificate></X509Certificate>"), std::string::npos);
}

// Fills in an authorisation as if the authority had answered. The document must have been written
// before: the key is the Id without its "NFe" prefix, and substr(3) throws on an Id that is still
// empty.
void Authorise(TNFe& nfe) {
    TProcNFe& p = nfe.procNFe;
    p.tpAmb = 1;
    p.verAplic = "SP_NFE_PL009_V4";
    p.chNFe = nfe.infNFe.Id.substr(3);
    p.dhRecbto = DateTime::FromDateTime(2024, 3, 5, 10, 21, 0);
    p.nProt = "135240000000001";
    p.digVal = "q5fHSPsIeqGKVAp7VR1jWrU2Rx0=";
    p.cStat = 100;
    p.xMotivo = "Autorizado o uso da NF-e";
}

TEST_F(NFeWriter, ProcessedDocumentKeepsTheAuthoritysProtocol) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    test::FillPlaceholderSignature(nfe);
    Write(nfe);
    Authorise(nfe);
    // Differs on purpose from the values Authorise sets: tpAmb is 2 and not 1, and the reason has
    // an extra ending with an escaped "&". A protocol rebuilt from the fields could not match this
    // text, so the check proves that the received one is copied unchanged.
    const std::string received =
        "<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000001\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4"
        "</verAplic><chNFe>" + nfe.procNFe.chNFe + "</chNFe><dhRecbto>2024-03-05T10:21:00-03:00</dhRecbto>"
        "<nProt>135240000000001</nProt><digVal>q5fHSPsIeqGKVAp7VR1jWrU2Rx0=</digVal><cStat>100</cStat>"
        "<xMotivo>Autorizado o uso da NF-e &amp; conferido</xMotivo></infProt></protNFe>";
    nfe.procNFe.XML_Prot = received;
    const Written w = Write(nfe);
    EXPECT_EQ(w.xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                          "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns=",
                          0),
              0u);
    EXPECT_NE(w.xml.find("</NFe>" + received + "</nfeProc>"), std::string::npos);
    // A processed document has another root element, so it is checked with the schema for nfeProc
    // instead of the default one.
    const test::SchemaCheck check = test::ValidateWithSchema(w.xml, "procNFe_v4.00.xsd");
    EXPECT_TRUE(check.valid) << check.output;
}

TEST_F(NFeWriter, ProtocolBuiltFromItsValuesIsEscaped) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    test::FillPlaceholderSignature(nfe);
    Write(nfe);
    Authorise(nfe);
    // XML_Prot stays unset here, so the protocol is built from the fields. The text holds an angle
    // bracket pair, an ampersand and quotes, and all of them must come out as entities.
    nfe.procNFe.xMotivo = "Autorizado o uso da NF-e <teste> & \"conferido\"";
    Written w = Write(nfe);
    EXPECT_NE(w.xml.find("<dhRecbto>2024-03-05T10:21:00-03:00</dhRecbto>"), std::string::npos);
    EXPECT_NE(w.xml.find("<xMotivo>Autorizado o uso da NF-e &lt;teste&gt; &amp; &quot;conferido&quot;</xMotivo>"
                         "</infProt></protNFe></nfeProc>"),
              std::string::npos);
    EXPECT_EQ(w.xml.find("<cMsg>"), std::string::npos);
    test::SchemaCheck check = test::ValidateWithSchema(w.xml, "procNFe_v4.00.xsd");
    EXPECT_TRUE(check.valid) << check.output;

    // The authority's message is optional: cMsg was absent above while unset, and now code and
    // text follow xMotivo as a pair, with the text escaped too.
    nfe.procNFe.cMsg = 200;
    nfe.procNFe.xMsg = "Mensagem & aviso";
    w = Write(nfe);
    EXPECT_NE(w.xml.find("</xMotivo><cMsg>200</cMsg><xMsg>Mensagem &amp; aviso</xMsg></infProt>"), std::string::npos);
    check = test::ValidateWithSchema(w.xml, "procNFe_v4.00.xsd");
    EXPECT_TRUE(check.valid) << check.output;
}

}  // namespace
