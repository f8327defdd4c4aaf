// Each child row of a note checked before its editor posts it, and the
// recipient opened from a typed CPF or CNPJ.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ExceptionHandler.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "invoicing/NoteFixture.h"
#include "platform/text/Validators.h"

using namespace qk;

namespace {

struct Window : invoicing::NoteView {
    void ShowPage(const std::string& caption) override { pages.push_back(caption); }
    void FocusField(const db::Dataset&, const std::string& column) override { focused.push_back(column); }
    void ShowRecipientSummary() override { ++summaries; }
    std::vector<std::string> pages, focused;
    int summaries = 0;
};

// The recipient editor as a user answers it.
struct Editor : invoicing::RecipientEditorPort {
    bool answer = true;
    std::vector<bool> indicatorEnabled;
    std::function<void(db::Query&)> typing;
    // Plays the dialog in order: notes whether the indicator could be changed, types, and on OK
    // validates as the real editor must before it closes. A refused recipient leaves by the
    // exception of ValidateRecipient; false is the user's cancel.
    bool EditRecipient(invoicing::NotaEngine& e, bool enabled) override {
        indicatorEnabled.push_back(enabled);
        // With no function set, the row stays as the engine prepared it.
        if (typing) typing(e.QRYNOTA_DESTINATARIO);
        if (answer) e.ValidateRecipient();
        return answer;
    }
};

struct SubRecord : test::NoteFixture {
    Window window;
    Editor editor;
    void SetUp() override {
        NoteFixture::SetUp();
        Exec("INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (2, "
             "'2024-01-01 10:00', 'S', '90', 'SEM PAGAMENTO')");
        Exec("INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
             "SUGERE_CFOP, PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) "
             "VALUES (2, '2024-01-01 10:00', 'S', 1, 1, 65, 1, 0, 5102, 'N', 'N', 'N', 'N')");
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
             "ID_CIDADE, ID_PAIS, IE_INDICADOR) VALUES (2, '2024-01-01 10:00', 'S', 'F', 'N', '52998224725', "
             "'CLIENTE GAUCHO', 'RS', 4314902, 1058, '9')");
        // The engine is built again after the inserts so that its lists include them. The new
        // object then needs its window and editor set anew.
        engine = std::make_unique<invoicing::NotaEngine>(*dm, *dfe, 1);
        engine->View = &window;
        engine->RecipientEditor = &editor;
        NewNoteWith({{1, 1, 10}});
    }
    using Fill = std::vector<std::pair<const char*, const char*>>;
    // The row being edited, filled; each case then changes one column.
    static void Fresh(db::Query& q, const Fill& fill) {
        if (q.IsEditing()) q.Cancel();
        q.Append();
        for (auto [column, value] : fill)
            if (*value) q.FieldByName(column).SetAsString(value);
    }
    // The pointers are not copied, so the texts behind them must live as long as the table is in
    // use.
    struct Case {
        const char* column;
        const char* value;  // "" empties it
        const char* message;
    };
    // Each case on a fresh good row; the good row itself passes.
    void Table(db::Query& q, const Fill& good, const std::vector<Case>& cases,
               const std::function<void()>& validate) {
        Fresh(q, good);
        EXPECT_EQ(Failure(validate), "") << q.Name;
        for (const Case& c : cases) {
            Fresh(q, good);
            // "" empties the column to null, while a value of blanks is really written. This lets
            // the cases tell a missing text from a blank one.
            if (*c.value) q.FieldByName(c.column).SetAsString(c.value);
            else q.FieldByName(c.column).Clear();
            EXPECT_EQ(Failure(validate), c.message) << q.Name << " " << c.column << "=" << c.value;
        }
        q.Cancel();
    }
};

}  // namespace

