#pragma once
#include <filesystem>
#include <string>

namespace qk::app {

// Values the installation sets rather than the program: they live in
// "Instalacao.ini" beside the executable, section INSTALACAO.
struct Installation {
    std::string DefaultDatabasePassword;  // SENHA_BD_PADRAO

    static Installation Load(const std::filesystem::path& programFolder);
};

}  // namespace qk::app
