// The manifest's code tables, both ways, with their fallbacks.

#include <gtest/gtest.h>

#include "dfe/mdfe/pmdfeConversaoMDFe.h"
#include "dfe/nfe/ExpectCodes.h"

namespace qk::mdfe {
namespace {

using test::ExpectCodes;

// Each call hands ExpectCodes the two converters of one table, its pairs of member and code, the
// member expected for an unknown code, and a sample of such a code. A new enum member needs its
// pair added here, and a new code must not equal the sample, or the fallback case stops being one.
TEST(MDFeCodes, EveryCodeBothWaysAndTheFallback) {
    ExpectCodes<TTipoEmitenteMDFe>(TpEmitenteToStr, StrToTpEmitente,
                                   {{emPrestadorServico, "1"}, {emCargaPropria, "2"}, {emCTeGlobalizado, "3"}},
                                   emPrestadorServico, "4");
    // The fallback is a valid member too, so "rodo" gives mdlRodoviario just as "1" does; only the
    // flag tells them apart.
    ExpectCodes<TModalMDFe>(ModalToStr, StrToModal,
                            {{mdlRodoviario, "1"}, {mdlAereo, "2"}, {mdlAquaviario, "3"}, {mdlFerroviario, "4"}},
                            mdlRodoviario, "rodo");
    // The rejected sample is the tail of a member's name: codes are matched, names are not.
    ExpectCodes<TTipoTransportadorMDFe>(TpTranspToStr, StrToTpTransp,
                                        {{ttNaoInformado, "0"}, {ttETC, "1"}, {ttTAC, "2"}, {ttCTC, "3"}},
                                        ttNaoInformado, "ETC");
    ExpectCodes<TResponsavelSeguroMDFe>(RspSeguroToStr, StrToRspSeguro, {{rsEmitente, "1"}, {rsTomadorServico, "2"}},
                                        rsEmitente, "0");
    // Codes are compared as text with their leading zero, so "1" is unknown although "01" is the
    // first entry.
    ExpectCodes<TTipoCargaMDFe>(TpCargaToStr, StrToTpCarga,
                                {{tcGranelSolido, "01"}, {tcGranelLiquido, "02"}, {tcFrigorificada, "03"},
                                 {tcConteinerizada, "04"}, {tcCargaGeral, "05"}, {tcNeogranel, "06"},
                                 {tcPerigosaGranelSolido, "07"}, {tcPerigosaGranelLiquido, "08"},
                                 {tcPerigosaFrigorificada, "09"}, {tcPerigosaConteinerizada, "10"},
                                 {tcPerigosaCargaGeral, "11"}},
                                tcGranelSolido, "1");
    ExpectCodes<TIndPagMDFe>(IndPagToStr, StrToIndPag, {{ipgVista, "0"}, {ipgPrazo, "1"}}, ipgVista, "2");
    // The codes jump from "03" to "99", and "04" falls in that gap.
    ExpectCodes<TTipoComponenteMDFe>(TpCompToStr, StrToTpComp,
                                     {{tcpValePedagio, "01"}, {tcpImpostos, "02"}, {tcpDespesas, "03"},
                                      {tcpOutros, "99"}},
                                     tcpValePedagio, "04");
    // Here the empty code belongs to the second member, so an unknown "2" falls back to iadSim and
    // not to iadNaoInformado.
    ExpectCodes<TIndAltoDesempMDFe>(IndAltoDesempToStr, StrToIndAltoDesemp, {{iadSim, "1"}, {iadNaoInformado, ""}},
                                    iadSim, "2");
    ExpectCodes<TTipoValePedagioMDFe>(TpValePedToStr, StrToTpValePed,
                                      {{tvpNenhum, ""}, {tvp01, "01"}, {tvp02, "02"}, {tvp03, "03"}}, tvpNenhum, "04");
    // The numbering has holes, and "05" is one of them: it must not slip to a neighbour such as
    // ccv04 or ccv06.
    ExpectCodes<TCategCombVeicMDFe>(CategCombVeicToStr, StrToCategCombVeic,
                                    {{ccvNenhuma, ""}, {ccv02, "02"}, {ccv04, "04"}, {ccv06, "06"}, {ccv07, "07"},
                                     {ccv08, "08"}, {ccv10, "10"}, {ccv11, "11"}, {ccv12, "12"}, {ccv13, "13"},
                                     {ccv14, "14"}},
                                    ccvNenhuma, "05");
    ExpectCodes<TTipoAntecipacaoMDFe>(TpAntecipToStr, StrToTpAntecip,
                                      {{tanNenhum, ""}, {tan0, "0"}, {tan1, "1"}, {tan2, "2"}}, tanNenhum, "3");
    // These codes are service names, and lmEvento's has no MDFe prefix, so a name can't be built
    // from a common pattern.
    ExpectCodes<TLayOutMDFe>(LayOutToServico, ServicoToLayOut,
                             {{lmRecepcao, "MDFeRecepcao"}, {lmRetRecepcao, "MDFeRetRecepcao"},
                              {lmConsulta, "MDFeConsultaProtocolo"}, {lmStatusServico, "MDFeStatusServico"},
                              {lmEvento, "RecepcaoEvento"}, {lmConsNaoEnc, "MDFeConsNaoEnc"},
                              {lmDistDFeInt, "MDFeDistDFeInt"}, {lmRecepcaoSinc, "MDFeRecepcaoSinc"}},
                             lmRecepcao, "NFeAutorizacao");
}

TEST(MDFeCodes, TheEmptyCodeIsAMemberOfItsOwn) {
    // An absent element reads as "not informed" and says so with the flag set.
    bool ok = false;
    EXPECT_EQ(StrToIndAltoDesemp(ok, ""), iadNaoInformado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCategCombVeic(ok, "14"), ccv14);
    EXPECT_TRUE(ok);
    // A table without an empty code falls back to its first member.
    EXPECT_EQ(StrToModal(ok, "0"), mdlRodoviario);
    // The value alone would look like a genuine "1"; a caller has to read the flag to notice the
    // fallback.
    EXPECT_FALSE(ok);
    EXPECT_EQ(RspSeguroToDescription(rsTomadorServico), "TOMADOR SERVICO");
    // The accented letter makes this comparison depend on encoding: this literal and the table's
    // text must have the same bytes.
    EXPECT_EQ(TpCargaToDescription(tcPerigosaGranelLiquido), "Perigosa (granel líquido)");
    // This direction has no flag, so a value outside the table shows up as an empty string, which
    // is not a code of this table.
    EXPECT_EQ(ModalToStr(static_cast<TModalMDFe>(9)), "");
}

TEST(MDFeCodes, SchemasVersionsAndModalVersion) {
    EXPECT_EQ(SchemaMDFeToStr(schevEncMDFe), "evEncMDFe");
    EXPECT_EQ(SchemaMDFeToStr(schErro), "Erro");
    EXPECT_EQ(SchemaMDFeToStr(schmdfeModalRodoviario), "mdfeModalRodoviario");
    EXPECT_EQ(SchemaMDFeToStr(schevAlteracaoPagtoServMDFe), "evAlteracaoPagtoServMDFe");
    EXPECT_EQ(LayOutToSchema(lmRecepcaoSinc), schMDFe);
    EXPECT_EQ(LayOutToSchema(lmEvento), schEventoMDFe);
    EXPECT_EQ(LayOutToSchema(lmConsNaoEnc), schconsMDFeNaoEnc);
    // A layout with no schema gives schErro, the member whose text is "Erro" above.
    EXPECT_EQ(LayOutToSchema(static_cast<TLayOutMDFe>(8)), schErro);

    struct Case {
        double number;
        TVersaoMDFe value;
        bool ok;
    };
    // Only the first row names Case, because the list's type is deduced from it. The numbers must
    // match a version: 3.1 is not cut down to 3.0 but falls back to ve100 with the flag false.
    for (const Case& c : {Case{1.0, ve100, true}, {3.0, ve300, true}, {2.0, ve100, false}, {3.1, ve100, false},
                          {0.0, ve100, false}}) {
        // Starting from the opposite of the expected flag makes a converter that never writes it
        // fail on every row.
        bool ok = !c.ok;
        EXPECT_EQ(DblToVersaoMDFe(ok, c.number), c.value) << c.number;
        EXPECT_EQ(ok, c.ok) << c.number;
    }
    EXPECT_DOUBLE_EQ(VersaoMDFeToDbl(ve300), 3.0);
    EXPECT_DOUBLE_EQ(VersaoMDFeToDbl(ve100), 1.0);
    // An unknown version becomes 0.0, which the loop above shows is refused on the way back.
    EXPECT_DOUBLE_EQ(VersaoMDFeToDbl(static_cast<TVersaoMDFe>(5)), 0.0);
    EXPECT_EQ(ModalVersaoToStr(ve300, mdlFerroviario), "3.00");
    EXPECT_EQ(ModalVersaoToStr(ve100, mdlRodoviario), "1.00");
    // The version text needs a known modal as well: ve300 gives "3.00" for mdlFerroviario but an
    // empty string here.
    EXPECT_EQ(ModalVersaoToStr(ve300, static_cast<TModalMDFe>(4)), "");
}

TEST(MDFeCodes, EventCodesAndTheirRegistration) {
    struct Case {
        std::string_view code;
        TpcnTipoEvento value;
        bool ok;
    };
    // teNaoMapeado has a code of its own, so "-99999" succeeds while "110110" and the empty string
    // return the same member with the flag false. The prefix counts too: "110112" and "310112" are
    // different events.
    for (const Case& c : {Case{"110111", teCancelamento, true}, {"110112", teEncerramento, true},
                          {"110114", teInclusaoCondutor, true}, {"110115", teEvento110115, true},
                          {"110116", teEvento110116, true}, {"310112", teEncerramentoFisco, true},
                          {"510620", teRegistroPassagemBRId, true}, {"110117", teEvento110117, true},
                          {"110118", teEvento110118, true}, {"-99999", teNaoMapeado, true},
                          {"110110", teNaoMapeado, false}, {"", teNaoMapeado, false}}) {
        bool ok = !c.ok;
        EXPECT_EQ(StrToTpEventoMDFe(ok, c.code), c.value) << c.code;
        EXPECT_EQ(ok, c.ok) << c.code;
    }
    // Registered at start-up: a caller that knows only the document's name.
    bool ok = false;
    // This lookup has to stay ahead of the explicit registration below, or it would no longer show
    // that start-up registration is enough.
    EXPECT_EQ(pcnConversao::StrToTpEventoDFe(ok, "110112", "mdfe"), teEncerramento);
    EXPECT_TRUE(ok);
    RegisterMDFeEventConverter();
    // The name is now in mixed case, where the first lookup used "mdfe". The flag is still true
    // from that lookup, so reading false proves this call wrote it.
    EXPECT_EQ(pcnConversao::StrToTpEventoDFe(ok, "110110", "MDFe"), teNaoMapeado);
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace qk::mdfe
