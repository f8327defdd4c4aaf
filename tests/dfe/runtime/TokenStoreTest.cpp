// The certificate store over PKCS#11: a software token made by the test holds
// the company certificates and their key; the key signs on the token.

#include <gtest/gtest.h>

#include <cstdlib>

#include <openssl/ssl.h>

#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/DFeWinCrypt.h"
#include "support/TestCertificates.h"
#include "platform/text/Binary.h"
#include "support/TempDir.h"

namespace qk {

// In CertificateTest.cpp.
std::string HandshakeWithClientCertificate(TDFeSSL& ssl);

namespace {

using test::MessageOf;
using test::RunCommand;
using test::Shell;

constexpr const char* kSoftHsm = "/usr/lib/softhsm/libsofthsm2.so";
constexpr const char* kPin = "1234";

class TokenStore : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteFile(dir / "softhsm2.conf", "directories.tokendir = " + (dir / "tokens").string() +
                                                    "\nobjectstore.backend = file\nlog.level = ERROR\n");
        std::filesystem::create_directory(dir / "tokens");
        setenv("SOFTHSM2_CONF", (dir / "softhsm2.conf").c_str(), 1);
        setenv("QK_LOCKOUT_STATE", (dir / "tentativas").c_str(), 1);
        Run("softhsm2-util --init-token --free --label QKTESTE --pin " + std::string(kPin) + " --so-pin 87654321");

        test::CertificateSpec company;
        company.serial = 0x0A1B2C;
        companyCertificate = test::MakeCertificate(dir.path(), "empresa", company);
        test::CertificateSpec person;
        person.serial = 0x5E6F;
        person.commonName = "FULANO DE TAL";
        const auto personCertificate = test::MakeCertificate(dir.path(), "pessoa", person);
        Put(companyCertificate, "01");
        Put(personCertificate, "02");

        ssl.PKCS11Module = kSoftHsm;
        ssl.setSSLCryptLib(cryWinCrypt);
    }

    void TearDown() override { unsetenv("QK_LOCKOUT_STATE"); }

    void Run(const std::string& command) {
        const auto result = RunCommand(command);
        ASSERT_EQ(result.status, 0) << command << "\n" << result.output;
    }

    // The key (never extractable from the token) and the certificate, under one id.
    void Put(const test::TestCertificate& certificate, const std::string& id) {
        Run("softhsm2-util --import " + Shell(certificate.keyPem) + " --token QKTESTE --label chave" + id +
            " --id " + id + " --pin " + kPin);
        Run("pkcs11-tool --module " + std::string(kSoftHsm) + " --token-label QKTESTE --login --pin " + kPin +
            " --write-object " + Shell(certificate.certDer) + " --type cert --id " + id + " --label cert" + id);
    }

    test::TempDir dir;
    test::TestCertificate companyCertificate;
    TDFeSSL ssl;
};

TEST_F(TokenStore, ListsTheTokenCertificates) {
    ssl.ReadStoreCertificates();
    const TListaCertificados& list = ssl.GetListaCertificados();
    ASSERT_EQ(list.Count(), 2u);
    // The token keeps no order of its own.
    const bool companyFirst = list.GetItem(0).SerialNumber == "0A1B2C";
    const TDadosCertificado& company = list.GetItem(companyFirst ? 0 : 1);
    const TDadosCertificado& person = list.GetItem(companyFirst ? 1 : 0);
    EXPECT_EQ(company.SerialNumber, "0A1B2C");
    EXPECT_EQ(company.HolderDocument, "11222333000181");
    EXPECT_EQ(company.IssuerCommonName, "AC TESTE");
    EXPECT_EQ(person.SerialNumber, "5E6F");
    EXPECT_EQ(person.HolderDocument, "");
    EXPECT_EQ(person.HolderName, "FULANO DE TAL");

    ssl.StoreName = "OUTRO TOKEN";
    ssl.ReadStoreCertificates();
    EXPECT_EQ(ssl.GetListaCertificados().Count(), 0u);
    ssl.StoreName = "QKTESTE";
    ssl.ReadStoreCertificates();
    EXPECT_EQ(ssl.GetListaCertificados().Count(), 2u);
}

TEST_F(TokenStore, ChosenBySerialItSignsOnTheToken) {
    ssl.setNumeroSerie("0a 1b 2c");
    ssl.setSenha(kPin);
    ssl.LoadCertificate();
    const TDadosCertificado& data = ssl.GetCertificateData();
    EXPECT_EQ(data.KeyKind, 2);
    EXPECT_EQ(data.CertificateData, EncodeBase64(companyCertificate.der));
    EXPECT_TRUE(TDFeWinCrypt::PinGiven("0A1B2C"));

    const std::string text = "<SignedInfo>conteúdo</SignedInfo>";
    const std::string signature = ssl.CalcHashOfText(text, dgstSHA256, hofBinary, true);
    EXPECT_TRUE(ssl.ValidarHashOfText(text, dgstSHA256, signature, true));
    test::WriteFile(dir / "texto.txt", text);
    test::WriteFile(dir / "texto.sig", signature);
    const auto verified = RunCommand("openssl x509 -pubkey -noout -in " + Shell(companyCertificate.certPem) + " > " +
                                     Shell(dir / "pub.pem") + " && openssl dgst -sha256 -verify " +
                                     Shell(dir / "pub.pem") + " -signature " + Shell(dir / "texto.sig") + " " +
                                     Shell(dir / "texto.txt"));
    EXPECT_EQ(verified.status, 0) << verified.output;

    ssl.setSSLXmlSignLib(xsLibXml2);
    const std::string signedXml = ssl.Assinar(
        "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"><a>ação</a></infNFe></NFe>", "NFe",
        "infNFe");
    test::WriteFile(dir / "nota.xml", signedXml);
    const auto xmlsec = RunCommand("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " + Shell(test::TestCaPem()) +
                                   " " + Shell(dir / "nota.xml"));
    EXPECT_EQ(xmlsec.status, 0) << xmlsec.output;

    // The key stays on the token: no PFX can be made of it, but TLS gets it.
    EXPECT_THROW(ssl.CryptBackend().GetPfxData(), EQkDFeExceptionNoPrivateKey);
    EXPECT_EQ(HandshakeWithClientCertificate(ssl), companyCertificate.der);

    ssl.UnloadCertificate();
    EXPECT_FALSE(TDFeWinCrypt::PinGiven("0A1B2C"));
}

