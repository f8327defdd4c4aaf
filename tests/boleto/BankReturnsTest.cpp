// How the banks read their return files: fields cut at their bytes, reasons,
// amounts and dates, the beneficiary checked or taken, refusals by line.

#include "BankCases.h"
#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Banco.h"
#include "boleto/Boleto.h"
#include "boleto/RemessaDados.h"
#include "boleto/banks/Itau/BancoItau.h"
#include "boleto/banks/Pine/BancoPine.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace qk;
using namespace qk::boleto;
using namespace qk::test::banks;
using qk::test::At;
using qk::test::Cnab240RecountRecords;

namespace {

// What the beneficiary holds before a file is read: a person, and none of it any fixture's.
void OutroCedente(TQkCedente& c) {
    c.Nome = "Outra Loja";
    c.SetTipoInscricao(boleto::TQkPessoaCedente::pFisica);
    c.SetCNPJCPF("52998224725");
    c.SetAgencia("9876");
    c.AgenciaDigito = "7";
    c.SetConta("98765");
    c.ContaDigito = "8";
    c.CodigoCedente = "1";
    c.Convenio = "4444";
    c.CodigoTransmissao = "5555";
    c.Modalidade = "66";
    c.Operacao = "7777";
    c.DigitoVerificadorAgenciaConta = "3";
}

// A return read with LeCedenteRetorno gives the beneficiary what its header and first detail carry,
// and nothing else: a value the file does not carry stays the beneficiary's own, never blanked or invented.
TEST(BankReturns, ABeneficiaryTakenFromAReturnKeepsWhatTheFileDoesNotCarry) {
    struct Esperado {
        const char *nome, *documento, *codigo, *agencia, *agenciaDigito, *conta, *contaDigito, *convenio;
    };
    const struct {
        int numero;
        Esperado e;
    } casos[] = {
        // header 27-46 the company code, 47-76 the name; detail 2-17 the document and 27-30 the agency
        // (an account of ten digits is not carried there): no agency digit anywhere
        {389, {"LOJA EXEMPLO LTDA", "11222333000181", "00000000000123456789", "0123", "7", "0000098765", "8", "4444"}},
        // header 27-31 the code, 32-45 the document: no name, agency, posto or account
        {748, {"Outra Loja", "11222333000181", "12345", "9876", "7", "98765", "8", "4444"}},
        // header 27-30 the agency, 31-39 the beneficiary's code, 47-76 the name: no document, convênio,
        // account or digits
        {41, {"LOJA EXEMPLO LTDA", "52998224725", "123456789", "0123", "7", "000000098765", "8", "4444"}},
    };
    for (const auto& c : casos) {
        TQkBoleto b;
        SetUpBank(b, c.numero);
        b.LayoutRemessa = c400;
        OutroCedente(b.Cedente());
        b.LeCedenteRetorno = true;
        ASSERT_NO_THROW(b.LerRetorno(BankDir(c.numero) / "retorno.ret")) << c.numero;
        const TQkCedente& ced = b.Cedente();
        EXPECT_EQ(ced.Nome, c.e.nome) << c.numero;
        EXPECT_EQ(OnlyDigits(ced.CNPJCPF()), c.e.documento) << c.numero;
        EXPECT_EQ(ced.CodigoCedente, c.e.codigo) << c.numero;
        EXPECT_EQ(ced.Agencia(), c.e.agencia) << c.numero;
        EXPECT_EQ(ced.AgenciaDigito, c.e.agenciaDigito) << c.numero;
        EXPECT_EQ(ced.Conta(), c.e.conta) << c.numero;
        EXPECT_EQ(ced.ContaDigito, c.e.contaDigito) << c.numero;
        EXPECT_EQ(ced.Convenio, c.e.convenio) << c.numero;
    }
}

// Everything a beneficiary holds, to see that a read left it as it was.
std::string TodoOCedente(const TQkCedente& c) {
    return Join({c.Nome, std::to_string(static_cast<int>(c.TipoInscricao())), c.CNPJCPF(), c.Agencia(), c.AgenciaDigito,
                 c.Conta(), c.ContaDigito, c.CodigoCedente, c.Convenio, c.CodigoTransmissao, c.Modalidade, c.Operacao,
                 c.DigitoVerificadorAgenciaConta},
                "|");
}

// Every fixture return read with LeCedenteRetorno on: the beneficiary takes what the file carries at the bank's
// positions, and keeps every other field as it was. A field of blanks or zeros carries nothing; a digit the file
// does not have (Itaú's agency digit) is not made "0"; the file's kind of inscription judges its document.
// With LeCedenteRetorno off the same file, its kind of inscription turned to a person's, changes nothing of the
// beneficiary: it is read, or refused.
TEST(BankReturns, EveryFixtureReturnChangesOnlyWhatItsFileCarries) {
    using F = Dado;
    using enum F;
    const char* const nomes[] = {"nome",  "tipo",          "documento", "codigo",  "agencia",
                                 "digito da agencia", "conta", "digito da conta", "convenio"};
    auto nomeDe = [&](F f) { return nomes[static_cast<size_t>(f)]; };
    struct Caso {
        int numero;
        const char* arquivo;
        std::vector<Leva> levas;
    };
    std::vector<Caso> casos;
    for (const BankCase& bank : Banks())
        for (const RetornoDoCartao& r : bank.retornos) casos.push_back({bank.numero, r.arquivo, r.levas});

    // every fixture return is in the table
    std::set<std::pair<int, std::string>> naTabela, nasPastas;
    for (const Caso& c : casos) naTabela.insert({c.numero, c.arquivo});
    for (const BankCase& bank : Banks())
        for (const auto& e : std::filesystem::directory_iterator(BankDir(bank.numero)))
            if (e.path().extension() == ".ret" && e.path().filename().string().rfind("retorno", 0) == 0)
                nasPastas.insert({bank.numero, e.path().filename().string()});
    EXPECT_EQ(naTabela, nasPastas);

    auto semZeros = [](const std::string& s) {
        const std::string t = Trim(s);
        return IsDigits(t) ? t.substr(std::min(t.find_first_not_of('0'), t.size())) : t;
    };
    auto vazio = [](const std::string& s) { return s.find_first_not_of(" 0") == std::string::npos; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.numero) + " " + c.arquivo);
        const auto path = BankDir(c.numero) / c.arquivo;
        const auto linhas = RecordsOf(Slurp(path));
        {
            TQkBoleto b;
            SetUpBank(b, c.numero);
            b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
            const std::string antes = TodoOCedente(b.Cedente());
            ASSERT_NO_THROW(b.LerRetorno(path));
            EXPECT_EQ(TodoOCedente(b.Cedente()), antes) << "sem LeCedenteRetorno";
            const auto tipo = std::find_if(c.levas.begin(), c.levas.end(),
                                           [](const Leva& l) { return l.campo == F::tipo && l.tam <= 2; });
            if (tipo != c.levas.end()) {
                qk::test::TempDir dir;
                const auto pessoa = RetornoAlterado(path, dir / c.arquivo, [&](auto& r) {
                    r[static_cast<size_t>(tipo->linha - 1)].replace(static_cast<size_t>(tipo->pos - 1),
                                                                    static_cast<size_t>(tipo->tam), tipo->tam == 1 ? "1" : "01");
                });
                try {
                    b.LerRetorno(pessoa);
                } catch (const std::runtime_error&) {
                    // a refusal leaves it too
                }
                EXPECT_EQ(TodoOCedente(b.Cedente()), antes) << "sem LeCedenteRetorno, de pessoa física";
            }
        }
        TQkBoleto b;
        SetUpBank(b, c.numero);
        b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
        OutroCedente(b.Cedente());
        const TQkCedente era = b.Cedente();
        b.LeCedenteRetorno = true;
        try {
            b.LerRetorno(path);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        const TQkCedente& ced = b.Cedente();
        std::map<F, std::string> lido;
        for (const Leva& l : c.levas) {
            ASSERT_LE(static_cast<size_t>(l.linha), linhas.size());
            const std::string& linha = linhas[static_cast<size_t>(l.linha - 1)];
            std::string v = linha.substr(static_cast<size_t>(l.pos - 1), static_cast<size_t>(l.tam));
            if (l.pos2) v = Trim(v) + linha.substr(static_cast<size_t>(l.pos2 - 1), static_cast<size_t>(l.tam2));
            lido[l.campo] = v;
        }
        auto texto = [&](F f, const std::string& depois, const std::string& antes) {
            const auto it = lido.find(f);
            if (it == lido.end() || Trim(it->second).empty()) {
                EXPECT_EQ(depois, antes) << nomeDe(f);
            } else {
                EXPECT_EQ(Trim(depois), Trim(it->second)) << nomeDe(f);
            }
        };
        auto numero = [&](F f, const std::string& depois, const std::string& antes) {
            const auto it = lido.find(f);
            if (it == lido.end() || vazio(it->second)) {
                EXPECT_EQ(depois, antes) << nomeDe(f);
            } else {
                EXPECT_EQ(semZeros(depois), semZeros(it->second)) << nomeDe(f);
            }
        };
        texto(nome, ced.Nome, era.Nome);
        numero(codigo, ced.CodigoCedente, era.CodigoCedente);
        numero(agencia, ced.Agencia(), era.Agencia());
        texto(agenciaDigito, ced.AgenciaDigito, era.AgenciaDigito);
        numero(conta, ced.Conta(), era.Conta());
        texto(contaDigito, ced.ContaDigito, era.ContaDigito);
        numero(convenio, ced.Convenio, era.Convenio);
        numero(documento, OnlyDigits(ced.CNPJCPF()), OnlyDigits(era.CNPJCPF()));
        if (!lido.contains(documento)) {
            EXPECT_EQ(ced.CNPJCPF(), era.CNPJCPF());
        }
        const auto tipo = lido.find(F::tipo);
        if (tipo == lido.end()) {
            EXPECT_EQ(ced.TipoInscricao(), era.TipoInscricao());
        } else {
            const std::string t = Trim(tipo->second);
            // 1 and 11 a person (CNAB 400 writes 01 or 11); a document alone is a company's when it has 14 digits
            const bool pessoa = t.size() > 2 ? OnlyDigits(t).substr(0, 3) == "000" : t == "1" || t == "01" || t == "11";
            EXPECT_EQ(ced.TipoInscricao(), pessoa ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
        }
        // no return carries these
        EXPECT_EQ(ced.CodigoTransmissao, era.CodigoTransmissao);
        EXPECT_EQ(ced.Modalidade, era.Modalidade);
        EXPECT_EQ(ced.Operacao, era.Operacao);
        EXPECT_EQ(ced.DigitoVerificadorAgenciaConta, era.DigitoVerificadorAgenciaConta);
    }
}

// A field of several codes is cut at its bytes, each code converted after: an
// accented byte in the first code neither moves the later ones nor is cut in half.
TEST(BankReturns, CodesSideBySideAreCutAtTheirBytes) {
    struct Caso {
        int numero;
        const char* arquivo;
        size_t linha; // from 0
        size_t pos;   // of the field of codes
    };
    const Caso casos[] = {
        {237, "retorno.ret", 1, 319},    {237, "retorno240.ret", 2, 214}, {341, "retorno240.ret", 2, 214},
        {748, "retorno.ret", 1, 319},    {748, "retorno240.ret", 2, 214}, {399, "retorno.ret", 1, 319},
        {399, "retorno240.ret", 2, 214}, {41, "retorno240.ret", 2, 214},  {85, "retorno240.ret", 2, 214},
        {97, "retorno240.ret", 2, 214},  {246, "retorno240.ret", 2, 214}, {133, "retorno240.ret", 2, 214},
        {756, "retorno240.ret", 2, 214}, {21, "retorno.ret", 1, 319},     {99, "retorno240.ret", 2, 214},
        {47, "retorno.ret", 1, 378},
    };
    for (const Caso& c : casos) {
        TQkBoleto b;
        SetUpBank(b, c.numero);
        b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
        qk::test::TempDir dir;
        const auto path = RetornoAlterado(BankDir(c.numero) / c.arquivo, dir / "codigos.ret",
                                          [&](auto& r) {
                                              ASSERT_LT(c.linha, r.size()) << c.numero;
                                              r[c.linha].replace(c.pos - 1, 6, "\xC9" "A0203");
                                          });
        std::vector<std::string> lidos;
        try {
            b.LerRetorno(path);
            for (const auto& t : b.ListadeBoletos())
                for (const auto& m : t->CodigosMotivo) {
                    EXPECT_TRUE(IsValidUtf8(m)) << c.numero << " " << c.arquivo;
                    lidos.push_back(m);
                }
            const auto at = std::find(lidos.begin(), lidos.end(), "02");
            EXPECT_TRUE(at != lidos.end() && at + 1 != lidos.end() && at[1] == "03") << c.numero << " " << c.arquivo
                                                                                   << ": " << Join(lidos, ",");
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(IsValidUtf8(e.what())) << c.numero;
            EXPECT_NE(std::string(e.what()).find("ÉA"), std::string::npos) << c.numero << " " << c.arquivo << ": "
                                                                           << e.what();
        }
    }
}

// A return whose reason field is blank: blanks are no reason, never a refusal.
TEST(BankReturns, ABlankReasonIsNoReason) {
    struct Caso {
        int numero;
        const char* arquivo;
        size_t linha; // from 0
        size_t pos, size;
    };
    const Caso casos[] = {
        {97, "retorno.ret", 1, 81, 2},     // the convênio banks' six-character reader
        {756, "retorno240.ret", 6, 29, 2}, // segment W
        {47, "retorno240.ret", 6, 29, 2},
        {104, "retorno240.ret", 5, 29, 2},
    };
    for (const Caso& c : casos) {
        TQkBoleto b;
        SetUpBank(b, c.numero);
        b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
        b.LerRetorno(BankDir(c.numero) / c.arquivo);
        const size_t titulos = b.ListadeBoletos().size();
        qk::test::TempDir dir;
        const auto path = RetornoAlterado(BankDir(c.numero) / c.arquivo, dir / "branco.ret", [&](auto& r) {
            ASSERT_NE(r[c.linha].substr(c.pos - 1, c.size), std::string(c.size, ' ')) << c.numero;
            r[c.linha].replace(c.pos - 1, c.size, std::string(c.size, ' '));
        });
        EXPECT_NO_THROW(b.LerRetorno(path)) << c.numero;
        EXPECT_EQ(b.ListadeBoletos().size(), titulos) << c.numero;
        for (const auto& t : b.ListadeBoletos())
            for (const auto& m : t->CodigosMotivo) EXPECT_FALSE(Trim(m).empty()) << c.numero;
    }
}

// Banco da Amazônia's nosso número follows the convênio's length: a file zero-fills
// it to eleven, and gives the convênio zero-filled to six.
TEST(BankReturns, AmazoniaReadsItsReturnWhateverTheConvenioAndKeepsItsLength) {
    const auto file = BankDir(3) / "retorno.ret";
    for (const char* convenio : {"1234", "12345", "123456"}) {
        TQkBoleto b;
        SetUpBank(b, 3);
        b.Cedente().Convenio = convenio;
        ASSERT_NO_THROW(b.LerRetorno(file)) << convenio;
        ASSERT_FALSE(b.ListadeBoletos().empty());
        EXPECT_EQ(std::stoll(b.ListadeBoletos()[0]->NossoNumero()), 100) << convenio;
    }
    TQkBoleto b;
    SetUpBank(b, 3);
    b.LeCedenteRetorno = true;
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_NO_THROW(b.LerRetorno(file)) << vez;
        EXPECT_EQ(b.Cedente().Convenio, "1234");
        EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero().size(), 16u);
    }
}

