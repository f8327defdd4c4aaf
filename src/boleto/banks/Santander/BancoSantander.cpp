/*
 * Describes Santander to the factory and gives the codes, texts and barcode field that its boletos
 * and remittances need. The factory row kBancoSantander leads to the class, whose constructor sets
 * the fixed widths and loads the occurrence tables that the later lookups search. CodigoEspecieDoc
 * and CodigosInstrucao choose by LayoutArquivo(), because the two CNAB layouts want different
 * codes for the same title. Titles come in as const: what is computed from them is returned, never
 * written back.
 */
#include "boleto/banks/Santander/BancoSantander.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/FamiliaSantander400.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

// The remittance codes of both layouts, and the three CNAB 240 gives its own; any other kind is "01".
constexpr auto kSantanderRemessa = std::to_array<OcorrenciaRow>({
    {K::RemessaAlterarControleParticipante, "07", {}},
    {K::RemessaAlterarNumeroControle, "08", {}},
    {K::RemessaCancelarInstrucaoProtesto, "18", {}},
    {K::RemessaNaoProtestar, "98", {}},
});
// Kept apart from the shared rows so that RemessaSantander(), which hands out only those, does not
// offer these three.
constexpr auto kSantanderRemessa240 = std::to_array<OcorrenciaRow>({
    {K::RemessaConcederDesconto, "10", {}},
    {K::RemessaCancelarDesconto, "11", {}},
    {K::RemessaAlterarOutrosDados, "31", {}},
});

} // namespace

