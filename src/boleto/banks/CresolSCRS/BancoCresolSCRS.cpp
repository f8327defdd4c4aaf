/*
 * Writes and reads Cresol SC/RS collection files in the 400-column layout, under Bradesco's number
 * and with much of Bradesco's arithmetic. Constant tables carry the records, the occurrence codes
 * and the reason texts, and the class hands them to the shared engine. On the way out, a title
 * becomes a detail record and, when it has more message lines, a second record. On the way back,
 * the second line of the file is checked against the beneficiary or fills it, and the details are
 * then read with their reasons turned into text. The bank's number, name and field widths are
 * taken from the object at run time, so a derived bank reuses the tables by changing them in its
 * constructor.
 */
#include "boleto/banks/CresolSCRS/BancoCresolSCRS.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Bradesco/BancoBradesco.h"
#include "boleto/banks/FamiliaBradesco400.h"
#include "boleto/banks/MotivosConvenio.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <span>
#include <stdexcept>
#include <vector>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// Remittance codes beyond the shared ones; any other kind writes "01".
constexpr std::array<OcorrenciaRow, 9> kCresolSCRSRemessa{{
    {K::RemessaProtestoFinsFalimentares, "03", {}},
    {K::RemessaAlterarControleParticipante, "07", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaCancelarInstrucaoProtesto, "11", {}},
    {K::RemessaAlterarValorTitulo, "20", {}},
    {K::RemessaTransferenciaCarteira, "23", {}},
    {K::RemessaDevTransferenciaCarteira, "24", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
}};
// Remittance codes read back: Bradesco's, with the protest cancellations as
// written above; 20 is not among them, 22, 68 and 69 are.
constexpr std::array<OcorrenciaRow, 2> kCresolSCRSProtestoLido{{
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaCancelarInstrucaoProtesto, "11", {}},
}};

