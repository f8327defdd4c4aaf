/*
 * Turns values into delimited fields, collects finished lines in a buffer and appends them to the
 * output file as ISO-8859-1. A formatter returns its field with the delimiter in front, so a line
 * is the fields joined, and AddLine adds the closing delimiter. Doubtful content goes to OnError
 * through Check and the line goes on; text the file cannot hold, a missing file name or a failed
 * write raises EQkTXTClassErro. Messages from the formatters carry the register and field last
 * given to SetCurrentField.
 */
#include "sped/common/TXTClass.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/text/Decimal.h"
#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::sped {

namespace {

// Cuts blanks and control characters, the bytes up to 32, from both ends. The cast matters: where
// char is signed, the bytes of an accented UTF-8 letter are negative and would be cut as well.
std::string Trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) < 33) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) < 33) --end;
    return text.substr(begin, end - begin);
}

// One leading minus is allowed, but "-" alone is no number, and neither is "12,5".
bool IsDigits(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, int count) {
    std::size_t pos = 0;
    char32_t cp;
    // NextUtf8 moves pos past a whole character, so the cut does not split one: two characters of
    // "ação" are three bytes.
    for (int n = 0; n < count && pos < text.size(); ++n) NextUtf8(text, pos, cp);
    return text.substr(0, pos);
}

bool IsZeroDate(const DateTime& value) { return value.IsEmpty() || value.ToSerial() == 0; }

}  // namespace

void TQkTXTClass::SetCurrentField(std::string_view registro, std::string_view campo) {
    registro_ = registro;
    campo_ = campo;
}

void TQkTXTClass::ClearCurrentField() {
    registro_.clear();
    campo_.clear();
}

// Gives for example "Registro 0150, campo CNPJ: ". Without a register the prefix is empty, even if
// a field is set.
std::string TQkTXTClass::Context() const {
    if (registro_.empty()) return {};
    return "Registro " + registro_ + (campo_.empty() ? std::string() : ", campo " + campo_) + ": ";
}

// The index is the line's place in the buffer at the moment it was added. With a limit of 1000 the
// thousandth line returns 999, but by then the buffer has been written and emptied.
int TQkTXTClass::AddLine(const std::string& line, bool close) {
    std::string t = TrimString ? Trimmed(line) : line;
    if (t.empty()) return -1;
    if (close) t += Delimitador;
    buffer_.push_back(std::move(t));
    const int index = static_cast<int>(buffer_.size()) - 1;
    if (linhasBuffer_ > 0 && static_cast<int>(buffer_.size()) >= linhasBuffer_) WriteToFile();
    return index;
}

// The whole buffer is converted before the file is opened, so a line that cannot be converted
// raises with nothing of this buffer appended.
void TQkTXTClass::WriteToFile() {
    if (nomeArquivo_.empty()) throw EQkTXTClassErro("\"NomeArquivo\" não especificado");
    // The layout's character set at the file edge; the fields were checked
    // when formatted, so only a line given whole can fail here.
    std::string bytes;
    for (const std::string& line : buffer_) {
        std::size_t bad = std::string::npos;
        bytes += Utf8ToLatin1(line, bad);
        if (bad != std::string::npos) {
            // The search starts at 1 to skip the leading delimiter: in "|0150|..." it stops at 5,
            // and the four characters from 1 are the code.
            const std::size_t end = line.find(Delimitador.empty() ? std::string("|") : Delimitador, 1);
            const std::string code = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
            throw EQkTXTClassErro("Registro " + code + ": caractere fora do conjunto do arquivo (ISO-8859-1): \"" +
                                  line.substr(bad, 8) + "\"");
        }
        bytes += "\r\n";
    }
    // Append mode lets several block writers add to the one file in turn; binary mode keeps the CR
    // LF from being translated.
    std::ofstream out(nomeArquivo_, std::ios::binary | std::ios::app);
    if (!out) throw EQkTXTClassErro("Não foi possível abrir o arquivo \"" + nomeArquivo_ + "\" para gravação");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw EQkTXTClassErro("Falha ao gravar o arquivo \"" + nomeArquivo_ + "\"");
    // Without a limit the lines stay in the buffer, and a second call would append them again
    // unless ClearBuffer comes between.
    if (linhasBuffer_ > 0) buffer_.clear();
}

void TQkTXTClass::ResetFile() {
    buffer_.clear();
    if (nomeArquivo_.empty()) return;
    std::error_code ec;
    // The error code keeps a failed removal from raising; the result is not looked at.
    std::filesystem::remove(nomeArquivo_, ec);
}

// Without a handler a failed check is dropped silently.
void TQkTXTClass::Check(bool condition, const std::string& message) {
    if (condition || !OnError) return;
    OnError(Context() + message);
}

// Arguments are copied in without being searched again, so a "%s" inside a value stays as it is. A
// "%s" with no argument left is copied literally.
void TQkTXTClass::CheckFmt(bool condition, const std::string& format, const std::vector<std::string>& args) {
    if (condition) return;
    std::string message;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%s") == 0 && next < args.size()) {
            message += args[next++];
            ++i;
        } else {
            message += format[i];
        }
    }
    Check(false, message);
}

