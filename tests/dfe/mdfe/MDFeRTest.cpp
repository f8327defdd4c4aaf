// The reader's own rules: older layouts, the vehicle's state, the transport
// unit's quantity, what is not read, and the required attributes.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "MDFeSamples.h"
#include "dfe/mdfe/MDFeR.h"
#include "support/TestCertificates.h"

namespace qk::mdfe {
namespace {

using namespace samples;

// Builds the smallest manifest the tests need: ide goes into the identification, modal into
// infModal, and rest follows behind infModal. The Id is the same in every document, whatever ide
// says.
std::string Document(const std::string& version, const std::string& ide, const std::string& modal,
                     const std::string& rest = {}) {
    return "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"" + version +
           "\" Id=\"MDFe35240311222333000181580010000001231102030405\"><ide>" + ide + "</ide><infModal>" + modal +
           "</infModal>" + rest + "</infMDFe></MDFe>";
}

class ManifestReader : public ManifestTest {};

// Version 1.00 keeps its road data in other places: RNTRC and CIOT directly below rodo, and the
// vehicle as veicPrincipal, which is read into veicTracao. The payer of the toll is taken from
// CNPJPg.
TEST_F(ManifestReader, LayoutOneReadsItsOwnPlaces) {
    const std::string xml = Document(
        "1.00", "<tpTransp>1</tpTransp><indCanalVerde>1</indCanalVerde><modal>1</modal>",
        "<rodo><RNTRC>12345678</RNTRC><CIOT>123456789012</CIOT><veicPrincipal><placa>ABC1234</placa><tara>5000</tara>"
        "<condutor><xNome>JOSE</xNome><CPF>11144477735</CPF></condutor><tpRod>01</tpRod><tpCar>02</tpCar>"
        "<UF>SP</UF></veicPrincipal><valePed><disp><CNPJForn>11444777000161</CNPJForn><CNPJPg>11222333000181"
        "</CNPJPg><nCompra>77</nCompra></disp></valePed></rodo><aquav><CNPJAgeNav>11444777000161</CNPJAgeNav></aquav>",
        "<seg><nApol>1</nApol></seg><prodPred><xProd>SOJA</xProd></prodPred>");
    TMDFe m;
    Read(xml, m);
    EXPECT_DOUBLE_EQ(m.infMDFe.versao, 1.0);
    EXPECT_EQ(m.rodo.RNTRC, "12345678");
    EXPECT_EQ(m.rodo.CIOT, "123456789012");
    EXPECT_EQ(m.rodo.veicTracao.placa, "ABC1234");
    EXPECT_EQ(m.rodo.veicTracao.tpRod, tpRod01);
    EXPECT_EQ(m.rodo.veicTracao.UF, "SP");
    ASSERT_EQ(m.rodo.veicTracao.condutor.Count(), 1);
    ASSERT_EQ(m.rodo.valePed.disp.Count(), 1);
    EXPECT_EQ(m.rodo.valePed.disp.Items(0).CNPJPg, "11222333000181");
    EXPECT_EQ(m.rodo.valePed.disp.Items(0).nCompra, "77");
    EXPECT_EQ(m.aquav.CNPJAgeNav, "11444777000161");
    // The text does hold tpTransp, indCanalVerde, seg and prodPred. In this version they are
    // passed over, so the model keeps its defaults.
    EXPECT_EQ(m.Ide.tpTransp, ttNaoInformado);
    EXPECT_EQ(m.Ide.indCanalVerde, indicador0);
    EXPECT_EQ(m.seg.Count(), 0);
    EXPECT_EQ(m.prodPred.xProd, "");
}

TEST_F(ManifestReader, GreenChannelIsYesOnlyForOne) {
    // An absent element and a 0 both read as indicador0.
    for (const auto& [element, expected] : {std::pair<std::string, TpcnIndicador>{"", indicador0},
                                            {"<indCanalVerde>0</indCanalVerde>", indicador0},
                                            {"<indCanalVerde>1</indCanalVerde>", indicador1}}) {
        TMDFe m;
        Read(Document("3.00", element, ""), m);
        EXPECT_EQ(m.Ide.indCanalVerde, expected) << element;
    }
}

TEST_F(ManifestReader, AVehicleWithAnOwnerTakesOnlyTheStateAfterItsBodyType) {
    struct Case {
        const char* trailer;
        const char* uf;
    };
    // The owner has a state of its own, MG, ahead of the vehicle's. None of the cases may return
    // it.
    const char* owner = "<prop><CPF>11144477735</CPF><RNTRC>12345678</RNTRC><xNome>DONO</xNome><IE/>"
                        "<UF>MG</UF><tpProp>1</tpProp></prop>";
    // The percent sign marks where the owner goes. With an owner, the state counts only behind
    // tpCar: SP in the first case, empty in the second, where it stands too early. The third has
    // no owner and reads RJ.
    for (const Case& c : {Case{"<placa>A</placa><tara>1</tara>%<tpCar>01</tpCar><UF>SP</UF>", "SP"},
                          {"<placa>A</placa><UF>SP</UF><tara>1</tara>%<tpCar>01</tpCar>", ""},
                          {"<placa>A</placa><tara>1</tara><tpCar>01</tpCar><UF>RJ</UF>", "RJ"}}) {
        std::string trailer = c.trailer;
        // The case without an owner has no mark and stays as it is.
        if (const auto at = trailer.find('%'); at != std::string::npos) trailer.replace(at, 1, owner);
        TMDFe m;
        Read(Document("3.00", "", "<rodo><veicTracao><placa>T</placa></veicTracao><veicReboque>" + trailer +
                                      "</veicReboque></rodo>"),
             m);
        ASSERT_EQ(m.rodo.veicReboque.Count(), 1);
        EXPECT_EQ(m.rodo.veicReboque.Items(0).UF, c.uf) << c.trailer;
    }
}

// Cargo units have a qtdRat of the same name inside the transport unit, so the unit's own one must
// be told apart by its place behind them.
TEST_F(ManifestReader, TheUnitsOwnQuantityComesAfterItsCargoUnits) {
    const std::string cargo = "<infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>C1</idUnidCarga>"
                              "<qtdRat>2.25</qtdRat></infUnidCarga><infUnidCarga><tpUnidCarga>2</tpUnidCarga>"
                              "<idUnidCarga>C2</idUnidCarga><qtdRat>3.5</qtdRat></infUnidCarga>";
    struct Case {
        std::string unit;
        double own;
    };
    // With cargo units of 2.25 and 3.5, an own quantity of 1.5 reads as 1.5. Without one the
    // result is 0, not a value borrowed from a cargo unit. 0.12345 comes out with four decimals,
    // as 0.1235.
    for (const Case& c : {Case{cargo + "<qtdRat>1.5</qtdRat>", 1.5}, {cargo, 0.0}, {"<qtdRat>0.12345</qtdRat>", 0.1235}}) {
        const std::string xml = Document("3.00", "", "",
                                         "<infDoc><infMunDescarga><infNFe><chNFe>1</chNFe><infUnidTransp>"
                                         "<tpUnidTransp>1</tpUnidTransp><idUnidTransp>U</idUnidTransp>" +
                                             c.unit + "</infUnidTransp></infNFe></infMunDescarga></infDoc>");
        TMDFe m;
        Read(xml, m);
        const auto& units = m.infDoc.infMunDescarga.Items(0).infNFe.Items(0).infUnidTransp;
        ASSERT_EQ(units.Count(), 1) << c.unit;
        EXPECT_DOUBLE_EQ(units.Items(0).qtdRat.ToDouble(), c.own) << c.unit;
        // Only two of the cases have cargo units; for those, their quantities must survive beside
        // the unit's own.
        if (c.unit.find("infUnidCarga") != std::string::npos) {
            ASSERT_EQ(units.Items(0).infUnidCarga.Count(), 2);
            EXPECT_DOUBLE_EQ(units.Items(0).infUnidCarga.Items(0).qtdRat.ToDouble(), 2.25);
            EXPECT_DOUBLE_EQ(units.Items(0).infUnidCarga.Items(1).qtdRat.ToDouble(), 3.5);
        }
    }
}

// A reloaded manifest must give the same text: its road seals are read, and
// an advance the issuer never granted stays not granted.
TEST_F(ManifestReader, ReloadedRoadSealsAndAdvancesStayAsWritten) {
    // Two payments that differ in one element: the first has no indAntecipaAdiant, the second has
    // it with 1. Neither has indAltoDesemp.
    const std::string xml = Document(
        "3.00", "", "<rodo><infANTT><infPag><CNPJ>11444777000161</CNPJ><vContrato>10.00</vContrato>"
                    "<indPag>0</indPag><infBanc><PIX>x@y.com</PIX></infBanc></infPag><infPag><CNPJ>11444777000161"
                    "</CNPJ><vContrato>10.00</vContrato><indPag>0</indPag><indAntecipaAdiant>1</indAntecipaAdiant>"
                    "<infBanc><PIX>x@y.com</PIX></infBanc></infPag></infANTT><veicTracao><placa>T</placa></veicTracao>"
                    "<lacRodo><nLacre>L1</nLacre></lacRodo><lacRodo><nLacre>L2</nLacre></lacRodo></rodo>");
    TMDFe m;
    Read(xml, m);
    ASSERT_EQ(m.rodo.lacRodo.Count(), 2);
    EXPECT_EQ(m.rodo.lacRodo.Items(1).nLacre, "L2");
    ASSERT_EQ(m.rodo.infANTT.infPag.Count(), 2);
    // The absent element must read as indicador0. If it became indicador1, writing the manifest
    // again would grant an advance that the first text didn't contain.
    EXPECT_EQ(m.rodo.infANTT.infPag.Items(0).indAntecipaAdiant, indicador0);
    EXPECT_EQ(m.rodo.infANTT.infPag.Items(1).indAntecipaAdiant, indicador1);
    // Absence is kept as not informed, distinct from an answer of either kind.
    EXPECT_EQ(m.rodo.infANTT.infPag.Items(0).indAltoDesemp, iadNaoInformado);
}

TEST_F(ManifestReader, TheProtocolIsReadOnlyFromAProcessedManifest) {
    TMDFe source;
    FillRoad(source);
    // The ampersand in the address must survive being written and read back.
    source.infMDFeSupl.qrCodMDFe = "https://qr.example/mdfe?chMDFe=35240311222333000181&tpAmb=2";
    const std::string bare = Write(source).xml;
    TMDFe m;
    // Set beforehand to show that a manifest without a protocol leaves procMDFe as it was. Whoever
    // reads into a used object keeps the old protocol.
    m.procMDFe.nProt = "kept";
    Read(bare, m);
    EXPECT_EQ(m.procMDFe.nProt, "kept");
    EXPECT_EQ(m.infMDFeSupl.qrCodMDFe, source.infMDFeSupl.qrCodMDFe);

    // With the protocol's fields filled, the same source is written as a processed manifest, and
    // reading that fills procMDFe.
    source.procMDFe.nProt = "935240000012345";
    source.procMDFe.cStat = 100;
    source.procMDFe.xMotivo = "Autorizado";
    source.procMDFe.dhRecbto = DateTime::FromDateTime(2024, 3, 15, 10, 31, 5);
    TMDFe processed;
    Read(Write(source).xml, processed);
    EXPECT_EQ(processed.procMDFe.nProt, "935240000012345");
    EXPECT_EQ(processed.procMDFe.cStat, 100);
    // The source never set this version; it comes from the written protocol.
    EXPECT_EQ(processed.procMDFe.versao, "3.00");
    EXPECT_EQ(processed.procMDFe.dhRecbto, source.procMDFe.dhRecbto);
    EXPECT_DOUBLE_EQ(processed.infMDFe.versao, 3.0);
    EXPECT_EQ(processed.Emit.xNome, "EMPRESA TESTE LTDA");
}

// Each start tag is valid XML, so spacing, quotes and the order of attributes must make no
// difference to the key and version found.
TEST_F(ManifestReader, TheKeyIsTheInfMDFeTagsOwnIdHoweverItsTagIsWritten) {
    const std::string key = "MDFe35240311222333000181580010000001231102030405";
    // The first has spaces around the equals signs, the second a line break, a tab and single
    // quotes. The third sets traps: xId ends in the name sought, and obs holds both a false Id and
    // a closing bracket within its quotes.
    for (const std::string& open : {"<infMDFe versao = \"3.00\" Id = \"" + key + "\">",
                                    "<infMDFe Id\n=\t'" + key + "' versao='3.00'>",
                                    "<infMDFe xId=\"X1\" obs=\"Id='MDFe9'>\" versao=\"3.00\" Id=\"" + key + "\">"}) {
        TMDFe m;
        // MessageOf gives this fixed text when nothing was thrown, so a failure shows the message
        // of the exception. The protocol has an Id of its own, MDFe1, which must not replace the
        // manifest's.
        EXPECT_EQ(test::MessageOf([&] {
                      Read("<mdfeProc><MDFe>" + open + "<ide><cUF>35</cUF></ide><infModal versaoModal=\"3.00\"><rodo/></infModal></infMDFe></MDFe><protMDFe versao=\"3.00\">"
                           "<infProt Id=\"MDFe1\"><nProt>935240000012345</nProt></infProt></protMDFe></mdfeProc>",
                           m);
                  }),
                  "(nothing raised)")
            << open;
        EXPECT_EQ(m.infMDFe.Id, key) << open;
        EXPECT_DOUBLE_EQ(m.infMDFe.versao, 3.0) << open;
        EXPECT_EQ(m.Ide.cUF, 35) << open;
    }
}

TEST_F(ManifestReader, TheRequiredAttributes) {
    struct Case {
        std::string open;
        std::string message;
        std::string id;
    };
    // A version that is no number counts as missing, and so does an Id with nothing behind its
    // MDFe prefix.
    for (const Case& c : {Case{"<infMDFe Id=\"MDFe35240311222333000181580010000001231102030405\">",
                               "Não encontrei o atributo: versao", "MDFe35240311222333000181580010000001231102030405"},
                          {"<infMDFe versao=\"x\" Id=\"MDFe1\">", "Não encontrei o atributo: versao", "MDFe1"},
                          {"<infMDFe versao=\"3.00\" Id=\"MDFe\">", "Não encontrei o atributo: Id", "MDFe"},
                          {"<infMDFe versao=\"3.00\">", "Não encontrei o atributo: Id", ""}}) {
        TMDFe m;
        EXPECT_EQ(test::MessageOf([&] { Read("<MDFe>" + c.open + "<ide><cUF>35</cUF></ide></infMDFe></MDFe>", m); }),
                  c.message)
            << c.open;
        // The Id is stored before the attributes are refused, so it is available even when the
        // version is at fault.
        EXPECT_EQ(m.infMDFe.Id, c.id);
        // The text says 35, so a 0 shows that reading stopped at the attributes and left the
        // identification alone.
        EXPECT_EQ(m.Ide.cUF, 0);
    }
}

}  // namespace
}  // namespace qk::mdfe
