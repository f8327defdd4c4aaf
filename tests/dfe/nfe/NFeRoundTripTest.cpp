// Every group the writer writes comes back from the reader into the same
// field: a document written, read back and written again gives the same
// infNFe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dfe/nfe/NFeR.h"
#include "dfe/nfe/NFeW.h"
#include "platform/text/Strings.h"

#include "NFeRoundTrip.h"
#include "NFeSamples.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

Money M(double v) { return Money::FromDouble(v); }
DateTime Day(int y, int m, int d) { return DateTime::FromDate(y, m, d); }

// Adds a signature and an authorisation protocol to the goods note, so that the comparison of the
// text after the closing NFe tag has a filled protocol to work on.
void Processed(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    test::FillPlaceholderSignature(nfe);
    TProcNFe& p = nfe.procNFe;
    p.tpAmb = 1, p.verAplic = "SP_NFE_PL009_V4", p.chNFe = "35240311222333000181550010000001231123456780";
    p.dhRecbto = DateTime::FromDateTime(2024, 3, 5, 10, 21, 7), p.nProt = "135240001234567";
    p.digVal = "q5fHSPsIeqGKVAp7VR1jWrU2Rx0=", p.cStat = 100, p.xMotivo = "Autorizado o uso da NF-e";
}

// Gives nearly every optional product group an item of its own, so a difference in the output
// points to one group. The first block extends the item that FillGoodsNFe made; the later ones
// append theirs with AddItem.
void ProductGroups(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    {
        TProd& p = nfe.Det.Items(0).Prod;
        p.cBarra = "ABC123", p.cBarraTrib = "ABC124", p.EXTIPI = "01";
        p.NVE.New().NVE = "AA0001", p.NVE.New().NVE = "AB0002";
        p.CEST = "2803800", p.indEscala = indEscalaN, p.CNPJFab = "11444777000161", p.cBenef = "SP000001";
        p.vFrete = M(1.5), p.vSeg = M(0.25), p.vDesc = M(0.5), p.vOutro = M(0.75), p.indTot = indTot0;
        p.xPed = "PED-1", p.nItemPed = "000001", p.nFCI = "12345678-1234-1234-1234-123456789012";
        TRastroCollectionItem& lot = p.rastro.New();
        lot.nLote = "L001", lot.qLote = M(10.5), lot.dFab = Day(2024, 1, 2), lot.dVal = Day(2025, 1, 2);
        lot.cAgreg = "AG1";
        nfe.Det.Items(0).infAdProd = "Lote conforme rastro";
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(100));
        det.Prod.SetCFOP("3102");
        // Two declarations with two additions each. The values depend on n and a, so entries that
        // were swapped, merged or hung under the wrong parent would change the text: nDI becomes
        // 2401234561 and 2401234562, and vDescDI is 1.5 and then 3.0.
        for (int n = 1; n <= 2; ++n) {
            TDICollectionItem& di = det.Prod.DI.New();
            di.nDI = "240123456" + std::to_string(n), di.dDI = Day(2024, 2, n), di.xLocDesemb = "SANTOS";
            di.UFDesemb = "SP", di.dDesemb = Day(2024, 2, 3), di.tpViaTransp = n == 1 ? tpViaTransp1 : tpViaTransp4;
            di.vAFRMM = M(12.34), di.tpIntermedio = tpIntermedio2, di.CNPJ = "11444777000161";
            di.UFTerceiro = "RJ", di.cExportador = "EXP-0" + std::to_string(n);
            for (int a = 1; a <= 2; ++a) {
                TAdiCollectionItem& adi = di.adi.New();
                adi.nAdicao = n, adi.nSeqAdic = a, adi.cFabricante = "FABRICANTE", adi.vDescDI = M(1.5 * a);
            }
        }
        det.Imposto.II.vBC = M(100), det.Imposto.II.vDespAdu = M(3), det.Imposto.II.vII = M(10);
        det.Imposto.II.vIOF = M(0.38);
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(50));
        det.Prod.SetCFOP("5501");
        TdetExportCollectionItem& e = det.Prod.detExport.New();
        e.nRE = "000000000000", e.chNFe = test::OtherAccessKey(55, 20), e.qExport = M(1);
        // The second entry keeps its defaults. Whatever the writer makes of an unset entry after a
        // filled one has to come out the same on the second write.
        det.Prod.detExport.New();
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(80000));
        TveicProd& v = det.Prod.veicProd;
        v.tpOp = tpOp3, v.chassi = "9BWZZZ377VT004251", v.cCor = "1", v.xCor = "AMARELO", v.pot = "110";
        v.cilin = "1600", v.pesoL = "1100", v.pesoB = "1500", v.nSerie = "123", v.tpComb = "16";
        v.nMotor = "MOTOR123", v.CMT = "1.5000", v.dist = "2600", v.anoMod = 2024, v.anoFab = 2023;
        v.tpPint = "S", v.tpVeic = 6, v.espVeic = 1, v.VIN = "N", v.condVeic = condVeic2, v.cMod = "123456";
        v.cCorDENATRAN = "1", v.lota = 5, v.tpRest = 1;
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(30));
        TmedCollectionItem& m = det.Prod.med.New();
        // The exemption reason stays empty because it goes with a cProdANVISA of ISENTO, not with
        // a registration number.
        m.cProdANVISA = "1234567890123", m.xMotivoIsencao = "", m.vPMC = M(35.9);
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(3000));
        // The two entries differ only in nSerie, which is enough to show a lost or repeated one.
        for (const char* serie : {"A1", "A2"}) {
            TarmaCollectionItem& a = det.Prod.arma.New();
            a.tpArma = tpArma1, a.nSerie = serie, a.nCano = "C1", a.descr = "PISTOLA CALIBRE .380";
        }
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(110));
        TComb& c = det.Prod.comb;
        c.cProdANP = 210203001, c.descANP = "GLP", c.pGLP = Money::FromInt(100), c.pGNn = M(60.5);
        c.pGNi = M(0.1), c.vPart = M(7.5), c.CODIF = "123", c.qTemp = M(13), c.UFCons = "SP";
        // The amounts agree with each other: 13 units at 0.1 give the 1.3 of vCIDE.
        c.CIDE.qBCProd = M(13), c.CIDE.vAliqProd = M(0.1), c.CIDE.vCIDE = M(1.3);
        c.encerrante.nBico = 1, c.encerrante.nBomba = 3, c.encerrante.nTanque = 2;
        c.encerrante.vEncIni = M(1000), c.encerrante.vEncFin = M(1013.125);
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(5));
        det.Prod.nRECOPI = "12345678901234567837";
        det.Prod.cEAN = det.Prod.cEANTrib = "";
        // The unit prices carry ten decimals and are assigned as plain floating-point numbers,
        // while the quantities go through M. A price that lost digits in reading would be written
        // differently the second time.
        det.Prod.qCom = M(2.5), det.Prod.vUnCom = 1.2345678901, det.Prod.qTrib = M(0.3333);
        det.Prod.vUnTrib = 15.0000000001;
    }
}