// The reason texts: each begins with its code.
constexpr std::array<std::string_view, 10> kCresolMotivosL1{{
    "A1-Rejeição da alteração do número controle do participante",
    "A2-Rejeição da alteração dos dados do sacado",
    "A3-Rejeição da alteração dos dados do sacador/avalista",
    "A4-Sacado DDA",
    "A5-Registro Rejeitado - Título já Liquidado",
    "A6-Código do Convenente Inválido ou Encerrado",
    "A7-Título se já encontra na situação Pretendida",
    "A8-Valor do Abatimento inválido para cancelamento",
    "A9-Não autoriza pagamento parcial",
    "B1-Autoriza recebimento parcial",
}};
// The standard refusals, "01-Código do Banco Inválido" ..., and the bank's own, by code.
constexpr auto kCresolRecusaPropria = std::to_array<MotivoTexto>({
    {0, "00-Ocorrência aceita, entrada confirmada"},
    {4, "04-Código de Movimento Não Permitido para Carteira"},
    {8, "08-Nosso Número Inválido"},
    {13, "13-Identificação de Emissão do Bloqueto Inválida"},
    {22, "22-Espécie do Título Não Permitida para a Carteira"},
    {24, "24-Data de Emissão Inválida"},
    {25, "25-Data da Emissão Posterior a Data de Entrada"},
    {35, "35-Valor a Conceder Não Confere"},
    {43, "43-Prazo para Baixa/Devolução Inválida"},
    {46, "46-Tipo/Número de Inscrição do Sacado Inválido"},
    {49, "49-CEP Sem Praça de Cobrança (Não Localizado)"},
    {51, "51-CEP imcompatível com a Unidade da Federação"},
    {52, "52-Registro de Título já liquidado Cart. 17"},
    {67, "67-Dados para Débito incompatível com a Identificação da Emissão do Bloqueto"},
    {68, "68-Débito Automático Agendado"},
    {69, "69-Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "70-Débito Não Agendado - Sacado Não Consta do Cadastro de Autorizante"},
    {71, "71-Débito Não Agendado - Cedente Não Autorizado pelo Sacado"},
    {72, "72-Débito Não Agendado - Cedente Não Participa da Modalidade Débito Automático"},
    {73, "73-Débito Não Agendado - Código de Moeda Diferente de Reao (R$)"},
    {74, "74-Débito Não Agendado - Data Vencimento Inválida"},
    {75, "75-Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "76-Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {77, "77-Transferência para Desconto Não Permitida para a Cateira do Título"},
    {78, "78-Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "79-Data Juros de Mora Inválido"},
    {80, "80-Data do Desconto Inválida"},
    {81, "81-Tentativas de Débito Esgotadas - Baixado"},
    {82, "82-Tentativas de Débito Esgotadas - Pendente"},
    {83, "83-Limite Excedido"},
    {84, "84-Número Autorização Inexistente"},
    {85, "85-Título com Pagamento Vinculado"},
    {86, "86-Seu Número Inválido"},
    {87, "87-e-mail/SMS enviado"},
    {88, "88-e-mail Lido"},
    {89, "89-e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
    {90, "90-e-mail devolvido - caixa postal cheia"},
    {91, "91-e-mail/número do celular do sacado não informado"},
    {92, "92-Sacado optante por Bloqueto Eletrônico - e-mail não enviado"},
    {93, "93-Código para emissão de bloqueto não permite envio de e-mail"},
    {94, "94-Código da Carteira inválido para envio e-mail"},
    {95, "95-Contrato não permite o envio de e-mail"},
    {96, "96-Número de contrato inválido"},
    {97, "97-Rejeição da alteração do prazo limite de recebimento"},
    {98, "98-Rejeição de dispensa de prazo limite de recebimento"},
    {99, "99-Rejeição da alteração do número do título dado pelo cedente"},
});
// Lays the bank's own wording over the standard refusals and lists the result by rising code. The
// views returned point into static storage, so callers may keep the span for the life of the
// program.
std::span<const std::string_view> CresolRecusas() {
    // This table owns the texts that the views below point to. It must be static and be built
    // before them: as a plain local it would leave the list dangling after the first call.
    static const MotivosNoEstilo recusas(kPalavrasRecusa240, {.aposCodigo = "-", .titulo = true},
                                         kCresolRecusaPropria);
    // Built once, on the first call. The codes tried are 0 to 99, so a refusal numbered 100 or
    // more would not reach the list even if a row were added for it.
    static const std::vector<std::string_view> textos = [] {
        std::vector<std::string_view> v;
        for (int codigo = 0; codigo < 100; ++codigo)
            if (const auto t = codes::Column(codigo, recusas.Linhas(), &MotivoTexto::text); !t.empty())
                v.push_back(t);
        return v;
    }();
    return textos;
}
// Read by value, through the numeric side of the group table, so a reason of "0" finds "00-" just
// as "00" does.
constexpr std::array<std::string_view, 5> kCresolMotivosL3{{
    "00-Baixado conforme instrucoes na agencia",
    "14-Titulo protestado",
    "15-Titulo excluido",
    "16-Titulo baixado pelo banco por decurso de prazo",
    "20-Titulo baixado e transferido para desconto",
}};
// Shared by three kinds: settlement, settlement after write-off or without registration, and
// write-off by file. A change of wording here shows in all three.
constexpr std::array<std::string_view, 24> kCresolMotivosL4{{
    "00-Ocorrência aceita, liquidação normal",
    "01-Por Saldo",
    "02-Por Conta",
    "03-Liquidação no Guichê de Caixa em Dinheiro",
    "04-Compensação Eletrônica",
    "05-Compensação Convencional",
    "06-Por Meio Eletrônico",
    "07-Após Feriado Local",
    "08-Em Cartório",
    "09-Comandada Banco",
    "10-Comandada Cliente Arquivo",
    "11-Comandada Cliente On-line",
    "12-Decurso Prazo - Cliente",
    "13-Decurso Prazo - Banco",
    "14-Protestado",
    "15-Título Excluído",
    "30-Liquidação no Guichê de Caixa em Cheque",
    "31-Liquidação em banco correspondente",
    "32-Liquidação Terminal de Auto-Atendimento",
    "33-Liquidação na Internet (Home banking)",
    "34-Liqudado Office Banking",
    "35-Liquidado Correspondente em Dinheiro",
    "36-Liquidado Correspondente em Cheque",
    "37-Liquidado por meio de Central de Atendimento (Telefone)",
}};
// The doubled backslash is C++ escaping: the text shown has a single one, as in
// "Agencia\Conta\Digito".
constexpr std::array<std::string_view, 10> kCresolMotivosL5{{
    "00-Ocorrência aceita, baixa rejeitada",
    "04-Codigo de ocorrencia nao permitido para a carteira",
    "07-Agencia\\Conta\\Digito invalidos",
    "08-Nosso numero invalido",
    "10-Carteira invalida",
    "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos",
    "40-Titulo com ordem de protesto emitido",
    "42-Codigo para baixa/devolucao via Telebradesco invalido",
    "60-Movimento para titulo nao cadastrado",
    "85-Titulo com pagamento vinculado",
}};
// The standard tariffs, "01-Tarifa de Extrato de Posição" ...
std::span<const std::string_view> CresolTarifas() {
    // Only the text column is copied out, because the group table wants plain views. The
    // characters stay where MotivosTarifas keeps them, and the vector is static so that the span
    // stays valid.
    static const std::vector<std::string_view> textos = [] {
        std::vector<std::string_view> v;
        for (const MotivoTexto& m : MotivosTarifas()) v.push_back(m.text);
        return v;
    }();
    return textos;
}
// The codes 81 and 82 also stand among the refusals with other words. Which wording a file gets
// depends on the occurrence kind, so these lists can't be merged into one.
constexpr std::array<std::string_view, 4> kCresolMotivosL7{{
    "81-Tentativas esgotadas, baixado",
    "82-Tentativas esgotadas, pendente",
    "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação",
    "84-Cancelado pelo sacado e baixado, conforme negociação",
}};
// Codes with a letter can't be parsed as numbers, so this list has to sit on the side compared as
// text. On the numeric side it would match nothing.
constexpr std::array<std::string_view, 5> kCresolMotivosL8{{
    "G2-Título aceito: sem a assinatura do sacado",
    "G3-Título aceito: rasurado ou rasgado",
    "G4-Título aceito: falta título(agência cedente deverá enviá-lo)",
    "G6-Título aceito: sem endosso ou cedente irregular",
    "G7-Título aceito: valor por extenso diferente do valor numérico",
}};
// N4 and N5 are repeated in the informational list further down, which belongs to another kind and
// leaves out N1 to N3.
constexpr std::array<std::string_view, 5> kCresolMotivosL9{{
    "N1-Decurso de Prazo",
    "N2-Determinação Judicial",
    "N3-Solicitação de Empresa Conveniada",
    "N4-Devolução de Comunicado pelos Correios",
    "N5-Diversos",
}};
// Several kinds know a single reason. They still need a list of their own, since "00" is worded
// differently for each of them.
constexpr std::array<std::string_view, 1> kCresolMotivosAbatCancelado{{"00-Ocorrência aceita, abatimento cancelado"}};
constexpr std::array<std::string_view, 1> kCresolMotivosAbatConcedido{{"00-Ocorrência aceita, abatimento concedido"}};
constexpr std::array<std::string_view, 1> kCresolMotivosCep{{"48-CEP irregular"}};
constexpr std::array<std::string_view, 1> kCresolMotivosLiqCartorio{{"00-Ocorrência aceita, liquidação em cartório"}};
// Mixes both sorts of code, so its group names it twice. "M2" is found by the text comparison,
// while a "078" misses there and is then found as the number 78.
constexpr std::array<std::string_view, 3> kCresolMotivosSacado{{
    "M2-Não reconhecimento da dívida pelo sacado",
    "78-Sacado alega que faturamento e indevido",
    "116-Sacado aceita/reconhece o faturamento",
}};
// The code is a single letter and the comparison is exact: "A" matches, "a" or "A" with a blank
// after it doesn't.
constexpr std::array<std::string_view, 2> kCresolMotivosProtesto{{"A-Aceito", "D-Desprezado"}};
constexpr std::array<std::string_view, 1> kCresolMotivosSustacao{{"00-Ocorrência aceita, sustação de protesto"}};
constexpr std::array<std::string_view, 1> kCresolMotivosVencimento{{"00-Ocorrência aceita, vencimento alterado"}};
// The dash here is not the ASCII hyphen, so the code ends at the blank before it and still reads
// "S1". Without that blank the whole first word would be taken as the code.
constexpr std::array<std::string_view, 1> kCresolMotivosNegativacao{{"S1 – Rejeitado pela empresa de negativação parceira."}};
constexpr std::array<std::string_view, 2> kCresolMotivosInformacional{{
    "N4-Devolução de Comunicado pelos Correios",
    "N5-Diversos",
}};

// The reasons a kind reads, and the words of a code they lack.
struct CresolGrupoMotivos {
    // Each kind has one row. The lookup runs through the whole table and keeps the last match, so
    // a second row for the same kind would silently replace the first.
    K kind;
    // letras is tried first and compared as text, numeros after it and by value. Both are views
    // over lists with static storage: a row must not be given a temporary.
    std::span<const std::string_view> letras, numeros;
    // Counts only after both lists have failed. A kind without any row gets the same words as a
    // row with true.
    bool naoIdentificado = false; // "Motivos não identificados" instead of "Outros Motivos"
};
// Filled when the program starts, not by the compiler, because the refusals and tariffs come from
// functions. Those return function statics, which are built by the call itself. An empty {} means
// that the kind has no codes of that sort.
const std::array<CresolGrupoMotivos, 26> kCresolGruposMotivos{{
    {K::RetornoAlteracaoDadosRejeitados, kCresolMotivosL1, CresolRecusas()},
    {K::RetornoAlteracaoOutrosDadosRejeitada, kCresolMotivosL1, CresolRecusas()},
    {K::RetornoComandoRecusado, kCresolMotivosL1, CresolRecusas()},
    {K::RetornoInstrucaoRejeitada, kCresolMotivosL1, CresolRecusas()},
    {K::RetornoRegistroConfirmado, kCresolMotivosL1, CresolRecusas()},
    {K::RetornoRegistroRecusado, kCresolMotivosL1, CresolRecusas()},
    {K::RetornoAbatimentoCancelado, {}, kCresolMotivosAbatCancelado},
    {K::RetornoAbatimentoConcedido, {}, kCresolMotivosAbatConcedido},
    {K::RetornoBaixadoInstAgencia, {}, kCresolMotivosL3},
    {K::RetornoBaixadoViaArquivo, {}, kCresolMotivosL4},
    {K::RetornoLiquidado, {}, kCresolMotivosL4},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, {}, kCresolMotivosL4},
    {K::RetornoBaixaRejeitada, {}, kCresolMotivosL5},
    {K::RetornoDebitoTarifas, {}, CresolTarifas()},
    {K::RetornoDesagendamentoDebitoAutomatico, {}, kCresolMotivosL7},
    {K::RetornoEntradaEmCartorio, kCresolMotivosL8, {}},
    {K::RetornoEntradaRejeitaCEPIrregular, {}, kCresolMotivosCep},
    {K::RetornoLiquidadoEmCartorio, {}, kCresolMotivosLiqCartorio},
    {K::RetornoOcorrenciasDoSacado, kCresolMotivosSacado, kCresolMotivosSacado},
    {K::RetornoRecebimentoInstrucaoProtestar, kCresolMotivosProtesto, {}},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, {}, kCresolMotivosSustacao},
    {K::RetornoVencimentoAlterado, {}, kCresolMotivosVencimento},
    {K::RetornoEntradaDeNegativacaoRejeitada, kCresolMotivosNegativacao, {}, true},
    {K::RetornoExlusaoDeNegativacaoRejeitada, kCresolMotivosNegativacao, {}, true},
    {K::RetornoExclusaoENegativacaoPorOutrosMotivos, kCresolMotivosL9, {}},
    {K::RetornoOcorrenciaInformacionalPorOutrosMotivos, kCresolMotivosInformacional, {}},
}};

// A reason text's code: what comes before its first hyphen or blank.
std::string_view CodigoDoTexto(std::string_view texto) {
    // "A1-Rejeição" gives "A1" and "116-Sacado" gives "116". A text with neither separator comes
    // back whole, since substr accepts npos as its length.
    return texto.substr(0, texto.find_first_of("- "));
}

// The species codes, compared as written once the blanks around are dropped.
} // namespace

// Stands outside the unnamed namespace because the header declares it for other files. The size of
// 14 is part of that declaration, so a new row means changing the number in both places.
extern constexpr EspecieRow kCresolEspecies[14] = {
    {"CH", "01"}, {"DM", "02"}, {"DS", "04"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"}, {"RC", "17"},
    {"ND", "19"}, {"WR", "26"}, {"DE", "27"}, {"DAM", "28"}, {"DU", "29"}, {"EC", "30"}, {"OU", "99"},
};

namespace {


// A number as its digits read, leading zeros dropped ("" reads 0).
std::string NumeroCresol(std::string_view s) {
    // Punctuation goes first, then the zeros: "0123-4" becomes "01234" and then "1234". This lets
    // the field's width judge the number itself and not the zeros typed before it.
    const std::string d = OnlyDigits(s);
    const auto first = d.find_first_not_of('0');
    // An empty text and one made only of zeros both end here, as "0", so the caller gets at least
    // one digit.
    return first == std::string::npos ? std::string("0") : d.substr(first);
}


// The fine as a percentage with two decimals; 100 % or more does not fit the four digits.
Money MultaCresol(const TQkTitulo& t) {
    // The four places hold the percentage without its comma: 2,00% takes 0200 and 99,99% takes
    // 9999, while 100,00% would need a fifth digit.
    const Money p = PercentualDaMulta(t);
    if (p >= Money::FromInt(100))
        throw std::runtime_error(NomeDoTitulo(t) + ": multa de " + FormatDecimalComma(p, 2) +
                                 "% não cabe no registro (no máximo 99,99%)");
    // Reached only below 100. The error above names the title, so the user can tell which one of
    // the batch stopped the file.
    return p;
}

// The fields run without a gap up to column 394 and the sequence number closes the line: the last
// blanks start at 118 and take 277 places. Changing one width means moving whatever follows it.
// The bank's number and name are read from the object, so a derived bank writes its own here.
constexpr auto kCresolSCRSHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_DO_CEDENTE(Convenio, Number, "codigo da empresa", 27, 20, OnlyDigits(C(r).Convenio)),
    QK_R_TEXT("nome da empresa", 47, 30, C(r).Nome),
    QK_R_NUMBER("numero do banco", 77, 3, std::to_string(r.banco.Numero)),
    QK_R_TEXT("nome do banco", 80, 15, r.banco.Nome),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 10),
    QK_R_NUMBER("numero da remessa", 111, 7, std::to_string(r.numeroRemessa)),
    QK_R_BLANKS(118, 277),
    QK_R_SEQ,
});

