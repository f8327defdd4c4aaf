/*
 * Writes a document as XML, field by field and group by group, and fills a text rendering beside
 * it when a TXT layout is loaded. Each field is turned into text by its type code, checked against
 * its size limits and appended; a failed check adds an alert to ListaDeAlertas and does not stop
 * the writing. WriteGroup keeps the path and indent level that later alerts and lines use, so
 * groups must be opened and closed in pairs. In the text rendering a group's id opens records, the
 * fields that follow fill their placeholders, and FinishTXT must run last to clean up.
 */
#include "dfe/runtime/Gerador.h"

#include <cmath>
#include <limits>
#include <set>

#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

constexpr std::string_view kDiaeresis = "\xC2\xA8";  // the TXT layout's placeholder mark

// Places of the decimal codes 5 to 12.
constexpr int kDecimalPlaces[] = {2, 3, 4, 5, 6, 7, 8, 10};

// Valid only for the decimal codes, which must stay contiguous and in the table's order: Dec2
// gives index 0 and so two places. An earlier code would read before the table, so WriteField
// needs a case of its own for each code that is not decimal.
int PlacesOf(TipoCampo t) { return kDecimalPlaces[static_cast<int>(t) - static_cast<int>(TipoCampo::Dec2)]; }

// A value that is no whole number, or does not convert, counts as 0 instead of being rounded.
std::int64_t IntegerOf(const FieldValue& v, bool wide) {
    std::int64_t result = 0;
    switch (v.kind()) {
        case FieldValue::Kind::Integer: result = v.integer(); break;
        case FieldValue::Kind::Text:
            if (!TryParseInt(v.text(), result)) result = 0;
            break;
        case FieldValue::Kind::Fixed:
            // Raw counts units of 1/Scale, so a remainder means a fraction: 12.00 gives 12, while
            // 12.50 gives 0.
            if (v.fixed().Raw() % Money::Scale == 0) result = v.fixed().Raw() / Money::Scale;
            break;
        case FieldValue::Kind::Float:
            // The bound stays just under the 64-bit limit of about 9.22e18, because casting a
            // double outside the range is undefined behaviour.
            if (std::isfinite(v.floating()) && v.floating() == std::trunc(v.floating()) &&
                std::fabs(v.floating()) < 9.2e18)
                result = static_cast<std::int64_t>(v.floating());
            break;
        case FieldValue::Kind::Boolean: result = v.boolean() ? 1 : 0; break;
        case FieldValue::Kind::Date: break;
    }
    // An overflow becomes 0 and is not cut to its low bits: 3000000000 in a 32-bit field gives 0.
    if (!wide && (result < std::numeric_limits<std::int32_t>::min() || result > std::numeric_limits<std::int32_t>::max()))
        result = 0;
    return result;
}

// The zero flag is taken from the value before rounding: 0.001 with two places prints as "0.00"
// yet is not zero, so an optional field still writes it.
struct DecimalText {
    std::string text;
    bool zero = true;
};

// Rounded half away from zero on the exact digits; a value that does not
// convert counts as 0.
DecimalText FormatDecimalField(const FieldValue& v, int places, bool suppressWhole) {
    DecimalText out;
    Money fixed;
    double floating = 0;
    bool useFixed = false;
    switch (v.kind()) {
        case FieldValue::Kind::Fixed: fixed = v.fixed(), useFixed = true; break;
        case FieldValue::Kind::Float: floating = std::isfinite(v.floating()) ? v.floating() : 0; break;
        case FieldValue::Kind::Integer: floating = static_cast<double>(v.integer()); break;
        case FieldValue::Kind::Text:
            if (!TryParseDecimal(v.text(), floating)) floating = 0;
            break;
        default: break;
    }
    if (useFixed) {
        out.zero = fixed.IsZero();
        // With suppressWhole a whole value loses its places and a fraction keeps all of them: at
        // two places 5 gives "5", and 5.5 gives "5.50".
        const bool whole = fixed.Raw() % Money::Scale == 0;
        out.text = FormatDecimal(fixed, suppressWhole && whole ? 0 : places);
    } else {
        out.zero = floating == 0;
        const bool whole = floating == std::trunc(floating);
        out.text = FormatDecimal(floating, suppressWhole && whole ? 0 : places);
    }
    return out;
}

