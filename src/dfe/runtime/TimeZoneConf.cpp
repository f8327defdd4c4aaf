/*
 * Works out the UTC offset and the text form of fiscal date-times. The settings object pairs a
 * detection mode with a manual text, and its two setters leave that text empty outside manual
 * mode. GetUtcOffsetForUF reads the single process-wide settings object and answers with the
 * computer's offset, the manual text, or the state's offset adjusted for summer time.
 */
#include "dfe/runtime/TimeZoneConf.h"

#include <ctime>
#include <stdexcept>

#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// A two-character number of the offset text, -99 when it is not one.
int PartOf(std::string_view text) {
    int64_t value = 0;
    return TryParseInt(text, value) ? static_cast<int>(value) : -99;
}

constexpr int kSunday = 1;

DateTime FirstSunday(int year, int month) {
    DateTime day = DateTime::FromDate(year, month, 1);
    while (day.DayOfWeek() != kSunday) day = day.AddDays(1);
    return day;
}

// For 2018, b = (4 * 19 + 24) % 30 = 10 and c = 10 + (4 + 8 + 60 + 5) % 7 = 10, which gives 1
// April.
DateTime EasterSunday(int year) {
    const int b = ((year % 19) * 19 + 24) % 30;
    const int c = b + ((year % 4) * 2 + (year % 7) * 4 + 6 * b + 5) % 7;
    return c < 10 ? DateTime::FromDate(year, 3, 22 + c) : DateTime::FromDate(year, 4, c - 9);
}

// Seasons that never started or ended are the zero date: a start always
// passed, an end never reached.
DateTime SummerStart(int year) {
    // Third Sunday of October, being the first plus two weeks.
    if (year < 2018) return FirstSunday(year, 10).AddDays(14);
    if (year == 2018) return FirstSunday(year, 11);
    return DateTime::FromSerial(0);
}

// The season ends on the third Sunday of February, or a week later when that is carnival Sunday,
// 49 days before Easter. In 2015 both fell on 15 February, so the end moved to the 22nd.
DateTime SummerEnd(int year) {
    if (year >= 2020) return DateTime::FromSerial(0);
    const DateTime third = FirstSunday(year, 2).AddDays(14);
    const DateTime carnivalSunday = EasterSunday(year).AddDays(-49);
    return third == carnivalSunday ? third.AddDays(7) : third;
}

constexpr std::string_view kSummerStates = ".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.";
constexpr std::string_view kMinus4States = ".AM.RR.RO.MT.MS.";
constexpr std::string_view kMinus3States = ".AP.PA.MA.PI.TO.GO.CE.RN.PB.PE.AL.SE.BA.MG.ES.RJ.SP.PR.SC.RS.DF.";

// The length check refuses a longer piece of the list, such as "MT.MS", which the dots alone would
// let through.
bool InList(std::string_view list, std::string_view uf) {
    return uf.size() == 2 && list.find("." + std::string(uf) + ".") != std::string_view::npos;
}

}  // namespace

void TTimeZoneConf::setModoDeteccao(TTimeZoneModoDeteccao modo) {
    if (modo == modo_) return;
    modo_ = modo;
    // Entering manual mode with no text starts from the computer's present offset, so the text is
    // not left blank.
    if (modo_ != tzManual)
        text_.clear();
    else if (text_.empty())
        text_ = pcnAuxiliar::GetSystemUtcOffset();
}

void TTimeZoneConf::setTimeZoneStr(std::string_view value) {
    if (value == text_) return;
    // The mode must be manual before the text is set; otherwise the value is dropped without an
    // error.
    if (modo_ != tzManual) {
        text_.clear();
        return;
    }
    if (Trim(value).empty()) {
        text_ = pcnAuxiliar::GetSystemUtcOffset();
        return;
    }
    if (value.size() != 6) throw std::runtime_error("Tamanho de TimeZone deve ser 6. Ex: -03:00");
    if (value[0] != '+' && value[0] != '-')
        throw std::runtime_error("Primeiro caractere deve ser \"+,-\". Ex: -03:00");
    if (value[3] != ':') throw std::runtime_error("Quarto caractere deve ser \":\". Ex: -03:00");
    const int hours = PartOf(value.substr(1, 2));
    // An unreadable hour stays -99 under either sign and so fails the range check below.
    const int signedHours = hours == -99 ? -99 : (value[0] == '-' ? -hours : hours);
    if (signedHours < -11 || signedHours > 14)
        throw std::runtime_error("Hora deve estar entre -11 a +14. Ex: -03:00");
    const int minutes = PartOf(value.substr(4, 2));
    if (minutes < 0 || minutes > 59) throw std::runtime_error("Minuto deve estar entre 0 a 59. Ex: -03:00");
    text_ = std::string(value);
}

void TTimeZoneConf::Assign(const TTimeZoneConf& other) {
    modo_ = other.modo_;
    text_ = other.text_;
}

namespace pcnAuxiliar {

TTimeZoneConf& GetTimeZoneConf() {
    static TTimeZoneConf global;
    return global;
}

std::string GetSystemUtcOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds east of UTC, negative to the west: -10800 becomes 180 minutes and then "-03:00".
    const long seconds = local.tm_gmtoff;
    const long minutes = (seconds < 0 ? -seconds : seconds) / 60;
    return std::string(seconds < 0 ? "-" : "+") + PadZeros(minutes / 60, 2) + ":" + PadZeros(minutes % 60, 2);
}

bool IsSummerTime(std::string_view uf, const DateTime& when) {
    if (!InList(kSummerStates, uf) || when.IsEmpty()) return false;
    const int year = when.Year();
    // A season spans the new year: January 2018 belongs to the one that ran from 15 October 2017
    // to 18 February 2018.
    const int startYear = when.Month() >= 10 ? year : year - 1;
    return when >= SummerStart(startYear) && when <= SummerEnd(startYear + 1);
}

std::string GetUtcOffsetForUF(std::string_view uf, const DateTime& when) {
    const TTimeZoneConf& conf = GetTimeZoneConf();
    if (conf.ModoDeteccao() == tzSistema) return GetSystemUtcOffset();
    if (conf.ModoDeteccao() == tzManual) return conf.TimeZoneStr();
    const std::string_view state = (uf.empty() || uf == "90" || uf == "91") ? std::string_view("DF") : uf;
    const bool summer = IsSummerTime(state, when);
    if (state == "AC") return "-05:00";
    // Of these states only MT and MS can be in summer time, as the others are not in
    // kSummerStates.
    if (InList(kMinus4States, state)) return summer ? "-03:00" : "-04:00";
    if (InList(kMinus3States, state)) return summer ? "-02:00" : "-03:00";
    return "-03:00";
}

std::string FormatXmlDateTime(const DateTime& when) { return FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", when); }

std::string UtcOffsetOf(std::string_view text) {
    text = TrimView(text);
    // 19 characters of date and time plus 6 of offset make 25; a text ending in "Z" gives an empty
    // result.
    if (text.size() < 25) return {};
    const std::string_view tail = text.substr(text.size() - 6);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if ((tail[0] != '+' && tail[0] != '-') || !digit(tail[1]) || !digit(tail[2]) || tail[3] != ':' ||
        !digit(tail[4]) || !digit(tail[5]))
        return {};
    return std::string(tail);
}

}  // namespace pcnAuxiliar
}  // namespace qk
