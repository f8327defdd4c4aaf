// The checks of a note before its save: one bad note per check, each with
// its message and the page brought to the front; the amounts that pass at
// the edge; the texts the checks complete.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ExceptionHandler.h"
#include "invoicing/NoteFixture.h"

using namespace qk;

namespace {

// What the window is asked to show.
struct Window : invoicing::NoteView {
    // Calls are kept in order of arrival, so pages.back() is the page left in front when a check
    // stops.
    void ShowPage(const std::string& caption) override { pages.push_back(caption); }
    // The dataset is ignored and the column name alone is kept, so the tests cannot tell equal
    // column names of two datasets apart.
    void FocusField(const db::Dataset&, const std::string& column) override { focused.push_back(column); }
    std::vector<std::string> pages, focused;
};

struct NoteValidation : test::NoteFixture {
    Window window;

    // The base set-up runs first because the statements and the new engine use the database and
    // modules it leaves ready.
    void SetUp() override {
        NoteFixture::SetUp();
        // Neighbouring literals join into one statement and a comma starts the next. Person 3 goes
        // in before the VENDEDOR row that points to it. Person 2 is the customer of the good note,
        // with a full address in RS and indicator 9. Payment form 1 carries code 01 and form 2
        // code 90. Series 2 is of model 65, which the receipt tests open by passing 2 to the
        // engine.
        for (const char* sql : {
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
                 "ID_CIDADE, ID_PAIS, IE_INDICADOR, ENDERECO, ENDER_NUMERO, ENDER_BAIRRO) VALUES (2, "
                 "'2024-01-01 10:00', 'S', 'F', 'N', '52998224725', 'CLIENTE GAUCHO', 'RS', 4314902, 1058, '9', "
                 "'RUA DA PRAIA', '5', 'CENTRO')",
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME) VALUES (3, "
                 "'2024-01-01 10:00', 'S', 'F', 'N', '11144477735', 'VENDEDORA')",
                 "INSERT INTO VENDEDOR (ID_PESSOA, DATA_CADASTRO, ATIVO, EXIBIR_NOME_OBSNFE) VALUES (3, "
                 "'2024-01-01 10:00', 'S', 'S')",
                 "INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (1, "
                 "'2024-01-01 10:00', 'S', '01', 'DINHEIRO')",
                 "INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (2, "
                 "'2024-01-01 10:00', 'S', '90', 'SEM PAGAMENTO')",
                 "INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
                 "SUGERE_CFOP, PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) "
                 "VALUES (2, '2024-01-01 10:00', 'S', 1, 1, 65, 1, 0, 5102, 'N', 'N', 'N', 'N')",
             })
            Exec(sql);
        engine = std::make_unique<invoicing::NotaEngine>(*dm, *dfe, 1);  // the lists with the rows above
        // View belongs to the engine object, so a test that builds another engine must set it
        // again if it wants to see the pages.
        engine->View = &window;
    }

    // Each row is posted, so these instalments are judged by their sum; a row left open would be
    // refused as a pending one.
    void Instalments(std::initializer_list<double> values) {
        int day = 0;
        for (double v : values) {
            db::Query& p = engine->QRYNOTA_PARCELA;
            Row(p);
            // The counter rises before it is multiplied, so three values fall due 30, 60 and 90
            // days from today, not starting today.
            p.FieldByName("DATA_VENCIMENTO").SetAsDateTime(DateTime::Today().AddDays(30 * ++day));
            p.FieldByName("VALOR_PARCELA").SetAsFloat(v);
            p.Post();
        }
    }

