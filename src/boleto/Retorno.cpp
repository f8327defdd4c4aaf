// The one return routine: a file is cut at the byte positions the bank wrote,
// read whole into scratch titles, a scratch header and a scratch beneficiary,
// and only then taken by the component; a refused file changes nothing.

#include "boleto/cnab/Retorno240.h"

#include "boleto/BancoClass.h"
#include "boleto/Boleto.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

namespace qk::boleto::layout {

// Cuts the file's bytes at each LF. The lines are views into a.bytes, not copies, so they are good
// only while that buffer stays alive and unchanged.
ArquivoRetorno LinhasRetorno(std::string nome, std::string bytes) {
    ArquivoRetorno a{std::move(nome), std::move(bytes), {}};
    const std::string_view all(a.bytes);
    // The guess divides by the shorter of the two record lengths: 2,420 bytes of CR LF lines of
    // 240 give room for 11 where 10 are needed. A low guess costs only a reallocation.
    a.linhas.reserve(all.size() / 240 + 1);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        // The last line may lack its LF: it then runs to the end of the bytes, and start = end + 1
        // ends the loop.
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        // One CR before the LF belongs to the line end. Any CR left after that means the file uses
        // CR alone or doubles it, and cutting by position would then read the wrong columns, so
        // the file is refused.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos)
            throw std::runtime_error("O arquivo de retorno " + a.nome +
                                     " tem linhas que não terminam em CR LF nem em LF (linha " +
                                     std::to_string(a.linhas.size() + 1) + ")");
        // Blank lines in the middle are kept so that index + 1 stays the line number used in
        // messages. Those at the end are dropped after the loop, so that back() is the last
        // written line, where the trailer is looked for.
        a.linhas.push_back(line);
        start = end + 1;
    }
    while (!a.linhas.empty() && a.linhas.back().empty()) a.linhas.pop_back();
    return a;
}

namespace {

using K = Kind;
using HF = Field<RetornoHeader>;
using DF = RetornoField;

// MEMBER is pasted after "h.", so it has to name a text member of RetornoHeader. The value is
// trimmed here, which the header's readers rely on when they take it as it is.
#define QK_TEXT(NAME, POS, SIZE, KIND, MEMBER)                                                                \
    HF{.name = NAME, .pos = POS, .size = SIZE, .kind = KIND,                                                  \
       .readText = [](RetornoHeader& h, const std::string& v) { h.MEMBER = Trim(v); }}
// The width follows from the kind, 6 for Date6 and 8 otherwise, so that the two cannot disagree in
// a row of the table.
#define QK_DATE(NAME, POS, KIND, MEMBER)                                                                      \
    HF{.name = NAME, .pos = POS, .size = (KIND == K::Date6 ? 6 : 8), .kind = KIND,                            \
       .readDate = [](RetornoHeader& h, DateTime d) { h.MEMBER = d; }}

// Positions count from 1, as bank manuals do: the company code fills 27 to 46, the name 47 to 76
// and the bank 77 to 79. Shifting one row means checking its neighbours.
constexpr auto kHeader400 = std::to_array<HF>({
    QK_TEXT("codigo da empresa", 27, 20, K::Text, codigoEmpresa),
    QK_TEXT("nome da empresa", 47, 30, K::Text, nomeEmpresa),
    QK_TEXT("numero do banco", 77, 3, K::Number, banco),
    QK_DATE("data do arquivo", 95, K::Date6, dataArquivo),
    QK_TEXT("numero do arquivo", 109, 5, K::Number, numeroArquivo),
    QK_DATE("data do credito", 380, K::Date6, dataCredito),
});

// The common header where the base reads its numbers as numbers and keeps the
// account with its digits and the agency's digit as written.
constexpr auto kHeader240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER("numero do banco", 1, 3, K::Number, banco),
    QK_RETORNO_HEADER("tipo de inscricao", 18, 1, K::Number, tipoInscricao),
    QK_RETORNO_HEADER("inscricao", 19, 14, K::Number, inscricao),
    QK_RETORNO_HEADER("digito da agencia", 58, 1, K::Text, agenciaDigito),
    QK_RETORNO_HEADER("conta", 59, 14, K::Text, conta),
    QK_RETORNO_HEADER("numero do arquivo", 158, 6, K::Number, numeroArquivo),
});
constexpr auto kHeader240 = Overlay<retorno240::kHeaderArquivo, kHeader240Rows>();
#undef QK_TEXT
#undef QK_DATE

