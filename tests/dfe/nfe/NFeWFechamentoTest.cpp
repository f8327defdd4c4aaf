// The NF-e writer's groups after the items: totals, transport, billing,
// payment and the closing groups, with whole documents judged by the schema.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NFeSamples.h"
#include "dfe/nfe/NFeW.h"
#include "dfe/runtime/TimeZoneConf.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"

using namespace qk;
using test::ElementText;
using test::ElementTexts;

namespace {

// Amounts are typed as plain literals and become Money here, so the sums and comparisons below run
// on Money and not on doubles.
Money M(double v) { return Money::FromDouble(v); }

using test::Count;
using test::Joined;
using test::Write;
using test::Written;

// The sum of every element of that name inside the items.
Money SumOverItems(const std::string& xml, const std::string& tag) {
    // With no element of that name in the items the loop adds nothing and the result stays at
    // Money's default value.
    Money sum;
    // The slice runs from the first item to the start of the totals, because ICMSTot repeats names
    // such as vProd and vIPI and would otherwise be counted too. A document without an item or
    // without totals breaks the positions; with no item at all, substr throws std::out_of_range.
    const std::string items = xml.substr(xml.find("<det "), xml.find("<total>") - xml.find("<det "));
    for (const std::string& v : ElementTexts(items, tag)) sum += Money::Parse(v);
    return sum;
}

// Cutting at <ICMSTot> skips the items, where the same names come earlier. The slice is open
// towards the end of the document, so use it for names that ICMSTot really holds: vDesc, for one,
// also occurs in the billing group.
Money TotalOf(const std::string& xml, const std::string& tag) {
    return Money::Parse(ElementText(xml.substr(xml.find("<ICMSTot>")), tag));
}

// The hash as the command line computes it.
std::string OpensslCsrtHash(const std::string& csrt, const std::string& key) {
    // The expected hash comes from outside the writer, so the two cannot share a mistake. printf
    // %s adds no newline, which would change the digest; the code goes before the key, SHA-1 gives
    // raw bytes and base64 turns them into text. The line end that base64 prints is stripped
    // afterwards. Both arguments sit inside single quotes in a shell command, so neither may
    // contain one.
    std::string out =
        test::CommandOutput("printf %s '" + csrt + key + "' | openssl dgst -sha1 -binary | base64");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

using NFeClosingGroups = test::StateTimeZoneTest;

// A sale of goods to a non-contributor in another state: one item with IPI and
// the destination state's share (DIFAL), one with ICMS-ST; freight by the
// issuer with a carrier, two volumes and their seals; three instalments.
void FillInterstateSale(TNFe& nfe) {
    // The sample is loaded first because the rest of the function overwrites parts of it. The
    // signature is a placeholder that lets the document be judged by the schema, which expects a
    // signed one.
    test::FillGoodsNFe(nfe);
    test::FillPlaceholderSignature(nfe);
    nfe.Ide.indFinal = indFinal1;
    // The punctuation is left in on purpose: the document number is given as a person would type
    // it.
    nfe.Dest.CNPJCPF = "111.444.777-35";
    nfe.Dest.xNome = "MARIA CONSUMIDORA";
    nfe.Dest.indIEDest = indIEDest9;
    // The recipient is now a person with indicator 9, so a state registration from the base sample
    // must not remain.
    nfe.Dest.IE.clear();
    // Items, totals and payments of the sample go before the first AddItem. AddItem adds each
    // product value to the totals, so a total reset later would lose them and one not reset would
    // still carry the sample's amount.
    nfe.Det.Clear();
    nfe.Total = TTotal();
    nfe.pag.Clear();

    TDetCollectionItem& first = test::AddItem(nfe, M(1000));
    TIPI& ipi = first.Imposto.IPI;
    // The tax follows from its base and rate: 1000 at 5% is 50.
    ipi.CST = ipi50, ipi.cEnq = "999", ipi.vBC = M(1000), ipi.pIPI = M(5), ipi.vIPI = M(50);
    TICMSUFDest& difal = first.Imposto.ICMSUFDest;
    // The destination share is the difference between the two rates, 20% less 12%, on 1000: 80,
    // with 100% of it going to the destination. The poverty fund takes 2% of the same base, 20.
    difal.vBCUFDest = M(1000), difal.vBCFCPUFDest = M(1000), difal.pFCPUFDest = M(2), difal.pICMSUFDest = M(20);
    difal.pICMSInter = M(12), difal.pICMSInterPart = M(100), difal.vFCPUFDest = M(20), difal.vICMSUFDest = M(80);

    TDetCollectionItem& second = test::AddItem(nfe, M(500));
    TICMS& st = second.Imposto.ICMS;
    // The substitution base is the item plus its margin, 500 * 1.40 = 700. At 18% that gives 126,
    // and the 66 in vICMSST is what is left after 60, which is 12% of 500, for the operation's own
    // ICMS.
    st.CST = cst10, st.modBCST = modBCST4, st.pMVAST = M(40), st.vBCST = M(700), st.pICMSST = M(18);
    st.vICMSST = M(66);

    TICMSTot& t = nfe.Total.ICMSTot;
    // These totals are entered by hand and must be changed together with the items above, since
    // the test compares the two.
    t.vBCST = M(700), t.vST = M(66), t.vIPI = M(50), t.vFCPUFDest = M(20), t.vICMSUFDest = M(80);
    // vProd already holds 1500 from the two AddItem calls, so vNF is 1500 + 66 + 50 = 1616. The
    // destination share and its fund are not part of it.
    t.vNF = t.vProd + t.vST + t.vIPI;

    TTransp& tr = nfe.Transp;
    tr.modFrete = modFrete0;
    tr.Transporta.CNPJCPF = "11444777000161", tr.Transporta.xNome = "TRANSPORTES RAPIDOS LTDA";
    // The registration is given with dots; the expected text further down has it as digits only.
    tr.Transporta.IE = "110.042.490.114", tr.Transporta.xEnder = "RODOVIA ANHANGUERA KM 10";
    tr.Transporta.xMun = "SAO PAULO", tr.Transporta.UF = "SP";
    tr.veicTransp.placa = "ABC1D23", tr.veicTransp.UF = "SP", tr.veicTransp.RNTC = "12345678";
    TreboqueCollectionItem& trailer = tr.Reboque.New();
    trailer.placa = "XYZ9876", trailer.UF = "SP";
    // The volumes differ so that a mix-up shows: the first weighs 10.25 net and 11.5 gross and has
    // seals L00 and L01, the second weighs twice that and has only L10.
    for (int v = 0; v < 2; ++v) {
        TVolCollectionItem& vol = tr.Vol.New();
        vol.qVol = v + 1, vol.esp = "CAIXA", vol.marca = "MODELO", vol.nVol = "V" + std::to_string(v + 1);
        vol.pesoL = M(10.25 * (v + 1)), vol.pesoB = M(11.5 * (v + 1));
        for (int s = 0; s < 2 - v; ++s) vol.Lacres.New().nLacre = "L" + std::to_string(v) + std::to_string(s);
    }

    TCobr& c = nfe.Cobr;
    c.Fat.nFat = "123", c.Fat.vOrig = t.vNF, c.Fat.vLiq = t.vNF;
    // 1616 / 3 is 538.666..., cut to 538.66. Rounding up instead would make the first two
    // instalments too large, though the last would still absorb the difference.
    const Money part = (t.vNF / 3).Round(2, RoundMode::Truncate);
    for (int i = 0; i < 3; ++i) {
        TDupCollectionItem& d = c.Dup.New();
        d.nDup = "00" + std::to_string(i + 1);
        // The month moves with the index, which puts the due dates on the fifth of April, May and
        // June.
        d.dVenc = DateTime::FromDate(2024, 4 + i, 5);
        // The last instalment takes the remainder, 1616 - 1077.32 = 538.68, so the three add up to
        // vNF to the cent.
        d.vDup = i < 2 ? part : t.vNF - part * 2;
    }
    TpagCollectionItem& pay = nfe.pag.New();
    pay.indPag = indPag1, pay.tPag = fpBoletoBancario, pay.vPag = t.vNF;
}

// An NFC-e of two items paid by credit card and cash with change, with the
// technical responsible and its CSRT.
constexpr const char* kCsrt = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";

void FillCardAndCashSale(TNFe& nfe) {
    test::FillNFCe(nfe);
    test::FillPlaceholderSignature(nfe);
    // This item joins the one the sample brings, which is worth 7.25, and raises vNF to 57.25.
    test::AddItem(nfe, M(50));
    // The sample's own payment would make the amounts paid exceed the total plus the change.
    nfe.pag.Clear();
    TpagCollectionItem& card = nfe.pag.New();
    card.indPag = indPag0, card.tPag = fpCartaoCredito, card.vPag = M(40), card.tpIntegra = tpIntegra2;
    card.CNPJ = "11444777000161", card.tBand = bcMasterCard, card.cAut = "AUT123";
    TpagCollectionItem& cash = nfe.pag.New();
    // indPag is left unset here, unlike on the card, so the expected text for cash begins directly
    // with tPag.
    cash.tPag = fpDinheiro, cash.vPag = M(20);
    // The change belongs to the payment list as a whole, not to one payment. It is 60 - 57.25 =
    // 2.75 and has to be computed after AddItem, when vNF is final.
    nfe.pag.vTroco = M(40) + M(20) - nfe.Total.ICMSTot.vNF;
    TinfRespTec& r = nfe.infRespTec;
    r.CNPJ = "11.444.777/0001-61", r.xContato = "SUPORTE QK52", r.email = "suporte@example.com", r.fone = "11999998888";
}

// --- whole documents ----------------------------------------------------------------------------

TEST_F(NFeClosingGroups, InterstateSaleValidatesAndItsTotalsAgreeWithItsItems) {
    // The schema judges names, order and formats, but not whether amounts add up. That is why the
    // arithmetic is checked separately on the written text after the validation.
    TNFe nfe;
    FillInterstateSale(nfe);
    const Written w = Write(nfe);
    EXPECT_TRUE(w.alerts.empty()) << Joined(w.alerts);
    const test::SchemaCheck check = test::ValidateWithSchema(w.xml);
    EXPECT_TRUE(check.valid) << check.output;

    // These names are the same in the items and in ICMSTot, so one loop serves them; the tag is
    // printed on failure to tell which one differs.
    for (const char* tag : {"vProd", "vIPI", "vFCPUFDest", "vICMSUFDest", "vPIS", "vCOFINS"})
        EXPECT_EQ(SumOverItems(w.xml, tag), TotalOf(w.xml, tag)) << tag;
    // The substitution tax changes its name on the way: vICMSST in an item, vST in the totals.
    EXPECT_EQ(SumOverItems(w.xml, "vICMSST"), TotalOf(w.xml, "vST"));
    EXPECT_EQ(SumOverItems(w.xml, "vBCST"), TotalOf(w.xml, "vBCST"));
    EXPECT_EQ(TotalOf(w.xml, "vNF"), TotalOf(w.xml, "vProd") + TotalOf(w.xml, "vST") + TotalOf(w.xml, "vIPI"));
    // Adding the written instalments, 538.66 + 538.66 + 538.68, shows that no cent was lost in the
    // division or in the formatting.
    Money instalments;
    for (const std::string& v : ElementTexts(w.xml, "vDup")) instalments += Money::Parse(v);
    EXPECT_EQ(instalments, TotalOf(w.xml, "vNF"));
    EXPECT_EQ(Money::Parse(ElementText(w.xml, "vLiq")), TotalOf(w.xml, "vNF"));

    // Amounts have two places and rates four, except pICMSInter, which has two. vICMSUFRemet was
    // not filled and still appears as zero.
    EXPECT_NE(w.xml.find("<ICMSUFDest><vBCUFDest>1000.00</vBCUFDest><vBCFCPUFDest>1000.00</vBCFCPUFDest>"
                         "<pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>20.0000</pICMSUFDest><pICMSInter>12.00"
                         "</pICMSInter><pICMSInterPart>100.0000</pICMSInterPart><vFCPUFDest>20.00</vFCPUFDest>"
                         "<vICMSUFDest>80.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>"),
              std::string::npos);
    // One long fragment fixes the order of the whole transport group, the digits-only
    // registration, the three places of the weights and the repeated lacres element for each seal.
    // It stops at the second volume's quantity.
    EXPECT_NE(w.xml.find("<transp><modFrete>0</modFrete><transporta><CNPJ>11444777000161</CNPJ><xNome>TRANSPORTES "
                         "RAPIDOS LTDA</xNome><IE>110042490114</IE><xEnder>RODOVIA ANHANGUERA KM 10</xEnder><xMun>SAO "
                         "PAULO</xMun><UF>SP</UF></transporta><veicTransp><placa>ABC1D23</placa><UF>SP</UF><RNTC>"
                         "12345678</RNTC></veicTransp><reboque><placa>XYZ9876</placa><UF>SP</UF></reboque>"
                         "<vol><qVol>1</qVol><esp>CAIXA</esp><marca>MODELO</marca><nVol>V1</nVol><pesoL>10.250"
                         "</pesoL><pesoB>11.500</pesoB><lacres><nLacre>L00</nLacre></lacres><lacres><nLacre>L01"
                         "</nLacre></lacres></vol><vol><qVol>2</qVol>"),
              std::string::npos);
    // vDesc was not set and is written as zero, which is the behaviour with the writer's default
    // options.
    EXPECT_NE(w.xml.find("<cobr><fat><nFat>123</nFat><vOrig>1616.00</vOrig><vDesc>0.00</vDesc><vLiq>1616.00</vLiq>"
                         "</fat><dup><nDup>001</nDup><dVenc>2024-04-05</dVenc><vDup>538.66</vDup></dup>"),
              std::string::npos);
    EXPECT_NE(w.xml.find("<pag><detPag><indPag>1</indPag><tPag>15</tPag><vPag>1616.00</vPag></detPag></pag>"),
              std::string::npos);
}

TEST_F(NFeClosingGroups, CardAndCashSaleWithChangeAndTechnicalResponsible) {
    TNFe nfe;
    FillCardAndCashSale(nfe);
    // The code and its number are settings of the writer, not data of the document, so they are
    // given through the callback before the XML is produced.
    const Written w = Write(nfe, [](TNFeW& writer) {
        writer.IdCSRT = 1;
        writer.CSRT = kCsrt;
    });
    EXPECT_TRUE(w.alerts.empty()) << Joined(w.alerts);
    const test::SchemaCheck check = test::ValidateWithSchema(w.xml);
    EXPECT_TRUE(check.valid) << check.output;

    // The Id is the access key with the letters NFe in front; only the key goes into the hash.
    const std::string key = nfe.infNFe.Id.substr(3);
    const std::string hash = OpensslCsrtHash(kCsrt, key);
    // A SHA-1 digest has 20 bytes, which base64 writes as 28 characters. Stopping here keeps a
    // failed openssl call from looking like an error of the writer.
    ASSERT_EQ(hash.size(), 28u);
    EXPECT_NE(w.xml.find("<infRespTec><CNPJ>11444777000161</CNPJ><xContato>SUPORTE QK52</xContato><email>"
                         "suporte@example.com</email><fone>11999998888</fone><idCSRT>01</idCSRT><hashCSRT>" +
                         hash + "</hashCSRT></infRespTec>"),
              std::string::npos);
    // The code is a secret shared with the tax authority: the document may carry its number and
    // the hash, but not the code itself.
    EXPECT_EQ(w.xml.find(kCsrt), std::string::npos);

    // The card group appears inside the card payment alone, and vTroco closes the list after the
    // last payment.
    EXPECT_NE(w.xml.find("<pag><detPag><indPag>0</indPag><tPag>03</tPag><vPag>40.00</vPag><card><tpIntegra>2"
                         "</tpIntegra><CNPJ>11444777000161</CNPJ><tBand>02</tBand><cAut>AUT123</cAut></card></detPag>"
                         "<detPag><tPag>01</tPag><vPag>20.00</vPag></detPag><vTroco>2.75</vTroco></pag>"),
              std::string::npos);
    // What was handed over less the change must equal the note: 40 + 20 - 2.75 = 57.25.
    Money paid;
    for (const std::string& v : ElementTexts(w.xml, "vPag")) paid += Money::Parse(v);
    EXPECT_EQ(paid - Money::Parse(ElementText(w.xml, "vTroco")), TotalOf(w.xml, "vNF"));
    EXPECT_EQ(SumOverItems(w.xml, "vProd"), TotalOf(w.xml, "vProd"));

    // Without the code neither idCSRT nor hashCSRT is written.
    const Written without = Write(nfe, [](TNFeW& writer) { writer.IdCSRT = 1; });
    EXPECT_NE(without.xml.find("<fone>11999998888</fone></infRespTec>"), std::string::npos);
}

// --- totals -----------------------------------------------------------------------------------

TEST_F(NFeClosingGroups, TotalsByLayoutVersion) {
    // The lists show what grows with the layout: 3.10 adds vICMSDeson to 3.00, and 4.00 adds the
    // three fund totals and vIPIDevol.
    struct Case {
        double version;
        // Start tags inside <total>, in order and separated by one space, beginning with the group
        // itself.
        const char* tags;
    } const cases[] = {
        {4.0, "ICMSTot vBC vICMS vICMSDeson vFCP vBCST vST vFCPST vFCPSTRet vProd vFrete vSeg vDesc vII vIPI "
              "vIPIDevol vPIS vCOFINS vOutro vNF"},
        {3.1, "ICMSTot vBC vICMS vICMSDeson vBCST vST vProd vFrete vSeg vDesc vII vIPI vPIS vCOFINS vOutro vNF"},
        {3.0, "ICMSTot vBC vICMS vBCST vST vProd vFrete vSeg vDesc vII vIPI vPIS vCOFINS vOutro vNF"},
    };
    for (const Case& c : cases) {
        TNFe nfe;
        test::FillGoodsNFe(nfe);
        nfe.infNFe.Versao = c.version;
        // With blank totals the tags found are those that the writer gives even when the value is
        // zero.
        nfe.Total = TTotal();
        const std::string total = ElementText(Write(nfe).xml, "total");
        std::string tags;
        // Walks from one '<' to the next, skips closing tags and keeps the name up to '>'.
        // "<ICMSTot><vBC>0.00</vBC>" becomes "ICMSTot vBC". It suits tags without attributes; an
        // attribute or the slash of an empty element would end up in the name.
        for (auto at = total.find('<'); at != std::string::npos; at = total.find('<', at + 1))
            if (total[at + 1] != '/') tags += (tags.empty() ? "" : " ") + total.substr(at + 1, total.find('>', at) - at - 1);
        EXPECT_EQ(tags, c.tags) << c.version;
    }
}

TEST_F(NFeClosingGroups, ServiceAndRetainedTotalsOnlyWithValues) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    // A deduction alone does not open the service totals. Once vServ is there, the same deduction
    // is written with it.
    nfe.Total.ISSQNtot.vDeducao = M(5);
    EXPECT_EQ(Write(nfe).xml.find("<ISSQNtot>"), std::string::npos);
    nfe.Total.ISSQNtot.vServ = M(10);
    nfe.Total.ISSQNtot.cRegTrib = cRegTrib6;
    Written w = Write(nfe);
    EXPECT_NE(w.xml.find("<ISSQNtot><vServ>10.00</vServ><dCompet/><vDeducao>5.00</vDeducao><cRegTrib>6</cRegTrib>"
                         "</ISSQNtot>"),
              std::string::npos);
    // A missing competence date does not stop the writer: it leaves an empty dCompet in the XML
    // and reports it. The comparison is exact, so a second alert or a changed word also fails.
    EXPECT_EQ(w.alerts, (std::vector<std::string>{"TAG:<total><ISSQNtot> ID:W22a/dCompet(Data da Prestação do "
                                                  "Serviço) - Nenhum valor informado."}));
    // One retained amount is enough for the group, which then closes <total> after the service
    // totals.
    nfe.Total.retTrib.vRetPrev = M(11);
    EXPECT_NE(Write(nfe).xml.find("<retTrib><vRetPrev>11.00</vRetPrev></retTrib></total>"), std::string::npos);
}

// --- transport and billing -----------------------------------------------------------------------

TEST_F(NFeClosingGroups, TransportWritesWhatItHolds) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    // The state alone is enough to open the carrier group, and freight not otherwise set comes out
    // as 9.
    nfe.Transp.Transporta.UF = "SP";
    Written w = Write(nfe);
    EXPECT_NE(w.xml.find("<transp><modFrete>9</modFrete><transporta><UF>SP</UF></transporta></transp>"),
              std::string::npos);

