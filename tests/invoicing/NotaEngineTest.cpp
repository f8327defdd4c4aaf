// The note engine on embedded Firebird: a new note's defaults, totals, the
// operation nature and its texts, saving with number and access key, and a
// failed save that keeps the typed note.

#include <gtest/gtest.h>

#include <string>

#include "dfe/runtime/pcnAuxiliar.h"
#include "invoicing/NoteFixture.h"
#include "platform/text/Format.h"

using namespace qk;

namespace {

using Note = test::NoteFixture;

// The weighted sum of 43 digits modulo 11, computed here apart from the engine.
int Remainder(const std::string& digits) {
    int sum = 0, weight = 4;
    for (char c : digits) {
        sum += (c - '0') * weight;
        weight = weight == 2 ? 9 : weight - 1;
    }
    return sum % 11;
}

}  // namespace

TEST_F(Note, ANewNoteTakesTheSeriesDefaultsAndItsOperationNature) {
    engine->NewNote();
    const db::Query& n = engine->QRYNOTA;
    EXPECT_EQ(n.State(), db::DatasetState::Insert);
    EXPECT_EQ(n.FieldByName("NUMERO").AsInteger(), 42);  // proposed only
    EXPECT_TRUE(n.FieldByName("ID").IsNull());
    EXPECT_EQ(n.FieldByName("DIGITO_VERIFICA").AsString(), "X");
    EXPECT_EQ(n.FieldByName("CODIGO_UF").AsString(), "43");
    EXPECT_EQ(n.FieldByName("EMITENTE_DOCUMENTO").AsString(), "11222333000181");
    EXPECT_EQ(n.FieldByName("CFOP1").AsString(), "5102");
    EXPECT_EQ(n.FieldByName("CFOP2").AsString(), "5405");
    EXPECT_EQ(n.FieldByName("NATUREZA_OPERACAO").AsString(), "VENDA DE MERCADORIA");
    EXPECT_EQ(n.FieldByName("ES").AsString(), "S");
    EXPECT_EQ(n.FieldByName("OBS_COMPLEMENTAR").AsString(), "PEDIDO ????");
    EXPECT_EQ(n.FieldByName("CODIGO_IMPRESSAO").AsString(), "1");
    EXPECT_EQ(n.FieldByName("VALOR_TOTAL_NOTA").AsFloat(), 0);

    // the standard observation is not repeated once its placeholder is filled
    engine->QRYNOTA.FieldByName("OBS_COMPLEMENTAR").SetAsString("PEDIDO 123");
    engine->ApplyOperationNature("5102");
    EXPECT_EQ(n.FieldByName("OBS_COMPLEMENTAR").AsString(), "PEDIDO 123");
    // a return whose nature is also an adjustment: the adjustment wins
    engine->ApplyOperationNature("1202");
    EXPECT_EQ(n.FieldByName("ES").AsString(), "E");
    EXPECT_EQ(n.FieldByName("CODIGO_FINALIDADE").AsString(), "3");
    EXPECT_EQ(n.FieldByName("CFOP2").AsString(), "");
    engine->ApplyOperationNature("9999");
    EXPECT_EQ(n.FieldByName("NATUREZA_OPERACAO").AsString(), "DEVOLUCAO DE VENDA");
}

