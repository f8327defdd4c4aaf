// Sicredi's return files: the header and detail rows of each layout and the
// steps that read what is not a plain field.

#include "boleto/BancoClass.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Sicredi/BancoSicrediCodigos.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno240.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

#include <array>
#include <stdexcept>

namespace qk::boleto::sicredi {

namespace {

using namespace layout::nomes_retorno;

// Reorders the text to day, month, year, the order the Date8 parser is given: "20240315" becomes
// "15032024". Any length other than 8 returns an empty date, which also keeps substr from throwing
// on a short text.
DateTime SicrediRetornoYyyymmdd(std::string_view raw) {
    if (raw.size() != 8) return {};
    const std::string ddmmyyyy = std::string(raw.substr(6, 2)) + std::string(raw.substr(4, 2)) + std::string(raw.substr(0, 4));
    return detail::ParseDate(Kind::Date8, ddmmyyyy);
}
// For the 13-character amounts that SicrediRetornoPasso400 reads itself, because whether they are
// read depends on the carteira and a row of the detail table has no such condition.
Money Amount(std::string_view line, int pos, std::string_view field) {
    return detail::ParseAmount(detail::Cut(line, pos, 13), 2, 0, field, true);
}

// The file date is declared as text because it comes with the year first; as a Date8 field its
// parts would be taken in the wrong order.
constexpr auto kSicrediRetornoHeader400 = std::to_array<HF>({
    QK_RETORNO_HEADER_TEXT("codigo do beneficiario", 27, 5, codigoEmpresa),
    QK_RETORNO_HEADER_TEXT("CNPJ/CPF do beneficiario", 32, 14, inscricao),
    QK_RETORNO_HEADER_TEXT("numero do banco", 77, 3, banco),
    HF{.name = "data do arquivo", .pos = 95, .size = 8, .kind = Kind::Text,
       .readText = [](RetornoHeader& h, const std::string& v) { h.dataArquivo = SicrediRetornoYyyymmdd(v); }},
    QK_RETORNO_HEADER_TEXT("numero do arquivo", 111, 7, numeroArquivo),
});

// Holds the fields read alike on every detail line. The occurrence, acceptance letter and reasons
// are only stored here as raw text; SicrediRetornoPasso400 interprets them later, since their
// meaning depends on one another. The one "seu numero" field fills both SeuNumero and
// NumeroDocumento.
constexpr auto kSicrediRetornoDetalhe400 = std::to_array<DF>({
    QK_RETORNO_TEXT("ocorrencia", 109, 2, d.ocorrencia = v),
    QK_RETORNO_DATE("data da ocorrencia", 111, Kind::Date6, DataOcorrencia = v),
    QK_RETORNO_TEXT("seu numero", 117, 10, d.titulo->SeuNumero = d.titulo->NumeroDocumento = v),
    QK_RETORNO_AMOUNT("valor do titulo", 153, 13, SetValorDocumento(v)),
    QK_RETORNO_AMOUNT("abatimento", 228, 13, ValorAbatimento = v),
    QK_RETORNO_AMOUNT("desconto", 241, 13, ValorDesconto = v),
    QK_RETORNO_AMOUNT("valor recebido", 254, 13, ValorRecebido = v),
    QK_RETORNO_AMOUNT("juros de mora", 267, 13, ValorMoraJuros = v),
    QK_RETORNO_AMOUNT("outros creditos", 280, 13, ValorOutrosCreditos = v),
    DF{.name = "aceite", .pos = 295, .size = 1, .kind = Kind::Text,
       .readText = [](RetornoDetalhe& d, const std::string& v) { d.aceite = v; }},
    DF{.name = "motivos", .pos = 319, .size = 10, .kind = Kind::Codes,
       .readText = [](RetornoDetalhe& d, const std::string& v) { d.motivos = v; }},
    DF{.name = "data do credito", .pos = 329, .size = 8, .kind = Kind::Text,
       .readText = [](RetornoDetalhe& d, const std::string& v) {
           // A date of zeros means no credit, so the title's DataCredito is left as it was.
           if (layout::NumeroOuZero(v) != 0) d.titulo->DataCredito = SicrediRetornoYyyymmdd(v);
       }},
});

// The species a return's letter stands for; an unknown letter leaves the title's.
void EspecieDaLetra(TQkTitulo& t, const std::string& letra) {
    // A blank in the file arrives here trimmed to an empty text and gives "OS", the same as "K".
    // Each letter appears once, so the loop needs no early exit and the order of the rows has no
    // effect.
    static constexpr std::pair<std::string_view, std::string_view> k[] = {
        {"", "OS"}, {"K", "OS"}, {"A", "DMI"}, {"B", "DR"}, {"C", "NP"}, {"D", "NR"},
        {"E", "NS"}, {"G", "RC"}, {"H", "LC"}, {"I", "ND"}, {"J", "DSI"}};
    for (const auto& [l, e] : k)
        if (letra == l) t.EspecieDoc = std::string(e);
}

// Adds to both lists together, so a code and its description keep the same index. The text depends
// on OcorrenciaOriginal.Tipo, so LerOcorrenciaRetorno must have run on the title first.
void SicrediRetornoAddMotivo(TQkBancoClass& banco, TQkTitulo& t, const std::string& code) {
    t.CodigosMotivo.push_back(code);
    t.DescricoesMotivo.push_back(banco.DescricaoMotivoTexto(t.OcorrenciaOriginal.Tipo, code));
}

// Reads what depends on the carteira, then the occurrence, then the reasons. The last two cannot
// be swapped, because the text of a reason is looked up by the occurrence's kind.
void SicrediRetornoPasso400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    const std::string carteira = Trim(detail::CutText(linha, 14, 1));
    t.SetCarteira(carteira);
    // Decides how much of the line is read. Carteira "1" or "A" gives a nosso número of 15
    // characters, the due date, species, charges and five reasons; any other gives 9 characters
    // and one reason, and the title keeps its present values for the rest.
    const bool completo = carteira == "1" || carteira == "A";
    t.SetNossoNumero(Trim(detail::CutText(linha, 48, completo ? 15 : 9)));
    if (completo) {
        t.SetVencimento(detail::ParseDate(Kind::Date6, detail::Cut(linha, 147, 6)));
        EspecieDaLetra(t, Trim(detail::CutText(linha, 175, 1)));
        t.ValorDespesaCobranca = Amount(linha, 176, "tarifa");
        t.ValorOutrasDespesas = Amount(linha, 189, "outras despesas");
    }
    const int o = layout::NumeroOuZero(d.ocorrencia);
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, o);
    // For a protest instruction the answer is the acceptance letter, not the reason field, so the
    // step ends before the loop. Just "A" reads as accepted; every other value gets the "D" text.
    if (o == 19) {
        t.CodigosMotivo.push_back(d.aceite);
        t.DescricoesMotivo.push_back(d.aceite == "A" ? "A - Aceito" : "D - Desprezado");
        return;
    }
    // Each code takes two characters. The first is recorded even when it is "00", because that has
    // a text of its own, such as a normal settlement; a later "00" or blank is filler. With five
    // codes, "00C6000000" yields "00" and "C6".
    for (int m = 0; m < (completo ? 5 : 1); ++m) {
        const std::string code = layout::CodigoEm(d.motivos, static_cast<size_t>(m) * 2);
        if (m == 0 || (code != "00" && !Trim(code).empty())) SicrediRetornoAddMotivo(banco, t, code);
    }
}

