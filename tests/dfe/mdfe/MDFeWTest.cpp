// The writer's exact text: the layout rules, the key, the frame, the list
// limits and the alerts that a schema cannot show.

#include <gtest/gtest.h>

#include <string>

#include "MDFeSamples.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"
#include "support/TestCertificates.h"

namespace qk::mdfe {
namespace {

using namespace samples;

// Drives the writer from a road manifest that FillRoad completes, so each test changes just the
// fields its rule depends on. Write runs the writer and returns the text, the alerts and the
// overall answer together. Assertions compare runs of neighbouring tags rather than single
// elements, because the order of the elements is part of what is being checked. A test that needs
// the writer's own settings or the key builds TMDFeW directly and calls GenerateXml before reading
// either the text or the key.
class ManifestWriter : public ManifestTest {};

TEST_F(ManifestWriter, LayoutOneFollowsItsOwnRules) {
    // An unset version, 0.0, has to behave exactly like 1.0: both passes expect versao "1.00" in
    // the output.
    for (double version : {1.0, 0.0}) {
        SCOPED_TRACE(version);
        TMDFe m;
        FillRoad(m);
        m.infMDFe.versao = version;
        // From here to the technical responsible, the model receives values that layout 1.00 has
        // no element for. They are filled on purpose: the list of absent tags below would prove
        // nothing if the model were simply empty there.
        m.Ide.tpTransp = ttTAC;
        m.Ide.indCanalVerde = indicador1;
        // Layout 1.00 takes the number from rodo itself, not from infANTT, and keeps only its
        // digits: "1234-5678" comes out as 12345678. The different number given to infANTT below
        // makes a mix-up of the two sources visible.
        m.rodo.RNTRC = "1234-5678";
        m.rodo.CIOT = "123456789012";
        m.rodo.infANTT.RNTRC = "87654321";
        TdispCollectionItem& d = m.rodo.valePed.disp.New();
        d.CNPJForn = "11444777000161";
        d.CNPJPg = "11222333000181";
        d.vValePed = Money::FromInt(10);
        m.rodo.lacRodo.New().nLacre = "L1";
        m.seg.New().nApol = "AP1";
        m.prodPred.xProd = "SOJA";
        m.infRespTec.CNPJ = "11222333000181";
        const Written w = Write(m);
        EXPECT_TRUE(w.ok) << Joined(w.alerts);
        EXPECT_NE(w.xml.find("<infMDFe versao=\"1.00\" Id=\"MDFe"), std::string::npos);
        // The time has no offset in this layout. The protocol test further down expects one,
        // "-03:00", on a date written under 3.00.
        EXPECT_EQ(ElementText(w.xml, "dhEmi"), "2024-03-15T10:30:00");
        EXPECT_NE(w.xml.find("<infModal versaoModal=\"1.00\"><rodo><RNTRC>12345678</RNTRC><CIOT>123456789012</CIOT>"
                             "<veicTracao>"),
                  std::string::npos);
        // In this layout valePed follows veicTracao directly inside rodo. The voucher's value is
        // set above, yet the disp element ends right after the payer's number.
        EXPECT_NE(w.xml.find("</veicTracao><valePed><disp><CNPJForn>11444777000161</CNPJForn><CNPJPg>11222333000181"
                             "</CNPJPg></disp></valePed></rodo>"),
                  std::string::npos);
        for (const char* absent : {"<tpTransp>", "<indCanalVerde>", "<infANTT>", "<lacRodo>", "<seg>", "<prodPred>",
                                   "<infRespTec>", "<vValePed>"})
            EXPECT_EQ(w.xml.find(absent), std::string::npos) << absent;
    }
}

TEST_F(ManifestWriter, TheDrawnCodeGoesBackIntoTheModel) {
    TMDFe m;
    FillRoad(m);
    // Zero means that no code has been chosen, so the writer has to draw one and store it in the
    // model.
    m.Ide.cMDF = 0;
    TMDFeW writer(m);
    writer.GenerateXml();
    const std::string key = writer.Chave();
    ASSERT_EQ(key.size(), 44u);
    EXPECT_TRUE(pcnAuxiliar::IsValidAccessKey(key));
    // The writer changes the model it was given: Id, cMDF and cDV are all filled by the run, so a
    // caller can read the key from either side.
    EXPECT_EQ(m.infMDFe.Id, "MDFe" + key);
    EXPECT_NE(m.Ide.cMDF, 0);
    // In the 44 digit key, positions 35 to 42 hold the code and position 43 the check digit. The
    // model keeps the code as a number, which loses leading zeros, so it is padded to eight digits
    // before comparing: 1234 would have to appear as 00001234.
    EXPECT_EQ(pcnAuxiliar::PadZeros(m.Ide.cMDF, 8), key.substr(35, 8));
    EXPECT_EQ(m.Ide.cDV, key[43] - '0');
    EXPECT_EQ(ElementText(writer.Gerador.ArquivoFormatoXML, "cMDF"), key.substr(35, 8));
    // The next run keeps the code: the key does not change.
    writer.GenerateXml();
    // This works because the first run left a code other than zero in the model. If the drawn code
    // were not stored, a second run would draw again and the manifest would change its identity
    // between two writes.
    EXPECT_EQ(writer.Chave(), key);
}

TEST_F(ManifestWriter, TheProcessedFrameOnlyForAnAuthorisedManifest) {
    TMDFe m;
    FillRoad(m);
    Written w = Write(m);
    // A result of 0 from rfind with start position 0 means that the text begins with the given
    // string. The same idiom is used for prefixes throughout these tests.
    EXPECT_EQ(w.xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MDFe xmlns=", 0), 0u);
    EXPECT_EQ(w.xml.find("mdfeProc"), std::string::npos);

    m.procMDFe.nProt = "935240000012345";
    m.procMDFe.tpAmb = taHomologacao;
    m.procMDFe.cStat = 100;
    m.procMDFe.xMotivo = "Autorizado o uso do MDF-e";
    w = Write(m);
    EXPECT_NE(w.xml.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><mdfeProc versao=\"3.00\" "
                         "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><MDFe xmlns="),
              std::string::npos);
    EXPECT_NE(w.xml.find("</MDFe><protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb>"), std::string::npos);
    // Neither cMsg nor xMsg is set at this point, so the optional block for the authority's
    // message must not appear.
    EXPECT_EQ(w.xml.find("<infFisco>"), std::string::npos);
    EXPECT_TRUE(EndsWith(w.xml, "</infProt></protMDFe></mdfeProc>"));

    // The unary plus turns each lambda without captures into a plain function pointer. Without it
    // the two lambdas would have different types and could not share one initializer list. Either
    // field alone must open infFisco, and cMsg is written first even when only xMsg was given.
    for (auto set : {+[](TProcMDFeValues& p) { p.cMsg = 12; }, +[](TProcMDFeValues& p) { p.xMsg = "Aviso"; }}) {
        TMDFe other;
        FillRoad(other);
        // The protocol number alone is enough to bring out the frame here; the status and the
        // environment stay at their defaults.
        other.procMDFe.nProt = "935240000012345";
        set(other.procMDFe);
        EXPECT_NE(Write(other).xml.find("</infProt><infFisco><cMsg>"), std::string::npos);
    }
}

// The protocol rebuilt from values is escaped and keeps its offset, so the
// stored processed manifest stays well-formed and valid; one read from the
// authority's text is written back as it came.
TEST_F(ManifestWriter, AnAuthorisedManifestWithAnAmpersandInItsReasonStaysValid) {
    TMDFe m;
    FillRoad(m);
    TMDFe signedModel;
    // The manifest is written, signed and read back so that the second model holds a real
    // signature. Its DigestValue is needed below as the protocol's digVal.
    Read(Sign(Write(m).xml), signedModel);
    signedModel.procMDFe.nProt = "935240000012345";
    signedModel.procMDFe.tpAmb = taHomologacao;
    signedModel.procMDFe.verAplic = "SVRS202401";
    // The Id carries the prefix "MDFe" before the key, while chMDFe takes the 44 digits alone.
    signedModel.procMDFe.chMDFe = OnlyDigits(signedModel.infMDFe.Id);
    signedModel.procMDFe.dhRecbto = DateTime::FromDateTime(2024, 3, 15, 10, 31, 5);
    signedModel.procMDFe.digVal = signedModel.signature.DigestValue;
    signedModel.procMDFe.cStat = 100;
    // The ampersand here and the angle brackets in xMsg are the characters that would break the
    // document if the rebuilt protocol were joined together without escaping.
    signedModel.procMDFe.xMotivo = "Autorizado o uso do MDF-e & registrado";
    signedModel.procMDFe.xMsg = "Carga <perigosa>";
    signedModel.procMDFe.cMsg = 107;
    const Written w = Write(signedModel);
    EXPECT_NE(w.xml.find("<dhRecbto>2024-03-15T10:31:05-03:00</dhRecbto>"), std::string::npos);
    EXPECT_NE(w.xml.find("<xMotivo>Autorizado o uso do MDF-e &amp; registrado</xMotivo>"), std::string::npos);
    EXPECT_NE(w.xml.find("<xMsg>Carga &lt;perigosa&gt;</xMsg>"), std::string::npos);
    const SchemaCheck check = ValidateWithSchema(w.xml, "procMDFe_v3.00.xsd");
    EXPECT_TRUE(check.valid) << check.output << "\n" << w.xml;

    TMDFe back;
    Read(w.xml, back);
    // Reading undoes the escaping, so the model holds the plain ampersand again. If it kept the
    // entity, each cycle of reading and writing would escape it once more.
    EXPECT_EQ(back.procMDFe.xMotivo, "Autorizado o uso do MDF-e & registrado");
    EXPECT_EQ(back.procMDFe.ProtocolXmlText.rfind("<protMDFe versao=\"3.00\">", 0), 0u);
    const Written again = Write(back);
    const std::string first = Canonical(w.xml, "mdfeProc");
    // Guards the comparison after it: if the canonical form could not be produced, two equal
    // failures would otherwise pass as two equal documents.
    ASSERT_EQ(first.rfind("<mdfeProc", 0), 0u) << first;
    EXPECT_EQ(Canonical(again.xml, "mdfeProc"), first);
    EXPECT_TRUE(ValidateWithSchema(again.xml, "procMDFe_v3.00.xsd").valid);

    // The authority's own element, whatever its layout, is kept as received.
    back.procMDFe.ProtocolXmlText = "<protMDFe versao=\"3.00\"><infProt Id=\"MDFe935\"><tpAmb>2</tpAmb></infProt></protMDFe>";
    // The values in procMDFe still describe the full protocol, but the stored text now holds only
    // tpAmb. Finding that short element unchanged in the output shows that the text takes
    // precedence over the values.
    EXPECT_TRUE(EndsWith(Write(back).xml, "</MDFe>" + back.procMDFe.ProtocolXmlText + "</mdfeProc>"));
}

TEST_F(ManifestWriter, TheQrCodeTextIsCdataAndAShortOneIsAnAlert) {
    TMDFe m;
    FillRoad(m);
    Written w = Write(m);
    EXPECT_EQ(w.xml.find("infMDFeSupl"), std::string::npos);
    // The address contains bare ampersands, and the CDATA section lets them stand unescaped. At 58
    // characters it is long enough to raise no alert, unlike the 28 character one below.
    m.infMDFeSupl.qrCodMDFe = "https://qr.example/mdfe?chMDFe=352403&tpAmb=2&x=1234567890";
    w = Write(m);
    EXPECT_TRUE(w.ok) << Joined(w.alerts);
    EXPECT_NE(w.xml.find("</infMDFe><infMDFeSupl><qrCodMDFe><![CDATA[" + m.infMDFeSupl.qrCodMDFe +
                         "]]></qrCodMDFe></infMDFeSupl></MDFe>"),
              std::string::npos);
    m.infMDFeSupl.qrCodMDFe = "https://qr.example/mdfe?ch=1";  // 28 characters
    w = Write(m);
    ASSERT_EQ(w.alerts.size(), 1u);
    EXPECT_NE(w.alerts[0].find("ID:#196/qrCodMDFe"), std::string::npos) << w.alerts[0];
    EXPECT_NE(w.alerts[0].find("Tamanho menor que o mínimo permitido"), std::string::npos) << w.alerts[0];
}

TEST_F(ManifestWriter, ListsBeyondTheirLimitAreWrittenWholeAndThenAlerted) {
    TMDFe m;
    FillRoad(m);
    // Counting starts at 1 because the road sample already has one loading municipality. The loop
    // adds 50, which makes 51, one more than the maximum. The trailers and the autXML entries are
    // likewise one over their limits, 4 against 3 and 11 against 10.
    for (int i = 1; i < 51; ++i) {
        TinfMunCarregaCollectionItem& mun = m.Ide.infMunCarrega.New();
        mun.cMunCarrega = 3550308;
        mun.xMunCarrega = "SAO PAULO";
    }
    for (int i = 0; i < 4; ++i) {
        TveicReboqueCollectionItem& t = m.rodo.veicReboque.New();
        t.placa = "REB000" + std::to_string(i);
        t.tara = 1000;
        t.capKG = 2000;
        t.tpCar = tpCar01;
    }
    for (int i = 0; i < 11; ++i) m.autXML.New().CNPJCPF = "11144477735";
    const Written w = Write(m);
    EXPECT_EQ(Count(w.xml, "<infMunCarrega>"), 51);
    EXPECT_EQ(Count(w.xml, "<veicReboque>"), 4);
    EXPECT_EQ(Count(w.xml, "<autXML>"), 11);
    // The alerts come in the order in which the groups are written, so the indexes below depend on
    // it. Exactly three also means that an oversized list is reported once, not once per surplus
    // item.
    ASSERT_EQ(w.alerts.size(), 3u) << Joined(w.alerts);
    EXPECT_NE(w.alerts[0].find("ID:#020/infMunCarrega"), std::string::npos);
    EXPECT_NE(w.alerts[0].find("Número de ocorrências maior que o máximo permitido - Máximo 50"), std::string::npos);
    EXPECT_NE(w.alerts[1].find("ID:#15/veicReboque"), std::string::npos);
    EXPECT_NE(w.alerts[1].find("Máximo 3"), std::string::npos);
    EXPECT_NE(w.alerts[2].find("ID:#140/autXML"), std::string::npos);
    EXPECT_NE(w.alerts[2].find("Máximo 10"), std::string::npos);
}

TEST_F(ManifestWriter, AnExemptIssuerIsWrittenEmptyWithItsAlert) {
    TMDFe m;
    FillRoad(m);
    m.Emit.IE = "ISENTO";
    const Written w = Write(m);
    // The element stays in its place but empty, and the word itself is not written. A trailer
    // owner is treated differently: VehicleStatesAndOwners expects ISENTO to be kept there without
    // an alert.
    EXPECT_NE(w.xml.find("<CNPJ>11222333000181</CNPJ><IE/><xNome>"), std::string::npos);
    ASSERT_EQ(w.alerts.size(), 1u);
    EXPECT_NE(w.alerts[0].find("ID:#027/IE(Inscrição Estadual) - Nenhum valor informado"), std::string::npos)
        << w.alerts[0];
}

TEST_F(ManifestWriter, TheTechnicalResponsibleCodeIsHashedWithTheKey) {
    const std::string csrt = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    TMDFe m;
    FillRoad(m);
    m.infRespTec.CNPJ = "11222333000181";
    m.infRespTec.xContato = "SUPORTE QK";
    m.infRespTec.email = "suporte@qk.com.br";
    m.infRespTec.fone = "1133334444";
    m.infRespTec.idCSRT = 9;  // the model's own pair is not written
    m.infRespTec.hashCSRT = "not this one";
    TMDFeW writer(m);
    // The identifier and the secret code belong to the writer, not to the model. The number is
    // padded to three digits, so 1 becomes 001; a 009 here would mean that the model's pair had
    // been used.
    writer.IdCSRT = 1;
    writer.CSRT = csrt;
    ASSERT_TRUE(writer.GenerateXml()) << Joined(writer.Gerador.ListaDeAlertas);
    const std::string& xml = writer.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(ElementText(xml, "idCSRT"), "001");
    // The expected value is computed independently by openssl over the code followed directly by
    // the access key. The printf format adds no newline, which would change the digest. The key
    // has to be read after GenerateXml because it is part of the hashed text.
    const auto digest = test::RunCommand("printf '%s' " + test::Shell(csrt + writer.Chave()) +
                                         " | openssl dgst -sha1 -binary | base64");
    ASSERT_EQ(digest.status, 0) << digest.output;
    EXPECT_EQ(ElementText(xml, "hashCSRT"), Trim(digest.output));
    // A SHA-1 digest has 20 bytes, and base64 turns every started group of three into four
    // characters: seven groups give 28. A hexadecimal digest would have 40.
    EXPECT_EQ(ElementText(xml, "hashCSRT").size(), 28u);

    // A zero identifier switches the pair off, even though CSRT is still set in the writer and the
    // model still carries its own values. The search for the bare "CSRT" covers both element
    // names.
    writer.IdCSRT = 0;
    writer.GenerateXml();
    EXPECT_EQ(writer.Gerador.ArquivoFormatoXML.find("CSRT"), std::string::npos);
}

// A place with neither CEP nor coordinates is refused by the authority: the
// writer says so instead of answering true.
TEST_F(ManifestWriter, AnEmptyProductPlaceIsAnAlert) {
    TMDFe m;
    FillRoad(m);
    m.prodPred.xProd = "SOJA EM GRAOS";
    // With no place given at all, infLotacao is left out and nothing is reported. The trouble
    // starts only when one of the two places is filled.
    Written w = Write(m);
    EXPECT_TRUE(w.ok);
    EXPECT_NE(w.xml.find("<prodPred><tpCarga>01</tpCarga><xProd>SOJA EM GRAOS</xProd></prodPred>"),
              std::string::npos);
    // The postal code is a number and is padded to eight digits, so 1001000 is written as
    // 01001000. Giving the loading place brings out the whole infLotacao group, including an empty
    // infLocalDescarrega, which then causes the alert.
    m.prodPred.infLocalCarrega.CEP = 1001000;
    w = Write(m);
    EXPECT_NE(w.xml.find("<infLotacao><infLocalCarrega><CEP>01001000</CEP></infLocalCarrega><infLocalDescarrega>"
                         "</infLocalDescarrega></infLotacao>"),
              std::string::npos);
    ASSERT_EQ(w.alerts.size(), 1u);
    EXPECT_NE(w.alerts[0].find("ID:#/infLocalDescarrega"), std::string::npos) << w.alerts[0];
    EXPECT_NE(w.alerts[0].find("Nenhum valor informado"), std::string::npos);
    EXPECT_FALSE(w.ok);
    // The manifest is signed first so that a missing signature cannot be the reason for the
    // refusal. The schema thus confirms that the alert concerns a real error.
    EXPECT_FALSE(ValidateWithSchema(Sign(w.xml)).valid);
}

TEST_F(ManifestWriter, TheIssuerTypeAndTheModalChooseTheDocumentLists) {
    struct Case {
        TTipoEmitenteMDFe issuer;
        TModalMDFe modal;
        const char* written;
        const char* absent;
    };
    // Each row names a fragment that must appear and one that must not. The closing tag at the
    // start of a fragment also fixes the order of the lists: infCT comes right after infCTe, and
    // infNF right after infNFe.
    for (const Case& c : {Case{emPrestadorServico, mdlRodoviario, "</infCTe><infCT>", "<infNFe"},
                          {emCargaPropria, mdlRodoviario, "<infNFe><chNFe>", "<infCTe>"},
                          {emCTeGlobalizado, mdlRodoviario, "</infNFe><infNF>", "<infMDFeTransp>"},
                          {emCargaPropria, mdlAquaviario, "</infNF><infMDFeTransp>", "<infCT>"}}) {
        SCOPED_TRACE(c.written);
        TMDFe m;
        FillRoad(m);
        m.Ide.tpEmit = c.issuer;
        m.Ide.modal = c.modal;
        // each issuer type with the kinds of document it relates
        TinfMunDescargaCollectionItem& mun = m.infDoc.infMunDescarga.Items(0);
        if (c.issuer == emPrestadorServico) {
            // The sample's municipality already relates an NF-e, which does not go with this
            // issuer type, so it is removed before the CT-e and the CT are added.
            mun.infNFe.Clear();
            mun.infCTe.New().chCTe = AccessKey(57, 3);
            TinfCTCollectionItem& ct = mun.infCT.New();
            ct.nCT = "12";
            ct.serie = 1;
            ct.dEmi = DateTime::FromDate(2024, 3, 1);
            ct.vCarga = Money::FromInt(10);
        } else {
            TinfNFCollectionItem& nf = mun.infNF.New();
            nf.CNPJ = "11444777000161";
            nf.UF = "SP";
            nf.nNF = 77;
            nf.serie = 1;
            nf.dEmi = DateTime::FromDate(2024, 3, 1);
            nf.vNF = Money::FromInt(10);
        }
        // Added whatever the row, so its absence from the globalizado road manifest is the
        // writer's choice and not a gap in the model. The waterway row expects it after infNF.
        mun.infMDFeTransp.New().chMDFe = AccessKey(58, 4);
        const Written w = Write(m);
        EXPECT_NE(w.xml.find(c.written), std::string::npos);
        EXPECT_EQ(w.xml.find(c.absent), std::string::npos);
    }
}

TEST_F(ManifestWriter, KeysAreWrittenAsDigitsAndAWrongCheckDigitIsAnAlert) {
    TMDFe m;
    FillRoad(m);
    std::string key = AccessKey(55, 5);
    std::string spaced;
    // Puts a dot before every fourth digit except the first, which splits the 44 digits into
    // eleven groups. The writer must drop the dots before it checks and writes the key.
    for (std::size_t i = 0; i < key.size(); ++i) spaced += (i % 4 == 0 && i ? "." : "") + std::string(1, key[i]);
    m.infDoc.infMunDescarga.Items(0).infNFe.Items(0).chNFe = spaced;
    Written w = Write(m);
    EXPECT_TRUE(w.ok) << Joined(w.alerts);
    EXPECT_EQ(ElementText(w.xml, "chNFe"), key);
    // Moves the last digit on by one, with 9 wrapping to 0. The key keeps its 44 digits and only
    // the check digit is wrong, so the alert can have no other cause.
    key[43] = key[43] == '9' ? '0' : static_cast<char>(key[43] + 1);
    m.infDoc.infMunDescarga.Items(0).infNFe.Items(0).chNFe = key;
    w = Write(m);
    ASSERT_EQ(w.alerts.size(), 1u);
    EXPECT_NE(w.alerts[0].find("ID:#058/chNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido"),
              std::string::npos)
        << w.alerts[0];
}

TEST_F(ManifestWriter, ModalEdgeCases) {
    TMDFe m;
    FillRoad(m);
    m.Ide.modal = mdlAereo;
    // The last field is an unset date: dVoo is left out and raises no alert of its own. The single
    // alert concerns the flight number "3020", which is too short.
    m.aereo = {"PR", "GUJ", "3020", "GRU", "SDU", DateTime()};
    Written w = Write(m);
    EXPECT_EQ(w.xml.find("<dVoo>"), std::string::npos);
    ASSERT_EQ(w.alerts.size(), 1u);
    EXPECT_NE(w.alerts[0].find("ID:#04/nVoo(Número do Vôo) - Tamanho menor que o mínimo permitido [3020]"),
              std::string::npos)
        << w.alerts[0];

    // The same model goes on to the next modal with its air data still in place; Ide.modal decides
    // which group is written. Values therefore build up through this test, and the order of its
    // sections matters.
    m.Ide.modal = mdlAquaviario;
    m.aquav.CNPJAgeNav = "11444777000161";
    m.aquav.irin = "PP1";
    for (int i = 0; i < 6; ++i) {
        TinfTermCarregCollectionItem& t = m.aquav.infTermCarreg.New();
        t.cTermCarreg = "T" + std::to_string(i);
        t.xTermCarreg = "TERMINAL";
    }
    TinfEmbCombCollectionItem& barge = m.aquav.infEmbComb.New();
    barge.cEmbComb = "B1";
    barge.xBalsa = "BALSA";
    m.aquav.infUnidTranspVazia.New().idUnidTranspVazia = "U1";
    w = Write(m);
    EXPECT_EQ(Count(w.xml, "<infTermCarreg>"), 6);
    EXPECT_NE(Joined(w.alerts).find("ID:#12/infTermCarreg"), std::string::npos) << Joined(w.alerts);
    EXPECT_NE(w.xml.find("<aquav><irin>PP1</irin>"), std::string::npos);
    EXPECT_NE(w.xml.find("<xBalsa>BALSA</xBalsa>"), std::string::npos);
    // Only the version changes here. Layout 1.00 starts aquav with CNPJAgeNav and drops irin,
    // tpNav, xBalsa and the empty units, although all the data from the previous write is still in
    // the model.
    m.infMDFe.versao = 1.0;
    w = Write(m);
    EXPECT_NE(w.xml.find("<aquav><CNPJAgeNav>11444777000161</CNPJAgeNav><tpEmb"), std::string::npos);
    for (const char* absent : {"<irin>", "<tpNav>", "<xBalsa>", "<infUnidTranspVazia>"})
        EXPECT_EQ(w.xml.find(absent), std::string::npos) << absent;

    // The version is still 1.0 from the waterway section, so the first write of the wagon checks
    // the old layout and the second, after the change to 3.0, the new one.
    m.Ide.modal = mdlFerroviario;
    TvagCollectionItem& wagon = m.ferrov.vag.New();
    wagon.pesoBC = Money::FromDouble(12.5);
    wagon.pesoR = Money::FromDouble(12.5);
    wagon.serie = "ABC";
    wagon.nVag = 9;
    wagon.TU = Money::FromDouble(12.5);
    w = Write(m);  // layout 1.00: no weights, no dhTrem while it is not set
    EXPECT_NE(w.xml.find("<vag><serie>ABC</serie><nVag>9</nVag><TU>12.500</TU></vag>"), std::string::npos);
    EXPECT_EQ(w.xml.find("<dhTrem>"), std::string::npos);
    m.infMDFe.versao = 3.0;
    w = Write(m);
    EXPECT_NE(w.xml.find("<vag><pesoBC>12.500</pesoBC><pesoR>12.500</pesoR><serie>"), std::string::npos);
    // The departure time is still unset, but layout 3.00 writes it as an empty element where 1.00
    // left it out.
    EXPECT_NE(w.xml.find("<dhTrem/>"), std::string::npos);
}

}  // namespace
}  // namespace qk::mdfe