// Bradesco's detail with the cooperative's account, fine and blanks where Bradesco has its extras.
constexpr auto kCresolSCRSDetalheRows = std::to_array<RemessaField>({
    QK_R_BLANKS(2, 19),
    QK_R_CONST("zero", 21, 1, "0"),
    layout::Leva(layout::DoCedente::Agencia, QK_R_NUMBER("agencia", 25, 5, NumeroCresol(C(r).Agencia()))),
    layout::Leva(layout::DoCedente::Conta, QK_R_NUMBER("conta", 30, 7, NumeroCresol(C(r).Conta()))),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 37, 1, C(r).ContaDigito),
    QK_R_BLANKS(63, 3),
    QK_R_AMOUNT("percentual da multa", 67, 4, MultaCresol(T(r))),
    QK_R_BLANKS(83, 10),
    QK_R_BLANKS(140, 8),
    QK_R_BLANKS(150, 1),
    QK_R_BLANKS(157, 4),
    QK_R_TEXT("endereco do sacado", 275, 40, LogradouroNumeroBairroCidadeUF(T(r).Sacado)),
    QK_R_BLANKS(315, 12),
    QK_R_TEXT("mensagem", 335, 60, LinhaDe(T(r).Mensagem, 0)),
});

// The second line of the file carries the beneficiary, unless the file has no
// details: then it is the trailer and says nothing of it.
void CedenteCresolSCRS(TQkBancoClass& banco, const layout::RetornoHeader& h, std::string_view linha2,
                       TQkCedente& novo) {
    using layout::detail::Cut;
    using layout::detail::TextOf;
    // Taken from the bank because its LeCedenteRetorno flag decides between two modes: comparing
    // the file with the known beneficiary, or filling novo from the file.
    const TQkBoleto& boleto = banco.Boleto();
    // A first column of "9" marks the trailer. The cuts below would then hold no branch or
    // account, which is why the value is kept and asked for again.
    const bool semDetalhes = Cut(linha2, 1, 1) == "9";
    const std::string_view tipo = Cut(linha2, 2, 2);
    // The widths come from the object. With the factory row's 5 and 7 the branch is columns 25 to
    // 29 and the account 30 to 36, just before the digit read from 37.
    const std::string agencia = Trim(TextOf(Cut(linha2, 25, banco.TamanhoAgencia)));
    const std::string conta = Trim(TextOf(Cut(linha2, 30, banco.TamanhoConta)));
    // Runs before anything is stored in novo, so an exception raised here leaves it untouched.
    if (!semDetalhes) banco.ConferirDadosRetorno({agencia, conta, false, {}});
    // Uses the header alone, so it also guards a file without details. The registered agreement is
    // reduced to its digits first, because punctuation typed there is not in the file.
    if (!boleto.LeCedenteRetorno && !layout::MesmoCodigo(h.codigoEmpresa, OnlyDigits(banco.Cedente().Convenio)))
        throw std::runtime_error("Código da Empresa do arquivo inválido");
    // With no detail to read, the company name from the header is all that can be filled in, and
    // only when the file is meant to supply the beneficiary.
    if (semDetalhes) {
        if (boleto.LeCedenteRetorno) novo.Nome = h.nomeEmpresa;
        return;
    }
    // In comparing mode the checks above were the whole job, and novo stays as it came.
    if (!boleto.LeCedenteRetorno) return;
    // a document of zeros names no one, and one the beneficiary refuses leaves the one it had: its kind with it
    const std::string documento = TextOf(tipo == "11" ? Cut(linha2, 7, 11) : Cut(linha2, 4, 14));
    // Without this test a field of zeros would be offered as a document and would replace the kind
    // as well. An empty field also has no digit other than zero and is skipped alike.
    if (OnlyDigits(documento).find_first_not_of('0') != std::string::npos) {
        // Kept so that kind and document change together or not at all.
        const TQkPessoaCedente antes = novo.TipoInscricao();
        novo.SetTipoInscricao(layout::Pessoa(tipo) ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
        try {
            novo.SetCNPJCPF(documento);
        } catch (const std::runtime_error&) {
            // Only the kind needs putting back here. Reading then goes on, so a refused document
            // does not cost the name, branch and account below.
            novo.SetTipoInscricao(antes);
        }
    }
    novo.Nome = h.nomeEmpresa;
    novo.SetAgencia(agencia);
    novo.SetConta(conta);
    novo.ContaDigito = TextOf(Cut(linha2, 37, 1));
}

// A line with "1" in its first column is read as a detail; the shared step then turns its reason
// codes into text through the bank's DescricaoMotivoTexto.
const std::array<layout::RetornoRegistro, 1> kCresolSCRSRegistros{{
    {.pos = 1, .marca = "1", .record = &layout::Detalhe400Retorno(), .passo = &layout::PassoDetalhe400MotivoTexto},
}};

} // namespace