    // A note of 100.00 to a consumer, paid in cash, that passes every check.
    void GoodNote() {
        // This starts a new note on the fixture's engine, so GoodNote can be called again in one
        // test and each call drops what the previous case spoiled in the note.
        NewNoteWith({{1, 1, 100}});
        engine->CopyRecipient(2);
        db::Query& n = engine->QRYNOTA;
        // Person 2 has indicator 9, a non-contributor, and such a recipient is accepted only on a
        // final consumer's note. With "0" here the note is refused, as one case of the table
        // shows.
        n.FieldByName("CODIGO_CONSFINAL").SetAsString("1");
        // A value other than zero keeps the question about "Tributos Aproximados" from being
        // asked. It is also the source of the "R$ 12,50" in the expected texts.
        n.FieldByName("TOTAL_TRIBUTOS_VALOR").SetAsFloat(12.5);
        n.FieldByName("OBS_COMPLEMENTAR").SetAsString("PEDIDO 123");
        Payment(*engine, 1, "01", 100);
        // The lists are emptied last, so whatever was shown while the note was being built does
        // not count as shown by the check under test.
        window.pages.clear();
        window.focused.clear();
    }
    // An empty result means that nothing was refused. A declined question ends in EAbort and is
    // tested with EXPECT_THROW instead.
    std::string Validated() { return Failure([&] { engine->ValidateNote(); }); }
    // Writes without calling Edit() first, because the note itself is still open for editing after
    // GoodNote. The item and recipient rows are already posted and need Edit() and Post() around a
    // change.
    void Set(const char* column, const std::string& value) { engine->QRYNOTA.FieldByName(column).SetAsString(value); }
};

}  // namespace

TEST_F(NoteValidation, TheGoodNotePassesAndCompletesItsTexts) {
    GoodNote();
    // Seller 3 was inserted with EXIBIR_NOME_OBSNFE = 'S', and the seller's name is expected as
    // the last line of the observations.
    engine->QRYNOTA.FieldByName("ID_VENDEDOR").SetAsInteger(3);
    EXPECT_EQ(Validated(), "");
    const std::string obs = engine->QRYNOTA.FieldByName("OBS_COMPLEMENTAR").AsString();
    // The typed text stays first, then come the tax line and the seller line, each after one CRLF.
    // 12.5 is written as "12,50", and the blank after "IBPT" belongs to the text.
    EXPECT_EQ(obs, "PEDIDO 123\r\nTributos Aproximados R$ 12,50 Fonte:IBPT \r\nVendedor: VENDEDORA");
    // a second save appends nothing twice
    EXPECT_EQ(Validated(), "");
    const std::string again = engine->QRYNOTA.FieldByName("OBS_COMPLEMENTAR").AsString();
    EXPECT_EQ(again.size(), obs.size()) << again;
}

// The complementary data writes each line break as ";": a note typed without
// observations, or with blanks only, opens with its first text, never with a ";".
TEST_F(NoteValidation, TextsAddedToEmptyObservationsOpenThemWithoutABreak) {
    // With no standard text on the operations, the expected string holds just the typed text, the
    // taxes and the seller. The engine is built again after the update because it takes its lists
    // when it is created.
    Exec("UPDATE NATUREZA_OPERACAO SET OBS_NFE = NULL");
    engine = std::make_unique<invoicing::NotaEngine>(*dm, *dfe, 1);
    // Blank lines are dropped on both sides of the typed text. "\t\r\nPEDIDO 9\r\n \t\r\n" must
    // come out as "PEDIDO 9", one CRLF and the tax line, and the six entries made of blanks must
    // start directly with "Tributos".
    for (const char* typed :
         {"", "\r\n", " ", "  \r\n", "\t", "\r\n \t\r\n", "PEDIDO 9\r\n", "\t\r\nPEDIDO 9\r\n \t\r\n"}) {
        GoodNote();
        Set("OBS_COMPLEMENTAR", typed);
        engine->QRYNOTA.FieldByName("ID_VENDEDOR").SetAsInteger(3);
        EXPECT_EQ(Validated(), "");
        // The expected opening has a single line break however many the typed text ended with.
        const std::string opening = std::string(typed).find("PEDIDO 9") != std::string::npos ? "PEDIDO 9\r\n" : "";
        EXPECT_EQ(engine->QRYNOTA.FieldByName("OBS_COMPLEMENTAR").AsString(),
                  opening + "Tributos Aproximados R$ 12,50 Fonte:IBPT \r\nVendedor: VENDEDORA")
            << typed;
    }
}

