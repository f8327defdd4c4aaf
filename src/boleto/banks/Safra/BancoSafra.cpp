/*
 * Lays out the bank's CNAB 400 remittance as header, detail and trailer tables, and supplies the
 * codes and text rules its boleto and CNAB 240 files use. Table entries pair a position and width
 * with an expression over the current Remessa, and those that need the bank's own methods reach
 * them through Safra(r). Agencia5, Conta8 and DigitoConta1 serve both the records and the printed
 * text, so the account reads the same in each. The constructor fills the bank's settings and its
 * code tables, and kBancoSafra ties the class, its layouts and its beneficiary requirements
 * together.
 */
#include "boleto/banks/Safra/BancoSafra.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Santander/BancoSantander.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// The cast is unchecked, so a record table that uses it may be written only with a TQkBancoSafra
// as r.banco; another bank's object would be undefined behaviour.
const TQkBancoSafra& Safra(const Remessa& r) { return static_cast<const TQkBancoSafra&>(r.banco); }

// The remittance number's last three digits: 1234 is file 234, never 123.
std::string SafraRemessa3(const Remessa& r) { return Ultimos(std::to_string(r.numeroRemessa), 3); }

// The third instruction as a number; anything else is no instruction.
int SafraInstrucao3(const TQkTitulo& t) {
    // Blank or non-numeric text becomes 0, which the detail table takes as "no third instruction"
    // and so leaves the second one alone.
    return static_cast<int>(layout::detail::NumberOr(Trim(t.Instrucao3), 0));
}

// The fine rides in place of the rebate for a registration that asks for it (instruction 16).
bool SafraComMulta(const Remessa& r) {
    const TQkTitulo& t = T(r);
    // All three conditions must hold, otherwise the same 13 positions carry the rebate. Only the
    // first two characters of each instruction count, and a shorter or empty one simply does not
    // match, since substr from 0 cannot fail.
    return r.banco.TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) == "01" && t.PercentualMulta > 0 &&
           (t.Instrucao1.substr(0, 2) == "16" || t.Instrucao2.substr(0, 2) == "16");
}

// Date, the percentage in hundredths (an amount as its share of the title) and "000".
std::string SafraBlocoMulta(const Remessa& r) {
    const TQkTitulo& t = T(r);
    const std::string pct = CentsText(PercentualDaMulta(t));
    // Four digits reach 99.99%, as "9999". A fine of 100% gives "10000" and is refused here,
    // because a fifth digit would push the block past its 13 positions.
    if (pct.size() > 4) throw layout::FieldTooLong("detalhe", "percentual da multa", 4, pct);
    // 6 + 4 + 3 characters fill the 13 of the rebate field exactly. A 2% fine from 15 March 2024
    // gives "150324" + "0200" + "000", that is "1503240200000".
    return FormatDateTime("ddmmyy", t.DataMulta) + PadLeft(pct, 4, '0') + "000";
}

// Positions count from 1 and each entry starts where the one before it ends, so changing a width
// means moving every later start: the last blank run covers 101 to 391 and the sequence ends at
// 400. The remittance number at 392 is cut by SafraRemessa3 here, in the detail and in the
// trailer, which keeps the three records in agreement.
constexpr auto kSafraHeader400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    layout::Leva(layout::DoCedente::Agencia, QK_R_NUMBER("agencia", 27, 5, Safra(r).Agencia5())),
    layout::Leva(layout::DoCedente::Conta, QK_R_NUMBER("conta", 32, 8, Safra(r).Conta8())),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 40, 1, Safra(r).DigitoConta1()),
    QK_R_BLANKS(41, 6),
    QK_R_TEXT("nome do beneficiario", 47, 30, C(r).Nome),
    QK_R_NUMBER("banco", 77, 3, std::to_string(r.banco.Numero)),
    QK_R_CONST("nome do banco", 80, 15, "BANCO SAFRA"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 291),
    QK_R_NUMBER("numero da remessa", 392, 3, SafraRemessa3(r)),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// Some fields depend on each other. A third instruction of 5 puts 5 in the field at 106 and forces