namespace qk::mdfe {
namespace {

using namespace samples;

// Covers the road group in layout 3.00, where the payer, contractor and bank choices depend on the
// length or the presence of a value.
class ManifestRoad : public ManifestTest {};

TEST_F(ManifestRoad, RegulatorDataVouchersAndPayments) {
    TMDFe m;
    FillRoad(m);
    Written w = Write(m);
    EXPECT_NE(w.xml.find("<rodo><veicTracao>"), std::string::npos) << "no infANTT when it holds nothing";

    // The model has one field for both kinds of number, and the element follows from the digits:
    // 11 give CPF and 14 give CNPJ. The voucher cases below apply the same rule to the payer.
    m.rodo.infANTT.infContratante.Add().CNPJCPF = "11144477735";
    w = Write(m);
    EXPECT_NE(w.xml.find("<rodo><infANTT><infContratante><CPF>11144477735</CPF></infContratante></infANTT>"),
              std::string::npos);

    // The third case has no payer, so neither CPFPg nor CNPJPg may stand between the supplier and
    // the value. The value itself is never set, yet its element is expected.
    for (const auto& [payer, element] : {std::pair<const char*, const char*>{"11144477735", "<CPFPg>11144477735</CPFPg>"},
                                         {"11222333000181", "<CNPJPg>11222333000181</CNPJPg>"},
                                         {"", "<CNPJForn>11444777000161</CNPJForn><vValePed>"}}) {
        TMDFe v;
        FillRoad(v);
        TdispCollectionItem& d = v.rodo.infANTT.valePed.disp.New();
        d.CNPJForn = "11444777000161";
        d.CNPJPg = payer;
        EXPECT_NE(Write(v).xml.find(element), std::string::npos) << payer;
    }

    TinfPagCollectionItem& p = m.rodo.infANTT.infPag.New();
    p.CNPJCPF = "11144477735";
    p.Comp.New().vComp = Money::FromInt(10);
    p.vContrato = Money::FromInt(10);
    p.indPag = ipgVista;
    p.infPrazo.New().nParcela = 1;
    // When a PIX key is present it is the only bank data written, so the bank and branch set next
    // to it must vanish from infBanc.
    p.infBanc.PIX = "chave@pix.com";
    p.infBanc.codBanco = "341";
    p.infBanc.codAgencia = "1";
    w = Write(m);
    EXPECT_EQ(w.xml.find("<infPrazo>"), std::string::npos) << "a cash payment has no instalments";
    EXPECT_NE(w.xml.find("<indAntecipaAdiant>1</indAntecipaAdiant><infBanc><PIX>chave@pix.com</PIX></infBanc>"),
              std::string::npos);
    EXPECT_EQ(w.xml.find("<codBanco>"), std::string::npos);
}

TEST_F(ManifestRoad, VehicleStatesAndOwners) {
    struct Case {
        const char* uf;
        const char* written;
        bool alert;
    };
    // An empty state is left out silently, a known one is written, and the unknown "XX" is written
    // as given and also reported. A wrong value is thus never dropped without a trace.
    for (const Case& c : {Case{"", "<tpCar>02</tpCar></veicTracao>", false},
                          {"SP", "<tpCar>02</tpCar><UF>SP</UF></veicTracao>", false},
                          {"XX", "<tpCar>02</tpCar><UF>XX</UF></veicTracao>", true}}) {
        TMDFe m;
        FillRoad(m);
        m.rodo.veicTracao.UF = c.uf;
        const Written w = Write(m);
        EXPECT_NE(w.xml.find(c.written), std::string::npos) << c.uf;
        EXPECT_EQ(w.alerts.size(), c.alert ? 1u : 0u) << Joined(w.alerts);
        if (c.alert) { EXPECT_NE(w.alerts[0].find("ID:#23/UF(Sigla da UF) - Conteúdo inválido"), std::string::npos); }
    }
    // The empty case searches only for "<IE", which accepts an empty element in either notation.
    // Punctuation is removed from a number, while the word ISENTO passes through unchanged.
    for (const auto& [ie, element] : {std::pair<const char*, const char*>{"", "<IE"}, {"ISENTO", "<IE>ISENTO</IE>"},
                                      {"110.042.490.114", "<IE>110042490114</IE>"}}) {
        TMDFe m;
        FillRoad(m);
        TveicReboqueCollectionItem& t = m.rodo.veicReboque.New();
        t.placa = "REB0001";
        t.tara = 1000;
        t.capKG = 2000;
        t.prop.CNPJCPF = "11444777000161";
        t.prop.RNTRC = "12345678";
        t.prop.xNome = "DONO";
        t.prop.IE = ie;
        t.prop.UF = "SP";
        const Written w = Write(m);
        EXPECT_TRUE(w.ok) << ie << ": " << Joined(w.alerts);
        EXPECT_NE(w.xml.find(std::string("<xNome>DONO</xNome>") + element), std::string::npos) << ie;
    }
}

}  // namespace
}  // namespace qk::mdfe
