#pragma once
// Shorthands for the rows of a bank's remittance records: each names the
// field, its position and size, and the expression its value comes from
// (`r` is the layout::Remessa being written).

#include "boleto/Boleto.h"
#include "boleto/layout/Remessa.h"

#include <string>

namespace qk::boleto::layout {
// The title and the beneficiary of the record being written, as the rows name them.
inline const TQkTitulo& T(const Remessa& r) { return *r.titulo; }
inline const TQkCedente& C(const Remessa& r) { return r.boleto.Cedente(); }

// The bank's remittance command for the record's title.
std::string ComandoRemessa(const Remessa& r);

// Writes the record as the file's bytes (CP1252, or without accents when the
// boleto asks so); a value too long for its field is reported with the title's
// document number.
std::string WriteRemessa(const RemessaRecord& rec, const Remessa& r);
// The same record appended to `out`, with no text of its own.
void AppendRemessa(const RemessaRecord& rec, const Remessa& r, std::string& out);
} // namespace qk::boleto::layout

#define QK_R_AMOUNT(NAME, POS, SIZE, EXPR)                                                                   \
    ::qk::boleto::layout::RemessaField{.name = NAME, .pos = POS, .size = SIZE,                                \
                                       .kind = ::qk::boleto::layout::Kind::Amount,                            \
                                       .amount = [](const ::qk::boleto::layout::Remessa& r) { return EXPR; }}
#define QK_R_FIELD(KIND, NAME, POS, SIZE, EXPR)                                                              \
    ::qk::boleto::layout::RemessaField{                                                                       \
        .name = NAME, .pos = POS, .size = SIZE, .kind = ::qk::boleto::layout::Kind::KIND,                    \
        .text = [](const ::qk::boleto::layout::Remessa& r) { return std::string(EXPR); }}
#define QK_R_TEXT(NAME, POS, SIZE, EXPR) QK_R_FIELD(Text, NAME, POS, SIZE, EXPR)
#define QK_R_NUMBER(NAME, POS, SIZE, EXPR) QK_R_FIELD(Number, NAME, POS, SIZE, EXPR)
#define QK_R_NUMBER_RIGHT(NAME, POS, SIZE, EXPR) QK_R_FIELD(NumberRight, NAME, POS, SIZE, EXPR)
#define QK_R_DATE(KIND, NAME, POS, SIZE, EXPR)                                                               \
    ::qk::boleto::layout::RemessaField{.name = NAME, .pos = POS, .size = SIZE,                                \
                                       .kind = ::qk::boleto::layout::Kind::KIND,                              \
                                       .date = [](const ::qk::boleto::layout::Remessa& r) { return EXPR; }}
#define QK_R_DATE6(NAME, POS, EXPR) QK_R_DATE(Date6, NAME, POS, 6, EXPR)
#define QK_R_DATE8(NAME, POS, EXPR) QK_R_DATE(Date8, NAME, POS, 8, EXPR)
#define QK_R_CONST(NAME, POS, SIZE, TEXT)                                                                    \
    ::qk::boleto::layout::RemessaField{.name = NAME, .pos = POS, .size = SIZE,                                \
                                       .kind = ::qk::boleto::layout::Kind::Constant, .constant = TEXT}
#define QK_R_BLANKS(POS, SIZE)                                                                               \
    ::qk::boleto::layout::RemessaField{.name = "brancos", .pos = POS, .size = SIZE,                           \
                                       .kind = ::qk::boleto::layout::Kind::Blanks}
// The beneficiary's account in the row's SIZE digits, leading zeros aside, whole or refused, never
// cut; the check of the bank's settings reads its width from the row. ONDE: "na remessa CNAB 400".
#define QK_R_CONTA(NAME, POS, SIZE, ONDE)                                                                    \
    ::qk::boleto::layout::Leva(::qk::boleto::layout::DoCedente::Conta,                                        \
                               QK_R_NUMBER(NAME, POS, SIZE, r.banco.ContaInteira(SIZE, false, ONDE)))
// The account and its digit together in the row's SIZE digits, the same way: a number, so the check
// takes no "X" for its bank, and the row refuses one rather than drop it.
#define QK_R_CONTA_E_DIGITO(NAME, POS, SIZE, ONDE)                                                           \
    ::qk::boleto::layout::Leva(::qk::boleto::layout::DoCedente::ContaEDigito,                                 \
                               QK_R_NUMBER(NAME, POS, SIZE, r.banco.ContaInteira(SIZE, true, ONDE)))
