// Banestes's returns, CNAB 400 and 240, and the reason texts both layouts share; the code texts are Banese's too.

#include "boleto/banks/Banestes/BancoBanestes.h"

#include "boleto/Boleto.h"
#include "boleto/banks/MotivosConvenio.h"
#include "boleto/banks/RetornoBaneseBanestes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno240.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// The standard refusals in capitals without accents, and the bank's own.
constexpr auto kBanestesRejeicaoPropria = std::to_array<MotivoTexto>({
    {4, "CODIGO DO MOVIMENTO NAO PERMITIDO PARA CARTEIRA"},
    {19, "TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS"},
    {21, "ESPECIE DO TITULO INVALIDO"},
    {63, "ENTRADA TITULO JA CADASTRADO"},
    {68, "DEBITO AUTOMATICO AGENDADO"},
    {69, "DEBITO NAO AGENDADO - ERRO NOS DADOS DA REMESSA"},
    {70, "DEBITO NAO AGENDADO - SACADO NAO CONSTA DO CADASTRO DE AUTORIZANTE"},
    {71, "DEBITO NAO AGENDADO - CEDENTE NAO AUTORIZADO PELO SACADO"},
    {72, "DEBITO NAO AGENDADO - CEDENTE NAO PARTICIPA DA MODALIDADE DEBITO AUTOMATICO"},
    {73, "DEBITO NAO AGENDADO - CODIGO DE MOEDA DIFERENTE DE REAL"},
    {74, "DEBITO NAO AGENDADO - DATA DE VENCIMENTO INVALIDA"},
    {75, "DEBITO NAO AGENDADO - CONFORME SEU PEDIDO, TITULO NAO REGISTRADO"},
    {76, "DEBITO NAO AGENDADO - TIPO/NUMERO DE INSCRICAO DO DEBITADO INVALIDO"},
    {77, "TRANSFERENCIA PARA DESCONTO NAO PERMITIDA PARA A CARTEIRA DO TITULO"},
    {78, "DATA INFERIOR OU IGUAL AO VENCIMENTO PARA DEBITO AUTOMATICO"},
    {79, "DATA JUROS DE MORA INVALIDO"},
    {80, "DATA DO DESCONTO INVALIDA"},
    {81, "TENTATIVAS DE DEBITO ESGOTADAS - BAIXADO"},
    {82, "TENTATIVAS DE DEBITO ESGOTADAS - PENDENTE"},
    {83, "LIMITE EXCEDIDO"},
    {84, "NUMERO AUTORIZACAO INEXISTENTE"},
    {85, "TITULO COM PAGAMENTO VINCULADO"},
    {86, "SEU NÚMERO INVÁLIDO"},
    {88, {}}, // not the bank's
    {92, "SACADO ELETRÔNICO - DDA"},
    {98, "ERRO NA FORMAÇÃO DO CARNÊ"},
    {99, {}}, // not the bank's
});
// The bank's own rows go in beside the standard texts. The groups further down take a view of this
// object, so it has to be defined before them: objects of one source file are initialised in the
// order they are written.
const MotivosNoEstilo kBanestesRejeicao(kPalavrasRecusa240, {.maiusculas = true, .semAcentos = true},
                                        kBanestesRejeicaoPropria);
