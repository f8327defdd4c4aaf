/*
 * Adapts TQkBancoCresolSCRS to bank 133 and gives it CNAB 240 files of its own. For a remittance,
 * kRegistros240 lays the P and Q rows over the shared segments, and those rows take their values
 * from the title and the bank's methods. For a return, LerRetorno240 passes the file to the shared
 * reader with kCresolRetorno240, whose steps fill the title and the beneficiary. The constructor
 * runs after its base's and replaces the identity and layout versions set there.
 */
#include "boleto/banks/Cresol/BancoCresol.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/layout/RetornoNomes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno240.h"
#include "boleto/cnab/RetornoConvenio.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;
using namespace layout::nomes_retorno;


// The payer's kind by the length of its document, for the file only.
bool CresolPessoaJuridica(const TQkTitulo& t) { return OnlyDigits(t.Sacado.CNPJCPF).size() > 11; }

// Any value other than the three named ones is written as "2", including one added to the
// enumeration later.
std::string CresolEmissao(const TQkCedente& c) {
    switch (c.ResponEmissao) {
    case TQkResponEmissao::tbBancoEmite: return "1";
    case TQkResponEmissao::tbBancoReemite: return "3";
    case TQkResponEmissao::tbBancoNaoReemite: return "4";
    default: return "2";
    }
}

// The nosso número and its digit; one of zeros alone has no digit.
std::string CresolNossoNumero240(TQkBancoClass& banco, const TQkTitulo& t) {
    const std::string& nn = t.NossoNumero();
    // An empty number takes this path too and comes back empty, so no digit is calculated for it.
    if (nn.find_first_not_of('0') == std::string::npos) return nn;
    return nn + banco.CalcularDigitoNossoNumero(t);
}

// Protest in calendar or business days when asked for with days; else none.
bool CresolProtesta(const TQkTitulo& t) {
    // Either field is enough: a CodigoNegativacao of 1 or 2, or a TipoDiasProtesto of 0 or 1.
    const bool prazo = t.CodigoNegativacao == 1 || t.CodigoNegativacao == 2 || t.TipoDiasProtesto() == 0 ||
                       t.TipoDiasProtesto() == 1;
    return prazo && t.DiasDeProtesto() > 0;
}


// Rows for the places where this bank departs from the shared segment P. The days of protest
// depend on CresolProtesta, as CodigoProtesto240 does, so the days and the code agree: five days
// give "5" with code "1", none gives an empty value with "3".
constexpr auto kCresolPRows = std::to_array<RemessaField>({
    QK_R_CONST("zero", 23, 1, "0"),
    QK_R_BLANKS(37, 1),
    QK_R_ZEROS(59, 2),
    QK_R_TEXT("distribuicao", 62, 1, r.banco.CodigoEmissao(T(r))),
    QK_R_AMOUNT("desconto", 151, 15, SePositivo(T(r).ValorDesconto)),
    QK_R_NUMBER("dias de protesto", 222, 2,
                CresolProtesta(T(r)) ? std::to_string(T(r).DiasDeProtesto()) : std::string()),
    QK_R_CONST("zero", 224, 1, "0"),
    QK_R_BLANKS(225, 3),
    QK_R_CONST("contrato", 230, 11, "0000000000"),
});

// The payer's type counts digits only, so punctuation does not matter: fourteen digits give "2",
// while eleven or fewer, or no document at all, give "1".
constexpr auto kCresolQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de pagador", 18, 1, CresolPessoaJuridica(T(r)) ? "2" : "1"),
    QK_R_TEXT("endereco do pagador", 74, 40,
              LogradouroNumeroComplemento(T(r).Sacado)),
    // the CEP's digits: a hyphen would cut its last one
    QK_R_NUMBER("CEP do pagador", 129, 8, OnlyDigits(T(r).Sacado.CEP)),
    Propria(QK_R_ZEROS(154, 16)),
    QK_R_BLANKS(170, 40),
    QK_R_BLANKS(213, 28),
});


