// Banco do Nordeste's return codes, texts and error flags, and its CNAB 400 return file.

#include "boleto/banks/Nordeste/BancoNordeste.h"

#include "boleto/Boleto.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// The code Banco do Nordeste adds to the common CNAB 400 ones; it reads no 03
// (16, a cheque not yet cleared, is no settlement).
constexpr auto kNordesteRetorno = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroRecusado, "51", "51-Entrada Rejeitada"},
});
// Serves CodOcorrenciaToTipo, which goes from code to kind. TabelaRetorno pairs the same bank row
// with the full common table instead, so a change to what is read belongs here and a change to the
// published codes and texts belongs there.
constexpr OcorrenciaTable kNordesteLidos{
    .comum = kNordesteRetorno, .padrao400 = kRetornoPadrao400Lido, .padrao240 = kRetornoPadrao400Lido};

// The error of each flag at 280 to 356, by its number.
constexpr std::array<std::string_view, 77> kNordesteErros{{
    "01-Falta valor do IOC.",
    "02-Não permite desconto/ abatimento.",
    "03-Código do serviço inválido",
    "04-Novo vencimento igual/ menor que o da entrada.",
    "05-Novo vencimento igual ao do Título.",
    "06-Espécie Documento Inválida.",
    "07-Espécie Documento Inexistente.",
    "08-Tipo Operação Inválida.",
    "09-Tipo Operação Inexistente.",
    "10-Contrato Proibido para esta Carteira.",
    "11-Falta Número do Contrato.",
    "12-Proibido Informar Tipo de Conta.",
    "13-Tipo de Conta do Contrato Inexistente.",
    "14-Dígito de Contrato não confere.",
    "15-Contrato Inexistente.",
    "16-Data de Emissão Inválida.",
    "17-Falta Valor do Título.",
    "18-Vencimento Inválido.",
    "19-Data Vencimento Anterior a Emissão.",
    "20-Falta Vencimento Desconto.",
    "21-Data Desconto Inválida.",
    "22-Data Desconto Posterior ao Vencimento.",
    "23-Falta Valor Desconto.",
    "24-Falta Mora-1-Dia.",
    "25-Banco/Agência Cobrador Inexistente.",
    "26-BCO/AGE Cobrador não Cadastrado.",
    "27-Código Pessoa Inválido.",
    "28-Falta CEP, Banco e Agência Cobrador.",
    "29-Falta Nome Sacado.",
    "30-Falta Endereço.",
    "31-Falta Cidade.",
    "32-Falta Estado.",
    "33-Estado Inválido.",
    "34-Falta CPF/ CGC do Sacado.",
    "35-Falta numeração - Bloquete emitido.",
    "36-Título Pré-Numerado já Existente.",
    "37-Dígito do Título Não Confere.",
    "38-Proibido Protestar.",
    "39-Proibido título pré-numerado p/ Correspondente.",
    "40-Dígito Cliente/ Contrato com Erro.",
    "41-Dígito Nosso Número com Erro.",
    "42-Título Inexistente.",
    "43-Título Liquidado.",
    "44-Título Não Pode Ser Baixado.",
    "45-Valor Nominal Incorreto.",
    "46-Proibido Taxa – Multa p/ Correspondente.",
    "47-Falta Tipo de Conta do Contrato.",
    "48-Tipo de Conta Inexistente.",
    "49-Dígito Contrato Não Confere.",
    "50-Dígito do Título Não Confere.",
    "51-Título Inexistente ou Liquidado.",
    "52-Valor Abatimento Inválido.",
    "53-Data Vencimento Inválida.",
    "54-Estado Inválido.",
    "55-Falta Tipo de Pessoa P/ Alteração de CGC/ CPF.",
    "56-CPF/ CGC com Erro.",
    "57-Data Emissão Inválida.",
    "58-Data Vencimento Desconto Inválida.",
    "59-Aceite Inválido para Espécie Documento.",
    "60-Não Aceite Inválido para Espécie Documento.",
    "61-Banco/ Agência Cobrador Inválido.",
    "62-Limite Operacional Não Cadastrado.",
    "63-Título já em situação de protesto.",
    "64-Proibido alterar vencimento título descontado.",
    "65-Proibido informar nosso número p/ cod. carteira.",
    "66-Falta vencimento desconto-2.",
    "67-Data desconto-2 inválida.",
    "68-Data desconto-2 posterior ao vencimento.",
    "69-Falta valor desconto-2.",
    "70-Data vencimento desconto-2 inválida.",
    "71-IOC maior que valor do título.",
    "72-CEP não pertence ao Estado.",
    "73-Seu número já existente.",
    "74-Moeda Inválida para o tipo de Operação.",
    "75-Moeda inexistente.",
    "76-Nosso número/ dígito com erro.",
    "77-Dias vencidos superior ao prazo de devolução.",
}};


