// The company certificate: its data, the PFX sources, the OpenSSL backend's
// digests and signatures, and the hand-over to TLS.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include "dfe/runtime/DFeOpenSSL.h"
#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/QkDFe.h"
#include "support/TestCertificates.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Binary.h"
#include "platform/net/HttpClient.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace qk {
namespace {

using test::MessageOf;
using test::CertificateSpec;
using test::TempDir;

// --- the certificate's own data -----------------------------------------------

struct SubjectCase {
    // A certificate subject and what setSubjectName must take from its common name; an empty
    // document means that none was recognised.
    const char* subject;
    const char* holderName;
    const char* holderDocument;
};

// The common name is split at the colon into name and document. The number counts only if its
// check digits fit: ending in 99 instead of 81, the same company number is dropped while the name
// stays.
TEST(DadosCertificado, SubjectGivesHolderNameAndDocument) {
    const SubjectCase cases[] = {
        {"C=BR, O=ICP-Brasil, CN=EMPRESA TESTE LTDA:11222333000181", "EMPRESA TESTE LTDA", "11222333000181"},
        {"CN=FULANO DE TAL:52998224725, OU=RFB e-CPF A1, O=ICP-Brasil", "FULANO DE TAL", "52998224725"},
        // Digits that are neither a CNPJ nor a CPF are no document.
        {"C=BR, CN=EMPRESA TESTE LTDA:11222333000199", "EMPRESA TESTE LTDA", ""},
        {"C=BR, O=ICP-Brasil, CN=EMPRESA SEM DOCUMENTO", "EMPRESA SEM DOCUMENTO", ""},
        // A comma inside the company name is not the next attribute.
        {"CN=COMERCIO SILVA, PEREIRA E CIA:11222333000181, C=BR", "COMERCIO SILVA, PEREIRA E CIA", "11222333000181"},
        {"C=BR, O=Sem nome comum", "", ""},
    };
    for (const auto& c : cases) {
        // A fresh object for each case, so that a name or document from the case before cannot
        // hide a missing one.
        TDadosCertificado data;
        data.setSubjectName(c.subject);
        EXPECT_EQ(data.HolderName, c.holderName) << c.subject;
        EXPECT_EQ(data.HolderDocument, c.holderDocument) << c.subject;
    }
}

TEST(DadosCertificado, IssuerCommonNameStopsBeforeRfb) {
    TDadosCertificado data;
    // The RFB inside the OU has no effect; the cut applies to the common name, where "AC TESTE RFB
    // v5" becomes "AC TESTE".
    data.setIssuerName("C=BR, O=ICP-Brasil, OU=Secretaria da Receita Federal do Brasil - RFB, CN=AC TESTE RFB v5");
    EXPECT_EQ(data.IssuerCommonName, "AC TESTE");
    // The same object is reused: a name without RFB is kept whole and replaces the earlier one.
    data.setIssuerName("CN=Autoridade Certificadora Raiz, O=ICP-Brasil");
    EXPECT_EQ(data.IssuerCommonName, "Autoridade Certificadora Raiz");
}

// --- loading through the OpenSSL backend ---------------------------------------

class OpenSSLCertificate : public ::testing::Test {
protected:
    // The backend must be chosen before a test loads or hashes anything; with cryNone such calls
    // are refused.
    void SetUp() override { ssl.setSSLCryptLib(cryOpenSSL); }

    // Creates the certificate and its key under the given name in the fixture's folder. MakePfx
    // then packs them with a password, so one certificate can be packed in several ways.
    test::TestCertificate Make(const std::string& name, const CertificateSpec& spec = {}) {
        return test::MakeCertificate(dir.path(), name, spec);
    }

