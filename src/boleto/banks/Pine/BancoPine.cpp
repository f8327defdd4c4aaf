/*
 * Writes Banco Pine's CNAB 400 remittance, in which a title is a detail line followed by up to
 * three kinds of optional record, and its part of the barcode. Field tables hold the positions,
 * and helpers ahead of them compute the values, some by calling back into the bank object.
 * Instruction 94 is shared state between records: it moves the first message line into the detail
 * and shifts the message record by one. Who issues the boleto likewise decides both the nosso
 * número and the carteira sent. The constructor takes the return tables from PineTabelas and then
 * adds the remittance codes.
 */
#include "boleto/banks/Pine/BancoPine.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <cmath>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// The cast is unchecked: tables that use it are valid only for a remittance whose bank is a
// TQkBancoPine.
TQkBancoPine& Pine(const Remessa& r) { return static_cast<TQkBancoPine&>(r.banco); }

// Read in both directions: by the factory row as the remittance's species, and by
// CodigoToEspecieDoc from code to species. Codes therefore have to stay unique.
constexpr auto kPineEspecies = std::to_array<EspecieRow>({
    {"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"}, {"RE", "05"}, {"AS", "08"}, {"DS", "12"}, {"CD", "31"},
    {"OU", "99"},
});

// Whole days from the due date to another date, when that is set; a count the
// two-digit field cannot hold is refused by the field.
std::string PineDias(const TQkTitulo& t, DateTime d) {
    // Either date missing gives "0", so an empty date never enters the subtraction.
    if (d.IsEmpty() || t.Vencimento().IsEmpty()) return "0";
    return std::to_string(DaysBetween(d, t.Vencimento()));
}

// The fine: an amount in cents when the title says it is fixed, else a percentage of four decimals.
std::string PineCodigoMulta(const TQkTitulo& t) {
    // "0" is no fine, "1" a fixed amount, "2" a percentage. PineValorMulta makes the same first
    // test, so a code of 0 goes with a value of 0.
    if (t.PercentualMulta <= 0) return "0";
    return t.MultaValorFixo ? "1" : "2";
}
// A fixed 12.34 becomes 1234 and a rate of 2 percent becomes 20000. Rounding matters because a
// product such as 0.29 * 100 falls just under 29 in binary, and a plain cast would give 28.
std::string PineValorMulta(const TQkTitulo& t) {
    if (t.PercentualMulta <= 0) return "0";
    return std::to_string(std::llround(t.PercentualMulta * (t.MultaValorFixo ? 100 : 10000)));
}

// True when either instruction is 94, spaces aside. The detail, the message text and the condition
// for writing the message record all ask here, so they cannot disagree.
bool PineInstrucao94(const TQkTitulo& t) { return Trim(t.Instrucao1) == "94" || Trim(t.Instrucao2) == "94"; }

// Instruction 94 puts the first message line where the guarantor's name goes.
std::string PineCampoAvalista(const TQkTitulo& t) {
    return PineInstrucao94(t) ? LinhaDe(t.Mensagem, 0) : t.Sacado.SacadoAvalista.NomeAvalista;
}

// The separating spaces stay even when a part is empty. The pagador's address and the guarantor's
// both use it.
std::string PineEndereco(const std::string& logradouro, const std::string& numero, const std::string& complemento) {
    return logradouro + " " + numero + " " + complemento;
}

std::string PineLinhaMensagem(const Remessa& r, size_t i) {
    const size_t linha = (PineInstrucao94(T(r)) ? 1 : 0) + i;
    return linha < 5 ? LinhaDe(T(r).Mensagem, linha) : std::string();
}

// Inscription type for beneficiary, pagador and guarantor alike: 01 for a person, 02 for a
// company.
std::string PinePessoa(bool fisica) { return fisica ? "01" : "02"; }

// The beneficiary is identified by its company code in columns 27 to 46, not by agency and
// account, which is why that code is among the bank's needs below.
constexpr auto kPineHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_DO_CEDENTE(CodigoCedente, Text, "codigo da empresa", 27, 20, C(r).CodigoCedente),
    QK_R_TEXT("nome da empresa", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 3, "643"),
    QK_R_CONST("nome do banco", 80, 15, "BANCO PINE"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 294),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// The three fine fields at 90, 91 and 104 belong together: the code tells how the value is to be
