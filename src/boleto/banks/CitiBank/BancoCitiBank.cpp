#include "boleto/banks/CitiBank/BancoCitiBank.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// Movement codes; any other kind, a registration among them, writes "01".
constexpr std::array<OcorrenciaRow, 6> kCitiRemessa{{
    {K::RemessaBaixar, "02", {}},
    {K::RemessaConcederAbatimento, "04", {}},
    {K::RemessaAlterarVencimento, "06", {}},
    {K::RemessaConcederDesconto, "07", {}},
    {K::RemessaProtestar, "09", {}},
    {K::RemessaSustarProtesto, "11", {}},
}};

std::string CitiEndereco(const TQkSacado& s) {
    return Trim(s.Logradouro + (s.Numero.empty() ? std::string() : ", " + s.Numero));
}
// No guarantor document: kind "0".
std::string CitiTipoAvalista(const TQkSacadoAvalista& a) {
    return OnlyDigits(a.CNPJCPF).find_first_not_of('0') == std::string::npos ? "0" : CodigoPessoa(a.Pessoa, "9");
}
std::string CitiNossoNumero(TQkBancoClass& banco, const TQkTitulo& t) {
    return t.NossoNumero() + banco.CalcularDigitoNossoNumero(t);
}

// The beneficiary in both headers, from position AT (33 in the file header,
// 34 in the batch's): its code, no branch, the account without digits.
#define QK_CITI_EMPRESA(AT)                                                                                   \
    QK_R_DO_CEDENTE(CodigoCedente, Text, "codigo do cedente", AT, 20, C(r).CodigoCedente),                   \
        QK_R_CONST("agencia", AT + 20, 5, "00000"),                                                          \
        QK_R_BLANKS(AT + 25, 1), QK_R_CONTA("conta", AT + 26, 12, "na remessa CNAB 240"), \
        QK_R_BLANKS(AT + 38, 2)

constexpr auto kCitiHeaderArquivoRows = std::to_array<RemessaField>({
    QK_CITI_EMPRESA(33),
    QK_R_BLANKS(172, 69),
});

constexpr auto kCitiHeaderLoteRows = std::to_array<RemessaField>({
    QK_CITI_EMPRESA(34),
    QK_R_CONST("numero da remessa", 184, 8, "00000000"),
});
#undef QK_CITI_EMPRESA

constexpr auto kCitiSegmentoPRows = std::to_array<RemessaField>({
    QK_R_CONST("agencia", 18, 5, "00000"),
    QK_R_BLANKS(23, 1),
    QK_R_BLANKS(36, 2),
    Propria(QK_R_TEXT("nosso numero", 38, 12, CitiNossoNumero(r.banco, T(r)))),
    Propria(QK_R_BLANKS(50, 8)),
    QK_R_CONST("tipo de documento", 60, 1, " "),
    QK_R_BLANKS(62, 1),
    QK_R_TEXT("numero do documento", 63, 10, T(r).NumeroDocumento),
    QK_R_BLANKS(73, 5),
    // every title's interest an amount a day, every discount a fixed amount up to its date
    Propria(QK_R_CONST("codigo dos juros", 118, 1, "1")),
    Propria(QK_R_CONST("codigo do desconto", 142, 1, "1")),
    QK_R_TEXT("uso da empresa", 196, 25, T(r).NumeroDocumento),
    // 100 days or more do not fit: refused
    QK_R_NUMBER("dias de protesto", 222, 2,
                T(r).ProtestoAposVencimento() ? std::to_string(DaysBetween(T(r).Vencimento(), T(r).DataProtesto())) : "0"),
    QK_R_BLANKS(225, 3),
});

constexpr auto kCitiSegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do sacado", 18, 1, CodigoPessoa(T(r).Sacado.Pessoa, "9")),
    QK_R_TEXT("endereco do sacado", 74, 40, CitiEndereco(T(r).Sacado)),
    QK_R_NUMBER("CEP do sacado", 129, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_CONST("bancos correspondentes", 210, 9, "000000000"),
    QK_R_BLANKS(219, 22),
});


