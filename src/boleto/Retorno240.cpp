// The generic CNAB 240 return reader: segment T opens a title, the segment
// after it completes it. As in CNAB 400, the file is read whole before the
// component changes.

#include "boleto/BancoClass.h"
#include "boleto/Boleto.h"
#include "boleto/layout/Cnab400.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using layout::Kind;

// Holds the header's numbers as text until they are needed. conta keeps its 14 characters
// untrimmed, because account and digit are later cut from it by index and a trim would shift them.
struct Header240 {
    std::string banco, nome, inscricao, convenio, agencia, agenciaDigito, conta, numero, tipo;
    DateTime data;
};
using HF = layout::Field<Header240>;
// Positions count from 1. The document is reduced to digits because ConferirDadosRetorno compares
// it with the digits of the beneficiary's own.
const auto kHeader = std::to_array<HF>({
    {.name = "banco", .pos = 1, .size = 3, .readText = [](Header240& h, const std::string& v) { h.banco = v; }},
    {.name = "tipo de inscricao", .pos = 18, .size = 1,
     .readText = [](Header240& h, const std::string& v) { h.tipo = v; }},
    {.name = "inscricao", .pos = 19, .size = 14,
     .readText = [](Header240& h, const std::string& v) { h.inscricao = OnlyDigits(v); }},
    {.name = "convenio", .pos = 33, .size = 20,
     .readText = [](Header240& h, const std::string& v) { h.convenio = Trim(v); }},
    {.name = "agencia", .pos = 53, .size = 5, .readText = [](Header240& h, const std::string& v) { h.agencia = Trim(v); }},
    {.name = "digito da agencia", .pos = 58, .size = 1,
     .readText = [](Header240& h, const std::string& v) { h.agenciaDigito = v; }},
    {.name = "conta", .pos = 59, .size = 14, .readText = [](Header240& h, const std::string& v) { h.conta = v; }},
    {.name = "nome da empresa", .pos = 73, .size = 30,
     .readText = [](Header240& h, const std::string& v) { h.nome = Trim(v); }},
    {.name = "data do arquivo", .pos = 144, .size = 8, .kind = Kind::Date8,
     .readDate = [](Header240& h, DateTime d) { h.data = d; }},
    {.name = "numero do arquivo", .pos = 158, .size = 6,
     .readText = [](Header240& h, const std::string& v) { h.numero = v; }},
});
const layout::Record<Header240> kHeaderRecord{"header de retorno 240", 240, kHeader, false};

// Carries one line while it is read. t points to a title owned by the list of new titles and must
// be set before ReadRecord, since most fields write through it. The texts wait here because their
// meaning needs further steps.
struct Segment {
    TQkTitulo* t = nullptr;
    std::string ocorrencia, motivos, carac;
};
using SF = layout::Field<Segment>;
// SET is pasted after "s.t->", so it may be an assignment or a setter call; v is the lambda's own
// parameter and has to be named so in SET.
#define QK_AMOUNT(NAME, POS, SET)                                                                  \
    SF{.name = NAME, .pos = POS, .size = 15, .kind = Kind::Amount,                                 \
       .readAmount = [](Segment& s, Money v) { s.t->SET; }}

// Segment T gives the title itself: due date, face value, fee and codes. Document number, carteira
// and nosso número are missing from the table because their place or width depends on the bank.
const auto kSegmentT = std::to_array<SF>({
    {.name = "ocorrencia", .pos = 16, .size = 2, .readText = [](Segment& s, const std::string& v) { s.ocorrencia = v; }},
    {.name = "caracteristica", .pos = 58, .size = 1, .readText = [](Segment& s, const std::string& v) { s.carac = v; }},
    {.name = "vencimento", .pos = 74, .size = 8, .kind = Kind::Date8,
     .readDate = [](Segment& s, DateTime d) { s.t->SetVencimento(d); }},
    QK_AMOUNT("valor do titulo", 82, SetValorDocumento(v)),
    {.name = "seu numero", .pos = 106, .size = 25,
     .readText = [](Segment& s, const std::string& v) { s.t->SeuNumero = v; }},
    QK_AMOUNT("tarifa", 199, ValorDespesaCobranca = v),
    {.name = "motivos", .pos = 214, .size = 10, .readText = [](Segment& s, const std::string& v) { s.motivos = v; }},
});
// The amounts are 15 wide and follow one another from 18, so 33 is 18 + 15. The one at 93 is not
// read here: the table goes from 78 to 108.
const auto kSegmentU = std::to_array<SF>({
    QK_AMOUNT("juros", 18, ValorMoraJuros = v),
    QK_AMOUNT("desconto", 33, ValorDesconto = v),
    QK_AMOUNT("abatimento", 48, ValorAbatimento = v),
    QK_AMOUNT("IOF", 63, ValorIOF = v),
    QK_AMOUNT("valor recebido", 78, ValorRecebido = v),
    QK_AMOUNT("outras despesas", 108, ValorOutrasDespesas = v),
    QK_AMOUNT("outros creditos", 123, ValorOutrosCreditos = v),
    {.name = "data da ocorrencia", .pos = 138, .size = 8, .kind = Kind::Date8,
     .readDate = [](Segment& s, DateTime d) { s.t->DataOcorrencia = d; }},
    {.name = "data do credito", .pos = 146, .size = 8, .kind = Kind::Date8,
     .readDate = [](Segment& s, DateTime d) { s.t->DataCredito = d; }},
});
#undef QK_AMOUNT
const layout::Record<Segment> kSegmentTRecord{"segmento T", 240, kSegmentT, false};
const layout::Record<Segment> kSegmentURecord{"segmento U", 240, kSegmentU, false};


} // namespace

