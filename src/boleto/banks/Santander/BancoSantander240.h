/*
 * Lays out the records of a CNAB 240 remittance as compile-time tables, a row giving a field's
 * place, its width and the expression that fills it from the remittance at hand. The small
 * functions ahead of the tables shape the values that need a check, and throw layout::FieldTooLong
 * when a value outgrows its places. kRegistros240 then pairs the bank's rows with the standard
 * record of layout::cnab240 they belong to. Fields are 1-based: position 33 with size 15 covers 33
 * to 47.
 */
#pragma once
// Santander's CNAB 240 records, which a class derived from it inherits:
// declared where the factories of both lay them for their own slots.

#include "boleto/banks/Santander/BancoSantander.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace qk::boleto {

namespace santander240 {

using namespace layout::nomes_remessa;

// The transmission code blank-filled on the left in the row's places; a longer one is refused, never cut.
inline std::string Transmissao(const Remessa& r, std::string_view registro, int largura) {
    // Trimmed first, so blanks typed around the code do not count towards its width.
    const std::string codigo = Trim(C(r).CodigoTransmissao);
    // The beneficiary's settings allow 15 to 20 characters while both headers here give 15 places,
    // so a code of 16 or more is refused, with the record's name in the error.
    if (codigo.size() > static_cast<size_t>(largura))
        throw layout::FieldTooLong(registro, "codigo de transmissao", largura, codigo);
    return PadLeft(codigo, largura, ' ');
}
// The row that carries it, the width the check of the bank's settings reads.
#define QK_R_TRANSMISSAO(REGISTRO, POS, SIZE)                                                                \
    QK_R_DO_CEDENTE(CodigoTransmissao, Text, "codigo de transmissao", POS, SIZE, Transmissao(r, REGISTRO, largura))

// the layout's digits of it: a digit, never an "X" (the check takes none for this layout)
inline std::string DigitoConta(const Remessa& r) { return Trim(C(r).ContaDigito); }

// Days from the due date to the write-off date in two digits: due on the 10th and written off on
// the 15th gives "05", and no write-off date gives "00".
inline std::string DiasBaixa(const TQkTitulo& t) {
    if (t.DataBaixa.IsEmpty()) return "00";
    const std::string dias = PadLeft(std::to_string(DaysBetween(t.Vencimento(), t.DataBaixa)), 2, '0');
    // PadLeft widens but does not cut, so 100 days arrive as three characters and are refused
    // instead of losing a digit.
    if (dias.size() > 2) throw layout::FieldTooLong("segmento P", "dias para baixa", 2, dias);
    return dias;
}

// The CEP's eight digits, split as the segment wants them; more are refused.
inline std::string Cep(const Remessa& r) {
    // The mask goes before the count: "01310-100" becomes the eight digits "01310100".
    const std::string d = OnlyDigits(T(r).Sacado.CEP);
    if (d.size() > 8) throw layout::FieldTooLong("segmento Q", "CEP do pagador", 8, d);
    return d;
}

// The transmission code fills 33 to 47 and blanks follow from 48 to 72.
inline constexpr auto kFileHeaderRows = std::to_array<RemessaField>({
    QK_R_CONST("banco", 1, 3, "033"),
    QK_R_BLANKS(9, 8),
    QK_R_TEXT("tipo de inscricao", 17, 1, r.banco.CodigoTipoInscricao()),
    Propria(QK_R_NUMBER("inscricao", 18, 15, OnlyDigits(C(r).CNPJCPF()))),
    QK_R_TRANSMISSAO("header de arquivo", 33, 15),
    QK_R_BLANKS(48, 25),
    QK_R_BLANKS(152, 6),
    QK_R_BLANKS(167, 74),
});

// The same transmission code as in the file header, now at 54 to 68; the record name passed along
// tells the two apart in an error.
inline constexpr auto kLotHeaderRows = std::to_array<RemessaField>({
    QK_R_CONST("banco", 1, 3, "033"),
    QK_R_BLANKS(34, 20),
    QK_R_TRANSMISSAO("header de lote", 54, 15),
    QK_R_BLANKS(69, 5),
    QK_R_BLANKS(200, 41),
});

// Account and digit are written twice, at 23 to 32 and again at 33 to 42. The nosso número goes
// with its check digit appended, so both share the 13 places from 45 to 57.
inline constexpr auto kSegmentPRows = std::to_array<RemessaField>({
    QK_R_AGENCIA("agencia", 18, 4, "na remessa CNAB 240"),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 22, 1, PrimeiroOu(C(r).AgenciaDigito, ' ')),
    QK_R_CONTA("conta", 23, 9, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 32, 1, DigitoConta(r)),
    Propria(QK_R_CONTA("conta", 33, 9, "na remessa CNAB 240")),
    Propria(QK_R_DIGITO_CONTA(Number, "digito da conta", 42, 1, DigitoConta(r))),
    Propria(QK_R_BLANKS(43, 2)),
    Propria(QK_R_NUMBER("nosso numero", 45, 13, T(r).NossoNumero() + r.banco.CalcularDigitoNossoNumero(T(r)))),
    QK_R_TEXT("cadastramento", 59, 1, r.banco.TituloRegistrado(T(r)) ? "1" : "2"),
    Propria(QK_R_BLANKS(61, 2)),
    Propria(QK_R_TEXT("instrucoes", 221, 4, r.banco.CodigosInstrucao(T(r)))),
    QK_R_CONST("zero", 225, 1, "0"),
    QK_R_NUMBER("dias para baixa", 226, 2, DiasBaixa(T(r))),
    QK_R_CONST("moeda", 228, 2, "00"),
    QK_R_BLANKS(230, 11),
});