TEST_F(NoteValidation, EachCheckRefusesItsBadNoteWithItsMessageAndPage) {
    // An empty page is itself a demand: the case fails if a page was shown. An empty focus asks
    // for nothing, and the focused fields are then not compared.
    struct Case {
        const char* message;
        std::function<void(NoteValidation&)> spoil;
        const char* page = "";
        const char* focus = "";
    };
    // Opens a row in the given dataset and leaves it unposted, which is what the "Não gravou"
    // checks look for. A pointer to member is used because the table is built once, while the
    // dataset is looked up in the engine when the case runs.
    auto pending = [](db::Query invoicing::NotaEngine::*q) {
        return [q](NoteValidation& t) { Row(t.engine.get()->*q); };
    };
    using E = invoicing::NotaEngine;
    // Validation reports one message per run, so a new case should spoil one thing and leave the
    // other checks content. CFOP2 "6405" differs from CFOP1 in its first digit, 6 against 5. "540"
    // shares the digit and fails on its three characters. The instalments of 33.33, 33.33 and
    // 33.32 make 99.98, and the extra payment of 0.02 makes 100.02, both two cents away from the
    // note's 100.00.
    const Case cases[] = {
        {"Não gravou a Parcela !", pending(&E::QRYNOTA_PARCELA), "Cobrança / Pagamento"},
        {"Não gravou o Pagamento!", pending(&E::QRYNOTA_PAGAMENTO), "Cobrança / Pagamento"},
        {"Não gravou o Transportador !", pending(&E::QRYNOTA_TRANSPORTADOR), "Frete / Transporte"},
        {"Não gravou o Volume Transportado !", pending(&E::QRYNOTA_TRANSPVOLUME), "Frete / Transporte"},
        {"Não gravou o Documento Referenciado!", pending(&E::QRYNOTA_REFERENCIA), "Documento Referenciado"},
        {"Não gravou o Local de Retirada!", pending(&E::QRYNOTA_RETIRADA), "Retirada / Entrega"},
        {"Não gravou o Local de Entrega!", pending(&E::QRYNOTA_ENTREGA), "Retirada / Entrega"},
        {"Selecione o Destinatário!", [](auto& t) { t.engine->QRYNOTA_DESTINATARIO.Delete(); }},
        {"Informe o Indicador da Inscrição Estadual do Destinatário!",
         [](auto& t) {
             // The recipient row was posted by CopyRecipient, so it is reopened and posted again.
             // Left open, it would not be the saved row with a wrong indicator that this case is
             // about.
             t.engine->QRYNOTA_DESTINATARIO.Edit();
             t.engine->QRYNOTA_DESTINATARIO.FieldByName("IE_INDICADOR").SetAsString("0");
             t.engine->QRYNOTA_DESTINATARIO.Post();
         }},
        {"Para opção A Prazo, deve ser selecionado um Cliente do cadastro !",
         [](auto& t) {
             t.engine->TermSale = true;
             t.engine->QRYNOTA_DESTINATARIO.Edit();
             // The recipient row stays and loses just its link to the register, so the check for a
             // missing recipient is passed and the one for term sales answers.
             t.engine->QRYNOTA_DESTINATARIO.FieldByName("ID_PESSOA").Clear();
             t.engine->QRYNOTA_DESTINATARIO.Post();
         }},
        {"Deve incluir pelo menos um item !",
         [](auto& t) {
             t.engine->QRYNOTA_ITEM.First();
             t.engine->QRYNOTA_ITEM.Edit();
             // The item is switched off and not deleted: a note whose rows are all inactive counts
             // as a note without items.
             t.engine->QRYNOTA_ITEM.FieldByName("ATIVO").SetAsString("N");
             t.engine->QRYNOTA_ITEM.Post();
         }},
        {"Hora de emissão inválida!", [](auto& t) { t.Set("HORA_EMISSAO", "25:10"); }},
        {"Ao informar Data de Entrada/Saída também deve informar a Hora!",
         [](auto& t) { t.engine->QRYNOTA.FieldByName("DATA_ENTSAI").SetAsDateTime(DateTime::Today()); },
         "Frete / Transporte", "HORA_ENTSAI"},
        {"Hora de Entrada/Saída é inválida!", [](auto& t) { t.Set("HORA_ENTSAI", "1x:00"); }, "Frete / Transporte",
         "HORA_ENTSAI"},
        {"Selecione a Natureza de Operação (CFOP) ", [](auto& t) { t.Set("CFOP1", "510"); }},
        {"O primeiro dígito de cada CFOP informado é diferente", [](auto& t) { t.Set("CFOP2", "6405"); }},
        {"CFOP 2 deve ser informado com 4 (QUATRO) caracteres numéricos!", [](auto& t) { t.Set("CFOP2", "540"); }},
        {"CFOP deve ser de Operação Interna!", [](auto& t) { t.Set("ES", "E"); }, "", "CFOP1"},
        {"CFOP deve ser de Operação Interestadual!", [](auto& t) { t.Set("CODIGO_DESTINO", "2"); }, "", "CFOP1"},
        {"CFOP deve ser de Operação com Exterior !", [](auto& t) { t.Set("CODIGO_DESTINO", "3"); }, "", "CFOP1"},
        {"Operação com Não Contribuinte deve indicar operação com Consumidor Final. ",
         [](auto& t) { t.Set("CODIGO_CONSFINAL", "0"); }, "Emissão / Situação"},
        {"Foi incluído Item com Substituição Tributária, deve ser informado o CFOP 2.",
         [](auto& t) {
             // The second CFOP is emptied because the added line, with tax code 60, is what makes
             // it compulsory.
             t.Set("CFOP2", "");
             AddLine(*t.engine, 2, {2, 1, 0, "60"});
         }},
        {"Volumes transportados devem ser informados!",
         [](auto& t) { t.Exec("UPDATE UNIDADE_MEDIDA SET NFE_INFORMA_VOLUME = 'S' WHERE ID = 1"); },
         "Volumes transportados"},
        {"Para opção A Prazo, devem ser geradas Parcelas!",
         [](auto& t) { t.engine->QRYNOTA.FieldByName("ID_PRAZO").SetAsInteger(1); }, "Cobrança / Pagamento"},
        {"Valor das Parcelas difere do Valor da Nota Fiscal!", [](auto& t) { t.Instalments({33.33, 33.33, 33.32}); },
         "Cobrança / Pagamento"},
        {"Selecione a Forma de Pagamento!", [](auto& t) { t.engine->QRYNOTA_PAGAMENTO.Delete(); },
         "Cobrança / Pagamento"},
        {"Valor do Pagamento difere do Valor da Nota Fiscal!", [](auto& t) { Payment(*t.engine, 1, "01", 0.02); },
         "Cobrança / Pagamento"},
        {"Informações Complementares estão incompletas!",
         [](auto& t) { t.Set("OBS_COMPLEMENTAR", "PEDIDO ????"); }},
    };
    for (const Case& c : cases) {
        GoodNote();
        // TermSale is a field of the engine, not of the note, so a new note does not reset it.
        // Without this line the term sale case would carry over into the cases after it.
        engine->TermSale = false;
        c.spoil(*this);
        EXPECT_EQ(Validated(), c.message);
        // The last page shown is compared, since a check may bring up more than one on its way.
        // The c.message printed with it tells which row of the table failed.
        if (*c.page) EXPECT_EQ(window.pages.empty() ? "" : window.pages.back(), c.page) << c.message;
        else EXPECT_TRUE(window.pages.empty()) << c.message;
        // The whole list is compared, so exactly one field must have been focused.
        if (*c.focus) { EXPECT_EQ(window.focused, std::vector<std::string>{c.focus}) << c.message; }
        // A pending case leaves its row open. It is cancelled here so that the next note does not
        // begin with an unposted row and get that refusal instead of its own.
        for (db::Query* q : {&engine->QRYNOTA_PARCELA, &engine->QRYNOTA_PAGAMENTO, &engine->QRYNOTA_TRANSPORTADOR,
                             &engine->QRYNOTA_TRANSPVOLUME, &engine->QRYNOTA_REFERENCIA, &engine->QRYNOTA_RETIRADA,
                             &engine->QRYNOTA_ENTREGA})
            if (q->IsEditing()) q->Cancel();
        // The unit's flag is in the database and outlives the note, so it is put back after each
        // case; otherwise the later notes would be asked for volumes too.
        Exec("UPDATE UNIDADE_MEDIDA SET NFE_INFORMA_VOLUME = NULL WHERE ID = 1");
    }
}

