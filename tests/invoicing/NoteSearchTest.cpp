// The search over the issued notes and its fiscal actions: the search text,
// a consultation that stores only an authorisation or a denial, and a
// cancellation at the stand-in authority, also when it was registered before.

#include <gtest/gtest.h>

#include "platform/ui/DBGrid.h"

#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "FiscalFixture.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "invoicing/FormSelecionaNota.h"
#include "invoicing/NoteFixture.h"
#include "platform/report/Output.h"
#include "support/AuthorityAnswers.h"
#include "dfe/print/QkNFeDANFeRL.h"

using namespace qk;
using invoicing::TFormSelecionaNota;
using test::AuthorityReply;

TEST(NoteSearchSql, NumbersAndDatesNarrowTheSearch) {
    const DateTime d1 = DateTime::FromDate(2024, 12, 1), d2 = DateTime::FromDate(2024, 12, 31);
    struct Case {
        int first, last;
        DateTime from, to;
        std::vector<std::string> extra;  // the lines between the model and the order
        std::vector<std::string> params;
    };
    // A last number of 0 or one equal to the first asks for a single note, so 10..0 and 10..10
    // give the same condition. A larger last number makes a range. 10..-5 and 0..20 give no
    // condition at all, so a first number of 0 switches the number filter off whatever the last
    // one is. An empty end date likewise means the one day given as start.
    const Case cases[] = {
        {10, 0, {}, {}, {"AND (N.NUMERO = :NUMERO)"}, {"MODELO", "NUMERO"}},
        {10, 10, {}, {}, {"AND (N.NUMERO = :NUMERO)"}, {"MODELO", "NUMERO"}},
        {10, 20, {}, {}, {"AND (N.NUMERO BETWEEN :NUMINI AND :NUMFIM)"}, {"MODELO", "NUMINI", "NUMFIM"}},
        {10, -5, {}, {}, {}, {"MODELO"}},
        {0, 20, {}, {}, {}, {"MODELO"}},
        {0, 0, d1, d1, {"AND (N.DATA_EMISSAO = :DTINI)"}, {"MODELO", "DTINI"}},
        {0, 0, d1, {}, {"AND (N.DATA_EMISSAO = :DTINI)"}, {"MODELO", "DTINI"}},
        {0, 0, d1, d2, {"AND (N.DATA_EMISSAO BETWEEN :DTINI AND :DTFIM)"}, {"MODELO", "DTINI", "DTFIM"}},
    };
    for (const Case& c : cases) {
        TFormSelecionaNota::Filter f;
        f.first = c.first;
        f.last = c.last;
        f.from = c.from;
        f.to = c.to;
        // Filled by SearchSql in the order in which the conditions appear. A fresh one per case
        // keeps the names of an earlier case out of the comparison.
        registry::Params params;
        std::vector<std::string> sql = TFormSelecionaNota::SearchSql(f, params);
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        // Ten lines is the shortest text, one without a condition. The slice below then runs from
        // 8 to 10 - 2 = 8 and is empty; with fewer lines its ends would cross, so the test stops
        // here instead.
        ASSERT_GE(sql.size(), 10u);
        EXPECT_EQ(sql[7], " AND  N.MODELO = :MODELO");
        EXPECT_EQ(std::vector<std::string>(sql.begin() + 8, sql.end() - 2), c.extra);
        EXPECT_EQ(sql.back(), "ORDER BY NUMERO DESC");
        std::vector<std::string> names;
        for (const auto& p : params) names.push_back(p.first);
        EXPECT_EQ(names, c.params);
    }
    TFormSelecionaNota::Filter f;
    f.series = 2;
    f.recipient = "529.982.247-25";
    registry::Params params;
    const std::vector<std::string> sql = TFormSelecionaNota::SearchSql(f, params);
    EXPECT_EQ(sql[8], " AND  N.SERIE = :SERIE");
    EXPECT_EQ(sql[9], "AND ND.DOCUMENTO = :DOCPESSOA");
    // Index 2 because the model and the series are bound before it. The document is typed with its
    // punctuation and bound as digits alone, 529.982.247-25 becoming 52998224725.
    EXPECT_EQ(params[2].second.AsString(), "52998224725");
}

