#include "boleto/banks/BRB/BancoBRB.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/CodeRows.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace qk::boleto {

namespace {

// The convênio the bank takes: four characters, the places its detail's row carries it in.
constexpr int kConvenioBRB = 4;

// A one-character field of the key must be a digit, or the key's digits would be wrong.
std::string BrbDigito(const std::string& valor, std::string_view campo) {
    if (!IsDigits(valor))
        throw std::runtime_error("O campo " + std::string(campo) + " deve ser um dígito: \"" + valor + "\"");
    return valor;
}

// Six digits of nosso número: a longer one would be cut and collide with another title's.
std::string BrbNossoNumero(const TQkTitulo& t) {
    const std::string nn = Trim(t.NossoNumero());
    if (nn.empty()) throw std::runtime_error(NomeDoTitulo(t) + ": nosso número não informado");
    if (!IsDigits(nn))
        throw std::runtime_error(NomeDoTitulo(t) + ": o nosso número deve ter só dígitos: " + nn);
    const size_t primeiro = nn.find_first_not_of('0');
    const std::string significativo = primeiro == std::string::npos ? "" : nn.substr(primeiro);
    if (significativo.size() > 6)
        throw std::runtime_error(NomeDoTitulo(t) + ": o nosso número " + significativo +
                                 " tem mais de 6 dígitos");
    return ZerosAEsquerda(significativo, 6);
}

using namespace layout::nomes_remessa;

// The modality whole in its places (one longer only by leading zeros taken at the width), never cut.
std::string BrbModalidade(const Remessa& r, int largura, std::string_view onde) {
    return Trim(C(r).Modalidade).empty() ? std::string() : r.banco.ModalidadeInteira(static_cast<size_t>(largura), onde);
}

// The key before its two check digits: zeros, the agency, the account and its digit, the modality, the
// nosso número and the bank's number.
constexpr auto kBrbChave = std::to_array<RemessaField>({
    QK_R_ZEROS(1, 3),
    QK_L_AGENCIA(4, 3),
    QK_L_CONTA(7, 6),
    QK_L_DO_CEDENTE(DigitoConta, "digito da conta", 13, 1, BrbDigito(C(r).ContaDigito.empty() ? std::string("0") : C(r).ContaDigito, "Dígito da Conta")),
    QK_L_DO_CEDENTE(Modalidade, "modalidade", 14, 1, BrbDigito(BrbModalidade(r, largura, "no código de barras"), "Modalidade")),
    QK_L_EXATO("nosso numero", 15, 6, BrbNossoNumero(T(r))),
    QK_R_CONST("banco", 21, 3, "070"),
});
static_assert(layout::Tiles(kBrbChave, 23));


constexpr auto kBrbEspecies = std::to_array<EspecieRow>({{"DM", "21"}, {"NP", "22"}, {"RC", "25"}, {"DP", "31"}});

std::string BrbTipoPagador(const TQkTitulo& t) {
    switch (t.Sacado.Pessoa) {
    case TQkPessoa::pFisica: return "1";
    case TQkPessoa::pJuridica: return "2";
    default: return "9";
    }
}

// The convênio whole in its row's places: a longer one is refused, never cut to another.
std::string BrbConvenio(const TQkCedente& c, int largura) {
    if (Trim(c.Convenio).empty()) return "0050";
    if (Utf8Length(c.Convenio) > largura)
        throw std::runtime_error("O Convênio " + Trim(c.Convenio) + " do BRB não cabe na remessa: ele tem até " +
                                 std::to_string(largura) + " caracteres.");
    return c.Convenio;
}

// Modalities 1 and 2 send the printed nosso número (one that is not a number counts as 1); others send zeros.
std::string BrbCampoNossoNumero(const Remessa& r) {
    const std::string m = Trim(C(r).Modalidade);
    const bool numero = !m.empty() && m.size() < 10 && IsDigits(m);
    const int modalidade = numero ? std::stoi(m) : 1;
    if (modalidade != 1 && modalidade != 2) return std::string(12, '0');
    return r.banco.TextoNossoNumero(T(r));
}

// The two instruction slots, each a code and its days: interest and fine first, then the
// payment limit and the protest in the first slot still free. The title keeps its own.
struct BrbInstrucoes {
    std::string codigo[2], dias[2];
};

BrbInstrucoes BrbInstrucoesDe(const TQkTitulo& t) {
    BrbInstrucoes i{{t.ValorMoraJuros > Money() ? "01" : "00", t.PercentualMulta > 0 ? "03" : "00"}, {"00", "00"}};
    const auto ocupar = [&i](const std::string& codigo, int64_t dias) {
        for (int s = 0; s < 2; ++s)
            if (Trim(i.codigo[s]) == "00") {
                i.codigo[s] = codigo;
                // over 99 days the field refuses it rather than keep two of its digits
                i.dias[s] = std::to_string(dias);
                return;
            }
    };
    if (!t.DataLimitePagto.IsEmpty())
        ocupar(t.DataLimitePagto.Date() == t.Vencimento().Date() ? "13" : "94",
               DaysBetween(t.Vencimento(), t.DataLimitePagto));
    if (!t.DataProtesto().IsEmpty() && t.DataProtesto() > t.Vencimento())
        ocupar("09", t.TipoDiasProtesto() == 0 ? DaysBetween(t.Vencimento(), t.DataProtesto()) : t.DiasDeProtesto());
    return i;
}

std::string BrbEndereco(const TQkSacado& s) { return s.Logradouro + ", " + s.Numero + " " + s.Complemento; }

std::string BrbMulta(const TQkTitulo& t) { return std::to_string(std::llround(t.PercentualMulta * 100)); }

constexpr auto kBrbHeader400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 9, "DCB001075"),
    QK_R_AGENCIA("agencia", 10, 3, "na remessa CNAB 400"),
    QK_R_CONTA("conta", 13, 6, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 19, 1, r.banco.TextoDigitoConta()),
    QK_R_NUMBER("data de gravacao", 20, 8, FormatDateTime("yyyymmdd", r.boleto.Agora())),
    QK_R_NUMBER("hora de gravacao", 28, 6, FormatDateTime("hhnnss", r.boleto.Agora())),
    QK_R_NUMBER("quantidade de registros", 34, 6, std::to_string(r.boleto.ListadeBoletos().size() + 1)),
});

