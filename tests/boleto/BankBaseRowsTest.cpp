// The records and tables every bank shares, declared once: a bank's rows laid
// over the common ones replace exactly the rows they cover, and a bank's words
// over a shared reason list answer for their codes only.

#include "BankCases.h"
#include "boleto/Boleto.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/Cnab240.h"

#include <gtest/gtest.h>

using namespace qk;
using namespace qk::boleto;
using qk::test::banks::TipoDoBanco;

namespace {

using layout::Kind;
using layout::RemessaField;

constexpr auto kBaseRows = std::to_array<RemessaField>({
    QK_R_CONST("a", 1, 2, "AA"),
    QK_R_CONST("b", 3, 4, "BBBB"),
    QK_R_CONST("c", 7, 2, "CC"),
    QK_R_CONST("d", 9, 2, "DD"),
});
// One row over b's first half, one over its second half and c, none over a or d.
constexpr auto kBankRows = std::to_array<RemessaField>({
    QK_R_CONST("x", 3, 2, "XX"),
    QK_R_CONST("y", 5, 4, "YYYY"),
});
constexpr auto kOverlaid = layout::Overlay<kBaseRows, kBankRows>();
static_assert(layout::Tiles(kOverlaid, 10));
// A row that only reaches into a base row still takes the whole of it away:
// the record no longer tiles, and the bank must declare the rest.
constexpr auto kShortRows = std::to_array<RemessaField>({QK_R_CONST("z", 3, 2, "ZZ")});
static_assert(!layout::Tiles(layout::Overlay<kBaseRows, kShortRows>(), 10));

// A field a slot fills has one door, the slot or the bank's own row, and the
// compiler keeps it: layout::Overlay does not compile where PortaDoCampo
// finds a fault, named by its code and the row's position.
constexpr auto kSlotRows = std::to_array<RemessaField>({
    QK_R_CONST("a", 1, 2, "AA"),
    layout::Gancho(slot::CodigoEspecieDoc, QK_R_TEXT("b", 3, 4, r.banco.CodigoEspecieDoc(T(r)))),
    QK_R_CONST("c", 7, 4, "CCCC"),
});
// A bank that overrides the slot of b, and one that overrides another.
class BancoDaEspecie : public TQkBancoClass {
public:
    using TQkBancoClass::TQkBancoClass;
    std::string CodigoEspecieDoc(const TQkTitulo& t) const override;
};
class BancoDoAceite : public TQkBancoClass {
public:
    using TQkBancoClass::TQkBancoClass;
    std::string CodigoAceiteAN(const TQkTitulo& t) const override;
};
class BancoDerivado : public BancoDaEspecie {
public:
    using BancoDaEspecie::BancoDaEspecie;
};
static_assert(SlotsDoBanco<TQkBancoClass>() == 0 && SlotsDoBanco<BancoDaEspecie>() == slot::CodigoEspecieDoc &&
              SlotsDoBanco<BancoDoAceite>() == slot::CodigoAceiteAN &&
              SlotsDoBanco<BancoDerivado>() == slot::CodigoEspecieDoc);

constexpr std::uint32_t kAceite = SlotsDoBanco<BancoDoAceite>(), kEspecie = SlotsDoBanco<BancoDaEspecie>();
constexpr int Falha(const auto& base, const auto& rows, std::uint32_t overridden) {
    return layout::PortaDoCampo(base, rows, overridden).codigo;
}
constexpr auto kOverSlot = std::to_array<RemessaField>({QK_R_CONST("x", 5, 4, "XXXX")});
constexpr auto kOwnOverSlot = std::to_array<RemessaField>({layout::Propria(QK_R_CONST("x", 5, 4, "XXXX"))});
constexpr auto kBesideSlot = std::to_array<RemessaField>({QK_R_CONST("y", 7, 4, "YYYY")});
constexpr auto kOwnBesideSlot = std::to_array<RemessaField>({layout::Propria(QK_R_CONST("y", 7, 4, "YYYY"))});
// the slot's own position and width: a constant may stand there, a computed value of any kind may not
constexpr auto kConstantAtSlot = std::to_array<RemessaField>({layout::Propria(QK_R_CONST("b", 3, 4, "0000"))});
constexpr auto kComputedAtSlot =
    std::to_array<RemessaField>({layout::Propria(QK_R_TEXT("b", 3, 4, T(r).EspecieDoc))});
constexpr auto kOwnShapeAtSlot =
    std::to_array<RemessaField>({layout::Propria(QK_R_NUMBER("b", 3, 4, T(r).EspecieDoc))});
static_assert(Falha(kSlotRows, kOverSlot, kAceite) == 1);           // not marked as the bank's own
static_assert(Falha(kSlotRows, kOwnOverSlot, layout::kSemBanco) == 2); // laid without naming the bank
static_assert(Falha(kSlotRows, kOwnOverSlot, kEspecie) == 3);       // over a slot the bank overrides
static_assert(Falha(kSlotRows, kComputedAtSlot, kAceite) == 4);     // a computed value where the slot stands
static_assert(Falha(kSlotRows, kOwnShapeAtSlot, kAceite) == 4);     // another kind at the slot's place and width
static_assert(Falha(kSlotRows, kOwnBesideSlot, kAceite) == 5);      // marked, over no slot's field
static_assert(Falha(kSlotRows, kOwnOverSlot, kAceite) == 0 && Falha(kSlotRows, kBesideSlot, kEspecie) == 0 &&
              Falha(kSlotRows, kConstantAtSlot, kAceite) == 0);

// The standard segment P keeps its doors: a plain row over the espécie or over
// the frame's movement code is refused, and a bank's own espécie row over a
// bank that overrides the espécie's slot too.
constexpr auto kEspecieRow = std::to_array<RemessaField>({QK_R_CONST("especie", 107, 2, "02")});
constexpr auto kOwnEspecieRow = std::to_array<RemessaField>({layout::Propria(QK_R_CONST("especie", 107, 2, "02"))});
constexpr auto kMovementRow = std::to_array<RemessaField>({QK_R_NUMBER("movimento", 16, 2, "01")});
static_assert(Falha(layout::cnab240::kSegmentP, kEspecieRow, kAceite) == 1);
static_assert(Falha(layout::cnab240::kSegmentP, kMovementRow, kAceite) == 1);
static_assert(Falha(layout::cnab240::kSegmentP, kOwnEspecieRow, kEspecie) == 3);
static_assert(Falha(layout::cnab240::kSegmentP, kOwnEspecieRow, kAceite) == 0);


// A bank's records are its class's table, laid by the factory for the class
// it builds: the slots are that class's own, never a class named by hand, and
// a class derived from a bank is judged against the rows it inherits.
constexpr auto kOwnEspecieP = std::to_array<RemessaField>({layout::Propria(QK_R_CONST("especie", 107, 2, "02"))});
constexpr auto kOwnAvalistaQ = std::to_array<RemessaField>({layout::Propria(QK_R_CONST("avalista", 154, 1, "0"))});
constexpr auto kJurosP = std::to_array<RemessaField>({layout::Propria(QK_R_AMOUNT("juros", 127, 15, T(r).ValorMoraJuros))});
class BancoComTabela : public TQkBancoClass {
public:
    using TQkBancoClass::TQkBancoClass;
    static const layout::Registros240 kRegistros240;
};
constexpr layout::Registros240 BancoComTabela::kRegistros240{
    .p = {layout::cnab240::kSegmentP, kOwnEspecieP},
    .q = {layout::cnab240::kSegmentQ, kOwnAvalistaQ},
    .r = {layout::cnab240::kSegmentR, layout::cnab240::kSegmentRMultaMensagensRows},
};
// overrides the espécie its parent's segment P writes as a constant, and the guarantor's kind under Q 154
class DerivadoDaEspecie : public BancoComTabela {
public:
    using BancoComTabela::BancoComTabela;
    std::string CodigoEspecieDoc(const TQkTitulo& t) const override;
    std::string CodigoTipoAvalista(const TQkTitulo& t) const override;
};
// the fine's code and date, which the shared segment R reads through their slots
class DerivadoDaMulta : public BancoComTabela {
public:
    using BancoComTabela::BancoComTabela;
    std::string TextoCodigoMulta(const TQkTitulo& t) const override;
    std::string TextoDataMulta(const DateFieldArgs& a) const override;
};
class BancoDosJuros : public TQkBancoClass {
public:
    using TQkBancoClass::TQkBancoClass;
    static const layout::Registros240 kRegistros240;
};
constexpr layout::Registros240 BancoDosJuros::kRegistros240{.p = {layout::cnab240::kSegmentP, kJurosP}};

template <class Bank, int Lugar>
constexpr const layout::FalhaDePorta& FalhaDaClasse() {
    return layout::detail::Deitado<Bank, Lugar, "registro">::falhas[0];
}
constexpr bool Nomeia(const layout::FalhaDePorta& f, std::string_view campo) { return std::string_view(f.campo.texto) == campo; }
using layout::detail::kP;
using layout::detail::kQ;
using layout::detail::kR;
// 1 and 2: the parent's rows are fine for the parent, refused for the derived class that overrides their slots
static_assert(FalhaDaClasse<BancoComTabela, kP>().codigo == 0 && FalhaDaClasse<BancoComTabela, kQ>().codigo == 0);
static_assert(FalhaDaClasse<DerivadoDaEspecie, kP>().codigo == 3 && FalhaDaClasse<DerivadoDaEspecie, kP>().pos == 107 &&
              Nomeia(FalhaDaClasse<DerivadoDaEspecie, kP>(), "especie"));
static_assert(FalhaDaClasse<DerivadoDaEspecie, kQ>().codigo == 3 && FalhaDaClasse<DerivadoDaEspecie, kQ>().pos == 154 &&
              Nomeia(FalhaDaClasse<DerivadoDaEspecie, kQ>(), "avalista"));
// 3: the shared segment R is laid over the base, so the fine's slots reach the file for any class
static_assert(FalhaDaClasse<BancoComTabela, kR>().codigo == 0 && FalhaDaClasse<DerivadoDaMulta, kR>().codigo == 0);
// 4: an amount of its own at the interest's place and width is a second door, whatever its kind
static_assert(FalhaDaClasse<BancoDosJuros, kP>().codigo == 4 && FalhaDaClasse<BancoDosJuros, kP>().pos == 127 &&
              Nomeia(FalhaDaClasse<BancoDosJuros, kP>(), "juros"));


// Each record of a table lies over its place's base record, so that every row a
// bank does not declare is the common one, its door kept: a base laid
// beforehand, another class's laid rows, a full record of the bank's own or
// another place's record does not compile, naming the first row that differs.
constexpr auto kPJaDeitado =
    layout::Sobrepor<layout::detail::OverlaySize(layout::cnab240::kSegmentP, kOwnEspecieP)>(layout::cnab240::kSegmentP,
                                                                                           kOwnEspecieP);
constexpr auto kRInteiro = layout::Sobrepor<layout::detail::OverlaySize(
    layout::cnab240::kSegmentR, layout::cnab240::kSegmentRMultaMensagensRows)>(
    layout::cnab240::kSegmentR, layout::cnab240::kSegmentRMultaMensagensRows);
constexpr auto kS2Rows = std::to_array<RemessaField>({
    QK_R_CONST("tipo de impressao", 18, 1, "2"),
    QK_R_BLANKS(19, 222),
});
constexpr auto kS2Inteiro =
    layout::Sobrepor<layout::detail::OverlaySize(layout::cnab240::kSegmentS, kS2Rows)>(layout::cnab240::kSegmentS, kS2Rows);
constexpr layout::Camada240 kS2SobreS2[] = {{kS2Inteiro}};
constexpr layout::Camada240 kS2SobreS[] = {{layout::cnab240::kSegmentS, kS2Rows}};
// A bank class whose table is `Tabela`.
template <const layout::Registros240& Tabela>
class BancoDaTabela : public TQkBancoClass {
public:
    using TQkBancoClass::TQkBancoClass;
    static constexpr const layout::Registros240& kRegistros240 = Tabela;
};
constexpr layout::Registros240 kTabelaDasBases{
    .headerLote = {layout::cnab240::kLotHeader},
    .p = {kPJaDeitado},
    .q = {layout::cnab240::kSegmentP},
    .r = {kRInteiro},
    .s = kS2SobreS2,
};
using BancoDasBases = BancoDaTabela<kTabelaDasBases>;
constexpr layout::Registros240 kTabelaDeOutraBase{
    .p = {layout::detail::Deitado<BancoComTabela, kP, "registro">::campos},
    .s = kS2SobreS,
};
using BancoDeOutraBase = BancoDaTabela<kTabelaDeOutraBase>;
template <class Bank, int Lugar>
constexpr const layout::FalhaDePorta& BaseDaClasse() {
    return layout::detail::Deitado<Bank, Lugar, "registro">::base;
}
constexpr bool Recusada(const layout::FalhaDePorta& f, int codigo, int pos, std::string_view campo) {
    return f.codigo == codigo && f.pos == pos && Nomeia(f, campo);
}
using layout::detail::kS;
static_assert(Recusada(BaseDaClasse<BancoDasBases, kP>(), 6, 107, "especie"));             // laid beforehand
static_assert(Recusada(BaseDaClasse<BancoDeOutraBase, kP>(), 6, 107, "especie"));          // another class's laid rows
static_assert(Recusada(BaseDaClasse<BancoDasBases, kR>(), 6, 18, "zeros"));                // a full segment R
static_assert(Recusada(BaseDaClasse<BancoDasBases, kS>(), 6, 18, "tipo de impressao"));    // a full segment S
static_assert(Recusada(BaseDaClasse<BancoDasBases, kQ>(), 6, 14, "segmento"));             // another place's record
static_assert(BaseDaClasse<BancoDasBases, layout::detail::kHeaderLote>().codigo == 0 &&
              BaseDaClasse<BancoDeOutraBase, kS>().codigo == 0 && BaseDaClasse<BancoComTabela, kR>().codigo == 0);

// A setting of the needs table a row carries is read from the row: the check takes the fewest places
// of the rows that carry it, in each layout its records write.
constexpr auto kTransmissaoArquivo = std::to_array<RemessaField>(
    {layout::Leva(layout::DoCedente::CodigoTransmissao, QK_R_TEXT("convenio", 33, 20, C(r).CodigoTransmissao))});
constexpr auto kTransmissaoLote = std::to_array<RemessaField>({
    layout::Leva(layout::DoCedente::CodigoTransmissao, QK_R_TEXT("transmissao", 34, 12, C(r).CodigoTransmissao)),
    QK_R_BLANKS(46, 8),
});
constexpr layout::Registros240 kTabelaDaTransmissao{
    .headerArquivo = {layout::cnab240::kFileHeader, kTransmissaoArquivo},
    .headerLote = {layout::cnab240::kLotHeader, kTransmissaoLote},
};
using BancoDaTransmissao = BancoDaTabela<kTabelaDaTransmissao>;
static_assert(layout::NosRegistros240<BancoDaTransmissao>().DoCampo(CampoBanco::CodigoTransmissao) == 12 &&
              layout::NosRegistros240<BancoDaTransmissao>().DoCampo(CampoBanco::Convenio) == 0 &&
              layout::NosRegistros(kTransmissaoArquivo).DoCampo(CampoBanco::CodigoTransmissao) == 20);

// A CNAB 400 record lies over a record every bank shares at its place, or a family's, or is the bank's
// own rows; a title's record is of the place its name says (none: the detail). A base laid beforehand,
// another place's record or a bank's own record given as the base does not compile (BaseAlheia400),
// naming the record and the first row that differs from its place's nearest base.
constexpr auto kCodigo400 =
    std::to_array<RemessaField>({QK_R_CODIGO_CEDENTE("codigo da empresa", 27, 12, ""), QK_R_BLANKS(39, 8)});
constexpr auto kHeaderLaidBeforehand = layout::Sobrepor<layout::detail::OverlaySize(layout::cnab400::kHeader, kCodigo400)>(
    layout::cnab400::kHeader, kCodigo400);
constexpr auto kConta400 = std::to_array<RemessaField>({QK_R_CONTA("conta", 30, 7, "")});
constexpr auto kDetalheLaidBeforehand =
    layout::Sobrepor<layout::detail::OverlaySize(bradesco400::kDetalhe, kConta400)>(bradesco400::kDetalhe, kConta400);
using layout::detail::FalhaDaBase400;
using layout::detail::kHeader400;
using layout::detail::kTitulo400;
using layout::detail::kTrailer400;
static_assert(FalhaDaBase400(layout::cnab400::kHeader, kHeader400).codigo == 0 && FalhaDaBase400({}, kHeader400).codigo == 0 &&
              FalhaDaBase400(layout::cnab400::kTrailer, kTrailer400).codigo == 0);
static_assert(Recusada(FalhaDaBase400(kHeaderLaidBeforehand, kHeader400), 6, 27, "codigo da empresa"));  // laid beforehand
static_assert(Recusada(FalhaDaBase400(layout::cnab400::kTrailer, kHeader400), 6, 1, "identificacao"));  // another place's
static_assert(Recusada(FalhaDaBase400(bradesco400::kDetalhe, kHeader400), 6, 1, "identificacao"));  // a title's as a header
static_assert(Recusada(FalhaDaBase400(santander400::kHeader, kHeader400), 6, 27, "codigo de transmissao"));  // a bank's own
constexpr auto kMulta400 = std::to_array<RemessaField>({QK_R_CONST("identificacao", 1, 1, "5"), QK_R_BLANKS(2, 399)});
constexpr layout::Registro400 kTitulosDasBases[] = {
    {.registro = {.base = bradesco400::kDetalhe}},
    {.registro = {.base = santander400::kDetalhe}},
    layout::kMensagemDoTitulo400,
    {.registro = {.base = santander400::kMensagem, .nome = "mensagem"}},
    layout::kNFeDoTitulo400,
    {.registro = {.campos = kMulta400, .nome = "multa"}},
    {.registro = {.base = layout::cnab400::kMensagem}},                // a detail over the message record
    {.registro = {.base = kDetalheLaidBeforehand}},                    // a detail laid beforehand
    {.registro = {.base = bradesco400::kDetalhe, .nome = "mensagem"}}, // a message over a detail
    {.registro = {.base = layout::cnab400::kMensagem, .nome = "NF-e"}}, // NF-e over the message record
    {.registro = {.base = layout::cnab400::kNFe, .nome = "multa"}},    // a bank's own record over a base
};
constexpr layout::Registros400 kTabela400DasBases{.titulo = kTitulosDasBases};
template <std::size_t I>
constexpr const layout::FalhaDePorta& BaseDoTitulo400() {
    return layout::detail::Deitado400<kTabela400DasBases, kTitulo400, I>::base;
}
static_assert(BaseDoTitulo400<0>().codigo == 0 && BaseDoTitulo400<1>().codigo == 0 && BaseDoTitulo400<2>().codigo == 0 &&
              BaseDoTitulo400<3>().codigo == 0 && BaseDoTitulo400<4>().codigo == 0 && BaseDoTitulo400<5>().codigo == 0);
static_assert(Recusada(BaseDoTitulo400<6>(), 6, 1, "identificacao"));
static_assert(Recusada(BaseDoTitulo400<7>(), 6, 30, "conta"));
static_assert(Recusada(BaseDoTitulo400<8>(), 6, 1, "identificacao"));
static_assert(Recusada(BaseDoTitulo400<9>(), 6, 1, "identificacao"));
static_assert(Recusada(BaseDoTitulo400<10>(), 6, 1, "identificacao"));
constexpr layout::Registros400 kTabela400DoCodigo{
    .header = {.base = layout::cnab400::kHeader, .campos = kCodigo400}};
static_assert(layout::detail::NosRegistros400(kTabela400DoCodigo).DoCampo(CampoBanco::CodigoCedente) == 12 &&
              layout::detail::Deitado400<kTabela400DoCodigo, kHeader400>::campos.size() ==
                  std::size(layout::cnab400::kHeader) + 1);

} // namespace

