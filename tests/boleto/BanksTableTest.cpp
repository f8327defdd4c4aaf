// The README's table of banks says what the factory rows say, and every bank
// number chooses one row.

#include "BankCases.h"
#include "BoletoFixtures.h"
#include "boleto/Banco.h"
#include "boleto/Boleto.h"
#include "boleto/RemessaDados.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/RemessaCampos.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

#include "boleto/cnab/Cnab400.h"
#include "boleto/TipoCobranca.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>

using namespace qk;
using namespace qk::boleto;

namespace {

// The rows of the README's table under "## Banks", by bank name: its cells after the name.
std::map<std::string, std::vector<std::string>> ReadmeBanks() {
    std::ifstream f(qk::test::SourceDir() / "README.md");
    std::map<std::string, std::vector<std::string>> out;
    bool inSection = false;
    for (std::string line; std::getline(f, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Banks";
        if (!inSection || line.rfind("| ", 0) != 0 || line.rfind("| Number", 0) == 0) continue;
        std::vector<std::string> cells;
        for (const std::string& c : Split(line.substr(1, line.size() - 2), '|')) cells.push_back(Trim(c));
        const std::string nome = cells.at(1);
        cells.erase(cells.begin() + 1);
        out[nome] = cells;
    }
    return out;
}

std::string Sim(bool v) { return v ? "yes" : "no"; }

TEST(BanksTable, TheReadmeSaysWhatTheFactoryRowsSay) {
    const auto readme = ReadmeBanks();
    ASSERT_FALSE(readme.empty());
    std::set<std::string> nomes;
    for (const BancoRow* row : BancosRegistrados()) {
        if (!row->make) continue;
        nomes.insert(row->nomeNaTela);
        const auto it = readme.find(row->nomeNaTela);
        ASSERT_NE(it, readme.end()) << row->nomeNaTela;
        const std::vector<std::string>& c = it->second;
        ASSERT_GE(c.size(), 6u) << row->nomeNaTela;
        const bool serve = !row->naoAtendido;
        if (row->numero != 0) {
            EXPECT_NE(c[0].find(PadLeft(std::to_string(row->numero), 3, '0')), std::string::npos) << row->nomeNaTela;
        }
        const std::vector<std::string> esperado{Sim(serve), Sim(serve && row->remessa400), Sim(serve && row->remessa240),
                                                Sim(row->retorno400), Sim(row->retorno240)};
        EXPECT_EQ(std::vector<std::string>(c.begin() + 1, c.begin() + 6), esperado) << row->nomeNaTela;
    }
    for (const auto& [nome, cells] : readme) EXPECT_TRUE(nomes.contains(nome)) << nome << " is no bank of the factory";
}

// A bank that writes CNAB 240 writes it from its class's table, where the factory lays and checks its
// records; a class without one would write the base records with no bank's rows over them.
TEST(BanksTable, EachBankThatWritesCnab240HasItsTable) {
    for (const BancoRow* row : BancosRegistrados()) {
        if (row->make && row->remessa240) {
            EXPECT_TRUE(row->make->tabela240) << row->nomeNaTela;
        }
    }
}

// A bank whose records the check could not read would be taken with a value its file cuts or refuses.
TEST(BanksTable, EachBankThatWritesCnab400HasItsTable) {
    for (const BancoRow* row : BancosRegistrados()) {
        if (row->make && row->remessa400) {
            EXPECT_NE(row->make->tabela400, nullptr) << row->nomeNaTela;
        }
    }
}

TEST(BanksTable, EachBankNumberChoosesOneRow) {
    std::map<int, int> rows;
    for (const BancoRow* row : BancosRegistrados()) {
        if (row->numero != 0) ++rows[row->numero];
        for (const int n : row->outrosNumeros) ++rows[n];
    }
    for (const auto& [numero, n] : rows) EXPECT_EQ(n, 1) << numero;
    std::set<TQkTipoCobranca> tipos;
    for (const BancoRow* row : BancosRegistrados()) EXPECT_TRUE(tipos.insert(row->tipo).second) << row->nomeNaTela;
}

// The cards of tests/boleto/banks, which the layout, code and return tests run over, hold every bank class the
// factory builds, once, with the layouts each factory row of it writes and reads (Banco do Brasil's web-service
// and API rows, which no number chooses, are its class): a bank left out is one no fixture judges.
TEST(BanksTable, TheBankTestsRunOverEveryBankTheFactoryBuildsInItsLayouts) {
    using qk::test::banks::BankCase;
    std::map<LayoutFactory, const BankCase*> casos;
    for (const BankCase& c : qk::test::banks::Banks()) {
        const BancoRow& row = BancoRowOf(qk::test::banks::TipoDoBanco(c.numero));
        ASSERT_NE(row.make, nullptr) << c.pasta << ": its card names no bank the factory builds";
        EXPECT_TRUE(casos.emplace(row.make, &c).second) << c.pasta << ": a second card of its bank";
    }
    std::set<LayoutFactory> feitas;
    for (const BancoRow* row : BancosRegistrados()) {
        if (!row->make) continue;
        feitas.insert(row->make);
        const auto it = casos.find(row->make);
        if (it == casos.end()) {
            ADD_FAILURE() << row->nomeNaTela << " has no card in tests/boleto/banks";
            continue;
        }
        const BankCase& c = *it->second;
        EXPECT_EQ((std::vector{c.remessa400, c.remessa240, c.retorno400, c.retorno240}),
                  (std::vector{row->remessa400, row->remessa240, row->retorno400, row->retorno240}))
            << row->nomeNaTela << ": remittance 400, 240, return 400, 240";
    }
    EXPECT_EQ(feitas.size(), casos.size());
}

// The number each layout's files write: the row's, and for the rows no number chooses or whose files
// are another bank's, that bank's (its card's); a row no class builds writes none.
TEST(BanksTable, EachLayoutWritesItsBanksNumber) {
    for (const BancoRow* row : BancosRegistrados()) {
        TQkBoleto boleto;
        boleto.Banco().SetTipoCobranca(row->tipo);
        const qk::test::banks::BankCase* card = qk::test::banks::CardOf(*row);
        const int esperado = !card ? 0 : card->numeroDosArquivos ? card->numeroDosArquivos : card->numero;
        EXPECT_EQ(boleto.Banco().Numero(), esperado) << static_cast<int>(row->tipo) << " " << (card ? card->pasta : "");
    }
}

} // namespace

// The fewest places each layout's records carry each setting in (code, convênio, transmission code,
// modalidade, operação, posto), which the check reads from the rows that carry them, and those where a
// CNAB 400 return reader compares one with the beneficiary's, as each bank's card writes them from its
// layouts: a row that loses its mark, or a width that changes, fails here.
TEST(BanksTable, TheCheckReadsEachSettingsPlacesFromTheRowsThatCarryIt) {
    using qk::test::banks::Larguras;
    auto larguras = [](const LargurasNosRegistros& l) {
        Larguras a{};
        for (int c = 0; c < 6; ++c) a[static_cast<size_t>(c)] = l.DoCampo(static_cast<CampoBanco>(c));
        return a;
    };
    for (const BancoRow* row : BancosRegistrados()) {
        if (!row->make) continue;
        const qk::test::banks::BankCase* card = qk::test::banks::CardOf(*row);
        ASSERT_NE(card, nullptr) << row->nomeNaTela << " has no card";
        EXPECT_EQ(larguras(row->make->registros240), card->lugares240) << card->pasta << ", CNAB 240";
        EXPECT_EQ(larguras(row->make->tabela400 ? row->make->tabela400->larguras : LargurasNosRegistros{}),
                  card->lugares400)
            << card->pasta << ", CNAB 400";
        EXPECT_EQ(larguras(row->make->retorno400), card->lugaresRetorno400) << card->pasta << ", CNAB 400 return";
    }
}

// A need's maximum is the bank's own limit, never a row's width written a second time: where a marked
// row carries the setting, the check reads it from there. The maxima a bank keeps by hand, each for
// a place no marked row declares, are its card's.
TEST(BanksTable, ANeedsMaximumIsNoWidthOfTheRowsThatCarryIt) {
    for (const BancoRow* row : BancosRegistrados()) {
        if (!row->make) continue;
        const FabricaDoLayout& f = *row->make;
        const LargurasNosRegistros nada{};
        const LargurasNosRegistros* lugares[] = {&f.registros240, f.tabela400 ? &f.tabela400->larguras : &nada,
                                                 &f.retorno400,    &f.campoLivre,
                                                 &f.campoLivreConvenioCurto, &f.boleto};
        for (const NecessidadeBanco& n : row->necessidades) {
            const qk::test::banks::BankCase* card = qk::test::banks::CardOf(*row);
            if (n.maximo == NecessidadeBanco{}.maximo ||
                (card && std::ranges::find(card->maximosProprios, n.campo) != card->maximosProprios.end()))
                continue;
            for (const LargurasNosRegistros* l : lugares)
                EXPECT_NE(l->DoCampo(n.campo), n.maximo)
                    << row->nomeNaTela << ": " << n.rotulo << " keeps the width of a row that carries it";
        }
    }
}

namespace {

// A bank added as the guide says, whose free field carries six account digits: neither its factory
// row nor its needs say so.
class BancoDeSeisDigitos : public TQkBancoClass {
public:
    using TQkBancoClass::TQkBancoClass;
    static const layout::CampoLivre kCampoLivre;
    QK_SOBREPOE(CampoLivre)
};
constexpr auto kSeisDigitosCampoLivre = std::to_array<layout::RemessaField>({
    QK_L_AGENCIA(1, 4),
    QK_L_EXATO("nosso numero", 5, 11, layout::T(r).NossoNumero()),
    QK_L_CONTA(16, 6),
    QK_R_ZEROS(22, 4),
});
static_assert(layout::Tiles(kSeisDigitosCampoLivre, 25));
constexpr layout::CampoLivre BancoDeSeisDigitos::kCampoLivre{kSeisDigitosCampoLivre};
std::string BancoDeSeisDigitos::CampoLivre(const TQkTitulo& t) { return EscreveCampoLivre(kSeisDigitosCampoLivre, t); }

constexpr BancoRow kBancoDeSeisDigitos{.tipo = TQkTipoCobranca::cobNenhum,
                                       .make = &Fabrica<BancoDeSeisDigitos>,
                                       .remessa400 = true,
                                       .nomeNaTela = "Banco Seis"};

} // namespace

// The places a bank's barcode carries the account in are its free field's row: the bank form and the
// engine's check of every barcode take no wider account, and the free field writes it whole.
TEST(BanksTable, ANewBanksFreeFieldIsWhereItsAccountsPlacesAreWritten) {
    const std::string recusa =
        "O Número da Conta do Banco Seis deve ter até 6 dígitos: o código de barras a leva inteira.";
    const struct {
        const char* conta;
        const char* campoLivre; // or the refusal's words
    } cases[] = {
        {"123456", "1234000000000071234560000"},
        {"00000123456", "1234000000000071234560000"}, // leading zeros take no place
        {"1", "1234000000000070000010000"},
        {"1234567", ""},
    };
    for (const auto& c : cases) {
        RemessaDados r;
        r.CEDENTE_AGENCIA_NUMERO = "1234";
        r.CEDENTE_AGENCIA_DIGITO = "5";
        r.CEDENTE_CONTA_NUMERO = c.conta;
        r.CEDENTE_CONTA_DIGITO = "6";
        const auto form = RecusaDoBanco(kBancoDeSeisDigitos, r, PadroesTitulo{"1", "", "0"});

        TQkBoleto b;
        b.Banco().SetTipoCobranca(qk::test::banks::TipoDoBanco(237));
        qk::test::FillCedente(b.Cedente());
        b.Cedente().SetAgencia("1234");
        b.Cedente().SetConta(c.conta);
        b.Cedente().ContaDigito = "6";
        TQkTitulo& t = b.AddNewTitulo();
        t.SetNossoNumero("7");
        const auto banco = kBancoDeSeisDigitos.make->constroi(OrigemDoLayout{b, kBancoDeSeisDigitos, nullptr});
        if (*c.campoLivre) {
            EXPECT_FALSE(form) << c.conta << ": " << form->mensagem;
            EXPECT_NO_THROW(ChecaDados(kBancoDeSeisDigitos, r, t, 0)) << c.conta;
            EXPECT_EQ(banco->CampoLivre(t), c.campoLivre) << c.conta;
            continue;
        }
        ASSERT_TRUE(form) << c.conta;
        EXPECT_EQ(form->coluna, "CONTA_NUMERO");
        EXPECT_EQ(form->mensagem, recusa);
        try {
            ChecaDados(kBancoDeSeisDigitos, r, t, 0);
            ADD_FAILURE() << c.conta << ": the engine's check takes it";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(recusa), std::string::npos) << e.what();
        }
        try {
            banco->CampoLivre(t);
            ADD_FAILURE() << c.conta << ": the free field cuts it";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("não cabe no código de barras: a conta deve ter até 6 dígitos"),
                      std::string::npos)
                << e.what();
        }
    }
}

