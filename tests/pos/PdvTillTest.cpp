// The till's sale held in the hidden invoice engine: its start values, items
// typed or scanned, the discount on all items, the consumer document, and a
// cancelled sale that leaves nothing behind.

#include <gtest/gtest.h>

#include <string>

#include "TillFixture.h"
#include "platform/ini/IniFile.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"

using namespace qk;

namespace {

struct PdvTillTest : test::TillFixture {
    db::Query& Note() { return till->Sale().GetNoteQuery(); }
    db::Query& Items() { return till->Sale().GetItemsQuery(); }
    std::string N(const char* column) { return Note().FieldByName(column).AsString(); }
    std::string I(const char* column) { return Items().FieldByName(column).AsString(); }
};

}  // namespace

TEST_F(PdvTillTest, AStartedSaleCarriesTheTillsValuesAndTheOfflineModeItsMomentAndReason) {
    till->StartSale();
    EXPECT_TRUE(till->SaleInProgress());
    // The first element is spelled std::pair so that the list's element type can be deduced; the
    // bare braces after it convert to that type. Values are compared as text, whatever the
    // column's type.
    for (auto [column, value] : {std::pair{"ES", "S"}, {"CODIGO_FINALIDADE", "1"}, {"CODIGO_EMISSAO", "1"},
                                 {"CODIGO_IMPRESSAO", "4"}, {"CODIGO_CONSFINAL", "1"}, {"CODIGO_PRESENCA", "1"},
                                 {"CODIGO_DESTINO", "1"}, {"CODIGO_FRETE", "9"}, {"CFOP1", "5102"},
                                 {"CFOP2", "5405"}, {"NATUREZA_OPERACAO", "VENDA"}, {"MODELO", "65"},
                                 {"SERIE", "2"}, {"NUMERO", "1"}})
        EXPECT_EQ(N(column), value) << column;
    EXPECT_TRUE(Note().FieldByName("MOTIVO_CONTINGENCIA").IsNull());
    till->CancelSale();

    // The mode is set before StartSale because the new note row takes its emission code, moment
    // and reason as the sale starts.
    till->SetOfflineEmission();
    till->StartSale();
    EXPECT_EQ(N("CODIGO_EMISSAO"), "9");
    EXPECT_EQ(N("MOTIVO_CONTINGENCIA"), "Contingência OFFLINE ativada devido a problema de conexão à internet.");
    // The one ContingencyTime is split over two columns: hour and minute as text here, the day
    // alone in DATA_CONTINGENCIA.
    EXPECT_EQ(N("HORA_CONTINGENCIA"), FormatDateTime("hh:nn", till->ContingencyTime));
    EXPECT_EQ(Note().FieldByName("DATA_CONTINGENCIA").AsDateTime(), till->ContingencyTime.Date());
}

TEST_F(PdvTillTest, ItemsAreFoundByCodeOrBarcodeAndNumberedAfterTheHighestEvenAfterADeletion) {
    till->StartSale();
    till->AddItem("100", Money::FromInt(2));
    till->AddItem("7891234567895", Money::FromInt(1));
    // The blanks around the code are ignored and the quantity is parsed with a decimal comma: 1,5
    // x 5,00 = 7,50. The repeated product gets its own row instead of raising the quantity of the
    // first.
    till->AddItem(" 100 ", Money::Parse("1,5"));
    ASSERT_EQ(till->ItemCount(), 3);
    Items().First();
    EXPECT_EQ(I("NUM_ITEM"), "1");
    // The row has no database id while the sale is held in memory.
    EXPECT_EQ(I("ID"), "0");
    EXPECT_EQ(I("ATIVO"), "S");
    EXPECT_EQ(I("ICMS_MODBC"), "3");
    EXPECT_EQ(I("INDICA_TOTAL"), "1");
    EXPECT_EQ(Items().FieldByName("VALOR_COM_TOTAL").AsCurrency(), Money::FromInt(10));
    Items().Next();
    EXPECT_EQ(I("CODIGO_PRODUTO"), "200");
    EXPECT_EQ(Items().FieldByName("QUANTIDADE_COM").AsFloat(), 1.0);
    // 10,00 + 12,50 + 7,50
    EXPECT_EQ(Note().FieldByName("VALOR_TOTAL_NOTA").AsCurrency(), Money::FromInt(30));

    // the second row goes: the next item is 4, not a second 3
    Items().SetRecNo(2);
    // The deletion acts on the row under the cursor, here item 2 at 12,50. Items 1 and 3 keep
    // their numbers, so numbering by row count would give 3 twice. Adding product 200 again brings
    // the total from 17,50 back to 30,00.
    till->DeleteCurrentItem();
    till->AddItem("200", Money::FromInt(1));
    Items().Last();
    EXPECT_EQ(I("NUM_ITEM"), "4");
    EXPECT_EQ(Note().FieldByName("VALOR_TOTAL_NOTA").AsCurrency(), Money::FromInt(30));
    EXPECT_EQ(Count("NOTA_ITEM"), 0) << "nothing is written before the payment";
}