// Either checks the file against the configured beneficiary or fills a new one from the header,
// depending on LeCedenteRetorno. In checking mode novo is not touched.
void SicrediRetornoCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    if (!banco.Boleto().LeCedenteRetorno) {
        // Compares texts, not numbers: punctuation in the configured code is dropped, so "1234-5"
        // matches "12345", but a missing leading zero makes the file fail.
        if (h.codigoEmpresa != OnlyDigits(banco.Cedente().CodigoCedente))
            throw std::runtime_error("Agencia\\Conta do arquivo inválido");
        return;
    }
    // the header carries the code and the document only: name, agency, posto and account stay the beneficiary's;
    // a document of blanks or zeros names none
    const std::string& documento = h.inscricao;
    if (documento.find_first_not_of('0') != std::string::npos) {
        if (!IsDigits(documento)) throw layout::MalformedLine(1, "o CNPJ/CPF do arquivo não é um número: " + documento);
        if (documento.size() != 14)
            throw layout::MalformedLine(1, "o CNPJ/CPF do arquivo não tem 14 dígitos: " + documento);
    }
    // The length is tested again because an empty or all-zero document skips the checks above. A
    // document whose first ten digits are zeros counts as none, even if a later digit is not.
    if (documento.size() == 14 && documento.substr(0, 10) != "0000000000") {
        // The header does not say which kind of document it holds, so the CNPJ check digits
        // decide. Whatever fails them is taken as a CPF, and the first 3 of the 14 digits are
        // dropped to leave its 11.
        if (IsValidCNPJ(documento)) {
            novo.SetTipoInscricao(TQkPessoaCedente::pJuridica);
            novo.SetCNPJCPF(documento);
        } else {
            novo.SetTipoInscricao(TQkPessoaCedente::pFisica);
            novo.SetCNPJCPF(documento.substr(3));
        }
    }
    novo.CodigoCedente = h.codigoEmpresa;
}