// Records written for one title, in this order. The first takes Bradesco's detail as its base and
// lays the rows above over it, so a change to that base reaches this bank too. The second is
// written only when the shared condition finds message lines left for it.
constexpr layout::Registro400 kCresolSCRSTitulo[] = {
    {.registro = {.base = bradesco400::kDetalhe, .campos = kCresolSCRSDetalheRows}},
    // lines 2 to 5 of the message, upper-cased as the detail
    {.registro = {.base = layout::cnab400::kMensagem, .nome = "mensagem"}, .quando = layout::kMensagemDoTitulo400.quando},
};
// Must be constexpr and complete at this point, because the next statement uses it as a template
// argument.
constexpr layout::Registros400 TQkBancoCresolSCRS::kRegistros400{.header = {.campos = kCresolSCRSHeader},
                                                                 .titulo = kCresolSCRSTitulo};
// The one place where this table is instantiated. The header declares it extern, so without this
// line the files that use it would fail to link.
template const layout::Tabela400 layout::kTabela400<TQkBancoCresolSCRS::kRegistros400>;

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoCresolSCRS{
    .tipo = TQkTipoCobranca::cobBancoCresolSCRS, .make = &Fabrica<TQkBancoCresolSCRS>, .remessa400 = true,
    .retorno400 = true, .retorno240 = true, .nomeNaTela = "Cresol SC/RS",
    .feminino = true,
    .necessidades = kNecessidadesCresol,
    .especies400 = kCresolEspecies, .tamanhoAgencia = 5, .tamanhoConta = 7, .tamanhoCarteira = 2};