// Banco do Brasil takes the convênio from the file as the beneficiary's, the CNAB 400 seven-digit one (150-156) as
// its code too: digits only, blanks around them aside.
TEST(BankReturns, BancoDoBrasilRefusesAConvenioOfTheFileThatIsNotANumber) {
    const struct {
        const char* arquivo;
        size_t pos;
        std::string convenio, recusa;
    } casos[] = {
        {"retorno.ret", 150, "~234567", "~234567"},
        {"retorno.ret", 150, "12345\xC9" "7", "12345É7"},
        {"retorno240.ret", 33, "0012A4567", "0012A4567"},
        {"retorno240.ret", 33, "0012 4567", "0012 4567"},
        {"retorno240.ret", 33, "00123456~", "00123456~"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.arquivo) + " " + c.recusa);
        TQkBoleto b;
        SetUpBank(b, 1);
        b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
        b.LeCedenteRetorno = true;
        qk::test::TempDir dir;
        const auto path = RetornoAlterado(BankDir(1) / c.arquivo, dir / c.arquivo,
                                          [&](auto& r) { r[0].replace(c.pos - 1, c.convenio.size(), c.convenio); });
        try {
            b.LerRetorno(path);
            ADD_FAILURE() << "lido: convênio " << b.Cedente().Convenio;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string(c.arquivo) +
                                                 ": Linha 1 do arquivo de retorno inválida: o convênio do arquivo não é "
                                                 "um número: " + c.recusa);
        }
        EXPECT_EQ(b.Cedente().Convenio, "1234567");
        EXPECT_NO_THROW(b.LerRetorno(BankDir(1) / c.arquivo));
        EXPECT_EQ(b.Cedente().Convenio, "1234567");
    }
}

// A file whose beneficiary cannot be taken (LeCedenteRetorno) is refused naming the file and its lines.
TEST(BankReturns, AnUnreadableBeneficiaryIsRefusedNamingTheFile) {
    struct Caso {
        int numero;
        const char* arquivo;
        size_t linha, pos;
    };
    const Caso casos[] = {{237, "retorno.ret", 1, 4}, {237, "retorno240.ret", 0, 19}};
    for (const Caso& c : casos) {
        TQkBoleto b;
        SetUpBank(b, c.numero);
        b.LeCedenteRetorno = true;
        b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
        qk::test::TempDir dir;
        const auto path = RetornoAlterado(BankDir(c.numero) / c.arquivo, dir / "cnpj.ret",
                                          [&](auto& r) { r[c.linha].replace(c.pos - 1, 14, "11222333000182"); });
        const std::string nome = b.Cedente().Nome;
        try {
            b.LerRetorno(path);
            ADD_FAILURE() << c.arquivo;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("cnpj.ret: o beneficiário das linhas 1 e 2 do arquivo de retorno é inválido: ", 0),
                      0u) << e.what();
        }
        EXPECT_EQ(b.Cedente().Nome, nome);
    }
}

// Banco do Brasil's CNAB 240 return: segment T and U of each title, reasons "A1" to "A9" as 101 to 109, the
// nosso número cut by the convênio, and the nosso número's length put back.
TEST(BankRules, BancoDoBrasilCnab240ReturnReadsSegmentsReasonsAndAmounts) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoDoBrasil);
    FillCedenteBB(b.Cedente());
    b.LayoutRemessa = c240;
    const int tamanho = b.Banco().Layout().TamanhoMaximoNossoNum;
    const auto file = qk::test::SourceDir() / "tests/boleto/banks/Brasil/retorno240.ret";
    b.LerRetorno(file);
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, tamanho);
    EXPECT_EQ(b.NumeroArquivo, 123);
    // the segment U before any T is skipped
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const TQkTitulo& pago = *b.ListadeBoletos()[0];
    EXPECT_EQ(Trim(pago.SeuNumero), "SÉU-0");
    EXPECT_EQ(Trim(pago.NumeroDocumento), "NF-0");
    EXPECT_EQ(pago.NossoNumero(), "0000000100");
    EXPECT_EQ(pago.OcorrenciaOriginal.Tipo, OK::RetornoLiquidado);
    EXPECT_EQ(pago.CodigoLiquidacao, "06");
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2), "1234.50");
    EXPECT_EQ(FormatDecimal(pago.ValorDespesaCobranca, 2), "2.50");
    EXPECT_EQ(FormatDecimal(pago.ValorMoraJuros, 2), "10.00");
    EXPECT_EQ(FormatDecimal(pago.ValorDesconto, 2), "5.00");
    EXPECT_EQ(FormatDecimal(pago.ValorPago, 2), "1240.00");
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "1237.50");
    EXPECT_EQ(pago.DataOcorrencia, DateTime::FromDate(2026, 12, 16));
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 17));
    EXPECT_EQ(pago.Vencimento(), DateTime::FromDate(2026, 12, 15));
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.OcorrenciaOriginal.Tipo, OK::RetornoRegistroRecusado);
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "A3"}));
    EXPECT_EQ(recusado.DescricoesMotivo, (std::vector<std::string>{
                                             "08-Nosso numero invalido",
                                             "Rejeição da alteração dos dados do sacador/avalista"}));
    // a due date of zeros leaves the new title's
    EXPECT_TRUE(b.ListadeBoletos()[2]->Vencimento().IsEmpty());

    // another beneficiary's file is refused by its document, and nothing changes
    b.Cedente().SetCNPJCPF("34028316000103");
    EXPECT_THROW(b.LerRetorno(file), std::runtime_error);
    EXPECT_EQ(b.ListadeBoletos().size(), 3u);
    // unless the file gives the beneficiary: its convênio, without zeros, cuts the nosso número
    b.LeCedenteRetorno = true;
    b.Cedente().Convenio = "123456";
    b.LerRetorno(file);
    EXPECT_EQ(b.Cedente().Convenio, "1234567");
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero(), "0000000100");
}

// Banese's returns: one text for each reason, "00" included; species by number; a settlement's channel
// and collecting bank; a reference of zeros read as the nosso número; a reason that is no number refused.
TEST(BankRules, BaneseReturnsKeepEachReasonWithItsText) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBanese);
    BaneseCedente(b.Cedente());
    const auto dir = qk::test::SourceDir() / "tests/boleto/banks/Banese";
    b.LerRetorno(dir / "retorno.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 5u);
    const TQkTitulo& entrada = *b.ListadeBoletos()[0];
    EXPECT_EQ(entrada.CodigosMotivo, std::vector<std::string>(4, "00"));
    EXPECT_EQ(entrada.DescricoesMotivo, std::vector<std::string>(4, ""));
    EXPECT_EQ(entrada.EspecieDoc, "DM");
    EXPECT_EQ(entrada.NossoNumero(), "000000100");
    EXPECT_EQ(entrada.DataCredito, DateTime::FromDate(2026, 12, 11));
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "16", "00", "00"}));
    EXPECT_EQ(recusado.DescricoesMotivo, (std::vector<std::string>{"NOSSO NUMERO INVALIDO", "DATA DE VENCIMENTO INVALIDA",
                                                                   "00 - Outros Motivos", "00 - Outros Motivos"}));
    EXPECT_EQ(b.ListadeBoletos()[2]->ValorRecebido, Money::Parse("3703.50"));
    EXPECT_EQ(b.ListadeBoletos()[4]->EspecieDoc, "DV");
    EXPECT_EQ(b.ListadeBoletos()[4]->OcorrenciaOriginal.Tipo, OK::RetornoOutrasOcorrencias);

    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.CodigoMotivoRejeicaoDescricao(OK::RetornoLiquidado, 3), "NO PROPRIO BANCO");
    EXPECT_EQ(l.CodigoMotivoRejeicaoDescricao(OK::RetornoLiquidado, 9), "09 - Outros Motivos");
    EXPECT_EQ(l.CodigoMotivoRejeicaoDescricao(OK::RetornoEntradaRejeitadaCarne, 48), "CEP INVALIDO");
    EXPECT_EQ(l.CodigoMotivoRejeicaoDescricao(OK::RetornoRegistroConfirmado, 1), "");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(OK::RetornoBaixado), "09-Baixa");

    b.LayoutRemessa = TQkLayoutRemessa::c240;
    EXPECT_EQ(l.CodOcorrenciaToTipo(29), OK::RetornoOcorrenciasDoSacado);
    b.LerRetorno(dir / "retorno240.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 10));
    const TQkTitulo& e = *b.ListadeBoletos()[0];
    EXPECT_EQ(e.Liquidacao.Banco, 47);
    EXPECT_EQ(e.NossoNumero(), "000000100");
    EXPECT_TRUE(e.CodigosMotivo.empty());
    const TQkTitulo& r = *b.ListadeBoletos()[1];
    EXPECT_EQ(r.SeuNumero, "000000101");
    EXPECT_EQ(r.NumeroDocumento, "000000101");
    EXPECT_EQ(r.CodigosMotivo, (std::vector<std::string>{"8", "16"}));
    EXPECT_EQ(r.DescricoesMotivo, (std::vector<std::string>{"NOSSO NUMERO INVALIDO", "DATA DE VENCIMENTO INVALIDA"}));
    const TQkTitulo& liq = *b.ListadeBoletos()[2];
    EXPECT_EQ(liq.DescricaoLiquidacao, "Internet Banking");
    EXPECT_EQ(liq.Liquidacao.FormaPagto, "Dinheiro");
    EXPECT_EQ(liq.Liquidacao.Banco, 104);
    EXPECT_EQ(liq.ValorPago, Money::Parse("3703.50"));
    EXPECT_EQ(liq.DataCredito, DateTime::FromDate(2026, 12, 12));
    EXPECT_EQ(b.ListadeBoletos()[3]->OcorrenciaOriginal.Tipo, OK::RetornoOutrasOcorrencias);

    // a segment W whose reason is blank gives no reason
    auto recs = qk::test::CnabRecords(dir / "retorno240.ret");
    for (size_t i = 0; i < recs.size(); ++i)
        if (recs[i].substr(13, 1) == "W") recs[i].replace(28, 2, "  ");
    qk::test::TempDir tmp;
    std::ofstream(tmp / "w.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    b.LerRetorno(tmp / "w.ret");
    EXPECT_EQ(b.ListadeBoletos().size(), 4u);
    for (const auto& t : b.ListadeBoletos())
        for (const auto& m : t->CodigosMotivo) EXPECT_FALSE(Trim(m).empty());
}

// Banestes's returns: species by their codes, reasons and the amount credited, and the beneficiary checked.
TEST(BankRules, BanestesReturnsReadSpeciesReasonsAndAmounts) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBanestes);
    qk::test::FillCedente(b.Cedente());
    const auto dir = qk::test::SourceDir() / "tests/boleto/banks/Banestes";
    b.LerRetorno(dir / "retorno.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const TQkTitulo& entrada = *b.ListadeBoletos()[0];
    EXPECT_EQ(entrada.EspecieDoc, "DM");
    EXPECT_EQ(entrada.CodigosMotivo, std::vector<std::string>(5, "00"));
    EXPECT_TRUE(entrada.DescricoesMotivo.empty());
    // a date of zeros sets no credit
    EXPECT_TRUE(entrada.DataCredito.IsEmpty());
    const TQkTitulo& pago = *b.ListadeBoletos()[1];
    EXPECT_EQ(pago.EspecieDoc, "99");
    EXPECT_EQ(Trim(pago.SeuNumero), "SÉU-1");
    EXPECT_EQ(pago.NossoNumero(), "00000101");
    EXPECT_EQ(pago.CodigoLiquidacao, "06");
    EXPECT_EQ(FormatDecimal(pago.ValorPago, 2), "2475.00");
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "2472.50");
    EXPECT_EQ(FormatDecimal(pago.ValorMoraJuros, 2), "10.00");
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 20));
    EXPECT_EQ(pago.DataBaixa, DateTime::FromDate(2026, 12, 20));
    EXPECT_EQ(pago.CodigosMotivo, (std::vector<std::string>{"03", "00", "00", "00", "00"}));
    EXPECT_EQ(pago.DescricoesMotivo, std::vector<std::string>{"NO PROPRIO BANCO"});
    const TQkTitulo& recusado = *b.ListadeBoletos()[2];
    EXPECT_EQ(recusado.EspecieDoc, "DV");
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "00", "48", "00", "00"}));
    EXPECT_EQ(recusado.DescricoesMotivo, (std::vector<std::string>{"NOSSO NUMERO INVALIDO", "CEP INVALIDO"}));

    b.LayoutRemessa = c240;
    b.LerRetorno(dir / "retorno240.ret");
    // the segment U before any T makes no title
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const TQkTitulo& liquidado = *b.ListadeBoletos()[1];
    EXPECT_EQ(liquidado.EspecieDoc, "DM");
    EXPECT_EQ(liquidado.Sacado.Pessoa, TQkPessoa::pJuridica);
    EXPECT_EQ(liquidado.Sacado.CNPJCPF, "11222333000181");
    EXPECT_EQ(Trim(liquidado.Sacado.NomeSacado), "AÇOUGUE São José");
    EXPECT_EQ(liquidado.CodigosMotivo, (std::vector<std::string>{"01", "03"}));
    EXPECT_EQ(liquidado.DescricoesMotivo, (std::vector<std::string>{"POR SALDO", "NO PROPRIO BANCO"}));
    EXPECT_EQ(FormatDecimal(liquidado.ValorPago, 2), "2479.00");
    EXPECT_EQ(FormatDecimal(liquidado.ValorRecebido, 2), "2476.50");
    EXPECT_EQ(FormatDecimal(liquidado.ValorDespesaCobranca, 2), "2.50");
    EXPECT_EQ(liquidado.DataOcorrencia, DateTime::FromDate(2026, 12, 20));
    EXPECT_EQ(b.ListadeBoletos()[2]->EspecieDoc, "BDP");
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));

    // another beneficiary's files are refused and change nothing; with LeCedenteRetorno the file gives it
    b.Cedente().SetCNPJCPF("34028316000103");
    for (const auto& [file, layout, why] : {std::tuple{"retorno.ret", c400, "CNPJ\\CPF do arquivo inválido"},
                                             std::tuple{"retorno240.ret", c240, "CNPJ\\CPF do arquivo inválido."}}) {
        b.LayoutRemessa = layout;
        try {
            b.LerRetorno(dir / file);
            ADD_FAILURE() << file;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
        EXPECT_EQ(b.ListadeBoletos().size(), 3u);
        EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    }
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir / "retorno240.ret");
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
}