TEST_F(SubRecord, CarrierChecksAndAPlatelessCarrierKeepsNoVehicle) {
    const Fill good = {{"TIPO", "J"}, {"NOME", "TRANSPORTES SUL"}, {"DOCUMENTO", "11.444.777/0001-61"},
                       {"ID_CIDADE", "4314902"}, {"ENDERECO", "RUA A"}, {"VEICULO_PLACA", "ABC1D23"},
                       {"VEICULO_UF", "RS"}};
    // The messages taken with c_str() from temporaries last until the end of this whole call, so
    // the list cannot be moved into a variable of its own as it stands. A document of punctuation
    // alone counts as missing, 62 in place of 61 is a wrong check digit, and type F has the
    // fourteen digits judged as a CPF.
    Table(engine->QRYNOTA_TRANSPORTADOR, good,
          {{"TIPO", "", "Selecione o Tipo de Documento do Transportador!"},
           {"NOME", "", "Informe o Nome do Transportador!"},
           {"DOCUMENTO", " ./-", "Informe o Documento !\r\rCPF para Pessoa Física, ou CNPJ para Pessoa Jurídica."},
           {"DOCUMENTO", "11444777000162", qk::ValidateCNPJ("11444777000162").c_str()},
           {"TIPO", "F", qk::ValidateCPF("11444777000161").c_str()},
           {"ID_CIDADE", "", "Informe a Cidade do Transportador!"},
           {"ENDERECO", "", "Informe o Endereço do Transportador!"},
           {"VEICULO_UF", "", "Para informar o Veículo, informe também o Estado da Placa!"}},
          [&] { engine->ValidateCarrier(); });
    db::Query& c = engine->QRYNOTA_TRANSPORTADOR;
    Fresh(c, good);
    // The state and the RNTC are filled but the plate is not. That is no error: the validation
    // empties the rest of the vehicle. A plate without its state, in the table above, is refused.
    c.FieldByName("VEICULO_PLACA").Clear();
    c.FieldByName("VEICULO_RNTC").SetAsString("123");
    engine->ValidateCarrier();
    // The mask is taken off by the validation, leaving the fourteen digits.
    EXPECT_EQ(c.FieldByName("DOCUMENTO").AsString(), "11444777000161");
    for (const char* column : {"VEICULO_PLACA", "VEICULO_UF", "VEICULO_RNTC"})
        EXPECT_TRUE(c.FieldByName(column).IsNull()) << column;
    c.Cancel();
}

TEST_F(SubRecord, ReferencesToANoteOrToAProducersNote) {
    // The producer's document and state are expected to come from the note's recipient, so there
    // must be one before the reference is checked.
    engine->CopyRecipient(2);
    // These are the first 43 digits of an access key; the 44th is computed from them.
    std::string key = "4324031122233300018155001000000042100000042";
    int digit = 0;
    ASSERT_TRUE(pcnAuxiliar::ComputeKeyCheckDigit(digit, key));
    // The bad key differs in the last digit alone, one higher and with 9 turning to 0, so nothing
    // but the check digit can be at fault.
    const std::string good = key + char('0' + digit), bad = key + char('0' + (digit + 1) % 10);
    const std::string badMessage = "A Chave de Acesso NF-e informada é inválida!\r\n\r\n" + bad;
    const Fill producer = {{"REFNFP_SERIE", "1-A"}, {"REFNFP_NUMERO", "000.123"}, {"REFNFP_DATA_EMISSAO", ""}};
    db::Query& r = engine->QRYNOTA_REFERENCIA;
    Table(r, {{"REFNFE_CHAVE", good.c_str()}}, {{"REFNFE_CHAVE", bad.c_str(), badMessage.c_str()}},
          [&] { engine->ValidateReference(); });
    Fresh(r, producer);
    EXPECT_EQ(Failure([&] { engine->ValidateReference(); }), "Informe a Data de Emissão da Nota Fiscal do Produtor.");
    EXPECT_EQ(window.pages.back(), "Referenciar Nota Fiscal de PRODUTOR RURAL");
    r.FieldByName("REFNFP_DATA_EMISSAO").SetAsDateTime(DateTime::FromDate(2024, 3, 15));
    engine->ValidateReference();
    // Year and month come from the date: 15 March 2024 gives 2403. The series "1-A" keeps its
    // digit, and "000.123" loses the point but not its leading zeros.
    EXPECT_EQ(r.FieldByName("REFNFP_AAMM").AsString(), "2403");
    EXPECT_EQ(r.FieldByName("REFNFP_CODIGO_MODELO").AsString(), "04");
    EXPECT_EQ(r.FieldByName("REFNFP_SERIE").AsString(), "1");
    EXPECT_EQ(r.FieldByName("REFNFP_NUMERO").AsString(), "000123");
    EXPECT_EQ(r.FieldByName("REFNFP_CNPJCPF").AsString(), "52998224725");
    EXPECT_EQ(r.FieldByName("REFNFP_CODIGO_UF").AsString(), "RS");
    // a valid key clears the producer's note
    r.FieldByName("REFNFE_CHAVE").SetAsString(good);
    engine->ValidateReference();
    EXPECT_TRUE(r.FieldByName("REFNFP_AAMM").IsNull());
    EXPECT_TRUE(r.FieldByName("REFNFP_SERIE").IsNull());
    r.Cancel();
    // This row lacks the date as well, yet the series is asked for first. The next one shows that
    // the number also comes before the date.
    Fresh(r, {{"REFNFP_NUMERO", "5"}});
    EXPECT_EQ(Failure([&] { engine->ValidateReference(); }), "Informe a Série da Nota Fiscal do Produtor.");
    Fresh(r, {{"REFNFP_SERIE", "5"}});
    EXPECT_EQ(Failure([&] { engine->ValidateReference(); }), "Informe o Número da Nota Fiscal do Produtor.");
    r.Cancel();
}