// Reasons of settlements and write-offs. The size is written out, so a new row needs it raised
// too; a size larger than the list would compile and leave rows of code 0 with an empty text.
constexpr std::array<MotivoTexto, 15> kLiquidacaoBaixa{{
    {1, "POR SALDO"},
    {2, "POR CONTA"},
    {3, "NO PROPRIO BANCO"},
    {4, "COMPENSAÇÃO ELETRONICA"},
    {5, "COMPENSAÇÃO CONVENCIONAL"},
    {6, "POR MEIO ELETRÔNICO"},
    {7, "DEPOIS DE FERIADO LOCAL"},
    {8, "EM CARTÓRIO"},
    {9, "COMANDADA BANCO"},
    {10, "COMANDADA CLIENTE ARQUIVO"},
    {11, "COMANDADA CLIENTE ONLINE"},
    {12, "DECURSO PRAZO CLIENTE"},
    {13, "DECURSO PRAZO BANCO"},
    {14, "PROTESTADO"},
    {15, "TITULO EXCLUIDO"},
}};
// Reasons of charged fees. The codes restart at 1 here, so a number means nothing until the kind
// of occurrence has picked its table.
constexpr std::array<MotivoTexto, 20> kBanestesRetornoTarifas{{
    {1, "TARIFAS DE EXTRATO DE POSIÇÃO"},
    {2, "TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA"},
    {3, "TARIFA DE SUSTAÇÃO"},
    {4, "TARIFA DE PROTESTO"},
    {5, "TARIFA DE OUTRAS INSTRUÇOES"},
    {6, "TARIFA DE OUTRAS OCORRENCIAS"},
    {7, "TARIFA DE ENVIO DE DUPLICATA AO SACADO"},
    {8, "CUSTAS DE PROTESTO"},
    {9, "CUSTAS DE SUSTAÇÃO DE PROTESTO"},
    {10, "CUSTAS DE CARTÓRIO DISTRIBUIDOR"},
    {11, "CUSTAS DE EDITAL"},
    {12, "TARIFA SOBRE DEVOLUCAO E TITULO VENCIDO"},
    {13, "TARIFA SOBRE REGISTRO COBRADO NA BAIXA"},
    {14, "TARIFA SOBRE REAPRESENTAÇÃO AUTOMATICA"},
    {15, "TARIFA SOBRE RATEIO DE CRÉDITO"},
    {16, "TARIFA SOBRE INFORMAÇÃO VIA FAX"},
    {17, "TARIFA SOBRE PRORROGAÇÃO DE VENCIMENTO"},
    {18, "TARIFA SOBRE ALTERAÇÃO DE ABATIMENTO/DESCONTO"},
    {19, "TARIFA SOBRE ARQUIVO MENSAL"},
    {20, "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO"},
}};
// Reasons about the file as a whole, with 99 as the catch-all. Codes 20 to 98 are not listed and
// come out through OutrosMotivos.
constexpr std::array<MotivoTexto, 20> kArquivo{{
    {1, "REMESSA EM DUPLICIDADE"},
    {2, "ERRO NA SEQUÊNCIA DO REGISTRO"},
    {3, "CÓDIGO DO BANCO INVÁLIDO"},
    {4, "CEDENTE NÃO CADASTRADO"},
    {5, "REGISTRO NÃO É HEADER"},
    {6, "ARQUIVO NAO É REMESSA"},
    {7, "SERVIÇO NÃO É COBRANCA"},
    {8, "CONTA CORRENTE DIFERENTE DO REGISTRO HEADER"},
    {9, "CÓDIGO DE OCORRÊNCIA INVÁLIDO"},
    {10, "ERRO NA SEQUÊNCIA DO LOTE"},
    {11, "NÚMERO DO LOTE DO REGISTRO DETALHES DIFERE DO REGISTRO DE HEADER"},
    {12, "FALTA REGISTRO DE TRAILLER DO ARQUIVO"},
    {13, "NÚMERO DO LOTE DO REGISTRO TRAILLER DIFERE DO REGISTRO DE HEADER"},
    {14, "ERRO NA QUANTIDADE DE REGISTRO DO LOTE"},
    {15, "NÚMERO DO LOTE DO REGISTRO TRAILLER INVÁLIDO"},
    {16, "ERRO NA QUANTIDADE DE LOTES DO ARQUIVO"},
    {17, "CÓDIGO DO SEGMENTO FORA DE ORDEM"},
    {18, "CÓDIGO DO REGISTRO FORA DE ORDEM"},
    {19, "CÓDIGO DO REGISTRO INVÁLIDO"},
    {99, "OUTROS MOTIVOS"},
}};
// Ties kinds of occurrence to the reason table that explains them. Both members are views and own
// nothing, so they must point at arrays that live as long as the program, as the ones in this file
// do.
struct BanestesRetornoGrupoMotivos {
    std::span<const K> kinds;
    std::span<const MotivoTexto> motivos;
};
// A confirmed registration stands here with the refusals, so its reasons are read from the refusal
// table as well.
constexpr std::array<K, 4> kKRejeicao{K::RetornoAlteracaoDadosRejeitados, K::RetornoInstrucaoRejeitada,
                                      K::RetornoRegistroConfirmado, K::RetornoRegistroRecusado};