TEST_F(NoteValidation, AmountsWithinACentAndNoPaymentRowsPass) {
    GoodNote();
    // The three make 99.99, one cent short of 100.00, and pass. The table above has the other side
    // of the edge, 99.98, which is refused.
    Instalments({33.33, 33.33, 33.33});
    EXPECT_EQ(Validated(), "");
    GoodNote();
    // The payment of 100 made by GoodNote is removed first, or it would be added to the two below.
    engine->QRYNOTA_PAGAMENTO.Delete();
    Payment(*engine, 1, "01", 50);
    // The last argument is change given back: 50 + 60 - 10 is the 100 of the note.
    Payment(*engine, 1, "01", 60, 10);
    EXPECT_EQ(Validated(), "");
    GoodNote();
    Payment(*engine, 2, "90", 0);
    EXPECT_EQ(Validated(), "");  // whatever the other payments add up to
}

TEST_F(NoteValidation, DeclinedQuestionsEndTheSaveSilently) {
    GoodNote();
    // 'A' asks whether to go on without volumes, where 'S' in the table of cases refuses the note
    // outright.
    Exec("UPDATE UNIDADE_MEDIDA SET NFE_INFORMA_VOLUME = 'A' WHERE ID = 1");
    dialogs.answers = {ui::MsgButton::No};
    EXPECT_THROW(engine->ValidateNote(), app::EAbort);
    // One text shows that No ended the save at once, with no further question after it.
    EXPECT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_NE(dialogs.Texts()[0].find("Volumes transportados não foram informados!"), std::string::npos);
    // Both pages are shown and in this order, so the volumes page is the one left in front of the
    // user.
    EXPECT_EQ(window.pages, (std::vector<std::string>{"Frete / Transporte", "Volumes transportados"}));
    // Yes goes on
    dialogs.shown.clear();
    dialogs.answers = {ui::MsgButton::Yes};
    EXPECT_EQ(Validated(), "");
    // The flag is cleared before the next note, so that the first question asked there is the one
    // about taxes, which Texts()[0] relies on.
    Exec("UPDATE UNIDADE_MEDIDA SET NFE_INFORMA_VOLUME = NULL WHERE ID = 1");

    GoodNote();
    // A zero tax total is a question and not a refusal, so No again ends in EAbort.
    engine->QRYNOTA.FieldByName("TOTAL_TRIBUTOS_VALOR").SetAsFloat(0);
    dialogs.shown.clear();
    dialogs.answers = {ui::MsgButton::No};
    EXPECT_THROW(engine->ValidateNote(), app::EAbort);
    EXPECT_NE(dialogs.Texts()[0].find("Campo de \"Tributos Aproximados\" igual a ZERO!"), std::string::npos);
}

