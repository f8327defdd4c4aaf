#pragma once
// The banks every layout test runs over, one card per bank, and what those
// tests share: a bank's test beneficiary, its folder, its files. A bank adds
// its folder tests/boleto/banks/<the folder of its source>/ with its card
// (Card.cpp), fixtures and goldens, never a shared test file.

#include "CnabRecount.h"
#include "boleto/BancoRow.h"
#include "boleto/Boleto.h"

#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace qk::test::banks {

using boleto::TQkBoleto;
using boleto::TQkCedente;
using boleto::TQkLayoutRemessa;
using boleto::TQkTipoCobranca;
using boleto::TQkTitulo;

// Cresol SC/RS collects as bank 237 and has no number of its own: its rows name it by this key.
constexpr int kCresolSCRS = -237;
TQkTipoCobranca TipoDoBanco(int numero);

constexpr auto c400 = TQkLayoutRemessa::c400;
constexpr auto c240 = TQkLayoutRemessa::c240;
using OK = boleto::OccurrenceKind;

// The places a bank's marked rows carry each setting in (code, convênio, transmission code, modalidade,
// operação, posto), the fewest of them, 0 where none does: written from the bank's own layout.
using Larguras = std::array<int, 6>;
// Where the bank's barcode (its free field) carries the beneficiary's agency, account (with its digit
// where the bank keys them together) and settings, from its barcode rule.
struct LugaresNoCampoLivre {
    int agencia = 0, conta = 0;
    bool comDigito = false;
    Larguras campos{};
};

