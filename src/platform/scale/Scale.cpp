/*
 * Polls a serial scale by sending ENQ, reading up to ETX and turning the framed text into
 * kilograms or a status code. Ativar opens the port and, when monitoring is on, starts a thread
 * that repeats LePeso until it is stopped or a reading throws. Direct callers and that thread
 * share the port under mutex_, so closing must stop the thread before taking the mutex.
 */
#include "platform/scale/Scale.h"

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::scale {

namespace {

constexpr char kEnq = 0x05;
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;

bool ProtocolKnown(TQkBALModelo model) { return model == balFilizola || model == balToledo; }

// Bytes outside 0x20..0x7E become "#" and their decimal code, so STX, "01234", ETX is logged as
// "#201234#3". The unsigned loop variable keeps bytes from 0x80 up from turning negative.
std::string Printable(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F)
            out.push_back(char(c));
        else
            out += "#" + IntToStr(c);
    }
    return out;
}

}  // namespace

const std::vector<std::string>& ModelNames() {
    static const std::vector<std::string> names = [] {
        // Only these three have a name and a protocol here; the others keep
        // their place so that stored ordinals still mean the same model.
        std::vector<std::string> n(kModelCount);
        for (int i = 0; i < kModelCount; ++i) n[std::size_t(i)] = "balModelo" + FormatFloat("00", i);
        n[balNenhum] = "balNenhum";
        n[balFilizola] = "balFilizola";
        n[balToledo] = "balToledo";
        n[balWeighTRUTest] = "balWeighTRUTest";
        return n;
    }();
    return names;
}

TQkBAL::~TQkBAL() { Desativar(); }

void TQkBAL::SetMonitorarBalanca(bool value) {
    if (value == monitorar_) return;
    monitorar_ = value;
    if (!Ativo()) return;
    if (value)
        StartMonitor();
    else
        StopMonitor();
}

void TQkBAL::Ativar() {
    if (Ativo()) return;
    if (Modelo == balNenhum) throw std::runtime_error("Nenhum modelo de balança selecionado");
    // A stored ordinal can exceed the named values, so this range check must come before
    // ModelNames() is indexed below.
    if (int(Modelo) >= kModelCount) throw std::runtime_error("Modelo de balança inválido: " + IntToStr(int(Modelo)));
    if (!ProtocolKnown(Modelo))
        throw std::runtime_error("Modelo de balança não suportado: " + ModelNames()[Modelo]);
    Device.Ativar();
    if (monitorar_) StartMonitor();
}

void TQkBAL::Desativar() {
    // The monitoring thread locks mutex_ inside LePeso, so joining it while holding the lock would
    // deadlock.
    StopMonitor();
    std::lock_guard lock(mutex_);
    Device.Desativar();
}

// Noise before STX is skipped, and a frame without ETX, as a timed-out read leaves it, counts as a
// timeout. Runs made up only of I, N or S are status answers and must be tested before the digit
// check, which would report them all as unstable.
double TQkBAL::InterpretarResposta(std::string_view resposta) {
    const auto start = resposta.find(kStx);
    if (start == std::string_view::npos) return kPesoTimeOut;
    const auto end = resposta.find(kEtx, start + 1);
    if (end == std::string_view::npos) return kPesoTimeOut;
    const std::string weight = Trim(resposta.substr(start + 1, end - start - 1));
    if (weight.empty()) return kPesoTimeOut;
    const std::string up = UpperCase(weight);
    if (up.find_first_not_of('I') == std::string::npos) return kPesoInstavel;
    if (up.find_first_not_of('N') == std::string::npos) return kPesoNegativo;
    if (up.find_first_not_of('S') == std::string::npos) return kPesoSobrepeso;
    if (weight.front() == '-') return kPesoNegativo;
    const auto separator = weight.find_first_of(".,");
    std::string digits = weight;
    if (separator != std::string::npos) digits.erase(separator, 1);
    // At most nine digits get through, so stoll cannot overflow.
    if (!IsDigits(digits) || digits.size() > 9) return kPesoInstavel;
    const double value = double(std::stoll(digits));
    if (separator == std::string::npos) return value / 1000.0;
    double scale = 1;
    // One factor of ten per digit after the separator: "2.345" leaves "2345" with separator 1, so
    // scale is 1000 and the result 2.345. Without a separator, "02345" is taken as grams and also
    // gives 2.345.
    for (std::size_t i = separator; i < digits.size(); ++i) scale *= 10;
    return value / scale;
}

double TQkBAL::LePeso(int timeoutMs) {
    std::string answer;
    double weight = kPesoTimeOut;
    {
        // The lock spans purge, request and answer, so two threads cannot take each other's
        // replies.
        std::lock_guard lock(mutex_);
        if (!Device.Ativo()) throw std::runtime_error("Balança não está ativa");
        // Drops a late answer to an earlier request, which would otherwise be read as the reply to
        // this one.
        Device.Purge();
        Device.Write(std::string_view(&kEnq, 1), timeoutMs);
        Log("TX", std::string_view(&kEnq, 1));
        answer = Device.ReadUntil(kEtx, timeoutMs);
        Log("RX", answer);
        weight = InterpretarResposta(answer);
        ultimoPeso_ = weight;
    }
    // Raised after the lock is released, because mutex_ is not recursive and a handler may itself
    // call LePeso.
    if (OnLePeso) OnLePeso(weight, answer);
    return weight;
}

void TQkBAL::Log(std::string_view direction, std::string_view bytes) {
    if (ArqLOG.empty()) return;
    std::ofstream out(ArqLOG, std::ios::app | std::ios::binary);
    if (!out) throw std::runtime_error("Não foi possível gravar o log da balança: " + ArqLOG);
    out << FormatDateTime("dd/mm/yyyy hh:nn:ss:zzz", DateTime::Now()) << " - " << direction << ": "
        << Printable(bytes) << "\r\n";
}

void TQkBAL::StartMonitor() {
    // Joins the previous thread, even one that already ended on an error, before a new one starts,
    // so two monitors do not overlap.
    StopMonitor();
    monitor_ = std::jthread([this](std::stop_token stop) {
        while (!stop.stop_requested()) {
            try {
                LePeso(TimeOutMonitoramento);
            } catch (const std::exception& e) {
                // The port went away: monitoring ends, the next activation starts it again.
                if (OnErro) OnErro(e.what());
                return;
            }
            // Sleeps in 10 ms slices so that a stop request is noticed quickly; an interval of 200
            // makes 20 slices, counted from the end of the reading.
            for (int waited = 0; waited < IntervaloMonitoramento && !stop.stop_requested(); waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

// Blocks until a reading in progress finishes, so it has to be called from a thread other than the
// monitor.
void TQkBAL::StopMonitor() {
    if (!monitor_.joinable()) return;
    monitor_.request_stop();
    monitor_.join();
}

}  // namespace qk::scale
