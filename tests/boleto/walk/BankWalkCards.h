#pragma once
// What the walk through the bank form and the remittance screen knows of each bank, written from
// the bank's layouts: one card a bank, tests/boleto/banks/<its folder>/Walk.cpp, listed from the
// folders when the build is made (tests/boleto/banks/Cards.cmake).

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qk::test::walk {

// What a shop would type for a bank beyond branch 123-4, account 12345-6 and code 123456789.
struct Ajuste {
    int numero;
    std::vector<std::pair<std::string, std::string>> colunas;
};
inline const std::vector<std::pair<std::string, std::string>> kAjusteSantander = {
    {"CODIGO_TRANSMISSAO", "123400001234567"}, {"CEDENTE_CODIGO", "1234567"}, {"MODALIDADE", "101"},
    {"CODIGO_CARTEIRA", "101"}};

// Where each bank's free field (barcode 20-44) carries what the walk types for it, written from the
// bank's layout: the places within the 25 and the digits there. The nosso número and the check digits
// are left out; what a bank carries of a value only in part says which part.
struct Trecho {
    int de, ate;
    const char* digitos;
    const char* campo;
};
struct CampoLivreDoBanco {
    int numero;
    std::vector<Trecho> trechos;
    const char* abre = nullptr; // the bank the barcode opens with, where it is another's
};
inline const std::vector<Trecho> kBradescoLivre = {
    {1, 4, "0123", "agência"}, {5, 6, "09", "carteira"}, {18, 24, "0012345", "conta"}, {25, 25, "0", "zero"}};
inline const std::vector<Trecho> kSantanderLivre = {
    {1, 1, "9", "fixo"}, {2, 8, "1234567", "código do beneficiário"}, {22, 22, "0", "IOF"}, {23, 25, "101", "modalidade"}};
inline const std::vector<Trecho> kUnicredLivre = {{1, 4, "0123", "agência"}, {5, 14, "0000123456", "conta e dígito"}};

// The widest value the bank form takes for a bank's setting, and what one digit more is told;
// where the bank's free field carries it, its places (1-25) and what they hold.
struct Largo {
    int banco;
    const char* coluna;
    std::string largo;   // distinct digits
    std::string recusa;  // the form's words for the widest with one digit more
    int de = 0, ate = 0; // the free field's places that carry it; 0: none
    std::string livre = {};
    bool impresso = true;               // the printed agency and code show it
    const char* foraDaRemessa = nullptr; // why the bank's records do not carry it
    const char* layout = nullptr;        // the layout chosen at the form, where not the bank's first
};

// Where each bank's own layout writes a setting: the record (CNAB 400 by its type at 1; CNAB 240
// "arquivo", "lote" or the detail's segment letter), its 1-based place and width, and its fill:
// '0' zero-filled on the left, ' ' blank-filled on the right. `valor` where the record holds more
// than the widest value typed (its check digit).
struct Lugar {
    const char* registro;
    int de, tam;
    char enche = '0';
    const char* valor = nullptr;
};
struct Posicoes {
    int banco;
    const char* layout;
    const char* coluna;
    std::vector<Lugar> lugares;
};

// What a BANCO row saved without the form (an old row, one an upgrade moved) holds that its bank
// cannot carry, beyond the widths above: the setting, the value, the words its refusal says and the
// layout chosen ("400", "240"; empty: every layout the bank writes). A setting a bank asks once it
// declares it gets its row here, as Santander's and Sofisa's blank modalidade, which their barcode
// carries; a title's espécie outside the list a bank's row declares for a layout is judged by the walk from
// that list, for every bank that declares one.
struct Guardado {
    int banco;
    const char* coluna;
    const char* valor;
    const char* palavras;
    const char* layout = "";
};

// Under which name the bank form asks a bank's beneficiary code (CEDENTE_CODIGO), as the bank's
// contract names it: none (nullptr) where no barcode, boleto, file or return check of the bank carries it.
struct CodigoDoBanco {
    int banco;
    const char* rotulo;
};
inline constexpr const char* kCodigoDoBeneficiario = "Código do Beneficiário";
inline constexpr const char* kCodigoDoCedente = "Código do Cedente";
inline constexpr const char* kCodigoDaEmpresa = "Código da Empresa";

struct WalkCard {
    std::vector<CodigoDoBanco> codigos{};
    std::vector<Ajuste> ajustes{};
    std::vector<CampoLivreDoBanco> camposLivres{};
    std::vector<Largo> largos{};
    std::vector<Posicoes> posicoes{};
    std::vector<Guardado> guardados{};
};
// Every bank's walk card, in the order of the folders.
std::span<const WalkCard* const> WalkCards();

} // namespace qk::test::walk