// A size of 0 neither cuts nor fills. With size 4 "12" becomes "|0012"; with size 3 "ABCDE"
// becomes "|ABC", while "12345" is reported and written whole.
std::string TQkTXTClass::FormatTextField(const std::string& value, int size, bool nullable, char fill) {
    if (nullable && value.empty()) return Delimitador;
    std::string t = value;
    // The delimiter goes before the trimming, so a blank that stood beside it at the end of the
    // text is cut too.
    if (ReplaceDelimitador && !Delimitador.empty()) t = Replace(t, Delimitador, "");
    if (TrimString) t = Trimmed(t);
    std::size_t bad = std::string::npos;
    Utf8ToLatin1(t, bad);
    // Checked here because the field is still known; WriteToFile could name just the register.
    if (bad != std::string::npos)
        throw EQkTXTClassErro(Context() + "caractere fora do conjunto do arquivo (ISO-8859-1) em \"" + t + "\"");
    // Counted in characters, since each takes one byte in the file's character set but may take
    // two in UTF-8.
    const int length = Utf8Length(t);
    if (size > 0 && length > size) {
        // A number is never cut: a shorter one would be another number.
        if (IsDigits(t))
            Check(false, "o valor " + t + " tem mais que " + std::to_string(size) + " dígitos");
        else
            t = FirstCharacters(t, size);
    } else if (size > length) {
        t.insert(0, static_cast<std::size_t>(size - length), fill);
    }
    return Delimitador + t;
}

std::string TQkTXTClass::FormatIntegerField(std::int64_t value, int size, bool nullable, char fill) {
    if (nullable && value == 0) return Delimitador;
    return FormatTextField(std::to_string(value), size, false, fill);
}

std::string TQkTXTClass::FormatDecimalField(double value, int decimals, bool nullable) {
    if (nullable && value == 0) return Delimitador;
    return Delimitador + FormatDecimalComma(value, std::max(decimals, 0));
}

std::string TQkTXTClass::FormatDecimalField(Money value, int decimals, bool nullable) {
    if (nullable && value.IsZero()) return Delimitador;
    return Delimitador + FormatDecimalComma(value, std::max(decimals, 0));
}

// With a mask in use, size and fill play no part. With an empty mask or "#" the number is written
// as bare digits with its decimals implied: 12.5 with two decimals and size 6 is formatted with
// two places, loses the separator and is filled to "001250".
std::string TQkTXTClass::Number(const DecimalNumber& value, int size, int decimals, bool nullable, char fill,
                                const std::string& mask) {
    const std::string inUse = mask.empty() ? CurMascara : mask;
    if (nullable && value.IsZero()) return Delimitador;
    if (!inUse.empty() && inUse != "#") {
        // The file's two-place mask would lose the places of quantities,
        // unit values and rates: those keep their own.
        if (mask.empty() && decimals > 2) return Delimitador + FormatFloat("0." + std::string(decimals, '0'), value);
        return Delimitador + FormatFloat(inUse, value);
    }
    std::string t = FormatFloat(decimals > 0 ? "0." + std::string(decimals, '0') : "0", value);
    if (decimals > 0) t.erase(t.size() - static_cast<std::size_t>(decimals) - 1, 1);
    // Going back through an integer makes a value that rounds to zero empty as well: 0.004 with
    // two decimals gives "000", then 0. std::stoll raises if the digits do not fit 64 bits.
    if (nullable) return FormatIntegerField(std::stoll(t), size, true, fill);
    return FormatTextField(t, size, false, fill);
}

std::string TQkTXTClass::FormatNumberField(double value, int size, int decimals, bool nullable, char fill,
                                           const std::string& mask) {
    // This condition repeats the choice of path made in Number and has to change with it. On the
    // mask path a nullable 0.00004 has already become zero and gives an empty field.
    const std::string inUse = mask.empty() ? CurMascara : mask;
    // The mask path works on the amount with four places, ties to even.
    if (!inUse.empty() && inUse != "#" && !(mask.empty() && decimals > 2))
        return Number(Money::FromDouble(value, RoundMode::HalfEven).ToDecimal(), size, decimals, nullable, fill,
                      mask);
    return Number(DecimalNumber::FromDouble(value), size, decimals, nullable, fill, mask);
}

std::string TQkTXTClass::FormatNumberField(Money value, int size, int decimals, bool nullable, char fill,
                                           const std::string& mask) {
    return Number(value.ToDecimal(), size, decimals, nullable, fill, mask);
}

namespace {

// A variant's number as Money or double to `write`; an absent one is the
// empty field, a text is refused.
template <class Write>
std::string VariantNumber(const SpedVariant& value, const std::string& empty, Write write) {
    // Integers and booleans go through double: true is written as 1, and integers beyond 2 to the
    // 53rd may lose their last digits.
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return empty;
            else if constexpr (std::is_same_v<T, std::string>)
                throw EQkTXTClassErro("Parâmetro \"Value\" não possui um valor numérico.");
            else if constexpr (std::is_same_v<T, Money>)
                return write(v);
            else
                return write(static_cast<double>(v));
        },
        value);
}

}  // namespace

// Nullable is passed as false because absence is already settled: a present zero is written as a
// number, and just a missing value leaves the field empty.
std::string TQkTXTClass::FormatVariantDecimalField(const SpedVariant& value, int decimals) {
    return VariantNumber(value, Delimitador, [&](auto v) { return FormatDecimalField(v, decimals, false); });
}

std::string TQkTXTClass::FormatVariantNumberField(const SpedVariant& value, int size, int decimals, char fill,
                                                  const std::string& mask) {
    return VariantNumber(value, Delimitador,
                         [&](auto v) { return FormatNumberField(v, size, decimals, false, fill, mask); });
}

// A missing date gives the empty field either way; nullable decides just whether it is reported.
std::string TQkTXTClass::FormatDateField(const DateTime& value, const std::string& mask, bool nullable) {
    if (IsZeroDate(value)) {
        // Day 0 of the date scale is no date the authority accepts.
        if (!nullable) Check(false, "data não informada");
        return Delimitador;
    }
    return Delimitador + FormatDateTime(mask, value);
}

}  // namespace qk::sped