// Write-offs and settlements share one list of reasons, whether the title was paid or only closed.
constexpr std::array<K, 3> kBanestesRetornoKLiquidacao{K::RetornoBaixado, K::RetornoLiquidado, K::RetornoLiquidadoAposBaixaOuNaoRegistro};
constexpr std::array<K, 2> kBanestesRetornoKTarifas{K::RetornoDebitoTarifas, K::RetornoTarifaOcorrencias};
constexpr std::array<K, 1> kKArquivo{K::RetornoOutrasOcorrencias};
// A kind should stand in one group only: the lookup stops at the first group that holds it, and a
// second entry would never be reached.
const std::array<BanestesRetornoGrupoMotivos, 4> kBanestesRetornoGrupos{{
    {kKRejeicao, kBanestesRejeicao},
    {kBanestesRetornoKLiquidacao, kLiquidacaoBaixa},
    {kBanestesRetornoKTarifas, kBanestesRetornoTarifas},
    {kKArquivo, kArquivo},
}};

// The species of a return, by its code in each layout.
struct EspecieRetorno {
    // The code as a number, so "01" and "1" in a file find the same row.
    int value;
    std::string_view especie;
};
// Each species has two codes, the second 20 above the first: 1 and 21 are both "DM", 11 and 31
// both "DS". A species added here needs both rows if it follows the same pattern.
constexpr std::array<EspecieRetorno, 14> kEspecies400{{
    {1, "DM"}, {21, "DM"}, {2, "NP"}, {22, "NP"}, {3, "NS"}, {23, "NS"}, {4, "CS"},
    {24, "CS"}, {5, "RC"}, {25, "RC"}, {10, "LC"}, {30, "LC"}, {11, "DS"}, {31, "DS"},
}};
// Not interchangeable with the CNAB 400 table: code 4 is "DS" here and "CS" there, and 12 is "NP"
// here but is not listed there at all.
constexpr std::array<EspecieRetorno, 25> kEspecies240{{
    {1, "CH"},  {2, "DM"},  {3, "DMI"}, {4, "DS"},  {5, "DSI"}, {6, "DR"},  {7, "LC"},  {8, "NCC"}, {9, "NCE"},
    {10, "NCI"}, {11, "NCR"}, {12, "NP"}, {13, "NPR"}, {14, "TM"}, {15, "TS"}, {16, "NS"}, {17, "RC"}, {18, "FAT"},
    {19, "ND"}, {20, "AP"}, {21, "ME"}, {22, "PC"}, {23, "NF"}, {24, "DD"}, {32, "BDP"},
}};

// Reasons that are not blank, each described; `comBrancos` keeps a blank pair as "00" without a text.
void BanestesRetornoMotivos(TQkBancoClass& banco, TQkTitulo& t, const std::string& motivos, bool comBrancos) {
    // Walks the text two characters at a time; an empty text gives no reasons, and an odd
    // character left at the end is ignored.
    for (size_t i = 0; i + 2 <= motivos.size(); i += 2) {
        std::string code = layout::CodigoEm(motivos, i);
        if (Trim(code).empty()) {
            // CNAB 240 comes here with `comBrancos` false and drops the blank pair, so it leaves
            // no trace in either list.
            if (!comBrancos) continue;
            code = "00";
        }
        // The code is stored before it is checked, so a title whose reason is refused below
        // already holds that code when the exception leaves.
        t.CodigosMotivo.push_back(code);
        // With `comBrancos` a "00" gets a code and no description, so the two lists can differ in
        // length and must not be paired by index: "0300000000" gives five codes and one
        // description. Without it, "00" is described like any other code.
        if (code == "00" && comBrancos) continue;
        const int64_t n = layout::detail::NumberOr(code, -1);
        // The default of -1 marks a pair that is not a number. It stops the reading with an error
        // instead of being stored without a description.
        if (n < 0) throw std::runtime_error("motivo inválido: " + code);
        t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(n)));
    }
}


