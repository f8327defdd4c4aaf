// What the invoice window does without its widgets: which controls each
// state enables, the discount and the instalments of a term in cents, the
// child rows removed, the note's own actions and what they leave written.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "invoicing/NotaActions.h"
#include "invoicing/NoteFixture.h"

using namespace qk;

namespace {

// Plays the window for the actions: it notes down the pages, columns and prompts it was asked for
// and answers at once, so a test can check the request itself. The two editors accept whatever row
// they are opened on.
struct Window : invoicing::NoteView, invoicing::NoteEditors {
    void ShowPage(const std::string& caption) override { pages.push_back(caption); }
    void FocusField(const db::Dataset&, const std::string& column) override { focused.push_back(column); }
    bool EditItem() override { return true; }
    bool EditInstalment() override { return true; }
    int PickPerson() override { return person; }
    // The prompt is recorded with the value offered, before that value is overwritten, which lets
    // a test check the default too. Each call uses up one entry of typed; with none left it
    // returns false and leaves the value untouched, like a cancelled box.
    bool InputQuery(const std::string&, const std::string& prompt, std::string& value) override {
        prompts.push_back(prompt + "|" + value);
        if (typed.empty()) return false;
        value = typed.front();
        typed.pop_front();
        return true;
    }
    std::vector<std::string> pages, focused, prompts;
    std::deque<std::string> typed;
    // What PickPerson answers. Tests set it to 2, the consumer's id, before an action that asks
    // for a person.
    int person = 0;
};

// Adds payment forms, terms and the actions to the note fixture. The tests call the actions where
// the window's behaviour is meant and the engine directly where a note only has to be put in
// place.
struct NoteActions : test::NoteFixture {
    Window window;
    std::unique_ptr<invoicing::NotaActions> actions;

    void SetUp() override {
        NoteFixture::SetUp();
        AddConsumer();
        // The terms differ in what the tests need: 1 has three due days and a payment form, 2 a
        // single due day and no form, 3 is manual with its flag stored with a trailing blank, and
        // 4 mixes a valid day with one that is no number.
        for (const char* sql : {
                 "INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (1, "
                 "'2024-01-01 10:00', 'S', '01', 'DINHEIRO')",
                 "INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (2, "
                 "'2024-01-01 10:00', 'S', '15', 'BOLETO')",
                 "INSERT INTO PRAZO_PARCELAMENTO (ID, DATA_CADASTRO, ATIVO, PRAZO, ID_FORMAPAGAMENTO, MANUAL) "
                 "VALUES (1, '2024-01-01 10:00', 'S', '30,60,90', 2, 'N')",
                 "INSERT INTO PRAZO_PARCELAMENTO (ID, DATA_CADASTRO, ATIVO, PRAZO, MANUAL) "
                 "VALUES (2, '2024-01-01 10:00', 'S', '0', 'N')",
                 "INSERT INTO PRAZO_PARCELAMENTO (ID, DATA_CADASTRO, ATIVO, PRAZO, MANUAL) "
                 "VALUES (3, '2024-01-01 10:00', 'S', '', 'S ')",
                 "INSERT INTO PRAZO_PARCELAMENTO (ID, DATA_CADASTRO, ATIVO, PRAZO, MANUAL) "
                 "VALUES (4, '2024-01-01 10:00', 'S', '30,X', 'N')",
             })
            Exec(sql);
        Remake();
    }
    // Starts over with an engine that has no note loaded. The actions go first, since they are
    // built on the engine that the next statement destroys. Tests also call this after changing
    // the series, so that the new engine works with the changed row.
    void Remake() {
        actions.reset();
        engine = std::make_unique<invoicing::NotaEngine>(*dm, *dfe, 1);
        engine->View = &window;
        actions = std::make_unique<invoicing::NotaActions>(*engine, *dfe);
        actions->Editors = &window;
    }
    // The actions are dropped before the base fixture takes down what they were built on.
    void TearDown() override {
        actions.reset();
        NoteFixture::TearDown();
    }

