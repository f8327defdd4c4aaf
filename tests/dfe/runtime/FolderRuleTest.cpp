/*
 * Checks how a settings object turns a base folder, a date, a CNPJ and a set of switches into a
 * folder path. The first tests call GetPath directly; later ones go through the methods for
 * events, notes and downloads. Some tests reuse one object across calls on purpose, because the
 * folder order worked out by the first call is kept for the next. The expected texts rely on
 * TempDir's str() ending in a slash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dfe/runtime/ArquivosConf.h"
#include "support/TempDir.h"

using namespace qk;
namespace fs = std::filesystem;

namespace {

struct Switches {
    bool cnpj, ie, modelo, ano, mes, dia, literal;
};

void Apply(TArquivosConf& conf, const Switches& s) {
    conf.SepararPorCNPJ = s.cnpj;
    conf.SepararPorIE = s.ie;
    conf.SepararPorModelo = s.modelo;
    conf.SepararPorAno = s.ano;
    // The month must be set before the day, because the setters affect each other: turning the day
    // on also turns the month on, and turning the month off clears the day. With mes false and dia
    // true this order ends with both on; the reverse would end with both off.
    conf.setSepararPorMes(s.mes);
    conf.setSepararPorDia(s.dia);
    conf.AdicionarLiteral = s.literal;
}

}  // namespace

TEST(FolderRule, EachCombinationOfSwitches) {
    test::TempDir dir;
    const std::string base = dir.str() + "base";
    const DateTime date = DateTime::FromDate(2024, 3, 5);
    struct Case {
        Switches s;
        std::string tail;  // what follows the base folder
    };
    // The month's form depends on the year switch: without it the folder is 202403, below a year
    // folder it is 03.
    const Case cases[] = {
        {{false, false, false, false, false, false, false}, ""},
        {{true, false, false, false, false, false, false}, "/11222333000181"},
        {{false, true, false, false, false, false, false}, "/110042490114"},
        {{false, false, true, false, false, false, false}, "/NFe"},
        {{false, false, false, true, false, false, false}, "/2024"},
        {{false, false, false, false, true, false, false}, "/202403"},
        {{false, false, false, false, true, true, false}, "/202403/05"},
        {{false, false, false, true, true, false, false}, "/2024/03"},
        {{false, false, false, true, true, true, false}, "/2024/03/05"},
        {{false, false, false, true, false, true, false}, "/2024/03/05"},  // the day turns the month on
        {{false, false, false, false, false, false, true}, "/Lit"},
        {{true, true, true, true, true, true, true}, "/11222333000181/110042490114/NFe/2024/03/05/Lit"},
        {{true, false, true, false, true, false, true}, "/11222333000181/NFe/202403/Lit"},
        {{false, true, false, true, false, false, true}, "/110042490114/2024/Lit"},
    };
    for (const auto& c : cases) {
        // A fresh object is needed per case, since a reused one would keep the folder order of the
        // case before.
        TArquivosConf conf;
        Apply(conf, c.s);
        const std::string folder = conf.GetPath(base, "Lit", "NFe", date, "110.042.490.114", "11.222.333/0001-81");
        EXPECT_EQ(folder, base + c.tail);
        // Nothing in the test creates the folder, so GetPath has to.
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
}

TEST(FolderRule, OrderIsBuiltOnceFromTheFlags) {
    test::TempDir dir;
    TArquivosConf conf;
    conf.SepararPorCNPJ = true;
    const DateTime date = DateTime::FromDate(2024, 3, 5);
    EXPECT_EQ(conf.GetPath(dir.str(), "", "NFe", date, "", "11222333000181"), dir.str() + "11222333000181");
    // This has no effect yet: the first call filled OrdenacaoPath, and a filled order is used
    // without looking at the flags again.
    conf.SepararPorModelo = true;
    EXPECT_EQ(conf.GetPath(dir.str(), "", "NFe", date, "", "11222333000181"), dir.str() + "11222333000181");
    conf.OrdenacaoPath.clear();
    EXPECT_EQ(conf.GetPath(dir.str(), "", "NFe", date, "", "11222333000181"), dir.str() + "11222333000181/NFe");
    // An order set by hand is followed as it stands.
    conf.OrdenacaoPath = {opModelo, opNenhum, opCNPJ};
    // opNenhum adds no folder and does not end the list, so the opCNPJ after it still counts.
    EXPECT_EQ(conf.GetPath(dir.str(), "", "NFe", date, "", "11222333000181"), dir.str() + "NFe/11222333000181");
}

TEST(FolderRule, CnpjFallsBackToTheCertificateAndModelToTheComponent) {
    test::TempDir dir;
    TArquivosConf conf;
    conf.SepararPorCNPJ = true;
    conf.SepararPorModelo = true;
    // With neither an argument nor a callback to supply them, both parts are skipped and the base
    // only gains a closing slash.
    EXPECT_EQ(conf.GetPath(dir.str() + "a", "", "", DateTime(), "", ""), dir.str() + "a/");
    conf.CertificateCNPJ = [] { return std::string("11.222.333/0001-81"); };
    conf.ComponentModelName = [] { return std::string("NFCe"); };
    EXPECT_EQ(conf.GetPath(dir.str() + "a", "", "", DateTime(), "", ""), dir.str() + "a/11222333000181/NFCe");
    EXPECT_EQ(conf.GetPath(dir.str() + "a", "", "NFe", DateTime(), "", "99888777000166"),
              dir.str() + "a/99888777000166/NFe");
}

TEST(FolderRule, LiteralIsNotRepeated) {
    test::TempDir dir;
    TArquivosConfNFe conf;
    conf.AdicionarLiteral = true;
    // The literal Evento is added only when the base does not already end in it, with or without a
    // closing slash.
    conf.PathEvento = dir.str() + "Evento";
    EXPECT_EQ(conf.GetPathEvento("Cancelamento", "", "", DateTime()), dir.str() + "Evento/Cancelamento");
    conf.PathEvento = dir.str() + "Evento/";
    EXPECT_EQ(conf.GetPathEvento("CCe", "", "", DateTime()), dir.str() + "Evento/CCe");
    conf.PathEvento = dir.str() + "x";
    EXPECT_EQ(conf.GetPathEvento("CCe", "", "", DateTime()), dir.str() + "x/Evento/CCe");
}

TEST(FolderRule, DocumentFolders) {
    test::TempDir dir;
    TArquivosConfNFe conf;
    conf.setPathSalvar(dir.str() + "salvar");
    conf.SepararPorModelo = true;
    conf.setSepararPorMes(true);
    const DateTime date = DateTime::FromDate(2024, 3, 5);
    // An empty note folder falls back to PathSalvar.
    EXPECT_EQ(conf.PathSalvar(), dir.str() + "salvar/");
    EXPECT_EQ(conf.GetPathNFe(date, "", "", 65), dir.str() + "salvar/NFCe/202403");
    EXPECT_EQ(conf.GetPathNFe(date, "", "", 55), dir.str() + "salvar/NFe/202403");
    // Code 0 gives NFe while no component name is available; once the callback is set, both 0 and
    // 57 take the name it returns.
    EXPECT_EQ(conf.GetPathNFe(date, "", "", 0), dir.str() + "salvar/NFe/202403");
    conf.ComponentModelName = [] { return std::string("NFCe"); };
    EXPECT_EQ(conf.GetPathNFe(date, "", "", 0), dir.str() + "salvar/NFCe/202403");
    EXPECT_EQ(conf.GetPathNFe(date, "", "", 57), dir.str() + "salvar/NFCe/202403");

    TArquivosConfNFe inu;
    inu.PathInu = dir.str() + "inu";
    inu.AdicionarLiteral = true;
    // The lower-case inu does not count as the literal Inu, which is still appended.
    EXPECT_EQ(inu.GetPathInu("", ""), dir.str() + "inu/Inu");

    TArquivosConf down;
    down.setPathSalvar(dir.str() + "s");
    down.AdicionarLiteral = true;
    down.DownloadDFe.SepararPorNome = true;
    // The ç, the ã, the blank and the dot are dropped, which turns Ação Ltda. into AoLtda.
    EXPECT_EQ(down.GetPathDownload("Ação Ltda.", "", "", date), dir.str() + "s/AoLtda/Down");
    EXPECT_EQ(down.DownloadDFe.PathDownload, dir.str() + "s/");
    EXPECT_EQ(down.GetPathDownloadEvento("CCe", "", "", "", date), dir.str() + "s/Evento/CCe");
}

TEST(FolderRule, MonthAndDaySwitchesGoTogether) {
    TArquivosConf conf;
    conf.setSepararPorDia(true);
    EXPECT_TRUE(conf.SepararPorMes());
    conf.setSepararPorMes(false);
    EXPECT_FALSE(conf.SepararPorDia());
}