// The account is read as text, not as a number, because the beneficiary check compares its
// characters with the end of the registered account.
constexpr auto kBanestesRetornoHeader400 = std::to_array<HF>({
    QK_RETORNO_HEADER("conta", 27, 11, Kind::Text, conta),
    QK_RETORNO_HEADER("nome do cedente", 47, 30, Kind::Text, nomeEmpresa),
    QK_RETORNO_HEADER("numero do banco", 77, 3, Kind::Number, banco),
    HF{.name = "data do arquivo", .pos = 95, .size = 6, .kind = Kind::Date6,
       .readDate = [](RetornoHeader& h, DateTime d) { h.dataArquivo = d; }},
});
// The rows either fill the title directly or park raw text in `d`. Occurrence, species and reasons
// are parked, since they need the bank's tables, and BanestesRetornoPasso400 turns them into
// values once the fields are read.
constexpr auto kBanestesRetornoDetalhe400Rows = std::to_array<RetornoField>({
    QK_RETORNO_TEXT("nosso numero", 63, 8, d.titulo->SetNossoNumero(v)),
    QK_RETORNO_TEXT("codigo de liquidacao", 83, 2, d.titulo->CodigoLiquidacao = v),
    QK_RETORNO_TEXT("carteira", 108, 1, d.titulo->SetCarteira(Trim(v))),
    QK_RETORNO_CODE("ocorrencia", 109, 2, ocorrencia),
    // a date of the occurrence is also the credit's and the write-off's
    QK_RETORNO_DATE("data da ocorrencia", 111, Kind::Date6, DataOcorrencia = d.titulo->DataCredito = d.titulo->DataBaixa = v),
    QK_RETORNO_AMOUNT("valor do titulo", 156, 10, SetValorDocumento(v)),
    QK_RETORNO_CODE("especie", 174, 2, caracteristica),
    QK_RETORNO_AMOUNT("valor pago", 254, 13, ValorPago = v),
    RetornoField{.name = "motivos", .pos = 319, .size = 10, .kind = Kind::Codes,
                 .readText = [](RetornoDetalhe& d, const std::string& v) { d.motivos = v; }},
});
// The bank's rows are laid over the standard detail, so a position not named above keeps its
// standard reading; a change to the standard record therefore reaches this bank too.
constexpr auto kBanestesRetornoDetalhe400 =
    layout::Overlay<layout::retorno400::kDetalhe, kBanestesRetornoDetalhe400Rows>();

// The bank number read as a number and the inscription as written; the rest
// of what the bank reads is trimmed or compared as a number anyway.
constexpr auto kBanestesRetornoHeader240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER("numero do banco", 1, 3, Kind::Number, banco),
    QK_RETORNO_HEADER("inscricao", 19, 14, Kind::Text, inscricao),
    QK_RETORNO_HEADER_SKIP(33, 26),
    QK_RETORNO_HEADER_SKIP(71, 1),
    QK_RETORNO_HEADER_SKIP(158, 6),
});
// The account, the kind of inscription and the company's name, which BanestesRetornoCedente240
// uses, are not among the bank's rows; they come from the standard header underneath.
constexpr auto kBanestesRetornoHeader240 =
    layout::Overlay<layout::retorno240::kHeaderArquivo, kBanestesRetornoHeader240Rows>();
// The nosso número is cut to the first eight of the ten places where segment P of the remittance
// writes number and check digits. The eight places of reasons hold four codes, against five in
// CNAB 400.
constexpr auto kBanestesRetornoSegmentoTRows = std::to_array<RetornoField>({
    QK_RETORNO_TEXT("nosso numero", 38, 8, d.titulo->SetNossoNumero(v)),
    QK_RETORNO_TEXT("carteira", 58, 1, d.titulo->SetCarteira(Trim(v))),
    QK_RETORNO_TEXT("numero do documento", 59, 15, d.titulo->NumeroDocumento = v),
    QK_RETORNO_TEXT("nome do sacado", 149, 40, d.titulo->Sacado.NomeSacado = v),
    QK_RETORNO_CODES("motivos", 214, 8, d.motivos = v),
    QK_RETORNO_CODE("especie", 222, 2, caracteristica),
});
constexpr auto kBanestesRetornoSegmentoT =
    layout::Overlay<layout::retorno240::kSegmentoT, kBanestesRetornoSegmentoTRows>();

// The line layouts below keep the addresses of these records, which is why they are named
// constants of the file and not temporaries.
const layout::Record<RetornoHeader> kBanestesRetornoHeader400Record{"header de retorno", 400, kBanestesRetornoHeader400, false};
const layout::Record<RetornoDetalhe> kBanestesRetornoDetalhe400Record{"detalhe de retorno", 400, kBanestesRetornoDetalhe400, false};
const layout::Record<RetornoHeader> kBanestesRetornoHeader240Record{"header de retorno", 240, kBanestesRetornoHeader240, false};
const layout::Record<RetornoDetalhe> kBanestesRetornoSegmentoTRecord{"segmento T", 240, kBanestesRetornoSegmentoT, false};


