/*
 * Keeps the values of a title and its beneficiary consistent as they are set. Setters that touch
 * the due date, the protest date, its day count or the kind of days end in a recalculation through
 * KeepInStep, which fills one side from the other. Refusals go through NomeandoTitulo in the
 * header, which calls RecusaDoTitulo to put the title's name in front.
 */
#include "boleto/Titulo.h"

#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

#include <QImage>
#include <QString>

#include <filesystem>
#include <stdexcept>

namespace qk::boleto {

// The kind of inscription is read at this moment and SetTipoInscricao checks nothing again, so set
// the kind first.
void TQkCedente::SetCNPJCPF(const std::string& v) {
    std::string digits = OnlyDigits(v);
    if (digits.empty()) {
        cnpjCpf_.clear();
        return;
    }
    const bool juridica = tipoInscricao_ == TQkPessoaCedente::pJuridica;
    const size_t n = juridica ? 14 : 11;
    // Surplus digits are dropped from the left: 15 digits for a company keep the last 14. A
    // shorter number goes to the validator as it is.
    if (digits.size() > n) digits = digits.substr(digits.size() - n);
    const std::string err = juridica ? ValidateCNPJ(digits) : ValidateCPF(digits);
    if (!err.empty()) throw std::runtime_error(err);
    cnpjCpf_ = juridica ? FormatCNPJ(digits) : FormatCPF(digits);
}

TRetEnvio& TQkTitulo::RetornoWeb() {
    if (!retornoWeb_) retornoWeb_ = std::make_unique<TRetEnvio>();
    return *retornoWeb_;
}

void TQkTitulo::LoadLogo(QImage& picture) const {
    std::error_code ec;
    // With the error_code overload, a path that cannot be read means no logo, not an exception.
    if (ArquivoLogo.empty() || !std::filesystem::is_regular_file(ArquivoLogo, ec)) return;
    QImage loaded(QString::fromStdString(ArquivoLogo));
    if (!loaded.isNull()) picture = loaded;
}

bool TQkTitulo::ProtestoAposVencimento() const {
    return !dataProtesto_.IsEmpty() && !vencimento_.IsEmpty() && dataProtesto_ > vencimento_;
}
bool TQkTitulo::BaixaAposVencimento() const {
    return !DataBaixa.IsEmpty() && !vencimento_.IsEmpty() && DataBaixa > vencimento_;
}
bool TQkTitulo::ProtestoComDias() const { return !dataProtesto_.IsEmpty() && diasDeProtesto_ > 0; }

void TQkTitulo::SetVencimento(DateTime v) {
    if (v == vencimento_) return;
    vencimento_ = v;
    RecalcProtesto();
    RecalcNegativacao();
}

void TQkTitulo::SetDataProtesto(DateTime v) {
    if (v == dataProtesto_) return;
    dataProtesto_ = (tipoDiasProtesto_ == 1 && !v.IsEmpty()) ? NextWorkingDay(v) : v;
    // The old count must go: with an empty date, KeepInStep would otherwise build the date again
    // from it.
    diasDeProtesto_ = 0;
    RecalcProtesto();
}

void TQkTitulo::SetDiasDeProtesto(int v) {
    diasDeProtesto_ = v;
    RecalcProtesto();
}

void TQkTitulo::SetTipoDiasProtesto(int v) {
    if (v == tipoDiasProtesto_) return;
    tipoDiasProtesto_ = v;
    // Dropping the date makes the count the source, so the same number of days is laid out again
    // in the new kind.
    if (diasDeProtesto_ > 0) dataProtesto_ = DateTime();
    RecalcProtesto();
}

void TQkTitulo::SetValorDocumento(Money v) { valorDocumento_ = v.Round(2, RoundMode::Abnt5891); }

std::string NomeDoTitulo(const TQkTitulo& t) {
    if (!Trim(t.NumeroDocumento).empty()) return "Título " + t.NumeroDocumento;
    if (!t.NossoNumero().empty()) return "Título de nosso número " + t.NossoNumero();
    return "Título sem número do documento nem nosso número";
}

void RecusaDoTitulo(const TQkTitulo& t, const std::exception& e, bool platform) {
    const std::string nome = NomeDoTitulo(t);
    std::string why = e.what();
    // Returning lets NomeandoTitulo rethrow the original exception, type included.
    if (!platform && why.find(nome) != std::string::npos) return; // the bank's own words name it already
    // the platform's words say no date; the records of every bank count their days from the due date
    if (platform && why == "Data não informada" && t.Vencimento().IsEmpty()) why = "Data de vencimento não informada";
    throw std::runtime_error(nome + ": " + why);
}

namespace {
// A date after the due date and its day count kept in step: the date gives the
// count when set, else the count gives the date.
void KeepInStep(DateTime vencimento, DateTime& data, int& dias, int tipoDias) {
    // Without a due date there is nothing to count from; both values stay as given.
    if (vencimento.IsEmpty()) return;
    if (!data.IsEmpty()) {
        if (tipoDias == 1)
            dias = data > vencimento ? static_cast<int>(WorkingDaysBetween(vencimento, data)) : 0;
        else
            dias = static_cast<int>(DaysBetween(vencimento, data));
    } else if (dias > 0) {
        // Due on 10 March with 5 calendar days gives 15 March.
        data = tipoDias == 1 ? AddWorkingDays(vencimento, dias) : vencimento.AddDays(dias);
    }
}
}  // namespace

void TQkTitulo::RecalcProtesto() { KeepInStep(vencimento_, dataProtesto_, diasDeProtesto_, tipoDiasProtesto_); }

// These are public fields, matched only when SetVencimento receives a different date.
void TQkTitulo::RecalcNegativacao() { KeepInStep(vencimento_, DataNegativacao, DiasDeNegativacao, TipoDiasNegativacao); }

} // namespace qk::boleto