// One item for each ICMS situation, all with the same values. A field that the writer leaves out
// for some situation is unset when the document is read back, and its absence must not alter the
// second text.
void IcmsSituations(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    const TpcnCSTIcms situations[] = {cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70,
                                      cst80, cst81, cst90, cst10part, cst90part, cst41rep, cst60rep, cstSN};
    for (TpcnCSTIcms cst : situations) {
        TICMS& i = test::AddItem(nfe, M(100)).Imposto.ICMS;
        // The base is 100 less 10 percent, so 90, and 18 percent of it is the 16.2 of vICMS. For
        // ST, 90 plus the 40 percent margin gives 126; 18 percent of that is 22.68, and less 16.2
        // leaves the 6.48 of vICMSST.
        i.orig = orig2, i.CST = cst, i.modBC = modBC0, i.pRedBC = M(10), i.vBC = M(90), i.pICMS = M(18);
        i.vICMS = M(16.2), i.modBCST = modBCST4, i.pMVAST = M(40), i.pRedBCST = M(5), i.vBCST = M(126);
        i.pICMSST = M(18), i.vICMSST = M(6.48), i.UFST = "MG", i.pBCOp = M(100), i.vBCSTRet = M(80);
        i.vICMSSTRet = M(14.4), i.motDesICMS = motDes9, i.vBCSTDest = M(70), i.vICMSSTDest = M(8.4);
        // vICMSDif is 33.33 percent of the 16.2 of vICMSOp, rounded to 5.4. The FCP amounts follow
        // the same bases: 2 percent of 90 is 1.8, and 2 percent of 126 less that 1.8 is 0.72.
        i.vICMSDeson = M(1.1), i.vICMSOp = M(16.2), i.pDif = M(33.33), i.vICMSDif = M(5.4), i.vBCFCP = M(90);
        i.pFCP = M(2), i.vFCP = M(1.8), i.vBCFCPST = M(126), i.pFCPST = M(2), i.vFCPST = M(0.72);
        i.vBCFCPSTRet = M(80), i.pFCPSTRet = M(2), i.vFCPSTRet = M(1.6), i.pST = M(18), i.pRedBCEfet = M(10);
        i.vBCEfet = M(90), i.pICMSEfet = M(18), i.vICMSEfet = M(16.2), i.vICMSSubstituto = M(12.6);
        i.vICMSSTDeson = M(0.9), i.motDesICMSST = motDes12, i.pFCPDif = M(1), i.vFCPDif = M(0.9);
        i.vFCPEfet = M(0.9);
    }
}

