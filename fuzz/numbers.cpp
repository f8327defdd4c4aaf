// Number texts as the readers take them: integers, decimals, money.
#include "dfe/runtime/Leitor.h"
#include "fuzz/FuzzInput.h"
#include "platform/text/Decimal.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qk::fuzz::Text(data, size);
    std::int64_t i = 0;
    // The value must survive the trip, not the spelling of the input. ParseInt runs outside
    // Refusing, so an exception from it would end the run as a finding.
    if (qk::TryParseInt(text, i)) qk::fuzz::Require(qk::ParseInt(qk::IntToStr(i)) == i, "integer round trip");
    double d = 0;
    qk::TryParseDecimal(text, d);
    qk::DecimalNumber number;
    if (qk::DecimalNumber::FromText(text, number)) {
        qk::DecimalNumber again;
        // The plain text is compared with its own second reading, since the input may spell the
        // same number otherwise.
        qk::fuzz::Require(qk::DecimalNumber::FromText(number.ToPlainText(), again), "decimal text reads again");
        qk::fuzz::Require(again.ToPlainText() == number.ToPlainText(), "decimal round trip");
    }
    // From here on results are dropped: these calls need only return without throwing.
    qk::ParseDecimalText(text, number);
    qk::Money money;
    qk::Money::TryParse(text, money);
    qk::TLeitor::TextToFloat(text);
    return 0;
}