// Each free-field row holds its own places: a row one digit long beside one a digit short is refused
// at the first, though the 25 they make together would pass, and never shifts the digits after it.
TEST(BanksTable, EachFreeFieldRowIsWrittenAtItsOwnWidth) {
    static constexpr auto kLongo = std::to_array<layout::RemessaField>({
        QK_L_EXATO("primeiro", 1, 12, std::string(13, '1')),
        QK_L_EXATO("segundo", 13, 13, std::string(12, '2')),
    });
    static constexpr auto kCurto = std::to_array<layout::RemessaField>({
        QK_L_EXATO("primeiro", 1, 12, std::string(11, '1')),
        QK_L_EXATO("segundo", 13, 13, std::string(14, '2')),
    });
    static constexpr auto kCerto = std::to_array<layout::RemessaField>({
        QK_L_EXATO("primeiro", 1, 12, std::string(12, '1')),
        QK_L_EXATO("segundo", 13, 13, std::string(13, '2')),
    });
    static_assert(layout::Tiles(kLongo, 25) && layout::Tiles(kCurto, 25) && layout::Tiles(kCerto, 25));
    const struct {
        std::span<const layout::RemessaField> rows;
        const char* campoLivre; // or the refusal's words
    } cases[] = {
        {kLongo, "O campo primeiro do registro campo livre deve ter 12 dígitos: 1111111111111"},
        {kCurto, "O campo primeiro do registro campo livre deve ter 12 dígitos: 11111111111"},
        {kCerto, "1111111111112222222222222"},
    };
    TQkBoleto b;
    b.Banco().SetTipoCobranca(qk::test::banks::TipoDoBanco(237));
    qk::test::FillCedente(b.Cedente());
    TQkTitulo& t = b.AddNewTitulo();
    t.NumeroDocumento = "NF-1";
    const auto banco = kBancoDeSeisDigitos.make->constroi(OrigemDoLayout{b, kBancoDeSeisDigitos, nullptr});
    for (const auto& c : cases) {
        if (std::string(c.campoLivre).find_first_not_of("0123456789") == std::string::npos) {
            EXPECT_EQ(banco->EscreveCampoLivre(c.rows, t), c.campoLivre);
            continue;
        }
        try {
            ADD_FAILURE() << banco->EscreveCampoLivre(c.rows, t) << ": taken";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.campoLivre);
        }
    }
}

