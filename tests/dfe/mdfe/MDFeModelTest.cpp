#include <gtest/gtest.h>

#include "dfe/mdfe/MDFe.h"

namespace qk::mdfe {
namespace {

TEST(ManifestModel, ANewManifestAndItsVersionAttribute) {
    TMDFe m;
    EXPECT_EQ(m.Ide.indCanalVerde, indicador0);
    EXPECT_EQ(m.Ide.indCarregaPosterior, indicador0);
    EXPECT_EQ(m.Ide.infMunCarrega.Count() + m.infDoc.infMunDescarga.Count() + m.seg.Count() + m.autXML.Count(), 0);
    // A new unit comes with its seal and cargo lists, a cargo unit with its seals.
    TinfUnidTranspCollectionItem& unit = m.infDoc.infMunDescarga.New().infNFe.New().infUnidTransp.New();
    unit.infUnidCarga.New().lacUnidCarga.New().nLacre = "1";
    EXPECT_EQ(unit.infUnidCarga.Items(0).lacUnidCarga.Count(), 1);
    for (const auto& [version, attribute] : {std::pair<double, const char*>{0, "versao=\"1.00\""},
                                             {3, "versao=\"3.00\""}, {1, "versao=\"1.00\""}}) {
        m.infMDFe.versao = version;
        EXPECT_EQ(m.infMDFe.VersaoAttribute(), attribute);
    }
}

}  // namespace
}  // namespace qk::mdfe