// Itaú's return: reasons by kind, the settlement channel, species, the dates set only when given,
// the collecting bank; another beneficiary's file changes nothing.
TEST(BankRules, ItauReturnsReadReasonsChannelsSpeciesAndDates) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobItau);
    qk::test::FillCedente(b.Cedente());
    const auto dir = qk::test::SourceDir() / "tests/boleto/banks/Itau";
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 12));
    ASSERT_EQ(b.ListadeBoletos().size(), 7u);
    const TQkTitulo& entrada = *b.ListadeBoletos()[0];
    EXPECT_TRUE(entrada.CodigosMotivo.empty());
    EXPECT_EQ(entrada.CodigoLiquidacao, "  ");
    EXPECT_EQ(entrada.DescricaoLiquidacao, "");
    EXPECT_TRUE(entrada.DataCredito.IsEmpty());
    EXPECT_EQ(entrada.EspecieDoc, "DM");
    // zero pairs are skipped, the two lists stay in step
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"03", "05"}));
    ASSERT_EQ(recusado.DescricoesMotivo.size(), 2u);
    EXPECT_EQ(recusado.DescricoesMotivo[0].rfind("AG. COBRADORA -", 0), 0u);
    EXPECT_EQ(recusado.DescricoesMotivo[1].rfind("DATA VENCIMENTO -", 0), 0u);
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.Carteira(), "109");
    EXPECT_EQ(pago.NossoNumero(), "00000102");
    EXPECT_EQ(Trim(pago.SeuNumero), "NF-2");
    EXPECT_EQ(pago.CodigoLiquidacao, "BL");
    EXPECT_EQ(pago.DescricaoLiquidacao, "ITAÚ BANKLINE");
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(pago.DataBaixa, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "123.45");
    EXPECT_EQ(FormatDecimal(pago.ValorDespesaCobranca, 2), "3.50");
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2), "370.35");
    EXPECT_EQ(pago.Vencimento(), DateTime::FromDate(2027, 1, 15));
    EXPECT_EQ(pago.Liquidacao.Banco, 341);
    EXPECT_EQ(pago.Liquidacao.Agencia, "0057");
    EXPECT_EQ(Trim(pago.Sacado.NomeSacado), "ACOUGUE SAO JOSE");
    // the payer's claim carries one reason of four digits
    const TQkTitulo& alegacao = *b.ListadeBoletos()[5];
    EXPECT_EQ(alegacao.CodigosMotivo, std::vector<std::string>{"1313"});
    EXPECT_EQ(alegacao.DescricoesMotivo, std::vector<std::string>{"SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"});
    EXPECT_EQ(TQkBancoItau::DescricaoCanalLiquidacao(" b1 "), "OUTROS BANCOS – PELO CÓDIGO DE BARRAS");

    // species by code: 10 is none the bank lists, blanks are no number
    auto recs = qk::test::CnabRecords(dir / "retorno.ret");
    recs[1].replace(173, 2, "10");
    recs[2].replace(173, 2, "  ");
    recs[3].replace(173, 2, "17");
    qk::test::TempDir tmp;
    std::ofstream(tmp / "especies.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    b.LerRetorno(tmp / "especies.ret");
    EXPECT_EQ(b.ListadeBoletos()[0]->EspecieDoc, "DV");
    EXPECT_EQ(b.ListadeBoletos()[1]->EspecieDoc, "99");
    EXPECT_EQ(b.ListadeBoletos()[2]->EspecieDoc, "PS");

    b.LayoutRemessa = c240;
    b.LerRetorno(dir / "retorno240.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const TQkTitulo& recusado240 = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado240.NossoNumero(), "00000101");
    EXPECT_EQ(recusado240.Carteira(), "109");
    EXPECT_EQ(recusado240.NumeroDocumento, "NF-1      ");
    EXPECT_EQ(recusado240.OcorrenciaOriginal.Descricao, "03-Entrada Rejeitada");
    EXPECT_EQ(recusado240.CodigosMotivo, std::vector<std::string>{"03"});
    EXPECT_EQ(FormatDecimal(b.ListadeBoletos()[2]->ValorRecebido, 2), "123.45");
    EXPECT_EQ(b.ListadeBoletos()[2]->DataCredito, DateTime::FromDate(2026, 12, 14));

    // another beneficiary's file is refused and changes nothing; with LeCedenteRetorno the file gives it
    b.LayoutRemessa = c400;
    b.Cedente().SetConta("54321");
    try {
        b.LerRetorno(dir / "retorno.ret");
        ADD_FAILURE() << "another account";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("não correspondem aos dados do Cedente"), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 3u);
    EXPECT_EQ(b.Cedente().Conta(), "54321");
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().Conta(), "12345");
    EXPECT_EQ(b.Cedente().ContaDigito, "6");
    // the file has no agency digit: the beneficiary's stays
    EXPECT_EQ(b.Cedente().AgenciaDigito, "4");
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");

    // a file of a header and a trailer: no titles, the beneficiary's document left as it was
    b.LeCedenteRetorno = false;
    std::ofstream(tmp / "vazio.ret", std::ios::binary) << recs.front() << "\r\n" << recs.back() << "\r\n";
    b.LerRetorno(tmp / "vazio.ret");
    EXPECT_TRUE(b.ListadeBoletos().empty());
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");
}

// Sicoob's returns: the first detail gives the credit date and the beneficiary; segments T, U and W
// fill one title; another beneficiary's file is refused by its field, and ours is left as it was.
TEST(BankRules, SicoobReturnsReadTheirSegmentsAndCheckTheBeneficiary) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoob);
    SicoobCedente(b.Cedente());
    const auto dir = qk::test::SourceDir() / "tests/boleto/banks/Bancoob";
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 11));
    // the line of type 7 is skipped
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    const TQkTitulo& entrada = *b.ListadeBoletos()[0];
    EXPECT_EQ(entrada.NossoNumero(), "0000100");
    EXPECT_EQ(entrada.Carteira(), "1");
    EXPECT_TRUE(entrada.DataCredito.IsEmpty());
    EXPECT_TRUE(entrada.CodigosMotivo.empty());
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "123.45");
    EXPECT_EQ(FormatDecimal(pago.ValorDespesaCobranca, 2), "2.50");
    EXPECT_EQ(FormatDecimal(pago.ValorOutrasDespesas, 2), "1.00");
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2), "370.35");

    b.LayoutRemessa = c240;
    b.LerRetorno(dir / "retorno240.ret");
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 12));
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "09", "37"}));
    EXPECT_EQ(recusado.DescricoesMotivo, (std::vector<std::string>{"Nosso Número Inválido", "Nosso Número Duplicado",
                                                                    "ódigo para Protesto Inválido"}));
    const TQkTitulo& liquidado = *b.ListadeBoletos()[2];
    EXPECT_EQ(liquidado.CodigoLiquidacao, "01");
    EXPECT_EQ(liquidado.CodigosMotivo, std::vector<std::string>{"01"});
    EXPECT_EQ(liquidado.DescricoesMotivo, std::vector<std::string>{"Por Saldo"});
    EXPECT_EQ(FormatDecimal(liquidado.ValorPago, 2), "124.45");
    EXPECT_EQ(FormatDecimal(liquidado.ValorRecebido, 2), "123.45");
    EXPECT_EQ(liquidado.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(liquidado.SeuNumero, "NF-2");
    EXPECT_EQ(liquidado.NossoNumero(), "0000102");
    EXPECT_EQ(liquidado.Sacado.Pessoa, TQkPessoa::pJuridica);
    EXPECT_EQ(liquidado.Sacado.CNPJCPF, "11222333000181");
    EXPECT_EQ(liquidado.Sacado.NomeSacado, "AÇOUGUE São José");
    EXPECT_EQ(b.Cedente().Conta(), "000000012345");

    // each field of another beneficiary is named; the titles and the beneficiary stay
    const struct {
        void (*change)(TQkCedente&);
        const char* why;
    } kOutros[] = {
        {[](TQkCedente& c) { c.SetCNPJCPF("34028316000103"); }, "CNPJ\\CPF do arquivo inválido"},
        {[](TQkCedente& c) { c.SetAgencia("999"); }, "Agencia do arquivo 00123 inválida, config 0999"},
        {[](TQkCedente& c) { c.ContaDigito = "7"; }, "Conta do arquivo 000000012345 inválida, config 0000000123457"},
    };
    for (const auto& o : kOutros) {
        SicoobCedente(b.Cedente());
        o.change(b.Cedente());
        const TQkCedente antes = b.Cedente();
        try {
            b.LerRetorno(dir / "retorno240.ret");
            ADD_FAILURE() << o.why;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(o.why), std::string::npos) << e.what();
        }
        EXPECT_EQ(b.ListadeBoletos().size(), 3u);
        EXPECT_EQ(b.Cedente().Conta(), antes.Conta());
        EXPECT_EQ(b.Cedente().Agencia(), antes.Agencia());
    }
    // the CNAB 400 file is checked too
    b.LayoutRemessa = c400;
    SicoobCedente(b.Cedente());
    b.Cedente().SetAgencia("999");
    EXPECT_THROW(b.LerRetorno(dir / "retorno.ret"), std::runtime_error);
    EXPECT_EQ(b.ListadeBoletos().size(), 3u);

    // with LeCedenteRetorno the file gives the beneficiary
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.Cedente().Agencia(), "0123");
    EXPECT_EQ(b.Cedente().AgenciaDigito, "4");
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pJuridica);
    b.LayoutRemessa = c240;
    b.LerRetorno(dir / "retorno240.ret");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().CodigoCedente, "0000000123456");
    // the reader takes no agency digit: the beneficiary's stays
    EXPECT_EQ(b.Cedente().AgenciaDigito, "4");

    // a W line whose reason is not a number is refused by its line
    auto recs = qk::test::CnabRecords(dir / "retorno240.ret");
    recs[6].replace(28, 2, "3X");
    qk::test::TempDir tmp;
    std::ofstream(tmp / "w.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    try {
        b.LerRetorno(tmp / "w.ret");
        ADD_FAILURE() << "W";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 7 ", 0), 0u) << e.what();
    }
}