// "3", the carteira, the conta cosmos from its second digit, the nosso número and its digit. The
// cosmos, the account and its digit in ten digits, is read as typed, not as the account is held in the
// twelve places of the remittance: a cosmos whose first digit is not 0 would give another account's barcode.
constexpr auto kCitiCampoLivre = std::to_array<RemessaField>({
    QK_R_CONST("produto", 1, 1, "3"),
    QK_L_EXATO("carteira", 2, 3, PadLeft(T(r).Carteira(), largura, '0')),
    QK_L_CONTA_E_DIGITO(5, 9),
    QK_L_EXATO("nosso numero", 14, 12, CitiNossoNumero(r.banco, T(r)).substr(0, largura)),
});
static_assert(layout::Tiles(kCitiCampoLivre, 25));
// The agency the boleto prints, in the five places of the remittance's.
constexpr auto kCitiAgenciaImpressa = std::to_array<RemessaField>({
    QK_L_DO_CEDENTE(Agencia, "agencia", 1, 5, r.banco.AgenciaInteira(largura, "no boleto")),
});
} // namespace

constexpr layout::CampoLivre TQkBancoCitiBank::kCampoLivre{.campos = kCitiCampoLivre, .boleto = kCitiAgenciaImpressa};

// Segment P writes 03 for a duplicata, and 99, which names no espécie, for any other.
constexpr EspecieRow kCitiEspecies240[] = {{"DM", "03"}, {"DMI", "03"}};
// The CNAB 240 headers and the CNAB 400 return's header carry it; left blank, the account stands for it.
constexpr NecessidadeBanco kNecessidadesCiti[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Cedente", .minimo = 1, .obrigatorio = false},
};

// Segment P's discount date.
std::string TQkBancoCitiBank::TextoDataDesconto(const DateFieldArgs& a) const { return DataNoFormato(a, a.titulo.ValorDesconto > Money() ? a.titulo.Vencimento() : DateTime()); }

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
constexpr layout::Registros240 TQkBancoCitiBank::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kCitiHeaderArquivoRows},
    .headerLote = {layout::cnab240::kLotHeader, kCitiHeaderLoteRows},
    .p = {layout::cnab240::kSegmentP, kCitiSegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, kCitiSegmentoQRows},
};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoCitiBank{
    .tipo = TQkTipoCobranca::cobCitiBank, .numero = 745, .make = &Fabrica<TQkBancoCitiBank>, .remessa240 = true,
    .retorno400 = true, .retorno240 = true, .semDigitoConta = true, .semDigitoAgencia = true,
    .nomeNaTela = "Citibank", .necessidades = kNecessidadesCiti,
    .especies240 = kCitiEspecies240, .tamanhoAgencia = 5, .tamanhoConta = 12, .tamanhoCarteira = 3};

TQkBancoCitiBank::TQkBancoCitiBank(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    EscreveSegmentoR240 = QuandoSegmentoR::Nunca;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 30;
    DensidadeGravacao = "01600";
    Digito = 5;
    Nome = "CITIBANK";
    TamanhoMaximoNossoNum = 11;
    Codigos.remessa = {{}, {}, kCitiRemessa};
}

// The digit weighs the nosso número alone.
std::string TQkBancoCitiBank::BaseDigitoNossoNumero(const TQkTitulo& t) { return t.NossoNumero(); }

std::string TQkBancoCitiBank::CampoLivre(const TQkTitulo& t) { return EscreveCampoLivre(kCitiCampoLivre, t); }

std::string TQkBancoCitiBank::TextoNossoNumero(const TQkTitulo& t) {
    return t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TQkBancoCitiBank::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    const std::string agenciaDigito = Trim(c.AgenciaDigito), contaDigito = Trim(c.ContaDigito);
    return AgenciaInteira(layout::LarguraDe(kCampoLivre.boleto, layout::DoCedente::Agencia), "no boleto") +
           (agenciaDigito.empty() ? "" : "-" + c.AgenciaDigito) + "/" + c.Conta() +
           (contaDigito.empty() ? "" : "-" + c.ContaDigito);
}

std::string TQkBancoCitiBank::CodigoCaracTitulo(const TQkTitulo&) const { return Cedente().Modalidade.substr(0, 1); }

std::string TQkBancoCitiBank::CodigoTipoAvalista(const TQkTitulo& t) const {
    return CitiTipoAvalista(t.Sacado.SacadoAvalista);
}

// The interest takes no date of its own.
std::string TQkBancoCitiBank::TextoDataMoraJuros(const DateFieldArgs& a) const { return DataNoFormato(a, {}); }

std::string TQkBancoCitiBank::CodigoResponEmissao(const TQkTitulo&) const {
    return Cedente().ResponEmissao == TQkResponEmissao::tbBancoEmite ? "1" : "2";
}

std::string TQkBancoCitiBank::CodigoProtesto240(const TQkTitulo& t) const { return t.ProtestoAposVencimento() ? "1" : "3"; }

} // namespace qk::boleto
