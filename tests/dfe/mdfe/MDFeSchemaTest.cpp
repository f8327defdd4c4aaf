// The schema judge and the round trip over a table of manifests: each is
// written, signed with the test certificate, validated with xmllint against
// the manifest's schema (its modal group against the modal's schema), read
// back into a fresh model and written again to the same canonical text.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MDFeSamples.h"

namespace qk::mdfe {
namespace {

using namespace samples;

Money M(double v) { return Money::FromDouble(v); }

// A value outside the four gives an empty name, which leads to no schema file, so the validation
// would fail rather than pass unnoticed.
const char* ModalSchema(TModalMDFe modal) {
    switch (modal) {
        case mdlRodoviario: return "mdfeModalRodoviario_v3.00.xsd";
        case mdlAereo: return "mdfeModalAereo_v3.00.xsd";
        case mdlAquaviario: return "mdfeModalAquaviario_v3.00.xsd";
        case mdlFerroviario: return "mdfeModalFerroviario_v3.00.xsd";
    }
    return "";
}

// Pairs a company with a person among the CIOT, valePed and infPag entries, and a payment settled
// at once with one in instalments, so that both forms of each meet the schema and the round trip.
void FillANTT(TMDFe& m) {
    TinfANTT& antt = m.rodo.infANTT;
    antt.RNTRC = "12345678";
    TinfCIOTCollectionItem& ciot = antt.infCIOT.New();
    ciot.CIOT = "123456789012";
    ciot.CNPJCPF = "11222333000181";
    TinfCIOTCollectionItem& byPerson2 = antt.infCIOT.New();
    byPerson2.CIOT = "210987654321";
    // CNPJCPF takes either kind of number, 14 digits above and 11 here, and the writer has to
    // choose the matching element.
    byPerson2.CNPJCPF = "11144477735";
    TdispCollectionItem& byCompany = antt.valePed.disp.New();
    byCompany.CNPJForn = "11444777000161";
    byCompany.CNPJPg = "11222333000181";
    byCompany.nCompra = "998877";
    byCompany.vValePed = M(85.4);
    byCompany.tpValePed = tvp01;
    TdispCollectionItem& byPerson = antt.valePed.disp.New();
    // This entry leaves out nCompra, which the first one has, so the group is tried both with and
    // without it.
    byPerson.CNPJForn = "11444777000161";
    byPerson.CNPJPg = "11144477735";
    byPerson.vValePed = M(12);
    antt.valePed.categCombVeic = ccv02;
    TinfContratanteCollectionItem& party = antt.infContratante.Add();
    party.xNome = "CONTRATANTE & FILHOS LTDA";
    party.CNPJCPF = "11444777000161";
    party.infContrato.NroContrato = "CT-2024-1";
    party.infContrato.vContratoGlobal = M(50000);
    // A party known only by a foreign identification, with no name or CNPJCPF, next to the full
    // one above.
    antt.infContratante.Add().idEstrangeiro = "AR-30712345";

    TinfPagCollectionItem& cash = antt.infPag.New();
    cash.xNome = "CONTRATANTE & FILHOS LTDA";
    cash.CNPJCPF = "11444777000161";
    TCompCollectionItem& toll = cash.Comp.New();
    toll.tpComp = tcpValePedagio;
    toll.vComp = M(85.4);
    TCompCollectionItem& other = cash.Comp.New();
    other.tpComp = tcpOutros;
    other.vComp = M(100);
    other.xComp = "CARGA E DESCARGA";
    // The two components make 185.40 of the 1185.40 contracted, so this case also shows that they
    // need not add up to vContrato.
    cash.vContrato = M(1185.4);
    cash.indAltoDesemp = iadSim;
    cash.indPag = ipgVista;
    cash.infBanc.PIX = "fiscal@teste.com.br";
    cash.infBanc.codBanco = "001";  // left out: PIX is given

    TinfPagCollectionItem& credit = antt.infPag.New();
    credit.xNome = "PESSOA FISICA";
    credit.CNPJCPF = "11144477735";
    credit.Comp.New().vComp = M(2000);
    credit.vContrato = M(2000);
    credit.indAltoDesemp = iadNaoInformado;
    credit.indPag = ipgPrazo;
    credit.vAdiant = M(500);
    credit.indAntecipaAdiant = indicador0;
    // The advance of 500 and two instalments of 750 make up the contracted 2000. With the month
    // taken as 3 + n, they fall due on 10 April and 10 May.
    for (int n = 1; n <= 2; ++n) {
        TInfPrazoCollectionItem& due = credit.infPrazo.New();
        due.nParcela = n;
        due.dVenc = DateTime::FromDate(2024, 3 + n, 10);
        due.vParcela = M(750);
    }
    credit.tpAntecip = tan1;
    // Bank and branch instead of PIX, the other way of filling this group.
    credit.infBanc.codBanco = "341";
    credit.infBanc.codAgencia = "1234";
}

// Works on top of FillRoad: the tractor already has its first driver, so the one added here is the
// second.
void FillVehicles(TMDFe& m) {
    Tprop& owner = m.rodo.veicTracao.prop;
    owner.CNPJCPF = "11144477735";
    owner.RNTRC = "87654321";
    owner.xNome = "DONO DO CAVALO";
    owner.IE = "ISENTO";
    owner.UF = "MG";
    owner.tpProp = tpProp1;
    TcondutorCollectionItem& second = m.rodo.veicTracao.condutor.New();
    second.xNome = "MARIA SOUZA";
    second.CPF = "52998224725";
    for (int i = 0; i < 2; ++i) {
        TveicReboqueCollectionItem& trailer = m.rodo.veicReboque.New();
        trailer.cInt = "R" + std::to_string(i + 1);
        trailer.placa = i == 0 ? "XYZ9A87" : "QWE4R56";
        trailer.tara = 3000;
        trailer.capKG = 25000;
        trailer.capM3 = 80;
        trailer.tpCar = tpCar03;
        trailer.UF = "PR";
        // Only the first trailer gets an owner. The second leaves prop untouched, so a trailer
        // without that group is written, validated and read back too.
        if (i == 0) {
            trailer.prop.CNPJCPF = "11444777000161";
            trailer.prop.RNTRC = "11223344";
            trailer.prop.xNome = "LOCADORA DE REBOQUES";
            trailer.prop.IE = "";  // an empty element, no alert
            trailer.prop.UF = "SC";
            trailer.prop.tpProp = tpProp0;
        }
    }
    m.rodo.codAgPorto = "AGP123";
    m.rodo.lacRodo.New().nLacre = "L-0001";
    m.rodo.lacRodo.New().nLacre = "L-0002";
}

// Serves NF-e, CT-e and carried manifests alike. It returns the new item so that a caller can
// still alter it, as the NF-e case does to clear the share of 1.5 on its second unit. With cargo,
// the unit also holds one sealed cargo unit with a share of 2.5.
TinfUnidTranspCollectionItem& AddUnit(TinfUnidTranspCTeCollection& units, bool withCargo) {
    TinfUnidTranspCollectionItem& unit = units.New();
    unit.tpUnidTransp = tpUnidTransp2;
    unit.idUnidTransp = "ABC1D23";
    unit.lacUnidTransp.New().nLacre = "UT-1";
    if (withCargo) {
        TinfUnidCargaCollectionItem& cargo = unit.infUnidCarga.New();
        cargo.tpUnidCarga = tpUnidCarga1;
        cargo.idUnidCarga = "CONT123456";
        cargo.lacUnidCarga.New().nLacre = "UC-1";
        cargo.qtdRat = M(2.5);
    }
    unit.qtdRat = M(1.5);
    return unit;
}

void AddDangerous(TPeriCTeCollection& peri) {
    TPeriCollectionItem& p = peri.New();
    p.nONU = "1203";
    p.xNomeAE = "GASOLINA";
    p.xClaRisco = "3";
    p.grEmb = "II";
    p.qTotProd = "1000 L";
    p.qVolTipo = "5 TAMBORES";
}

// The two insurances are a full and a bare one: the first gives the responsible's number, the
// policy and two aver entries, and the second leaves all three out.
void FillInsuranceAndClosing(TMDFe& m) {
    TSegCollectionItem& s = m.seg.New();
    s.respSeg = rsTomadorServico;
    s.CNPJCPF = "11444777000161";
    s.xSeg = "SEGURADORA BRASIL";
    s.CNPJ = "11222333000181";
    s.nApol = "AP-998";
    s.aver.New().nAver = "AV-1";
    s.aver.New().nAver = "AV-2";
    TSegCollectionItem& own = m.seg.New();
    own.respSeg = rsEmitente;
    own.xSeg = "OUTRA SEGURADORA";
    own.CNPJ = "11444777000161";
    m.lacres.New().nLacre = "LACRE-9";
    m.autXML.New().CNPJCPF = "11444777000161";
    m.autXML.New().CNPJCPF = "11144477735";
    // The ampersand has to be escaped when written and turned back when read, or the round trip
    // would not match. The accented letter in infCpl tries the encoding in the same way.
    m.infAdic.infAdFisco = "Carga & descarga";
    m.infAdic.infCpl = "Entregar no horário comercial";
    m.infRespTec.CNPJ = "11222333000181";
    m.infRespTec.xContato = "SUPORTE QK";
    m.infRespTec.email = "suporte@qk.com.br";
    m.infRespTec.fone = "1133334444";
}

// fill runs after FillRoad and alters its result. setUp is for settings that live in the writer
// instead of the model; when it is empty the writer is used as it comes.
struct Case {
    const char* name;
    std::function<void(TMDFe&)> fill;
    std::vector<std::string> alerts;  // a piece of each alert expected, in order
    std::function<void(TMDFeW&)> setUp;
};

// Every entry here has an empty alerts list, so each manifest must be written with no alert and
// with ok true. An entry that expects alerts has to list one piece for each, in the order they are
// raised.
std::vector<Case> Cases() {
    return {
        {"road without regulator data", [](TMDFe&) {}, {}, {}},
        {"road with regulator data, owners, trailers and seals",
         [](TMDFe& m) {
             FillANTT(m);
             FillVehicles(m);
             m.Ide.tpTransp = ttETC;
             m.Ide.indCanalVerde = indicador1;
             m.Ide.dhIniViagem = DateTime::FromDateTime(2024, 3, 15, 14, 0, 0);
             m.Ide.infPercurso.New().UFPer = "MG";
         },
         {}, {}},
        {"road with only a contracting party",
         [](TMDFe& m) { m.rodo.infANTT.infContratante.Add().CNPJCPF = "11144477735"; }, {}, {}},
        {"own cargo: NF-e in two municipalities with units, seals and dangerous goods",
         [](TMDFe& m) {
             // Index 0 is the municipality, with its one NF-e, that FillRoad made.
             TinfMunDescargaCollectionItem& mun = m.infDoc.infMunDescarga.Items(0);
             TinfNFeCollectionItem& nfe = mun.infNFe.Items(0);
             nfe.SegCodBarra = "123456789012345678901234567890123456";
             nfe.indReentrega = "1";
             AddUnit(nfe.infUnidTransp, true);
             AddUnit(nfe.infUnidTransp, false).qtdRat = Money();
             AddDangerous(nfe.peri);
             TinfMunDescargaCollectionItem& second = m.infDoc.infMunDescarga.New();
             second.cMunDescarga = 3303302;
             second.xMunDescarga = "NITEROI";
             second.infNFe.New().chNFe = AccessKey(55, 2);
             // Now one NF-e in each of two municipalities, so FillRoad's total of 1 is replaced by
             // hand.
             m.tot.qNFe = 2;
         },
         {}, {}},
        {"service provider: CT-e, insurance, product by CEP, CSRT",
         [](TMDFe& m) {
             // A new issuer type means new documents too: the writer refuses an NF-e from a
             // service provider, so the list is cleared, a CT-e takes its place and both totals
             // change with it.
             m.Ide.tpEmit = emPrestadorServico;
             TinfMunDescargaCollectionItem& mun = m.infDoc.infMunDescarga.Items(0);
             mun.infNFe.Clear();  // a carrier relates its CT-e only
             TinfCTeCollectionItem& cte = mun.infCTe.New();
             cte.chCTe = AccessKey(57, 7);
             AddUnit(cte.infUnidTransp, true);
             AddDangerous(cte.peri);
             m.tot.qNFe = 0;
             m.tot.qCTe = 1;
             FillInsuranceAndClosing(m);
             m.prodPred.tpCarga = tcCargaGeral;
             m.prodPred.xProd = "MOVEIS DE ESCRITORIO";
             m.prodPred.cEAN = "7891000315507";
             m.prodPred.NCM = "94033000";
             // Locations are given by CEP here and by coordinates in the next case, so both
             // alternatives are tried.
             m.prodPred.infLocalCarrega.CEP = 1001000;
             m.prodPred.infLocalDescarrega.CEP = 20040002;
         },
         {},
         [](TMDFeW& w) {
             // These settings belong to the writer and not to the model, so the test has to pass
             // setUp again for the second writing to give the same text.
             w.IdCSRT = 1;
             w.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
         }},
        {"global CT-e issuer: product by coordinates, QR code",
         [](TMDFe& m) {
             // This issuer type keeps FillRoad's NF-e and its total, unlike the service provider
             // above.
             m.Ide.tpEmit = emCTeGlobalizado;
             m.Ide.indCarregaPosterior = indicador1;
             FillInsuranceAndClosing(m);
             m.prodPred.tpCarga = tcPerigosaGranelLiquido;
             m.prodPred.xProd = "OLEO DIESEL";
             m.prodPred.infLocalCarrega.latitude = -23.550520;
             m.prodPred.infLocalCarrega.longitude = -46.633308;
             m.prodPred.infLocalDescarrega.latitude = -22.906847;
             m.prodPred.infLocalDescarrega.longitude = -43.172896;
             m.infMDFeSupl.qrCodMDFe =
                 "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=35240311222333000181580010000001231102030400&"
                 "tpAmb=2";
         },
         {}, {}},
        {"air with a partial delivery",
         [](TMDFe& m) {
             m.Ide.modal = mdlAereo;
             m.Ide.tpEmit = emPrestadorServico;
             m.aereo.nac = "PR";
             m.aereo.matr = "GUJ";
             m.aereo.nVoo = "JJ3020";
             m.aereo.cAerEmb = "GRU";
             m.aereo.cAerDes = "SDU";
             m.aereo.dVoo = DateTime::FromDate(2024, 3, 15);
             m.infDoc.infMunDescarga.Items(0).infNFe.Clear();
             TinfCTeCollectionItem& cte = m.infDoc.infMunDescarga.Items(0).infCTe.New();
             cte.chCTe = AccessKey(57, 8);
             cte.infEntregaParcial.qtdTotal = M(10);
             cte.infEntregaParcial.qtdParcial = M(4.5);
             m.tot.qNFe = 0;
             m.tot.qCTe = 1;
         },
         {}, {}},
        {"waterway with terminals, convoy, empty units and carried manifests",
         [](TMDFe& m) {
             m.Ide.modal = mdlAquaviario;
             Taquav& a = m.aquav;
             a.irin = "PP1234";
             a.tpEmb = "01";
             a.cEmbar = "EMB01";
             a.xEmbar = "NAVIO ESTRELA";
             a.nViag = "77";
             a.cPrtEmb = "BRSSZ";
             a.cPrtDest = "BRRIO";
             a.prtTrans = "PARANAGUA";
             a.tpNav = tpNav1;
             TinfTermCarregCollectionItem& load = a.infTermCarreg.New();
             load.cTermCarreg = "T001";
             load.xTermCarreg = "TERMINAL SANTOS";
             TinfTermDescarregCollectionItem& unload = a.infTermDescarreg.New();
             unload.cTermDescarreg = "T002";
             unload.xTermDescarreg = "TERMINAL RIO";
             TinfEmbCombCollectionItem& barge = a.infEmbComb.New();
             barge.cEmbComb = "B01";
             barge.xBalsa = "BALSA 1";
             TinfUnidCargaVaziaCollectionItem& emptyCargo = a.infUnidCargaVazia.New();
             emptyCargo.idUnidCargaVazia = "CONT999";
             emptyCargo.tpUnidCargaVazia = tpUnidCarga2;
             TinfUnidTranspVaziaCollectionItem& emptyUnit = a.infUnidTranspVazia.New();
             emptyUnit.idUnidTranspVazia = "CARRETA9";
             emptyUnit.tpUnidTranspVazia = tpUnidTransp2;
             // Goes into the municipality that already has the NF-e, so one unloading place lists
             // two kinds of document, and qNFe and qMDFe both end at 1.
             TinfMDFeTranspCollectionItem& carried = m.infDoc.infMunDescarga.Items(0).infMDFeTransp.New();
             carried.chMDFe = AccessKey(58, 9);
             carried.indReentrega = "1";
             AddUnit(carried.infUnidTransp, true);
             AddDangerous(carried.peri);
             m.tot.qMDFe = 1;
         },
         {}, {}},
        {"rail with wagons",
         [](TMDFe& m) {
             m.Ide.modal = mdlFerroviario;
             m.Ide.tpEmit = emCTeGlobalizado;
             Tferrov& f = m.ferrov;
             f.xPref = "TRM001";
             f.dhTrem = DateTime::FromDateTime(2024, 3, 15, 6, 0, 0);
             f.xOri = "SPO";
             f.xDest = "RJO";
             // Kept equal to the number of wagons the loop adds, which it numbers 1001 and 1002
             // with sequence 1 and 2.
             f.qVag = 2;
             for (int i = 1; i <= 2; ++i) {
                 TvagCollectionItem& w = f.vag.New();
                 w.pesoBC = M(12.5);
                 w.pesoR = M(11.75);
                 w.tpVag = "HFE";
                 w.serie = "ABC";
                 w.nVag = 1000 + i;
                 w.nSeq = i;
                 w.TU = M(60);
             }
         },
         {}, {}},
        {"an issuer identified by CPF",
         [](TMDFe& m) {
             // Eleven digits instead of fourteen make the issuer a person. The empty xFant also
             // tries the manifest without that name.
             m.Emit.CNPJCPF = "11144477735";
             m.Emit.xFant = "";
             m.Emit.enderEmit.xCpl = "SALA 2";
         },
         {}, {}},
    };
}

class ManifestSchema : public ManifestTest {};

// A failed ASSERT ends the whole test, so later entries are then not tried; the trace names the
// entry that failed.
TEST_F(ManifestSchema, EachManifestValidatesSignedAndComesBackUnchanged) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TMDFe mdfe;
        FillRoad(mdfe);
        c.fill(mdfe);
        const Written w = Write(mdfe, c.setUp);
        // The sizes must match before the loop below, which indexes w.alerts with positions taken
        // from c.alerts.
        ASSERT_EQ(w.alerts.size(), c.alerts.size()) << Joined(w.alerts);
        for (std::size_t i = 0; i < c.alerts.size(); ++i)
            EXPECT_NE(w.alerts[i].find(c.alerts[i]), std::string::npos) << w.alerts[i];
        EXPECT_EQ(w.ok, c.alerts.empty());

        const std::string signedXml = Sign(w.xml);
        const SchemaCheck whole = ValidateWithSchema(signedXml);
        EXPECT_TRUE(whole.valid) << whole.output << "\n" << signedXml;
        // The modal group is judged apart, against its own schema; an empty result would mean
        // there was nothing to judge.
        const std::string modal = ModalContent(signedXml);
        ASSERT_FALSE(modal.empty());
        const SchemaCheck modalCheck = ValidateWithSchema(modal, ModalSchema(mdfe.Ide.modal));
        EXPECT_TRUE(modalCheck.valid) << modalCheck.output << "\n" << modal;

        TMDFe back;
        Read(signedXml, back);
        const Written again = Write(back, c.setUp);
        const std::string first = Canonical(signedXml);
        // Canonical reports trouble as text, and two equal error texts would pass the comparison
        // below, so the first must really begin with the element.
        ASSERT_EQ(first.rfind("<MDFe", 0), 0u) << first;
        // The second text is not signed again here, yet it is compared with the signed one, so the
        // signature has to survive reading and writing as well as the fields. The canonical form
        // evens out details such as attribute order, so they do not count as differences.
        EXPECT_EQ(Canonical(again.xml), first);
    }
}

}  // namespace
}  // namespace qk::mdfe