// A derived bank's constructor runs after this one, so whatever it assigns replaces the values
// below.
TQkBancoCresolSCRS::TQkBancoCresolSCRS(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    // The factory row gives no number, so the bank's identity rests on this assignment. The
    // records print Bradesco's number, and 133 is kept apart as the correspondent's.
    Numero = 237;
    Digito = 2;
    Nome = "Bradesco";
    NumeroCorrespondente = 133;
    TamanhoMaximoNossoNum = 11;
    MultiplicadorFinalNN = 7;
    // The own codes go in the third place, with the shared ones after them in both remaining
    // places. Kinds found in neither are written as "01".
    Codigos.remessa = {{}, {}, kCresolSCRSRemessa, kRemessaPadrao, kRemessaPadrao};
    // The return codes are Bradesco's unchanged. They settle the occurrence kind, which in turn
    // picks the list of reasons.
    Codigos.retorno = RetornoBradesco();
}

// Only turns a remainder into its printed form. CalcDigito must already hold the result for the
// title in hand, as nothing is computed here.
std::string TQkBancoCresolSCRS::TextoDigitoNossoNumero() { return DigitoNossoNumeroBradesco(CalcDigito.Remainder); }

std::string TQkBancoCresolSCRS::CampoLivre(const TQkTitulo& t) {
    return CampoLivreBradesco(t, *this);
}

