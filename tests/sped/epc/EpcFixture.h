#pragma once
// A generator writing into a folder of its own with a fixed today, the
// content checks it reports kept, and the file read back by an outside judge.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sped/epc/SPEDPisCofins.h"
#include "support/SpedRecount.h"
#include "support/TempDir.h"

namespace qk::sped::epc {

using test::TempDir;
using Strings = std::vector<std::string>;

struct Epc : ::testing::Test {
    TempDir dir;
    TQkSPEDPisCofins sped;
    Strings errors;

    void SetUp() override {
        sped.setPath(dir.str());
        sped.setArquivo("epc.txt");
        sped.setOnError([this](const std::string& m) { errors.push_back(m); });
        sped.Today = [] { return DateTime::FromDate(2026, 12, 15); };
    }
    void Period(int y, int m) {
        sped.SetDT_INI(DateTime::FromDate(y, m, 1));
        sped.SetDT_FIN(DateTime::FromDate(y, m, DateTime::DaysInMonth(y, m)));
    }
    // An entity with its establishment, as every filled file has.
    void Company(TQkCodVer version = TQkCodVer::v006) {
        TRegistro0000& r = sped.Bloco_0.Registro0000;
        r.COD_VER = version;
        r.NOME = "COMÉRCIO DE AÇÚCAR LTDA";
        r.CNPJ = "11222333000181";
        r.UF = "RS";
        r.COD_MUN = 4314902;
        r.IND_ATIV = TQkIndAtiv::indAtivComercio;
        TRegistro0140& e = sped.Bloco_0.AddRegistro0140();
        e.COD_EST = "1";
        e.NOME = r.NOME;
        e.CNPJ = r.CNPJ;
        e.UF = r.UF;
        e.COD_MUN = r.COD_MUN;
    }
    std::filesystem::path File() const { return dir / "epc.txt"; }
    Strings Codes() const {
        Strings codes;
        for (const std::string& line : test::SpedLines(File())) codes.push_back(line.substr(1, 4));
        return codes;
    }
    static std::string Field(const std::string& line, int n) {
        std::size_t from = 1;
        for (int i = 1; i < n; ++i) from = line.find('|', from) + 1;
        return line.substr(from, line.find('|', from) - from);
    }
    Strings Lines(const std::string& prefix) const {
        Strings lines;
        for (const std::string& line : test::SpedLines(File()))
            if (line.rfind("|" + prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
    // Generates and has the judge recount the file.
    void Generate() {
        sped.GenerateFile();
        EXPECT_EQ(test::SpedRecount(File()), Strings{});
    }
};

}  // namespace qk::sped::epc