// HSBC's returns: the CSB and CNR files by their header, the reasons of each code, the cheque
// payment of code 16; another beneficiary's file is refused and ours left as it was.
TEST(BankRules, HsbcReturnsReadTheirProductsReasonsAndCheckTheBeneficiary) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobHSBC);
    HsbcCedente(b.Cedente());
    const auto dir = qk::test::SourceDir() / "tests/boleto/banks/HSBC";
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 12));
    ASSERT_EQ(b.ListadeBoletos().size(), 7u);
    const TQkTitulo& entrada = *b.ListadeBoletos()[0];
    EXPECT_EQ(entrada.CodigosMotivo, std::vector<std::string>{"00"});
    EXPECT_EQ(entrada.DescricoesMotivo, std::vector<std::string>{"00-Ocorrencia aceita"});
    EXPECT_EQ(Trim(entrada.SeuNumero), "SN-0");
    EXPECT_EQ(entrada.Carteira(), "001");
    EXPECT_EQ(entrada.NossoNumero(), "0012345001007");
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"08", "09"}));
    EXPECT_EQ(recusado.DescricoesMotivo, (std::vector<std::string>{"Nosso numero invalido", "Nosso numero duplicado"}));
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.DescricoesMotivo, std::vector<std::string>{"00-Titulo pago com dinheiro"});
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "123.45");
    EXPECT_EQ(FormatDecimal(pago.ValorDespesaCobranca, 2), "2.50");
    // a cheque not yet cleared is no settlement and takes no credit date
    const TQkTitulo& cheque = *b.ListadeBoletos()[3];
    EXPECT_EQ(cheque.OcorrenciaOriginal.Tipo, OK::RetornoTituloPagoEmCheque);
    EXPECT_TRUE(cheque.DataCredito.IsEmpty());
    EXPECT_EQ(b.ListadeBoletos()[4]->DescricoesMotivo, std::vector<std::string>{"10=Baixa comandada pelo cliente"});
    EXPECT_EQ(b.ListadeBoletos()[5]->DescricoesMotivo, std::vector<std::string>{"Sem Motivo"});
    EXPECT_EQ(b.ListadeBoletos()[6]->CodigosMotivo, std::vector<std::string>{"A"});
    EXPECT_EQ(b.ListadeBoletos()[6]->DescricoesMotivo, std::vector<std::string>{"A - Aceito"});

    // a CNR file: reference, nosso número and credit date from their own positions, no file credit date
    auto recs = qk::test::CnabRecords(dir / "retorno.ret");
    recs[0].replace(11, 15, "COBRANCA CNR   ");
    recs[3].replace(62, 13, "0000000012345");
    recs[3].replace(82, 6, "141226");
    qk::test::TempDir tmp;
    std::ofstream(tmp / "cnr.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    b.LerRetorno(tmp / "cnr.ret");
    const TQkTitulo& cnr = *b.ListadeBoletos()[2];
    EXPECT_EQ(cnr.NossoNumero(), "0000000012345");
    EXPECT_EQ(cnr.SeuNumero, "NF-2  ");
    EXPECT_EQ(cnr.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_TRUE(b.DataCreditoLanc.IsEmpty());

    b.LayoutRemessa = c240;
    b.Cedente().SetConta("12345678");
    b.Cedente().ContaDigito = "9";
    b.LerRetorno(dir / "retorno240.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    EXPECT_EQ(b.ListadeBoletos()[0]->Liquidacao.Banco, 399);
    EXPECT_EQ(b.ListadeBoletos()[1]->Liquidacao.Banco, -1);
    EXPECT_EQ(b.ListadeBoletos()[2]->Liquidacao.Banco, 237);
    // a reason 00 counts as written, with its text for the kind
    EXPECT_EQ(b.ListadeBoletos()[0]->CodigosMotivo, std::vector<std::string>{"00"});
    EXPECT_EQ(b.ListadeBoletos()[0]->DescricoesMotivo, std::vector<std::string>{"00-Ocorrencia aceita"});
    EXPECT_EQ(b.ListadeBoletos()[1]->CodigosMotivo, (std::vector<std::string>{"08", "09"}));
    EXPECT_EQ(b.ListadeBoletos()[2]->Vencimento(), DateTime::FromDate(2027, 1, 15));
    EXPECT_EQ(FormatDecimal(b.ListadeBoletos()[2]->ValorPago, 2), "124.45");
    EXPECT_EQ(b.ListadeBoletos()[2]->SeuNumero, "NF-2");

    // each field of another beneficiary is named with both values; nothing changes
    b.LayoutRemessa = c400;
    const struct {
        void (*change)(TQkCedente&);
        const char* why;
    } kOutros[] = {
        {[](TQkCedente& c) { c.SetCNPJCPF("34028316000103"); }, "CNPJ\\CPF do arquivo inválido"},
        {[](TQkCedente& c) { c.CodigoCedente = "1"; }, "Cedente do arquivo inválido\r\n\r\nInformado = 1\r\nEsperado = 00001234567"},
        {[](TQkCedente& c) { c.SetAgencia("999"); }, "Agencia do arquivo inválido\r\n\r\nInformado = 0999\r\nEsperado = 0123"},
        {[](TQkCedente& c) { c.SetConta("54321"); }, "Conta do arquivo inválido\r\n\r\nInformado = 54321\r\nEsperado = 12345"},
    };
    for (const auto& o : kOutros) {
        HsbcCedente(b.Cedente());
        o.change(b.Cedente());
        const std::string conta = b.Cedente().Conta();
        try {
            b.LerRetorno(dir / "retorno.ret");
            ADD_FAILURE() << o.why;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), o.why);
        }
        EXPECT_EQ(b.ListadeBoletos().size(), 3u);
        EXPECT_EQ(b.Cedente().Conta(), conta);
    }
    // with LeCedenteRetorno the file's beneficiary replaces ours
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.Cedente().Conta(), "12345");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    // the header has no agency digit: the beneficiary's stays
    EXPECT_EQ(b.Cedente().AgenciaDigito, "4");
}

TEST(BankRules, BrbReturnReadsAmountsDatesAndItsNossoNumero) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBRB);
    BrbCedente(b.Cedente());
    b.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/BRB/retorno.ret");
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 10));
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    const TQkTitulo& pago = *b.ListadeBoletos()[1];
    EXPECT_EQ(pago.NossoNumero(), "200010107000");
    EXPECT_EQ(Trim(pago.SeuNumero), "S1");
    EXPECT_EQ(FormatDecimal(pago.ValorDocumento(), 2), "2469.00");
    EXPECT_EQ(FormatDecimal(pago.ValorRecebido, 2), "1234.50");
    EXPECT_EQ(FormatDecimal(pago.ValorDespesaCobranca, 2), "3.50");
    EXPECT_EQ(pago.Vencimento(), DateTime::FromDate(2026, 12, 15));
    EXPECT_EQ(pago.DataOcorrencia, DateTime::FromDate(2026, 12, 10));
    EXPECT_EQ(pago.DataBaixa, DateTime::FromDate(2026, 12, 10));
    EXPECT_TRUE(b.ListadeBoletos()[0]->DataBaixa.IsEmpty());
    // a blank code is no write-off
    EXPECT_EQ(b.ListadeBoletos()[5]->OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoOutrasOcorrencias);
    EXPECT_EQ(b.ListadeBoletos()[2]->OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoBaixadoPorDevolucao);
}

TEST(BankRules, PineReadsReasonsOfRefusalsAndChecksTheCompanyOfItsReturns) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(643));
    DaycovalCedente(b.Cedente());
    const auto path = qk::test::SourceDir() / "tests/boleto/banks/Pine/retorno.ret";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    const TQkTitulo& aceito = *b.ListadeBoletos()[0];
    EXPECT_EQ(aceito.NossoNumero(), "0000000100");
    EXPECT_EQ(aceito.Carteira(), "112");
    EXPECT_EQ(aceito.EspecieDoc, "DM");
    EXPECT_EQ(aceito.SeuNumero, "SN-0      ");
    EXPECT_EQ(aceito.CaracTitulo, TQkCaracTitulo::tcSimples);
    EXPECT_EQ(aceito.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_TRUE(aceito.CodigosMotivo.empty());
    // blanks, 00 and ZZ are no reasons
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"14", "26"}));
    EXPECT_EQ(recusado.DescricoesMotivo,
              (std::vector<std::string>{"14-Registro em duplicidade", "26-Espécie de documento inválida "}));
    EXPECT_TRUE(recusado.DataCredito.IsEmpty());
    // a settlement reads no reasons; what was received is what was paid and the interest
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_TRUE(pago.CodigosMotivo.empty());
    EXPECT_EQ(pago.ValorPago, Money::Parse("3703.5"));
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("3705"));
    EXPECT_EQ(b.ListadeBoletos()[5]->DescricoesMotivo,
              std::vector<std::string>{"21-Título não registrado no sistema"});
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(TQkBancoPine::CodigoToEspecieDoc(12), "DS");
    EXPECT_EQ(TQkBancoPine::CodigoToEspecieDoc(0), "OU");

    // another company's code, then the file's company taken when asked
    b.Cedente().CodigoCedente = "999";
    try {
        b.LerRetorno(path);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Código da Empresa do arquivo inválido 123456789 c:999");
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
    b.LeCedenteRetorno = true;
    b.Cedente().Nome = "Outra";
    b.LerRetorno(path);
    EXPECT_EQ(b.Cedente().CodigoCedente, "123456789");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");

    // the barcode refuses a carteira that is not three digits
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("AB");
    t.SetNossoNumero("1");
    t.SetVencimento(DateTime::FromDate(2026, 12, 15));
    t.NumeroDocumento = "NF-9";
    try {
        b.Banco().Layout().MontarCodigoBarras(t);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Título NF-9"), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.Banco().LocalPagamento(), "Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL");
    EXPECT_EQ(b.Banco().Layout().TextoAgenciaCodigoCedente(t), "0123/123456789");
}

TEST(BankRules, PineReadsLetterReasonsListedForTheKindOnly) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(643));
    DaycovalCedente(b.Cedente());
    b.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/Pine/retorno-motivos.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    using V = std::vector<std::string>;
    const struct {
        V codigos, textos;
    } esperados[] = {
        // a refused entry: letters and numbers in the file's order; ZZ and 00 are no reasons
        {{"AA", "HJ", "14"},
         {"AA-Serviço de cobrança inválido", "HJ-Baixa Liquidez do Sacado ", "14-Registro em duplicidade"}},
        // a refused instruction: G1 is listed for entries only
        {{"JT", "AE", "05"},
         {"JT-Título possui Agenda de Protesto/Devolução", "AE-Título não possui abatimento ",
          "05-Data de Vencimento inválida ou fora do prazo mínimo s"}},
        // a refused write-off has no letter codes; its numbers still read
        {{"05"}, {"05-Solicitação de baixa para título já baixado ou liquidado"}},
        // a settlement reads no reasons at all
        {{}, {}},
    };
    for (size_t i = 0; i < std::size(esperados); ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(t.CodigosMotivo, esperados[i].codigos) << t.NumeroDocumento;
        EXPECT_EQ(t.DescricoesMotivo, esperados[i].textos) << t.NumeroDocumento;
    }
    // read twice, the same reasons
    b.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/Pine/retorno-motivos.ret");
    EXPECT_EQ(b.ListadeBoletos()[0]->CodigosMotivo, esperados[0].codigos);
}

// An amount that is not a number and a file of one line are refused by the line, the titles read before kept.
TEST(BankRules, PineRefusesAnUnreadableAmountOrAOneLineFileByItsLine) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(643));
    DaycovalCedente(b.Cedente());
    const auto fixture = qk::test::SourceDir() / "tests/boleto/banks/Pine/retorno.ret";
    b.LerRetorno(fixture);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    auto recs = qk::test::CnabRecords(fixture);
    qk::test::TempDir dir;
    for (const auto& [pos, campo] : {std::pair{153, "00000ABC12345"}, std::pair{254, "0000000001,50"}}) {
        auto linhas = recs;
        linhas[2].replace(static_cast<size_t>(pos - 1), 13, campo);
        std::ofstream(dir / "letras.ret", std::ios::binary) << Join(linhas, "\r\n") << "\r\n";
        try {
            b.LerRetorno(dir / "letras.ret");
            ADD_FAILURE() << campo;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Linha 3 ", 0), 0u) << e.what();
        }
        EXPECT_EQ(b.ListadeBoletos().size(), 6u);
    }
    std::ofstream(dir / "uma.ret", std::ios::binary) << recs[0] << "\r\n";
    try {
        b.LerRetorno(dir / "uma.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 2 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
}

TEST(BankRules, AlfaReadsItsReturnWithAFourDigitBranchAndGivesItsFiveBack) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(25));
    qk::test::FillCedente(b.Cedente());
    const auto path = qk::test::SourceDir() / "tests/boleto/banks/Alfa/retorno.ret";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    EXPECT_EQ(b.ListadeBoletos()[1]->DescricoesMotivo,
              (std::vector<std::string>{"08– Nosso número inválido", "09– Nosso número duplicado"}));
    EXPECT_EQ(b.ListadeBoletos()[4]->DescricoesMotivo,
              std::vector<std::string>{"07- Agencia\\Conta\\Digito invalidos"});
    EXPECT_EQ(b.Banco().Layout().TamanhoAgencia, 5);
    // another beneficiary's branch is refused, and the branch length is five again
    b.Cedente().SetAgencia("999");
    try {
        b.LerRetorno(path);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("não correspondem aos dados do Cedente"), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.Banco().Layout().TamanhoAgencia, 5);
    b.Cedente().SetAgencia("123");
    EXPECT_EQ(b.Cedente().Agencia(), "00123");
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagável em qualquer Banco, mesmo após o vencimento.");
    TQkTitulo& t = b.AddNewTitulo();
    t.SetNossoNumero("123");
    t.SetCarteira("11");
    EXPECT_EQ(b.Banco().Layout().TextoAgenciaCodigoCedente(t), "0123/00123456");
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(19), OK::RemessaSustarProtestoEManterEmCarteira);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(1), OK::RemessaRegistrar);
}

