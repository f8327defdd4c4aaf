#pragma once
// The validating XML writer of every fiscal text (documents and messages).
// Elements are appended to one growing text in the order they are written;
// each field is formatted by its type code and checked against its size and
// occurrence, and a failed check adds one alert line instead of stopping.
// Optionally the same calls fill a pipe-separated TXT rendering driven by a
// layout list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk {

// Field type codes 0 to 21; the reader reads an element with the code its
// writer used.
enum class TipoCampo : std::uint8_t {
    Texto = 0,             // text, trimmed
    Inteiro = 1,           // 32-bit integer
    Data = 2,              // yyyy-mm-dd
    DataHora = 3,          // yyyy-mm-ddThh:nn:ss
    Digitos = 4,           // text of digits only
    Dec2 = 5,              // decimals with 2 places
    Dec3 = 6,
    Dec4 = 7,
    Dec5 = 8,
    Dec6 = 9,
    Dec7 = 10,
    Dec8 = 11,
    Dec10 = 12,
    Hora = 13,             // hh:nn:ss
    DataCompacta = 14,     // yyyymmdd
    HoraCompacta = 15,     // hhnnss
    DataBrasil = 16,       // dd/mm/yyyy
    DataHoraCompacta = 17, // yyyymmddhhnnss
    Logico = 18,           // true / false
    TextoBruto = 19,       // text, not trimmed
    TextoZeros = 20,       // text, left-filled with zeros to the minimum
    Inteiro64 = 21,        // 64-bit integer
};

// The value handed to WriteField: each type code reads the kind it needs.
// Texts are not copied; the value lives for the call only.
class FieldValue {
public:
    enum class Kind : std::uint8_t { Text, Integer, Float, Fixed, Date, Boolean };

    FieldValue(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FieldValue(const std::string& v) : kind_(Kind::Text), text_(v) {}
    FieldValue(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    FieldValue(int v) : kind_(Kind::Integer), int_(v) {}
    FieldValue(std::int64_t v) : kind_(Kind::Integer), int_(v) {}
    FieldValue(double v) : kind_(Kind::Float), float_(v) {}
    FieldValue(Money v) : kind_(Kind::Fixed), fixed_(v) {}
    FieldValue(const DateTime& v) : kind_(Kind::Date), date_(v) {}
    FieldValue(bool v) : kind_(Kind::Boolean), bool_(v) {}

    Kind kind() const { return kind_; }
    std::string_view text() const { return text_; }
    std::int64_t integer() const { return int_; }
    double floating() const { return float_; }
    Money fixed() const { return fixed_; }
    const DateTime& date() const { return date_; }
    bool boolean() const { return bool_; }

    // The value as plain text: the text itself, numbers with "." as point,
    // dates as yyyy-mm-ddThh:nn:ss.
    std::string AsText() const;

private:
    Kind kind_;
    std::string_view text_;
    std::int64_t int_ = 0;
    double float_ = 0;
    Money fixed_;
    DateTime date_;
    bool bool_ = false;
};

// A date the writers treat as not set: the empty value or 30/12/1899 00:00.
bool IsUnsetDate(const DateTime& d);

class TGeradorOpcoes {
public:
    char DecimalChar = '.';
    bool SomenteValidar = false;  // check and alert, write nothing
    bool IdentarXML = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    int TamanhoIdentacao = 3;
    bool SuprimirDecimais = false;
    bool TagVaziaNoFormatoResumido = true;
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    std::string QuebraLinha;

    int NivelIdentacao = 0;  // raised and lowered by the groups
};

class TGerador {
public:
    TGerador();

    std::string ArquivoFormatoXML;
    std::string ArquivoFormatoTXT;
    std::vector<std::string> LayoutArquivoTXT;  // empty: no TXT
    std::vector<std::string> ListaDeAlertas;
    std::string IDNivel;
    TGeradorOpcoes Opcoes;
    std::string Prefixo;

    std::string TagNivel;            // the open groups, for the alerts
    std::string ListaTagsSemNivel;   // "|"-separated prefixes kept out of TagNivel
    std::string ListaTagsDiminuiNivel;

    // A start tag, or an end tag when `tag` begins with "/"; the text may carry
    // attributes after the name.
    void WriteGroup(std::string_view tag, std::string_view id = {}, bool countsAsLevel = true);
    // Occurrence 1: required; 0: optional; negative: neither checked nor written.
    void WriteField(TipoCampo tipo, std::string_view id, std::string_view tag, int minSize, int maxSize,
                    int occurrence, const FieldValue& value, std::string_view description = {},
                    bool escape = true, std::string_view attribute = {});
    void WriteCNPJCPFField(std::string_view cnpjId, std::string_view cpfId, std::string_view value, bool required,
                           bool zeroFill = true);
    void WriteCNPJField(std::string_view id, std::string_view value, bool required, int countryCode = 1058);
    void WriteAlert(std::string_view id, std::string_view tag, std::string_view message,
                    std::string_view description = {});
    void WriteRawText(std::string_view text);

    void OpenTXTRecord(std::string_view id);
    void FillTXTField(std::string_view tag, std::string_view value);
    void FinishTXT(std::string_view documentId);

    // Two text writers must not share one options object or one buffer.
    TGerador(const TGerador&) = delete;
    TGerador& operator=(const TGerador&) = delete;

private:
    void Indent();
    void EndLine();
};

// The standard alert messages.
namespace GeradorMsg {
inline constexpr std::string_view NenhumValor = "Nenhum valor informado";
inline constexpr std::string_view TamanhoMenor = "Tamanho menor que o mínimo permitido";
inline constexpr std::string_view TamanhoMaior = "Tamanho maior que o máximo permitido";
inline constexpr std::string_view ConteudoInvalido = "Conteúdo inválido";
inline constexpr std::string_view CnpjAlfanumerico =
    "CNPJ alfanumérico: seus dígitos verificadores não são conferidos nesta versão";
inline constexpr std::string_view OcorrenciasMaior = "Número de ocorrências maior que o máximo permitido - Máximo ";
}  // namespace GeradorMsg

}  // namespace qk