TEST_F(NoteValidation, AStandardTextIsRecognisedWithItsPlacesFilledAnywhere) {
    EXPECT_TRUE(invoicing::NotaEngine::HoldsStandardText("PEDIDO 77 DE COMPRA", "PEDIDO ???? DE COMPRA"));
    EXPECT_TRUE(invoicing::NotaEngine::HoldsStandardText("x\r\nNF 12 DE 01/02", "NF ???? DE ????"));
    // Both fixed pieces are present, but "DE COMPRA" comes before "PEDIDO", so the text does not
    // count as held.
    EXPECT_FALSE(invoicing::NotaEngine::HoldsStandardText("DE COMPRA PEDIDO 77", "PEDIDO ???? DE COMPRA"));
    Exec("UPDATE NATUREZA_OPERACAO SET OBS_NFE = 'PEDIDO ???? DE COMPRA' WHERE CFOP = 5102");
    engine = std::make_unique<invoicing::NotaEngine>(*dm, *dfe, 1);
    engine->View = &window;
    GoodNote();
    Set("OBS_COMPLEMENTAR", "PEDIDO 77 DE COMPRA");
    EXPECT_EQ(Validated(), "");
    EXPECT_EQ(engine->QRYNOTA.FieldByName("OBS_COMPLEMENTAR").AsString().find("????"), std::string::npos);
}

