#pragma once
// Santander's CNAB 400 detail and message records. The banks that follow this
// layout lay only their own fields over it (`layout::Overlay`).

#include "boleto/BancoClass.h"
#include "boleto/cnab/RemessaCampos.h"
#include "platform/text/Strings.h"

#include <array>
#include <string>

namespace qk::boleto {

// The instruction codes and protest days a CNAB 400 detail carries: a protest
// after the due date asks for instruction "06" where neither holds it. Never stored.
struct InstrucoesSantander {
    std::string i1, i2, dias = "00";
};
InstrucoesSantander InstrucoesSantander400(const TQkTitulo& t);
// The nosso número's last seven digits: a number of more is refused, never cut, so titles cannot collide.
std::string NossoNumeroSantander7(const TQkTitulo& t);
// Santander's carteiras that its CNAB 400 detail codes in one digit at 108.
struct CarteiraCodificada {
    const char* carteira;
    int codigo;
};
inline constexpr std::array<CarteiraCodificada, 3> kCarteirasSantander{{{"101", 5}, {"102", 4}, {"201", 6}}};
// The one-character carteira code of the CNAB 400 detail: those three by their code (101 is 1 where
// the bank issues the boleto), any other carteira by its first character.
std::string CodigoCarteiraSantander(const TQkTitulo& t, const TQkCedente& cedente);
// The same, as the bank form offers them.
inline constexpr std::array<const char*, 3> kCarteirasSantanderOferecidas{
    kCarteirasSantander[0].carteira, kCarteirasSantander[1].carteira, kCarteirasSantander[2].carteira};
// The carteiras the detail's one position holds where a bank takes no other: those three and
// the one-digit codes.
inline constexpr std::array<const char*, 12> kCarteirasCodigoDeUmDigito{
    kCarteirasSantander[0].carteira, kCarteirasSantander[1].carteira, kCarteirasSantander[2].carteira,
    "1", "2", "3", "4", "5", "6", "7", "8", "9"};

} // namespace qk::boleto

namespace qk::boleto::santander400 {

using layout::C;
using layout::T;

// The detail's one-digit carteira: the code's first character when it is a digit, else 0.
int CarteiraNumero(const layout::Remessa& r);
// The collecting branch in its `agencia` places, whole or refused, and its digit.
std::string AgenciaCobradora(const layout::Remessa& r, int agencia);
// Positions 143-147 of the detail: the collecting branch in four places and its digit where
// CARTEIRA5 holds, zeros else.
#define QK_SANTANDER400_AGENCIA_COBRADORA(CARTEIRA5)                                                          \
    QK_R_AGENCIA_E(DigitoAgencia, "agencia cobradora", 143, 5, 4,                                                      \
                   (CARTEIRA5) ? ::qk::boleto::santander400::AgenciaCobradora(r, agencia) : std::string())
// The last character of the account, blank for none.
inline std::string UltimoDaConta(const std::string& s) { return s.empty() ? std::string(" ") : s.substr(s.size() - 1); }

// The header and trailer of Santander's file, which ABC Brasil writes too.
inline constexpr auto kHeader = std::to_array<layout::RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_DO_CEDENTE(CodigoTransmissao, Number, "codigo de transmissao", 27, 20, Trim(C(r).CodigoTransmissao)),
    QK_R_TEXT("nome do beneficiario", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 3, "033"),
    QK_R_CONST("nome do banco", 80, 15, "SANTANDER"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_ZEROS(101, 16),
    QK_R_BLANKS(117, 275),
    QK_R_CONST("versao", 392, 3, "000"),
    QK_R_SEQ,
});

inline constexpr auto kTrailer = std::to_array<layout::RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "9"),
    QK_R_NUMBER("registros", 2, 6, std::to_string(r.sequencia)),
    QK_R_AMOUNT("valor total", 8, 13, TotalTitulos(r.boleto)),
    QK_R_ZEROS(21, 374),
    QK_R_SEQ,
});

inline constexpr auto kDetalhe = std::to_array<layout::RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo de inscricao", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pJuridica ? "02" : "01"),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_DO_CEDENTE(CodigoTransmissao, NumberRight, "codigo de transmissao", 18, 20, Trim(C(r).CodigoTransmissao)),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_NUMBER("nosso numero", 63, 7, NossoNumeroSantander7(T(r))),
    QK_R_TEXT("digito do nosso numero", 70, 1, r.banco.CalcularDigitoNossoNumero(T(r))),
    QK_R_DATE6("data do abatimento", 71, DataDesde2000(T(r).DataAbatimento)),
    QK_R_BLANKS(77, 1),
    QK_R_TEXT("codigo da multa", 78, 1, T(r).PercentualMulta > 0 ? "4" : "0"),
    QK_R_NUMBER("percentual de multa", 79, 4, CentesimosMulta(T(r))),
    QK_R_CONST("moeda", 83, 2, "00"),
    QK_R_ZEROS(85, 13),
    QK_R_BLANKS(98, 4),
    QK_R_DATE6("data da multa", 102, T(r).DataMulta),
    QK_R_NUMBER("carteira", 108, 1, std::to_string(CarteiraNumero(r))),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "033"),
    QK_SANTANDER400_AGENCIA_COBRADORA(CarteiraNumero(r) == 5),
    QK_R_TEXT("especie", 148, 2, PadLeft(r.banco.CodigoEspecieDoc(T(r)), 2, ' ')),
    QK_R_CONST("aceite", 150, 1, "N"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    // the codes are numbers: "6" is written "06", never "60"
    QK_R_NUMBER("instrucao 1", 157, 2, InstrucoesSantander400(T(r)).i1),
    QK_R_NUMBER("instrucao 2", 159, 2, InstrucoesSantander400(T(r)).i2),
    QK_R_VALORES400,
    QK_R_PAGADOR400,
    QK_R_ENDERECO400(LogradouroNumero(T(r).Sacado)),
    QK_R_TEXT("avalista", 352, 30, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_CONST("identificador", 382, 2, " I"),
    QK_R_TEXT("conta", 384, 1, UltimoDaConta(C(r).Conta())),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 385, 1, PrimeiroOu(C(r).ContaDigito, ' ')),
    QK_R_BLANKS(386, 6),
    QK_R_TEXT("dias de protesto", 392, 2, InstrucoesSantander400(T(r)).dias),
    QK_R_BLANKS(394, 1),
    QK_R_SEQ,
});

// A message record "2": one line of the title's message.
inline constexpr auto kMensagem = std::to_array<layout::RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "2"),
    QK_R_BLANKS(2, 16),
    QK_R_DO_CEDENTE(CodigoTransmissao, Number, "codigo de transmissao", 18, 20, C(r).CodigoTransmissao),
    QK_R_BLANKS(38, 10),
    QK_R_CONST("linha", 48, 2, "01"),
    QK_R_TEXT("mensagem", 50, 50, T(r).Mensagem[r.linha]),
    QK_R_BLANKS(100, 283),
    QK_R_CONST("identificador", 383, 1, "I"),
    QK_R_TEXT("conta", 384, 1, UltimoDaConta(C(r).Conta())),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 385, 1, PrimeiroOu(C(r).ContaDigito, ' ')),
    QK_R_BLANKS(386, 9),
    QK_R_SEQ,
});

// One message record per line of the title's message, after its detail.
inline std::size_t LinhasDaMensagem(const layout::Remessa& r) { return r.titulo->Mensagem.size(); }

} // namespace qk::boleto::santander400