// Overload for lines held as strings. It reads the header, checks bank and document, then builds
// the titles apart and hands them over at the end.
void TQkBancoClass::LerRetorno240(const LineList& linhas) {
    TQkBoleto& boleto = Boleto();
    // The lengths are checked before the loop takes characters at fixed indexes.
    layout::RequireRecords(linhas, 240);
    Header240 h;
    layout::ReadRecord(kHeaderRecord, linhas[0], 1, h);
    if (layout::detail::NumberOr(h.banco, -1) != Numero)
        throw std::runtime_error(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    // Only the document is compared; the empty account switches off the comparison of agency and
    // account.
    ConferirDadosRetorno({{}, {}, false, h.inscricao});

    std::vector<std::unique_ptr<TQkTitulo>> novos;
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string& linha = linhas[i];
        const int lineNumber = static_cast<int>(i) + 1;
        // Index 7 is position 8, the record type. Batch headers and trailers have other types and
        // are passed over.
        if (linha[7] != '3') continue;
        Segment s;
        if (linha[13] == 'T') {
            // The title joins the list first, so that the next segment finds it with back().
            novos.push_back(std::make_unique<TQkTitulo>(boleto));
            s.t = novos.back().get();
            layout::ReadRecord(kSegmentTRecord, linha, lineNumber, s);
            TQkTitulo& t = *s.t;
            // Index 58 is position 59; the length is the bank's own.
            t.NumeroDocumento = linha.substr(58, TamanhoNumeroDocumento);
            // "1" gives enum value 0 and "5" gives 4. "0" and "6" to "9" are accepted without
            // changing the title; anything else is refused with the line number.
            if (!s.carac.empty() && s.carac[0] >= '1' && s.carac[0] <= '5')
                t.CaracTitulo = static_cast<TQkCaracTitulo>(s.carac[0] - '1');
            else if (s.carac.empty() || s.carac[0] < '0' || s.carac[0] > '9')
                throw layout::MalformedLine(lineNumber, "característica do título inválida: " + s.carac);
            // An unreadable occurrence becomes -1 and is refused, since the type taken from it
            // decides how each reason below is described.
            const int64_t o = layout::detail::NumberOr(s.ocorrencia, -1);
            if (o < 0) throw layout::MalformedLine(lineNumber, "ocorrência inválida: " + s.ocorrencia);
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(o));
            for (int m = 0; m < 5; ++m) {
                const std::string code = s.motivos.substr(m * 2, 2);
                // Unused places are blank or "00" and leave no entry, so the two lists hold only
                // given reasons, in step with each other.
                if (Trim(code).empty() || code == "00") continue;
                t.CodigosMotivo.push_back(code);
                t.DescricoesMotivo.push_back(
                    CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(layout::detail::NumberOr(code, 0))));
            }
            // Errors met while setting these values know nothing of the file, so the line number
            // is added here.
            try {
                t.SetCarteira(linha.substr(PosicaoCarteiraRetorno() - 1, TamanhoCarteira));
                t.SetNossoNumero(LerNossoNumeroRetorno(linha));
            } catch (const std::exception& e) {
                throw std::runtime_error("Linha " + std::to_string(lineNumber) + " do arquivo de retorno: " + e.what());
            }
        } else if (!novos.empty()) {
            // Any segment other than T is read with segment U's positions into the latest title.
            // One that comes before the first T is skipped.
            s.t = novos.back().get();
            layout::ReadRecord(kSegmentURecord, linha, lineNumber, s);
        }
    }

    boleto.DataArquivo = h.data;
    boleto.NumeroArquivo = static_cast<int>(layout::detail::NumberOr(h.numero, 0));
    // Without this option the beneficiary was only checked above and stays as it is.
    if (boleto.LeCedenteRetorno) {
        TQkCedente& c = Cedente();
        c.SetTipoInscricao(h.tipo == "1" ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
        c.Nome = h.nome;
        c.SetCNPJCPF(h.inscricao);
        c.Convenio = h.convenio;
        c.SetAgencia(h.agencia);
        c.AgenciaDigito = h.agenciaDigito;
        // As in the header's other reading, a bank with a ContaCorrente240 has its beneficiary
        // code in this field instead of an account.
        if (!Trim(ContaCorrente240()).empty()) {
            c.CodigoCedente = Trim(h.conta);
        } else {
            // Indexes 0 to 11 are the account and 12 is its digit: "0000000123456 " gives
            // "000000012345" and "6". Blanks are trimmed only after the cut.
            c.SetConta(Trim(h.conta.substr(0, 12)));
            c.ContaDigito = h.conta.substr(12, 1);
        }
    }
    // The move replaces the whole list, so the titles of an earlier reading are destroyed, not
    // added to.
    boleto.ListadeBoletos() = std::move(novos);
}

} // namespace qk::boleto