TEST(BankBaseRows, ABanksRowsTakeThePlaceOfTheCommonRowsTheyCoverAndNoOther) {
    std::string names;
    for (const RemessaField& f : kOverlaid) names += std::string(f.name);
    EXPECT_EQ(names, "axyd");
    const layout::RemessaRecord rec{"registro", 10, kOverlaid, false};
    TQkBoleto b;
    const layout::Remessa r{b.Banco().Layout(), b};
    EXPECT_EQ(layout::WriteRecord(rec, r), "AAXXYYYYDD");
}

TEST(BankBaseRows, TheStandardCnab240RefusalsReadInEachBanksWords) {
    struct Caso {
        int banco, motivo;
        const char* texto;
    };
    // 97 reads the standard words; 33 its own where it has them, and nothing
    // for the standard codes it does not list
    const Caso casos[] = {
        {97, 1, "Codigo do banco invalido"},
        {97, 6, "Tipo/numero de inscricao do cedente Invalidos"},
        {97, 45, "Nome do sacado nao informado"},
        {97, 88, "Arquivo em duplicidade"},
        {97, 99, "Contrato inexistente"},
        {33, 1, "Codigo do banco invalido"},
        {33, 6, "Tipo/numero de inscricao do beneficiário invalidos"},
        {33, 45, "Nome do pagador nao informado"},
        {33, 64, "Numero da linha invalido"},
        {33, 65, "A espécie de título não permite a instrução"},
        {33, 66, ""},
        {33, 72, "Entrada de título Sem Registro"},
        {33, 88, ""},
        {33, 92, "Data de Desconto Inválida"},
        {33, 99, ""},
    };
    for (const Caso& c : casos) {
        TQkBoleto b;
        b.Banco().SetTipoCobranca(TipoDoBanco(c.banco));
        b.LayoutRemessa = TQkLayoutRemessa::c240;
        EXPECT_EQ(b.Banco().CodigoMotivoRejeicaoDescricao(OccurrenceKind::RetornoRegistroRecusado, c.motivo), c.texto)
            << c.banco << " " << c.motivo;
    }
}

