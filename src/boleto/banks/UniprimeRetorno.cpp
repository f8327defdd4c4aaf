// Uniprime's return files: the base CNAB 400 layout, and CNAB 240 segments T
// with its nosso número of eleven and the base segment U.

#include "boleto/banks/Uniprime.h"

#include "boleto/Boleto.h"
#include "boleto/layout/Retorno.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using K = OccurrenceKind;
using layout::RetornoDetalhe;
using layout::RetornoHeader;

// Cuts one field out of a line by its starting column and width. Columns are counted from 1, as
// CNAB layouts number them, so the figures in the calls below can be compared directly with a
// layout table. The result is a string of its own, so a title never holds a view into the line it
// was read from.
std::string UniprimeCut(std::string_view linha, int pos, int size) {
    return layout::detail::TextOf(layout::detail::Cut(linha, pos, size));
}

// A code of the file as a number; blanks are 0, anything else not a number is refused.
int UniprimeCodigo(std::string_view what, const std::string& code) {
    // Only this trimmed copy is converted; the original text is kept for the error message, so
    // padding in the file stays visible there.
    const std::string t = Trim(code);
    // The fallback of -1 marks text that is not a number, which works because no valid code is
    // negative. Blanks are swapped for "0" beforehand, so "  " gives 0 and "06" gives 6, while
    // "A1" ends up as -1.
    const int64_t v = layout::detail::NumberOr(t.empty() ? "0" : t, -1);
    // A negative number written in the file is refused here as well, not just unreadable text. The
    // message names the field through what: "A1" read as a reason gives "motivo inválido: A1".
    // Nothing in this file catches the exception, so it leaves the segment step that asked for the
    // code.
    if (v < 0) throw std::runtime_error(std::string(what) + " inválido: " + code);
    // Narrowing is harmless for the reason codes, since each is cut as two characters and cannot
    // pass 99.
    return static_cast<int>(v);
}

// The carteira of one position, the nosso número, the kind and each reason pair that is not blank.
void UniprimePassoSegmentoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    // The title must already exist when this step runs, since the pointer is followed without a
    // test. That is why the segment T row in UniprimeRetorno240 is the one that opens a title,
    // while the row after it has abreTitulo set to false.
    TQkTitulo& t = *d.titulo;
    // Columns 59 to 73, right after the single column of the carteira.
    t.NumeroDocumento = UniprimeCut(linha, 59, 15);
    t.SetCarteira(UniprimeCut(linha, 58, 1));
    // Takes columns 38 to 48 only. The CNAB 240 field goes on to column 57, but this bank's number
    // has eleven positions, so the other nine are left out. The start must agree with the 38 that
    // PosicaoNossoNumeroRetorno returns for this layout.
    t.SetNossoNumero(UniprimeCut(linha, 38, 11));
    // This has to come before the loop: the same reason number has different texts under different
    // kinds, and the loop looks each one up under OcorrenciaOriginal.Tipo. Code 15, for instance,
    // is a payment by cheque under RetornoLiquidado but an excluded title under
    // RetornoBaixadoInstAgencia. A blank occurrence is passed on as 0, and one that is not a
    // number throws.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, UniprimeCodigo("código de ocorrência", d.ocorrencia));
    // Walks the reasons two characters at a time, at i = 0, 2, 4, 6 and 8, so at most five are
    // read even from a longer field. The test adds to i instead of subtracting from size(),
    // because size() is unsigned and an empty field would wrap round to a huge limit. A single
    // character left at the end is ignored: "03450" gives "03" and "45".
    for (size_t i = 0; i + 2 <= d.motivos.size() && i < 10; i += 2) {
        const std::string codigo = d.motivos.substr(i, 2);
        // Skips the pair but goes on with the loop, so a reason standing after a gap is still
        // read: "03  45" gives two reasons. "00" is not blank and is kept, as several kinds give
        // it a meaning of its own, such as payment in cash under RetornoLiquidado.
        if (Trim(codigo).empty()) continue;
        // The code is stored as it stands in the file, leading zero included, while the lookup
        // below gets it as a number. The two lists grow together, one entry each per reason, so
        // the same index gives a code and its description.
        t.CodigosMotivo.push_back(codigo);
        // The call goes through the bank object, so a bank that overrides the description method
        // supplies its own texts while sharing this step.
        t.DescricoesMotivo.push_back(
            banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, UniprimeCodigo("motivo", codigo)));
    }
}