// A return's header names the company by its code zero-filled to the file's places: the beneficiary's code
// is the same number whatever its leading zeros (Safra's form takes twenty places, its return carries fourteen),
// and a longer code is another company's, never its first places.
TEST(BankReturns, TheCompanyCodeOfAReturnIsTheBeneficiarysWhateverItsLeadingZeros) {
    const struct {
        int numero;
        const char* codigo;
        const char* recusa; // empty: the file is read
    } casos[] = {
        // the files' code is 123456789 in fourteen places
        {422, "000000123456789", ""},
        {422, "00000000000123456789", ""},
        {422, "1123456789", "Código da Empresa do arquivo inválido"},
        {633, "000000123456789", ""},
        {633, "1123456789", "Código da Empresa do arquivo inválido."},
        {136, "000000123456789", ""},
        {136, "000001234567891", "Código da Empresa do arquivo inválido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.numero) + " " + c.codigo);
        TQkBoleto b;
        SetUpBank(b, c.numero);
        b.Cedente().CodigoCedente = c.codigo;
        std::string recusa;
        try {
            b.LerRetorno(BankDir(c.numero) / "retorno.ret");
        } catch (const std::runtime_error& e) {
            recusa = e.what();
        }
        EXPECT_EQ(recusa, c.recusa);
        EXPECT_EQ(b.ListadeBoletos().empty(), *c.recusa != 0);
        EXPECT_EQ(b.Cedente().CodigoCedente, c.codigo);
    }
}

TEST(BankRules, RendimentoReadsItsReasonsAndRefusesAnotherCompanysReturn) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(633));
    qk::test::FillCedente(b.Cedente());
    const auto path = qk::test::SourceDir() / "tests/boleto/banks/Rendimento/retorno.ret";
    b.LerRetorno(path);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    EXPECT_EQ(recusado.CodigosMotivo, std::vector<std::string>{"00000008"});
    EXPECT_EQ(recusado.DescricoesMotivo, std::vector<std::string>{"08-Nome do sacado não informado"});
    EXPECT_EQ(b.ListadeBoletos()[4]->DescricoesMotivo,
              std::vector<std::string>{"06-Solicitação de baixa para título não registrado no sistema"});
    EXPECT_TRUE(b.ListadeBoletos()[0]->CodigosMotivo.empty());
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(pago.NossoNumero(), "00000000102");
    EXPECT_EQ(pago.Carteira(), "09");
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("3703.5"));
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(47), OK::RemessaAlterarValorTitulo);
    EXPECT_EQ(b.Banco().Layout().CodOcorrenciaRemessaToTipo(20), OK::RemessaRegistrar);
    b.Cedente().CodigoCedente = "999";
    try {
        b.LerRetorno(path);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Código da Empresa do arquivo inválido.");
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
}

// Unicred RS's return carries the account in seven digits at 30 and its digit at 37, before the seu número at 38.
TEST(BankRules, UnicredRSReturnReadsTheAccountBeforeTheSeuNumero) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobUnicredRS);
    qk::test::FillCedente(b.Cedente());
    const auto fixture = qk::test::SourceDir() / "tests/boleto/banks/UnicredRS/retorno.ret";
    b.LerRetorno(fixture);
    ASSERT_EQ(b.ListadeBoletos().size(), 5u);
    EXPECT_EQ(Trim(b.ListadeBoletos()[4]->SeuNumero), "S-4");
    b.LeCedenteRetorno = true;
    b.Cedente().SetConta("54321");
    b.Cedente().ContaDigito = "1";
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().Conta(), "0012345");
    EXPECT_EQ(b.Cedente().ContaDigito, "6");
    // another beneficiary's account is still refused
    b.LeCedenteRetorno = false;
    b.Cedente().SetConta("54321");
    try {
        b.LerRetorno(fixture);
        ADD_FAILURE() << "another account";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Agencia: 0123 \\ Conta: 0012345 do arquivo não correspondem aos dados do Cedente!");
    }
}

struct UnicredES : ::testing::Test {
    void SetUp() override {
        b.Banco().SetTipoCobranca(TQkTipoCobranca::cobUnicredES);
        qk::test::FillCedente(b.Cedente());
    }
    std::filesystem::path Retorno(const std::function<void(std::vector<std::string>&)>& change) {
        return RetornoAlterado(fixture, dir / "unicred.ret", change);
    }
    const std::filesystem::path fixture = qk::test::SourceDir() / "tests/boleto/banks/UnicredES/retorno.ret";
    TQkBoleto b;
    qk::test::TempDir dir;
};

TEST_F(UnicredES, ReturnReadsItsDetailsWithANossoNumeroOfSeventeenAndOneReasonEach) {
    b.LerRetorno(fixture);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 10));
    const auto& ts = b.ListadeBoletos();
    ASSERT_EQ(ts.size(), 5u); // the record of kind 7 is no title
    // seventeen digits while reading, though a title takes ten
    EXPECT_EQ(ts[4]->NossoNumero(), "00000000000012345");
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 10);
    const TQkTitulo& pago = *ts[1];
    EXPECT_EQ(Trim(pago.SeuNumero), "S-1 JOSÉ");
    EXPECT_EQ(pago.ValorDocumento(), Money::Parse("2469"));
    EXPECT_EQ(pago.ValorPago, Money::Parse("2469"));
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("2469"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Money::Parse("2.5"));
    EXPECT_EQ(pago.Vencimento(), DateTime::FromDate(2027, 1, 21));
    EXPECT_EQ(pago.DataOcorrencia, DateTime::FromDate(2026, 12, 10));
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(pago.Liquidacao.Banco, 136);
    EXPECT_EQ(pago.Liquidacao.Agencia, "0123");
    EXPECT_TRUE(ts[0]->DataCredito.IsEmpty());
    // one reason each, described by its code alone; 05 is no occurrence the bank lists
    const std::vector<std::pair<std::string, std::string>> motivos{
        {"01", "01 - Remessa"},
        {"00", "00 – Sem Tipo de Instrução Origem a informar"},
        {"06", "06 - Alteração de vencimento"},
        {"31", "31 - Alteração de outros dados (Alteração de dados do pagador)"},
        {"09", "09 – Protestar"}};
    for (size_t i = 0; i < motivos.size(); ++i) {
        EXPECT_EQ(ts[i]->CodigosMotivo, std::vector<std::string>{motivos[i].first}) << i;
        EXPECT_EQ(ts[i]->DescricoesMotivo, std::vector<std::string>{motivos[i].second}) << i;
    }
    EXPECT_EQ(ts[3]->OcorrenciaOriginal.Tipo, OK::RetornoOutrasOcorrencias);
    EXPECT_EQ(ts[4]->OcorrenciaOriginal.Tipo, OK::RetornoProtestado);
}

// The CNAB 240 return is the engine's, named by the bank's own tables.
TEST_F(UnicredES, Cnab240ReturnReadsItsKindsAndReasonsByTheBanksTables) {
    b.LayoutRemessa = c240;
    b.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/UnicredES/retorno240.ret");
    const auto& ts = b.ListadeBoletos();
    ASSERT_EQ(ts.size(), 3u);
    const std::vector<std::pair<std::string, std::vector<std::string>>> esperados{
        {"02-Instrução Confirmada", {"01 - Remessa"}},
        {"03-Instrução Rejeitada", {"06 - Alteração de vencimento"}},
        {"06-Liquidação Normal", {}}};
    for (size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(ts[i]->OcorrenciaOriginal.Descricao, esperados[i].first) << i;
        EXPECT_EQ(ts[i]->DescricoesMotivo, esperados[i].second) << i;
    }
    EXPECT_EQ(ts[2]->NossoNumero(), "0000000102");
    EXPECT_EQ(ts[2]->Carteira(), "09");
    EXPECT_EQ(ts[2]->ValorRecebido, Money::Parse("370.35"));
    EXPECT_EQ(ts[2]->DataCredito, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(b.NumeroArquivo, 42);
    // asked to, the beneficiary takes the file's code where the account would go
    b.LeCedenteRetorno = true;
    b.Cedente().CodigoCedente = "1";
    b.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/UnicredES/retorno240.ret");
    EXPECT_EQ(b.Cedente().CodigoCedente, "00000123456789");
}

TEST_F(UnicredES, ReturnReadsWhatItCannotConvertAsNothingAndAReasonNotANumberAsUnmapped) {
    b.LerRetorno(Retorno([](std::vector<std::string>& r) {
        r[1].replace(152, 13, "00000001234AB");
        r[1].replace(146, 6, "320126");
        r[1].replace(110, 6, "ABCDEF");
        r[1].replace(165, 3, "X36");
        r[1].replace(108, 2, "AB");
        r[1].replace(326, 2, "A1");
        r[2].replace(326, 2, "03");
        r[3].replace(326, 2, "  ");
    }));
    const auto& ts = b.ListadeBoletos();
    ASSERT_EQ(ts.size(), 5u);
    EXPECT_EQ(ts[0]->ValorDocumento(), Money());
    EXPECT_TRUE(ts[0]->Vencimento().IsEmpty());
    EXPECT_TRUE(ts[0]->DataOcorrencia.IsEmpty());
    EXPECT_EQ(ts[0]->Liquidacao.Banco, -1);
    EXPECT_EQ(ts[0]->OcorrenciaOriginal.Tipo, OK::RetornoOutrasOcorrencias);
    EXPECT_EQ(ts[0]->CodigosMotivo, std::vector<std::string>{"A1"});
    EXPECT_EQ(ts[0]->DescricoesMotivo, std::vector<std::string>{"XX – Evento Não Mapeado"});
    // a reason the bank does not list, whatever the occurrence; blanks are reason 00
    EXPECT_EQ(ts[1]->DescricoesMotivo, std::vector<std::string>{"XX – Evento Não Mapeado"});
    EXPECT_EQ(ts[2]->CodigosMotivo, std::vector<std::string>{"00"});
    EXPECT_EQ(ts[2]->DescricoesMotivo, std::vector<std::string>{"00 – Sem Tipo de Instrução Origem a informar"});
}

TEST_F(UnicredES, ReturnRefusesAnotherBankOrBeneficiaryAndChangesNothing) {
    b.LerRetorno(fixture);
    struct Caso {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        std::string erro;
    };
    const Caso casos[] = {
        {"Unicred RS's number", [](auto& r) { r[0].replace(76, 3, "091"); },
         "unicred.ret não é um arquivo de retorno do UNICRED DO BRASIL"},
        {"another company's code", [](auto& r) { r[0].replace(107, 14, "00000987654321"); },
         "Código da Empresa do arquivo inválido"},
        {"another branch", [](auto& r) { r[1].replace(17, 4, "0999"); },
         "Agencia: 0999 \\ Conta: 00012345 do arquivo não correspondem aos dados do Cedente!"},
        {"another account", [](auto& r) { r[1].replace(22, 8, "00054321"); },
         "Agencia: 0123 \\ Conta: 00054321 do arquivo não correspondem aos dados do Cedente!"},
        // the last line is the trailer whatever it begins with: a file without one is refused, not read short
        {"a detail for a trailer", [](auto& r) { r.back() = r[1]; },
         "Linha 8 do arquivo de retorno unicred.ret inválida: não é o trailer do arquivo"},
        {"a control byte in an amount", [](auto& r) { r[2][160] = '\x01'; },
         "Linha 3 do arquivo de retorno unicred.ret inválida: o campo valor do titulo tem um caractere de controle"},
    };
    for (const auto& c : casos) {
        b.NumeroArquivo = 0;
        try {
            b.LerRetorno(Retorno(c.change));
            ADD_FAILURE() << c.what;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.erro) << c.what;
        }
        EXPECT_EQ(b.ListadeBoletos().size(), 5u) << c.what;
        EXPECT_EQ(b.NumeroArquivo, 0) << c.what;
        EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 10) << c.what;
    }
}

// The return names the beneficiary by its code in fourteen places (108-121), fewer than the
// remittance's header gives it (27-46), and the reader compares the two: the bank form takes no code
// its return cannot carry, and one it takes is written and read back.
TEST_F(UnicredES, TheFormTakesOnlyACodeItsCnab400ReturnCarries) {
    RemessaDados r;
    r.CODIGO_BACEN = "136";
    r.CEDENTE_AGENCIA_NUMERO = "0123";
    r.CEDENTE_AGENCIA_DIGITO = "4";
    r.CEDENTE_CONTA_NUMERO = "12345";
    r.CEDENTE_CONTA_DIGITO = "6";
    r.LAYOUT_REMESSA = "400";
    const struct {
        const char* codigo;
        const char* recusa; // none: taken
    } casos[] = {
        {"123456789012345", "O Código do Cedente da Unicred ES deve ter de 1 a 14 dígitos na remessa CNAB 400."},
        {"12345678901234567890", "O Código do Cedente da Unicred ES deve ter de 1 a 14 dígitos na remessa CNAB 400."},
        {"12345678901234", nullptr},
        {"00000012345678901234", nullptr}, // leading zeros take no place
    };
    for (const auto& c : casos) {
        r.CEDENTE_CODIGO = c.codigo;
        const auto recusa = RecusaDoBanco(r, PadroesTitulo{"09", "DM", "0"});
        const bool doCodigo = recusa && recusa->coluna == "CEDENTE_CODIGO";
        EXPECT_EQ(doCodigo ? recusa->mensagem : "", c.recusa ? c.recusa : "") << c.codigo;
    }

    b.Cedente().CodigoCedente = "12345678901234";
    qk::test::AddTitle(b, "100", DateTime::FromDate(2026, 12, 15), Money::Parse("150"), "NF-0");
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "caso.rem";
    EXPECT_EQ(At(qk::test::CnabRecords(b.GerarRemessa(1))[0], 27, 46), "00000012345678901234");
    // the bank's return of it names the beneficiary by the same code
    ASSERT_FALSE(b.LeCedenteRetorno);
    b.LerRetorno(Retorno([](auto& linhas) { linhas[0].replace(107, 14, "12345678901234"); }));
    EXPECT_EQ(b.ListadeBoletos().size(), 5u);
    EXPECT_EQ(b.Cedente().CodigoCedente, "12345678901234");
}

