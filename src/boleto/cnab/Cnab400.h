/*
 * Describes fixed-width remittance lines as compile-time tables, where a row gives a field's
 * position, size and kind plus either a constant or a captureless lambda that takes the value from
 * the Remessa being written. The lambdas keep no state, so whoever writes a record must first set
 * what its rows read: sequencia for numbered records, titulo for message and invoice records, and
 * linha for the invoice group. Escrito400 and Tabela400 tie such records into the ordered set a
 * bank class writes.
 */
#pragma once
// The CNAB 400 records every bank shares: the base header, trailer, message
// record and NF-e record of a remittance, whose rows a bank's table lays its
// own over (banks/Fabrica.h, `Registros400`).

#include "boleto/Boleto.h"
#include "boleto/cnab/RemessaCampos.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <cstddef>
#include <span>

namespace qk::boleto::layout {

const RemessaRecord& BaseHeader400();
const RemessaRecord& BaseTrailer400();

// A record of a title in a class's CNAB 400 records, laid by its factory: written where `quando`
// holds, `vezes` times (none: once), `Remessa::linha` from `linha` by `passo`.
struct Escrito400 {
    // Points to a record held elsewhere, which must outlive this entry.
    const RemessaRecord* registro = nullptr;
    bool (*quando)(const Remessa&) = nullptr;
    std::size_t (*vezes)(const Remessa&) = nullptr;
    // With linha 0 and passo 3, successive repeats run with Remessa::linha at 0, 3 and 6, the
    // stride that suits a record taking three list entries at a time, as kNFe does.
    std::size_t passo = 1, linha = 0;
};
// A class's CNAB 400 records as its factory laid them (banks/Fabrica.h, `Registros400`), and the
// widths the check of the bank's settings reads from their rows.
struct Tabela400 {
    const RemessaRecord* header = nullptr;
    // A view, not a copy: the array of entries behind it must live as long as the table.
    std::span<const Escrito400> titulo{};
    const RemessaRecord* trailer = nullptr;
    LargurasNosRegistros larguras{};
};

} // namespace qk::boleto::layout

