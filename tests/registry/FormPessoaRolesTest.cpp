/*
 * Tests the editors that attach a role, such as seller, accountant or operator, to a person
 * already registered, against a real database. Each test builds an editor with a person's ID,
 * changes fields through its dataset or edit box, and saves or cancels as the buttons would. The
 * outcome is then read back with SQL, so the checks cover what was stored and not just what the
 * form shows. Cancelling may ask a question, and the answers must be queued in `dialogs.answers`
 * before the step that asks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "MasterDataFixture.h"
#include "app/PasswordHash.h"
#include "registry/FormPessoaContabilista.h"
#include "registry/FormPessoaOperador.h"
#include "registry/FormPessoaResponsTecnico.h"
#include "registry/FormPessoaTransportador.h"
#include "registry/FormPessoaUsuario.h"
#include "registry/FormPessoaVendedor.h"
#include "platform/ui/DBRadioGroup.h"

using namespace qk::registry;

namespace {

// Adds person 2, ANA, a natural person (TIPO 'F') without any role row. Person 1 is the fixture's
// company, so tests pick 2 or 1 according to whether a rule concerns natural persons or legal
// entities.
struct RolesFixture : qk::test::MasterDataFixture {
    void SetUp() override {
        MasterDataFixture::SetUp();
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
             "ID_CIDADE, ID_PAIS) VALUES (2, '2024-01-01 10:00', 'S', 'F', 'N', '11144477735', 'ANA', 'RS', 4314902, 1058)");
    }
    // Clicks the save button and returns the message of the refusal, or an empty string when the
    // save went through.
    std::string Save(TFormBasePessoa& f) { return Failure([&] { f.BTNGRAVARClick(); }); }
};

TEST_F(RolesFixture, RoleRowsAreKeyedByThePersonAndCreatedOnlyOnSave) {
    {
        TFormPessoaVendedor f(2);
        EXPECT_EQ(f.QRY.State(), qk::db::DatasetState::Insert);
        EXPECT_EQ(f.QRY.FieldByName("EXTERNO").AsString(), "N");
        EXPECT_EQ(f.QRYPESSOA.FieldByName("CALC_DOCUMENTO").AsString(), "111.444.777-35");
        // The untouched editor is already in Insert state, and the Yes is queued first because the
        // cancel click consumes it at once.
        dialogs.answers = {qk::ui::MsgButton::Yes};
        f.BTNCANCELARClick();
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM VENDEDOR"), "0") << "Cancelar leaves the table unchanged";
    {
        TFormPessoaVendedor f(2);
        f.QRY.FieldByName("EXTERNO").SetAsString("S");
        EXPECT_EQ(Save(f), "");
        EXPECT_EQ(f.GetModalResult(), qk::ui::ModalResult::Ok);
    }
    // The columns are joined without separators: person 2, ATIVO S, EXTERNO S as set above, and
    // EXIBIR_NOME_OBSNFE N, which the test never set and so comes from the defaults.
    EXPECT_EQ(Scalar("SELECT ID_PESSOA || ATIVO || EXTERNO || EXIBIR_NOME_OBSNFE FROM VENDEDOR"), "2SSN");
    {
        TFormPessoaVendedor f(2);
        EXPECT_EQ(f.QRY.State(), qk::db::DatasetState::Edit) << "the existing row is edited";
        EXPECT_FALSE(f.QRY.FieldByName("ULTIMA_EDICAO").AsString().empty());
        EXPECT_EQ(Save(f), "");
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM VENDEDOR"), "1");

    TFormPessoaUsuario u(1);
    EXPECT_EQ(u.QRY.FieldByName("REGIME_TRIBUTARIO").AsString(), "1") << "the existing company row keeps its regime";
    TFormPessoaResponsTecnico r(1);
    EXPECT_EQ(Save(r), "");
    EXPECT_EQ(Scalar("SELECT ID_PESSOA FROM RESPONSTECNICO"), "1");
}

// Runs the editor modally, `act` inside its run; the run's result.
qk::ui::ModalResult RunRoleEditor(TFormBasePessoa& f, const std::function<void()>& act) {
    // Must be queued before ShowModal, which blocks; the zero timer fires once the modal loop
    // runs. Hiding a form that `act` left open ends that loop, so a failed expectation cannot hang
    // the test.
    QTimer::singleShot(0, &f, [&] {
        act();
        if (f.isVisible()) f.hide();
    });
    return f.ShowModal();
}

// sendEvent delivers synchronously and does not take ownership, so the event can live on the stack
// and callers can check the form's state right after the call.
void PressEsc(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Esc in the company's settings ("Usuário do Sistema") is Cancelar, from any
// field: nothing changed, it closes without asking; a change is asked about.
TEST_F(RolesFixture, EscCancelsTheRoleEditorAskingOnlyWhenSomethingChanged) {
    {
        TFormPessoaUsuario u(1);
        EXPECT_EQ(RunRoleEditor(u, [&] { PressEsc(u.RadioGroupREGIME); }), qk::ui::ModalResult::Cancel);
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{}) << "nothing changed, nothing asked";
    }
    TFormPessoaUsuario u(1);
    bool keptOpen = false;
    // Consumed in order: the first Esc gets No and the second gets Yes, which is why the question
    // text is expected twice.
    dialogs.answers = {qk::ui::MsgButton::No, qk::ui::MsgButton::Yes};
    EXPECT_EQ(RunRoleEditor(u, [&] {
                  u.QRY.FieldByName("REGIME_TRIBUTARIO").SetAsInteger(3);
                  PressEsc(u.BTNCERTIFICADODIGITAL);
                  keptOpen = u.isVisible();
                  PressEsc(u.BTNCERTIFICADODIGITAL);
              }),
              qk::ui::ModalResult::Cancel);
    EXPECT_TRUE(keptOpen) << "No keeps the editor open";
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Deseja mesmo Cancelar ?", "Deseja mesmo Cancelar ?"}));
    EXPECT_EQ(Scalar("SELECT REGIME_TRIBUTARIO FROM USUARIO"), "1");
}

TEST_F(RolesFixture, AccountantAndCarrierChecks) {
    {
        TFormPessoaContabilista natural(2);
        EXPECT_EQ(natural.QRY.FieldByName("REGISTRO_CONSELHO_UF").AsString(), "RS") << "the person's state";
        EXPECT_EQ(Save(natural), "Informe o Número do Registro no Conselho.");
        natural.QRY.FieldByName("REGISTRO_CONSELHO").SetAsString("CRC-RS 1234");
        EXPECT_EQ(Save(natural), "");
    }
    {
        TFormPessoaContabilista legal(1);
        EXPECT_EQ(Save(legal), "") << "a legal entity needs no registration number";
    }
    {
        // The row exists because the save just above created it. Reopening edits that row, so the
        // blank state stays blank and is not filled from the person as it is for a new row.
        Exec("UPDATE CONTABILISTA SET REGISTRO_CONSELHO_UF = NULL WHERE ID_PESSOA = 1");
        TFormPessoaContabilista legal(1);
        EXPECT_EQ(Save(legal), "Informe a UF do Registro no Conselho.");
    }
    TFormPessoaTransportador carrier(1);
    carrier.QRY.FieldByName("MANIFESTO_CONDUTOR_INCAUTOM").SetAsString("S");
    EXPECT_EQ(Save(carrier), "Condutor Deve ser Pessoa Física!");
    carrier.QRY.FieldByName("MANIFESTO_CONDUTOR_INCAUTOM").SetAsString("N");
    EXPECT_EQ(Save(carrier), "");
}

TEST_F(RolesFixture, TheOperatorPasswordIsStoredAsASaltedHashOfWhatWasTyped) {
    {
        TFormPessoaOperador f(2);
        // The login is checked before the password: with both missing, only the login is reported.
        EXPECT_EQ(Save(f), "Informe o Nome de acesso (apelido/login).");
        f.QRY.FieldByName("LOGIN").SetAsString("ANA");
        EXPECT_EQ(Save(f), "Informe a Senha de acesso.");
        f.EditSENHA->setText("abc");
        EXPECT_EQ(Save(f), "");
    }
    const std::string stored = Scalar("SELECT SENHA FROM OPERADOR WHERE LOGIN = 'ANA'");
    EXPECT_TRUE(qk::app::PasswordHash::IsHash(stored)) << stored;
    EXPECT_TRUE(qk::app::PasswordHash::Verify("abc", stored)) << "the login compares what is typed, in its case";
    EXPECT_FALSE(qk::app::PasswordHash::Verify("ABC", stored));
    {
        TFormPessoaOperador f(2);
        EXPECT_TRUE(f.EditSENHA->text().isEmpty());
        EXPECT_EQ(Save(f), "") << "an empty box keeps the stored password";
    }
    // Comparing the whole stored string, not just verifying "abc", shows that the hash was left
    // untouched and not computed again.
    EXPECT_EQ(Scalar("SELECT SENHA FROM OPERADOR WHERE LOGIN = 'ANA'"), stored);
    {
        TFormPessoaOperador f(2);
        f.EditSENHA->setText("Nova");
        EXPECT_EQ(Save(f), "");
    }
    EXPECT_TRUE(qk::app::PasswordHash::Verify("Nova", Scalar("SELECT SENHA FROM OPERADOR WHERE LOGIN = 'ANA'")));
}

}  // namespace