TEST_F(PdvTillTest, AnUnknownOrEmptyCodeLeavesNoItemRowBehind) {
    till->StartSale();
    till->AddItem("100", Money::FromInt(1));
    EXPECT_EQ(Failure([&] { till->AddItem("999", Money::FromInt(1)); }), "Produto Não Encontrado !\r\n\r\nCódigo: 999");
    EXPECT_EQ(Failure([&] { till->AddItem("  ", Money::FromInt(1)); }), "Informe o Código do Produto!");
    EXPECT_EQ(till->ItemCount(), 1);
    // The refused code must not leave the dataset in an open insert or edit, and the total stays
    // at the 5,00 of the one good item.
    EXPECT_FALSE(Items().IsEditing());
    EXPECT_EQ(Note().FieldByName("VALOR_TOTAL_NOTA").AsCurrency(), Money::FromInt(5));
}

TEST_F(PdvTillTest, TheDiscountOnAllItemsActsOnlyBetweenZeroAndAHundredPercent) {
    till->StartSale();
    till->AddItem("100", Money::FromInt(3));   // 15,00
    till->AddItem("200", Money::FromInt(1));   // 12,50
    // Zero, more than a hundred, negative, non-numeric and empty text are refused by returning
    // false, not by throwing, and leave the discount total at zero.
    for (const char* refused : {"0", "100,01", "-5", "abc", ""}) EXPECT_FALSE(till->DiscountAllItems(refused));
    EXPECT_EQ(Note().FieldByName("TOTAL_VALOR_DESCONTO").AsCurrency(), Money());

    ASSERT_TRUE(till->DiscountAllItems("12,5"));
    Items().First();
    // The discount is kept to four decimals, not rounded to cents per item: 12,5% of 15,00 is
    // 1,875 and of 12,50 is 1,5625, which add up to 3,4375.
    EXPECT_EQ(Items().FieldByName("VALOR_DESCONTO").AsCurrency(), Money::Parse("1,875"));
    Items().Next();
    EXPECT_EQ(Items().FieldByName("VALOR_DESCONTO").AsCurrency(), Money::Parse("1,5625"));
    EXPECT_EQ(Items().RecNo(), 2);
    EXPECT_EQ(Note().FieldByName("TOTAL_VALOR_DESCONTO").AsCurrency(), Money::Parse("3,4375"));

    // a later discount replaces the earlier one; a hundred percent gives everything away
    ASSERT_TRUE(till->DiscountAllItems("100"));
    // The percentage is taken from the item's gross value. Added to the earlier 12,5% it would
    // exceed the item's value and push the note's total below zero.
    for (Items().First(); !Items().Eof(); Items().Next())
        EXPECT_EQ(Items().FieldByName("VALOR_DESCONTO").AsCurrency(),
                  Items().FieldByName("VALOR_COM_TOTAL").AsCurrency());
    EXPECT_EQ(Note().FieldByName("VALOR_TOTAL_NOTA").AsCurrency(), Money());
}

TEST_F(PdvTillTest, TheConsumerDocumentIsCheckedByItsLengthAndRemovedByAnEmptyOne) {
    till->StartSale();
    // Eleven digits and then fourteen, each with wrong check digits: both are refused and no
    // recipient row remains.
    EXPECT_NE(Failure([&] { till->SetConsumerDocument("123.456.789-00"); }), "");
    EXPECT_NE(Failure([&] { till->SetConsumerDocument("11.222.333/0001-00"); }), "");
    EXPECT_FALSE(till->HasRecipient());

    // twelve digits are not checked here: they reach the recipient's own checks (its
    // editor completes the type; without one the row is refused)
    EXPECT_EQ(Failure([&] { till->SetConsumerDocument("1234-5678-9012"); }),
              "Informe o Tipo de documento do Destinatário!");
    EXPECT_FALSE(till->HasRecipient());

    // Setting a document returns false; true is kept for a removal. The punctuation is stripped
    // before the document is stored.
    EXPECT_FALSE(till->SetConsumerDocument("529.982.247-25"));
    EXPECT_EQ(till->Engine().QRYNOTA_DESTINATARIO.FieldByName("DOCUMENTO").AsString(), "52998224725");
    EXPECT_EQ(till->Engine().QRYNOTA_DESTINATARIO.FieldByName("TIPO").AsString(), "F");
    EXPECT_EQ(till->Sale().GetNoteQuery().FieldByName("CODIGO_DESTINO").AsString(), "1");
    EXPECT_FALSE(till->Sale().HasRegisteredCustomer());
    EXPECT_TRUE(till->RecipientToRegister());
    AddConsumer();
    // Linking the person flips both answers: until then the recipient is a bare document still to
    // be registered.
    till->SetRecipientPerson(2);
    EXPECT_TRUE(till->Sale().HasRegisteredCustomer());
    EXPECT_FALSE(till->RecipientToRegister());

    // A lone dash has no digits, so it counts as an empty document and removes the recipient.
    EXPECT_TRUE(till->SetConsumerDocument("-"));
    EXPECT_FALSE(till->HasRecipient());
    EXPECT_FALSE(till->SetConsumerDocument("-")) << "nothing left to remove";
}