TEST_F(UnicredES, ReturnTakesTheBeneficiaryFromItsFirstDetailOnlyWhenAsked) {
    b.LeCedenteRetorno = true;
    // the inscription kind is a number: 1 a person with the CPF at 7-17, any other a company with the CNPJ at 4-17
    struct Caso {
        const char* tipo;
        const char* inscricao;
        TQkPessoaCedente pessoa;
        const char* documento;
    };
    const Caso casos[] = {
        {"01", "00052998224725", TQkPessoaCedente::pFisica, "52998224725"},
        {" 1", "00052998224725", TQkPessoaCedente::pFisica, "52998224725"},
        {"02", "11444777000161", TQkPessoaCedente::pJuridica, "11444777000161"},
        {"03", "11444777000161", TQkPessoaCedente::pJuridica, "11444777000161"},
        {"  ", "11444777000161", TQkPessoaCedente::pJuridica, "11444777000161"},
        // Bradesco's code for a person is a company's here
        {"11", "11444777000161", TQkPessoaCedente::pJuridica, "11444777000161"},
    };
    for (const auto& c : casos) {
        b.LerRetorno(Retorno([&c](auto& r) { r[1].replace(1, 16, std::string(c.tipo) + c.inscricao); }));
        EXPECT_EQ(b.Cedente().TipoInscricao(), c.pessoa) << c.tipo;
        EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), c.documento) << c.tipo;
    }
    // another beneficiary's branch, account and code are replaced by the file's
    b.Cedente().SetAgencia("999");
    b.Cedente().SetConta("54321");
    b.Cedente().ContaDigito = "1";
    b.Cedente().CodigoCedente = "1";
    b.Cedente().Nome = "Outra Loja";
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().CodigoCedente, "00000123456789");
    EXPECT_EQ(b.Cedente().Agencia(), "0123");
    // the detail's 22 is not read: the beneficiary's agency digit stays
    EXPECT_EQ(b.Cedente().AgenciaDigito, "4");
    EXPECT_EQ(b.Cedente().Conta(), "0000012345");
    EXPECT_EQ(b.Cedente().ContaDigito, "6");
    // a document the beneficiary refuses leaves the one it had
    b.LerRetorno(Retorno([](auto& r) { r[1].replace(3, 14, "11222333000199"); }));
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");
    // a file without details: its second line is the trailer, which says nothing of branch and account
    const auto semDetalhes = [](auto& r) { r.erase(r.begin() + 1, r.end() - 1); };
    b.Cedente().SetAgencia("777");
    b.Cedente().Nome = "Outra Loja";
    b.LerRetorno(Retorno(semDetalhes));
    EXPECT_TRUE(b.ListadeBoletos().empty());
    EXPECT_EQ(b.Cedente().Agencia(), "0777");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    b.LeCedenteRetorno = false;
    EXPECT_NO_THROW(b.LerRetorno(Retorno(semDetalhes)));
    // unasked, the file is checked and the beneficiary keeps its name and account
    b.Cedente().SetAgencia("123");
    b.Cedente().Nome = "Loja Exemplo Ltda";
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    EXPECT_EQ(b.Cedente().Conta(), "0000012345");
}

struct CresolSCRS : ::testing::Test {
    void SetUp() override {
        b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoCresolSCRS);
        CresolSCRSCedente(b.Cedente());
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    }
    // The bank test's return with some of its lines changed, as a file of its own.
    std::filesystem::path Retorno(void (*change)(std::vector<std::string>&)) {
        return RetornoAlterado(qk::test::SourceDir() / "tests/boleto/banks/CresolSCRS/retorno.ret",
                               dir / "cresol.ret", change);
    }
    TQkBoleto b;
    qk::test::TempDir dir;
};

TEST_F(CresolSCRS, TheBanksBarcodeExampleAndPrintedFields) {
    b.Cedente().SetAgencia("01234");
    b.Cedente().SetConta("0054321");
    TQkTitulo& t = b.AddNewTitulo();
    t.SetCarteira("09");
    t.SetNossoNumero("12345");
    t.SetVencimento(DateTime::FromDate(2025, 3, 10));
    t.SetValorDocumento(Money::Parse("150.75"));
    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.MontarCodigoBarras(t), "23797101600000150751234090000001234500543210");
    EXPECT_EQ(l.TextoNossoNumero(t), "09/00000012345-8");
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "1234-4/0054321-6");
    EXPECT_EQ(l.LocalPagamento(), "Pagar preferencialmente nas agencias do Bradesco");
    EXPECT_EQ(l.NumeroCorrespondente, 133);
}

TEST_F(CresolSCRS, ReasonsReadByTheirCodesLettersFirst) {
    const struct {
        OccurrenceKind kind;
        const char* code;
        const char* text;
    } cases[] = {
        {OK::RetornoRegistroRecusado, "A1", "A1-Rejeição da alteração do número controle do participante"},
        {OK::RetornoRegistroRecusado, "48", "48-CEP Inválido"},
        {OK::RetornoComandoRecusado, "00", "00-Ocorrência aceita, entrada confirmada"},
        {OK::RetornoRegistroRecusado, "B2", "B2 - Outros Motivos"},
        {OK::RetornoOcorrenciasDoSacado, "M2", "M2-Não reconhecimento da dívida pelo sacado"},
        {OK::RetornoOcorrenciasDoSacado, "116", "116-Sacado aceita/reconhece o faturamento"},
        {OK::RetornoRecebimentoInstrucaoProtestar, "A", "A-Aceito"},
        {OK::RetornoEntradaDeNegativacaoRejeitada, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
        {OK::RetornoEntradaDeNegativacaoRejeitada, "S2", "S2 - Motivos não identificados"},
        {OK::RetornoLiquidado, "5", "05-Compensação Convencional"},
        {OK::RetornoLiquidado, "16", "16 - Outros Motivos"},
        {OK::RetornoBaixaRejeitada, "07", "07-Agencia\\Conta\\Digito invalidos"},
        {OK::RetornoEntradaEmCartorio, "G7", "G7-Título aceito: valor por extenso diferente do valor numérico"},
        {OK::RetornoTituloEmSer, "01", "01 - Motivos não identificados"},
        {OK::RetornoLiquidadoEmCartorio, "7", "07 - Outros Motivos"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(b.Banco().Layout().DescricaoMotivoTexto(c.kind, c.code), c.text) << c.code;
    // the remittance codes read back with a table of their own: 20 is no kind, 22 and 10 are
    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(20), OK::RemessaRegistrar);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(22), OK::RemessaTransfCessaoCreditoIDProd10);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(10), OK::RemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(1), OK::RemessaRegistrar);
}

TEST_F(CresolSCRS, ReturnReadsReasonsAmountsAndTheFilesDates) {
    b.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/CresolSCRS/retorno.ret");
    const auto& ts = b.ListadeBoletos();
    ASSERT_EQ(ts.size(), 5u);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 10));
    EXPECT_EQ(b.DataCreditoLanc, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(ts[0]->CodigosMotivo, std::vector<std::string>{"00"});
    EXPECT_EQ(ts[0]->DescricoesMotivo, std::vector<std::string>{"00-Ocorrência aceita, entrada confirmada"});
    EXPECT_EQ(ts[1]->ValorRecebido, Money::Parse("2469"));
    EXPECT_EQ(ts[1]->DataCredito, DateTime::FromDate(2026, 12, 11));
    EXPECT_EQ(ts[1]->NossoNumero(), "00000000101");
    EXPECT_EQ(ts[1]->Carteira(), "09");
    EXPECT_EQ(ts[1]->ValorDespesaCobranca, Money::Parse("2.5"));
    EXPECT_EQ(ts[2]->CodigosMotivo, (std::vector<std::string>{"A1", "48"}));
    EXPECT_EQ(ts[2]->DescricoesMotivo,
              (std::vector<std::string>{"A1-Rejeição da alteração do número controle do participante", "48-CEP Inválido"}));
    EXPECT_EQ(ts[3]->CodigosMotivo, std::vector<std::string>{"A"});
    EXPECT_EQ(ts[3]->DescricoesMotivo, std::vector<std::string>{"A - Aceito"});
    EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pJuridica);
}

