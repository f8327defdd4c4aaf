// The NF-e writer's item taxes: every ICMS situation, IPI, II, PIS, COFINS,
// ISSQN, the interstate destination group and the item observations.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "NFeSamples.h"
#include "dfe/nfe/NFeW.h"
#include "dfe/runtime/TimeZoneConf.h"
#include "dfe/runtime/pcnAuxiliar.h"

using namespace qk;
using test::ElementText;
using test::ElementTexts;

namespace {

// Literals enter as doubles, so the conversion must give the decimal value as typed: the rounding
// test below relies on 2.675 arriving as 2.675 and not as the slightly smaller number that a
// double holds.
Money M(double v) { return Money::FromDouble(v); }

using test::Write;
using test::Written;

// The start tags between `from` and `to`, in order.
std::vector<std::string> StartTags(const std::string& xml, const std::string& from, const std::string& to) {
    // The slice includes the tag `from` and ends before `to`, which is searched for only after it.
    // If `from` is absent, substr throws; if `to` is absent, the slice runs to the end of the
    // document.
    const auto begin = xml.find(from);
    const auto end = xml.find(to, begin);
    const std::string part = xml.substr(begin, end - begin);
    // A name must follow '<' directly, so closing tags do not match, while an empty element such
    // as <CST/> does. "<ICMS><ICMS40><orig>1</orig>" gives ICMS, ICMS40, orig. The regex is static
    // because compiling it for each call would be wasteful.
    static const std::regex tag("<([A-Za-z0-9]+)[ >/]");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(part.begin(), part.end(), tag); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// One space between the names gives the same form as the expected strings in the tables.
std::string Joined(const std::vector<std::string>& items) { return test::Joined(items, " "); }

// Every amount and rate of the record filled, so that each group writes all it can.
void FillEveryIcmsValue(TICMS& m) {
    m.orig = orig1;
    m.modBC = modBC3;
    m.modBCST = modBCST4;
    m.UFST = "RJ";
    m.motDesICMS = motDes9;
    m.motDesICMSST = motDes9;
    // Pointers to members let one loop fill all the amounts listed. A new amount in TICMS has to
    // be added here, or the tables below will not notice whether it is written.
    for (Money TICMS::*amount :
         {&TICMS::vBC, &TICMS::vICMS, &TICMS::vICMSOp, &TICMS::vICMSDif, &TICMS::vBCFCP, &TICMS::vFCP,
          &TICMS::vFCPDif, &TICMS::vFCPEfet, &TICMS::vBCST, &TICMS::vICMSST, &TICMS::vBCFCPST, &TICMS::vFCPST,
          &TICMS::vBCSTRet, &TICMS::vICMSSubstituto, &TICMS::vICMSSTRet, &TICMS::vBCFCPSTRet, &TICMS::vFCPSTRet,
          &TICMS::vICMSDeson, &TICMS::vCredICMSSN, &TICMS::vBCSTDest, &TICMS::vICMSSTDest, &TICMS::vICMSSTDeson,
          &TICMS::vBCEfet, &TICMS::vICMSEfet})
        m.*amount = M(10.5);
    // The rates get a value of their own, so an amount written in place of a rate can be told
    // apart. The figures need not agree with one another, as the schema does not calculate.
    for (Money TICMS::*rate :
         {&TICMS::pRedBC, &TICMS::pICMS, &TICMS::pDif, &TICMS::pFCP, &TICMS::pFCPDif, &TICMS::pMVAST,
          &TICMS::pRedBCST, &TICMS::pICMSST, &TICMS::pFCPST, &TICMS::pBCOp, &TICMS::pST, &TICMS::pFCPSTRet,
          &TICMS::pCredSN, &TICMS::pRedBCEfet, &TICMS::pICMSEfet})
        m.*rate = M(4.25);
}

using NFeTaxes = test::StateTimeZoneTest;

// --- every ICMS situation --------------------------------------------------------------------

struct IcmsCase {
    // Also the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Selects which of the two codes below counts: false for the CST, true for the CSOSN with the
    // issuer set to crt1.
    bool simples;
    // Rows with a CSOSN hold cst00 here as a filler; their expected tags show that it has no
    // effect.
    TpcnCSTIcms cst;
    TpcnCSOSNIcms csosn;
    const char* tags;  // the outer group, the inner group and its elements
    bool schemaValid;  // the 4.00 schema lacks some groups the writer still writes
};

// The record holds the same values for each row, so the difference between two rows is the
// writer's choice for that code. Several codes share a group: 40, 41 and 50 use ICMS40, and 102,
// 103, 300 and 400 use ICMSSN102. The order of the names counts, since the schema fixes it;
// pRedBC, for instance, precedes vBC in ICMS20 but follows it in ICMS90.
const IcmsCase kIcmsCases[] = {
    {"cst00", false, cst00, csosnVazio, "ICMS ICMS00 orig CST modBC vBC pICMS vICMS pFCP vFCP", true},
    {"cst10", false, cst10, csosnVazio,
     "ICMS ICMS10 orig CST modBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST "
     "vBCFCPST pFCPST vFCPST vICMSSTDeson motDesICMSST",
     true},
    {"cst10part", false, cst10part, csosnVazio,
     "ICMS ICMSPart orig CST modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST "
     "pFCPST vFCPST pBCOp UFST",
     true},
    {"cst20", false, cst20, csosnVazio,
     "ICMS ICMS20 orig CST modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP vICMSDeson motDesICMS", true},
    {"cst30", false, cst30, csosnVazio,
     "ICMS ICMS30 orig CST modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST vICMSDeson "
     "motDesICMS",
     true},
    {"cst40", false, cst40, csosnVazio, "ICMS ICMS40 orig CST vICMSDeson motDesICMS", true},
    {"cst41", false, cst41, csosnVazio, "ICMS ICMS40 orig CST vICMSDeson motDesICMS", true},
    {"cst50", false, cst50, csosnVazio, "ICMS ICMS40 orig CST vICMSDeson motDesICMS", true},
    {"cst51", false, cst51, csosnVazio,
     "ICMS ICMS51 orig CST modBC pRedBC vBC pICMS vICMSOp pDif vICMSDif vICMS vBCFCP pFCP vFCP pFCPDif vFCPDif "
     "vFCPEfet",
     true},
    {"cst60", false, cst60, csosnVazio,
     "ICMS ICMS60 orig CST vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet "
     "vBCEfet pICMSEfet vICMSEfet",
     true},
    {"cst70", false, cst70, csosnVazio,
     "ICMS ICMS70 orig CST modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST "
     "vICMSST vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS vICMSSTDeson motDesICMSST",
     true},
    {"cst80", false, cst80, csosnVazio, "ICMS ICMS80 orig CST", false},
    {"cst81", false, cst81, csosnVazio, "ICMS ICMS81 orig CST", false},
    {"cst90", false, cst90, csosnVazio,
     "ICMS ICMS90 orig CST modBC vBC pRedBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST "
     "vICMSST vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS vICMSSTDeson motDesICMSST",
     true},
    {"cst90part", false, cst90part, csosnVazio,
     "ICMS ICMSPart orig CST modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST "
     "pFCPST vFCPST pBCOp UFST",
     true},
    {"cst41rep", false, cst41rep, csosnVazio,
     "ICMS ICMSST orig CST vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet vBCSTDest "
     "vICMSSTDest pRedBCEfet vBCEfet pICMSEfet vICMSEfet",
     true},
    {"cst60rep", false, cst60rep, csosnVazio,
     "ICMS ICMSST orig CST vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet vBCSTDest "
     "vICMSSTDest pRedBCEfet vBCEfet pICMSEfet vICMSEfet",
     true},
    // A CST without a group of its own nests a second ICMS element, which no schema admits.
    {"cst45", false, cst45, csosnVazio, "ICMS ICMS orig CST", false},
    {"cst91", false, cst91, csosnVazio, "ICMS ICMS orig CST", false},
    {"cstSN", false, cstSN, csosnVazio, "ICMS ICMS orig CST", false},
    {"cstVazio", false, cstVazio, csosnVazio, "ICMS ICMS orig CST", false},
    {"csosn101", true, cst00, csosn101, "ICMS ICMSSN101 orig CSOSN pCredSN vCredICMSSN", true},
    {"csosn102", true, cst00, csosn102, "ICMS ICMSSN102 orig CSOSN", true},
    {"csosn103", true, cst00, csosn103, "ICMS ICMSSN102 orig CSOSN", true},
    {"csosn300", true, cst00, csosn300, "ICMS ICMSSN102 orig CSOSN", true},
    {"csosn400", true, cst00, csosn400, "ICMS ICMSSN102 orig CSOSN", true},
    {"csosn201", true, cst00, csosn201,
     "ICMS ICMSSN201 orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pCredSN "
     "vCredICMSSN",
     true},
    {"csosn202", true, cst00, csosn202,
     "ICMS ICMSSN202 orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST", true},
    {"csosn203", true, cst00, csosn203,
     "ICMS ICMSSN202 orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST", true},
    {"csosn500", true, cst00, csosn500,
     "ICMS ICMSSN500 orig CSOSN vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet "
     "vBCEfet pICMSEfet vICMSEfet",
     true},
    {"csosn900", true, cst00, csosn900,
     "ICMS ICMSSN900 orig CSOSN modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST "
     "vBCFCPST pFCPST vFCPST pCredSN vCredICMSSN",
     true},
    {"csosnVazio", true, cst00, csosnVazio, "ICMS ICMSSN orig CSOSN", false},
};

// The base is already a fixture, so the parameter comes in through WithParamInterface and not
// through TestWithParam, which would bring a second testing::Test.
class IcmsSituations : public NFeTaxes, public testing::WithParamInterface<IcmsCase> {};

TEST_P(IcmsSituations, InnerGroupAndSignedDocument) {
    const IcmsCase& c = GetParam();
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    // Without a signature the schema would refuse each document, and the rows expected to be valid
    // could not be told from the others.
    test::FillPlaceholderSignature(nfe);
    TICMS& icms = nfe.Det.Items(0).Imposto.ICMS;
    FillEveryIcmsValue(icms);
    icms.CST = c.cst;
    icms.CSOSN = c.csosn;
    // The issuer's tax regime makes the writer use the CSOSN; setting the code alone would not be
    // enough.
    if (c.simples) nfe.Emit.CRT = crt1;
    const Written w = Write(nfe);
    // PIS is the next tax in these items, with no IPI or import tax between, so the slice holds
    // the ICMS group alone.
    EXPECT_EQ(Joined(StartTags(w.xml, "<ICMS>", "<PIS>")), c.tags);
    // The text form of the code comes from the same conversion the library offers, which also
    // covers variants such as cst10part that share the code of a plain CST.
    const std::string expectedCode = c.simples ? pcnConversao::CSOSNToStr(c.csosn) : pcnConversao::CSTICMSToStr(c.cst);
    const std::string codeTag = c.simples ? "CSOSN" : "CST";
    // An empty code must leave an empty element behind; ElementText could not tell that from a
    // missing one.
    if (expectedCode.empty())
        EXPECT_NE(w.xml.find("<" + codeTag + "/>"), std::string::npos);
    else
        EXPECT_EQ(ElementText(w.xml, codeTag), expectedCode);
    const test::SchemaCheck check = test::ValidateWithSchema(w.xml);
    // Both outcomes are fixed: a row marked false has to be refused, so a schema that starts to
    // accept the group shows up here too.
    EXPECT_EQ(check.valid, c.schemaValid) << check.output;
    // Only the empty codes leave the writer with something to say.
    const bool emptyCode = c.simples ? c.csosn == csosnVazio : c.cst == cstVazio;
    // A group that the schema refuses is not in itself a reason for an alert: cst45 is written in
    // silence, while cstVazio is reported.
    EXPECT_EQ(w.alerts.empty(), !emptyCode) << test::Joined(w.alerts);
}

// The lambda replaces the running number with the row's name, so a single situation can be run by
// a filter such as *cst60.
INSTANTIATE_TEST_SUITE_P(Table, IcmsSituations, testing::ValuesIn(kIcmsCases),
                         [](const testing::TestParamInfo<IcmsCase>& info) { return info.param.name; });

TEST_F(NFeTaxes, EmptyIcmsCodeGivesItsAlert) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    nfe.Det.Items(0).Imposto.ICMS.CST = cstVazio;
    const Written w = Write(nfe);
    // A hard stop, since the next line reads the first alert and would go past the end of an empty
    // list.
    ASSERT_EQ(w.alerts.size(), 1u);
    // ICMS stands twice in the path because a code without a group of its own nests a second
    // element of that name.
    EXPECT_EQ(w.alerts[0], "TAG:<det nItem=\"1\"><imposto><ICMS><ICMS> ID:N12/CST(Código da situação tributária) - "
                           "Nenhum valor informado.");
}

TEST_F(NFeTaxes, GroupsWriteOnlyWhatIsFilled) {
    struct Case {
        TpcnCSTIcms cst;
        const char* tags;
    } const cases[] = {
        {cst00, "ICMS ICMS00 orig CST modBC vBC pICMS vICMS"},
        {cst10part, "ICMS ICMSPart orig CST modBC vBC pICMS vICMS modBCST vBCST pICMSST vICMSST"},
        {cst40, "ICMS ICMS40 orig CST"},
        {cst60, "ICMS ICMS60 orig CST"},
        {cst90, "ICMS ICMS90 orig CST"},
        {cst41rep, "ICMS ICMSST orig CST vBCSTRet vICMSSTRet vBCSTDest vICMSSTDest"},
    };
    for (const Case& c : cases) {
        TNFe nfe;
        test::FillGoodsNFe(nfe);
        TICMS& icms = nfe.Det.Items(0).Imposto.ICMS;
        // The blank record removes the sample's own values. What still appears for a code is then
        // what its group writes even at zero.
        icms = TICMS();
        icms.CST = c.cst;
        // Only this row gets a value: a base of 10 brings out the four basic elements, with no
        // fund tags. The shared-ICMS and ICMSST rows write theirs from a blank record.
        if (c.cst == cst00) icms.vBC = M(10);
        EXPECT_EQ(Joined(StartTags(Write(nfe).xml, "<ICMS>", "<PIS>")), c.tags) << c.tags;
    }
}

TEST_F(NFeTaxes, RetainedValuesAreForcedByEnvironment) {
    struct Case {
        // Says in which environment the retained values of CST 60 are written although they are
        // zero.
        TForcarGeracaoTag option;
        TpcnTipoAmbiente environment;
        // Expected result: the option must be "always", or name the environment the document is
        // issued in.
        bool forced;
    } const cases[] = {
        {fgtNunca, taProducao, false},          {fgtSempre, taHomologacao, true},
        {fgtSomenteProducao, taProducao, true}, {fgtSomenteProducao, taHomologacao, false},
        {fgtSomenteHomologacao, taHomologacao, true},
    };
    for (const Case& c : cases) {
        TNFe nfe;
        test::FillGoodsNFe(nfe);
        nfe.Ide.tpAmb = c.environment;
        TICMS& icms = nfe.Det.Items(0).Imposto.ICMS;
        icms = TICMS();
        icms.CST = cst60;
        // The writer is built here and not through Write, because the test also asks it for its
        // decision before generating the XML.
        TNFeW writer(nfe);
        writer.Opcoes.ForcarGerarTagRejeicao938 = c.option;
        EXPECT_EQ(writer.IsTag938Forced(), c.forced);
        writer.GenerateXml();
        const std::string icmsText = ElementText(writer.Gerador.ArquivoFormatoXML, "ICMS60");
        // Forced, a blank record gives four zero elements after the code; otherwise the group ends
        // with the code.
        EXPECT_EQ(icmsText, c.forced ? "<orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
                                       "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet>"
                                     : "<orig>0</orig><CST>60</CST>");
    }
    // Not forced, a filled base leaves the zero substitute value out.
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    TICMS& icms = nfe.Det.Items(0).Imposto.ICMS;
    icms = TICMS();
    // A base of 10 opens the retained values by itself. The rate and the tax follow as zeros, but
    // the zero substitute value is left out, which is the difference from the forced form.
    icms.CST = cst60, icms.vBCSTRet = M(10);
    EXPECT_EQ(ElementText(Write(nfe).xml, "ICMS60"),
              "<orig>0</orig><CST>60</CST><vBCSTRet>10.00</vBCSTRet><pST>0.0000</pST><vICMSSTRet>0.00</vICMSSTRet>");
}

TEST_F(NFeTaxes, RatesHaveFourPlacesFromLayout310ExceptTheTwoPlaceOnes) {
    struct Case {
        double version;
        const char* pICMS;
    } const cases[] = {{4.0, "18.0000"}, {3.1, "18.0000"}, {3.0, "18.00"}};
    for (const Case& c : cases) {
        TNFe nfe;
        test::FillGoodsNFe(nfe);
        nfe.infNFe.Versao = c.version;
        TDetCollectionItem& det = nfe.Det.Items(0);
        det.Imposto.ICMS.pICMS = Money::FromInt(18);
        const std::string xml = Write(nfe).xml;
        EXPECT_EQ(ElementText(xml, "pICMS"), c.pICMS) << c.version;
    }
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    TDetCollectionItem& det = nfe.Det.Items(0);
    TICMS& icms = det.Imposto.ICMS;
    // CST 90 is chosen because its margin is one of the rates that keep two places: 40.00 beside a
    // pICMSST of 18.0000.
    icms.CST = cst90, icms.vBCST = M(100), icms.vICMSST = M(7), icms.pMVAST = M(40), icms.pICMSST = M(18);
    // Exactly halfway between two cents. Rounding to even would also give 2.68, but rounding the
    // double, which lies just below 2.675, would give 2.67.
    icms.vICMS = M(2.675);
    det.Imposto.ICMSUFDest.pICMSInterPart = Money::FromInt(100);
    det.Imposto.ICMSUFDest.pICMSInter = Money::FromInt(12);
    det.Imposto.ICMSUFDest.pICMSUFDest = Money::FromInt(18);
    std::string xml = Write(nfe).xml;
    EXPECT_EQ(ElementText(xml, "pMVAST"), "40.00");
    EXPECT_EQ(ElementText(xml, "pICMSST"), "18.0000");
    EXPECT_EQ(ElementText(xml, "vICMS"), "2.68");  // half away from zero on the decimal digits
    EXPECT_EQ(ElementText(xml, "pICMSInter"), "12.00");
    EXPECT_EQ(ElementText(xml, "pICMSUFDest"), "18.0000");
    EXPECT_EQ(ElementText(xml, "pICMSInterPart"), "100.0000");
    // The same item under the shared-ICMS group turns the margin to four places, 40.0000, while
    // the base reduction has two. The places thus depend on the group as well as on the layout.
    icms.CST = cst10part, icms.pRedBC = M(10);
    xml = Write(nfe).xml;
    EXPECT_EQ(ElementText(xml, "pRedBC"), "10.00");
    EXPECT_EQ(ElementText(xml, "pMVAST"), "40.0000");
}

TEST_F(NFeTaxes, FcpAndReliefFollowTheLayoutVersion) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    // The record is completely filled, so a tag missing below is left out because of the layout
    // and not for want of a value.
    nfe.infNFe.Versao = 3.1;
    TICMS& icms = nfe.Det.Items(0).Imposto.ICMS;
    FillEveryIcmsValue(icms);
    // Compared with the 4.00 row for cst70, the six fund tags and the relief of the substitution
    // tax are gone; the relief of the ICMS itself stays.
    icms.CST = cst70;
    EXPECT_EQ(Joined(StartTags(Write(nfe).xml, "<ICMS>", "<PIS>")),
              "ICMS ICMS70 orig CST modBC pRedBC vBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST "
              "vICMSDeson motDesICMS");
    nfe.infNFe.Versao = 3.0;
    EXPECT_EQ(Joined(StartTags(Write(nfe).xml, "<ICMS>", "<PIS>")),
              "ICMS ICMS70 orig CST modBC pRedBC vBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST "
              "vICMSDeson motDesICMS");
    // Layout 3.00 drops the relief from this group, although the group of cst70 still has it.
    icms.CST = cst20;
    EXPECT_EQ(Joined(StartTags(Write(nfe).xml, "<ICMS>", "<PIS>")), "ICMS ICMS20 orig CST modBC pRedBC vBC pICMS vICMS");
    // Here 3.00 uses vICMS in the place where later layouts have vICMSDeson; the reason code
    // stays.
    icms.CST = cst40;
    EXPECT_EQ(Joined(StartTags(Write(nfe).xml, "<ICMS>", "<PIS>")), "ICMS ICMS40 orig CST vICMS motDesICMS");
    nfe.infNFe.Versao = 4.0;
    // The same situation changes its group with the layout, ICMSST in 4.00 and ICMS60 in 3.10,
    // while the written code is 60 in both.
    icms.CST = cst60rep;
    EXPECT_NE(Write(nfe).xml.find("<ICMSST><orig>1</orig><CST>60</CST>"), std::string::npos);
    nfe.infNFe.Versao = 3.1;
    EXPECT_NE(Write(nfe).xml.find("<ICMS60><orig>1</orig><CST>60</CST><vBCSTRet>"), std::string::npos);
}