// A free field reached without the check (an old row, a caller of the layout) writes the account's digit
// as it is in its one place, or refuses it at its row, never its first character nor its digits alone.
TEST(BanksTable, AFreeFieldWritesTheAccountsDigitWholeOrRefusesIt) {
    const char* const largo = "deve ter 1 dígitos: 12";
    const struct {
        int numero;
        const char* digito;
        const char* recusa; // after "O campo digito da conta do registro campo livre "
    } casos[] = {{4, "12", largo}, {47, "12", largo}, {70, "12", largo}, {341, "X", "aceita só dígitos: X"}, {422, "12", largo}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.numero) + " " + c.digito);
        TQkBoleto b;
        qk::test::banks::SetUpBank(b, c.numero);
        TQkTitulo& t = qk::test::banks::AddBankTitle(b, qk::test::banks::BankOf(c.numero), 0);
        b.Cedente().ContaDigito = c.digito;
        const BancoRow& row = b.Banco().Row();
        const auto banco = row.make->constroi(OrigemDoLayout{b, row, nullptr});
        try {
            ADD_FAILURE() << banco->CampoLivre(t) << ": written";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), std::string("O campo digito da conta do registro campo livre ") + c.recusa);
        }
    }
}

namespace {

// A bank added as the guide says, whose CNAB 400 header carries the agency in three places and the code
// in the seven after them as one number: neither its factory row nor its needs say so.
class BancoAgenciaECodigo : public TQkBancoClass {
public:
    using TQkBancoClass::TQkBancoClass;
    static const layout::Registros400 kRegistros400;
};
constexpr auto kAgenciaECodigoHeader = std::to_array<layout::RemessaField>({
    QK_R_AGENCIA_E_CODIGO("agencia e codigo", 27, 10, 3, "na remessa CNAB 400"),
    QK_R_BLANKS(37, 10),
});
constexpr layout::Registros400 BancoAgenciaECodigo::kRegistros400{
    .header = {.base = layout::cnab400::kHeader, .campos = kAgenciaECodigoHeader}};
constexpr NecessidadeBanco kNecessidadesAgenciaECodigo[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Beneficiário"}};
constexpr BancoRow kBancoAgenciaECodigo{.tipo = TQkTipoCobranca::cobNenhum,
                                        .make = &Fabrica<BancoAgenciaECodigo>,
                                        .remessa400 = true,
                                        .nomeNaTela = "Banco Dois",
                                        .necessidades = kNecessidadesAgenciaECodigo};

} // namespace

// One row that carries two fields, the agency in its first places and the code in the rest: the bank
// form and the engine's check read each one's places from it, and the record writes both whole in them.
TEST(BanksTable, ARowThatCarriesTheAgencyAndTheCodeGivesEachItsOwnPlaces) {
    const struct {
        const char* agencia;
        const char* codigo;
        const char* coluna; // the refusal's column, or "" and what the header holds at 27-36
        const char* escrito;
    } cases[] = {
        {"123", "1234567", "", "1231234567"},
        {"0123", "0001234567", "", "1231234567"}, // leading zeros take no place
        {"5", "7", "", "0050000007"},
        {"1234", "1234567", "AGENCIA_NUMERO",
         "O Número da Agência do Banco Dois deve ter até 3 dígitos: a remessa CNAB 400 a leva inteira."},
        {"123", "12345678", "CEDENTE_CODIGO",
         "O Código do Beneficiário do Banco Dois deve ter de 1 a 7 dígitos na remessa CNAB 400."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.agencia) + " " + c.codigo);
        RemessaDados r;
        r.CEDENTE_AGENCIA_NUMERO = c.agencia;
        r.CEDENTE_AGENCIA_DIGITO = "4";
        r.CEDENTE_CONTA_NUMERO = "12345";
        r.CEDENTE_CONTA_DIGITO = "6";
        r.CEDENTE_CODIGO = c.codigo;
        const auto form = RecusaDoBanco(kBancoAgenciaECodigo, r, PadroesTitulo{"1", "", "0"});

        TQkBoleto b;
        b.Banco().SetTipoCobranca(qk::test::banks::TipoDoBanco(237));
        qk::test::FillCedente(b.Cedente());
        b.Cedente().SetAgencia(c.agencia);
        b.Cedente().CodigoCedente = c.codigo;
        TQkTitulo& t = b.AddNewTitulo();
        const auto banco = kBancoAgenciaECodigo.make->constroi(OrigemDoLayout{b, kBancoAgenciaECodigo, nullptr});
        if (!*c.coluna) {
            EXPECT_FALSE(form) << form->mensagem;
            EXPECT_NO_THROW(ChecaDados(kBancoAgenciaECodigo, r, t, 0));
            const std::string header =
                layout::WriteRemessa(*kBancoAgenciaECodigo.make->tabela400->header, layout::Remessa{*banco, b});
            EXPECT_EQ(header.substr(26, 10), c.escrito);
            continue;
        }
        ASSERT_TRUE(form);
        EXPECT_EQ(form->coluna, c.coluna);
        EXPECT_EQ(form->mensagem, c.escrito);
        try {
            ChecaDados(kBancoAgenciaECodigo, r, t, 0);
            ADD_FAILURE() << "the engine's check takes it";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.escrito), std::string::npos) << e.what();
        }
    }
}