namespace qk::boleto::layout::cnab400 {

using K = Kind;

// No row here reads r.titulo, so the header can be written before a title is set. Its sequence
// number is fixed at 000001, whatever r.sequencia holds.
inline constexpr auto kHeader = std::to_array<RemessaField>({
    {.name = "identificacao", .pos = 1, .size = 11, .kind = K::Constant, .constant = "01REMESSA01"},
    {.name = "servico", .pos = 12, .size = 15, .kind = K::Constant, .constant = "COBRANCA"},
    {.name = "codigo da empresa", .pos = 27, .size = 20, .kind = K::Number,
     .text = [](const Remessa& r) { return r.boleto.Cedente().CodigoCedente; }, .cedente = DoCedente::CodigoCedente},
    {.name = "nome da empresa", .pos = 47, .size = 30, .kind = K::Text,
     .text = [](const Remessa& r) { return r.boleto.Cedente().Nome; }},
    {.name = "numero do banco", .pos = 77, .size = 3, .kind = K::Number,
     .text = [](const Remessa& r) { return std::to_string(r.banco.Numero); }},
    {.name = "nome do banco", .pos = 80, .size = 15, .kind = K::Text,
     .text = [](const Remessa& r) { return r.banco.Nome; }},
    {.name = "data de gravacao", .pos = 95, .size = 6, .kind = K::Date6,
     .date = [](const Remessa& r) { return r.boleto.Agora().Date(); }},
    {.name = "brancos", .pos = 101, .size = 7, .kind = K::Blanks},
    {.name = "identificacao do sistema", .pos = 108, .size = 3, .kind = K::Text,
     .text = [](const Remessa& r) { return PadLeft(r.banco.IdentificacaoSistema, 3, ' '); }},
    {.name = "numero da remessa", .pos = 111, .size = 7, .kind = K::Number,
     .text = [](const Remessa& r) { return std::to_string(r.numeroRemessa); }},
    {.name = "brancos", .pos = 118, .size = 277, .kind = K::Blanks},
    {.name = "sequencial", .pos = 395, .size = 6, .kind = K::Constant, .constant = "000001"},
});

// Unlike the header, this takes its number from r.sequencia, which must already stand at the
// trailer's own place in the file.
inline constexpr auto kTrailer = std::to_array<RemessaField>({
    {.name = "identificacao", .pos = 1, .size = 1, .kind = K::Constant, .constant = "9"},
    {.name = "brancos", .pos = 2, .size = 393, .kind = K::Blanks},
    {.name = "sequencial", .pos = 395, .size = 6, .kind = K::Number,
     .text = [](const Remessa& r) { return std::to_string(r.sequencia); }},
});

// The index counts from 0, and a line past the end of the message comes back empty, so a short
// message needs no check in the rows. Needs r.titulo set.
inline std::string MensagemLinha(const Remessa& r, size_t i) {
    const auto& m = r.titulo->Mensagem;
    return i < m.size() ? m[i] : std::string();
}
// Drops everything but digits before parsing, so "A-012" gives 12 and leading zeros vanish.
inline int64_t AsNumber(const std::string& s) {
    int64_t v = 0;
    const std::string d = OnlyDigits(s);
    // Text with no digits, or digits that fail to parse, yields 0 rather than an error.
    return !d.empty() && TryParseInt(d, v) ? v : 0;
}

// Starts at the message's second line: index 1 feeds "mensagem 2" and index 4 feeds "mensagem 5",
// so index 0 and anything after index 4 are not written here. The number and its digit come from
// separate NossoNumeroRemessa calls on the same title.
inline constexpr auto kMensagem = std::to_array<RemessaField>({
    {.name = "identificacao", .pos = 1, .size = 1, .kind = K::Constant, .constant = "2"},
    {.name = "mensagem 2", .pos = 2, .size = 80, .kind = K::Text,
     .text = [](const Remessa& r) { return MensagemLinha(r, 1); }},
    {.name = "mensagem 3", .pos = 82, .size = 80, .kind = K::Text,
     .text = [](const Remessa& r) { return MensagemLinha(r, 2); }},
    {.name = "mensagem 4", .pos = 162, .size = 80, .kind = K::Text,
     .text = [](const Remessa& r) { return MensagemLinha(r, 3); }},
    {.name = "mensagem 5", .pos = 242, .size = 80, .kind = K::Text,
     .text = [](const Remessa& r) { return MensagemLinha(r, 4); }},
    {.name = "zeros", .pos = 322, .size = 38, .kind = K::Constant,
     .constant = "000000" "0000000000000" "000000" "0000000000000"},
    {.name = "brancos", .pos = 360, .size = 7, .kind = K::Blanks},
    {.name = "carteira", .pos = 367, .size = 3, .kind = K::Number,
     .text = [](const Remessa& r) { return std::to_string(AsNumber(r.titulo->Carteira())); }},
    // the beneficiary's, at the widths the check of the bank's settings reads from these rows
    QK_R_AGENCIA("agencia", 370, 5, "no registro de mensagem da remessa CNAB 400"),
    QK_R_CONTA("conta", 375, 7, "no registro de mensagem da remessa CNAB 400"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 382, 1, r.boleto.Cedente().ContaDigito),
    {.name = "nosso numero", .pos = 383, .size = 11, .kind = K::Number,
     .text = [](const Remessa& r) { return r.banco.NossoNumeroRemessa(*r.titulo).numero; }},
    // a digit may be a letter ("P")
    {.name = "digito do nosso numero", .pos = 394, .size = 1, .kind = K::Text,
     .text = [](const Remessa& r) { return r.banco.NossoNumeroRemessa(*r.titulo).digito; }},
    {.name = "sequencial", .pos = 395, .size = 6, .kind = K::Number,
     .text = [](const Remessa& r) { return std::to_string(r.sequencia); }},
});

// Picks entry n of the group that starts at r.linha: with linha 3, n of 0 to 2 reads entries 3, 4
// and 5. Past the end it returns a shared empty entry, static so that the reference stays valid
// after the call.
inline const TQkDadosNFe& NFeDe(const Remessa& r, size_t n) {
    static const TQkDadosNFe kNenhuma{};
    const auto& lista = r.titulo->ListaDadosNFe;
    return r.linha + n < lista.size() ? lista[r.linha + n] : kNenhuma;
}
// A macro because the row lambdas capture nothing, so N has to be written into each one. A group
// takes 15 + 13 + 8 + 44 = 80 places, hence starts at 2, 82 and 162, with blanks from 242.
#define QK_NFE_ROWS(N, POS)                                                                                  \
    QK_R_TEXT("numero da NF-e " #N, POS, 15, NFeDe(r, N).NumNFe),                                            \
        QK_R_AMOUNT("valor da NF-e " #N, POS + 15, 13, NFeDe(r, N).ValorNFe),                                \
        QK_R_DATE8("emissao da NF-e " #N, POS + 28, NFeDe(r, N).EmissaoNFe),                                 \
        QK_R_NUMBER("chave da NF-e " #N, POS + 36, 44, NFeDe(r, N).ChaveNFe)
inline constexpr auto kNFe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "4"),
    QK_NFE_ROWS(0, 2),
    QK_NFE_ROWS(1, 82),
    QK_NFE_ROWS(2, 162),
    QK_R_BLANKS(242, 153),
    QK_R_SEQ,
});
#undef QK_NFE_ROWS


// Resizing or moving a row means adjusting its neighbours too, or the build stops here.
static_assert(Tiles(kHeader, 400) && Tiles(kTrailer, 400) && Tiles(kMensagem, 400) && Tiles(kNFe, 400));

} // namespace qk::boleto::layout::cnab400