// Its texts upper-cased accents included, as the bank reads them.
constexpr auto kBrbDetalhe400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 2, "01"),
    QK_R_AGENCIA("agencia", 3, 3, "na remessa CNAB 400"),
    QK_R_CONTA("conta", 6, 6, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 12, 1, r.banco.TextoDigitoConta()),
    QK_R_TEXT("CNPJ/CPF do pagador", 13, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 27, 35, UpperCase(T(r).Sacado.NomeSacado)),
    QK_R_TEXT("endereco do pagador", 62, 35, UpperCase(BrbEndereco(T(r).Sacado))),
    QK_R_TEXT("cidade do pagador", 97, 15, UpperCase(T(r).Sacado.Cidade)),
    QK_R_TEXT("UF do pagador", 112, 2, UpperCase(T(r).Sacado.UF)),
    QK_R_NUMBER_RIGHT("CEP do pagador", 114, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("tipo do pagador", 122, 1, BrbTipoPagador(T(r))),
    QK_R_TEXT("seu numero", 123, 13, UpperCase(T(r).SeuNumero)),
    QK_R_DO_CEDENTE(Modalidade, Text, "modalidade", 136, 1,
                    C(r).Modalidade.empty() ? std::string(" ") : BrbModalidade(r, largura, "na remessa CNAB 400")),
    QK_R_DATE8("data do documento", 137, T(r).DataDocumento),
    QK_R_NUMBER("especie", 145, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_CONST("fixo", 147, 7, "0002070"),
    QK_R_DO_CEDENTE(Convenio, Text, "convenio", 154, 4, BrbConvenio(C(r), largura)),
    QK_R_BLANKS(158, 30),
    QK_R_DATE8("vencimento", 188, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 196, 14, T(r).ValorDocumento()),
    QK_R_NUMBER("nosso numero", 210, 12, BrbCampoNossoNumero(r)),
    QK_R_NUMBER("codigo de juros", 222, 2, T(r).ValorMoraJuros > Money() ? "50" : "00"),
    QK_R_AMOUNT("juros de mora", 224, 14, T(r).ValorMoraJuros),
    QK_R_AMOUNT("abatimento", 238, 14, T(r).ValorAbatimento),
    QK_R_NUMBER("codigo do desconto", 252, 2, T(r).ValorDesconto > Money() ? "53" : "00"),
    QK_R_DATE8("data do desconto", 254, T(r).ValorDesconto > Money() ? T(r).DataDesconto : DateTime()),
    QK_R_AMOUNT("valor do desconto", 262, 14, T(r).ValorDesconto),
    QK_R_NUMBER("primeira instrucao", 276, 2, BrbInstrucoesDe(T(r)).codigo[0]),
    QK_R_NUMBER("dias da primeira instrucao", 278, 2, BrbInstrucoesDe(T(r)).dias[0]),
    QK_R_NUMBER("segunda instrucao", 280, 2, BrbInstrucoesDe(T(r)).codigo[1]),
    QK_R_NUMBER("dias da segunda instrucao", 282, 2, BrbInstrucoesDe(T(r)).dias[1]),
    QK_R_NUMBER("percentual da multa", 284, 5, BrbMulta(T(r))),
    QK_R_TEXT("nome do beneficiario", 289, 40, UpperCase(C(r).Nome)),
    QK_R_BLANKS(329, 72),
});


} // namespace