// The account's check digit alone, as the bank's layout writes it: a `Text` row carries an "X" as typed,
// a row of another KIND writes digits only, and the check of the bank's settings then takes no "X".
#define QK_R_DIGITO_CONTA(KIND, NAME, POS, SIZE, EXPR)                                                       \
    ::qk::boleto::layout::Leva(::qk::boleto::layout::DoCedente::DigitoConta, QK_R_FIELD(KIND, NAME, POS, SIZE, EXPR))
// The agency's check digit alone, the same way.
#define QK_R_DIGITO_AGENCIA(KIND, NAME, POS, SIZE, EXPR)                                                     \
    ::qk::boleto::layout::Leva(::qk::boleto::layout::DoCedente::DigitoAgencia, QK_R_FIELD(KIND, NAME, POS, SIZE, EXPR))
// The beneficiary's agency in the row's SIZE digits, leading zeros aside, whole or refused, the same way.
#define QK_R_AGENCIA(NAME, POS, SIZE, ONDE)                                                                  \
    ::qk::boleto::layout::Leva(::qk::boleto::layout::DoCedente::Agencia,                                      \
                               QK_R_NUMBER(NAME, POS, SIZE, r.banco.AgenciaInteira(SIZE, ONDE)))
// A row that carries CAMPO, a setting of the bank's needs (`DoCedente`: CodigoCedente, Convenio,
// CodigoTransmissao, Modalidade, Operacao, Posto): the check of the bank's settings reads its width from
// the row, and EXPR reads the same width as `largura`, so the row is the one place it is written.
#define QK_R_DO_CEDENTE(CAMPO, KIND, NAME, POS, SIZE, EXPR)                                                  \
    ::qk::boleto::layout::Leva(                                                                               \
        ::qk::boleto::layout::DoCedente::CAMPO,                                                               \
        ::qk::boleto::layout::RemessaField{                                                                   \
            .name = NAME, .pos = POS, .size = SIZE, .kind = ::qk::boleto::layout::Kind::KIND,                \
            .text = [](const ::qk::boleto::layout::Remessa& r) {                                             \
                [[maybe_unused]] constexpr int largura = SIZE;                                                \
                return std::string(EXPR);                                                                     \
            }})
// A row that carries the beneficiary's agency in its first AGENCIA places and CAMPO (`DoCedente`) in
// the rest, as one number: the check reads both widths from the row, and EXPR reads them as `agencia`
// and `largura`, so the row is the one place they are written.
#define QK_R_AGENCIA_E(CAMPO, NAME, POS, SIZE, AGENCIA, EXPR)                                                \
    ::qk::boleto::layout::Leva2(                                                                              \
        ::qk::boleto::layout::DoCedente::Agencia, AGENCIA, ::qk::boleto::layout::DoCedente::CAMPO,           \
        ::qk::boleto::layout::RemessaField{                                                                   \
            .name = NAME, .pos = POS, .size = SIZE, .kind = ::qk::boleto::layout::Kind::Number,              \
            .text = [](const ::qk::boleto::layout::Remessa& r) {                                             \
                [[maybe_unused]] constexpr int agencia = AGENCIA;                                             \
                [[maybe_unused]] constexpr int largura = (SIZE) - (AGENCIA);                                  \
                return std::string(EXPR);                                                                     \
            }})
// The agency and then the beneficiary's code, each zero-filled to its places, whole or refused, never cut.
#define QK_R_AGENCIA_E_CODIGO(NAME, POS, SIZE, AGENCIA, ONDE)                                                \
    QK_R_AGENCIA_E(CodigoCedente, NAME, POS, SIZE, AGENCIA,                                                   \
                   r.banco.AgenciaInteira(agencia, ONDE) + r.banco.CodigoCedenteInteiro(largura, ONDE))