namespace {

// Gives a 44-digit access key that differs only by the note's number: 27 fixed digits, the number
// in 7, a 1, and the number again in 8 make 43, and the check digit is the last. For 123 the
// variable part reads 0000123, 1, 00000123. The same number gives the same key, so a test can
// rebuild the key of a note that SetUp inserted.
std::string KeyOf(int number) {
    const std::string digits =
        "432412112223330001815500100" + pcnAuxiliar::PadZeros(number, 7) + "1" + pcnAuxiliar::PadZeros(number, 8);
    int digit = 0;
    // The digit comes back through the first argument and is worked out over the 43 digits before
    // it, so it has to be computed after the number is in place.
    pcnAuxiliar::ComputeKeyCheckDigit(digit, digits);
    return digits + std::to_string(digit);
}

// The protocol as the authority returns it inside its answers. Only the key, the status and the
// protocol number vary; the reason text stays that of an authorisation for other codes too, so a
// test should not rely on it to tell them apart.
std::string ProtNFe(const std::string& key, int cStat, const std::string& nProt) {
    return "<protNFe versao=\"4.00\"><infProt Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>RS_NFE_1</verAplic>"
           "<chNFe>" + key + "</chNFe><dhRecbto>2024-12-10T10:11:12-03:00</dhRecbto><nProt>" + nProt +
           "</nProt><digVal>x7W1ZrdpJ0o1aWRc7y6qSnxfsd0=</digVal><cStat>" + std::to_string(cStat) +
           "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
}

// The answer to a consultation. What is passed as inside goes in unescaped after the key: nothing
// for a note not found, a protocol, or a protocol followed by a registered event. The outer status
// and the one within the protocol are set separately and may differ, as they do for a cancelled
// note.
std::string ConsultAnswer(const std::string& key, int cStat, const std::string& xMotivo, const std::string& inside) {
    return "<retConsSitNFe xmlns=\"" + test::kNFeNamespace + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>RS_NFE_1"
           "</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>43</cUF>"
           "<dhRecbto>2024-12-12T08:00:00-03:00</dhRecbto><chNFe>" + key + "</chNFe>" + inside + "</retConsSitNFe>";
}

// Each test starts with two issued notes in series 1: note 1 is number 123 with a protocol, note 2
// is number 124 without one. The form under test, the preview counter and the scripted authority
// are shared by the helpers below, which drive the form and then read the result from the
// database.
struct NoteSearch : test::NoteFixture {
    void SetUp() override {
        NoteFixture::SetUp();
        // Only the consultation and the event service are set up, as the search neither sends a
        // note nor polls for a receipt.
        UseAuthority({{"NfeConsultaProtocolo_4.00", "NFeConsultaProtocolo4"},
                      {"RecepcaoEvento_4.00", "NFeRecepcaoEvento4"}});
        report::SetPreviewPort(&previews);
        test::InsertIssuedNote(*this, 1, KeyOf(123), "143240000000001");
        test::InsertIssuedNote(*this, 2, KeyOf(124), "");
        form = std::make_unique<TFormSelecionaNota>(1);
    }
    // Takes things down in the reverse of their making: the form goes first, then the preview port
    // is cleared so that no pointer to this fixture's counter is left behind, and the base fixture
    // comes last.
    void TearDown() override {
        form.reset();
        report::SetPreviewPort(nullptr);
        NoteFixture::TearDown();
    }
    // Runs the search and then moves to the note by its ID. Since it searches again each time, a
    // test that changes the row with plain SQL calls it once more to make the form see the change.
    // It returns void because ASSERT_TRUE can only be used in such a function.
    void Select(int noteId) {
        form->BTNBUSCAClick();
        ASSERT_TRUE(form->QRY.Locate("ID", {db::Value(int64_t(noteId))}));
    }
    // Reads the database rather than the form's query, so it shows what was really stored. The
    // column may be an SQL expression, which lets one comparison cover several columns joined with
    // a bar.
    std::string Note(int id, const std::string& column) {
        return Scalar("SELECT " + column + " FROM NOTA WHERE ID = " + std::to_string(id));
    }
    // Queues one answer per consultation, used in the order given. The list is taken by value so
    // that its strings can be moved into the replies.
    void Consulted(std::vector<std::string> answers) {
        std::vector<AuthorityReply> replies;
        for (std::string& a : answers) replies.push_back(AuthorityReply::Answer(std::move(a)));
        authority->Script("NFeConsultaProtocolo4", replies);
    }
    // Stands in for the window that asks for the reason: the text is returned as if typed and
    // confirmed. It is captured by value because the form calls the function after this one has
    // returned.
    void Reason(const std::string& reason) {
        form->InputQuery = [reason](const std::string&, const std::string&, std::string& value) {
            value = reason;
            return true;
        };
    }

