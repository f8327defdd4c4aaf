#include "boleto/banks/UnicredES/BancoUnicredES.h"
#include "boleto/banks/UnicredRS/BancoUnicredRS240.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/MotivosConvenio.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;


// Layout 944 goes under the short name (and its batch under version 44).
std::string UnicredESNomeDoLayout(const TQkBancoClass& b) {
    return b.LayoutVersaoLote == 944 ? std::string("UNICRED") : b.Nome;
}

const TQkBancoUnicredES& UnicredESBanco(const Remessa& r) { return static_cast<const TQkBancoUnicredES&>(r.banco); }

std::string UnicredESCodigoMora400(const TQkTitulo& t) {
    if (!(t.ValorMoraJuros > Money())) return "5";
    switch (t.CodigoMoraJuros) {
    case 0: return "1";
    case 1: return "2";
    case 3: return "3";
    case 4: return "4";
    default: return "5";
    }
}

// A discount date before 2000 is no date to the bank.
DateTime UnicredESDataDesconto(const TQkTitulo& t) {
    return t.DataDesconto < DateTime::FromDate(2000, 1, 1) ? DateTime() : t.DataDesconto;
}

constexpr auto kUnicredESDetalhe400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_AGENCIA("agencia", 2, 5, "na remessa CNAB 400"),
    QK_R_DIGITO_AGENCIA(Number, "digito da agencia", 7, 1, C(r).AgenciaDigito),
    QK_R_CONTA("conta", 8, 12, "na remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 20, 1, C(r).ContaDigito),
    QK_R_CONST("zero", 21, 1, "0"),
    QK_R_NUMBER("carteira", 22, 3, OnlyDigits(T(r).Carteira())),
    QK_R_ZEROS(25, 13),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_NUMBER("banco", 63, 3, std::to_string(r.banco.Numero)),
    QK_R_CONST("zeros", 66, 2, "00"),
    QK_R_BLANKS(68, 25),
    QK_R_CONST("zero", 93, 1, "0"),
    QK_R_TEXT("codigo da multa", 94, 1, r.banco.TextoCodigoMulta(T(r))),
    QK_R_NUMBER("multa", 95, 10, UnicredESBanco(r).ValorMulta(T(r))),
    QK_R_TEXT("codigo dos juros", 105, 1, UnicredESCodigoMora400(T(r))),
    QK_R_CONST("N", 106, 1, "N"),
    QK_R_BLANKS(107, 2),
    QK_R_NUMBER("ocorrencia", 109, 2, layout::ComandoRemessa(r)),
    QK_R_TEXT("seu numero", 111, 10, T(r).SeuNumero),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_ZEROS(140, 10),
    QK_R_TEXT("codigo do desconto", 150, 1, T(r).IndicadorDesconto ? "1" : "0"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_CONST("zero", 157, 1, "0"),
    QK_R_TEXT("codigo de protesto", 158, 1,
              T(r).ProtestoComDias() ? r.banco.TextoCodigoNegativacao(T(r)) : std::string("3")),
    // over 99 days is refused, never cut to two digits
    QK_R_NUMBER("dias de protesto", 159, 2,
                T(r).ProtestoComDias() ? std::to_string(T(r).DiasDeProtesto()) : std::string()),
    QK_R_AMOUNT("juros", 161, 13, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174, UnicredESDataDesconto(T(r))),
    QK_R_AMOUNT("desconto", 180, 13, T(r).ValorDesconto),
    QK_R_NUMBER("nosso numero e digito", 193, 11, layout::cnab240::NossoNumeroEDigito(r)),
    QK_R_CONST("zeros", 204, 2, "00"),
    QK_R_AMOUNT("abatimento", 206, 13, layout::ComandoRemessa(r) == "04" ? T(r).ValorAbatimento : Money()),
    QK_R_PAGADOR400,
    QK_R_TEXT("endereco do pagador", 275, 40, LogradouroNumero(T(r).Sacado)),
    QK_R_TEXT("bairro do pagador", 315, 12, T(r).Sacado.Bairro),
    QK_R_TEXT("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do pagador", 335, 20, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 355, 2, T(r).Sacado.UF),
    QK_R_BLANKS(357, 38),
    QK_R_SEQ,
});


std::string UnicredESVersaoLote240(const Remessa& r) {
    return std::to_string(r.banco.LayoutVersaoLote == 944 ? 44 : r.banco.LayoutVersaoLote);
}

