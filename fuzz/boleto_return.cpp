// A CNAB 400 or 240 return file as the user reads it (the file path), with
// the layout of every bank, for a beneficiary such as a shop registers (the
// banks' return fixtures' own), so that each bank reaches its detail reader.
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
            qk::boleto::TQkCedente& c = boleto.Cedente();
            c.SetAgencia("123");
            c.AgenciaDigito = "4";
            c.SetConta("12345");
            c.ContaDigito = "6";
            c.CodigoCedente = "123456789";
            c.Convenio = "1234";
            boleto.LerRetorno(file);
        });
    }
    fs::remove(file);
    return 0;
}
