/*
 * Drives the note text form through its own buttons and query on the fixture's database. A blank
 * text is refused, two texts are saved, and both are then read back with SQL and through the
 * search that fills the list.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "invoicing/FormObsNota.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBMemo.h"
#include "registry/MasterDataFixture.h"

using qk::invoicing::TFormObsNota;

namespace {

using FormObsNotaTest = qk::test::MasterDataFixture;

TEST_F(FormObsNotaTest, TextsStartAutomaticNeedTheirTextAndShowShortInTheList) {
    TFormObsNota f;
    f.BTNINCLUSAOClick();
    EXPECT_EQ(f.QRY.FieldByName("AUTOMATICO").AsString() + f.QRY.FieldByName("ATIVO").AsString(), "SS");
    f.QRY.FieldByName("OBS").SetAsString("  ");
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "Deve ser informado o texto das observações.");

    std::string longText;
    for (int i = 0; i < 15; ++i) longText += "Observação";
    // "Observação" is 10 characters but 12 bytes in UTF-8, so 15 of them make 150 characters in
    // 180 bytes; a length or cut taken in bytes would not match here or below.
    ASSERT_EQ(qk::Utf8Length(longText), 150);
    f.QRY.FieldByName("OBS").SetAsString(longText);
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");

    f.BTNINCLUSAOClick();
    f.QRY.FieldByName("OBS").SetAsString("Não reaparece");
    f.QRY.FieldByName("ATIVO").SetAsString("N");
    EXPECT_EQ(Failure([&] { f.BTNGRAVARClick(); }), "");
    EXPECT_EQ(Scalar("SELECT LIST(ID || ATIVO || AUTOMATICO, ' ') FROM OBS_NOTA"), "1SS 2NS");

    // every text is listed, the inactive one too, in table order
    f.BTNBUSCAClick();
    ASSERT_EQ(f.QRY.RecordCount(), 2);
    f.QRY.First();
    const std::string summary = f.QRY.FieldByName("CALC_OBSRESUMO").AsString();
    // 100 characters kept plus three dots; the second text, 13 characters long, comes back without
    // dots.
    EXPECT_EQ(qk::Utf8Length(summary), 103);
    EXPECT_EQ(summary, qk::Utf8Copy(longText, 1, 100) + "...");
    EXPECT_EQ(f.DBMemoRESUMO->toPlainText().toStdString(), longText) << "the memo shows it whole";
    f.QRY.Next();
    EXPECT_EQ(f.QRY.FieldByName("CALC_OBSRESUMO").AsString(), "Não reaparece");
}

}  // namespace
