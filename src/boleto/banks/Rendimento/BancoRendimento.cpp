/*
 * Writes the CNAB 400 remittance of Banco Rendimento and reads its return. Going out, field tables
 * name a position, a width and an expression for each record; small helper functions work out the
 * values that need a rule, and a title becomes a detail line with a message line after it when it
 * has a message. Coming back, tables fill a header and a title, one callback checks or fills the
 * beneficiary and another resolves the occurrence and its reason. The constructor must load the
 * code tables before any lookup. Instruction codes and the barcode's free field are borrowed from
 * Bradesco's definitions.
 */
#include "boleto/banks/Rendimento/BancoRendimento.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Bradesco/BancoBradesco.h"
#include "boleto/banks/Santander/BancoSantander.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/layout/RetornoNomes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;
using namespace layout::nomes_retorno;


// Gives the two-digit payer type that goes before the payer's document number in the detail.
std::string RendPagador(const TQkTitulo& t) {
    switch (t.Sacado.Pessoa) {
    case TQkPessoa::pFisica: return "01";
    case TQkPessoa::pJuridica: return "02";
    // A payer that is neither a natural person nor a company still gets a code, so the record can
    // be written without a known type.
    default: return "04";
    }
}

// The fine as a percentage of four decimals: a fixed amount becomes its share of the document.
std::string RendMulta(const TQkTitulo& t) {
    // The same test on PercentualMulta sets the fine's code in the detail, so code "0" goes
    // together with a zero percentage. Change both if the rule changes.
    if (t.PercentualMulta <= 0) return "0";
    double percentual = t.PercentualMulta;
    // With this flag on, PercentualMulta holds an amount of money, not a percentage, and has to be
    // converted.
    if (t.MultaValorFixo) {
        const double valor = t.ValorDocumento().ToDouble();
        // A fine of 5.00 on a document of 200.00 is 5 / 200 * 100 = 2.5 percent. The test on the
        // value avoids a division by zero when the document has no amount.
        percentual = valor > 0 ? t.PercentualMulta / valor * 100 : 0;
    }
    // Shifts the four decimals into a whole number: 2.5 percent is written as 25000. Rounding
    // comes before the cast because a cast just cuts the fraction, and a product that falls
    // slightly below a whole number would lose one unit.
    return std::to_string(static_cast<int64_t>(std::nearbyint(percentual * 10000)));
}

// The carteira kind: simple or linked; the bank has no code for any other.
std::string RendCarteira(const TQkTitulo& t) {
    // The answer goes into position 108 of the detail. Any other kind throws with the title's name
    // in the message, so no line with an invented carteira is produced for it.
    if (t.CaracTitulo == TQkCaracTitulo::tcSimples) return "1";
    if (t.CaracTitulo == TQkCaracTitulo::tcVinculada) return "2";
    throw std::runtime_error(NomeDoTitulo(t) +
                             ": o Banco Rendimento aceita só títulos de cobrança simples ou vinculada");
}

// Maps the document's species to the bank's two digits. The bank's row at the end of this file
// passes the table on as especies400, and the detail asks for the code through CodigoEspecieDoc.
constexpr auto kRendEspecies = std::to_array<EspecieRow>({
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"},
});
// Days from the due date to the protest; a count the field cannot hold is refused by the field.
std::string RendDiasProtesto(const TQkTitulo& t) {
    const DateTime p = t.DataProtesto();
    // A missing date, or a protest on or before the due date, counts as no protest. Besides giving
    // "0", this keeps a negative count out of the numeric field.
    if (p.IsEmpty() || t.Vencimento().IsEmpty() || !(p > t.Vencimento())) return "0";
    // A title due on the 10th with protest on the 15th of the same month gives "5". The field has
    // two places, so 99 days is the most it can hold.
    return std::to_string(DaysBetween(t.Vencimento(), p));
}

// The fields cover the 400 positions without gap or overlap: the blanks at 101 run for 294 places
// up to 394, and the sequence starts at 395. Widening one field means shortening its neighbour by
// as much. The sequence is fixed at 1 because the header is the first line of the file.
constexpr auto kRendHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_CODIGO_CEDENTE("codigo da empresa", 27, 14, "na remessa CNAB 400"),
    QK_R_BLANKS(41, 6),
    QK_R_TEXT("nome da empresa", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 3, "633"),
    QK_R_CONST("nome do banco", 80, 15, "RENDIMENTO"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 294),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// One title's line. C(r) supplies the beneficiary's data, T(r) the title's, and r.banco the code
