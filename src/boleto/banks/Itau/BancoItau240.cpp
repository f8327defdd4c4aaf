// Itaú's CNAB 240 headers and segments P, Q and R (R for a registration, 31
// and 49); the trailers are the engine's.

#include "boleto/banks/Itau/BancoItau.h"

#include "boleto/Boleto.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

TQkBancoItau& Itau240Bank(const Remessa& r) { return static_cast<TQkBancoItau&>(r.banco); }

// The headers' account block: the account zero-filled, a blank, and the account's digit ("0" without one).
#define QK_ITAU240_CONTA(POS)                                                                                \
    QK_R_CONTA("conta", POS, 12, "nos cabeçalhos da remessa CNAB 240"), QK_R_BLANKS((POS) + 12, 1),          \
        QK_R_DIGITO_CONTA(Number, "digito da conta", (POS) + 13, 1, Trim(C(r).ContaDigito))

// No convênio and no branch digit in either header.
constexpr auto kItau240HeaderArquivoRows = std::to_array<RemessaField>({
    QK_R_BLANKS(33, 20),
    QK_R_BLANKS(58, 1),
    QK_ITAU240_CONTA(59),
    QK_R_BLANKS(172, 54),
    QK_R_CONST("zeros", 226, 3, "000"),
    QK_R_BLANKS(229, 12),
});

constexpr auto kItau240HeaderLoteRows = std::to_array<RemessaField>({
    QK_R_BLANKS(34, 20),
    QK_R_BLANKS(59, 1),
    QK_ITAU240_CONTA(60),
});
#undef QK_ITAU240_CONTA

constexpr auto kItau240SegmentoPRows = std::to_array<RemessaField>({
    QK_R_CONST("zero", 18, 1, "0"),
    QK_R_AGENCIA("agencia", 19, 4, "na remessa CNAB 240"),
    QK_R_BLANKS(23, 1),
    QK_R_CONST("zeros", 24, 7, "0000000"),
    QK_R_CONTA("conta", 31, 5, "na remessa CNAB 240"),
    QK_R_BLANKS(36, 1),
    // one digit: a longer one would push the segment past its width
    QK_R_DIGITO_CONTA(Number, "digito da conta", 37, 1, Trim(C(r).ContaDigito)),
    Propria(QK_R_TEXT("carteira", 38, 3, PadLeft(T(r).Carteira(), 3, ' '))),
    Propria(QK_R_FIELD(Number, "nosso numero", 41, 8, T(r).NossoNumero())),
    Propria(QK_R_TEXT("digito do nosso numero", 49, 1, r.banco.CalcularDigitoNossoNumero(T(r)))),
    Propria(QK_R_BLANKS(50, 8)),
    Propria(QK_R_CONST("zeros", 58, 5, "00000")),
    QK_R_TEXT("numero do documento", 63, 10, T(r).NumeroDocumento),
    QK_R_BLANKS(73, 5),
    QK_R_CONST("agencia cobradora", 101, 6, "000000"),
    // the bank takes interest and discount from their amounts and dates alone
    Propria(QK_R_CONST("codigo dos juros", 118, 1, "0")),
    Propria(QK_R_CONST("codigo do desconto", 142, 1, "0")),
    QK_R_AMOUNT("desconto", 151, 15, SePositivo(T(r).ValorDesconto)),
    // 100 days or more do not fit: refused
    QK_R_FIELD(Number, "dias de protesto", 222, 2, Itau240Bank(r).DiasProtestoNegativacao(T(r))),
    QK_R_TEXT("codigo de baixa", 224, 1, T(r).BaixaAposVencimento() ? "1" : "0"),
    QK_R_FIELD(Number, "dias para baixa", 225, 2,
               T(r).BaixaAposVencimento() ? std::to_string(DaysBetween(T(r).Vencimento(), T(r).DataBaixa)) : std::string()),
    QK_R_CONST("zeros", 227, 14, "0000000000000"),
});

constexpr auto kItau240SegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do sacado", 18, 1, r.banco.CodigoTipoSacado(T(r))),
    QK_R_TEXT("nome do sacado", 34, 30, T(r).Sacado.NomeSacado),
    QK_R_BLANKS(64, 10),
    QK_R_TEXT("endereco do sacado", 74, 40, LogradouroNumeroComplemento(T(r).Sacado)),
    // the digits: a hyphen would push the last one out
    QK_R_FIELD(Number, "CEP do sacado", 129, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("nome do avalista", 170, 30, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_BLANKS(200, 10),
    QK_R_BLANKS(213, 28),
});

constexpr auto kItau240SegmentoRRows = std::to_array<RemessaField>({
    Propria(QK_R_CONST("descontos 2 e 3", 18, 48, "000000000000000000000000000000000000000000000000")),
    QK_R_AMOUNT("multa", 75, 15, T(r).PercentualMulta > 0 ? Money::FromDouble(T(r).PercentualMulta) : Money()),
    QK_R_CONST("zeros", 200, 16, "0000000000000000"),
    QK_R_BLANKS(216, 1),
    QK_R_CONST("zeros", 217, 12, "000000000000"),
    QK_R_BLANKS(229, 2),
});


} // namespace

std::string TQkBancoItau::TextoCodigoMulta(const TQkTitulo& t) const { return CodigoDaMulta(t); }

bool TQkBancoItau::TemSegmentoR240(const TQkTitulo& t) const {
    const std::string codigo = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    return codigo == "01" || codigo == "49" || codigo == "31";
}

std::string TQkBancoItau::CodigoProtesto240(const TQkTitulo& t) const { return TextoCodigoNegativacao(t); }

// Segment P's interest amount.
std::string TQkBancoItau::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const { return JurosSePositivo(tamanho, t); }

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
constexpr layout::Registros240 TQkBancoItau::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kItau240HeaderArquivoRows},
    .headerLote = {layout::cnab240::kLotHeader, kItau240HeaderLoteRows},
    .p = {layout::cnab240::kSegmentP, kItau240SegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, kItau240SegmentoQRows},
    .r = {layout::cnab240::kSegmentR, kItau240SegmentoRRows},
};

// Built where its table is.
template const FabricaDoLayout Fabrica<TQkBancoItau>;

} // namespace qk::boleto
