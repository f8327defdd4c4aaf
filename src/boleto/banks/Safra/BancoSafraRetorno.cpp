// Safra's return files: its own CNAB 400 header and detail, and the CNAB 240
// segments T and U of the base layout with the amount paid and the net credit.

#include "boleto/banks/Safra/BancoSafra.h"

#include "boleto/Boleto.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;


// Compile-time merge of the common header rows with Safra's two own rows from BancoSafra.h. The
// company code it reads from 27 to 40 is the value SafraCedente400 later compares with the
// beneficiary's, so moving that row changes which files are accepted.
constexpr auto kSafraHeaderRetorno400 =
    layout::Overlay<layout::retorno400::kHeader, TQkBancoSafra::kHeaderRetorno400>();

// Positions count from 1. The reason fills 105 to 107 and the occurrence 109 to 110; the single
// place between them, 108, is the carteira, which SafraPassoDetalhe400 cuts from the line itself.
// Reason and occurrence are kept as raw text in the detail because the step has to read both
// together before it can tell what the reason means.
constexpr auto kSafraDetalheRetorno400Rows = std::to_array<layout::RetornoField>({
    QK_RETORNO_TEXT("motivo", 105, 3, d.motivos = v),
    QK_RETORNO_CODE("ocorrencia", 109, 2, ocorrencia),
    QK_RETORNO_TEXT("especie", 174, 2, d.titulo->EspecieDoc = v),
    QK_RETORNO_AMOUNT("despesas de cobranca", 176, 13, ValorDespesaCobranca = v),
    QK_RETORNO_AMOUNT("outras despesas", 189, 13, ValorOutrasDespesas = v),
    QK_RETORNO_DATE("data do credito", 296, Kind::Date6, DataCredito = v),
});
// Rows given here are laid over the common detail, so a field that has no Safra row is still read
// from the common place.
constexpr auto kSafraDetalheRetorno400 = layout::Overlay<layout::retorno400::kDetalhe, kSafraDetalheRetorno400Rows>();

const layout::Record<RetornoHeader> kSafraHeaderRetorno400Record{"header de retorno", 400, kSafraHeaderRetorno400,
                                                                  false};
// an amount the bank leaves blank or unreadable is 0
const layout::Record<RetornoDetalhe> kSafraDetalheRetorno400Record{"detalhe de retorno", 400,
                                                                   kSafraDetalheRetorno400, false, true};

// The occurrence, the reason of a refused entry, the nosso número and the carteira.
void SafraPassoDetalhe400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    // The title must already be open when the step runs: this line dereferences d.titulo, and so
    // does the species row of the record. The record's rows must also have been read first,
    // because the step takes the occurrence and the reason from d.
    TQkTitulo& t = *d.titulo;
    // The number is worked out once and serves both the recording of the occurrence and the test
    // for a refusal, so the comparison below does not depend on zeros in front: "03" counts as 3.
    const int codigo = layout::CodigoNumerico("código de ocorrência", d.ocorrencia);
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, codigo);
    // Only occurrence 3 carries a refusal reason; with any other code this step leaves the text at
    // 105 alone. The raw code and its description are pushed in pairs, so the same index in both
    // lists speaks of the same reason. For example, "008" is stored as it came, becomes 8 for the
    // lookup, and CodigoMotivoRejeicaoDescricao pads it back to "008" to find its row.
    if (codigo == 3) {
        t.CodigosMotivo.push_back(d.motivos);
        t.DescricoesMotivo.push_back(
            banco.CodigoMotivoRejeicaoDescricao(K::RetornoRegistroRecusado, layout::CodigoNumerico("motivo", d.motivos)));
    }
    // Nine places, 63 to 71, with no check digit split off. It is cut from the raw line, not from
    // a row of the record, so a change to the detail table does not move it.
    t.SetNossoNumero(layout::detail::CutText(linha, 63, 9));
    // The one place between the reason (105 to 107) and the occurrence (109 to 110).
    t.SetCarteira(layout::detail::CutText(linha, 108, 1));
}