// lookups. Expressions such as RendCarteira can throw while the line is being built. The last
// field begins at 394, one place earlier than in the other records, so the protest days must end
// at 393 and the shared sequence field cannot be used here.
constexpr auto kRendDetalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo de inscricao", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "01" : "02"),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_CODIGO_CEDENTE("codigo da empresa", 18, 14, "na remessa CNAB 400"),
    QK_R_BLANKS(32, 31),
    QK_R_NUMBER("nosso numero", 63, 11, T(r).NossoNumero()),
    QK_R_BLANKS(74, 16),
    QK_R_TEXT("codigo da multa", 90, 1, T(r).PercentualMulta > 0 ? "2" : "0"),
    QK_R_NUMBER("percentual de multa", 91, 13, RendMulta(T(r))),
    QK_R_CONST("dias da multa", 104, 2, "01"),
    QK_R_BLANKS(106, 2),
    QK_R_TEXT("carteira", 108, 1, RendCarteira(T(r))),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 9, T(r).NumeroDocumento),
    QK_R_BLANKS(120, 1),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "633"),
    QK_R_ZEROS(143, 5),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_CONST("aceite", 150, 1, "N"),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_ZEROS(157, 4),
    QK_R_VALORES400,
    QK_R_TEXT("tipo de pagador", 219, 2, RendPagador(T(r))),
    QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 235, 40, T(r).Sacado.NomeSacado),
    QK_R_ENDERECO400(LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_TEXT("avalista", 352, 30, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_BLANKS(382, 10),
    QK_R_NUMBER("dias de protesto", 392, 2, RendDiasProtesto(T(r))),
    // the bank numbers its details in seven places
    QK_R_NUMBER("sequencial", 394, 7, std::to_string(r.sequencia)),
});


// Four messages of 80 characters starting at 3 end at 322, so 72 blanks from 323 lead up to the
// sequence at 395. The room for four lines is the reason for the limit of 4 checked in
// kRendTitulo.
constexpr auto kRendMensagem = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 2, "20"),
    QK_R_MENSAGENS4(3, 80),
    QK_R_BLANKS(323, 72),
    QK_R_SEQ,
});


// The codes the bank's instructions read back as, apart from those it writes.
constexpr auto kRendRemessaLida = std::to_array<OcorrenciaRow>({
    {K::RemessaBaixar, "02", {}},
    {K::RemessaConcederAbatimento, "04", {}},
    {K::RemessaCancelarAbatimento, "05", {}},
    {K::RemessaAlterarVencimento, "06", {}},
    {K::RemessaAlterarControleParticipante, "07", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaProtestar, "09", {}},
    {K::RemessaNaoProtestar, "10", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "18", {}},
    {K::RemessaAlterarValorTitulo, "47", {}},
});

// Unlike Pine's table, the texts here carry their code in front. Rows with an empty text still
// give the code a kind, as for 07 and 11. The kind matters beyond the name shown, since it selects
// the reasons in kRendMotivos.
constexpr auto kRendRetorno = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {K::RetornoLiquidado, "06", "06-Liquidacao Normal"},
    {K::RetornoLiquidadoParcialmente, "07", {}},
    {K::RetornoBaixaAutomatica, "09", "09-Baixa Automática"},
    {K::RetornoBaixadoInstAgencia, "10", "10-Baixa por ter sido liquidado"},
    {K::RetornoTituloEmSer, "11", {}},
    {K::RetornoAbatimentoConcedido, "12", "12-Confirma Abatimento"},
    {K::RetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {K::RetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {K::RetornoBaixaRejeitada, "15", "15-Baixa Rejeitada"},
    {K::RetornoInstrucaoRejeitada, "16", "16-Instrução Rejeitada"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirma Recebimento de Ordem de Protesto"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirma Recebimento de Ordem de Sustação"},
    {K::RetornoEncaminhadoACartorio, "23", "23-Título enviado para cartório"},
    {K::RetornoBaixaPorProtesto, "40", "40-Tarifa de Entrada (debitada na Liquidação) "},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "41", {}},
    {K::RetornoRetiradoDeCartorio, "42", {}},
    {K::RetornoDespesasProtesto, "43", "43-Baixado por ter sido protestado"},
});