// Just the rows where Sicredi differs from the shared file header; Overlay below lays them over
// kHeaderArquivo.
constexpr auto kSicrediRetornoHeader240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_SKIP(18, 1),
    QK_RETORNO_HEADER_TEXT("codigo do beneficiario", 33, 5, codigoEmpresa),
    QK_RETORNO_HEADER_TEXT("agencia", 54, 4, agencia),
});
constexpr auto kSicrediRetornoHeader240 =
    layout::Overlay<layout::retorno240::kHeaderArquivo, kSicrediRetornoHeader240Rows>();

// The batch header: a credit date when the bank sends one.
constexpr auto kSicrediRetornoHeaderLote240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_SKIP(18, 55),
    QK_RETORNO_HEADER_SKIP(192, 8),
});
constexpr auto kSicrediRetornoHeaderLote240 =
    layout::Overlay<layout::retorno240::kHeaderLote, kSicrediRetornoHeaderLote240Rows>();

// Position 58 is skipped here because SicrediRetornoPassoT reads it as the carteira. Unlike CNAB
// 400, the document number and "seu numero" are separate fields.
constexpr auto kSicrediRetornoSegmentoTRows = std::to_array<DF>({
    QK_RETORNO_TEXT("ocorrencia", 16, 2, d.ocorrencia = v),
    QK_RETORNO_SKIP(58, 1),
    QK_RETORNO_TEXT("numero do documento", 59, 15, d.titulo->NumeroDocumento = Trim(v)),
    QK_RETORNO_TEXT("seu numero", 106, 25, d.titulo->SeuNumero = Trim(v)),
    QK_RETORNO_TEXT("nome do pagador", 149, 40, d.titulo->Sacado.NomeSacado = Trim(v)),
});
constexpr auto kSicrediRetornoSegmentoT =
    layout::Overlay<layout::retorno240::kSegmentoT, kSicrediRetornoSegmentoTRows>();


// Sets the occurrence first, because SicrediRetornoAddMotivo looks up each reason by its kind.
void SicrediRetornoPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, layout::NumeroOuZero(d.ocorrencia));
    t.SetNossoNumero(Trim(detail::CutText(linha, 38, banco.Boleto().LerNossoNumeroCompleto ? banco.TamanhoMaximoNossoNum : 8)));
    t.SetCarteira(Trim(detail::CutText(linha, 58, 1)));
    const std::string pessoa = detail::CutText(linha, 133, 1);
    t.Sacado.Pessoa = pessoa == "1" ? TQkPessoa::pFisica : pessoa == "2" ? TQkPessoa::pJuridica : TQkPessoa::pOutras;
    // The document is right-aligned in positions 134 to 148, so each kind starts where its length
    // requires: 11 digits from 138, 14 from 135, and all 15 characters for any other kind.
    t.Sacado.CNPJCPF = t.Sacado.Pessoa == TQkPessoa::pFisica    ? detail::CutText(linha, 138, 11)
                       : t.Sacado.Pessoa == TQkPessoa::pJuridica ? detail::CutText(linha, 135, 14)
                                                                 : detail::CutText(linha, 134, 15);
    // Skips blanks, the first code included, but keeps "00", unlike the CNAB 400 step.
    for (size_t m = 0; m < 5; ++m) {
        const std::string code = layout::CodigoEm(d.motivos, static_cast<size_t>(m) * 2);
        if (!Trim(code).empty()) SicrediRetornoAddMotivo(banco, t, code);
    }
}

