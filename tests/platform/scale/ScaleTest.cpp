// The scale driver against a scale simulated at the far end of a pair of
// pseudo-terminals.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/scale/Scale.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk::scale {
namespace {

using test::MessageOf;

// Answers every ENQ with the text given, framed in STX ... ETX.
class SimulatedScale {
public:
    SimulatedScale(const std::string& port, std::string weight) : weight_(std::move(weight)) {
        // The port is set and opened before the thread starts, so from then on only the thread
        // uses the line.
        line_.Porta = port;
        line_.Ativar();
        thread_ = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                // The short 50 ms wait returns often enough for the loop to notice a stop request.
                // When no ENQ came, the next line goes round again.
                const std::string asked = line_.ReadUntil('\x05', 50);
                if (asked.find('\x05') == std::string::npos) continue;
                // Counted before the answer is sent, so a driver that has received its weight can
                // rely on the count already including its request.
                ++requests;
                line_.Write("\x02" + weight_ + "\x03");
            }
        });
    }
    // Atomic because the simulator's thread raises it while the test reads it.
    std::atomic<int> requests = 0;

private:
    serial::TQkDevice line_;
    std::string weight_;
    // Declared last and so destroyed first: its destructor asks the loop to stop and joins it
    // while line_ and weight_ still exist.
    std::jthread thread_;
};

TEST(Scale, AnswersGiveTheWeightOrWhatWentWrong) {
    struct Case {
        std::string answer;
        double weight;
    } cases[] = {
        {"\x02" "01250\x03", 1.25},   {"\x02" "1,250\x03", 1.25}, {"\x02" "12.5\x03", 12.5},
        {"\x02" "IIIII\x03", -1},      {"\x02" "NNNNN\x03", -2},   {"\x02" "SSSSS\x03", -10},
        {"\x02" "-0015\x03", -2},      {"\x02\x03", 0},            {"", 0},
        {"\x02" "01250", 0},           {"\x02" "12a45\x03", -1},
    };
    // Digits without a separator count thousandths, so 01250 is 1250 / 1000 = 1.25, while a comma
    // or point is taken as the decimal mark. Negative results are codes: -1 for IIIII or
    // unreadable digits, -2 for NNNNN or a minus sign, -10 for SSSSS. An empty or unfinished frame
    // gives 0.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(TQkBAL::InterpretarResposta(c.answer), c.weight) << c.answer;
}

TEST(Scale, OnlyModelsWithAKnownProtocolOpenThePort) {
    ASSERT_EQ(ModelNames().size(), 35u);
    EXPECT_EQ(ModelNames()[balFilizola], "balFilizola");
    EXPECT_EQ(ModelNames()[balToledo], "balToledo");
    // The names are indexed by the model's enum value, so the order of both lists must agree.
    // Index 34 is the last of 35.
    EXPECT_EQ(ModelNames()[34], "balWeighTRUTest");
    test::PtyPair pair;
    TQkBAL scale;
    scale.Device.Porta = pair.Near();
    EXPECT_EQ(MessageOf([&] { scale.Ativar(); }), "Nenhum modelo de balança selecionado");
    scale.Modelo = balWeighTRUTest;
    EXPECT_EQ(MessageOf([&] { scale.Ativar(); }), "Modelo de balança não suportado: balWeighTRUTest");
    EXPECT_FALSE(scale.Ativo());
    EXPECT_EQ(MessageOf([&] { scale.LePeso(); }), "Balança não está ativa");
}

TEST(Scale, ReadsTheWeightLogsTheExchangeAndTimesOut) {
    test::PtyPair pair;
    test::TempDir dir;
    TQkBAL scale;
    scale.Modelo = balToledo;
    scale.Device.Porta = pair.Near();
    scale.ArqLOG = (dir.path() / "BalLog.txt").string();
    // A value that no answer in these tests yields, so 1.25 later proves that the handler ran.
    double seen = -99;
    std::string raw;
    scale.OnLePeso = [&](double weight, const std::string& answer) {
        seen = weight;
        raw = answer;
    };
    scale.Ativar();
    {
        // Lives only in this block. Leaving it stops the simulator, and the next LePeso meets a
        // silent line.
        SimulatedScale simulator(pair.Far(), "01250");
        EXPECT_DOUBLE_EQ(scale.LePeso(2000), 1.25);
        EXPECT_DOUBLE_EQ(seen, 1.25);
        // The literal is in two parts because a hex escape swallows each hex digit that follows
        // it, and "\x0201250" would be one oversized character.
        EXPECT_EQ(raw, "\x02" "01250\x03");
        EXPECT_EQ(simulator.requests, 1);
    }
    EXPECT_DOUBLE_EQ(scale.LePeso(200), 0) << "no answer is a time-out";
    // The time-out replaces the earlier 1.25, so an old weight cannot pass for a new one.
    EXPECT_DOUBLE_EQ(scale.UltimoPesoLido(), 0);
    std::stringstream log;
    log << std::ifstream(scale.ArqLOG).rdbuf();
    // The log writes control characters as # and their code: ENQ becomes #5, and STX 01250 ETX
    // becomes #201250#3.
    EXPECT_NE(log.str().find("TX: #5"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("RX: #201250#3"), std::string::npos) << log.str();
}

TEST(Scale, MonitoringReadsByItselfUntilTurnedOff) {
    test::PtyPair pair;
    TQkBAL scale;
    scale.Modelo = balFilizola;
    scale.Device.Porta = pair.Near();
    scale.IntervaloMonitoramento = 10;
    std::mutex m;
    std::condition_variable cv;
    int readings = 0;
    scale.OnLePeso = [&](double, const std::string&) {
        // The test thread is blocked in the wait below while readings arrive, so this runs on
        // another thread and the counter needs the lock.
        std::lock_guard lock(m);
        ++readings;
        cv.notify_all();
    };
    SimulatedScale simulator(pair.Far(), "00500");
    scale.SetMonitorarBalanca(true);
    scale.Ativar();
    {
        std::unique_lock lock(m);
        // The predicate also covers readings that came before the wait began, and ten seconds
        // bound the test if none arrive.
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return readings >= 3; }));
    }
    scale.SetMonitorarBalanca(false);
    // Read without the lock, which relies on monitoring having ended by the time the call above
    // returns. The pause that follows gives a late reading time to show.
    const int stopped = readings;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(readings, stopped);
    EXPECT_DOUBLE_EQ(scale.UltimoPesoLido(), 0.5);
}

}  // namespace
}  // namespace qk::scale
