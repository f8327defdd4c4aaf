/*
 * Gives the screens one place for checking, formatting, parsing and scrambling text, mostly by
 * forwarding to the qk text routines. The Check functions turn a validator's message into an
 * exception, and the mask functions pass on the presentation flag. Stored settings rely on two
 * reversible pairs: ScrambledIniText with ReadScrambledIni, and EscapeMemoText with
 * UnescapeMemoText. Changing one half of a pair alone breaks the reading of values already stored.
 */
#include "app/Funcoes.h"

#include <regex>
#include <stdexcept>

#include "app/DM.h"
#include "platform/text/Binary.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"
#include "platform/ui/Dialogs.h"

#ifndef QK_SCRAMBLE_KEY
#error "QK_SCRAMBLE_KEY must come from the build"
#endif

namespace Funcoes {

namespace {

void RaiseWhenInvalid(const std::string& message) {
    // The validators answer with a message, and an empty one means the value is valid.
    if (!message.empty()) throw std::runtime_error(message);
}

}  // namespace

bool ConfirmContinue(const std::string& message) {
    return qk::ui::Confirm("ATENÇÃO:\r\r" + message + "\r\r" + "Deseja Continuar mesmo Assim ?");
}

void CheckCpf(const std::string& document) { RaiseWhenInvalid(qk::ValidateCPF(document)); }
void CheckCnpj(const std::string& document) { RaiseWhenInvalid(qk::ValidateCNPJ(document)); }
void CheckStateRegistration(const std::string& registration, const std::string& uf) {
    RaiseWhenInvalid(qk::ValidateIE(registration, uf));
}
void CheckGtin(const std::string& barcode) { RaiseWhenInvalid(qk::ValidateGTIN(barcode)); }

std::string DescribePerson(const std::string& state, const std::string& document, const std::string& name) {
    return state + " " + FormatDocument(document) + " " + name;
}

std::string FormatCnpj(const std::string& text) { return qk::FormatCNPJ(text, qk::app::Presenting()); }
std::string FormatCpf(const std::string& text) { return qk::FormatCPF(text, qk::app::Presenting()); }
std::string FormatDocument(const std::string& text) {
    return qk::FormatCNPJOrCPF(text, qk::app::Presenting());
}

std::string OnlyDigits(const std::string& text) { return qk::OnlyDigits(text); }

void FilterDigitKey(char& key) {
    if (!(key >= '0' && key <= '9') && key != '\b') key = '\0';
}

void FilterDecimalKey(char& key) {
    if (key != ',') FilterDigitKey(key);
}

std::string DIR_PAD(const std::string& text, char fill, int length) { return qk::PadRight(text, length, fill); }
std::string ESQ_PAD(const std::string& text, char fill, int length) { return qk::PadLeft(text, length, fill); }

std::string IntDateToText(int32_t date) {
    if (date <= 0) return {};
    std::string s = qk::IntToStr(date);
    // Utf8Copy counts from 1: in "20240315" position 7 gives "15", position 5 "03" and position 1
    // "2024". The positions hold for four-digit years.
    return qk::Utf8Copy(s, 7, 2) + "/" + qk::Utf8Copy(s, 5, 2) + "/" + qk::Utf8Copy(s, 1, 4);
}

int32_t TextToIntDate(const std::string& text) {
    std::string d = qk::OnlyDigits(text);
    // Exactly eight digits keep the substr and stoi calls below from throwing, so bad input gives
    // 0 and not an exception.
    if (d.size() != 8) return 0;
    int day = std::stoi(d.substr(0, 2)), month = std::stoi(d.substr(2, 2)), year = std::stoi(d.substr(4, 4));
    if (!qk::DateTime::IsValidDate(year, month, day)) return 0;
    // 2024 * 10000 + 3 * 100 + 15 = 20240315; a later day is a larger number, so dates in this
    // form compare as integers.
    return year * 10000 + month * 100 + day;
}

std::string LongDateText(const qk::DateTime& date) {
    if (date.IsEmpty() || date.ToSerial() <= 0) return {};
    return qk::FormatDateTime("dd \"de\" mmmm \"de\" yyyy", date);
}

std::string RemoveAccents(const std::string& text) { return qk::RemoveAccents(text); }

bool IsValidEmail(const std::string& address) {
    // Any top-level domain of two letters or more (".online", ".store").
    static const std::regex pattern(
        R"(^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+))([a-zA-Z]{2,}|[0-9]{1,3})(\]?)$)");
    return std::regex_match(address, pattern);
}

std::vector<std::string> SplitText(const std::string& text, char separator) {
    return qk::Split(text, separator, qk::TrailingSeparator::Ends);
}

std::string ScrambleText(const std::string& text) { return qk::ScrambleText(text, QK_SCRAMBLE_KEY); }

std::string ReadScrambledIni(const qk::IniReader& ini, const std::string& section, const std::string& key,
                             const std::string& def) {
    if (!ini.ValueExists(section, key)) return def;
    std::string stored = ini.ReadString(section, key, "");
    std::string bytes;
    if (!qk::TryHexToBytes(stored, bytes)) return stored;
    return ScrambleText(bytes);
}

void WriteScrambledIni(qk::IniFile& ini, const std::string& section, const std::string& key,
                       const std::string& value) {
    ini.KeepPrivate();
    ini.WriteString(section, key, ScrambledIniText(value));
}

// The XOR can produce line breaks and other control bytes, which would break an ini line;
// hexadecimal keeps the value to digits and letters.
std::string ScrambledIniText(const std::string& value) { return qk::BytesToHex(ScrambleText(value)); }

std::string EscapeMemoText(const std::string& text) {
    std::string out;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        // A line break becomes \x0A. The backslash itself becomes \x5C, so a typed \x41 is stored
        // as \x5Cx41 and reads back as typed, not as "A".
        if (b < 32 || b >= 128 || c == '\\')
            out += "\\x" + qk::BytesToHex(std::string_view(&c, 1));
        else
            out += c;
    }
    return out;
}

std::string UnescapeMemoText(const std::string& text) {
    std::string out, byte;
    for (size_t i = 0; i < text.size(); ++i) {
        // A match of \x means i + 2 is within the text, so substr cannot throw. The size check
        // refuses a \x at the very end, with no digits to decode.
        if (text.compare(i, 2, "\\x") == 0 && qk::TryHexToBytes(std::string_view(text).substr(i + 2, 2), byte) &&
            byte.size() == 1) {
            out += byte;
            // With the loop's own ++i this passes the four characters of the escape; the decoded
            // byte is not scanned again.
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace Funcoes