    // Counts the previews instead of opening a window, so a test can tell whether something was
    // printed and how often.
    struct Previews : report::PreviewPort {
        void Show(report::PreparedReport&) override { ++shown; }
        int shown = 0;
    } previews;
    std::unique_ptr<TFormSelecionaNota> form;
};

}  // namespace

TEST_F(NoteSearch, WithoutASeriesItSearchesEveryModel55SeriesWithoutConsulting) {
    // A series of 0 stands for no particular one, while the fixture's own form is opened on series
    // 1 and serves below for comparison.
    TFormSelecionaNota loose(0);
    EXPECT_TRUE(loose.BTNCONSULTARDOCUMENTOWS->isHidden());
    loose.BTNBUSCAClick();
    EXPECT_EQ(loose.QRY.RecordCount(), 2);
    EXPECT_EQ(loose.QRY.FieldByName("NUMERO").AsInteger(), 124);  // highest first
    // a note never authorised is told apart from an authorised one, in a column of the list
    EXPECT_EQ(loose.QRY.FieldByName("CALC_SITUACAO").AsString(), "Não enviada");
    loose.QRY.Next();
    EXPECT_EQ(loose.QRY.FieldByName("NUMERO").AsInteger(), 123);
    EXPECT_EQ(loose.QRY.FieldByName("CALC_SITUACAO").AsString(), "Normal");
    EXPECT_EQ(loose.DBGrid1->Columns().back().FieldName, "CALC_SITUACAO");
    EXPECT_EQ(loose.DBGrid1->Columns().back().Title, "Situação");
    // Back to note 124, the one without a protocol, so the refusal that follows is met on a note
    // that a consultation could otherwise be wanted for.
    loose.QRY.First();
    // The button is hidden, but its handler refuses by itself as well, so the rule does not depend
    // on the button being out of sight.
    EXPECT_EQ(Failure([&] { loose.BTNCONSULTARDOCUMENTOWSClick(); }), "Consulta Desativada neste momento!");
    EXPECT_FALSE(form->BTNCONSULTARDOCUMENTOWS->isHidden());
    // the correction letter opens only for an authorised note
    form->SetAction(2);
    EXPECT_EQ(form->BTNACAONFE->text().toStdString(), "Carta de Correção");
    std::vector<int> letters;
    // The hook records the note's ID in place of opening the letter's window. The list holding
    // just 1 at the end also shows that the refused attempt never reached it.
    form->ShowCorrectionLetter = [&](int noteId) { letters.push_back(noteId); };
    form->BTNBUSCAClick();
    // After a search the first row is note 124, which has no protocol. The Next that follows moves
    // to 123, whose ID is 1, and there the letter opens.
    EXPECT_EQ(Failure([&] { form->OpenCorrectionLetter(); }),
              "A Nota Fiscal selecionada NÃO possui Protocolo de Autorização!");
    form->QRY.Next();
    form->OpenCorrectionLetter();
    EXPECT_EQ(letters, std::vector<int>{1});
    form->SetAction(1);
    EXPECT_EQ(form->BTNACAONFE->text().toStdString(), "Cancelar NF-e");
    EXPECT_TRUE(form->BTNSELECIONAR->isHidden());
    EXPECT_EQ(form->BTNCANCELAR->text().toStdString(), "Sair");
}