// True when the filter would give the text back unchanged: printable ASCII
// without markup characters, line breaks or blanks to trim or collapse.
bool IsPlainXmlText(std::string_view text, bool collapseBlanks) {
    if (text.empty()) return true;
    if (text.front() == ' ' || text.back() == ' ') return false;
    char previous = 0;
    for (char c : text) {
        // The unsigned value makes the bytes of accented UTF-8 letters land above 0x7F; as plain
        // char they could be negative.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F) return false;
        if (c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return false;
        if (collapseBlanks && c == ' ' && previous == ' ') return false;
        previous = c;
    }
    return true;
}

// Trim, without the copy's cost when there is nothing to trim.
std::string Trimmed(std::string_view text) {
    // Tabs, line breaks and other control bytes count as blanks too.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    if (text.empty() || (!blank(text.front()) && !blank(text.back()))) return std::string(text);
    return Trim(text);
}

// The separating space is added here, so the attribute is passed without one; its text is written
// unescaped.
void AppendAttribute(std::string& out, std::string_view attribute) {
    if (attribute.empty()) return;
    out += ' ';
    out += attribute;
}

}  // namespace

// A date-time that falls on serial day 0 is unset whatever its time, so a bare time of day counts
// as no date.
bool IsUnsetDate(const DateTime& d) {
    static const DateTime zero = DateTime::FromSerial(0);
    return d.IsEmpty() || d.Date() == zero;
}

// --- FieldValue ----------------------------------------------------------------

std::string FieldValue::AsText() const {
    switch (kind_) {
        case Kind::Text: return std::string(text_);
        case Kind::Integer: return IntToStr(int_);
        case Kind::Float: return DecimalNumber::FromDouble(float_).ToPlainText();
        case Kind::Fixed: return fixed_.ToDecimal().ToPlainText();
        case Kind::Date: return date_.ToIso();
        case Kind::Boolean: return bool_ ? "True" : "False";
    }
    return {};
}

// --- TGerador --------------------------------------------------------------------

TGerador::TGerador() { ArquivoFormatoXML.reserve(4096); }

// The test for a positive level also keeps a negative one from turning into a huge size in the
// cast.
void TGerador::Indent() {
    if (Opcoes.IdentarXML && Opcoes.NivelIdentacao > 0)
        ArquivoFormatoXML.append(static_cast<std::size_t>(Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao), ' ');
}

void TGerador::EndLine() {
    if (Opcoes.IdentarXML) ArquivoFormatoXML += "\r\n";
}

// A blank message adds nothing. The path in TagNivel is read at the moment of the call, so an
// alert about a group's content must be raised while that group is still open.
void TGerador::WriteAlert(std::string_view id, std::string_view tag, std::string_view message,
                          std::string_view description) {
    if (Trim(message).empty()) return;
    std::string line = Replace(Opcoes.FormatoAlerta, "%TAGNIVEL%", TagNivel);
    line = Replace(line, "%TAG%", tag);
    line = Replace(line, "%ID%", id);
    line = Replace(line, "%MSG%", message);
    line = Replace(line, "%DESCRICAO%", Trim(description));
    ListaDeAlertas.push_back(std::move(line));
}

// The text goes in as it is, with no escaping, indent, line end or size check, so the caller must
// pass well-formed XML.
void TGerador::WriteRawText(std::string_view text) {
    if (!Opcoes.SomenteValidar) ArquivoFormatoXML += text;
}