    // The record is replaced so that the state set above does not reappear in the next text.
    nfe.Transp.Transporta = TTransporta();
    // Seven digits are too few for a CNPJ, so the value is treated as a CPF and filled with zeros
    // to eleven, 00001444777. It is written in that form and reported as invalid.
    nfe.Transp.Transporta.CNPJCPF = "1444777";
    nfe.Transp.Transporta.IE = "ISENTO";
    // The city code alone opens the retention group. The amounts then come out as zero, and the
    // empty CFOP yields two alerts, one for its content and one for the missing value.
    nfe.Transp.retTransp.cMunFG = 3550308;
    // Six trailers are one more than the five allowed, and the first also has a state that does
    // not exist. Both are reported, yet all six are written.
    for (int i = 0; i < 6; ++i) {
        TreboqueCollectionItem& r = nfe.Transp.Reboque.New();
        r.placa = "AAA0000", r.UF = i == 0 ? "XX" : "SP";
    }
    w = Write(nfe);
    EXPECT_NE(w.xml.find("<transporta><CPF>00001444777</CPF><IE>ISENTO</IE></transporta><retTransp><vServ>0.00</vServ>"
                         "<vBCRet>0.00</vBCRet><pICMSRet>0.00</pICMSRet><vICMSRet>0.00</vICMSRet><CFOP/><cMunFG>"
                         "3550308</cMunFG></retTransp>"),
              std::string::npos);
    EXPECT_EQ(Count(w.xml, "<reboque>"), 6);
    EXPECT_EQ(w.alerts,
              (std::vector<std::string>{
                  "TAG:<transp><transporta> ID:X05/CPF(CPF) - Conteúdo inválido.",
                  "TAG:<transp><retTransp> ID:X16/CFOP(CFOP) - Conteúdo inválido.",
                  "TAG:<transp><retTransp> ID:X16/CFOP(CFOP) - Nenhum valor informado.",
                  "TAG:<transp> ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo permitido - "
                  "Máximo 5.",
                  "TAG:<transp><reboque> ID:X24/UF(Sigla da UF) - Conteúdo inválido.",
              }))
        << Joined(w.alerts);
}