namespace {
// What the bank takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesBRB[] = {
    {.campo = CampoBanco::Modalidade, .rotulo = "Modalidade", .minimo = 1, .obrigatorio = false},
    {.campo = CampoBanco::Convenio, .rotulo = "Convênio", .minimo = kConvenioBRB, .maximo = kConvenioBRB,
     .obrigatorio = false},
};
} // namespace

constexpr layout::CampoLivre TQkBancoBRB::kCampoLivre{kBrbChave};

constexpr layout::Registro400 kBrbTitulo400[] = {{.registro = {.campos = kBrbDetalhe400}}};
// Its header is 39 places long.
constexpr layout::Registros400 TQkBancoBRB::kRegistros400{.header = {.campos = kBrbHeader400, .tamanho = 39},
                                                          .titulo = kBrbTitulo400};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoBRB{
    .tipo = TQkTipoCobranca::cobBRB, .numero = 70, .make = &Fabrica<TQkBancoBRB>, .remessa400 = true,
    .retorno400 = true, 
    .nomeNaTela = "BRB", .necessidades = kNecessidadesBRB,
    .especies400 = kBrbEspecies, .tamanhoAgencia = 3, .tamanhoConta = 6, .tamanhoCarteira = 3};

TQkBancoBRB::TQkBancoBRB(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    Digito = 1;
    Nome = "BRB";
    TamanhoMaximoNossoNum = 12;
}

std::string TQkBancoBRB::MontarChave(const TQkTitulo& t) {
    if (Trim(Cedente().Modalidade).empty())
        throw std::runtime_error("Campo Modalidade não informado, impossivel continuar.");
    const std::string base = EscreveCampoLivre(kBrbChave, t);
    return base + DigitosMod10Mod11(base, "chave do BRB");
}

std::string TQkBancoBRB::CampoLivre(const TQkTitulo& t) { return MontarChave(t); }

// The modality, the six digits of nosso número, the bank and the two check digits.
std::string TQkBancoBRB::TextoNossoNumero(const TQkTitulo& t) { return MontarChave(t).substr(13, 12); }

// The account grouped by thousands: 123456 is "123.456".
std::string TQkBancoBRB::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    const std::string conta = Trim(c.Conta());
    if (conta.empty() || conta.size() > 15 || !IsDigits(conta))
        throw std::runtime_error("O campo Conta deve ter só dígitos: \"" + c.Conta() + "\"");
    const std::string numero = FormatFloat("000,000", static_cast<double>(std::stoll(conta)));
    return "000-" + AgenciaInteira(layout::LarguraDe(kBrbChave, layout::DoCedente::Agencia), "no boleto") + "." + numero + "-" + PrimeiroOu(c.ContaDigito, '0');
}

} // namespace qk::boleto