// The file's document must be the beneficiary's; the beneficiary is taken from the file only when the boleto says so.
void UniprimeCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // Two modes share this callback. With LeCedenteRetorno off, the file is only checked against
    // the beneficiary already set up, and novo is left as it came in. With it on, no comparison is
    // made and novo is filled from the header.
    if (!banco.Boleto().LeCedenteRetorno) {
        // Both sides are stripped to their digits first, so punctuation makes no difference:
        // "12.345.678/0001-95" matches "12345678000195". Throwing here stops titles of one
        // beneficiary from being read into the boleto of another.
        if (OnlyDigits(h.inscricao) != OnlyDigits(banco.Cedente().CNPJCPF()))
            throw std::runtime_error("CNPJ\\CPF do arquivo inválido");
        // Leaves before the assignments below, so a file that passes the check changes nothing in
        // novo.
        return;
    }
    // From here on the header's values are taken over without being compared with the present
    // beneficiary, which is what lets a file be read before one has been set up.
    novo.Nome = h.nomeEmpresa;
    // Stored as bare digits, the same form the comparison above uses.
    novo.SetCNPJCPF(OnlyDigits(h.inscricao));
    novo.Convenio = h.convenio;
    // Only "1", the CNAB mark for a CPF, gives a natural person. Any other value, a blank
    // included, counts as a company.
    novo.SetTipoInscricao(h.tipoInscricao == "1" ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
}

// Makes the text for refusing a file that belongs to another bank. It has no direct caller here:
// both layouts below carry its address in outroBanco, so a change to the wording or the signature
// touches the 400 and the 240 reading alike. The name comes from the bank object, not from a
// constant.
std::string UniprimeOutroBanco(const TQkBancoClass& banco, const std::string& arquivo) {
    return arquivo + "não é um arquivo de retorno do " + banco.Nome;
}

// The base CNAB 400 file with the bank's own refusal of another bank's file.
const layout::RetornoLayout& UniprimeRetorno400() {
    // Built by the lambda on the first call and kept for the rest of the run. C++ guarantees that
    // a static local is initialised once, even when several threads arrive together, and the
    // layout is const afterwards.
    static const layout::RetornoLayout l = [] {
        // Works on a copy. Changing the shared base layout instead would give this bank's refusal
        // text to every other bank that reads with it.
        layout::RetornoLayout r = layout::Retorno400();
        // The one member that differs from the base; columns, record marks and steps all stay as
        // Retorno400 defines them, so a change made there reaches this bank too.
        r.outroBanco = &UniprimeOutroBanco;
        return r;
    }();
    return l;
}

// Describes the CNAB 240 file as data: which lines count as details, where their marks stand, and
// which functions above are called for the beneficiary and for segment T. Those functions are
// reached only through the pointers stored here, so their signatures must keep matching the
// layout's members.
const layout::RetornoLayout& UniprimeRetorno240() {
    // A line is recognised by its marks: in CNAB 240, column 8 holds the record type, 3 for a
    // detail, and column 14 the segment letter. The second row tests column 8 alone, which a
    // segment T line would also satisfy, so the stricter row stands first. Segment U carries on
    // the title its T began, hence abreTitulo false. The T record is borrowed from the base layout
    // by position, so detalhes[0] there must remain segment T.
    static const std::array<layout::RetornoRegistro, 2> registros{{
        {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = layout::Retorno240().detalhes[0].record,
         .passo = &UniprimePassoSegmentoT},
        {.pos = 8, .marca = "3", .abreTitulo = false, .record = &layout::SegmentoU240()},
    }};
    // Declared after registros because it is initialised from that array, which is static too and
    // so lives as long as this layout. The header is the base one, while the detail rows, the
    // beneficiary callback and the refusal text are this bank's. The trailer is looked for in
    // column 8, the same column that marks the details.
    static const layout::RetornoLayout l{.length = 240,
                                         .header = layout::Retorno240().header,
                                         .posRetorno = 143,
                                         .posTrailer = 8,
                                         .detalhes = registros,
                                         .cedente = &UniprimeCedente240,
                                         .outroBanco = &UniprimeOutroBanco};
    // A reference is enough, since the object is static and outlives every caller.
    return l;
}