// --- IPI, II, PIS, COFINS ---------------------------------------------------------------------

TEST_F(NFeTaxes, IpiByCstAndOption) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    TIPI& ipi = nfe.Det.Items(0).Imposto.IPI;
    // An untaxed code gets the IPINT form, which holds the code and no amounts.
    ipi.CST = ipi53;
    EXPECT_NE(Write(nfe).xml.find("<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>"), std::string::npos);
    EXPECT_EQ(ipi.cEnq, "999");
    // The record holds the framing code 999 after writing, so it is emptied before the next case,
    // which needs an IPI without data of its own.
    ipi.cEnq.clear();
    EXPECT_EQ(Write(nfe, [](TNFeW& w) { w.Opcoes.GerarTagIPIparaNaoTributado = false; }).xml.find("<IPI>"),
              std::string::npos);

    // A taxed code with nothing filled gives no group. The framing code below is enough to bring
    // it out, with its amounts as zeros.
    ipi.CST = ipi00;
    EXPECT_EQ(Write(nfe).xml.find("<IPI>"), std::string::npos);
    ipi.cEnq = "101";
    EXPECT_NE(Write(nfe).xml.find("<IPI><cEnq>101</cEnq><IPITrib><CST>00</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI>"
                                  "<vIPI>0.00</vIPI></IPITrib></IPI>"),
              std::string::npos);

    // Both ways of taxing are filled at once. The quantity and unit value are written, the base
    // and rate are left out, and the clash is reported.
    ipi.CST = ipi50, ipi.vBC = M(10), ipi.pIPI = M(5), ipi.qUnid = M(2), ipi.vUnid = M(1.5), ipi.vIPI = M(3);
    const Written w = Write(nfe);
    EXPECT_NE(w.xml.find("<IPITrib><CST>50</CST><qUnid>2.0000</qUnid><vUnid>1.5000</vUnid><vIPI>3.00</vIPI>"),
              std::string::npos);
    EXPECT_EQ(w.alerts, (std::vector<std::string>{"TAG:<det nItem=\"1\"><imposto><IPI> ID:O07/IPITrib(IPI "
                                                  "Tributável) - As TAG <vBC> e <pIPI> não podem ser informadas em "
                                                  "conjunto com as TAG <qUnid> e <vUnid>."}));

    TNFe nfce;
    test::FillNFCe(nfce);
    // A consumer note has no IPI group, even with a taxed code and an amount.
    nfce.Det.Items(0).Imposto.IPI.CST = ipi50;
    nfce.Det.Items(0).Imposto.IPI.vIPI = M(1);
    EXPECT_EQ(Write(nfce).xml.find("<IPI>"), std::string::npos);
}