    // A new note of that total to the consumer, on the term given (0: none).
    void NoteOf(double total, int term = 0) {
        // One item of quantity 1, so its price is also the note's total.
        NewNoteWith({{1, 1, total}});
        engine->CopyRecipient(2);
        if (term) engine->QRYNOTA.FieldByName("ID_PRAZO").SetAsInteger(term);
        // The flag is set here without going through ChooseTermSale, and always agrees with
        // whether a term was given.
        engine->TermSale = term != 0;
    }
    // The value is kept as text with four decimals, so a fraction of a cent left by the split
    // would show: 33.3333 is not 33.3300. The defaulted comparison lets whole vectors be compared.
    struct Instalment {
        int days;
        std::string value;
        std::string active;
        bool operator==(const Instalment&) const = default;
    };
    // Reads all the rows in dataset order, inactive ones included, and leaves the cursor at the
    // end. Due dates become days after the emission date, so the expected values do not depend on
    // the day the test runs.
    std::vector<Instalment> Instalments() {
        std::vector<Instalment> out;
        db::Query& p = engine->QRYNOTA_PARCELA;
        const DateTime emission = engine->QRYNOTA.FieldByName("DATA_EMISSAO").AsDateTime();
        for (p.First(); !p.Eof(); p.Next())
            out.push_back({int(DaysBetween(emission, p.FieldByName("DATA_VENCIMENTO").AsDateTime())),
                           FormatDecimal(p.FieldByName("VALOR_PARCELA").AsCurrency(), 4), p.FieldByName("ATIVO").AsString()});
        return out;
    }
    // One text for each row, inactive ones included: active flag, payment form, its NF-e code and
    // the value. "S 2 15 100.00" is an active payment of 100 on form 2. The cursor ends past the
    // last row.
    std::vector<std::string> Payments() {
        std::vector<std::string> out;
        db::Query& p = engine->QRYNOTA_PAGAMENTO;
        for (p.First(); !p.Eof(); p.Next())
            out.push_back(p.FieldByName("ATIVO").AsString() + " " + p.FieldByName("ID_FORMA_PAGAMENTO").AsString() +
                          " " + p.FieldByName("CODIGO_TIPO").AsString() + " " +
                          FormatDecimal(p.FieldByName("VALOR_PAGAMENTO").AsCurrency(), 2));
        return out;
    }
    // Saved with its rows and put back into edit, as Alter does.
    void SaveAndEdit() {
        // After the reload the child rows count as saved, which decides whether a later removal
        // drops them or only marks them inactive. NoteId is read after the save because a new note
        // has no id before it.
        engine->SaveNote();
        engine->LoadNote(engine->NoteId());
        engine->QRYNOTA.Edit();
    }
};

}  // namespace