constexpr auto kUnicredESHeaderArquivo240Rows = std::to_array<RemessaField>({
    QK_R_BLANKS(33, 20),
    QK_R_DIGITO_AGENCIA(Number, "digito da agencia", 58, 1, r.banco.TextoDigitoAgencia()),
    // a code longer than its field is refused, never cut
    QK_R_DO_CEDENTE(CodigoCedente, Number, "codigo do beneficiario", 59, 14, Trim(r.banco.ContaCorrente240())),
    QK_R_TEXT("nome do banco", 103, 30, UnicredESNomeDoLayout(r.banco)),
    QK_R_CONST("zeros", 172, 3, "000"),
    QK_R_CONST("uso da empresa", 175, 17, "REMESSA-PRODUCAO "),
    QK_R_BLANKS(192, 49),
});

constexpr auto kUnicredESHeaderLote240Rows = std::to_array<RemessaField>({
    QK_R_NUMBER("versao do lote", 14, 3, UnicredESVersaoLote240(r)),
    QK_R_BLANKS(34, 20),
    QK_R_DIGITO_AGENCIA(Number, "digito da agencia", 59, 1, r.banco.TextoDigitoAgencia()),
    QK_R_CONTA("conta", 60, 13, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 73, 1, r.banco.TextoDigitoConta()),
    QK_R_CONST("zeros", 208, 2, "00"),
    QK_R_BLANKS(210, 31),
});


// The command codes where the layouts differ; the standard ones are taken after these,
// any other kind is "01".
constexpr auto kUnicredESRemessa400 = std::to_array<OcorrenciaRow>({
    {K::RemessaSustarProtestoEManterEmCarteira, "11", {}},
    {K::RemessaAlterarSeuNumero, "22", {}},
    {K::RemessaAlterarDadosPagador, "23", {}},
    {K::RemessaSustarProtestoEBaixar, "25", {}},
    {K::RemessaProtestarAutomaticamente, "26", {}},
    {K::RemessaAlteracaoDeStatusDesconto, "40", {}},
});
// A command code read back names one kind in either layout.
const OcorrenciaTable kUnicredESRemessaLida{.comum = kUnicredESRemessa400, .padrao400 = kRemessaPadrao,
                                            .padrao240 = kRemessaPadrao};

// The return codes, alike in both layouts.
constexpr auto kUnicredESRetorno = std::to_array<OcorrenciaRow>({
    {K::RetornoLiquidadoEmCartorio, "01", "01-Título Protestado Pago em Cartório"},
    {K::RetornoRegistroConfirmado, "02", "02-Instrução Confirmada"},
    {K::RetornoInstrucaoRejeitada, "03", "03-Instrução Rejeitada"},
    {K::RetornoSustadoJudicial, "04", "04-Título protestado sustado judicialmente"},
    {K::RetornoLiquidado, "06", "06-Liquidação Normal"},
    {K::RetornoLiquidacaoEmCondicionalEmCartorioComChequeDoProprioDevedor, "07",
     "07-Título Liquidado em Cartório Com Cheque do Próprio Devedor"},
    {K::RetornoTituloProtestadoSustadoJudicialmenteEmDefinitivo, "08",
     "08-Título Protestado Sustado Judicialmente em Definitivo"},
    {K::RetornoLiquidacaoDeTituloDescontado, "09", "09-Liquidação de Título Descontado"},
    {K::RetornoProtestado, "10", "10-Protesto Solicitado"},
    {K::RetornoProtestoEmCartorio, "11", "11-Protesto em Cartório"},
    {K::RetornoSustacaoSolicitada, "12", "12-Sustação Solicitada"},
    {K::RetornoTituloUtilizadoComoGarantiaEmOperacaoDeDesconto, "13",
     "13-Título Utilizado Como Garantia em Operação de Desconto"},
    {K::RetornoTituloDescontavelComDesistenciaDeGarantiaEmOperacaoDeDesconto, "14",
     "14-Título Com Desistência de Garantia em Operação de Desconto"},
});

// The reasons go by their code alone, whatever the occurrence.
constexpr auto kUnicredESMotivos = std::to_array<MotivoTexto>({
    {0, "00 – Sem Tipo de Instrução Origem a informar"},
    {1, "01 - Remessa"},
    {2, "02 - Pedido de Baixa"},
    {4, "04 - Concessão de Abatimento"},
    {5, "05 - Cancelamento de Abatimento"},
    {6, "06 - Alteração de vencimento"},
    {8, "08 - Alteração de Seu Número"},
    {9, "09 – Protestar"},
    {10, "10 - Baixa por Decurso de Prazo – Solicitação CIP"},
    {11, "11 - Sustar Protesto e Manter em Carteira"},
    {25, "25 - Sustar Protesto e Baixar Título"},
    {26, "26 – Protesto automático"},
    {31, "31 - Alteração de outros dados (Alteração de dados do pagador)"},
    {40, "40 - Alteração de Carteira"},
});