// "10" at 159, so the title's own second instruction is not written; with none, 159 carries that
// second instruction. Position 206 holds either the fine block or the rebate, so a title sent with
// the fine loses its rebate in this record. Positions 219 to 274 are left to QK_R_PAGADOR400.
constexpr auto kSafraDetalhe400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo de inscricao", 2, 2, C(r).TipoInscricao() == TQkPessoaCedente::pFisica ? "01" : "02"),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    layout::Leva(layout::DoCedente::Agencia, QK_R_NUMBER("agencia", 18, 5, Safra(r).Agencia5())),
    layout::Leva(layout::DoCedente::Conta, QK_R_NUMBER("conta", 23, 8, Safra(r).Conta8())),
    QK_R_DIGITO_CONTA(Number, "digito da conta", 31, 1, Safra(r).DigitoConta1()),
    QK_R_BLANKS(32, 6),
    QK_R_TEXT("seu numero", 38, 25, T(r).SeuNumero),
    QK_R_NUMBER("nosso numero", 63, 9, Ultimos(T(r).NossoNumero(), 9)),
    QK_R_BLANKS(72, 30),
    QK_R_CONST("zero", 102, 1, "0"),
    QK_R_CONST("zeros", 103, 2, "00"),
    QK_R_BLANKS(105, 1),
    QK_R_NUMBER("instrucao 3", 106, 2, std::to_string(SafraInstrucao3(T(r)))),
    QK_R_NUMBER("carteira", 108, 1, T(r).Carteira()),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("numero do documento", 111, 10, T(r).NumeroDocumento),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_NUMBER("banco", 140, 3, std::to_string(r.banco.Numero)),
    QK_R_CONST("agencia cobradora", 143, 5, "00000"),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_TEXT("aceite", 150, 1, r.banco.CodigoAceiteAN(T(r))),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_NUMBER("instrucao 1", 157, 2, Trim(T(r).Instrucao1)),
    QK_R_NUMBER("instrucao 2", 159, 2, SafraInstrucao3(T(r)) > 0 ? std::string("10") : Trim(T(r).Instrucao2)),
    QK_R_AMOUNT("juros", 161, 13, T(r).ValorMoraJuros),
    QK_R_DATE6("data do desconto", 174, T(r).DataDesconto),
    QK_R_AMOUNT("desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_NUMBER("multa ou abatimento", 206, 13,
                SafraComMulta(r) ? SafraBlocoMulta(r) : CentsText(T(r).ValorAbatimento)),
    QK_R_PAGADOR400,
    QK_R_TEXT("endereco do pagador", 275, 40, LogradouroNumero(T(r).Sacado)),
    QK_R_TEXT("bairro do pagador", 315, 10, T(r).Sacado.Bairro),
    QK_R_BLANKS(325, 2),
    QK_R_TEXT("CEP do pagador", 327, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_TEXT("cidade do pagador", 335, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("avalista", 352, 30, T(r).Sacado.SacadoAvalista.NomeAvalista),
    QK_R_BLANKS(382, 7),
    QK_R_CONST("banco", 389, 3, "422"),
    QK_R_NUMBER("numero da remessa", 392, 3, SafraRemessa3(r)),
    QK_R_SEQ,
});

// The count and sum are the file's own: its titles, one detail each.
constexpr auto kSafraTrailer400 = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "9"),
    QK_R_BLANKS(2, 367),
    QK_R_NUMBER("quantidade de titulos", 369, 8, std::to_string(r.boleto.ListadeBoletos().size())),
    QK_R_AMOUNT("valor dos titulos", 377, 15, TotalTitulos(r.boleto)),
    QK_R_NUMBER("numero da remessa", 392, 3, SafraRemessa3(r)),
    QK_R_SEQ,
});

// the detail keeps the letter case of names and addresses

// CNAB 400 codes, written and read back alike; any other kind is "01" and any other code a registration.
constexpr auto kSafraRemessa400 = std::to_array<OcorrenciaRow>({
    {K::RemessaAlterarExclusivoCliente, "07", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaNaoProtestar, "10", {}},
    {K::RemessaNaoCobrarJurosMora, "11", {}},
    {K::RemessaCobrarJurosMora, "16", {}},
    {K::RemessaAlterarValorTitulo, "31", {}},
});
// Kept apart from the CNAB 400 table because the same number means different things: "10" grants a
// discount here but stops a protest there, where this layout uses "98" for that.
constexpr auto kSafraRemessa240 = std::to_array<OcorrenciaRow>({
    {K::RemessaAlterarControleParticipante, "07", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaConcederDesconto, "10", {}},
    {K::RemessaCancelarDesconto, "11", {}},
    {K::RemessaCancelarInstrucaoProtesto, "18", {}},
    {K::RemessaAlterarOutrosDados, "31", {}},
    {K::RemessaNaoProtestar, "98", {}},
});
// Used to turn a code back into a kind. Only the CNAB 400 rows and the standard ones are filled
// in, so the table must be asked with the c400 layout.
constexpr OcorrenciaTable kSafraRemessaLida{kSafraRemessa400, {}, {}, kRemessaPadrao, {}};