// The branch and account of the first detail are checked; the beneficiary is taken from the
// file, its kind of person included, only when the boleto says so.
void SafraCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    // The header does not supply branch and account here: they come from linha2, the first detail
    // line, as do the kind of person and the document further down. Both are trimmed before they
    // are checked and stored.
    const std::string agencia = Trim(layout::detail::CutText(linha2, 18, 5));
    // The width comes from the bank object, not from a constant. With eight places the account
    // covers 23 to 30 and ends just before its digit, which is read at 31; a wider setting would
    // run into that digit.
    const std::string conta = Trim(layout::detail::CutText(linha2, 23, banco.TamanhoConta));
    // Runs before LeCedenteRetorno is looked at, so branch and account go through the check in
    // both modes. The document is passed empty, which is the reverse of what SafraCedente240 does.
    banco.ConferirDadosRetorno({agencia, conta, false, {}});
    const bool leCedente = banco.Boleto().LeCedenteRetorno;
    // The company code matters only while the registered beneficiary is kept. When the file is to
    // supply the beneficiary, the header's code replaces the registered one below, so a difference
    // is expected and must not stop the reading.
    if (!leCedente && !layout::MesmoCodigo(h.codigoEmpresa, banco.Cedente().CodigoCedente))
        throw std::runtime_error("Código da Empresa do arquivo inválido");
    // From here on novo is filled; returning now leaves it exactly as it was received.
    if (!leCedente) return;
    // Places 2 and 3 are compared as a number, so "01" gives a natural person. Every other number,
    // 2 and 0 alike, gives a legal entity.
    novo.SetTipoInscricao(layout::CodigoNumerico("tipo de inscrição", layout::detail::CutText(linha2, 2, 2)) == 1 ? TQkPessoaCedente::pFisica
                                                                                          : TQkPessoaCedente::pJuridica);
    // the bank's word: a document the beneficiary refuses leaves the one it has
    try {
        // Fourteen places, 4 to 17. Only std::runtime_error and what derives from it is absorbed,
        // so a refused document does not keep the name, branch and account below from being
        // filled; an exception of another type still leaves the function.
        novo.SetCNPJCPF(layout::detail::CutText(linha2, 4, 14));
    } catch (const std::runtime_error&) {
    }
    // This is the fourteen-place code of Safra's own header row, the same one that would have been
    // compared above.
    novo.CodigoCedente = h.codigoEmpresa;
    novo.Nome = h.nomeEmpresa;
    novo.SetAgencia(agencia);
    novo.AgenciaDigito = Trim(layout::detail::CutText(linha2, 22, 1));
    novo.SetConta(conta);
    novo.ContaDigito = layout::detail::CutText(linha2, 31, 1);
}

// In CNAB 240 the header holds everything needed, so the detail line is received but left unnamed
// and unused. The check gets only the digits of the document, with branch and account empty, and
// no company code is compared.
void SafraCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    banco.ConferirDadosRetorno({{}, {}, false, OnlyDigits(h.inscricao)});
    if (!banco.Boleto().LeCedenteRetorno) return;
    // A text comparison with a single character, unlike the two-place number of CNAB 400: only "1"
    // is a natural person, anything else a legal entity.
    novo.SetTipoInscricao(h.tipoInscricao == "1" ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    novo.Nome = h.nomeEmpresa;
    novo.SetCNPJCPF(h.inscricao);
    // the agreement without its zeros in front; all zeros keep one
    // (cut by characters, each one byte of the file)
    const std::string convenio = Trim(Utf8Copy(h.convenio, 1, 9));
    // Only the first nine characters of the field take part. "000012345" has its first other digit
    // at index 4 and becomes "12345"; "000000000" finds none and keeps its last "0".
    const size_t nz = convenio.find_first_not_of('0');
    // The test for empty protects the subtraction: with a blank agreement, size() - 1 would wrap
    // around to a huge position and substr would throw. Starting at 0 yields an empty agreement
    // instead.
    novo.Convenio = nz == std::string::npos ? convenio.substr(convenio.empty() ? 0 : convenio.size() - 1) : convenio.substr(nz);
    novo.SetAgencia(h.agencia);
    novo.AgenciaDigito = Trim(h.agenciaDigito);
    // The header keeps account and digit in one field: characters 1 to 12 are the account and
    // character 13 its digit. Cut both from h.conta, since novo's account no longer has the
    // thirteenth.
    novo.SetConta(Trim(Utf8Copy(h.conta, 1, 12)));
    novo.ContaDigito = Trim(Utf8Copy(h.conta, 13, 1));
}