constexpr auto kCresolRemessa240 = std::to_array<OcorrenciaRow>({
    {K::RemessaCancelarInstrucaoProtestoBaixa, "10", {}},
    {K::RemessaCancelarInstrucaoProtesto, "11", {}},
});

// DM and DMI share "02", and DS and DSI share "04", so a code cannot be turned back into a single
// species.
constexpr auto kCresolEspecies240 = std::to_array<EspecieRow>({
    {"CH", "01"}, {"DM", "02"}, {"DMI", "02"}, {"DS", "04"}, {"DSI", "04"}, {"DR", "06"},
    {"LC", "07"}, {"NP", "12"}, {"RC", "17"}, {"ND", "19"}, {"BDP", "32"},
});

// ---- the CNAB 240 return ----

constexpr auto kCresolSegmentoTRows = std::to_array<layout::RetornoField>({
    QK_RETORNO_TEXT("ocorrencia", 16, 2, d.ocorrencia = v),
    QK_RETORNO_TEXT("numero do documento", 59, 15, d.titulo->NumeroDocumento = v),
});
// Merged while compiling: this bank's two rows over the shared segment T.
constexpr auto kCresolSegmentoT = layout::Overlay<layout::retorno240::kSegmentoT, kCresolSegmentoTRows>();


void CresolPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // The position and the width come from the bank object, so changing either there also moves
    // this cut.
    t.SetCarteira(Trim(detail::TextOf(detail::Cut(linha, banco.PosicaoCarteiraRetorno(), banco.TamanhoCarteira))));
    const int carac = static_cast<int>(detail::NumberOr(d.caracteristica, 0));
    // The file counts from 1 and the enumeration from 0, so 3 is stored as value 2. Anything
    // outside 1 to 5, or unreadable and so taken as 0, leaves the title's value as it was.
    if (carac >= 1 && carac <= 5) t.CaracTitulo = static_cast<TQkCaracTitulo>(carac - 1);
    t.SetNossoNumero(Trim(detail::TextOf(banco.LerNossoNumeroRetorno(linha))));
    // Must come before the loop, which describes each reason by the kind found here.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(detail::NumberOr(d.ocorrencia, 0)));
    for (size_t m = 0; m + 2 <= d.motivos.size(); m += 2) {
        const std::string code = layout::CodigoEm(d.motivos, m);
        // "00" counts as filler: "0100000000" yields the single reason "01".
        if (Trim(code).empty() || code == "00") continue;
        t.CodigosMotivo.push_back(code);
        // The description is looked up by the text of the code, not by its number, so a code with
        // letters keeps its identity.
        t.DescricoesMotivo.push_back(banco.DescricaoMotivoTexto(t.OcorrenciaOriginal.Tipo, code));
    }
}

void CresolCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    banco.ConferirDadosRetorno({{}, {}, false, OnlyDigits(h.inscricao)});
    if (!banco.Boleto().LeCedenteRetorno) return;
    layout::CopiaCedente240(h, OnlyDigits(h.inscricao), h.convenio, novo);
    // Has to follow the copy, which is given the convênio as well; in the other order the copy
    // would have the last word.
    novo.Convenio = h.convenio; // with its zeros
}