TEST_F(NFeTaxes, ImportTaxForImportsEvenWhenZero) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    EXPECT_EQ(Write(nfe).xml.find("<II>"), std::string::npos);
    // A CFOP that starts with 3 is an entry from abroad. That alone brings out the import tax,
    // with four zeros, although no amount was filled.
    nfe.Det.Items(0).Prod.SetCFOP("3102");
    EXPECT_NE(Write(nfe).xml.find("<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>"),
              std::string::npos);
}

TEST_F(NFeTaxes, PisAndCofinsForms) {
    // The model decides on blank values: with CST 01 and zeros a model 65 note has no group, while
    // a model 55 note writes it. CST 07 and CST 99 are written for model 65 as well, the first
    // with its code alone.
    struct Case {
        int model;
        TpcnCstPis pis;
        TpcnCstCofins cofins;
        // Fills quantity and unit value, which makes the writer use them in place of base and
        // rate.
        bool quantity;
        const char* pisText;  // "" when no group
    } const cases[] = {
        {65, pis07, cofins07, false, "<PIS><PISNT><CST>07</CST></PISNT></PIS>"},
        {65, pis01, cofins01, false, ""},
        {55, pis01, cofins01, false,
         "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>"},
        {55, pis03, cofins03, true,
         "<PIS><PISQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>1.00</vPIS>"
         "</PISQtde></PIS>"},
        {65, pis99, cofins99, false,
         "<PIS><PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"},
        {55, pis49, cofins49, true,
         "<PIS><PISOutr><CST>49</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>1.00</vPIS>"
         "</PISOutr></PIS>"},
    };
    for (const Case& c : cases) {
        TNFe nfe;
        c.model == 65 ? test::FillNFCe(nfe) : test::FillGoodsNFe(nfe);
        TImposto& tax = nfe.Det.Items(0).Imposto;
        // The sample's own contributions are removed first; otherwise their amounts would open
        // groups in the cases that expect none.
        tax.PIS = TPIS();
        tax.COFINS = TCOFINS();
        tax.PIS.CST = c.pis;
        tax.COFINS.CST = c.cofins;
        if (c.quantity) {
            // The amounts agree: a quantity of 2 at 0.5 each gives 1.
            tax.PIS.qBCProd = tax.COFINS.qBCProd = M(2);
            tax.PIS.vAliqProd = tax.COFINS.vAliqProd = M(0.5);
            tax.PIS.vPIS = tax.COFINS.vCOFINS = M(1);
        }
        const std::string xml = Write(nfe).xml;
        // Puts the outer tags back around the element's text, so it can be compared with the
        // table. Missing groups stay an empty string, which is what the table has for them.
        auto group = [&](const std::string& tag) {
            const std::string inner = ElementText(xml, tag);
            return inner.empty() ? inner : "<" + tag + ">" + inner + "</" + tag + ">";
        };
        // The COFINS text is derived from the PIS one by replacing the name wherever it stands:
        // PISAliq becomes COFINSAliq and vPIS becomes vCOFINS.
        EXPECT_EQ(group("PIS"), c.pisText);
        // COFINS mirrors PIS with its own names.
        EXPECT_EQ(group("COFINS"), std::regex_replace(std::string(c.pisText), std::regex("PIS"), "COFINS"));
    }
}