namespace {

// A bank added as the guide says, whose detail carries the account in eight places and whose titles of
// two message lines write the message record every bank shares, with the account in its seven.
class BancoContaDeOito : public TQkBancoClass {
public:
    using TQkBancoClass::TQkBancoClass;
    static const layout::Registros400 kRegistros400;
};
constexpr auto kContaDeOitoDetalhe = std::to_array<layout::RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_CONTA("conta", 2, 8, "na remessa CNAB 400"),
    QK_R_BLANKS(10, 385),
    QK_R_SEQ,
});
static_assert(layout::Tiles(kContaDeOitoDetalhe, 400));
constexpr layout::Registro400 kContaDeOitoTitulo[] = {{.registro = {.campos = kContaDeOitoDetalhe}},
                                                      layout::kMensagemDoTitulo400};
constexpr layout::Registros400 BancoContaDeOito::kRegistros400{.titulo = kContaDeOitoTitulo};
constexpr BancoRow kBancoContaDeOito{.tipo = TQkTipoCobranca::cobNenhum,
                                     .make = &Fabrica<BancoContaDeOito>,
                                     .remessa400 = true,
                                     .nomeNaTela = "Banco Três"};

} // namespace

// The message record's agency and account are rows of the widths they are written in: a bank whose own
// records carry an account of eight digits is refused one by the form and the engine's check, in the
// message record's limit, never mid-file; a seven-digit one is written whole at 375-381, and one the
// check never saw is refused by the record in its own words.
TEST(BanksTable, TheMessageRecordsSevenPlacesLimitTheAccountOfEveryBankThatWritesIt) {
    EXPECT_EQ(kBancoContaDeOito.make->tabela400->larguras.conta, 7);
    const std::string recusa = "O Número da Conta do Banco Três deve ter até 7 dígitos: a remessa CNAB 400 a leva inteira.";
    for (const char* conta : {"1234567", "01234567", "12345678"}) {
        SCOPED_TRACE(conta);
        RemessaDados r;
        r.CEDENTE_AGENCIA_NUMERO = "123";
        r.CEDENTE_AGENCIA_DIGITO = "4";
        r.CEDENTE_CONTA_NUMERO = conta;
        r.CEDENTE_CONTA_DIGITO = "6";
        const auto form = RecusaDoBanco(kBancoContaDeOito, r, PadroesTitulo{"1", "", "0"});
        TQkBoleto b;
        b.Banco().SetTipoCobranca(qk::test::banks::TipoDoBanco(237));
        qk::test::FillCedente(b.Cedente());
        b.Cedente().SetConta(conta);
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("9");
        t.Mensagem = {"Um", "Dois"};
        const auto banco = kBancoContaDeOito.make->constroi(OrigemDoLayout{b, kBancoContaDeOito, nullptr});
        const layout::RemessaRecord& mensagem = *kBancoContaDeOito.make->tabela400->titulo[1].registro;
        const layout::Remessa remessa{*banco, b, &t, 1, 3};
        if (std::string(conta) != "12345678") {
            EXPECT_FALSE(form) << form->mensagem;
            EXPECT_NO_THROW(ChecaDados(kBancoContaDeOito, r, t, 0));
            const std::string escrito = layout::WriteRemessa(mensagem, remessa);
            EXPECT_EQ(escrito.substr(369, 13), "00123" "1234567" "6");
            continue;
        }
        ASSERT_TRUE(form);
        EXPECT_EQ(form->coluna, "CONTA_NUMERO");
        EXPECT_EQ(form->mensagem, recusa);
        try {
            ChecaDados(kBancoContaDeOito, r, t, 0);
            ADD_FAILURE() << "the engine's check takes it";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(recusa), std::string::npos) << e.what();
        }
        try {
            ADD_FAILURE() << layout::WriteRemessa(mensagem, remessa) << ": written";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "A Conta 12345678-6 do Banco Três não cabe no registro de mensagem da remessa CNAB 400: "
                                   "a conta deve ter até 7 dígitos.");
        }
    }
}