TEST_F(NFeClosingGroups, BillingByOptionAndVersion) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    nfe.Cobr.Fat.vLiq = M(21.5);
    // Turning the option off leaves only the invoice fields that hold a value; with the default,
    // number, original value and discount appear as well, and the missing number is reported.
    auto optionOff = [](TNFeW& writer) { writer.Opcoes.CamposFatObrigatorios = false; };
    EXPECT_NE(Write(nfe, optionOff).xml.find("<cobr><fat><vLiq>21.50</vLiq></fat></cobr>"), std::string::npos);
    Written w = Write(nfe);
    EXPECT_NE(w.xml.find("<cobr><fat><nFat/><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>21.50</vLiq></fat></cobr>"),
              std::string::npos);
    EXPECT_EQ(w.alerts, (std::vector<std::string>{"TAG:<cobr><fat> ID:Y03/nFat(Número da fatura) - Nenhum valor "
                                                  "informado."}));

    // With the invoice blank again, <cobr> must begin directly with the instalments.
    nfe.Cobr.Fat = TFat();
    // One instalment above the limit of 120, and only the first lacks its due date, so each rule
    // gives exactly one alert. The list is compared in order: the date of the first instalment
    // comes before the count.
    for (int i = 0; i < 121; ++i) {
        TDupCollectionItem& d = nfe.Cobr.Dup.New();
        d.nDup = IntToStr(i + 1), d.vDup = M(1);
        if (i > 0) d.dVenc = DateTime::FromDate(2024, 5, 1);
    }
    w = Write(nfe);
    EXPECT_NE(w.xml.find("<cobr><dup><nDup>1</nDup><dVenc/><vDup>1.00</vDup></dup>"), std::string::npos);
    EXPECT_EQ(Count(w.xml, "<dup>"), 121);
    EXPECT_EQ(w.alerts,
              (std::vector<std::string>{
                  "TAG:<cobr><dup> ID:Y09/dVenc(Data de vencimento) - Nenhum valor informado.",
                  "TAG:<cobr> ID:Y07/dup(Numero do item) - Número de ocorrências maior que o máximo permitido - "
                  "Máximo 120.",
              }))
        << Joined(w.alerts);
}