TEST_F(NoteActions, EachStateEnablesItsControls) {
    using S = invoicing::ControlStates;
    // The result is a snapshot, so it has to be taken again after every action; an older one still
    // shows the previous state.
    auto states = [&] { return actions->UpdateButtons(); };
    // nothing loaded
    S s = states();
    EXPECT_TRUE(s.Enabled("BTNINCLUSAO"));
    EXPECT_TRUE(s.Enabled("BTNCONSULTA"));
    for (const char* off : {"BTNALTERACAO", "BTNEXCLUSAO", "BTNGRAVAR", "BTNCANCELAR", "BTNINCLUSAOITEM",
                            "BTNALTERADEST", "BTNINCLUSAOPAGTO", "BTNINCLUSAONFREF", "BTNALTERACAOTRANSPORTADOR",
                            "BTNBUSCATRANSPORTADOR", "BTNBUSCAPESSOARETIRADA", "BTNBUSCAPESSOAENTREGA",
                            "BTNINCLUSAOVOLUME", "BTNDESCONTOPERC", "BTNGERAPARCELAS"})
        EXPECT_FALSE(s.Enabled(off)) << off;
    EXPECT_TRUE(s.Enabled("BTNCONSULTAITEM"));
    EXPECT_FALSE(s.Visible("BTNINCLUSAOPARCELA"));

    // a new note: the note's own buttons swap, the child rows open up
    actions->NewNote();
    s = states();
    for (const char* on : {"BTNGRAVAR", "BTNCANCELAR", "BTNINCLUSAOITEM", "BTNALTERADEST", "BTNINCLUSAOPAGTO",
                           "BTNINCLUSAONFREF", "BTNALTERACAOTRANSPORTADOR", "BTNBUSCATRANSPORTADOR",
                           "BTNALTERACAORETIRADA", "BTNBUSCAPESSOAENTREGA", "BTNINCLUSAOVOLUME", "RadioGroupVISTAPRAZO",
                           "DBLookupComboBoxCFOP"})
        EXPECT_TRUE(s.Enabled(on)) << on;
    // These stay off because the new note has no item or carrier row yet, is not a term sale and
    // has no payment being typed.
    for (const char* off : {"BTNINCLUSAO", "BTNCONSULTA", "BTNALTERACAO", "BTNCONSULTAITEM", "BTNALTERACAOITEM",
                            "BTNEXCLUSAOITEM", "BTNEXCLUSAOTRANSPORTADOR", "BTNGERAPARCELAS", "BTNGRAVARPAGTO",
                            "DBLookupComboBoxFORMAPAGTO"})
        EXPECT_FALSE(s.Enabled(off)) << off;

    // a payment being typed: only its own cancel and save, the grid held
    actions->AddPayment();
    s = states();
    for (const char* on : {"BTNCANCELARPAGTO", "BTNGRAVARPAGTO", "DBLookupComboBoxFORMAPAGTO"})
        EXPECT_TRUE(s.Enabled(on)) << on;
    for (const char* off : {"BTNALTERACAOPAGTO", "BTNEXCLUSAOPAGTO", "DBGridPAGTO"}) EXPECT_FALSE(s.Enabled(off)) << off;
    // Ends the typing of the payment, so the next states are those of the note and not of an open
    // payment row.
    engine->QRYNOTA_PAGAMENTO.Cancel();

    // an item and the term sale
    AddLine(*engine, 1, {1, 1, 10});
    actions->ChooseTermSale(true);
    s = states();
    EXPECT_TRUE(s.Enabled("BTNALTERACAOITEM"));
    EXPECT_TRUE(s.Enabled("BTNGERAPARCELAS"));

    // a saved note browsed: its places are not changed outside an edit
    Exec("UPDATE SERIE SET PRAZO_ACEITA = 'N' WHERE ID = 1");
    // The series was changed just above to accept no term sales. That matters only for the last
    // check of this test.
    Remake();
    NoteOf(10);
    // The engine saves without the checks of the actions' own SaveNote, which would refuse this
    // note because it has no payment.
    engine->SaveNote();
    s = states();
    EXPECT_TRUE(s.Enabled("BTNALTERACAO"));
    EXPECT_TRUE(s.Enabled("BTNEXCLUSAO"));
    for (const char* off : {"BTNBUSCAPESSOARETIRADA", "BTNALTERACAORETIRADA", "BTNBUSCAPESSOAENTREGA",
                            "BTNALTERACAOENTREGA", "BTNBUSCATRANSPORTADOR"})
        EXPECT_FALSE(s.Enabled(off)) << off;
    window.person = 2;
    // A person is ready to be picked, so the empty pick-up place shows that the state refused the
    // change, not that nobody was chosen. The argument true means the pick-up place, false the
    // delivery.
    actions->PlaceFromPerson(true);
    EXPECT_TRUE(engine->QRYNOTA_RETIRADA.IsEmpty());
    // and a series without instalments never offers them
    engine->QRYNOTA.Edit();
    // Checked while editing: on a new note of a series that accepts terms this control was
    // enabled, so here only the series can hold it back.
    EXPECT_FALSE(states().Enabled("RadioGroupVISTAPRAZO"));
}