TEST_F(SubRecord, VolumesInstalmentsPaymentsAndItems) {
    // Each of these tables opens its row on the note's real dataset, so the validators read the
    // columns just as they do under an editor.
    Table(engine->QRYNOTA_TRANSPVOLUME, {{"QUANTIDADE", "2"}}, {{"QUANTIDADE", "", "Informe a Quantidade de Volumes!"}},
          [&] { engine->ValidateVolume(); });
    Table(engine->QRYNOTA_PARCELA, {{"VALOR_PARCELA", "10"}, {"DATA_VENCIMENTO", "10/01/2027"}},
          {{"VALOR_PARCELA", "0", "Informe o Valor da Parcela!"},
           {"DATA_VENCIMENTO", "", "Informe a Data de Vencimento da Parcela!"}},
          [&] { engine->ValidateInstalment(); });
    EXPECT_EQ(window.pages.back(), "Cobrança / Pagamento");
    Table(engine->QRYNOTA_PAGAMENTO, {{"ID_FORMA_PAGAMENTO", "2"}, {"VALOR_PAGAMENTO", "5"}},
          {{"ID_FORMA_PAGAMENTO", "", "Selecione a Forma de Pagamento"}}, [&] { engine->ValidatePayment(); });
    // a form's own code, and the question for nothing paid
    db::Query& p = engine->QRYNOTA_PAGAMENTO;
    // The row says 01 but form 2 has code 90, and the form's code must replace it. This happens
    // before the question, so it is seen even though No then ends the check.
    Fresh(p, {{"ID_FORMA_PAGAMENTO", "2"}, {"VALOR_PAGAMENTO", "0"}, {"CODIGO_TIPO", "01"}});
    dialogs.answers = {ui::MsgButton::No};
    EXPECT_THROW(engine->ValidatePayment(), app::EAbort);
    EXPECT_EQ(p.FieldByName("CODIGO_TIPO").AsString(), "90");
    EXPECT_NE(dialogs.Texts().back().find("Informar ZERO na opção \"Sem Pagamento\" ?"), std::string::npos);
    // With code 03 an amount of zero is refused with a message; the question above belongs to the
    // form without payment.
    Fresh(p, {{"ID_FORMA_PAGAMENTO", "9"}, {"VALOR_PAGAMENTO", "0"}, {"CODIGO_TIPO", "03"}});
    EXPECT_EQ(Failure([&] { engine->ValidatePayment(); }), "Informe o Valor Pago!");
    p.Cancel();

    // A code of one blank counts as missing, and so does a quantity of zero. The last case relies
    // on the fixture's company being under the Simples Nacional.
    Table(engine->QRYNOTA_ITEM,
          {{"ID_ITEM", "1"}, {"CODIGO_PRODUTO", "100"}, {"QUANTIDADE_COM", "1"}, {"NOME_PRODUTO", "CANETA"},
           {"ICMSSN_TRIBUTACAO", "102"}},
          {{"ID_ITEM", "", "Selecione o Item do Estoque!"},
           {"CODIGO_PRODUTO", " ", "Informe o Código do Item!"},
           {"QUANTIDADE_COM", "0", "Informe a Quantidade do Item"},
           {"NOME_PRODUTO", "", "Informe o Nome / Descrição do Item!"},
           {"ICMSSN_TRIBUTACAO", "", "Para Emitente do Simples Nacional, Informe o CSOSN."}},
          [&] { engine->ValidateItem(); });
}

