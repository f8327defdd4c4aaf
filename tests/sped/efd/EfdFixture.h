#pragma once
// A generator writing into a folder of its own, with the content checks it
// reports kept, and the file read back by an outside judge.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "sped/efd/SPEDFiscal.h"
#include "support/SpedRecount.h"
#include "support/TempDir.h"

namespace qk::sped::efd {

using test::TempDir;
using Strings = std::vector<std::string>;

struct Efd : ::testing::Test {
    TempDir dir;
    TQkSPEDFiscal sped;
    Strings errors;

    void SetUp() override {
        sped.setPath(dir.str());
        sped.setArquivo("efd.txt");
        sped.setOnError([this](const std::string& m) { errors.push_back(m); });
    }
    void Period(int y, int m) {
        sped.SetDT_INI(DateTime::FromDate(y, m, 1));
        sped.SetDT_FIN(DateTime::FromDate(y, m, DateTime::DaysInMonth(y, m)));
    }
    void Company() {
        TRegistro0000& r = sped.Bloco_0.Registro0000;
        r.COD_VER = TQkVersao::v016;
        r.NOME = "COMÉRCIO DE AÇÚCAR LTDA";
        r.CNPJ = "11222333000181";
        r.UF = "RS";
        r.IE = "2243658792";
        r.COD_MUN = 4314902;
        r.IND_PERFIL = TQkIndPerfil::B;
        r.IND_ATIV = 1;
    }
    std::filesystem::path File() const { return dir / "efd.txt"; }
    // The register codes of the file's lines, in order.
    Strings Codes() const {
        Strings codes;
        for (const std::string& line : test::SpedLines(File())) codes.push_back(line.substr(1, 4));
        return codes;
    }
    // Field n of a line, REG being field 1.
    static std::string Field(const std::string& line, int n) {
        std::size_t from = 1;
        for (int i = 1; i < n; ++i) from = line.find('|', from) + 1;
        return line.substr(from, line.find('|', from) - from);
    }
    static std::size_t FieldCount(const std::string& line) {
        return static_cast<std::size_t>(std::count(line.begin(), line.end(), '|')) - 1;
    }
    // The lines of the file whose code starts with `prefix`.
    Strings Lines(const std::string& prefix) const {
        Strings lines;
        for (const std::string& line : test::SpedLines(File()))
            if (line.rfind("|" + prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
};

}  // namespace qk::sped::efd
