/*
 * Builds notes in memory and checks what the document model itself guarantees: the presets of a
 * fresh note, the lists of items, payments and references, and the numeric code inside the access
 * key. Lists grow through New(), which returns the entry to be filled, and are read back by index
 * from zero. The tests reach the document through its fields and lists alone, without any XML.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "dfe/nfe/NFe.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"

using namespace qk;

TEST(NFeModel, PresetsOfANewDocument) {
    TNFe nfe;
    // GetVersao answers 2.0 until Versao is assigned, and the attribute text always has two
    // decimals: 4 is written as "4.00".
    EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 2.0);
    EXPECT_EQ(nfe.infNFe.VersaoAttribute(), "versao=\"2.00\"");
    nfe.infNFe.Versao = 4;
    EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 4.0);
    EXPECT_EQ(nfe.infNFe.VersaoAttribute(), "versao=\"4.00\"");

    // Only the issuer's and the recipient's addresses start out in Brazil; the pick-up and
    // delivery places keep country 0 and an empty name.
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    EXPECT_EQ(nfe.Entrega.cPais, 0);
    EXPECT_EQ(nfe.Retirada.xPais, "");
    EXPECT_EQ(nfe.Emit.CRT, crt3);
    // Every other enumeration holds its first member; dates are not set.
    EXPECT_EQ(nfe.Ide.tpAmb, taProducao);
    EXPECT_EQ(nfe.Ide.tpEmis, teNormal);
    EXPECT_EQ(nfe.Ide.indIntermed, indIntermedNenhum);
    EXPECT_TRUE(nfe.Ide.dEmi.IsEmpty());
    EXPECT_TRUE(nfe.Ide.dhCont.IsEmpty());
    EXPECT_EQ(nfe.Transp.modFrete, modFrete0);
    EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, cRegTrib1);
    EXPECT_TRUE(nfe.pag.vTroco.IsZero());
    EXPECT_EQ(nfe.Det.Count(), 0);
    EXPECT_EQ(nfe.Signature.URI, "");
    EXPECT_EQ(nfe.procNFe.nProt, "");
}

TEST(NFeModel, NFCeWithTwoItemsAndTwoPayments) {
    TNFe nfe;
    nfe.infNFe.Versao = 4.0;
    nfe.Ide.modelo = 65;
    nfe.Ide.tpImp = tiNFCe;
    nfe.Ide.indFinal = indFinal1;
    nfe.Ide.indPres = indPres1;

    const struct {
        const char* cProd;
        double qCom, vUnCom;
    } items[] = {{"001", 1.23456, 3.3333333333}, {"002", 2, 10}};
    for (const auto& it : items) {
        auto& det = nfe.Det.New();
        // New() has already added the entry when Count() is read, so the first item gets number 1
        // while its index is 0.
        det.Prod.nItem = nfe.Det.Count();
        det.Prod.cProd = it.cProd;
        det.Prod.qCom = Money::FromDouble(it.qCom);
        det.Prod.vUnCom = it.vUnCom;
        det.Prod.SetCFOP("5102");
        det.Imposto.ICMS.CSOSN = csosn102;
        EXPECT_EQ(det.Prod.indEscala, indEscalaNenhum);
        EXPECT_EQ(det.Prod.indTot, indTot1);
        EXPECT_EQ(det.Imposto.ICMS.CST, cst00);
    }
    ASSERT_EQ(nfe.Det.Count(), 2);
    EXPECT_EQ(nfe.Det.Items(0).Prod.cProd, "001");
    EXPECT_EQ(nfe.Det.Items(1).Prod.nItem, 2);
    // Quantity and unit price differ in precision: 1.23456 is rounded to 1,2346 as Money, while
    // the price stays a double with its ten decimals.
    EXPECT_EQ(nfe.Det.Items(0).Prod.qCom, Money::Parse("1,2346"));  // four places
    EXPECT_DOUBLE_EQ(nfe.Det.Items(0).Prod.vUnCom, 3.3333333333);  // the full float
    EXPECT_EQ(nfe.Det.Items(1).Prod.CFOP, "5102");

    auto& cash = nfe.pag.New();
    cash.tPag = fpDinheiro;
    cash.vPag = Money::Parse("50");
    auto& card = nfe.pag.New();
    card.tPag = fpCartaoCredito;
    card.tBand = bcMasterCard;
    card.vPag = Money::Parse("14,12");
    nfe.pag.vTroco = Money::Parse("1,5");
    ASSERT_EQ(nfe.pag.Count(), 2);
    EXPECT_EQ(nfe.pag.Items(0).indPag, indPagNenhum);
    EXPECT_EQ(nfe.pag.Items(0).tBand, bcNenhuma);
    EXPECT_EQ(pcnConversao::BandeiraCartaoToStr(nfe.pag.Items(0).tBand), "");
    EXPECT_EQ(pcnConversao::BandeiraCartaoToStr(nfe.pag.Items(1).tBand), "02");
    // The change belongs to the payment list and not to an entry, so it isn't taken off the sum:
    // 50 + 14,12 = 64,12 even with 1,5 of change.
    EXPECT_EQ(nfe.pag.Items(1).vPag + nfe.pag.Items(0).vPag, Money::Parse("64,12"));

    nfe.Det.Delete(0);
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(nfe.Det.Items(0).Prod.cProd, "002");
    // Deleting entry 0 moved the second item down to index 0, so index 1 now equals the count and
    // must throw, as a negative index does.
    EXPECT_THROW(nfe.Det.Items(1), std::out_of_range);
    EXPECT_THROW(nfe.Det.Items(-1), std::out_of_range);
    nfe.pag.Clear();
    EXPECT_EQ(nfe.pag.Count(), 0);
}

TEST(NFeModel, NFeWithReferencesAndNestedLists) {
    TNFe nfe;
    nfe.Ide.modelo = 55;
    // An entry of NFref has room for every kind of reference at once, and nothing marks which is
    // in use: the kinds left alone keep their blank values, such as modECFNenhum in the first
    // entry.
    auto& key = nfe.Ide.NFref.New();
    key.refNFe = "52060433009911002506550120000007800267301615";
    auto& paper = nfe.Ide.NFref.New();
    paper.RefNF.cUF = 35;
    paper.RefNF.AAMM = "2403";
    paper.RefNF.modelo = 1;
    auto& coupon = nfe.Ide.NFref.New();
    coupon.RefECF.modelo = modECF2D;
    coupon.RefECF.nCOO = "123";
    auto& rural = nfe.Ide.NFref.New();
    rural.RefNFP.modelo = "04";
    ASSERT_EQ(nfe.Ide.NFref.Count(), 4);
    EXPECT_EQ(nfe.Ide.NFref.Items(0).RefECF.modelo, modECFNenhum);
    EXPECT_EQ(nfe.Ide.NFref.Items(1).RefNF.modelo, 1);
    EXPECT_EQ(nfe.Ide.NFref.Items(2).RefECF.nCOO, "123");
    EXPECT_EQ(nfe.Ide.NFref.Items(3).RefNFP.modelo, "04");

    auto& det = nfe.Det.New();
    auto& di = det.Prod.DI.New();
    di.adi.New().nAdicao = 1;
    di.adi.New().nAdicao = 2;
    auto& vol = nfe.Transp.Vol.New();
    vol.Lacres.New().nLacre = "L1";
    // Reading from the root by index shows that the references New() returned point into the
    // document at each level and not at copies.
    EXPECT_EQ(nfe.Det.Items(0).Prod.DI.Items(0).adi.Items(1).nAdicao, 2);
    EXPECT_EQ(nfe.Transp.Vol.Items(0).Lacres.Count(), 1);
    nfe.InfAdic.procRef.New().tpAto = tpAto08;
    EXPECT_EQ(pcnConversaoNFe::TpAtoToStr(nfe.InfAdic.procRef.Items(0).tpAto), "08");
    nfe.Cobr.Dup.New().dVenc = DateTime::FromDate(2024, 4, 5);
    EXPECT_EQ(nfe.Cobr.Dup.Items(0).dVenc.Day(), 5);
}

// A document read with the numeric code 00000000 keeps that zero: composing its
// key again never draws a new code, so the key never changes.
TEST(NFeModel, AnExplicitZeroNumericCodeKeepsTheKey) {
    TNFe nfe;
    nfe.Ide.SetcNFRead(0);
    // A zero that was read is stored as the marker cNFZero, which cNFValue() turns back into 0;
    // this keeps it apart from a code not yet chosen.
    EXPECT_EQ(nfe.Ide.cNF, TIde::cNFZero);
    EXPECT_EQ(nfe.Ide.cNFValue(), 0);
    auto compose = [&] {
        return QkDFeUtil::GenerateAccessKey(35, DateTime::FromDate(2024, 3, 5), "11222333000181", 1, 77, 1,
                                            nfe.Ide.cNF, 55);
    };
    const std::string first = compose();
    EXPECT_EQ(pcnAuxiliar::ExtractRandomCodeFromKey(first), 0);
    // The numeric code starts at offset 35 of the 44 digits, after state (2), year and month (4),
    // CNPJ (14), model (2), series (3), number (9) and emission type (1). Its eight digits are
    // followed by the check digit.
    EXPECT_EQ(first.substr(35, 8), "00000000");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(compose(), first);

    nfe.Ide.SetcNFRead(12345670);
    EXPECT_EQ(nfe.Ide.cNFValue(), 12345670);
    EXPECT_EQ(pcnAuxiliar::ExtractRandomCodeFromKey(compose()), 12345670);
}
