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

// A field a slot fills has one door: a bank's row over it, even over part of
// it, does not compile unless marked as the bank's own layout.
constexpr auto kSlotRows = std::to_array<RemessaField>({
    QK_R_CONST("a", 1, 2, "AA"),
    layout::Gancho(QK_R_TEXT("b", 3, 4, r.banco.TextoDigitoConta())),
    QK_R_CONST("c", 7, 4, "CCCC"),
});
constexpr auto kOverSlot = std::to_array<RemessaField>({QK_R_CONST("x", 5, 4, "XXXX")});
constexpr auto kOwnOverSlot = std::to_array<RemessaField>({layout::Propria(QK_R_CONST("x", 5, 4, "XXXX"))});
constexpr auto kBesideSlot = std::to_array<RemessaField>({QK_R_CONST("y", 7, 4, "YYYY")});
static_assert(!layout::SlotsKept(kSlotRows, kOverSlot));
static_assert(layout::SlotsKept(kSlotRows, kOwnOverSlot) && layout::SlotsKept(kSlotRows, kBesideSlot));
// The standard segment P's slots keep their door: a plain row over the espécie is refused.
constexpr auto kEspecieRow = std::to_array<RemessaField>({QK_R_CONST("especie", 107, 2, "02")});
static_assert(!layout::SlotsKept(layout::cnab240::kSegmentP, kEspecieRow));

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
