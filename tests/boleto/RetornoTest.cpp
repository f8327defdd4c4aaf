// The one return routine, through the file path a user takes: bytes cut where
// the bank wrote them, every line checked, and a refused file changing nothing.

#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qk;
using namespace qk::boleto;

namespace {

using qk::test::D;
using qk::test::M;

std::filesystem::path Fixture(const char* name) {
    return qk::test::SourceDir() / "tests/boleto/banks/Mercantil" / name;
}

// The fixture's records with some bytes replaced, written with the given line end.
struct Edit {
    // Both count from 1, as bank layouts do. Position 0 replaces the whole record, which is the
    // way to change its length.
    int line, pos;
    std::string bytes;
};
// Works on a copy in the temporary directory, so the fixture in the source tree stays as it is.
// The stream closes on return, and the caller finds the file complete.
std::filesystem::path Write(const qk::test::TempDir& dir, const char* fixture, std::vector<Edit> edits,
                            const std::string& eol = "\r\n", const char* name = "retorno.ret") {
    auto recs = qk::test::CnabRecords(Fixture(fixture));
    // A single record means no CR LF was found, so the text is cut again at LF. The empty piece
    // after the last LF is dropped next.
    if (recs.size() == 1) recs = Split(recs[0], '\n'); // the 240 fixture ends its lines with LF
    while (!recs.empty() && recs.back().empty()) recs.pop_back();
    for (const Edit& e : edits) {
        // An edit overwrites as many bytes as it brings, so the record keeps its length and the
        // columns after it stay put: "00077" at 109 covers 109-113.
        if (e.pos == 0) recs[e.line - 1] = e.bytes;
        else recs[e.line - 1].replace(e.pos - 1, e.bytes.size(), e.bytes);
    }
    const auto p = dir / name;
    std::ofstream f(p, std::ios::binary);
    for (const auto& r : recs) f << r << eol;
    return p;
}

// Turns the exception into its text so that tests can compare it. The marker returned on success
// matches no error message expected here.
std::string Refusal(TQkBoleto& b, const std::filesystem::path& p) {
    try {
        b.LerRetorno(p);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<aceito>";
}

// What a refused file must leave exactly as it was.
struct Snapshot {
    // Copies the values before the attempt. It must be taken after the last intended change to the
    // boleto, or that change would be blamed on the refused file.
    explicit Snapshot(TQkBoleto& b)
        : numero(b.NumeroArquivo), data(b.DataArquivo), credito(b.DataCreditoLanc), nomeArq(b.NomeArqRetorno),
          nome(b.Cedente().Nome), agencia(b.Cedente().Agencia()), convenio(b.Cedente().Convenio),
          cnpj(b.Cedente().CNPJCPF()), tipo(b.Cedente().TipoInscricao()),
          first(b.ListadeBoletos().empty() ? nullptr : b.ListadeBoletos().front().get()),
          count(b.ListadeBoletos().size()) {}
    void ExpectSame(TQkBoleto& b, const std::string& why) const {
        EXPECT_EQ(b.NumeroArquivo, numero) << why;
        EXPECT_EQ(b.DataArquivo, data) << why;
        EXPECT_EQ(b.DataCreditoLanc, credito) << why;
        EXPECT_EQ(b.NomeArqRetorno, nomeArq) << why;
        EXPECT_EQ(b.Cedente().Nome, nome) << why;
        EXPECT_EQ(b.Cedente().Agencia(), agencia) << why;
        EXPECT_EQ(b.Cedente().Convenio, convenio) << why;
        EXPECT_EQ(b.Cedente().CNPJCPF(), cnpj) << why;
        EXPECT_EQ(b.Cedente().TipoInscricao(), tipo) << why;
        // A fatal check leaves this function at once, so front() below is not called on a list
        // that has become empty.
        ASSERT_EQ(b.ListadeBoletos().size(), count) << why;
        if (count) {
            // Compares addresses: a list rebuilt with equal titles would still differ from the one
            // held before.
            EXPECT_EQ(b.ListadeBoletos().front().get(), first) << why;
        }
    }
    int numero;
    DateTime data, credito;
    std::string nomeArq, nome, agencia, convenio, cnpj;
    TQkPessoaCedente tipo;
    // Used for comparison and never dereferenced, so it does no harm if the title has been
    // destroyed. Null when the list was empty.
    const TQkTitulo* first;
    size_t count;
};

} // namespace

TEST(Retorno, AccentedLettersInEveryTextFieldLeaveTheAmountsWhereTheBankWroteThem) {
    qk::test::TempDir dir;
    // CP1252 bytes, one per letter, as the bank writes them
    const std::string empresa = "CONFEC\xC7\xD5" "ES JOS\xC9 LTDA";
    // Each accented letter is one byte in CP1252 but two in UTF-8, so converting a line before
    // cutting its fields would shift every later column. Some literals are split after an escape
    // because a following A, B, C, E or 1 would be read as part of the hex number.
    const auto p = Write(dir, "retorno.ret",
                         {{1, 47, empresa},
                          {2, 40, "JOS\xC9 \xC1GUA"}, {2, 117, "N\xBA" "1 A\xC7\xC3O"}, {2, 169, "\xC1" "BC"},
                          {3, 38, "S\xC3O JO\xC3O"}, {3, 117, "PE\xC7" "A"}});
    TQkBoleto b;
    qk::test::ConfigureMercantil(b);
    // Without this the beneficiary's name is not taken from the header, and the accented company
    // name could not be checked.
    b.LeCedenteRetorno = true;
    b.LerRetorno(p);
    const auto& t = b.ListadeBoletos();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(b.Cedente().Nome, "CONFECÇÕES JOSÉ LTDA");
    // (from 40: 38-39 are the account's last digits too, which the file gives the beneficiary)
    EXPECT_EQ(t[0]->SeuNumero.find("JOSÉ ÁGUA"), 2u) << t[0]->SeuNumero;
    // The edit writes eight bytes and the field has ten, so the two blanks at the end come from
    // the fixture.
    EXPECT_EQ(t[0]->NumeroDocumento, "Nº1 AÇÃO  ");
    EXPECT_EQ(t[0]->Liquidacao.Agencia, "ÁBC6");
    // The amounts and dates are the real check: they lie in the same records as the accents and
    // are right only if the columns did not move.
    EXPECT_EQ(t[0]->ValorDocumento(), M("1234,50"));
    EXPECT_EQ(t[0]->ValorDespesaCobranca, M("2,50"));
    EXPECT_EQ(t[0]->Vencimento(), D(2027, 1, 15));
    EXPECT_EQ(t[1]->SeuNumero.rfind("SÃO JOÃO", 0), 0u) << t[1]->SeuNumero;
    EXPECT_EQ(t[1]->NumeroDocumento.rfind("PEÇA", 0), 0u) << t[1]->NumeroDocumento;
    EXPECT_EQ(t[1]->ValorRecebido, M("100"));
    EXPECT_EQ(t[1]->DataCredito, D(2026, 12, 15));
}

TEST(Retorno, EveryLineIsCheckedAndARefusalNamesTheFileAndItsLine) {
    qk::test::TempDir dir;
    TQkBoleto b;
    qk::test::ConfigureMercantil(b);
    // A good file is read first, so there are titles, a number and dates for a refused file to
    // spoil.
    b.LerRetorno(Fixture("retorno.ret"));
    using Recs = std::vector<std::string>;
    struct Case { void (*change)(Recs&); const char* message; };
    const Case cases[] = {
        {[](Recs& r) { r = {r[0], "9"}; },
         "Linha 2 do arquivo de retorno retorno.ret inválida: tem 1 bytes, o registro tem 400"},
        {[](Recs& r) { r[3] += ' '; },
         "Linha 4 do arquivo de retorno retorno.ret inválida: tem 401 bytes, o registro tem 400"},
        {[](Recs& r) { r[2][159] = '\0'; },
         "Linha 3 do arquivo de retorno retorno.ret inválida: o campo valor do titulo tem um caractere de controle"},
        {[](Recs& r) { r[5][0] = '1'; },
         "Linha 6 do arquivo de retorno retorno.ret inválida: não é o trailer do arquivo"},
        {[](Recs& r) { r[1].replace(108, 2, "X2"); },
         "Linha 2 do arquivo de retorno retorno.ret inválida: código de ocorrência inválido: X2"},
        {[](Recs& r) { r.pop_back(); },
         "Linha 5 do arquivo de retorno retorno.ret inválida: não é o trailer do arquivo"},
    };
    for (const auto& c : cases) {
        const Snapshot before(b);
        // Read afresh for each case, so one case's damage does not reach the next.
        Recs recs = qk::test::CnabRecords(Fixture("retorno.ret"));
        c.change(recs);
        const auto p = dir / "retorno.ret";
        {
            // The inner block closes the stream, which puts all bytes on disk before the file is
            // read back. Each case reuses the same name because the messages quote it.
            std::ofstream f(p, std::ios::binary | std::ios::trunc);
            for (const auto& r : recs) f << r << "\r\n";
        }
        EXPECT_EQ(Refusal(b, p), c.message);
        before.ExpectSame(b, c.message);
    }
}

TEST(Retorno, ARefusedFileChangesNothingAtAll) {
    qk::test::TempDir dir;
    TQkBoleto b;
    qk::test::ConfigureMercantil(b);
    b.LerRetorno(Fixture("retorno.ret"));
    ASSERT_EQ(b.NumeroArquivo, 42);

    // a later line refused: the header's number and dates of the bad file are not taken
    const Snapshot s400(b);
    EXPECT_NE(Refusal(b, Write(dir, "retorno.ret", {{1, 109, "00077"}, {1, 95, "010127"}, {5, 153, "12X"}}, "\r\n",
                               "outro.ret")),
              "<aceito>");
    s400.ExpectSame(b, "400");

    // with the beneficiary copied from the file, a bad CNPJ in the 240 header leaves name, agency and convênio
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.LeCedenteRetorno = true;
    // A value the file would not hold, so a convênio overwritten during the refused read shows up.
    b.Cedente().Convenio = "CONV";
    const Snapshot s240(b);
    // The altered CNPJ ends in 99 where the valid one ends in 81, so its check digits fail. The
    // new name in the same header shows whether fields were copied before the CNPJ was checked.
    const auto bad = Write(dir, "retorno240.ret", {{1, 19, "11222333000199"}, {1, 73, "OUTRA EMPRESA"}}, "\n");
    EXPECT_NE(Refusal(b, bad), "<aceito>");
    s240.ExpectSame(b, "240");

    // a remittance offered as a return is refused by name, not by accident
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    b.LeCedenteRetorno = false;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "remessa.rem";
    for (auto& t : b.ListadeBoletos()) t->SeuNumero = "1";
    const auto rem = b.GerarRemessa(1);
    // Taken after the remittance is written, so changes made by writing it do not count against
    // the reading.
    const Snapshot sRem(b);
    EXPECT_EQ(Refusal(b, rem), "remessa.rem: o header não é de um arquivo de retorno (é uma remessa?)");
    sRem.ExpectSame(b, "remessa");
}

TEST(Retorno, TheBeneficiaryKindChangesOnlyWhenTheFileIsCopied) {
    qk::test::TempDir dir;
    // "01" in the first detail: a person, whose CPF sits at 4-17
    const auto p = Write(dir, "retorno.ret", {{2, 2, "0100052998224725"}});
    TQkBoleto b;
    qk::test::ConfigureMercantil(b);
    b.LerRetorno(p);
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pJuridica);
    EXPECT_EQ(b.Cedente().CNPJCPF(), "11.222.333/0001-81");
    // The same file is read again with just this switch changed, so the difference in the
    // beneficiary comes from it alone.
    b.LeCedenteRetorno = true;
    b.LerRetorno(p);
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pFisica);
    EXPECT_EQ(b.Cedente().CNPJCPF(), "529.982.247-25");
}