// Handles opening and closing tags alike, told apart by a leading slash. In order it opens the TXT
// record, updates the path for alerts and adjusts the indent around the written tag.
void TGerador::WriteGroup(std::string_view tag, std::string_view id, bool countsAsLevel) {
    const bool end = !tag.empty() && tag.front() == '/';
    std::string t;
    t.reserve(tag.size() + Prefixo.size() + 1);
    // The prefix belongs after the slash: with the prefix "ns:", "/ide" becomes "/ns:ide".
    if (end) t += '/';
    t += Prefixo;
    t += end ? tag.substr(1) : tag;

    // This must come before the attribute is filled in, because FillTXTField works only on records
    // already added and on the id set here.
    OpenTXTRecord(id);
    if (!LayoutArquivoTXT.empty()) {
        // The tag's first attribute is also a TXT column: det nItem="1" fills the placeholder
        // NITEM with 1. Further attributes are not copied.
        const auto eq = t.find("=\"") != std::string::npos ? t.find("=\"") : t.find("= \"");
        if (eq != std::string::npos) {
            const auto blank = t.find(' ');
            const auto equals = blank == std::string::npos ? std::string::npos : t.find('=', blank);
            const auto q1 = t.find('"');
            const auto q2 = q1 == std::string::npos ? std::string::npos : t.find('"', q1 + 1);
            if (equals != std::string::npos && q2 != std::string::npos)
                FillTXTField(t.substr(blank + 1, equals - blank - 1), t.substr(q1 + 1, q2 - q1 - 1));
        }
    }

    if (!pcnAuxiliar::TextMatchesPipeList(t, ListaTagsSemNivel)) {
        if (!end) {
            TagNivel += '<';
            TagNivel += t;
            TagNivel += '>';
        } else {
            const std::string_view name = std::string_view(t).substr(1);
            // An opened det group carries its attribute in the path, so an exact "<det>" would not
            // be found. The path is cut at the first "<det" instead, which drops whatever was
            // nested below it; without a match it is emptied.
            if (name.starts_with("det")) {
                const auto at = TagNivel.find("<det");
                TagNivel.resize(at == std::string::npos ? 0 : at);
            } else {
                const std::string piece = "<" + std::string(name) + ">";
                if (const auto at = TagNivel.find(piece); at != std::string::npos) TagNivel.erase(at, piece.size());
            }
        }
    }

    // A closing tag lowers the level before it is written and an opening tag raises it afterwards,
    // so both stand at the same indent with their content one step deeper.
    if (countsAsLevel && end) --Opcoes.NivelIdentacao;
    if (pcnAuxiliar::TextMatchesPipeList(t, ListaTagsDiminuiNivel)) --Opcoes.NivelIdentacao;
    // When only validating, the path and level above are still kept up, because the alerts need
    // the path.
    if (!Opcoes.SomenteValidar) {
        Indent();
        ArquivoFormatoXML += '<';
        ArquivoFormatoXML += t;
        ArquivoFormatoXML += '>';
        EndLine();
    }
    if (countsAsLevel && !end) ++Opcoes.NivelIdentacao;
}