TEST_F(SubRecord, PickupAndDeliveryPlaces) {
    const Fill good = {{"TIPO", "J"}, {"DOCUMENTO", "11.444.777/0001-61"}, {"UF_CIDADE", "RS"},
                       {"ID_CIDADE", "4314902"}, {"IE", "096/0000011"}, {"ENDERECO", "RUA B"},
                       {"ENDER_NUMERO", "9"}, {"ENDER_BAIRRO", "CENTRO"}};
    // Both places go through the same cases. Only the dataset, the method, the wording of the
    // messages and the page differ.
    for (bool pickup : {true, false}) {
        db::Query& q = pickup ? engine->QRYNOTA_RETIRADA : engine->QRYNOTA_ENTREGA;
        const std::string where = pickup ? "Retirada" : "ENTREGA";
        auto validate = [&] { pickup ? engine->ValidatePickup() : engine->ValidateDelivery(); };
        // The messages are kept in named strings because the cases hold bare pointers to them.
        const std::string uf = "Informe a UF do Endereço de " + where + " !",
                          city = "Informe a Cidade do Endereço de " + where + " !",
                          street = "Informe o Endereço de " + where + " !",
                          number = "Informe o Número do Endereço de " + where + " !",
                          district = "Informe o Bairro do Endereço de " + where + " !";
        // Type E is refused here, although the recipient test accepts it for a foreigner. The
        // registration 123 is judged by the rule of RS, the state in the good row.
        Table(q, good,
              {{"TIPO", "", "Informe o Tipo do Documento!"},
               {"DOCUMENTO", "", "Informe o Número do Documento!"},
               {"TIPO", "E", "Tipo de Documento é inválido!"},
               {"UF_CIDADE", "", uf.c_str()},
               {"ID_CIDADE", "", city.c_str()},
               {"IE", "123", qk::ValidateIE("123", "RS").c_str()},
               {"ENDERECO", "", street.c_str()},
               {"ENDER_NUMERO", "", number.c_str()},
               {"ENDER_BAIRRO", "", district.c_str()}},
              validate);
        EXPECT_EQ(window.pages.back(), pickup ? " Local de RETIRADA " : " Local de ENTREGA ");
        // abroad, a registration is not judged by a state's rule
        Fresh(q, good);
        // The same 123 that was refused for RS passes once the state is EX.
        q.FieldByName("UF_CIDADE").SetAsString("EX");
        q.FieldByName("IE").SetAsString("123");
        EXPECT_EQ(Failure(validate), "");
        EXPECT_EQ(q.FieldByName("DOCUMENTO").AsString(), "11444777000161");
        q.Cancel();
    }
}