TEST_F(NoteActions, ATermSplitsTheTotalInCentsWithTheRemainderOnTheFirst) {
    struct Case {
        double total;
        int term;
        std::vector<Instalment> expected;
    };
    // Each part is the total divided by the number of due days, rounded to cents, and the first
    // takes whatever makes the sum exact. 100 / 3 gives 33.33, so the first is 100 - 66.66 =
    // 33.34. The first can also be the smaller: 200 / 3 rounds up to 66.67, leaving 66.66, and
    // 0.05 / 3 rounds to 0.02, leaving 0.01.
    const Case cases[] = {
        {100, 1, {{30, "33.3400", "S"}, {60, "33.3300", "S"}, {90, "33.3300", "S"}}},
        {200, 1, {{30, "66.6600", "S"}, {60, "66.6700", "S"}, {90, "66.6700", "S"}}},
        {10, 1, {{30, "3.3400", "S"}, {60, "3.3300", "S"}, {90, "3.3300", "S"}}},
        {0.05, 1, {{30, "0.0100", "S"}, {60, "0.0200", "S"}, {90, "0.0200", "S"}}},
        {123.45, 2, {{0, "123.4500", "S"}}},
    };
    for (const Case& c : cases) {
        Remake();
        NoteOf(c.total, c.term);
        actions->GenerateInstalments();
        EXPECT_EQ(Instalments(), c.expected) << c.total;
        // Neither term used here is manual, so the buttons for typing instalments stay hidden.
        EXPECT_FALSE(actions->InstalmentButtonsShown());
    }
    // the term's payment form replaces the payments, with its NF-e code
    Remake();
    NoteOf(100, 1);
    Payment(*engine, 1, "01", 100);
    actions->GenerateInstalments();
    // Term 1 names payment form 2, whose code is 15. The unsaved cash payment is gone, and a
    // single payment of the whole total stands in its place.
    EXPECT_EQ(Payments(), std::vector<std::string>{"S 2 15 100.00"});
    // without one they stay
    Remake();
    NoteOf(100, 2);
    Payment(*engine, 1, "01", 100);
    actions->GenerateInstalments();
    EXPECT_EQ(Payments(), std::vector<std::string>{"S 1 01 100.00"});
}

// Follows one note through repeated generation, a manual term and a return to cash. Saved rows can
// only become inactive, while unsaved ones disappear, so the row counts tell the two apart.
TEST_F(NoteActions, GeneratingAgainAndChoosingCashDeactivateTheInstalments) {
    NoteOf(100, 1);
    actions->GenerateInstalments();
    SaveAndEdit();
    // Taken before generating again, since that call turns this same row inactive.
    const std::string saved = Payments().front();
    actions->GenerateInstalments();
    // the saved set kept inactive, the new one active; the saved payment kept inactive
    std::vector<Instalment> got = Instalments();
    ASSERT_EQ(got.size(), 6u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i].active, "N");
    for (int i = 3; i < 6; ++i) EXPECT_EQ(got[i].active, "S");
    EXPECT_EQ(Payments(), (std::vector<std::string>{"N 2 15 100.00", "S 2 15 100.00"}));
    EXPECT_EQ(saved, "S 2 15 100.00");
    // unsaved ones are dropped, not kept
    actions->GenerateInstalments();
    // Three saved inactive rows plus three new ones. Had the previous unsaved set been kept, there
    // would be nine.
    EXPECT_EQ(Instalments().size(), 6u);

    // a manual term makes none and offers the buttons; cash then takes them back
    engine->QRYNOTA.FieldByName("ID_PRAZO").SetAsInteger(3);
    // Term 3 generates nothing but still clears the unsaved set, leaving the three saved rows. The
    // instalment added by hand below makes four.
    actions->GenerateInstalments();
    EXPECT_TRUE(actions->InstalmentButtonsShown());
    EXPECT_TRUE(actions->UpdateButtons().Visible("BTNINCLUSAOPARCELA"));
    actions->AddInstalment();
    EXPECT_EQ(engine->QRYNOTA_PARCELA.RecordCount(), 4);
    // Going back to cash also clears the term and drops the row added by hand, so three inactive
    // rows remain to be written.
    actions->ChooseTermSale(false);
    EXPECT_TRUE(engine->QRYNOTA.FieldByName("ID_PRAZO").IsNull());
    EXPECT_FALSE(actions->InstalmentButtonsShown());
    EXPECT_EQ(invoicing::NotaActions::ActiveRows(engine->QRYNOTA_PARCELA), 0);
    EXPECT_EQ(engine->QRYNOTA_PARCELA.RecordCount(), 3);
    engine->SaveNote();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA_PARCELA WHERE ATIVO = 'S'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA_PARCELA WHERE ATIVO = 'N'"), "3");
}