// The extern is needed: a constexpr at namespace scope is otherwise private to its source file.
// Take care with the explicit size, since a removed row would leave an empty entry at the end
// without a compile error.
extern constexpr EspecieRow kSantanderEspecies240[8] = {
    {"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"}, {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"},
};
// The two species tables cannot stand in for each other: "02" is NP here and DM in CNAB 240, and
// each table has species the other lacks.
extern constexpr EspecieRow kSantanderEspecies400[8] = {
    {"DM", "01"}, {"DS", "06"}, {"NP", "02"}, {"RC", "05"}, {"NS", "03"}, {"LC", "07"}, {"BDP", "08"}, {"BCC", "19"},
};

// The span points at a constant of static lifetime, so callers may keep it.
std::span<const OcorrenciaRow> RemessaSantander() { return kSantanderRemessa; }

// Accepts the carteira by its name in the table or by its code written without zeros in front, and
// answers with the table's own text, or nullptr when nothing matches. Callers must test for null
// before using it.
const char* ModalidadeDaCarteiraSantander(std::string_view carteira) {
    const std::string c = Trim(std::string(carteira));
    for (const CarteiraCodificada& k : kCarteirasSantander)
        if (c == k.carteira || c == std::to_string(k.codigo)) return k.carteira;
    return nullptr;
}

std::optional<RecusaBanco> RecusaModalidadeDaCarteira(const RemessaDados& r, const PadroesTitulo& padroes,
                                                      const std::string& doBanco) {
    const std::string carteira = Trim(padroes.carteira), modalidade = Trim(r.MODALIDADE);
    const char* daCarteira = ModalidadeDaCarteiraSantander(carteira);
    // The null test has to come first, because comparing a std::string with a null pointer is
    // undefined. An unknown carteira and a blank modality both pass here; the blank one is stopped
    // later, in CampoLivre.
    if (!daCarteira || modalidade.empty() || modalidade == daCarteira) return std::nullopt;
    return RecusaBanco{"MODALIDADE", "A Modalidade " + doBanco + " deve ser " + daCarteira + ", a da Carteira " +
                                         carteira + ": o código de barras a leva como a carteira do título. O "
                                         "cadastro tem a Modalidade " + modalidade + "."};
}

namespace {
// Fixes the bank's name in the message and gives the check the two-parameter form the factory
// row's recusaPropria points to.
std::optional<RecusaBanco> RecusaModalidadeSantander(const RemessaDados& r, const PadroesTitulo& padroes) {
    return RecusaModalidadeDaCarteira(r, padroes, "do Santander");
}
// Bank numbers 008 and 353 collect as Santander too.
constexpr int kOutrosNumerosSantander[] = {8, 353};
} // namespace

// Its factory is built beside its CNAB 240 table (BancoSantander240.cpp).
extern template const FabricaDoLayout Fabrica<TQkBancoSantander>;

constexpr layout::Registro400 kSantanderTitulo[] = {
    {.registro = {.base = santander400::kDetalhe}},
    {.registro = {.base = santander400::kMensagem, .nome = "mensagem"}, .vezes = &santander400::LinhasDaMensagem},
};
constexpr layout::Registros400 TQkBancoSantander::kRegistros400{
    .header = {.campos = santander400::kHeader}, .titulo = kSantanderTitulo, .trailer = {.campos = santander400::kTrailer}};
// Laid here, beside its table; its factory is built beside its CNAB 240 table.
template const layout::Tabela400 layout::kTabela400<TQkBancoSantander::kRegistros400>;

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoSantander{
    .tipo = TQkTipoCobranca::cobSantander, .numero = 33, .outrosNumeros = kOutrosNumerosSantander,
    .make = &Fabrica<TQkBancoSantander>, .remessa400 = true, .remessa240 = true, .retorno400 = true,
    .retorno240 = true, .nomeNaTela = "Santander", .necessidades = kNecessidadesSantander,
    .carteiras = kCarteirasSantanderOferecidas, .outrasCarteiras = true,
    .carteirasSemRegistro = kCarteirasSantanderSemRegistro, .recusaPropria = &RecusaModalidadeSantander,
    .modalidadeDaCarteira = &ModalidadeDaCarteiraSantander,
    .especies400 = kSantanderEspecies400, .especies240 = kSantanderEspecies240,
    .tamanhoConta = 11, .tamanhoCarteira = 3};

// The twelve places set here go with the padding in TextoNossoNumero, so change both together.
// Codigos must be filled before any occurrence is translated, as CodOcorrenciaRemessaToTipo
// searches it.
TQkBancoSantander::TQkBancoSantander(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    DigitoAgenciaContaDaConta240 = false;
    Digito = 7;
    Nome = "BANCO SANTANDER";
    TamanhoMaximoNossoNum = 12;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 30;
    DensidadeGravacao = "0";
    MultiplicadorFinalNN = 9;
    Codigos = Tabelas();
}

CodeTables TQkBancoSantander::Tabelas() {
    CodeTables t;
    // The tables are told apart only by their place in this list, so swapping two of them would
    // compile and send the wrong codes.
    t.remessa = {{}, kSantanderRemessa240, kSantanderRemessa, kRemessaPadrao, kRemessaPadrao};
    t.retorno = TabelaRetorno();
    return t;
}

std::string TQkBancoSantander::BaseDigitoNossoNumero(const TQkTitulo& t) { return t.NossoNumero(); }

std::string TQkBancoSantander::CampoLivre(const TQkTitulo& t) {
    const TQkCedente& c = Cedente();
    // Checked before the field is written because the barcode carries the modality as the title's
    // carteira. Only a blank one is refused here, with the accepted values listed; a disagreement
    // with the carteira is RecusaModalidadeDaCarteira's matter.
    if (Trim(c.Modalidade).empty())
        throw std::runtime_error(NomeDoTitulo(t) + ": a Modalidade " + DoBanco(Row()) +
                                 " está em branco; informe uma destas em Cadastros > Tabelas > Bancos: " +
                                 Join(std::vector<std::string>(kCarteirasSantanderOferecidas.begin(),
                                                               kCarteirasSantanderOferecidas.end()),
                                      ", ") +
                                 ".");
    return EscreveCampoLivre(santander::kCampoLivre, t);
}

// Compares by number, so zeros in front do not matter here, unlike in
// ModalidadeDaCarteiraSantander. Text that is not a number counts as 0, and a carteira without a
// match comes back as the title has it.
std::string TQkBancoSantander::CarteiraDoBanco(const TQkTitulo& t) {
    int64_t n = 0;
    if (!TryParseInt(Trim(t.Carteira()), n)) n = 0;
    for (const CarteiraCodificada& k : kCarteirasSantander)
        if (n == k.codigo) return k.carteira;
    return t.Carteira();
}

// The printed form; the carteira the bank knows the title by is printed, never stored into the title.
std::string TQkBancoSantander::TextoNossoNumero(const TQkTitulo& t) {
    // A number stored as "123" prints as "000000000123", a space and its check digit.
    return PadLeft(t.NossoNumero(), 12, '0') + " " + CalcularDigitoNossoNumero(t);
}

std::string TQkBancoSantander::TextoCarteira(const TQkTitulo& t) const { return CarteiraDoBanco(t); }

std::string TQkBancoSantander::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    const TQkCedente& c = Cedente();
    return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.CodigoCedente;
}