// the header as every bank writes it
const layout::Record<RetornoHeader> kCresolHeader240Record{"header de arquivo", 240, layout::retorno240::kHeaderArquivo, false};
// the bank says an amount it cannot read is 0
const layout::Record<RetornoDetalhe> kCresolSegmentoTRecord{"segmento T", 240, kCresolSegmentoT, false, true};
const layout::Record<RetornoDetalhe> kCresolSegmentoURecord{"segmento U", 240, layout::retorno240::kSegmentoU, false, true};
// The second row tests position 8 alone, so it fits a detail line of any segment; keep it after
// the more specific T row. It opens no title and adds to the current one.
const std::array<layout::RetornoRegistro, 2> kCresolRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kCresolSegmentoTRecord, .passo = &CresolPassoT},
    {.pos = 8, .marca = "3", .abreTitulo = false, .record = &kCresolSegmentoURecord},
}};
const layout::RetornoLayout kCresolRetorno240{.length = 240,
                                              .header = &kCresolHeader240Record,
                                              .posRetorno = 143,
                                              .posTrailer = 8,
                                              .detalhes = kCresolRegistros240,
                                              .cedente = &CresolCedente240,
                                              .outroBanco = &layout::OutroBancoComEspaco};

} // namespace

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
constexpr layout::Registros240 TQkBancoCresol::kRegistros240{
    .p = {layout::cnab240::kSegmentP, kCresolPRows, {}, true},
    .q = {layout::cnab240::kSegmentQ, kCresolQRows, {}, true},
};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoCresol{
    .tipo = TQkTipoCobranca::cobBancoCresol, .numero = 133, .make = &Fabrica<TQkBancoCresol>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true, .nomeNaTela = "Cresol",
    .feminino = true,
    .necessidades = kNecessidadesCresol,
    .especies400 = kCresolEspecies, .especies240 = kCresolEspecies240, .tamanhoAgencia = 5, .tamanhoConta = 7, .tamanhoCarteira = 2};

TQkBancoCresol::TQkBancoCresol(const OrigemDoLayout& origem) : TQkBancoCresolSCRS(origem) {
    EscreveSegmentoR240 = QuandoSegmentoR::Nunca;
    Nome = "Cresol";
    // Taken from the factory's row, so the number is written in one place.
    Numero = kBancoCresol.numero; // its base's files are Bradesco's
    Digito = 3;
    NumeroCorrespondente = 0;
    LayoutVersaoArquivo = 84;
    LayoutVersaoLote = 42;
    Codigos.remessa.c240 = kCresolRemessa240;
}

// One door for both layouts: CNAB 400 writes Cresol SC-RS's number, segment P
// eight zeros and the number with its digit in twelve places.
NossoNumeroDigito TQkBancoCresol::NossoNumeroRemessa(const TQkTitulo& t) {
    if (LayoutArquivo() != TQkLayoutRemessa::c240) return TQkBancoCresolSCRS::NossoNumeroRemessa(t);
    // Number "123" with digit "7" becomes eight zeros and "000000001237", twenty places in all.
    // The separate digit is empty because it is already inside the number.
    return {std::string(8, '0') + ZerosAEsquerda(CresolNossoNumero240(*this, t), 12), ""};
}

// Adds the digit even to a number of zeros, unlike CresolNossoNumero240.
std::string TQkBancoCresol::TextoNossoNumero(const TQkTitulo& t) {
    return t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TQkBancoCresol::TextoCodigoDesconto(const TQkTitulo& t) const {
    return TipoDescontoToCodigo(t.TipoDesconto);
}

// Only the wallet's first character is used, with a blank for an empty wallet.
std::string TQkBancoCresol::CodigoCaracTitulo(const TQkTitulo& t) const { return PrimeiroOu(t.Carteira(), ' '); }

std::string TQkBancoCresol::CodigoResponEmissao(const TQkTitulo&) const { return CresolEmissao(Cedente()); }

// An interest charged by the day is "0", by the month "1"; none is "0".
std::string TQkBancoCresol::TextoCodigoMora(const TQkTitulo& t) const {
    // Written as "not greater" so that a negative amount counts as no interest too.
    if (!(t.ValorMoraJuros > Money())) return "0";
    // A code set on the title wins over CodigoMoraJuros, and only its first character fits the
    // field.
    if (!t.CodigoMora().empty()) return t.CodigoMora().substr(0, 1);
    return t.CodigoMoraJuros == 1 ? "1" : "0";
}

void TQkBancoCresol::LerRetorno240(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, kCresolRetorno240);
}

std::string TQkBancoCresol::CodigoProtesto240(const TQkTitulo& t) const { return CresolProtesta(t) ? "1" : "3"; }

} // namespace qk::boleto