// Finishes a CNAB 400 title from the raw codes that the field rows left in `d`.
void BanestesRetornoPasso400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view) {
    TQkTitulo& t = *d.titulo;
    // Has to come before the reasons: they are described by the kind of occurrence this call sets,
    // and the same number has another text under another kind.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, layout::NumeroOuZero(d.ocorrencia));
    // a blank species is "99"; a code the bank does not list, "DV"
    const std::string_view e = codes::Column(layout::NumeroOuZero(d.caracteristica), kEspecies400, &EspecieRetorno::especie);
    // The raw text is tested for blank first, because a blank read as zero is not in the table and
    // would end as "DV". So "21" gives "DM", blanks give "99" and "07" gives "DV".
    t.EspecieDoc = Trim(d.caracteristica).empty() ? "99" : e.empty() ? "DV" : std::string(e);
    // The amount received is net of the collection cost: 100.00 paid with a cost of 2.50 gives
    // 97.50.
    t.ValorRecebido = t.ValorPago - t.ValorDespesaCobranca;
    BanestesRetornoMotivos(banco, t, d.motivos, true);
}

// Finishes the title that a segment T opened. It also gets the raw line, because the payer's
// document sits at a place that depends on its kind.
void BanestesRetornoPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    using layout::detail::Cut;
    // The kind of occurrence is needed by the reasons at the end of this function, so this stays
    // first.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, layout::NumeroOuZero(d.ocorrencia));
    t.EspecieDoc = codes::Column(layout::NumeroOuZero(d.caracteristica), kEspecies240, &EspecieRetorno::especie);
    const std::string_view tipo = Cut(linha, 133, 1);
    t.Sacado.Pessoa = tipo == "1" ? TQkPessoa::pFisica : tipo == "2" ? TQkPessoa::pJuridica : TQkPessoa::pOutras;
    // The field covers 15 places, 134 to 148, with the document at its right end. A CPF is the
    // last 11, from 138, and a CNPJ the last 14, from 135, which leaves the filling zeros out;
    // another kind of inscription takes all 15.
    t.Sacado.CNPJCPF = Trim(layout::detail::TextOf(tipo == "1" ? Cut(linha, 138, 11) : tipo == "2" ? Cut(linha, 135, 14)
                                                                                                   : Cut(linha, 134, 15)));
    BanestesRetornoMotivos(banco, t, d.motivos, false);
}

// The file's beneficiary, CNAB 400: name and account in the header, the document in the first detail.
void BanestesRetornoCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    using layout::detail::Cut;
    // Only a kind that reads as 1 is a person. Whatever else stands there, even text that is not a
    // number, is taken as a company.
    const bool pessoa = layout::detail::NumberOr(Cut(linha2, 2, 2), 0) == 1;
    // Both cuts end at position 17: a CNPJ fills 4 to 17, and a CPF the last 11 places of the same
    // field, from 7.
    const std::string documento = OnlyDigits(layout::detail::TextOf(pessoa ? Cut(linha2, 7, 11) : Cut(linha2, 4, 14)));
    const std::string conta = Trim(h.conta);
    // Two modes: without LeCedenteRetorno the file must belong to the registered beneficiary and
    // `novo` stays untouched; with it nothing is compared and `novo` is filled from the file.
    if (!banco.Boleto().LeCedenteRetorno) {
        // Compared as text, digits only: punctuation in the registered document makes no
        // difference, but a missing leading zero does.
        if (documento != OnlyDigits(banco.Cedente().CNPJCPF())) throw std::runtime_error("CNPJ\\CPF do arquivo inválido");
        const std::string minha = OnlyDigits(banco.Cedente().Conta());
        // The registered account may be longer than the file's, as only its end is compared:
        // "123456789" accepts "3456789". The size test comes first because the subtraction is
        // unsigned and would wrap around for a shorter account.
        if (minha.size() < conta.size() || minha.substr(minha.size() - conta.size()) != conta)
            throw std::runtime_error("Agencia\\Conta do arquivo inválido");
        return;
    }
    novo.SetTipoInscricao(pessoa ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    novo.Nome = Trim(h.nomeEmpresa);
    novo.SetCNPJCPF(documento);
    novo.SetConta(conta);
}

