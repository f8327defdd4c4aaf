// The wizard's document check against the certificate: a document of
// repeated digits passes only with the certificate of the installation's
// exempt document, and a certificate that does not load says why.

#include <gtest/gtest.h>

#include <QLineEdit>

#include <string>

#include "app/FormAssistUsuario.h"
#include "app/ShellFixture.h"
#include "platform/ui/RadioGroup.h"
#include "support/TestCertificates.h"

namespace qk::app {
namespace {

// the fixture's name is also the test helpers' shell quoting
using ProgramShell = struct test::Shell;

TEST(FormAssistUsuarioCertificate, AnExemptDocumentNeedsItsOwnCertificateLoaded) {
    ProgramShell shell;
    TFormAssistUsuario form(nullptr);
    const auto cert =
        test::MakeCertificate(shell.dir.path(), "isento", {.commonName = "EMPRESA ISENTA:00000000000191"});
    const auto pfx = test::MakePfx(cert, "senha", false);
    form.QRY.FieldByName("DOCUMENTO").SetAsString("00000000000191");
    form.ExemptDocument = "00000000000191";
    form.RadioGroupBIBLIOTECA->setItemIndex(1);
    form.edtArquivoPFX->setText(QString::fromStdString(pfx.string()));

    form.edtSenha->setText("senha");
    EXPECT_EQ(test::MessageOf([&] { form.CheckDocument(); }), "(nothing raised)");

    form.edtSenha->setText("errada");
    const std::string failure = test::MessageOf([&] { form.CheckDocument(); });
    EXPECT_EQ(failure, "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada")
        << "the certificate's own cause, not that the document is invalid";
}

}  // namespace
}  // namespace qk::app