// read. The seu número falls back to the document number when empty. Protest days are counted from
// the due date by PineDias, so no protest date gives 0. Position 352 holds the guarantor's name
// or, under instruction 94, a message line.
constexpr auto kPineDetalhe = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "1"),
    QK_R_TEXT("tipo de inscricao", 2, 2, PinePessoa(C(r).TipoInscricao() == TQkPessoaCedente::pFisica)),
    QK_R_NUMBER("CNPJ/CPF do beneficiario", 4, 14, OnlyDigits(C(r).CNPJCPF())),
    QK_R_DO_CEDENTE(CodigoCedente, Text, "codigo da empresa", 18, 20, C(r).CodigoCedente),
    QK_R_TEXT("numero do documento", 38, 25, T(r).NumeroDocumento),
    QK_R_TEXT("nosso numero", 63, 27, Pine(r).NossoNumeroRemessa27(T(r))),
    QK_R_TEXT("codigo da multa", 90, 1, PineCodigoMulta(T(r))),
    QK_R_NUMBER("valor da multa", 91, 13, PineValorMulta(T(r))),
    QK_R_NUMBER("dias da multa", 104, 2, PineDias(T(r), T(r).DataMulta)),
    QK_R_BLANKS(106, 2),
    QK_R_TEXT("carteira", 108, 1, Pine(r).CodigoCarteiraRemessa(T(r))),
    QK_R_NUMBER("ocorrencia", 109, 2, r.banco.TipoOcorrenciaToCodRemessa(T(r).OcorrenciaOriginal.Tipo)),
    QK_R_TEXT("seu numero", 111, 10, T(r).SeuNumero.empty() ? T(r).NumeroDocumento : T(r).SeuNumero),
    QK_R_DATE6("vencimento", 121, T(r).Vencimento()),
    QK_R_AMOUNT("valor do titulo", 127, 13, T(r).ValorDocumento()),
    QK_R_CONST("banco", 140, 3, "643"),
    QK_R_CONST("agencia cobradora", 143, 5, "00000"),
    QK_R_TEXT("especie", 148, 2, r.banco.CodigoEspecieDoc(T(r))),
    QK_R_TEXT("aceite", 150, 1, r.banco.CodigoAceiteAN(T(r))),
    QK_R_DATE6("data do documento", 151, T(r).DataDocumento),
    QK_R_NUMBER("instrucao 1", 157, 2, Trim(T(r).Instrucao1)),
    QK_R_NUMBER("instrucao 2", 159, 2, Trim(T(r).Instrucao2)),
    QK_R_AMOUNT("juros", 161, 13, T(r).ValorMoraJuros),
    QK_R_NUMBER("data do desconto", 174, 6, r.banco.TextoDataDesconto({T(r), "ddmmyy"})),
    QK_R_AMOUNT("desconto", 180, 13, T(r).ValorDesconto),
    QK_R_AMOUNT("IOF", 193, 13, T(r).ValorIOF),
    QK_R_AMOUNT("abatimento", 206, 13, T(r).ValorAbatimento),
    QK_R_TEXT("tipo de pagador", 219, 2, PinePessoa(T(r).Sacado.Pessoa == TQkPessoa::pFisica)),
    QK_R_NUMBER("CNPJ/CPF do pagador", 221, 14, OnlyDigits(T(r).Sacado.CNPJCPF)),
    QK_R_TEXT("nome do pagador", 235, 30, T(r).Sacado.NomeSacado),
    QK_R_BLANKS(265, 10),
    QK_R_TEXT("endereco do pagador", 275, 40,
              PineEndereco(T(r).Sacado.Logradouro, T(r).Sacado.Numero, T(r).Sacado.Complemento)),
    QK_R_TEXT("bairro do pagador", 315, 12, T(r).Sacado.Bairro),
    QK_R_TEXT("CEP do pagador", 327, 8, ADireita(OnlyDigits(T(r).Sacado.CEP), 8)),
    QK_R_TEXT("cidade do pagador", 335, 15, T(r).Sacado.Cidade),
    QK_R_TEXT("UF do pagador", 350, 2, T(r).Sacado.UF),
    QK_R_TEXT("sacador avalista", 352, 40, PineCampoAvalista(T(r))),
    QK_R_NUMBER("dias de protesto", 392, 2, PineDias(T(r), T(r).DataProtesto())),
    QK_R_CONST("zero", 394, 1, "0"),
    QK_R_SEQ,
});

