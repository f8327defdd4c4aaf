#pragma once
#include <filesystem>
#include <string>

namespace qk::app {

// Values the installation sets rather than the program: they live in
// "Instalacao.ini" beside the executable, section INSTALACAO.
struct Installation {
    std::string DefaultDatabasePassword;  // SENHA_BD_PADRAO
    // Base address (HTTPS) of the version text and the update archive.
    std::string UpdateAddress;  // ENDERECO_ATUALIZACAO
    // PEM public key that signs the updates; a relative path is taken from
    // the program folder.
    std::filesystem::path UpdatePublicKey;  // CHAVE_PUBLICA_ATUALIZACAO

    static Installation Load(const std::filesystem::path& programFolder);
};

}  // namespace qk::app