// The counterpart of IcmsSituations for the CSOSN codes, again with one set of values for all
// items.
void SimplesSituations(TNFe& nfe) {
    test::FillNFCe(nfe);
    // Turns the NFC-e sample into a model 55 document. The supplement, which belongs to NFC-e, is
    // reset, and the recipient gets a full name and address.
    nfe.Ide.modelo = 55, nfe.infNFeSupl = {};
    nfe.Dest.CNPJCPF = "11444777000161", nfe.Dest.xNome = "COMERCIO DESTINO SA";
    nfe.Dest.EnderDest.xLgr = "AVENIDA", nfe.Dest.EnderDest.nro = "1", nfe.Dest.EnderDest.xBairro = "CENTRO";
    nfe.Dest.EnderDest.cMun = 3550308, nfe.Dest.EnderDest.xMun = "SAO PAULO", nfe.Dest.EnderDest.UF = "SP";
    nfe.Dest.indIEDest = indIEDest2;
    const TpcnCSOSNIcms situations[] = {csosn101, csosn103, csosn201, csosn202, csosn203,
                                        csosn300, csosn400, csosn500, csosn900};
    for (TpcnCSOSNIcms csosn : situations) {
        TICMS& i = test::AddItem(nfe, M(40)).Imposto.ICMS;
        // 7 percent of 40 is the 2.8 of vICMS. The ST base is 40 plus 30 percent, so 52, and 18
        // percent of it less 2.8 is 6.56. The credit is 1.25 percent of 40, so 0.5.
        i.orig = orig0, i.CSOSN = csosn, i.modBC = modBC3, i.vBC = M(40), i.pRedBC = M(5), i.pICMS = M(7);
        i.vICMS = M(2.8), i.modBCST = modBCST5, i.pMVAST = M(30), i.vBCST = M(52), i.pICMSST = M(18);
        i.vICMSST = M(6.56), i.vBCFCPST = M(52), i.pFCPST = M(1), i.vFCPST = M(0.52), i.pCredSN = M(1.25);
        i.vCredICMSSN = M(0.5), i.vBCSTRet = M(30), i.pST = M(18), i.vICMSSubstituto = M(3), i.vICMSSTRet = M(2.4);
    }
}