// Agency, account and digit sit at the columns where the remittance header writes them. What is
// captured here reaches NordesteCedente400 through RetornoHeader.
constexpr auto kNordesteHeader400Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_TEXT("agencia", 27, 4, agencia),
    QK_RETORNO_HEADER_TEXT("conta", 33, 7, conta),
    QK_RETORNO_HEADER("digito da conta", 40, 1, Kind::Text, contaDigito),
    QK_RETORNO_HEADER_TEXT("numero do arquivo", 109, 5, numeroArquivo),
    QK_RETORNO_HEADER_DATE("data do credito", 120, Kind::Date6, dataCredito),
});
// Lays the bank's rows over the common CNAB 400 header, so the table above needs to list just the
// differences.
constexpr auto kNordesteHeader400 = layout::Overlay<layout::retorno400::kHeader, kNordesteHeader400Rows>();

// Columns 280 to 292 are skipped because the bank keeps error flags 1 to 13 there;
// NordestePasso400 reads them from the raw line.
constexpr auto kNordesteDetalhe400Rows = std::to_array<DF>({
    QK_RETORNO_AMOUNT("outras despesas", 189, 13, ValorOutrasDespesas = v),
    QK_RETORNO_SKIP(280, 13),
});
constexpr auto kNordesteDetalhe400 = layout::Overlay<layout::retorno400::kDetalhe, kNordesteDetalhe400Rows>();

// The kind, each error flag as a reason with its number, the nosso número and carteira, and a
// settlement's credit date (whose positions then hold no flags).
void NordestePasso400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    // The title being filled belongs to the detail; this step changes it in place.
    TQkTitulo& t = *d.titulo;
    // Must run first: it sets the kind that the next line tests. An occurrence that is not a
    // number is passed on as 0.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(detail::NumberOr(d.ocorrencia, 0)));
    const bool liquidado = t.OcorrenciaOriginal.Tipo == K::RetornoLiquidado;
    // Flag n sits at column 279 + n, from 280 for 1 to 356 for 77. The bound has to equal the size
    // of kNordesteErros, which is indexed with n - 1.
    for (int n = 1; n <= 77; ++n) {
        // Flags 17 to 22 would be columns 296 to 301, the credit date of a settlement. Without
        // this skip, a date of 010125 would be read as errors 18 and 20.
        if (liquidado && n >= 17 && n <= 22) continue;
        if (detail::Cut(linha, 279 + n, 1) != "1") continue;
        // Code and text are added as a pair, which keeps the two lists in step: flag 5 adds "05"
        // and its text.
        t.CodigosMotivo.push_back(TwoDigits(n));
        t.DescricoesMotivo.push_back(std::string(kNordesteErros[static_cast<size_t>(n - 1)]));
    }
    // Takes the seven digits without the check digit, the same columns the remittance writes the
    // number in.
    t.SetNossoNumero(detail::CutText(linha, 63, 7));
    t.SetCarteira(detail::CutText(linha, 108, 1));
    // Blank or zero columns leave DataCredito as it was, so no date is parsed out of nothing.
    if (liquidado && detail::NumberOr(detail::CutText(linha, 296, 6), 0) != 0)
        t.DataCredito = detail::ParseDate(Kind::Date6, detail::Cut(linha, 296, 6));
}