// Without a credit date the title was credited on the day of the occurrence.
void PassoU(TQkBancoClass&, RetornoDetalhe& d, std::string_view) {
    if (d.titulo->DataCredito.IsEmpty()) d.titulo->DataCredito = d.titulo->DataOcorrencia;
}

void SicrediRetornoCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // Runs before the LeCedenteRetorno test, so the agency and code are passed to the check in
    // both modes.
    banco.ConferirDadosRetorno({h.agencia, h.codigoEmpresa, true, {}});
    if (!banco.Boleto().LeCedenteRetorno) return;
    novo.Nome = h.nomeEmpresa;
    novo.CodigoCedente = h.codigoEmpresa;
    novo.SetAgencia(h.agencia);
    novo.AgenciaDigito = h.agenciaDigito;
    novo.SetConta(h.conta);
    novo.ContaDigito = h.contaDigito;
    // the kind goes with the document: a file that names none leaves both
    if (h.inscricao.substr(0, 10) != "0000000000") {
        novo.SetTipoInscricao(TQkPessoaCedente::pJuridica);
        novo.SetCNPJCPF(h.inscricao);
    }
}

// The layouts below hold pointers to these records, so they must stay at namespace scope and live
// as long as the program.
const layout::Record<RetornoHeader> kSicrediRetornoHeader400Record{"header de retorno", 400, kSicrediRetornoHeader400, false};
const layout::Record<RetornoDetalhe> kSicrediRetornoDetalhe400Record{"detalhe de retorno", 400, kSicrediRetornoDetalhe400, false, true};
const layout::Record<RetornoHeader> kSicrediRetornoHeader240Record{"header de retorno", 240, kSicrediRetornoHeader240, false};
const layout::Record<RetornoHeader> kSicrediRetornoHeaderLote240Record{"header de lote", 240, kSicrediRetornoHeaderLote240, false};
const layout::Record<RetornoDetalhe> kSicrediRetornoSegmentoTRecord{"segmento T", 240, kSicrediRetornoSegmentoT, false, true};

const std::array<layout::RetornoRegistro, 1> kSicrediRetornoRegistros400{{
    {.pos = 1, .marca = "1", .record = &kSicrediRetornoDetalhe400Record, .passo = &SicrediRetornoPasso400},
}};
// A title takes two lines here: segment T opens it and U, with abreTitulo false, adds the payment
// to the same title. Both share the "3" at position 8, and the letter at 14 tells them apart.
const std::array<layout::RetornoRegistro, 2> kSicrediRetornoRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kSicrediRetornoSegmentoTRecord, .passo = &SicrediRetornoPassoT},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false,
     .record = &layout::SegmentoUPagoELiquido(), .passo = &PassoU},
}};

const layout::RetornoLayout kSicrediRetornoRetorno400{.length = 400,
                                        .header = &kSicrediRetornoHeader400Record,
                                        .detalhes = kSicrediRetornoRegistros400,
                                        .cedente = &SicrediRetornoCedente400,
                                        .tamanhoNossoNumero = 9};
const layout::RetornoLayout kSicrediRetornoRetorno240{.length = 240,
                                        .header = &kSicrediRetornoHeader240Record,
                                        .header2 = &kSicrediRetornoHeaderLote240Record,
                                        .posRetorno = 143,
                                        .marcaRetorno = "2",
                                        .posTrailer = 8,
                                        .marcaTrailer = "9",
                                        .detalhes = kSicrediRetornoRegistros240,
                                        .cedente = &SicrediRetornoCedente240,
                                        .tamanhoNossoNumero = 9,
                                        .outroBanco = &layout::OutroBancoEntreAspas};

} // namespace

// Returns a reference to the one constant layout, so callers neither copy nor free it.
const layout::RetornoLayout& Retorno400() { return kSicrediRetornoRetorno400; }
const layout::RetornoLayout& Retorno240() { return kSicrediRetornoRetorno240; }

} // namespace qk::boleto::sicredi