    // Declared before ssl and so destroyed after it: the folder outlives the object that was given
    // paths inside it.
    TempDir dir;
    TDFeSSL ssl;
};

TEST_F(OpenSSLCertificate, LegacyAndAesPfxBothLoad) {
    const auto cert = Make("empresa");
    // The same certificate packed with the older and with the AES encryption must give identical
    // data. The second pass also shows that a new file replaces a certificate already loaded.
    for (bool legacy : {true, false}) {
        ssl.setArquivoPFX(test::MakePfx(cert, "segredo", legacy).string());
        ssl.setSenha("segredo");
        ssl.LoadCertificate();
        const TDadosCertificado& data = ssl.GetCertificateData();
        EXPECT_EQ(data.SerialNumber, "1A2B3C4D") << legacy;
        EXPECT_EQ(data.HolderDocument, "11222333000181");
        EXPECT_EQ(data.HolderName, "EMPRESA TESTE LTDA");
        EXPECT_EQ(data.IssuerCommonName, "AC TESTE");
        EXPECT_EQ(data.KeyKind, 1);
        // CertificateData is the DER form in Base64, without PEM header lines.
        EXPECT_EQ(data.CertificateData, EncodeBase64(cert.der));
    }
}

// The expected values come from the openssl command run on the same PEM file, so a mistake in
// reading the certificate cannot repeat itself in the expectation.
TEST_F(OpenSSLCertificate, DataAgreesWithTheOpensslCommand) {
    const auto cert = Make("empresa");
    ssl.setArquivoPFX(test::MakePfx(cert, "x", false).string());
    ssl.setSenha("x");
    ssl.LoadCertificate();
    const auto fingerprint = test::RunCommand("openssl x509 -noout -fingerprint -sha1 -in " + test::Shell(cert.certPem));
    ASSERT_EQ(fingerprint.status, 0);
    // "SHA1 Fingerprint=AB:CD:..."
    std::string hex;
    // Keeps the hex digits after the equals sign, dropping the colons and the line end. Thumbprint
    // must use the same upper-case form.
    for (char c : fingerprint.output.substr(fingerprint.output.find('=') + 1))
        if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
    EXPECT_EQ(ssl.GetCertificateData().Thumbprint, hex);
    // The name options ask for ", " between the attributes and plain UTF-8, the form SubjectName()
    // uses. The command puts a label in front, hence a search and not an equality.
    const auto subject = test::RunCommand("openssl x509 -noout -subject -nameopt sep_comma_plus_space,utf8 -in " +
                                          test::Shell(cert.certPem));
    EXPECT_NE(subject.output.find(ssl.GetCertificateData().SubjectName()), std::string::npos) << subject.output;
}

TEST_F(OpenSSLCertificate, WrongPasswordAndDamagedFileGiveThePasswordText) {
    const auto cert = Make("empresa");
    // One text serves both causes, so a caller cannot tell a wrong password from a damaged file by
    // the message.
    const std::string expected = "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada";
    ssl.setArquivoPFX(test::MakePfx(cert, "certa", true).string());
    ssl.setSenha("errada");
    EXPECT_EQ(MessageOf([&] { ssl.LoadCertificate(); }), expected);
    // After a failed load no certificate counts as loaded and the data stays empty.
    EXPECT_FALSE(ssl.IsCertificateLoaded());
    EXPECT_TRUE(ssl.GetCertificateData().SerialNumber.empty());
    // The bytes take the place of the file as source; the password remains set but no longer
    // matters, since these bytes are no PFX at all.
    ssl.setDadosPFX("isto não é um PFX");
    EXPECT_EQ(MessageOf([&] { ssl.LoadCertificate(); }), expected);
}

TEST_F(OpenSSLCertificate, HolderDocumentFromTheIcpBrasilOtherNames) {
    CertificateSpec company;
    company.commonName = "EMPRESA TESTE LTDA";
    company.otherNameCnpj = "11222333000181";
    // ICP-Brasil puts the birth date first, 01011980, and the CPF in the next 11 digits,
    // 52998224725; the rest is zero here.
    company.otherNamePerson = "0101198052998224725000000000000000000000000000";
    CertificateSpec person;
    person.commonName = "FULANO DE TAL";
    person.otherNamePerson = "0101198052998224725000000000000000000000000000";
    const struct {
        CertificateSpec spec;
        const char* document;
    } cases[] = {{company, "11222333000181"}, {person, "52998224725"}};
    // The company carries both entries and its CNPJ wins over the CPF of the person responsible.
    // With the personal entry alone, GetCertificateCnpj returns the CPF despite its name.
    for (const auto& c : cases) {
        ssl.setDadosPFX(test::ReadFile(test::MakePfx(Make("c", c.spec), "p", false)));
        ssl.setSenha("p");
        ssl.LoadCertificate();
        EXPECT_EQ(ssl.GetCertificateCnpj(), c.document) << c.spec.commonName;
    }
}

TEST_F(OpenSSLCertificate, ExpiredCertificateShowsItsPastExpiry) {
    CertificateSpec expired;
    // Valid from 400 days ago until 2 days ago.
    expired.notBeforeDays = -400;
    expired.notAfterDays = -2;
    ssl.setArquivoPFX(test::MakePfx(Make("vencido", expired), "p", false).string());
    ssl.setSenha("p");
    // No LoadCertificate before this: asking for the expiry loads the certificate on demand, and
    // an expired one is not refused at that point. Judging the date is left to the caller.
    const DateTime expiry = ssl.GetCertificateExpiry();
    EXPECT_LT(expiry, DateTime::Now());
    // The expiry lies about two days back, so a window from three days ago until now holds it
    // whatever the time of day.
    EXPECT_GT(expiry, DateTime::Now().AddDays(-3));
}

TEST_F(OpenSSLCertificate, SourcesEmptyTheirRivalsAndLoadingMovesTheFileIntoMemory) {
    const auto pfx = test::MakePfx(Make("empresa"), "p", false);
    ssl.setArquivoPFX(pfx.string());
    ssl.setSenha("p");
    // Setting the serial number strips the blanks, raises the case and empties the file name,
    // because only one of these sources may stand.
    ssl.setNumeroSerie("1a 2b 3c 4d");
    EXPECT_EQ(ssl.NumeroSerie(), "1A2B3C4D");
    EXPECT_TRUE(ssl.ArquivoPFX().empty());

    // The other direction: naming a file empties the serial number.
    ssl.setArquivoPFX(pfx.string());
    EXPECT_TRUE(ssl.NumeroSerie().empty());
    ssl.LoadCertificate();
    // Loading reads the file into DadosPFX and clears ArquivoPFX, so code that needs the path
    // afterwards must keep its own copy.
    EXPECT_TRUE(ssl.ArquivoPFX().empty());
    EXPECT_FALSE(ssl.DadosPFX().empty());
    // A later load needs no file.
    std::filesystem::remove(pfx);
    ssl.LoadCertificate();
    EXPECT_TRUE(ssl.IsCertificateLoaded());

    // Only a different password drops the loaded certificate. Setting an equal one must not, or
    // settings applied repeatedly would force a new decryption each time.
    ssl.setSenha("p");
    EXPECT_TRUE(ssl.IsCertificateLoaded()) << "the same password keeps the certificate";
    ssl.setSenha("q");
    EXPECT_FALSE(ssl.IsCertificateLoaded());
    EXPECT_EQ(ssl.Senha(), "q");

    // Clearing the bytes leaves no source at all, since the load above had already emptied the
    // file name. The error lists the possible sources.
    ssl.setDadosPFX("");
    EXPECT_EQ(MessageOf([&] { ssl.LoadCertificate(); }),
              "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
    // A missing file is reported with its full path and not with the password text.
    ssl.setArquivoPFX((dir.path() / "nao-existe.pfx").string());
    EXPECT_EQ(MessageOf([&] { ssl.LoadCertificate(); }),
              "Arquivo: " + (dir.path() / "nao-existe.pfx").string() + " não encontrado");
}

TEST_F(OpenSSLCertificate, SettingsAppliedAgainKeepTheLoadedCertificate) {
    // The fiscal settings are applied before every document: the same file must
    // not be read and decrypted again each time, while another file must be.
    TQkDFe dfe;
    // These settings belong to dfe, so each setter below also reaches dfe.SSL().
    TConfiguracoes& conf = dfe.Configuracoes();
    conf.Geral().setSSLCryptLib(cryOpenSSL);
    const auto first = test::MakePfx(Make("empresa"), "p", false);
    CertificateSpec person;
    person.commonName = "FULANO DE TAL:52998224725";
    const auto second = test::MakePfx(Make("pessoa", person), "p", false);

    // Applies the settings in the order a program would: file, empty bytes, password. The empty
    // bytes must not discard the certificate that an earlier load took from that same file.
    auto apply = [&](const std::filesystem::path& pfx) {
        conf.Certificados().setArquivoPFX(pfx.string());
        conf.Certificados().setDadosPFX("");
        conf.Certificados().setSenha("p");
    };
    apply(first);
    EXPECT_EQ(dfe.SSL().GetCertificateCnpj(), "11222333000181");
    apply(first);
    // Asked before any getter, because a getter could load the certificate again on demand and
    // hide that it had been dropped.
    EXPECT_TRUE(dfe.SSL().IsCertificateLoaded());

    apply(second);
    // Another path drops the old certificate at once; the getter on the next line then loads the
    // new one by itself.
    EXPECT_FALSE(dfe.SSL().IsCertificateLoaded());
    EXPECT_EQ(dfe.SSL().GetCertificateCnpj(), "52998224725");
}

TEST_F(OpenSSLCertificate, ChangingTheCryptLibraryDropsTheCertificate) {
    ssl.setArquivoPFX(test::MakePfx(Make("empresa"), "p", false).string());
    ssl.setSenha("p");
    ssl.LoadCertificate();
    // Choosing the library already in use changes nothing, so the certificate stays.
    ssl.setSSLCryptLib(cryOpenSSL);
    EXPECT_TRUE(ssl.IsCertificateLoaded());
    // A library without a backend throws, and the two checks after it show that the earlier
    // library and its certificate are still in place.
    EXPECT_EQ(MessageOf([&] { ssl.setSSLCryptLib(cryCapicom); }), "\"cryCapicom\" não suportado em: TDFeSSL");
    EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
    EXPECT_TRUE(ssl.IsCertificateLoaded());
    // cryNone is accepted and does drop the certificate. Hashing is refused afterwards, although
    // it needs no certificate.
    ssl.setSSLCryptLib(cryNone);
    EXPECT_FALSE(ssl.IsCertificateLoaded());
    EXPECT_EQ(MessageOf([&] { ssl.CalcHashOfText("abc", dgstSHA1); }),
              "\"CalcHash\" não suportado em: TDFeSSLCryptClass");
}

TEST_F(OpenSSLCertificate, StoreOperationsAreNotOffered) {
    EXPECT_EQ(MessageOf([&] { ssl.SelecionarCertificado(); }), "\"SelecionarCertificado\" não suportado em: TDFeOpenSSL");
    EXPECT_EQ(MessageOf([&] { ssl.ReadStoreCertificates(); }), "\"LerCertificadosStore\" não suportado em: TDFeOpenSSL");
    // A serial number can be set without an error; the refusal comes only at the load, because
    // this backend has no certificate store to look in.
    ssl.setNumeroSerie("1A2B");
    EXPECT_EQ(MessageOf([&] { ssl.LoadCertificate(); }),
              "\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL");
}

TEST_F(OpenSSLCertificate, PublicCertificateFromBase64Der) {
    const auto cert = Make("publico");
    // Needs neither PFX nor password, since only the public part is read.
    EXPECT_TRUE(ssl.CarregarCertificadoPublico(EncodeBase64(cert.der)));
    EXPECT_EQ(ssl.GetCertificateData().SerialNumber, "1A2B3C4D");
    // Empty text, text that is not Base64, and Base64 of something else all return false instead
    // of throwing.
    EXPECT_FALSE(ssl.CarregarCertificadoPublico(""));
    EXPECT_FALSE(ssl.CarregarCertificadoPublico("@@não é base64@@"));
    EXPECT_FALSE(ssl.CarregarCertificadoPublico(EncodeBase64("not a certificate")));
}

// --- hashing ------------------------------------------------------------------

TEST(DFeSSLHash, OutputFormsAndStreamChecks) {
    TDFeSSL ssl;
    ssl.setSSLCryptLib(cryOpenSSL);
    // The well-known digests of "abc", in each output form. The binary form is turned into hex for
    // the comparison.
    EXPECT_EQ(ssl.CalcHashOfText("abc", dgstSHA1, hofHex), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(ssl.CalcHashOfText("abc", dgstSHA1, hofBase64), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    EXPECT_EQ(BytesToHex(ssl.CalcHashOfText("abc", dgstSHA1, hofBinary)), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(ssl.CalcHashOfText("abc", dgstSHA256, hofHex),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(ssl.CalcHashOfText("abc", dgstRMD160, hofHex), "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC");
    // An algorithm that OpenSSL does not provide throws with its name instead of giving an empty
    // digest.
    EXPECT_EQ(MessageOf([&] { ssl.CalcHashOfText("abc", dgstSHA); }), "Erro ao carregar Digest: sha");

    // Empty text, a null stream and an empty expected hash are errors with texts of their own. The
    // last one throws rather than returning false, so a missing hash cannot pass for a mere
    // mismatch.
    EXPECT_EQ(MessageOf([&] { ssl.CalcHashOfText("", dgstSHA1); }), "Stream vazio");
    EXPECT_EQ(MessageOf([&] { ssl.CalcHash(nullptr, dgstSHA1); }), "Stream inválido");
    EXPECT_EQ(MessageOf([&] { ssl.ValidarHashOfText("abc", dgstSHA1, ""); }), "Hash vazio");

    // A stream longer than one read block is hashed whole.
    const std::string big(100000, 'x');
    std::istringstream stream(big);
    // The stream is left at position 500, yet the digest must be that of all 100000 bytes:
    // CalcHash goes back to the start before it reads.
    stream.seekg(500);
    EXPECT_EQ(ssl.CalcHash(&stream, dgstSHA1, hofHex), ssl.CalcHashOfText(big, dgstSHA1, hofHex));
}

TEST(DFeSSLHash, DigestMustMatchExactly) {
    TDFeSSL ssl;
    ssl.setSSLCryptLib(cryOpenSSL);
    const std::string digest = ssl.CalcHashOfText("conteúdo", dgstSHA256, hofBinary);
    EXPECT_TRUE(ssl.ValidarHashOfText("conteúdo", dgstSHA256, digest));
    // A digest merely contained in the given bytes is not a match.
    EXPECT_FALSE(ssl.ValidarHashOfText("conteúdo", dgstSHA256, "x" + digest));
    // One byte too many at the end or one missing at the front must fail as well, so both length
    // and content count.
    EXPECT_FALSE(ssl.ValidarHashOfText("conteúdo", dgstSHA256, digest + "x"));
    EXPECT_FALSE(ssl.ValidarHashOfText("conteúdo", dgstSHA256, digest.substr(1)));
}

TEST_F(OpenSSLCertificate, SignatureVerifiesWithTheOpensslCommand) {
    const auto cert = Make("empresa");
    ssl.setArquivoPFX(test::MakePfx(cert, "p", true).string());
    ssl.setSenha("p");
    // No explicit load here either: the first signature fetches the certificate and its key. Each
    // digest is signed, verified by the same class, and then verified by the openssl command.
    for (TSSLDgst digest : {dgstSHA1, dgstSHA256, dgstSHA512, dgstRMD160}) {
        const std::string text = "<SignedInfo>ação</SignedInfo>";
        // The last argument turns the hash into a signature with the private key;
        // ValidarHashOfText with the same flag checks a signature instead of comparing digests.
        const std::string signature = ssl.CalcHashOfText(text, digest, hofBinary, true);
        EXPECT_TRUE(ssl.ValidarHashOfText(text, digest, signature, true));
        // One added blank is enough to make the signature fail.
        EXPECT_FALSE(ssl.ValidarHashOfText(text + " ", digest, signature, true));

        test::WriteFile(dir / "data.txt", text);
        test::WriteFile(dir / "data.sig", signature);
        // Indexed by the TSSLDgst value, so the positions must follow that enumeration: dgstRMD160
        // is 3, dgstSHA1 is 5, dgstSHA256 is 6 and dgstSHA512 is 7. The empty entries belong to
        // digests this loop does not use; adding one to the loop needs its option here.
        const char* names[] = {"", "", "", "-ripemd160", "", "-sha1", "-sha256", "-sha512"};
        // The public key is first extracted from the certificate and then used on the two files.
        // The && makes a failed extraction fail the whole command.
        const auto verified = test::RunCommand("openssl x509 -pubkey -noout -in " + test::Shell(cert.certPem) +
                                               " > " + test::Shell((dir / "pub.pem").string()) + " && openssl dgst " +
                                               names[digest] + " -verify " + test::Shell((dir / "pub.pem").string()) +
                                               " -signature " + test::Shell((dir / "data.sig").string()) + " " +
                                               test::Shell((dir / "data.txt").string()));
        EXPECT_EQ(verified.status, 0) << EnumName(digest) << verified.output;
    }
}

// --- the PFX download -----------------------------------------------------------

// The HTTP backend of the download, over the program's HTTP client.
class PlainHttpBackend : public TDFeSSLHttpClass {
public:
    using TDFeSSLHttpClass::TDFeSSLHttpClass;
    // Sends the request described by the inherited fields and leaves status and body in
    // HTTPResultCode and DataResp. An HTTP error status is passed on as a number, so the download
    // code decides what it means and words the message.
    void Execute() override {
        ConfigureConnection();
        HttpClient client;
        const HttpResponse answer = client.Send(Method, URL, DataReq, MimeType);
        HTTPResultCode = static_cast<std::int32_t>(answer.status);
        DataResp = answer.body;
    }
};

// Adds a local server and an HTTP backend to the certificate fixture. The handler reads status and
// served at the time of each request, so a test sets both before it loads and can change them
// between loads.
class PfxDownload : public OpenSSLCertificate {
protected:
    void SetUp() override {
        // The base step selects the crypt library and has to be called by hand, because this
        // override replaces it.
        OpenSSLCertificate::SetUp();
        // The backend table is static and shared by all TDFeSSL objects in the process; TearDown
        // takes the entry out again so that later tests do not find it.
        TDFeSSL::RegisterHttpBackend(httpOpenSSL, [](TDFeSSL& owner) -> std::unique_ptr<TDFeSSLHttpClass> {
            return std::make_unique<PlainHttpBackend>(owner);
        });
        ssl.setSSLHttpLib(httpOpenSSL);
    }
    void TearDown() override { TDFeSSL::RegisterHttpBackend(httpOpenSSL, nullptr); }

    // served and status stand before server, so they exist before its handler can run and are
    // destroyed after it.
    std::string served;
    int status = 200;
    test::LocalHttpServer server{[this](const test::RecordedRequest&) { return test::CannedReply(status, served); }};
    std::string Url() const { return server.BaseUrl() + "/certificado.pfx"; }
};

TEST_F(PfxDownload, UrlWinsAndTheFileIsItsCache) {
    served = test::ReadFile(test::MakePfx(Make("baixado"), "p", false));
    // Not created yet, so there is nothing to reuse and the download must happen. With a URL set,
    // ArquivoPFX names the cache and does not compete as a source.
    const auto cache = dir / "cache.pfx";
    ssl.setArquivoPFX(cache.string());
    ssl.setURLPFX(Url());
    ssl.setSenha("p");
    ssl.LoadCertificate();
    EXPECT_EQ(ssl.GetCertificateCnpj(), "11222333000181");
    EXPECT_EQ(test::ReadFile(cache), served);
    EXPECT_EQ(std::filesystem::status(cache).permissions(), kOwnerOnly) << "the cache holds the private key";
    // A single request: loading and then reading the data must not fetch the file twice.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(ssl.UseCertificateHTTP) << "restored after the download";
}

TEST_F(PfxDownload, CacheWithMoreThanFifteenDaysIsUsedAsItIs) {
    const auto cache = dir / "cache.pfx";
    // The default test certificate has more than fifteen days left. A request would find an empty
    // body, so a successful load without any request proves that the cache was used.
    std::filesystem::copy_file(test::MakePfx(Make("cache"), "p", false), cache);
    ssl.setArquivoPFX(cache.string());
    ssl.setURLPFX(Url());
    ssl.setSenha("p");
    ssl.LoadCertificate();
    EXPECT_TRUE(ssl.IsCertificateLoaded());
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(PfxDownload, FailuresNameTheUrl) {
    const auto cache = dir / "cache.pfx";
    CertificateSpec nearEnd;
    // Ten days left is below the limit of fifteen, so each load tries to renew the cache and meets
    // the failure prepared for it.
    nearEnd.notAfterDays = 10;
    std::filesystem::copy_file(test::MakePfx(Make("quase", nearEnd), "p", false), cache);
    CertificateSpec other;
    // Valid in itself, but its number 11444777000161 differs from the cached 11222333000181, and a
    // certificate of another company must not replace the current one.
    other.commonName = "OUTRA EMPRESA:11444777000161";
    const std::string otherCompany = test::ReadFile(test::MakePfx(Make("outra", other), "p", false));
    const struct {
        int status;
        std::string body;
        std::string message;
    } cases[] = {
        {404, "", "Http erro 404, baixando Certificado de " + Url()},
        {200, "", "Certificado obtido de " + Url() + " é inválido"},
        {200, "lixo", "Certificado obtido de " + Url() + " é inválido"},
        {200, otherCompany, "CNPJ do Certificado obtido de " + Url() + " é diferente do CNPJ atual"},
    };
    // Read before the loop, so that each case is compared with the original bytes.
    const std::string cached = test::ReadFile(cache);
    for (const auto& c : cases) {
        status = c.status;
        served = c.body;
        // The sources are set again for each case, since a load can empty ArquivoPFX.
        ssl.setArquivoPFX(cache.string());
        ssl.setURLPFX(Url());
        ssl.setSenha("p");
        EXPECT_EQ(MessageOf([&] { ssl.LoadCertificate(); }), c.message);
        EXPECT_EQ(test::ReadFile(cache), cached) << "a refused download leaves the cache alone";
    }
}

}  // namespace

// --- the hand-over to TLS --------------------------------------------------------

// A TLS handshake in memory with a server that asks for a client certificate;
// returns the DER of the certificate the client presented.
std::string HandshakeWithClientCertificate(TDFeSSL& ssl) {
    TempDir serverDir;
    const auto identity = test::MakeSelfSignedIdentity(serverDir.path());
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> serverCtx(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> clientCtx(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    SSL_CTX_use_certificate_file(serverCtx.get(), identity.certificate.c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(serverCtx.get(), identity.key.c_str(), SSL_FILETYPE_PEM);
    // The server insists on a certificate, but the callback accepts any chain: the test asks which
    // certificate is sent, not whether its issuer is trusted.
    SSL_CTX_set_verify(serverCtx.get(), SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT,
                       [](int, X509_STORE_CTX*) { return 1; });
    // The step under test: it must put the company certificate and its key into the client context
    // before the SSL objects are made from it.
    ssl.ConfigureTlsClient(clientCtx.get());

    std::unique_ptr<SSL, decltype(&SSL_free)> server(SSL_new(serverCtx.get()), SSL_free);
    std::unique_ptr<SSL, decltype(&SSL_free)> client(SSL_new(clientCtx.get()), SSL_free);
    BIO* serverBio = nullptr;
    BIO* clientBio = nullptr;
    // Two connected memory buffers stand in for the network; size 0 selects OpenSSL's default.
    BIO_new_bio_pair(&serverBio, 0, &clientBio, 0);
    // Each SSL object takes over its BIO, used for both reading and writing, and frees it; freeing
    // the BIOs here as well would free them twice.
    SSL_set_bio(server.get(), serverBio, serverBio);
    SSL_set_bio(client.get(), clientBio, clientBio);
    SSL_set_accept_state(server.get());
    SSL_set_connect_state(client.get());
    bool serverDone = false;
    bool clientDone = false;
    // Neither side blocks: a call advances until it needs data from the other, so the two take
    // turns. The limit of 50 rounds ends a handshake that cannot succeed.
    for (int round = 0; round < 50 && !(serverDone && clientDone); ++round) {
        if (!clientDone) clientDone = SSL_do_handshake(client.get()) == 1;
        if (!serverDone) serverDone = SSL_do_handshake(server.get()) == 1;
    }
    // The empty result cannot equal a certificate, so the calling test fails instead of crashing.
    if (!serverDone || !clientDone) return {};
    // The server read one byte the client wrote: the key really signed.
    SSL_write(client.get(), "x", 1);
    char byte = 0;
    if (SSL_read(server.get(), &byte, 1) != 1) return {};
    // The get1 form returns a reference of its own, which X509_free gives back below.
    X509* peer = SSL_get1_peer_certificate(server.get());
    if (peer == nullptr) return {};
    unsigned char* der = nullptr;
    // With a null pointer i2d_X509 allocates the buffer itself. It is copied into out before being
    // released with OPENSSL_free.
    const int size = i2d_X509(peer, &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(size));
    OPENSSL_free(der);
    X509_free(peer);
    return out;
}

namespace {

TEST_F(OpenSSLCertificate, TlsClientPresentsTheCompanyCertificate) {
    const auto cert = Make("empresa");
    ssl.setArquivoPFX(test::MakePfx(cert, "p", false).string());
    ssl.setSenha("p");
    // The certificate is not loaded beforehand, so ConfigureTlsClient has to do it. Comparing the
    // DER bytes proves that it is this very certificate and not just one with the same subject.
    EXPECT_EQ(HandshakeWithClientCertificate(ssl), cert.der);
}

}  // namespace
}  // namespace qk
