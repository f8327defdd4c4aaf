/*
 * Checks the UTC offset chosen for a state and a moment under three detection modes: a built-in
 * table, the machine's zone and a text set by hand. The mode lives in one global TTimeZoneConf and
 * the zone in the process-wide TZ variable, so a test that depends on them opens a ZoneScope
 * first, which sets both and puts them back. Because this state is shared by the whole process,
 * such tests must not run at the same time in several threads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "dfe/runtime/TimeZoneConf.h"
#include "dfe/runtime/pcnAuxiliar.h"

using namespace qk;
using namespace qk::pcnAuxiliar;

namespace {

// Runs the test with the machine's time zone set to `zone`, and the global
// setting in the given mode; both are restored afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone, TTimeZoneModoDeteccao mode) {
        // The value is copied at once, as setenv may make the pointer from getenv invalid. hadTz_
        // is kept apart from the text because an unset TZ and an empty one mean different things.
        if (const char* tz = std::getenv("TZ")) saved_ = tz, hadTz_ = true;
        ::setenv("TZ", zone, 1);
        ::tzset();
        // Saved before the new mode goes in. A fresh conf is assigned afterwards, so no manual
        // text from an earlier setting is carried along.
        savedConf_.Assign(GetTimeZoneConf());
        TTimeZoneConf conf;
        conf.setModoDeteccao(mode);
        GetTimeZoneConf().Assign(conf);
    }
    // tzset has to follow the change of TZ, since the C library keeps the zone it read last.
    ~ZoneScope() {
        if (hadTz_)
            ::setenv("TZ", saved_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        GetTimeZoneConf().Assign(savedConf_);
    }

private:
    std::string saved_;
    bool hadTz_ = false;
    TTimeZoneConf savedConf_;
};

// The offset tzdata gives at a local date and time, as "-03:00".
std::string TzdataOffset(const DateTime& when) {
    // Minutes and seconds stay 0, which is enough for the whole hours and noons compared here.
    std::tm t{};
    t.tm_year = when.Year() - 1900;
    t.tm_mon = when.Month() - 1;
    t.tm_mday = when.Day();
    t.tm_hour = when.Hour();
    // -1 leaves it to mktime to decide whether summer time holds at that moment; the call then
    // fills in tm_gmtoff.
    t.tm_isdst = -1;
    std::mktime(&t);
    // tm_gmtoff counts seconds east of UTC: -10800 gives -180 minutes and so "-03:00". The sign is
    // split off first, so hours and minutes are both taken from a positive number.
    const long minutes = t.tm_gmtoff / 60;
    const long abs = minutes < 0 ? -minutes : minutes;
    return std::string(minutes < 0 ? "-" : "+") + PadZeros(abs / 60, 2) + ":" + PadZeros(abs % 60, 2);
}

}  // namespace

TEST(TimeZone, StateTableWithTheFormerSummerTime) {
    // UTC differs from the offsets expected below, so a result taken from the machine by mistake
    // is noticed.
    ZoneScope scope("UTC", tzPCN);
    struct Case {
        const char* uf;
        DateTime when;
        const char* offset;
    };
    // The limits of the season are tested on both sides. It starts at midnight; at its end
    // 2019-02-17 00:00:00 still counts and one second later does not. In 2012 the end moves from
    // 19 to 26 February. MT changes by an hour between January and July 2018, AM does not.
    const Case cases[] = {
        {"SP", DateTime::FromDate(2018, 1, 15), "-02:00"},
        {"SP", DateTime::FromDate(2020, 1, 15), "-03:00"},
        {"MT", DateTime::FromDate(2018, 1, 15), "-03:00"},
        {"MT", DateTime::FromDate(2018, 7, 15), "-04:00"},
        {"AM", DateTime::FromDate(2018, 1, 15), "-04:00"},
        {"AM", DateTime::FromDate(2018, 7, 15), "-04:00"},
        {"AC", DateTime::FromDate(2018, 1, 15), "-05:00"},
        {"EX", DateTime::FromDate(2018, 1, 15), "-03:00"},
        {"BA", DateTime::FromDate(2018, 1, 15), "-03:00"},
        {"", DateTime::FromDate(2018, 1, 15), "-02:00"},    // counts as DF
        {"91", DateTime::FromDate(2018, 1, 15), "-02:00"},  // counts as DF
        // 2018-2019 season: first Sunday of November to the third Sunday of February.
        {"RJ", DateTime::FromDateTime(2018, 11, 3, 23, 59, 59), "-03:00"},
        {"RJ", DateTime::FromDate(2018, 11, 4), "-02:00"},
        {"RJ", DateTime::FromDate(2019, 2, 17), "-02:00"},
        {"RJ", DateTime::FromDateTime(2019, 2, 17, 0, 0, 1), "-03:00"},
        // 2012: the third Sunday of February was the Sunday of Carnival.
        {"PR", DateTime::FromDate(2012, 2, 26), "-02:00"},
        {"PR", DateTime::FromDate(2012, 2, 27), "-03:00"},
        {"PR", DateTime::FromDate(2017, 10, 15), "-02:00"},
        {"PR", DateTime::FromDate(2017, 10, 14), "-03:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetUtcOffsetForUF(c.uf, c.when), c.offset) << c.uf << " " << c.when.ToIso();
    EXPECT_TRUE(IsSummerTime("MS", DateTime::FromDate(2019, 1, 1)));
    EXPECT_FALSE(IsSummerTime("AM", DateTime::FromDate(2019, 1, 1)));
    // SP is a state with summer time, but no season began in 2019.
    EXPECT_FALSE(IsSummerTime("SP", DateTime::FromDate(2019, 11, 10)));
}

// The machine's zone database as the second opinion, day by day at noon over
// the last seasons whose rule the table follows.
TEST(TimeZone, AgreesWithTzdata) {
    struct Zone {
        const char* uf;
        const char* zone;
        int fromYear;
    };
    // AC starts in 2014 because tzdata keeps it at -04:00 until November 2013.
    const Zone zones[] = {{"SP", "America/Sao_Paulo", 2008},   {"MS", "America/Campo_Grande", 2008},
                          {"MT", "America/Cuiaba", 2008},      {"AM", "America/Manaus", 2008},
                          {"AC", "America/Rio_Branco", 2014},  {"PE", "America/Recife", 2008}};
    for (const Zone& z : zones) {
        // TzdataOffset reads the zone of the process, so TZ has to be switched to the zone under
        // test, while the mode stays on the table.
        ZoneScope scope(z.zone, tzPCN);
        int mismatches = 0;
        // Noon keeps clear of the changes at midnight. The loop runs to the end of 2021 and so
        // covers years without summer time too.
        for (DateTime day = DateTime::FromDateTime(z.fromYear, 7, 1, 12, 0, 0);
             day < DateTime::FromDate(2022, 1, 1); day = day.AddDays(1)) {
            const std::string expected = TzdataOffset(day);
            const std::string got = GetUtcOffsetForUF(z.uf, day);
            // The counter rises at a mismatch before it is compared, so the first five are printed
            // and the rest are only counted for the check below.
            if (got != expected && ++mismatches <= 5) ADD_FAILURE() << z.uf << " " << day.ToIso() << " " << got
                                                                    << " tzdata " << expected;
        }
        EXPECT_EQ(mismatches, 0) << z.zone;
    }
}

TEST(TimeZone, SystemAndManualModes) {
    {
        // The braces end this scope before the next one begins, so the second saves the original
        // settings and not those of the first.
        ZoneScope scope("America/Sao_Paulo", tzSistema);
        EXPECT_EQ(GetSystemUtcOffset(), "-03:00");
        // In this mode neither state nor date counts: the table would give AM -04:00, and São
        // Paulo itself was at -02:00 on that day. The answer is the machine's present offset.
        EXPECT_EQ(GetUtcOffsetForUF("AM", DateTime::FromDate(2018, 1, 15)), "-03:00");
    }
    {
        ZoneScope scope("Asia/Kolkata", tzManual);
        EXPECT_EQ(GetTimeZoneConf().TimeZoneStr(), "+05:30");  // an empty manual text takes the machine's
        GetTimeZoneConf().setTimeZoneStr("-04:00");
        // The table would give -02:00 for SP on this day, so the text set by hand wins.
        EXPECT_EQ(GetUtcOffsetForUF("SP", DateTime::FromDate(2018, 1, 15)), "-04:00");
    }
}

TEST(TimeZone, ManualTextIsChecked) {
    ZoneScope scope("UTC", tzSistema);
    TTimeZoneConf conf;
    conf.setTimeZoneStr("-03:00");
    EXPECT_EQ(conf.TimeZoneStr(), "");  // ignored outside the manual mode
    conf.setModoDeteccao(tzManual);
    struct Case {
        const char* text;
        const char* message;
    };
    // The length is tested first: "-0300" has five characters, while "03:00x" has six and fails at
    // its first one. Letters count as a value out of range. The hour limits are shown by -12 and
    // +15 here and by -11 and +14 among the accepted texts.
    const Case cases[] = {
        {"-0300", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"03:00x", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-ab:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
        {"-03:xx", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
    };
    for (const auto& c : cases) {
        try {
            conf.setTimeZoneStr(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    for (const char* good : {"+14:00", "-11:00", "-03:00", "+05:45"}) {
        conf.setTimeZoneStr(good);
        EXPECT_EQ(conf.TimeZoneStr(), good);
    }
    conf.setTimeZoneStr("  ");
    // Blank text falls back to the machine's offset, which the scope above fixed at UTC.
    EXPECT_EQ(conf.TimeZoneStr(), "+00:00");
    conf.setModoDeteccao(tzPCN);
    // A text set in the manual mode does not outlast it.
    EXPECT_EQ(conf.TimeZoneStr(), "");
}

TEST(TimeZone, XmlDateTime) {
    EXPECT_EQ(FormatXmlDateTime(DateTime::FromDateTime(2024, 3, 5, 10, 2, 3)), "2024-03-05T10:02:03");
    // The year is padded to four digits, which the XML date form requires.
    EXPECT_EQ(FormatXmlDateTime(DateTime::FromDateTime(999, 12, 31, 23, 59, 59)), "0999-12-31T23:59:59");
}