// CNAB 240: document and account compared as numbers, or taken with LeCedenteRetorno.
void BanestesRetornoCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    const bool pessoa = h.tipoInscricao == "1";
    // The inscription has 14 places and a CPF only 11, so the first three are dropped for a
    // person.
    const std::string documento = OnlyDigits(pessoa ? h.inscricao.substr(3) : h.inscricao);
    // Read as a number, so zeros on the left do not count; -1 stands for an account that cannot be
    // read.
    const int64_t conta = layout::detail::NumberOr(h.conta, -1);
    if (!banco.Boleto().LeCedenteRetorno) {
        // The two defaults differ on purpose of the comparison: if neither side can be read, -1
        // against -2 still refuses the file. As numbers, a CPF with three zeros in front equals
        // the same CPF without them, so the whole field can be compared.
        if (layout::detail::NumberOr(h.inscricao, -1) != layout::detail::NumberOr(OnlyDigits(banco.Cedente().CNPJCPF()), -2))
            throw std::runtime_error("CNPJ\\CPF do arquivo inválido.");
        if (conta != layout::detail::NumberOr(OnlyDigits(banco.Cedente().Conta()), -2))
            throw std::runtime_error("Conta do arquivo inválida.");
        return;
    }
    // The account goes through its number, so "000123456" is stored as "123456", and one that
    // cannot be read is stored as "0".
    novo.SetConta(std::to_string(conta < 0 ? 0 : conta));
    novo.Nome = Trim(h.nomeEmpresa);
    novo.SetTipoInscricao(pessoa ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    novo.SetCNPJCPF(documento);
}

// A detail line is known by "1" in its first position, and each one is a title of its own.
const std::array<layout::RetornoRegistro, 1> kBanestesRetornoRegistros400{{
    {.pos = 1, .marca = "1", .record = &kBanestesRetornoDetalhe400Record, .passo = &BanestesRetornoPasso400},
}};
const layout::RetornoLayout kBanestesRetornoRetorno400{.length = 400, .header = &kBanestesRetornoHeader400Record, .detalhes = kBanestesRetornoRegistros400,
                                        .cedente = &BanestesRetornoCedente400};
// A title takes two lines, both with "3" at position 8 and told apart by the letter at 14. T opens
// the title; U has `abreTitulo` false and completes the one already open, so T must come before
// its U.
const std::array<layout::RetornoRegistro, 2> kBanestesRetornoRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kBanestesRetornoSegmentoTRecord, .passo = &BanestesRetornoPassoT},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false, .record = &layout::SegmentoUPagoELiquido()},
}};
// Beyond the line length, this layout names the mark of a return file, "2" at 143 of the header,
// and that of the trailer, "9" at 8.
const layout::RetornoLayout kBanestesRetornoRetorno240{.length = 240,
                                        .header = &kBanestesRetornoHeader240Record,
                                        .posRetorno = 143,
                                        .marcaRetorno = "2",
                                        .posTrailer = 8,
                                        .marcaTrailer = "9",
                                        .detalhes = kBanestesRetornoRegistros240,
                                        .cedente = &BanestesRetornoCedente240};

} // namespace

// The same table serves Banese, so a change to it changes the occurrences of both banks.
std::span<const OcorrenciaRow> TQkBancoBanestes::Retornos() { return RetornoBaneseBanestes(); }

// Picks the table by the kind of occurrence and then the text by number. Reason 4 is "COMPENSAÇÃO
// ELETRONICA" for a settlement and "TARIFA DE PROTESTO" for a debit of fees.
std::string TQkBancoBanestes::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    for (const BanestesRetornoGrupoMotivos& g : kBanestesRetornoGrupos)
        if (std::find(g.kinds.begin(), g.kinds.end(), tipo) != g.kinds.end()) {
            const std::string_view texto = codes::Column(motivo, g.motivos, &MotivoTexto::text);
            // An empty text means the code has no row in the table or a row without text; both
            // fall through to OutrosMotivos, as does a kind that is in no group.
            if (!texto.empty()) return std::string(texto);
            break;
        }
    // a reason no group lists keeps its code
    return OutrosMotivos(motivo);
}

// Both readers hand the file to the same base routine; what differs is the layout, with its
// records, its step for each title and its check of the beneficiary.
void TQkBancoBanestes::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kBanestesRetornoRetorno400); }
void TQkBancoBanestes::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kBanestesRetornoRetorno240); }

} // namespace qk::boleto