TEST_F(NoteValidation, AConsumerReceiptIsAlwaysInsideTheStateAndForAFinalConsumer) {
    // A second engine, on series 2 of model 65, works beside the fixture's own. Its note gets no
    // recipient, which is accepted as long as the sale is not on term.
    invoicing::NotaEngine receipt(*dm, *dfe, 2);
    receipt.View = &window;
    NewNoteWith(receipt, {{1, 1, 100}});
    receipt.QRYNOTA.FieldByName("CODIGO_CONSFINAL").SetAsString("1");
    receipt.QRYNOTA.FieldByName("TOTAL_TRIBUTOS_VALOR").SetAsFloat(1);
    receipt.QRYNOTA.FieldByName("OBS_COMPLEMENTAR").SetAsString("PEDIDO 1");
    // Code 2 means another state. On the ordinary note it brings a refusal over the CFOP; on a
    // receipt the validation writes 1 back and goes on.
    receipt.QRYNOTA.FieldByName("CODIGO_DESTINO").SetAsString("2");
    Payment(receipt, 1, "01", 100);
    EXPECT_EQ(Failure([&] { receipt.ValidateNote(); }), "");  // no recipient, for cash
    EXPECT_EQ(receipt.QRYNOTA.FieldByName("CODIGO_DESTINO").AsString(), "1");
    receipt.TermSale = true;
    EXPECT_EQ(Failure([&] { receipt.ValidateNote(); }),
              "Para opção A Prazo, deve ser selecionado um Cliente do cadastro !");
    // Each refusal leaves the same note open, so what caused it is put right before the next one
    // is tried. With TermSale still on, the missing customer would be reported again.
    receipt.TermSale = false;
    receipt.QRYNOTA.FieldByName("CODIGO_CONSFINAL").SetAsString("0");
    EXPECT_EQ(Failure([&] { receipt.ValidateNote(); }),
              "NFC-e (modelo 65) deve indicar operação com Consumidor Final. ");
    receipt.QRYNOTA.FieldByName("CODIGO_CONSFINAL").SetAsString("1");
    // 6102 is a code for sales to another state; on model 65 the first digit must be 5.
    receipt.QRYNOTA.FieldByName("CFOP1").SetAsString("6102");
    EXPECT_EQ(Failure([&] { receipt.ValidateNote(); }), "NFC-e (modelo 65) deve conter CFOP iniciado por 5. ");
    EXPECT_EQ(window.pages.back(), "Emissão / Situação");
}
