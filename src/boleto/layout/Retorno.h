#pragma once
// A return file as a bank lays it out: its header rows, the kinds of detail
// line with their rows and per-line step, and the beneficiary step. One
// routine (TQkBancoClass::LerArquivoRetorno) reads every bank's file with it.

#include "boleto/layout/Record.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qk::boleto {
class TQkBancoClass;
class TQkCedente;
class TQkTitulo;
} // namespace qk::boleto

namespace qk::boleto::layout {

// The file as the bank wrote it: its bytes, and its lines cut at LF (with the
// CR before it) as views into them.
struct ArquivoRetorno {
    std::string nome; // the file name, for the messages
    std::string bytes;
    std::vector<std::string_view> linhas;
};

// Cuts the lines. Line ends that are neither CR LF nor LF are refused naming the file.
ArquivoRetorno LinhasRetorno(std::string nome, std::string bytes);

// What the header (and, in CNAB 400, the first detail) says about the file.
struct RetornoHeader {
    std::string banco, codigoEmpresa, nomeEmpresa, numeroArquivo, tipoInscricao, inscricao, convenio, agencia,
        agenciaDigito, conta, contaDigito, versao;
    DateTime dataArquivo, dataCredito;
};

// One detail line being read into its title.
struct RetornoDetalhe {
    TQkTitulo* titulo = nullptr;
    std::string ocorrencia, motivos, aceite, bancoCobrador, agenciaCobradora, caracteristica;
};

using RetornoField = Field<RetornoDetalhe>;

// Detail rows: a code kept as text for the step, an amount or a date set on the title.
#define QK_RETORNO_CODE(NAME, POS, SIZE, MEMBER)                                                              \
    ::qk::boleto::layout::RetornoField{                                                                       \
        .name = NAME, .pos = POS, .size = SIZE, .kind = ::qk::boleto::layout::Kind::Number,                   \
        .readText = [](::qk::boleto::layout::RetornoDetalhe& d, const std::string& v) { d.MEMBER = v; }}
// Codes side by side (reasons, a channel and a form): their bytes, each code cut by CodigoEm.
#define QK_RETORNO_CODES(NAME, POS, SIZE, SET)                                                                \
    ::qk::boleto::layout::RetornoField{                                                                       \
        .name = NAME, .pos = POS, .size = SIZE, .kind = ::qk::boleto::layout::Kind::Codes,                    \
        .readText = [](::qk::boleto::layout::RetornoDetalhe& d, const std::string& v) { SET; }}
#define QK_RETORNO_TEXT(NAME, POS, SIZE, SET)                                                                 \
    ::qk::boleto::layout::RetornoField{                                                                       \
        .name = NAME, .pos = POS, .size = SIZE, .kind = ::qk::boleto::layout::Kind::Text,                     \
        .readText = [](::qk::boleto::layout::RetornoDetalhe& d, const std::string& v) { SET; }}
// A header text, trimmed into a member of the header.
#define QK_RETORNO_HEADER_TEXT(NAME, POS, SIZE, MEMBER)                                                       \
    ::qk::boleto::layout::Field<::qk::boleto::layout::RetornoHeader>{                                         \
        .name = NAME, .pos = POS, .size = SIZE, .kind = ::qk::boleto::layout::Kind::Text,                     \
        .readText = [](::qk::boleto::layout::RetornoHeader& h, const std::string& v) { h.MEMBER = ::qk::Trim(v); }}
// A header text that the reader compares with CAMPO, a setting of the beneficiary (`DoCedente`): the
// check of the bank's settings reads its width from the row, so a value the form takes is one a
// return of the same layout can carry.
#define QK_RETORNO_HEADER_DO_CEDENTE(CAMPO, NAME, POS, SIZE, MEMBER)                                          \
    ::qk::boleto::layout::Leva(::qk::boleto::layout::DoCedente::CAMPO,                                        \
                               QK_RETORNO_HEADER_TEXT(NAME, POS, SIZE, MEMBER))
// A header date into a member of the header.
#define QK_RETORNO_HEADER_DATE(NAME, POS, KIND, MEMBER)                                                       \
    ::qk::boleto::layout::Field<::qk::boleto::layout::RetornoHeader>{                                         \
        .name = NAME, .pos = POS, .size = (KIND == ::qk::boleto::layout::Kind::Date6 ? 6 : 8), .kind = KIND,  \
        .readDate = [](::qk::boleto::layout::RetornoHeader& h, DateTime v) { h.MEMBER = v; }}
#define QK_RETORNO_AMOUNT(NAME, POS, SIZE, SET)                                                               \
    ::qk::boleto::layout::RetornoField{                                                                       \
        .name = NAME, .pos = POS, .size = SIZE, .kind = ::qk::boleto::layout::Kind::Amount,                   \
        .readAmount = [](::qk::boleto::layout::RetornoDetalhe& d, Money v) { d.titulo->SET; }}
#define QK_RETORNO_DATE(NAME, POS, KIND, SET)                                                                 \
    ::qk::boleto::layout::RetornoField{                                                                       \
        .name = NAME, .pos = POS, .size = (KIND == ::qk::boleto::layout::Kind::Date6 ? 6 : 8), .kind = KIND,   \
        .readDate = [](::qk::boleto::layout::RetornoDetalhe& d, DateTime v) { d.titulo->SET; }}

// Header rows: a text kept for the reader's checks and the beneficiary step.
#define QK_RETORNO_HEADER(NAME, POS, SIZE, KIND, MEMBER)                                                      \
    ::qk::boleto::layout::Field<::qk::boleto::layout::RetornoHeader>{                                         \
        .name = NAME, .pos = POS, .size = SIZE, .kind = KIND,                                                 \
        .readText = [](::qk::boleto::layout::RetornoHeader& h, const std::string& v) { h.MEMBER = v; }}
// A field of a common record the bank does not read.
#define QK_RETORNO_SKIP(POS, SIZE)                                                                            \
    ::qk::boleto::layout::RetornoField{.name = "nao lido", .pos = POS, .size = SIZE,                         \
                                       .kind = ::qk::boleto::layout::Kind::Blanks}
// The same in a header.
#define QK_RETORNO_HEADER_SKIP(POS, SIZE)                                                                     \
    ::qk::boleto::layout::Field<::qk::boleto::layout::RetornoHeader>{                                         \
        .name = "nao lido", .pos = POS, .size = SIZE, .kind = ::qk::boleto::layout::Kind::Blanks}

using DetalheStep = void (*)(TQkBancoClass&, RetornoDetalhe&, std::string_view linha);
using CedenteStep = void (*)(TQkBancoClass&, const RetornoHeader&, std::string_view linha2, TQkCedente& novo);

// A kind of detail line: the bytes that mark it, its rows and its step.
struct RetornoRegistro {
    int pos = 1;                     // where the line holds its mark (1-based)
    std::string_view marca;          // the mark ("1"; "3" for a CNAB 240 detail)
    int pos2 = 0;                    // a second mark, 0 for none (the CNAB 240 segment)
    std::string_view marca2{};
    bool abreTitulo = true;          // a new title; else the line completes the title before it
    const Record<RetornoDetalhe>* record = nullptr;
    DetalheStep passo = nullptr;     // what is not a plain field: codes, reasons, setters
};

struct RetornoLayout {
    int length = 400;
    const Record<RetornoHeader>* header = nullptr;
    const Record<RetornoHeader>* header2 = nullptr; // the second line (a CNAB 240 batch header), when it says more
    int posRetorno = 2; // the header says it is a return: `marcaRetorno` at this position
    std::string_view marcaRetorno = "2";
    int posTrailer = 1; // the last line is the trailer: `marcaTrailer` here
    std::string_view marcaTrailer = "9";
    std::span<const RetornoRegistro> detalhes;
    CedenteStep cedente = nullptr; // checks the file's beneficiary, or copies it when LeCedenteRetorno
    // The nosso número's maximum while the details are read (0: the bank's own),
    // put back however the reading ends.
    int tamanhoNossoNumero = 0;
    // The refusal of another bank's file, when the bank words it its own way.
    std::string (*outroBanco)(const TQkBancoClass&, const std::string& arquivo) = nullptr;
    // A second bank number the bank's headers may carry (0: none).
    int numeroAlternativo = 0;
};

// The generic layouts of the base bank, and their steps for banks that reuse them.
const RetornoLayout& Retorno400();
const RetornoLayout& Retorno240();
// Segment U as most banks send it: the amount the payer paid at 78 and the
// net amount credited at 93, then the other amounts and the two dates.
const Record<RetornoDetalhe>& SegmentoUPagoELiquido();
// The base segment U: amounts and dates of the title its segment T opened.
const Record<RetornoDetalhe>& SegmentoU240();
// The inscription kind of a return's beneficiary or payer is a person's: "01"
// and "11" (CNAB 400), "1" (CNAB 240); any other is a company's.
bool Pessoa(std::string_view tipo);
// A code of the file as a number: blanks are 0, anything else not a number is refused naming `what`.
int CodigoNumerico(std::string_view what, const std::string& code);
// A field as a number, 0 when it is not one.
int NumeroOuZero(std::string_view s);
// A return's CNPJ or CPF and the beneficiary's are the same document: their
// digits compared zero-filled, as a file writes an eleven-digit CPF in fourteen.
bool MesmaInscricao(std::string_view arquivo, std::string_view cedente);
// A return header's company code (or convênio) is the beneficiary's: the same number, leading zeros aside,
// as the file zero-fills it to its places whatever the beneficiary typed; else the beneficiary's zero-filled
// to the file's places. A file without one names no beneficiary.
bool MesmoCodigo(std::string_view arquivo, std::string_view cedente);
// The refusal of another bank's file as most banks word it: the file's name, a space and the words.
std::string OutroBancoComEspaco(const TQkBancoClass& banco, const std::string& arquivo);

// A CNAB 400 return of a header and one kind of detail, marked "1" at 1, each of 400 bytes with its
// letters as sent, an amount the bank cannot read reading 0, the beneficiary checked by `cedente` and
// another bank's file refused in the words of `OutroBancoComEspaco`. Its layout points into itself:
// declared once, as a bank's constant, never copied.
struct RetornoDeUmDetalhe400 {
    Record<RetornoHeader> header;
    Record<RetornoDetalhe> detalhe;
    std::array<RetornoRegistro, 1> registros;
    RetornoLayout layout;
    constexpr RetornoDeUmDetalhe400(std::span<const Field<RetornoHeader>> linhaHeader,
                                    std::span<const RetornoField> linhaDetalhe, DetalheStep passo, CedenteStep cedente)
        : header{"header de retorno", 400, linhaHeader, false},
          detalhe{"detalhe de retorno", 400, linhaDetalhe, false, true},
          registros{{{.pos = 1, .marca = "1", .record = &detalhe, .passo = passo}}},
          layout{.length = 400, .header = &header, .detalhes = registros, .cedente = cedente,
                 .outroBanco = &OutroBancoComEspaco} {}
    RetornoDeUmDetalhe400(const RetornoDeUmDetalhe400&) = delete;
    RetornoDeUmDetalhe400& operator=(const RetornoDeUmDetalhe400&) = delete;
};
// The file's name in quotes and the bank's name in capitals.
std::string OutroBancoEntreAspas(const TQkBancoClass& banco, const std::string& arquivo);
// The generic CNAB 400 header and detail rows, for a bank that reads them with steps of its own.
const Record<RetornoHeader>& Header400Retorno();
const Record<RetornoDetalhe>& Detalhe400Retorno();
void PassoDetalhe400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha);
// The same, each reason's text read by its code as written (a bank whose reasons may be letters).
void PassoDetalhe400MotivoTexto(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha);
// The kind and reasons of a CNAB 400 detail as the steps above read them, from
// its occurrence code, protest answer (`aceite`) and five reasons (`motivos`).
void OcorrenciaEMotivos400(TQkBancoClass& banco, RetornoDetalhe& d, bool porTexto = false);
void PassoSegmentoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha);
// How a bank's segment T reads its five reasons. `numero`: each that is not
// blank, as written, a reason not a number reading 0; `letrasA`: the same, "A1"
// to "A9" reading 101 to 109; `semZero`: only those that are numbers other than
// 0, each written in two digits.
enum class MotivosSegmentoT { numero, letrasA, semZero };
// The occurrence of a segment T, then its reasons, each described for the occurrence's kind.
void OcorrenciaSegmentoT(TQkBancoClass& banco, RetornoDetalhe& d, MotivosSegmentoT motivos = MotivosSegmentoT::numero);
void Cedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo);
void Cedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo);

} // namespace qk::boleto::layout