// Covers the taxes beside ICMS, with the by-value and by-quantity forms spread over the items,
// then ISSQN and the withheld taxes in the totals.
void OtherTaxes(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    nfe.Ide.tpNF = tpNF0;
    {
        TImposto& t = test::AddItem(nfe, M(200)).Imposto;
        t.IPI.CNPJProd = "11444777000161", t.IPI.cSelo = "SELO1", t.IPI.qSelo = 3, t.IPI.cEnq = "101";
        t.IPI.CST = ipi00, t.IPI.vBC = M(200), t.IPI.pIPI = M(10), t.IPI.vIPI = M(20);
        // PIS, COFINS and COFINSST are given by quantity here and PISST by value: 10 times 0.5 is
        // 5, 10 times 1.5 is 15, 10 times 0.2 is 2, and 1.65 percent of 200 is 3.3.
        t.PIS.CST = pis03, t.PIS.qBCProd = M(10), t.PIS.vAliqProd = M(0.5), t.PIS.vPIS = M(5);
        t.PISST.vBC = M(200), t.PISST.pPIS = M(1.65), t.PISST.vPIS = M(3.3), t.PISST.indSomaPISST = indSomaPISST1;
        t.COFINS.CST = cofins99, t.COFINS.qBCProd = M(10), t.COFINS.vAliqProd = M(1.5), t.COFINS.vCOFINS = M(15);
        t.COFINSST.qBCProd = M(10), t.COFINSST.vAliqProd = M(0.2), t.COFINSST.vCOFINS = M(2);
        t.COFINSST.indSomaCOFINSST = indSomaCOFINSST0;
        // The rate difference of 18 less 12 percent on 200 gives 12, and with pICMSInterPart at
        // 100 it all goes to the destination, which leaves an explicit zero for vICMSUFRemet. FCP
        // is 2 percent of 200, so 4.
        t.ICMSUFDest.vBCUFDest = M(200), t.ICMSUFDest.vBCFCPUFDest = M(200), t.ICMSUFDest.pFCPUFDest = M(2);
        t.ICMSUFDest.pICMSUFDest = M(18), t.ICMSUFDest.pICMSInter = M(12), t.ICMSUFDest.pICMSInterPart = M(100);
        t.ICMSUFDest.vFCPUFDest = M(4), t.ICMSUFDest.vICMSUFDest = M(12), t.ICMSUFDest.vICMSUFRemet = M(0);
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(20));
        TImposto& t = det.Imposto;
        // IPI by quantity, 4 times 0.25, where the item before has it by value, 10 percent of 200.
        t.IPI.cEnq = "999", t.IPI.CST = ipi49, t.IPI.qUnid = M(4), t.IPI.vUnid = M(0.25), t.IPI.vIPI = M(1);
        // Situations 07 and 08 are untaxed and their groups carry nothing but the code, so the
        // amounts are reset.
        t.PIS.CST = pis07, t.PIS.vBC = {}, t.PIS.pPIS = {}, t.PIS.vPIS = {};
        t.COFINS.CST = cofins08, t.COFINS.vBC = {}, t.COFINS.pCOFINS = {}, t.COFINS.vCOFINS = {};
        // Half of the item's IPI of 1 is returned, hence 0.5.
        det.pDevol = M(50), det.vIPIDevol = M(0.5);
        det.obsCont.xCampo = "Pedido", det.obsCont.xTexto = "PC-1";
        det.obsFisco.xCampo = "Processo", det.obsFisco.xTexto = "PR-9";
    }
    {
        TImposto& t = test::AddItem(nfe, M(10)).Imposto;
        t.IPI.CST = ipi02;
        // The same kind of situation as the cofins99 above, this time by value: 0.65 percent of 10
        // is 0.065, rounded to 0.07.
        t.PIS.CST = pis99, t.PIS.vBC = M(10), t.PIS.pPIS = M(0.65), t.PIS.vPIS = M(0.07);
    }
    {
        TDetCollectionItem& det = test::AddItem(nfe, M(300));
        // An item is taxed by ICMS or by ISSQN, so the ICMS group is reset before the service tax
        // is filled.
        det.Imposto.ICMS = {};
        TISSQN& s = det.Imposto.ISSQN;
        s.vBC = M(300), s.vAliq = M(5), s.vISSQN = M(15), s.cMunFG = 3550308, s.cListServ = "14.01";
        s.vDeducao = M(1), s.vOutro = M(2), s.vDescIncond = M(3), s.vDescCond = M(4), s.vISSRet = M(5);
        s.indISS = indISS3, s.cServico = "SRV1", s.cMun = 3550308, s.cPais = 1058, s.nProcesso = "PROC1";
        s.indIncentivo = indIncentivo2;
        // The service totals are set by hand and repeat this item's figures, 300 at 5 percent
        // giving 15. A change to the item has to be made here too.
        nfe.Total.ISSQNtot.vServ = M(300), nfe.Total.ISSQNtot.vBC = M(300), nfe.Total.ISSQNtot.vISS = M(15);
        nfe.Total.ISSQNtot.dCompet = Day(2024, 3, 5), nfe.Total.ISSQNtot.cRegTrib = cRegTrib5;
        nfe.Total.ISSQNtot.vDeducao = M(1), nfe.Total.ISSQNtot.vISSRet = M(5);
    }
    // vFCPUFDest and vICMSUFDest repeat the 4 and 12 of the first item added above.
    nfe.Total.ICMSTot.vFCPUFDest = M(4), nfe.Total.ICMSTot.vICMSUFDest = M(12), nfe.Total.ICMSTot.vTotTrib = M(9);
    TretTrib& r = nfe.Total.retTrib;
    r.vRetPIS = M(1), r.vRetCOFINS = M(2), r.vRetCSLL = M(3), r.vBCIRRF = M(4), r.vIRRF = M(5);
    r.vBCRetPrev = M(6), r.vRetPrev = M(7);
}

// Fills the transport group with carrier, withheld tax, vehicle, trailers and volumes, then the
// invoice and its instalments.
void TransportAndBilling(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    TTransp& t = nfe.Transp;
    t.modFrete = modFrete1;
    t.Transporta.CNPJCPF = "12884567000157", t.Transporta.xNome = "TRANSPORTES RAPIDO", t.Transporta.IE = "ISENTO";
    t.Transporta.xEnder = "ROD. ANHANGUERA KM 20", t.Transporta.xMun = "SAO PAULO", t.Transporta.UF = "SP";
    t.retTransp.vServ = M(100), t.retTransp.vBCRet = M(100), t.retTransp.pICMSRet = M(12);
    t.retTransp.vICMSRet = M(12), t.retTransp.CFOP = "5352", t.retTransp.cMunFG = 3550308;
    t.veicTransp.placa = "FRT4B21", t.veicTransp.UF = "SP", t.veicTransp.RNTC = "12345678";
    for (const char* placa : {"ABC1234", "DEF5678"}) {
        TreboqueCollectionItem& r = t.Reboque.New();
        r.placa = placa, r.UF = "MG";
    }
    // The inner list grows with n: the first volume has the seal L11, the second has L21 and L22.
    // Seals attached to the wrong volume would therefore show in the second text.
    for (int n = 1; n <= 2; ++n) {
        TVolCollectionItem& v = t.Vol.New();
        v.qVol = 10 * n, v.esp = "CAIXA", v.marca = "MARCA", v.nVol = "1-10", v.pesoL = M(12.345);
        v.pesoB = M(13.5);
        for (int l = 1; l <= n; ++l) v.Lacres.New().nLacre = "L" + std::to_string(n) + std::to_string(l);
    }
    // The net value is the original less the discount: 22 less 0.5 is 21.5.
    nfe.Cobr.Fat.nFat = "123", nfe.Cobr.Fat.vOrig = M(22), nfe.Cobr.Fat.vDesc = M(0.5), nfe.Cobr.Fat.vLiq = M(21.5);
    // Instalments 001 to 003 fall due on the 5th of April, May and June, since the month is 3 plus
    // n.
    for (int n = 1; n <= 3; ++n) {
        TDupCollectionItem& d = nfe.Cobr.Dup.New();
        d.nDup = "00" + std::to_string(n), d.dVenc = Day(2024, 3 + n, 5), d.vDup = M(7.17);
    }
}