std::string DerivadoDaMulta::TextoCodigoMulta(const TQkTitulo&) const { return "7"; }
std::string DerivadoDaMulta::TextoDataMulta(const DateFieldArgs&) const { return "31129999"; }

// The full records a bank writes over the base take the frame's movement code
// and the slots from the class: its segment R, Caixa's S, ABC's Y-52.
TEST(BankBaseRows, EveryRecordABankWritesReadsTheSlotsOfItsClass) {
    TQkBoleto b;
    const BancoRow row{};
    const auto banco = Fabrica<DerivadoDaMulta>.constroi(OrigemDoLayout{b, row, nullptr});
    TQkTitulo t(b);
    t.PercentualMulta = 2;
    const layout::Remessa r{*banco, b, &t, 0, 1, nullptr};
    const std::string linha = layout::WriteRecord(banco->SegmentoR240(), r);
    ASSERT_EQ(linha.size(), 240u);
    EXPECT_EQ(linha.substr(65, 1), "7");
    EXPECT_EQ(linha.substr(66, 8), "31129999");
    EXPECT_EQ(linha.substr(17, 48), std::string(48, '0'));

    for (const int numero : {104, 246}) {
        TQkBoleto bb;
        bb.Banco().SetTipoCobranca(TipoDoBanco(numero));
        bb.LayoutRemessa = TQkLayoutRemessa::c240;
        TQkTitulo titulo(bb);
        titulo.Mensagem = {"linha 1"};
        titulo.ListaDadosNFe.push_back({});
        const layout::RemessaRecord* s = bb.Banco().Layout().SegmentoS240(titulo);
        ASSERT_NE(s, nullptr) << numero;
        bool movimento = false;
        for (const RemessaField& f : s->fields)
            if (f.pos == 16) movimento = f.ganchos == slot::TipoOcorrenciaToCodRemessa;
        EXPECT_TRUE(movimento) << numero;
    }
}