// A line counts as a title when its first character is "1". The record fills the detail and the
// step then interprets it, so a new rule that needs two fields together belongs in the step, not
// in the rows.
const std::array<layout::RetornoRegistro, 1> kSafraRegistros400{{
    {.pos = 1, .marca = "1", .record = &kSafraDetalheRetorno400Record, .passo = &SafraPassoDetalhe400},
}};

// Ties the CNAB 400 pieces together for LerRetorno400. The entries are pointers to objects of this
// file with static lifetime, so the layout owns nothing and those objects must not become locals.
const layout::RetornoLayout kSafraRetorno400{.length = 400,
                                             .header = &kSafraHeaderRetorno400Record,
                                             .detalhes = kSafraRegistros400,
                                             .cedente = &SafraCedente400,
                                             .outroBanco = &layout::OutroBancoComEspaco};

// Segment T as the base layout reads it, segment U with the amount paid and the net credit.
const layout::RetornoLayout& SafraRetorno240() {
    // Built inside the function, on the first call, because it takes pieces from
    // layout::Retorno240(), which has to run first; at namespace scope this would depend on the
    // initialization order between source files. Segment T borrows the record of the base's first
    // detail, so that entry must remain the segment T one. Segment U does not open a title: its
    // amounts go to the title its T has opened, so a U is useful only after its T.
    static const std::array<layout::RetornoRegistro, 2> registros{{
        {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = layout::Retorno240().detalhes[0].record,
         .passo = &layout::PassoSegmentoT},
        {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false,
         .record = &layout::SegmentoUPagoELiquido()},
    }};
    // Declared after registros because it is built from it, and static because a reference to it
    // is handed out. Header reading is the base layout's; what is Safra's own is the pair of
    // segments and the way the beneficiary is taken.
    static const layout::RetornoLayout l{.length = 240,
                                         .header = layout::Retorno240().header,
                                         .posRetorno = 143,
                                         .posTrailer = 8,
                                         .detalhes = registros,
                                         .cedente = &SafraCedente240,
                                         .outroBanco = &layout::OutroBancoComEspaco};
    return l;
}