// A row that carries CAMPO (`DoCedente`) only where EXPR fits its SIZE places, zeros else: a setting
// only some beneficiaries have in so few digits, so it limits no width the check reads.
#define QK_R_SE_COUBER(CAMPO, NAME, POS, SIZE, EXPR) QK_R_SE_COUBER_DE(CAMPO, Number, NAME, POS, SIZE, EXPR)
// The same for a row of another KIND (blanks where it does not fit a text); EXPR reads SIZE as `largura`.
#define QK_R_SE_COUBER_DE(CAMPO, KIND, NAME, POS, SIZE, EXPR)                                                \
    ::qk::boleto::layout::LevaSeCouber(                                                                       \
        ::qk::boleto::layout::DoCedente::CAMPO,                                                               \
        ::qk::boleto::layout::RemessaField{                                                                   \
            .name = NAME, .pos = POS, .size = SIZE, .kind = ::qk::boleto::layout::Kind::KIND,                \
            .text = [](const ::qk::boleto::layout::Remessa& r) {                                             \
                [[maybe_unused]] constexpr int largura = SIZE;                                                \
                std::string v(EXPR);                                                                          \
                if (v.size() > static_cast<std::size_t>(SIZE)) v.clear();                                     \
                return v;                                                                                     \
            }})
// The beneficiary's convênio (code) zero-filled to the row's SIZE places, leading zeros aside, whole or
// refused, never cut. ONDE: "nos cabeçalhos da remessa CNAB 240".
#define QK_R_CONVENIO(NAME, POS, SIZE, ONDE)                                                                 \
    QK_R_DO_CEDENTE(Convenio, Text, NAME, POS, SIZE, r.banco.ConvenioInteiro(largura, ONDE))
#define QK_R_CODIGO_CEDENTE(NAME, POS, SIZE, ONDE)                                                           \
    QK_R_DO_CEDENTE(CodigoCedente, Text, NAME, POS, SIZE, r.banco.CodigoCedenteInteiro(largura, ONDE))
// The rows of a bank's barcode free field (`layout::CampoLivre`, banks/Fabrica.h): digits exactly the
// row's SIZE, its EXPR reading it as `largura`; one of another width is refused at its row.
#define QK_L_EXATO(NAME, POS, SIZE, EXPR)                                                                    \
    ::qk::boleto::layout::RemessaField{                                                                       \
        .name = NAME, .pos = POS, .size = SIZE, .kind = ::qk::boleto::layout::Kind::Exact,                   \
        .text = [](const ::qk::boleto::layout::Remessa& r) {                                                 \
            [[maybe_unused]] constexpr int largura = SIZE;                                                    \
            return std::string(EXPR);                                                                         \
        }}
// A free field's row that carries CAMPO (`DoCedente`), the same way: the check reads its width from it.
#define QK_L_DO_CEDENTE(CAMPO, NAME, POS, SIZE, EXPR)                                                        \
    ::qk::boleto::layout::Leva(::qk::boleto::layout::DoCedente::CAMPO, QK_L_EXATO(NAME, POS, SIZE, EXPR))
// The beneficiary's agency, account, or account and its digit, whole in the free field's SIZE places.
#define QK_L_AGENCIA(POS, SIZE)                                                                              \
    QK_L_DO_CEDENTE(Agencia, "agencia", POS, SIZE, r.banco.AgenciaInteira(largura, "no código de barras"))
#define QK_L_CONTA(POS, SIZE)                                                                                \
    QK_L_DO_CEDENTE(Conta, "conta", POS, SIZE, r.banco.ContaInteira(largura, false, "no código de barras"))
#define QK_L_CONTA_E_DIGITO(POS, SIZE)                                                                       \
    QK_L_DO_CEDENTE(ContaEDigito, "conta e digito", POS, SIZE,                                                \
                    r.banco.ContaInteira(largura, true, "no código de barras"))
// Zeros: a number field with no value.
#define QK_R_ZEROS(POS, SIZE)                                                                                \
    ::qk::boleto::layout::RemessaField{.name = "zeros", .pos = POS, .size = SIZE,                             \
                                       .kind = ::qk::boleto::layout::Kind::Zeros}