TEST_F(CresolSCRS, ReturnChecksTheConvenioAndTakesTheBeneficiaryFromItsFirstDetail) {
    // another beneficiary's convênio: refused, nothing read
    b.Cedente().Convenio = "99";
    EXPECT_THROW(
        {
            try {
                b.LerRetorno(Retorno([](std::vector<std::string>&) {}));
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Código da Empresa do arquivo inválido");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(b.ListadeBoletos().empty());
    // the convênio compares by its digits
    b.Cedente().Convenio = "12.345";
    b.LerRetorno(Retorno([](std::vector<std::string>&) {}));
    EXPECT_EQ(b.ListadeBoletos().size(), 5u);
    // inscription 11 is a person, with the CPF at 7-17, and so is Bradesco's 01; 02 is a company
    const struct {
        const char* tipo;
        const char* documento;
        TQkPessoaCedente pessoa;
    } tipos[] = {{"11", "00052998224725", TQkPessoaCedente::pFisica},
                 {"01", "00052998224725", TQkPessoaCedente::pFisica},
                 {"02", "11222333000181", TQkPessoaCedente::pJuridica}};
    for (const auto& [tipo, documento, pessoa] : tipos) {
        static std::string t;
        t = std::string(tipo) + documento;
        b.LeCedenteRetorno = true;
        b.LerRetorno(Retorno([](std::vector<std::string>& r) { r[1].replace(1, 16, t); }));
        EXPECT_EQ(b.Cedente().TipoInscricao(), pessoa) << tipo;
        if (std::string(tipo) == "11") {
            EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "52998224725");
        }
    }
    // a file with no details says nothing of the branch and account: the trailer is not read for them
    b.Cedente().SetAgencia("00777");
    b.Cedente().Nome = "Outro nome";
    b.LerRetorno(Retorno([](std::vector<std::string>& r) { r.erase(r.begin() + 1, r.end() - 1); }));
    EXPECT_TRUE(b.ListadeBoletos().empty());
    EXPECT_EQ(b.Cedente().Agencia(), "00777");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    b.LeCedenteRetorno = false;
    b.Cedente().Convenio = "12345";
    EXPECT_NO_THROW(b.LerRetorno(Retorno([](std::vector<std::string>& r) { r.erase(r.begin() + 1, r.end() - 1); })));
    // a one-line file is refused by its line, and nothing changes
    b.Cedente().SetAgencia("00123");
    b.LerRetorno(Retorno([](std::vector<std::string>&) {}));
    try {
        b.LerRetorno(Retorno([](std::vector<std::string>& r) { r.resize(1); }));
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 2 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 5u);
}

TEST(BankRules, UniprimeNortePRReturnReadsItsReasonsAndChecksTheCompanyCode) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobUniprimeNortePR);
    qk::test::FillCedente(b.Cedente());
    const auto fixture = qk::test::SourceDir() / "tests/boleto/banks/UniprimeNortePR/retorno.ret";
    b.LerRetorno(fixture);
    const auto& ts = b.ListadeBoletos();
    ASSERT_EQ(ts.size(), 5u);
    EXPECT_EQ(ts[0]->DescricoesMotivo, std::vector<std::string>{"00-Ocorrencia aceita"});
    EXPECT_EQ(ts[1]->DescricoesMotivo, std::vector<std::string>{"00-Titulo pago com dinheiro"});
    EXPECT_EQ(ts[2]->CodigosMotivo, (std::vector<std::string>{"03", "15"}));
    EXPECT_EQ(ts[2]->DescricoesMotivo,
              (std::vector<std::string>{"03-Codigo da Ocorrencia Invalida", "15 - Outros Motivos"}));
    EXPECT_EQ(ts[3]->DescricoesMotivo, std::vector<std::string>{"A - Aceito"});
    EXPECT_EQ(ts[1]->ValorRecebido, Money::Parse("2469"));
    EXPECT_EQ(b.NumeroArquivo, 42);
    // the remittance codes read back: 20 is no kind, 22 and 68 are
    TQkBancoClass& l = b.Banco().Layout();
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(20), OK::RemessaRegistrar);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(22), OK::RemessaTransfCessaoCreditoIDProd10);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(68), OK::RemessaAcertarRateioCredito);
    // the company code is the one the remittance header writes: another beneficiary's is refused, nothing changes
    b.Cedente().CodigoCedente = "987654321";
    try {
        b.LerRetorno(fixture);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Código da Empresa do arquivo inválido");
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 5u);
    // a reason that is not a number is refused by its line, never a crash
    b.Cedente().CodigoCedente = "123456789";
    auto recs = qk::test::CnabRecords(fixture);
    recs[3].replace(318, 2, "AB");
    qk::test::TempDir dir;
    std::ofstream(dir / "letras.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    try {
        b.LerRetorno(dir / "letras.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 4 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 5u);
}

// The CNAB 240 return: reasons by the table of each code, the paid amount, the
// beneficiary checked as fourteen digits and taken only when asked; no CNAB 400 return.
TEST(BankRules, ABCBrasilReturnReadsReasonsByCodeAndTakesTheBeneficiaryOnlyWhenAsked) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoABCBrasil);
    ABCCedente(b.Cedente());
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    const auto fixture = qk::test::SourceDir() / "tests/boleto/banks/ABCBrasil/retorno240.ret";
    b.LerRetorno(fixture);
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    struct Expected {
        const char* descricao;
        std::vector<std::string> codigos, textos;
    };
    const Expected expected[] = {
        {"02-Entrada Confirmada", {"09"}, {"NOSSO NÚMERO DUPLICADO"}},
        {"06-Liquidação", {}, {}},
        {"28-Débito de Tarifas/Custas", {"03"}, {"Tarifa de Sustação"}},
        {"03-Entrada Rejeitada", {"A4"}, {""}},
        {"11-Títulos em Carteira (Em Ser)", {"05"}, {"05 - Outros Motivos"}},
        {"Retorno Outras Ocorrencias (código 99)", {}, {}},
    };
    for (size_t i = 0; i < 6; ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(t.NumeroDocumento, "NF-" + std::to_string(i));
        EXPECT_EQ(t.SeuNumero, t.NumeroDocumento);
        EXPECT_EQ(t.NossoNumero(), PadLeft(std::to_string(100 + i), 10, '0'));
        EXPECT_EQ(t.OcorrenciaOriginal.Descricao, expected[i].descricao) << i;
        EXPECT_EQ(t.CodigosMotivo, expected[i].codigos) << i;
        EXPECT_EQ(t.DescricoesMotivo, expected[i].textos) << i;
        EXPECT_EQ(t.Sacado.Pessoa, TQkPessoa::pJuridica);
        EXPECT_EQ(t.Sacado.CNPJCPF, "011222333000181");
    }
    const TQkTitulo& pago = *b.ListadeBoletos()[1];
    EXPECT_EQ(pago.ValorPago, Money::Parse("2475"));
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("2475"));
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 12));
    EXPECT_EQ(b.ListadeBoletos()[2]->ValorDespesaCobranca, Money::Parse("3.5"));
    // the beneficiary stays as configured unless the return is to bring it
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    EXPECT_EQ(b.Cedente().CodigoCedente, "123456789");
    b.LeCedenteRetorno = true;
    b.Cedente().SetCNPJCPF("11222333000181");
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().CodigoCedente, "12345678");

    // an eleven-digit CPF matches the file's fourteen digits; another document is refused
    auto bytes = Slurp(fixture);
    bytes.replace(17, 15, "1" "00012345678909");
    qk::test::TempDir dir;
    std::ofstream(dir / "cpf.ret", std::ios::binary) << bytes;
    b.LeCedenteRetorno = false;
    b.Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
    b.Cedente().SetCNPJCPF("12345678909");
    b.LerRetorno(dir / "cpf.ret");
    EXPECT_EQ(b.ListadeBoletos().size(), 6u);
    b.Cedente().SetCNPJCPF("11144477735");
    b.ListadeBoletos()[0]->NumeroDocumento = "mantido";
    try {
        b.LerRetorno(dir / "cpf.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CNPJ\\CPF do arquivo inválido");
    }
    EXPECT_EQ(b.ListadeBoletos()[0]->NumeroDocumento, "mantido");

    // a CNAB 400 return is refused, not read as nothing
    std::ofstream(dir / "cnab400.ret", std::ios::binary)
        << "02RETORNO01COBRANCA" + std::string(381, ' ') + "\r\n" + "9" + std::string(399, ' ') + "\r\n";
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    try {
        b.LerRetorno(dir / "cnab400.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("não implementado"), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos()[0]->NumeroDocumento, "mantido");
}

// The CNAB 240 return: reasons by the kind's table, a blank document number
// read as the nosso número, the beneficiary taken only when asked.
TEST(BankRules, CredisisReturnReadsReasonsByKindAndLeavesTheBeneficiaryAlone) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobCrediSIS);
    CredisisCedente(b.Cedente());
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    const auto fixture = qk::test::SourceDir() / "tests/boleto/banks/Credisis/retorno240.ret";
    b.LerRetorno(fixture);
    ASSERT_EQ(b.ListadeBoletos().size(), 7u);
    struct Expected {
        const char* documento;
        const char* descricao;
        std::vector<std::string> codigos, textos;
    };
    const Expected expected[] = {
        {"NF-0", "02 – Entrada confirmada", {"00"}, {"00-Por meio magnético"}},
        {"NF-1", "06 – Liquidação", {"01"}, {"Por saldo"}},
        {"NF-2", "03 – Entrada Rejeitada", {"08"}, {"Nosso numero invalido"}},
        {"NF-3", "28 – Débito de Tarifas/Custas", {"03"}, {"03-Tarifa de Sustação"}},
        {"NF-4", "09 – Baixa", {"15", "01"}, {"15-Título Excluído", "Por saldo"}},
        {"NF-5", "Retorno Outras Ocorrencias (código 99)", {}, {}},
        {"000106", "02 – Entrada confirmada", {}, {}},
    };
    for (size_t i = 0; i < 7; ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(Trim(t.NumeroDocumento), expected[i].documento) << i;
        EXPECT_EQ(t.OcorrenciaOriginal.Descricao, expected[i].descricao) << i;
        EXPECT_EQ(t.CodigosMotivo, expected[i].codigos) << i;
        EXPECT_EQ(t.DescricoesMotivo, expected[i].textos) << i;
        EXPECT_EQ(t.NossoNumero(), PadLeft(std::to_string(100 + i), 6, '0'));
    }
    EXPECT_EQ(b.ListadeBoletos()[1]->ValorRecebido, Money::Parse("2475"));
    EXPECT_EQ(b.ListadeBoletos()[1]->DataCredito, DateTime::FromDate(2026, 12, 12));
    EXPECT_TRUE(b.ListadeBoletos()[0]->DataCredito.IsEmpty());
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 6);
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    b.LeCedenteRetorno = true;
    b.LerRetorno(fixture);
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    // a convênio of zeros names none: the beneficiary keeps its own, none here
    EXPECT_EQ(b.Cedente().Convenio, "");
    b.LeCedenteRetorno = false;

    // an eleven-digit CPF matches the file's fourteen digits; a code that is not a number is refused by its line
    auto bytes = Slurp(fixture);
    bytes.replace(17, 15, "1" "00012345678909");
    qk::test::TempDir dir;
    std::ofstream(dir / "cpf.ret", std::ios::binary) << bytes;
    b.Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
    b.Cedente().SetCNPJCPF("12345678909");
    b.LerRetorno(dir / "cpf.ret");
    EXPECT_EQ(b.ListadeBoletos().size(), 7u);
    bytes.replace(2 * 242 + 15, 2, "X2");
    std::ofstream(dir / "codigo.ret", std::ios::binary) << bytes;
    b.ListadeBoletos()[0]->NumeroDocumento = "mantido";
    try {
        b.LerRetorno(dir / "codigo.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 3 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos()[0]->NumeroDocumento, "mantido");
}

// The CNAB 400 returns: the reader by the convênio's length, the nosso número
// read in eleven or twenty and the bank's six back after the reading, however it ends.
TEST(BankRules, CredisisCnab400ReturnsReadByTheConvenioAndPutTheNossoNumeroBack) {
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobCrediSIS);
    CredisisCedente(b.Cedente());
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    const auto dir097 = qk::test::SourceDir() / "tests/boleto/banks/Credisis";
    struct Expected {
        const char* liquidacao;
        const char* descricaoLiquidacao;
        std::vector<std::string> codigos, textos;
    };
    // up to six characters: reasons at 81-82 for codes 2 to 10, the settlement's code without its zero
    b.LerRetorno(dir097 / "retorno.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 7u);
    const Expected seis[] = {
        {"", "", {"00"}, {"00-Por meio magnético"}},
        {"6", "06-Liquidação Normal", {"01"}, {"01-Liquidação normal"}},
        {"", "", {"63"}, {"63-DV do nosso número inválido"}},
        {"", "", {"15"}, {"15-Protestado"}},
        {"7", "07-Liquidação por Conta", {"09"}, {"09-Liquidação em cartório"}},
        {"", "", {}, {}},
        {"", "", {}, {}},
    };
    for (size_t i = 0; i < 7; ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(t.SeuNumero, PadRight("SN-" + std::to_string(i), 25)) << i;
        EXPECT_EQ(t.NossoNumero(), PadLeft(std::to_string(100 + i), 11, '0')) << i;
        EXPECT_EQ(t.Carteira(), "17") << i;
        EXPECT_EQ(t.CodigoLiquidacao, seis[i].liquidacao) << i;
        EXPECT_EQ(t.DescricaoLiquidacao, seis[i].descricaoLiquidacao) << i;
        EXPECT_EQ(t.CodigosMotivo, seis[i].codigos) << i;
        EXPECT_EQ(t.DescricoesMotivo, seis[i].textos) << i;
        EXPECT_EQ(t.DataOcorrencia, DateTime::FromDate(2026, 12, 10)) << i;
        EXPECT_EQ(t.ValorDocumento(), Money::FromRaw(12345000 * static_cast<int64_t>(i + 1))) << i;
    }
    const TQkTitulo& pago = *b.ListadeBoletos()[1];
    EXPECT_EQ(pago.Vencimento(), DateTime::FromDate(2027, 1, 21));
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 12));
    EXPECT_EQ(pago.ValorRecebido, Money::Parse("2469"));
    EXPECT_EQ(pago.ValorDespesaCobranca, Money::Parse("2.5"));
    EXPECT_EQ(b.ListadeBoletos()[4]->ValorMoraJuros, Money::Parse("12.34"));
    EXPECT_TRUE(b.ListadeBoletos()[0]->DataCredito.IsEmpty());
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 10));
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 6);
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    EXPECT_EQ(b.Cedente().Convenio, "");
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir097 / "retorno.ret");
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().Convenio, "123456");
    EXPECT_EQ(b.Cedente().CodigoCedente, "123456");
    b.LeCedenteRetorno = false;

    // seven characters: details "7" or "1", reasons at 87-88 (one that is not a number reads 0),
    // the settlement's code as written, the nosso número zero-filled to twenty
    b.Cedente().Convenio = "1234567";
    b.LerRetorno(dir097 / "retorno-convenio7.ret");
    ASSERT_EQ(b.ListadeBoletos().size(), 3u);
    const Expected sete[] = {
        {"06", "06-Liquidação Normal", {"01"}, {"01-Liquidação normal"}},
        {"", "", {}, {}}, // blanks are no reason
        {"", "", {"00"}, {"00-Por meio magnético"}},
    };
    const char* descricoes[] = {"06-Liquidação Normal", "03-Comando recusado", "02-Confirmação de Entrada de Título"};
    for (size_t i = 0; i < 3; ++i) {
        const TQkTitulo& t = *b.ListadeBoletos()[i];
        EXPECT_EQ(t.SeuNumero, PadRight("SN-" + std::to_string(i), 25)) << i;
        EXPECT_EQ(t.NossoNumero(), PadLeft(std::to_string(100 + i), 20, '0')) << i;
        EXPECT_EQ(t.OcorrenciaOriginal.Descricao, descricoes[i]) << i;
        EXPECT_EQ(t.CodigoLiquidacao, sete[i].liquidacao) << i;
        EXPECT_EQ(t.DescricaoLiquidacao, sete[i].descricaoLiquidacao) << i;
        EXPECT_EQ(t.CodigosMotivo, sete[i].codigos) << i;
        EXPECT_EQ(t.DescricoesMotivo, sete[i].textos) << i;
    }
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 6);
    b.LeCedenteRetorno = true;
    b.LerRetorno(dir097 / "retorno-convenio7.ret");
    EXPECT_EQ(b.Cedente().Convenio, "1234567");
    b.LeCedenteRetorno = false;

    // the reader follows the trimmed convênio: six characters, blanks around them or none read by 81-82 and 63-73
    for (const auto& [convenio, tamanho] : {std::pair{"", 11u}, std::pair{"123456", 11u},
                                            std::pair{"  123456  ", 11u}, std::pair{"1234567", 20u}}) {
        b.Cedente().Convenio = convenio;
        b.LerRetorno(dir097 / "retorno.ret");
        ASSERT_EQ(b.ListadeBoletos().size(), 7u) << convenio;
        EXPECT_EQ(b.ListadeBoletos()[0]->NossoNumero().size(), tamanho) << convenio;
    }

    // a code or a six-character reader's reason that is not a number, a one-line file: refused by the line, nothing changed
    b.Cedente().Convenio = "";
    const std::string bytes = Slurp(dir097 / "retorno.ret");
    struct Fault {
        const char* nome;
        std::string bytes;
        const char* linha;
    };
    auto edit = [&](int linha, int pos, const char* texto) {
        std::string e = bytes;
        e.replace(static_cast<size_t>(linha - 1) * 402 + pos - 1, std::strlen(texto), texto);
        return e;
    };
    const Fault faults[] = {
        {"codigo.ret", edit(3, 109, "X6"), "Linha 3 "},
        {"branco.ret", edit(2, 109, "  "), "Linha 2 "},
        {"motivo.ret", edit(4, 81, "A3"), "Linha 4 "},
        {"umalinha.ret", bytes.substr(0, 402), "Linha 2 "},
    };
    b.LerRetorno(dir097 / "retorno.ret");
    b.ListadeBoletos()[0]->NumeroDocumento = "mantido";
    qk::test::TempDir dir;
    for (const Fault& f : faults) {
        std::ofstream(dir / f.nome, std::ios::binary) << f.bytes;
        try {
            b.LerRetorno(dir / f.nome);
            ADD_FAILURE() << f.nome;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(f.linha, 0), 0u) << f.nome << ": " << e.what();
        }
        EXPECT_EQ(b.ListadeBoletos()[0]->NumeroDocumento, "mantido") << f.nome;
        EXPECT_EQ(b.ListadeBoletos().size(), 7u) << f.nome;
        EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 6) << f.nome;
    }
    // the seven-character reader refuses a code that is not a number too
    b.Cedente().Convenio = "1234567";
    std::string sete7 = Slurp(dir097 / "retorno-convenio7.ret");
    sete7.replace(402 + 108, 2, "0X");
    std::ofstream(dir / "sete.ret", std::ios::binary) << sete7;
    try {
        b.LerRetorno(dir / "sete.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Linha 2 ", 0), 0u) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos()[0]->NumeroDocumento, "mantido");
    EXPECT_EQ(b.Banco().Layout().TamanhoMaximoNossoNum, 6);
}