// Most rows write straight through d.titulo, so the title must be set before the record is read.
// The amount at 254 is read twice on purpose of the table: it fills both ValorRecebido and
// ValorPago. The ten characters at 319 are five reasons of two, split later by
// OcorrenciaEMotivos400.
constexpr auto kDetalhe400 = std::to_array<DF>({
    DF{.name = "seu numero", .pos = 38, .size = 25, .kind = K::Text,
       .readText = [](RetornoDetalhe& d, const std::string& v) { d.titulo->SeuNumero = v; }},
    QK_RETORNO_CODE("ocorrencia", 109, 2, ocorrencia),
    QK_RETORNO_DATE("data da ocorrencia", 111, K::Date6, DataOcorrencia = v),
    DF{.name = "numero do documento", .pos = 117, .size = 10, .kind = K::Text,
       .readText = [](RetornoDetalhe& d, const std::string& v) { d.titulo->NumeroDocumento = v; }},
    QK_RETORNO_DATE("vencimento", 147, K::Date6, SetVencimento(v)),
    QK_RETORNO_AMOUNT("valor do titulo", 153, 13, SetValorDocumento(v)),
    QK_RETORNO_CODE("banco cobrador", 166, 3, bancoCobrador),
    DF{.name = "agencia cobradora", .pos = 169, .size = 4, .kind = K::Text,
       .readText = [](RetornoDetalhe& d, const std::string& v) { d.agenciaCobradora = v; }},
    QK_RETORNO_AMOUNT("despesas de cobranca", 176, 13, ValorDespesaCobranca = v),
    QK_RETORNO_AMOUNT("outras despesas", 189, 13, ValorOutrasDespesas = v),
    QK_RETORNO_AMOUNT("IOF", 215, 13, ValorIOF = v),
    QK_RETORNO_AMOUNT("abatimento", 228, 13, ValorAbatimento = v),
    QK_RETORNO_AMOUNT("desconto", 241, 13, ValorDesconto = v),
    QK_RETORNO_AMOUNT("valor recebido", 254, 13, ValorRecebido = v),
    QK_RETORNO_AMOUNT("valor pago", 254, 13, ValorPago = v),
    QK_RETORNO_AMOUNT("juros de mora", 267, 13, ValorMoraJuros = v),
    QK_RETORNO_AMOUNT("outros creditos", 280, 13, ValorOutrosCreditos = v),
    DF{.name = "aceite", .pos = 295, .size = 1, .kind = K::Text,
       .readText = [](RetornoDetalhe& d, const std::string& v) { d.aceite = v; }},
    QK_RETORNO_DATE("data do credito", 296, K::Date6, DataCredito = v),
    QK_RETORNO_CODES("motivos", 319, 10, d.motivos = v),
});

// A payment and a net amount side by side: what is paid at 78, what is credited at 93.
constexpr auto kPagoELiquido = std::to_array<DF>({
    QK_RETORNO_AMOUNT("valor pago", 78, 15, ValorPago = v),
    QK_RETORNO_AMOUNT("valor recebido", 93, 15, ValorRecebido = v),
});
constexpr auto kSegmentoUPagoELiquido = Overlay<retorno240::kSegmentoU, kPagoELiquido>();

const Record<RetornoHeader> kHeader400Record{"header de retorno", 400, kHeader400, false};
const Record<RetornoHeader> kHeader240Record{"header de retorno", 240, kHeader240, false};
const Record<RetornoDetalhe> kDetalhe400Record{"detalhe de retorno", 400, kDetalhe400, false};
const Record<RetornoDetalhe> kSegmentoTRecord{"segmento T", 240, retorno240::kSegmentoT, false};
const Record<RetornoDetalhe> kSegmentoURecord{"segmento U", 240, retorno240::kSegmentoU, false};
const Record<RetornoDetalhe> kSegmentoUPagoELiquidoRecord{"segmento U", 240, kSegmentoUPagoELiquido, false, true};

// A line with "1" at position 1 is a detail. Its fields are read first and PassoDetalhe400 runs
// after, because the step needs the occurrence and reasons already in RetornoDetalhe.
const std::array<RetornoRegistro, 1> kRegistros400{{
    {.pos = 1, .marca = "1", .record = &kDetalhe400Record, .passo = &PassoDetalhe400},
}};
// segment T opens a title; any other segment completes it
const std::array<RetornoRegistro, 2> kRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kSegmentoTRecord, .passo = &PassoSegmentoT},
    {.pos = 8, .marca = "3", .abreTitulo = false, .record = &kSegmentoURecord},
}};

// LerArquivoRetorno tests these marks on the first and last lines. A remittance has "1" where a
// return has "2", which is how a file sent to the bank is told from one it sent back.
const RetornoLayout kRetorno400{.length = 400,
                                .header = &kHeader400Record,
                                .posRetorno = 2,
                                .marcaRetorno = "2",
                                .posTrailer = 1,
                                .marcaTrailer = "9",
                                .detalhes = kRegistros400,
                                .cedente = &Cedente400};