TEST_F(SubRecord, Recipients) {
    const Fill good = {{"TIPO", "F"}, {"DOCUMENTO", "529.982.247-25"}, {"NOME", " CLIENTE "},
                       {"IE_INDICADOR", "9"}, {"ENDERECO", "RUA C"}, {"ENDER_NUMERO", "1"},
                       {"ENDER_BAIRRO", "CENTRO"}, {"EMAIL", "cliente@exemplo.com.br"}};
    // A name made of blanks is a missing name, while " CLIENTE " is good and loses its blanks. The
    // CPF ending in 24 fails on its last check digit, and "cliente@" lacks the part after the
    // sign.
    Table(engine->QRYNOTA_DESTINATARIO, good,
          {{"TIPO", "", "Informe o Tipo de documento do Destinatário!"},
           {"NOME", "  ", "Informe o Nome do Destinatário!"},
           {"DOCUMENTO", "", "Informe o Documento !\r\n\r\nCPF para Pessoa Física, ou CNPJ para Pessoa Jurídica."},
           {"DOCUMENTO", "52998224724", qk::ValidateCPF("52998224724").c_str()},
           {"IE_INDICADOR", "0", "Informe o Indicador da Inscrição Estadual do Destinatário!"},
           {"ENDERECO", "", "Informe o Endereço do Destinatário!"},
           {"ENDER_NUMERO", "", "Informe o Número do Endereço do Destinatário!"},
           {"ENDER_BAIRRO", "", "Informe o Bairro do Endereço do Destinatário!"},
           {"EMAIL", "cliente@", "O E-mail informado é inválido!\r\rcliente@"}},
          [&] { engine->ValidateRecipient(); });
    db::Query& d = engine->QRYNOTA_DESTINATARIO;
    Fresh(d, good);
    d.FieldByName("TIPO").SetAsString("E");
    // The indicator is emptied, which would be asked for on a row of type F; for type E the
    // validation fills in 9.
    d.FieldByName("IE_INDICADOR").SetAsString("");
    engine->ValidateRecipient();  // a foreigner is no contributor
    EXPECT_EQ(d.FieldByName("IE_INDICADOR").AsString(), "9");
    EXPECT_EQ(d.FieldByName("NOME").AsString(), "CLIENTE");
    d.Cancel();

    // a consumer receipt needs a name only with an address
    invoicing::NotaEngine receipt(*dm, *dfe, 2);
    NewNoteWith(receipt, {{1, 1, 10}});
    // No name and no address: enough for a receipt, where the ordinary note asks for both.
    Fresh(receipt.QRYNOTA_DESTINATARIO, {{"TIPO", "F"}, {"DOCUMENTO", "52998224725"}, {"IE_INDICADOR", "9"}});
    EXPECT_EQ(Failure([&] { receipt.ValidateRecipient(); }), "");
    // The same open row gets a street, and that alone makes the name compulsory.
    receipt.QRYNOTA_DESTINATARIO.FieldByName("ENDERECO").SetAsString("RUA D");
    EXPECT_EQ(Failure([&] { receipt.ValidateRecipient(); }),
              "Para informar o Endereço também informe o Nome do Destinatário!");
}