// A negative occurrence skips the field, 0 makes it optional and a positive one required. The type
// code decides the text and whether it counts as empty. An empty optional field leaves no element
// and gets no size check, while an empty required one is written as an empty tag.
void TGerador::WriteField(TipoCampo tipo, std::string_view idIn, std::string_view tagIn, int minSize, int maxSize,
                          int occurrence, const FieldValue& value, std::string_view description, bool escape,
                          std::string_view attributeIn) {
    if (occurrence < 0) return;
    const std::string id = Trimmed(idIn);
    const std::string tag = Prefixo.empty() ? Trimmed(tagIn) : Prefixo + Trimmed(tagIn);
    const std::string attribute = Trimmed(attributeIn);
    int min = static_cast<std::int16_t>(minSize);
    int max = static_cast<std::int16_t>(maxSize);
    const bool required = occurrence > 0;

    std::string text;
    bool empty = false;
    switch (tipo) {
        case TipoCampo::Texto:
        case TipoCampo::Digitos:
            text = value.kind() == FieldValue::Kind::Text ? Trimmed(value.text()) : Trim(value.AsText());
            empty = text.empty();
            // An empty optional field is simply left out.
            if (tipo == TipoCampo::Digitos && !pcnAuxiliar::IsNumeric(text) && (!empty || required))
                WriteAlert(id, tag, GeradorMsg::ConteudoInvalido, description);
            break;
        case TipoCampo::Inteiro:
        case TipoCampo::Inteiro64: {
            const std::int64_t n = IntegerOf(value, tipo == TipoCampo::Inteiro64);
            text = IntToStr(n);
            // Zero means no value in an optional field and is left out; a required zero is
            // written, as "00" with a minimum of two.
            empty = n == 0 && !required;
            if (static_cast<int>(text.size()) < min) text = PadLeft(text, min, '0');
            break;
        }
        case TipoCampo::Data:
        case TipoCampo::DataCompacta:
        case TipoCampo::DataBrasil:
        case TipoCampo::DataHora:
        case TipoCampo::DataHoraCompacta:
        case TipoCampo::Hora:
        case TipoCampo::HoraCompacta: {
            // A value of another kind is not converted to a date; it counts as unset.
            const DateTime when = value.kind() == FieldValue::Kind::Date ? value.date() : DateTime();
            const bool timeOnly = tipo == TipoCampo::Hora || tipo == TipoCampo::HoraCompacta;
            // Midnight cannot be told from a missing time here: 00:00:00 is left out of an
            // optional field and gives an empty tag in a required one.
            empty = timeOnly ? (when.IsEmpty() || (when.Hour() == 0 && when.Minute() == 0 && when.Second() == 0))
                             : IsUnsetDate(when);
            if (!empty) {
                static constexpr std::string_view kPatterns[] = {
                    "yyyy-mm-dd", "yyyy-mm-dd\"T\"hh:nn:ss", "hh:nn:ss", "yyyymmdd", "hhnnss", "dd/mm/yyyy",
                    "yyyymmddhhnnss"};
                std::string_view pattern;
                switch (tipo) {
                    case TipoCampo::Data: pattern = kPatterns[0]; break;
                    case TipoCampo::DataHora: pattern = kPatterns[1]; break;
                    case TipoCampo::Hora: pattern = kPatterns[2]; break;
                    case TipoCampo::DataCompacta: pattern = kPatterns[3]; break;
                    case TipoCampo::HoraCompacta: pattern = kPatterns[4]; break;
                    case TipoCampo::DataBrasil: pattern = kPatterns[5]; break;
                    default: pattern = kPatterns[6]; break;
                }
                text = FormatDateTime(pattern, when);
            }
            break;
        }
        case TipoCampo::Logico:
            // The empty flag stays false for this code, so an optional field writes "false" as
            // well.
            text = (value.kind() == FieldValue::Kind::Boolean ? value.boolean() : IntegerOf(value, true) != 0)
                       ? "true"
                       : "false";
            break;
        case TipoCampo::TextoBruto:
            // Blanks are kept, so a text of spaces only is not empty.
            text = value.AsText();
            empty = text.empty();
            break;
        case TipoCampo::TextoZeros:
            text = Trim(value.AsText());
            empty = text.empty();
            // The length is counted in characters and not in bytes, so an accented letter counts
            // once.
            if (!empty && Utf8Length(text) < min) text = PadLeft(text, min, '0');
            break;
        default: {  // the decimal codes
            // The limits count digits and the text has a decimal point as well: "1.50" has three
            // digits but four characters, so a minimum of 3 becomes 4.
            if (!Opcoes.SuprimirDecimais) ++min, ++max;
            DecimalText d = FormatDecimalField(value, PlacesOf(tipo), Opcoes.SuprimirDecimais);
            empty = d.zero && !required;
            text = std::move(d.text);
            // The separator is exchanged only after formatting, which produces a point; a whole
            // number without places has none to exchange.
            if (Opcoes.DecimalChar != '.')
                if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = Opcoes.DecimalChar;
            if (static_cast<int>(text.size()) < min) text = PadLeft(text, min, '0');
            break;
        }
    }

    if (!(empty && !required)) {
        std::string message;
        // Characters are never more than bytes: count them only where the
        // bytes leave the checks undecided.
        int length = static_cast<int>(text.size());
        // A UTF-8 character takes at most four bytes, so from 4 * min bytes on the text cannot be
        // too short, and below min bytes it surely is. With a minimum of 2, "ção" has five bytes,
        // which lies between, and is counted as 3 characters.
        if (length > max || (length >= min && length < 4 * min)) length = Utf8Length(text);
        // One size alert at most results: a missing value is not also reported as too short.
        if (required && empty && min > 0) message = GeradorMsg::NenhumValor;
        if (message.empty() && !text.empty() && length < min) message = GeradorMsg::TamanhoMenor;
        if (length > max) message = GeradorMsg::TamanhoMaior;
        // The brackets show the value as the caller gave it, before padding and formatting.
        if (!message.empty() && message != GeradorMsg::NenhumValor && !empty)
            message += " [" + value.AsText() + "]";
        if (!message.empty()) WriteAlert(id, tag, message, description);
    }

    // The checks above have already run, so validating alone collects the same size alerts without
    // building any output.
    if (Opcoes.SomenteValidar) return;
    // An empty value is passed on too, so its placeholder turns into an empty column.
    if (!LayoutArquivoTXT.empty()) FillTXTField(tag, empty ? std::string_view() : std::string_view(text));

    std::string& out = ArquivoFormatoXML;
    if (required && empty) {
        Indent();
        out += '<';
        out += tag;
        AppendAttribute(out, attribute);
        if (Opcoes.TagVaziaNoFormatoResumido) {
            out += "/>";
        } else {
            out += "></";
            out += tag;
            out += '>';
        }
        EndLine();
    } else if (!empty) {
        Indent();
        out += '<';
        out += tag;
        AppendAttribute(out, attribute);
        out += '>';
        // Plain text skips the filter for speed. With escape off the text goes in verbatim, so it
        // must already be valid XML content.
        if (!escape || IsPlainXmlText(text, Opcoes.RetirarEspacos))
            out += text;
        else
            out += pcnAuxiliar::FilterXmlText(Opcoes.RetirarEspacos, text, Opcoes.RetirarAcentos, true,
                                              Opcoes.QuebraLinha);
        out += "</";
        out += tag;
        out += '>';
        EndLine();
    }
}