// In CNAB 240 position 8 holds the record type, so the same column that marks a detail with "3"
// marks the file trailer with "9".
const RetornoLayout kRetorno240{.length = 240,
                                .header = &kHeader240Record,
                                .posRetorno = 143,
                                .marcaRetorno = "2",
                                .posTrailer = 8,
                                .marcaTrailer = "9",
                                .detalhes = kRegistros240,
                                .cedente = &Cedente240};

// What a return gives in place of the beneficiary's agency, account and code is
// written as numbers into every later file and boleto: digits, and digits of
// plain letters or numbers (Sicredi's posto has two), else the file is refused
// and the beneficiary kept.
void NumerosDoCedente(const TQkCedente& antes, const TQkCedente& novo) {
    // Only a value that differs from the beneficiary's own is judged, so one that was already
    // registered with other characters does not make each return fail. An empty value passes:
    // "1234" is taken, "12X4" is refused unless it was there before.
    auto numero = [](const std::string& valor, const std::string& anterior, const char* campo) {
        const std::string v = Trim(valor);
        if (valor != anterior && !v.empty() && !IsDigits(v))
            throw std::runtime_error(std::string(campo) + " do arquivo não é um número: " + v);
    };
    // Letters are allowed, since a check digit may be "X" or "P". An empty value passes too,
    // because all_of is true on nothing. The length is not limited here.
    auto digito = [](const std::string& valor, const std::string& anterior, const char* campo) {
        const std::string v = Trim(valor);
        const bool simples =
            std::all_of(v.begin(), v.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
        if (valor != anterior && !simples)
            throw std::runtime_error(std::string(campo) + " do arquivo não é um dígito: " + v);
    };
    // This runs after MantemOQueOArquivoNaoTraz, so a field the file left blank already equals the
    // old one and passes.
    numero(novo.Agencia(), antes.Agencia(), "a agência");
    numero(novo.Conta(), antes.Conta(), "a conta");
    digito(novo.AgenciaDigito, antes.AgenciaDigito, "o dígito da agência");
    digito(novo.ContaDigito, antes.ContaDigito, "o dígito da conta");
    numero(novo.CodigoCedente, antes.CodigoCedente, "o código do beneficiário");
}

// A field a return leaves blank or of zeros is one the bank does not fill there
// (an Itaú header has no convênio, a Banrisul one a convênio of zeros): the
// beneficiary keeps its own, never a blank or zeros that name no one.
void MantemOQueOArquivoNaoTraz(const TQkCedente& antes, TQkCedente& novo) {
    // True for empty text and for any mix of blanks and zeros: "0000 " has no value, "0012" has
    // one.
    auto semValor = [](const std::string& v) { return v.find_first_not_of(" 0") == std::string::npos; };
    auto numero = [&](std::string& campo, const std::string& anterior) {
        if (semValor(campo)) campo = anterior;
    };
    // Unlike numero, a "0" counts as a value here: zero is a real check digit and must replace the
    // old one, while a blank must not.
    auto texto = [](std::string& campo, const std::string& anterior) {
        if (Trim(campo).empty()) campo = anterior;
    };
    texto(novo.Nome, antes.Nome);
    numero(novo.CodigoCedente, antes.CodigoCedente);
    numero(novo.Convenio, antes.Convenio);
    numero(novo.CodigoTransmissao, antes.CodigoTransmissao);
    numero(novo.Modalidade, antes.Modalidade);
    numero(novo.Operacao, antes.Operacao);
    texto(novo.AgenciaDigito, antes.AgenciaDigito);
    texto(novo.ContaDigito, antes.ContaDigito);
    // Agency and account are reached through getters and setters, so the lambdas that take a
    // string reference cannot serve them.
    if (semValor(novo.Agencia())) novo.SetAgencia(antes.Agencia());
    if (semValor(novo.Conta())) novo.SetConta(antes.Conta());
    // a document goes with its kind: a file that names none leaves both
    if (semValor(OnlyDigits(novo.CNPJCPF()))) {
        // Both are restored together; keeping one from the file would pair a kind with the other's
        // document.
        novo.SetTipoInscricao(antes.TipoInscricao());
        novo.SetCNPJCPF(antes.CNPJCPF());
    }
}

// The i-th two-character reason code; blanks read "00".
std::string Motivo(const std::string& motivos, int i) {
    // i counts codes and CodigoEm takes an offset: in "0311      " i = 1 reads offset 2 and gives
    // "11", and i = 2 finds blanks and gives "00".
    std::string code = CodigoEm(motivos, static_cast<size_t>(i) * 2);
    return Trim(code).empty() ? std::string("00") : code;
}

} // namespace

