/*
 * Tests three small windows: a decimal prompt, a date prompt and a status window. The prompts run
 * modally while a callback clicks their buttons from inside the run, and the messages they show
 * are collected by ScriptedDialogs for comparison. The status window is shown without a modal run,
 * then dismissed once by Esc and once by close().
 */
#include <QLabel>
#include <QPlainTextEdit>

#include "RegistryTesting.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FloatSpinEdit.h"
#include "registry/FormInputData.h"
#include "registry/FormInputDecimal.h"
#include "registry/FormStatus1.h"

namespace qk::registry {
namespace {

using test::Click;
using ui::ModalResult;

TEST(InputDecimal, HoldsOnlyValuesFromZeroToAThousand) {
    // Each pair is the value given and the value held: 1500 is cut to 1000, -3 is raised to 0, and
    // 12.345 is rounded to the two decimals asked for.
    const std::pair<double, double> cases[] = {{1500, 1000}, {-3, 0}, {12.345, 12.35}, {0, 0}};
    for (auto& [given, held] : cases) {
        TFormInputDecimal f("Quantidade", 2, given);
        EXPECT_DOUBLE_EQ(f.GetValue(), held) << given;
    }
    TFormInputDecimal f("Informe a quantidade", 3, 1.5);
    EXPECT_EQ(f.Caption(), "Valor Decimal");
    EXPECT_EQ(f.PanelTITULO->text(), "Informe a quantidade");
    EXPECT_EQ(f.FloatSpinEdit1->text(), "1,500");
}

TEST(InputDecimal, ZeroIsRefusedUnlessAllowed) {
    test::ScriptedDialogs dialogs;
    TFormInputDecimal f("Valor", 2, 0);
    auto r = test::RunModal(f, [&] {
        Click(f, "BTNCONFIRMAR");
        // A refused value shows its message and leaves the prompt open, so the second click, with
        // zero now allowed, ends the same run.
        EXPECT_TRUE(f.isVisible());
        f.SetAllowZero(true);
        Click(f, "BTNCONFIRMAR");
    });
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Informe um valor Maior que zero."});
    EXPECT_EQ(r, ModalResult::Ok);
    EXPECT_EQ(f.GetValue(), 0);
    TFormInputDecimal g("Valor", 2, 5);
    // The value 5 would be accepted, so the result here depends on the cancel button alone.
    EXPECT_NE(test::RunModal(g, [&] { Click(g, "BTNCANCELAR"); }), ModalResult::Ok);
}

TEST(InputData, AnEmptyDateIsRefused) {
    test::ScriptedDialogs dialogs;
    // A default DateTime stands for no date, so the first click meets an empty field.
    TFormInputData f("Data do movimento", qk::DateTime());
    EXPECT_EQ(f.Caption(), "Digitar Data");
    auto r = test::RunModal(f, [&] {
        Click(f, "BTNCONFIRMAR");
        f.DateEdit1->setText("31/02/2024");
        Click(f, "BTNCONFIRMAR");
        // 2024 is a leap year, so this date exists, unlike 31/02. Three clicks therefore give two
        // messages and one acceptance.
        f.DateEdit1->setText("29/02/2024");
        Click(f, "BTNCONFIRMAR");
    });
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Informe a Data desejada!");
    EXPECT_EQ(dialogs.shown[1].text, "'31/02/2024' não é uma data válida");
    EXPECT_EQ(r, ModalResult::Ok);
    EXPECT_EQ(f.GetDate(), qk::DateTime::FromDate(2024, 2, 29));
    TFormInputData g("Data", qk::DateTime::FromDate(2023, 12, 1));
    EXPECT_EQ(g.DateEdit1->text(), "01/12/2023");
}

TEST(Status1, EscHidesAndKeepsTheAnswerTheCloseBoxClearsIt) {
    TFormStatus1 f;
    EXPECT_EQ(f.Caption(), "Comunicação");
    EXPECT_EQ(f.lblStatus->text(), "Aguardando resposta...");
    EXPECT_NE(f.lblStatus->styleSheet().indexOf("red"), -1);
    f.SetStatusText("Serviço em Operação");
    f.ShowStatusGreen();
    f.SetResponseText("cStat: 107\r\nxMotivo: Servico em Operacao");
    EXPECT_NE(f.lblStatus->styleSheet().indexOf("green"), -1);
    // The memo stores line breaks its own way: the CR LF that went in comes back as a single LF.
    EXPECT_EQ(f.MemoResposta->toPlainText(), "cStat: 107\nxMotivo: Servico em Operacao");
    EXPECT_EQ(f.MemoResposta->textCursor().position(), 0);
    ASSERT_NO_FATAL_FAILURE(test::ShowActive(f));
    // The key goes to the memo, not to the form, so Esc has to work while the child widget has the
    // focus.
    QTest::keyClick(f.MemoResposta, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.MemoResposta->toPlainText(), "cStat: 107\nxMotivo: Servico em Operacao");
    // Esc only hid the window, so it is shown again for close() to be tested on a visible window
    // that still holds its text.
    ASSERT_NO_FATAL_FAILURE(test::ShowActive(f));
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.MemoResposta->toPlainText(), "");
}

}  // namespace
}  // namespace qk::registry