constexpr NecessidadeBanco kNecessidadesUnicredES[] = {kCodigoCedenteUnicred};
} // namespace

// Its own headers and Unicred RS's segments, laid for this class's own slots.
constexpr layout::Registros240 TQkBancoUnicredES::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kUnicredESHeaderArquivo240Rows},
    .headerLote = {layout::cnab240::kLotHeader, kUnicredESHeaderLote240Rows},
    .p = TQkBancoUnicredRS::kRegistros240.p,
    .q = TQkBancoUnicredRS::kRegistros240.q,
    .r = TQkBancoUnicredRS::kRegistros240.r,
};

// The base header, layout 944 under the short name.
constexpr auto kUnicredESHeader400Rows = std::to_array<RemessaField>({
    QK_R_TEXT("nome do banco", 80, 15, UnicredESNomeDoLayout(r.banco)),
});
constexpr layout::Registro400 kUnicredESTitulo[] = {{.registro = {.campos = kUnicredESDetalhe400}}};
constexpr layout::Registros400 TQkBancoUnicredES::kRegistros400{
    .header = {.base = layout::cnab400::kHeader, .campos = kUnicredESHeader400Rows}, .titulo = kUnicredESTitulo};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoUnicredES{
    .tipo = TQkTipoCobranca::cobUnicredES, .numero = 136, .make = &Fabrica<TQkBancoUnicredES>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true,
 
    .nomeNaTela = "Unicred ES", .feminino = true, .necessidades = kNecessidadesUnicredES,
    .tamanhoCarteira = 2};

TQkBancoUnicredES::TQkBancoUnicredES(const OrigemDoLayout& origem) : TQkBancoUnicredRS(origem) {
    // not completed from an account digit of two characters: the details refuse one, and a refused
    // file leaves the beneficiary as it was
    DigitoAgenciaContaDaConta240 = false;
    Digito = 8;
    Nome = "UNICRED DO BRASIL";
    TamanhoMaximoNossoNum = 10;
    IdentificacaoSistema = "000";
    CodigosMoraAceitos = "125";
    MultiplicadorFinalNN = 9;
    LayoutVersaoArquivo = 85;
    LayoutVersaoLote = 44;
    Codigos.remessa = {kUnicredESRemessa400, RemessaUnicred240(), {}, kRemessaPadrao, kRemessaPadrao};
    Codigos.retorno = {{}, {}, kUnicredESRetorno};
}

std::string TQkBancoUnicredES::CodigoMotivoRejeicaoDescricao(OccurrenceKind, int motivo) const {
    return std::string(
        codes::Column(motivo, kUnicredESMotivos, &MotivoTexto::text, std::string_view("XX – Evento Não Mapeado")));
}

// The digit is over the number alone, without the carteira.
std::string TQkBancoUnicredES::BaseDigitoNossoNumero(const TQkTitulo& t) { return t.NossoNumero(); }

std::string TQkBancoUnicredES::TextoNossoNumero(const TQkTitulo& t) {
    return t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

OccurrenceKind TQkBancoUnicredES::CodOcorrenciaRemessaToTipo(int codigo) const {
    return KindOfCode(kUnicredESRemessaLida, LayoutArquivo(), TwoDigits(codigo), K::RemessaRegistrar);
}

// No fine is code 3; a fine given as an amount goes under code 1, whatever code the
// title holds, and the title itself is left as it is.
std::string TQkBancoUnicredES::TextoCodigoMulta(const TQkTitulo& t) const {
    if (!(t.PercentualMulta > 0)) return "3";
    return t.MultaValorFixo ? "1" : TQkBancoUnicredRS::TextoCodigoMulta(t);
}

// A fine given as an amount is that amount, not a share of the title read as a percentage.
std::string TQkBancoUnicredES::ValorMulta(const TQkTitulo& t) const {
    if (t.MultaValorFixo && t.PercentualMulta > 0) return CentsText(Money::FromDouble(t.PercentualMulta));
    return TQkBancoUnicredRS::ValorMulta(t);
}

// Code 5 charges no interest, so none is sent with it.
std::string TQkBancoUnicredES::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const {
    if (TextoCodigoMora(t) == "5") return std::string(static_cast<size_t>(tamanho), '0');
    return TQkBancoUnicredRS::TextoValorMoraJuros(tamanho, t);
}

// The stored carteira of two digits; a longer one is refused by its field.
std::string TQkBancoUnicredES::Carteira240(const TQkTitulo& t) const { return t.Carteira(); }
std::string TQkBancoUnicredES::CodigoProtesto240(const TQkTitulo& t) const { return TextoCodigoNegativacao(t); }

} // namespace qk::boleto