TEST_F(NFeTaxes, TwoWaysOfTaxingAreReportedAndTheGroupWrittenAnyway) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    TImposto& tax = nfe.Det.Items(0).Imposto;
    // PIS and COFINSST are each filled in both ways, but they settle it differently: PISOutr is
    // written with quantity and unit value, COFINSST with base and rate.
    tax.PIS.CST = pis99, tax.PIS.vBC = M(10), tax.PIS.pPIS = M(1), tax.PIS.qBCProd = M(2), tax.PIS.vAliqProd = M(1);
    tax.COFINSST.vBC = M(10), tax.COFINSST.pCOFINS = M(3), tax.COFINSST.qBCProd = M(1);
    tax.COFINSST.vAliqProd = M(1), tax.COFINSST.vCOFINS = M(0.3), tax.COFINSST.indSomaCOFINSST = indSomaCOFINSST1;
    tax.PISST.vPIS = M(5);  // only the value: no group
    // Both clashes are reported and neither keeps the group out of the XML, so the caller has to
    // look at the alerts.
    const Written w = Write(nfe);
    EXPECT_NE(w.xml.find("<PISOutr><CST>99</CST><qBCProd>2.0000</qBCProd><vAliqProd>1.0000</vAliqProd>"),
              std::string::npos);
    EXPECT_NE(w.xml.find("<COFINSST><vBC>10.00</vBC><pCOFINS>3.0000</pCOFINS><vCOFINS>0.30</vCOFINS>"
                         "<indSomaCOFINSST>1</indSomaCOFINSST></COFINSST>"),
              std::string::npos);
    EXPECT_EQ(w.xml.find("<PISST>"), std::string::npos);
    EXPECT_EQ(w.alerts,
              (std::vector<std::string>{
                  "TAG:<det nItem=\"1\"><imposto><PIS> ID:Q05/PISOutr(Grupo PIS outras operações) - As TAG <vBC> e "
                  "<pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>.",
                  "TAG:<det nItem=\"1\"><imposto> ID:T01/COFINSST(Grupo de COFINS Substituição Tributária) - As "
                  "TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>."}));
}