// Positions 395-400 of a CNAB 400 record: its sequence number.
#define QK_R_SEQ QK_R_NUMBER("sequencial", 395, 6, std::to_string(r.sequencia))
// CNAB 400 amounts from position 161, as most banks write them: interest,
// the discount's date (none before 2000) and amount, IOF, rebate.
#define QK_R_VALORES400                                                                                      \
    QK_R_AMOUNT("juros", 161, 13, r.titulo->ValorMoraJuros),                                                 \
        QK_R_DATE6("data do desconto", 174, ::qk::boleto::DataDesde2000(r.titulo->DataDesconto)),            \
        QK_R_AMOUNT("desconto", 180, 13, r.titulo->ValorDesconto), QK_R_AMOUNT("IOF", 193, 13, r.titulo->ValorIOF), \
        QK_R_AMOUNT("abatimento", 206, 13, r.titulo->ValorAbatimento)
// CNAB 400 payer from position 219: the kind of person, the document and the name.
#define QK_R_PAGADOR400                                                                                      \
    QK_R_TEXT("tipo de pagador", 219, 2, r.banco.CodigoTipoSacado(*r.titulo)),                               \
        QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, ::qk::OnlyDigits(r.titulo->Sacado.CNPJCPF)),             \
        QK_R_TEXT("nome do pagador", 235, 40, r.titulo->Sacado.NomeSacado)
// CNAB 400 payer from position 219 as Bradesco's layout names it (its sacado).
#define QK_R_SACADO400                                                                                       \
    QK_R_TEXT("tipo do sacado", 219, 2, r.banco.CodigoTipoSacado(*r.titulo)),                                \
        QK_R_NUMBER("CNPJ/CPF do sacado", 221, 14, ::qk::OnlyDigits(r.titulo->Sacado.CNPJCPF)),              \
        QK_R_TEXT("nome do sacado", 235, 40, r.titulo->Sacado.NomeSacado)
// CNAB 400 payer's address from position 275, the street line as the bank
// composes it: district, CEP's digits, city and UF.
#define QK_R_ENDERECO400(LOGRADOURO)                                                                         \
    QK_R_TEXT("endereco do pagador", 275, 40, LOGRADOURO),                                                   \
        QK_R_TEXT("bairro do pagador", 315, 12, r.titulo->Sacado.Bairro),                                    \
        QK_R_TEXT("CEP do pagador", 327, 8, ::qk::OnlyDigits(r.titulo->Sacado.CEP)),                         \
        QK_R_TEXT("cidade do pagador", 335, 15, r.titulo->Sacado.Cidade),                                    \
        QK_R_TEXT("UF do pagador", 350, 2, r.titulo->Sacado.UF)
// Line N (from 1) of the title's message, the lines SIZE wide side by side from POS.
#define QK_R_MENSAGEM(N, POS, SIZE)                                                                          \
    QK_R_TEXT("mensagem " #N, (POS) + ((N) - 1) * (SIZE), SIZE, ::qk::boleto::LinhaDe(r.titulo->Mensagem, (N) - 1))
// The message's first two, four or five lines.
#define QK_R_MENSAGENS2(POS, SIZE) QK_R_MENSAGEM(1, POS, SIZE), QK_R_MENSAGEM(2, POS, SIZE)
#define QK_R_MENSAGENS4(POS, SIZE)                                                                           \
    QK_R_MENSAGENS2(POS, SIZE), QK_R_MENSAGEM(3, POS, SIZE), QK_R_MENSAGEM(4, POS, SIZE)
#define QK_R_MENSAGENS5(POS, SIZE) QK_R_MENSAGENS4(POS, SIZE), QK_R_MENSAGEM(5, POS, SIZE)
// The frame every CNAB 240 segment begins with: bank, batch, "3", number in
// the batch, letter, blank and the movement code of the title's occurrence.
#define QK_R_SEGMENT_FRAME(LETTER)                                                                           \
    QK_R_NUMBER("banco", 1, 3, std::to_string(r.banco.Numero)), QK_R_CONST("lote", 4, 4, "0001"),            \
        QK_R_CONST("registro", 8, 1, "3"), QK_R_NUMBER("numero no lote", 9, 5, std::to_string(r.sequencia)), \
        QK_R_CONST("segmento", 14, 1, LETTER), QK_R_BLANKS(15, 1),                                           \
        ::qk::boleto::layout::Gancho(::qk::boleto::slot::TipoOcorrenciaToCodRemessa,                         \
                                     QK_R_NUMBER("movimento", 16, 2, ::qk::boleto::layout::ComandoRemessa(r)))