// The return codes of both layouts.
constexpr auto kSafraRetorno = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", "02-ENTRADA CONFIRMADA"},
    {K::RetornoRegistroRecusado, "03", "03-ENTRADA REJEITADA"},
    {K::RetornoTransferenciaCarteiraEntrada, "04", "04-TRANSFERÊNCIA DE CARTEIRA (ENTRADA)"},
    {K::RetornoTransferenciaCarteiraBaixa, "05", "05-TRANSFERÊNCIA DE CARTEIRA (BAIXA)"},
    {K::RetornoLiquidado, "06", "06-LIQUIDAÇÃO NORMAL"},
    {K::RetornoLiquidadoParcialmente, "07", "07-LIQUIDAÇÃO PARCIAL"},
    {K::RetornoBaixaAutomatica, "09", "09-BAIXADO AUTOMATICAMENTE"},
    {K::RetornoBaixadoInstAgencia, "10", "10-BAIXADO CONFORME INSTRUÇÕES"},
    {K::RetornoTituloEmSer, "11", "11-TÍTULOS EM SER (PARA ARQUIVO MENSAL)"},
    {K::RetornoAbatimentoConcedido, "12", "12-ABATIMENTO CONCEDIDO"},
    {K::RetornoAbatimentoCancelado, "13", "13-ABATIMENTO CANCELADO"},
    {K::RetornoVencimentoAlterado, "14", "14-VENCIMENTO ALTERADO"},
    {K::RetornoLiquidadoEmCartorio, "15", "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {K::RetornoBaixadoFrancoPagamento, "16", "16-BAIXADO POR ENTREGA FRANCO DE PAGAMENTO"},
    {K::RetornoEntradaBorderoManual, "17", "17-ENTRADA POR BORDERO MANUAL"},
    {K::RetornoAlteracaoUsoCedente, "18", "18-ALTERACAO DE USO DO CEDENTE"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-CONFIRMAÇÃO DE INSTRUÇÃO DE PROTESTO"},
    {K::RetornoRecebimentoInstrucaoSustarProtesto, "20", "20-CONFIRMAÇÃO DE SUSTAR PROTESTO"},
    {K::RetornoTransferenciaCedente, "21", "21-TRANSFERÊNCIA DE CEDENTE"},
    {K::RetornoEncaminhadoACartorio, "23", "23-TÍTULO ENVIADO A CARTÓRIO"},
    {K::RetornoBaixaPorProtesto, "40", "40-BAIXA DE TÍTULO PROTESTADO"},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "41", "41-LIQUIDAÇÃO DE TÍTULO BAIXADO"},
    {K::RetornoRetiradoDeCartorio, "42", "42-TÍTULO RETIRADO DO CARTÓRIO"},
    {K::RetornoDespesaCartorio, "43", "43-DESPESA DE CARTÓRIO"},
    {K::RetornoDebitoDiretoAutorizado, "44", "44-ACEITE DO TÍTULO DDA PELO SACADO"},
    {K::RetornoDebitoDiretoNaoAutorizado, "45", "45-NÃO ACEITE DO TÍTULO DDA PELO SACADO"},
    {K::RetornoRecebimentoInstrucaoAlterarValorTitulo, "51", "51-VALOR DO TÍTULO ALTERADO"},
    {K::RetornoAlteracaoDataEmissao, "52", "52-ACERTO DE DATA DE EMISSAO"},
    {K::RetornoAlteracaoEspecie, "53", "53-ACERTO DE COD ESPECIE DOCTO"},
    {K::RetornoAlteracaoSeuNumero, "54", "54-ALTERACAO DE SEU NUMERO"},
    {K::RetornoEqualizacaoVendor, "60", "60-EQUALIZACAO VENDOR"},
    {K::RetornoRecebimentoInstrucaoAlterarJuros, "77", "77-ALT. INSTR. COBR. - JUROS"},
});

// Codes for CNAB 400 files alone; the factory row gives CNAB 240 Santander's table instead.
constexpr auto kSafraEspecies400 = std::to_array<EspecieRow>({
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"},
});

// The CNAB 240 headers and the CNAB 400 return's header carry it; left blank, the account stands for it.
constexpr NecessidadeBanco kNecessidadesSafra[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Beneficiário", .minimo = 1,
     .obrigatorio = false},
};

} // namespace