// Keys are text of exactly three digits, which is why the lookup pads its number; a row keyed "8"
// would never be found. Codes 001 to 099 run without a gap, then comes 115, so 100 to 114 have no
// row. Each text already begins with its code and is returned as written, so the code must not be
// put in front again.
constexpr auto kSafraMotivos = std::to_array<MotivoRow>({
    {{K::RetornoRegistroRecusado, "001"}, "001-MOEDA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "002"}, "002-MOEDA INVÁLIDA PARA CARTEIRA"},
    {{K::RetornoRegistroRecusado, "003"}, "003-CARTEIRA TRÊS INVÁLIDA PARA TIPO DE MOEDA"},
    {{K::RetornoRegistroRecusado, "004"}, "004-TIPO DE IOF. INVÁLIDO PARA CPBRANÇA DE SEGUROS"},
    {{K::RetornoRegistroRecusado, "005"}, "005-TIPO DE IOF. INVÁLIDO PARA VALOR DE IOF (SEGUROS)"},
    {{K::RetornoRegistroRecusado, "006"}, "006-VALOR DE IOF INVÁLIDO (SEGUROS)"},
    {{K::RetornoRegistroRecusado, "007"}, "007-CEP NÃO CORRESPONDE UF"},
    {{K::RetornoRegistroRecusado, "008"}, "008-VALOR JUROS AO DIA MAIOR QUE 5% DO VALOR DO TÍTULO"},
    {{K::RetornoRegistroRecusado, "009"}, "009-USO EXCLUSIVO NÃO NUMÉRICO PARA COBRANÇA EXPRESS"},
    {{K::RetornoRegistroRecusado, "010"}, "010-SEU NÚMERO - NÃO NUMÉRICO PARA CHEQUE"},
    {{K::RetornoRegistroRecusado, "011"}, "011-NOSSO NÚMERO FORA DA FAIXA"},
    {{K::RetornoRegistroRecusado, "012"}, "012-CEP DE CIDADE INEXISTENTE"},
    {{K::RetornoRegistroRecusado, "013"}, "013 - CEP FORA DE FAIXA DA CIDADE"},
    {{K::RetornoRegistroRecusado, "014"}, "014 - UF INVALIDO PARA CEP DA CIDADE"},
    {{K::RetornoRegistroRecusado, "015"}, "015 - CEP ZERADO"},
    {{K::RetornoRegistroRecusado, "016"}, "016 - CEP NÃO CONSTA NA TABELA SAFRA"},
    {{K::RetornoRegistroRecusado, "017"}, "017 - CEP NÃO CONSTA TABELA BCO. CORRESPONDENTE"},
    {{K::RetornoRegistroRecusado, "018"}, "018 - DADOS DO CHEQUE NÃO NUMÉRICO"},
    {{K::RetornoRegistroRecusado, "019"}, "019 - PROTESTO IMPRATICÁVEL"},
    {{K::RetornoRegistroRecusado, "020"}, "020 - PRIMEIRA INSTRUÇÃO DE COBRANÇA INVALIDA"},
    {{K::RetornoRegistroRecusado, "021"}, "021 - SEGUNDA INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "022"}, "022 - SEGUNDA INSTR. (10) E TERCEIRA INSTR. INVALIDA"},
    {{K::RetornoRegistroRecusado, "023"}, "023 - TERCEIRA INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "024"}, "024 - DIGITO VERIFICADOR C1 INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "025"}, "025 - DIGITO VERIFICADOR C2 INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "026"}, "026 - CÓDIGO DE OPERAÇÃO/OCORRÊNCIA INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "027"}, "027 - OPERAÇÃO INVÁLIDA PARA O CLIENTE"},
    {{K::RetornoRegistroRecusado, "028"}, "028 - NOSSO NÚMERO NÃO NUMÉRICO OU ZERADO"},
    {{K::RetornoRegistroRecusado, "029"}, "029 - NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"},
    {{K::RetornoRegistroRecusado, "030"}, "030 - VALOR DO ABATIMENTO NÃO NUMÉRICO OU ZERADO"},
    {{K::RetornoRegistroRecusado, "031"}, "031 - SEU NÚMERO EM BRANCO"},
    {{K::RetornoRegistroRecusado, "032"}, "032 - CÓDIGO DA CARTEIRA INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "033"}, "033 - DIGITO VERIFICADOR C3 INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "034"}, "034 - CÓDIGO DO TÍTULO INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "035"}, "035 - DATA DE MOVIMENTO INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "036"}, "036 - DATA DE EMISSÃO INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "037"}, "037 - DATA DE VENCIMENTO INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "038"}, "038 - DEPOSITÁRIA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "039"}, "039 - DEPOSITÁRIA INVÁLIDA PARA O CLIENTE"},
    {{K::RetornoRegistroRecusado, "040"}, "040 - DEPOSITÁRIA NÃO CADASTRADA NO BANCO"},
    {{K::RetornoRegistroRecusado, "041"}, "041 - CÓDIGO DE ACEITE INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "042"}, "042 - ESPÉCIE DE TÍTULO INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "043"}, "043 - INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "044"}, "044 - VALOR DO TÍTULO NÃO NUMÉRICO OU ZERADO"},
    {{K::RetornoRegistroRecusado, "045"}, "045 - DATA DE OPERAÇÃO INVALIDA"},
    {{K::RetornoRegistroRecusado, "046"}, "046 - VALOR DE JUROS NÃO NUMÉRICO OU ZERADO"},
    {{K::RetornoRegistroRecusado, "047"}, "047 - DATA LIMITE PARA DESCONTO INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "048"}, "048 - VALOR DO DESCONTO INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "049"}, "049 - VALOR IOF. NÃO NUMÉRICO OU ZERADO (SEGUROS)"},
    {{K::RetornoRegistroRecusado, "050"}, "050 - ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\" (Entrada de Título)"},
    {{K::RetornoRegistroRecusado, "051"}, "051 - CÓDIGO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "052"}, "052 - CÓDIGO DE INSCRIÇÃO / NÚMERO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "053"}, "053 - NÚMERO DE INSCRIÇÃO DO SACADO NÃO NUMÉRICO OU DÍGITO ERRADO"},
    {{K::RetornoRegistroRecusado, "054"}, "054 - NOME DO SACADO EM BRANCO"},
    {{K::RetornoRegistroRecusado, "055"}, "055 - ENDEREÇO DO SACADO EM BRANCO"},
    {{K::RetornoRegistroRecusado, "056"}, "056 - CLIENTE NÃO RECADASTRADO"},
    {{K::RetornoRegistroRecusado, "057"}, "057 - CLIENTE BLOQUEADO (quando operação de desconto e cliente sem número; de borderô disponível)"},
    {{K::RetornoRegistroRecusado, "058"}, "058 - PROCESSO DE CARTÓRIO INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "059"}, "059 - ESTADO DO SACADO INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "060"}, "060 - CEP / ENDEREÇO DIVERGEM DO CORREIO"},
    {{K::RetornoRegistroRecusado, "061"}, "061 - INSTRUÇÃO AGENDADA PARA AGÊNCIA"},
    {{K::RetornoRegistroRecusado, "062"}, "062 - OPERAÇÃO INVÁLIDA PARA A CARTEIRA"},
    {{K::RetornoRegistroRecusado, "063"}, "063 - Carteira inválida para Cobrança Direta"},
    {{K::RetornoRegistroRecusado, "064"}, "064 - TÍTULO INEXISTENTE (TFC)"},
    {{K::RetornoRegistroRecusado, "065"}, "065 - OPERAÇÃO / Título JÁ EXISTENTE"},
    {{K::RetornoRegistroRecusado, "066"}, "066 - TÍTULO JÁ EXISTE (TFC)"},
    {{K::RetornoRegistroRecusado, "067"}, "067 - DATA DE VENCIMENTO INVÁLIDA PARA PROTESTO"},
    {{K::RetornoRegistroRecusado, "068"}, "068 - CEP DO SACADO NÃO CONSTA NA TABELA"},
    {{K::RetornoRegistroRecusado, "069"}, "069 - PRAÇA NÃO ATENDIDA PELO SERVIÇO CARTÓRIO"},
    {{K::RetornoRegistroRecusado, "070"}, "070 - AGÊNCIA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "071"}, "071 - CLIENTE NÃO CADASTRADO"},
    {{K::RetornoRegistroRecusado, "072"}, "072 - TÍTULO JÁ EXISTE (COB)"},
    {{K::RetornoRegistroRecusado, "073"}, "073 - TAXA OPERAÇÃO NÃO NUMÉRICA OU ZERADA (VENDOR)"},
    {{K::RetornoRegistroRecusado, "074"}, "074 - TÍTULO FORA DE SEQÜÊNCIA"},
    {{K::RetornoRegistroRecusado, "075"}, "075 - TAXA DE OPERAÇÃO ZERADA (VENDOR)"},
    {{K::RetornoRegistroRecusado, "076"}, "076 - EQUALIZAÇÃO NÃO NUMÉRICA OU INVÁLIDA (VENDOR)"},
    {{K::RetornoRegistroRecusado, "077"}, "077 - TAXA NEGOCIADA NÃO NUMÉRICA OU ZERADA (VENDOR)"},
    {{K::RetornoRegistroRecusado, "078"}, "078 - TÍTULO INEXISTENTE (COB)"},
    {{K::RetornoRegistroRecusado, "079"}, "079 - OPERAÇÃO NÃO CONCLUÍDA"},
    {{K::RetornoRegistroRecusado, "080"}, "080 - TÍTULO JÁ Baixado"},
    {{K::RetornoRegistroRecusado, "081"}, "081 - TÍTULO NÃO DESCONTADO"},
    {{K::RetornoRegistroRecusado, "082"}, "082 - INTERVALO ENTRE DATA DE OPERAÇÃO E DATA VCTO MENOR QUE UM DIA"},
    {{K::RetornoRegistroRecusado, "083"}, "083 - PRORROGAÇÃO / ALTERAÇÃO DE VENCIMENTO INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "084"}, "084 - MOVIMENTO IGUAL AO CADASTRO DE EXISTÊNCIA DO COB"},
    {{K::RetornoRegistroRecusado, "085"}, "085 - CÓDIGO OPERAÇÃO COM PCB INVÁLIDO (OPERAÇÃO INVÁLIDA P/ CARTEIRA)"},
    {{K::RetornoRegistroRecusado, "086"}, "086 - ABATIMENTO MAIOR QUE VALOR DO TÍTULO"},
    {{K::RetornoRegistroRecusado, "087"}, "087 - ALTERAÇÃO DE CARTÓRIO INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "088"}, "088 - TÍTULO RECUSADO COMO GARANTIA (Sacado / Novo / Exclusivo Alçada comitê)"},
    {{K::RetornoRegistroRecusado, "089"}, "089 - ALTERAÇÃO DE DATA DE PROTESTO INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "090"}, "090 - MODALIDADE DE VENDOR INVALIDO"},
    {{K::RetornoRegistroRecusado, "091"}, "091 - PCB CTO INVALIDA"},
    {{K::RetornoRegistroRecusado, "092"}, "092 - DATA DE OPERAÇÃO CTO INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "093"}, "093 - BAIXA DE TÍTULO DE OUTRA AGÊNCIA"},
    {{K::RetornoRegistroRecusado, "094"}, "094 - ENTRADA TÍTULO COBRANÇA DIRETA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "095"}, "095 - BAIXA TÍTULO COBRANÇA DIRETA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "096"}, "096 - VALOR DO TÍTULO INVÁLIDO"},
    {{K::RetornoRegistroRecusado, "097"}, "097 - MOEDA INVÁLIDA PARA BANCO CORRESPONDENTE"},
    {{K::RetornoRegistroRecusado, "098"}, "098 - PCB DO TFC DIVERGEM DA PCB DO COB"},
    {{K::RetornoRegistroRecusado, "099"}, "099 - INCLUSÃO DE TERCEIRA MOEDA INVÁLIDA"},
    {{K::RetornoRegistroRecusado, "115"}, "115 - ESPÉCIE DOC INVÁLIDO PARA MODAL/RAMO DE ATIVIDADE (RESERVADO CTO)"},
});

} // namespace

// Turns a reason number into its text for SafraPassoDetalhe400, which calls it with the refusal
// kind.
std::string TQkBancoSafra::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // Every row of the table belongs to the refusal kind, so any other kind gets an empty text at
    // once and does not reach the fallback below.
    if (tipo != K::RetornoRegistroRecusado) return {};
    // 8 becomes "008" and finds its row. A number without one, such as 100, is left to
    // MotivoOuOutros, which receives the number and the width of 3 along with the result of the
    // search.
    return MotivoOuOutros(MotivoText(kSafraMotivos, tipo, PadLeft(std::to_string(motivo), 3, '0')), motivo, 3);
}

// Both readers share LerArquivoRetorno and differ only in the layout they pass, so Safra's
// particulars belong in the layouts above and not here.
void TQkBancoSafra::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kSafraRetorno400); }
// The first call builds the CNAB 240 layout; later calls get the same object.
void TQkBancoSafra::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, SafraRetorno240()); }

} // namespace qk::boleto
