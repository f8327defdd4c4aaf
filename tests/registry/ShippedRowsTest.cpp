#include <gtest/gtest.h>

#include <QApplication>

#include "MasterDataFixture.h"
#include "RegistryTesting.h"
#include "registry/FormCFOP.h"
#include "registry/FormEstoqueItem.h"
#include "registry/FormFormaPagamento.h"

using qk::registry::TFormCFOP;
using qk::registry::TFormEstoqueItem;

namespace {

// A shop's database as the empty template makes it, with only the company
// added: what a first day starts from.
struct FirstDay : qk::test::MasterDataFixture {
    void SetUp() override {
        keepShippedRows = true;
        MasterDataFixture::SetUp();
    }
    std::string IdOf(const std::string& table, const std::string& where) {
        return Scalar("SELECT ID FROM " + table + " WHERE " + where);
    }
};

TEST_F(FirstDay, TheFirstProductSavesWithTheShippedUnitGroupLocationAndRate) {
    Exec("INSERT INTO NCM_IBPT (CODIGO, DESCRICAO) VALUES ('22021000', 'Agua mineral')");
    const std::string unit = IdOf("UNIDADE_MEDIDA", "SIGLA = 'UN'"), group = IdOf("ESTOQUE_GRUPO", "NOME = 'GERAL'"),
                      local = IdOf("ESTOQUE_LOCAL", "NOME = 'LOJA'"), rate = IdOf("ALIQUOTA", "ICMS_ALIQUOTA = 18");
    ASSERT_FALSE(unit.empty() || group.empty() || local.empty() || rate.empty());
    TFormEstoqueItem f;
    f.BTNINCLUSAOClick();
    for (auto& [c, v] : std::vector<std::pair<std::string, std::string>>{
             {"NOME", "AGUA MINERAL"}, {"VALOR_UNITARIO_VENDA", "2,5"}, {"NCM", "22021000"}, {"ID_UNIDADE", unit},
             {"ID_GRUPO", group}, {"ID_LOCAL", local}, {"ORIGEM", "0"}, {"ICMS_TRIBUTACAO", "00"},
             {"ICMS_ID_ALIQUOTA", rate}, {"ICMSSN_TRIBUTACAO", "102"}, {"PIS_TRIBUTACAO", "01"},
             {"COFINS_TRIBUTACAO", "01"}})
        f.QRY.FieldByName(c).SetAsString(v);
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ESTOQUE_ITEM WHERE ID_GRUPO = " + group + " AND ID_LOCAL = " + local), "1");
}

// The note's payment group needs a form for each NF-e means a shop may take.
TEST_F(FirstDay, EveryPaymentMeansOfTheNoteHasAnActivePaymentForm) {
    for (const auto& m : qk::registry::kPaymentMeans)
        EXPECT_NE(Scalar("SELECT COUNT(*) FROM FORMA_PAGAMENTO WHERE ATIVO = 'S' AND CODIGO_NFE = '" +
                         std::string(m.code) + "'"),
                  "0")
            << m.label;
}

// A sale on term needs a term to choose: the common ones ship, in days, "à vista" (day 0) among them.
TEST_F(FirstDay, TheCommonPaymentTermsShip) {
    EXPECT_EQ(Scalar("SELECT LIST(PRAZO, '|') FROM (SELECT PRAZO FROM PRAZO_PARCELAMENTO WHERE ATIVO = 'S' "
                     "AND MANUAL = 'N' ORDER BY ID)"),
              "30|30,60|30,60,90|0");
}

TEST_F(FirstDay, TheSaleNatureIsMadeFromTheShippedCfopTableInOneClick) {
    TFormCFOP f;
    f.show();
    QApplication::processEvents();
    f.EDTPESQUISATABELACFOP->setText("5102");
    f.BTNBUSCATABELAClick();
    ASSERT_EQ(f.QRYCFOP.RecordCount(), 1);
    f.BTNINCLUSAOCFOPClick();
    EXPECT_EQ(Scalar("SELECT DESCRICAO FROM NATUREZA_OPERACAO WHERE CFOP = 5102"),
              "VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS");
    // the usual codes of a shop's notes, each with a summary that fits the note
    for (int code : {1102, 1202, 1411, 2102, 5101, 5102, 5202, 5405, 5411, 5929, 5949, 6102, 6108, 6202, 6404})
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CFOP WHERE CHAR_LENGTH(RESUMO) BETWEEN 1 AND 60 AND ID = " +
                         std::to_string(code)),
                  "1")
            << code;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CFOP WHERE RESUMO <> UPPER(RESUMO)"), "0") << "the search is upper case";
}

// A row the shop adds after the shipped ones takes the next number, not one of theirs.
TEST_F(FirstDay, GeneratorsStartAfterTheShippedRows) {
    for (const char* table :
         {"UNIDADE_MEDIDA", "ESTOQUE_GRUPO", "ESTOQUE_LOCAL", "ALIQUOTA", "FORMA_PAGAMENTO", "PRAZO_PARCELAMENTO"}) {
        const int next = dm->NextId(table, 1);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + std::string(table) + " WHERE ID >= " + std::to_string(next)), "0")
            << table;
        EXPECT_NE(Scalar("SELECT COUNT(*) FROM " + std::string(table)), "0") << table;
    }
}

}  // namespace
