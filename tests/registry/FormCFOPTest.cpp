/*
 * Drives the CFOP screen without a user: a test fills the columns of a new row, calls the button
 * handlers, then checks the refusal message and what reached NATUREZA_OPERACAO. The plain rule
 * functions are tested first and need no form or fixture. The other tests share a fixture that
 * seeds the CFOP reference table; its base supplies the SQL helpers and the scripted dialogs,
 * whose answers must be set before the call that asks. A refused save leaves its row in insert, so
 * a test either cancels that row or saves it again.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "MasterDataFixture.h"
#include "registry/CfopRules.h"
#include "registry/FormCFOP.h"

using qk::registry::TFormCFOP;
namespace rules = qk::registry::CfopRules;

namespace {

struct CfopFixture : qk::test::MasterDataFixture {
    // The base set-up runs first because the inserts need its database. The rows overlap on
    // purpose: two codes begin with 51, and VENDA stands in the RESUMO of four, in 1202 only there
    // and not in DESCRICAO. Changing a row here changes the counts the reference table test
    // expects.
    void SetUp() override {
        MasterDataFixture::SetUp();
        for (const char* sql : {
                 "INSERT INTO CFOP (ID, DESCRICAO, RESUMO) VALUES (5102, 'Venda de mercadoria', 'VENDA DE MERCADORIA')",
                 "INSERT INTO CFOP (ID, DESCRICAO, RESUMO) VALUES (5202, 'Devolução', 'DEVOLUÇÃO DE COMPRA')",
                 "INSERT INTO CFOP (ID, DESCRICAO, RESUMO) VALUES (1202, 'Devolução', 'DEVOLUÇÃO DE VENDA')",
                 "INSERT INTO CFOP (ID, DESCRICAO, RESUMO) VALUES (5101, 'Venda de produção', 'VENDA DE PRODUÇÃO')",
                 "INSERT INTO CFOP (ID, DESCRICAO, RESUMO) VALUES (6102, 'Venda fora do estado', 'VENDA INTERESTADUAL')",
             })
            Exec(sql);
    }

    // A new nature with the given columns, saved; the refusal's message or "".
    std::string SaveNew(TFormCFOP& f, const std::vector<std::pair<std::string, std::string>>& columns) {
        // The insert has to be open before a column can be set. After a refusal the row is still
        // pending, so a caller that wants to go on with another row calls QRY.Cancel() first.
        f.BTNINCLUSAOClick();
        for (auto& [c, v] : columns) f.QRY.FieldByName(c).SetAsString(v);
        return Failure([&] { f.BTNGRAVARClick(); });
    }
};

TEST(CfopRules, DirectionReturnsAndOppositeDigits) {
    EXPECT_TRUE(rules::IsEntry("1102"));
    EXPECT_TRUE(rules::IsExit("7102"));
    // Neither function is the negation of the other: 4102 is no entry and no exit, so both have to
    // answer false.
    EXPECT_FALSE(rules::IsEntry("4102"));
    EXPECT_FALSE(rules::IsExit("4102"));
    EXPECT_FALSE(rules::IsValidFirstDigit('0'));
    EXPECT_FALSE(rules::IsValidFirstDigit('9'));
    EXPECT_TRUE(rules::IsReturn(1201));
    EXPECT_TRUE(rules::IsReturn(7556));
    EXPECT_FALSE(rules::IsReturn(5102));
    EXPECT_FALSE(rules::IsReturn(2012)) << "only whole codes count";
    const std::pair<char, char> opposites[] = {{'1', '5'}, {'2', '6'}, {'3', '7'}, {'5', '1'}, {'6', '2'}, {'7', '3'}};
    for (auto [d, o] : opposites) EXPECT_EQ(rules::OppositeFirstDigit(d), o);
    // A digit without an opposite gives the null character, so a caller has to test for it before
    // putting the result into a text.
    EXPECT_EQ(rules::OppositeFirstDigit('4'), '\0');
}

TEST_F(CfopFixture, ValidationRules) {
    // The main code and SUGERE_CFOP2 share this text, so unlike the length messages it does not
    // tell which of the two was refused.
    const std::string firstDigit =
        "O primeiro dígito do CFOP é Inválido!\r\n\r\nDeve ser iniciado por algum destes números: 1, 2, 3, 5, 6 ou 7.";
    // Each case breaks one rule and keeps the rest valid, so the message can be traced to that
    // rule. For example, 5405 and its opposite 2102 both have valid first digits, but 5 pairs with
    // 1, not 2.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> columns;
        std::string message;
    } cases[] = {
        {"short code", {{"CFOP", "510"}, {"DESCRICAO", "VENDA"}},
         "CFOP deve ser informado com 4 (QUATRO) caracteres numéricos!"},
        {"first digit 4", {{"CFOP", "4102"}, {"DESCRICAO", "VENDA"}}, firstDigit},
        {"no description", {{"CFOP", "5405"}, {"DESCRICAO", "  "}}, "Deve ser informada a Descrição!"},
        {"second code short", {{"CFOP", "5405"}, {"DESCRICAO", "X"}, {"SUGERE_CFOP2", "540"}},
         "CFOP 2 deve ser informado com 4 (QUATRO) caracteres numéricos!"},
        {"second code first digit", {{"CFOP", "5405"}, {"DESCRICAO", "X"}, {"SUGERE_CFOP2", "9405"}}, firstDigit},
        {"both purposes", {{"CFOP", "5405"}, {"DESCRICAO", "X"}, {"FIN_AJUSTE", "S"}, {"FIN_DEVOLUCAO", "S"}},
         "Não pode marcar as duas opções de Finalidade (Ajuste e Devolução) ao mesmo tempo !"},
        {"opposite of the wrong direction", {{"CFOP", "5405"}, {"DESCRICAO", "X"}, {"CFOP_SPED_CONTRARIA", "2102"}},
         "O primeiro dígito do CFOP é Inválido!\r\rPara CFOP iniciada em 5, operação contrária deve iniciar em 1."},
        {"approximate taxes on an entry", {{"CFOP", "1102"}, {"DESCRICAO", "X"}, {"DE_OLHO_NO_IMPOSTO", "S"}},
         "A opção \"Tributos aproximados\" não pode ser selecionada para CFOP de Entrada!"},
        {"placeholder inside the text", {{"CFOP", "5405"}, {"DESCRICAO", "X"}, {"OBS_NFE", "PEDIDO ???? DE"}},
         "O complemento deve ser inserido no final da Obs."},
    };
    TFormCFOP f;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SaveNew(f, c.columns), c.message);
        // Without this the refused row would still be in insert when the next case begins.
        f.QRY.Cancel();
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NATUREZA_OPERACAO"), "0");
}

TEST_F(CfopFixture, SavedNaturesAreTrimmedAndUnique) {
    TFormCFOP f;
    EXPECT_EQ(SaveNew(f, {{"CFOP", "5102"}, {"DESCRICAO", " venda à vista "}, {"DE_OLHO_NO_IMPOSTO", "S"},
                          {"CFOP_SPED_CONTRARIA", "1102"}, {"OBS_NFE", " PEDIDO ???? "}}),
              "");
    EXPECT_EQ(Scalar("SELECT DESCRICAO FROM NATUREZA_OPERACAO"), "venda a vista");
    EXPECT_EQ(Scalar("SELECT OBS_NFE FROM NATUREZA_OPERACAO"), "PEDIDO ????");
    // The test set none of these three columns, so SSN is made of defaults: S for EXP_ESTOQUE and
    // GERA_DUPLICATA, N for FIN_AJUSTE.
    EXPECT_EQ(Scalar("SELECT EXP_ESTOQUE || GERA_DUPLICATA || FIN_AJUSTE FROM NATUREZA_OPERACAO"), "SSN");
    EXPECT_EQ(SaveNew(f, {{"CFOP", "5102"}, {"DESCRICAO", "OUTRA"}}), "CFOP já cadastrado em outro registro !");
    f.QRY.Cancel();
    f.BTNALTERACAOClick();
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "") << "altering a nature keeps its own CFOP";

    // equal codes ask; No ends the save silently
    dialogs.answers = {qk::ui::MsgButton::No};
    EXPECT_EQ(SaveNew(f, {{"CFOP", "6102"}, {"DESCRICAO", "X"}, {"SUGERE_CFOP2", "6102"}}), "Operation aborted");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("Códigos de CFOP são iguais!"), std::string::npos);
    dialogs.answers = {qk::ui::MsgButton::Yes};
    // The aborted row was not cancelled, so this click saves the same 6102 again, now answered
    // with Yes. With 5102 that makes the two rows counted below.
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NATUREZA_OPERACAO"), "2");
}

TEST_F(CfopFixture, NaturesMadeFromTheReferenceTable) {
    TFormCFOP f;
    f.show();
    // Both flags follow from the code alone: 5202 is a return and an exit (S, S), 1202 a return
    // and an entry (S, N), 5102 an exit that is no return (N, S).
    struct Case {
        const char* code;
        const char* devolucao;
        const char* deOlho;
    } cases[] = {{"5202", "S", "S"}, {"1202", "S", "N"}, {"5102", "N", "S"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.code);
        f.EDTPESQUISATABELACFOP->setText(c.code);
        f.BTNBUSCATABELAClick();
        // The inclusion works from the current row of this list, so the test stops unless the
        // search left exactly the wanted code.
        ASSERT_EQ(f.QRYCFOP.RecordCount(), 1);
        f.BTNINCLUSAOCFOPClick();
        EXPECT_EQ(Scalar(std::string("SELECT FIN_DEVOLUCAO || DE_OLHO_NO_IMPOSTO || ATIVO FROM NATUREZA_OPERACAO "
                                     "WHERE CFOP = ") + c.code),
                  std::string(c.devolucao) + c.deOlho + "S");
    }
    // The new description comes from RESUMO, stripped of accents, and not from the reference row's
    // DESCRICAO, which is just "Devolução".
    EXPECT_EQ(Scalar("SELECT DESCRICAO FROM NATUREZA_OPERACAO WHERE CFOP = 5202"), "DEVOLUCAO DE COMPRA");
    dialogs.shown.clear();
    // The list still stands on 5102 from the last case, so this is a duplicate. It is reported in
    // a dialog and not as a refusal for Failure to catch.
    f.BTNINCLUSAOCFOPClick();
    ASSERT_EQ(dialogs.Texts(), std::vector<std::string>{"CFOP já cadastrado !"});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NATUREZA_OPERACAO"), "3");

    f.EDTPESQUISATABELACFOP->setText("51");
    f.BTNBUSCATABELAClick();
    EXPECT_EQ(f.QRYCFOP.RecordCount(), 2) << "codes beginning with 51";
    // The code box is emptied so that 51 no longer narrows the search by text.
    f.EDTPESQUISATABELACFOP->clear();
    f.EDTPESQUISATABELA->setText("VENDA");
    f.BTNBUSCATABELAClick();
    EXPECT_EQ(f.QRYCFOP.RecordCount(), 4);
}

TEST_F(CfopFixture, ANatureASeriesSuggestsCannotBeDeleted) {
    Exec("INSERT INTO NATUREZA_OPERACAO (ID, DATA_CADASTRO, ATIVO, CFOP, DESCRICAO, FIN_DEVOLUCAO, EXP_ESTOQUE, "
         "GERA_DUPLICATA, INC_VENDA_VISTAPRAZO) VALUES (1, '2024-01-01 10:00', 'S', 5102, 'VENDA', 'N', 'S', 'S', 'N')");
    // SUGERE_CFOP holds the code 5102, not the nature's ID 1, so the check before a deletion has
    // to compare by CFOP.
    Exec("INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
         "SUGERE_CFOP, PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) "
         "VALUES (1, '2024-01-01 10:00', 'S', 1, 1, 55, 1, 0, 5102, 'N', 'N', 'N', 'N')");
    TFormCFOP f;
    f.BTNBUSCAClick();
    ASSERT_EQ(f.QRY.RecordCount(), 1);
    EXPECT_EQ(Failure([&] { f.BTNEXCLUSAOClick(); }), "CFOP está Configurada na Tabela de Modelos e Séries !");
    EXPECT_TRUE(dialogs.shown.empty()) << "refused before the question";
}

}  // namespace