// Texts for the reasons in a return, keyed by the kind of occurrence together with the code,
// because a code alone is ambiguous: "42" is an invalid write-off code under
// RetornoBaixaRejeitada, but an apportionment not made under RetornoLiquidado. Codes below ten
// carry a leading zero, so a new row needs "07" and not "7". Three-digit keys such as "110" and
// "116" can't come from segment T, where reasons are cut in pairs. Under RetornoRegistroRecusado
// the texts from "07" on do not repeat their code, so don't rely on a number at the front. The
// array's size is deduced, so adding a row needs no count changed.
constexpr auto kUniprimeMotivos = std::to_array<MotivoRow>({
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "01"}, "01-Código do Banco inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "04"}, "04-Código de ocorrência não permitido para a carteira"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "05"}, "05-Código da ocorrência não numérico"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "08"}, "08-Nosso número inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "15"}, "15-Característica da cobrança incompatível"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "16"}, "16-Data de vencimento inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "17"}, "17-Data de vencimento anterior a data de emissão"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "18"}, "18-Vencimento fora do prazo de operação"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "24"}, "24-Data de emissão Inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "26"}, "26-Código de juros de mora inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "27"}, "27-Valor/taxa de juros de mora inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "28"}, "28-Código de desconto inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "29"}, "29-Valor do desconto maior/igual ao valor do Título"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "30"}, "30-Desconto a conceder não confere"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "31"}, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "32"}, "32-Valor do IOF inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "33"}, "33-Valor do abatimento inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "34"}, "34-Valor do abatimento maior/igual ao valor do Título"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "38"}, "38-Prazo para protesto inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "39"}, "39-Pedido de protesto não permitido para o Título"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "40"}, "40-Título com ordem de protesto emitido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "42"}, "42-Código para baixa/devolução inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "46"}, "46-Tipo/número de inscrição do sacado inválidos"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "48"}, "48-Cep Inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "53"}, "53-Tipo/Número de inscrição do sacador/avalista inválidos"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "54"}, "54-Sacador/avalista não informado"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "57"}, "57-Código da multa inválido"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "58"}, "58-Data da multa inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "60"}, "60-Movimento para Título não cadastrado"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "79"}, "79-Data de Juros de mora Inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "80"}, "80-Data do desconto inválida"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "85"}, "85-Título com Pagamento Vinculado."},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "88"}, "88-E-mail Sacado não lido no prazo 5 dias"},
    {{K::RetornoAlteracaoOutrosDadosRejeitada, "91"}, "91-E-mail sacado não recebido"},
    {{K::RetornoBaixadoInstAgencia, "00"}, "00-Baixado conforme instrucoes na agencia"},
    {{K::RetornoBaixadoInstAgencia, "14"}, "14-Titulo protestado"},
    {{K::RetornoBaixadoInstAgencia, "15"}, "15-Titulo excluido"},
    {{K::RetornoBaixadoInstAgencia, "16"}, "16-Titulo baixado pelo banco por decurso de prazo"},
    {{K::RetornoBaixadoInstAgencia, "20"}, "20-Titulo baixado e transferido para desconto"},
    {{K::RetornoBaixadoViaArquivo, "00"}, "00-Ocorrencia aceita"},
    {{K::RetornoBaixadoViaArquivo, "10"}, "10=Baixa comandada pelo cliente"},
    {{K::RetornoBaixaRejeitada, "04"}, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {{K::RetornoBaixaRejeitada, "07"}, "07-Agencia\\Conta\\Digito invalidos"},
    {{K::RetornoBaixaRejeitada, "08"}, "08-Nosso numero invalido"},
    {{K::RetornoBaixaRejeitada, "10"}, "10-Carteira invalida"},
    {{K::RetornoBaixaRejeitada, "15"}, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {{K::RetornoBaixaRejeitada, "40"}, "40-Titulo com ordem de protesto emitido"},
    {{K::RetornoBaixaRejeitada, "42"}, "42-Codigo para baixa/devolucao invalido"},
    {{K::RetornoBaixaRejeitada, "60"}, "60-Movimento para titulo nao cadastrado"},
    {{K::RetornoBaixaRejeitada, "85"}, "85-Titulo com pagamento vinculado"},
    {{K::RetornoBaixaRejeitada, "77"}, "70-Transferencia para desconto nao permitido para a carteira"},
    {{K::RetornoComandoRecusado, "01"}, "01-Código do Banco inválido"},
    {{K::RetornoComandoRecusado, "02"}, "02-Código do registro detalhe inválido"},
    {{K::RetornoComandoRecusado, "04"}, "04-Código de ocorrência não permitido para a carteira"},
    {{K::RetornoComandoRecusado, "05"}, "05-Código de ocorrência não numérico"},
    {{K::RetornoComandoRecusado, "07"}, "07-Agência/Conta/dígito inválidos"},
    {{K::RetornoComandoRecusado, "08"}, "08-Nosso número inválido"},
    {{K::RetornoComandoRecusado, "10"}, "10-Carteira inválida"},
    {{K::RetornoComandoRecusado, "15"}, "15-Características da cobrança incompatíveis"},
    {{K::RetornoComandoRecusado, "16"}, "16-Data de vencimento inválida"},
    {{K::RetornoComandoRecusado, "17"}, "17-Data de vencimento anterior a data de emissão"},
    {{K::RetornoComandoRecusado, "18"}, "18-Vencimento fora do prazo de operação"},
    {{K::RetornoComandoRecusado, "20"}, "20-Valor do título inválido"},
    {{K::RetornoComandoRecusado, "21"}, "21-Espécie do Título inválida"},
    {{K::RetornoComandoRecusado, "22"}, "22-Espécie não permitida para a carteira"},
    {{K::RetornoComandoRecusado, "24"}, "24-Data de emissão inválida"},
    {{K::RetornoComandoRecusado, "28"}, "28-Código de desconto inválido"},
    {{K::RetornoComandoRecusado, "29"}, "29-Valor do desconto maior/igual ao valor do Título"},
    {{K::RetornoComandoRecusado, "30"}, "30-Desconto a conceder não confere"},
    {{K::RetornoComandoRecusado, "31"}, "31-Concessão de desconto - Já existe desconto anterior"},
    {{K::RetornoComandoRecusado, "33"}, "33-Valor do abatimento inválido"},
    {{K::RetornoComandoRecusado, "34"}, "34-Valor do abatimento maior/igual ao valor do Título"},
    {{K::RetornoComandoRecusado, "36"}, "36-Concessão abatimento - Já existe abatimento anterior"},
    {{K::RetornoComandoRecusado, "38"}, "38-Prazo para protesto inválido"},
    {{K::RetornoComandoRecusado, "39"}, "39-Pedido de protesto não permitido para o Título"},
    {{K::RetornoComandoRecusado, "40"}, "40-Título com ordem de protesto emitido"},
    {{K::RetornoComandoRecusado, "41"}, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {{K::RetornoComandoRecusado, "42"}, "42-Código para baixa/devolução inválido"},
    {{K::RetornoComandoRecusado, "45"}, "45-Nome do Sacado não informado"},
    {{K::RetornoComandoRecusado, "46"}, "46-Tipo/número de inscrição do Sacado inválidos"},
    {{K::RetornoComandoRecusado, "47"}, "47-Endereço do Sacado não informado"},
    {{K::RetornoComandoRecusado, "48"}, "48-CEP Inválido"},
    {{K::RetornoComandoRecusado, "50"}, "50-CEP referente a um Banco correspondente"},
    {{K::RetornoComandoRecusado, "53"}, "53-Tipo de inscrição do sacador avalista inválidos"},
    {{K::RetornoComandoRecusado, "60"}, "60-Movimento para Título não cadastrado"},
    {{K::RetornoComandoRecusado, "85"}, "85-Título com pagamento vinculado"},
    {{K::RetornoComandoRecusado, "86"}, "86-Seu número inválido"},
    {{K::RetornoComandoRecusado, "94"}, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {{K::RetornoDebitoTarifas, "02"}, "02-Tarifa de permanência título cadastrado"},
    {{K::RetornoDebitoTarifas, "03"}, "03-Tarifa de sustação"},
    {{K::RetornoDebitoTarifas, "04"}, "04-Tarifa de protesto"},
    {{K::RetornoDebitoTarifas, "05"}, "05-Tarifa de outras instrucoes"},
    {{K::RetornoDebitoTarifas, "06"}, "06-Tarifa de outras ocorrências"},
    {{K::RetornoDebitoTarifas, "08"}, "08-Custas de protesto"},
    {{K::RetornoDebitoTarifas, "12"}, "12-Tarifa de registro"},
    {{K::RetornoDebitoTarifas, "13"}, "13-Tarifa titulo pago no Uniprime"},
    {{K::RetornoDebitoTarifas, "14"}, "14-Tarifa titulo pago compensacao"},
    {{K::RetornoDebitoTarifas, "15"}, "15-Tarifa título baixado não pago"},
    {{K::RetornoDebitoTarifas, "16"}, "16-Tarifa alteracao de vencimento"},
    {{K::RetornoDebitoTarifas, "17"}, "17-Tarifa concessão abatimento"},
    {{K::RetornoDebitoTarifas, "18"}, "18-Tarifa cancelamento de abatimento"},
    {{K::RetornoDebitoTarifas, "19"}, "19-Tarifa concessão desconto"},
    {{K::RetornoDebitoTarifas, "20"}, "20-Tarifa cancelamento desconto"},
    {{K::RetornoDebitoTarifas, "21"}, "21-Tarifa título pago cics"},
    {{K::RetornoDebitoTarifas, "22"}, "22-Tarifa título pago Internet"},
    {{K::RetornoDebitoTarifas, "23"}, "23-Tarifa título pago term. gerencial serviços"},
    {{K::RetornoDebitoTarifas, "24"}, "24-Tarifa título pago Pág-Contas"},
    {{K::RetornoDebitoTarifas, "25"}, "25-Tarifa título pago Fone Fácil"},
    {{K::RetornoDebitoTarifas, "26"}, "26-Tarifa título Déb. Postagem"},
    {{K::RetornoDebitoTarifas, "27"}, "27-Tarifa impressão de títulos pendentes"},
    {{K::RetornoDebitoTarifas, "28"}, "28-Tarifa título pago BDN"},
    {{K::RetornoDebitoTarifas, "29"}, "29-Tarifa título pago Term. Multi Funcao"},
    {{K::RetornoDebitoTarifas, "30"}, "30-Impressão de títulos baixados"},
    {{K::RetornoDebitoTarifas, "31"}, "31-Impressão de títulos pagos"},
    {{K::RetornoDebitoTarifas, "32"}, "32-Tarifa título pago Pagfor"},
    {{K::RetornoDebitoTarifas, "33"}, "33-Tarifa reg/pgto – guichê caixa"},
    {{K::RetornoDebitoTarifas, "34"}, "34-Tarifa título pago retaguarda"},
    {{K::RetornoDebitoTarifas, "35"}, "35-Tarifa título pago Subcentro"},
    {{K::RetornoDebitoTarifas, "36"}, "36-Tarifa título pago Cartao de Credito"},
    {{K::RetornoDebitoTarifas, "37"}, "37-Tarifa título pago Comp Eletrônica"},
    {{K::RetornoDebitoTarifas, "38"}, "38-Tarifa título Baix. Pg. Cartorio"},
    {{K::RetornoDebitoTarifas, "39"}, "39-Tarifa título baixado acerto BCO"},
    {{K::RetornoDebitoTarifas, "40"}, "40-Baixa registro em duplicidade"},
    {{K::RetornoDebitoTarifas, "41"}, "41-Tarifa título baixado decurso prazo"},
    {{K::RetornoDebitoTarifas, "42"}, "42-Tarifa título baixado Judicialmente"},
    {{K::RetornoDebitoTarifas, "43"}, "43-Tarifa título baixado via remessa"},
    {{K::RetornoDebitoTarifas, "44"}, "44-Tarifa título baixado rastreamento"},
    {{K::RetornoDebitoTarifas, "45"}, "45-Tarifa título baixado conf. Pedido"},
    {{K::RetornoDebitoTarifas, "46"}, "46-Tarifa título baixado protestado"},
    {{K::RetornoDebitoTarifas, "47"}, "47-Tarifa título baixado p/ devolucao"},
    {{K::RetornoDebitoTarifas, "48"}, "48-Tarifa título baixado franco pagto"},
    {{K::RetornoDebitoTarifas, "49"}, "49-Tarifa título baixado SUST/RET/CARTÓRIO"},
    {{K::RetornoDebitoTarifas, "50"}, "50-Tarifa título baixado SUS/SEM/REM/CARTÓRIO"},
    {{K::RetornoDebitoTarifas, "51"}, "51-Tarifa título transferido desconto"},
    {{K::RetornoDebitoTarifas, "52"}, "52-Cobrado baixa manual"},
    {{K::RetornoDebitoTarifas, "53"}, "53-Baixa por acerto cliente"},
    {{K::RetornoDebitoTarifas, "54"}, "54-Tarifa baixa por contabilidade"},
    {{K::RetornoDebitoTarifas, "55"}, "55-BIFAX"},
    {{K::RetornoDebitoTarifas, "56"}, "56-Consulta informações via internet"},
    {{K::RetornoDebitoTarifas, "57"}, "57-Arquivo retorno via internet"},
    {{K::RetornoDebitoTarifas, "58"}, "58-Tarifa emissão Papeleta"},
    {{K::RetornoDebitoTarifas, "59"}, "59-Tarifa fornec papeleta semi preenchida"},
    {{K::RetornoDebitoTarifas, "60"}, "60-Acondicionador de papeletas (RPB)S"},
    {{K::RetornoDebitoTarifas, "61"}, "61-Acond. De papelatas (RPB)s PERSONAL"},
    {{K::RetornoDebitoTarifas, "62"}, "62-Papeleta formulário branco"},
    {{K::RetornoDebitoTarifas, "63"}, "63-Formulário A4 serrilhado"},
    {{K::RetornoDebitoTarifas, "64"}, "64-Fornecimento de softwares transmiss"},
    {{K::RetornoDebitoTarifas, "65"}, "65-Fornecimento de softwares consulta"},
    {{K::RetornoDebitoTarifas, "66"}, "66-Fornecimento Micro Completo"},
    {{K::RetornoDebitoTarifas, "67"}, "67-Fornecimento MODEN"},
    {{K::RetornoDebitoTarifas, "68"}, "68-Fornecimento de máquina FAX"},
    {{K::RetornoDebitoTarifas, "69"}, "69-Fornecimento de maquinas oticas"},
    {{K::RetornoDebitoTarifas, "70"}, "70-Fornecimento de Impressoras"},
    {{K::RetornoDebitoTarifas, "71"}, "71-Reativação de título"},
    {{K::RetornoDebitoTarifas, "72"}, "72-Alteração de produto negociado"},
    {{K::RetornoDebitoTarifas, "73"}, "73-Tarifa emissao de contra recibo"},
    {{K::RetornoDebitoTarifas, "74"}, "74-Tarifa emissao 2ª via papeleta"},
    {{K::RetornoDebitoTarifas, "75"}, "75-Tarifa regravação arquivo retorno"},
    {{K::RetornoDebitoTarifas, "76"}, "76-Arq. Títulos a vencer mensal"},
    {{K::RetornoDebitoTarifas, "77"}, "77-Listagem auxiliar de crédito"},
    {{K::RetornoDebitoTarifas, "78"}, "78-Tarifa cadastro cartela instrução permanente"},
    {{K::RetornoDebitoTarifas, "79"}, "79-Canalização de Crédito"},
    {{K::RetornoDebitoTarifas, "80"}, "80-Cadastro de Mensagem Fixa"},
    {{K::RetornoDebitoTarifas, "81"}, "81-Tarifa reapresentação automática título"},
    {{K::RetornoDebitoTarifas, "82"}, "82-Tarifa registro título déb. Automático"},
    {{K::RetornoDebitoTarifas, "83"}, "83-Tarifa Rateio de Crédito"},
    {{K::RetornoDebitoTarifas, "84"}, "84-Emissão papeleta sem valor"},
    {{K::RetornoDebitoTarifas, "85"}, "85-Sem uso"},
    {{K::RetornoDebitoTarifas, "86"}, "86-Cadastro de reembolso de diferença"},
    {{K::RetornoDebitoTarifas, "87"}, "87-Relatório fluxo de pagto"},
    {{K::RetornoDebitoTarifas, "88"}, "88-Emissão Extrato mov. Carteira"},
    {{K::RetornoDebitoTarifas, "89"}, "89-Mensagem campo local de pagto"},
    {{K::RetornoDebitoTarifas, "90"}, "90-Cadastro Concessionária serv. Publ."},
    {{K::RetornoDebitoTarifas, "91"}, "91-Classif. Extrato Conta Corrente"},
    {{K::RetornoDebitoTarifas, "92"}, "92-Contabilidade especial"},
    {{K::RetornoDebitoTarifas, "93"}, "93-Realimentação pagto"},
    {{K::RetornoDebitoTarifas, "94"}, "94-Repasse de Créditos"},
    {{K::RetornoDebitoTarifas, "95"}, "95-Tarifa reg. pagto Banco Postal"},
    {{K::RetornoDebitoTarifas, "96"}, "96-Tarifa reg. Pagto outras mídias"},
    {{K::RetornoDebitoTarifas, "97"}, "97-Tarifa Reg/Pagto – Net Empresa"},
    {{K::RetornoDebitoTarifas, "98"}, "98-Tarifa título pago vencido"},
    {{K::RetornoDebitoTarifas, "99"}, "99-TR Tít. Baixado por decurso prazo"},
    {{K::RetornoDebitoTarifas, "100"}, "100-Arquivo Retorno Antecipado"},
    {{K::RetornoDebitoTarifas, "101"}, "101-Arq retorno Hora/Hora"},
    {{K::RetornoDebitoTarifas, "102"}, "102-TR. Agendamento Déb Aut"},
    {{K::RetornoDebitoTarifas, "103"}, "103-TR. Tentativa cons Déb Aut"},
    {{K::RetornoDebitoTarifas, "104"}, "104-TR Crédito on-line"},
    {{K::RetornoDebitoTarifas, "105"}, "105-TR. Agendamento rat. Crédito"},
    {{K::RetornoDebitoTarifas, "106"}, "106-TR Emissão aviso rateio"},
    {{K::RetornoDebitoTarifas, "107"}, "107-Extrato de protesto"},
    {{K::RetornoDebitoTarifas, "110"}, "110-Tarifa reg/pagto Uniprime"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "81"}, "81-Tentativas esgotadas, baixado"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "82"}, "82-Tentativas esgotadas, pendente"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "83"}, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {{K::RetornoDesagendamentoDebitoAutomatico, "84"}, "84-Cancelado pelo sacado e baixado, conforme negociação"},
    {{K::RetornoEntradaRejeitaCEPIrregular, "48"}, "48-CEP invalido"},
    {{K::RetornoLiquidado, "00"}, "00-Titulo pago com dinheiro"},
    {{K::RetornoLiquidado, "15"}, "15-Titulo pago com cheque"},
    {{K::RetornoLiquidado, "42"}, "42-Rateio nao efetuado"},
    {{K::RetornoLiquidadoAposBaixaOuNaoRegistro, "00"}, "00-Pago com dinheiro"},
    {{K::RetornoLiquidadoAposBaixaOuNaoRegistro, "15"}, "15-Pago com cheque"},
    {{K::RetornoLiquidadoEmCartorio, "00"}, "00-Pago com dinheiro"},
    {{K::RetornoLiquidadoEmCartorio, "15"}, "15-Pago com cheque"},
    {{K::RetornoOcorrenciasDoSacado, "78"}, "78-Sacado alega que faturamento e indevido"},
    {{K::RetornoOcorrenciasDoSacado, "116"}, "116-Sacado aceita/reconhece o faturamento"},
    {{K::RetornoRegistroConfirmado, "00"}, "00-Ocorrencia aceita"},
    {{K::RetornoRegistroConfirmado, "01"}, "01-Codigo de banco inválido"},
    {{K::RetornoRegistroConfirmado, "04"}, "04-Cod. movimentacao nao permitido p/ a carteira"},
    {{K::RetornoRegistroConfirmado, "15"}, "15-Caracteristicas de Cobranca Imcompativeis"},
    {{K::RetornoRegistroConfirmado, "17"}, "17-Data de vencimento anterior a data de emissão"},
    {{K::RetornoRegistroConfirmado, "21"}, "21-Espécie do Título inválido"},
    {{K::RetornoRegistroConfirmado, "24"}, "24-Data da emissão inválida"},
    {{K::RetornoRegistroConfirmado, "38"}, "38-Prazo para protesto inválido"},
    {{K::RetornoRegistroConfirmado, "39"}, "39-Pedido para protesto não permitido para título"},
    {{K::RetornoRegistroConfirmado, "43"}, "43-Prazo para baixa e devolução inválido"},
    {{K::RetornoRegistroConfirmado, "45"}, "45-Nome do Sacado inválido"},
    {{K::RetornoRegistroConfirmado, "46"}, "46-Tipo/num. de inscrição do Sacado inválidos"},
    {{K::RetornoRegistroConfirmado, "47"}, "47-Endereço do Sacado não informado"},
    {{K::RetornoRegistroConfirmado, "48"}, "48-CEP invalido"},
    {{K::RetornoRegistroConfirmado, "50"}, "50-CEP referente a Banco correspondente"},
    {{K::RetornoRegistroConfirmado, "53"}, "53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)"},
    {{K::RetornoRegistroConfirmado, "54"}, "54-Sacador/avalista não informado"},
    {{K::RetornoRegistroConfirmado, "67"}, "67-Débito automático agendado"},
    {{K::RetornoRegistroConfirmado, "68"}, "68-Débito não agendado - erro nos dados de remessa"},
    {{K::RetornoRegistroConfirmado, "69"}, "69-Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {{K::RetornoRegistroConfirmado, "70"}, "70-Débito não agendado - Cedente não autorizado pelo Sacado"},
    {{K::RetornoRegistroConfirmado, "71"}, "71-Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {{K::RetornoRegistroConfirmado, "72"}, "72-Débito não agendado - Código de moeda diferente de R$"},
    {{K::RetornoRegistroConfirmado, "73"}, "73-Débito não agendado - Data de vencimento inválida"},
    {{K::RetornoRegistroConfirmado, "75"}, "75-Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
    {{K::RetornoRegistroConfirmado, "86"}, "86-Seu número do documento inválido"},
    {{K::RetornoRegistroConfirmado, "89"}, "89-Email sacado nao enviado - Titulo com debito automatico"},
    {{K::RetornoRegistroConfirmado, "90"}, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
    {{K::RetornoRegistroRecusado, "02"}, "02-Codigo do registro detalhe invalido"},
    {{K::RetornoRegistroRecusado, "03"}, "03-Codigo da Ocorrencia Invalida"},
    {{K::RetornoRegistroRecusado, "04"}, "04-Codigo da Ocorrencia nao permitida para a carteira"},
    {{K::RetornoRegistroRecusado, "05"}, "05-Codigo de Ocorrencia nao numerico"},
    {{K::RetornoRegistroRecusado, "07"}, "Agencia\\Conta\\Digito invalido"},
    {{K::RetornoRegistroRecusado, "08"}, "Nosso numero invalido"},
    {{K::RetornoRegistroRecusado, "09"}, "Nosso numero duplicado"},
    {{K::RetornoRegistroRecusado, "10"}, "Carteira invalida"},
    {{K::RetornoRegistroRecusado, "13"}, "Idetificacao da emissao do boleto invalida"},
    {{K::RetornoRegistroRecusado, "16"}, "Data de vencimento invalida"},
    {{K::RetornoRegistroRecusado, "18"}, "Vencimento fora do prazo de operacao"},
    {{K::RetornoRegistroRecusado, "20"}, "Valor do titulo invalido"},
    {{K::RetornoRegistroRecusado, "21"}, "Especie do titulo invalida"},
    {{K::RetornoRegistroRecusado, "22"}, "Especie nao permitida para a carteira"},
    {{K::RetornoRegistroRecusado, "24"}, "Data de emissao invalida"},
    {{K::RetornoRegistroRecusado, "28"}, "Codigo de desconto invalido"},
    {{K::RetornoRegistroRecusado, "38"}, "Prazo para protesto invalido"},
    {{K::RetornoRegistroRecusado, "44"}, "Agencia cedente nao prevista"},
    {{K::RetornoRegistroRecusado, "45"}, "Nome cedente nao informado"},
    {{K::RetornoRegistroRecusado, "46"}, "Tipo/numero inscricao sacado invalido"},
    {{K::RetornoRegistroRecusado, "47"}, "Endereco sacado nao informado"},
    {{K::RetornoRegistroRecusado, "48"}, "CEP invalido"},
    {{K::RetornoRegistroRecusado, "50"}, "CEP irregular - Banco correspondente"},
    {{K::RetornoRegistroRecusado, "63"}, "Entrada para titulo ja cadastrado"},
    {{K::RetornoRegistroRecusado, "65"}, "Limite excedido"},
    {{K::RetornoRegistroRecusado, "66"}, "Numero autorizacao inexistente"},
    {{K::RetornoRegistroRecusado, "68"}, "Debito nao agendado - Erro nos dados da remessa"},
    {{K::RetornoRegistroRecusado, "69"}, "Debito nao agendado - Sacado nao consta no cadastro de autorizante"},
    {{K::RetornoRegistroRecusado, "70"}, "Debito nao agendado - Cedente nao autorizado pelo sacado"},
    {{K::RetornoRegistroRecusado, "71"}, "Debito nao agendado - Cedente nao participa de debito automatico"},
    {{K::RetornoRegistroRecusado, "72"}, "Debito nao agendado - Codigo de moeda diferente de R$"},
    {{K::RetornoRegistroRecusado, "73"}, "Debito nao agendado - Data de vencimento invalida"},
    {{K::RetornoRegistroRecusado, "74"}, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {{K::RetornoRegistroRecusado, "75"}, "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
});

} // namespace

// The span points straight at the constant table, which has static storage, so nothing is copied
// and the result stays valid for the whole run.
std::span<const MotivoRow> TQkUniprime::Motivos() { return kUniprimeMotivos; }

// UniprimePassoSegmentoT calls this once for each reason that is not blank, with the kind already
// read from the same line.
std::string TQkUniprime::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    // Searches the table held in Codigos, not Motivos() directly, so the object's own table
    // decides the answer and must be in place before a return is read. The reason arrives as a
    // number, 3 for "03". A pair that is not listed gets the general "Outros Motivos" text instead
    // of an error, so an unknown reason doesn't stop the reading.
    return MotivoTextOuOutros(Codigos.motivos, tipo, motivo);
}

// The layout chosen for the remessa also decides where the return is read, so it must be set to
// match the file. For c240 the answer is 38, the column UniprimePassoSegmentoT cuts from; every
// other value of the setting gets 71, the CNAB 400 column.
int TQkUniprime::PosicaoNossoNumeroRetorno() const { return Boleto().LayoutRemessa == TQkLayoutRemessa::c240 ? 38 : 71; }

// Both readers hand the file to the same LerArquivoRetorno and differ only in the layout they
// pass. What is particular to this bank therefore belongs in the layout functions above, not here.
void TQkUniprime::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, UniprimeRetorno400()); }
// With this layout the common reader gets the bank's own beneficiary check and segment T step,
// neither of which is set by the 400 layout function in this file.
void TQkUniprime::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, UniprimeRetorno240()); }

} // namespace qk::boleto