// --- services, interstate sales, returns, observations ------------------------------------------

TEST_F(NFeTaxes, ServiceItemWritesIssqnInsteadOfIcms) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    test::FillPlaceholderSignature(nfe);
    // The sale becomes one inside the state, so the recipient's address and registration move to
    // SP and the CFOP below starts with 5.
    nfe.Ide.idDest = idDest1;
    nfe.Dest.EnderDest.cMun = 3550308, nfe.Dest.EnderDest.xMun = "SAO PAULO", nfe.Dest.EnderDest.UF = "SP";
    nfe.Dest.IE = "110042490114";
    TDetCollectionItem& det = nfe.Det.Items(0);
    // A service has no goods classification; 00 is the value used for it.
    det.Prod.NCM = "00";
    det.Prod.SetCFOP("5933");
    TISSQN& s = det.Imposto.ISSQN;
    // 21.5 at 5% is 1.075, entered already rounded as 1.08.
    s.vBC = M(21.5), s.vAliq = M(5), s.vISSQN = M(1.08), s.cMunFG = 3550308, s.cListServ = "14.01";
    s.vISSRet = M(1), s.indISS = indISS1, s.cServico = "1401", s.indIncentivo = indIncentivo2;
    // The untaxed IPI is there to show that it may stand beside ISSQN and is written before it.
    det.Imposto.IPI.CST = ipi53;
    TISSQNtot& t = nfe.Total.ISSQNtot;
    // The service totals repeat the figures of the only item. cRegTrib0 stands for no special
    // regime and is absent from the expected text.
    t.vServ = M(21.5), t.vBC = M(21.5), t.vISS = M(1.08), t.dCompet = DateTime::FromDate(2024, 3, 5);
    t.vISSRet = M(1), t.cRegTrib = cRegTrib0;
    // The item no longer has an ICMS group, so the base and tax that the sample put in the totals
    // must go too.
    nfe.Total.ICMSTot.vBC = Money(), nfe.Total.ICMSTot.vICMS = Money();
    Written w = Write(nfe, [](TNFeW& writer) { writer.Opcoes.ValidarListaServicos = true; });
    // The list covers the whole tax group, so an ICMS element left beside the service tax would
    // show up as an extra name.
    EXPECT_EQ(Joined(StartTags(w.xml, "<imposto>", "</imposto>")),
              "imposto IPI cEnq IPINT CST ISSQN vBC vAliq vISSQN cMunFG cListServ vISSRet indISS cServico "
              "indIncentivo PIS PISAliq CST vBC pPIS vPIS COFINS COFINSAliq CST vBC pCOFINS vCOFINS");
    EXPECT_NE(w.xml.find("<cListServ>14.01</cListServ>"), std::string::npos);
    EXPECT_NE(w.xml.find("<ISSQNtot><vServ>21.50</vServ><vBC>21.50</vBC><vISS>1.08</vISS><dCompet>2024-03-05"
                         "</dCompet><vISSRet>1.00</vISSRet></ISSQNtot>"),
              std::string::npos);
    EXPECT_TRUE(w.alerts.empty()) << test::Joined(w.alerts);
    const test::SchemaCheck check = test::ValidateWithSchema(w.xml);
    EXPECT_TRUE(check.valid) << check.output;

    // This code is not in the service list. With the check switched on it is reported, and that is
    // the only alert.
    s.cListServ = "99.99";
    w = Write(nfe, [](TNFeW& writer) { writer.Opcoes.ValidarListaServicos = true; });
    EXPECT_EQ(w.alerts, (std::vector<std::string>{"TAG:<det nItem=\"1\"><imposto><ISSQN> ID:U06/cListServ(Lista "
                                                  "Prestação de Serviços) - Conteúdo inválido."}));
}