TEST_F(NoteActions, ATermRefusesWhatItCannotSplit) {
    NoteOf(100);
    // No term was given to the note, so the refusal also sends the focus to the term field.
    EXPECT_EQ(Failure([&] { actions->GenerateInstalments(); }),
              "Selecione o Prazo de Parcelamento para gerar duplicatas!");
    EXPECT_EQ(window.focused, std::vector<std::string>{"ID_PRAZO"});
    engine->QRYNOTA.FieldByName("ID_PRAZO").SetAsInteger(4);
    EXPECT_EQ(Failure([&] { actions->GenerateInstalments(); }), "'X' não é um valor inteiro válido");
    // The valid 30 ahead of the X must leave no row behind: a term is split completely or not at
    // all.
    EXPECT_TRUE(engine->QRYNOTA_PARCELA.IsEmpty());
}

TEST_F(NoteActions, APercentDiscountIsInCentsOnEveryItem) {
    NewNoteWith({{1, 1, 10}, {2, 3, 3.33}});
    struct Case {
        std::string typed;
        std::string error;
        std::vector<std::string> discounts;
    };
    // The items are worth 10.00 and 3 x 3.33 = 9.99, and the percentage is typed with a decimal
    // comma. The cases run on the same note, so each discount must be taken from the item's value
    // and replace the one before: after 100, typing 33,333 still gives 3.33. The limits are 100
    // accepted, 0 and 100,01 refused.
    const Case cases[] = {
        {"100", "", {"10.0000", "9.9900"}},
        {"33,333", "", {"3.3300", "3.3300"}},
        {"12,5", "", {"1.2500", "1.2500"}},  // 1.24875 rounds up by the Brazilian rule
        {"0", "Percentual (%) inválido!\r\rInforme um número entre ZERO e CEM.", {}},
        {"100,01", "Percentual (%) inválido!\r\rInforme um número entre ZERO e CEM.", {}},
        {"dez", "Percentual (%) inválido!\r\rInforme um número entre ZERO e CEM.", {}},
    };
    for (const Case& c : cases) {
        window.typed = {c.typed};
        dialogs.shown.clear();
        EXPECT_EQ(Failure([&] { actions->ApplyPercentDiscount(); }), c.error) << c.typed;
        if (!c.error.empty()) continue;
        std::vector<std::string> got;
        db::Query& i = engine->QRYNOTA_ITEM;
        for (i.First(); !i.Eof(); i.Next()) got.push_back(FormatDecimal(i.FieldByName("VALOR_DESCONTO").AsCurrency(), 4));
        EXPECT_EQ(got, c.discounts) << c.typed;
        // The note's total must already follow the items, with no recalculation called from here.
        EXPECT_EQ(engine->QRYNOTA.FieldByName("TOTAL_VALOR_DESCONTO").AsCurrency(),
                  Money::Parse(c.discounts[0]) + Money::Parse(c.discounts[1]));
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Percentual de Desconto aplicado!"});
    }
    EXPECT_EQ(window.prompts.front(), "Informe o Percentual (%) de Desconto:|0,00");
    // no items: the items page and a refusal
    Remake();
    engine->NewNote();
    EXPECT_EQ(Failure([&] { actions->ApplyPercentDiscount(); }), "Não há Itens!");
    // The pages are not cleared anywhere in this test, so a single entry also shows that the
    // earlier discounts switched no page.
    EXPECT_EQ(window.pages, std::vector<std::string>{"Itens / Produtos"});
}

