/*
 * Checks the QR code text of a consumer note and the 36 digits of contingency data that the
 * component builds. The QRCode fixture gives the component a security code and its identifier, and
 * Qr fixes date, amounts and digest so that a test varies only state, key, environment, recipient
 * or layout. Expected hashes are computed here with OpenSSL, and finished texts also go through
 * ValidateInfNFeSupl. The contingency test changes one field of a sample note at a time and looks
 * at the digits that depend on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/TimeZoneConf.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Binary.h"
#include "platform/text/Strings.h"
#include "NFCeSchema.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

constexpr const char* kCsc = "SEU-CODIGO-CSC-CONTRIBUINTE-36-CARACTERES";
constexpr const char* kOnlineKey = "28170800156225000131650110000151341562040824";
const std::string kDigest = "nkfGgYNcPnQiXPqwLFnPPQ4O0sM=";

// EVP_Digest reports 20 bytes for SHA-1 and only those are taken from the larger buffer, which
// gives 40 upper-case hexadecimal digits.
std::string Sha1Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr);
    return BytesToHex(std::string(reinterpret_cast<char*>(digest), size));
}

// Works only on the form with "?p=": the +3 skips that mark and the rest is split at the bars.
std::vector<std::string> Fields(const std::string& qr) { return Split(qr.substr(qr.find("?p=") + 3), '|'); }

// The offsets of the state table, whatever the machine's zone.
class StateOffsets {
public:
    // The detection mode is shared by the whole process. The old one is saved in the initialiser,
    // before the body changes it, and the destructor puts it back for the tests that follow.
    StateOffsets() : saved_(pcnAuxiliar::GetTimeZoneConf().ModoDeteccao()) {
        pcnAuxiliar::GetTimeZoneConf().setModoDeteccao(tzPCN);
    }
    ~StateOffsets() { pcnAuxiliar::GetTimeZoneConf().setModoDeteccao(saved_); }

private:
    TTimeZoneModoDeteccao saved_;
};

class QRCode : public ::testing::Test {
protected:
    void SetUp() override {
        nfe.Configuracoes().Arquivos().setIniServicos(dir.str() + "absent.ini");
        nfe.Configuracoes().Geral().setCSC(kCsc);
        nfe.Configuracoes().Geral().setIdCSC("1");
    }

    std::string Qr(int cUF, const std::string& key, TpcnTipoAmbiente environment = taProducao,
                   const std::string& recipient = "", double layout = 4.0) {
        return nfe.GetNFCeQRCodeURL(cUF, environment, key, recipient, DateTime::FromDateTime(2017, 8, 14, 11, 26, 39),
                                    Money::Parse("10,00"), Money::Parse("1,80"), kDigest, layout);
    }

    // Declared first, so it is built before the component and destroyed after it.
    StateOffsets offsets;
    test::TempDir dir;
    TQkNFe nfe;
};

}  // namespace

TEST_F(QRCode, ThePublishedVectorOfAnOnlineNote) {
    // Pins down what is hashed: the fields joined by bars with the security code straight after
    // the identifier, with no bar between "1" and the code.
    EXPECT_EQ(Sha1Hex("28170800156225000131650110000151341562040824|2|1|1" + std::string(kCsc)),
              "DC6AE2C2B9A992BE59679AC365E29922DE6B7511");
    // The key reads 28, 1708, the CNPJ, model 65, series 011, number 000015134, emission type 1,
    // code 56204082 and check digit 4. Type 1 gives the short form of five fields: key, version,
    // environment, identifier and hash.
    const std::string qr = Qr(28, kOnlineKey);
    EXPECT_EQ(qr,
              "http://www.nfce.se.gov.br/nfce/qrcode?p=28170800156225000131650110000151341562040824|2|1|1|"
              "DC6AE2C2B9A992BE59679AC365E29922DE6B7511");
    EXPECT_EQ(Fields(qr).size(), 5u);
    const std::string url = nfe.GetNFCeConsultationURL(28, taProducao, 4.0);
    EXPECT_EQ(url, "http://www.nfce.se.gov.br/nfce/consulta");
    EXPECT_EQ(test::ValidateInfNFeSupl(dir, qr, url), "");
}

TEST_F(QRCode, AnOfflineNoteCarriesDayTotalAndDigest) {
    // The 9 is the emission type. It makes the note an offline one, and its QR text gains the day,
    // the total and the digest before the identifier: eight fields instead of five.
    const std::string key = QkDFeUtil::GenerateAccessKey(35, DateTime::FromDate(2017, 8, 14), "00156225000131", 11,
                                                         15134, 9, 56204082, 65);
    nfe.Configuracoes().Geral().setIdCSC("000123");
    const std::string qr = Qr(35, key, taHomologacao);
    const std::vector<std::string> fields = Fields(qr);
    ASSERT_EQ(fields.size(), 8u) << qr;
    EXPECT_EQ(fields[0], key);
    EXPECT_EQ(fields[1], "2");
    EXPECT_EQ(fields[2], "2");
    EXPECT_EQ(fields[3], "14");
    EXPECT_EQ(fields[4], "10.00");
    // The characters of the Base64 text are turned into hexadecimal, not the bytes it encodes.
    EXPECT_EQ(fields[5], BytesToHex(kDigest, true));  // SP reads the hexadecimal part in lower case
    EXPECT_EQ(fields[6], "123");                      // without leading zeros
    const std::string params = key + "|2|2|14|10.00|" + BytesToHex(kDigest, true) + "|";
    // The hash covers the identifier as written in the text, "123" and not the configured
    // "000123".
    EXPECT_EQ(fields[7], Sha1Hex(params + "123" + kCsc));
    EXPECT_TRUE(StartsWith(qr, "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p="));
    EXPECT_EQ(test::ValidateInfNFeSupl(dir, qr, nfe.GetNFCeConsultationURL(35, taHomologacao, 4.0)), "");
}

TEST_F(QRCode, VersionOneNamedParameters) {
    nfe.Configuracoes().WebServices().setParams(
        {"[NFCe_SP_P]", "URL-QRCode_1.00=https://qr.sp/ConsultaQRCode.aspx", "URL-ConsultaNFCe_1.00=www.nfce.qr.sp.gov.br/consulta",
         "[NFCe_SE_P]", "URL-QRCode_1.00=http://qr.se/qrcode?x=1", "URL-QRCode_2.00=http://qr.se/v2?p=",
         "URL-ConsultaNFCe_1.00=www.qr.se/consulta"});
    nfe.Configuracoes().Geral().VersaoQRCode = veqr000;  // raised to version 1 for layout 4.00
    const std::string key = QkDFeUtil::GenerateAccessKey(35, DateTime::FromDate(2017, 8, 14), "00156225000131", 11,
                                                         15134, 1, 56204082, 65);
    // The issue time is written with its offset and then turned into hexadecimal. The -03:00 comes
    // from the state table that StateOffsets selects, so the expected text does not depend on the
    // machine's zone.
    const std::string dhEmiHex = BytesToHex("2017-08-14T11:26:39-03:00", true);
    const std::string params = "chNFe=" + key + "&nVersao=100&tpAmb=1&cDest=12345678909&dhEmi=" + dhEmiHex +
                               "&vNF=10.00&vICMS=1.80&digVal=" + BytesToHex(kDigest, true) + "&cIdToken=";
    // The blanks around the recipient's document are there to be trimmed.
    const std::string qr = Qr(35, key, taProducao, " 12345678909 ");
    // This version pads the identifier to six digits, "1" to "000001", where the other one strips
    // its zeros. The hash covers everything from "chNFe=" to the identifier, then the security
    // code.
    EXPECT_EQ(qr, "https://qr.sp/ConsultaQRCode.aspx?" + params + "000001&cHashQRCode=" +
                      Sha1Hex(params + "000001" + kCsc));
    EXPECT_EQ(test::ValidateInfNFeSupl(dir, qr, nfe.GetNFCeConsultationURL(35, taProducao, 4.0)), "");

    // A base URL with a query gets "&"; other states keep upper-case hexadecimal.
    const std::string se = Qr(28, kOnlineKey);
    EXPECT_TRUE(StartsWith(se, "http://qr.se/qrcode?x=1&chNFe=")) << se;
    EXPECT_NE(se.find(BytesToHex(kDigest)), std::string::npos);
    // Without a recipient the parameter is left out entirely, not sent empty.
    EXPECT_EQ(se.find("&cDest="), std::string::npos);

    nfe.Configuracoes().Geral().VersaoQRCode = veqr200;  // a base URL ending in "?p=" keeps one
    EXPECT_TRUE(StartsWith(Qr(28, kOnlineKey), "http://qr.se/v2?p=28170800156225000131650110000151341562040824|"));
}

TEST_F(QRCode, WithoutTheSecurityCodeNoTextIsBuilt) {
    // A code of blanks only counts as none.
    nfe.Configuracoes().Geral().setCSC("   ");
    try {
        Qr(28, kOnlineKey);
        FAIL() << "a QR text without the CSC";
    } catch (const EQkNFeException& e) {
        EXPECT_NE(std::string(e.what()).find("CSC"), std::string::npos) << e.what();
    }
}

TEST_F(QRCode, AStateOutsideTheTableFailsTheLookUp) {
    try {
        Qr(99, kOnlineKey);
        FAIL();
    } catch (const EQkDFeException& e) {
        EXPECT_STREQ(e.what(), "UF não pode ser vazia");
    }
}

// --- contingency data ---------------------------------------------------------------

namespace {

// An outgoing note from São Paulo (35) to Paraná (41). The total has half a cent too many, so that
// the way cents are cut shows in the result.
void ContingencyNote(TNFe& nfe) {
    nfe.Ide.tpNF = tpNF1;
    nfe.Ide.tpEmis = teFSDA;
    nfe.Ide.dEmi = DateTime::FromDate(2024, 3, 5);
    nfe.Emit.EnderEmit.cMun = 3550308;
    nfe.Dest.EnderDest.cMun = 4106902;
    nfe.Dest.EnderDest.UF = "PR";
    nfe.Dest.CNPJCPF = "12345678909";
    nfe.Total.ICMSTot.vNF = Money::Parse("1234,565");
    nfe.Total.ICMSTot.vICMS = Money::Parse("10");
}

}  // namespace

TEST(ContingencyKey, PartsAndCheckDigit) {
    TQkNFe component;
    TNFe nfe;
    ContingencyNote(nfe);
    const std::string data = component.BuildContingencyKey(nfe);
    ASSERT_EQ(data.size(), 36u);
    // By offset: state at 0, emission type at 2, document padded to 14 digits at 3, total in cents
    // at 17, ICMS flag at 31, ST flag at 32, day at 33 and check digit at 35. The flags are 1 with
    // an amount and 2 without.
    EXPECT_EQ(data.substr(0, 35), "41" "5" "00012345678909" "00000000123456" "1" "2" "05");
    EXPECT_EQ(data[35] - '0', pcnAuxiliar::Modulo11(data.substr(0, 35)));

    struct Case {
        std::function<void(TNFe&)> change;
        std::size_t at;
        std::string part;
    };
    // With tpNF0 the state is the issuer's 35. A recipient abroad gives 99 and a document of
    // zeros. 25000000 is 2,500,000,000 cents, more than a signed 32-bit integer holds. 0,125 gives
    // 12 and 1234,565 gives 123456; both end on an even digit, so they do not tell cutting off
    // from rounding half to even. A document of 15 digits keeps its first 14.
    const Case cases[] = {
        {[](TNFe& n) { n.Ide.tpNF = tpNF0; }, 0, "35"},
        {[](TNFe& n) { n.Dest.EnderDest.UF = "EX"; }, 0, "995" "00000000000000"},
        {[](TNFe& n) { n.Ide.tpEmis = teNormal; }, 2, "0"},
        {[](TNFe& n) { n.Ide.tpEmis = teSVCRS; }, 2, "7"},
        {[](TNFe& n) { n.Total.ICMSTot.vNF = Money::Parse("25000000"); }, 17, "00002500000000"},
        {[](TNFe& n) { n.Total.ICMSTot.vNF = Money::Parse("0,125"); }, 17, "00000000000012"},
        {[](TNFe& n) { n.Total.ICMSTot.vST = Money::Parse("1"); }, 31, "11"},
        {[](TNFe& n) { n.Dest.CNPJCPF = "123456789012345"; }, 3, "12345678901234"},
    };
    for (const Case& c : cases) {
        // A fresh note for each case, so changes do not add up.
        TNFe changed;
        ContingencyNote(changed);
        c.change(changed);
        const std::string text = component.BuildContingencyKey(changed);
        EXPECT_EQ(text.substr(c.at, c.part.size()), c.part) << text;
        EXPECT_EQ(text[35] - '0', pcnAuxiliar::Modulo11(text.substr(0, 35))) << text;
    }
    // A text that is too short gives 0, and so do 35 zeros; 0 alone does not tell a bad length
    // from a real digit.
    EXPECT_EQ(TQkNFe::ContingencyKeyCheckDigit("123"), 0);
    EXPECT_EQ(TQkNFe::ContingencyKeyCheckDigit(std::string(35, '0')), 0);
}
