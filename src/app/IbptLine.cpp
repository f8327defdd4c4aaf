/*
 * Turns one line of the tax table into database values, refusing it with an exception at the first
 * problem. ReadIbptLine splits the line, checks the field count and the dates, compares the end of
 * validity with today, and then converts each field as kIbptColumns directs. This order decides
 * which message is raised when a line has several problems.
 */
#include "app/IbptLine.h"

#include <array>
#include <stdexcept>

#include "app/Funcoes.h"
#include "platform/text/Delimited.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::app {

namespace {

// "4.20" and "4,20" alike: the first point becomes the decimal comma. A rate
// is a percentage: anything outside 0 to 100 is not one.
double ReadRate(const char* column, const std::string& text) {
    std::string t = text;
    auto dot = t.find('.');
    if (dot != std::string::npos) t[dot] = ',';
    const double rate = qk::ParseDecimal(t);
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(rate >= 0 && rate <= 100))
        throw std::runtime_error(std::string(column) + ": alíquota inválida (" + text + "); deve estar entre 0 e 100.");
    return rate;
}

// A date column as yyyymmdd; 0 when empty, refused when it names no day.
int32_t ReadDate(const char* column, const std::string& text) {
    const int32_t date = Funcoes::TextToIntDate(text);
    // TextToIntDate gives 0 for blank and for invalid text alike; the trimmed text tells them
    // apart.
    if (date == 0 && !qk::Trim(text).empty())
        throw std::runtime_error(std::string(column) + ": data inválida (" + text + ").");
    return date;
}

}  // namespace

std::vector<std::string> SplitIbptLine(const std::string& line) {
    std::vector<std::vector<std::string>> lines;
    try {
        lines = qk::ParseDelimited(line, ';');
    } catch (const qk::DelimitedError&) {
        throw std::runtime_error("As aspas abertas nesta linha não se fecham.");  // the caller names the line
    }
    // An empty line counts as one empty field, so ReadIbptLine reports a line with 1 field.
    return lines.empty() ? std::vector<std::string>{""} : std::move(lines.front());
}

std::vector<db::Value> ReadIbptLine(const std::string& line, int32_t today, int lineNumber) {
    const auto fields = SplitIbptLine(line);
    if (int(fields.size()) < kIbptFields)
        throw std::runtime_error("Linha com " + std::to_string(fields.size()) + " campos; são esperados " +
                                 std::to_string(kIbptFields) + ".");
    // Without this pass a malformed end date would read as 0 and be reported as an outdated table.
    // Fields beyond the thirteenth are not read.
    for (int i = 0; i < kIbptFields; ++i)
        if (kIbptColumns[size_t(i)].conv == IbptConv::Date) ReadDate(kIbptColumns[size_t(i)].name, fields[size_t(i)]);
    // An end date of 20240630 is refused when today is 20240701 but accepted on 20240630 itself.
    // An empty end date counts as 0 and is refused as outdated.
    if (Funcoes::TextToIntDate(fields[kIbptValidUntilField]) < today)
        throw std::runtime_error("A Tabela Selecionada Está Desatualizada!\rData do FIM da Vigência encontrada: " +
                                 fields[kIbptValidUntilField] + "\r" + "Linha Nº" + std::to_string(lineNumber));
    std::vector<db::Value> values;
    for (int i = 0; i < kIbptFields; ++i) {
        const std::string& f = fields[size_t(i)];
        const char* name = kIbptColumns[size_t(i)].name;
        switch (kIbptColumns[size_t(i)].conv) {
            case IbptConv::Text: values.emplace_back(f); break;
            case IbptConv::Description: values.emplace_back(Funcoes::RemoveAccents(f)); break;
            case IbptConv::Rate: values.emplace_back(ReadRate(name, f)); break;
            case IbptConv::Date: values.emplace_back(int64_t(ReadDate(name, f))); break;
        }
    }
    return values;
}

}  // namespace qk::app
