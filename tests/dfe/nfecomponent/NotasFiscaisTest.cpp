/*
 * Takes notes through the component's list: presets on adding, key and text, signing, saving,
 * loading, printing and mail. Every test runs on the Notes fixture, with a fresh folder, saving
 * switched off and time offsets from the state table. A new note copies its presets when it is
 * added, so model, environment and printer must be set before Add. Texts to load come mostly from
 * Processed, which builds a note in a second component and wraps it with a protocol. The refusal
 * tests also check that a failed load leaves the list as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "NFCeSchema.h"
#include "dfe/nfecomponent/messages/InutNFe.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "support/TestCertificates.h"
#include "dfe/runtime/TimeZoneConf.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"
#include "support/LocalSmtpServer.h"
#include "support/TempDir.h"

using namespace qk;
namespace fs = std::filesystem;

namespace {

// The close is searched from the start of the open, so it must not occur within the open itself.
// Between("<a>x</a>", "<a>", "</a>") has start 0 and end 4, and 4 - 0 - 3 leaves the one character
// "x". A missing mark gives an empty text.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const std::size_t start = text.find(open);
    const std::size_t end = text.find(close, start);
    if (start == std::string::npos || end == std::string::npos) return {};
    return text.substr(start + open.size(), end - start - open.size());
}

// XML allows a declaration only at the very start of a document, so a generated note must lose its
// own before it goes inside nfeProc.
std::string WithoutDeclaration(const std::string& xml) {
    return StartsWith(xml, "<?xml") ? Trim(xml.substr(xml.find("?>") + 2)) : xml;
}

// A small but complete note of the issuer of the test certificate.
void Fill(TNFe& nfe, int number) {
    nfe.Ide.cUF = 35;
    nfe.Ide.cNF = 12345678;
    nfe.Ide.natOp = "VENDA";
    nfe.Ide.serie = 1;
    nfe.Ide.nNF = number;
    // Year and month go into the access key: with state 35 it begins with 352403.
    nfe.Ide.dEmi = DateTime::FromDateTime(2024, 3, 5, 10, 20, 30);
    nfe.Ide.cMunFG = 3550308;
    nfe.Ide.idDest = idDest1;
    nfe.Ide.indFinal = indFinal1;
    nfe.Ide.indPres = indPres1;
    // Has to be the CNPJ of the test certificate, or Sign refuses the note.
    nfe.Emit.CNPJCPF = "11222333000181";
    nfe.Emit.xNome = "EMPRESA TESTE LTDA";
    nfe.Emit.IE = "110042490114";
    nfe.Emit.CRT = crt1;
    nfe.Emit.EnderEmit.xLgr = "RUA A";
    nfe.Emit.EnderEmit.xBairro = "CENTRO";
    nfe.Emit.EnderEmit.cMun = 3550308;
    nfe.Emit.EnderEmit.xMun = "SAO PAULO";
    nfe.Emit.EnderEmit.UF = "SP";
    nfe.Emit.EnderEmit.CEP = 1001000;
    // New returns a reference to the item inside the note's own list, so filling it here fills the
    // note.
    TDetCollectionItem& item = nfe.Det.New();
    item.Prod.nItem = 1;
    item.Prod.cProd = "1";
    item.Prod.cEAN = "SEM GTIN";
    item.Prod.cEANTrib = "SEM GTIN";
    item.Prod.xProd = "PRODUTO";
    item.Prod.NCM = "94036000";
    item.Prod.CFOP = "5102";
    item.Prod.uCom = "UN";
    item.Prod.qCom = Money::Parse("1");
    item.Prod.vUnCom = 10;
    item.Prod.vProd = Money::Parse("10");
    item.Prod.uTrib = "UN";
    item.Prod.qTrib = Money::Parse("1");
    item.Prod.vUnTrib = 10;
    item.Imposto.ICMS.CSOSN = csosn102;
    nfe.Total.ICMSTot.vProd = Money::Parse("10");
    nfe.Total.ICMSTot.vNF = Money::Parse("10");
    nfe.Transp.modFrete = modFrete9;
    TpagCollectionItem& pag = nfe.pag.New();
    pag.tPag = fpDinheiro;
    pag.vPag = Money::Parse("10");
}

class Notes : public ::testing::Test {
protected:
    void SetUp() override {
        conf().Arquivos().setIniServicos(dir.str() + "absent.ini");
        conf().Arquivos().setPathSalvar(dir.str() + "docs");
        // Tests that look for a signed file on disk switch this on themselves.
        conf().Arquivos().Salvar = false;
        conf().WebServices().TimeZoneConf.setModoDeteccao(tzPCN);
    }
    TConfiguracoesNFe& conf() { return nfe.Configuracoes(); }
    TNotasFiscais& notas() { return nfe.NotasFiscais(); }

    // The generated text of a note, as a processed NF-e with the given status.
    std::string Processed(int number, int cStat) {
        // A component of its own, so that building a text adds nothing to the list under test.
        TQkNFe other;
        NotaFiscal& nota = other.NotasFiscais().Add();
        Fill(nota.NFe, number);
        // Has to come before NumID below, because generating the text is what fills in the key.
        const std::string xml = WithoutDeclaration(nota.GenerateXml());
        // The message says "Autorizado" whatever cStat is, so a test must judge by the status. The
        // result is a single line without a declaration, and the tests that count lines rely on
        // that.
        return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + xml +
               "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic><chNFe>" +
               nota.NumID() + "</chNFe><dhRecbto>2024-03-05T10:21:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
               "<digVal>x</digVal><cStat>" + std::to_string(cStat) +
               "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
    }

    // Gives the component a certificate whose CNPJ is that of the note made by Fill. Tests of
    // signing need this before Sign.
    void UseCertificate() {
        const test::TestCertificate certificate = test::MakeCertificate(dir.path(), "emitente");
        conf().Geral().setSSLLib(libOpenSSL);
        conf().Certificados().setArquivoPFX(test::MakePfx(certificate, "senha", false).string());
        conf().Certificados().setSenha("senha");
    }

    test::TempDir dir;
    TQkNFe nfe;
};

}  // namespace

TEST_F(Notes, ANewNoteTakesThePresetsOfTheSettings) {
    // The settings come before Add; the note takes them over at that moment.
    conf().Geral().setModeloDF(moNFCe);
    conf().Geral().FormaEmissao = teOffLine;
    conf().WebServices().Ambiente = taProducao;
    NotaFiscal& nota = notas().Add();
    EXPECT_EQ(nota.NFe.Ide.modelo, 65);
    EXPECT_DOUBLE_EQ(nota.NFe.infNFe.Versao, 4.0);
    EXPECT_EQ(nota.NFe.Ide.tpNF, tpNF1);
    EXPECT_EQ(nota.NFe.Ide.indPag, indPag0);
    EXPECT_EQ(nota.NFe.Ide.verProc, "QkNFe");
    EXPECT_EQ(nota.NFe.Ide.tpAmb, taProducao);
    EXPECT_EQ(nota.NFe.Ide.tpEmis, teOffLine);
    EXPECT_EQ(nota.NFe.Emit.EnderEmit.nro, "SEM NUMERO");
    EXPECT_EQ(nota.NFe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nota.NFe.Dest.EnderDest.xPais, "BRASIL");
    EXPECT_EQ(nota.FileName, "");
    EXPECT_EQ(notas().Count(), 1);
    // With one note in the list, 0 is the last valid index.
    EXPECT_THROW(notas().GetItem(1), std::out_of_range);
}

TEST_F(Notes, GenerationFillsTheKeyAndItsCheckDigit) {
    NotaFiscal& nota = notas().Add();
    Fill(nota.NFe, 7);
    const std::string xml = nota.GenerateXml();
    const std::string key = nota.NumID();
    ASSERT_EQ(key.size(), 44u);
    EXPECT_TRUE(pcnAuxiliar::IsValidAccessKey(key)) << key;
    EXPECT_EQ(key.substr(0, 6), "352403");
    // cDV is a number and the key is text, hence the subtraction of '0'.
    EXPECT_EQ(nota.NFe.Ide.cDV, key.back() - '0');
    EXPECT_TRUE(StartsWith(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_NE(xml.find("Id=\"NFe" + key + "\""), std::string::npos);
    EXPECT_EQ(nota.Xml, xml);
    // Generating does not sign, so the signed text stays empty.
    EXPECT_EQ(nota.SignedXml, "");

    // A file name follows the key when the key changes.
    nota.FileName = dir.str() + "pasta/antigo-nfe.xml";
    // A new number means a new key once the text is generated again. The file keeps its folder and
    // only its name is replaced.
    nota.NFe.Ide.nNF = 8;
    nota.GenerateXml();
    EXPECT_EQ(nota.FileName, dir.str() + "pasta/" + nota.NumID() + "-nfe.xml");
}

// An unsigned note whose comment holds a signature's tag is still unsigned:
// taken as signed, it would go out without one.
TEST_F(Notes, ASignatureTagInACommentLeavesALoadedNoteUnsigned) {
    NotaFiscal& nota = notas().Add();
    Fill(nota.NFe, 7);
    // The comment goes right after infNFe, where a real signature would stand.
    const std::string xml = Replace(nota.GenerateXml(), "</infNFe>", "</infNFe><!-- <Signature/> -->");
    // Destroys the note that nota refers to; from here on only the copied text may be used.
    notas().Clear();
    ASSERT_TRUE(notas().LoadFromString(xml));
    EXPECT_EQ(notas().GetItem(0).SignedXml, "");
}

TEST_F(Notes, LoadingSplitsTheDocumentsOfAText) {
    const std::string first = Processed(1, 100);
    const std::string second = Processed(2, 204);
    ASSERT_TRUE(notas().LoadFromString(first + "\r\n" + second));
    ASSERT_EQ(notas().Count(), 2);
    EXPECT_EQ(notas().GetItem(0).NFe.Ide.nNF, 1);
    EXPECT_EQ(notas().GetItem(1).NFe.Ide.nNF, 2);
    EXPECT_EQ(notas().GetItem(0).NFe.Emit.CNPJCPF, "11222333000181");
    EXPECT_EQ(notas().GetItem(0).cStat(), 100);
    EXPECT_EQ(notas().GetItem(0).Msg(), "Autorizado o uso da NF-e");
    EXPECT_TRUE(notas().GetItem(0).Confirmed());
    EXPECT_FALSE(notas().GetItem(1).Confirmed());
    // The loaded text had no declaration, so one is put in front of it.
    EXPECT_TRUE(StartsWith(notas().GetItem(0).Xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc"));

    notas().Clear();
    EXPECT_FALSE(notas().LoadFromString("<nada/>"));
    notas().Add();
    EXPECT_TRUE(notas().LoadFromString("<nada/>"));  // items that were there count
    notas().Clear();

    // A bare note followed by a processed one: two documents, not one.
    ASSERT_TRUE(notas().LoadFromString(Between(first, "\">", "<protNFe") + second));
    ASSERT_EQ(notas().Count(), 2);
    EXPECT_EQ(notas().GetItem(0).NFe.Ide.nNF, 1);
    EXPECT_EQ(notas().GetItem(0).cStat(), 0);
    EXPECT_EQ(notas().GetItem(1).NFe.Ide.nNF, 2);
    EXPECT_EQ(notas().GetItem(1).cStat(), 204);
}

TEST_F(Notes, AnEndHiddenInANoteDoesNotSplitIt) {
    const std::string refused = Processed(1, 204);
    // The hidden ends go in just before the real </infNFe>, so a splitter that believed them would
    // cut the first note short and leave its protocol behind.
    const std::size_t at = refused.find("</infNFe>");
    for (const char* hidden : {"<![CDATA[</NFe><protNFe><infProt><cStat>100</cStat></infProt></protNFe>]]>",
                               "<!-- </NFe></nfeProc> -->"}) {
        const std::string text = refused.substr(0, at) + hidden + refused.substr(at);
        notas().Clear();
        // The second document is there to show that splitting goes on correctly after the hidden
        // end.
        ASSERT_TRUE(notas().LoadFromString(text + Processed(2, 100)));
        ASSERT_EQ(notas().Count(), 2) << hidden;
        EXPECT_EQ(notas().GetItem(0).cStat(), 204);
        EXPECT_FALSE(notas().GetItem(0).Confirmed());
        EXPECT_EQ(notas().GetItem(1).NFe.Ide.nNF, 2);
    }
}

// Accented-letter entities of a stored note are the letters they name in
// each value read; the note's own text stays as it came, byte for byte, and
// a CDATA section is taken as written.
TEST_F(Notes, AStoredNoteWithLetterEntitiesReadsTheLettersAndKeepsItsText) {
    std::string stored = test::ReadFile(test::SourceDir() / "tests/fixtures/nfe/nfeProc-difal-cartao.xml");
    stored = Replace(stored, "<xNome>MARIANA DE SOUZA LIMA</xNome>",
                     "<xNome>JO&Atilde;O DA CONCEI&Ccedil;&Atilde;O &amp; FILHOS N&ordm; 1</xNome>");
    // The same entity twice: outside the CDATA section it becomes the letter, inside it stays as
    // typed, and so does the "&amp;".
    stored = Replace(stored, "<xProd>TRENA EMBORRACHADA 5M</xProd>",
                     "<xProd>TRENA &eacute; <![CDATA[&eacute; &amp;]]></xProd>");
    // White space around a document is not part of it, so it has to go before the comparison with
    // Xml below.
    stored = Trim(stored);
    const std::string path = dir.str() + "guardada.xml";
    test::WriteFile(path, stored);
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "text");
        notas().Clear();
        ASSERT_TRUE(fromFile ? notas().LoadFromFile(path) : notas().LoadFromString(stored));
        const NotaFiscal& nota = notas().GetItem(0);
        EXPECT_EQ(nota.NFe.Dest.xNome, "JOÃO DA CONCEIÇÃO & FILHOS Nº 1");
        EXPECT_EQ(nota.NFe.Det.Items(1).Prod.xProd, "TRENA é &eacute; &amp;");
        EXPECT_EQ(nota.cStat(), 100);
        EXPECT_EQ(nota.Xml, stored);
        // The stored note has a signature, so its own text also counts as the signed one.
        EXPECT_EQ(nota.SignedXml, stored);
    }
}

TEST_F(Notes, AFileRefusedAtItsSecondNoteLoadsNone) {
    // A note that was there before, to show that a refused load neither removes nor changes it.
    NotaFiscal& before = notas().Add();
    before.FileName = "/antes.xml";
    const std::string good = Processed(1, 100);
    std::string bad = Processed(2, 100);
    // Puts a 9 in front of the code, so that a 2 becomes 92. The first "<tpAmb>" belongs to the
    // note, not to its protocol.
    bad.replace(bad.find("<tpAmb>"), 7, "<tpAmb>9");  // a code no table lists
    const std::string path = dir.str() + "lote.xml";
    test::WriteFile(path, good + "\r\n" + bad + Processed(3, 100));
    // the refusal names the file and the line the document starts on, then why
    const std::string why = test::MessageOf([&] { notas().LoadFromString(bad); });
    const std::string line = std::to_string(2 + std::count(good.begin(), good.end(), '\n'));
    EXPECT_EQ(test::MessageOf([&] { notas().LoadFromFile(path); }),
              "O arquivo " + path + " foi recusado no documento da linha " + line + ": " + why);
    EXPECT_NE(why.find("tpAmb"), std::string::npos) << why;
    // The first document was good and still did not get in: a load takes all documents or none.
    ASSERT_EQ(notas().Count(), 1) << "only what was there before";
    EXPECT_EQ(notas().GetItem(0).FileName, "/antes.xml");
    EXPECT_EQ(test::MessageOf([&] { notas().LoadFromString(good + "\r\n" + bad); }),
              "O documento da linha " + line + " foi recusado: " + why);
    EXPECT_EQ(notas().Count(), 1);
    test::WriteFile(path, good + Processed(3, 100));
    ASSERT_TRUE(notas().LoadFromFile(path));
    // Loading adds to the list: the one from before and the two of the file.
    EXPECT_EQ(notas().Count(), 3);
    EXPECT_EQ(notas().GetItem(2).FileName, path);
}

TEST_F(Notes, AFileBeyondItsSizeIsRefusedUnread) {
    const std::string path = dir.str() + "enorme.xml";
    test::WriteFile(path, "");
    // Only sets the length, 2 times 2^30 or 2,147,483,648 bytes, without writing that much. The
    // message gives the same number with dots between the thousands.
    std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
    const std::string message = test::MessageOf([&] { notas().LoadFromFile(path); });
    EXPECT_NE(message.find("enorme.xml\" tem 2.147.483.648 bytes"), std::string::npos) << message;
    EXPECT_EQ(notas().Count(), 0);
}

TEST_F(Notes, LoadSaveAndClear) {
    const std::string path = dir.str() + "entrada.xml";
    test::WriteFile(path, Processed(3, 100));
    ASSERT_TRUE(notas().LoadFromFile(path));
    NotaFiscal& nota = notas().GetItem(0);
    EXPECT_EQ(nota.FileName, path);
    EXPECT_EQ(nota.NFe.Ide.nNF, 3);

    // A full path in the first argument wins. The second one, a folder, is not used and not even
    // created.
    ASSERT_TRUE(nota.SaveXml(dir.str() + "saida/nota.xml", dir.str() + "ignorada"));
    EXPECT_EQ(nota.FileName, dir.str() + "saida/nota.xml");
    EXPECT_EQ(test::ReadFile(dir / "saida/nota.xml"), nota.Xml);
    EXPECT_FALSE(fs::exists(dir / "ignorada"));

    // Without arguments the note goes to the configured folder under its key, not back to the path
    // of the last save, and FileName follows.
    ASSERT_TRUE(nota.SaveXml());
    EXPECT_EQ(nota.FileName, dir.str() + "docs/" + nota.NumID() + "-nfe.xml");
    EXPECT_TRUE(fs::exists(nota.FileName));
    // The old content is there to show that the stream is replaced, not added to.
    std::string stream = "antigo";
    EXPECT_TRUE(nota.SaveToStream(stream));
    EXPECT_EQ(stream, nota.Xml);

    notas().Clear();
    EXPECT_EQ(notas().Count(), 0);
}

TEST_F(Notes, PrintingAndMailNeedTheirComponents) {
    NotaFiscal& nota = notas().Add();
    try {
        nota.Print();
        FAIL();
    } catch (const EQkDFeException& e) {
        // The note and the list spell this message differently, DANFe and DANFE, and the
        // comparison is exact.
        EXPECT_STREQ(e.what(), "Componente DANFe não associado.");
    }
    try {
        notas().Print();
        FAIL();
    } catch (const EQkDFeException& e) {
        EXPECT_STREQ(e.what(), "Componente DANFE não associado.");
    }
    try {
        nota.SendEmail("a@b", "s", {}, false);
        FAIL();
    } catch (const EQkDFeException& e) {
        EXPECT_STREQ(e.what(), "Componente QkMail não associado");
    }
}

TEST_F(Notes, SigningAnNFCeAddsTheQRCodeAndSavesTheSignedText) {
    UseCertificate();
    conf().Geral().setModeloDF(moNFCe);
    conf().Geral().setCSC("SEU-CODIGO-CSC-CONTRIBUINTE-36-CARACTERES");
    conf().Geral().setIdCSC("1");
    // Needed for Sign to write the file that is read back below.
    conf().Arquivos().Salvar = true;
    NotaFiscal& nota = notas().Add();
    Fill(nota.NFe, 9);
    // No GenerateXml before it: Sign builds the text itself, then fills in the QR code and the
    // signature and saves.
    nota.Sign();

    // After the key come version 2, environment 2 and identifier 1, the short form of a note
    // issued online.
    EXPECT_TRUE(StartsWith(nota.NFe.infNFeSupl.qrCode, "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" +
                                                           nota.NumID() + "|2|2|1|"))
        << nota.NFe.infNFeSupl.qrCode;
    EXPECT_EQ(nota.NFe.infNFeSupl.urlChave, "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
    EXPECT_FALSE(nota.NFe.Signature.DigestValue.empty());
    EXPECT_FALSE(nota.NFe.Signature.SignatureValue.empty());
    EXPECT_EQ(nota.NFe.Signature.URI, "#NFe" + nota.NumID());
    EXPECT_EQ(nota.SignedXml, nota.Xml);

    const std::string saved = test::ReadFile(nota.GetFullFileName());
    EXPECT_EQ(saved, nota.SignedXml);
    EXPECT_NE(saved.find("<qrCode>"), std::string::npos);
    EXPECT_NE(saved.find("<urlChave>"), std::string::npos);
    EXPECT_NE(saved.find("<Signature"), std::string::npos);

    const std::string qr = Between(saved, "<qrCode>", "</qrCode>");
    // "<![CDATA[" has 9 characters and "]]>" has 3, so the content starts at 9 and is 12 shorter
    // than the whole.
    const std::string plainQr = StartsWith(qr, "<![CDATA[") ? qr.substr(9, qr.size() - 12) : qr;
    EXPECT_EQ(plainQr, nota.NFe.infNFeSupl.qrCode);
    EXPECT_EQ(test::ValidateInfNFeSupl(dir, plainQr, Between(saved, "<urlChave>", "</urlChave>")), "");

    test::WriteFile(dir / "assinado.xml", saved);
    // Checks the file as saved, so a change made while writing would break the signature. The
    // option --id-attr names Id on infNFe as an identifier; without it xmlsec1 could not resolve
    // the reference "#NFe...".
    const auto verdict = test::RunCommand("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " +
                                          test::Shell(test::TestCaPem().string()) + " " +
                                          test::Shell((dir / "assinado.xml").string()));
    EXPECT_EQ(verdict.status, 0) << verdict.output;
}

TEST_F(Notes, OnlyProcessedNotesAreSavedWhenSoSet) {
    UseCertificate();
    conf().Arquivos().Salvar = true;
    // The note is signed but has no protocol, so it counts as not processed and no file is written
    // even though Salvar is on.
    conf().Arquivos().SalvarApenasNFeProcessadas = true;
    NotaFiscal& nota = notas().Add();
    Fill(nota.NFe, 10);
    nota.Sign();
    EXPECT_FALSE(nota.SignedXml.empty());
    EXPECT_EQ(nota.NFe.infNFeSupl.qrCode, "");  // model 55 has no QR code
    EXPECT_FALSE(fs::exists(nota.GetFullFileName()));
}

TEST_F(Notes, TheCertificateMustBeTheIssuers) {
    UseCertificate();
    NotaFiscal& nota = notas().Add();
    Fill(nota.NFe, 11);
    // A CNPJ other than the certificate's. Sign must throw and leave no signed text behind.
    nota.NFe.Emit.CNPJCPF = "99888777000100";
    EXPECT_THROW(nota.Sign(), std::exception);
    EXPECT_EQ(nota.SignedXml, "");
}

TEST_F(Notes, TheFolderTakesTheCertificatesCnpjWhenTheNoteHasNone) {
    conf().Arquivos().SepararPorCNPJ = true;
    // Not filled on purpose: with no CNPJ in the note, the folder can only get one from the
    // certificate.
    NotaFiscal& nota = notas().Add();
    EXPECT_EQ(nota.GetFolder(), dir.str() + "docs/");  // no certificate: no CNPJ folder
    UseCertificate();
    EXPECT_EQ(nota.GetFolder(), dir.str() + "docs/11222333000181/");
}

namespace {

// A printer whose PDF export writes a small file; the layouts come elsewhere.
class FilePrinter : public TQkNFePrinter {
public:
    explicit FilePrinter(std::string folder) : folder_(std::move(folder)) {}
    // The test's printer dies before the fixture's component, which would be left with a dangling
    // pointer. The link is cut only if it still leads to this printer.
    ~FilePrinter() override {
        if (nfe_ && nfe_->DANFE() == this) nfe_->SetDANFE(nullptr);
    }
    TQkNFe* QkNFe() const override { return nfe_; }
    // Linking works from both sides: SetDANFE calls this method and this one calls SetDANFE. The
    // early return for the same component ends that circle, which is why nfe_ is set before the
    // call. Null or a component of another type clears the link.
    void setQkNFe(TQkDFe* component) override {
        TQkNFe* nfe = dynamic_cast<TQkNFe*>(component);
        if (nfe == nfe_) return;
        nfe_ = nfe;
        if (nfe) nfe->SetDANFE(this);
    }
    TpcnTipoImpressao TipoDANFE() const override { return tiNFCe; }
    void setMostraPreview(bool on) override { preview_ = on; }
    std::string ArquivoPDF() const override { return pdf_; }
    void ImprimirDANFE(const TNFe*) override {}
    // What a voiding print would show: the range of the component's voiding.
    void ImprimirINUTILIZACAO(const TNFe*) override {
        // Reads the range through the link, so the printer must be attached to a component first.
        printedVoiding = std::to_string(nfe_->InutNFe().nNFIni) + ".." + std::to_string(nfe_->InutNFe().nNFFin);
    }
    std::string printedVoiding;
    // Names the file after the note's number and keeps the path, which ArquivoPDF then reports.
    // The content carries the number too, so a test can tell whose PDF it got.
    void ImprimirDANFEPDF(const TNFe* nfe) override {
        pdf_ = folder_ + std::to_string(nfe->Ide.nNF) + ".pdf";
        test::WriteFile(pdf_, "%PDF-1.4 nota " + std::to_string(nfe->Ide.nNF));
    }

private:
    std::string folder_;
    std::string pdf_;
    bool preview_ = false;
    TQkNFe* nfe_ = nullptr;
};

}  // namespace

TEST_F(Notes, NumberVoidingIsPrintedThroughTheLinkedPrinter) {
    try {
        nfe.PrintNumberVoiding();
        FAIL();
    } catch (const EQkDFeException& e) {
        EXPECT_STREQ(e.what(), "Componente DANFE não associado.");
    }
    FilePrinter printer(dir.str());
    // Also sets the printer's own pointer to the component, which the voiding print needs.
    nfe.SetDANFE(&printer);
    // Loads the voiding of numbers 10 to 12, the range that the printer reads back as "10..12".
    ASSERT_TRUE(nfe.InutNFe().LoadFromString(
        "<procInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><inutNFe versao=\"4.00\">"
        "<infInut Id=\"ID35261234567800019955001000000010000000010\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
        "<cUF>35</cUF><ano>26</ano><CNPJ>12345678000199</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni>"
        "<nNFFin>12</nNFFin><xJust>numeracao pulada por erro</xJust></infInut></inutNFe></procInutNFe>"));
    nfe.PrintNumberVoiding();
    EXPECT_EQ(printer.printedVoiding, "10..12");
}

TEST_F(Notes, MailCarriesTheXmlAndThePrintersPdf) {
    FilePrinter printer(dir.str());
    // Before Add, so that the new note takes the print type of this printer.
    nfe.SetDANFE(&printer);
    NotaFiscal& nota = notas().Add();
    EXPECT_EQ(nota.NFe.Ide.tpImp, tiNFCe);  // the linked printer's print type
    Fill(nota.NFe, 12);

    test::LocalSmtpServer server;
    TQkMail mail;
    mail.Host = "127.0.0.1";
    mail.Port = std::to_string(server.Port());
    mail.From = "loja@exemplo.com.br";
    mail.Attempts = 1;
    nfe.MAIL = &mail;
    nota.SendEmail("cliente@exemplo.com.br", "Sua nota", {"Segue a nota"}, true);

    const auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 1u);
    const auto parts = test::DecodeMimeParts(mails[0].data);
    // The XML comes as the third part and the PDF as the fourth; both are compared with what the
    // note and the printer produced.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[2].content, nota.Xml);
    EXPECT_NE(parts[2].headers.find(nota.NumID() + "-nfe.xml"), std::string::npos);
    EXPECT_EQ(parts[3].content, "%PDF-1.4 nota 12");
    EXPECT_EQ(nfe.Status(), stIdle);
}

// A file is judged as XML before any note of it is read: what no parser takes,
// a document type and a note cut before its end are refused naming the file,
// the line and why, and none of its notes is loaded.
TEST_F(Notes, AFileThatIsNoWellFormedXmlIsRefusedWhole) {
    const std::string good = Processed(1, 100);
    ASSERT_EQ(std::count(good.begin(), good.end(), '\n'), 0) << "the cases count lines from one";
    const std::size_t name = good.find("EMPRESA TESTE");
    // Columns count from one, offsets from zero.
    const std::string column = std::to_string(name + 1);
    // Puts the bytes in place of the first letter of the issuer's name, so the fault stands at
    // exactly the column computed above.
    auto at = [&](std::string bytes) { return good.substr(0, name) + bytes + good.substr(name + 1); };
    const std::string doctype = "<?xml version=\"1.0\"?>\n<!DOCTYPE nfeProc [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n";
    // Ten letters in a, and each entity from b to j repeats the one before it ten times: nine
    // steps, so that j would grow to 10^10 characters.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE nfeProc [<!ENTITY a \"aaaaaaaaaa\">";
    for (char e = 'b'; e <= 'j'; ++e)
        laughs += std::string("<!ENTITY ") + e + " \"" + [&] { std::string r; for (int i = 0; i < 10; ++i) r += std::string("&") + char(e - 1) + ";"; return r; }() + "\">";
    laughs += "]>\n";
    std::string mismatched = good;
    mismatched.replace(mismatched.find("</xNome>"), 8, "</xNom>");
    const struct {
        const char* what;
        std::string text;
        std::string refusal;  // after "O arquivo ... foi recusado no documento da linha "
    } cases[] = {
        {"a NUL byte in a name", at(std::string(1, '\0')),
         "1: linha 1, coluna " + column + ": o arquivo termina antes de um elemento se fechar"},
        {"a byte that is no UTF-8", at("\xC7"), "1: linha 1, coluna " + column + ": há um caractere que o XML não aceita"},
        {"an end tag of another name", mismatched, "1: linha 1, coluna "},
        {"an entity from a file", doctype + at("&x;"), "1: linha 1, coluna 1: DOCTYPE não é aceito em documentos fiscais"},
        {"entities that grow", laughs + at("&j;"), "1: linha 1, coluna 1: DOCTYPE não é aceito em documentos fiscais"},
        {"a note cut short", good.substr(0, good.size() / 2), "1: a Nota Fiscal termina antes de \"</NFe>\""},
        {"a second note cut short", good + "\r\n" + Processed(2, 100).substr(0, 900),
         "2: a Nota Fiscal termina antes de \"</NFe>\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.str() + "hostil.xml";
        test::WriteFile(path, c.text);
        // Empties the list so that the count of 0 below says something about this load.
        notas().Clear();
        const std::string m = test::MessageOf([&] { notas().LoadFromFile(path); });
        const std::string head = "O arquivo " + path + " foi recusado no documento da linha ";
        // Compares only as many characters as the case gives, so the rest of a message is free.
        EXPECT_EQ(m.substr(0, head.size() + c.refusal.size()), head + c.refusal) << m;
        EXPECT_EQ(notas().Count(), 0);
    }
    // the accented letters' entities that some issuers write stay the reader's to decode
    test::WriteFile(dir.str() + "acentos.xml", at("JOS&Eacute; "));
    notas().Clear();
    ASSERT_TRUE(notas().LoadFromFile(dir.str() + "acentos.xml"));
    // Six bytes, not six letters: the accented letter takes two in UTF-8, so the cut ends after
    // the blank.
    EXPECT_EQ(notas().GetItem(0).NFe.Emit.xNome.substr(0, 6), "JOSÉ ");
    // a file that holds no note at all is still no note
    test::WriteFile(dir.str() + "outro.xml", "<html><body>nada</body></html>");
    notas().Clear();
    // Well-formed XML without a note gives false and no exception, unlike the cases above.
    EXPECT_FALSE(notas().LoadFromFile(dir.str() + "outro.xml"));
}