// Its factory is built beside its CNAB 240 table (BancoSafra240.cpp).
extern template const FabricaDoLayout Fabrica<TQkBancoSafra>;

// Upper-casing is switched off for this record only; the header and trailer leave the setting at
// its default.
constexpr layout::Registro400 kSafraTitulo400[] = {{.registro = {.campos = kSafraDetalhe400, .maiusculas = false}}};
constexpr layout::Registros400 TQkBancoSafra::kRegistros400{
    .header = {.campos = kSafraHeader400}, .titulo = kSafraTitulo400, .trailer = {.campos = kSafraTrailer400}};
// Laid here, beside its table; its factory is built beside its CNAB 240 table.
template const layout::Tabela400 layout::kTabela400<TQkBancoSafra::kRegistros400>;

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoSafra{
    .tipo = TQkTipoCobranca::cobBancoSafra, .numero = 422, .make = &Fabrica<TQkBancoSafra>, .remessa400 = true,
    .remessa240 = true, .retorno400 = true, .retorno240 = true,
    .nomeNaTela = "Safra",
    .necessidades = kNecessidadesSafra,
    .especies400 = kSafraEspecies400, .especies240 = kSantanderEspecies240, .tamanhoAgencia = 5, .tamanhoConta = 8, .tamanhoCarteira = 1};

// The base constructor runs first, and the body then replaces its defaults with the bank's values.
TQkBancoSafra::TQkBancoSafra(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    DensidadeGravacao = "01600";
    // Reads a member this class does not set, so it relies on the base constructor having filled
    // Numero.
    NumeroCorrespondente = Numero;
    Digito = 7;
    Nome = "Banco Safra";
    DigitoAgenciaContaEmBranco = true;
    // Matches the nine positions of the nosso número in the detail record and the nine digits
    // TextoNossoNumero keeps; the three have to change together.
    TamanhoMaximoNossoNum = 9;
    LayoutVersaoArquivo = 87;
    LayoutVersaoLote = 45;
    Codigos = Tabelas();
}

CodeTables TQkBancoSafra::Tabelas() {
    CodeTables t;
    // The CNAB 400 and CNAB 240 rows go in separate slots, each with the standard rows behind it.
    // The return table below uses the shared third slot, as its codes serve both layouts.
    t.remessa = {kSafraRemessa400, kSafraRemessa240, {}, kRemessaPadrao, kRemessaPadrao};
    t.retorno = {{}, {}, kSafraRetorno};
    return t;
}

// The width comes from the barcode's free field, not from a number repeated here, so the barcode
// and the files share one rule. The record tables still state 5 for the branch and 8 for the
// account, and must follow if that layout changes.
std::string TQkBancoSafra::Agencia5() const {
    return AgenciaInteira(layout::LarguraDe(safra::kCampoLivre, layout::DoCedente::Agencia), "no boleto nem nas remessas");
}
std::string TQkBancoSafra::Conta8() const {
    return ContaInteira(layout::LarguraDe(safra::kCampoLivre, layout::DoCedente::Conta), false, "no boleto nem nas remessas");
}
// A missing digit becomes "0" rather than an empty field. A longer one is returned whole, so
// callers that have room for one character must cut it themselves.
std::string TQkBancoSafra::DigitoConta1() const {
    return Cedente().ContaDigito.empty() ? std::string("0") : Cedente().ContaDigito;
}

// The digit is worked out over the number as the title holds it, without the cut and padding to
// nine digits that TextoNossoNumero applies.
std::string TQkBancoSafra::BaseDigitoNossoNumero(const TQkTitulo& t) { return t.NossoNumero(); }

// Remainder 0 gives "1" and remainder 1 gives "0".
std::string TQkBancoSafra::TextoDigitoNossoNumero() {
    // Uses the remainder left in CalcDigito, so the digit calculation must already have run for
    // this title. Remainders 2 to 10 give 9 down to 1: 4 gives "7". The first two cases are split
    // off because 11 - 0 and 11 - 1 would need two digits.
    const int r = CalcDigito.Remainder;
    return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

// Written from the same layout that sets the widths in Agencia5 and Conta8.
std::string TQkBancoSafra::CampoLivre(const TQkTitulo& t) {
    return EscreveCampoLivre(safra::kCampoLivre, t);
}

// Cuts first and pads after, so the result has nine characters at any length: "12345" becomes
// "000012345" and "1234567890" becomes "234567890".
std::string TQkBancoSafra::TextoNossoNumero(const TQkTitulo& t) { return PadLeft(Ultimos(t.NossoNumero(), 9), 9, '0'); }

std::string TQkBancoSafra::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    // Only the digit's first character is shown: branch 12345, account 12345678 and digit 9 print
    // as "12345 / 123456789".
    return Agencia5() + " / " + Conta8() + DigitoConta1().substr(0, 1);
}