// A species and the code a bank's detail writes for it.
using EspecieCodigo = std::pair<const char*, const char*>;
// The species a layout of the bank codes, from its layout: the record of a title (1, the CNAB 400
// detail; 2, the segment P), the places of the code and each species with its code; none listed,
// the layout carries no species. A layout the bank writes is listed (record not 0).
struct EspeciesEsperadas {
    int record = 0, from = 0, to = 0;
    std::vector<EspecieCodigo> codigos{};
};
// The species lists several banks code alike, inline so that each card's copy is made after them.
// the segment P's species of the FEBRABAN layout, which Bradesco and Caixa follow
inline const std::vector<EspecieCodigo> kEspeciesFebraban240 = {
    {"CH", "01"}, {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NCC", "08"},
    {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"}, {"NPR", "13"}, {"TM", "14"}, {"TS", "15"}, {"NS", "16"},
    {"RC", "17"}, {"FAT", "18"}, {"ND", "19"}, {"AP", "20"}, {"ME", "21"}, {"PC", "22"}, {"NF", "23"}, {"DD", "24"},
    {"CPR", "25"}};
// the base CNAB 400 detail's (148-149), which Bradesco and MoneyPlus write
inline const std::vector<EspecieCodigo> kEspeciesBase400 = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"}, {"LC", "10"}, {"ND", "11"}, {"DS", "12"},
    {"OU", "99"}};
inline const std::vector<EspecieCodigo> kEspeciesSantander400 = {
    {"DM", "01"}, {"DS", "06"}, {"NP", "02"}, {"RC", "05"}, {"NS", "03"}, {"LC", "07"}, {"BDP", "08"}, {"BCC", "19"}};
inline const std::vector<EspecieCodigo> kEspeciesSantander240 = {
    {"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"}, {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"}};
inline const std::vector<EspecieCodigo> kEspeciesUniprime = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"}, {"LC", "10"}, {"ND", "11"}, {"DS", "12"},
    {"Outros", "99"}};
inline const std::vector<EspecieCodigo> kEspeciesCresol400 = {
    {"CH", "01"}, {"DM", "02"}, {"DS", "04"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"}, {"RC", "17"}, {"ND", "19"},
    {"WR", "26"}, {"DE", "27"}, {"DAM", "28"}, {"DU", "29"}, {"EC", "30"}, {"OU", "99"}};

// Where the bank's outputs of a layout carry a check digit "X" typed at the form: `caso` for every layout
// the bank writes; the output that carries no X, where the form refuses it (none: taken); the records
// (0 the header) and places it is written at where taken; the bank's own words where it refuses it.
struct LugarDoDigito {
    int registro, pos;
};
struct DigitoXEsperado {
    bool caso = false;
    const char* semX = nullptr;
    std::vector<LugarDoDigito> lugares{};
    const char* recusa = nullptr;
};
inline constexpr const char* kBarras = "o código de barras";
inline constexpr const char* kR400 = "a remessa CNAB 400";
inline constexpr const char* kR240 = "a remessa CNAB 240";
// the account digit of the CNAB 240 headers (71, 72) and segment P (36)
inline const std::vector<LugarDoDigito> kContaXFebraban240 = {{0, 71}, {1, 72}, {2, 36}};
// the account digit of Bradesco's detail (37) and the common message record (382)
inline const std::vector<LugarDoDigito> kContaXBradesco400 = {{1, 37}, {2, 382}};
// the account digit of Santander's detail and its message records (385)
inline const std::vector<LugarDoDigito> kContaXSantander400 = {{1, 385}, {2, 385}, {3, 385}};
// the agency digit of the CNAB 240 headers (58, 59) and segment P (23)
inline const std::vector<LugarDoDigito> kAgenciaXFebraban240 = {{0, 58}, {1, 59}, {2, 23}};
// the agency digit of the convênio banks' CNAB 400 header (31) and detail (22)
inline const std::vector<LugarDoDigito> kAgenciaXConvenio400 = {{0, 31}, {1, 22}};
// Sicredi's form takes the agency digit as the posto
inline constexpr const char* kPostoSicredi = "O Posto do Sicredi deve ter só dígitos.";

// Where a fixture return carries each of the beneficiary's fields, which a reading that changes anything
// else is refused for: the field, the line (1 the header, 2 the second line), position and size, and a
// second piece where one follows the first.
enum class Dado { nome, tipo, documento, codigo, agencia, agenciaDigito, conta, contaDigito, convenio };
struct Leva {
    Dado campo;
    int linha, pos, tam, pos2 = 0, tam2 = 0;
};
struct RetornoDoCartao {
    const char* arquivo;
    std::vector<Leva> levas;
};
// The places several banks' returns share.
// the CNAB 400 base: header 27-46 the code, 47-76 the name; first detail 2-3 the kind, 4-17 the document,
// 26-29 the agency, 30-36 the account and 37 its digit
inline const std::vector<Leva> kLevasBase400{{Dado::codigo, 1, 27, 20}, {Dado::nome, 1, 47, 30},
    {Dado::tipo, 2, 2, 2}, {Dado::documento, 2, 4, 14}, {Dado::agencia, 2, 26, 4}, {Dado::conta, 2, 30, 7},
    {Dado::contaDigito, 2, 37, 1}};
// the CNAB 240 base: file header 18 the kind, 19-32 the document, 33-52 the convênio, 53-57 the agency and 58
// its digit, 59-70 the account and 71 its digit, 73-102 the name
inline const std::vector<Leva> kLevasBase240{{Dado::tipo, 1, 18, 1}, {Dado::documento, 1, 19, 14},
    {Dado::convenio, 1, 33, 20}, {Dado::agencia, 1, 53, 5}, {Dado::agenciaDigito, 1, 58, 1}, {Dado::conta, 1, 59, 12},
    {Dado::contaDigito, 1, 71, 1}, {Dado::nome, 1, 73, 30}};
// header 27-30 the agency, 31 its digit, 32-39 the account, 40 its digit, 41-46 the code and convênio
inline const std::vector<Leva> kLevasConvenio6{{Dado::agencia, 1, 27, 4}, {Dado::agenciaDigito, 1, 31, 1},
    {Dado::conta, 1, 32, 8}, {Dado::contaDigito, 1, 40, 1}, {Dado::codigo, 1, 41, 6}, {Dado::convenio, 1, 41, 6},
    {Dado::nome, 1, 47, 30}};
// header 109-117 the code; detail 18-21 the agency, 22-29 and 384 the account, 385 its digit
inline const std::vector<Leva> kLevasSantander400{{Dado::codigo, 1, 109, 9}, {Dado::nome, 1, 47, 30},
    {Dado::tipo, 2, 2, 2}, {Dado::documento, 2, 4, 14}, {Dado::agencia, 2, 18, 4}, {Dado::conta, 2, 22, 8, 384, 1},
    {Dado::contaDigito, 2, 385, 1}};
// the detail's agency of five from 25
inline const std::vector<Leva> kLevasCresol400{{Dado::nome, 1, 47, 30}, {Dado::tipo, 2, 2, 2},
    {Dado::documento, 2, 4, 14}, {Dado::agencia, 2, 25, 5}, {Dado::conta, 2, 30, 7}, {Dado::contaDigito, 2, 37, 1}};
// header 27-46 the code, 47-76 the name; the detail the document
inline const std::vector<Leva> kLevasCodigo400{{Dado::codigo, 1, 27, 20}, {Dado::nome, 1, 47, 30},
    {Dado::tipo, 2, 2, 2}, {Dado::documento, 2, 4, 14}};
// A list without some fields, and with some more.
std::vector<Leva> Sem(std::vector<Leva> v, std::initializer_list<Dado> fora);
std::vector<Leva> Com(std::vector<Leva> v, std::initializer_list<Leva> mais);

struct BankCase {
    int numero;
    void (*configure)(TQkCedente&);
    const char* carteira;
    // the layouts the bank writes and reads
    bool remessa400, remessa240, retorno400, retorno240;
    // what the bank needs of a title beyond the test's fields
    void (*prepare)(TQkTitulo&) = nullptr;
    // the refusal of another bank's return, when the bank words it its own way (else the engine's)
    std::string (*outroBanco)(const std::string& arquivo, bool c240) = nullptr;
    // the words that refuse a barcode the bank's rule cannot build yet (and so its remittance), or none
    const char* semCodigoBarras = nullptr;
    // where its CNAB 400 remittance departs from the standard frame
    qk::test::Cnab400Shape forma400{};
    // the refusal of a CNAB 240 file by a bank that writes none, where its layout words it its own way
    const char* recusa240 = nullptr;
    // the bank number its files write, where not the card's (the files are another bank's)
    int numeroDosArquivos = 0;
    // the places its CNAB 240 and CNAB 400 records and its CNAB 400 return reader carry each setting in
    Larguras lugares240{}, lugares400{}, lugaresRetorno400{};
    LugaresNoCampoLivre campoLivre{};
    // the species each layout it writes codes
    EspeciesEsperadas especies400{}, especies240{};
    // where each layout carries an account's and an agency's check digit X
    DigitoXEsperado contaX400{}, contaX240{}, agenciaX400{}, agenciaX240{};
    // each fixture return of its folder and where it carries the beneficiary's fields
    std::vector<RetornoDoCartao> retornos{};
    // the settings whose maximum the bank keeps by hand, each for a place no marked row declares
    std::vector<boleto::CampoBanco> maximosProprios{};
    // its folder of tests/boleto/banks, set from the list of cards
    const char* pasta = nullptr;
};

// A bank's card as the folders list it (Cards.cmake): its folder and its case.
struct BankCard {
    const char* pasta;
    const BankCase* caso;
};
std::span<const BankCard> Cards();

// Every bank's case, in the order of the folders.
std::span<const BankCase> Banks();
// The card of the bank class a factory row builds, or none.
const BankCase* CardOf(const boleto::BancoRow& row);
const BankCase& BankOf(int numero);

// The test beneficiaries of the banks that need more than qk::test::FillCedente.
void SicrediCedente(TQkCedente& c);
void SicrediTitulo(TQkTitulo& t);
void HsbcTitulo(TQkTitulo& t);
void CaixaCedente(TQkCedente& c);
void FillCedenteBB(TQkCedente& c);
void FillCedenteAmazonia(TQkCedente& c);
void SicoobCedente(TQkCedente& c);
void BaneseCedente(TQkCedente& c);
void BaneseCedente240(TQkCedente& c);
void ConvenioCedente240(TQkCedente& c);
void SantanderCedente(TQkCedente& c);
void DaycovalCedente(TQkCedente& c);
void ABCCedente(TQkCedente& c);
void CredisisCedente(TQkCedente& c);
void CresolSCRSCedente(TQkCedente& c);
void HsbcCedente(TQkCedente& c);
void BrbCedente(TQkCedente& c);

std::string Slurp(const std::filesystem::path& p);
// The lines of a fixture that are not comments.
std::vector<std::string> Lines(const std::filesystem::path& p);
// A text's lines without their CR, trailing empty lines dropped.
std::vector<std::string> RecordsOf(const std::string& text);
// A fixture's records with some of them changed, written as a file of its own.
std::filesystem::path RetornoAlterado(const std::filesystem::path& fixture, const std::filesystem::path& saida,
                                      const std::function<void(std::vector<std::string>&)>& change);

// A boleto of the bank with its test beneficiary.
void SetUpBank(TQkBoleto& b, int numero);
// The test's title i of the bank: nosso número 100 + i, due 15/12/2026 and 37 days
// more each, 1.234,50 times i + 1, document NF-i, and what the bank needs beyond.
TQkTitulo& AddBankTitle(TQkBoleto& b, const BankCase& bank, int i);
TQkLayoutRemessa LayoutDoArquivo(const std::string& arquivo);
std::filesystem::path BankDir(int numero);
// A golden file of the bank's folder against the text made now (rewritten instead, and the test
// skipped, under QK_ESCREVER_GOLDENS=1), the first lines that differ named with the bank's folder.
// `escreve` false: a second text judged by the same golden, never written to it.
void ComparaComGolden(const BankCase& bank, const std::string& arquivo, const std::string& atual, bool escreve = true);
// The refusal of a CNAB 240 file by a bank that has none: the newer layouts word it their own way.
std::string Cnab240Recusado(int numero);

} // namespace qk::test::banks