// Blank text counts as 0. Text that is not a number falls to -1 and is refused, so "07" gives 7
// and "0A" throws with `what` naming the field.
int CodigoNumerico(std::string_view what, const std::string& code) {
    const int64_t v = detail::NumberOr(Trim(code).empty() ? "00" : code, -1);
    if (v < 0) throw std::runtime_error(std::string(what) + " inválido: " + code);
    return static_cast<int>(v);
}
// The lenient counterpart of CodigoNumerico: unreadable text gives 0 instead of an error.
int NumeroOuZero(std::string_view s) { return static_cast<int>(detail::NumberOr(s, 0)); }

// True for a natural person. The two-digit forms come from the CNAB 400 detail, the single "1"
// from the CNAB 240 header.
bool Pessoa(std::string_view tipo) { return tipo == "01" || tipo == "11" || tipo == "1"; }

// Punctuation is dropped and the shorter side is filled with zeros, so "00012345678901" in the
// file matches "123.456.789-01". Two values without digits count as equal.
bool MesmaInscricao(std::string_view arquivo, std::string_view cedente) {
    const std::string a = OnlyDigits(arquivo), c = OnlyDigits(cedente);
    const size_t n = std::max(a.size(), c.size());
    return PadLeft(a, static_cast<int>(n), '0') == PadLeft(c, static_cast<int>(n), '0');
}

// A blank code in the file matches nothing. Two numbers are compared without leading zeros, so
// "000123" matches "123". With letters, the beneficiary's code is filled with zeros to the file's
// width: "A12" matches "0A12".
bool MesmoCodigo(std::string_view arquivo, std::string_view cedente) {
    const std::string a = Trim(arquivo), c = Trim(cedente);
    if (a.empty()) return false;
    if (IsDigits(a) && IsDigits(c)) return DigitosSemZeros(a) == DigitosSemZeros(c);
    return PadLeft(c, Utf8Length(a), '0') == a;
}

// This and the next function word the refusal of another bank's file. Their signature is the one
// LerArquivoRetorno calls through RetornoLayout::outroBanco; a layout that sets none gets the
// routine's own text.
std::string OutroBancoComEspaco(const TQkBancoClass& banco, const std::string& arquivo) {
    return arquivo + " não é um arquivo de retorno do " + banco.Nome;
}
std::string OutroBancoEntreAspas(const TQkBancoClass& banco, const std::string& arquivo) {
    return "\"" + arquivo + "\" não é um arquivo de retorno do(a) " + UpperAsciiLetters(banco.Nome);
}

// These hand out references to the single tables above, so a caller can point at them from its own
// layout without copying.
const RetornoLayout& Retorno400() { return kRetorno400; }
const Record<RetornoHeader>& Header400Retorno() { return kHeader400Record; }
const Record<RetornoDetalhe>& Detalhe400Retorno() { return kDetalhe400Record; }
const Record<RetornoDetalhe>& SegmentoUPagoELiquido() { return kSegmentoUPagoELiquidoRecord; }
const RetornoLayout& Retorno240() { return kRetorno240; }
const Record<RetornoDetalhe>& SegmentoU240() { return kSegmentoURecord; }

// The reasons of a CNAB 400 detail: code 19 carries the answer to a protest
// instruction; else the first reason always counts on the codes that report
// one, the others only when not "00". `porTexto` reads each reason's text by
// its code as written, for banks whose reasons may be letters.
void OcorrenciaEMotivos400(TQkBancoClass& banco, RetornoDetalhe& d, bool porTexto) {
    TQkTitulo& t = *d.titulo;
    const int o = CodigoNumerico("código de ocorrência", d.ocorrencia);
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, o);
    if (o == 19) {
        // The code is kept as written, but any answer other than "A", a blank included, is
        // described as "D - Desprezado".
        t.CodigosMotivo.push_back(d.aceite);
        t.DescricoesMotivo.push_back(d.aceite == "A" ? "A - Aceito" : "D - Desprezado");
    } else {
        // On these codes the first reason is recorded even when it is "00", with the bank's own
        // description of it.
        const bool sempre = o == 2 || o == 6 || o == 9 || o == 10 || o == 15 || o == 17;
        for (int m = 0; m < 5; ++m) {
            const std::string code = Motivo(d.motivos, m);
            // With porTexto, c only says whether there is a reason. CodigoNumerico would throw on
            // a code such as "A1".
            const int c = porTexto ? (code == "00" ? 0 : 1) : CodigoNumerico("motivo", code);
            // Example: occurrence 3 with "0005000000" records "00" as "Sem Motivo", then "05", and
            // skips the other three. Occurrence 6 with the same reasons also gives two entries,
            // but the bank describes the "00".
            if (m == 0 && !sempre && c == 0) {
                t.CodigosMotivo.push_back("00");
                t.DescricoesMotivo.push_back("Sem Motivo");
            } else if ((m == 0 && sempre) || c != 0) {
                // Code and description are pushed in pairs, so one index serves both lists. Adding
                // to one alone would shift every later description.
                t.CodigosMotivo.push_back(code);
                t.DescricoesMotivo.push_back(porTexto ? banco.DescricaoMotivoTexto(t.OcorrenciaOriginal.Tipo, code)
                                                      : banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, c));
            }
        }
    }
}