// --- payment ------------------------------------------------------------------------------------------

TEST_F(NFeClosingGroups, PaymentGroupsByLayoutAndCardRules) {
    TNFe nfe;
    test::FillNFCe(nfe);
    TpagCollectionItem& debit = nfe.pag.New();
    // A card payment with a CNPJ opens the card group, where the integration type is then missing,
    // written empty and reported.
    debit.tPag = fpCartaoDebito, debit.vPag = M(1), debit.CNPJ = "11444777000161";
    TpagCollectionItem& creditWithoutData = nfe.pag.New();
    // The same kind of payment without any card data gets no card group and no alert.
    creditWithoutData.tPag = fpCartaoCredito, creditWithoutData.vPag = M(1);
    TpagCollectionItem& cashWithCnpj = nfe.pag.New();
    // A CNPJ on a cash payment is ignored, because the group depends on the payment type as well
    // as on the data.
    cashWithCnpj.tPag = fpDinheiro, cashWithCnpj.vPag = M(1), cashWithCnpj.CNPJ = "11444777000161";
    Written w = Write(nfe);
    EXPECT_NE(w.xml.find("<detPag><tPag>04</tPag><vPag>1.00</vPag><card><tpIntegra/><CNPJ>11444777000161</CNPJ>"
                         "</card></detPag><detPag><tPag>03</tPag><vPag>1.00</vPag></detPag><detPag><tPag>01</tPag>"
                         "<vPag>1.00</vPag></detPag></pag>"),
              std::string::npos);
    EXPECT_EQ(w.alerts, (std::vector<std::string>{"TAG:<pag><detPag><card> ID:YA04a/tpIntegra(Tipo de Integração "
                                                  "para pagamento) - Nenhum valor informado."}));

    // Before layout 4.00 an NFC-e gets one pag group per payment, an NF-e none.
    nfe.infNFe.Versao = 3.1;
    // Each deletion moves the following payments down, so deleting index 1 three times removes the
    // three added above and leaves the sample's 7.25.
    nfe.pag.Delete(1), nfe.pag.Delete(1), nfe.pag.Delete(1);
    // The type is not set on this payment; it is written as 01 like the sample's cash payment.
    nfe.pag.New().vPag = M(2);
    w = Write(nfe);
    EXPECT_NE(w.xml.find("<pag><tPag>01</tPag><vPag>7.25</vPag></pag><pag><tPag>01</tPag><vPag>2.00</vPag></pag>"),
              std::string::npos);
    TNFe goods;
    test::FillGoodsNFe(goods);
    goods.infNFe.Versao = 3.1;
    EXPECT_EQ(Write(goods).xml.find("<pag>"), std::string::npos);

    // Under 4.00 an empty list still writes the group.
    goods.infNFe.Versao = 4.0;
    // The expected text has the empty group directly after </transp>, which also shows that no
    // billing group stands between them.
    goods.pag.Clear();
    EXPECT_NE(Write(goods).xml.find("</transp><pag></pag>"), std::string::npos);
    // The change does not need a payment: it is written even when the list has no entries.
    goods.pag.vTroco = M(1);
    EXPECT_NE(Write(goods).xml.find("<pag><vTroco>1.00</vTroco></pag>"), std::string::npos);
}