// A consultation stores the protocol of an authorisation or a denial only.
TEST_F(NoteSearch, AConsultationStoresOnlyAnAuthorisation) {
    // Note 2 is given the key of a note built here, whose XML is also saved to its file. The row,
    // the file and the scripted answers must all name the same key for the consultation to concern
    // one note.
    dfe->BuildSampleNote({55, "1", ""});
    const std::string key = dfe->QkNFe1.NotasFiscais().GetItem(0).NumID();
    ASSERT_TRUE(dfe->SaveNFeXml());
    Exec("UPDATE NOTA SET NFE_CHAVE = '" + key + "' WHERE ID = 2");
    // The first answer is the delicate one: it carries a protocol, yet its status is 101, so
    // finding a protocol in the answer is not enough to store it. The second has none, and only
    // the third, with status 100, may reach the row.
    Consulted({ConsultAnswer(key, 101, "Cancelamento de NF-e homologado", ProtNFe(key, 101, "143240000000007")),
               ConsultAnswer(key, 217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ", ""),
               ConsultAnswer(key, 100, "Autorizado o uso da NF-e", ProtNFe(key, 100, "143240000000009"))});
    Select(2);
    form->BTNCONSULTARDOCUMENTOWSClick();
    // COALESCE turns a null protocol into a visible word, so an unset column cannot be mistaken
    // for a query that gave nothing.
    EXPECT_EQ(Note(2, "COALESCE(NFE_PROTOCOLO, 'sem')"), "sem");
    form->BTNCONSULTARDOCUMENTOWSClick();
    EXPECT_EQ(Note(2, "COALESCE(NFE_PROTOCOLO, 'sem')"), "sem");
    form->BTNCONSULTARDOCUMENTOWSClick();
    EXPECT_EQ(Note(2, "NFE_PROTOCOLO || '|' || NFE_CSTAT"), "143240000000009|100");
    // Storing the protocol must leave the form on the same note, or the next action would fall on
    // another row.
    EXPECT_EQ(form->QRY.FieldByName("ID").AsInteger(), 2);
    ASSERT_EQ(authority->Requests().size(), 3u);
    for (const auto& r : authority->Requests()) EXPECT_EQ(r.Problems(), "");
    // with its protocol, a consultation asks first
    dialogs.answers.push_back(ui::MsgButton::No);
    // Answered No, the consultation ends before anything is sent, so the count of requests stays
    // at three.
    form->BTNCONSULTARDOCUMENTOWSClick();
    EXPECT_EQ(authority->Requests().size(), 3u);
}

TEST_F(NoteSearch, ACancellationIsRegisteredStoredAndPrinted) {
    const std::string key = KeyOf(123);
    // A cancellation consults the note first and sends its event afterwards, so both services need
    // an answer ready. The event's own protocol ends in 55, to be told apart from the
    // authorisation's, which ends in 01.
    Consulted({ConsultAnswer(key, 100, "Autorizado o uso da NF-e", ProtNFe(key, 100, "143240000000001"))});
    authority->Script("NFeRecepcaoEvento4",
                      AuthorityReply::Answer(test::BatchAnswer(
                          test::RetEvento(key, "110111", 135, "Evento registrado e vinculado a NF-e",
                                          "143240000000055", 43),
                          128, 43)));
    form->SetAction(1);
    Select(1);
    // 14 letters once trimmed
    Reason("  PEDIDO ERRADO  ");
    EXPECT_EQ(Failure([&] { form->CancelSelectedNote(); }),
              "Motivo / Justitificativa deve ter mais de 15 (QUINZE) caracteres!");
    // The length of the reason is checked before the first consultation, so a refused reason
    // leaves the scripted answers unused for the attempt below.
    EXPECT_TRUE(authority->Requests().empty());

    // The blanks at the ends do not count: trimmed, this has 6 + 1 + 9 = 16 characters, the
    // shortest length accepted.
    Reason(" PEDIDO CANCELADO ");
    form->CancelSelectedNote();
    ASSERT_EQ(authority->Requests().size(), 2u);
    // Request 0 is the consultation and request 1 the event.
    const std::string& sent = authority->Requests()[1].message;
    EXPECT_EQ(authority->Requests()[1].Problems(), "");
    // The event names the protocol that authorised the note, and its reason goes out trimmed, in
    // the same form as it is stored in the row.
    EXPECT_NE(sent.find("<nProt>143240000000001</nProt>"), std::string::npos) << sent;
    EXPECT_NE(sent.find("<xJust>PEDIDO CANCELADO</xJust>"), std::string::npos);
    EXPECT_EQ(Note(1, "SITUACAO || '|' || OBS_CANCELAMENTO"), "C|PEDIDO CANCELADO");
    const std::string xml = Note(1, "NFE_XML_CANCELA");
    std::string problems;
    // The stored XML has to be the whole processed event, the one sent together with the
    // authority's answer, as that is the document this schema describes.
    EXPECT_TRUE(dfe->QkNFe1.SSL().Validar(xml, test::SchemaFile("nfe-cancel/procEventoCancNFe_v1.00.xsd").string(),
                                          problems))
        << problems;
    EXPECT_EQ(previews.shown, 1);
    EXPECT_EQ(form->QRY.FieldByName("CALC_SITUACAO").AsString(), "Cancelada");

    // cancelled already: only the stored event is offered for printing
    dialogs.answers.push_back(ui::MsgButton::Yes);
    // The second attempt finds the note cancelled in the database, so it neither asks for a reason
    // nor sends anything: the preview count grows while the requests stay at two.
    form->CancelSelectedNote();
    EXPECT_EQ(previews.shown, 2);
    EXPECT_EQ(authority->Requests().size(), 2u);
    EXPECT_EQ(dialogs.shown.back().text, "Nota Fiscal já está CANCELADA !\r\n\r\nDeseja imprimir evento de cancelamento ?");
}

// The answer to the first request was lost; the second meets the duplicate,
// and the cancellation kept is the one registered, from a consultation.
TEST_F(NoteSearch, ADuplicateCancellationKeepsTheRegisteredEvent) {
    const std::string key = KeyOf(123);
    const std::string authorised = ConsultAnswer(key, 100, "Autorizado o uso da NF-e", ProtNFe(key, 100, "143240000000001"));
    Consulted({authorised});
    // hung up at once: no short time-out is needed, and one would lose the request itself on a loaded machine
    authority->Script("NFeRecepcaoEvento4", AuthorityReply::Dropped());
    form->SetAction(1);
    Select(1);
    Reason("PEDIDO CANCELADO PELO CLIENTE");
    // Only that the attempt fails is checked, not its wording. The row must still say N
    // afterwards, because without an answer the program cannot know that the event was registered.
    EXPECT_NE(Failure([&] { form->CancelSelectedNote(); }), "");
    EXPECT_EQ(Note(1, "SITUACAO"), "N");

    // what the authority registered from the lost request
    ASSERT_FALSE(authority->Requests().empty());
    // The last request is the event whose answer was dropped. Its signed text is reused, so that
    // the event returned later is the very one the form sent.
    const std::string batch = authority->Requests().back().message;
    // The closing tag has 9 characters, so adding 9 puts the end just past it and the slice holds
    // the complete element.
    const size_t from = batch.find("<evento"), to = batch.find("</evento>") + 9;
    ASSERT_NE(from, std::string::npos);
    // The registered event ends in 66 and the later rejection in 67. The differing numbers show
    // which of the two answers was stored.
    const std::string registered = "<procEventoNFe versao=\"1.00\">" + batch.substr(from, to - from) +
                                   test::RetEvento(key, "110111", 135, "Evento registrado e vinculado a NF-e",
                                                   "143240000000066", 43) +
                                   "</procEventoNFe>";
    // Two consultations this time: one before the event, where the note still appears authorised,
    // and one after the duplicate is reported, which brings the registered event beside the
    // original protocol.
    Consulted({authorised, ConsultAnswer(key, 101, "Cancelamento de NF-e homologado",
                                         ProtNFe(key, 100, "143240000000001") + registered)});
    authority->Script("NFeRecepcaoEvento4",
                      AuthorityReply::Answer(test::BatchAnswer(
                          test::RetEvento(key, "110111", 573, "Rejeicao: Duplicidade de evento", "143240000000067", 43), 128, 43)));
    form->CancelSelectedNote();
    EXPECT_EQ(Note(1, "SITUACAO"), "C");
    const std::string xml = Note(1, "NFE_XML_CANCELA");
    EXPECT_NE(xml.find("<nProt>143240000000066</nProt>"), std::string::npos) << xml;
    // the rejection's answer is not kept: looked for by its tag and its Id, as three digits alone also turn up
    // in the signature and the certificate
    EXPECT_EQ(xml.find("<cStat>573</cStat>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("ID143240000000067"), std::string::npos) << xml;
    for (const auto& r : authority->Requests()) EXPECT_EQ(r.Problems(), "") << r.service;
}

// The stored XML previews first; without it the file saved when the note was
// built; without either the note cannot be shown.
TEST_F(NoteSearch, APreviewPrintsTheStoredNoteOrItsSavedFile) {
    dfe->BuildSampleNote({55, "1", ""});
    const std::string key = dfe->QkNFe1.NotasFiscais().GetItem(0).NumID();
    // A copy, since the preview empties the component's list of notes and the same text is needed
    // later for the file.
    const std::string xml = dfe->QkNFe1.NotasFiscais().GetItem(0).Xml;
    // Quotes are doubled so that the XML fits in an SQL literal. The note is also marked as
    // cancelled, which makes the preview set the printer's mark that is checked below.
    Exec("UPDATE NOTA SET NFE_CHAVE = '" + key + "', SITUACAO = 'C', NFE_XML = '" + Replace(xml, "'", "''") +
         "' WHERE ID = 1");
    Select(1);
    form->BTNPREVIEWNFEClick();
    EXPECT_EQ(previews.shown, 1);
    EXPECT_EQ(dfe->QkNFe1.NotasFiscais().Count(), 0) << "nothing is left held";
    EXPECT_FALSE(dfe->DANFeRL.Cancelada) << "the printer forgets the mark after printing";

    // With the stored XML gone the preview has to fall back on the file, which does not exist yet.
    Exec("UPDATE NOTA SET NFE_XML = NULL WHERE ID = 1");
    Select(1);
    // named with the folder sought: a note made at a station whose folder is not this one's
    EXPECT_EQ(Failure([&] { form->BTNPREVIEWNFEClick(); }),
              "Arquivo XML não encontrado!\r\n\r\nArquivo: " + key + "-nfe.xml\r\nPasta: " + dm->BasePath +
                  "ArqsXMLoriginal/\r\n\r\nA pasta é a de F8 - Configurações > Pastas de arquivos XML; as estações "
                  "de uma loja usam uma pasta compartilhada.");
    const std::filesystem::path folder = dm->BasePath + "ArqsXMLoriginal";
    std::filesystem::create_directories(folder);
    test::WriteFile(folder / (key + "-nfe.xml"), xml);
    // The note is still selected, so the click alone is enough. The count goes from 1 to 2 because
    // the failed attempt showed nothing.
    form->BTNPREVIEWNFEClick();
    EXPECT_EQ(previews.shown, 2);
}