TEST_F(TokenStore, PinIsGivenOncePerCertificate) {
    ssl.setNumeroSerie("0A1B2C");
    ssl.setSenha(kPin);
    ssl.LoadCertificate();
    // A second facade of the process finds the token already open for it.
    TDFeSSL other;
    other.PKCS11Module = kSoftHsm;
    other.setSSLCryptLib(cryWinCrypt);
    other.setNumeroSerie("0A1B2C");
    other.setSenha("outra coisa");
    other.LoadCertificate();
    EXPECT_FALSE(other.CalcHashOfText("x", dgstSHA1, hofBinary, true).empty());
}

TEST_F(TokenStore, WrongPinGivesTheCardText) {
    ssl.setNumeroSerie("0A1B2C");
    ssl.setSenha("9999");
    EXPECT_EQ(MessageOf([&] { ssl.LoadCertificate(); }),
              "O cartão não pode ser acessado porque o PIN errado foi apresentado.");
    EXPECT_FALSE(ssl.IsCertificateLoaded());
    EXPECT_FALSE(TDFeWinCrypt::PinGiven("0A1B2C"));
    ssl.setSenha(kPin);
    ssl.LoadCertificate();
    EXPECT_TRUE(ssl.IsCertificateLoaded());
}

TEST_F(TokenStore, BlockedPinGivesTheCardText) {
    ssl.PKCS11Module = QK_PKCS11_LOCKOUT;
    ssl.setSSLCryptLib(cryNone);
    ssl.setSSLCryptLib(cryWinCrypt);
    ssl.setNumeroSerie("0A1B2C");
    const std::string wrong = "O cartão não pode ser acessado porque o PIN errado foi apresentado.";
    const std::string blocked =
        "O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido";
    const struct {
        const char* pin;
        std::string message;
    } tries[] = {{"1111", wrong}, {"2222", wrong}, {"3333", wrong}, {kPin, blocked}, {"4444", blocked}};
    for (const auto& attempt : tries) {
        ssl.setSenha(attempt.pin);
        EXPECT_EQ(MessageOf([&] { ssl.LoadCertificate(); }), attempt.message) << attempt.pin;
    }
}

TEST_F(TokenStore, FailuresOfTheStore) {
    ssl.setNumeroSerie("FFFF");
    EXPECT_EQ(MessageOf([&] { ssl.LoadCertificate(); }), "Certificado Série: \"FFFF\", não encontrado!");

    ssl.setNumeroSerie("0A1B2C");
    ssl.setSenha(kPin);
    EXPECT_EQ(MessageOf([&] { ssl.CalcHashOfText("x", dgstRMD160, hofHex, true); }),
              "Digest dgstRMD160 não suportado em TDFeWinCrypt");

    TDFeSSL missing;
    missing.PKCS11Module = (dir / "nao-existe.so").string();
    missing.setSSLCryptLib(cryWinCrypt);
    EXPECT_EQ(MessageOf([&] { missing.ReadStoreCertificates(); }),
              "TDFeWinCrypt. Erro ao abrir StoreName: My Location: 2");
}

TEST_F(TokenStore, PfxDataThroughTheStoreBackend) {
    const auto pfx = test::MakePfx(companyCertificate, "segredo", true);
    const struct {
        std::string bytes;
        const char* password;
        const char* message;
    } cases[] = {
        {"isto não é PFX", "segredo", "PFXDataToCertContextWinApi: DadosPFX informado não são válidos"},
        {test::ReadFile(pfx), "errada", "PFXDataToCertContextWinApi: Senha informada está errada"},
    };
    for (const auto& c : cases) {
        ssl.setDadosPFX(c.bytes);
        ssl.setSenha(c.password);
        EXPECT_EQ(MessageOf([&] { ssl.LoadCertificate(); }), c.message);
    }
    ssl.setDadosPFX(test::ReadFile(pfx));
    ssl.setSenha("segredo");
    ssl.LoadCertificate();
    EXPECT_EQ(ssl.GetCertificateData().KeyKind, 1);
    EXPECT_EQ(ssl.CryptBackend().GetPfxData(), test::ReadFile(pfx));
}

}  // namespace
}  // namespace qk