// --- closing groups ----------------------------------------------------------------------------------

TEST_F(NFeClosingGroups, AdditionalInformationWithObservationsAndProcesses) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    test::FillPlaceholderSignature(nfe);
    TInfAdic& a = nfe.InfAdic;
    // The line break, two characters here, becomes one semicolon, and the ampersand is escaped
    // once.
    a.infCpl = "Pedido 123\r\nEntregar & conferir";
    a.infAdFisco = "Documento emitido por ME";
    TobsContCollectionItem& cont = a.obsCont.New();
    cont.xCampo = "Vendedor \"1\"", cont.xTexto = "JOAO";
    // Eleven observations are one above the limit of ten. They are written all the same and
    // reported once.
    for (int i = 0; i < 11; ++i) {
        TobsFiscoCollectionItem& f = a.obsFisco.New();
        f.xCampo = "Campo" + IntToStr(i), f.xTexto = "Texto";
    }
    TprocRefCollectionItem& p0 = a.procRef.New();
    p0.nProc = "123", p0.indProc = indProc0, p0.tpAto = tpAto08;
    TprocRefCollectionItem& p1 = a.procRef.New();
    // This entry has a tpAto too, but its origin is 1, so the expected text ends after indProc.
    p1.nProc = "456", p1.indProc = indProc1, p1.tpAto = tpAto10;
    Written w = Write(nfe);
    EXPECT_NE(w.xml.find("<infAdic><infAdFisco>Documento emitido por ME</infAdFisco><infCpl>Pedido 123;Entregar &amp; "
                         "conferir</infCpl><obsCont xCampo=\"Vendedor &quot;1&quot;\"><xTexto>JOAO</xTexto></obsCont>"
                         "<obsFisco xCampo=\"Campo0\">"),
              std::string::npos);
    EXPECT_NE(w.xml.find("<procRef><nProc>123</nProc><indProc>0</indProc><tpAto>08</tpAto></procRef><procRef><nProc>"
                         "456</nProc><indProc>1</indProc></procRef></infAdic>"),
              std::string::npos);
    // The space after the name is needed because the tag goes on with its xCampo attribute.
    EXPECT_EQ(Count(w.xml, "<obsFisco "), 11);
    EXPECT_EQ(w.alerts, (std::vector<std::string>{"TAG:<infAdic> ID:Z07/obsFisco(Observações de interesse do fisco) - "
                                                  "Número de ocorrências maior que o máximo permitido - Máximo 10."}));
    // Index 10 is the eleventh observation. Without this deletion the schema would have a second
    // reason to refuse the document, and the check on tpAto would prove less.
    a.obsFisco.Delete(10);
    // The published schema asks for tpAto in every procRef, whatever its origin;
    // the writer gives one only where the layout defines it (origin 0).
    test::SchemaCheck check = test::ValidateWithSchema(Write(nfe).xml);
    EXPECT_FALSE(check.valid);
    EXPECT_NE(check.output.find("tpAto"), std::string::npos) << check.output;
    // Only the entry of origin 0, with its tpAto, remains, so the same document must now pass.
    a.procRef.Delete(1);
    check = test::ValidateWithSchema(Write(nfe).xml);
    EXPECT_TRUE(check.valid) << check.output;

    // The reference still points at the observation added first. Its name is now too long; the
    // writer reports that but does not shorten it.
    cont.xCampo = std::string(25, 'C');
    w = Write(nfe);
    EXPECT_NE(w.xml.find("<obsCont xCampo=\"" + std::string(25, 'C') + "\">"), std::string::npos);
    EXPECT_EQ(w.alerts, (std::vector<std::string>{"TAG:<infAdic> ID:ZO5/xCampo(Identificação do Campo) - Tamanho "
                                                  "maior que o máximo permitido."}));
}

