#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "OperationsFixture.h"
#include "boleto/screens/FormBoletoTitulo.h"
#include "operations/FormBanco.h"
#include "operations/FormCONTAS.h"
#include "platform/text/Format.h"
#include "support/PreviewTaker.h"

using qk::DateTime;
using qk::operations::TFormCONTAS;

namespace {

// Customer 2 with an address, and bank 1 with its boleto terms.
struct ContaBoleto : qk::test::OperationsFixture {
    DateTime today = DateTime::Today();

    void SetUp() override {
        OperationsFixture::SetUp();
        Exec("UPDATE PESSOA SET CEP = '90010000', ENDERECO = 'RUA A', ENDER_NUMERO = '1', ENDER_BAIRRO = 'CENTRO'");
        Exec("INSERT INTO BANCO (ID, DATA_CADASTRO, ATIVO, CODIGO_BACEN, NOME, ULTIMO_NUMERO_REMESSA, "
             "CEDENTE_CODIGO, AGENCIA_NUMERO, AGENCIA_DIGITO, CONTA_NUMERO, CONTA_DIGITO, FRASE_OBS, PERC_MULTA, "
             "PERC_JUROS_MES, PERC_DESCONTO_VENCIMENTO, PROTESTAR, QTDE_DIAS_PROTESTO, QTDE_DIAS_MULTA, "
             "CODIGO_ESPECIE, CODIGO_CARTEIRA, CODIGO_ACEITE, CODIGO_GERACAO) VALUES (1, '2024-01-01 10:00', 'S', "
             "'389', 'MERCANTIL', 0, '1234567', '123', '4', '12345', '6', NULL, 2, 0, 2.5, 'N', 0, 0, 'DM', '9', "
             "'S', '2')");
        ReopenCompanyUser();
        const std::string due = "'" + qk::FormatDateTime("yyyy-mm-dd", today.AddDays(10)) + "'";
        Exec("INSERT INTO CONTA (ID, DATA_CADASTRO, ATIVO, ID_PESSOA, ID_BANCO, PR, SITUACAO, FATURA, PARCELA, "
             "DATA_EMISSAO, DATA_VENCIMENTO, VALOR_CONTA, VALOR_JUROS, VALOR_MULTA, PERC_DESCONTO, VALOR_DESCONTO, "
             "VALOR_PARCIAL, VALOR_QUITADO, VALOR_DESC_VENCIMENTO) VALUES (5, '2025-01-01 10:00', 'S', 2, 1, 'R', "
             "'A', 'NF 5', 1, " + due + ", " + due + ", 100, 0, 0, 0, 0, 0, 0, 0)");
    }

    // Saves the title the boleto button shows for review, as the user would.
    void SaveTheTitleShown() {
        QTimer::singleShot(0, [this] {
            auto* form = dynamic_cast<qk::boleto::TFormBoletoTitulo*>(QApplication::activeModalWidget());
            if (!form) return;
            reviewed = form->QRY.FieldByName("SACADO_NOME").AsString();
            try {
                form->BTNGRAVAR->click();
            } catch (...) {
            }
            if (form->isVisible()) form->hide();
        });
    }
    std::string reviewed;
};

TEST_F(ContaBoleto, TheBoletoButtonMakesOneTitleOfTheAccountInTheBanksOpenRemittance) {
    TFormCONTAS f;
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {5}));
    SaveTheTitleShown();
    f.BTNBOLETOClick();
    EXPECT_EQ(reviewed, "CLIENTE UM");
    EXPECT_EQ(Committed("SELECT ID_CONTA || ' ' || ID_REMESSA || ' ' || CAST(VALOR_DESCONTO * 100 AS INTEGER) "
                        "FROM BOLETO_TITULO"),
              "5 1 250");
    EXPECT_EQ(Committed("SELECT SITUACAO || NUMERO_REMESSA FROM BOLETO_REMESSA"), "A1");
    EXPECT_EQ(Failure([&] { f.BTNBOLETOClick(); }), "Boleto já foi emitido!");

}