TEST(Retorno, LineEndsThatAreNotCrLfOrLfAreSaidAsSuch) {
    qk::test::TempDir dir;
    TQkBoleto b;
    qk::test::ConfigureMercantil(b);
    // With CR alone there is no LF to cut at, and the message must name the line ends instead of
    // complaining about a record's length.
    EXPECT_EQ(Refusal(b, Write(dir, "retorno.ret", {}, "\r")),
              "O arquivo de retorno retorno.ret tem linhas que não terminam em CR LF nem em LF (linha 1)");
    // LF alone is a line end like CR LF
    b.LerRetorno(Write(dir, "retorno.ret", {}, "\n"));
    EXPECT_EQ(b.ListadeBoletos().size(), 4u);
}

TEST(Retorno, AFileOverTheLimitIsRefusedUnread) {
    qk::test::TempDir dir;
    TQkBoleto b;
    qk::test::ConfigureMercantil(b);
    b.LerRetorno(Fixture("retorno.ret"));
    const Snapshot before(b);
    const auto huge = dir / "enorme.ret";
    // The temporary stream closes at the end of this statement, before the file is resized.
    std::ofstream(huge, std::ios::binary) << "x";
    // 2 << 30 is 2147483648 bytes, or 2 GiB, which overflows a 32-bit int; hence the wider type.
    std::filesystem::resize_file(huge, std::uintmax_t{2} << 30); // sparse: nothing to read, only its size
    const std::string m = Refusal(b, huge);
    EXPECT_NE(m.find("enorme.ret"), std::string::npos) << m;
    EXPECT_NE(m.find("limite"), std::string::npos) << m;
    before.ExpectSame(b, m);
    // the limit is the caller's to choose
    EXPECT_THROW(b.LerRetorno(Fixture("retorno.ret"), 1000), std::runtime_error);
}