NossoNumeroDigito TQkBancoCresolSCRS::NossoNumeroRemessa(const TQkTitulo& t) { return NossoNumeroRemessaZerado(*this, t); }

// Looks the reason up in the lists of its occurrence kind, first as text and then as a number, and
// falls back on a general wording. The result is never empty, so an unknown code still shows up
// for the user.
std::string TQkBancoCresolSCRS::DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const {
    // Stays null for a kind that has no row, which the fallback tells apart from a row whose lists
    // lack the code.
    const CresolGrupoMotivos* grupo = nullptr;
    for (const auto& g : kCresolGruposMotivos)
        if (g.kind == tipo) grupo = &g;
    if (grupo) {
        // Goes first because a code such as "A4" would not survive the parsing below.
        for (std::string_view texto : grupo->letras)
            if (CodigoDoTexto(texto) == motivo) return std::string(texto);
        int64_t n = -1;
        // Comparing values lets "4" find "04-Compensação Eletrônica" for a settled title. A reason
        // that is not a number skips the loop.
        if (TryParseInt(motivo, n))
            for (std::string_view texto : grupo->numeros) {
                int64_t k = -1;
                // A text whose own code is not a number, such as M2 in the payer's list, fails to
                // parse and is passed over.
                if (TryParseInt(CodigoDoTexto(texto), k) && k == n) return std::string(texto);
            }
    }
    // For a settled title "20" is not listed and gives "20 - Outros Motivos". A kind without a row
    // would give "20 - Motivos não identificados". A one-digit code is padded to two.
    return ZerosAEsquerda(PadLeft(motivo, 2, '0'), 2) +
           (!grupo || grupo->naoIdentificado ? " - Motivos não identificados" : " - Outros Motivos");
}