// Fills payments and the groups that close a document, together with the pickup and delivery
// places.
void PaymentAndClosing(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    // Drops the payments the sample came with, so the three added below are the whole list. They
    // add up to 25, of which 3.5 is change.
    nfe.pag.Clear();
    TpagCollectionItem& boleto = nfe.pag.New();
    boleto.indPag = indPag1, boleto.tPag = fpBoletoBancario, boleto.vPag = M(10);
    TpagCollectionItem& card = nfe.pag.New();
    card.tPag = fpCartaoCredito, card.vPag = M(10), card.tpIntegra = tpIntegra1, card.CNPJ = "01425787000104";
    card.tBand = bcElo, card.cAut = "A1B2";
    TpagCollectionItem& other = nfe.pag.New();
    other.tPag = fpOutro, other.xPag = "PERMUTA", other.vPag = M(5);
    nfe.pag.vTroco = M(3.5);
    nfe.infIntermed.CNPJ = "11444777000161", nfe.infIntermed.idCadIntTran = "loja-parceira";
    TInfAdic& a = nfe.InfAdic;
    // Accented letters, an ampersand, angle brackets and quotes have to be escaped once in writing
    // and undone once in reading. Escaping left in the field would be escaped again by the second
    // write and change the text.
    a.infAdFisco = "Informação & fisco <1>", a.infCpl = "Pedido \"PC-778\"";
    // New appends the entry and Items then reaches it by position, so the indexes must follow the
    // order of the New calls.
    a.obsCont.New().xCampo = "Vendedor", a.obsCont.Items(0).xTexto = "CARLOS";
    a.obsCont.New().xCampo = "Loja", a.obsCont.Items(1).xTexto = "CENTRO";
    a.obsFisco.New().xCampo = "Regime", a.obsFisco.Items(0).xTexto = "ESPECIAL";
    TprocRefCollectionItem& p0 = a.procRef.New();
    p0.nProc = "123/2024", p0.indProc = indProc0, p0.tpAto = tpAto08;
    // Unlike the first process, this one sets no tpAto, so the list holds an entry with the field
    // and one without it.
    TprocRefCollectionItem& p1 = a.procRef.New();
    p1.nProc = "0001234-55", p1.indProc = indProc1;
    nfe.exporta.UFSaidaPais = "SP", nfe.exporta.xLocExporta = "PORTO DE SANTOS", nfe.exporta.xLocDespacho = "SANTOS";
    nfe.compra.xNEmp = "EMP-1", nfe.compra.xPed = "PED-2", nfe.compra.xCont = "CONT-3";
    TCana& c = nfe.cana;
    // The totals match the daily entries below: two days of 50 make the 100 of the month, which on
    // top of 1500.25 gives 1600.25. Further down, 6500 less the deduction of 12 leaves 6488.
    c.safra = "2023/2024", c.ref = "03/2024", c.qTotMes = 100, c.qTotAnt = 1500.25, c.qTotGer = 1600.25;
    for (int d = 1; d <= 2; ++d) {
        TForDiaCollectionItem& f = c.forDia.New();
        f.dia = d, f.qtde = M(50);
    }
    c.deduc.New().xDed = "TAXA", c.deduc.Items(0).vDed = M(12);
    c.vFor = M(6500), c.vTotDed = M(12), c.vLiqFor = M(6488);
    nfe.infRespTec.CNPJ = "05221098000120", nfe.infRespTec.xContato = "SUPORTE";
    nfe.infRespTec.email = "suporte@exemplo.com.br", nfe.infRespTec.fone = "1130304040";
    // The same field takes a person's CPF of 11 digits and then a company's CNPJ of 14, so both
    // kinds have to survive the trip.
    nfe.autXML.New().CNPJCPF = "52998224725";
    nfe.autXML.New().CNPJCPF = "11444777000161";
    // Pickup and delivery are filled through their common base TLocal. The casts give both
    // pointers the one type that the braced list needs.
    for (TLocal* place : {static_cast<TLocal*>(&nfe.Retirada), static_cast<TLocal*>(&nfe.Entrega)}) {
        place->CNPJCPF = "11444777000161", place->xNome = "DEPOSITO", place->xLgr = "RUA B";
        place->nro = "2", place->xCpl = "FUNDOS", place->xBairro = "CENTRO", place->cMun = 3550308;
        // CEP is held as a number, so the leading zero of 01001000 is not in the field and has to
        // come from the writer.
        place->xMun = "SAO PAULO", place->UF = "SP", place->CEP = 1001000, place->cPais = 1058;
        place->xPais = "BRASIL", place->fone = "1133334444", place->email = "deposito@exemplo.com.br";
        place->IE = "110042490114";
    }
}