TEST_F(Note, TotalsAreExactSumsOfTheActiveItems) {
    NewNoteWith({{1, 1, 0.1}, {2, 1, 0.2}, {1, 3, 10}});
    db::Query& i = engine->QRYNOTA_ITEM;
    // charges, relief and ST move the note total; own taxes do not
    i.First();
    i.Edit();
    i.FieldByName("VALOR_FRETE").SetAsFloat(1.5);
    i.FieldByName("VALOR_DESCONTO").SetAsFloat(0.25);
    i.FieldByName("ICMS_VALOR_DESON").SetAsFloat(0.05);
    i.FieldByName("ICMSST_VALOR").SetAsFloat(2);
    i.FieldByName("ICMS_VALOR").SetAsFloat(7);
    i.FieldByName("PIS_VALOR").SetAsFloat(0.65);
    i.FieldByName("TRIBUTOS_VALOR").SetAsFloat(1234.5);
    i.Post();
    // an item outside the total: counted in its taxes, not in vProd
    i.Next();
    i.Edit();
    i.FieldByName("INDICA_TOTAL").SetAsInteger(0);
    i.Post();
    // a deactivated item no longer counts at all
    i.Next();
    i.Edit();
    i.FieldByName("ATIVO").SetAsString("N");
    i.Post();
    engine->RecalculateTotals();
    const db::Query& n = engine->QRYNOTA;
    EXPECT_EQ(n.FieldByName("TOTAL_VALOR_ITENS").AsCurrency(), Money::Parse("0.1"));
    EXPECT_EQ(n.FieldByName("TOTAL_ICMS_VALOR").AsCurrency(), Money::FromInt(7));
    EXPECT_EQ(n.FieldByName("VALOR_TOTAL_NOTA").AsCurrency(), Money::Parse("3.3"));  // 0.1-0.25-0.05+2+1.5

    engine->FillApproxTaxesText();
    engine->FillApproxTaxesText();
    EXPECT_EQ(n.FieldByName("OBS_COMPLEMENTAR").AsString(),
              "PEDIDO ????\r\nTributos Aproximados R$ 1.234,50 Fonte:IBPT " + dm->IbptKey);

    i.First();
    i.Edit();
    i.FieldByName("VALOR_COM_TOTAL").SetAsFloat(0.3);
    i.Post();
    i.Next();
    i.Edit();
    i.FieldByName("INDICA_TOTAL").SetAsInteger(1);
    i.Post();
    engine->RecalculateTotals();
    EXPECT_EQ(n.FieldByName("TOTAL_VALOR_ITENS").AsCurrency(), Money::Parse("0.5"));

    engine->QRYNOTA.Cancel();
    EXPECT_ANY_THROW(engine->RecalculateTotals());
}

TEST_F(Note, SavingNumbersTheNoteAndComposesItsKey) {
    NewNoteWith({{1, 2, 5}, {2, 1, 3, "60"}});
    engine->SaveNote();
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 1"), "42");
    EXPECT_EQ(Number(), 42);
    const std::string key = Key();
    ASSERT_EQ(key.size(), 44u);
    EXPECT_TRUE(pcnAuxiliar::IsValidAccessKey(key));
    EXPECT_EQ(key.substr(0, 2), "43");
    EXPECT_EQ(key.substr(2, 4), FormatDateTime("yymm", DateTime::Today()));
    EXPECT_EQ(key.substr(6, 14), "11222333000181");
    EXPECT_EQ(key.substr(20, 15), "550010000000421");
    EXPECT_EQ(key.substr(35, 8), engine->QRYNOTA.FieldByName("CODIGO_NOTA").AsString());
    EXPECT_EQ(std::string(1, key.back()), engine->QRYNOTA.FieldByName("DIGITO_VERIFICA").AsString());
    const std::string id = engine->QRYNOTA.FieldByName("ID").AsString();
    EXPECT_EQ(Scalar("SELECT NFE_CHAVE FROM NOTA WHERE ID = " + id), key);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA_ITEM WHERE ID_NOTA = " + id), "2");
    // CST 60 takes the second CFOP, every other item the first
    EXPECT_EQ(Scalar("SELECT CFOP FROM NOTA_ITEM WHERE ID_NOTA = " + id + " AND ICMS_TRIBUTACAO = '60'"), "5405");
    EXPECT_EQ(Scalar("SELECT CFOP FROM NOTA_ITEM WHERE ID_NOTA = " + id + " AND ICMS_TRIBUTACAO = '00'"), "5102");

    // a later save in the same month changes nothing of it
    engine->SaveNote();
    EXPECT_EQ(Key(), key);
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 1"), "42");

    // another month: a new key with the new yymm, the number and code kept
    engine->QRYNOTA.Edit();
    engine->QRYNOTA.FieldByName("DATA_EMISSAO").SetAsDateTime(DateTime::FromDate(2025, 3, 10));
    engine->SaveNote();
    EXPECT_EQ(Key().substr(2, 4), "2503");
    EXPECT_EQ(Key().substr(6, 37), key.substr(6, 37));
    EXPECT_TRUE(pcnAuxiliar::IsValidAccessKey(Key()));
    EXPECT_EQ(Number(), 42);

    // a saved note loads back with its rows
    engine->LoadNote(std::stoi(id));
    EXPECT_EQ(engine->QRYNOTA_ITEM.RecordCount(), 2);
    EXPECT_EQ(Key().substr(2, 4), "2503");
}

