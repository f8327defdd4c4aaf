// A CNAB 400 or 240 return file as the user reads it (the file path), with
// the layout of every bank.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "boleto/Boleto.h"
#include "fuzz/FuzzInput.h"

namespace fs = std::filesystem;
using qk::boleto::TQkTipoCobranca;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path file = fs::temp_directory_path() / ("qk-fuzz-retorno-" + std::to_string(::getpid()) + ".ret");
    const std::string text = qk::fuzz::Text(data, size);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    for (int bank = static_cast<int>(TQkTipoCobranca::cobBancoDoBrasil); bank <= static_cast<int>(TQkTipoCobranca::cobBS2);
         ++bank) {
        qk::boleto::TQkBoleto boleto;
        qk::fuzz::Refusing([&] {
            boleto.Banco().SetTipoCobranca(static_cast<TQkTipoCobranca>(bank));
            boleto.LeCedenteRetorno = true;
            boleto.LerRetorno(file);
        });
    }
    fs::remove(file);
    return 0;
}
