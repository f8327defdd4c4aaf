/*
 * Tests the tax rate forms by filling their query fields, calling the save button's handler and
 * comparing the refusal text, then counting the rows that reached the table. Save runs one insert
 * and returns the message, or an empty string on success. The first test walks a table of forms
 * and steps; the other two cover the question asked for an unknown NCM code and the calculated
 * item count of the internal rates.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MasterDataFixture.h"
#include "registry/FormAliquota.h"
#include "registry/FormAliquotaUFDest.h"
#include "registry/FormICMSSNAliqCredito.h"
#include "registry/FormNCMMonofasico.h"

using namespace qk::registry;
using Columns = std::vector<std::pair<std::string, std::string>>;

namespace {

struct TaxRateFixture : qk::test::MasterDataFixture {
    // Inserts a row with the columns and saves it; the refusal or "".
    std::string Save(TFormBase& f, const Columns& columns) {
        f.BTNINCLUSAOClick();
        for (auto& [c, v] : columns) f.QRY.FieldByName(c).SetAsString(v);
        std::string msg = Failure([&] { f.BTNGRAVARClick(); });
        // A refused row can still be in edit mode. Cancel drops it so that the next Save on the
        // same form starts from a clean insert.
        if (f.QRY.IsEditing()) f.QRY.Cancel();
        return msg;
    }
};

// Fills MES_01 to MES_12 with 1,25, except March, which gets 0 to show that a zero rate counts as
// filled. The default emptyMonth of 0 matches no month; 12 leaves MES_12 out.
Columns AllMonths(const std::string& year, int emptyMonth = 0) {
    Columns c = {{"ANO", year}};
    for (int i = 1; i <= 12; ++i)
        if (i != emptyMonth) c.push_back({(i < 10 ? "MES_0" : "MES_") + std::to_string(i), i == 3 ? "0" : "1,25"});
    return c;
}

TEST_F(TaxRateFixture, EachFormSavesItsRowsAndRefusesWithItsMessages) {
    struct Step {
        Columns columns;
        std::string message;  // "" when the row saves
    };
    // The steps of a case share one form and one database, so their order matters: the second EX
    // is refused because the step before saved the first. The expected count includes rows present
    // from the start: ALIQUOTA ends at 4 although two steps save.
    struct Case {
        const char* form;
        std::function<std::unique_ptr<TFormBase>()> make;
        std::vector<Step> steps;
        std::string count;  // rows of the table afterwards
        std::string table;
    } cases[] = {
        {"internal rates",
         [] { return std::make_unique<TFormAliquota>(); },
         {{{{"NOME", ""}, {"ICMS_ALIQUOTA", "12"}}, "Informe a Alíquota de ICMS"},
          {{{"NOME", "OUTRA"}, {"ICMS_ALIQUOTA", "17"}}, "Alíquota (%) já cadastrada em outro registro !"},
          {{{"NOME", "ISENTO"}, {"ICMS_ALIQUOTA", "0"}}, ""},
          {{{"NOME", "DOZE"}, {"ICMS_ALIQUOTA", "12"}}, ""}},
         "4", "ALIQUOTA"},
        {"destination states",
         [] { return std::make_unique<TFormAliquotaUFDest>(); },
         {{{{"UF_DESTINO", ""}, {"ICMS_ALIQUOTA", "12"}, {"FCP_ALIQUOTA", "0"}}, "Informe a UF de Destino!"},
          {{{"UF_DESTINO", "RS"}, {"ICMS_ALIQUOTA", "12"}, {"FCP_ALIQUOTA", "0"}},
           "A UF não pode ser a mesma UF do Usuário do Sistema!\r\n\r\nPara informar a Alíquota de ICMS na UF do "
           "Usuário, clique na tabela de Alíquotas internas."},
          {{{"UF_DESTINO", "SC"}, {"FCP_ALIQUOTA", "0"}}, "Informe a Alíquota (%) de ICMS na UF de Destino!"},
          {{{"UF_DESTINO", "SC"}, {"ICMS_ALIQUOTA", "0"}, {"FCP_ALIQUOTA", "0"}}, "Informe a Alíquota (%) de ICMS!"},
          {{{"UF_DESTINO", "SC"}, {"ICMS_ALIQUOTA", "12"}}, "Informe a Alíquota (%) do FCP na UF de Destino!"},
          {{{"UF_DESTINO", "SC"}, {"ICMS_ALIQUOTA", "12"}, {"FCP_ALIQUOTA", "0"}}, ""},
          {{{"UF_DESTINO", "EX"}, {"ICMS_ALIQUOTA", "4"}, {"FCP_ALIQUOTA", "0"}}, ""},
          {{{"UF_DESTINO", "EX"}, {"ICMS_ALIQUOTA", "4"}, {"FCP_ALIQUOTA", "0"}}, "UF já cadastrada em outro registro !"}},
         "2", "ALIQUOTA_UFDEST"},
        {"Simples Nacional credit",
         [] { return std::make_unique<TFormICMSSNAliqCredito>(); },
         {{AllMonths("25"), "Informe o ANO com 4 (QUATRO) caracteres numéricos !"},
          {AllMonths("2025", 12), "Informe a Alíquota no Mês 12"},
          {AllMonths("2025"), ""},
          {AllMonths("2025"), "ANO já cadastrado em outro registro !"}},
         "1", "ICMSSN_ALIQ_CREDITO"},
        {"single-phase NCM",
         [] { return std::make_unique<TFormNCMMonofasico>(); },
         {{{{"CODIGO_NCM", "2710192"}}, "Código NCM deve ser informado com 8 (OITO) caracteres numéricos!"},
          {{{"CODIGO_NCM", "27101921"}}, ""},
          {{{"CODIGO_NCM", "27101921"}}, "Código NCM já cadastrado em outro registro !"}},
         "1", "NCM_MONOFASICO"},
    };
    // With this code in the tax table, the NCM case saves without the question tested further
    // down.
    Exec("INSERT INTO NCM_IBPT (CODIGO, DESCRICAO) VALUES ('27101921', 'Oleo diesel')");
    for (auto& c : cases) {
        SCOPED_TRACE(c.form);
        auto f = c.make();
        for (auto& s : c.steps) EXPECT_EQ(Save(*f, s.columns), s.message);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + c.table), c.count);
    }
    // March holds 0 and November 1,25, which times 100 gives 125; integers keep decimal formatting
    // out of the comparison.
    EXPECT_EQ(Scalar("SELECT CAST(MES_03 * 100 AS INTEGER) || '/' || CAST(MES_11 * 100 AS INTEGER) "
                     "FROM ICMSSN_ALIQ_CREDITO"),
              "0/125");
}

TEST_F(TaxRateFixture, ACodeMissingFromTheTaxTableIsSavedOnlyAfterYes) {
    TFormNCMMonofasico f;
    dialogs.answers = {qk::ui::MsgButton::No};
    EXPECT_EQ(Save(f, {{"CODIGO_NCM", "22021000"}}), "Operation aborted");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "ATENÇÃO: Código NCM não encontrado na tabela IBPT !\r\rConfirma gravar mesmo assim ?");
    // The second try saves the same code, which shows that No wrote nothing: a stored row would
    // bring the duplicate refusal.
    dialogs.answers = {qk::ui::MsgButton::Yes};
    EXPECT_EQ(Save(f, {{"CODIGO_NCM", "22021000"}}), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NCM_MONOFASICO"), "1");

    // The description is added after the row was saved, so it has to come from a lookup and not
    // from the save.
    Exec("INSERT INTO NCM_IBPT (CODIGO, DESCRICAO) VALUES ('22021000', 'Agua mineral')");
    f.BTNBUSCAClick();
    EXPECT_EQ(f.QRY.FieldByName("CALC_DESCRICAO_NCM").AsString(), "Agua mineral");
}

TEST_F(TaxRateFixture, RatesCountTheirItems) {
    AddItem(1, "1", "A");
    AddItem(2, "2", "B");
    TFormAliquota f;
    f.BTNBUSCAClick();
    ASSERT_TRUE(f.QRY.Locate("ID", {qk::db::Value(1)}));
    EXPECT_EQ(f.QRY.FieldByName("CALC_QTDE_ITENS").AsInteger(), 2);
    // Rate 2 has no items, which shows that the count is made per rate and not over all items.
    ASSERT_TRUE(f.QRY.Locate("ID", {qk::db::Value(2)}));
    EXPECT_EQ(f.QRY.FieldByName("CALC_QTDE_ITENS").AsInteger(), 0);
}

}  // namespace