// N is both the slot passed to PineLinhaMensagem and part of the field's name. Start positions
// advance by the width: 3, 72, 141, 210, 279, and 279 + 69 = 348, where the blanks begin.
#define QK_PINE_LINHA(N, POS) QK_R_TEXT("mensagem " #N, POS, 69, PineLinhaMensagem(r, N))
constexpr auto kPineMensagem = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 2, "20"),
    QK_PINE_LINHA(0, 3),
    QK_PINE_LINHA(1, 72),
    QK_PINE_LINHA(2, 141),
    QK_PINE_LINHA(3, 210),
    QK_PINE_LINHA(4, 279),
    QK_R_BLANKS(348, 47),
    QK_R_SEQ,
});
#undef QK_PINE_LINHA

// Returns a reference into the title, so nothing is copied for the several fields that use it.
const TQkSacadoAvalista& PineAvalista(const Remessa& r) { return T(r).Sacado.SacadoAvalista; }

// Adds the guarantor's inscription and address. The name is not repeated here, as its place is in
// the detail at 352.
constexpr auto kPineAvalista = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 1, "5"),
    QK_R_BLANKS(2, 120),
    QK_R_TEXT("tipo de inscricao do avalista", 122, 2, PinePessoa(PineAvalista(r).Pessoa == TQkPessoa::pFisica)),
    QK_R_NUMBER("CNPJ/CPF do avalista", 124, 14, OnlyDigits(PineAvalista(r).CNPJCPF)),
    QK_R_TEXT("endereco do avalista", 138, 40,
              PineEndereco(PineAvalista(r).Logradouro, PineAvalista(r).Numero, PineAvalista(r).Complemento)),
    QK_R_TEXT("bairro do avalista", 178, 12, PineAvalista(r).Bairro),
    // a CEP with its hyphen would lose its last digit: its digits, zero-filled
    QK_R_NUMBER("CEP do avalista", 190, 8, OnlyDigits(PineAvalista(r).CEP)),
    QK_R_TEXT("cidade do avalista", 198, 15, PineAvalista(r).Cidade),
    QK_R_TEXT("UF do avalista", 213, 2, PineAvalista(r).UF),
    QK_R_BLANKS(215, 180),
    QK_R_SEQ,
});



// Remittance codes the bank has besides the standard ones; their texts are left empty.
constexpr auto kPineRemessa = std::to_array<OcorrenciaRow>({
    {K::RemessaNaoProtestar, "10", {}},
    {K::RemessaSustarProtesto, "18", {}},
    {K::RemessaAlterarValorTitulo, "47", {}},
});

} // namespace

// Declared between the two unnamed namespaces on purpose: inside one it would have internal
// linkage and would not match the definition in the other file.
CodeTables PineTabelas(); // BancoPineRetorno.cpp

namespace {
// What the bank takes beyond branch and account, as its contract names it.
constexpr NecessidadeBanco kNecessidadesPine[] = {
    {.campo = CampoBanco::Operacao, .rotulo = "Operação", .minimo = 7},
    kCodigoEmpresa400,
};
} // namespace

// The detail, then the message, guarantor and NF-e records the title has.
constexpr layout::Registro400 kPineTitulo[] = {
    {.registro = {.campos = kPineDetalhe}},
    {.registro = {.campos = kPineMensagem, .nome = "mensagem"},
     .quando = [](const Remessa& r) { return T(r).Mensagem.size() > (PineInstrucao94(T(r)) ? 1u : 0u); }},
    {.registro = {.campos = kPineAvalista, .nome = "sacador avalista"},
     .quando = [](const Remessa& r) { return !Pine(r).ViaCorrespondente && !Trim(T(r).Sacado.SacadoAvalista.NomeAvalista).empty(); }},
    layout::kNFeDoTitulo400,
};
// A title's records go out in table order. The message record needs at least one line left over,
// so under instruction 94 a single line writes none, and the guarantor's needs a name that is not
// blank and a title not sent through the correspondent.
constexpr layout::Registros400 TQkBancoPine::kRegistros400{.header = {.campos = kPineHeader}, .titulo = kPineTitulo};