std::string EspecieSantander240(std::span<const EspecieRow> especies, const std::string& especie,
                                const TQkTitulo& t) {
    // The abbreviation is tried first, then the code itself: "DM" and "02" both give "02" with the
    // CNAB 240 table. Spaces are trimmed only for the first search, so a code must be stored
    // without them.
    const std::string_view codigo = CodigoDaEspecie(especies, Trim(especie), true);
    if (!codigo.empty()) return std::string(codigo);
    for (const EspecieRow& e : especies)
        if (e.codigo == especie) return especie;
    throw std::runtime_error(NomeDoTitulo(t) + ": Espécie de documento informada incorretamente!");
}

// CNAB 240 takes the codes themselves too, compared as stored.
std::string TQkBancoSantander::CodigoEspecieDoc(const TQkTitulo& t) const {
    // a blank one is told where to give it, as every layout tells it
    if (LayoutArquivo() == TQkLayoutRemessa::c240 && !Trim(t.EspecieDoc).empty())
        return EspecieSantander240(EspeciesDoArquivo(), t.EspecieDoc, t);
    return TQkBancoClass::CodigoEspecieDoc(t);
}

std::string TQkBancoSantander::CodigoCaracTitulo(const TQkTitulo& t) const {
    switch (t.CaracTitulo) {
    case TQkCaracTitulo::tcVinculada:
    case TQkCaracTitulo::tcDireta:
    case TQkCaracTitulo::tcSimplesRapComReg: return "5";
    case TQkCaracTitulo::tcCaucionada: return "3";
    case TQkCaracTitulo::tcDescontada: return "4";
    case TQkCaracTitulo::tcCaucionadaRapComReg: return "6";
    // Also catches any kind later added to the enumeration, which would go out as "1" until it
    // gets a case of its own.
    default: return "1";
    }
}

// CNAB 400: the protest days. CNAB 240: protest code, days and write-off code.
// Either is computed from the title, which keeps its own instructions.
std::string TQkBancoSantander::CodigosInstrucao(const TQkTitulo& t) const {
    // The result's shape depends on the layout: days alone here, but code, two-digit days and
    // write-off code joined below. Protest code "1", 5 days and a blank second instruction give
    // "1052"; no protest gives "0002". Callers must cut it accordingly.
    if (LayoutArquivo() != TQkLayoutRemessa::c240) return InstrucoesSantander400(t).dias;
    std::string i1 = Trim(t.Instrucao1), i2 = Trim(t.Instrucao2), dias = "00";
    if (t.ProtestoComDias()) {
        // A typed code is kept only if it is one of these five; anything else, blank included, is
        // replaced by one derived from the days.
        if (i1 != "0" && i1 != "1" && i1 != "2" && i1 != "3" && i1 != "9") i1 = CodigoProtestoPorDias(t);
        dias = PadLeft(std::to_string(t.DiasDeProtesto()), 2, '0');
        // 100 days would need three places and shift the write-off code, so it is refused, not
        // cut.
        if (dias.size() > 2) throw layout::FieldTooLong("segmento P", "dias de protesto", 2, dias);
    } else {
        // Without protest days a typed protest code is overridden, so code and days cannot
        // contradict each other.
        i1 = "0";
    }
    if (i2.empty()) i2 = "2";
    else if (i2 != "1" && i2 != "2" && i2 != "3")
        throw std::runtime_error(NomeDoTitulo(t) + ": Código de Baixa/Devolução informado incorretamente!");
    return i1 + dias + i2;
}

// The remittance codes read back alike in both layouts.
OccurrenceKind TQkBancoSantander::CodOcorrenciaRemessaToTipo(int codigo) const {
    // Asks for the CNAB 240 table whatever the current layout, so 10, 11 and 31 are recognised
    // too. 7 is searched as "07", and an unknown code is read as a registration.
    return KindOfCode(Codigos.remessa, TQkLayoutRemessa::c240, TwoDigits(codigo), OccurrenceKind::RemessaRegistrar);
}

std::string TQkBancoSantander::CodigoCarteira(const TQkTitulo& t) const { return CodigoCarteiraSantander(t, Cedente()); }

} // namespace qk::boleto