// CNAB 240 is Santander's rule on the trimmed espécie.
std::string TQkBancoSafra::CodigoEspecieDoc(const TQkTitulo& t) const {
    // a blank one is told where to give it, as every layout tells it
    if (LayoutArquivo() == TQkLayoutRemessa::c240 && !Trim(t.EspecieDoc).empty())
        return EspecieSantander240(EspeciesDoArquivo(), Trim(t.EspecieDoc), t);
    // Reached by any layout other than CNAB 240, and by a blank espécie in CNAB 240.
    return TQkBancoClass::CodigoEspecieDoc(t);
}

std::string TQkBancoSafra::CodigoTipoSacado(const TQkTitulo& t) const {
    switch (t.Sacado.Pessoa) {
    case TQkPessoa::pFisica: return "01";
    case TQkPessoa::pJuridica: return "02";
    // Any payer that is neither a natural nor a legal person, an unset kind included, goes out as
    // "03".
    default: return "03";
    }
}

// The CNAB 240 protest code and days, computed for the file: the title keeps its own instruction.
std::string TQkBancoSafra::CodigosInstrucao(const TQkTitulo& t) const {
    // Without a protest date or a positive number of days there is no protest: code 3 with days
    // "00". This test comes first, so an instruction typed on the title has no effect then.
    if (t.DataProtesto().IsEmpty() || t.DiasDeProtesto() <= 0) return "300";
    std::string codigo = Trim(t.Instrucao1);
    // Only these codes are taken from the title. Anything else, such as a blank, "3" or the CNAB
    // 400 instruction "16", is replaced by a code chosen from the days.
    if (codigo != "1" && codigo != "2" && codigo != "4" && codigo != "5" && codigo != "8" && codigo != "9")
        codigo = CodigoProtestoPorDias(t);
    // Padded to two digits so the code and days stay aligned: code 2 with 5 days gives "205". 100
    // days would need a third digit and is refused below.
    const std::string dias = PadLeft(std::to_string(t.DiasDeProtesto()), 2, '0');
    if (dias.size() > 2) throw layout::FieldTooLong("segmento P", "dias de protesto", 2, dias);
    return codigo + dias;
}

// Simple, linked, pledged, discounted; the kinds the bank does not name count as simple.
std::string TQkBancoSafra::TipoCobranca() const {
    switch (Cedente().CaracTitulo) {
    case TQkCaracTitulo::tcVinculada: return "5";
    case TQkCaracTitulo::tcCaucionada: return "3";
    case TQkCaracTitulo::tcDescontada: return "4";
    default: return "1";
    }
}

std::string TQkBancoSafra::TextoCodigoMora(const TQkTitulo& t) const {
    // The title's own mora code counts only when the amount is above zero; a zero amount is sent
    // as "3" whatever that code says.
    return t.ValorMoraJuros > Money() ? CodigoMoraInformado(t) : "3";
}

std::string TQkBancoSafra::TextoCodigoDesconto(const TQkTitulo& t) const {
    // Only types 0 to 2 are passed on; any other goes out as "0".
    return t.TipoDesconto >= 0 && t.TipoDesconto <= 2 ? std::to_string(t.TipoDesconto) : "0";
}

// For CNAB 400 this is the same start as the nosso número in the remittance detail, 63, and the
// wallet below likewise shares 108 with it.
int TQkBancoSafra::PosicaoNossoNumeroRetorno() const {
    return LayoutArquivo() == TQkLayoutRemessa::c240 ? 38 : 63;
}
int TQkBancoSafra::PosicaoCarteiraRetorno() const {
    return LayoutArquivo() == TQkLayoutRemessa::c240 ? 58 : 108;
}

OccurrenceKind TQkBancoSafra::CodOcorrenciaRemessaToTipo(int codigo) const {
    // Looks up as CNAB 400 whatever layout the bank is set to. The code is first made two digits,
    // so 7 finds the row "07", and a code in neither the bank's rows nor the standard ones reads
    // as a registration.
    return KindOfCode(kSafraRemessaLida, TQkLayoutRemessa::c400, TwoDigits(codigo), K::RemessaRegistrar);
}

} // namespace qk::boleto