// The agency, the carteira, the operação whole in its seven digits, the nosso número and its digit.
constexpr auto kPineCampoLivre = std::to_array<layout::RemessaField>({
    QK_L_AGENCIA(1, 4),
    QK_L_EXATO("carteira", 5, 3, layout::T(r).Carteira()),
    QK_L_DO_CEDENTE(Operacao, "operacao", 8, 7, r.banco.OperacaoInteira(largura, "no código de barras")),
    QK_L_EXATO("nosso numero", 15, 10, layout::T(r).NossoNumero()),
    QK_L_EXATO("digito do nosso numero", 25, 1, r.banco.CalcularDigitoNossoNumero(layout::T(r))),
});
// The build fails unless the fields fill the free field: 4 + 3 + 7 + 10 + 1 = 25.
static_assert(layout::Tiles(kPineCampoLivre, 25));
constexpr layout::CampoLivre TQkBancoPine::kCampoLivre{kPineCampoLivre};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoPine{
    .tipo = TQkTipoCobranca::cobBancoPine, .numero = 643,
    .porCarteira = {.carteira = 9, .tipo = TQkTipoCobranca::cobBancoPineBradesco}, .make = &Fabrica<TQkBancoPine>,
    .remessa400 = true, .retorno400 = true, .nomeNaTela = "Pine", .necessidades = kNecessidadesPine,
    .especies400 = kPineEspecies, .tamanhoConta = 6, .tamanhoCarteira = 3};

// The limit of 10 on the nosso número equals its width in the free field and the ten digits
// NossoNumeroRemessa27 counts on.
TQkBancoPine::TQkBancoPine(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    Nome = "Pine";
    Digito = 2;
    TamanhoMaximoNossoNum = 10;
    Codigos = PineTabelas();
    // Has to follow the line above, which replaces the whole of Codigos and would wipe the
    // remittance tables. The values go in by position, the two empty braces leaving the first
    // slots unset.
    Codigos.remessa = {{}, {}, kPineRemessa, kRemessaPadrao, kRemessaPadrao};
}

std::string TQkBancoPine::LocalPagamento() const {
    // The place of payment printed depends on whether collection goes through the correspondent.
    return ViaCorrespondente ? "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso"
                             : "Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL";
}

// The digit covers agency, carteira and number joined as text: 0001, 112 and 0000000001 give
// 00011120000000001. The same number therefore may have another digit under another agency or
// carteira.
std::string TQkBancoPine::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    return DigitoMod10(Cedente().Agencia() + t.Carteira() + t.NossoNumero());
}

std::string TQkBancoPine::CampoLivre(const TQkTitulo& t) {
    return EscreveCampoLivre(kPineCampoLivre, t);
}

std::string TQkBancoPine::TextoNossoNumero(const TQkTitulo& t) {
    return t.NossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

// Shows the company code after the agency, in place of the account.
std::string TQkBancoPine::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    return Cedente().Agencia() + "/" + Cedente().CodigoCedente;
}

// Fills exactly 27 columns: ten digits, the check digit and 16 spaces. When the beneficiary does
// not issue the boleto, eleven zeros stand in for number and digit. A number shorter than ten
// digits would shorten the text.
std::string TQkBancoPine::NossoNumeroRemessa27(const TQkTitulo& t) {
    const std::string numero = Cedente().ResponEmissao == TQkResponEmissao::tbCliEmite
                                   ? t.NossoNumero() + CalcularDigitoNossoNumero(t)
                                   : std::string(11, '0');
    return numero + std::string(16, ' ');
}

// Tests the same condition as NossoNumeroRemessa27, so "D" goes with a number of our own and "1"
// with the zeros; change both together. The title plays no part.
std::string TQkBancoPine::CodigoCarteiraRemessa(const TQkTitulo&) const {
    return Cedente().ResponEmissao == TQkResponEmissao::tbCliEmite ? "D" : "1";
}

// The table keeps codes as two characters, so 8 is compared as "08" and gives "AS". A code that is
// not listed, such as 7, gives "OU", just as 99 does.
std::string TQkBancoPine::CodigoToEspecieDoc(int codigo) {
    const std::string code = TwoDigits(codigo);
    for (const auto& row : kPineEspecies)
        if (row.codigo == code) return std::string(row.especie);
    return "OU";
}

} // namespace qk::boleto