// Adds one NFref entry for each kind of reference: NF-e key, paper note, rural producer's note,
// CT-e key and fiscal printer coupon. Each kind sits in its own entry, because an entry refers to
// a single document.
void EveryReferenceKind(TNFe& nfe) {
    test::FillGoodsNFe(nfe);
    nfe.Ide.finNFe = finNFe4;
    nfe.Ide.NFref.New().refNFe = test::OtherAccessKey(55, 7);
    TRefNF& nf = nfe.Ide.NFref.New().RefNF;
    nf.cUF = 35, nf.AAMM = "2402", nf.CNPJ = "11444777000161", nf.modelo = 1, nf.serie = 2, nf.nNF = 99;
    TRefNFP& nfp = nfe.Ide.NFref.New().RefNFP;
    nfp.cUF = 35, nfp.AAMM = "2401", nfp.CNPJCPF = "52998224725", nfp.IE = "110042490114", nfp.modelo = "4";
    nfp.serie = 0, nfp.nNF = 12;
    nfe.Ide.NFref.New().refCTe = test::OtherAccessKey(57, 8);
    TRefECF& ecf = nfe.Ide.NFref.New().RefECF;
    ecf.modelo = modECF2D, ecf.nECF = "001", ecf.nCOO = "000123";
    // A contingency tpEmis goes with the time it began and its justification, so the three are set
    // together.
    nfe.Ide.dhCont = DateTime::FromDateTime(2024, 3, 5, 9, 0, 0);
    nfe.Ide.tpEmis = teSVCAN;
    nfe.Ide.xJust = "Falha de comunicacao com o autorizador";
}

// A consumer note with an identified recipient and a sale through an intermediary.
void ConsumerWithCard(TNFe& nfe) {
    test::FillNFCe(nfe);
    nfe.Ide.cNF = TIde::cNFZero;
    nfe.Ide.indIntermed = indIntermed1;
    nfe.Dest.CNPJCPF = "52998224725", nfe.Dest.xNome = "CONSUMIDOR", nfe.Dest.indIEDest = indIEDest9;
    // Sets only the payment kind and tpIntegra2, where the card in PaymentAndClosing also gets a
    // CNPJ, a brand and an authorisation code.
    nfe.pag.Items(0).tPag = fpCartaoDebito, nfe.pag.Items(0).tpIntegra = tpIntegra2;
}

// One case of the parameterised test.
struct Document {
    // Ends up in the test's name, so it must be unique in the table and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    // Called with a newly made TNFe, which it fills completely.
    void (*fill)(TNFe&);
};

// A new fill function is tested once it has an entry here; nothing else needs to change.
const Document kDocuments[] = {
    {"Goods", test::FillGoodsNFe},
    {"NFCe", test::FillNFCe},
    {"Processed", Processed},
    {"ProductGroups", ProductGroups},
    {"IcmsSituations", IcmsSituations},
    {"SimplesSituations", SimplesSituations},
    {"OtherTaxes", OtherTaxes},
    {"TransportAndBilling", TransportAndBilling},
    {"PaymentAndClosing", PaymentAndClosing},
    {"EveryReferenceKind", EveryReferenceKind},
    {"ConsumerWithCard", ConsumerWithCard},
};

class NFeRoundTrip : public testing::TestWithParam<Document> {};

