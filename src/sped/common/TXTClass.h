#pragma once
// The writer every SPED block writer shares: register lines of delimited
// fields, kept per block and appended to the one output file, with the field
// formatters and the content checks that never stop a file.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk::sped {

class EQkTXTClassErro : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EQkSPEDException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that may be absent: the variant fields of the registers.
using SpedVariant = std::variant<std::monostate, std::int64_t, double, Money, bool, std::string>;

using TErrorEvent = std::function<void(const std::string& MsnError)>;

class TQkTXTClass {
public:
    TQkTXTClass() = default;
    virtual ~TQkTXTClass() = default;
    TQkTXTClass(const TQkTXTClass&) = delete;
    TQkTXTClass& operator=(const TQkTXTClass&) = delete;

    const std::string& NomeArquivo() const { return nomeArquivo_; }
    void setNomeArquivo(const std::string& name) { nomeArquivo_ = name; }
    int LinhasBuffer() const { return linhasBuffer_; }
    void setLinhasBuffer(int lines) { linhasBuffer_ = lines > 0 ? lines : 0; }

    std::string Delimitador;
    bool TrimString = false;
    std::string CurMascara;
    bool ReplaceDelimitador = false;
    TErrorEvent OnError;

    // The buffered lines, CR LF between them in the file.
    const std::vector<std::string>& Buffer() const { return buffer_; }
    void ClearBuffer() { buffer_.clear(); }

    // The line with its closing delimiter when `close`; -1 for an empty line.
    int AddLine(const std::string& line, bool close);
    // Appends the buffered lines to NomeArquivo in the layout's ISO-8859-1.
    void WriteToFile();
    void ResetFile();

    void Check(bool condition, const std::string& message);
    // `format` with each "%s" replaced by the next argument.
    void CheckFmt(bool condition, const std::string& format, const std::vector<std::string>& args);

    std::string FormatTextField(const std::string& value, int size, bool nullable, char fill = '0');
    std::string FormatIntegerField(std::int64_t value, int size, bool nullable, char fill = '0');
    std::string FormatDecimalField(double value, int decimals, bool nullable);
    std::string FormatDecimalField(Money value, int decimals, bool nullable);
    std::string FormatNumberField(double value, int size, int decimals, bool nullable, char fill = '0',
                                  const std::string& mask = {});
    std::string FormatNumberField(Money value, int size, int decimals, bool nullable, char fill = '0',
                                  const std::string& mask = {});
    std::string FormatVariantDecimalField(const SpedVariant& value, int decimals);
    std::string FormatVariantNumberField(const SpedVariant& value, int size, int decimals, char fill = '0',
                                         const std::string& mask = {});
    std::string FormatDateField(const DateTime& value, const std::string& mask, bool nullable);

    // The register and field being written, named by the checks and errors
    // until cleared.
    void SetCurrentField(std::string_view registro, std::string_view campo);
    void ClearCurrentField();

private:
    std::string Context() const;
    std::string Number(const DecimalNumber& value, int size, int decimals, bool nullable, char fill,
                       const std::string& mask);

    std::string nomeArquivo_;
    int linhasBuffer_ = 0;
    std::vector<std::string> buffer_;
    std::string registro_;
    std::string campo_;
};

// A block writer's base: the period of the file and whether the block was
// written in the current generation.
class TQkSPED : public TQkTXTClass {
public:
    DateTime DT_INI;
    DateTime DT_FIN;
    bool Written = false;

    virtual void CreateRegisters() {}
    virtual void FreeRegisters() {}
    virtual void ClearRegisters() {
        FreeRegisters();
        ClearBuffer();
        CreateRegisters();
    }
};

}  // namespace qk::sped