namespace {
// Completes a title whose plain fields ReadRecord has already filled. The nosso número and the
// carteira are not in the table because their positions depend on the bank. What is thrown here
// gets its line number in LerArquivoRetorno.
void Detalhe400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha, bool porTexto) {
    TQkTitulo& t = *d.titulo;
    OcorrenciaEMotivos400(banco, d, porTexto);
    t.SetNossoNumero(detail::TextOf(banco.LerNossoNumeroRetorno(linha)));
    t.SetCarteira(detail::TextOf(detail::Cut(linha, banco.PosicaoCarteiraRetorno(), 3)));
    // A collecting bank that is not a number becomes -1, so it is not mistaken for bank 0.
    t.Liquidacao.Banco = static_cast<int>(detail::NumberOr(d.bancoCobrador, -1));
    t.Liquidacao.Agencia = d.agenciaCobradora;
    t.Liquidacao.Origem.clear();
}
} // namespace

// A record's passo is called with these three arguments only, so porTexto is fixed by two thin
// functions rather than passed.
void PassoDetalhe400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    Detalhe400(banco, d, linha, false);
}
void PassoDetalhe400MotivoTexto(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    Detalhe400(banco, d, linha, true);
}

// Reads what segment T holds at positions or widths that depend on the bank, and turns its codes
// into the title's values. The occurrence is read before the reasons, because a reason is
// described according to OcorrenciaOriginal.Tipo.
void PassoSegmentoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    t.NumeroDocumento = detail::TextOf(detail::Cut(linha, 59, banco.TamanhoNumeroDocumento));
    // "1" to "5" map to the enum values 0 to 4, so "3" gives 2. "0" and "6" to "9" leave the
    // title's own value in place; a blank or a letter is refused.
    const char carac = d.caracteristica.empty() ? ' ' : d.caracteristica[0];
    if (carac >= '1' && carac <= '5') t.CaracTitulo = static_cast<TQkCaracTitulo>(carac - '1');
    else if (carac < '0' || carac > '9')
        throw std::runtime_error("característica do título inválida: " + d.caracteristica);
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, CodigoNumerico("código de ocorrência", d.ocorrencia));
    for (int m = 0; m < 5; ++m) {
        const std::string code = Motivo(d.motivos, m);
        // Blanks arrive as "00" from Motivo, so both are skipped here, and a title without reasons
        // keeps empty lists. The CNAB 400 reading records "Sem Motivo" instead.
        if (code == "00") continue;
        t.CodigosMotivo.push_back(code);
        t.DescricoesMotivo.push_back(
            banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, CodigoNumerico("motivo", code)));
    }
    t.SetCarteira(detail::TextOf(detail::Cut(linha, banco.PosicaoCarteiraRetorno(), banco.TamanhoCarteira)));
    t.SetNossoNumero(detail::TextOf(banco.LerNossoNumeroRetorno(linha)));
}

// A more lenient reading of segment T than PassoSegmentoT: an occurrence or reason that is not a
// number counts as 0 instead of refusing the line. `motivos` chooses how zeros and letters are
// treated.
void OcorrenciaSegmentoT(TQkBancoClass& banco, RetornoDetalhe& d, MotivosSegmentoT motivos) {
    TQkTitulo& t = *d.titulo;
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(detail::NumberOr(d.ocorrencia, 0)));
    // The bound stops before an incomplete pair, so five characters give two codes. Blank pairs
    // are skipped, but a written "00" is recorded unless semZero is asked for.
    for (size_t i = 0; i + 2 <= d.motivos.size(); i += 2) {
        std::string code = CodigoEm(d.motivos, i);
        if (Trim(code).empty()) continue;
        // In letrasA, "A1" to "A9" become 101 to 109, so "A4" is looked up as 104 and cannot be
        // confused with reason 4. The list still keeps "A4" as written.
        const bool letra =
            motivos == MotivosSegmentoT::letrasA && code[0] == 'A' && code[1] >= '1' && code[1] <= '9';
        const int numero = letra ? 100 + (code[1] - '0') : static_cast<int>(detail::NumberOr(code, 0));
        // In semZero, codes that read as 0 are dropped, text that is no number among them, and the
        // rest are written again with two digits.
        if (motivos == MotivosSegmentoT::semZero) {
            if (numero == 0) continue;
            code = TwoDigits(numero);
        }
        t.CodigosMotivo.push_back(code);
        t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, numero));
    }
}

