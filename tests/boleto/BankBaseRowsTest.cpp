// The records and tables every bank shares, declared once: a bank's rows laid
// over the common ones replace exactly the rows they cover, and a bank's words
// over a shared reason list answer for their codes only.

#include "BankCases.h"
#include "boleto/Boleto.h"
#include "boleto/layout/Cnab240.h"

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
// the slot's own position, width and kind: a constant may stand there, a computed value may not
constexpr auto kConstantAtSlot = std::to_array<RemessaField>({layout::Propria(QK_R_CONST("b", 3, 4, "0000"))});
constexpr auto kComputedAtSlot =
    std::to_array<RemessaField>({layout::Propria(QK_R_TEXT("b", 3, 4, T(r).EspecieDoc))});
constexpr auto kOwnShapeAtSlot =
    std::to_array<RemessaField>({layout::Propria(QK_R_NUMBER("b", 3, 4, T(r).EspecieDoc))});
static_assert(Falha(kSlotRows, kOverSlot, kAceite) == 1);           // not marked as the bank's own
static_assert(Falha(kSlotRows, kOwnOverSlot, layout::kSemBanco) == 2); // laid without naming the bank
static_assert(Falha(kSlotRows, kOwnOverSlot, kEspecie) == 3);       // over a slot the bank overrides
static_assert(Falha(kSlotRows, kComputedAtSlot, kAceite) == 4);     // a computed value where the slot stands
static_assert(Falha(kSlotRows, kOwnBesideSlot, kAceite) == 5);      // marked, over no slot's field
static_assert(Falha(kSlotRows, kOwnOverSlot, kAceite) == 0 && Falha(kSlotRows, kBesideSlot, kEspecie) == 0 &&
              Falha(kSlotRows, kConstantAtSlot, kAceite) == 0 && Falha(kSlotRows, kOwnShapeAtSlot, kAceite) == 0);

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