// The places each bank's barcode carries the beneficiary's agency, account (with its digit where the
// bank keys them together) and settings in, which the check takes from its free field's rows: the
// bank's own barcode rule, written in its card; Banco do Brasil's account only for a convênio of under seven
// digits, Caixa's agency only on the printed boleto, Banco da Amazônia's convênio only outside carteira 001.
TEST(BanksTable, TheCheckReadsTheBarcodesPlacesFromTheFreeFieldsRows) {
    struct Esperado {
        int agencia = 0, conta = 0;
        bool comDigito = false;
        std::array<int, 6> campos{}; // code, convênio, transmission code, modalidade, operação, posto
        bool operator==(const Esperado&) const = default;
    };
    const auto lido = [](const LargurasNosRegistros& l) {
        Esperado e{l.agencia, l.conta, l.contaComDigito};
        for (int c = 0; c < 6; ++c) e.campos[static_cast<size_t>(c)] = l.DoCampo(static_cast<CampoBanco>(c));
        return e;
    };
    const auto texto = [](const Esperado& e) {
        std::string s = std::to_string(e.agencia) + " " + std::to_string(e.conta) + (e.comDigito ? "+" : "");
        for (const int c : e.campos) s += " " + std::to_string(c);
        return s;
    };
    for (const BancoRow* row : BancosRegistrados()) {
        if (!row->make) continue;
        const qk::test::banks::BankCase* card = qk::test::banks::CardOf(*row);
        ASSERT_NE(card, nullptr) << row->nomeNaTela << " has no card";
        const auto& l = card->campoLivre;
        EXPECT_EQ(texto(lido(row->make->campoLivre)), texto({l.agencia, l.conta, l.comDigito, l.campos})) << card->pasta;
    }
    const BancoRow& brasil = *BancoRowOfNumber(1);
    EXPECT_EQ(texto(lido(brasil.make->campoLivreConvenioCurto)), texto({4, 8}));
    const BancoRow& caixa = *BancoRowOfNumber(104);
    EXPECT_EQ(texto(lido(caixa.make->boleto)), texto({4, 0}));
    // Banco da Amazônia's form outside carteira 001 alone carries the convênio, in four places
    for (const BancoRow* row : BancosRegistrados()) {
        if (!row->make) continue;
        const Esperado e = row->numero == 3 ? Esperado{3, 0, false, {0, 4, 0, 0, 0, 0}} : Esperado{};
        EXPECT_EQ(texto(lido(row->make->campoLivrePorCarteira)), texto(e)) << row->nomeNaTela;
    }
}
