// Block G: the fixed-asset credits, their lines by layout version and the
// check of the items against block 0.

#include <gtest/gtest.h>

#include "EfdFixture.h"

namespace qk::sped::efd {
namespace {

// Writes the same chain of asset registers, from G110 down to G140, under four layout versions and
// compares the codes present, the field counts and some formatted values. Each pass clears the
// collected errors, fills block 0 and block G anew and generates again on the same generator. The
// item code in G140 has to match a 0200 register of block 0, and a last run without that register
// shows the message it causes.
TEST_F(Efd, AssetCreditsByLayoutVersion) {
    struct Case {
        TQkVersao version;
        Strings codes;  // block G's lines
        std::size_t g110, g125, g130, g140;
    };
    const Case cases[] = {
        {TQkVersao::v002, {"G001", "G130", "G140", "G990"}, 0, 0, 8, 3},
        {TQkVersao::v003, {"G001", "G110", "G125", "G130", "G140", "G990"}, 12, 11, 8, 3},
        {TQkVersao::v013, {"G001", "G110", "G125", "G126", "G130", "G140", "G990"}, 10, 10, 8, 3},
        {TQkVersao::v014, {"G001", "G110", "G125", "G126", "G130", "G140", "G990"}, 10, 10, 9, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QkEFDBlocos::CodVerToText(k.version));
        errors.clear();
        Period(2024, 3);
        Company();
        sped.Bloco_0.Registro0000.COD_VER = k.version;
        sped.Bloco_0.Registro0001.IND_MOV = 0;
        // The same code goes into G140 below. This match is what keeps the messages starting with
        // (G at zero.
        sped.Bloco_0.AddRegistro0200().COD_ITEM = "BEM1";
        TBloco_G& g = sped.Bloco_G;
        g.GetRegistroG001().IND_MOV = 0;
        TRegistroG110& period = g.GetRegistroG001().RegistroG110.New();
        period.IND_PER_SAI = 0.5;
        TRegistroG125& movement = period.RegistroG125.New();
        movement.NUM_PARC = 7;
        movement.TIPO_MOV = TQkTipoMov::OT;
        movement.RegistroG126.New();
        TRegistroG130& doc = movement.RegistroG130.New();
        doc.RegistroG140.New() = {"1", "BEM1"};
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
        Strings codes;
        for (const std::string& line : Lines("G")) codes.push_back(line.substr(1, 4));
        EXPECT_EQ(codes, k.codes);
        // Zero stands for v002, where G110 and G125 are left out although they were filled, while
        // their descendants G130 and G140 are still written.
        if (k.g110) {
            EXPECT_EQ(FieldCount(Lines("G110").at(0)), k.g110);
            EXPECT_EQ(FieldCount(Lines("G125").at(0)), k.g125);
            // The share sits two fields before the last one in these layouts: field 10 of 12 in
            // v003, field 8 of 10 from v013. It is written with eight decimal places.
            EXPECT_EQ(Field(Lines("G110").at(0), k.g110 - 2), "0,50000000");
            EXPECT_EQ(Field(Lines("G125").at(0), 4), "OT");
            EXPECT_EQ(Field(Lines("G125").at(0), 9), "007");
        }
        EXPECT_EQ(FieldCount(Lines("G130").at(0)), k.g130);
        EXPECT_EQ(FieldCount(Lines("G140").at(0)), k.g140);
        EXPECT_EQ(Field(Lines("G140").at(0), 2), "001");
        // Looks only at messages that begin with (G, so reports from other blocks do not make the
        // case fail.
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [](const std::string& m) { return m.rfind("(G", 0) == 0; }),
                  0);
    }

    // an item missing from block 0 is reported and written all the same
    errors.clear();
    Period(2024, 3);
    Company();
    sped.Bloco_G.GetRegistroG001().IND_MOV = 0;
    // No 0200 is added in this run, and those of the earlier runs are gone after generation, so X9
    // has nothing to match.
    sped.Bloco_G.GetRegistroG001().RegistroG110.New().RegistroG125.New().RegistroG130.New().RegistroG140.New().COD_ITEM =
        "X9";
    sped.GenerateFile();
    EXPECT_EQ(errors, Strings{"(G-G140) ITENS: O código do item \"X9\" não existe no registro 0200!"});
    EXPECT_EQ(Lines("G140").size(), 1u);
}

}  // namespace
}  // namespace qk::sped::efd