// The number of digits picks the tag: 1 to 11 give CPF, any other count, including none, gives
// CNPJ. So "123.456.789-09" has 11 digits and is written as CPF.
void TGerador::WriteCNPJCPFField(std::string_view cnpjId, std::string_view cpfId, std::string_view value,
                                 bool required, bool zeroFill) {
    const std::string text = Trim(value);
    // This test must precede OnlyDigits, which would drop the letters. Such a value is written and
    // brings an alert every time, even when its size is right.
    if (pcnAuxiliar::IsAlphanumericCnpj(text)) {
        WriteField(TipoCampo::Texto, cnpjId, "CNPJ", 14, 14, required ? 1 : 0, text);
        WriteAlert(cnpjId, "CNPJ", GeradorMsg::CnpjAlfanumerico, "CNPJ");
        return;
    }
    std::string digits = OnlyDigits(text);
    const std::size_t n = digits.size();
    const int occurrence = required ? 1 : 0;
    if (n >= 1 && n <= 11) {
        // Padding restores lost leading zeros, and the check below then sees the full number: ten
        // digits become eleven.
        if (zeroFill && n != 11) digits = PadLeft(digits, 11, '0');
        WriteField(TipoCampo::Texto, cpfId, "CPF", 0, 11, occurrence, digits);
        if (!pcnAuxiliar::IsValidCpf(digits)) WriteAlert(cpfId, "CPF", GeradorMsg::ConteudoInvalido, "CPF");
    } else {
        // A required but missing value becomes fourteen zeros. The check below tests n, the count
        // before padding, so these zeros raise no CNPJ alert.
        if (zeroFill && n != 14 && (required || n > 0)) digits = PadLeft(digits, 14, '0');
        WriteField(TipoCampo::Texto, cnpjId, "CNPJ", 0, 14, occurrence, digits);
        if (n > 0 && !pcnAuxiliar::IsValidCnpj(digits))
            WriteAlert(cnpjId, "CNPJ", GeradorMsg::ConteudoInvalido, "CNPJ");
    }
    // Counted after padding, so this concerns calls without zeroFill: nine digits get this alert
    // under both ids, besides any from the check above.
    const std::size_t filled = digits.size();
    if (filled != 0 && filled != 11 && filled != 14)
        WriteAlert(std::string(cnpjId) + "-" + std::string(cpfId), "CNPJ-CPF", GeradorMsg::ConteudoInvalido,
                   "CNPJ/CPF");
}

// Country code 1058 writes the digits and checks them. Any other code ignores the value and writes
// an empty CNPJ tag; its minimum of 0 keeps the missing-value alert away.
void TGerador::WriteCNPJField(std::string_view id, std::string_view value, bool required, int countryCode) {
    if (countryCode == 1058) {
        const std::string digits = OnlyDigits(Trim(value));
        WriteField(TipoCampo::Digitos, id, "CNPJ", 14, 14, required ? 1 : 0, digits, "CNPJ(MF)");
        if (!pcnAuxiliar::IsValidCnpj(digits)) WriteAlert(id, "CNPJ", GeradorMsg::ConteudoInvalido, "CNPJ(MF)");
    } else {
        WriteField(TipoCampo::Texto, id, "CNPJ", 0, 0, 1, "");
    }
}

// --- TXT rendering ---------------------------------------------------------------------