// The numeric code is chosen so that the weighted sum leaves each remainder;
// the digit is 11 minus it, and 0 for remainders 0 and 1.
TEST_F(Note, CheckDigitForEachKindOfRemainder) {
    NewNoteWith({{1, 1, 1}});
    engine->SaveNote();
    const std::string prefix = Key().substr(0, 35);
    for (auto [remainder, digit] : {std::pair{0, 0}, {1, 0}, {2, 9}, {10, 1}}) {
        std::string code;
        for (int c = 10000000; c < 10000100 && code.empty(); ++c)
            if (Remainder(prefix + IntToStr(c)) == remainder) code = IntToStr(c);
        ASSERT_FALSE(code.empty());
        engine->QRYNOTA.Edit();
        engine->QRYNOTA.FieldByName("CODIGO_NOTA").SetAsString(code);
        engine->QRYNOTA.FieldByName("NFE_CHAVE").SetAsString("");
        engine->SaveNote();
        EXPECT_EQ(Key(), prefix + code + IntToStr(digit)) << "remainder " << remainder;
        EXPECT_EQ(engine->QRYNOTA.FieldByName("DIGITO_VERIFICA").AsString(), IntToStr(digit));
    }
}

// An issuer whose CNPJ has letters cannot be written into the key: the save
// says so and takes no number, rather than failing on a key cut short.
TEST_F(Note, AnAlphanumericIssuerIsRefusedByNameAndTakesNoNumber) {
    NewNoteWith({{1, 1, 1}});
    engine->QRYNOTA.FieldByName("EMITENTE_DOCUMENTO").SetAsString("12ABC34501DE35");
    EXPECT_EQ(Failure([&] { engine->SaveNote(); }),
              "A chave de acesso não admite o CNPJ alfanumérico do emitente: 12ABC34501DE35");
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 1"), "41");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA"), "0");
    EXPECT_EQ(Key(), "");
}

TEST_F(Note, AFailedSaveKeepsTheTypedNoteAndTakesNoNumber) {
    NewNoteWith({{1, 2, 5}, {2, 1, 3}});
    engine->QRYNOTA.FieldByName("NATUREZA_OPERACAO").Clear();  // required: the insert fails after the increment
    EXPECT_NE(Failure([&] { engine->SaveNote(); }), "");
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 1"), "41");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA"), "0");
    const db::Query& n = engine->QRYNOTA;
    EXPECT_TRUE(n.FieldByName("ID").IsNull());
    EXPECT_EQ(n.FieldByName("NUMERO").AsInteger(), 42);
    EXPECT_EQ(n.FieldByName("CODIGO_NOTA").AsString(), "");
    EXPECT_EQ(n.FieldByName("NFE_CHAVE").AsString(), "");
    ASSERT_EQ(engine->QRYNOTA_ITEM.RecordCount(), 2);
    engine->QRYNOTA_ITEM.First();
    EXPECT_EQ(engine->QRYNOTA_ITEM.FieldByName("ID").AsInteger(), 0);

    // the same failure later, in an item: the note's row is undone too
    engine->QRYNOTA.Edit();
    engine->QRYNOTA.FieldByName("NATUREZA_OPERACAO").SetAsString("VENDA DE MERCADORIA");
    engine->QRYNOTA_ITEM.Edit();
    engine->QRYNOTA_ITEM.FieldByName("NCM").Clear();
    engine->QRYNOTA_ITEM.Post();
    EXPECT_NE(Failure([&] { engine->SaveNote(); }), "");
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 1"), "41");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA"), "0");
    EXPECT_TRUE(n.FieldByName("ID").IsNull());

    engine->QRYNOTA_ITEM.First();
    engine->QRYNOTA_ITEM.Edit();
    engine->QRYNOTA_ITEM.FieldByName("NCM").SetAsString("96081000");
    engine->QRYNOTA_ITEM.Post();
    engine->SaveNote();
    EXPECT_EQ(Number(), 42);
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 1"), "42");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA WHERE NUMERO = 42"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA_ITEM"), "2");
}

TEST_F(Note, TheIndexRefusesASecondNoteWithTheSameNumber) {
    NewNoteWith({{1, 1, 1}});
    engine->SaveNote();
    Exec("UPDATE SERIE SET ULTIMO_NUMERO = 41 WHERE ID = 1");
    NewNoteWith({{1, 1, 1}});
    EXPECT_NE(Failure([&] { engine->SaveNote(); }), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA"), "1");
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 1"), "41");
}