// Takes the beneficiary of a CNAB 400 return from two lines: code and name from the header,
// document, agency and account from the line after it. It writes only to `novo`; the caller
// decides whether that copy is kept.
void Cedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    const TQkBoleto& boleto = banco.Boleto();
    // the detail names the account from 30 up to 36 and its digit after it: a longer account is not
    // carried there (the seu número starts at 38) and the beneficiary keeps its own
    const int tc = banco.TamanhoContaArquivo();
    const bool levaConta = tc >= 1 && tc <= 7;
    const std::string agencia = Trim(detail::TextOf(detail::Cut(linha2, 26, banco.TamanhoAgencia)));
    // When the account is not carried it stays empty, and the base ConferirDadosRetorno then
    // compares neither account nor agency.
    const std::string conta = levaConta ? Trim(detail::TextOf(detail::Cut(linha2, 30, tc))) : "";
    const std::string_view tipo = detail::Cut(linha2, 2, 2);
    banco.ConferirDadosRetorno({agencia, conta, false, {}});
    // The code is compared only when the beneficiary is not to be read from the file. A blank code
    // in the file fails, since MesmoCodigo matches nothing with it.
    if (!boleto.LeCedenteRetorno && !MesmoCodigo(h.codigoEmpresa, banco.Cedente().CodigoCedente))
        throw std::runtime_error("Código da Empresa do arquivo inválido");
    if (!boleto.LeCedenteRetorno) return;
    novo.SetTipoInscricao(Pessoa(tipo) ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    // The document field runs from 4 to 17. An 11-digit CPF sits at its right end, from 7 to 17,
    // so type "11" skips the three leading positions; other types take all 14.
    novo.SetCNPJCPF(detail::TextOf(tipo == "11" ? detail::Cut(linha2, 7, 11) : detail::Cut(linha2, 4, 14)));
    novo.CodigoCedente = h.codigoEmpresa;
    novo.Nome = h.nomeEmpresa;
    // the agency's digit is not in the file: the beneficiary keeps its own
    novo.SetAgencia(agencia);
    if (levaConta) {
        novo.SetConta(conta);
        // The digit follows the account directly: with a width of 5 it is at 35, with the widest
        // allowed, 7, at 37, just before the seu número.
        novo.ContaDigito = detail::TextOf(detail::Cut(linha2, 30 + tc, 1));
    }
}

// The CNAB 240 header has all the data, so the second line is not used. Only the document is
// checked: agency and account are passed empty, which skips their comparison.
void Cedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    banco.ConferirDadosRetorno({{}, {}, false, OnlyDigits(h.inscricao)});
    if (!banco.Boleto().LeCedenteRetorno) return;
    novo.SetTipoInscricao(Pessoa(h.tipoInscricao) ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    novo.Nome = h.nomeEmpresa;
    novo.SetCNPJCPF(h.inscricao);
    novo.Convenio = h.convenio;
    novo.SetAgencia(h.agencia);
    novo.AgenciaDigito = h.agenciaDigito;
    // For a bank that gives a ContaCorrente240, the 14 characters at 59 are taken as the
    // beneficiary's code. For the others they are 12 of account and then its digit: "0000000123456
    // " gives account "000000012345" and digit "6".
    if (!Trim(banco.ContaCorrente240()).empty()) {
        novo.CodigoCedente = Trim(h.conta);
    } else {
        // cut by characters: each is one byte of the file
        novo.SetConta(Trim(Utf8Copy(h.conta, 1, 12)));
        novo.ContaDigito = Utf8Copy(h.conta, 13, 1);
    }
}

} // namespace qk::boleto::layout