// The CEP "01310100" is split into "01310" and "100". The std::min keeps substr from throwing on a
// CEP of fewer than five digits, whose suffix is then empty.
inline constexpr auto kSegmentQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do pagador", 18, 1, r.banco.CodigoTipoSacado(T(r)).substr(1, 1)),
    QK_R_TEXT("nome do pagador", 34, 40, Trim(T(r).Sacado.NomeSacado)),
    QK_R_TEXT("endereco do pagador", 74, 40, LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_TEXT("bairro do pagador", 114, 15, Trim(T(r).Sacado.Bairro)),
    QK_R_NUMBER("CEP do pagador", 129, 5, Cep(r).substr(0, 5)),
    QK_R_NUMBER("sufixo do CEP", 134, 3, Cep(r).substr(std::min<size_t>(5, Cep(r).size()))),
    QK_R_TEXT("cidade do pagador", 137, 15, Trim(T(r).Sacado.Cidade)),
    QK_R_CONST("zeros", 210, 12, "000000000000"),
    QK_R_BLANKS(222, 19),
});

// Lines 3 to 7 of the message; lines 1 and 2 ride in segment R.
#define QK_S_LINHA(N, POS) QK_R_TEXT("mensagem " #N, POS, 40, T(r).Mensagem.size() < 3 ? "" : LinhaDe(T(r).Mensagem, N - 1))
inline constexpr auto kSegmentSRows = std::to_array<RemessaField>({
    QK_R_CONST("tipo de impressao", 18, 1, "2"),
    QK_S_LINHA(3, 19),
    QK_S_LINHA(4, 59),
    QK_S_LINHA(5, 99),
    QK_S_LINHA(6, 139),
    QK_S_LINHA(7, 179),
});
#undef QK_S_LINHA

// The 2 added are the lot's own header and trailer: 3 segments give 5.
inline constexpr auto kLotTrailerRows = std::to_array<RemessaField>({
    QK_R_CONST("banco", 1, 3, "033"),
    QK_R_NUMBER("registros do lote", 18, 6, std::to_string(r.lote->registros + 2)),
    QK_R_BLANKS(24, 217),
});

// The 4 added are the headers and trailers of both lot and file, which holds for a file of a
// single lot: 3 segments give 7.
inline constexpr auto kFileTrailerRows = std::to_array<RemessaField>({
    QK_R_CONST("banco", 1, 3, "033"),
    QK_R_NUMBER("registros", 24, 6, std::to_string(r.lote->registros + 4)),
    QK_R_BLANKS(30, 211),
});

#undef QK_R_TRANSMISSAO

inline constexpr layout::Camada240 kSegmentosS[] = {{layout::cnab240::kSegmentS, kSegmentSRows}};

} // namespace santander240

// Defined in the header as a constant so that the factories including it can read it while
// compiling. Segment R has no rows of its own here and takes the shared ones for the fine and
// messages.
inline constexpr layout::Registros240 TQkBancoSantander::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, santander240::kFileHeaderRows},
    .headerLote = {layout::cnab240::kLotHeader, santander240::kLotHeaderRows},
    .p = {layout::cnab240::kSegmentP, santander240::kSegmentPRows},
    .q = {layout::cnab240::kSegmentQ, santander240::kSegmentQRows},
    .r = {layout::cnab240::kSegmentR, layout::cnab240::kSegmentRMultaMensagensRows},
    .s = santander240::kSegmentosS,
    .trailerLote = {layout::cnab240::kLotTrailer, santander240::kLotTrailerRows},
    .trailerArquivo = {layout::cnab240::kFileTrailer, santander240::kFileTrailerRows},
};

} // namespace qk::boleto
