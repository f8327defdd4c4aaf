/*
 * Checks the conversions between the note's enumerations and the codes, texts, event types and
 * schema names that stand for them. Two-way tables go through ExpectCodes, which wants a row to
 * hold in both directions; one-way tables are compared with literal texts. Event types are also
 * read by document name, through converters that must be registered first. The last test lists the
 * schema folders on disk and looks up the names the tables give among the files found there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "dfe/nfe/ExpectCodes.h"
#include "dfe/runtime/pcnConversao.h"
#include "dfe/nfe/pcnConversaoNFe.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

using namespace qk;
using namespace qk::pcnConversao;
using namespace qk::pcnConversaoNFe;

using qk::test::ExpectCodes;

// A code shared by two values can't be listed here, because it has to read back as its own row.
// The last argument of a call must lie outside its table. The fallback isn't always the lowest
// code: TpOp falls back to tpOp1 although "0" is a row.
TEST(NFeCodes, EveryCodeBothWaysAndTheFallback) {
    ExpectCodes<TpcnModeloDF>(ModeloDFToStr, StrToModeloDF, {{moNFe, "55"}, {moNFCe, "65"}}, moNFe, "57");
    ExpectCodes<TpcnFinNFe>(FinNFeToStr, StrToFinNFe, {{finNFe1, "1"}, {finNFe2, "2"}, {finNFe3, "3"}, {finNFe4, "4"}},
                            finNFe1, "5");
    // The empty code is a row of its own: "" reads as indIntermedNenhum with the flag set, while
    // "2" gives the same value with the flag cleared. Only the flag tells an absent code from a
    // bad one.
    ExpectCodes<TpcnIndIntermed>(IndIntermedToStr, StrToIndIntermed,
                                 {{indIntermedNenhum, ""}, {indIntermed0, "0"}, {indIntermed1, "1"}},
                                 indIntermedNenhum, "2");
    ExpectCodes<TpcnTpAutorizacao>(TpAutorizacaoToStr, StrToTpAutorizacao,
                                   {{tpAutorizacao0, "0"}, {tpAutorizacao1, "1"}}, tpAutorizacao0, "2");
    ExpectCodes<TpcnTpOp>(TpOpToStr, StrToTpOp, {{tpOp1, "1"}, {tpOp2, "2"}, {tpOp3, "3"}, {tpOp0, "0"}}, tpOp1, "4");
    ExpectCodes<TpcnCondVeic>(CondVeicToStr, StrToCondVeic, {{condVeic1, "1"}, {condVeic2, "2"}, {condVeic3, "3"}},
                              condVeic1, "4");
    ExpectCodes<TpcnTpArma>(TpArmaToStr, StrToTpArma, {{tpArma0, "0"}, {tpArma1, "1"}}, tpArma0, "2");
    // Here the empty code and the fallback differ: "" reads as indEscalaNenhum, but "X" gives
    // indEscalaS. The letters also give the lower-case pass of ExpectCodes something to do, as "s"
    // must read like "S".
    ExpectCodes<TpcnIndEscala>(IndEscalaToStr, StrToIndEscala,
                               {{indEscalaS, "S"}, {indEscalaN, "N"}, {indEscalaNenhum, ""}}, indEscalaS, "X");
    // The codes jump from 4 to 9 and "5" falls in that gap: a reader that took the digit as a
    // position in this table would return modFrete9.
    ExpectCodes<TpcnModFrete>(ModFreteToStr, StrToModFrete,
                              {{modFrete0, "0"}, {modFrete1, "1"}, {modFrete2, "2"}, {modFrete3, "3"},
                               {modFrete4, "4"}, {modFrete9, "9"}},
                              modFrete0, "5");
    // Codes are matched as text and not as numbers: "8" is refused even though "08" is a row.
    ExpectCodes<TpcnTpAto>(TpAtoToStr, StrToTpAto, {{tpAtoNenhum, ""}, {tpAto08, "08"}, {tpAto10, "10"}, {tpAto12, "12"}},
                           tpAtoNenhum, "8");
    EXPECT_EQ(ModeloDFToPrefixo(moNFe), "NFe");
    EXPECT_EQ(ModeloDFToPrefixo(moNFCe), "NFCe");
}

TEST(NFeCodes, Versions) {
    struct Case {
        TpcnVersaoDF value;
        std::string_view code;
        double number;
    };
    for (const Case& c : {Case{ve200, "2.00", 2.0}, {ve300, "3.00", 3.0}, {ve310, "3.10", 3.1}, {ve400, "4.00", 4.0}}) {
        EXPECT_EQ(VersaoDFToStr(c.value), c.code);
        EXPECT_DOUBLE_EQ(VersaoDFToDbl(c.value), c.number);
    }
    struct Range {
        double number;
        TpcnVersaoDF value;
    };
    // A number picks the highest version that doesn't exceed it: 3.99 gives ve310, 3.05 gives
    // ve300 and 4.01 gives ve400. Numbers under 2.0 still end at ve200 with the flag set, even 0
    // and -1.
    for (const Range& r : {Range{4.0, ve400}, {4.01, ve400}, {3.1, ve310}, {3.99, ve310}, {3.05, ve300}, {3.0, ve300},
                           {2.0, ve200}, {1.1, ve200}, {0.0, ve200}, {-1.0, ve200}}) {
        bool ok = false;
        EXPECT_EQ(DblToVersaoDF(ok, r.number), r.value) << r.number;
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    // NaN compares false with every number, so no threshold can place it. It clears the flag and
    // gives ve310, not the ve200 that low numbers get.
    EXPECT_EQ(DblToVersaoDF(ok, std::nan("")), ve310);
    EXPECT_FALSE(ok);
    EXPECT_EQ(VersaoQrCodeToStr(veqr000), "0");
    EXPECT_EQ(VersaoQrCodeToStr(veqr200), "2");
    EXPECT_DOUBLE_EQ(VersaoQrCodeToDbl(veqr000), 0);
    EXPECT_DOUBLE_EQ(VersaoQrCodeToDbl(veqr100), 1);
    EXPECT_DOUBLE_EQ(VersaoQrCodeToDbl(veqr200), 2);
}

// A known code is followed by a dash and its text, an undefined one directly by the text, as in
// "7NÃO DEFINIDO". Colour and species codes are padded only when found: "1" becomes "01-AMARELO",
// while species 8 stays "8NÃO DEFINIDA". The VIN letter is case sensitive, and an unknown one is
// left out of the text. Freight texts depend on the layout version too: modFrete0 is the sender in
// ve400 and the issuer in ve200.
TEST(DanfeTexts, NumberCodedTablesAndTheirUndefinedTexts) {
    struct Case {
        std::string got, expected;
    };
    const Case cases[] = {
        {VeicRestricaoToDescricao(0), "0-NÃO HÁ"},
        {VeicRestricaoToDescricao(4), "4-PENHOR DE VEÍCULOS"},
        {VeicRestricaoToDescricao(9), "9-OUTRAS"},
        {VeicRestricaoToDescricao(7), "7NÃO DEFINIDO"},
        {VeicRestricaoToDescricao(-1), "-1NÃO DEFINIDO"},
        {VeicCorToDescricao("01"), "01-AMARELO"},
        {VeicCorToDescricao("1"), "01-AMARELO"},
        {VeicCorToDescricao("16"), "16-FANTASIA"},
        {VeicCorToDescricao("99"), "99NÃO DEFINIDA"},
        {VeicCorToDescricao("AB"), "ABNÃO DEFINIDA"},
        {VeicEspecieToDescricao(5), "05-TRAÇÃO"},
        {VeicEspecieToDescricao(8), "8NÃO DEFINIDA"},
        {VeicTipoToDescricao(6), "06-AUTOMÓVEL"},
        {VeicTipoToDescricao(26), "26-MOTOR-CASA"},
        {VeicTipoToDescricao(27), "27NÃO DEFINIDO"},
        {VeicCombustivelToDescricao("18"), "18-GASOLINA/ELÉTRICO"},
        {VeicCombustivelToDescricao("10"), "10-DIESEL / GNC"},
        {VeicCombustivelToDescricao(""), "NÃO DEFINIDO"},
        {VeicCombustivelToDescricao("19"), "19NÃO DEFINIDO"},
        {VeicVINToDescricao("R"), "R-REMARCADO"},
        {VeicVINToDescricao("N"), "N-NORMAL"},
        {VeicVINToDescricao("r"), "NÃO DEFINIDA"},
        {VeicCondicaoToDescricao(condVeic3), "3-SEMI-ACABADO"},
        {VeicTpOpToDescricao(tpOp2), "2-FAT. DIRETO CONS. FINAL"},
        {VeicTpOpToDescricao(tpOp0), "0-OUTROS"},
        {TpArmaToDescricao(tpArma1), "1-USO RESTRITO"},
        {ModFreteToDescricao(modFrete0, ve400), "0 - REMETENTE"},
        {ModFreteToDescricao(modFrete0, ve200), "0 - EMITENTE"},
        {ModFreteToDescricao(modFrete1, ve400), "1 - DESTINATARIO"},
        {ModFreteToDescricao(modFrete1, ve310), "1 - DEST/REM"},
        {ModFreteToDescricao(modFrete9, ve300), "9 - SEM FRETE"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(EventTypes, CodesNamesAndAuthors) {
    EXPECT_EQ(TpEventoToStr(teCTeAutorizado), "000000");
    EXPECT_EQ(TpEventoToStr(teNaoMapeado), "-99999");
    // Two event types write the same code, so the table can't be inverted: the NFe converter reads
    // "110112" as teCancelamentoPorSubstituicao, not as teEncerramento.
    EXPECT_EQ(TpEventoToStr(teEncerramento), "110112");
    EXPECT_EQ(TpEventoToStr(teCancelamentoPorSubstituicao), "110112");
    EXPECT_EQ(TpEventoToStr(teEvento110118), "110118");
    EXPECT_EQ(TpEventoToName(teComprEntregaNFe), "teComprEntregaNFe");
    EXPECT_EQ(TpEventoToName(teCancComprEntregaNFe), "CancComprEntregaNFe");
    EXPECT_EQ(TpEventoToName(teCancelamento), "Cancelamento");
    EXPECT_EQ(TpEventoToName(teEvento110180), "");
    // Walks the enumeration by ordinal up to teEvento110118. Codes must be six characters long,
    // which "-99999" also meets, sign and all; giving one more type in this range a name changes
    // the 62.
    int named = 0;
    for (int i = 0; i <= teEvento110118; ++i) {
        const auto type = static_cast<TpcnTipoEvento>(i);
        EXPECT_EQ(TpEventoToStr(type).size(), 6u) << i;
        named += TpEventoToName(type).empty() ? 0 : 1;
    }
    EXPECT_EQ(named, 62);
    ExpectCodes<TpcnTipoAutor>(TpAutorToStr, StrToTpAutor,
                               {{tpAutor1, "1"}, {tpAutor2, "2"}, {tpAutor3, "3"}, {tpAutor5, "5"}, {tpAutor6, "6"},
                                {tpAutor9, "9"}},
                               tpAutor1, "4");
}

TEST(EventTypes, NFeReadingAndTheRegistry) {
    struct Case {
        std::string_view code;
        TpcnTipoEvento value;
    };
    const Case cases[] = {{"-99999", teNaoMapeado}, {"110110", teCCe}, {"110111", teCancelamento},
                          {"110112", teCancelamentoPorSubstituicao}, {"110140", teEPECNFe},
                          {"111500", tePedProrrog1}, {"111501", tePedProrrog2}, {"111502", teCanPedProrrog1},
                          {"111503", teCanPedProrrog2}, {"210200", teManifDestConfirmacao},
                          {"210210", teManifDestCiencia}, {"210220", teManifDestDesconhecimento},
                          {"210240", teManifDestOperNaoRealizada}, {"610600", teRegistroCTe},
                          {"610614", teMDFeAutorizadoComCTe}, {"790700", teAverbacaoExportacao},
                          {"990900", teVistoriaSuframa}, {"990910", teConfInternalizacao},
                          {"110180", teEvento110180}, {"610554", teRegPasAutMDFeComCte},
                          {"610510", teRegPasNfeProMDFe}, {"610615", teCancelamentoMDFeAutComCTe},
                          {"610610", teMDFeAutorizado}, {"110130", teComprEntregaNFe},
                          {"110131", teCancComprEntregaNFe}, {"110150", teAtorInteressadoNFe},
                          {"610130", teComprEntregaCTe}, {"610131", teCancComprEntregaCTe},
                          {"610601", teCTeCancelado}};
    // This has to come before the loop: StrToTpEventoDFe finds its converter by document name, and
    // a name without one gives teNaoMapeado with the flag cleared, as "CTe" does at the end.
    RegisterNFeEventConverter();
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(StrToTpEventoNFe(ok, c.code), c.value) << c.code;
        EXPECT_TRUE(ok);
        ok = false;
        EXPECT_EQ(StrToTpEventoDFe(ok, c.code, "NFe"), c.value) << c.code;
        EXPECT_TRUE(ok);
    }
    // teNaoMapeado is a readable value, from "-99999" with the flag set, and also the fallback for
    // an unknown code, so callers must look at the flag.
    bool ok = true;
    EXPECT_EQ(StrToTpEventoNFe(ok, "110114"), teNaoMapeado);
    EXPECT_FALSE(ok);

    // The first registration of a name stays; names are compared in capitals.
    RegisterStrToTpEventoDFe([](bool& flag, std::string_view) { flag = true; return teGTV; }, "nfe");
    // The second converter answers teGTV to whatever it gets, so the value expected here shows
    // that the first one still serves the name in all three spellings.
    for (std::string_view name : {"nfe", "NFE", "NFe"}) {
        ok = false;
        EXPECT_EQ(StrToTpEventoDFe(ok, "110112", name), teCancelamentoPorSubstituicao) << name;
        EXPECT_TRUE(ok);
    }
    ok = true;
    EXPECT_EQ(StrToTpEventoDFe(ok, "110110", "CTe"), teNaoMapeado);
    EXPECT_FALSE(ok);
}

TEST(ServicesAndSchemas, ServiceNamesAndTheirSchemas) {
    bool ok = false;
    EXPECT_EQ(ServicoToLayOut(ok, "NfeStatusServico"), srvNfeStatusServico);
    EXPECT_TRUE(ok);
    // Three services write this same name, as the loop below shows, so reading it can return just
    // one of them and a round trip loses which it was.
    EXPECT_EQ(ServicoToLayOut(ok, "RecepcaoEvento"), srvRecepcaoEventoAN);
    EXPECT_EQ(ServicoToLayOut(ok, "Outro"), srvNfeRecepcao);
    EXPECT_FALSE(ok);
    for (auto s : {srvRecepcaoEvento, srvRecepcaoEventoUF, srvRecepcaoEventoAN}) {
        EXPECT_EQ(LayOutToServico(s), "RecepcaoEvento");
        EXPECT_EQ(LayOutToSchema(s), schenvEvento);
    }
    EXPECT_EQ(LayOutToServico(srvEventoEPEC), "EventoEPEC");
    EXPECT_EQ(LayOutToSchema(srvNfeAutorizacao), schNfe);
    EXPECT_EQ(LayOutToSchema(srvNfeRecepcao), schNfe);
    EXPECT_EQ(LayOutToSchema(srvNfeRetAutorizacao), schretEnviNFe);
    EXPECT_EQ(LayOutToSchema(srvNfeRetRecepcao), schconsReciNFe);
    EXPECT_EQ(SchemaNFeToStr(schconsStatServ), "consStatServ");
    EXPECT_EQ(SchemaNFeToStr(schNfe), "Nfe");
    EXPECT_EQ(TpEventoToSchemaPrefix(schEnvCCe), "e110110");
    EXPECT_EQ(TpEventoToSchemaPrefix(schenvEvento), "");
    int prefixed = 0;
    for (int i = 0; i <= schAtorInteressadoNFe; ++i)
        prefixed += TpEventoToSchemaPrefix(static_cast<TSchemaNFe>(i)).empty() ? 0 : 1;
    EXPECT_EQ(prefixed, 15);
}

// The stems must name the official schema files (compared without regard to
// case, as the file names are on disk here).
TEST(ServicesAndSchemas, StemsNameTheShippedSchemaFiles) {
    // A stem is the file name up to its first "_v", in lower case: consStatServ_v4.00.xsd would
    // give "consstatserv". Without "_v" the find returns npos and the whole name goes in,
    // extension included. Both folders share the one set.
    std::set<std::string> stems;
    for (const char* folder : {"nfe", "nfe-cancel"})
        for (const auto& entry : std::filesystem::directory_iterator(test::SchemaDir(folder))) {
            const std::string name = entry.path().filename().string();
            stems.insert(LowerCase(name.substr(0, name.find("_v"))));
        }
    ASSERT_FALSE(stems.empty());
    // A service inserted before srvEventoEPEC is picked up by this walk, so its schema must be in
    // the folders or the service must join the skip list below.
    for (int i = 0; i <= srvEventoEPEC; ++i) {
        const auto service = static_cast<TpcnServicoNFe>(i);
        const auto schema = LayOutToSchema(service);
        // The services the system sends have their message schema shipped.
        if (service == srvNfeConsultaCadastro || service == srvNfeCancelamento || service == srvNfeConsultaDest ||
            service == srvNfeDownloadNF || service == srvAdministrarCSCNFCe || service == srvEventoEPEC)
            continue;
        EXPECT_TRUE(stems.count(LowerCase(SchemaNFeToStr(schema)))) << SchemaNFeToStr(schema);
    }
    // The RecepcaoEvento services map to the common schenvEvento, so the loop above doesn't lead
    // to these four and they are looked up by their own stems.
    for (auto schema : {schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto, schEnvEPEC})
        EXPECT_TRUE(stems.count(LowerCase(SchemaNFeToStr(schema)))) << SchemaNFeToStr(schema);
    // Every event detail schema that is shipped is reached by its prefix.
    for (auto schema : {schcancNFe, schEnvCCe, schEnvEPEC, schManifDestConfirmacao, schManifDestCiencia,
                        schManifDestDesconhecimento, schManifDestOperNaoRealizada, schAtorInteressadoNFe})
        EXPECT_TRUE(stems.count(LowerCase(TpEventoToSchemaPrefix(schema)))) << TpEventoToSchemaPrefix(schema);
}
