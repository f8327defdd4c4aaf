/*
 * Reads notes from fixture files and from small texts built here, and checks what TNFeR puts into
 * the TNFe it is bound to. The fixtures cover layouts 2.00, 3.10 and 4.00, with and without the
 * processed wrapper; the built texts vary one detail at a time around Doc and Item. A text is
 * given to reader.Leitor first and then parsed by ReadXml, which fills the note in place. Refusals
 * are checked by exact message, and one test passes a note on to the writer TNFeW.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>

#include "dfe/nfe/NFeR.h"
#include "dfe/nfe/NFeW.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

std::filesystem::path Fixture(const std::string& name) { return qk::test::SourceDir() / "tests/fixtures/nfe" / name; }

Money M(const char* text) { return Money::Parse(text); }
DateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return DateTime::FromDateTime(y, m, d, h, n, s); }

// A document read the way the notes collection reads a file.
std::unique_ptr<TNFe> ReadFile(const std::string& name) {
    // The reader fills the note it is bound to, so the note is created first and outlives the
    // reader; only the note is handed back.
    auto nfe = std::make_unique<TNFe>();
    TNFeR reader(*nfe);
    reader.Leitor.LoadFromFile(Fixture(name));
    EXPECT_TRUE(reader.ReadXml());
    return nfe;
}

// With `into` the values land in that note and the returned one stays blank, so callers that pass
// it ignore the result. This lets a test fill a note beforehand and see what reading leaves alone.
// The text held by Leitor must come out of the reading unchanged.
std::unique_ptr<TNFe> ReadText(const std::string& text, TNFe* into = nullptr) {
    auto nfe = std::make_unique<TNFe>();
    TNFeR reader(into ? *into : *nfe);
    reader.Leitor.setArquivo(text);
    reader.ReadXml();
    EXPECT_EQ(reader.Leitor.Arquivo(), text);
    return nfe;
}

// A small document around the given items and closing groups.
std::string Doc(const std::string& items, const std::string& version = "4.00", const std::string& tpNF = "1",
                const std::string& tail = "") {
    // The Id is fixed whatever version or direction is passed, so a test may change those without
    // touching the key. `items` goes between the issuer and the totals and `tail` after the
    // transport group, both inside infNFe. Other tests replace fragments of this text literally,
    // such as "<CRT>3</CRT>", so changing its wording affects them.
    return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"" + version +
           "\" Id=\"NFe35240307148925000123550010000458711305719464\"><ide><cUF>35</cUF><mod>55</mod><tpNF>" + tpNF +
           "</tpNF></ide><emit><CNPJ>07148925000123</CNPJ><CRT>3</CRT></emit>" + items +
           "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp>" + tail +
           "</infNFe></NFe>";
}

// `prod` and `imposto` are the contents of their groups, without the surrounding tags. Both groups
// are written even when empty, because an item without <imposto> is refused.
std::string Item(int n, const std::string& imposto, const std::string& prod = "<cProd>1</cProd>") {
    return "<det nItem=\"" + std::to_string(n) + "\"><prod>" + prod + "</prod><imposto>" + imposto +
           "</imposto></det>";
}

}  // namespace

// The broadest check of a complete note: each group is compared with the file's values, from the
// header to the protocol. Amounts are compared as Money, whose texts here use a decimal comma, and
// dates as local times without their offset.
TEST(NFeRProcessed, PrettyPrintedWithBomCrLfAndPrefixedSignature) {
    const auto nfe = ReadFile("nfeProc-formatado-bom.xml");
    const TNFe& n = *nfe;
    EXPECT_EQ(n.infNFe.Id, "NFe35240307148925000123550010000458711305719464");
    EXPECT_EQ(n.infNFe.Versao, 4.0);

    EXPECT_EQ(n.Ide.cUF, 35);
    // The header repeats parts of the key in the Id: 35 2403 07148925000123 55 001 000045871 1
    // 30571946 4. Number 45871, code 30571946 and check digit 4 must match it, so changing one in
    // the fixture means changing the other.
    EXPECT_EQ(n.Ide.cNF, 30571946);
    EXPECT_EQ(n.Ide.natOp, "VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS");
    EXPECT_EQ(n.Ide.modelo, 55);
    EXPECT_EQ(n.Ide.nNF, 45871);
    EXPECT_EQ(n.Ide.dEmi, At(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(n.Ide.dSaiEnt, At(2024, 3, 5, 14, 0, 0));
    EXPECT_EQ(n.Ide.tpNF, tpNF1);
    EXPECT_EQ(n.Ide.indPres, indPres9);
    EXPECT_EQ(n.Ide.indIntermed, indIntermed0);
    EXPECT_EQ(n.Ide.indPag, indPagNenhum);  // not written from 4.00
    EXPECT_EQ(n.Ide.cDV, 4);
    EXPECT_EQ(n.Ide.verProc, "ERP Serra 5.2.1");
    ASSERT_EQ(n.Ide.NFref.Count(), 1);
    EXPECT_EQ(n.Ide.NFref.Items(0).refNFe, "35240233527618000163550010000012001445566775");

    EXPECT_EQ(n.Emit.CNPJCPF, "07148925000123");
    EXPECT_EQ(n.Emit.xFant, "SERRA AZUL");
    EXPECT_EQ(n.Emit.EnderEmit.xCpl, "GALPAO 3");
    // A CEP has eight digits and is held as a number, so one that begins with zero comes out with
    // seven.
    EXPECT_EQ(n.Emit.EnderEmit.CEP, 3168010);
    EXPECT_EQ(n.Emit.EnderEmit.fone, "1133334444");
    EXPECT_EQ(n.Emit.IE, "111222333444");
    EXPECT_EQ(n.Emit.CRT, crt3);
    EXPECT_EQ(n.Dest.CNPJCPF, "33527618000163");
    EXPECT_EQ(n.Dest.indIEDest, indIEDest1);
    EXPECT_EQ(n.Dest.email, "compras@boaesperanca.com.br");
    EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);  // absent: Brazil
    EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
    ASSERT_EQ(n.autXML.Count(), 1);
    EXPECT_EQ(n.autXML.Items(0).CNPJCPF, "52998224725");

    ASSERT_EQ(n.Det.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(n.Det.Items(i).Prod.nItem, i + 1);
    const TDetCollectionItem& d1 = n.Det.Items(0);
    EXPECT_EQ(d1.Prod.cProd, "7891000100103");
    EXPECT_EQ(d1.Prod.CEST, "1700700");
    EXPECT_EQ(d1.Prod.CFOP, "5102");
    EXPECT_EQ(d1.Prod.qCom, M("10"));
    EXPECT_DOUBLE_EQ(d1.Prod.vUnTrib, 3.7458333333);
    EXPECT_EQ(d1.Prod.vDesc, M("12,5"));
    EXPECT_EQ(d1.Prod.xPed, "PC-778");
    ASSERT_EQ(d1.Prod.rastro.Count(), 1);
    EXPECT_EQ(d1.Prod.rastro.Items(0).qLote, M("240"));
    EXPECT_EQ(d1.Prod.rastro.Items(0).dVal, At(2025, 2, 1));
    EXPECT_EQ(d1.Imposto.vTotTrib, M("245,31"));
    EXPECT_EQ(d1.Imposto.ICMS.CST, cst00);
    EXPECT_EQ(d1.Imposto.ICMS.modBC, modBC3);
    EXPECT_EQ(d1.Imposto.ICMS.pICMS, M("18"));
    EXPECT_EQ(d1.Imposto.ICMS.vICMS, M("159,57"));
    EXPECT_EQ(d1.Imposto.IPI.CST, ipi50);
    EXPECT_EQ(d1.Imposto.IPI.cEnq, "999");
    EXPECT_EQ(d1.Imposto.IPI.vIPI, M("44,33"));
    EXPECT_EQ(d1.Imposto.PIS.CST, pis01);
    EXPECT_EQ(d1.Imposto.COFINS.pCOFINS, M("7,6"));
    // A line break inside a text is data, kept as the file has it.
    EXPECT_EQ(d1.infAdProd, "Lote L2403A\r\nValidade 01/02/2025");

    const TDetCollectionItem& d2 = n.Det.Items(1);
    // The ampersand is expected as a plain character: XML can carry it only in escaped form, so
    // the reader has to decode it.
    EXPECT_EQ(d2.Prod.xProd, "REFRIGERANTE COLA 2L & GUARANA 2L (KIT)");
    EXPECT_EQ(d2.Prod.cEAN, "SEM GTIN");
    EXPECT_EQ(d2.Imposto.ICMS.CST, cst60);
    EXPECT_EQ(d2.Imposto.ICMS.vICMSSubstituto, M("20,7"));
    EXPECT_EQ(d2.Imposto.ICMS.pST, M("18"));
    EXPECT_EQ(d2.Imposto.IPI.CST, ipi53);
    EXPECT_EQ(d2.Imposto.PIS.CST, pis04);

    const TDetCollectionItem& d3 = n.Det.Items(2);
    EXPECT_EQ(d3.Prod.veicProd.chassi, "9C2KC1670PR123456");
    EXPECT_EQ(d3.Prod.veicProd.cilin, "149");
    // The capacities are kept as text, so the decimal point and the trailing zeros stay as the
    // file has them.
    EXPECT_EQ(d3.Prod.veicProd.CMT, "0.2800");
    EXPECT_EQ(d3.Prod.veicProd.anoMod, 2024);
    EXPECT_EQ(d3.Prod.veicProd.tpOp, tpOp1);
    // The plain code 10 would give cst10; the "part" variant comes from the enclosing ICMSPart
    // group, which a later test checks on its own.
    EXPECT_EQ(d3.Imposto.ICMS.CST, cst10part);
    EXPECT_EQ(d3.Imposto.ICMS.modBCST, modBCST4);
    EXPECT_EQ(d3.Imposto.ICMS.pBCOp, M("100"));
    EXPECT_EQ(d3.Imposto.ICMS.UFST, "MG");
    EXPECT_EQ(d3.obsCont.xCampo, "Garantia");
    EXPECT_EQ(d3.obsCont.xTexto, "12 meses");

    EXPECT_EQ(n.Total.ICMSTot.vNF, M("17194,23"));
    EXPECT_EQ(n.Total.ICMSTot.vBCST, M("17580"));
    EXPECT_EQ(n.Transp.modFrete, modFrete0);
    EXPECT_EQ(n.Transp.Transporta.CNPJCPF, "12884567000157");
    EXPECT_EQ(n.Transp.veicTransp.placa, "FRT4B21");
    ASSERT_EQ(n.Transp.Vol.Count(), 2);
    EXPECT_EQ(n.Transp.Vol.Items(0).pesoB, M("225,75"));
    ASSERT_EQ(n.Transp.Vol.Items(0).Lacres.Count(), 2);
    EXPECT_EQ(n.Transp.Vol.Items(0).Lacres.Items(1).nLacre, "A0002");
    // The first volume has two seals and the second none, so seals must be searched within their
    // own volume and not in the whole transport group.
    EXPECT_EQ(n.Transp.Vol.Items(1).Lacres.Count(), 0);
    EXPECT_EQ(n.Cobr.Fat.vLiq, M("17194,23"));
    ASSERT_EQ(n.Cobr.Dup.Count(), 3);
    EXPECT_EQ(n.Cobr.Dup.Items(2).dVenc, At(2024, 6, 3));

    ASSERT_EQ(n.pag.Count(), 2);
    EXPECT_EQ(n.pag.Items(0).indPag, indPag1);
    EXPECT_EQ(n.pag.Items(0).tPag, fpBoletoBancario);
    // What a payment doesn't state ends up as the "none" member: no card brand on the bank slip
    // here, and no payment term on the card payment below.
    EXPECT_EQ(n.pag.Items(0).tBand, bcNenhuma);
    EXPECT_EQ(n.pag.Items(1).indPag, indPagNenhum);
    EXPECT_EQ(n.pag.Items(1).tpIntegra, tpIntegra2);
    EXPECT_EQ(n.pag.Items(1).tBand, bcMasterCard);
    EXPECT_EQ(n.pag.Items(1).cAut, "A1B2C3");
    EXPECT_TRUE(n.pag.vTroco.IsZero());

    EXPECT_EQ(n.InfAdic.infCpl, "Pedido PC-778.\r\nEntrega agendada com o setor de recebimento.");
    ASSERT_EQ(n.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(n.InfAdic.obsCont.Items(0).xCampo, "Vendedor");
    EXPECT_EQ(n.InfAdic.obsCont.Items(0).xTexto, "CARLOS M.");
    EXPECT_EQ(n.infRespTec.CNPJ, "05221098000120");
    EXPECT_EQ(n.infRespTec.fone, "1130304040");

    EXPECT_EQ(n.Signature.URI, "#NFe35240307148925000123550010000458711305719464");
    EXPECT_EQ(n.Signature.DigestValue, "q0T4rZ8m0m1Xr1zB6mYxkK2wXkA=");
    EXPECT_EQ(n.Signature.SignatureValue, "kV5mQ2JpZ3NpZ25hdHVyZXZhbHVlZm9ydGVzdHM=");
    EXPECT_EQ(n.Signature.X509Certificate, "MIIBszCCARygAwIBAgIJAO1RZXN0Q2VydA==");

    // The protocol holds the environment as a plain int, unlike Ide.tpAmb, hence the cast.
    EXPECT_EQ(n.procNFe.tpAmb, static_cast<int>(taProducao));
    EXPECT_EQ(n.procNFe.verAplic, "SP_NFE_PL009_V4");
    EXPECT_EQ(n.procNFe.chNFe, "35240307148925000123550010000458711305719464");
    EXPECT_EQ(n.procNFe.dhRecbto, At(2024, 3, 5, 10, 21, 7));
    EXPECT_EQ(n.procNFe.nProt, "135240001234567");
    EXPECT_EQ(n.procNFe.digVal, "q0T4rZ8m0m1Xr1zB6mYxkK2wXkA=");
    EXPECT_EQ(n.procNFe.cStat, 100);
    EXPECT_EQ(n.procNFe.xMotivo, "Autorizado o uso da NF-e");
    EXPECT_EQ(n.procNFe.cMsg, 0);
}

// The same processed note with its start tags written otherwise, as XML allows:
// the note keeps its own key and version, never the protocol's Id.
TEST(NFeRProcessed, TheKeyIsTheInfNFeTagsOwnIdHoweverItsTagIsWritten) {
    const std::string whole = qk::test::ReadFile(Fixture("nfeProc-formatado-bom.xml"));
    const std::string start = "<infNFe versao=\"4.00\" Id=\"NFe35240307148925000123550010000458711305719464\">";
    // Without this check a changed fixture would make Replace do nothing, and the loop would test
    // the same unmodified tag three times.
    ASSERT_NE(whole.find(start), std::string::npos);
    const std::string key = "NFe35240307148925000123550010000458711305719464";
    // The forms put spaces around the equals sign, then use single quotes and a line break between
    // attributes. The last has a ">" and the text Id= inside another attribute's value, plus an
    // attribute whose name ends in Id. A search for the first ">" or the first "Id=" would go
    // wrong on it.
    for (const std::string& written :
         {"<infNFe versao=\"4.00\" Id = \"" + key + "\">", "<infNFe versao = '4.00'\r\n  Id='" + key + "'>",
          "<infNFe obs=\"a>b Id=&quot;X&quot;\" xId=\"ID1\" versao=\"4.00\" Id=\"" + key + "\">"}) {
        const std::string text = Replace(whole, start, written);
        TNFe nfe;
        TNFeR reader(nfe);
        reader.Leitor.setArquivo(text);
        EXPECT_NO_THROW(reader.ReadXml()) << written;
        EXPECT_EQ(nfe.infNFe.Id, key) << written;
        EXPECT_EQ(nfe.infNFe.Versao, 4.0) << written;
        // The protocol number still has to arrive, which shows that the rewritten tag didn't stop
        // the reader from handling the wrapper around the note.
        EXPECT_EQ(nfe.procNFe.nProt.empty(), false) << written;
    }
}

TEST(NFeRProcessed, TheSameDocumentWithoutWrapperLeavesTheProtocolAlone) {
    const std::string whole = qk::test::ReadFile(Fixture("nfeProc-formatado-bom.xml"));
    const std::size_t from = whole.find("<NFe ");
    // Cuts out the note with its own tags: the 6 is the length of "</NFe>", so the closing tag is
    // included and the protocol after it is left behind.
    const std::string bare = whole.substr(from, whole.find("</NFe>") + 6 - from);
    TNFe nfe;
    // A marker set beforehand: without a wrapper the reader must neither fill nor clear the
    // protocol, so this value has to survive.
    nfe.procNFe.nProt = "anterior";
    ReadText(bare, &nfe);
    EXPECT_EQ(nfe.procNFe.nProt, "anterior");
    EXPECT_EQ(nfe.procNFe.cStat, 0);
    EXPECT_EQ(nfe.infNFe.Versao, 4.0);
    EXPECT_EQ(nfe.Det.Count(), 3);
    EXPECT_EQ(nfe.Signature.DigestValue, "q0T4rZ8m0m1Xr1zB6mYxkK2wXkA=");
}

TEST(NFeRProcessed, ItemsOnOneLineReadAsItemsAcrossLines) {
    const std::string pretty = qk::test::ReadFile(Fixture("nfeProc-formatado-bom.xml"));
    // Only white space standing alone between two tags is removed. A line break inside a text has
    // other characters next to it, so the expression doesn't match there and the data stays the
    // same.
    const std::string compact = std::regex_replace(pretty, std::regex(">\\s+<"), "><");
    ASSERT_LT(compact.size(), pretty.size());
    const auto a = ReadText(pretty);
    const auto b = ReadText(compact);
    // Stops on different counts, since the loop uses the first note's count to index both.
    ASSERT_EQ(a->Det.Count(), b->Det.Count());
    for (int i = 0; i < a->Det.Count(); ++i) {
        const TDetCollectionItem& x = a->Det.Items(i);
        const TDetCollectionItem& y = b->Det.Items(i);
        EXPECT_EQ(x.Prod.nItem, y.Prod.nItem);
        EXPECT_EQ(x.Prod.xProd, y.Prod.xProd);
        EXPECT_EQ(x.Prod.vProd, y.Prod.vProd);
        EXPECT_EQ(x.Imposto.ICMS.CST, y.Imposto.ICMS.CST);
        EXPECT_EQ(x.Imposto.ICMS.vBC, y.Imposto.ICMS.vBC);
        EXPECT_EQ(x.Imposto.IPI.CST, y.Imposto.IPI.CST);
        EXPECT_EQ(x.Prod.veicProd.cilin, y.Prod.veicProd.cilin);
    }
    EXPECT_EQ(a->Transp.Vol.Items(0).Lacres.Count(), b->Transp.Vol.Items(0).Lacres.Count());
    EXPECT_EQ(a->procNFe.nProt, b->procNFe.nProt);
}

TEST(NFeRBare, ConsumerNoteOnOneLine) {
    const auto nfe = ReadFile("nfce-uma-linha.xml");
    const TNFe& n = *nfe;
    EXPECT_EQ(n.Ide.modelo, 65);
    EXPECT_EQ(n.Ide.cNF, TIde::cNFZero);  // eight zeros stay eight zeros
    EXPECT_EQ(n.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(n.Ide.tpImp, tiNFCe);
    EXPECT_EQ(n.Emit.CRT, crt1);
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(n.Dest.indIEDest, indIEDest9);  // no recipient
    ASSERT_EQ(n.Det.Count(), 2);
    EXPECT_EQ(n.Det.Items(0).Prod.qCom, M("0,735"));
    EXPECT_EQ(n.Det.Items(0).Imposto.ICMS.CSOSN, csosn102);
    // A CSOSN group fills CSOSN and sets CST to cstVazio, so the two fields tell which tax
    // regime's code was read. A blank item would show cst00 here.
    EXPECT_EQ(n.Det.Items(0).Imposto.ICMS.CST, cstVazio);
    EXPECT_EQ(n.Det.Items(0).Imposto.PIS.CST, pis99);
    EXPECT_EQ(n.Det.Items(1).Imposto.ICMS.CSOSN, csosn500);
    EXPECT_EQ(n.Det.Items(1).Imposto.ICMS.pST, M("19,5"));
    EXPECT_EQ(n.Det.Items(1).Imposto.ICMS.vICMSSTRet, M("0,85"));
    EXPECT_EQ(n.Det.Items(1).Imposto.IPI.CST, ipi00);  // no IPI group: untouched
    ASSERT_EQ(n.pag.Count(), 1);
    EXPECT_EQ(n.pag.Items(0).tPag, fpDinheiro);
    EXPECT_EQ(n.pag.Items(0).vPag, M("30"));
    EXPECT_EQ(n.pag.vTroco, M("6,11"));
    EXPECT_EQ(n.infNFeSupl.qrCode, "https://www.fazenda.pr.gov.br/nfce/qrcode?p=41240448773102000176650020000011871000000005"
                                   "|2|2|1|3F1E0A5C9B7D2E4F6A8C0B1D3E5F7A9C2B4D6E8F");
    EXPECT_EQ(n.infNFeSupl.urlChave, "http://www.fazenda.pr.gov.br/nfce/consulta");
    EXPECT_EQ(n.Signature.URI, "#NFe41240448773102000176650020000011871000000005");
    EXPECT_EQ(n.Signature.DigestValue, "Zm9vYmFyYmF6cXV1eGRpZ2VzdDE=");
    EXPECT_EQ(n.procNFe.nProt, "");
}

TEST(NFeRVersions, Layout310WithApostrophes) {
    const auto nfe = ReadFile("nfe-310-apostrofos.xml");
    const TNFe& n = *nfe;
    EXPECT_EQ(n.infNFe.Id, "NFe31191121903456000131650010000009021112233441");
    EXPECT_DOUBLE_EQ(n.infNFe.Versao, 3.1);
    EXPECT_EQ(n.Ide.dEmi, At(2019, 11, 20, 8, 15, 0));
    EXPECT_EQ(n.Ide.indPag, indPag1);
    EXPECT_EQ(n.Ide.idDest, idDest3);
    EXPECT_EQ(n.Ide.tpNF, tpNF0);

    ASSERT_EQ(n.Ide.NFref.Count(), 2);
    const TNFrefCollectionItem& r1 = n.Ide.NFref.Items(0);
    EXPECT_EQ(r1.RefNF.modelo, 55);  // no mod element
    EXPECT_EQ(r1.RefNF.AAMM, "1910");
    EXPECT_EQ(r1.RefNF.CNPJ, "21903456000131");
    EXPECT_EQ(r1.RefNF.nNF, 3321);
    // The first reference is an RefNF one, so its other kinds stay blank; the second entry shows
    // the same the other way round, with RefNF.nNF at 0.
    EXPECT_EQ(r1.RefNFP.nNF, 0);
    EXPECT_EQ(r1.RefECF.modelo, modECFNenhum);
    const TNFrefCollectionItem& r2 = n.Ide.NFref.Items(1);
    EXPECT_EQ(r2.RefNFP.CNPJCPF, "52998224725");
    EXPECT_EQ(r2.RefNFP.IE, "0012345670012");
    // This model is text and kept as read, without padding to "04", whereas RefNF.modelo above is
    // a number.
    EXPECT_EQ(r2.RefNFP.modelo, "4");
    EXPECT_EQ(r2.RefNFP.nNF, 88);
    EXPECT_EQ(r2.RefNF.nNF, 0);

    EXPECT_EQ(n.Dest.CNPJCPF, "");
    EXPECT_EQ(n.Dest.idEstrangeiro, "ARG30112233");
    EXPECT_EQ(n.Dest.indIEDest, indIEDest9);
    // The country read from the file replaces the preset 1058 and BRASIL, which otherwise stay
    // when the address names none.
    EXPECT_EQ(n.Dest.EnderDest.cPais, 639);
    EXPECT_EQ(n.Dest.EnderDest.xPais, "ARGENTINA");

    ASSERT_EQ(n.Det.Count(), 2);
    const TProd& p1 = n.Det.Items(0).Prod;
    ASSERT_EQ(p1.NVE.Count(), 2);
    EXPECT_EQ(p1.NVE.Items(1).NVE, "AB0002");
    ASSERT_EQ(p1.DI.Count(), 1);
    EXPECT_EQ(p1.DI.Items(0).dDesemb, At(2019, 11, 14));
    EXPECT_EQ(p1.DI.Items(0).tpViaTransp, tpViaTransp1);
    EXPECT_EQ(p1.DI.Items(0).vAFRMM, M("1312,5"));
    ASSERT_EQ(p1.DI.Items(0).adi.Count(), 2);
    EXPECT_EQ(p1.DI.Items(0).adi.Items(1).nSeqAdic, 2);
    const TImposto& t1 = n.Det.Items(0).Imposto;
    // Code 41 becomes cst41rep when it comes from an ICMSST group; the 2.00 note further down has
    // it as the ordinary cst41.
    EXPECT_EQ(t1.ICMS.CST, cst41rep);
    EXPECT_EQ(t1.ICMS.orig, orig1);
    EXPECT_EQ(t1.IPI.clEnq, "00001");
    EXPECT_EQ(t1.IPI.CST, ipi03);  // an entry without IPITrib or IPINT
    EXPECT_EQ(t1.II.vII, M("7875"));
    EXPECT_EQ(t1.PIS.CST, pis03);
    EXPECT_EQ(t1.PIS.vAliqProd, M("0,012"));
    EXPECT_EQ(t1.COFINS.CST, cofins99);
    EXPECT_EQ(t1.COFINS.qBCProd, M("12500"));

    const TDetCollectionItem& d2 = n.Det.Items(1);
    EXPECT_EQ(d2.Prod.comb.cProdANP, 820101034);
    EXPECT_EQ(d2.Prod.comb.CODIF, "0012345678");
    EXPECT_EQ(d2.Prod.comb.UFCons, "MG");
    EXPECT_EQ(d2.Prod.comb.ICMSCons.UFCons, "");  // only its own group gives it
    EXPECT_EQ(d2.Prod.comb.CIDE.vCIDE, M("25"));
    EXPECT_EQ(d2.Imposto.ICMS.CST, cst60);
    EXPECT_EQ(d2.Imposto.IPI.CST, ipi03);

    EXPECT_EQ(n.Total.ISSQNtot.dCompet, At(2019, 11, 20));
    EXPECT_EQ(n.Total.ISSQNtot.cRegTrib, cRegTrib6);
    EXPECT_EQ(n.Total.retTrib.vRetPrev, M("33"));
    ASSERT_EQ(n.Transp.Reboque.Count(), 2);
    EXPECT_EQ(n.Transp.Reboque.Items(1).RNTC, "12345678");

    ASSERT_EQ(n.pag.Count(), 2);  // one pag group each below 4.00
    EXPECT_EQ(n.pag.Items(1).tPag, fpCartaoDebito);
    // The integration type may be missing while brand and CNPJ are present, so the card's fields
    // are read independently of one another.
    EXPECT_EQ(n.pag.Items(1).tpIntegra, tpIntegraNenhum);
    EXPECT_EQ(n.pag.Items(1).tBand, bcVisa);
    EXPECT_EQ(n.pag.Items(1).CNPJ, "01027058000191");

    EXPECT_EQ(n.InfAdic.infAdFisco, "DI 1910123456 DESEMBARACADA EM 14/11/2019");
    ASSERT_EQ(n.InfAdic.obsFisco.Count(), 1);
    EXPECT_EQ(n.InfAdic.obsFisco.Items(0).xCampo, "Processo");
    ASSERT_EQ(n.InfAdic.procRef.Count(), 1);
    EXPECT_EQ(n.InfAdic.procRef.Items(0).indProc, indProc1);
    EXPECT_EQ(n.InfAdic.procRef.Items(0).tpAto, tpAtoNenhum);
    EXPECT_EQ(n.exporta.xLocExporta, "PORTO DE SANTOS");
    EXPECT_EQ(n.compra.xPed, "PO-2019-5531");
}

TEST(NFeRVersions, Layout200ReadsDatesAndNoPayments) {
    TNFe n;
    // Added before reading so that the test can tell "left alone" from "cleared": had the reader
    // touched the list, the count below would not be 1.
    n.pag.New().vPag = M("1");
    TNFeR reader(n);
    reader.Leitor.LoadFromFile(Fixture("nfeProc-200-cana.xml"));
    reader.ReadXml();
    EXPECT_EQ(n.infNFe.Versao, 2.0);
    EXPECT_EQ(n.Ide.dEmi, At(2012, 8, 14));
    EXPECT_EQ(n.Ide.dSaiEnt, At(2012, 8, 15));
    // A time without a date is stored on 30 December 1899, the zero day of this date type, so
    // 07:30:00 must not be taken for a full date and time. The exit date itself is in dSaiEnt.
    EXPECT_EQ(n.Ide.hSaiEnt, At(1899, 12, 30, 7, 30, 0));
    EXPECT_EQ(n.Ide.indPag, indPag0);
    EXPECT_EQ(n.pag.Count(), 1);  // payments are not read before 3.00

    EXPECT_EQ(n.Avulsa.CNPJ, "87958674000181");
    EXPECT_EQ(n.Avulsa.vDAR, M("125,4"));
    EXPECT_EQ(n.Avulsa.dPag, At(2012, 8, 13));
    EXPECT_EQ(n.Emit.EnderEmit.xPais, "Brasil");
    EXPECT_EQ(n.Dest.CNPJCPF, "52998224725");
    EXPECT_EQ(n.Dest.IE, "ISENTO");
    EXPECT_EQ(n.Dest.indIEDest, indIEDest1);  // not read before 3.00
    EXPECT_EQ(n.Retirada.CNPJCPF, "66320177000183");
    EXPECT_EQ(n.Entrega.CNPJCPF, "52998224725");
    EXPECT_EQ(n.Entrega.nro, "KM 4");
    EXPECT_EQ(n.Det.Items(0).Imposto.ICMS.CST, cst41);

    EXPECT_EQ(n.cana.safra, "2012/2013");
    ASSERT_EQ(n.cana.forDia.Count(), 2);
    EXPECT_EQ(n.cana.forDia.Items(1).dia, 2);
    EXPECT_EQ(n.cana.forDia.Items(1).qtde, M("50"));
    EXPECT_DOUBLE_EQ(n.cana.qTotGer, 1600);
    ASSERT_EQ(n.cana.deduc.Count(), 1);
    EXPECT_EQ(n.cana.deduc.Items(0).vDed, M("120"));
    EXPECT_EQ(n.cana.vLiqFor, M("6380"));

    EXPECT_EQ(n.procNFe.tpAmb, static_cast<int>(taHomologacao));
    EXPECT_EQ(n.procNFe.dhRecbto, At(2012, 8, 14, 9, 0, 12));
    EXPECT_EQ(n.procNFe.cMsg, 2);
    EXPECT_EQ(n.procNFe.xMsg, "Mensagem da SEFAZ");
}

// Two kinds of failure are told apart: a missing or unusable Id or versao gives a runtime_error
// with a fixed message, and a required value that can't be converted gives std::invalid_argument.
TEST(NFeRFailures, RequiredAttributesAndMalformedRequiredValues) {
    const std::string key = "35240307148925000123550010000458711305719464";
    std::string withRetTransp = Doc("");
    // Puts a retTransp group inside transp with a value but no cMunFG, so that the required
    // municipality code is converted from nothing.
    withRetTransp.insert(withRetTransp.find("</transp>"), "<retTransp><vServ>1.00</vServ></retTransp>");
    struct Case {
        std::string text;
        const char* message;  // empty: the conversion error
        const char* idAfter;
    };
    // An attribute that is there but unusable is reported like a missing one: an Id of just "NFe"
    // has no key behind it, and versao "x" is no number.
    const Case cases[] = {
        {"<NFe><infNFe versao=\"4.00\"><ide/></infNFe></NFe>", "Não encontrei o atributo: Id", ""},
        {"<NFe><infNFe versao=\"4.00\" Id=\"NFe\"><ide/></infNFe></NFe>", "Não encontrei o atributo: Id", "NFe"},
        {"<NFe><infNFe Id=\"NFe" + key + "\"><ide/></infNFe></NFe>", "Não encontrei o atributo: versao",
         "NFe35240307148925000123550010000458711305719464"},
        {"<NFe><infNFe versao=\"x\" Id=\"NFe" + key + "\"><ide/></infNFe></NFe>",
         "Não encontrei o atributo: versao", "NFe35240307148925000123550010000458711305719464"},
        {Doc("<det nItem=\"um\"><prod><cProd>1</cProd></prod></det>"), "", nullptr},
        {withRetTransp, "", nullptr},  // retTransp without cMunFG
        {Doc("", "4.00", "1", "<cana><forDia dia=\"\"><qtde>1</qtde></forDia></cana>"), "", nullptr},
    };
    for (const Case& c : cases) {
        TNFe nfe;
        TNFeR reader(nfe);
        reader.Leitor.setArquivo(c.text);
        // invalid_argument derives from logic_error, so the runtime_error handler below would not
        // catch it. These cases are checked here and skip the comparison of the note's fields,
        // which is why their idAfter may be null.
        if (*c.message == '\0') {
            EXPECT_THROW(reader.ReadXml(), std::invalid_argument) << c.text;
            continue;
        }
        try {
            reader.ReadXml();
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The Id is stored before versao is examined, and even before it is itself accepted: the
        // bare "NFe" is refused yet stays in the note. A caller that catches the error therefore
        // holds a partly filled note, with the version still 0.
        EXPECT_EQ(nfe.infNFe.Id, c.idAfter);
        EXPECT_EQ(nfe.infNFe.Versao, 0);
    }
}

// The CST digits alone are ambiguous, so the tag around them decides: 10 gives cst10part inside
// ICMSPart but cst10 inside ICMS10, and 60 gives cst60rep inside ICMSST but cst60 inside ICMS60.
// Whichever of CST and CSOSN the group doesn't use is set to its empty member.
TEST(NFeRItems, TheInnerIcmsGroupTellsPartilhaAndRepasseApart) {
    struct Case {
        const char* icms;
        TpcnCSTIcms cst;
        TpcnCSOSNIcms csosn;
    };
    const Case cases[] = {
        {"<ICMSPart><orig>0</orig><CST>10</CST></ICMSPart>", cst10part, csosnVazio},
        {"<ICMSPart><orig>0</orig><CST>90</CST></ICMSPart>", cst90part, csosnVazio},
        {"<ICMSST><orig>0</orig><CST>60</CST></ICMSST>", cst60rep, csosnVazio},
        {"<ICMSST><orig>0</orig><CST>41</CST></ICMSST>", cst41rep, csosnVazio},
        {"<ICMS60><orig>0</orig><CST>60</CST></ICMS60>", cst60, csosnVazio},
        {"<ICMS10><orig>0</orig><CST>10</CST></ICMS10>", cst10, csosnVazio},
        {"<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>", cstVazio, csosn102},
        {"<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN></ICMSSN900>", cstVazio, csosn900},
        {"<ICMS><orig>0</orig><CST>90</CST></ICMS>", cst90, csosnVazio},  // the group without suffix
    };
    for (const Case& c : cases) {
        const auto nfe = ReadText(Doc(Item(1, std::string("<ICMS>") + c.icms + "</ICMS>")));
        ASSERT_EQ(nfe->Det.Count(), 1);
        EXPECT_EQ(nfe->Det.Items(0).Imposto.ICMS.CST, c.cst) << c.icms;
        EXPECT_EQ(nfe->Det.Items(0).Imposto.ICMS.CSOSN, c.csosn) << c.icms;
    }
}

// An IPI group without IPITrib or IPINT carries no CST, so the reader picks one from tpNF, which
// must already have been read by then. A code given in either inner group is used as it stands.
TEST(NFeRItems, UntaxedIpiDefaultsToTheDocumentsDirection) {
    struct Case {
        const char* tpNF;
        const char* ipi;
        TpcnCstIpi cst;
    };
    const Case cases[] = {
        {"0", "<IPI><cEnq>999</cEnq></IPI>", ipi03},  // entry: entry codes 00 to 49
        {"1", "<IPI><cEnq>999</cEnq></IPI>", ipi53},  // exit: exit codes 50 to 99
        {"0", "<IPI><cEnq>999</cEnq><IPINT><CST>02</CST></IPINT></IPI>", ipi02},
        {"1", "<IPI><cEnq>999</cEnq><IPITrib><CST>99</CST><vBC>1.00</vBC></IPITrib></IPI>", ipi99},
    };
    for (const Case& c : cases) {
        const auto nfe = ReadText(Doc(Item(1, c.ipi), "4.00", c.tpNF));
        EXPECT_EQ(nfe->Det.Items(0).Imposto.IPI.CST, c.cst) << c.tpNF << c.ipi;
    }
}

TEST(NFeRItems, VehicleCapacitiesUnderEitherName) {
    const std::string veic = "<veicProd><chassi>9BWZZZ377VT004251</chassi>";
    const std::pair<std::string, std::string> forms[] = {
        {veic + "<cilin>1600</cilin><CMT>1.5000</CMT></veicProd>", "layout names"},
        {veic + "<CM3>1600</CM3><CMKG>1.5000</CMKG></veicProd>", "older writer names"},
    };
    // Both spellings have to fill the same two fields: CM3 goes to cilin and CMKG to CMT, as text
    // and without conversion.
    for (const auto& [prod, what] : forms) {
        const auto nfe = ReadText(Doc(Item(1, "", "<cProd>1</cProd>" + prod)));
        EXPECT_EQ(nfe->Det.Items(0).Prod.veicProd.cilin, "1600") << what;
        EXPECT_EQ(nfe->Det.Items(0).Prod.veicProd.CMT, "1.5000") << what;
    }
}

TEST(NFeRItems, EntriesFollowTheTextNotTheItemNumbers) {
    // The numbers 5, 2, 9 are out of order and have gaps, and a line break separates only the
    // first two items. Entries must come out in text order with nItem as written, neither sorted
    // nor renumbered.
    const auto nfe = ReadText(Doc(Item(5, "", "<cProd>A</cProd>") + "\r\n" + Item(2, "", "<cProd>B</cProd>") +
                                  Item(9, "", "<cProd>C</cProd>")));
    ASSERT_EQ(nfe->Det.Count(), 3);
    const std::pair<int, const char*> expected[] = {{5, "A"}, {2, "B"}, {9, "C"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nfe->Det.Items(i).Prod.nItem, expected[i].first);
        EXPECT_EQ(nfe->Det.Items(i).Prod.cProd, expected[i].second);
    }
}

// Each list starts with one entry, so a count of 0 means cleared and 1 means untouched. Det,
// autXML and pag are emptied although the text has no such elements, and Vol because transp is
// present. Lists whose enclosing group is absent keep their old entries, so a note that is read
// into twice can mix data from both texts.
TEST(NFeRLists, ListsAreClearedOnlyWhenTheirGroupIsThere) {
    TNFe nfe;
    nfe.Det.New();
    nfe.autXML.New();
    nfe.Cobr.Dup.New();
    nfe.InfAdic.obsCont.New();
    nfe.Transp.Vol.New();
    nfe.cana.deduc.New();
    nfe.pag.New();
    // No cobr, infAdic or cana here; transp is there without volumes.
    ReadText(Doc(""), &nfe);
    EXPECT_EQ(nfe.Det.Count(), 0);
    EXPECT_EQ(nfe.autXML.Count(), 0);
    EXPECT_EQ(nfe.pag.Count(), 0);
    EXPECT_EQ(nfe.Transp.Vol.Count(), 0);
    EXPECT_EQ(nfe.Cobr.Dup.Count(), 1);
    EXPECT_EQ(nfe.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(nfe.cana.deduc.Count(), 1);
}

// Reading the text fails with exactly that message.
void ExpectRefused(const std::string& text, const char* message) {
    TNFe nfe;
    TNFeR reader(nfe);
    reader.Leitor.setArquivo(text);
    // Only runtime_error is caught: a conversion error is an invalid_argument and would escape
    // from here, failing the test instead of passing as a refusal.
    try {
        reader.ReadXml();
        ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

TEST(NFeRFailures, ACodeOutsideItsTableIsRefusedNamingFieldAndValue) {
    struct Case {
        std::string text;
        const char* message;
    };
    // The values are well formed but not in their tables, such as 77 for a CST. Where a converter
    // would give its fallback with the flag cleared, the reader must stop, or the note would
    // silently carry another code.
    const Case cases[] = {
        {Replace(Doc(""), "<CRT>3</CRT>", "<CRT>4</CRT>"), "Tag <CRT> com código desconhecido: 4"},
        {Doc(Item(1, "<ICMS><ICMS00><orig>0</orig><CST>77</CST></ICMS00></ICMS>")),
         "Tag <CST> com código desconhecido: 77"},
        {Doc(Item(1, "<ICMS><ICMSSN102><orig>0</orig><CSOSN>104</CSOSN></ICMSSN102></ICMS>")),
         "Tag <CSOSN> com código desconhecido: 104"},
        {Replace(Doc(""), "<modFrete>9</modFrete>", "<modFrete>7</modFrete>"),
         "Tag <modFrete> com código desconhecido: 7"},
    };
    for (const Case& c : cases) ExpectRefused(c.text, c.message);
}

TEST(NFeRValues, OffsetsAndAlphanumericCnpjAreKeptAsRead) {
    std::string text = Doc("");
    // Two different offsets in one note show that each is kept beside its own date. The clock time
    // is stored as written and not converted, so 01:00 at -02:00 stays 01:00.
    text = Replace(text, "<cUF>35</cUF>",
                   "<cUF>35</cUF><dhEmi>2020-08-10T01:00:00-02:00</dhEmi><dhCont>2020-08-09T23:10:00-05:00</dhCont>");
    text = Replace(text, "<CNPJ>07148925000123</CNPJ>", "<CNPJ>XT9CDVWJ000172</CNPJ>");
    text = Replace(text, "</emit>", "</emit><dest><CNPJ>12ABC34501DE35</CNPJ></dest>");
    const auto nfe = ReadText(text);
    EXPECT_EQ(nfe->Ide.dEmi, DateTime::FromDateTime(2020, 8, 10, 1, 0, 0));
    EXPECT_EQ(nfe->Ide.dEmiOffset, "-02:00");
    EXPECT_EQ(nfe->Ide.dhContOffset, "-05:00");
    // No exit date was given, so its offset is empty and isn't borrowed from the issue date.
    EXPECT_EQ(nfe->Ide.dSaiEntOffset, "");
    EXPECT_EQ(nfe->Emit.CNPJCPF, "XT9CDVWJ000172");
    EXPECT_EQ(nfe->Dest.CNPJCPF, "12ABC34501DE35");

    // The key cannot carry it: the writer says so instead of composing another.
    TNFeW writer(*nfe);
    // The issuer's CNPJ takes up 14 digits of the access key, so letters there must end in an
    // error that names the value.
    try {
        writer.GenerateXml();
        ADD_FAILURE() << "an alphanumeric issuer's key was composed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "A chave de acesso não admite o CNPJ alfanumérico do emitente: XT9CDVWJ000172");
    }
    // Another party's is written as it was, with the alert that its check digits go unchecked.
    nfe->Emit.CNPJCPF = "07148925000123";
    // A new writer is used after the issuer's number is made numeric, so alerts or text from the
    // refused attempt can't reach the checks below.
    TNFeW again(*nfe);
    again.GenerateXml();
    EXPECT_NE(again.Gerador.ArquivoFormatoXML.find("<dest><CNPJ>12ABC34501DE35</CNPJ>"), std::string::npos);
    EXPECT_NE(again.Gerador.ListaDeAlertas.end(),
              std::find_if(again.Gerador.ListaDeAlertas.begin(), again.Gerador.ListaDeAlertas.end(),
                           [](const std::string& a) { return a.find("CNPJ alfanumérico") != std::string::npos; }));
}

// The cases break the structure and not a value: an Id without its "NFe" prefix, an item lacking
// <imposto>, a <prod> without any <det>, and a second <imposto> after the item has closed. The
// message for an incomplete item carries its number, so the user can find it.
TEST(NFeRFailures, AMalformedDocumentIsRefusedNamingTheElement) {
    const std::string icms = "<ICMS><ICMS00><orig>0</orig><CST>00</CST></ICMS00></ICMS>";
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {Replace(Doc(Item(1, icms)), "Id=\"NFe", "Id=\""),
         "O atributo Id de <infNFe> não começa por \"NFe\": 35240307148925000123550010000458711305719464"},
        {Doc("<det nItem=\"1\"><prod><cProd>1</cProd></prod></det>"), "Item 1 sem o grupo <imposto>"},
        {Doc("<prod><cProd>1</cProd></prod><imposto>" + icms + "</imposto>"), "Grupo <prod> fora de um item <det>"},
        {Doc(Item(1, icms) + "<imposto>" + icms + "</imposto>"), "Grupo <imposto> fora de um item <det>"},
    };
    for (const Case& c : cases) ExpectRefused(c.text, c.message);
}