TEST_F(NoteActions, RemovedRowsGoWhenUnsavedAndStayInactiveWhenSaved) {
    NoteOf(10);
    AddLine(*engine, 2, {2, 1, 5});
    // Each deletion asks for confirmation, so one answer is queued for each of them.
    dialogs.answers = {ui::MsgButton::Yes};
    actions->DeleteItem();  // the current one: the unsaved second item
    EXPECT_EQ(engine->QRYNOTA_ITEM.RecordCount(), 1);
    // The total falls from 15 to 10, so deleting an item also recalculates the note.
    EXPECT_EQ(FormatDecimal(engine->QRYNOTA.FieldByName("VALOR_TOTAL_NOTA").AsCurrency(), 2), "10.00");

    window.person = 2;
    actions->CarrierFromPerson();
    // The carrier holds street and number in one column, while the delivery place below keeps them
    // in two.
    EXPECT_EQ(engine->QRYNOTA_TRANSPORTADOR.FieldByName("ENDERECO").AsString(), "RUA DA PRAIA 5");
    actions->PlaceFromPerson(false);
    EXPECT_EQ(engine->QRYNOTA_ENTREGA.FieldByName("ENDERECO").AsString(), "RUA DA PRAIA");
    EXPECT_EQ(engine->QRYNOTA_ENTREGA.FieldByName("ENDER_NUMERO").AsString(), "5");
    EXPECT_EQ(engine->QRYNOTA_ENTREGA.FieldByName("EX_NOME_PAIS").AsString(), "BRASIL");
    SaveAndEdit();
    dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Yes};
    actions->DeleteItem();
    actions->DeleteCarrier();
    EXPECT_EQ(engine->QRYNOTA_ITEM.RecordCount(), 1);
    // The row is still there after the deletion; what counts as removed is its active flag. The
    // carrier's delete button likewise goes by active rows, not by the number of rows.
    EXPECT_EQ(invoicing::NotaActions::ActiveRows(engine->QRYNOTA_ITEM), 0);
    EXPECT_EQ(invoicing::NotaActions::ActiveRows(engine->QRYNOTA_TRANSPORTADOR), 0);
    EXPECT_FALSE(actions->UpdateButtons().Enabled("BTNEXCLUSAOTRANSPORTADOR"));
    engine->QRYNOTA.Post();
    // The rows are written directly, without another save of the note, so the queries below read
    // just what the deletions left in them.
    engine->QRYNOTA_ITEM.ApplyUpdates();
    engine->QRYNOTA_TRANSPORTADOR.ApplyUpdates();
    EXPECT_EQ(Scalar("SELECT ATIVO FROM NOTA_ITEM"), "N");
    EXPECT_EQ(Scalar("SELECT ATIVO FROM NOTA_TRANSPORTADOR"), "N");
}

TEST_F(NoteActions, ANewNoteTakesTheOnlyNatureAndTheActiveAutomaticTexts) {
    // With this nature inactive and no CFOP suggested by the series, the one nature left is taken
    // for the note.
    Exec("UPDATE NATUREZA_OPERACAO SET ATIVO = 'N' WHERE ID = 1");
    Exec("UPDATE SERIE SET SUGERE_CFOP = NULL WHERE ID = 1");
    // Only rows 1 and 4 are both active and automatic. Each of the others fails on one flag, so a
    // filter that forgot either flag would let a third text in.
    for (const char* row : {"1, 'S', 'S', 'PRIMEIRA'", "2, 'N', 'S', 'INATIVA'", "3, 'S', 'N', 'MANUAL'",
                            "4, 'S', 'S', 'SEGUNDA'"})
        Exec(std::string("INSERT INTO OBS_NOTA (ID, ATIVO, AUTOMATICO, OBS, DATA_CADASTRO) VALUES (") + row +
             ", '2024-01-01 10:00')");
    Remake();
    actions->NewNote();
    EXPECT_EQ(engine->QRYNOTA.FieldByName("CFOP1").AsString(), "1202");
    EXPECT_EQ(engine->QRYNOTA.FieldByName("NATUREZA_OPERACAO").AsString(), "DEVOLUCAO DE VENDA");
    EXPECT_EQ(engine->QRYNOTA.FieldByName("OBS_COMPLEMENTAR").AsString(), "PRIMEIRA\r\nSEGUNDA");
    EXPECT_EQ(actions->AutomaticObservations(), "PRIMEIRA\r\nSEGUNDA");

    Exec("UPDATE PESSOA SET IE = NULL WHERE ID = 1");
    // The registration was removed straight in the table, so the company's data has to be read
    // again before the check can notice it.
    ReopenCompanyUser();
    engine->QRYNOTA.Cancel();
    EXPECT_EQ(Failure([&] { actions->NewNote(); }), "Inscrição Estadual do Emitente NÃO foi informada !");
}