OccurrenceKind TQkBancoCresolSCRS::CodOcorrenciaRemessaToTipo(int codigo) const {
    // The two protest rows fill the places for both file layouts and are kept apart from
    // Bradesco's common list, whose codes serve for the rest. Reading thus differs from the table
    // used for writing, and a new code may have to go into both.
    static const OcorrenciaTable kLida{kCresolSCRSProtestoLido, kCresolSCRSProtestoLido, RemessaLidaComumBradesco(),
                                       kRemessaPadrao, kRemessaPadrao};
    // The number is turned back into two characters, 2 into "02", because the tables hold text. A
    // code found nowhere reads as a registration.
    return KindOfCode(kLida, LayoutArquivo(), TwoDigits(codigo), K::RemessaRegistrar);
}

std::string TQkBancoCresolSCRS::TextoNossoNumero(const TQkTitulo& t) { return TextoNossoNumeroBradesco(*this, t); }

std::string TQkBancoCresolSCRS::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    // The branch is cut to the width it has in the barcode's free field, so the printed slip and
    // the barcode show the same digits. The parts read as 1234-5/1234567-8.
    return AgenciaInteira(layout::LarguraDe(kCampoLivre.campos, layout::DoCedente::Agencia), "no boleto") + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

void TQkBancoCresolSCRS::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    // Static because it is the same for every call: it only holds pointers to constant tables. The
    // beneficiary callback gets the bank as an argument, so a derived bank can share this layout.
    static const layout::RetornoLayout kLayout{.length = 400,
                                               .header = &layout::Header400Retorno(),
                                               .detalhes = kCresolSCRSRegistros,
                                               .cedente = &CedenteCresolSCRS};
    LerArquivoRetorno(arquivo, kLayout);
}

} // namespace qk::boleto