namespace qk::boleto {

namespace {
// A position of 0 or less means no condition and matches any line, so an entry may leave its
// second mark out. The mark's own length decides how much is cut.
bool Marked(std::string_view line, int pos, std::string_view mark) {
    return pos <= 0 || layout::detail::Cut(line, pos, static_cast<int>(mark.size())) == mark;
}
// The first match wins, so the order of the table counts: segment T must stand before the entry
// that takes any detail, or no title would be opened. Lines of other kinds, such as batch headers,
// give null.
const layout::RetornoRegistro* KindOf(const layout::RetornoLayout& rl, std::string_view line) {
    for (const auto& r : rl.detalhes)
        if (Marked(line, r.pos, r.marca) && Marked(line, r.pos2, r.marca2)) return &r;
    return nullptr;
}
} // namespace

void TQkBoleto::LerRetorno(const std::filesystem::path& arquivo, std::uintmax_t limite) {
    std::error_code ec;
    // With the error code overload a path that cannot be examined does not throw by itself; it is
    // reported as not found.
    if (!std::filesystem::is_regular_file(arquivo, ec))
        throw std::runtime_error("Arquivo de retorno não encontrado:\r\n" + arquivo.string());
    // the size is checked before a byte is read: a huge file is refused, not loaded
    const layout::ArquivoRetorno a = layout::LinhasRetorno(arquivo.filename().string(), ReadWholeFile(arquivo, limite));
    if (a.linhas.empty()) throw std::runtime_error("Arquivo de retorno vazio:\r\n" + arquivo.string());
    // The first line alone picks the layout: exactly 240 bytes means CNAB 240, any other length
    // goes the CNAB 400 way.
    const bool c240 = a.linhas.front().size() == 240;
    banco_->RequireLayout(false, c240);
    // every position, code and reason of the file follows its own layout, whichever the bank writes
    struct Lendo {
        // Binds to lendo_, which the initializer has just set, and clears it on the way out,
        // whether the reading ends or throws. A layout left set would govern work done after this
        // file.
        std::optional<TQkLayoutRemessa>& layout;
        ~Lendo() { layout.reset(); }
    } lendo{lendo_ = c240 ? TQkLayoutRemessa::c240 : TQkLayoutRemessa::c400};
    try {
        if (c240) banco_->Layout().LerRetorno240(a);
        else banco_->Layout().LerRetorno400(a);
    } catch (const layout::MalformedLine& e) {
        // Whoever reads a line knows its number but not the file, so the name is added here and
        // the error thrown again.
        throw layout::MalformedLine(e, a.nome);
    }
}

void TQkBancoClass::LerArquivoRetorno(const layout::ArquivoRetorno& a, const layout::RetornoLayout& rl) {
    TQkBoleto& boleto = Boleto();
    const auto& linhas = a.linhas;
    // This must come before the header is read, since the code below takes the first, second and
    // last lines by index or back().
    layout::RequireRecords(linhas, rl.length);

    layout::RetornoHeader h;
    layout::ReadRecord(*rl.header, linhas[0], 1, h);
    // The second header adds to the same h, so a layout may spread bank, file number and
    // beneficiary over two lines before the checks below use them.
    if (rl.header2) layout::ReadRecord(*rl.header2, linhas[1], 2, h);
    const int64_t banco = layout::detail::NumberOr(h.banco, -1);
    // A bank number that cannot be read is -1 and matches no bank. numeroAlternativo 0 means there
    // is no second number to accept.
    if (banco != Numero && (rl.numeroAlternativo == 0 || banco != rl.numeroAlternativo))
        throw std::runtime_error(rl.outroBanco ? rl.outroBanco(*this, a.nome)
                                               : a.nome + ": não é um arquivo de retorno do " + Nome);
    if (!Marked(linhas[0], rl.posRetorno, rl.marcaRetorno))
        throw std::runtime_error(a.nome + ": o header não é de um arquivo de retorno (é uma remessa?)");
    if (!Marked(linhas.back(), rl.posTrailer, rl.marcaTrailer))
        throw layout::MalformedLine(static_cast<int>(linhas.size()), "não é o trailer do arquivo");

    // Holds the bank's field by reference and its old value by copy, and puts the value back on
    // each way out. The width of one file must not stay with the bank object after a refusal.
    struct MaximoNossoNumero {
        int& campo;
        int antes;
        ~MaximoNossoNumero() { campo = antes; }
    } maximo{TamanhoMaximoNossoNum, TamanhoMaximoNossoNum};
    // Set before the loop because LerNossoNumeroRetorno uses it as the width when the full number
    // is asked for. Zero leaves the bank's own width.
    if (rl.tamanhoNossoNumero > 0) TamanhoMaximoNossoNum = rl.tamanhoNossoNumero;

    // Scratch titles and a scratch beneficiary: the component changes only once all of it read.
    std::vector<std::unique_ptr<TQkTitulo>> novos;
    novos.reserve(linhas.size());
    // The first and last lines are the header and trailer. A file of five lines has its details at
    // indexes 1 to 3.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view linha = linhas[i];
        const auto* reg = KindOf(rl, linha);
        // A completing segment before the first title has nothing to complete and is skipped, as
        // are lines of unknown kinds.
        if (!reg || (!reg->abreTitulo && novos.empty())) continue;
        const int lineNumber = static_cast<int>(i) + 1;
        // The title is added before its fields are read, so that back() is the right one both for
        // this line and for the segment that follows. d.titulo only points to it; novos owns it.
        if (reg->abreTitulo) novos.push_back(std::make_unique<TQkTitulo>(boleto));
        layout::RetornoDetalhe d;
        d.titulo = novos.back().get();
        try {
            layout::ReadRecord(*reg->record, linha, lineNumber, d);
            if (reg->passo) reg->passo(*this, d, linha);
        } catch (const layout::MalformedLine&) {
            // A MalformedLine already names its line, so it passes unchanged. Other runtime
            // errors, such as a bad reason code, get the line number in the handler below.
            throw;
        } catch (const std::runtime_error& e) {
            throw layout::MalformedLine(lineNumber, e.what());
        }
    }
    // A full copy, so that members the file does not carry keep their values when the copy
    // replaces the original.
    TQkCedente cedente = Cedente();
    if (rl.cedente) {
        try {
            rl.cedente(*this, h, linhas[1], cedente);
            if (boleto.LeCedenteRetorno) {
                // Gaps are filled before the numbers are checked. In the other order a field of
                // blanks or zeros would be judged as if the file had given it.
                layout::MantemOQueOArquivoNaoTraz(Cedente(), cedente);
                layout::NumerosDoCedente(Cedente(), cedente);
            }
        } catch (const std::runtime_error& e) {
            // the checks word their own refusals; what the copy of the file's beneficiary refuses names where it stands
            if (!boleto.LeCedenteRetorno) throw;
            throw std::runtime_error(a.nome + ": o beneficiário das linhas 1 e 2 do arquivo de retorno é inválido: " +
                                     e.what());
        }
    }