void TGerador::OpenTXTRecord(std::string_view id) {
    // The id is set even when the method returns early. A group without an id, such as a closing
    // tag, thus ends the filling until the next id.
    IDNivel = UpperCase(Trim(id));
    if (LayoutArquivoTXT.empty() || IDNivel.empty() || Opcoes.SomenteValidar) return;
    const std::string key = "<" + IDNivel + ">";
    for (const std::string& line : LayoutArquivoTXT) {
        if (UpperCase(line).find(key) == std::string::npos) continue;
        ArquivoFormatoTXT += line;
        // A lone carriage return separates the records; FillTXTField and FinishTXT split on it.
        ArquivoFormatoTXT += '\r';
    }
}

// Rebuilds the whole text and replaces the tag's first placeholder in each record of the current
// id: "|NNF¨" with the value 12 becomes "|12". A filled placeholder is gone, so when an id
// repeats, the earlier record keeps its value and the next one goes to the record that still has
// the mark.
void TGerador::FillTXTField(std::string_view tag, std::string_view value) {
    if (LayoutArquivoTXT.empty() || IDNivel.empty()) return;
    const std::string key = "<" + IDNivel + ">";
    const std::string placeholder = "|" + UpperCase(tag) + std::string(kDiaeresis);
    std::string result;
    result.reserve(ArquivoFormatoTXT.size() + value.size());
    std::size_t begin = 0;
    while (begin < ArquivoFormatoTXT.size()) {
        std::size_t end = ArquivoFormatoTXT.find('\r', begin);
        if (end == std::string::npos) end = ArquivoFormatoTXT.size();
        std::string line = ArquivoFormatoTXT.substr(begin, end - begin);
        const std::string upper = UpperCase(line);
        // The position found in the upper-case copy is used on the original line, which relies on
        // both having the same byte length.
        const auto at = upper.find(placeholder);
        if (at != std::string::npos && upper.find(key) != std::string::npos)
            line.replace(at, placeholder.size(), "|" + std::string(value));
        result += line;
        if (end < ArquivoFormatoTXT.size()) result += '\r';
        begin = end + 1;
    }
    ArquivoFormatoTXT = std::move(result);
}

// Turns the filled records into the final text: untouched records are dropped, leftover
// placeholders emptied and the id marks removed. It must come after the last field, because
// FillTXTField finds its records by those marks.
void TGerador::FinishTXT(std::string_view documentId) {
    if (LayoutArquivoTXT.empty()) return;
    const std::set<std::string> layoutLines(LayoutArquivoTXT.begin(), LayoutArquivoTXT.end());
    std::set<std::string> placeholders;
    for (const std::string& line : LayoutArquivoTXT) {
        for (auto mark = line.find(kDiaeresis); mark != std::string::npos; mark = line.find(kDiaeresis, mark + 1)) {
            const auto bar = line.rfind('|', mark);
            // A placeholder runs from the nearest bar on the left through the mark; a mark with no
            // bar before it is ignored.
            if (bar != std::string::npos) placeholders.insert(line.substr(bar, mark + kDiaeresis.size() - bar));
        }
    }
    std::string result;
    for (std::string line : Split(ArquivoFormatoTXT, '\r')) {
        if (line.empty()) continue;
        // A line still equal to its layout line had no field filled. One without any mark is
        // constant text and stays. The comparison must come before the changes below, which would
        // make the line differ.
        if (layoutLines.count(line) && line.find(kDiaeresis) != std::string::npos) continue;
        if (const auto at = line.find("^ID^"); at != std::string::npos) line.replace(at, 4, documentId);
        // Only the bar remains, so the columns after it keep their position: "A|12|XPROD¨" becomes
        // "A|12|".
        for (const std::string& p : placeholders) line = Replace(line, p, "|");
        if (const auto close = line.find('>'); close != std::string::npos) line = Trim(line.substr(close + 1));
        const std::string name = line.substr(0, line.find('|'));
        // The length test comes first and so keeps back() from being called on an empty name.
        if (Utf8Length(name) > 2 && name != "NOTA FISCAL" && !(name.back() >= '0' && name.back() <= '9')) {
            const std::size_t last = line.find('|') == std::string::npos ? line.size() - 1 : line.find('|') - 1;
            // Only the last letter of the record name is lowered: "X03A|5" becomes "X03a|5", while
            // "B01" ends in a digit and stays as it is.
            line = line.substr(0, last) + LowerCase(line.substr(last, 1)) + line.substr(last + 1);
        }
        result += line;
        result += "\r\n";
    }
    ArquivoFormatoTXT = std::move(result);
}

}  // namespace qk