// The branch, account and inscription are checked against ours, or taken when the file is to give them.
void NordesteCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    // The inscription comes from linha2, not from the header. Its field spans columns 4 to 17; for
    // type 11 the eleven digits of a CPF are its right end, from column 7, and for other types the
    // whole fourteen are taken.
    const int64_t tipo = detail::NumberOr(detail::CutText(linha2, 2, 2), 0);
    const std::string inscricao = Trim(tipo == 11 ? detail::CutText(linha2, 7, 11) : detail::CutText(linha2, 4, 14));
    // Runs before the early return below, so the check happens whether or not the beneficiary is
    // to be read from the file. The inscription is compared by its digits alone.
    banco.ConferirDadosRetorno({h.agencia, h.conta, false, OnlyDigits(inscricao)});
    // Without LeCedenteRetorno, novo stays untouched.
    if (!banco.Boleto().LeCedenteRetorno) return;
    novo.Nome = h.nomeEmpresa;
    // A person may come as 1 or 11 and a company as 2 or 14, the latter of each being the length
    // of a CPF or CNPJ. Any other value leaves the type of novo unchanged.
    if (tipo == 1 || tipo == 11) novo.SetTipoInscricao(TQkPessoaCedente::pFisica);
    if (tipo == 2 || tipo == 14) novo.SetTipoInscricao(TQkPessoaCedente::pJuridica);
    novo.SetCNPJCPF(inscricao);
    novo.SetAgencia(h.agencia);
    novo.SetConta(h.conta);
    novo.ContaDigito = h.contaDigito;
}

const layout::Record<RetornoHeader> kNordesteHeader400Record{"header de retorno", 400, kNordesteHeader400, false};
// The record is 400 columns wide, as is the layout's length below; the two must stay equal.
const layout::Record<RetornoDetalhe> kNordesteDetalhe400Record{"detalhe de retorno", 400, kNordesteDetalhe400, false,
                                                               true};
// A line with "1" in column 1 is read with the detail record and then handed to NordestePasso400.
// A further kind of line would need its own entry and a larger array size.
const std::array<layout::RetornoRegistro, 1> kNordesteRegistros400{{
    {.pos = 1, .marca = "1", .record = &kNordesteDetalhe400Record, .passo = &NordestePasso400},
}};
// Ties together the header, the detail and the beneficiary step for LerRetorno400. It holds
// pointers to the objects above, which therefore have to be static.
const layout::RetornoLayout kNordesteLayout400{.length = 400,
                                               .header = &kNordesteHeader400Record,
                                               .detalhes = kNordesteRegistros400,
                                               .cedente = &NordesteCedente400};

} // namespace

// Both layouts get the same standard table. The constructor stores the result in Codigos.retorno.
OcorrenciaTable TQkBancoNordeste::TabelaRetorno() {
    return {.comum = kNordesteRetorno, .padrao400 = kRetornoPadrao400, .padrao240 = kRetornoPadrao400};
}

// The tables hold codes as two-character text, so 6 is looked up as "06". A code found in none of
// them becomes RetornoOutrasOcorrencias instead of failing.
OccurrenceKind TQkBancoNordeste::CodOcorrenciaToTipo(int codigo) const {
    return KindOfCode(kNordesteLidos, LayoutArquivo(), TwoDigits(codigo), K::RetornoOutrasOcorrencias);
}

// Looks in the reason table set by the constructor. The numbered flags of the CNAB 400 file do not
// pass through here; their texts come from kNordesteErros.
std::string TQkBancoNordeste::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    return MotivoTextOuOutros(Codigos.motivos, tipo, motivo);
}

// The bank supplies just the layout; the base class does the reading and calls back the steps
// named in it.
void TQkBancoNordeste::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, kNordesteLayout400);
}

} // namespace qk::boleto