TEST_F(PdvTillTest, PaymentNeedsAStartedSaleWithItemsAndACancelledSaleWritesNothing) {
    // A missing sale is reported before missing items, so the check can be called at any moment.
    EXPECT_EQ(Failure([&] { till->CheckReadyForPayment(); }), "Venda não foi iniciada!");
    till->StartSale();
    EXPECT_EQ(Failure([&] { till->CheckReadyForPayment(); }), "Selecione pelo menos um Produto!");
    till->AddItem("100", Money::FromInt(2));
    // nothing is paid before the settings a send needs are there (taken away during the sale)
    const std::string cd = "ConfigCD_" + dm->QRYUSUARIO.FieldByName("DOCUMENTO").AsString();
    // The settings are read at each check, not remembered from the start of the sale: the same
    // sale is refused without the key and passes once it is written back.
    IniFile(dir / (cd + ".ini")).DeleteKey(cd, "edtArquivoPFX");
    EXPECT_NE(Failure([&] { till->CheckReadyForPayment(); }).find("- o Certificado Digital"), std::string::npos);
    WriteFiscalSettings("/certificados/loja.pfx", "segredo");
    till->CheckReadyForPayment();
    till->SetConsumerDocument("52998224725");
    // 20,00 handed over less 10,00 of change covers the 10,00 of the note, so ValidatePayments
    // accepts it. The further 5,00 below makes 15,00 and is refused.
    till->Sale().AddPayment(1, "01", Money::FromInt(20), Money::FromInt(10));
    db::Query& p = till->Sale().GetPaymentsQuery();
    EXPECT_EQ(p.FieldByName("AVISTA_APRAZO").AsString(), "X");
    EXPECT_EQ(p.FieldByName("CODIGO_TIPO").AsString(), "01");
    EXPECT_EQ(p.FieldByName("ID_NOTA").AsInteger(), 0);
    till->Sale().ValidatePayments();
    till->Sale().AddPayment(1, "01", Money::FromInt(5), Money());
    EXPECT_EQ(Failure([&] { till->Sale().ValidatePayments(); }), "Valor do Pagamento difere do Valor da Nota Fiscal!");

    till->CancelSale();
    EXPECT_FALSE(till->SaleInProgress());
    EXPECT_TRUE(till->Sale().GetItemsQuery().IsEmpty());
    EXPECT_TRUE(till->Sale().GetPaymentsQuery().IsEmpty());
    for (const char* table : {"NOTA", "NOTA_ITEM", "NOTA_DESTINATARIO", "NOTA_PAGAMENTO"})
        EXPECT_EQ(Count(table), 0) << table;
    // The series counter has not moved, so a cancelled sale uses up no number and leaves no gap.
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 3"), "0");
}

TEST_F(PdvTillTest, TheKeyOfAnotherEmissionKeepsNumberAndNumericCode) {
    // 43 digits, with the check digit to follow at index 43. Index 34 holds the emission digit and
    // indexes 35 to 42 the numeric code 12345678.
    const std::string body = "4326121122233300018165002000000001112345678";
    int digit = 0;
    ASSERT_TRUE(pcnAuxiliar::ComputeKeyCheckDigit(digit, body));
    const std::string key = body + std::to_string(digit);
    const std::string offline = pos::PdvTill::KeyForEmission(key, '9');
    EXPECT_EQ(offline.substr(0, 34), key.substr(0, 34));
    EXPECT_EQ(offline[34], '9');
    EXPECT_EQ(offline.substr(35, 8), key.substr(35, 8));
    EXPECT_TRUE(pcnAuxiliar::IsValidAccessKey(offline));
    // Going back to '1' restores the very same key, check digit included, so the conversion loses
    // nothing.
    EXPECT_EQ(pos::PdvTill::KeyForEmission(offline, '1'), key);
    // Text that is too short to be a key gives an empty result instead of an exception.
    EXPECT_EQ(pos::PdvTill::KeyForEmission("123", '9'), "");
}