TEST_F(NFeTaxes, ReturnedTaxAndItemObservationsAreEscaped) {
    TNFe nfe;
    test::FillGoodsNFe(nfe);
    test::FillPlaceholderSignature(nfe);
    TDetCollectionItem& det = nfe.Det.Items(0);
    det.pDevol = M(100), det.vIPIDevol = M(1.5);
    // The name goes into an attribute, so the quotes have to be escaped along with the ampersand
    // and the angle brackets.
    det.obsCont.xCampo = "Lote \"A\" & <B>";
    det.obsCont.xTexto = "Texto";
    // Twenty-one characters are too many for the name. It is written in full and reported.
    det.obsFisco.xCampo = std::string(21, 'F');
    det.obsFisco.xTexto = "Fisco";
    const Written w = Write(nfe);
    // The returned tax follows directly after </imposto>, outside the group of the item's own
    // taxes.
    EXPECT_NE(w.xml.find("</imposto><impostoDevol><pDevol>100.00</pDevol><IPI><vIPIDevol>1.50</vIPIDevol></IPI>"
                         "</impostoDevol>"),
              std::string::npos);
    EXPECT_NE(w.xml.find("<obsItem><obsCont xCampo=\"Lote &quot;A&quot; &amp; &lt;B&gt;\"><xTexto>Texto</xTexto>"
                         "</obsCont><obsFisco xCampo=\"" + std::string(21, 'F') + "\"><xTexto>Fisco</xTexto>"
                         "</obsFisco></obsItem></det>"),
              std::string::npos);
    EXPECT_EQ(w.alerts, (std::vector<std::string>{"TAG:<det nItem=\"1\"><obsItem> ID:VA06/xCampo(Identificação do "
                                                  "Campo) - Tamanho maior que o máximo permitido."}));
    // With a short name the document must pass the schema, which also shows that the escaped
    // quotes and brackets above are accepted.
    det.obsFisco.xCampo = "F";
    const test::SchemaCheck check = test::ValidateWithSchema(Write(nfe).xml);
    EXPECT_TRUE(check.valid) << check.output;
}

}  // namespace