// Codes are stored with three digits although the texts show two, because
// CodigoMotivoRejeicaoDescricao pads the number to three before looking it up. A row keyed "05"
// would not be found; it has to be "005". The kind is part of the key, as 005 has a different text
// for a refused entry and for a refused write-off.
constexpr auto kRendMotivos = std::to_array<MotivoRow>({
    {{K::RetornoRegistroRecusado, "003"}, "03-CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {{K::RetornoRegistroRecusado, "004"}, "04-Sigla do Estado inválida"},
    {{K::RetornoRegistroRecusado, "005"}, "05-Data de Vencimento inválida ou fora do prazo mínimo"},
    {{K::RetornoRegistroRecusado, "006"}, "06-Código do Banco inválido"},
    {{K::RetornoRegistroRecusado, "008"}, "08-Nome do sacado não informado"},
    {{K::RetornoRegistroRecusado, "010"}, "10-Logradouro não informado "},
    {{K::RetornoRegistroRecusado, "014"}, "14-Registro em duplicidade"},
    {{K::RetornoRegistroRecusado, "019"}, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {{K::RetornoRegistroRecusado, "020"}, "20-Valor de IOF não numérico"},
    {{K::RetornoRegistroRecusado, "021"}, "21-Movimento para título não cadastrado no sistema"},
    {{K::RetornoRegistroRecusado, "022"}, "22-Valor de desconto + abatimento maior que o valor do título"},
    {{K::RetornoRegistroRecusado, "025"}, "25-CNPJ ou CPF do sacado inválido (aceito com restrições)"},
    {{K::RetornoRegistroRecusado, "026"}, "26-Espécie de documento inválida"},
    {{K::RetornoRegistroRecusado, "027"}, "27-Data de emissão do título inválida"},
    {{K::RetornoRegistroRecusado, "028"}, "28-Seu número não informado"},
    {{K::RetornoRegistroRecusado, "029"}, "29-CEP é igual a espaço ou zeros; ou não numérico"},
    {{K::RetornoRegistroRecusado, "030"}, "30-Valor do título não numérico ou inválido"},
    {{K::RetornoRegistroRecusado, "036"}, "36-Valor de permanência (mora) não numérico"},
    {{K::RetornoRegistroRecusado, "037"}, "37-Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
    {{K::RetornoRegistroRecusado, "038"}, "38-Valor de desconto/abatimento não numérico ou inválido"},
    {{K::RetornoRegistroRecusado, "039"}, "39-Valor de abatimento não numérico"},
    {{K::RetornoRegistroRecusado, "042"}, "42-Título já existente em nossos registros. Nosso número não aceito"},
    {{K::RetornoRegistroRecusado, "043"}, "43-Título enviado em duplicidade nesse movimento"},
    {{K::RetornoRegistroRecusado, "044"}, "44-Título zerado ou em branco; ou não numérico na remessa"},
    {{K::RetornoRegistroRecusado, "046"}, "46-Título enviado fora da faixa de Nosso Número, estipulada para o cliente"},
    {{K::RetornoRegistroRecusado, "051"}, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {{K::RetornoRegistroRecusado, "052"}, "52-Sacador/Avalista não informado"},
    {{K::RetornoRegistroRecusado, "053"}, "53-Prazo de vencimento do título excede ao da contratação"},
    {{K::RetornoRegistroRecusado, "054"}, "54-Banco informado não é nosso correspondente 140-142"},
    {{K::RetornoRegistroRecusado, "055"}, "55-Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {{K::RetornoRegistroRecusado, "056"}, "56-Nosso número no correspondente não foi informado"},
    {{K::RetornoRegistroRecusado, "057"}, "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido"},
    {{K::RetornoRegistroRecusado, "058"}, "58-Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {{K::RetornoRegistroRecusado, "060"}, "60-CNPJ/CPF do sacado inválido – título recusado"},
    {{K::RetornoRegistroRecusado, "087"}, "87-Excede Prazo máximo entre emissão e vencimento"},
    {{K::RetornoBaixaRejeitada, "005"}, "05-Solicitação de baixa para título já baixado ou liquidado"},
    {{K::RetornoBaixaRejeitada, "006"}, "06-Solicitação de baixa para título não registrado no sistema"},
    {{K::RetornoBaixaRejeitada, "008"}, "08-Solicitação de baixa para título em float"},
    {{K::RetornoInstrucaoRejeitada, "004"}, "04-Data de vencimento não numérica ou inválida"},
    {{K::RetornoInstrucaoRejeitada, "005"}, "05-Data de Vencimento inválida ou fora do prazo mínimo"},
    {{K::RetornoInstrucaoRejeitada, "014"}, "14-Registro em duplicidade"},
    {{K::RetornoInstrucaoRejeitada, "019"}, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {{K::RetornoInstrucaoRejeitada, "020"}, "20-Campo livre não informado"},
    {{K::RetornoInstrucaoRejeitada, "021"}, "21-Título não registrado no sistema"},
    {{K::RetornoInstrucaoRejeitada, "022"}, "22-Título baixado ou liquidado"},
    {{K::RetornoInstrucaoRejeitada, "026"}, "26-Espécie de documento inválida "},
    {{K::RetornoInstrucaoRejeitada, "027"}, "27-Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
    {{K::RetornoInstrucaoRejeitada, "028"}, "28-Título tem instrução de cartório ativa"},
    {{K::RetornoInstrucaoRejeitada, "029"}, "29-Título não tem instrução de carteira ativa"},
    {{K::RetornoInstrucaoRejeitada, "030"}, "30-Existe instrução de não protestar, ativa para o título"},
    {{K::RetornoInstrucaoRejeitada, "036"}, "36-Valor de permanência (mora) não numérico"},
    {{K::RetornoInstrucaoRejeitada, "037"}, "37-Título Descontado – Instrução não permitida para a carteira"},
    {{K::RetornoInstrucaoRejeitada, "038"}, "Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {{K::RetornoInstrucaoRejeitada, "039"}, "39-Título em cartório"},
    {{K::RetornoInstrucaoRejeitada, "040"}, "40-Instrução recusada – Reprovado no Represamento para Análise"},
    {{K::RetornoInstrucaoRejeitada, "044"}, "44-Título zerado ou em branco; ou não numérico na remessa "},
    {{K::RetornoInstrucaoRejeitada, "051"}, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {{K::RetornoInstrucaoRejeitada, "053"}, "53-Prazo de vencimento do título excede ao da contratação"},
    {{K::RetornoInstrucaoRejeitada, "057"}, "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido"},
    {{K::RetornoInstrucaoRejeitada, "099"}, "99-Ocorrência desconhecida na remessa"},
});

// Return: the header's company, branch and account; the first detail's beneficiary.
constexpr auto kRendHeaderRetorno = std::to_array<layout::Field<RetornoHeader>>({
    QK_RETORNO_HEADER_TEXT("codigo da empresa", 27, 20, codigoEmpresa),
    QK_RETORNO_HEADER_TEXT("agencia", 27, 4, agencia),
    QK_RETORNO_HEADER_TEXT("conta", 31, 7, conta),
    QK_RETORNO_HEADER_TEXT("nome da empresa", 47, 30, nomeEmpresa),
    QK_RETORNO_HEADER("numero do banco", 77, 3, layout::Kind::Text, banco),
    layout::Field<RetornoHeader>{.name = "data do arquivo", .pos = 95, .size = 6, .kind = layout::Kind::Date6,
                                 .readDate = [](RetornoHeader& h, DateTime v) { h.dataArquivo = v; }},
    QK_RETORNO_HEADER("numero do arquivo", 109, 5, layout::Kind::Text, numeroArquivo),
});

// The reason field is kept as one text of eight characters, which RendPassoDetalhe reads as a
// single number. Nosso número and carteira go through the title's setters after trimming, so the
// step has no need of the raw line.
constexpr auto kRendDetalheRetornoRows = std::to_array<layout::RetornoField>({
    QK_RETORNO_TEXT("nosso numero", 63, 9, d.titulo->SetNossoNumero(Trim(v))),
    QK_RETORNO_TEXT("carteira", 108, 1, d.titulo->SetCarteira(Trim(v))),
    QK_RETORNO_TEXT("numero do documento", 117, 10, d.titulo->NumeroDocumento = Trim(v)),
    QK_RETORNO_AMOUNT("despesas de cobranca", 176, 13, ValorDespesaCobranca = v),
    QK_RETORNO_DATE("data do credito", 296, layout::Kind::Date6, DataCredito = v),
    QK_RETORNO_TEXT("motivo", 378, 8, d.motivos = v),
});
// Joined at compile time with the same shared detail that Pine uses, so an edit to that shared
// table can affect both banks.
constexpr auto kRendDetalheRetorno = layout::Overlay<layout::retorno400::kDetalhe, kRendDetalheRetornoRows>();


// Runs once the detail's fields are in d. It handles one reason at most, where Pine's step walks
// over several.
void RendPassoDetalhe(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view) {
    TQkTitulo& t = *d.titulo;
    // Comes first because the kind it stores is what the description lookup below uses.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, layout::NumeroOuZero(d.ocorrencia));
    const int motivo = layout::NumeroOuZero(d.motivos);
    // A field that is blank, zero or not a number leaves both reason lists untouched.
    if (motivo <= 0) return;
    // The code is stored as the field's full text, while the lookup uses the number read from it.
    t.CodigosMotivo.push_back(d.motivos);
    // The description can be empty when the occurrence is not one of the refusal kinds. It is
    // pushed anyway, which keeps codes and descriptions in step.
    t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, motivo));
}

// Either checks that the file belongs to the configured beneficiary or replaces that beneficiary's
// data, depending on LeCedenteRetorno. The document comes from the first detail and the other
// values from the header.
void RendCedente(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    const bool fisica = layout::NumeroOuZero(detail::Cut(linha2, 2, 2)) == 1;
    // The number field runs from 4 to 17. A CPF takes its last 11 places, from 7, so the three
    // before it are skipped.
    const std::string documento =
        Trim(detail::TextOf(fisica ? detail::Cut(linha2, 7, 11) : detail::Cut(linha2, 4, 14)));
    const bool leCedente = banco.Boleto().LeCedenteRetorno;
    // The codes are compared through MesmoCodigo and not as plain strings as in Pine. The check is
    // needed just when the file's data will not be taken over, since otherwise the code is
    // overwritten below.
    if (!leCedente && !layout::MesmoCodigo(h.codigoEmpresa, novo.CodigoCedente))
        throw std::runtime_error("Código da Empresa do arquivo inválido.");
    // In checking mode nothing in novo changes, not even the person type, which Pine's version
    // does set.
    if (!leCedente) return;
    novo.SetTipoInscricao(fisica ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    novo.SetCNPJCPF(documento);
    novo.CodigoCedente = h.codigoEmpresa;
    novo.Nome = h.nomeEmpresa;
    // Branch and account are the first 4 and the next 7 characters of the 20 that also make up the
    // company code, so these three values come from the same stretch of the header.
    novo.SetAgencia(h.agencia);
    novo.SetConta(h.conta);
}

// the bank says an amount it cannot read is 0
const layout::RetornoDeUmDetalhe400 kRendLeitura{kRendHeaderRetorno, kRendDetalheRetorno, &RendPassoDetalhe,
                                                &RendCedente};

constexpr NecessidadeBanco kNecessidadesRendimento[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Cedente", .minimo = 1, .obrigatorio = false},
};

} // namespace

// Records written for a title, in this order. The first has no condition; the second carries one
// in quando.
constexpr layout::Registro400 kRendTitulo[] = {
    {.registro = {.campos = kRendDetalhe}},
    // the first four lines of the message, the first the one the application sends
    {.registro = {.campos = kRendMensagem, .nome = "mensagem"},
     .quando = [](const Remessa& r) {
         // An empty message stops at the first test, so no message line is written. Otherwise
         // RecusarMensagemLonga is called for its effect alone, and the comma operator makes the
         // result true whatever it returns. Four lines is what kRendMensagem has room for.
         return !T(r).Mensagem.empty() && (RecusarMensagemLonga(T(r), 4, "o Banco Rendimento"), true);
     }},
};
// Joins the header, written from kRendHeader, with the list of records a title produces.
constexpr layout::Registros400 TQkBancoRendimento::kRegistros400{.header = {.campos = kRendHeader}, .titulo = kRendTitulo};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoRendimento{
    .tipo = TQkTipoCobranca::cobBancoRendimento, .numero = 633, .make = &Fabrica<TQkBancoRendimento>,
    .remessa400 = true, .retorno400 = true, .retorno240 = true, .nomeNaTela = "Banco Rendimento",
    .necessidades = kNecessidadesRendimento,
    .especies400 = kRendEspecies, .tamanhoConta = 7, .tamanhoCarteira = 2};

TQkBancoRendimento::TQkBancoRendimento(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    Digito = 2;
    Nome = "RENDIMENTO";
    // Equals the width of the nosso número field at 63 in the detail; the two have to change
    // together.
    TamanhoMaximoNossoNum = 11;
    // Instructions are written with Bradesco's CNAB 400 codes, so a change to that table changes
    // this bank's files too. Reading them back uses kRendRemessaLida through
    // CodOcorrenciaRemessaToTipo.
    Codigos.remessa = {{}, {}, RemessaBradesco400(), kRemessaPadrao, kRemessaPadrao};
    Codigos.retorno = {{}, {}, kRendRetorno};
    // These are the rows that CodigoMotivoRejeicaoDescricao searches, with codes of three digits.
    Codigos.motivos = kRendMotivos;
}

// Modulus 11 of weights 2 to 7 over carteira and nosso número; a remainder of 1 is "P".
std::string TQkBancoRendimento::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    // The carteira and the number are joined as text, so their leading zeros take up weights. For
    // carteira 19 and number 00000000002, weighting from the last digit, the sum is 2*2 + 9*7 +
    // 1*2 = 69, and 69 mod 11 leaves 3.
    const int r = WeightedModulus(t.Carteira() + t.NossoNumero(), 2, 7, kMod11Remainder).remainder;
    // A remainder of 3 gives the digit 8. Remainders 0 and 1 need their own answers because 11
    // minus them is 11 or 10, which does not fit one digit. Number 00000000001 in carteira 19 sums
    // to 67, leaves 1 and gives "P".
    return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

// Uses the same free field description as Bradesco, so editing that one alters this bank's
// barcodes as well.
std::string TQkBancoRendimento::CampoLivre(const TQkTitulo& t) { return EscreveCampoLivre(kBradescoCampoLivre, t); }

std::string TQkBancoRendimento::TextoNossoNumero(const TQkTitulo& t) {
    // Carteira 19 with number 00000000002 is shown as 19/00000000002-8. The digit is computed anew
    // on each call, so it follows a change of either part.
    return t.Carteira() + "/" + t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

// Turns an instruction code back into its kind. The number is first made two digits, 4 becoming
// "04", to match the rows of kRendRemessaLida. A code without a row, such as 1, reads as a
// registration.
OccurrenceKind TQkBancoRendimento::CodOcorrenciaRemessaToTipo(int codigo) const {
    static constexpr OcorrenciaTable kLida{{}, {}, kRendRemessaLida};
    return KindOfCode(kLida, LayoutArquivo(), TwoDigits(codigo), OccurrenceKind::RemessaRegistrar);
}

// A refusal's reasons have texts of their own; an unlisted one its three digits.
std::string TQkBancoRendimento::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // A reason of 5 becomes "005", the form used as key in kRendMotivos.
    const std::string code = PadLeft(std::to_string(motivo), 3, '0');
    const std::string texto = MotivoText(Codigos.motivos, tipo, code);
    if (!texto.empty()) return texto;
    // For these three kinds an unlisted number still gets a generic text. For another occurrence
    // the answer is an empty string, as its reason field has no list to be explained by.
    const bool comTextos = tipo == K::RetornoRegistroRecusado || tipo == K::RetornoBaixaRejeitada ||
                           tipo == K::RetornoInstrucaoRejeitada;
    return comTextos ? OutrosMotivos(motivo, 3) : std::string();
}

// The tables and callbacks for the return are gathered in kRendLeitura, which supplies the layout;
// the shared reader does the rest. A new field belongs in the tables, a new rule in
// RendPassoDetalhe or RendCedente.
void TQkBancoRendimento::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, kRendLeitura.layout);
}

} // namespace qk::boleto