    // The component is changed from here on, after the reading and the checks above have ended. A
    // new check that can refuse the file belongs before this point.
    boleto.NumeroArquivo = static_cast<int>(layout::detail::NumberOr(h.numeroArquivo, 0));
    boleto.DataArquivo = h.dataArquivo;
    boleto.DataCreditoLanc = h.dataCredito;
    boleto.NomeArqRetorno = a.nome;
    // a return not asked for its beneficiary only checks it
    if (boleto.LeCedenteRetorno) Cedente() = std::move(cedente);
    // After the swap novos holds the previous titles and frees them when the function returns, so
    // pointers to them do not outlive this call.
    boleto.ListadeBoletos().swap(novos);
}

std::string TQkBancoClass::LerNossoNumeroRetorno(std::string_view linha) const {
    // The full width may be the one LerArquivoRetorno set for the current file, so the result can
    // depend on being called during a reading.
    const int size = Boleto().LerNossoNumeroCompleto ? TamanhoMaximoNossoNum : TamanhoNossoNumeroRetorno();
    return std::string(layout::detail::Cut(linha, PosicaoNossoNumeroRetorno(), size));
}

// Refuses by throwing; it returns true otherwise. When the beneficiary is to be taken from the
// file there is nothing to compare. Empty arguments switch off their comparison, and the agency is
// compared only along with an account.
bool TQkBancoClass::ConferirDadosRetorno(const ConferirRetornoArgs& a) const {
    const TQkBoleto& b = Boleto();
    if (b.LeCedenteRetorno) return true;
    const TQkCedente& c = Cedente();
    if (!a.numeroInscricao.empty() && a.numeroInscricao != OnlyDigits(c.CNPJCPF()))
        throw std::runtime_error("CNPJ\\CPF: " + a.numeroInscricao +
                                 " do arquivo não corresponde aos dados do Cedente!");
    if (!a.conta.empty()) {
        // Compares by value: "0123" and "123-" both give 123, and text without digits gives 0.
        // Digits that do not fit the integer give -1.
        auto num = [](const std::string& s) {
            int64_t v = 0;
            return TryParseInt(OnlyDigits(s).empty() ? "0" : OnlyDigits(s), v) ? v : -1;
        };
        bool ok = num(a.agencia) == num(c.Agencia());
        if (a.comparaCodigoCedente) {
            ok = ok && num(a.conta) == num(c.CodigoCedente);
        } else {
            // The file's account has to be the end of the registered one: "12345" matches
            // "0012345". The size test comes first because the subtraction in substr would wrap
            // round on a shorter account.
            const std::string digits = OnlyDigits(c.Conta());
            ok = ok && digits.size() >= a.conta.size() && digits.substr(digits.size() - a.conta.size()) == a.conta;
        }
        if (!ok)
            throw std::runtime_error("Agencia: " + a.agencia + " \\ Conta: " + a.conta +
                                     " do arquivo não correspondem aos dados do Cedente!");
    }
    return true;
}

// The base versions only choose the tables; the reading itself is the same for both lengths.
void TQkBancoClass::LerRetorno400(const layout::ArquivoRetorno& a) { LerArquivoRetorno(a, layout::Retorno400()); }
void TQkBancoClass::LerRetorno240(const layout::ArquivoRetorno& a) { LerArquivoRetorno(a, layout::Retorno240()); }

} // namespace qk::boleto