TEST_F(NoteActions, SavingChecksFirstAndShowsTheSituationAfterNo) {
    NoteOf(100);
    engine->QRYNOTA.FieldByName("CODIGO_CONSFINAL").SetAsString("1");
    engine->QRYNOTA.FieldByName("OBS_COMPLEMENTAR").SetAsString("PEDIDO 123");
    engine->QRYNOTA.FieldByName("TOTAL_TRIBUTOS_VALOR").SetAsFloat(12.5);
    // no payment: refused, nothing written, the situation page stays behind
    window.pages.clear();
    // The check comes before anything is written, and the note stays in edit so that the typing
    // can go on.
    EXPECT_NE(Failure([&] { actions->SaveNote(); }), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA"), "0");
    EXPECT_TRUE(engine->QRYNOTA.IsEditing());
    ASSERT_FALSE(window.pages.empty());
    EXPECT_NE(window.pages.back(), "Emissão / Situação");

    Payment(*engine, 1, "01", 100);
    dialogs.shown.clear();
    dialogs.answers = {ui::MsgButton::No};
    EXPECT_EQ(Failure([&] { actions->SaveNote(); }), "");
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, "Confirma enviar ?");
    // No is the default button, so a hasty Enter does not send the note.
    EXPECT_EQ(dialogs.shown.back().defaultButton, ui::MsgButton::No);
    EXPECT_EQ(window.pages.back(), "Emissão / Situação");
    // Answering No holds back only the sending: the note is saved with its number and has no
    // protocol. COALESCE is needed because joining a NULL with || would make the whole text NULL.
    EXPECT_EQ(Scalar("SELECT NUMERO || ' ' || COALESCE(NFE_PROTOCOLO, '-') FROM NOTA"), "42 -");
    EXPECT_EQ(engine->QRYNOTA.State(), db::DatasetState::Browse);

    // an authorised note is not altered
    Exec("UPDATE NOTA SET NFE_PROTOCOLO = '143260000000001'");
    // The protocol was written behind the loaded note's back, so the note is reloaded before the
    // actions can see it.
    actions->Reload(engine->NoteId());
    EXPECT_EQ(Failure([&] { actions->AlterNote(); }),
              "Não pode alterar pois a Nota Fiscal possui o Protocolo de Autorização!");
    EXPECT_EQ(Failure([&] { actions->DeleteNote(); }),
              "Não pode Excluir pois a Nota possui o Protocolo de Autorização!");
    EXPECT_EQ(engine->QRYNOTA.State(), db::DatasetState::Browse);
}

TEST_F(NoteActions, AlteringTakesOutTheApproximateTaxSentence) {
    NoteOf(100);
    Payment(*engine, 1, "01", 100);
    // The same amount appears in the sentence below as 1.234,50. The sentence stands between other
    // texts, so it has to be found inside the observation and not just at its end.
    engine->QRYNOTA.FieldByName("TOTAL_TRIBUTOS_VALOR").SetAsFloat(1234.5);
    engine->QRYNOTA.FieldByName("OBS_COMPLEMENTAR")
        .SetAsString("PEDIDO 1\r\nTributos Aproximados R$ 1.234,50 Fonte:IBPT " + dm->IbptKey + " FIM");
    engine->SaveNote();
    EXPECT_TRUE(actions->AlterNote());
    EXPECT_EQ(engine->QRYNOTA.State(), db::DatasetState::Edit);
    EXPECT_EQ(engine->QRYNOTA.FieldByName("OBS_COMPLEMENTAR").AsString().find("Tributos"), std::string::npos)
        << engine->QRYNOTA.FieldByName("OBS_COMPLEMENTAR").AsString();
}