// Both texts come from the writer, so their equality says that the reader restored what the writer
// put out. A field that the writer omits is absent from both.
TEST_P(NFeRoundTrip, WrittenReadAndWrittenAgainGivesTheSameInfNFe) {
    TNFe nfe;
    GetParam().fill(nfe);
    const test::RoundTrip r = test::WriteReadWrite(nfe, 1, "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
    // Without this, two documents with no infNFe would give two empty strings and count as equal.
    ASSERT_FALSE(r.first.empty());
    // rfind from position 0 can match only at the start, so this stops on text that
    // CanonicalInfNFe marked as an xmllint failure and shows its message.
    ASSERT_NE(r.first.rfind("xmllint:", 0), 0u) << r.first;
    EXPECT_EQ(r.second, r.first);
    // The protocol comes back too.
    EXPECT_EQ(r.rewritten.substr(r.rewritten.find("</NFe>")), r.written.substr(r.written.find("</NFe>")));
}

// Names each case after its document, so one can be run alone with a filter ending in, for
// example, /OtherTaxes.
INSTANTIATE_TEST_SUITE_P(Documents, NFeRoundTrip, testing::ValuesIn(kDocuments),
                         [](const testing::TestParamInfo<Document>& info) { return info.param.name; });

// Compares the first rewriting of each fixture with the second, not with the fixture itself. It
// asks that the text settles after one pass, whatever layout the source had.
TEST(NFeRoundTripFixtures, DocumentsFromOtherIssuersReadWriteAndReadAlike) {
    for (const char* name : {"nfeProc-formatado-bom.xml", "nfce-uma-linha.xml", "nfe-310-apostrofos.xml",
                             "nfeProc-200-cana.xml"}) {
        const test::RoundTrip r =
            test::ReadWriteReadWrite(test::ReadFile(test::SourceDir() / "tests/fixtures/nfe" / name));
        ASSERT_FALSE(r.first.empty()) << name;
        EXPECT_EQ(r.second, r.first) << name;
    }
}

// Processed notes as issuers and the authority wrote them: read, written
// again, and compared with the original infNFe, where only the differences
// the writer prescribes may appear.
struct Prescribed {
    // The text must stand in the canonical form exactly as given, and only its first occurrence is
    // replaced.
    std::string from, to;  // in the canonical original, the text the writer gives instead
    const char* reason;
};
// A fixture and the replacements, made in order, that turn its canonical infNFe into the expected
// one.
struct Corpus {
    const char* name;
    // An empty list means that the written infNFe must equal the original.
    std::vector<Prescribed> differences;
};

std::string Fixture(const char* name) { return test::ReadFile(test::SourceDir() / "tests/fixtures/nfe" / name); }

// Cuts out the first element with this tag, or gives an empty string if there is none. The start
// is matched without its closing bracket so that attributes are allowed; hence no longer name
// beginning with the same letters may come earlier in the text.
std::string Element(const std::string& xml, const std::string& tag) {
    const auto start = xml.find("<" + tag);
    const auto end = xml.find("</" + tag + ">", start);
    if (start == std::string::npos || end == std::string::npos) return {};
    // The closing tag is three characters longer than the name, for protNFe 10 in all.
    return xml.substr(start, end + tag.size() + 3 - start);
}

// Reads into the caller's document, which lets a test look at the model afterwards or change it
// and write once more. Callers pass a new TNFe, and the writer runs with its default settings.
std::string Rewritten(const std::string& xml, TNFe& nfe) {
    TNFeR reader(nfe);
    reader.Leitor.setArquivo(xml);
    reader.ReadXml();
    TNFeW writer(nfe);
    writer.GenerateXml();
    return writer.Gerador.ArquivoFormatoXML;
}

// Builds the expected text from the original by applying the prescribed differences, compares it
// with what was written, and then validates the written file against the schema.
TEST(NFeRoundTripCorpus, ProcessedNotesComeBackWithOnlyThePrescribedDifferences) {
    const std::vector<Corpus> corpus = {
        {"nfeProc-difal-cartao.xml", {}},
        {"nfce-uma-linha.xml",
         {{"<CEP>80020310</CEP></enderEmit>", "<CEP>80020310</CEP><cPais>1058</cPais><xPais>BRASIL</xPais></enderEmit>",
           "an issuer's address without country reads as Brazil and is written with it"}}},
    };
    for (const Corpus& c : corpus) {
        const std::string original = Fixture(c.name);
        TNFe nfe;
        const std::string written = Rewritten(original, nfe);
        std::string expected = test::CanonicalInfNFe(original);
        ASSERT_FALSE(expected.empty()) << c.name;
        for (const Prescribed& d : c.differences) {
            const auto at = expected.find(d.from);
            // A listed difference that is not found in the original also fails, so an outdated
            // entry cannot stay in the list unnoticed.
            ASSERT_NE(at, std::string::npos) << c.name << ": " << d.reason;
            expected.replace(at, d.from.size(), d.to);
        }
        EXPECT_EQ(test::CanonicalInfNFe(written), expected) << c.name;

        test::TempDir dir;
        test::WriteFile(dir / "nota.xml", written);
        // The root element decides the schema: a note with its protocol is wrapped in nfeProc, one
        // without is a bare NFe.
        const char* schema = written.find("<nfeProc") != std::string::npos ? "nfe/procNFe_v4.00.xsd" : "nfe/nfe_v4.00.xsd";
        // std::system returns only a status, so the validator's messages go to a file that is
        // printed if the check fails.
        const std::string command = "xmllint --noout --schema '" + test::SchemaFile(schema).string() +
                                    "' '" + (dir / "nota.xml").string() + "' > '" + (dir / "out.txt").string() +
                                    "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << c.name << "\n" << test::ReadFile(dir / "out.txt");
    }
}

// A note read is the note written: what the writer fills in on a note it
// builds is not put into one it read.
TEST(NFeRoundTripCorpus, EmptyCodesAndWrittenZerosComeBackAsTheyWere) {
    std::string original = Fixture("nfeProc-difal-cartao.xml");
    // Replaces the first occurrence only. A failed ASSERT_NE leaves this lambda and not the test,
    // which then goes on with the text unedited.
    const auto edit = [&](const std::string& from, const std::string& to) {
        const auto at = original.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        original.replace(at, from.size(), to);
    };
    edit("<cEAN>7891234567895</cEAN>", "<cEAN></cEAN>");
    edit("<cEANTrib>7891234567895</cEANTrib>", "<cEANTrib></cEANTrib>");
    // The fixture's own value is not assumed: everything from the opening tag up to the closing
    // one is replaced, and the closing tag stays in place.
    const auto mva = original.find("<pMVAST>");
    original.replace(mva, original.find("</pMVAST>") - mva, "<pMVAST>0.0000");
    // Inserts an avulsa group right after the issuer, with a zero vDAR that has to survive as
    // written text.
    edit("</emit>", "</emit><avulsa><CNPJ>11222333000181</CNPJ><xOrgao>SEFAZ</xOrgao><matr>123</matr><xAgente>AGENTE"
                    "</xAgente><UF>SP</UF><nDAR>1</nDAR><dEmi>2024-03-01</dEmi><vDAR>0.00</vDAR><repEmi>CENTRO"
                    "</repEmi></avulsa>");
    TNFe nfe;
    const std::string written = Rewritten(original, nfe);
    // only the item that said so has no GTIN
    const auto count = [](const std::string& text, const std::string& piece) {
        int n = 0;
        // The search resumes one character past each match, and npos ends it.
        for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
        return n;
    };
    // The original has been edited by now, so an emptied code that the writer turned into SEM GTIN
    // would make the counts differ.
    EXPECT_EQ(count(written, "SEM GTIN"), count(original, "SEM GTIN"));
    const auto first = written.find("<cEAN");
    // Either spelling of an empty element will do; 13 and 7 are their lengths.
    EXPECT_TRUE(written.compare(first, 13, "<cEAN></cEAN>") == 0 || written.compare(first, 7, "<cEAN/>") == 0)
        << written.substr(first, 40);
    // The zero must be written, and with its four decimals, not left out as if the field were
    // unset.
    EXPECT_NE(written.find("<pMVAST>0.0000</pMVAST>"), std::string::npos);
    EXPECT_NE(written.find("<vDAR>0.00</vDAR>"), std::string::npos);

    // a note the program builds still says it has no GTIN
    TNFe built;
    // Called only to fill the model from a complete note; the text it returns is not needed.
    Rewritten(Fixture("nfeProc-difal-cartao.xml"), built);
    built.Det.Items(0).Prod.cEAN.clear();
    // This flag tells the two cases apart. With it false, an empty cEAN counts as the program's
    // own and is written as SEM GTIN, while the empty code read above stayed empty.
    built.Det.Items(0).Prod.cEANLido = false;
    TNFeW writer(built);
    writer.GenerateXml();
    EXPECT_NE(writer.Gerador.ArquivoFormatoXML.find("<cEAN>SEM GTIN</cEAN>"), std::string::npos);
}

// Checks the protocol twice: first as written straight after reading, then as rebuilt from the
// model's fields.
TEST(NFeRoundTripCorpus, AReadProtocolIsWrittenAgainByteForByte) {
    const std::string original = Fixture("nfeProc-difal-cartao.xml");
    TNFe nfe;
    const std::string written = Rewritten(original, nfe);
    EXPECT_EQ(nfe.procNFe.Id, "ID135200004711208");
    // The offset is kept beside the time, so the time can be written again with the zone the
    // authority used.
    EXPECT_EQ(nfe.procNFe.dhRecbtoOffset, "-03:00");
    const std::string protocol = Element(original, "protNFe");
    ASSERT_FALSE(protocol.empty());
    // Compared as raw text without canonicalisation, so a change in spacing or attribute order
    // fails as well.
    EXPECT_EQ(Element(written, "protNFe"), protocol);

    // Assembled again from the model, as a processed note is after a query.
    nfe.procNFe.XML_Prot.clear();
    // With XML_Prot emptied, the protocol has to come from the fields, so the Id and the time with
    // its offset are looked for one by one.
    TNFeW writer(nfe);
    writer.GenerateXml();
    EXPECT_NE(writer.Gerador.ArquivoFormatoXML.find("<infProt Id=\"ID135200004711208\">"), std::string::npos);
    EXPECT_NE(writer.Gerador.ArquivoFormatoXML.find("<dhRecbto>2020-08-10T01:00:41-03:00</dhRecbto>"),
              std::string::npos);
}

}  // namespace