// What a return gives, one line for the file and one per title.
std::string LeituraRetorno(const TQkBoleto& r) {
    auto data = [](DateTime d) { return d.IsEmpty() ? std::string("-") : d.ToIso(); };
    auto valor = [](Money m) { return std::to_string(m.Raw()); };
    std::ostringstream o;
    const TQkCedente& c = r.Cedente();
    o << r.NumeroArquivo << '|' << data(r.DataArquivo) << '|' << data(r.DataCreditoLanc) << "|C:" << c.Nome << '|'
      << c.CNPJCPF() << '|' << static_cast<int>(c.TipoInscricao()) << '|' << c.Agencia() << '|' << c.AgenciaDigito << '|'
      << c.Conta() << '|' << c.ContaDigito << '|' << c.CodigoCedente << '|' << c.Convenio << '\n';
    for (const auto& titulo : r.ListadeBoletos()) {
        const TQkTitulo& t = *titulo;
        o << " T:" << t.NumeroDocumento << '|' << t.SeuNumero << '|' << t.NossoNumero() << '|' << t.Carteira() << '|'
          << data(t.Vencimento()) << '|' << valor(t.ValorDocumento()) << '|' << valor(t.ValorDespesaCobranca) << '|'
          << valor(t.ValorRecebido) << '|' << valor(t.ValorPago) << '|' << valor(t.ValorMoraJuros) << '|'
          << valor(t.ValorDesconto) << '|' << valor(t.ValorAbatimento) << '|' << valor(t.ValorIOF) << '|'
          << valor(t.ValorOutrasDespesas) << '|' << valor(t.ValorOutrosCreditos) << '|'
          << static_cast<int>(t.OcorrenciaOriginal.Tipo) << '|' << t.OcorrenciaOriginal.Descricao << '|'
          << t.Sacado.NomeSacado << '|' << t.Sacado.CNPJCPF << '|' << static_cast<int>(t.Sacado.Pessoa) << '|'
          << t.Liquidacao.Banco << '|' << t.Liquidacao.Agencia << '|' << t.Liquidacao.FormaPagto << '|'
          << t.CodigoLiquidacao << '|' << t.DescricaoLiquidacao << '|' << static_cast<int>(t.CaracTitulo) << '|'
          << t.EspecieDoc << '|' << data(t.DataOcorrencia) << '|' << data(t.DataCredito) << '|' << data(t.DataBaixa);
        for (const auto& m : t.CodigosMotivo) o << "|m" << m;
        for (const auto& m : t.DescricoesMotivo) o << "|d" << m;
        o << '\n';
    }
    return o.str();
}

// Every bank's return of the layout with the beneficiary checked (0) and taken
// (1): the file's number and dates, the beneficiary and every field of each
// title, against the bank's golden of that layout's readings. The headers,
// segments and details a bank lays over the common ones must read what they
// read. `escrito` is the layout the bank is set to write: a return reads the
// same whichever it is (the golden is rewritten from the bank set to its own).
void ExpectEveryReturnReadAsBefore(TQkLayoutRemessa layout, const char* retorno, const std::string& leituras,
                                   TQkLayoutRemessa escrito) {
    for (const BankCase& bank : Banks()) {
        if (!(layout == c240 ? bank.retorno240 : bank.retorno400)) continue;
        std::ostringstream lidos;
        for (const bool tomado : {false, true}) {
            TQkBoleto r;
            SetUpBank(r, bank.numero);
            r.LayoutRemessa = escrito;
            r.LeCedenteRetorno = tomado;
            r.LerRetorno(BankDir(bank.numero) / retorno);
            lidos << bank.numero << ' ' << tomado << ": " << LeituraRetorno(r);
        }
        ComparaComGolden(bank, leituras + ".txt", lidos.str(), layout == escrito);
    }
}

TEST(BankReturns, EveryCnab240ReturnReadsItsHeadersBeneficiaryAndTitlesAsBefore) {
    ExpectEveryReturnReadAsBefore(c240, "retorno240.ret", "leituras-retorno240", c240);
}

TEST(BankReturns, EveryCnab400ReturnReadsItsHeaderBeneficiaryAndTitlesAsBefore) {
    ExpectEveryReturnReadAsBefore(c400, "retorno.ret", "leituras-retorno400", c400);
}

// A return is taken as CNAB 240 or 400 by its width: its nosso número, carteira,
// codes and reasons are read at that layout's places even while the bank is set
// to write the other one (Itaú's 240 nosso número stood at 71-78, in the due date).
TEST(BankReturns, EveryReturnReadsByItsOwnLayoutWhicheverTheBankWrites) {
    ExpectEveryReturnReadAsBefore(c240, "retorno240.ret", "leituras-retorno240", c400);
    ExpectEveryReturnReadAsBefore(c400, "retorno.ret", "leituras-retorno400", c240);
}

// With LeCedenteRetorno a return gives the beneficiary its agency, account,
// digit and convênio, which every later file and boleto writes as numbers: a
// file holding anything else there is refused, quoting whole letters (cut at
// the file's bytes, then converted), and the beneficiary stays as it was.
TEST(BankReturns, ABeneficiarysNumbersThatAreNotNumbersRefuseTheFileAndChangeNothing) {
    struct Case {
        int numero;
        const char* arquivo;
        int pos; // in the header
        const char* bytes;
        const char* recusa;
    };
    const Case cases[] = {
        {3, "retorno.ret", 41, "00A234", "o convênio do arquivo não é um número: 00A234"},
        {3, "retorno.ret", 41, "0x1234", "o convênio do arquivo não é um número: 0x1234"},
        {97, "retorno.ret", 41, "00A234", "o convênio do arquivo não é um número: 00A234"},
        // Banco da Amazônia's CNAB 240 header convênio, 33-52
        {3, "retorno240.ret", 49, "A234", "o convênio do arquivo não é um número: 0000000000000000A234"},
        {104, "retorno240.ret", 64, "\xC9", "do arquivo não é um dígito: É"},
        {104, "retorno240.ret", 61, "A", "a conta do arquivo não é um número: 12A45"},
        {637, "retorno240.ret", 65, "A", "a conta do arquivo não é um número: 000000A12345"},
        // the engine's CNAB 240 copy (Citibank) and Safra's
        {745, "retorno240.ret", 70, "\xC9", "a conta do arquivo não é um número: 00000001234É"},
        {422, "retorno240.ret", 70, "\xC9", "a conta do arquivo não é um número: 00000001234É"},
        // a branch of three digits: the account from 30
        {41, "retorno.ret", 30, "\xC9", "o código do beneficiário do arquivo não é um número: É12345678"},
        // Sicredi's header document at 32-45: fourteen digits, a CPF after three zeros
        {748, "retorno.ret", 32, "            12", "o CNPJ/CPF do arquivo não tem 14 dígitos: 12"},
        {748, "retorno.ret", 32, "52998224725   ", "o CNPJ/CPF do arquivo não tem 14 dígitos: 52998224725"},
        {748, "retorno.ret", 32, "112223330 0181", "o CNPJ/CPF do arquivo não é um número: 112223330 0181"},
        {748, "retorno.ret", 32, "1122233300018\xC9", "o CNPJ/CPF do arquivo não é um número: 1122233300018É"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numero) + " " + c.bytes);
        qk::test::TempDir dir;
        const auto path = RetornoAlterado(BankDir(c.numero) / c.arquivo, dir / c.arquivo,
                                          [&](auto& r) { r[0].replace(c.pos - 1, std::strlen(c.bytes), c.bytes); });
        TQkBoleto b;
        SetUpBank(b, c.numero);
        b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
        b.LeCedenteRetorno = true;
        const TQkCedente antes = b.Cedente();
        try {
            b.LerRetorno(path);
            ADD_FAILURE() << "lido: conta " << b.Cedente().Conta() << "-" << b.Cedente().ContaDigito << ", convênio "
                          << b.Cedente().Convenio;
        } catch (const std::runtime_error& e) {
            const std::string why = e.what();
            EXPECT_NE(why.find(c.recusa), std::string::npos) << why;
            EXPECT_NE(why.find("linha"), std::string::npos) << why;
            EXPECT_EQ(why.rfind(std::string(c.arquivo) + ": ", 0), 0u) << why;
            EXPECT_TRUE(IsValidUtf8(why)) << why;
        }
        EXPECT_EQ(TodoOCedente(b.Cedente()), TodoOCedente(antes));
    }
}

// A header (or first detail) whose document is blanks names no one, nor, at Sicredi, one of zeros: the
// beneficiary taken from the file keeps its document and the kind that goes with it.
TEST(BankReturns, AFileWithoutADocumentKeepsTheBeneficiarysDocumentAndKind) {
    const struct {
        int numero;
        const char* arquivo;
        size_t linha, pos; // of the fourteen places of the document
        std::string_view enchimentos;
    } casos[] = {
        {748, "retorno.ret", 0, 32, " 0"}, {748, "retorno240.ret", 0, 19, " 0"}, {1, "retorno240.ret", 0, 19, " "},
        {237, "retorno.ret", 1, 4, " "},   {237, "retorno240.ret", 0, 19, " "},
        // Cresol SC/RS takes the beneficiary from its first detail, the kind at 2-3
        {kCresolSCRS, "retorno.ret", 1, 4, " 0"},
    };
    for (const auto& c : casos)
        for (const char fill : c.enchimentos) {
            SCOPED_TRACE(std::to_string(c.numero) + " " + c.arquivo + " \"" + std::string(1, fill) + "\"");
            qk::test::TempDir dir;
            const auto path = RetornoAlterado(BankDir(c.numero) / c.arquivo, dir / c.arquivo, [&](auto& r) {
                r[c.linha].replace(c.pos - 1, 14, std::string(14, fill));
            });
            TQkBoleto b;
            SetUpBank(b, c.numero);
            b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
            b.Cedente().SetTipoInscricao(TQkPessoaCedente::pFisica);
            b.Cedente().SetCNPJCPF("52998224725");
            b.LeCedenteRetorno = true;
            try {
                b.LerRetorno(path);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_EQ(b.Cedente().TipoInscricao(), TQkPessoaCedente::pFisica);
            EXPECT_EQ(b.Cedente().CNPJCPF(), "529.982.247-25");
        }
}

} // namespace

namespace {

// A header whose convênio is blanks or zeros names no other beneficiary: with
// LeCedenteRetorno the beneficiary keeps its own, and the titles are read by it
// (Banco do Brasil cuts its CNAB 240 nosso número by the convênio's length); a
// beneficiary that has none is refused the six-digit file, which would leave it
// one no boleto takes.
TEST(BankReturns, AHeaderWithoutAConvenioKeepsTheBeneficiarysOrIsRefused) {
    struct Case {
        int numero;
        const char* arquivo;
        int pos, size; // the header's convênio
        const char* convenio; // the beneficiary's, where not the bank case's own
    };
    const Case cases[] = {
        {3, "retorno.ret", 41, 6, nullptr},
        {97, "retorno.ret", 41, 6, "654321"},
        {97, "retorno-convenio7.ret", 150, 7, "1234567"},
        {1, "retorno240.ret", 33, 9, nullptr},
        {1, "retorno.ret", 150, 7, nullptr},
    };
    for (const Case& c : cases) {
        for (const char fill : {' ', '0'}) {
            SCOPED_TRACE(std::to_string(c.numero) + " " + c.arquivo + " \"" + std::string(1, fill) + "\"");
            qk::test::TempDir dir;
            const auto path = RetornoAlterado(BankDir(c.numero) / c.arquivo, dir / c.arquivo, [&](auto& r) {
                r[0].replace(static_cast<size_t>(c.pos - 1), static_cast<size_t>(c.size), std::string(c.size, fill));
            });
            auto setUp = [&](TQkBoleto& b) {
                SetUpBank(b, c.numero);
                if (c.convenio) b.Cedente().Convenio = c.convenio;
                b.LayoutRemessa = LayoutDoArquivo(c.arquivo);
                b.LeCedenteRetorno = true;
            };
            auto nossosNumeros = [](const TQkBoleto& b) {
                std::vector<std::string> v;
                for (const auto& t : b.ListadeBoletos()) v.push_back(t->NossoNumero());
                return v;
            };
            TQkBoleto comoVeio;
            setUp(comoVeio);
            comoVeio.LerRetorno(BankDir(c.numero) / c.arquivo);
            TQkBoleto b;
            setUp(b);
            const std::string convenio = b.Cedente().Convenio, codigo = b.Cedente().CodigoCedente;
            ASSERT_FALSE(convenio.empty());
            b.LerRetorno(path);
            EXPECT_EQ(b.Cedente().Convenio, convenio);
            EXPECT_EQ(b.Cedente().CodigoCedente, codigo);
            EXPECT_FALSE(b.ListadeBoletos().empty());
            EXPECT_EQ(nossosNumeros(b), nossosNumeros(comoVeio));
            if (c.size != 6) continue; // a beneficiary without a convênio reads the six-digit header

            TQkBoleto semConvenio;
            setUp(semConvenio);
            semConvenio.Cedente().Convenio.clear();
            try {
                semConvenio.LerRetorno(path);
                ADD_FAILURE() << "lido: convênio \"" << semConvenio.Cedente().Convenio << "\"";
            } catch (const std::runtime_error& e) {
                const std::string why = e.what();
                EXPECT_NE(why.find("convênio"), std::string::npos) << why;
                EXPECT_NE(why.find("Linha "), std::string::npos) << why;
            }
            EXPECT_TRUE(semConvenio.Cedente().Convenio.empty());
        }
    }
}

} // namespace

namespace {

// The base CNAB 400 return names the account from 30 up to 36: a bank whose
// account is longer (Mercantil's ten digits, Citibank's twelve) is not carried
// there, its seu número starting at 38. Taken with its beneficiary, such a
// return leaves the account as it was, whatever the seu número holds.
TEST(BankReturns, TheBaseReturnReadsNoAccountAcrossTheSeuNumero) {
    struct Case {
        int numero;
        const char* seuNumero; // at 38-62
    };
    const Case cases[] = {{389, "SEU-1"}, {389, "9876543210"}, {745, "SEU-1"}, {745, "9876543210"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numero) + " " + c.seuNumero);
        qk::test::TempDir dir;
        const auto path = RetornoAlterado(BankDir(c.numero) / "retorno.ret", dir / "retorno.ret", [&](auto& r) {
            for (size_t i = 1; i + 1 < r.size(); ++i) r[i].replace(37, 25, PadRight(c.seuNumero, 25));
        });
        TQkBoleto b;
        SetUpBank(b, c.numero);
        b.LayoutRemessa = TQkLayoutRemessa::c400;
        b.LeCedenteRetorno = true;
        const std::string conta = b.Cedente().Conta() + "-" + b.Cedente().ContaDigito;
        b.LerRetorno(path);
        EXPECT_EQ(b.Cedente().Conta() + "-" + b.Cedente().ContaDigito, conta);
        ASSERT_FALSE(b.ListadeBoletos().empty());
        EXPECT_EQ(Trim(b.ListadeBoletos()[0]->SeuNumero), c.seuNumero);
    }
}

} // namespace
