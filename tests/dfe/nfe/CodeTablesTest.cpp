/*
 * Checks the conversions between enumerated values and the short text codes used in fiscal
 * documents, together with the descriptions and suffixes attached to some of them. Plain code
 * tables go through ExpectCodes, which takes a writer, a reader, the value and code pairs, a
 * fallback value and a text outside the table. Where reading and writing differ, or a value
 * carries further texts, a test walks its own table of cases. Most readers return a fallback for
 * unknown text and report success through ok, so the value alone does not prove a match. The state
 * lookups signal failure by their result instead, and the schema reader throws.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "dfe/nfe/ExpectCodes.h"
#include "dfe/runtime/pcnConversao.h"
#include "dfe/nfe/pcnConversaoNFe.h"
#include "platform/text/Strings.h"

using namespace qk;
using namespace qk::pcnConversao;
using namespace qk::pcnConversaoNFe;

using qk::test::ExpectCodes;

// The last two arguments of each call belong together: the text in the last one is missing from
// the table, and reading it must give the value before it. A new code added to a table may collide
// with that text, which then has to change as well.
TEST(GeneralCodes, EveryCodeBothWaysAndTheFallback) {
    ExpectCodes<TpcnTipoAmbiente>(TpAmbToStr, StrToTpAmb, {{taProducao, "1"}, {taHomologacao, "2"}}, taProducao, "3");
    // The table is empty because its pairs were covered by the call above; this call adds that an
    // empty text is no environment code and reads as taProducao.
    ExpectCodes<TpcnTipoAmbiente>(TpAmbToStr, StrToTpAmb, {}, taProducao, "");
    // Zero is outside this table, whose codes run from "1" to "9", while the print type below has
    // "0" as a real code. The unknown text therefore has to be picked for each table separately.
    ExpectCodes<TpcnTipoEmissao>(TpEmisToStr, StrToTpEmis,
                                 {{teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"}, {teDPEC, "4"}, {teFSDA, "5"},
                                  {teSVCAN, "6"}, {teSVCRS, "7"}, {teSVCSP, "8"}, {teOffLine, "9"}},
                                 teNormal, "0");
    ExpectCodes<TpcnTipoImpressao>(TpImpToStr, StrToTpImp,
                                   {{tiSemGeracao, "0"}, {tiRetrato, "1"}, {tiPaisagem, "2"}, {tiSimplificado, "3"},
                                    {tiNFCe, "4"}, {tiMsgEletronica, "5"}},
                                   tiSemGeracao, "6");
    ExpectCodes<TpcnProcessoEmissao>(ProcEmiToStr, StrToProcEmi,
                                     {{procEmi0, "0"}, {procEmi1, "1"}, {procEmi2, "2"}, {procEmi3, "3"}}, procEmi0, "4");
    // An empty text is a real code here and reads as indPagNenhum, yet unknown text such as "3"
    // falls back to indPag0. Absent and unknown thus give different values.
    ExpectCodes<TpcnIndicadorPagamento>(IndPagToStr, StrToIndPag,
                                        {{indPag0, "0"}, {indPag1, "1"}, {indPag2, "2"}, {indPagNenhum, ""}}, indPag0, "3");
    ExpectCodes<TpcnTipoNFe>(TpNFToStr, StrToTpNF, {{tpNF0, "0"}, {tpNF1, "1"}}, tpNF0, "2");
    ExpectCodes<TpcnDestinoOperacao>(IdDestToStr, StrToIdDest, {{idDest1, "1"}, {idDest2, "2"}, {idDest3, "3"}},
                                     idDest1, "4");
    ExpectCodes<TpcnConsumidorFinal>(IndFinalToStr, StrToIndFinal, {{indFinal0, "0"}, {indFinal1, "1"}}, indFinal0, "2");
    // The codes jump from "5" to "9", and "6" lies in that gap, so a reader that accepted the
    // whole range would fail here.
    ExpectCodes<TpcnPresencaComprador>(IndPresToStr, StrToIndPres,
                                       {{indPres0, "0"}, {indPres1, "1"}, {indPres2, "2"}, {indPres3, "3"},
                                        {indPres4, "4"}, {indPres5, "5"}, {indPres9, "9"}},
                                       indPres0, "6");
    // The fallback is the last value, crt3, not the first one as in most neighbouring tables.
    ExpectCodes<TpcnCRT>(CRTToStr, StrToCRT, {{crt1, "1"}, {crt2, "2"}, {crt3, "3"}}, crt3, "7");
    ExpectCodes<TpcnIndicadorIEDest>(IndIEDestToStr, StrToIndIEDest,
                                     {{indIEDest1, "1"}, {indIEDest2, "2"}, {indIEDest9, "9"}}, indIEDest1, "3");
    ExpectCodes<TpcnIndicadorTotal>(IndTotToStr, StrToIndTot, {{indTot1, "1"}, {indTot0, "0"}}, indTot0, "2");
    // Unknown text and empty text both give modECFNenhum, so a caller that must tell "2E" from ""
    // cannot do it by the value.
    ExpectCodes<TpcnECFModRef>(ModECFToStr, StrToModECF,
                               {{modECFNenhum, ""}, {modECF2B, "2B"}, {modECF2C, "2C"}, {modECF2D, "2D"}},
                               modECFNenhum, "2E");
    ExpectCodes<TpcnIndOperacao>(IndOpToStr, StrToIndOp, {{indOp1, "1"}, {indOp2, "2"}, {indOp3, "3"}}, indOp1, "4");
}

TEST(GeneralCodes, ReadingRules) {
    // Starts false so that the first successful read has to set it.
    bool ok = false;
    // The regime reads the empty code as its third value, and writes "3" for it.
    EXPECT_EQ(StrToCRT(ok, ""), crt3);
    EXPECT_TRUE(ok);
    // Codes match whole: no trimming, no numeric reading.
    for (std::string_view code : {" 1", "1 ", "01"}) {
        SCOPED_TRACE(std::string(code));
        // teNormal is also what a correct "1" would give, so the flag checked next is what proves
        // the refusal.
        EXPECT_EQ(StrToTpEmis(ok, code), teNormal);
        EXPECT_FALSE(ok);
    }
    // Here the value shows the refusal as well: trimming " 2" would give taHomologacao, not the
    // fallback taProducao.
    EXPECT_EQ(StrToTpAmb(ok, " 2"), taProducao);
    EXPECT_FALSE(ok);
}

// Writing loses detail that reading keeps. The read codes are unique, but several values write the
// same text: cst10part is read from "10part" and written as "10", and reading that "10" again
// gives cst10. Code that stores the written text and reads it back therefore cannot recover the
// partition and repasse values, nor cst91, which writes "90". For this reason each case holds the
// written and the read text separately.
TEST(TaxCodes, IcmsSituationWritesTheRealCstAndReadsItsOwnCodes) {
    struct Case {
        TpcnCSTIcms value;
        // The suffix is a third, independent text and not unique either: cst40, cst41 and cst50
        // share "06", cst80 and cst90 share "10", and four values have none. It cannot be derived
        // from the written code, since cst10 has "03" and cst10part "10a" while both write "10".
        std::string_view written, read, idSuffix;
    };
    const Case cases[] = {
        {cst00, "00", "00", "02"},       {cst10, "10", "10", "03"},         {cst20, "20", "20", "04"},
        {cst30, "30", "30", "05"},       {cst40, "40", "40", "06"},         {cst41, "41", "41", "06"},
        {cst45, "45", "45", ""},         {cst50, "50", "50", "06"},         {cst51, "51", "51", "07"},
        {cst60, "60", "60", "08"},       {cst70, "70", "70", "09"},         {cst80, "80", "80", "10"},
        {cst81, "81", "81", "11"},       {cst90, "90", "90", "10"},         {cst10part, "10", "10part", "10a"},
        {cst90part, "90", "90part", "10a"}, {cst41rep, "41", "41rep", "10b"}, {cstVazio, "", "", ""},
        {cst91, "90", "91", ""},         {cstSN, "SN", "SN", ""},           {cst60rep, "60", "60rep", "10b"}};
    for (const auto& c : cases) {
        // Traced by the read code because the written one repeats and would not identify the
        // failing case.
        SCOPED_TRACE(std::string(c.read));
        EXPECT_EQ(CSTICMSToStr(c.value), c.written);
        EXPECT_EQ(CSTICMSToIdSuffix(c.value), c.idSuffix);
        bool ok = false;
        EXPECT_EQ(StrToCSTICMS(ok, c.read), c.value);
        EXPECT_TRUE(ok);
        // Reading ignores letter case: "10PART" must give cst10part just as "10part" does. For the
        // purely numeric codes this repeats the read above.
        EXPECT_EQ(StrToCSTICMS(ok, UpperCase(c.read)), c.value);
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    // Unknown text gives cstVazio, the same value as the empty code. The flag starts true here, so
    // the check below proves that it was cleared.
    EXPECT_EQ(StrToCSTICMS(ok, "99"), cstVazio);
    EXPECT_FALSE(ok);
    // The table holds "SN" already in capitals, so the loop never tries it in small letters; this
    // covers the other direction. It also shows the flag turning true again after a failure.
    EXPECT_EQ(StrToCSTICMS(ok, "sn"), cstSN);
    EXPECT_TRUE(ok);
}

// Each value writes its own code, but values that share a group also share the group suffix and
// the id suffix. For example csosn300 writes "300" while its group is "102" and its id "10d", the
// same as for csosn102, csosn103 and csosn400. Using the written code as the group suffix would be
// wrong for those values.
TEST(TaxCodes, SimplesNacionalSituationAndItsGroupSuffixes) {
    struct Case {
        TpcnCSOSNIcms value;
        std::string_view code, group, id;
    };
    const Case cases[] = {{csosnVazio, "", "", ""},          {csosn101, "101", "101", "10c"},
                          {csosn102, "102", "102", "10d"},   {csosn103, "103", "102", "10d"},
                          {csosn201, "201", "201", "10e"},   {csosn202, "202", "202", "10f"},
                          {csosn203, "203", "202", "10f"},   {csosn300, "300", "102", "10d"},
                          {csosn400, "400", "102", "10d"},   {csosn500, "500", "500", "10g"},
                          {csosn900, "900", "900", "10h"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code));
        EXPECT_EQ(CSOSNToStr(c.value), c.code);
        EXPECT_EQ(CSOSNToGroupSuffix(c.value), c.group);
        EXPECT_EQ(CSOSNToIdSuffix(c.value), c.id);
        bool ok = false;
        EXPECT_EQ(StrToCSOSN(ok, c.code), c.value);
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    // "104" follows closely on valid codes but is not one of them. It gives csosnVazio, as the
    // empty text does, and only the cleared flag marks it as an error.
    EXPECT_EQ(StrToCSOSN(ok, "104"), csosnVazio);
    EXPECT_FALSE(ok);
}

TEST(TaxCodes, EveryCodeBothWaysAndTheFallback) {
    // "0" must not be padded to "00". Both would give ipi00, so the result looks the same and the
    // difference lies in whether the read counts as successful.
    ExpectCodes<TpcnCstIpi>(CSTIPIToStr, StrToCSTIPI,
                            {{ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"},
                             {ipi02, "02"}, {ipi03, "03"}, {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"},
                             {ipi52, "52"}, {ipi53, "53"}, {ipi54, "54"}, {ipi55, "55"}},
                            ipi00, "0");
    // The order matters: the position of a code is cast to both enumerations below, so it must
    // follow the declared order of TpcnCstPis and of TpcnCstCofins. Position 0 is "01", position 9
    // is "49" and position 32 is "99". A code inserted in one enumeration alone breaks the loop
    // from that position on.
    const std::string_view pisCofins[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
                                          "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                                          "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
    for (std::size_t i = 0; i < std::size(pisCofins); ++i) {
        SCOPED_TRACE(std::string(pisCofins[i]));
        bool ok = false;
        EXPECT_EQ(CSTPISToStr(static_cast<TpcnCstPis>(i)), pisCofins[i]);
        EXPECT_EQ(StrToCSTPIS(ok, pisCofins[i]), static_cast<TpcnCstPis>(i));
        EXPECT_TRUE(ok);
        EXPECT_EQ(CSTCOFINSToStr(static_cast<TpcnCstCofins>(i)), pisCofins[i]);
        EXPECT_EQ(StrToCSTCOFINS(ok, pisCofins[i]), static_cast<TpcnCstCofins>(i));
        EXPECT_TRUE(ok);
    }
    // The loop works by position and never uses a named value. These two lines tie names to codes,
    // so that a run of names shifted against the numbers is noticed.
    EXPECT_EQ(CSTPISToStr(pis99), "99");
    EXPECT_EQ(CSTCOFINSToStr(cofins49), "49");
    // The pairs were covered by the loop, so these calls pass empty tables and test only the
    // fallback. "1" shows that no zero is added to make "01", and "57" lies in the gap between
    // "56" and "60".
    ExpectCodes<TpcnCstPis>(CSTPISToStr, StrToCSTPIS, {}, pis01, "1");
    ExpectCodes<TpcnCstPis>(CSTPISToStr, StrToCSTPIS, {}, pis01, "57");
    ExpectCodes<TpcnCstCofins>(CSTCOFINSToStr, StrToCSTCOFINS, {}, cofins01, "1");
    // "10" begins with the valid code "1" but must fail as a whole. It falls back to orig0,
    // whereas an empty text is a valid code and gives origVazio.
    ExpectCodes<TpcnOrigemMercadoria>(OrigToStr, StrToOrig,
                                      {{orig0, "0"}, {orig1, "1"}, {orig2, "2"}, {orig3, "3"}, {orig4, "4"},
                                       {orig5, "5"}, {orig6, "6"}, {orig7, "7"}, {orig8, "8"}, {orig9, "9"},
                                       {origVazio, ""}},
                                      orig0, "10");
    ExpectCodes<TpcnDeterminacaoBaseIcms>(ModBCToStr, StrToModBC,
                                          {{modBC0, "0"}, {modBC1, "1"}, {modBC2, "2"}, {modBC3, "3"}, {modBCNenhum, ""}},
                                          modBC0, "4");
    ExpectCodes<TpcnDeterminacaoBaseIcmsST>(ModBCSTToStr, StrToModBCST,
                                            {{modBCST0, "0"}, {modBCST1, "1"}, {modBCST2, "2"}, {modBCST3, "3"},
                                             {modBCST4, "4"}, {modBCST5, "5"}, {modBCST6, "6"}},
                                            modBCST0, "7");
    // "13" lies in the gap between "12" and "16", so the reader may not accept every number up to
    // "16".
    ExpectCodes<TpcnMotivoDesoneracaoICMS>(
        MotDesICMSToStr, StrToMotDesICMS,
        {{motDes1, "1"}, {motDes2, "2"}, {motDes3, "3"}, {motDes4, "4"}, {motDes5, "5"}, {motDes6, "6"},
         {motDes7, "7"}, {motDes8, "8"}, {motDes9, "9"}, {motDes10, "10"}, {motDes11, "11"}, {motDes12, "12"},
         {motDes16, "16"}, {motDes90, "90"}},
        motDes1, "13");
    // Unlike modBC above, where unknown text becomes modBC0, this table and the next two fall back
    // to the value with the empty code. An unknown mark is thus treated as no mark, not as "0".
    ExpectCodes<TpcnIndSomaPISST>(IndSomaPISSTToStr, StrToIndSomaPISST,
                                  {{indSomaPISSTNenhum, ""}, {indSomaPISST0, "0"}, {indSomaPISST1, "1"}},
                                  indSomaPISSTNenhum, "2");
    ExpectCodes<TpcnIndSomaCOFINSST>(IndSomaCOFINSSTToStr, StrToIndSomaCOFINSST,
                                     {{indSomaCOFINSSTNenhum, ""}, {indSomaCOFINSST0, "0"}, {indSomaCOFINSST1, "1"}},
                                     indSomaCOFINSSTNenhum, "2");
    ExpectCodes<TpcnISSQNcSitTrib>(ISSQNcSitTribToStr, StrToISSQNcSitTrib,
                                   {{cSitTribNenhum, ""}, {cSitTribN, "N"}, {cSitTribR, "R"}, {cSitTribS, "S"},
                                    {cSitTribI, "I"}},
                                   cSitTribNenhum, "X");
    ExpectCodes<TpcnIndISS>(IndISSToStr, StrToIndISS,
                            {{indISS1, "1"}, {indISS2, "2"}, {indISS3, "3"}, {indISS4, "4"}, {indISS5, "5"},
                             {indISS6, "6"}, {indISS7, "7"}},
                            indISS1, "8");
    ExpectCodes<TpcnIndIncentivo>(IndIncentivoToStr, StrToIndIncentivo,
                                  {{indIncentivo1, "1"}, {indIncentivo2, "2"}}, indIncentivo1, "3");
    // The fallback is cRegTrib0, listed last here, so an unknown regime reads as "0" and not as
    // the first listed value.
    ExpectCodes<TpcnRegTribISSQN>(RegTribISSQNToStr, StrToRegTribISSQN,
                                  {{cRegTrib1, "1"}, {cRegTrib2, "2"}, {cRegTrib3, "3"}, {cRegTrib4, "4"},
                                   {cRegTrib5, "5"}, {cRegTrib6, "6"}, {cRegTrib0, "0"}},
                                  cRegTrib0, "7");
    ExpectCodes<TpcnIndicadorProcesso>(IndProcToStr, StrToIndProc,
                                       {{indProc0, "0"}, {indProc1, "1"}, {indProc2, "2"}, {indProc3, "3"},
                                        {indProc9, "9"}},
                                       indProc0, "4");
    // These codes are written without a leading zero, "1" up to "13", unlike the two-digit tax
    // situations above.
    ExpectCodes<TpcnTipoViaTransp>(TipoViaTranspToStr, StrToTipoViaTransp,
                                   {{tpViaTransp1, "1"}, {tpViaTransp2, "2"}, {tpViaTransp3, "3"},
                                    {tpViaTransp4, "4"}, {tpViaTransp5, "5"}, {tpViaTransp6, "6"},
                                    {tpViaTransp7, "7"}, {tpViaTransp8, "8"}, {tpViaTransp9, "9"},
                                    {tpViaTransp10, "10"}, {tpViaTransp11, "11"}, {tpViaTransp12, "12"},
                                    {tpViaTransp13, "13"}},
                                   tpViaTransp1, "14");
    ExpectCodes<TpcnTipoIntermedio>(TipoIntermedioToStr, StrToTipoIntermedio,
                                    {{tpIntermedio1, "1"}, {tpIntermedio2, "2"}, {tpIntermedio3, "3"}},
                                    tpIntermedio1, "4");
    // Descriptions are compared exactly, accents included, so the text encoding of this source has
    // to agree with that of the tested strings.
    EXPECT_EQ(IndProcToDescricao(indProc0), "SEFAZ");
    EXPECT_EQ(IndProcToDescricao(indProc1), "JUSTIÇA FEDERAL");
    EXPECT_EQ(IndProcToDescricao(indProc2), "JUSTIÇA ESTADUAL");
    EXPECT_EQ(IndProcToDescricao(indProc3), "SECEX / RFB");
    EXPECT_EQ(IndProcToDescricao(indProc9), "OUTROS");
}

TEST(TaxCodes, ThePublishedListsAProductMayCarry) {
    // Joins the codes in list order, each followed by a space, so one comparison covers content,
    // order and number of rows. The expected texts end in a space for that reason. The check
    // inside has to be an EXPECT: an ASSERT returns without a value and would not compile in a
    // lambda that returns a string.
    auto codesOf = [](std::span<const codes::CodeText> list) {
        std::string joined;
        for (const auto& row : list) {
            EXPECT_FALSE(row.description.empty()) << row.code;
            joined += std::string(row.code) + " ";
        }
        return joined;
    };
    // the program's own values (empty, partition, repasse, 45, 80, 81, 9) are no published choice
    EXPECT_EQ(codesOf(OrigDescricoes()), "0 1 2 3 4 5 6 7 8 ");
    EXPECT_EQ(codesOf(CSTICMSDescricoes()), "00 10 20 30 40 41 50 51 60 70 90 ");
    EXPECT_EQ(codesOf(CSOSNDescricoes()), "101 102 103 201 202 203 300 400 500 900 ");
    // One list serves both taxes. Its size equals the 33 codes tested above, and its ends are
    // compared through the two writers, the first row with the PIS one and the last with the
    // COFINS one.
    EXPECT_EQ(CSTPISCOFINSDescricoes().size(), 33u);
    EXPECT_EQ(CSTPISCOFINSDescricoes().front().code, CSTPISToStr(pis01));
    EXPECT_EQ(CSTPISCOFINSDescricoes().back().code, CSTCOFINSToStr(cofins99));

    EXPECT_EQ(codes::DescriptionOfCode(CSTICMSDescricoes(), "41"), "Não tributada");
    EXPECT_EQ(codes::DescriptionOfCode(CSOSNDescricoes(), "300"), "Imune");
    // "45" is readable as cst45 but has no row in the list, so the lookup gives an empty text. An
    // empty description therefore does not mean that the code is invalid.
    EXPECT_EQ(codes::DescriptionOfCode(CSTICMSDescricoes(), "45"), "");
    EXPECT_EQ(codes::DescriptionOfCode(CSTPISCOFINSDescricoes(), "49"), "Outras Operações de Saída");
}

TEST(PaymentCodes, MeansBothWaysWithDescriptions) {
    struct Case {
        TpcnFormaPagamento value;
        std::string_view code, description;
    };
    const Case cases[] = {{fpDinheiro, "01", "Dinheiro"},
                          {fpCheque, "02", "Cheque"},
                          {fpCartaoCredito, "03", "Cartão de Crédito"},
                          {fpCartaoDebito, "04", "Cartão de Débito"},
                          {fpCreditoLoja, "05", "Crédito Loja"},
                          {fpValeAlimentacao, "10", "Vale Alimentação"},
                          {fpValeRefeicao, "11", "Vale Refeição"},
                          {fpValePresente, "12", "Vale Presente"},
                          {fpValeCombustivel, "13", "Vale Combustível"},
                          {fpDuplicataMercantil, "14", "Duplicata Mercantil"},
                          {fpBoletoBancario, "15", "Boleto Bancário"},
                          {fpDepositoBancario, "16", "Deposito Bancário"},
                          {fpPagamentoInstantaneo, "17", "Pagamento Instantâneo (PIX)"},
                          {fpTransferenciaBancaria, "18", "Transferência Bancária"},
                          {fpProgramaFidelidade, "19", "Programa Fidelidade"},
                          {fpSemPagamento, "90", "Sem Pagamento"},
                          {fpRegimeEspecialNFF, "98", "Regime Especial NFF"},
                          {fpOutro, "99", "Outro"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code));
        EXPECT_EQ(FormaPagamentoToStr(c.value), c.code);
        // The second argument is a caller's own description. Left empty, even fpOutro gives its
        // standard text.
        EXPECT_EQ(FormaPagamentoToDescricao(c.value, ""), c.description);
        bool ok = false;
        EXPECT_EQ(StrToFormaPagamento(ok, c.code), c.value);
        EXPECT_TRUE(ok);
    }
    // The flag is set to true again on every pass, so each of the three texts has to clear it by
    // itself. "1" is not taken for "01", and an empty text is an error here, unlike for the card
    // brand below.
    for (std::string_view unknown : {"6", "1", ""}) {
        bool ok = true;
        EXPECT_EQ(StrToFormaPagamento(ok, unknown), fpDinheiro);
        EXPECT_FALSE(ok);
    }
    // The caller's text replaces the standard one for fpOutro, while fpDinheiro ignores it and
    // keeps "Dinheiro".
    EXPECT_EQ(FormaPagamentoToDescricao(fpOutro, "Convênio"), "Convênio");
    EXPECT_EQ(FormaPagamentoToDescricao(fpDinheiro, "Convênio"), "Dinheiro");
}

TEST(PaymentCodes, CardBrandsAndTheNoBrandValue) {
    // Listed in the declared order of TpcnBandeiraCartao, since the loop casts the position to the
    // brand. Adding a name also means raising the loop bound of 27.
    const std::string_view names[] = {"Visa",       "MasterCard", "AmericanExpress", "Sorocred",  "Diners Club",
                                      "Elo",        "Hipercard",  "Aura",            "Cabal",     "Alelo",
                                      "BanesCard",  "CalCard",    "Credz",           "Discover",  "GoodCard",
                                      "GreenCard",  "Hiper",      "JcB",             "Mais",      "MaxVan",
                                      "Policard",   "RedeCompras", "Sodexo",         "ValeCard",  "Verocheque",
                                      "VR",         "Ticket"};
    for (int i = 0; i < 27; ++i) {
        const auto brand = static_cast<TpcnBandeiraCartao>(i);
        // The code is the position plus one, padded to two digits: position 0 gives "01", 8 gives
        // "09", 9 gives "10" and 26 gives "27".
        const std::string code = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        SCOPED_TRACE(code);
        EXPECT_EQ(BandeiraCartaoToStr(brand), code);
        EXPECT_EQ(BandeiraCartaoToDescricao(brand), names[i]);
        bool ok = false;
        EXPECT_EQ(StrToBandeiraCartao(ok, code), brand);
        EXPECT_TRUE(ok);
    }
    bool ok = false;
    // The catch-all brand lies outside the consecutive run, so it is tested by name and not by
    // position.
    EXPECT_EQ(StrToBandeiraCartao(ok, "99"), bcOutros);
    EXPECT_EQ(BandeiraCartaoToStr(bcOutros), "99");
    EXPECT_EQ(BandeiraCartaoToDescricao(bcOutros), "Outros");
    // An empty text is a successful read that means no brand, and writing that value gives an
    // empty text again.
    EXPECT_EQ(StrToBandeiraCartao(ok, ""), bcNenhuma);
    EXPECT_TRUE(ok);
    // Pins the number itself, well apart from the 0 to 26 cast in the loop, so a renumbering that
    // moves this value fails here.
    EXPECT_EQ(static_cast<int>(bcNenhuma), 255);
    EXPECT_EQ(BandeiraCartaoToStr(bcNenhuma), "");
    EXPECT_EQ(BandeiraCartaoToDescricao(bcNenhuma), "");
    // "28" is the first code after the run. It reads as the first brand, just as "01" would, and
    // only the flag tells them apart.
    EXPECT_EQ(StrToBandeiraCartao(ok, "28"), bcVisa);
    EXPECT_FALSE(ok);
    ExpectCodes<TpcnTipoIntegracao>(TpIntegraToStr, StrToTpIntegra,
                                    {{tpIntegraNenhum, ""}, {tpIntegra1, "1"}, {tpIntegra2, "2"}}, tpIntegraNenhum, "3");
}

// These two lookups have no flag. An unknown state gives -1 and an unknown number gives an empty
// text, so callers must test the result before they use it.
TEST(StateTable, LettersAndCodesExactly) {
    EXPECT_EQ(UFtoCUF("SP"), 35);
    EXPECT_EQ(CUFtoUF(35), "SP");
    EXPECT_EQ(UFtoCUF("AC"), 12);
    EXPECT_EQ(UFtoCUF("TO"), 17);
    // Letters must be capitals: "sp" is refused, whereas the ICMS reader above accepts either
    // case.
    for (std::string_view uf : {"sp", "XX", "", "EX"}) EXPECT_EQ(UFtoCUF(uf), -1) << uf;
    EXPECT_EQ(CUFtoUF(0), "");
    EXPECT_EQ(CUFtoUF(99), "");
    EXPECT_EQ(CUFtoUF(91), "");
}

TEST(ManifestAndDistributionCodes, EveryCodeBothWaysAndTheFallback) {
    // The two-digit codes need their zero: "6" is unknown although "06" is in the table.
    ExpectCodes<TpcnTipoRodado>(TpRodToStr, StrToTpRod,
                                {{tpRod00, "00"}, {tpRod01, "01"}, {tpRod02, "02"}, {tpRod03, "03"},
                                 {tpRod04, "04"}, {tpRod05, "05"}, {tpRod06, "06"}},
                                tpRod00, "6");
    ExpectCodes<TpcnTipoCarroceria>(TpCarToStr, StrToTpCar,
                                    {{tpCar00, "00"}, {tpCar01, "01"}, {tpCar02, "02"}, {tpCar03, "03"},
                                     {tpCar04, "04"}, {tpCar05, "05"}},
                                    tpCar00, "06");
    ExpectCodes<TpcnTipoProprietario>(TpPropToStr, StrToTpProp, {{tpProp0, "0"}, {tpProp1, "1"}, {tpProp2, "2"}},
                                      tpProp0, "3");
    ExpectCodes<TpcnUnidadeMedida>(UnidMedToStr, StrToUnidMed,
                                   {{cUnid00, "00"}, {cUnid01, "01"}, {cUnid02, "02"}, {cUnid03, "03"},
                                    {cUnid04, "04"}, {cUnid05, "05"}},
                                   cUnid00, "1");
    ExpectCodes<TpcnUnidTransporte>(UnidTranspToStr, StrToUnidTransp,
                                    {{tpUnidTransp1, "1"}, {tpUnidTransp2, "2"}, {tpUnidTransp3, "3"},
                                     {tpUnidTransp4, "4"}, {tpUnidTransp5, "5"}, {tpUnidTransp6, "6"},
                                     {tpUnidTransp7, "7"}},
                                    tpUnidTransp1, "8");
    ExpectCodes<TpcnUnidCarga>(UnidCargaToStr, StrToUnidCarga,
                               {{tpUnidCarga1, "1"}, {tpUnidCarga2, "2"}, {tpUnidCarga3, "3"}, {tpUnidCarga4, "4"}},
                               tpUnidCarga1, "5");
    ExpectCodes<TpcnTipoNavegacao>(TpNavToStr, StrToTpNav, {{tpNav0, "0"}, {tpNav1, "1"}}, tpNav0, "2");
    // Unknown text reads as indicador1, not indicador0, so a caller that ignores the flag gets "1"
    // from something like "S".
    ExpectCodes<TpcnIndicador>(IndicadorToStr, StrToIndicador, {{indicador1, "1"}, {indicador0, "0"}}, indicador1, "S");
    ExpectCodes<TpcnSituacaoDFe>(SituacaoDFeToStr, StrToSituacaoDFe,
                                 {{cSitNFe1, "1"}, {cSitNFe2, "2"}, {cSitNFe3, "3"}, {cSitNFe4, "4"}}, cSitNFe1, "5");
    // Only the reader is tested for this type. The successful read comes first, so the failed one
    // has to turn the flag from true to false. "6" gives modal01, not modal06.
    bool ok = false;
    EXPECT_EQ(StrToModal(ok, "06"), modal06);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToModal(ok, "6"), modal01);
    EXPECT_FALSE(ok);
}

// The reader drops the part from the underscore on, puts "sch" in front unless the name already
// has it, and matches the result without regard to case. So "RESEVENTO_v1.01.xsd" becomes
// "schRESEVENTO" and matches schresEvento. The version plays no part, as "v1.00" and "v9.99" of
// the same schema show.
TEST(ManifestAndDistributionCodes, SchemaOfADistributedDocument) {
    struct Case {
        std::string_view text;
        TSchemaDFe value;
    };
    const Case cases[] = {{"procEventoNFe_v1.00.xsd", schprocEventoNFe},
                          {"procEventoNFe_v9.99.xsd", schprocEventoNFe},
                          {"RESEVENTO_v1.01.xsd", schresEvento},
                          {"resNFe", schresNFe},
                          {"schresNFe", schresNFe},
                          {"resNFe_v1.01.xsd", schresNFe},
                          {"procGTVe_v3.00.xsd", schprocGTVe}};
    for (const auto& c : cases) EXPECT_EQ(StrToSchemaDFe(c.text), c.value) << c.text;

    // Turns the outcome into text, so that a call that does not throw fails the comparison with
    // "(no error)" in place of a message.
    auto message = [](std::string_view text) {
        try {
            StrToSchemaDFe(text);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    };
    // The message quotes the name as built, not the input. The test for an existing prefix is
    // case-sensitive, so "SCH" is not recognised and a second prefix is added, giving a name that
    // matches nothing.
    EXPECT_EQ(message("SCHresNFe_v1.01.xsd"), "\"schSCHresNFe\" não é um valor TSchemaDFe válido.");
    // With nothing before the underscore only the prefix remains, the same as for an empty input
    // below.
    EXPECT_EQ(message("_v1.01.xsd"), "\"sch\" não é um valor TSchemaDFe válido.");
    EXPECT_EQ(message(""), "\"sch\" não é um valor TSchemaDFe válido.");
}