// A bank row its boleto refuses is refused when the boleto is emitted, with the words the print and the
// file give, before anything is written: no title, no remittance opened, no remittance number taken; with a
// remittance already open, that one stays as it was.
TEST_F(ContaBoleto, ABankRowItsBoletoRefusesIsRefusedBeforeAnythingIsSaved) {
    // the title is not saved yet: only the bank is to be corrected
    const std::string mend = " Corrija em Cadastros > Tabelas > Bancos.";
    const struct {
        const char* sql;
        std::string message;
    } cases[] = {
        // a blank agency or account is named as the boleto and the file name it
        {"UPDATE BANCO SET AGENCIA_NUMERO = NULL",
         "Título NF 5: Informe o Número da Agência do Banco Mercantil do Brasil." + mend},
        {"UPDATE BANCO SET CONTA_NUMERO = '  '",
         "Título NF 5: Informe o Número da Conta do Banco Mercantil do Brasil." + mend},
        {"UPDATE BANCO SET CODIGO_GERACAO = NULL",
         "O título Nº NF 5 (CLIENTE UM) tem o Código Geração em branco; os aceitos do Banco Mercantil do Brasil "
         "são: 0, 1, 2, 3, 4, 5, 6, 7, 8, 9. Corrija o Código Geração do banco em Cadastros > Tabelas > Bancos."},
        // an agency of zeros is none
        {"UPDATE BANCO SET AGENCIA_NUMERO = '0'",
         "Título NF 5: Informe o Número da Agência do Banco Mercantil do Brasil. O cadastro guarda \"0\"." + mend},
        {"UPDATE BANCO SET CONTA_NUMERO = '1234567890123'",
         "Título NF 5: O Número da Conta do Banco Mercantil do Brasil deve ter até 10 dígitos. O cadastro guarda "
         "\"1234567890123\"." + mend},
        {"UPDATE BANCO SET CODIGO_ESPECIE = 'XY'",
         "Título NF 5: o Código Espécie \"XY\" do Banco Mercantil do Brasil na remessa CNAB 400 deve ser um "
         "destes: DM." + mend},
    };
    auto saved = [&] {
        return Committed("SELECT (SELECT COUNT(*) FROM BOLETO_TITULO) || ' ' || (SELECT COUNT(*) FROM "
                         "BOLETO_REMESSA) || ' ' || ULTIMO_NUMERO_REMESSA FROM BANCO WHERE ID = 1");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        Exec(c.sql);
        TFormCONTAS f;
        f.BTNBUSCAClick();
        ASSERT_TRUE(f.QRY.Locate("ID", {5}));
        SaveTheTitleShown();
        EXPECT_EQ(Failure([&] { f.BTNBOLETOClick(); }), c.message);
        EXPECT_EQ(reviewed, "") << "the title is not shown for review";
        EXPECT_EQ(saved(), "0 0 0");
        Exec("UPDATE BANCO SET AGENCIA_NUMERO = '123', CONTA_NUMERO = '12345', CODIGO_ESPECIE = 'DM', "
             "CODIGO_GERACAO = '2'");
    }
    // the bank mended, the boleto is made; another account's, on the bank refused again, leaves it all alone
    {
        TFormCONTAS f;
        f.BTNBUSCAClick();
        ASSERT_TRUE(f.QRY.Locate("ID", {5}));
        SaveTheTitleShown();
        f.BTNBOLETOClick();
    }
    EXPECT_EQ(saved(), "1 1 1");
    Exec("INSERT INTO CONTA (ID, DATA_CADASTRO, ATIVO, ID_PESSOA, ID_BANCO, PR, SITUACAO, FATURA, PARCELA, "
         "DATA_EMISSAO, DATA_VENCIMENTO, VALOR_CONTA, VALOR_JUROS, VALOR_MULTA, PERC_DESCONTO, VALOR_DESCONTO, "
         "VALOR_PARCIAL, VALOR_QUITADO, VALOR_DESC_VENCIMENTO) SELECT 6, DATA_CADASTRO, ATIVO, ID_PESSOA, ID_BANCO, "
         "PR, SITUACAO, 'NF 6', PARCELA, DATA_EMISSAO, DATA_VENCIMENTO, VALOR_CONTA, VALOR_JUROS, VALOR_MULTA, "
         "PERC_DESCONTO, VALOR_DESCONTO, VALOR_PARCIAL, VALOR_QUITADO, VALOR_DESC_VENCIMENTO FROM CONTA WHERE ID = 5");
    Exec("UPDATE BANCO SET CODIGO_ESPECIE = 'XY'");
    TFormCONTAS g;
    g.BTNBUSCAClick();
    ASSERT_TRUE(g.QRY.Locate("ID", {6}));
    EXPECT_EQ(Failure([&] { g.BTNBOLETOClick(); }),
              "Título NF 6: o Código Espécie \"XY\" do Banco Mercantil do Brasil na remessa CNAB 400 deve ser um "
              "destes: DM." + mend);
    EXPECT_EQ(saved(), "1 1 1");
}

// A bank corrected on its form after a boleto was made: its open remittance
// keeps its own copy of the account and its title the generation code of
// then. The form names both; agreed, they take the bank's data, refused, they
// keep theirs (and the remittance screen asks again before it writes).
TEST_F(ContaBoleto, ACorrectedBankNamesWhatItsOpenRemittanceKeepsAndRenewsItWhenAgreed) {
    {
        TFormCONTAS f;
        f.BTNBUSCAClick();
        ASSERT_TRUE(f.QRY.Locate("ID", {5}));
        SaveTheTitleShown();
        f.BTNBOLETOClick();
    }
    Exec("UPDATE BOLETO_TITULO SET CODIGO_GERACAO = '1'");  // the code the bank had when the title was made
    auto kept = [&] {
        return Committed("SELECT R.CEDENTE_CONTA_NUMERO || '-' || R.CEDENTE_CONTA_DIGITO || ' ' || T.CODIGO_GERACAO "
                         "FROM BOLETO_REMESSA R JOIN BOLETO_TITULO T ON (T.ID_REMESSA = R.ID)");
    };
    qk::operations::TFormBanco bank;
    auto correct = [&](const char* conta, qk::ui::MsgButton answer) {
        bank.BTNBUSCAClick();
        ASSERT_TRUE(bank.QRY.Locate("ID", {1}));
        bank.BTNALTERACAOClick();
        bank.QRY.FieldByName("CONTA_NUMERO").SetAsString(conta);
        dialogs.answers = {answer};
        dialogs.shown.clear();
        EXPECT_EQ(Failure([&] { bank.BTNGRAVARClick(); }), "");
    };
    correct("98765", qk::ui::MsgButton::No);
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0],
              "As remessas em aberto deste banco guardam os dados de quando foram criadas:\r\nRemessa Nº 1:\r\n"
              "  conta 12345 (no banco: 98765)\r\n  código de geração 1 em 1 título(s) (no banco: 2)\r\n\r\n"
              "Deseja levar os dados atuais do banco a essas remessas e aos seus títulos?");
    EXPECT_EQ(kept(), "12345-6 1");
    correct("98765", qk::ui::MsgButton::Yes);
    EXPECT_EQ(kept(), "98765-6 2");
    correct("98765", qk::ui::MsgButton::Yes);
    EXPECT_TRUE(dialogs.Texts().empty()) << "nothing kept any more: nothing asked";
}

}  // namespace