TEST_F(NFeClosingGroups, ExportPurchaseCaneAndIntermediary) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    test::FillPlaceholderSignature(nfe);
    nfe.exporta.UFEmbarq = "SP";  // before 3.10 only: no group
    EXPECT_EQ(Write(nfe).xml.find("<exporta>"), std::string::npos);
    // From layout 3.10 on it is UFSaidaPais that opens the group; the boarding state above did
    // not.
    nfe.exporta.UFSaidaPais = "SP", nfe.exporta.xLocExporta = "SANTOS", nfe.exporta.xLocDespacho = "CAMPINAS";
    nfe.compra.xPed = "PC-77";
    // One deduction is enough to open the sugar cane group. Its three quantities then appear as
    // zero with ten places, its amounts as zero with two, and the absent harvest and month give
    // neither tag nor alert.
    nfe.cana.deduc.New().xDed = "TAXA", nfe.cana.deduc.Items(0).vDed = M(1);
    nfe.infIntermed.idCadIntTran = "LOJA-VIRTUAL";
    nfe.Ide.indIntermed = indIntermed1;
    Written w = Write(nfe);
    // The intermediary group stands directly after the payments. The identifier is known but the
    // CNPJ is not, so that comes out empty and is the only alert.
    EXPECT_NE(w.xml.find("</pag><infIntermed><CNPJ/><idCadIntTran>LOJA-VIRTUAL</idCadIntTran></infIntermed>"),
              std::string::npos);
    EXPECT_NE(w.xml.find("<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>SANTOS</xLocExporta><xLocDespacho>"
                         "CAMPINAS</xLocDespacho></exporta><compra><xPed>PC-77</xPed></compra>"),
              std::string::npos);
    EXPECT_NE(w.xml.find("<cana><qTotMes>0.0000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt><qTotGer>0.0000000000"
                         "</qTotGer><deduc><xDed>TAXA</xDed><vDed>1.00</vDed></deduc><vFor>0.00</vFor><vTotDed>0.00"
                         "</vTotDed><vLiqFor>0.00</vLiqFor></cana>"),
              std::string::npos);
    EXPECT_EQ(w.alerts, (std::vector<std::string>{"TAG:<infIntermed> ID:YB02/CNPJ(CNPJ do Intermediador da "
                                                  "Transação) - Nenhum valor informado."}));

    // From here the gaps are filled so that the same document gives no alert and passes the
    // schema.
    nfe.infIntermed.CNPJ = "11444777000161";
    TCana& c = nfe.cana;
    // The figures agree with each other: 12.5 this month and 100 before make 112.5, and 1000 less
    // the deduction of 1 leaves 999.
    c.safra = "2023/2024", c.ref = "03/2024", c.qTotMes = 12.5, c.qTotAnt = 100, c.qTotGer = 112.5;
    c.vFor = M(1000), c.vTotDed = M(1), c.vLiqFor = M(999);
    // The day becomes an attribute of forDia and the quantity its child element, with ten places
    // like the other cane quantities.
    TForDiaCollectionItem& day = c.forDia.New();
    day.dia = 5, day.qtde = M(12.5);
    w = Write(nfe);
    EXPECT_NE(w.xml.find("<forDia dia=\"5\"><qtde>12.5000000000</qtde></forDia>"), std::string::npos);
    EXPECT_TRUE(w.alerts.empty()) << Joined(w.alerts);
    const test::SchemaCheck check = test::ValidateWithSchema(w.xml);
    EXPECT_TRUE(check.valid) << check.output;
}

}  // namespace