TEST_F(NoteActions, CalculatedFieldsOfTheRows) {
    db::Query& r = engine->QRYNOTA_REFERENCIA;
    NoteOf(10);
    Row(r);
    r.FieldByName("REFNFE_CHAVE").SetAsString("43210111222333000181550010000012341000012345");
    // The key is cut by position: after the two digits of the state come 2101, the CNPJ
    // 11222333000181, model 55, series 001 and number 000001234. The numeric parts lose their
    // leading zeros.
    invoicing::ReferenceParts p = invoicing::NotaActions::ReferenceOf(r);
    EXPECT_EQ(p.yearMonth, "2101");
    EXPECT_EQ(p.document, "11.222.333/0001-81");
    EXPECT_EQ(p.model, 55);
    EXPECT_EQ(p.series, 1);
    EXPECT_EQ(p.number, 1234);
    // Without a key the parts come from the REFNFP columns instead. Eleven digits are formatted as
    // a CPF, where fourteen gave a CNPJ above, and the series "A", which is no number, gives 0.
    r.FieldByName("REFNFE_CHAVE").Clear();
    r.FieldByName("REFNFP_AAMM").SetAsString("2403");
    r.FieldByName("REFNFP_CNPJCPF").SetAsString("52998224725");
    r.FieldByName("REFNFP_CODIGO_MODELO").SetAsString("04");
    r.FieldByName("REFNFP_SERIE").SetAsString("A");
    r.FieldByName("REFNFP_NUMERO").SetAsString("77");
    p = invoicing::NotaActions::ReferenceOf(r);
    EXPECT_EQ(p.yearMonth, "2403");
    EXPECT_EQ(p.document, "529.982.247-25");
    EXPECT_EQ(p.model, 4);
    EXPECT_EQ(p.series, 0);
    EXPECT_EQ(p.number, 77);
    r.Cancel();

    db::Query& n = engine->QRYNOTA;
    n.FieldByName("TOTAL_VALOR_FRETE").SetAsFloat(1.1);
    n.FieldByName("TOTAL_VALOR_OUTRO").SetAsFloat(2.2);
    n.FieldByName("TOTAL_VALOR_SEGURO").SetAsFloat(0.3);
    // Compared as Money, since 1.1 + 2.2 in binary floating point is not exactly 3.3.
    EXPECT_EQ(invoicing::NotaActions::Additions(n), Money::Parse("3.6"));
    engine->QRYNOTA_ITEM.First();
    // The same item gives two texts: with 1 the CSOSN is shown, with 3 the CST.
    EXPECT_EQ(invoicing::NotaActions::CstCsosn(engine->QRYNOTA_ITEM, 1), "0 102");
    EXPECT_EQ(invoicing::NotaActions::CstCsosn(engine->QRYNOTA_ITEM, 3), "0 00");
    // The expected name is read from the table, so the test does not depend on how the city is
    // spelled there.
    EXPECT_EQ(actions->CityName(4314902), Scalar("SELECT NOME FROM CIDADE WHERE ID = 4314902"));

    // "EX" is the city abroad, without country; a delivery city brings its country
    actions->AlterCarrier();
    actions->CarrierStateChanged("EX");
    EXPECT_EQ(engine->QRYNOTA_TRANSPORTADOR.FieldByName("ID_CIDADE").AsInteger(), 9999999);
    EXPECT_TRUE(engine->QRYNOTA_TRANSPORTADOR.FieldByName("ID_PAIS").IsNull());
    // Leaving "EX" for a state must clear the city abroad, which does not belong to that state.
    actions->CarrierStateChanged("SC");
    EXPECT_TRUE(engine->QRYNOTA_TRANSPORTADOR.FieldByName("ID_CIDADE").IsNull());
    actions->AlterPlace(false);
    actions->PlaceCityChosen(false, 4314902);
    EXPECT_EQ(engine->QRYNOTA_ENTREGA.FieldByName("ID_PAIS").AsInteger(), 1058);
    EXPECT_EQ(engine->QRYNOTA_ENTREGA.FieldByName("EX_NOME_PAIS").AsString(), "BRASIL");
}