TEST_F(SubRecord, ATypedDocumentOpensTheRecipient) {
    invoicing::NotaEngine receipt(*dm, *dfe, 2);
    receipt.View = &window;
    receipt.RecipientEditor = &editor;
    NewNoteWith(receipt, {{1, 1, 10}});
    // The kind of person follows from the digits left without the mask: eleven make a CPF and type
    // F, fourteen a CNPJ and type J.
    receipt.SetRecipientDocument("529.982.247-25", "9");
    db::Query& d = receipt.QRYNOTA_DESTINATARIO;
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName("DOCUMENTO").AsString(), "52998224725");
    EXPECT_EQ(d.FieldByName("TIPO").AsString(), "F");
    EXPECT_EQ(d.FieldByName("IE_INDICADOR").AsString(), "9");
    EXPECT_EQ(d.FieldByName("UF_CIDADE").AsString(), "RS");
    EXPECT_EQ(receipt.QRYNOTA.FieldByName("CODIGO_CONSFINAL").AsString(), "1");
    // The editor opened once with the indicator locked. On the ordinary note below, with a CNPJ
    // and indicator 1, it is open to change.
    EXPECT_EQ(editor.indicatorEnabled, std::vector<bool>{false});
    EXPECT_EQ(window.summaries, 1);

    // cancelling a new recipient leaves none
    NewNoteWith(*engine, {{1, 1, 10}});
    // Both engines share this editor, so its answer and its records carry over from one step to
    // the next.
    editor.answer = false;
    engine->SetRecipientDocument("11.444.777/0001-61", "1");
    // The row opened for the typed document is taken away again when the editor is cancelled.
    EXPECT_EQ(engine->QRYNOTA_DESTINATARIO.RecordCount(), 0);
    EXPECT_EQ(editor.indicatorEnabled.back(), true);

    // to another state: interstate once confirmed; a ten-digit document keeps the type
    Exec("INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (3550308, 1058, 'S', 'SAO PAULO', 'SP')");
    editor.answer = true;
    // The typing stays set for the calls after this one. It fills the name and address that
    // ValidateRecipient asks for when the editor is confirmed, and moves the recipient to SP.
    editor.typing = [](db::Query& r) {
        for (auto [column, value] : {std::pair{"NOME", "CLIENTE PAULISTA"}, {"ENDERECO", "PRACA DA SE"},
                                     {"ENDER_NUMERO", "1"}, {"ENDER_BAIRRO", "SE"}, {"UF_CIDADE", "SP"}})
            r.FieldByName(column).SetAsString(value);
    };
    engine->SetRecipientDocument("11.444.777/0001-61", "1");
    // The destination follows the recipient's state once the editor is confirmed: SP gives 2,
    // interstate. Indicator 1, a contributor, gives 0 for final consumer.
    EXPECT_EQ(engine->QRYNOTA.FieldByName("CODIGO_DESTINO").AsString(), "2");
    EXPECT_EQ(engine->QRYNOTA.FieldByName("CODIGO_CONSFINAL").AsString(), "0");
    // This time the note already has a recipient. Cancelling must bring back the confirmed row
    // with its old document, not remove it as it did the new one.
    editor.answer = false;
    engine->SetRecipientDocument("1234567890", "1");
    EXPECT_EQ(engine->QRYNOTA_DESTINATARIO.FieldByName("TIPO").AsString(), "J");
    EXPECT_EQ(engine->QRYNOTA_DESTINATARIO.FieldByName("DOCUMENTO").AsString(), "11444777000161");

    // a browsed note opens nothing
    engine->QRYNOTA.Cancel();
    editor.indicatorEnabled.clear();
    engine->SetRecipientDocument("52998224725", "9");
    EXPECT_TRUE(editor.indicatorEnabled.empty());
}

TEST_F(SubRecord, WithoutAnEditorTheTypedDocumentMustDoAsItStands) {
    // the point of sale's hidden engine
    invoicing::NotaEngine receipt(*dm, *dfe, 2);
    NewNoteWith(receipt, {{1, 1, 10}});
    // With nobody to confirm it, the row is validated and posted in the same call, so it is no
    // longer open afterwards.
    receipt.SetRecipientDocument("529.982.247-25", "9");
    ASSERT_EQ(receipt.QRYNOTA_DESTINATARIO.RecordCount(), 1);
    EXPECT_FALSE(receipt.QRYNOTA_DESTINATARIO.IsEditing());
    EXPECT_EQ(receipt.QRYNOTA.FieldByName("CODIGO_CONSFINAL").AsString(), "1");
    // a wrong CPF is refused and leaves no recipient
    NewNoteWith(receipt, {{1, 1, 10}});
    // The last digit is wrong. The message must be the validator's own for the bare digits, and
    // the new note started above ensures that the count of zero speaks of this document.
    EXPECT_EQ(Failure([&] { receipt.SetRecipientDocument("529.982.247-24", "9"); }),
              qk::ValidateCPF("52998224724"));
    EXPECT_EQ(receipt.QRYNOTA_DESTINATARIO.RecordCount(), 0);
}
