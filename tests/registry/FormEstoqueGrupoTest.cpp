/*
 * Tests the stock group screen: saving groups, changing a tax column of many items at once, and
 * posting a group's items to an online order service. The form keeps a summary of the group's
 * items by tax situation, and a bulk update acts on the row where that summary stands, with a
 * value asked through InputQuery. A test therefore adds the items before it builds the form,
 * selects the row, queues the typed answer and only then clicks. The posting test runs a local
 * HTTPS server and compares the exact body it receives.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "MasterDataFixture.h"
#include "registry/FormEstoqueGrupo.h"
#include "support/LocalHttpServer.h"

using qk::registry::TFormEstoqueGrupo;

namespace {

struct GroupFixture : qk::test::MasterDataFixture {
    std::deque<std::string> typed;  // answers of the input box; none = Cancel

    // The callback captures the fixture, which outlives a form local to the test body. With an
    // empty queue it returns false and leaves the value untouched, so a test queues one answer for
    // each box it means to confirm.
    void Prepare(TFormEstoqueGrupo& f) {
        f.InputQuery = [this](const std::string& title, const std::string&, std::string& value) {
            EXPECT_EQ(title, "Atualizar Itens do Estoque");
            if (typed.empty()) return false;
            value = typed.front();
            typed.pop_front();
            return true;
        };
    }

    // Items of group 1: twelve with CST 60 and two with CST 00.
    void AddItems() {
        // Items 13 and 14 keep the CST that AddItem gives them, so the summary has two rows. An
        // update that reached beyond its own situation would show as 14 changed items instead of
        // 12.
        for (int i = 1; i <= 14; ++i) AddItem(i, std::to_string(i), "ITEM " + std::to_string(i));
        Exec("UPDATE ESTOQUE_ITEM SET ICMS_TRIBUTACAO = '60' WHERE ID <= 12");
    }

    // Puts the summary on the row of the CST.
    static void SelectSituation(TFormEstoqueGrupo& f, const char* cst) {
        // A fatal assertion returns from this helper only: if the row is not found, the failure is
        // recorded but the calling test goes on.
        ASSERT_TRUE(f.QRYITENS_ICMS_TRIBUTACAO.Locate("ICMS_TRIBUTACAO", {qk::db::Value(cst)}));
    }
};

TEST_F(GroupFixture, NewGroupsGetTheirDefaultsAndUniqueNames) {
    TFormEstoqueGrupo f;
    f.BTNINCLUSAOClick();
    EXPECT_EQ(f.QRY.FieldByName("MOVIMENTA_NOTA").AsString(), "S");
    EXPECT_EQ(f.QRY.FieldByName("MOVIMENTA_PEDIDO").AsString(), "N");
    EXPECT_EQ(f.QRY.FieldByName("BLOQUEIO_SALDO").AsString(), "N");
    // A refusal keeps the row in insert, so the saves that follow retry one and the same record,
    // corrected a step at a time.
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "Informe o Nome!");
    f.QRY.FieldByName("NOME").SetAsString("GERAL");
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "Nome já cadastrado em outro registro !");
    f.QRY.FieldByName("NOME").SetAsString("BEBIDAS");
    // A percentage left empty is stored as 0, not as null.
    f.QRY.FieldByName("PERC_LUCRO").Clear();
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    EXPECT_EQ(Scalar("SELECT PERC_LUCRO FROM ESTOQUE_GRUPO WHERE NOME = 'BEBIDAS'"), "0");
    f.BTNALTERACAOClick();
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "") << "renaming a group to its own name passes";
}

TEST_F(GroupFixture, BenefitCodeAndCsosnUpdateTheItemsOfOneTaxSituation) {
    AddItems();
    TFormEstoqueGrupo f;
    Prepare(f);
    ASSERT_TRUE(f.QRY.Locate("ID", {qk::db::Value(1)}));
    ASSERT_EQ(f.QRYITENS_ICMS_TRIBUTACAO.RecordCount(), 2);
    SelectSituation(f, "60");
    EXPECT_EQ(f.QRYITENS_ICMS_TRIBUTACAO.FieldByName("CONTA").AsInteger(), 12);
    EXPECT_EQ(f.QRYITENS_ICMS_TRIBUTACAO.FieldByName("CALC_ICMS_TRIB_DESCRICAO").AsString(),
              "ICMS cobrado anteriormente por substituição tributária");

    // The benefit codes have 7, 11 and 8 characters: one below the minimum of 8, one above the
    // maximum of 10, and the minimum itself. An empty message means that the update went through.
    struct Case {
        const char* input;
        std::string message;
    } benefit[] = {
        {"RS05123", "Informe o Código de Benefício Fiscal com no mínimo 8 (OITO) caracteres!"},
        {"RS051234567", "Informe o Código de Benefício Fiscal com no máximo 10 (DEZ) caracteres!"},
        {"RS051234", ""},
    };
    for (auto& c : benefit) {
        typed = {c.input};
        EXPECT_EQ(Failure([&] { f.BTNATUALIZARITENS_CBENEFClick(); }), c.message) << c.input;
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ESTOQUE_ITEM WHERE CODIGO_BENEFFISCAL = 'RS051234'"), "12");
    EXPECT_EQ(dialogs.Texts().back(), "Atualização do Código de Benefício Fiscal Concluída com Sucesso!");

    Case csosn[] = {{"104", "CSOSN inválido!"}, {"10", "Informe o CSOSN com 3 (TRÊS) caracteres!"}, {"500", ""}};
    // Choosing the row again keeps the CSOSN cases independent of where the benefit code update
    // left the summary.
    SelectSituation(f, "60");
    for (auto& c : csosn) {
        typed = {c.input};
        EXPECT_EQ(Failure([&] { f.BTNATUALIZARITENS_CSOSNClick(); }), c.message) << c.input;
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ESTOQUE_ITEM WHERE ICMSSN_TRIBUTACAO = '500'"), "12");
    typed.clear();
    EXPECT_EQ(Failure([&] { f.BTNATUALIZARITENS_CSOSNClick(); }), "") << "Cancel ends quietly";
}

TEST_F(GroupFixture, UpdatesNeedASituationWithItemsAndCsosnNeedsSimplesNacional) {
    TFormEstoqueGrupo f;
    Prepare(f);
    // No items were added, so there is no situation to update. The queue is empty as well: had the
    // box opened first, the click would have ended quietly, without this message.
    EXPECT_EQ(Failure([&] { f.BTNATUALIZARITENS_CBENEFClick(); }),
              "Selecione um Código de Tributação com Itens (Qtde > 0) !");
    for (int regime : {1, 3}) {
        Exec("UPDATE USUARIO SET REGIME_TRIBUTARIO = " + std::to_string(regime));
        // The user has to be read again after the UPDATE, and before the next form is built, for
        // the new regime to count.
        ReopenCompanyUser();
        TFormEstoqueGrupo g;
        g.show();
        EXPECT_EQ(g.BTNATUALIZARITENS_CSOSN->isEnabled(), regime == 1);
    }
}

TEST_F(GroupFixture, OnlinePostingSendsTheGroupItemsOverHttps) {
    auto identity = qk::test::MakeSelfSignedIdentity(dir.path());
    qk::test::LocalHttpServer server([](const qk::test::RecordedRequest&) { return qk::test::CannedReply(200, "OK 2 itens"); },
                                     identity);
    // The address includes what the running server reports, so the server has to exist before the
    // file is written.
    qk::test::WriteFile(dir / "Instalacao.ini", "[INSTALACAO]\r\nENDERECO_PEDIDOS_ONLINE=" + server.BaseUrl() + "\r\n");
    AddItem(1, "A1", "CAFE & LEITE");
    AddItem(2, "B2", "PAO", "7891000315507");
    Exec("UPDATE ESTOQUE_ITEM SET VALOR_UNITARIO_VENDA = 1234.5 WHERE ID = 1");
    TFormEstoqueGrupo f;
    // The certificate is self-signed, so the TLS handshake would fail if the form's client were
    // not told to accept it.
    f.OnlineHttp.trustedCertificates = identity.certificate;
    dialogs.answers = {qk::ui::MsgButton::Yes};
    EXPECT_EQ(Failure([&] { f.Button1Click(); }), "");
    ASSERT_EQ(server.Requests().size(), 1u);
    // The list is copied into a local so that the reference below refers to an element that stays
    // alive.
    const auto requests = server.Requests();
    const auto& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/pedidos/?class=AtualizaProduto");
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    // Reserved characters are percent-encoded: the ampersand in "CAFE & LEITE" becomes %26, or it
    // would split the field in two. A missing barcode is sent as an empty value, and 1234.5 goes
    // out with a decimal point, two decimals and no thousands separator.
    EXPECT_EQ(r.body,
              "docreg=11222333000181&item_1_cd=A1&item_1_cdbar=&item_1_nm=CAFE%20%26%20LEITE&item_1_vl=1234.50"
              "&item_2_cd=B2&item_2_cdbar=7891000315507&item_2_nm=PAO&item_2_vl=2.00");
    EXPECT_EQ(dialogs.Texts().back(), "OK 2 itens");

    Exec("INSERT INTO ESTOQUE_GRUPO (ID, DATA_CADASTRO, ATIVO, NOME, PERC_LUCRO, BLOQUEIO_SALDO, MOVIMENTA_PEDIDO, "
         "MOVIMENTA_NOTA, BCICMS_SOMAFRETE, BCICMS_SOMAOUTROS, BCICMS_SOMASEGURO, BCICMS_DESCONTO) "
         "VALUES (2, '2024-01-01 10:00', 'S', 'VAZIO', 0, 'N', 'N', 'S', 'N', 'N', 'N', 'N')");
    // Group 2 was inserted behind the form's back, so the list has to be searched again before
    // Locate can find it.
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {qk::db::Value(2)}));
    dialogs.answers = {qk::ui::MsgButton::Yes};
    EXPECT_EQ(Failure([&] { f.Button1Click(); }), "Nenhum Produto Encontrado!");
    EXPECT_EQ(server.Requests().size(), 1u);

    qk::test::WriteFile(dir / "Instalacao.ini", "[INSTALACAO]\r\nENDERECO_PEDIDOS_ONLINE=http://127.0.0.1:9\r\n");
    // The form still stands on the empty group, yet the address is what gets refused, so it is
    // checked before the items are looked up. The new address also shows that the file is read
    // again at the click.
    EXPECT_EQ(Failure([&] { f.Button1Click(); }),
              "O endereço do sistema de PEDIDOS ONLINE precisa usar HTTPS: http://127.0.0.1:9");
}

}  // namespace
