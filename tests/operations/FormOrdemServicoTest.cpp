#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "OperationsFixture.h"
#include "operations/FormOrdemServico.h"

using qk::operations::TFormOrdemServico;
using qk::ui::MsgButton;

namespace {

using FormOrdemServicoTest = qk::test::OperationsFixture;

TEST_F(FormOrdemServicoTest, NumbersAreProvisionalUntilTheSaveAndOrdersNeedTheirCustomer) {
    TFormOrdemServico a, b;
    a.BTNINCLUSAOClick();
    b.BTNINCLUSAOClick();
    EXPECT_EQ(a.QRYSERVICO.FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(b.QRYSERVICO.FieldByName("ID").AsInteger(), 1) << "both stations see the same provisional number";
    EXPECT_EQ(a.QRYSERVICO.FieldByName("TIPO").AsString() + a.QRYSERVICO.FieldByName("SITUACAO").AsString(), "NN");
    EXPECT_FALSE(a.CanClose()) << "not while the order is typed";
    EXPECT_FALSE(a.BTNEXCLUSAO->isEnabled());

    dialogs.answers = {MsgButton::Yes};
    b.BTNCANCELARClick();
    EXPECT_EQ(Committed("SELECT GEN_ID(GEN_SERVICO, 0) FROM RDB$DATABASE"), "0") << "cancelling takes no number";

    EXPECT_EQ(Failure([&] { a.BTNGRAVARClick(); }), "Selecione o Cliente!");
    a.QRYSERVICO.FieldByName("ID_CLIENTE").SetAsInteger(2);
    a.QRYSERVICO.FieldByName("OBS_PROBLEMA").SetAsString("Não liga\r\nFaz barulho");
    a.QRYSERVICO.FieldByName("VALOR_SERVICO").SetAsFloat(150.5);
    a.BTNGRAVARClick();
    EXPECT_TRUE(a.CanClose());
    EXPECT_TRUE(a.BTNIMPRIMIR->isEnabled());
    EXPECT_EQ(a.EditCLIENTE->text().toStdString(), "RS 111.444.777-35 CLIENTE UM");

    b.BTNINCLUSAOClick();
    EXPECT_EQ(b.QRYSERVICO.FieldByName("ID").AsInteger(), 2);
    b.QRYSERVICO.FieldByName("ID_CLIENTE").SetAsInteger(1);
    b.BTNGRAVARClick();
    EXPECT_EQ(Committed("SELECT LIST(ID || ':' || ID_CLIENTE) FROM SERVICO"), "1:2,2:1");

    // the search lists the newest first and loads the chosen one
    TFormOrdemServico c;
    EXPECT_EQ(Failure([&] { c.BTNIMPRIMIRClick(); }), "Selecione uma Ordem de Serviço!");
    c.RunSearch = [](qk::operations::TFormSelecionaOrdemServico& s) {
        EXPECT_EQ(Failure([&] { s.BTNSELECIONARClick(); }), "Selecione um Registro na Lista!");
        s.BTNBUSCAClick();
        EXPECT_EQ(s.QRY.FieldByName("ID").AsInteger(), 2);
        s.QRY.Next();
        return true;
    };
    c.BTNCONSULTAClick();
    EXPECT_EQ(c.QRYSERVICO.FieldByName("OBS_PROBLEMA").AsString(), "Não liga\r\nFaz barulho");
    c.BTNALTERACAOClick();
    c.QRYSERVICO.FieldByName("VALOR_SERVICO").SetAsFloat(99);
    c.BTNGRAVARClick();
    EXPECT_EQ(Committed("SELECT CAST(VALOR_SERVICO AS INTEGER) || ' ' || CHAR_LENGTH(ULTIMA_EDICAO) FROM SERVICO WHERE "
                        "ID = 1"),
              "99 16");
}

}  // namespace
